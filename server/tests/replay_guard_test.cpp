// The memory of accepted reply codes: each code once while its password
// lives, in memory and in the file that outlives the program (shared by
// programs that run at once), bounded, and never through a link, a FIFO or
// a file others may change.

#include "server/replay_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/tests/server_test_support.h"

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

  // A server's guard as a program starts it: its password, then the file
  // ("made now": the password was made by this start; so is the first).
  std::unique_ptr<TReplayGuard> Started(const std::string& password, bool madeNow = false) {
    auto guard = std::make_unique<TReplayGuard>();
    guard->SetPassword(password);
    std::string error;
    EXPECT_TRUE(guard->SetFile(FFile, error, madeNow || !fs::exists(FFile))) << error;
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
  guard.SetPassword("");
  guard.SetPassword("first password");
  EXPECT_EQ(Admit(guard, 2), TAdmission::Used) << "nor does no password in between";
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

  // A program with another password starts the file over for it (and
  // retires the old one); the ones that run on with the old password still
  // know their own codes, and admit no more under it: a code the other
  // program accepted before it started over is in the file no longer.
  EXPECT_EQ(Admit(*again, 4), TAdmission::Admitted);
  std::unique_ptr<TReplayGuard> other = Started("another password entirely", true);
  EXPECT_EQ(Admit(*other, 1), TAdmission::Admitted);
  EXPECT_EQ(Admit(*first, 2), TAdmission::Used);
  std::string error;
  EXPECT_EQ(first->Admit(Code(4), error), TAdmission::Spent) << "accepted by the other program only";
  EXPECT_EQ(error, "Another start of the program put a new server password in force (\"" + FFile.string() +
                       "\" keeps its reply codes): the one before serves no more requests.");
  EXPECT_EQ(first->Admit(Code(5), error), TAdmission::Spent);
  // It may take up the new one, never the old one again.
  EXPECT_TRUE(first->KeepsCodesFor("another password entirely"));
  EXPECT_FALSE(first->KeepsCodesFor(password));
  first->SetPassword("another password entirely");
  EXPECT_EQ(Admit(*first, 1), TAdmission::Used);
  EXPECT_EQ(Admit(*first, 6), TAdmission::Admitted);
  std::unique_ptr<TReplayGuard> restarted = Started("another password entirely");
  EXPECT_EQ(Admit(*restarted, 1), TAdmission::Used);
  EXPECT_EQ(Admit(*restarted, 6), TAdmission::Used);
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

// A file that does not keep the codes safely is not used, says why and how
// to mend it, and nothing is admitted meanwhile (a memory that ends with
// the program would let a captured request run again after a restart);
// mended, it is taken up.
TEST_F(ReplayGuardFile, AFileThatCannotKeepThemAdmitsNothing) {
  struct TCase {
    const char* What;
    std::function<void(const fs::path&)> Make;
    const char* Reason;
  };
  const auto privateFile = [](const fs::path& file, mode_t mode) {
    std::ofstream(file) << "";
    ::chmod(file.c_str(), mode);
  };
  const TCase cases[] = {
      {"a link", [&](const fs::path& file) { fs::create_symlink(FFolder / "elsewhere", file); },
       "it is a symbolic link"},
      {"a FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0600); }, "it is no file"},
      {"open to others", [&](const fs::path& file) { privateFile(file, 0644); }, "others may read or change it"},
      {"executable", [&](const fs::path& file) { privateFile(file, 0700); }, "its mode is 0700, not 0600"},
      {"with another name",
       [&](const fs::path& file) {
         privateFile(file, 0600);
         fs::create_hard_link(file, FFolder / "other name");
       },
       "it has other names (hard links)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(FFile);
    fs::remove(FFolder / "elsewhere");
    fs::remove(FFolder / "other name");
    c.Make(FFile);
    TReplayGuard guard;
    guard.SetPassword("password");
    std::string error;
    EXPECT_FALSE(guard.SetFile(FFile, error, true));
    const std::string told = "The reply codes cannot be kept in \"" + FFile.string() + "\": " + c.Reason +
                             ". Until it can, the server serves no request (a copied request could run again): "
                             "remove \"" +
                             FFile.string() + "\", or make it a file of your own with mode 0600 (chmod 600).";
    EXPECT_EQ(error, told);
    EXPECT_FALSE(fs::exists(FFolder / "elsewhere")) << "nothing made through the link";
    EXPECT_EQ(guard.Check(error), TAdmission::Failed);
    EXPECT_EQ(guard.Admit(Code(1), error), TAdmission::Failed);
    EXPECT_EQ(error, told);
    // Mended: taken up, and what it holds is used.
    fs::remove(FFile);
    fs::remove(FFolder / "other name");
    EXPECT_EQ(guard.Check(error), TAdmission::Admitted) << error;
    EXPECT_EQ(Admit(guard, 1), TAdmission::Admitted);
    EXPECT_EQ(Admit(*Started("password"), 1), TAdmission::Used);
  }
}

// A damaged file no longer tells which requests ran: the password is
// spent. So is one with a code cut short (a copy, a restore, an
// interrupted write): the code may be that of the last request that ran.
// A new password set in the program starts the file over.
TEST_F(ReplayGuardFile, ADamagedOrCutFileSpendsThePassword) {
  struct TCase {
    const char* What;
    std::function<void()> Damage;
  };
  const auto resize = [&](std::uintmax_t less) { fs::resize_file(FFile, fs::file_size(FFile) - less); };
  const TCase cases[] = {
      {"a changed first line",
       [&] {
         std::fstream damage(FFile, std::ios::in | std::ios::out | std::ios::binary);
         damage.seekp(3);
         damage << "#";
       }},
      {"the last code cut after 7 bytes", [&] { resize(1); }},
      {"the last code cut after 1 byte", [&] { resize(7); }},
      {"the first line cut", [&] { fs::resize_file(FFile, 20); }},
      {"emptied", [&] { fs::resize_file(FFile, 0); }},
      {"the last code zeroed (blocks lost in a crash)",
       [&] {
         std::fstream damage(FFile, std::ios::in | std::ios::out | std::ios::binary);
         damage.seekp(static_cast<std::streamoff>(fs::file_size(FFile) - 8));
         damage.write("\0\0\0\0\0\0\0\0", 8);
       }},
      {"a digit of the password's digest changed",
       [&] {
         std::fstream damage(FFile, std::ios::in | std::ios::out | std::ios::binary);
         damage.seekg(21);
         const char digit = static_cast<char>(damage.get());
         damage.seekp(21);
         damage.put(digit == '0' ? '1' : '0');
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(FFile);
    fs::remove(TReplayGuard::RetiredPasswordFile(FFile));
    {
      std::unique_ptr<TReplayGuard> guard = Started("password");
      EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted);
      EXPECT_EQ(Admit(*guard, 2), TAdmission::Admitted);
    }
    c.Damage();
    std::unique_ptr<TReplayGuard> guard = Started("password");
    std::string error;
    EXPECT_EQ(guard->Check(error), TAdmission::Spent);
    EXPECT_NE(error.find("\"" + FFile.string() + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(": which requests ran cannot be told."), std::string::npos) << error;
    for (unsigned n : {2u, 3u}) EXPECT_NE(guard->Admit(Code(n), error), TAdmission::Admitted) << n;
    guard->SetPassword("the new password");
    EXPECT_EQ(Admit(*guard, 2), TAdmission::Admitted);
    EXPECT_EQ(Admit(*guard, 2), TAdmission::Used);
    EXPECT_EQ(fs::file_size(FFile), 71u + 8u) << "started over: the line and one code";
  }
}

// A password replaced is retired: set back (in the program, or by a
// restored password file at the next start) it admits nothing, so that
// the requests captured under it never run again, and the window can tell
// it before.
TEST_F(ReplayGuardFile, APasswordSetBackServesNothing) {
  std::unique_ptr<TReplayGuard> guard = Started("the first password");
  EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted);
  EXPECT_FALSE(guard->WasRetired("the first password")) << "the one in force";
  guard->SetPassword("the second password");
  EXPECT_TRUE(guard->WasRetired("the first password"));
  EXPECT_FALSE(guard->WasRetired("a password never used"));
  EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted) << "another password's code";
  guard->SetPassword("the first password");
  std::string error;
  EXPECT_EQ(guard->Admit(Code(1), error), TAdmission::Spent);
  EXPECT_EQ(guard->Admit(Code(9), error), TAdmission::Spent);
  EXPECT_EQ(error, "The server password was in force before and was replaced: requests sent under it could run again.");

  // Another program, or the next start, with the restored password.
  std::unique_ptr<TReplayGuard> restored = Started("the first password");
  EXPECT_EQ(restored->Check(error), TAdmission::Spent);
  EXPECT_EQ(restored->Admit(Code(1), error), TAdmission::Spent);
  // A program that starts the file over for its password retires the
  // file's: the next start with that one serves nothing either.
  EXPECT_EQ(Admit(*Started("a third password", true), 5), TAdmission::Admitted);
  EXPECT_EQ(Admit(*Started("a fourth password", true), 5), TAdmission::Admitted);
  EXPECT_EQ(Started("a third password")->Admit(Code(5), error), TAdmission::Spent);
  // Without a file, in memory.
  TReplayGuard memory;
  memory.SetPassword("the first password");
  EXPECT_EQ(Admit(memory, 1), TAdmission::Admitted);
  memory.SetPassword("the second password");
  memory.SetPassword("the first password");
  EXPECT_EQ(memory.Admit(Code(1), error), TAdmission::Spent);
  EXPECT_TRUE(memory.WasRetired("the second password"));
}

// The retired passwords are kept in a file of the same rules; a retired
// password that cannot be noted there keeps the guard from admitting.
TEST_F(ReplayGuardFile, TheRetiredPasswordsAreKeptPrivately) {
  std::unique_ptr<TReplayGuard> guard = Started("the first password");
  const fs::path retired = TReplayGuard::RetiredPasswordFile(FFile);
  EXPECT_EQ(retired, FFolder / "server-retired-passwords");
  fs::remove(retired);
  fs::create_symlink(FFolder / "elsewhere", retired);
  guard->SetPassword("the second password");
  std::string error;
  EXPECT_EQ(guard->Admit(Code(1), error), TAdmission::Failed);
  EXPECT_EQ(
      error.rfind("The retired passwords cannot be kept in \"" + retired.string() + "\": it is a symbolic link", 0), 0u)
      << error;
  EXPECT_FALSE(fs::exists(FFolder / "elsewhere"));
  fs::remove(retired);
  EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted);
  struct stat info {};
  ASSERT_EQ(::lstat(retired.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  std::ifstream text(retired);
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line.size(), 32u) << "a digest, never the password";
  EXPECT_TRUE(Started("the third password")->WasRetired("the first password"));
}

// The count beside the codes vouches for them: a file of codes that holds
// fewer than it (an older copy put back, one cut by whole codes), or whose
// count is missing or belongs to other codes, spends the password; more
// codes than counted (a program stopped between a code and its count) are
// taken, and the count follows them.
TEST_F(ReplayGuardFile, TheCountOfTheCodesVouchesForTheFile) {
  const fs::path countFile = TReplayGuard::CountFile(FFile);
  EXPECT_EQ(countFile, FFolder / "server-reply-code-count");
  struct TCase {
    const char* What;
    std::function<void(const std::string& older, const std::string& olderCount)> Change;
    const char* Told;
  };
  const auto flip = [&](std::streamoff at) {
    std::fstream damage(countFile, std::ios::in | std::ios::out | std::ios::binary);
    damage.seekg(at);
    const char c = static_cast<char>(damage.get());
    damage.seekp(at);
    damage.put(c == '0' ? '1' : '0');
  };
  const TCase cases[] = {
      {"cut by its last whole code", [&](auto&, auto&) { fs::resize_file(FFile, fs::file_size(FFile) - 8); },
       "reply codes, fewer than the 3 the server accepted (an older copy of it, or one cut short)"},
      {"an older copy put back", [&](const std::string& older, auto&) { PutFileBytes(FFile, older); },
       "reply codes, fewer than the 3 the server accepted (an older copy of it, or one cut short)"},
      {"its count removed", [&](auto&, auto&) { fs::remove(countFile); },
       "The count of the reply codes is missing from"},
      {"its count emptied", [&](auto&, auto&) { fs::resize_file(countFile, 0); },
       "The count of the reply codes is missing from"},
      {"a digit of the count changed", [&](auto&, auto&) { flip(26 + 50 + 15); }, "does not belong to them"},
      {"its count cut", [&](auto&, auto&) { fs::resize_file(countFile, 60); }, "does not belong to them"},
      {"the count of an earlier start put back with the older codes",
       [&](const std::string& older, const std::string& olderCount) {
         PutFileBytes(FFile, older);
         PutFileBytes(countFile, olderCount);
       },
       "does not belong to them"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    for (const fs::path& file : {FFile, countFile, TReplayGuard::RetiredPasswordFile(FFile)}) fs::remove(file);
    std::string older;
    std::string olderCount;
    {
      // An earlier start under another password, whose count is put back
      // in one case.
      Admit(*Started("the password of an earlier start", true), 1);
      olderCount = FileBytes(countFile);
      std::unique_ptr<TReplayGuard> guard = Started("password", true);
      EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted);
      older = FileBytes(FFile);
      EXPECT_EQ(Admit(*guard, 2), TAdmission::Admitted);
      EXPECT_EQ(Admit(*guard, 3), TAdmission::Admitted);
    }
    c.Change(older, olderCount);
    std::unique_ptr<TReplayGuard> guard = Started("password");
    std::string error;
    EXPECT_EQ(guard->Admit(Code(3), error), TAdmission::Spent);
    EXPECT_NE(error.find(c.Told), std::string::npos) << error;
    EXPECT_NE(error.find(": which requests ran cannot be told."), std::string::npos) << error;
    EXPECT_EQ(guard->Admit(Code(4), error), TAdmission::Spent);
  }

  // A code noted without its count: taken, and counted.
  fs::remove(countFile);
  fs::remove(FFile);
  {
    std::unique_ptr<TReplayGuard> guard = Started("password", true);
    EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted);
  }
  const std::string oneCounted = FileBytes(countFile);
  EXPECT_EQ(Admit(*Started("password"), 2), TAdmission::Admitted);
  PutFileBytes(countFile, oneCounted);
  std::unique_ptr<TReplayGuard> guard = Started("password");
  EXPECT_EQ(Admit(*guard, 2), TAdmission::Used);
  EXPECT_NE(FileBytes(countFile), oneCounted) << "the count follows the codes";
  fs::resize_file(FFile, fs::file_size(FFile) - 8);
  std::string error;
  EXPECT_EQ(Started("password")->Admit(Code(2), error), TAdmission::Spent) << "both were counted";
}

// The files are read within the bounds the program writes them in: a
// file of codes with more than a password notes, or a list of retired
// passwords larger than the program keeps, is not read; the codes spend
// the password, the list keeps anything from being admitted, saying so.
TEST_F(ReplayGuardFile, FilesPastTheirBoundsAreNotRead) {
  {
    std::unique_ptr<TReplayGuard> guard = Started("password", true);
    for (unsigned n = 0; n < 200; ++n) ASSERT_EQ(Admit(*guard, n), TAdmission::Admitted);
  }
  TReplayGuard bounded;
  bounded.SetCapacity(100);
  bounded.SetPassword("password");
  std::string error;
  EXPECT_TRUE(bounded.SetFile(FFile, error)) << error;
  EXPECT_EQ(bounded.Admit(Code(500), error), TAdmission::Spent);
  EXPECT_NE(error.find("holds 200 reply codes, more than the server notes under one password"), std::string::npos)
      << error;
  EXPECT_EQ(bounded.Count(), 0u) << "none read";

  // The list of retired passwords grown to 300 MB (sparse).
  const fs::path retired = TReplayGuard::RetiredPasswordFile(FFile);
  std::unique_ptr<TReplayGuard> guard = Started("password");
  guard->SetPassword("the second password");
  fs::resize_file(retired, std::uintmax_t(300) << 20);
  guard->SetPassword("the third password");
  const std::string told = "The retired passwords cannot be kept in \"" + retired.string() +
                           "\": it holds 314572800 bytes, more than the 2162688 that 65536 retired passwords take.\n"
                           "Until it can, the server serves no request (a password set back could serve its copied "
                           "requests again):\nremove \"" +
                           retired.string() + "\" (the passwords it kept retired are then forgotten).";
  EXPECT_EQ(guard->Admit(Code(1), error), TAdmission::Failed);
  EXPECT_EQ(error, told);
  EXPECT_EQ(guard->Check(error), TAdmission::Failed);
  // Nor does another start take the file up.
  TReplayGuard another;
  another.SetPassword("the fourth password");
  EXPECT_FALSE(another.SetFile(FFile, error, true));
  EXPECT_EQ(error, told);
  EXPECT_FALSE(another.WasRetired("password"));
  EXPECT_EQ(fs::file_size(retired), std::uintmax_t(300) << 20) << "left as it is";
  // Removed, as the text says: the passwords retired meanwhile are kept.
  fs::remove(retired);
  EXPECT_EQ(Admit(*guard, 1), TAdmission::Admitted);
  EXPECT_TRUE(guard->WasRetired("the second password"));
}

// Thousands of damaged files (cut within a line, a code or between codes,
// the first line changed, garbage added, zeros where codes were, huge
// sparse tails, retired passwords and the count garbled): whatever the
// program finds at its start, no request it accepted before is admitted
// again. (A bit changed inside a code cannot be told from another code.)
TEST_F(ReplayGuardFile, NoStateOfTheFileLetsAnAcceptedCodeRunAgain) {
  constexpr unsigned kCodes = 16;
  {
    std::unique_ptr<TReplayGuard> first = Started("the first password", true);
    for (unsigned n = 0; n < kCodes; ++n) ASSERT_EQ(Admit(*first, 100 + n), TAdmission::Admitted);
    first->SetPassword("the second password");
    for (unsigned n = 0; n < kCodes; ++n) ASSERT_EQ(Admit(*first, n), TAdmission::Admitted);
  }
  const std::string codes = FileBytes(FFile);
  const fs::path retiredFile = TReplayGuard::RetiredPasswordFile(FFile);
  const std::string retired = FileBytes(retiredFile);
  ASSERT_EQ(retired.size(), 33u);
  const fs::path countFile = TReplayGuard::CountFile(FFile);
  const std::string count = FileBytes(countFile);
  std::mt19937 random(20270102);
  const auto below = [&](std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(random() % bound); };
  const auto garbage = [&](std::size_t count) {
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 3 == 0 ? "0123456789abcdef\n "[random() % 18] : random());
    return bytes;
  };
  std::map<TAdmission, int> seen;
  constexpr int kCases = 4000;
  for (int round = 0; round < kCases; ++round) {
    SCOPED_TRACE(round);
    std::string damaged = codes;
    std::string damagedRetired = retired;
    std::string damagedCount = count;
    bool sparse = false;
    bool cut = false;
    for (std::size_t changes = 1 + below(3); changes > 0; --changes) {
      switch (below(8)) {
        case 0: cut = true; break;
        case 1: damaged += garbage(below(40)); break;
        case 2: {
          const std::size_t at = below(71);
          const std::string part = garbage(std::min<std::size_t>(1 + below(8), 71 - at));
          damaged.replace(std::min(at, damaged.size()), part.size(), part);
          break;
        }
        case 3:
          if (damaged.size() >= 79) {
            const std::size_t record = below((damaged.size() - 71) / 8);
            damaged.replace(71 + 8 * record, 8, std::string(8, '\0'));
          }
          break;
        case 4: damaged = garbage(below(200)); break;
        case 5: sparse = true; break;
        case 6: damagedRetired = below(2) == 0 ? garbage(below(80)) : damagedRetired.substr(0, below(34)); break;
        case 7: {
          const std::string part = garbage(1 + below(4));
          damagedCount.replace(below(damagedCount.size()), part.size(), part);
          if (below(3) == 0) damagedCount.resize(below(damagedCount.size() + 1));
          break;
        }
      }
    }
    if (cut) {
      // Cut last (an interrupted copy, or an older one): within a line, a
      // code or between codes.
      damaged.resize(below(damaged.size() + 1));
    }
    PutFileBytes(FFile, damaged);
    PutFileBytes(retiredFile, damagedRetired);
    PutFileBytes(countFile, damagedCount);
    if (sparse) fs::resize_file(FFile, (std::uintmax_t(64) << 20) + below(16));
    for (const char* password : {"the second password", "the first password"}) {
      TReplayGuard guard;
      guard.SetPassword(password);
      std::string error;
      guard.SetFile(FFile, error, false);
      const unsigned first = password[4] == 's' ? 0 : 100;
      for (unsigned n = first; n < first + kCodes; ++n) {
        const TAdmission admission = guard.Admit(Code(n), error);
        ++seen[admission];
        ASSERT_NE(admission, TAdmission::Admitted) << password << " code " << n;
        if (admission == TAdmission::Failed || admission == TAdmission::Spent) {
          EXPECT_NE(error, "");
        }
      }
    }
  }
  RecordProperty("used", seen[TAdmission::Used]);
  RecordProperty("spent", seen[TAdmission::Spent]);
  RecordProperty("failed", seen[TAdmission::Failed]);
  EXPECT_GT(seen[TAdmission::Used], 0) << "some damage leaves the codes readable";
  EXPECT_GT(seen[TAdmission::Spent], 0);
}

}  // namespace
}  // namespace vrk::server::testing
