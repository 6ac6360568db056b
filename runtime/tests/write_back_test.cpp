// Files written back over what was read: nothing for an unchanged text (the
// place is not even asked), a copy ".unread", ".unread2", ... of a file not
// read cleanly before it is replaced, and nothing when that copy cannot be
// made.
#include "runtime/write_back.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/file_size_limit.h"

namespace vrk::runtime {
namespace {

namespace fs = std::filesystem;

std::string WrittenBack(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

fs::path WriteBackFolder(const char* name) {
  const fs::path folder = fs::path(::testing::TempDir()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(WriteBackFile, UnchangedIsNotWrittenAndUncleanIsKeptFirst) {
  const fs::path folder = WriteBackFolder("write_back_rules");
  const fs::path file = folder / "data.gxl";
  int asked = 0;
  const auto place = [&] {
    ++asked;
    return file.string();
  };
  TFileAsRead asRead;
  asRead.Read = true;
  asRead.Text = "as read";
  const TWriteBackResult unchanged = WriteBackFile(place, "as read", asRead);
  EXPECT_TRUE(unchanged.Ok);
  EXPECT_FALSE(unchanged.Written);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(fs::exists(file));

  // Not read cleanly: the user's file is kept beside the new one, under the
  // first free name.
  std::ofstream(file) << "the user's file";
  std::ofstream(file.string() + ".unread") << "an older copy";
  asRead.Clean = false;
  const TWriteBackResult kept = WriteBackFile(place, "new", asRead);
  EXPECT_TRUE(kept.Ok) << kept.Error;
  EXPECT_TRUE(kept.Written);
  EXPECT_EQ(kept.Kept, file.string() + ".unread2");
  EXPECT_EQ(WrittenBack(file.string() + ".unread2"), "the user's file");
  EXPECT_EQ(WrittenBack(file.string() + ".unread"), "an older copy");
  EXPECT_EQ(WrittenBack(file), "new");
  // From now on the file is the program's own.
  EXPECT_TRUE(asRead.Clean);
  EXPECT_EQ(asRead.Text, "new");
  EXPECT_TRUE(WriteBackFile(place, "newer", asRead).Kept.empty());
  EXPECT_EQ(WrittenBack(file), "newer");

  // The bytes and what they store apart: only the stored form is compared.
  const TWriteBackResult sameForm = WriteBackFile(place, "newer, written at another time", "newer", asRead);
  EXPECT_FALSE(sameForm.Written);
  EXPECT_EQ(WrittenBack(file), "newer");
}

// A copy cut short (by a file-size limit, which stops root as well) leaves
// the user's file as it was and writes nothing.
TEST(WriteBackFile, NoCopyNoWrite) {
  const fs::path folder = WriteBackFolder("write_back_no_copy");
  const fs::path file = folder / "data.nsl";
  const std::string users(4096, 'u');
  std::ofstream(file) << users;
  TFileAsRead asRead{true, false, "what was read of it"};
  TWriteBackResult result;
  {
    const test_support::TFileSizeLimit limit(16);
    ASSERT_TRUE(limit.Took());
    result = WriteBackFile([&] { return file.string(); }, "new", asRead);
  }
  EXPECT_FALSE(result.Ok);
  EXPECT_TRUE(result.CopyFailed);
  EXPECT_FALSE(result.Written);
  EXPECT_EQ(WrittenBack(file), users);
  EXPECT_FALSE(fs::exists(file.string() + ".unread")) << "no part of a copy";
  EXPECT_FALSE(asRead.Clean);
  EXPECT_EQ(KeptUnreadMessage("a.nsl", "a.nsl.unread"),
            "a.nsl could not be read completely when the project was opened; the file as it was is kept as "
            "a.nsl.unread.");
}

}  // namespace
}  // namespace vrk::runtime
