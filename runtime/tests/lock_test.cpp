/*
 * Tests two locks that let many readers or one writer in: one for the threads of a process, and
 * one built on lock files that also works between processes. Both use a gate that a writer holds
 * while it waits for readers to leave, which keeps new readers out. The thread tests order their
 * steps with latches and observed lock states instead of sleeps. The file lock tests run in a
 * temporary folder of their own and use flock(1) or a forked child as the other process. A lock
 * destroyed while held must report a fault, which FaultRecorder collects.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "runtime/crash_report.h"
#include "runtime/rw_lock.h"
#include "runtime/system_lock.h"
#include "test_support/requirements.h"

namespace vrk::runtime {
namespace {

using namespace std::chrono_literals;

// Collects fault reports instead of printing them.
class FaultRecorder {
 public:
  // The sink is process-wide and points to this object, so only one recorder should live at a
  // time. It must be declared before the lock under test, so that it still listens when that lock
  // is destroyed.
  FaultRecorder() {
    SetCrashReportSink([this](const TCrashReport& report) {
      // Reports without a "fault" field are passed over and do not count.
      if (const TCrashReportField* field = report.FindField("fault")) FFaults.push_back(field->Value);
    });
  }
  // The sink must be taken away before FFaults is gone, or a later report would write into a dead
  // object.
  ~FaultRecorder() { SetCrashReportSink({}); }
  std::vector<std::string> FFaults;
};

// Yields until "condition" holds: for states another thread reaches without
// telling anyone (a thread blocked inside the lock), never a timed guess.
template <class TCondition>
void AwaitState(TCondition condition) {
  while (!condition()) std::this_thread::yield();
}

TEST(SimpleLockTest, ReadersShareWriterWaitsAndKeepsNewReadersOut) {
  TSimpleMultiReadExclusiveWriteLock lock;
  lock.AcquireRead();
  lock.AcquireRead();  // a second reader proceeds at once
  EXPECT_EQ(lock.ActiveReaders(), 2);

  std::atomic<bool> writerIn{false};
  std::atomic<bool> lateReaderIn{false};
  std::latch lateReaderTrying{1};
  std::thread writer([&] {
    lock.AcquireWrite();
    writerIn = true;
    // The writer keeps the lock until the late reader has announced itself. Without this wait it
    // could leave before the reader even tries, and the check below would show nothing.
    lateReaderTrying.wait();
    EXPECT_FALSE(lateReaderIn.load()) << "a reader got in while the writer held the lock";
    lock.ReleaseWrite();
  });
  // The late reader may only start once the writer is in the gate; started earlier, it could
  // rightly join the two readers and the test would fail by chance.
  AwaitState([&] { return lock.WriterInGate(); });
  std::thread lateReader([&] {
    // Counted down before AcquireRead, because the reader then blocks until the writer leaves, and
    // the writer is waiting for this signal.
    lateReaderTrying.count_down();
    lock.AcquireRead();
    lateReaderIn = true;
    lock.ReleaseRead();
  });
  lateReaderTrying.wait();
  EXPECT_FALSE(writerIn.load()) << "the writer must wait for both readers";
  EXPECT_FALSE(lateReaderIn.load()) << "a waiting writer keeps new readers out";
  EXPECT_FALSE(lock.TryAcquireWrite()) << "another thread holds the gate";
  lock.ReleaseRead();
  // Two readers entered, so the first release must not let the writer in.
  EXPECT_FALSE(writerIn.load()) << "one reader is still in";
  lock.ReleaseRead();
  writer.join();
  lateReader.join();
  EXPECT_TRUE(writerIn.load());
  EXPECT_TRUE(lateReaderIn.load());
}

TEST(SimpleLockTest, TryAcquireWriteWaitsForReadersAndWriterMayReadAgain) {
  TSimpleMultiReadExclusiveWriteLock lock;
  lock.AcquireRead();
  // The reader leaves only once the writer waits in the gate, so the writer
  // is known to have waited for it.
  std::thread releaser([&] {
    AwaitState([&] { return lock.WriterInGate(); });
    lock.ReleaseRead();
  });
  // The try only refuses when another thread has the gate, as in the test above. Once it has the
  // gate it waits for active readers, so this call blocks until the releaser leaves and then
  // succeeds.
  EXPECT_TRUE(lock.TryAcquireWrite());
  EXPECT_EQ(lock.ActiveReaders(), 0);
  releaser.join();
  lock.AcquireRead();  // the writing thread may read as well
  lock.ReleaseRead();
  lock.AcquireWrite();  // and enter again
  lock.ReleaseWrite();
  // The write lock counts its entries: the release before this one ends the nested AcquireWrite,
  // and this one ends the TryAcquireWrite.
  lock.ReleaseWrite();
  EXPECT_NO_THROW(lock.CheckReleased());
}

TEST(SimpleLockTest, DestroyingALockInUseIsReportedNotThrown) {
  FaultRecorder recorder;
  {
    // The inner block makes the destructor run before the faults are counted. CheckReleased throws
    // the complaint, while the destructor sends it to the crash report sink.
    TSimpleMultiReadExclusiveWriteLock lock;
    lock.AcquireRead();
    try {
      lock.CheckReleased();
      ADD_FAILURE() << "CheckReleased accepted a lock with a reader";
    } catch (const ELockError& e) {
      EXPECT_STREQ(e.what(), "Cannot release lock while readers are still active!");
    }
  }
  ASSERT_EQ(recorder.FFaults.size(), 1u);
  EXPECT_NE(recorder.FFaults[0].find("readers are still active"), std::string::npos);
}

// Lock files go to a private temporary folder for the test run.
class SystemLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it cannot be a string constant.
    char pattern[] = "/tmp/vrk-lock-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    FFolder = pattern;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    FHadOld = old != nullptr;
    // The value is copied because the pointer from getenv may no longer hold after setenv. FHadOld
    // tells a variable that was unset from one that was empty, so TearDown can restore either.
    if (old) FOld = old;
    ::setenv("XDG_RUNTIME_DIR", FFolder.c_str(), 1);
  }
  void TearDown() override {
    if (FHadOld)
      ::setenv("XDG_RUNTIME_DIR", FOld.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(FFolder);
  }

  // Exit code of flock(1) trying the file without waiting: 0 when it got
  // the lock, 1 when refused.
  static int FlockTool(const std::string& path, bool exclusive) {
    // The quotes keep a path with spaces in one piece for the shell. With -n the tool does not
    // wait for a lock that is taken.
    const std::string command =
        std::string("flock -n ") + (exclusive ? "-x " : "-s ") + "'" + path + "' true 2>/dev/null";
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit code. A shell ended by a signal gives -1, which
    // matches neither answer the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static bool HaveFlockTool() { return std::system("command -v flock >/dev/null 2>&1") == 0; }

  std::string FFolder;
  std::string FOld;
  bool FHadOld = false;
};

TEST_F(SystemLockTest, LockFilesLiveInAPrivateFolderAndNamesAreSanitised) {
  TGlobalMultiReadExclusiveWriteLock lock("/data/Project One/step 3.vrk", 0, 0);
  EXPECT_EQ(lock.MutexName(), "/data/Project One/step 3.vrk");
  // Slashes and spaces become underscores and the dot stays, so the name remains one file inside
  // the folder. MutexName still gives the name as it was passed.
  EXPECT_EQ(lock.ReadLockFilePath(), FFolder + "/gorvan-locks/_data_Project_One_step_3.vrk_read");
  EXPECT_EQ(lock.WriteLockFilePath(), FFolder + "/gorvan-locks/_data_Project_One_step_3.vrk_write");
  // The mask drops the special mode bits; what remains must be access for the owner alone.
  EXPECT_EQ(std::filesystem::status(FFolder + "/gorvan-locks").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  // A name of 400 characters is longer than common file systems accept, so the file name must be
  // shortened. The two names differ only in their last character, so cutting off the end alone
  // would make them share a lock.
  const std::string longName(400, 'x');
  TGlobalMultiReadExclusiveWriteLock longLock(longName, 0, 0);
  TGlobalMultiReadExclusiveWriteLock otherLong(longName + "y", 0, 0);
  EXPECT_LT(std::filesystem::path(longLock.ReadLockFilePath()).filename().string().size(), 200u);
  EXPECT_NE(longLock.ReadLockFilePath(), otherLong.ReadLockFilePath());
}

// Two ways of having no runtime folder are tried: the variable names a folder that does not exist,
// and then the variable is not set at all.
TEST_F(SystemLockTest, FallsBackToTheCacheFolderWithoutARuntimeFolder) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::string savedCache = cache ? cache : "";
  ::setenv("XDG_RUNTIME_DIR", (FFolder + "/not-there").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (FFolder + "/cache").c_str(), 1);
  EXPECT_EQ(LockFolder(), FFolder + "/cache/gorvan-locks");
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(LockFolder(), FFolder + "/cache/gorvan-locks");
  if (cache)
    ::setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
  else
    ::unsetenv("XDG_CACHE_HOME");
}

// The link stands exactly where the lock folder would be made, so the constructor has to refuse it
// although it leads to a real folder.
TEST_F(SystemLockTest, RefusesToUseASymbolicLinkAsLockFolder) {
  std::filesystem::create_directory(FFolder + "/elsewhere");
  std::filesystem::create_directory_symlink(FFolder + "/elsewhere", FFolder + "/gorvan-locks");
  EXPECT_THROW(TGlobalMultiReadExclusiveWriteLock("x", 0, 0), ELockError);
}

TEST_F(SystemLockTest, ReadersShareAndExcludeWritersWithinTheProcess) {
  TGlobalMultiReadExclusiveWriteLock reader1("shared", 0, 0);
  TGlobalMultiReadExclusiveWriteLock reader2("shared", 0, 0);
  TGlobalMultiReadExclusiveWriteLock writer("shared", 1, 10);
  ASSERT_TRUE(reader1.AcquireRead());
  EXPECT_TRUE(reader2.AcquireRead());
  // The writer is refused while either reader holds the lock and gets in only after the last one
  // has left.
  EXPECT_FALSE(writer.AcquireWrite());
  reader1.ReleaseRead();
  EXPECT_FALSE(writer.AcquireWrite());
  reader2.ReleaseRead();
  ASSERT_TRUE(writer.AcquireWrite());
  EXPECT_FALSE(reader1.AcquireRead());
  // The object already has its write hold, and unlike the thread lock above it may not add a read
  // hold to it.
  EXPECT_FALSE(writer.AcquireRead()) << "one object holds one hold";
  writer.ReleaseWrite();
  EXPECT_TRUE(reader1.AcquireRead());
  reader1.ReleaseRead();
}

TEST_F(SystemLockTest, RefusalTakesAllTriesOfGateAndRoom) {
  TGlobalMultiReadExclusiveWriteLock holder("timed", 0, 0);
  ASSERT_TRUE(holder.AcquireRead());
  std::vector<std::chrono::milliseconds> waits;
  // Collects the waits the lock asks for, so the test can count attempts without measuring time.
  const auto record = [&](std::chrono::milliseconds wait) { waits.push_back(wait); };
  TGlobalMultiReadExclusiveWriteLock writer("timed", TLockRetryPolicy{2, 20ms, record});
  EXPECT_FALSE(writer.AcquireWrite());
  // The gate is free, so only the room's 3 attempts wait: 3 x 20 ms.
  EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{20ms, 20ms, 20ms}));
  holder.ReleaseRead();

  waits.clear();
  TGlobalMultiReadExclusiveWriteLock taker("timed", TLockRetryPolicy{2, 20ms, record});
  EXPECT_TRUE(taker.AcquireWrite());
  EXPECT_TRUE(waits.empty()) << "a free lock is taken at the first attempt";
  taker.ReleaseWrite();

  // Both settings count as zero. The list was cleared before the previous attempt, so a wait from
  // this refusal would show.
  TGlobalMultiReadExclusiveWriteLock negative("timed", TLockRetryPolicy{-3, -5ms, record});
  ASSERT_TRUE(holder.AcquireRead());
  EXPECT_FALSE(negative.AcquireWrite());
  EXPECT_TRUE(waits.empty()) << "negative settings mean one attempt without waits";
  holder.ReleaseRead();
}

TEST_F(SystemLockTest, AnotherProcessIsRefusedWhileWrittenAndLetInAfterRelease) {
  if (!HaveFlockTool()) VRK_SKIP_UNLESS_CI() << "flock(1) is not installed";
  TGlobalMultiReadExclusiveWriteLock lock("cross-process", 0, 0);
  ASSERT_TRUE(lock.AcquireWrite());
  // A writer holds both files: the read file against readers already at the door, and the write
  // file as the gate.
  EXPECT_EQ(FlockTool(lock.ReadLockFilePath(), false), 1);
  EXPECT_EQ(FlockTool(lock.WriteLockFilePath(), true), 1);
  lock.ReleaseWrite();
  // The lock's files are gone after the last release; flock(1) creates the file anew when it is
  // missing, so these calls succeed on a fresh one.
  EXPECT_EQ(FlockTool(lock.ReadLockFilePath(), false), 0);
  EXPECT_EQ(FlockTool(lock.ReadLockFilePath(), true), 0);

  ASSERT_TRUE(lock.AcquireRead());
  EXPECT_EQ(FlockTool(lock.ReadLockFilePath(), false), 0) << "readers share";
  EXPECT_EQ(FlockTool(lock.ReadLockFilePath(), true), 1) << "a writer is kept out";
  EXPECT_EQ(FlockTool(lock.WriteLockFilePath(), true), 0) << "the gate is open again after entry";
  lock.ReleaseRead();
}

TEST_F(SystemLockTest, AHoldOfAProcessThatDiesIsReleased) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    // The lock is made after the fork, so the parent has no copy of its descriptors. An inherited
    // copy would keep the hold alive after the child's death.
    TGlobalMultiReadExclusiveWriteLock lock("dies", 0, 0);
    const char result = lock.AcquireWrite() ? 'y' : 'n';
    (void)!::write(ready[1], &result, 1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char result = 0;
  // Blocks until the child has answered, so the tries below cannot run before the child holds the
  // lock. If the child dies first, the read returns 0 and the test stops here.
  ASSERT_EQ(::read(ready[0], &result, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(result, 'y');

  TGlobalMultiReadExclusiveWriteLock lock("dies", 0, 0);
  EXPECT_FALSE(lock.AcquireRead());
  EXPECT_FALSE(lock.AcquireWrite());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The child was killed without running a destructor, and waitpid has confirmed its end. By then
  // the system has closed its files and dropped the hold with them.
  EXPECT_TRUE(lock.AcquireWrite());
  lock.ReleaseWrite();
}

// The lock files in the lock folder.
std::vector<std::string> LockFiles(const std::string& folder) {
  std::vector<std::string> names;
  // With an error code, a lock folder that does not exist gives an empty list instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/gorvan-locks", error))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST_F(SystemLockTest, LockFilesGoWithTheirLastHolder) {
  TGlobalMultiReadExclusiveWriteLock reader1("passing", 0, 0);
  TGlobalMultiReadExclusiveWriteLock reader2("passing", 0, 0);
  ASSERT_TRUE(reader1.AcquireRead());
  ASSERT_TRUE(reader2.AcquireRead());
  // Readers leave the gate behind them: only the room is held.
  EXPECT_EQ(LockFiles(FFolder), std::vector<std::string>{"passing_read"});
  reader1.ReleaseRead();
  EXPECT_EQ(LockFiles(FFolder), std::vector<std::string>{"passing_read"}) << "the other reader still holds it";
  reader2.ReleaseRead();
  EXPECT_TRUE(LockFiles(FFolder).empty());

  TGlobalMultiReadExclusiveWriteLock writer("passing", 0, 0);
  ASSERT_TRUE(writer.AcquireWrite());
  // A writer keeps the gate as well as the room, hence two files where readers leave one.
  EXPECT_EQ(LockFiles(FFolder).size(), 2u);
  EXPECT_FALSE(reader1.AcquireRead());
  writer.ReleaseWrite();
  EXPECT_TRUE(LockFiles(FFolder).empty()) << "a refused reader leaves nothing either";

  // Many files read one after the other leave none.
  for (int i = 0; i < 40; ++i) {
    TGlobalMultiReadExclusiveWriteLock file("block file " + std::to_string(i), 0, 0);
    ASSERT_TRUE(file.AcquireRead());
    file.ReleaseRead();
  }
  EXPECT_TRUE(LockFiles(FFolder).empty());
}

TEST_F(SystemLockTest, HoldsStayExclusiveWhileTheirFilesComeAndGo) {
  // Threads take and give up read and write holds of one name as fast as
  // they can, each with lock objects of its own (as separate processes
  // would): a writer never shares the lock, whatever file a holder opened.
  std::atomic<int> readers{0};
  std::atomic<int> writers{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> taken{0};
  const auto work = [&](int seed) {
    for (int i = 0; i < 400; ++i) {
      // Up to 200 retries without a pause keep the threads pressing on the same files, which is
      // when a file is most likely to be removed while another thread opens it.
      TGlobalMultiReadExclusiveWriteLock lock("busy", 200, 0);
      // The seed shifts the pattern, so the threads do not all write in the same round. About one
      // round in three is a write.
      if ((i + seed) % 3 == 0) {
        if (!lock.AcquireWrite()) continue;
        // Each side first raises its own counter and then reads the other's. With the default
        // ordering of atomics, if a reader and a writer overlap at least one of them sees the
        // other.
        if (writers.fetch_add(1) != 0 || readers.load() != 0) ++overlaps;
        std::this_thread::yield();
        // Lowered before the release, since the next holder may enter at once and would otherwise
        // count a false overlap.
        writers.fetch_sub(1);
        lock.ReleaseWrite();
      } else {
        if (!lock.AcquireRead()) continue;
        readers.fetch_add(1);
        if (writers.load() != 0) ++overlaps;
        std::this_thread::yield();
        readers.fetch_sub(1);
        lock.ReleaseRead();
      }
      ++taken;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work, t);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(overlaps.load(), 0);
  // Four threads make 1600 tries, and refused ones are not counted. More than 400 holds show that
  // the threads really did get the lock, so zero overlaps means something.
  EXPECT_GT(taken.load(), 400);
  EXPECT_TRUE(LockFiles(FFolder).empty());
}

TEST_F(SystemLockTest, DestroyingAHeldLockReportsAndReleasesIt) {
  FaultRecorder recorder;
  std::string readPath;
  {
    TGlobalMultiReadExclusiveWriteLock lock("forgotten", 0, 0);
    readPath = lock.ReadLockFilePath();
    ASSERT_TRUE(lock.AcquireWrite());
    try {
      lock.CheckReleased();
      ADD_FAILURE() << "CheckReleased accepted a held lock";
    } catch (const ELockError& e) {
      EXPECT_STREQ(e.what(), "TGlobalMultiReadExclusiveWriteLock.Destroy with open WriteLock");
    }
  }
  ASSERT_EQ(recorder.FFaults.size(), 1u);
  EXPECT_NE(recorder.FFaults[0].find("open WriteLock"), std::string::npos);
  // The process is still alive, so the system has not cleaned up for it: only the destructor can
  // have given the hold back.
  TGlobalMultiReadExclusiveWriteLock again("forgotten", 0, 0);
  EXPECT_TRUE(again.AcquireWrite()) << "the forgotten hold must not stay taken";
  again.ReleaseWrite();
}

}  // namespace
}  // namespace vrk::runtime
