// The memory of accepted reply codes: each code once while its password
// lives, in memory and in the file that outlives the program (shared by
// programs that run at once), bounded, and never through a link, a FIFO or
// a file others may change.

#include "server/replay_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace vrk::server::testing {
namespace {

namespace fs = std::filesystem;
using TAdmission = TReplayGuard::TAdmission;

// A reply code as the client makes it.
std::string Code(unsigned n) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-0000-4000-8000-%012X}", n, n * 7u);
  return text;
}

TAdmission Admit(TReplayGuard& guard, unsigned n) {
  std::string error;
  const TAdmission admission = guard.Admit(Code(n), error);
  EXPECT_TRUE(admission != TAdmission::Failed) << error;
  return admission;
}

class ReplayGuardFile : public ::testing::Test {
 protected:
  ReplayGuardFile() {
    FFolder = fs::path(::testing::TempDir()) / ("replay_guard_" + std::to_string(::getpid()));
    fs::remove_all(FFolder);
    fs::create_directories(FFolder);
    FFile = FFolder / "server-reply-codes";
  }
  ~ReplayGuardFile() override { fs::remove_all(FFolder); }

  // A server's guard as a program starts it: its password, then the file.
  std::unique_ptr<TReplayGuard> Started(const std::string& password) {
    auto guard = std::make_unique<TReplayGuard>();
    guard->SetPassword(password);
    std::string error;
    EXPECT_TRUE(guard->SetFile(FFile, error)) << error;
    return guard;
  }

  fs::path FFolder;
  fs::path FFile;
};

TEST(ReplayGuard, EachCodeOnceWhileThePasswordLives) {
  TReplayGuard guard;
  guard.SetPassword("first password");
  EXPECT_EQ(Admit(guard, 1), TAdmission::Admitted);
  EXPECT_EQ(Admit(guard, 1), TAdmission::Used) << "a copy";
  EXPECT_EQ(Admit(guard, 2), TAdmission::Admitted);
  for (unsigned n = 3; n < 5003; ++n) ASSERT_EQ(Admit(guard, n), TAdmission::Admitted);
  EXPECT_EQ(Admit(guard, 1), TAdmission::Used) << "after 5000 other requests";
  guard.SetPassword("first password");
  EXPECT_EQ(Admit(guard, 2), TAdmission::Used) << "the same password again forgets nothing";
  guard.SetPassword("second password");
  EXPECT_EQ(Admit(guard, 1), TAdmission::Admitted) << "forgotten with the old password";
}

// Past its bound the password is spent: nothing more is admitted, and what
// was is still known.
TEST(ReplayGuard, ThePasswordIsSpentAtTheBound) {
  TReplayGuard guard;
  guard.SetPassword("password");
  guard.SetCapacity(100);
  for (unsigned n = 0; n < 100; ++n) ASSERT_EQ(Admit(guard, n), TAdmission::Admitted);
  EXPECT_EQ(Admit(guard, 100), TAdmission::Spent);
  EXPECT_EQ(Admit(guard, 5), TAdmission::Used);
  guard.SetPassword("new password");
  EXPECT_EQ(Admit(guard, 100), TAdmission::Admitted);
}

TEST_F(ReplayGuardFile, TheCodesOutliveTheProgramAndAreSharedByProgramsAtOnce) {
  const std::string password = "a password of the user's own";
  std::unique_ptr<TReplayGuard> first = Started(password);
  EXPECT_EQ(Admit(*first, 1), TAdmission::Admitted);
  for (unsigned n = 1000; n < 6000; ++n) ASSERT_EQ(Admit(*first, n), TAdmission::Admitted);
  struct stat info {};
  ASSERT_EQ(::lstat(FFile.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_LT(info.st_size, 100 + 8 * 5001) << "8 bytes a code";
  std::ifstream text(FFile);
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line.find(password), std::string::npos) << line;

  // The program starts again: the codes it accepted are still used.
  std::unique_ptr<TReplayGuard> again = Started(password);
  EXPECT_EQ(Admit(*again, 1), TAdmission::Used);
  EXPECT_EQ(Admit(*again, 2), TAdmission::Admitted);
  // Both run at once: each sees what the other accepted.
  EXPECT_EQ(Admit(*first, 2), TAdmission::Used);
  EXPECT_EQ(Admit(*first, 3), TAdmission::Admitted);
  EXPECT_EQ(Admit(*again, 3), TAdmission::Used);

  // A program with another password starts the file over for it; the one
  // that runs on with the old password still knows its own codes.
  std::unique_ptr<TReplayGuard> other = Started("another password entirely");
  EXPECT_EQ(Admit(*other, 1), TAdmission::Admitted);
  EXPECT_EQ(Admit(*first, 2), TAdmission::Used);
  std::unique_ptr<TReplayGuard> restarted = Started("another password entirely");
  EXPECT_EQ(Admit(*restarted, 1), TAdmission::Used);
}

TEST_F(ReplayGuardFile, OfCopiesSentAtOnceOnePasses) {
  std::unique_ptr<TReplayGuard> guard = Started("password");
  std::unique_ptr<TReplayGuard> beside = Started("password");
  for (unsigned round = 0; round < 50; ++round) {
    std::atomic<int> admitted{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t) {
      senders.emplace_back([&, t] {
        std::string error;
        TReplayGuard& to = t % 2 == 0 ? *guard : *beside;
        admitted += to.Admit(Code(round), error) == TAdmission::Admitted ? 1 : 0;
      });
    }
    for (std::thread& sender : senders) sender.join();
    EXPECT_EQ(admitted.load(), 1) << "round " << round;
  }
}

// A file that does not keep the codes safely is not used, and says why; a
// damaged one no longer tells which requests ran: the password is spent.
TEST_F(ReplayGuardFile, AFileThatCannotKeepThemIsNotUsed) {
  struct TCase {
    const char* What;
    std::function<void(const fs::path&)> Make;
    const char* Reason;
  };
  const TCase cases[] = {
      {"a link", [&](const fs::path& file) { fs::create_symlink(FFolder / "elsewhere", file); },
       "it is a symbolic link"},
      {"a FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0600); }, "it is no file"},
      {"open to others",
       [](const fs::path& file) {
         std::ofstream(file) << "";
         ::chmod(file.c_str(), 0644);
       },
       "others may read or change it"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(FFile);
    fs::remove(FFolder / "elsewhere");
    c.Make(FFile);
    TReplayGuard guard;
    guard.SetPassword("password");
    std::string error;
    EXPECT_FALSE(guard.SetFile(FFile, error));
    EXPECT_EQ(error, "The reply codes cannot be kept in \"" + FFile.string() + "\": " + c.Reason);
    EXPECT_FALSE(fs::exists(FFolder / "elsewhere")) << "nothing made through the link";
    // Kept in memory meanwhile.
    EXPECT_EQ(guard.File(), fs::path());
    EXPECT_EQ(Admit(guard, 1), TAdmission::Admitted);
    EXPECT_EQ(Admit(guard, 1), TAdmission::Used);
  }

  fs::remove(FFile);
  {
    std::unique_ptr<TReplayGuard> guard = Started("password");
    EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted);
  }
  {
    std::fstream damage(FFile, std::ios::in | std::ios::out | std::ios::binary);
    damage.seekp(3);
    damage << "#";
  }
  std::unique_ptr<TReplayGuard> guard = Started("password");
  std::string error;
  EXPECT_EQ(guard->Admit(Code(2), error), TAdmission::Spent);
  EXPECT_EQ(error, "The reply codes in \"" + FFile.string() + "\" are damaged: which requests ran cannot be told.");
  guard->SetPassword("the new password");
  EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted);
  EXPECT_EQ(Admit(*guard, 1), TAdmission::Used);
}

}  // namespace
}  // namespace vrk::server::testing
