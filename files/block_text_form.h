#pragma once
// Line access for the human-readable text form of block files.
//
// TTextFormWriter collects the lines of the text form (UTF-8, CR LF line
// ends); TTextFormReader hands out the lines of an already decoded text and
// passes the reader's complaints to a TTextReadUser, which stands for the
// person at the screen: the headless default records the messages and skips
// invalid values, a user interface installs one that shows boxes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrk::files {

class TTextFormWriter {
 public:
  // Appends to "target", which must outlive the writer.
  explicit TTextFormWriter(std::string& target) : FTarget(target) {}
  void WriteLine(std::string_view line) {
    FTarget.append(line);
    FTarget.append("\r\n");
  }

 private:
  std::string& FTarget;
};

// The person who answers the questions of the text reader.
class TTextReadUser {
 public:
  virtual ~TTextReadUser() = default;
  // Shows an error text with the caption "Error"; reading goes on afterwards.
  virtual void ShowError(const std::string& text, const std::string& caption) = 0;
  // Asks a Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
};

// Records every message and answers Yes (skip the invalid value and go on).
class TRecordingTextReadUser final : public TTextReadUser {
 public:
  void ShowError(const std::string& text, const std::string&) override { FMessages.push_back(text); }
  bool AskYesNo(const std::string& text, const std::string&) override {
    FMessages.push_back(text);
    return true;
  }
  const std::vector<std::string>& Messages() const { return FMessages; }

 private:
  std::vector<std::string> FMessages;
};

class TTextFormReader {
 public:
  // Hands out "lines" (UTF-8, without their ends) in order. "lines" and
  // "user" must outlive the reader.
  TTextFormReader(const std::vector<std::string>& lines, TTextReadUser& user) : FLines(lines), FUser(user) {}

  // The next line; false when the text is exhausted.
  bool ReadLine(std::string& line);
  bool AtEnd() const { return FPosition >= FLines.size(); }
  // The number (from 1) of the line ReadLine handed out last; 0 before any.
  std::size_t LineNumber() const { return FPosition; }

  // Reports "message" about the block "fullName" raised in "routine" (may
  // be empty) to the user as the text reader's error box.
  void ReportError(std::string_view routine, std::string_view fullName, const std::string& message);
  // Asks whether to skip the invalid value line "value"; true to skip it.
  bool AskSkipInvalidValue(std::string_view value);

 private:
  const std::vector<std::string>& FLines;
  std::size_t FPosition = 0;
  TTextReadUser& FUser;
};

// Helpers of the text grammar.
// Removes leading and trailing bytes up to the blank (blanks and control
// characters, 0x1A included).
std::string_view TrimBlanksAndControls(std::string_view text);
// Removes leading bytes up to the blank.
std::string_view TrimLeftBlanksAndControls(std::string_view text);
// Strips a line-number prefix: when the text before the first ":" is a
// whole decimal integer, that prefix, the colon and the blanks around it
// are removed.
std::string_view StripLineNumber(std::string_view line);
// The number of a value line that StripLineNumber would strip; nothing for
// a line without one. A number too long for 64 bits gives -1.
std::optional<std::int64_t> ValueLineNumber(std::string_view line);
// A double in the notation of the text form: 17 significant digits with
// "." and trailing zeros dropped; fixed notation unless the magnitude is
// below 1E-4 or more than 17 digits stand before the point, then one digit,
// the fraction, "E" and the exponent ("-" only when negative, no leading
// zeros); "NAN", "INF", "-INF"; negative zero as "-0". The shortest
// round-trip form is not used: files written by the producers carry all 17
// digits, and the text form must convert back to the same bytes.
std::string FormatTextFormDouble(double value);
// The value line "%.6d: %s" for the zero-based position "index".
std::string NumberedValueLine(int index, std::string_view value);

}  // namespace vrk::files
