/*
 * Wraps the C function tables of the results library in C++ objects that own their references and
 * turn failing statuses into exceptions. TRodkinLibrary::Get hands out one shared library object
 * per folder; its Create functions resolve an entry point, call it and wrap the interface it
 * answers. Each wrapper holds a shared pointer to the library object, so that object lives at
 * least as long as the last interface made from it. Some queries pass the raw status on to the
 * caller, others check it and return the value directly. A delay-load hook, installed separately,
 * words the errors for a missing library or entry point.
 */
#include "results/rodkin/rodkin_library.h"

#include <filesystem>
#include <mutex>

#include "model/model_errors.h"
#include "runtime/errors.h"
#include "runtime/version_info.h"

namespace vrk::results::rodkin {

namespace {

// Guards the configured folder, the cached library and the folder it came from. It is not
// recursive, so no function may call another one that locks it while holding it.
std::mutex gRodkinLibraryMutex;
std::string gRodkinFolder;  // empty: the executable's folder
// Weak, so the cache alone does not keep the library object alive: once the last outside owner
// lets go, the next Get builds a new one.
std::weak_ptr<TRodkinLibrary> gRodkinLibrary;
std::string gRodkinLibraryFolder;  // the folder gRodkinLibrary came from
// The hook that was active before ours. This and the flag below are not covered by the mutex, so
// installing and removing must not run at the same time.
TDelayLoadHook gRodkinPreviousHook = nullptr;
bool gRodkinHookInstalled = false;

// Speaks up only for this library's file name, compared exactly. Its two failures end in a throw
// here and never reach the previous hook; BeforeLoad and events of other libraries are passed on.
void RodkinDelayLoadHook(const TDelayLoadInfo& info) {
  if (info.LibraryFileName == kRodkinLibraryFileName) {
    switch (info.Notification) {
      case TDelayLoadNotification::LoadFailed: throw ELoadLibrary("Could not load " + info.LibraryFileName + ".");
      case TDelayLoadNotification::EntryPointMissing:
        // An entry point asked for by number has no name, so the message gives the ordinal
        // instead.
        if (info.EntryPoint.empty())
          throw EGetProcAddress("Could not load index " + std::to_string(info.Ordinal) + " from " +
                                info.LibraryFileName + ".");
        throw EGetProcAddress("Could not load " + info.EntryPoint + " from " + info.LibraryFileName + ".");
      case TDelayLoadNotification::BeforeLoad: break;
    }
  }
  if (gRodkinPreviousHook) gRodkinPreviousHook(info);
}

// Constructing a std::string from a null pointer is undefined, so a null text from the library is
// read as an empty one.
const char* RodkinText(const char* text) { return text ? text : ""; }

}  // namespace

void InstallRodkinDelayLoadHook() {
  // Without this guard a second call would save our own hook as the previous one, and
  // RodkinDelayLoadHook would then call itself without end.
  if (gRodkinHookInstalled) return;
  gRodkinPreviousHook = SetDelayLoadHook(&RodkinDelayLoadHook);
  gRodkinHookInstalled = true;
}

void RemoveRodkinDelayLoadHook() {
  if (!gRodkinHookInstalled) return;
  // Puts back the hook saved at installation, whatever is active now. Hooks set after ours
  // therefore have to be removed before it, in reverse order.
  SetDelayLoadHook(gRodkinPreviousHook);
  gRodkinPreviousHook = nullptr;
  gRodkinHookInstalled = false;
}

void SetRodkinLibraryFolder(const std::string& folder) {
  // A relative path would depend on the current directory at the time of loading, so it is refused
  // before anything changes. An empty folder is accepted and brings back the executable's folder.
  if (!folder.empty() && !std::filesystem::path(folder).is_absolute())
    throw runtime::ERuntimeError("The library folder \"" + folder + "\" is not an absolute path");
  std::lock_guard lock(gRodkinLibraryMutex);
  // Takes effect at the next Get. Interfaces that already exist keep the library object they were
  // made from.
  gRodkinFolder = folder;
}

// Returns a copy taken under the lock, so the caller can use it after another thread has changed
// the setting.
std::string RodkinLibraryFolder() {
  std::lock_guard lock(gRodkinLibraryMutex);
  return gRodkinFolder.empty() ? runtime::WriterStamp().ExecutableFolder : gRodkinFolder;
}

// ---- library ----

std::shared_ptr<TRodkinLibrary> TRodkinLibrary::Get() {
  // Has to come before the lock below, because RodkinLibraryFolder takes the same mutex itself and
  // would block here.
  const std::string folder = RodkinLibraryFolder();
  std::lock_guard lock(gRodkinLibraryMutex);
  std::shared_ptr<TRodkinLibrary> library = gRodkinLibrary.lock();
  // A living library is reused only for the same folder. After a change from "/a" to "/b", for
  // example, a new object is made for "/b", while interfaces from "/a" go on holding the old one.
  if (!library || gRodkinLibraryFolder != folder) {
    // Built before the cache is written: if the constructor throws, the cached library and its
    // folder still belong together.
    library = std::make_shared<TRodkinLibrary>(folder);
    gRodkinLibrary = library;
    gRodkinLibraryFolder = folder;
  }
  return library;
}

// Entry points are not looked up here but by name in each Create function, so a missing one shows
// only when it is needed.
TRodkinLibrary::TRodkinLibrary(const std::string& folder) : FLibrary(folder, kRodkinLibraryFileName) {}

std::unique_ptr<TRodkinProjectInterface> TRodkinLibrary::CreateProject(const std::string& fileName, bool is3D) {
  auto entry = reinterpret_cast<TCreateProjectEntry>(FLibrary.Resolve("CreateProject"));
  // Starts as null so that a success status without an interface can be told from a real answer;
  // both cases raise below.
  TRodkinProject* project = nullptr;
  model::CheckMeshResult(entry(fileName.c_str(), is3D ? 1 : 0, &project), "CreateProject");
  if (!project) throw model::EModelError("CreateProject answered no project interface");
  // The wrapper takes over the one reference a created interface starts with, so no AddRef is
  // called. shared_from_this needs this object to be owned by a shared_ptr, as Get arranges.
  return std::make_unique<TRodkinProjectInterface>(shared_from_this(), project);
}

// Follows the steps of CreateProject, but answers a shared pointer, since the data model keeps the
// mesh interface beyond this call.
std::shared_ptr<TRodkinMeshInterface> TRodkinLibrary::CreateMesh(const std::string& fileName,
                                                                 const std::string& phaseName, bool is3D) {
  auto entry = reinterpret_cast<TCreateMeshEntry>(FLibrary.Resolve("CreateMesh"));
  TRodkinMesh* mesh = nullptr;
  model::CheckMeshResult(entry(fileName.c_str(), phaseName.c_str(), is3D ? 1 : 0, &mesh), "CreateMesh");
  if (!mesh) throw model::EModelError("CreateMesh answered no mesh interface");
  return std::make_shared<TRodkinMeshInterface>(shared_from_this(), mesh);
}

// resultIndex is the position in the results, not a global step;
// TRodkinProjectInterface::ResultIndex translates. Its negative answer for a step without results
// must be sorted out first, as -1 would turn into the largest unsigned value here.
std::shared_ptr<TRodkinResultsInterface> TRodkinLibrary::CreateResults(const std::string& fileName,
                                                                       const std::string& phaseName,
                                                                       std::uint64_t resultIndex, bool is3D) {
  auto entry = reinterpret_cast<TCreateResultsEntry>(FLibrary.Resolve("CreateResults"));
  TRodkinResults* results = nullptr;
  model::CheckMeshResult(entry(fileName.c_str(), phaseName.c_str(), resultIndex, is3D ? 1 : 0, &results),
                         "CreateResults");
  if (!results) throw model::EModelError("CreateResults answered no results interface");
  return std::make_shared<TRodkinResultsInterface>(shared_from_this(), results);
}

// ---- project ----

TRodkinProjectInterface::TRodkinProjectInterface(std::shared_ptr<TRodkinLibrary> library, TRodkinProject* project)
    : FLibrary(std::move(library)), FProject(project) {}

// The body runs before the members are destroyed, so FLibrary still holds the library while
// Release executes its code. The other two wrappers rely on the same order.
TRodkinProjectInterface::~TRodkinProjectInterface() { FProject->Table->Release(FProject); }

// The index is that of the phase entry in the project information file, counted from zero, and
// must not be negative because it is cast to unsigned. The 64-bit answer is narrowed to int.
int TRodkinProjectInterface::FirstStep(int phaseIndex) {
  std::int64_t step = 0;
  model::CheckMeshResult(FProject->Table->GetPhaseFirstStep(FProject, static_cast<std::uint64_t>(phaseIndex), &step),
                         "first step of a phase");
  return static_cast<int>(step);
}

int TRodkinProjectInterface::LastStep(int phaseIndex) {
  std::int64_t step = 0;
  model::CheckMeshResult(FProject->Table->GetPhaseLastStep(FProject, static_cast<std::uint64_t>(phaseIndex), &step),
                         "last step of a phase");
  return static_cast<int>(step);
}

// A negative answer is a valid result, meaning that the step has no results; only a failing query
// raises.
std::int64_t TRodkinProjectInterface::ResultIndex(std::int64_t globalStep) {
  std::int64_t index = -1;
  model::CheckMeshResult(FProject->Table->GetStepResultIndex(FProject, static_cast<std::uint64_t>(globalStep), &index),
                         "result index of a step");
  return index;
}

// ---- mesh ----

TRodkinMeshInterface::TRodkinMeshInterface(std::shared_ptr<TRodkinLibrary> library, TRodkinMesh* mesh)
    : FLibrary(std::move(library)), FMesh(mesh) {}

TRodkinMeshInterface::~TRodkinMeshInterface() {
  if (FMesh != nullptr) FMesh->Table->Release(FMesh);
}

// This and the next four queries hand the library's status back unchecked. The caller must test it
// before using the out-argument, which is unspecified after a failure.
std::int32_t TRodkinMeshInterface::GetElementCount(std::uint64_t& count) {
  return FMesh->Table->GetElementCount(FMesh, &count);
}
std::int32_t TRodkinMeshInterface::GetElementMaterialPointCount(std::uint64_t elementIndex, std::uint64_t& count) {
  return FMesh->Table->GetElementMaterialPointCount(FMesh, elementIndex, &count);
}
std::int32_t TRodkinMeshInterface::GetElementMaterialPointID(std::uint64_t elementIndex, std::uint64_t localIndex,
                                                             std::uint64_t& id) {
  return FMesh->Table->GetElementMaterialPointID(FMesh, elementIndex, localIndex, &id);
}
std::int32_t TRodkinMeshInterface::GetClusterMaterialPointCount(std::uint64_t clusterIndex, std::uint64_t& count) {
  return FMesh->Table->GetClusterMaterialPointCount(FMesh, clusterIndex, &count);
}
// An unknown name may come back with a success status and a negative index, so both have to be
// tested.
std::int32_t TRodkinMeshInterface::GetClusterIndex(const std::string& clusterName, std::int32_t& index) {
  return FMesh->Table->GetClusterIndex(FMesh, clusterName.c_str(), &index);
}

namespace {
// One checked query of the mesh with a single 64-bit answer.
template <typename TCall>
std::uint64_t AskRodkinMesh(const char* name, TCall call) {
  // If the call succeeds and writes 12, say, 12 is returned. If it answers a negative status,
  // CheckMeshResult raises with the given name and whatever was written is dropped.
  std::uint64_t answer = 0;
  model::CheckMeshResult(call(&answer), name);
  return answer;
}
}  // namespace

// From here on the mesh queries check their status themselves: the returned value can be used at
// once, and a failure arrives as an exception.
std::uint64_t TRodkinMeshInterface::ClusterCount() {
  return AskRodkinMesh("cluster count",
                       [&](std::uint64_t* answer) { return FMesh->Table->GetClusterCount(FMesh, answer); });
}
std::uint64_t TRodkinMeshInterface::ElementCount() {
  return AskRodkinMesh("element count",
                       [&](std::uint64_t* answer) { return FMesh->Table->GetElementCount(FMesh, answer); });
}
std::uint64_t TRodkinMeshInterface::NodeCount() {
  return AskRodkinMesh("node count", [&](std::uint64_t* answer) { return FMesh->Table->GetNodeCount(FMesh, answer); });
}
std::uint64_t TRodkinMeshInterface::StressPointCount() {
  return AskRodkinMesh("stress point count",
                       [&](std::uint64_t* answer) { return FMesh->Table->GetStressPointCount(FMesh, answer); });
}
std::uint64_t TRodkinMeshInterface::MaterialPointCount() {
  return AskRodkinMesh("material point count",
                       [&](std::uint64_t* answer) { return FMesh->Table->GetMaterialPointCount(FMesh, answer); });
}
std::uint64_t TRodkinMeshInterface::ClusterElementCount(std::uint64_t cluster) {
  return AskRodkinMesh("elements of a cluster", [&](std::uint64_t* answer) {
    return FMesh->Table->GetClusterElementCount(FMesh, cluster, answer);
  });
}
std::uint64_t TRodkinMeshInterface::ElementNodeCount(std::uint64_t element) {
  return AskRodkinMesh("nodes of an element", [&](std::uint64_t* answer) {
    return FMesh->Table->GetElementNodeCount(FMesh, element, answer);
  });
}
std::uint64_t TRodkinMeshInterface::ElementMaterialPointCount(std::uint64_t element) {
  return AskRodkinMesh("material points of an element", [&](std::uint64_t* answer) {
    return FMesh->Table->GetElementMaterialPointCount(FMesh, element, answer);
  });
}
std::uint64_t TRodkinMeshInterface::ClusterMaterialPointCount(std::uint64_t cluster) {
  return AskRodkinMesh("material points of a cluster", [&](std::uint64_t* answer) {
    return FMesh->Table->GetClusterMaterialPointCount(FMesh, cluster, answer);
  });
}
// Maps a position within a cluster to the global element index that the element queries expect.
// Positions run from 0 to ClusterElementCount - 1.
std::uint64_t TRodkinMeshInterface::ClusterElement(std::uint64_t cluster, std::uint64_t position) {
  return AskRodkinMesh("element of a cluster", [&](std::uint64_t* answer) {
    return FMesh->Table->GetClusterElement(FMesh, cluster, position, answer);
  });
}
// Takes the global element index, not a position in a cluster, and answers an index fit for
// NodeCoordinates.
std::uint64_t TRodkinMeshInterface::ElementNode(std::uint64_t element, std::uint64_t localNode) {
  return AskRodkinMesh("node of an element", [&](std::uint64_t* answer) {
    return FMesh->Table->GetElementNode(FMesh, element, localNode, answer);
  });
}
std::array<double, 3> TRodkinMeshInterface::NodeCoordinates(std::uint64_t node) {
  // Zeroed first, so a coordinate the library does not write reads as 0.
  std::array<double, 3> xyz{};
  model::CheckMeshResult(FMesh->Table->GetNodeCoordinates(FMesh, node, &xyz[0], &xyz[1], &xyz[2]), "node coordinates");
  return xyz;
}
// The stress point is numbered within its element, unlike the node of NodeCoordinates, which is
// numbered over the whole mesh.
std::array<double, 3> TRodkinMeshInterface::StressPointCoordinates(std::uint64_t element,
                                                                   std::uint64_t localStressPoint) {
  std::array<double, 3> xyz{};
  model::CheckMeshResult(
      FMesh->Table->GetStressPointCoordinates(FMesh, element, localStressPoint, &xyz[0], &xyz[1], &xyz[2]),
      "stress point coordinates");
  return xyz;
}

// ---- results ----

TRodkinResultsInterface::TRodkinResultsInterface(std::shared_ptr<TRodkinLibrary> library, TRodkinResults* results)
    : FLibrary(std::move(library)), FResults(results) {}

TRodkinResultsInterface::~TRodkinResultsInterface() { FResults->Table->Release(FResults); }

namespace {
std::int32_t RodkinTextAnswer(std::int32_t status, const char* text, std::string& answer) {
  // Copies the text, so the answer outlives the interface that owns the original. After a failure
  // the pointer is unspecified and is not read: status -1 gives an empty answer, while 0 or 1
  // gives the text.
  answer = status >= 0 ? RodkinText(text) : "";
  return status;
}
}  // namespace

// The Get queries of the results return the raw status for the caller to test, as the first mesh
// queries do.
std::int32_t TRodkinResultsInterface::GetResultCount(std::uint64_t& count) {
  return FResults->Table->GetResultCount(FResults, &count);
}
std::int32_t TRodkinResultsInterface::GetResultName(std::uint64_t index, std::string& name) {
  const char* text = nullptr;
  const std::int32_t status = FResults->Table->GetResultName(FResults, index, &text);
  return RodkinTextAnswer(status, text, name);
}
std::int32_t TRodkinResultsInterface::GetResultDataSize(std::uint64_t index, std::uint32_t& size) {
  return FResults->Table->GetResultDataSize(FResults, index, &size);
}
std::int32_t TRodkinResultsInterface::GetResultLocation(std::uint64_t index, std::string& location) {
  const char* text = nullptr;
  const std::int32_t status = FResults->Table->GetResultLocation(FResults, index, &text);
  return RodkinTextAnswer(status, text, location);
}
std::int32_t TRodkinResultsInterface::GetNodeResultContinuity(std::uint64_t index, std::string& continuity) {
  const char* text = nullptr;
  const std::int32_t status = FResults->Table->GetNodeResultContinuity(FResults, index, &text);
  return RodkinTextAnswer(status, text, continuity);
}
// With element -1 the node counts over the whole mesh: the node with ID 7 is asked for as 6. With
// element 4, node 6 means the seventh local node of that element.
std::int32_t TRodkinResultsInterface::GetNodeScalar(std::uint64_t result, std::int64_t element, std::int64_t node,
                                                    double& value) {
  return FResults->Table->GetNodeScalar(FResults, result, element, node, &value);
}
// The plain pointer carries no length: the caller provides room for 3 doubles here and for 6 in
// the tensor queries.
std::int32_t TRodkinResultsInterface::GetNodeVector(std::uint64_t result, std::int64_t element, std::int64_t node,
                                                    double* values) {
  return FResults->Table->GetNodeVector(FResults, result, element, node, values);
}
std::int32_t TRodkinResultsInterface::GetNodeTensor(std::uint64_t result, std::int64_t element, std::int64_t node,
                                                    double* values) {
  return FResults->Table->GetNodeTensor(FResults, result, element, node, values);
}
std::int32_t TRodkinResultsInterface::GetStressPointScalar(std::uint64_t result, std::int64_t element,
                                                           std::int64_t stressPoint, double& value) {
  return FResults->Table->GetStressPointScalar(FResults, result, element, stressPoint, &value);
}
std::int32_t TRodkinResultsInterface::GetStressPointVector(std::uint64_t result, std::int64_t element,
                                                           std::int64_t stressPoint, double* values) {
  return FResults->Table->GetStressPointVector(FResults, result, element, stressPoint, values);
}
std::int32_t TRodkinResultsInterface::GetStressPointTensor(std::uint64_t result, std::int64_t element,
                                                           std::int64_t stressPoint, double* values) {
  return FResults->Table->GetStressPointTensor(FResults, result, element, stressPoint, values);
}
// Material points are addressed by one unsigned number with no element beside it, so the -1
// convention of the node queries does not apply.
std::int32_t TRodkinResultsInterface::GetMaterialPointScalar(std::uint64_t result, std::uint64_t materialPoint,
                                                             double& value) {
  return FResults->Table->GetMaterialPointScalar(FResults, result, materialPoint, &value);
}
std::int32_t TRodkinResultsInterface::GetMaterialPointVector(std::uint64_t result, std::uint64_t materialPoint,
                                                             double* values) {
  return FResults->Table->GetMaterialPointVector(FResults, result, materialPoint, values);
}
std::int32_t TRodkinResultsInterface::GetMaterialPointTensor(std::uint64_t result, std::uint64_t materialPoint,
                                                             double* values) {
  return FResults->Table->GetMaterialPointTensor(FResults, result, materialPoint, values);
}
std::int32_t TRodkinResultsInterface::GetMaterialPointCoordinates(std::uint64_t materialPoint, double& x, double& y,
                                                                  double& z) {
  return FResults->Table->GetMaterialPointCoordinates(FResults, materialPoint, &x, &y, &z);
}

bool TRodkinResultsInterface::ElementIsActive(std::uint64_t element) {
  std::int64_t status = 0;
  model::CheckMeshResult(FResults->Table->GetElementStatus(FResults, element, &status), "element status");
  // Only 1 counts as active; any other successful answer, such as 0 or 2, reads as inactive.
  return status == 1;
}

// An empty string means the cluster has no material, whether the library answers an empty text or
// null. It is a copy, so it stays valid after the interface is gone.
std::string TRodkinResultsInterface::ClusterMaterial(std::uint64_t cluster) {
  const char* text = nullptr;
  model::CheckMeshResult(FResults->Table->GetClusterMaterial(FResults, cluster, &text), "material of a cluster");
  return RodkinText(text);
}

// Expects the global step itself, not the result index that CreateResults takes. The values keep
// the order of the C interface: 0 is FacPre, 4 is MTime, 9 is SumMTime and 13 is RelStiff, so
// readers depend on these positions.
std::array<double, 14> TRodkinResultsInterface::CalculationInfo(std::uint64_t globalStep) {
  std::array<double, 14> values{};
  model::CheckMeshResult(FResults->Table->GetCalculationInfo(FResults, globalStep, values.data()),
                         "calculation information of a step");
  return values;
}

}  // namespace vrk::results::rodkin
