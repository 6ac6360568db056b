/*
 * Checks reading, writing and appending of text files in three encodings, down to the exact bytes.
 * The fixture supplies one temporary path and raw byte access, so that a test can prepare or
 * inspect a file without going through the class it checks. Written files are read back by the
 * class and, where Python is available, by Python's own codecs. The last test replaces the file by
 * a stream that the caller owns.
 */
#include "runtime/text_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/tests/python_helper.h"
#include "test_support/requirements.h"

namespace vrk::runtime {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run side by side apart. Within one process the tests
  // share the path, so each must start without the file of the one before.
  void SetUp() override { FPath = fs::temp_directory_path() / ("vrk_text_file_" + std::to_string(getpid()) + ".txt"); }
  void TearDown() override { fs::remove(FPath); }

  // Replaces the whole content. The temporary stream is closed when the statement ends, so the
  // bytes are on disk before the file is opened again.
  void WriteBytes(const std::string& bytes) { std::ofstream(FPath, std::ios::binary) << bytes; }
  std::string ReadBytes() {
    std::ifstream in(FPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> Lines(TVrkTextFile& file) {
    std::vector<std::string> lines;
    while (!file.EndOf()) lines.push_back(file.ReadLine());
    return lines;
  }

  fs::path FPath;
};

using Lines_ = std::vector<std::string>;

TEST_F(TextFileTest, DetectsTheEncodingAndSplitsLines) {
  struct Case {
    std::string Bytes;
    TTntTextFileEncoding Encoding;
    Lines_ Lines;
  };
  // The mark at the start decides the encoding; without a known one the bytes are read as ANSI,
  // where \x80 is the euro sign. \r\n, \n\r, \n and \r each end one line, a break at the very end
  // adds no empty line, and \x1A ends the text. Texts with zero bytes need an explicit length: the
  // UTF-16 case has 10 bytes, 2 for the mark and 8 for four units, the last two forming one
  // character.
  const Case cases[] = {
      {"", TTntTextFileEncoding::encASCII, {}},
      {"\xEF\xBB\xBF", TTntTextFileEncoding::encUTF8, {}},
      {"\xFF\xFE", TTntTextFileEncoding::encUTF16, {}},
      {"a\r\nb", TTntTextFileEncoding::encASCII, {"a", "b"}},
      {"a\nb", TTntTextFileEncoding::encASCII, {"a", "b"}},
      {"a\n\rb", TTntTextFileEncoding::encASCII, {"a", "b"}},
      {"a\rb\r\n", TTntTextFileEncoding::encASCII, {"a", "b"}},
      {"a\r\n\r\nb\n", TTntTextFileEncoding::encASCII, {"a", "", "b"}},
      {"a\n\nb\x1A", TTntTextFileEncoding::encASCII, {"a", "", "b"}},
      {"caf\xE9 \x80", TTntTextFileEncoding::encASCII, {"caf\u00E9 \u20AC"}},
      {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\nx", TTntTextFileEncoding::encUTF8, {"\u00E9t\u00E9", "x"}},
      {std::string("\xFF\xFE\xE9\0\n\0=\xD8\0\xDE", 10), TTntTextFileEncoding::encUTF16, {"\u00E9", "\U0001F600"}},
      {"\xFE\xFFx", TTntTextFileEncoding::encASCII, {"\u00FE\u00FFx"}},  // big-endian mark: ANSI
  };
  for (const Case& c : cases) {
    WriteBytes(c.Bytes);
    TVrkTextFile file(FPath.string());
    file.OpenRead();
    EXPECT_EQ(file.Encoding(), c.Encoding) << c.Bytes;
    EXPECT_EQ(Lines(file), c.Lines) << c.Bytes;
    // Reading past the last line raises, so an empty line and the end of the file cannot be
    // confused.
    EXPECT_THROW(file.ReadLine(), EEndOfFileError);
  }
}

TEST_F(TextFileTest, ReadsCharactersWordsAndNumbers) {
  WriteBytes("  12  34\t-5 2.5E3 x\r\n\u00E9");
  TVrkTextFile file(FPath.string());
  file.OpenRead();
  EXPECT_EQ(file.ReadWord(), "12");
  EXPECT_EQ(file.ReadInteger(), 34);
  EXPECT_EQ(file.ReadInteger(), -5);
  EXPECT_EQ(file.ReadFloat(), 2500.0);
  // The word is used up although its conversion fails, so the next character read is the one
  // behind it.
  EXPECT_THROW(file.ReadInteger(), EConvertError);  // "x"
  EXPECT_EQ(file.ReadChar(), "\r");
  file.SkipWords(0);
  // The \r was taken as a character, so the \n left over ends an empty line, which has no words.
  EXPECT_EQ(file.ReadLineAsWords(), Lines_{});
  EXPECT_EQ(file.ReadChar(), "\u00C3");  // no mark: the two UTF-8 bytes are two ANSI characters
  EXPECT_EQ(file.ReadChar(), "\u00A9");
  EXPECT_THROW(file.ReadChar(), EEndOfFileError);

  // Blanks at the end do not make a word, so the second ReadWord raises instead of returning an
  // empty text.
  WriteBytes("7   ");
  TVrkTextFile words(FPath.string());
  words.OpenRead();
  EXPECT_EQ(words.ReadWord(), "7");
  try {
    words.ReadWord();
    ADD_FAILURE();
  } catch (const EEndOfFileError& e) {
    EXPECT_EQ(std::string(e.what()), "No more data in file \"" + FPath.string() + "\".");
  }
}

TEST_F(TextFileTest, ModesAreCheckedAndErrorsNameTheFile) {
  TVrkTextFile file(FPath.string());
  const std::string name = FPath.string();
  struct Case {
    std::function<void()> Action;
    std::string Message;
  };
  // EndOf counts as reading, so it is refused on a closed file too and does not answer true.
  const std::vector<Case> closed = {
      {[&] { file.EndOf(); }, "File \"" + name + "\" is not open for reading."},
      {[&] { file.ReadLine(); }, "File \"" + name + "\" is not open for reading."},
      {[&] { file.Write("x"); }, "File \"" + name + "\" is not open for writing."},
  };
  for (const Case& c : closed) {
    try {
      c.Action();
      ADD_FAILURE() << c.Message;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.what(), c.Message);
    }
  }
  file.OpenWrite(TTntTextFileEncoding::encUTF8);
  EXPECT_THROW(file.OpenRead(), EInOutError);  // already open
  EXPECT_THROW(file.ReadWord(), EInOutError);
  file.Close();
  TVrkTextFile missing((FPath.string() + ".none"));
  EXPECT_THROW(missing.OpenRead(), EInOutError);
  // On Linux a folder can be opened for reading and fails at the first read, so the refusal has to
  // come from OpenRead itself.
  TVrkTextFile folder(fs::temp_directory_path().string());
  EXPECT_THROW(folder.OpenRead(), EInOutError);
  EXPECT_FALSE(folder.IsOpen());
}

TEST_F(TextFileTest, WritesEachEncodingAndPythonReadsIt) {
  // German number format has a decimal comma, so "2.5" and "0.1" below would come out differently
  // if the locale were used.
  const test_support::TScopedLocale locale("de_DE.UTF-8");  // numbers must not follow the locale
  if (!locale.Took()) VRK_SKIP_UNLESS_CI() << "locale de_DE.UTF-8 is not installed";
  struct Case {
    TTntTextFileEncoding Encoding;
    const char* PythonCodec;
  };
  // The first two codecs take off the mark at the start of the file; the ANSI file has none.
  const Case cases[] = {{TTntTextFileEncoding::encUTF8, "utf-8-sig"},
                        {TTntTextFileEncoding::encUTF16, "utf-16"},
                        {TTntTextFileEncoding::encASCII, "cp1252"}};
  for (const Case& c : cases) {
    TVrkTextFile file(FPath.string());
    file.OpenWrite(c.Encoding);
    file.WriteLineAutoSeparated({1, 2.5, "x"});
    file.Write(42, 5);
    file.Write(" ");
    // Width 8 with 3 decimals gives "   3.142". The call below has one number, which counts
    // significant digits: 1234.5678 becomes 1.23E+003, with a plus sign and a three-digit
    // exponent.
    file.Write(3.14159, 8, 3);
    file.Write(" ");
    file.Write(1234.5678, 3);
    file.WriteLine();
    file.WriteLine({"caf\u00E9", 0.1}, ";");
    file.Close();

    const std::string expected = "1\t2.5\tx\r\n   42    3.142 1.23E+003\r\ncaf\u00E9;0.1\r\n";
    TVrkTextFile back(FPath.string());
    back.OpenRead();
    EXPECT_EQ(back.Encoding(), c.Encoding);
    EXPECT_EQ(Lines(back), (Lines_{"1\t2.5\tx", "   42    3.142 1.23E+003", "caf\u00E9;0.1"}));
    if (VRK_AVAILABLE(testing::PythonAvailable(), "python3")) {
      bool ok = false;
      // Python prints the text as hex digits, so neither the console encoding nor line break
      // conversion can change it on the way. Unlike the check by lines, this one also covers the
      // kind of line break.
      const std::string output =
          testing::RunPython("import sys\nsys.stdout.write(open('" + FPath.string() + "', 'rb').read().decode('" +
                                 c.PythonCodec + "').encode('utf-8').hex())\n",
                             &ok);
      ASSERT_TRUE(ok);
      std::string decoded;
      for (std::size_t i = 0; i + 1 < output.size(); i += 2)
        decoded.push_back(static_cast<char>(std::stoi(output.substr(i, 2), nullptr, 16)));
      EXPECT_EQ(decoded, expected) << c.PythonCodec;
    }
  }
}

TEST_F(TextFileTest, AppendKeepsTheEncodingAndTheContentInPlace) {
  struct Case {
    std::string Before;
    std::string After;
  };
  // New text follows the encoding found in the file, without a second mark: in UTF-16 "b" and its
  // line break add 6 bytes, from 8 to 14. An existing empty file gets no mark.
  const Case cases[] = {
      {std::string("\xFF\xFE"
                   "a\0\r\0\n\0",
                   8),
       std::string("\xFF\xFE"
                   "a\0\r\0\n\0b\0\r\0\n\0",
                   14)},
      {"\xEF\xBB\xBF"
       "a\r\n",
       "\xEF\xBB\xBF"
       "a\r\nb\r\n"},
      {"a\r\n\x1A", "a\r\nb\r\n"},  // the end-of-file mark gives way
      {"", "b\r\n"},
  };
  for (const Case& c : cases) {
    WriteBytes(c.Before);
    TVrkTextFile file(FPath.string());
    file.OpenAppend();
    file.WriteLine("b");
    file.Close();
    EXPECT_EQ(ReadBytes(), c.After);
  }
  fs::remove(FPath);
  TVrkTextFile fresh(FPath.string());
  // A missing file, in contrast to an empty one, is created as UTF-8 with a mark.
  fresh.OpenAppend();
  EXPECT_EQ(fresh.Encoding(), TTntTextFileEncoding::encUTF8);
  fresh.Write("z");
  fresh.Close();
  EXPECT_EQ(ReadBytes(), "\xEF\xBB\xBFz");
}

TEST_F(TextFileTest, ExternalStreamsAreNeitherTruncatedNorClosed) {
  std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
  stream << "old content that is longer";
  {
    TVrkTextFile file(stream);
    EXPECT_EQ(file.FileName(), "");
    file.OpenWrite(TTntTextFileEncoding::encASCII);
    file.Write("new");
  }
  // Writing starts at the front and replaces three characters; the rest stays, because a caller's
  // stream is not cut. It is also still usable after the file object is gone.
  EXPECT_EQ(stream.str(), "new content that is longer");
  TVrkTextFile reader(stream);
  reader.OpenRead();
  EXPECT_EQ(reader.ReadWord(), "new");
  reader.OpenRead();  // seeks back to the start
  EXPECT_EQ(reader.ReadLine(), "new content that is longer");
}

}  // namespace
}  // namespace vrk::runtime
