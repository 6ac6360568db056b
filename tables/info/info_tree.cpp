/*
 * Holds trees of text rows in which each parent owns its children, exports them as text and lays
 * out rows with long comments. Trees are built from the root down, because a child takes its level
 * from its parent at the moment it is attached. ToString walks the tree recursively, and
 * AddToReportElement writes that text to a file for the report. WrapText serves both the drawing
 * and the height of a comment, so the two agree on the lines when they get the same width.
 */
#include "tables/info/info_tree.h"

#include <cmath>
#include <fstream>

#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/rounding.h"

namespace vrk::tables {

TTreeNodeInfo::TTreeNodeInfo(std::vector<std::string> strings, TTextType defaultTextType)
    : FStrings(std::move(strings)), FTextType(FStrings.size(), defaultTextType) {}

TTreeNodeInfo::~TTreeNodeInfo() = default;

TTreeNodeInfo* TTreeNodeInfo::GetChild(int index) const {
  if (index < 0 || index >= ChildCount())
    throw runtime::ERangeError("List index out of bounds (" + std::to_string(index) + ")");
  return FChildList[static_cast<std::size_t>(index)].get();
}

// Ownership passes to this node. The returned pointer stays valid when later children make the
// list grow, since only the owning pointers move. Nodes already below the new child keep the
// levels they had.
TTreeNodeInfo* TTreeNodeInfo::AddChild(std::unique_ptr<TTreeNodeInfo> node) {
  node->FLevel = FLevel + 1;
  FChildList.push_back(std::move(node));
  return FChildList.back().get();
}

TTreeNodeInfo* TTreeNodeInfo::AddChild(std::vector<std::string> strings, TTextType defaultTextType) {
  return AddChild(std::make_unique<TTreeNodeInfo>(std::move(strings), defaultTextType));
}

void TTreeNodeInfo::DeleteChild(const TTreeNodeInfo* node) {
  for (auto it = FChildList.begin(); it != FChildList.end(); ++it)
    if (it->get() == node) {
      FChildList.erase(it);
      return;
    }
}

TTextType TTreeNodeInfo::GetTextType(int index) const {
  return index >= 0 && index < static_cast<int>(FTextType.size()) ? FTextType[static_cast<std::size_t>(index)]
                                                                  : ttPlain;
}

void TTreeNodeInfo::SetTextType(int index, TTextType value) {
  if (index < 0) return;
  if (index >= static_cast<int>(FTextType.size())) FTextType.resize(static_cast<std::size_t>(index) + 1, ttPlain);
  FTextType[static_cast<std::size_t>(index)] = value;
}

// The index of a text also picks its type, so a text beyond the stored types counts as ttPlain and
// is exported unconverted.
std::string TTreeNodeInfo::ToString(reports::TTextConversionFunction conversion) const {
  std::string text;
  for (std::size_t i = 0; i < FStrings.size(); ++i) {
    if (i > 0) text += '\t';
    text +=
        conversion != nullptr && GetTextType(static_cast<int>(i)) == ttGorvan ? conversion(FStrings[i]) : FStrings[i];
  }
  text += "\r\n";
  for (const auto& child : FChildList) text += child->ToString(conversion);
  return text;
}

// ---- comment rows ----

TCommentTreeNodeInfo::TCommentTreeNodeInfo(std::string caption, std::string comment)
    : TTreeNodeInfo({std::move(caption), std::move(comment)}) {
  SetTextType(1, ttUser);
}

std::vector<std::string> WrapText(plot::TDrawCanvas& canvas, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    std::string line;
    std::size_t p = 0;
    while (p < paragraph.size()) {
      const std::size_t blank = paragraph.find(' ', p);
      const std::string word = paragraph.substr(p, blank == std::string::npos ? std::string::npos : blank - p);
      const std::string candidate = line.empty() ? word : line + " " + word;
      // A line is closed only when it already holds a word, so an overlong word never leaves an
      // empty line before it. With room for 7 characters of equal width, "aa bbb cc" gives "aa
      // bbb" and "cc".
      if (!line.empty() && canvas.TextWidth(candidate) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      if (blank == std::string::npos) break;
      p = blank + 1;
    }
    // Runs for an empty paragraph too, which keeps the blank lines of a comment and makes an empty
    // text one line high.
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void TCommentTreeNodeInfo::UserDraw(plot::TDrawCanvas& canvas, int column, const plot::TCanvasRect& rect) const {
  if (column < 0 || column >= static_cast<int>(Strings().size())) return;
  // UserHeight multiplies by the height of the same sample text; with another one here the lines
  // would no longer fill the height the row asked for.
  const int lineHeight = canvas.TextHeight("Wg");
  int y = rect.Top;
  canvas.SetClipRect(rect);
  for (const std::string& line :
       WrapText(canvas, Strings()[static_cast<std::size_t>(column)], rect.Right - rect.Left)) {
    canvas.TextOut(rect.Left, y, line);
    y += lineHeight;
  }
  canvas.SetClipRect(std::nullopt);
}

int TCommentTreeNodeInfo::UserHeight(plot::TDrawCanvas& canvas, int width) const {
  return static_cast<int>(WrapText(canvas, Strings()[1], width).size()) * canvas.TextHeight("Wg");
}

// ---- root ----

TRootTreeNodeInfo::TRootTreeNodeInfo(const std::string& description, ITableProject* project)
    : TTreeNodeInfo({description}), FProject(project) {}

int TRootTreeNodeInfo::NrRows() const {
  int rows = 0;
  for (int i = 0; i < ChildCount(); ++i) rows += GetChild(i)->ChildCount();
  return rows;
}

void TRootTreeNodeInfo::AddToReportElement(reports::TReportResultData& report, const std::string& chapterNr) const {
  const std::string description = runtime::FormatDot("%s %s", {chapterNr, Description()});
  const std::string path = report.WorkingDirectory() + reports::MakeValidReportFileName(description + ".TXT");
  const std::string text = ToString(&reports::ConvertSymbolEscapes);
  if (report.CanWriteFile(path)) {
    // Binary mode keeps the CR LF pairs as they are; text mode on Windows would write another CR
    // before each LF.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // A string list of one item: the text and the list's own line end.
    file << "\xEF\xBB\xBF" << text << "\r\n";
  }
  report.Add(chapterNr, description, path);
}

int ScaleForScreen(int width, int pixelsPerInch) {
  // The product is a double, so the fraction survives until the rounding: 75 at 120 pixels per
  // inch is 93.75 and becomes 94.
  return static_cast<int>(runtime::Round(static_cast<double>(width) * pixelsPerInch / 96.0));
}

}  // namespace vrk::tables
