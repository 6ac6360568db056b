/*
 * Compiles small PO texts with msgfmt into a temporary folder, loads the result as a translation
 * language and checks what TranslateUiText returns. Loading a language also switches translation
 * on, and that state outlives a single test, so the fixture clears it after each one. The later
 * tests cover byte order, a missing language and catalogues cut short or replaced by other text.
 */
#include "runtime/translation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/requirements.h"

namespace vrk::runtime {
namespace {

namespace fs = std::filesystem;

// A catalogue compiled by GNU msgfmt, the independent producer of the format.
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("msgfmt --version >/dev/null 2>&1") != 0) VRK_SKIP_UNLESS_CI() << "msgfmt missing";
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/vrk_translation_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    FDir = pattern;
  }
  // This also runs when SetUp skipped or failed; FDir is then still empty, and the check keeps
  // remove_all from being given an empty path.
  void TearDown() override {
    InstallTranslationCatalogue(nullptr);
    SetTranslationActive(false);
    if (!FDir.empty()) fs::remove_all(FDir);
  }

  // Compiles "po" into <dir>/<language>/LC_MESSAGES/default.mo.
  void Compile(const std::string& language, const std::string& po, const std::string& options = "") {
    const fs::path folder = FDir / language / "LC_MESSAGES";
    fs::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the PO file is complete on
    // disk before msgfmt reads it.
    std::ofstream(folder / "default.po", std::ios::binary) << po;
    const std::string command = "msgfmt " + options + " -o '" + (folder / "default.mo").string() + "' '" +
                                (folder / "default.po").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  fs::path FDir;
};

// The raw string keeps both backslashes, and msgfmt reduces each pair to one. The catalogue
// therefore holds a backslash and an "n", not a line break, which matches the source text passed
// to TranslateUiText; the escapes are expanded in the text it returns.
const char* kPo = R"po(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgid "Open project"
msgstr "Projekt öffnen"

msgid "Line one\\nLine two\\tTabbed"
msgstr "Zeile eins\\nZeile zwei\\tmit Tab"

msgid "%d file"
msgid_plural "%d files"
msgstr[0] "%d Datei"
msgstr[1] "%d Dateien"

msgctxt "menu"
msgid "Close"
msgstr "Schließen (Menü)"

msgid "Untranslated"
msgstr ""
)po";

TEST_F(TranslationTest, MsgfmtCatalogueIsReadThroughTheTranslationCall) {
  Compile("de", kPo);
  EXPECT_EQ(TranslateUiText("Open project"), "Open project");  // not active yet
  ASSERT_TRUE(LoadTranslationLanguage(FDir, "de"));
  EXPECT_TRUE(TranslationActive());

  struct Case {
    const char* Source;
    const char* Shown;
  };
  const Case cases[] = {
      {"Open project", "Projekt \u00F6ffnen"},
      {"Line one\\nLine two\\tTabbed", "Zeile eins\nZeile zwei\tmit Tab"},
      {"%d file", "%d Datei"},
      {"Close", "Close"},  // only under its context
      {"Untranslated", "Untranslated"},
      {"Not in the catalogue\\n", "Not in the catalogue\n"},
      {"", ""},  // never the catalogue header
      {"Upper \\N and \\T stay", "Upper \\N and \\T stay"},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateUiText(c.Source), c.Shown) << c.Source;

  SetTranslationActive(false);  // the escapes are expanded all the same
  EXPECT_EQ(TranslateUiText("Open project"), "Open project");
  EXPECT_EQ(TranslateUiText("a\\nb\\tc"), "a\nb\tc");
}

TEST_F(TranslationTest, BigEndianCataloguesAndOtherLanguages) {
  // This catalogue has no header entry, so it names no charset, and its text still comes back as
  // UTF-8. The option stores the file's integers in big-endian order, which the reader has to
  // recognise from the magic number.
  Compile("ja", "msgid \"Open project\"\nmsgstr \"\u30D7\u30ED\u30B8\u30A7\u30AF\u30C8\u3092\u958B\u304F\"\n",
          "--endianness=big");
  ASSERT_TRUE(LoadTranslationLanguage(FDir, "ja"));
  EXPECT_EQ(TranslateUiText("Open project"), "\u30D7\u30ED\u30B8\u30A7\u30AF\u30C8\u3092\u958B\u304F");
}

TEST_F(TranslationTest, MissingAndDamagedCatalogues) {
  // A language without a catalogue is an ordinary false result; a catalogue that exists but is
  // damaged throws instead, as checked at the end.
  EXPECT_FALSE(LoadTranslationLanguage(FDir, "zh"));
  EXPECT_FALSE(TranslationActive());

  Compile("de", kPo);
  const fs::path file = TranslationCatalogueFile(FDir, "de");
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    std::string Bytes;
    std::string Reason;
  };
  // Each case fails a different check: the first keeps a whole header but loses string data at the
  // end, the second ends inside the header, and the third is long enough but starts with the wrong
  // bytes.
  const Case cases[] = {
      {bytes.substr(0, bytes.size() - 20), "lies beyond the end of the file"},
      {bytes.substr(0, 12), "too few for a header"},
      {"not a catalogue at all, just some text", "bad magic number"},
  };
  for (const Case& c : cases) {
    try {
      TMoCatalogue::FromBytes(c.Bytes, "x.mo");
      ADD_FAILURE() << c.Reason;
    } catch (const ETranslationError& e) {
      EXPECT_NE(std::string(e.what()).find("\"x.mo\" is damaged"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  EXPECT_THROW(LoadTranslationLanguage(FDir, "de"), ETranslationError);
  // The failed load must leave translation off, so the interface keeps showing its source texts.
  EXPECT_FALSE(TranslationActive());
}

}  // namespace
}  // namespace vrk::runtime
