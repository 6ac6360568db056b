/*
 * Collects the chapters and general information lines of a report and writes them, sorted by
 * chapter number, to Context.xml in the working directory. Chapters and lines pile up in memory
 * through the Add methods, and nothing reaches the disk before SaveChapterFile. The working
 * directory has to be set before that call, as it forms the start of the path. Separate helpers
 * clean file names, pass on progress and decide whether an existing file may be replaced.
 */
#include "reports/report_result_data.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <pugixml.hpp>

#include "runtime/errors.h"

namespace vrk::reports {

namespace {

// The setters store directories in this form so that a file name can simply be appended.
std::string WithDelimiter(const std::string& directory) {
  if (!directory.empty() && directory.back() == '/') return directory;
  return directory + "/";
}

// Compares directly instead of calling std::isdigit, which depends on the locale and is undefined
// for negative char values such as UTF-8 bytes can have.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first dotted number of the text, split at its dots: the first run of
// digits, extended by every "." that is followed by more digits.
std::vector<long long> ChapterNumberParts(const std::string& description) {
  // "Chapter 2.10. Mesh" gives 2 and 10: the second dot has no digit after it and ends the number.
  // A text without digits gives an empty list.
  std::vector<long long> parts;
  std::size_t i = 0;
  while (i < description.size() && !IsDigit(description[i])) ++i;
  while (i < description.size() && IsDigit(description[i])) {
    const std::size_t start = i;
    while (i < description.size() && IsDigit(description[i])) ++i;
    long long value = -1;
    const auto [end, error] = std::from_chars(description.data() + start, description.data() + i, value);
    // Real parts are never negative, so an overlong run of digits sorts before any number in the
    // same position.
    if (error != std::errc() || end != description.data() + i) value = -1;  // too long for a number
    parts.push_back(value);
    if (i + 1 < description.size() && description[i] == '.' && IsDigit(description[i + 1]))
      ++i;
    else
      break;
  }
  return parts;
}

}  // namespace

// Meant for a bare name, since path separators are replaced too: "Plan #2: A/B" becomes "Plan 2_
// A_B". Different names can end up equal, as "a:b" and "a/b" do.
std::string MakeValidReportFileName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    if (c == '@' || c == '#') continue;
    if (std::string_view(":/\\,<>|*?").find(c) != std::string_view::npos)
      out += '_';
    else if (c == '"')
      out += ' ';
    else
      out += c;
  }
  return out;
}

// Parts compare as numbers, so 2.9 comes before 2.10. The number is read from Description, not
// from ChapterNr.
int CompareChapters(const TChapter& a, const TChapter& b) {
  const std::vector<long long> pa = ChapterNumberParts(a.Description), pb = ChapterNumberParts(b.Description);
  const std::size_t n = std::min(pa.size(), pb.size());
  for (std::size_t i = 0; i < n; ++i)
    if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
  // With equal leading parts the shorter number comes first: 2 before 2.1, and a text without a
  // number before both. Callers may rely on the sign alone.
  return static_cast<int>(pa.size()) - static_cast<int>(pb.size());
}

void TReportResultData::SetReportDirectory(const std::string& directory) {
  FReportDirectory = WithDelimiter(directory);
}

void TReportResultData::SetWorkingDirectory(const std::string& directory) {
  FWorkingDirectory = WithDelimiter(directory);
}

void TReportResultData::Add(const std::string& chapterNr, const std::string& description, const std::string& filename) {
  // The members are filled in the order file name, number, description, which differs from the
  // parameter order.
  FChapterList.push_back({filename, chapterNr, description});
}

// The name acts as a key: a known name keeps its position and gets the new value, and an empty
// value removes the line, or does nothing if there is none.
void TReportResultData::AddGeneralInfoLine(const std::string& name, const std::string& value) {
  auto it = std::find_if(FGeneralInfoStrings.begin(), FGeneralInfoStrings.end(),
                         [&](const auto& line) { return line.first == name; });
  if (value.empty()) {
    if (it != FGeneralInfoStrings.end()) FGeneralInfoStrings.erase(it);
  } else if (it != FGeneralInfoStrings.end()) {
    it->second = value;
  } else {
    FGeneralInfoStrings.emplace_back(name, value);
  }
}

void TReportResultData::Progress(int nrRow, int nrImages) const {
  if (OnProgress) OnProgress(nrRow, nrImages);
}

bool TReportResultData::CanWriteFile(const std::string& filename) {
  std::error_code error;
  if (!std::filesystem::exists(filename, error)) return true;
  // A remembered answer settles later conflicts without asking; oaNone means that nothing has been
  // remembered.
  if (OverwriteAction != oaNone) return OverwriteAction == oaOverwrite;
  // With nobody to ask, the existing file is kept.
  if (!AskOverwrite) return false;
  const TOverwriteAnswer answer = AskOverwrite(filename);
  if (answer.ApplyToAll) OverwriteAction = answer.Action;
  return answer.Action == oaOverwrite;
}

void TReportResultData::SaveChapterFile() {
  // The stable sort leaves chapters with equal numbers in the order they were added. It reorders
  // the member list itself.
  std::stable_sort(FChapterList.begin(), FChapterList.end(),
                   [](const TChapter& a, const TChapter& b) { return CompareChapters(a, b) < 0; });
  pugi::xml_document doc;
  // Without a declaration node pugixml would write its own, which does not state the UTF-8
  // encoding.
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("Chapters");
  pugi::xml_node info = root.append_child("GeneralInfo");
  for (const auto& [name, value] : FGeneralInfoStrings) {
    pugi::xml_node item = info.append_child("InfoItem");
    item.append_child("Name").text().set(name.c_str());
    item.append_child("Value").text().set(value.c_str());
  }
  for (const TChapter& chapter : FChapterList) {
    pugi::xml_node node = root.append_child("Chapter");
    node.append_child("Number").text().set(chapter.ChapterNr.c_str());
    node.append_child("Description").text().set(chapter.Description.c_str());
    // Stores the last path component alone, so "/out/r/fig1.png" is listed as "fig1.png".
    node.append_child("File").text().set(std::filesystem::path(chapter.Filename).filename().string().c_str());
  }
  const std::string path = FWorkingDirectory + "Context.xml";
  // save_file reports failure through its return value, which is turned into an exception here.
  if (!doc.save_file(path.c_str(), "  ", pugi::format_indent, pugi::encoding_utf8))
    throw runtime::ERuntimeError("Cannot write the report index \"" + path + "\"");
}

}  // namespace vrk::reports
