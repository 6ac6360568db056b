#pragma once
// TIniFile: a small INI file reader and writer with the semantics of the
// classic profile functions, which the calculation kernel's files follow:
// - a missing file reads as empty (every read answers its default);
// - section and key names compare without regard to case, and the first
//   matching section or key wins;
// - names and values are trimmed of surrounding blanks; lines end in LF or
//   CR LF; lines starting with ';' are comments;
// - every read goes to the file again, so a file that another process is
//   writing is followed;
// - every write reads the file, changes only the lines it has to and writes
//   the result through a temporary file in the same folder that is renamed
//   over the old one, so a reader never sees half a file.
// A new file is written with CR LF line ends; an existing one keeps its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vrk::files {

class TIniFile {
 public:
  using TKeyValues = std::vector<std::pair<std::string, std::string>>;

  explicit TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

  const std::string& FileName() const { return FFileName; }

  // The trimmed value of the key, or "defaultValue" when the file, the
  // section or the key is missing. Raises EInOutError naming the file when it
  // exists but cannot be read.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // The value as a decimal integer or, with a leading "0x" in any case, a
  // hexadecimal one; "defaultValue" when missing or not such a number.
  std::int64_t ReadInteger(std::string_view section, std::string_view key, std::int64_t defaultValue) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The section names in file order (duplicates included).
  std::vector<std::string> ReadSections() const;
  // The keys and values of the first section of that name, in file order.
  TKeyValues ReadSection(std::string_view section) const;

  // Sets one key (or several at once, in one rewrite of the file), adding the
  // section and the keys where missing. Raises EFCreateError naming the file
  // when it cannot be written, EInOutError when it exists but cannot be read
  // (nothing is then changed), and EFilesError for a name or value that an
  // INI line cannot hold (a line break, "]" in a section name, "=" in a key).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteValues(std::string_view section, const TKeyValues& values);
  // Removes every section of that name with its keys; nothing when absent.
  void EraseSection(std::string_view section);

  // Parses an integer the way ReadInteger does; nothing when the text is not
  // one.
  static std::optional<std::int64_t> ParseInteger(std::string_view text);

 private:
  // The file's lines without their line ends, and whether they end in CR LF.
  struct TLines {
    std::vector<std::string> Lines;
    bool CrLf = true;
  };
  TLines Load() const;
  void Store(const TLines& lines) const;

  std::string FFileName;
};

}  // namespace vrk::files
