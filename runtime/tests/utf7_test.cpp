/*
 * Tests the UTF-7 codec and the conversions between UTF-8, UTF-16 and Windows-1252. Text enters as
 * UTF-8, passes through UTF-16, and comes out as UTF-7, or takes the same path backwards. Fixed
 * tables pin exact bytes and errors, and Python's own codecs then serve as a second opinion on
 * generated input. Those comparisons run a small Python program and exchange bytes as hex, so
 * control characters and line ends can't disturb them.
 */
#include "runtime/utf7.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/encodings.h"
#include "runtime/tests/python_helper.h"
#include "test_support/requirements.h"

namespace vrk::runtime {
namespace {

std::string Encode(const std::string& utf8) { return WideToUTF7(Utf8ToUtf16(utf8)); }
std::string Decode(const std::string& bytes) { return Utf16ToUtf8(UTF7ToWide(bytes)); }

TEST(Utf7Test, EncodesAsTheRfcExamplesAndDecodesBack) {
  struct Case {
    const char* Text;
    const char* Utf7;
  };
  // A worked row: é is 0x00E9, sixteen bits split into 000000, 001110 and 1001 padded with 00,
  // which are the base64 digits A, O and k. In the first row one "-" closes the run and the second
  // is the text's own.
  const Case cases[] = {
      {"Hi Mom -\u263A-!", "Hi Mom -+Jjo--!"},
      {"A+B", "A+-B"},
      {"A\u2262\u0391.", "A+ImIDkQ."},      // RFC 2152: no "-" before "."
      {"\u65E5\u672C\u8A9E", "+ZeVnLIqe"},  // run at the end of the text has no "-"
      {"caf\u00E9", "caf+AOk"},
      {"a\u00E9b", "a+AOk-b"},  // "b" is a base64 character: "-" needed
      {"x(y)", "x+ACg-y+ACk"},  // parentheses are shifted
      {"", ""},
      {"tab\tand\r\nlines", "tab\tand\r\nlines"},
      {"\U0001F600", "+2D3eAA"},  // a surrogate pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.Text), c.Utf7) << c.Text;
    EXPECT_EQ(Decode(c.Utf7), c.Text) << c.Utf7;
  }
  EXPECT_EQ(Decode("A+-B"), "A+B");
  // A closing "-" after a run is consumed, also at the end of the text.
  EXPECT_EQ(Decode("+AOk-"), "\u00E9");
}

TEST(Utf7Test, RejectsMalformedInput) {
  // A "+" must be followed by base64 or "-", and bytes above 127 are not allowed. "+AOl" fails on
  // its padding: three digits carry 18 bits for a 16-bit unit, and "l" is 100101, so the two spare
  // bits are not zero.
  const char* bad[] = {"+", "+!", "a+", "\xC3\xA9", "+-+", "+AOl", "+-+-+"};
  for (const char* text : bad) {
    try {
      UTF7ToWide(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const EUtf7Error& e) {
      EXPECT_STREQ(e.what(), "Invalid UTF7") << text;
    }
  }
  // The buffer form reports a full target at once and keeps the positions.
  const std::u16string text = u"\u00E9\u00E9";
  const char16_t* source = text.data();
  char target[3];
  char* out = target;
  // The full result would be "+AOkA6Q", seven characters, so three bytes run out in the middle of
  // a run. The function moves both source and out, which is how the caller learns how far it got.
  EXPECT_EQ(EncodeUTF7Buffer(source, text.data() + text.size(), out, target + 3, true, false),
            TUtf7Result::TargetExhausted);
  EXPECT_EQ(out, target + 3);
  // Verbose mode closes every run.
  const std::u16string smile = u"\u263A";
  source = smile.data();
  char verbose[16];
  out = verbose;
  // Outside verbose mode a run at the end of the text stays open, as in the table above; here the
  // "-" is written regardless.
  EXPECT_EQ(EncodeUTF7Buffer(source, smile.data() + 1, out, verbose + 16, false, true), TUtf7Result::Ok);
  EXPECT_EQ(std::string(verbose, out), "+Jjo-");
}

// Python's codec is the independent reference: our output decodes to the
// input text there, and Python's output decodes to the input text here.
TEST(Utf7Test, AgreesWithPythonsCodec) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 missing";
  std::vector<std::string> texts = {"Hi Mom -\u263A-!",        "A+B", "a+-b", "~\\ back", "x(y)z", "\u00E9t\u00E9 2024",
                                    "mixed \U0001F600 emoji-", "A-",  "+++"};
  // The fixed seed and plain remainders give the same texts on every run and standard library,
  // which std::uniform_int_distribution would not promise.
  std::mt19937 random(7);
  // Base64 characters, "-" and "+" are mixed with characters that must be shifted, so runs end in
  // front of many different neighbours.
  const char32_t pool[] = {'a', 'Z', '0', '-', '+', ' ', '!', '~', '(', 0xE9, 0x263A, 0x4E2D, 0x1F600, '/', '.'};
  for (int i = 0; i < 60; ++i) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int j = 0; j < length; ++j) AppendUtf8(text, pool[random() % std::size(pool)]);
    texts.push_back(text);
  }
  std::ostringstream program;
  program << "cases = [\n";
  for (const std::string& t : texts)
    program << "  (" << testing::PythonBytes(t) << ", " << testing::PythonBytes(Encode(t)) << "),\n";
  program << "]\n"
             "for text, ours in cases:\n"
             "    assert ours.decode('utf-7') == text.decode('utf-8'), (text, ours)\n"
             "    print(text.decode('utf-8').encode('utf-7').hex())\n";
  bool ok = false;
  const std::string output = testing::RunPython(program.str(), &ok);
  ASSERT_TRUE(ok) << output;
  std::istringstream lines(output);
  // Python prints one line per case, in order. An empty text yields an empty line, which still has
  // to be read to stay in step.
  for (const std::string& t : texts) {
    std::string hex;
    ASSERT_TRUE(std::getline(lines, hex));
    std::string pythons;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      pythons.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    // Only the texts are compared, since UTF-7 allows several spellings of one text and Python's
    // bytes may differ from ours.
    EXPECT_EQ(Decode(pythons), t) << pythons;
  }
}

TEST(EncodingsTest, Utf16AndWindows1252Conversions) {
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00.
  EXPECT_EQ(Utf8ToUtf16("a\u00E9\U0001F600"), (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}));
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD83D, 0xDE00}), "a\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD83D, u'x'}), "\uFFFDx");  // unpaired surrogate
  EXPECT_EQ(Utf8ToUtf16("\xC3"), std::u16string(1, 0xFFFD));        // truncated sequence
  // A genuine U+FFFD is valid text, so validity can't be judged by looking for replacement
  // characters after a conversion.
  EXPECT_TRUE(IsValidUtf8("\u00E9\uFFFD"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong "/"
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // encoded surrogate
  // Byte 0x81 has no character in Windows-1252 and maps to U+0081, so it survives the way back. A
  // character outside the code page becomes "?".
  EXPECT_EQ(Windows1252ToUtf8("\x80\xE9\x81\x9F"), "\u20AC\u00E9\u0081\u0178");
  EXPECT_EQ(Utf8ToWindows1252("\u20AC\u00E9\u0081\u0178\u4E2D"), "\x80\xE9\x81\x9F?");
}

TEST(EncodingsTest, Windows1252AgreesWithPython) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 missing";
  std::string all;
  // The five bytes left out are undefined in Python's cp1252, whose decoder would raise an error
  // on them.
  for (int b = 0; b < 256; ++b)
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) all.push_back(static_cast<char>(b));
  bool ok = false;
  const std::string output = testing::RunPython(
      "import sys\nsys.stdout.write(" + testing::PythonBytes(all) + ".decode('cp1252').encode('utf-8').hex())\n", &ok);
  ASSERT_TRUE(ok);
  std::string expected;
  for (std::size_t i = 0; i + 1 < output.size(); i += 2)
    expected.push_back(static_cast<char>(std::stoi(output.substr(i, 2), nullptr, 16)));
  EXPECT_EQ(Windows1252ToUtf8(all), expected);
  EXPECT_EQ(Utf8ToWindows1252(expected), all);
}

}  // namespace
}  // namespace vrk::runtime
