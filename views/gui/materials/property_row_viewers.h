#pragma once
// The row viewers of the material property trees: one shared viewer per
// kind of row (groups, and integer, Boolean, text, identification, large
// text, colour, enumeration, object and XY-list properties), registered in
// the node-viewer registry of the tree definitions. A viewer gives the text
// of each column type and draws the cell.
//
// Material parameters are object properties whose object is the parameter:
// the object viewer shows its translated caption, its presentation unit
// (rich text) and its value right-aligned. Doubles, other tables, blobs and
// staged values have no viewer: such rows are not shown. A password shows
// its mask unless the property is shown.
//
// User-interface thread only: the shared viewers are rebound at each
// look-up.

#include <QPainter>
#include <QRect>

#include <string>

#include "materials/pages/material_tree_definition.h"

namespace vrk::views::gui::materials {

// A viewer that draws its cells.
class TDrawingNodeViewer : public vrk::materials::TTreeNodeViewer {
 public:
  // The base drawing: plain font in the window-text colour.
  virtual void Draw(QPainter& painter, const vrk::materials::TActualColumn& column, const QRect& contentRect) const;

 protected:
  // Draws the text vertically centred: from the left edge, or ending 5
  // pixels before the right edge; "rich" interprets the caption mark-up.
  static void DrawCellText(QPainter& painter, const QRect& rect, const std::string& text, bool leftAligned, bool rich);
};

// Registers the viewers once (later calls do nothing); the property trees
// call it when they are made.
void RegisterPropertyRowViewers();

// The check-box look of a Boolean row's value cell.
enum class TCheckBoxPicture { FalseEnabled, FalseDisabled, TrueEnabled, TrueDisabled };
TCheckBoxPicture CheckBoxPictureOf(bool value, bool disabled);

}  // namespace vrk::views::gui::materials
