/*
 * Tests a registry of typed values kept in a JSON file and addressed by backslash-separated keys.
 * A test typically writes through one TUserRegistry, lets it go out of scope, and opens a second
 * one on the same file, so what it reads has come from disk. The remaining checks cover replacing
 * and deleting keys, reading the file from Python, and refusing a damaged store.
 */
#include "runtime/user_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vrk::runtime {
namespace {

// Gives a path with no file behind it, removing what an earlier run left. The folder is shared, so
// every test needs a file name of its own.
std::filesystem::path FreshFile(const char* name) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "user_registry_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / name;
  std::filesystem::remove(file);
  return file;
}

TEST(UserRegistryTest, ValuesSurviveReopeningAndKeysIgnoreCaseAndSlashes) {
  const auto file = FreshFile("roundtrip.json");
  {
    TUserRegistry registry(file);
    registry.WriteString("\\Software\\Gorvan\\Language", "/opt/gorvan/bin/", "ja");
    registry.WriteInteger("\\Software\\Gorvan\\Output\\", "Left", -12);
    registry.WriteBool("\\Software\\Gorvan\\Output\\", "Maximized", true);
    // 0.1 has no exact binary form, and the read below compares exactly, so the number must be
    // stored with enough digits to restore the same double.
    registry.WriteFloat("\\Software\\Gorvan\\Output\\", "Zoom", 0.1);
  }
  TUserRegistry registry(file);
  // Keys match despite different case and outer slashes. Value names are stricter: the upper-case
  // name further down finds nothing.
  EXPECT_EQ(registry.ReadString("software\\gorvan\\language\\", "/opt/gorvan/bin/"), "ja");
  EXPECT_EQ(registry.ReadInteger("\\Software\\Gorvan\\Output", "Left"), -12);
  EXPECT_EQ(registry.ReadBool("\\Software\\Gorvan\\Output", "Maximized"), true);
  EXPECT_EQ(registry.ReadFloat("\\Software\\Gorvan\\Output", "Zoom"), 0.1);
  EXPECT_FALSE(registry.ReadString("\\Software\\Gorvan\\Output", "Left"));  // wrong type
  EXPECT_FALSE(registry.ReadString("\\Software\\Gorvan\\Language", "/OPT/GORVAN/BIN/"));

  EXPECT_TRUE(registry.DeleteValue("\\Software\\Gorvan\\Language", "/opt/gorvan/bin/"));
  EXPECT_FALSE(registry.DeleteValue("\\Software\\Gorvan\\Language", "/opt/gorvan/bin/"));
  // Deleting the parent key takes the Output key below it along.
  EXPECT_TRUE(registry.DeleteKey("\\Software\\Gorvan"));
  EXPECT_FALSE(registry.KeyExists("\\Software\\Gorvan\\Output"));
}

TEST(UserRegistryTest, ReplacedKeyHoldsJustItsNewValuesOnDisk) {
  const auto file = FreshFile("replace.json");
  {
    TUserRegistry registry(file);
    registry.WriteString("\\Software\\Gorvan\\MRU", "0", "a.v3d");
    registry.WriteString("\\Software\\Gorvan\\MRU", "1", "b.v3d");
    registry.WriteString("\\Software\\Gorvan\\MRU", "2", "c.v3d");
    registry.WriteInteger("\\Software\\Gorvan\\MRU", "Count", 3);
    registry.WriteString("\\Software\\Gorvan\\MRU\\Old", "x", "y");
    // This sibling merely shares the leading letters of the key being replaced. Matching by prefix
    // without the separator would wipe it too.
    registry.WriteString("\\Software\\Gorvan\\MRUX", "0", "kept");
    registry.ReplaceKeyStrings("\\software\\gorvan\\mru\\", {{"0", "c.v3d"}, {"1", "a.v3d"}});
  }
  TUserRegistry registry(file);
  EXPECT_EQ(registry.ReadString("\\Software\\Gorvan\\MRU", "0"), "c.v3d");
  EXPECT_EQ(registry.ReadString("\\Software\\Gorvan\\MRU", "1"), "a.v3d");
  // The old "2" and "Count" are gone, so the replacement doesn't merge with earlier values.
  EXPECT_EQ(registry.ValueNames("\\Software\\Gorvan\\MRU").size(), 2u);
  EXPECT_FALSE(registry.KeyExists("\\Software\\Gorvan\\MRU\\Old"));
  EXPECT_EQ(registry.ReadString("\\Software\\Gorvan\\MRUX", "0"), "kept");
  // An empty list removes the key.
  registry.ReplaceKeyStrings("\\Software\\Gorvan\\MRU", {});
  EXPECT_FALSE(registry.KeyExists("\\Software\\Gorvan\\MRU"));
  EXPECT_EQ(registry.ReadString("\\Software\\Gorvan\\MRUX", "0"), "kept");
}

TEST(UserRegistryTest, WrittenFileIsJsonThatPythonReads) {
  const auto file = FreshFile("python.json");
  TUserRegistry registry(file);
  registry.WriteString("\\Software\\Gorvan\\Output\\", "Work \"dir\"\n", "C:\\data\\ü");
  const auto script = file.parent_path() / "check.py";
  // The temporary stream closes at the end of this statement, so the script is complete before
  // Python starts. The script looks the key up in lower case without outer slashes, as it is
  // stored, but the value name in its written case. Backslashes are escaped once for C++ and again
  // for Python.
  std::ofstream(script)
      << "import json, sys\n"
         "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
         "assert d['software\\\\gorvan\\\\output']['Work \"dir\"\\n'] == 'C:\\\\data\\\\\\u00fc', d\n";
  const std::string command = "python3 " + script.string() + " " + file.string();
  // The registry is still open here, so the write must have reached the file without waiting for
  // the destructor. A failed assert in the script gives a nonzero status.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(UserRegistryTest, DamagedStoreIsReportedAndLeftUntouched) {
  const auto file = FreshFile("damaged.json");
  { std::ofstream(file) << "{ not json"; }
  // Opening must throw instead of starting empty, since a later write would then replace the
  // user's file.
  EXPECT_THROW(TUserRegistry registry(file), ERegistryError);
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "{ not json");
}

}  // namespace
}  // namespace vrk::runtime
