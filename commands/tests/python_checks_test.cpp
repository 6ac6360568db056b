// Checks of the command language against Python (data/command_language_checks.py):
// number tokens against float(), token positions against slicing the text by
// code points, and the saved command table against the registered forms.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_test_objects.h"
#include "commands/object_accessors.h"
#include "commands/tokenizer.h"
#include "test_support/requirements.h"

namespace vrk::commands::testing {
namespace {

namespace fs = std::filesystem;

// A fixed path: a Python installed elsewhere counts as missing.
const char* const kPython = "/usr/bin/python3";

bool HavePython() { return fs::exists(kPython); }

// Runs the check script in "mode" with "arguments"; the script's complaints
// become the failure text.
void ExpectPythonCheck(const std::string& mode, const std::vector<std::string>& arguments) {
  // std::system returns only a status, so the script's error output goes through this file to
  // reach the failure message.
  const fs::path errors = fs::path(::testing::TempDir()) / "command-language-check.err";
  std::string command = std::string(kPython) + " '" + VRK_TEST_DATA_DIR + "/command_language_checks.py' " + mode;
  // The command line passes through the shell. Single quotes keep a path with spaces together as
  // one argument, so an argument must not contain a single quote itself.
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  std::stringstream complaints;
  complaints << std::ifstream(errors).rdbuf();
  // A non-fatal check, so that the error file is removed and the caller goes on to remove its own
  // files.
  EXPECT_EQ(status, 0) << mode << ":\n" << complaints.str();
  fs::remove(errors);
}

std::string JsonText(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // An escape takes six characters and the closing zero, seven in all.
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string TempFile(const char* name) { return (fs::path(::testing::TempDir()) / name).string(); }

// Python writes the numbers, the tokenizer reads them line by line, and Python then compares the
// results with its own reading of the same lines.
TEST(PythonChecks, NumberTokensOfRandomReprsEqualFloat) {
  if (!HavePython()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  const std::string source = TempFile("command-numbers.txt");
  const std::string results = TempFile("command-numbers-read.txt");
  ExpectPythonCheck("numbers-generate", {source});
  std::ifstream in(source);
  std::ofstream out(results);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    const TVrkTokenizer tokenizer(line);
    // The count is checked first because GetToken throws for an index that does not exist. The
    // pointer is null unless the whole line is exactly one number token.
    const auto* number = tokenizer.TokenCount() == 1 && !tokenizer.HasError()
                             ? tokenizer.GetToken(0).DataAs<TTokenDataNumber>()
                             : nullptr;
    if (number == nullptr) {
      // A line that fails is still written out, so the results keep one line for each source line
      // and the script can report what went wrong.
      out << "tokens " << tokenizer.TokenCount() << " error " << tokenizer.ErrorMessage() << "\n";
      continue;
    }
    // Writing the bits of the double makes the comparison exact, with no rounding by printing: 1.0
    // becomes 3ff0000000000000, and -0.0 differs from 0.0.
    char hex[32];
    std::snprintf(hex, sizeof(hex), "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(number->Value)));
    out << "number " << hex << "\n";
  }
  // Closing flushes the file before another process reads it.
  out.close();
  // Without this count, an empty or cut source file could go unnoticed.
  EXPECT_EQ(lines, 10000);
  ExpectPythonCheck("numbers-check", {source, results});
  fs::remove(source);
  fs::remove(results);
}

TEST(PythonChecks, SlicingByTokenPositionsGivesTheTokens) {
  if (!HavePython()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  // The texts mix characters of one to four bytes, both kinds of line end, nested quotes, texts
  // that stop with an error and an empty text. Byte positions and code point positions differ in
  // several of them.
  const std::vector<std::string> texts = {
      "set Plot_1.DrawLegend False",
      "Ünter_1 'é' \"東京\" # komentář ☃\n@py:run ünïcödé\nnext 1.5e-3 (a, b)",
      "\xF0\x9F\x98\x80 = '''\xF0\x9F\x98\x80\"\"''' -INF",
      "a := b <> c\r\n\tzoom Plot_1 .5 +7",
      "\"\"\"'\"\"\"\" '' \"\"",
      "ok \"unterminated é",
      "é @ x",
      "x\n\n  \xE2\x82\xAC 12abc",
      "",
  };
  const std::string path = TempFile("command-positions.json");
  std::ofstream out(path);
  out << "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TVrkTokenizer tokenizer(texts[i]);
    // The separator goes before each element but the first, since JSON allows no comma after the
    // last one.
    out << (i ? ",\n" : "") << "{\"text\": " << JsonText(texts[i]) << ", \"errorpos\": " << tokenizer.ErrorPos()
        << ", \"tokens\": [";
    for (int t = 0; t < tokenizer.TokenCount(); ++t) {
      // The script gets the position, the length and the text the tokenizer itself cuts out, so a
      // slice made from the first two can be held against the third.
      const TVrkToken& token = tokenizer.GetToken(t);
      out << (t ? ", " : "") << "{\"position\": " << token.OriginalPosition()
          << ", \"length\": " << token.OriginalLength() << ", \"value\": " << JsonText(tokenizer.TokenText(token))
          << "}";
    }
    out << "]}";
  }
  out << "]\n";
  out.close();
  ExpectPythonCheck("positions", {path});
  fs::remove(path);
}

TEST(PythonChecks, SaveCommandsListsEachPatternOnce) {
  if (!HavePython()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  RegisterTestCommands();
  // Registering a form again replaces it rather than listing it twice.
  RegisterTestCommands();
  const std::string saved = TempFile("command-table.txt");
  const std::string expected = TempFile("command-table.json");
  std::string error;
  ASSERT_TRUE(TObjectAccessors::SaveCommands(saved, error)) << error;
  std::ofstream out(expected);
  out << "[";
  bool first = true;
  // The table read through Commands() is the reference for the saved file. Both must be taken
  // before the test commands are unregistered, or they would describe different tables.
  for (const TAccessorCommandInfo& info : TObjectAccessors::Commands()) {
    out << (first ? "" : ",\n") << "{\"class\": " << JsonText(info.ClassName)
        << ", \"command\": " << JsonText(info.Command) << ", \"pattern\": " << JsonText(info.ParameterPattern) << "}";
    first = false;
  }
  out << "]\n";
  out.close();
  ExpectPythonCheck("commands", {saved, expected});
  UnregisterTestCommands();
  fs::remove(saved);
  fs::remove(expected);
}

}  // namespace
}  // namespace vrk::commands::testing
