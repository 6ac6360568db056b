#include "materials/soil/udsm/user_dlls.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "objectmodel/hidden_toggles.h"
#include "runtime/encodings.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/text_utils.h"
#include "runtime/translation.h"
#include "runtime/version_info.h"

namespace vrk::materials {

namespace {

using TCountFunc = void (*)(std::int32_t* count);
using TModelNameFunc = void (*)(std::int32_t* model, unsigned char* buffer, std::int32_t size);
using TItemCountFunc = void (*)(std::int32_t* model, std::int32_t* count);
using TItemTextFunc = void (*)(std::int32_t* model, std::int32_t* item, unsigned char* buffer, std::int32_t size);

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

bool SameText(const std::string& a, const std::string& b) { return runtime::LowerCase(a) == runtime::LowerCase(b); }

// An export by its name as written, then in upper case, then in lower case.
void* Export(void* handle, const std::string& name) {
  for (const std::string& spelling : {name, Upper(name), runtime::LowerCase(name)}) {
    if (void* symbol = dlsym(handle, spelling.c_str())) return symbol;
  }
  return nullptr;
}

// A length-prefixed Windows-1252 text.
std::string DecodeBuffer(const std::array<unsigned char, 256>& buffer) {
  const std::size_t length = buffer[0];
  return runtime::Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(buffer.data() + 1), length));
}

// A count a library wrote back that cannot size an array.
struct TBadCount {
  std::string What;
  std::int32_t Count;
};

std::int32_t CheckedCount(std::int32_t count, std::string what) {
  if (count < 0 || count > kMaxUserDLLCount) throw TBadCount{std::move(what), count};
  return count;
}

// Runs a library call; what it raises is dropped and the prepared value
// stands.
template <class F>
bool CallLibrary(F&& call) {
  try {
    call();
    return true;
  } catch (...) {
    return false;
  }
}

struct TItemExports {
  TItemCountFunc Count = nullptr;
  TItemTextFunc Name = nullptr;
  TItemTextFunc Unit = nullptr;
};

std::vector<TUserParam> ReadItems(std::int32_t modelNumber, std::int32_t defaultCount, const TItemExports& exports,
                                  const std::string& kindWord) {
  std::int32_t count = defaultCount;
  if (exports.Count != nullptr) CallLibrary([&] { exports.Count(&modelNumber, &count); });
  std::vector<TUserParam> items(static_cast<std::size_t>(
      CheckedCount(count, runtime::Format("%s count of model %s", {kindWord, std::to_string(modelNumber)}))));
  for (std::int32_t j = 1; j <= count; ++j) {
    TUserParam& item = items[static_cast<std::size_t>(j - 1)];
    item.Name = runtime::Format("<%s %s>", {kindWord, std::to_string(j)});
    item.Units = "[ - ]";
    std::array<unsigned char, 256> buffer{};
    std::int32_t number = j;
    if (exports.Name != nullptr && CallLibrary([&] { exports.Name(&modelNumber, &number, buffer.data(), 255); }))
      item.Name = DecodeBuffer(buffer);
    buffer.fill(0);
    if (exports.Unit != nullptr && CallLibrary([&] { exports.Unit(&modelNumber, &number, buffer.data(), 255); }))
      item.Units = DecodeBuffer(buffer);
  }
  return items;
}

// Unloads the library when the scope ends, whatever ends it.
struct TLoadedLibrary {
  void* Handle;
  ~TLoadedLibrary() {
    if (Handle != nullptr) dlclose(Handle);
  }
};

}  // namespace

TUserDLLs::TUserDLLs(const std::filesystem::path& folder) {
  if (objectmodel::HiddenSettingEnabled("IGNORE_UDSMS")) return;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = runtime::LowerCase(entry.path().filename().string());
    if (runtime::LowerCase(entry.path().extension().string()) == ".so" && name.find("64.so") != std::string::npos)
      files.push_back(entry.path());
  }
  // The walk order of a directory is the file system's; a sorted one keeps
  // the lists the same on every machine.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) AddLibrary(file);
}

void TUserDLLs::AddLibrary(const std::filesystem::path& path) {
  TLoadedLibrary library{dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)};
  if (library.Handle == nullptr || Export(library.Handle, "User_Mod") == nullptr) return;

  TUserDLL dll;
  dll.Name = path.filename().string();
  const auto getModelCount = reinterpret_cast<TCountFunc>(Export(library.Handle, "GetModelCount"));
  const auto getModelName = reinterpret_cast<TModelNameFunc>(Export(library.Handle, "GetModelName"));
  const TItemExports parameters{reinterpret_cast<TItemCountFunc>(Export(library.Handle, "GetParamCount")),
                                reinterpret_cast<TItemTextFunc>(Export(library.Handle, "GetParamName")),
                                reinterpret_cast<TItemTextFunc>(Export(library.Handle, "GetParamUnit"))};
  const TItemExports stateVariables{reinterpret_cast<TItemCountFunc>(Export(library.Handle, "GetStateVarCount")),
                                    reinterpret_cast<TItemTextFunc>(Export(library.Handle, "GetStateVarName")),
                                    reinterpret_cast<TItemTextFunc>(Export(library.Handle, "GetStateVarUnit"))};
  const std::string parameterWord = runtime::TranslateUiText("Parameter");
  const std::string stateVariableWord = runtime::TranslateUiText("State variable");
  try {
    std::int32_t count = 10;
    if (getModelCount != nullptr) CallLibrary([&] { getModelCount(&count); });
    dll.Models.resize(static_cast<std::size_t>(CheckedCount(count, "model count")));
    for (std::int32_t m = 1; m <= count; ++m) {
      TUserModel& model = dll.Models[static_cast<std::size_t>(m - 1)];
      model.Name = runtime::Format(runtime::TranslateUiText("<Model %s>"), {std::to_string(m)});
      std::array<unsigned char, 256> buffer{};
      std::int32_t number = m;
      if (getModelName != nullptr && CallLibrary([&] { getModelName(&number, buffer.data(), 255); }))
        model.Name = DecodeBuffer(buffer);
      model.Parameters = ReadItems(m, 50, parameters, parameterWord);
      model.StateVariables = ReadItems(m, 0, stateVariables, stateVariableWord);
    }
  } catch (const TBadCount& bad) {
    runtime::LogInfoFmt("User-defined soil-model library %s skipped: its %s is %s (0 to %s expected)",
                        {dll.Name, bad.What, std::to_string(bad.Count), std::to_string(kMaxUserDLLCount)});
    return;
  }
  FUserDLLs.push_back(std::move(dll));
}

std::string TUserDLLs::NormalizedName(const std::string& name) {
  const std::string lower = runtime::LowerCase(name);
  std::string result = name;
  if (const auto at = lower.find("64.dll"); at != std::string::npos) return result.replace(at + 2, 4, ".so");
  if (const auto at = lower.find(".dll"); at != std::string::npos) return result.replace(at, 4, "64.so");
  if (lower.find("64.so") == std::string::npos) {
    if (const auto at = lower.find(".so"); at != std::string::npos) return result.replace(at, 3, "64.so");
  }
  return result;
}

const TUserDLL* TUserDLLs::Find(const std::string& dllName) const {
  const std::string normalized = NormalizedName(dllName);
  for (const TUserDLL& dll : FUserDLLs) {
    if (SameText(dll.Name, normalized)) return &dll;
  }
  return nullptr;
}

int TUserDLLs::UserModelCount(const std::string& dllName) const {
  const TUserDLL* dll = Find(dllName);
  return dll != nullptr ? static_cast<int>(dll->Models.size()) : 0;
}

std::string TUserDLLs::UserModelCaption(const std::string& dllName, int index) const {
  if (index < 0) throw std::out_of_range("user model index " + std::to_string(index) + " is negative");
  const TUserDLL* dll = Find(dllName);
  if (dll == nullptr || static_cast<std::size_t>(index) >= dll->Models.size()) return {};
  return dll->Models[static_cast<std::size_t>(index)].Name;
}

const TUserModel* TUserDLLs::UserModel(const std::string& dllName, const std::string& userModelName) const {
  const TUserDLL* dll = Find(dllName);
  if (dll == nullptr) return nullptr;
  for (const TUserModel& model : dll->Models) {
    if (SameText(model.Name, userModelName)) return &model;
  }
  return nullptr;
}

std::string TUserDLLs::UnMangleFileName(const std::string& mangledFileName) const {
  const std::string normalized = NormalizedName(mangledFileName);
  const auto tilde = normalized.find('~');
  if (tilde == std::string::npos) return normalized;
  const std::string prefix = runtime::LowerCase(normalized.substr(0, tilde));
  for (const TUserDLL& dll : FUserDLLs) {
    if (runtime::LowerCase(dll.Name.substr(0, tilde)) == prefix) return dll.Name;
  }
  return normalized;
}

namespace {
const TUserDLLs*& ReplacedUserDLLs() {
  static const TUserDLLs* replaced = nullptr;
  return replaced;
}
}  // namespace

const TUserDLLs& UserDLLs() {
  if (const TUserDLLs* replaced = ReplacedUserDLLs()) return *replaced;
  static const TUserDLLs list(std::filesystem::path(runtime::WriterStamp().ExecutableFolder) / "udsm");
  return list;
}

void SetUserDLLs(const TUserDLLs* list) { ReplacedUserDLLs() = list; }

}  // namespace vrk::materials
