#include "tables/engine/table_graphics.h"

#include <gtest/gtest.h>

#include "plot/rich_text.h"
#include "plot/tests/fake_canvas.h"
#include "tables/tests/table_test_support.h"

namespace vrk::tables {
namespace {

using plot::TCanvasPoint;
using plot::TCanvasRect;
using plot::testing::TFakeCanvas;

// The border lines drawn on the cell: which sides, in which colour.
struct TSides {
  TColorValue Left = -1, Right = -1, Top = -1, Bottom = -1;
};

TSides SidesDrawn(const TFakeCanvas& canvas, const TCanvasRect& r) {
  TSides sides;
  for (const auto& shape : canvas.Shapes) {
    if (shape.Filled || shape.Points.size() != 2) continue;
    const TCanvasPoint a = shape.Points[0], b = shape.Points[1];
    if (a.X == r.Left && b.X == r.Left) sides.Left = shape.PenColor;
    if (a.X == r.Right - 1 && b.X == r.Right - 1) sides.Right = shape.PenColor;
    if (a.Y == r.Top && b.Y == r.Top) sides.Top = shape.PenColor;
    if (a.Y == r.Bottom - 1 && b.Y == r.Bottom - 1) sides.Bottom = shape.PenColor;
  }
  return sides;
}

std::vector<std::string> TextsDrawn(const TFakeCanvas& canvas) {
  std::vector<std::string> texts;
  for (const auto& t : canvas.Texts) texts.push_back(t.Text);
  return texts;
}

// Closes the group of equal values with a full bottom border and draws a
// full right border on every cell.
class TGroupFormatter : public TDefaultColumnFormatter {
 public:
  TCellBorders GetCellBorders() const override {
    TCellBorders b = {cbsNone, cbsFull, cbsNone, cbsLight};
    if (LocalRowIndex() == LocalRows() - 1) b[cbBottom] = cbsFull;
    return b;
  }
};

class TableGraphicsTest : public ::testing::Test {
 protected:
  TableGraphicsTest() {
    auto* group = manager.ColumnList().Add(std::make_unique<TDoubleContainerColumn>(
        std::make_unique<TGroupFormatter>(), std::make_unique<TDefaultColumnUserInterface>()));
    for (double v : {1, 1, 2}) group->Add(v);
    group->SetHeader("El.");
    testing::AddDoubleColumn(manager, "N", {10, 20, 30}, "kN/m");
    testing::FinishTable(manager);
    grid.Manager = &manager;
    grid.ColumnCount = 2;
    grid.RowCount = 4;
  }
  int Paint(int col, int row, unsigned state = csNone, bool draw = true) {
    canvas.Shapes.clear();
    canvas.Texts.clear();
    return PaintCell(canvas, grid, col, row, cell, state, draw, false, 1.0);
  }

  TTableManager manager;
  TCellPaintGrid grid;
  TFakeCanvas canvas;
  const TCanvasRect cell{100, 40, 180, 64};
};

TEST_F(TableGraphicsTest, OuterFrameAndGroupBordersCarriedRight) {
  Paint(0, 0);
  TSides s = SidesDrawn(canvas, cell);
  EXPECT_EQ(s.Left, clBlack);
  EXPECT_EQ(s.Top, clBlack);

  Paint(1, 3);  // bottom-right data cell
  s = SidesDrawn(canvas, cell);
  EXPECT_EQ(s.Right, clBlack);
  EXPECT_EQ(s.Bottom, clBlack);

  // With a further column on the right: row 1 (display row 0) is inside a
  // group of the left column, and the cell to its right has the default light right and bottom borders only, the
  // left column's full right border is not copied.
  grid.ColumnCount = 3;
  Paint(1, 1);
  s = SidesDrawn(canvas, cell);
  EXPECT_EQ(s.Left, -1);
  EXPECT_EQ(s.Top, -1);
  EXPECT_EQ(s.Right, clSilver);
  EXPECT_EQ(s.Bottom, clSilver);
  // Row 2 closes the group: its full bottom border runs on to the right.
  Paint(1, 2);
  EXPECT_EQ(SidesDrawn(canvas, cell).Bottom, clBlack);
  EXPECT_EQ(SidesDrawn(canvas, cell).Right, clSilver);
  EXPECT_EQ(TextsDrawn(canvas), (std::vector<std::string>{"20.000"}));
}

TEST_F(TableGraphicsTest, HeaderLinesAndArrows) {
  // kN/m with factor 3: caption over "[10^3# kN/m]".
  manager.GetMappedColumn(1)->ColumnFormatter()->SetDoubleExpFactor(3);
  Paint(1, 0);
  EXPECT_EQ(HeaderLinesOf(*manager.GetMappedColumn(1)).UnitLine, "[10^3# kN/m]");
  // The superscript is drawn in runs: the caption, then the unit line's
  // pieces in the lower half.
  ASSERT_GE(canvas.Texts.size(), 2u);
  EXPECT_EQ(canvas.Texts[0].Text, "N");
  EXPECT_LT(canvas.Texts[0].Y, (cell.Top + cell.Bottom) / 2);
  EXPECT_GE(canvas.Texts[1].Y, (cell.Top + cell.Bottom) / 2 - 4);

  TTableManager other;
  auto* dash = testing::AddDoubleColumn(other, "eps", {1e-4}, "-");
  dash->ColumnFormatter()->SetDoubleExpFactor(-3);
  EXPECT_EQ(HeaderLinesOf(*dash).UnitLine, "[10^-3#]");
  auto* plain = testing::AddDoubleColumn(other, "x", {1}, "m");
  EXPECT_EQ(HeaderLinesOf(*plain).UnitLine, "[m]");
  auto* words = testing::AddStringColumn(other, "Name", {"a"});
  words->SetDataUnit("m");
  EXPECT_EQ(HeaderLinesOf(*words).UnitLine, "m");
  EXPECT_TRUE(HeaderLinesOf(*words).TwoLines);
  words->SetDataUnit(" ");
  EXPECT_FALSE(HeaderLinesOf(*words).TwoLines);

  // An unsorted column: a faint arrow in a darker shade of the header.
  auto arrowOf = [&]() -> const plot::testing::TDrawnShape* {
    for (const auto& shape : canvas.Shapes)
      if (shape.Filled && shape.Points.size() == 3) return &shape;
    return nullptr;
  };
  Paint(1, 0);
  ASSERT_NE(arrowOf(), nullptr);
  const TColorValue faint = ScaleColor(plot::clBtnFace, 0.8);
  EXPECT_EQ(arrowOf()->BrushColor, faint);
  EXPECT_EQ(arrowOf()->PenColor, faint);
  // The most significant key: silver with a red outline, pointing down
  // when descending.
  manager.AddSortColumn(manager.GetMappedColumn(1));
  manager.AddSortColumn(manager.GetMappedColumn(1));
  Paint(1, 0);
  ASSERT_NE(arrowOf(), nullptr);
  EXPECT_EQ(arrowOf()->BrushColor, clSilver);
  EXPECT_EQ(arrowOf()->PenColor, clRed);
  EXPECT_GT(arrowOf()->Points[1].Y, arrowOf()->Points[0].Y);
  // A further key: the header colour outlined at half its brightness.
  manager.AddSortColumn(manager.GetMappedColumn(0));
  Paint(1, 0);
  EXPECT_EQ(arrowOf()->BrushColor, plot::clBtnFace);
  EXPECT_EQ(arrowOf()->PenColor, ScaleColor(plot::clBtnFace, 0.5));
}

TEST_F(TableGraphicsTest, ArrowSquareScalesWithTheViewFactor) {
  TTableGraphics unit(canvas, cell, false, 1.0, clWhite, clWhite, clBlack, TTableFont(), 1.0, jfCenter, kNoCellBorders);
  EXPECT_EQ(unit.GetSortArrowRect(), (TCanvasRect{164, 44, 174, 54}));
  TTableGraphics large(canvas, cell, false, 1.5, clWhite, clWhite, clBlack, TTableFont(), 1.0, jfCenter,
                       kNoCellBorders);
  EXPECT_EQ(large.GetSortArrowRect(), (TCanvasRect{156, 46, 171, 61}));
}

TEST_F(TableGraphicsTest, ContrastAndColourScaling) {
  // Dark blue cell, default black text: brightness differs by less than
  // 120, so the text takes the inverse of the background.
  TTableGraphics dark(canvas, cell, false, 1.0, 0x400000, 0x400000, clBlack, TTableFont(), 1.0, jfCenter,
                      kNoCellBorders);
  EXPECT_EQ(dark.FontColor(), 0xBFFFFF);
  TTableGraphics light(canvas, cell, false, 1.0, clWhite, clWhite, clBlack, TTableFont(), 1.0, jfCenter,
                       kNoCellBorders);
  EXPECT_EQ(light.FontColor(), clBlack);

  EXPECT_EQ(ScaleColor(clBlack, 0.8), 0x444444);
  EXPECT_EQ(ScaleColor(0x808080, 1.0), 0x808080);
  // Red rounds, green and blue are cut back to their eight bits.
  EXPECT_EQ(ScaleColor(0x0F0F0F, 0.5), 0x070708);
  EXPECT_EQ(ColorBrightness(clWhite), 255);
}

TEST_F(TableGraphicsTest, MeasuringDrawsNothing) {
  grid.ViewFactor = 1.0;
  const int drawnWidth = Paint(1, 0);
  const std::size_t drawnShapes = canvas.Shapes.size();
  EXPECT_GT(drawnShapes, 0u);
  const int measured = Paint(1, 0, csNone, false);
  EXPECT_TRUE(canvas.Shapes.empty());
  EXPECT_TRUE(canvas.Texts.empty());
  EXPECT_EQ(measured, drawnWidth);
  // The header measures the wider of caption and unit line.
  EXPECT_EQ(measured, plot::RichTextWidth(canvas, 0, "[kN/m]", false, false));

  // Outside the table: an empty cell, filled in the grid's colour.
  EXPECT_EQ(Paint(5, 1), 0);
  ASSERT_EQ(canvas.Shapes.size(), 1u);
  EXPECT_EQ(canvas.Shapes[0].BrushColor, plot::clWindow);

  // A selected, focused cell: highlight colours and the focus frame.
  Paint(1, 1, csSelected | csFocused);
  bool framed = false;
  for (const auto& shape : canvas.Shapes) framed |= !shape.Filled && shape.Points.size() == 5;
  EXPECT_TRUE(framed);
  EXPECT_EQ(canvas.Shapes[0].BrushColor, clHighlight);
}

}  // namespace
}  // namespace vrk::tables
