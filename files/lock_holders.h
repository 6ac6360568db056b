#pragma once
// Who holds the system-wide lock of a block file, for the message of a file
// that cannot be opened or saved because it is locked. The lock is made of
// flock holds on lock files (runtime/system_lock.h); the kernel lists every
// flock with the process that took it in /proc/locks.

#include <string>
#include <vector>

namespace vrk::runtime {
class TGlobalMultiReadExclusiveWriteLock;
}

namespace vrk::files {

// The processes that hold a flock on the file "path", in ascending order,
// each once. Empty when nobody holds one, when the file does not exist, or
// when the kernel's lock table cannot be read or names the file by another
// device (an overlay file system, for instance): the holder is then unknown.
std::vector<int> FlockHolderProcesses(const std::string& path);

// The holders of either lock file of "lock" as text, for example
// "process 4711 (Gorvan2DOutput)" or "this process (4711)", several joined
// with ", "; empty when no holder is known.
std::string DescribeLockHolders(const runtime::TGlobalMultiReadExclusiveWriteLock& lock);

// The message of a file that could not be opened because its lock was not
// had in time: names the file, says that it is locked and by whom when that
// is known. "forWriting": the write hold was wanted (any holder blocks it),
// else the read hold (only a writer blocks it).
std::string LockedFileMessage(const std::string& fileName, const runtime::TGlobalMultiReadExclusiveWriteLock& lock,
                              bool forWriting);

}  // namespace vrk::files
