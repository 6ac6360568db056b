/*
 * Each public read or write loads the whole file into lines, and the section and key helpers then
 * locate positions among them as indexes. Lookups keep comments, blank lines and unrecognised
 * lines in that list, so a write changes or adds only its own lines and stores the rest back in
 * order. No parsed state is kept between calls; the object holds just the file name. Nothing here
 * locks the file across the load and store of a write, so a change made by another process in
 * between is replaced.
 */
#include "files/ini_file.h"

#include "runtime/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "files/files_errors.h"

namespace vrk::files {

namespace {

// Returns a view into the caller's characters, so the text behind it must outlive the result.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only, whatever the locale; bytes of accented letters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The name of a section header line ("[name]"), or nothing.
std::optional<std::string_view> SectionHeader(std::string_view line) {
  // Text after the first "]" is ignored: "[ A ] x" names section "A". A line with "[" but no "]"
  // does not end a section, and KeyLine skips it too.
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The key and value of a "key=value" line, or nothing for blank lines,
// comments and lines without "=".
std::optional<std::pair<std::string_view, std::string_view>> KeyLine(std::string_view line) {
  // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::make_pair(Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1)));
}

// Lines [First, End) of the first section of a name: the header is First - 1.
struct TSectionRange {
  std::size_t First = 0;
  std::size_t End = 0;
};

// For the lines "[A]", "x=1", "", "[B]", section A gives First 1 and End 3; the blank line belongs
// to A.
std::optional<TSectionRange> FindSection(const std::vector<std::string>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto header = SectionHeader(lines[i]);
    if (!header || !SameName(*header, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionHeader(lines[end])) ++end;
    return TSectionRange{i + 1, end};
  }
  return std::nullopt;
}

// The result is an index into all lines, not an offset within the range.
std::optional<std::size_t> FindKey(const std::vector<std::string>& lines, TSectionRange range, std::string_view key) {
  for (std::size_t i = range.First; i < range.End; ++i) {
    const auto entry = KeyLine(lines[i]);
    if (entry && SameName(entry->first, key)) return i;
  }
  return std::nullopt;
}

void CheckName(const std::string& fileName, std::string_view what, std::string_view text, std::string_view forbidden) {
  for (char c : text) {
    if (c == '\n' || c == '\r' || forbidden.find(c) != std::string_view::npos)
      throw EFilesError("Cannot write " + std::string(what) + " \"" + std::string(text) + "\" to the INI file \"" +
                        fileName + "\": it holds a character an INI line cannot hold");
  }
}

}  // namespace

std::optional<std::int64_t> TIniFile::ParseInteger(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" stays decimal and is refused below, because parsing stops at the "x".
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // The whole text must be consumed, so "12ab" is refused, as is a magnitude beyond 64 bits.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) {
    // The negative side reaches one further than the positive: a magnitude of exactly 2^63 is the
    // lowest int64. Subtracting in unsigned arithmetic avoids the overflow that negating a signed
    // value would cause there.
    if (magnitude > std::uint64_t{1} << 63) return std::nullopt;
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

TIniFile::TLines TIniFile::Load() const {
  TLines result;
  struct stat info {};
  if (::stat(FFileName.c_str(), &info) != 0) {
    // Only a missing file counts as empty. Other failures must raise, or WriteValues would replace
    // an unreadable file with just its new lines.
    if (errno == ENOENT || errno == ENOTDIR) return result;
    throw EInOutError("Cannot read the INI file \"" + FFileName + "\": " + std::strerror(errno));
  }
  // On POSIX systems a folder can open for reading and fail only later, so it is refused here.
  if (S_ISDIR(info.st_mode)) throw EInOutError("Cannot read the INI file \"" + FFileName + "\": it is a folder");
  std::ifstream in(FFileName, std::ios::binary);
  if (!in) throw EInOutError("Cannot read the INI file \"" + FFileName + "\": " + std::strerror(errno));
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw EInOutError("Cannot read the INI file \"" + FFileName + "\"");
  const std::size_t firstEnd = bytes.find('\n');
  // The first line end decides for the whole file; with no line end at all, CR LF is taken.
  result.CrLf = firstEnd == std::string::npos || (firstEnd > 0 && bytes[firstEnd - 1] == '\r');
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::size_t lineEnd = end;
    if (lineEnd > start && bytes[lineEnd - 1] == '\r') --lineEnd;
    result.Lines.emplace_back(bytes, start, lineEnd - start);
    // A final line end adds no empty line: "a\nb\n" gives two lines, the same as "a\nb".
    start = end + 1;
  }
  return result;
}

void TIniFile::Store(const TLines& lines) const {
  const std::string separator = lines.CrLf ? "\r\n" : "\n";
  std::string bytes;
  // The last line gets a separator too, so a stored file ends in a line end even if the loaded one
  // did not.
  for (const std::string& line : lines.Lines) bytes += line + separator;

  std::string error;
  if (!runtime::ReplaceFileContents(FFileName, bytes, error))
    throw EFCreateError("Cannot write the INI file \"" + FFileName + "\": " + error);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  const TLines lines = Load();
  const auto range = FindSection(lines.Lines, section);
  if (!range) return std::string(defaultValue);
  const auto position = FindKey(lines.Lines, *range, key);
  if (!position) return std::string(defaultValue);
  // KeyLine returns views into the local lines, so the value is copied before they are destroyed.
  return std::string(KeyLine(lines.Lines[*position])->second);
}

std::int64_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int64_t defaultValue) const {
  return ParseInteger(ReadString(section, key, "")).value_or(defaultValue);
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(Load().Lines, section).has_value(); }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const TLines lines = Load();
  const auto range = FindSection(lines.Lines, section);
  return range && FindKey(lines.Lines, *range, key);
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> result;
  // Looping over the member directly keeps the whole temporary from Load alive until the loop
  // ends.
  for (const std::string& line : Load().Lines)
    if (const auto header = SectionHeader(line)) result.emplace_back(*header);
  return result;
}

TIniFile::TKeyValues TIniFile::ReadSection(std::string_view section) const {
  const TLines lines = Load();
  TKeyValues result;
  if (const auto range = FindSection(lines.Lines, section)) {
    // Repeated keys are all returned here, whereas ReadString gives the first.
    for (std::size_t i = range->First; i < range->End; ++i)
      if (const auto entry = KeyLine(lines.Lines[i])) result.emplace_back(entry->first, entry->second);
  }
  return result;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  WriteValues(section, {{std::string(key), std::string(value)}});
}

void TIniFile::WriteValues(std::string_view section, const TKeyValues& values) {
  // All names and values are checked before the file is touched, so one bad entry leaves every
  // value unwritten.
  CheckName(FFileName, "the section name", section, "]");
  for (const auto& [key, value] : values) {
    CheckName(FFileName, "the key", key, "=");
    CheckName(FFileName, "the value of " + key, value, "");
  }
  TLines lines = Load();
  auto range = FindSection(lines.Lines, section);
  if (!range) {
    if (!lines.Lines.empty() && !Trim(lines.Lines.back()).empty()) lines.Lines.emplace_back();
    lines.Lines.push_back("[" + std::string(section) + "]");
    // The new section is empty and ends at the last line, so its keys are appended there.
    range = TSectionRange{lines.Lines.size(), lines.Lines.size()};
  }
  for (const auto& [key, value] : values) {
    // The search is repeated for each entry, so a key given twice in values finds its own earlier
    // line and the last value wins.
    if (const auto position = FindKey(lines.Lines, *range, key)) {
      // The key keeps the spelling it has in the file.
      lines.Lines[*position] = std::string(KeyLine(lines.Lines[*position])->first) + "=" + value;
      continue;
    }
    const std::string line = key + "=" + value;
    // New keys go after the section's last non-blank line, so the blank line
    // that separates it from the next section stays where it is.
    std::size_t insert = range->End;
    while (insert > range->First && Trim(lines.Lines[insert - 1]).empty()) --insert;
    lines.Lines.insert(lines.Lines.begin() + static_cast<std::ptrdiff_t>(insert), line);
    ++range->End;
  }
  Store(lines);
}

void TIniFile::EraseSection(std::string_view section) {
  TLines lines = Load();
  bool changed = false;
  // Erasing shifts the indexes, so each pass searches afresh; it ends because every pass removes
  // at least a header. First - 1 takes the header along, and comments inside the section go too.
  while (const auto range = FindSection(lines.Lines, section)) {
    lines.Lines.erase(lines.Lines.begin() + static_cast<std::ptrdiff_t>(range->First - 1),
                      lines.Lines.begin() + static_cast<std::ptrdiff_t>(range->End));
    changed = true;
  }
  // Without a match nothing is stored, so a missing file is not created.
  if (changed) Store(lines);
}

}  // namespace vrk::files
