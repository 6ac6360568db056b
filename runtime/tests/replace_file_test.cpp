// Whole-file replacement: the new bytes or the old file, never a mix.
#include "runtime/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/file_size_limit.h"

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
  bool written = true;
  {
    const test_support::TFileSizeLimit limit(16);
    ASSERT_TRUE(limit.Took());
    written = ReplaceFileContents(path.string(), std::string(4096, 'x'), error);
  }
  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadWhole(path), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  // A folder that does not exist is reported, not created.
  EXPECT_FALSE(ReplaceFileContents((folder / "missing" / "x.xml").string(), "x", error));
}

// What is at the name before the write: the write's options decide whether
// it goes, and a link's target is never written through.
TEST(WriteFileContents, WhatIsThereAndTheOptionsDecide) {
  enum TThere { nothing, file, link, danglingLink };
  struct TCase {
    const char* What;
    TThere There;
    bool MayReplace;
    bool Written;
  };
  const TCase cases[] = {
      {"a new name", nothing, false, true},          {"a file, replacing", file, true, true},
      {"a file, not replacing", file, false, false}, {"a link, replacing", link, true, true},
      {"a link, not replacing", link, false, false}, {"a dangling link, not replacing", danglingLink, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const auto folder = FreshFolder("write_file_cases");
    const auto path = folder / "picture.png";
    const auto target = folder / "target.txt";
    { std::ofstream(target, std::ios::binary) << "target"; }
    if (c.There == file) std::ofstream(path, std::ios::binary) << "old";
    if (c.There == link) std::filesystem::create_symlink(target, path);
    if (c.There == danglingLink) std::filesystem::create_symlink(folder / "nowhere", path);
    std::string error;
    EXPECT_EQ(WriteFileContents(path.string(), "new", {TWrittenFileMode::KeepExisting, c.MayReplace}, error), c.Written)
        << error;
    EXPECT_EQ(ReadWhole(target), "target") << "written through the link";
    if (c.Written) {
      EXPECT_FALSE(std::filesystem::is_symlink(path));
      EXPECT_EQ(ReadWhole(path), "new");
    } else {
      EXPECT_EQ(error, std::strerror(EEXIST));
      EXPECT_EQ(std::filesystem::is_symlink(path), c.There == link || c.There == danglingLink);
      if (c.There == file) {
        EXPECT_EQ(ReadWhole(path), "old");
      }
    }
    // Only the target and the name: no temporary file is left.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder), {});
    EXPECT_EQ(entries, c.There == nothing && !c.Written ? 1 : 2);
  }
}

// The modes as "ls -l" would show them, under a umask of 027.
TEST(WriteFileContents, TheModeOfTheWrittenFile) {
  const mode_t previous = ::umask(027);
  EXPECT_EQ(CurrentUmask(), 027u);
  struct TCase {
    TWrittenFileMode Mode;
    bool Existing;
    unsigned Expected;
  };
  const TCase cases[] = {
      {TWrittenFileMode::KeepExisting, false, 0640}, {TWrittenFileMode::KeepExisting, true, 0604},
      {TWrittenFileMode::Default, false, 0640},      {TWrittenFileMode::Default, true, 0640},
      {TWrittenFileMode::Private, false, 0600},      {TWrittenFileMode::Private, true, 0600},
  };
  for (const TCase& c : cases) {
    const auto folder = FreshFolder("write_file_modes");
    const auto path = folder / "secret";
    if (c.Existing) {
      std::ofstream(path) << "old";
      ::chmod(path.c_str(), 0604);
    }
    std::string error;
    ASSERT_TRUE(WriteFileContents(path.string(), "new", {c.Mode, true}, error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.Expected) << static_cast<int>(c.Mode) << (c.Existing ? " over a file" : "");
  }
  ::umask(previous);
}

}  // namespace
}  // namespace vrk::runtime
