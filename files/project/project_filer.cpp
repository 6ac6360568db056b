#include "files/project/project_filer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/files_errors.h"
#include "runtime/system_services.h"

namespace vrk::files {

namespace fs = std::filesystem;

namespace {

std::string WithDelimiter(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string WithoutDelimiter(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// One folder per data folder under the user's cache; the name is a hash of
// the data folder's absolute path, so two projects never share one.
std::string DefaultWorkingFolder(const std::string& dataFolder) {
  std::string cache = runtime::GetEnvironmentVariableText("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = runtime::GetEnvironmentVariableText("HOME");
    cache = (home.empty() ? fs::temp_directory_path().string() : home + "/.cache");
  }
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : dataFolder) hash = (hash ^ c) * 1099511628211ull;
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return WithDelimiter(cache) + "Gorvan/Output/working/" + name + "/";
}

}  // namespace

TProjectFiler::TProjectFiler(std::string projectFolder, std::string dataFolderExtension,
                             std::string projectFileExtension, std::string workingFolder)
    : FDataFolder(WithDelimiter(runtime::GetFullPathNameText(WithoutDelimiter(std::move(projectFolder))))),
      FDataFolderExtension(std::move(dataFolderExtension)),
      FProjectFileExtension(std::move(projectFileExtension)) {
  FWorkingFolder = workingFolder.empty() ? DefaultWorkingFolder(FDataFolder) : WithDelimiter(std::move(workingFolder));
}

TProjectFiler TProjectFiler::ForWorkingCopy(std::string dataFolderExtension, std::string projectFileExtension,
                                            std::string folder, const std::function<bool()>& restoreQuestion) {
  // The question only matters for a program that could throw an interrupted
  // session's changes away; this one always keeps them.
  if (restoreQuestion) (void)restoreQuestion();
  const std::string full = WithDelimiter(runtime::GetFullPathNameText(WithoutDelimiter(folder)));
  return TProjectFiler(full, std::move(dataFolderExtension), std::move(projectFileExtension), full);
}

std::string TProjectFiler::FileNameFor(std::string_view fileName, std::string_view extension, int number) const {
  std::string stem = fs::path(std::string(fileName)).stem().string();
  if (stem.empty()) stem = "data";
  std::string result = stem + std::string(extension);
  if (number >= 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    result += digits;
  }
  return result;
}

std::string TProjectFiler::GetFileRead(std::string_view fileName, std::string_view extension, int number) const {
  const std::string name = FileNameFor(fileName, extension, number);
  std::error_code error;
  if (FWorkingFolder != FDataFolder && fs::exists(FWorkingFolder + name, error)) return FWorkingFolder + name;
  if (FDeleted.count(name) == 0 && fs::exists(FDataFolder + name, error)) return FDataFolder + name;
  return {};
}

std::string TProjectFiler::GetFileModify(std::string_view fileName, std::string_view extension, int number) {
  const std::string name = FileNameFor(fileName, extension, number);
  const std::string target = FWorkingFolder + name;
  std::error_code error;
  if (fs::exists(target, error)) return target;
  fs::create_directories(FWorkingFolder, error);
  if (error) throw EInOutError("Cannot create the working folder \"" + FWorkingFolder + "\": " + error.message());
  const std::string source = FDataFolder + name;
  if (FDeleted.count(name) == 0 && fs::exists(source, error)) {
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error) throw EInOutError("Cannot copy \"" + source + "\" to \"" + target + "\": " + error.message());
  }
  FDeleted.erase(name);
  return target;
}

void TProjectFiler::DeleteFile(std::string_view fileName, std::string_view extension, int number) {
  const std::string name = FileNameFor(fileName, extension, number);
  std::error_code error;
  if (FWorkingFolder != FDataFolder) fs::remove(FWorkingFolder + name, error);
  FDeleted.insert(name);
}

std::string TProjectFiler::GetProjectName() const { return fs::path(WithoutDelimiter(FDataFolder)).stem().string(); }

std::string TProjectFiler::GetProjectDirectory() const {
  return WithDelimiter(fs::path(WithoutDelimiter(FDataFolder)).parent_path().string());
}

}  // namespace vrk::files
