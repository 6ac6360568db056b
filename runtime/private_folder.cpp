/*
 * Hands out folders that only this user can enter, falling back to a randomly named neighbour when
 * the wanted name fails the check. PrivateFolderOrSubstitute tries the name through
 * MakePrivateFolder and records a fallback in a table kept for the whole process. The listing and
 * clean-up functions work on that same table, under the same lock.
 */
#include "runtime/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "runtime/errors.h"
#include "runtime/logging.h"

namespace vrk::runtime {

namespace fs = std::filesystem;

namespace {

struct TSubstitutes {
  std::mutex Lock;
  // The name as asked for (lexically normal) -> the folder made for it.
  std::map<fs::path, fs::path> Folders;
};

TSubstitutes& Substitutes() {
  static TSubstitutes substitutes;
  return substitutes;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::string PrivateFolderRefusal(const fs::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return "it is a link";
  if (!S_ISDIR(info.st_mode)) return "it is not a folder";
  if (info.st_uid != ::geteuid()) return "it belongs to another user (user id " + std::to_string(info.st_uid) + ")";
  // Any group or other bit refuses the folder: mode 0750 leaves 050 here, mode 0700 leaves 0.
  if ((info.st_mode & 077) != 0) return "others may use it";
  return {};
}

std::string MakePrivateFolder(const fs::path& folder) {
  // An existing name is no error yet: whatever holds it, a link or a file included, is judged by
  // the check that follows.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  return PrivateFolderRefusal(folder);
}

fs::path PrivateFolderOrSubstitute(const fs::path& name) {
  const fs::path key = name.lexically_normal();
  TSubstitutes& substitutes = Substitutes();
  // Held until the return, so two threads asking for the same name cannot each make a substitute.
  const std::lock_guard<std::mutex> lock(substitutes.Lock);
  // Once substituted, always: the process keeps one folder for the name,
  // whatever the name comes to hold meanwhile.
  if (const auto known = substitutes.Folders.find(key); known != substitutes.Folders.end()) {
    if (PrivateFolderRefusal(known->second).empty()) return known->second;
    // A substitute that was removed or no longer passes is forgotten, and the name itself gets
    // another try.
    substitutes.Folders.erase(known);
  }
  const std::string refusal = MakePrivateFolder(name);
  if (refusal.empty()) return name;
  // Without its trailing slash "/tmp/a/" gives "/tmp/a-XXXXXX", beside the folder; with it the new
  // folder would be sought inside the refused one.
  std::string pattern = key.string();
  while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern += "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    throw ERuntimeError("Cannot use the folder " + Quoted(name) + " (" + refusal +
                        "), nor make one beside it: " + std::strerror(errno));
  const fs::path made(pattern);
  substitutes.Folders[key] = made;
  const std::string told = "The folder " + Quoted(name) + " is left alone (" + refusal + "); this program uses " +
                           Quoted(made) + " instead.";
  LogInfo(told);
  std::fprintf(stderr, "%s\n", told.c_str());
  return made;
}

std::vector<fs::path> SubstitutePrivateFolders() {
  TSubstitutes& substitutes = Substitutes();
  const std::lock_guard<std::mutex> lock(substitutes.Lock);
  std::vector<fs::path> folders;
  for (const auto& [name, folder] : substitutes.Folders) folders.push_back(folder);
  return folders;
}

void RemoveEmptySubstituteFolders() {
  TSubstitutes& substitutes = Substitutes();
  const std::lock_guard<std::mutex> lock(substitutes.Lock);
  // A folder that still holds something stays in the table, so a later call can try it again.
  for (auto at = substitutes.Folders.begin(); at != substitutes.Folders.end();) {
    // rmdir removes an empty folder only, and never through a link.
    if (PrivateFolderRefusal(at->second).empty() && ::rmdir(at->second.c_str()) == 0)
      at = substitutes.Folders.erase(at);
    else
      ++at;
  }
}

}  // namespace vrk::runtime
