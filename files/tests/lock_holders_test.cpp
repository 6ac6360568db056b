// Naming the holder of a block file's lock: the lock table of the kernel
// read back against holds taken by another process and by this one.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/lock_holders.h"
#include "files/tests/test_support.h"
#include "runtime/system_lock.h"

namespace vrk::files {
namespace {

// A child process that takes the write hold of "lock" and keeps it until
// the object is destroyed.
class TChildHolder {
 public:
  explicit TChildHolder(runtime::TGlobalMultiReadExclusiveWriteLock& lock) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const char taken = lock.AcquireWrite() ? '1' : '0';
      if (::write(ready[1], &taken, 1) != 1) ::_exit(2);
      char any;
      // Returns when the parent closes its end.
      while (::read(release[0], &any, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    FRelease = release[1];
    char taken = '0';
    FTaken = ::read(ready[0], &taken, 1) == 1 && taken == '1';
    ::close(ready[0]);
  }
  ~TChildHolder() {
    if (FRelease >= 0) ::close(FRelease);
    if (FPid > 0) ::waitpid(FPid, nullptr, 0);
  }
  TChildHolder(const TChildHolder&) = delete;
  TChildHolder& operator=(const TChildHolder&) = delete;

  int Pid() const { return FPid; }
  bool Taken() const { return FTaken; }

 private:
  int FPid = -1;
  int FRelease = -1;
  bool FTaken = false;
};

TEST(LockHolders, AnotherProcessHoldingTheWriteHoldIsNamed) {
  testing::TTempFolder folder;
  const std::string fileName = folder.File("held.bin");
  runtime::TGlobalMultiReadExclusiveWriteLock lock(fileName, 0, 0);
  {
    TChildHolder child(lock);
    ASSERT_TRUE(child.Taken());
    EXPECT_EQ(FlockHolderProcesses(lock.WriteLockFilePath()), std::vector<int>{child.Pid()});
    EXPECT_EQ(FlockHolderProcesses(lock.ReadLockFilePath()), std::vector<int>{child.Pid()});
    // The child runs this test program, whose command name it inherits.
    const std::string expected = "process " + std::to_string(child.Pid()) + " (files_tests)";
    EXPECT_EQ(DescribeLockHolders(lock), expected);
    EXPECT_EQ(LockedFileMessage(fileName, lock, false),
              "File \"" + fileName + "\" is locked by " + expected + " and cannot be read now");
    EXPECT_EQ(LockedFileMessage(fileName, lock, true),
              "File \"" + fileName + "\" is locked by " + expected + " and cannot be opened for writing now");
  }
  // Once the child has ended, nobody holds the lock.
  EXPECT_TRUE(FlockHolderProcesses(lock.WriteLockFilePath()).empty());
  EXPECT_EQ(LockedFileMessage(fileName, lock, false),
            "File \"" + fileName + "\" is locked by another writer and cannot be read now");
}

TEST(LockHolders, ReadersOfThisProcessAreNamedOnce) {
  testing::TTempFolder folder;
  const std::string fileName = folder.File("read.bin");
  runtime::TGlobalMultiReadExclusiveWriteLock first(fileName, 0, 0);
  runtime::TGlobalMultiReadExclusiveWriteLock second(fileName, 0, 0);
  ASSERT_TRUE(first.AcquireRead());
  ASSERT_TRUE(second.AcquireRead());
  EXPECT_EQ(DescribeLockHolders(first), "this process (" + std::to_string(::getpid()) + ")");
  first.ReleaseRead();
  second.ReleaseRead();
  EXPECT_EQ(DescribeLockHolders(first), "");
}

TEST(LockHolders, AFileThatDoesNotExistHasNoHolders) {
  testing::TTempFolder folder;
  EXPECT_TRUE(FlockHolderProcesses(folder.File("absent")).empty());
}

}  // namespace
}  // namespace vrk::files
