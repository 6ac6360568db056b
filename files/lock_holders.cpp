/*
 * Finds out which processes hold a file's lock and puts them into a message. FlockHolderProcesses
 * matches a path's device and inode against /proc/locks, DescribeLockHolders merges the holders of
 * both lock files into text, and LockedFileMessage wraps that text. The result is a snapshot: a
 * holder may let go before the message appears, and a source that cannot be read just yields
 * nothing.
 */
#include "files/lock_holders.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "runtime/system_lock.h"

namespace vrk::files {

namespace {

// The command name of process "pid" (/proc/<pid>/comm), or empty.
std::string ProcessName(int pid) {
  // A process that has ended has no such file; the name then stays empty.
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

}  // namespace

std::vector<int> FlockHolderProcesses(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  // The table names a file as "major:minor:inode", the device numbers in
  // hexadecimal with at least two digits.
  std::ostringstream key;
  key << std::hex;
  // The width holds for one output only, so it is set again for the minor number, while fill and
  // base stay: 8, 1 and inode 123 give "08:01:123".
  key.width(2);
  key.fill('0');
  key << major(info.st_dev) << ':';
  key.width(2);
  key << minor(info.st_dev) << ':' << std::dec << info.st_ino;
  std::ifstream table("/proc/locks");
  std::vector<int> holders;
  std::string line;
  while (std::getline(table, line)) {
    // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:123 0 EOF"; waiters are listed as
    // "1: -> FLOCK ..." and hold nothing.
    std::istringstream fields(line);
    std::string number, kind, advisory, access, device;
    int pid = 0;
    // A waiter's second field is "->", so this test drops it too.
    if (!(fields >> number >> kind) || kind != "FLOCK") continue;
    if (!(fields >> advisory >> access >> pid >> device)) continue;
    if (device == key.str() && pid > 0) holders.push_back(pid);
  }
  std::sort(holders.begin(), holders.end());
  holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
  return holders;
}

std::string DescribeLockHolders(const runtime::TGlobalMultiReadExclusiveWriteLock& lock) {
  std::vector<int> holders = FlockHolderProcesses(lock.WriteLockFilePath());
  for (int pid : FlockHolderProcesses(lock.ReadLockFilePath())) holders.push_back(pid);
  // A process that holds both lock files is named once.
  std::sort(holders.begin(), holders.end());
  holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
  std::string text;
  for (int pid : holders) {
    if (!text.empty()) text += ", ";
    if (pid == ::getpid()) {
      text += "this process (" + std::to_string(pid) + ")";
    } else {
      text += "process " + std::to_string(pid);
      const std::string name = ProcessName(pid);
      if (!name.empty()) text += " (" + name + ")";
    }
  }
  return text;
}

std::string LockedFileMessage(const std::string& fileName, const runtime::TGlobalMultiReadExclusiveWriteLock& lock,
                              bool forWriting) {
  const std::string holders = DescribeLockHolders(lock);
  std::string message = "File \"" + fileName + "\" is locked";
  // Without a known holder the text names the kind that can block: any holder for writing, only a
  // writer for reading.
  message += holders.empty() ? std::string(forWriting ? " by another reader or writer" : " by another writer")
                             : " by " + holders;
  message += forWriting ? " and cannot be opened for writing now" : " and cannot be read now";
  return message;
}

}  // namespace vrk::files
