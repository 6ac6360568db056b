#pragma once
// Information trees: small trees of rows of texts that the "Data tree"
// window shows (general, calculation, area and volume information, the info
// tables and distance measurements).
//
// Every row is a TTreeNodeInfo with one text per column; each text has a
// type saying how it is drawn: ttPlain as it is, ttGorvan as rich text in
// the caption mark-up, ttUser by the node's own UserDraw. The root
// (TRootTreeNodeInfo or a subclass) holds the description of the tree (its
// one text), the widths of its columns at 96 pixels per inch and the
// project it describes; it exports the tree as text and as a report
// chapter. A node owns its children; trees are built whole and never
// change afterwards.
//
// The text export of a node: its texts joined by TAB (ttGorvan texts passed
// through the conversion when one is given), CR LF, then the export of each
// child, depth first; no indentation, no header line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot/draw_canvas.h"
#include "reports/report_result_data.h"
#include "reports/rich_text_conversions.h"

namespace vrk::tables {

class ITableProject;

enum TTextType : std::uint8_t { ttPlain = 0, ttGorvan = 1, ttUser = 2 };

class TTreeNodeInfo {
 public:
  // The texts in order, each of type "defaultTextType".
  explicit TTreeNodeInfo(std::vector<std::string> strings = {}, TTextType defaultTextType = ttPlain);
  virtual ~TTreeNodeInfo();
  TTreeNodeInfo(const TTreeNodeInfo&) = delete;
  TTreeNodeInfo& operator=(const TTreeNodeInfo&) = delete;

  std::vector<std::string>& Strings() { return FStrings; }
  const std::vector<std::string>& Strings() const { return FStrings; }
  int Level() const { return FLevel; }
  int ChildCount() const { return static_cast<int>(FChildList.size()); }
  // Raises runtime::ERangeError outside the children.
  TTreeNodeInfo* GetChild(int index) const;
  // Appends the node, sets its level to this node's level + 1, answers it.
  TTreeNodeInfo* AddChild(std::unique_ptr<TTreeNodeInfo> node);
  // A new node with these texts, appended.
  TTreeNodeInfo* AddChild(std::vector<std::string> strings, TTextType defaultTextType = ttPlain);
  // Frees the first child that is "node"; nothing for a stranger.
  void DeleteChild(const TTreeNodeInfo* node);
  // ttPlain beyond the stored types.
  TTextType GetTextType(int index) const;
  // Grows the types with ttPlain to reach "index".
  void SetTextType(int index, TTextType value);

  std::string ToString(reports::TTextConversionFunction conversion = nullptr) const;

  // Draws text "column" into the rectangle; nothing in the base.
  virtual void UserDraw(plot::TDrawCanvas& canvas, int column, const plot::TCanvasRect& rect) const {}
  // The height the row needs at this width; 0 (the default height) here.
  virtual int UserHeight(plot::TDrawCanvas& canvas, int width) const { return 0; }

 private:
  std::vector<std::unique_ptr<TTreeNodeInfo>> FChildList;
  std::vector<std::string> FStrings;
  int FLevel = 0;
  std::vector<TTextType> FTextType;
};

// A row whose second text is a comment of several lines, drawn word-wrapped.
class TCommentTreeNodeInfo : public TTreeNodeInfo {
 public:
  TCommentTreeNodeInfo(std::string caption, std::string comment);
  void UserDraw(plot::TDrawCanvas& canvas, int column, const plot::TCanvasRect& rect) const override;
  // The height of text 1 wrapped to the width.
  int UserHeight(plot::TDrawCanvas& canvas, int width) const override;
};

// Lines of "text" broken at blanks (and at line breaks) so that each fits
// "width" on the canvas; a word wider than the width gets a line of its own.
std::vector<std::string> WrapText(plot::TDrawCanvas& canvas, const std::string& text, int width);

class TRootTreeNodeInfo : public TTreeNodeInfo {
 public:
  TRootTreeNodeInfo(const std::string& description, ITableProject* project);
  ITableProject* Project() const { return FProject; }
  const std::string& Description() const { return Strings().front(); }
  // Column widths in pixels at 96 pixels per inch.
  const std::vector<int>& Columns() const { return FColumns; }
  // The sum of the child counts of the root's children.
  int NrRows() const;
  // Writes the export (symbol escapes converted) as "<chapter> <description>
  // .TXT" into the report's working directory, UTF-8 with a byte-order mark
  // and one more CR LF, when the report allows; registers the chapter in
  // every case.
  void AddToReportElement(reports::TReportResultData& report, const std::string& chapterNr) const;

  // Widths the window gives its columns; "clientWidth" is the tree's
  // client width, both in 96-dpi pixels. The base keeps the widths.
  virtual std::vector<int> ColumnWidths(int clientWidth) const { return FColumns; }
  // Whether rows take the height their UserHeight asks for (at the width of
  // column HeightColumn()).
  virtual bool RowsTakeUserHeight() const { return false; }
  virtual int HeightColumn() const { return 1; }

 protected:
  std::vector<int> FColumns;

 private:
  ITableProject* FProject;
};

// Round(w * pixelsPerInch / 96).
int ScaleForScreen(int width, int pixelsPerInch);

}  // namespace vrk::tables
