// The INI file: profile semantics for reading, in-place changes for writing.

#include "files/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/files_errors.h"
#include "files/tests/test_support.h"

namespace vrk::files {
namespace {

using testing::ReadFileBytes;
using testing::TTempFolder;
using testing::WriteFileBytes;

// The tests put exact bytes into a temporary folder, read them through TIniFile's getters or
// change them through its writers, and compare the whole file afterwards. A TIniFile can be built
// on a path where no file exists: reads then give the caller's default, and the first write
// creates the file. Writes reach the disk before the call returns, since the file is compared
// while the object is still in use.
TEST(IniFile, MissingFileReadsAsEmpty) {
  TTempFolder folder;
  const TIniFile ini(folder.File("absent.ini"));
  EXPECT_EQ(ini.ReadString("General", "Key", "fallback"), "fallback");
  EXPECT_EQ(ini.ReadInteger("General", "Key", -7), -7);
  EXPECT_FALSE(ini.SectionExists("General"));
  EXPECT_TRUE(ini.ReadSections().empty());
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(folder.File("absent.ini")));
}

TEST(IniFile, NamesIgnoreCaseFirstMatchWinsValuesAreTrimmed) {
  TTempFolder folder;
  // "orphan" stands before any section header, so even an empty section name does not find it.
  // "version=13" is hidden by the "Version" line above it.
  WriteFileBytes(folder.File("a.ini"),
                 "; comment\r\n"
                 "orphan=1\r\n"
                 "[General]\r\n"
                 "  Version =  12  \r\n"
                 "version=13\r\n"
                 "Hex=0x1F\r\n"
                 "NotANumber=12a\r\n"
                 "Empty=\r\n"
                 "\r\n"
                 "[general]\r\n"
                 "Version=99\r\n"
                 "Other=yes\r\n");
  const TIniFile ini(folder.File("a.ini"));
  EXPECT_EQ(ini.ReadString("GENERAL", "VERSION", ""), "12");
  EXPECT_EQ(ini.ReadInteger("general", "version", 0), 12);
  EXPECT_EQ(ini.ReadInteger("General", "Hex", 0), 31);
  // "12a" is not read as 12: a text that is not wholly a number gives the default.
  EXPECT_EQ(ini.ReadInteger("General", "NotANumber", -1), -1);
  // A key that is present but empty gives the empty text; the default is for absent keys.
  EXPECT_EQ(ini.ReadString("General", "Empty", "x"), "");
  // The second section of the same name is never consulted.
  EXPECT_EQ(ini.ReadString("General", "Other", "none"), "none");
  EXPECT_EQ(ini.ReadString("", "orphan", "none"), "none");
  // Both headers are listed as spelled, although lookups treat them as the same name.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"General", "general"}));
}

TEST(IniFile, IntegerTexts) {
  struct Case {
    const char* Text;
    std::optional<std::int64_t> Value;
  };
  // The sign comes before the hex prefix, and 0XfF is 15 * 16 + 15 = 255. One past INT64_MAX is
  // refused rather than wrapped, yet the same digits with a minus are INT64_MIN, so the digits
  // cannot simply be read as a positive int64 and then negated.
  const Case cases[] = {{"0", 0},
                        {"-12", -12},
                        {"+5", 5},
                        {"0x10", 16},
                        {"0XfF", 255},
                        {"-0x10", -16},
                        {" 7 ", 7},
                        {"", std::nullopt},
                        {"0x", std::nullopt},
                        {"1e3", std::nullopt},
                        {"9223372036854775807", INT64_MAX},
                        {"9223372036854775808", std::nullopt},
                        {"-9223372036854775808", INT64_MIN}};
  for (const Case& c : cases) EXPECT_EQ(TIniFile::ParseInteger(c.Text), c.Value) << c.Text;
}

TEST(IniFile, WritesChangeOnlyTheirLinesAndKeepTheLineEnds) {
  TTempFolder folder;
  const std::string name = folder.File("b.ini");
  WriteFileBytes(name, "[One]\nA=1\n\n[Two]\nB=2\n");
  TIniFile ini(name);
  // The match ignores case, and the file keeps its own spelling: the line becomes "A=10", not
  // "a=10".
  ini.WriteString("one", "a", "10");
  // A new key goes after the section's last key, before the blank line that parts it from [Two].
  ini.WriteString("One", "C", "3");
  ini.WriteString("Three", "D", "4");
  EXPECT_EQ(ReadFileBytes(name), "[One]\nA=10\nC=3\n\n[Two]\nB=2\n\n[Three]\nD=4\n");
  // One blank line goes with the section, so the remaining two stay parted by exactly one.
  ini.EraseSection("TWO");
  EXPECT_EQ(ReadFileBytes(name), "[One]\nA=10\nC=3\n\n[Three]\nD=4\n");

  const std::string fresh = folder.File("new.ini");
  // A new file gets CRLF line ends, while the file above kept its LF.
  TIniFile(fresh).WriteValues("S", {{"K1", "v1"}, {"K2", "v2"}});
  EXPECT_EQ(ReadFileBytes(fresh), "[S]\r\nK1=v1\r\nK2=v2\r\n");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST(IniFile, RefusedWritesChangeNothing) {
  TTempFolder folder;
  const std::string name = folder.File("c.ini");
  WriteFileBytes(name, "[S]\nK=v\n");
  TIniFile ini(name);
  // Each of these would change the file's structure: a line break starts a new line, "]" ends the
  // header early and "=" moves the split between key and value.
  EXPECT_THROW(ini.WriteString("S", "K", "two\nlines"), EFilesError);
  EXPECT_THROW(ini.WriteString("S]", "K", "v"), EFilesError);
  EXPECT_THROW(ini.WriteString("S", "K=", "v"), EFilesError);
  EXPECT_EQ(ReadFileBytes(name), "[S]\nK=v\n");

  // A file inside something that is not a folder cannot be written.
  TIniFile unwritable(name + "/inside.ini");
  // The object is built outside the try block, so the error has to come from the write. Its
  // message must name the file.
  try {
    unwritable.WriteString("S", "K", "v");
    FAIL() << "no error";
  } catch (const EFCreateError& error) {
    EXPECT_NE(std::string(error.what()).find("inside.ini"), std::string::npos) << error.what();
  }
  // A folder in place of the file is an error, not an empty file.
  std::filesystem::create_directory(folder.File("dir.ini"));
  EXPECT_THROW(TIniFile(folder.File("dir.ini")).ReadString("S", "K", ""), EInOutError);
}

}  // namespace
}  // namespace vrk::files
