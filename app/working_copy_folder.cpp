#include "app/working_copy_folder.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/private_folder.h"
#include "runtime/process.h"

namespace vrk::app {

namespace fs = std::filesystem;

namespace {

constexpr int kWorkingCopyAttempts = 8;

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

[[noreturn]] void RaiseUnsafe(const std::string& folder, const std::string& reason) {
  throw runtime::ERuntimeError(
      runtime::Format("Unable to create a working folder for the intermediate results in %s: %s", {folder, reason}));
}

}  // namespace

std::string WorkingCopyParentName(const std::string& tempRoot) {
  std::string root = tempRoot.empty() ? runtime::GetTempDirectory() : tempRoot;
  if (root.empty()) root = fs::temp_directory_path().string();
  return WithoutTrailingSlash(root) + "/vrk-output-" + std::to_string(static_cast<unsigned long>(::getuid()));
}

std::string WorkingCopyParentFolder(const std::string& tempRoot) {
  const std::string name = WorkingCopyParentName(tempRoot);
  // The folder must be ours alone: a link or a folder someone else can
  // write into would let them steer the copy. Where another account holds
  // the name, a private folder made beside it serves instead.
  std::string parent;
  try {
    parent = runtime::PrivateFolderOrSubstitute(name).string();
  } catch (const runtime::ERuntimeError& failure) {
    RaiseUnsafe(name, failure.what());
  }
  return WithoutTrailingSlash(parent) + "/";
}

std::string CreateWorkingCopyFolder(const std::string& tempRoot) {
  const std::string parent = WorkingCopyParentFolder(tempRoot);
  std::random_device seed;
  std::mt19937_64 draw(seed());
  for (int attempt = 0; attempt < kWorkingCopyAttempts; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, "GorvanOutputTemp-%016llx", static_cast<unsigned long long>(draw()));
    const std::string folder = parent + name;
    // mkdir refuses any existing entry, a link included, in one step.
    if (::mkdir(folder.c_str(), 0700) == 0) return folder + "/";
    if (errno != EEXIST) RaiseUnsafe(parent, std::strerror(errno));
  }
  RaiseUnsafe(parent, "no unused name was found");
}

void RemoveWorkingCopyFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ignored;
  fs::remove_all(WithoutTrailingSlash(folder), ignored);
}

}  // namespace vrk::app
