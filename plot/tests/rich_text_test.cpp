/*
 * Measures and draws marked-up text on a TFakeCanvas, whose recorded texts, fonts and clips are
 * compared with pixel positions worked out by hand. In the markup ^ opens a raised script, _ a
 * lowered one and @ a Greek run, # closes the open run and a backslash escapes the next character.
 * The canvas starts with a font height of -16, and a call must leave the font as it found it. The
 * switch that turns markup off lives outside the canvas, so the test using it has to put it back.
 */
#include "plot/rich_text.h"

#include <gtest/gtest.h>

#include "plot/tests/fake_canvas.h"

namespace vrk::plot {
namespace {

using testing::TFakeCanvas;

// Font height 16: a character is 8 wide; a script (height 13) 6 wide.
TEST(RichText, MarkupWidths) {
  struct TCase {
    const char* Text;
    int Width;
  };
  // A raised script starts 2 pixels after the run before it, a lowered one 1 pixel, so "x^2#y" is
  // 25 wide and "x_2#y" 24. Closings with nothing open and a lone backslash at the end add no
  // width.
  for (const TCase& c : std::vector<TCase>{{"x", 8},
                                           {"x^2#", 8 + 2 + 6},           // the closing pixel counts only before a run
                                           {"x^2#y", 8 + 2 + 6 + 1 + 8},  // y back at full size
                                           {"x_2#y", 8 + 1 + 6 + 1 + 8},
                                           {"@ab#c", 16 + 1 + 8},
                                           {"##x", 8},
                                           {"x^2", 16},
                                           {"\\^", 0},  // an escaped character moves the pen but not the extent
                                           {"a\\", 8},
                                           {"", 0}}) {
    TFakeCanvas canvas;
    EXPECT_EQ(RichTextExtent(canvas, c.Text), c.Width) << c.Text;
    // Unclosed runs such as "x^2" must give the font back too.
    EXPECT_EQ(canvas.Font().Height, -16) << c.Text;
    EXPECT_EQ(canvas.Font().Name, "Arial") << c.Text;
  }
}

TEST(RichText, DrawsScriptsRaisedAndGreekAsUnicode) {
  TFakeCanvas canvas;
  // Closing the script and closing the Greek run each add a pixel before the next run, so the four
  // texts start at 10, 20, 27 and 36.
  DrawRichText(canvas, 10, 50, 0, "x^2#@s#y", pLeft, false, false);
  ASSERT_EQ(canvas.Texts.size(), 4u);
  EXPECT_EQ(canvas.Texts[0].Text, "x");
  EXPECT_EQ(canvas.Texts[0].Y, 50);
  EXPECT_EQ(canvas.Texts[1].Text, "2");
  EXPECT_EQ(canvas.Texts[1].X, 10 + 8 + 2);
  EXPECT_EQ(canvas.Texts[1].Y, 50 - 4);  // a third of 12.8
  EXPECT_EQ(canvas.Texts[1].Font.Height, -13);
  EXPECT_EQ(canvas.Texts[2].Text, "\u03C3");
  EXPECT_EQ(canvas.Texts[2].X, 10 + 8 + 2 + 6 + 1);
  EXPECT_EQ(canvas.Texts[2].Font.Height, -16);
  EXPECT_EQ(canvas.Texts[2].Font.Name, "Arial");
  EXPECT_EQ(canvas.Texts[3].Text, "y");
  EXPECT_EQ(canvas.Texts[3].X, 10 + 8 + 2 + 6 + 1 + 8 + 1);
  EXPECT_EQ(canvas.Font().Orientation, 0);
}

TEST(RichText, EscapesAndAccelerators) {
  TFakeCanvas canvas;
  // The markup seen here is \^a: the escaped caret becomes a run of its own, and the a follows 8
  // pixels later.
  DrawRichText(canvas, 0, 0, 0, "\\^a", pLeft, false, false);
  ASSERT_EQ(canvas.Texts.size(), 2u);
  EXPECT_EQ(canvas.Texts[0].Text, "^");
  EXPECT_EQ(canvas.Texts[1].X, 8);

  TFakeCanvas accel;
  // The ampersand is not drawn: "Fil" takes 3 * 8 = 24 pixels and the letter after the mark is
  // underlined.
  DrawTextWithAccelerators(accel, 0, 0, "Fil&e", true);
  ASSERT_EQ(accel.Texts.size(), 2u);
  EXPECT_EQ(accel.Texts[1].Text, "e");
  EXPECT_TRUE(accel.Texts[1].Font.Underline);
  EXPECT_EQ(accel.Texts[1].X, 24);
  EXPECT_FALSE(accel.Font().Underline);

  TFakeCanvas underlined;
  TCanvasFont font = underlined.Font();
  font.Underline = true;
  underlined.SetFont(font);
  // With a font that is already underlined, the text stays in one piece and keeps its ampersand.
  DrawTextWithAccelerators(underlined, 0, 0, "a&b", true);
  ASSERT_EQ(underlined.Texts.size(), 1u);
  EXPECT_EQ(underlined.Texts[0].Text, "a&b");

  TFakeCanvas measure;
  EXPECT_EQ(RichTextHeight(measure, 0, "a&&b", true, true), 16);
  EXPECT_EQ(RichTextWidth(measure, 0, "&File", true, true), 32);
}

TEST(RichText, AnchorPositions) {
  // X and Y are where the first text must start for the anchor (100, 50). pPoint puts the end of
  // the decimal separator, point or comma, on the anchor: "12.5" starts 3 characters to the left,
  // "1,5" 2. Without a separator the end of the number goes there, so "125" moves by its full 24.
  struct TCase {
    TPosition Position;
    const char* Text;
    int X, Y;
  };
  // "12.5": width 32, height 16.
  for (const TCase& c : std::vector<TCase>{{pLeft, "12.5", 100, 50},
                                           {pRight, "12.5", 68, 50},
                                           {pCenterX, "12.5", 84, 50},
                                           {pCenterY, "12.5", 100, 42},
                                           {pCenterXY, "12.5", 84, 42},
                                           {pRightCenterY, "12.5", 68, 42},
                                           {pPoint, "12.5", 100 - 24, 42},
                                           {pPoint, "1,5", 100 - 16, 42},
                                           {pPoint, "125", 100 - 24, 42},
                                           {pBottomLeft, "12.5", 100, 50}}) {
    TFakeCanvas canvas;
    DrawRichText(canvas, 100, 50, 0, c.Text, c.Position, false, false);
    ASSERT_FALSE(canvas.Texts.empty());
    EXPECT_EQ(canvas.Texts[0].X, c.X) << int(c.Position) << c.Text;
    EXPECT_EQ(canvas.Texts[0].Y, c.Y) << int(c.Position) << c.Text;
  }
}

TEST(RichText, VerticalExtentOfScripts) {
  TFakeCanvas canvas;  // 16 px = 12 pt at 96 ppi; scripts 10 pt = 13 px
  EXPECT_EQ(RichTextVerticalExtent(canvas, "W"), 16);
  // Raised by a third of 13 (4), so the top is 20 above the baseline bottom.
  EXPECT_EQ(RichTextVerticalExtent(canvas, "W^2#"), 20);
  EXPECT_EQ(RichTextVerticalExtent(canvas, "W_2#"), 16 + 4);
  // Raised and lowered scripts add up: 4 above, 16 for the line, 4 below.
  EXPECT_EQ(RichTextVerticalExtent(canvas, "Wg^W#_g#"), 24);
  EXPECT_EQ(canvas.Font().Height, -16);
}

TEST(RichText, RotatedTextRestoresOrientation) {
  TFakeCanvas canvas;
  // The angle is in tenths of a degree.
  DrawRichText(canvas, 100, 100, 900, "ab", pLeft, false, false);
  ASSERT_EQ(canvas.Texts.size(), 1u);
  EXPECT_EQ(canvas.Texts[0].Font.Orientation, 900);
  EXPECT_EQ(canvas.Font().Orientation, 0);
  // Turned a quarter: the width is the vertical extent, the height the run.
  EXPECT_EQ(RichTextWidth(canvas, 900, "ab", false, false), 16);
  EXPECT_EQ(RichTextHeight(canvas, 900, "ab", false, false), 16);
}

TEST(RichText, InRectClipsAndCentres) {
  TFakeCanvas canvas;
  DrawRichTextInRect(canvas, {0, 0, 200, 40}, "abc", pCenterX, 5, false, false);
  // One entry for setting the clip, one for taking it back; the margin of 5 narrows it at the left
  // and right only.
  ASSERT_EQ(canvas.ClipHistory.size(), 2u);
  EXPECT_EQ(canvas.ClipHistory[0], (TCanvasRect{5, 0, 195, 40}));
  EXPECT_FALSE(canvas.Clip.has_value());
  ASSERT_EQ(canvas.Texts.size(), 1u);
  EXPECT_EQ(canvas.Texts[0].X, 100 - 12);
  // pCenterX still centres vertically within the rectangle: (40 - 16) / 2 = 12.
  EXPECT_EQ(canvas.Texts[0].Y, 12);
}

TEST(RichText, FormatDisabledDrawsMarkup) {
  SetRichTextFormatDisabled(true);
  TFakeCanvas canvas;
  DrawRichText(canvas, 7, 9, 0, "x^2#", pCenterXY, false, false);
  // Switched back before the checks, since a failing ASSERT_EQ leaves the test at once and the
  // setting would carry over to later tests.
  SetRichTextFormatDisabled(false);
  ASSERT_EQ(canvas.Texts.size(), 1u);
  EXPECT_EQ(canvas.Texts[0].Text, "x^2#");
  // The anchor is ignored as well: centring 32 pixels would start at 7 - 16 = -9.
  EXPECT_EQ(canvas.Texts[0].X, 7);
}

TEST(RichText, SmallHelpers) {
  EXPECT_EQ(CeilWithTolerance(10.0000004), 10);
  EXPECT_EQ(CeilWithTolerance(10.3), 11);
  EXPECT_EQ(CeilWithTolerance(-2.5), -2);
  EXPECT_EQ(NextMarkupPosition("ab^c", 0), 2u);
  // Without markup the result is the length of the text.
  EXPECT_EQ(NextMarkupPosition("abc", 1), 3u);
  std::string rest = "a&b";
  // The separator ends up in neither part; the rest is empty when the separator came last.
  EXPECT_EQ(CutAtSeparator(rest, "&"), "a");
  EXPECT_EQ(rest, "b");
  rest = "ab&";
  EXPECT_EQ(CutAtSeparator(rest, "&"), "ab");
  EXPECT_EQ(rest, "");
}

}  // namespace
}  // namespace vrk::plot
