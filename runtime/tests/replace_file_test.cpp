// Whole-file replacement: the new bytes or the old file, never a mix.
#include "runtime/replace_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vrk::runtime {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::filesystem::path FreshFolder(const char* name) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(ReplaceFileContents, WritesNewAndReplacesKeepingPermissions) {
  const auto folder = FreshFolder("replace_file_basic");
  const auto path = folder / "library.xml";
  std::string error;
  ASSERT_TRUE(ReplaceFileContents(path.string(), "first", error)) << error;
  EXPECT_EQ(ReadWhole(path), "first");
  ::chmod(path.c_str(), 0600);
  ASSERT_TRUE(ReplaceFileContents(path.string(), "second, longer", error)) << error;
  EXPECT_EQ(ReadWhole(path), "second, longer");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// A write cut short (here by a file-size limit, which stops root as well as
// anybody else) leaves the old file and no temporary file.
TEST(ReplaceFileContents, AFailedWriteLeavesTheOldFile) {
  const auto folder = FreshFolder("replace_file_failure");
  const auto path = folder / "library.xml";
  std::string error;
  ASSERT_TRUE(ReplaceFileContents(path.string(), "old contents", error)) << error;
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct sigaction ignore {
  }, oldAction{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &oldAction);
  struct rlimit small = previous;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = ReplaceFileContents(path.string(), std::string(4096, 'x'), error);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::sigaction(SIGXFSZ, &oldAction, nullptr);
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadWhole(path), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  // A folder that does not exist is reported, not created.
  EXPECT_FALSE(ReplaceFileContents((folder / "missing" / "x.xml").string(), "x", error));
}

}  // namespace
}  // namespace vrk::runtime
