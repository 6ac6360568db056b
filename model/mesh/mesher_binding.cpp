/*
 * Loads the mesher library at run time and calls its element-quality functions through pointers
 * kept in one process-wide TMesherState. A quality request first calls LoadMesherLibrary, which
 * under the state's lock resolves a path, opens the library and looks up its functions. Later
 * requests find Mesher set and go straight to the stored pointer. UnloadMesherLibrary empties the
 * state, so a request after it starts the loading again.
 */
#include "model/mesh/mesher_binding.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "model/model_errors.h"
#include "objectmodel/command_line.h"
#include "runtime/logging.h"

namespace vrk::model {

namespace {

using TQualityFunction = double (*)(const double*);
using TProcedure = void (*)();

// Lock guards loading and unloading. A non-null Mesher marks the function pointers as resolved,
// though single ones may still be null.
struct TMesherState {
  std::mutex Lock;
  void* Mesher = nullptr;
  void* GeometryKernel = nullptr;
  TProcedure DeleteInputInterface = nullptr;
  TProcedure CreateInputInterface = nullptr;
  TProcedure CreateInputInterfaceWithLog = nullptr;
  TQualityFunction QualityOf10NodedTet = nullptr;
  TQualityFunction QualityOf6NodedTriangle = nullptr;
};

// The local static is made on the first call, and the language makes that first construction
// thread-safe.
TMesherState& State() {
  static TMesherState state;
  return state;
}

// dlsym gives null for a missing name and nothing is raised here, so callers test the pointer
// before using it.
template <typename T>
T GetMesherProcAddress(void* library, const char* name) {
  return reinterpret_cast<T>(dlsym(library, name));
}

std::filesystem::path ExecutableFolder() {
  const std::string exe = objectmodel::TParametersParser::GetParser().ExeName();
  return exe.empty() ? std::filesystem::current_path() : std::filesystem::path(exe).parent_path();
}

}  // namespace

std::string ResolveLibraryPath(const std::string& key, const std::string& subFolder, const std::string& fileName) {
  const objectmodel::TParametersParser& parser = objectmodel::TParametersParser::GetParser();
  std::filesystem::path path;
  if (parser.HasKey(key)) {
    path = parser.GetParamValue(key, fileName);
    runtime::LogInfo("Command-line key " + key + " names the library " + path.string());
    // Only a bare file name gets the subfolder: "x.so" becomes "mesher/x.so" for the mesher, while
    // "lib/x.so" keeps its own folder.
    if (path.is_relative() && !path.has_parent_path()) path = std::filesystem::path(subFolder) / path;
  } else {
    path = std::filesystem::path(subFolder) / fileName;
  }
  if (path.is_relative()) path = ExecutableFolder() / path;
  // The normalisation works on the text alone: "." and ".." are folded without looking at the disk
  // or following links.
  return path.lexically_normal().string();
}

void* LoadLibraryFromSubfolder(const std::string& key, const std::string& subFolder, const std::string& fileName) {
  const std::string path = ResolveLibraryPath(key, subFolder, fileName);
  // RTLD_NOLOAD only finds a library that is already open. A hit also raises its reference count,
  // so each handle returned needs its own dlclose.
  if (void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) return loaded;
  // RTLD_NOW makes an unresolved symbol fail here instead of at the first call; RTLD_LOCAL keeps
  // the library's symbols from serving libraries loaded later.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror clears its message when read, so it is called once and its result kept.
    const char* reason = dlerror();
    runtime::LogInfo("Loading " + path + " failed: " + (reason ? reason : "no reason given"));
    throw EModelError("Cannot load the library " + path);
  }
  return library;
}

void LoadMesherLibrary() {
  TMesherState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  if (state.Mesher != nullptr) return;
  const objectmodel::TParametersParser& parser = objectmodel::TParametersParser::GetParser();
  // The geometry kernel is a dependency of other mesher builds only.
  if (parser.HasKey(kGeometryKernelKey) && state.GeometryKernel == nullptr)
    state.GeometryKernel =
        LoadLibraryFromSubfolder(kGeometryKernelKey, kGeometryKernelSubFolder, kGeometryKernelFileName);
  // When this raises, Mesher stays null and the next request tries again; a geometry kernel
  // already loaded is kept and not opened twice.
  void* mesher = LoadLibraryFromSubfolder(kMesherLibraryKey, kMesherSubFolder, kMesherFileName);
  state.DeleteInputInterface = GetMesherProcAddress<TProcedure>(mesher, "deleteInputInterface");
  state.CreateInputInterface = GetMesherProcAddress<TProcedure>(mesher, "createInputInterface");
  state.CreateInputInterfaceWithLog = GetMesherProcAddress<TProcedure>(mesher, "createInputInterfaceWithLog");
  state.QualityOf10NodedTet = GetMesherProcAddress<TQualityFunction>(mesher, "getSICNQualityOf10NodedTet");
  state.QualityOf6NodedTriangle = GetMesherProcAddress<TQualityFunction>(mesher, "getSICNQualityOf6NodedTriangle");
  // Set last, because a non-null Mesher makes later calls skip the look-ups above.
  state.Mesher = mesher;
}

// Call this only when no quality request is running, since those use their function pointer after
// the lock is released.
void UnloadMesherLibrary() {
  TMesherState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  if (state.Mesher != nullptr) dlclose(state.Mesher);
  if (state.GeometryKernel != nullptr) dlclose(state.GeometryKernel);
  state.Mesher = state.GeometryKernel = nullptr;
  // The pointers lead into the library just closed, so they must not outlive it.
  state.DeleteInputInterface = state.CreateInputInterface = state.CreateInputInterfaceWithLog = nullptr;
  state.QualityOf10NodedTet = state.QualityOf6NodedTriangle = nullptr;
}

double MesherSICNQualityOf10NodedTet(const std::array<double, 30>& coordinates) {
  LoadMesherLibrary();
  const TQualityFunction function = State().QualityOf10NodedTet;
  return function ? function(coordinates.data()) : -1;
}

double MesherSICNQualityOf6NodedTriangle(const std::array<double, 18>& coordinates) {
  LoadMesherLibrary();
  const TQualityFunction function = State().QualityOf6NodedTriangle;
  return function ? function(coordinates.data()) : -1;
}

double MesherSICNQualityOfTetra(std::span<const geometry::TVrkPointRec, 10> localNodes) {
  // The mesher numbers the middles of edges 1-3 and 2-3 the other way round.
  constexpr int kMesherOrder[10] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8};
  // Node i fills entries 3i to 3i + 2. Entries 24 to 26 thus take local node 9, and 27 to 29 take
  // local node 8.
  std::array<double, 30> coordinates;
  for (int i = 0; i < 10; ++i) {
    const geometry::TVrkPointRec& p = localNodes[kMesherOrder[i]];
    coordinates[3 * i] = p.X;
    coordinates[3 * i + 1] = p.Y;
    coordinates[3 * i + 2] = p.Z;
  }
  return MesherSICNQualityOf10NodedTet(coordinates);
}

}  // namespace vrk::model
