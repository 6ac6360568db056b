
/*
 * Checks that a canvas drawing through a QPainter measures and places text with the font really in
 * use. The expected widths come from QFontMetrics for the same image, so they hold whatever the
 * exact glyph sizes are. One test covers font substitution, rich text with superscripts and
 * alignment on the decimal point; the other changes fonts repeatedly, also directly on the
 * painter, to catch a width kept from an earlier font.
 */
#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "plot/gui/qpainter_canvas.h"
#include "plot/rich_text.h"

namespace vrk::plot {
namespace {

// Sizes are set in pixels, so the reference fonts do not depend on the image's resolution and
// match a canvas height of the same number with a minus sign.
QFont PixelFont(const char* family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

TEST(QPainterCanvas, FontsAndRichTextWidthsFromTheFontInUse) {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  gui::TQPainterCanvas canvas(painter);
  TCanvasFont font = canvas.Font();
  font.Name = "Arial";
  font.Height = -20;
  canvas.SetFont(font);
  // These family names are what font matching gives for Arial here and for Tahoma below, so the
  // test needs both substitutes installed.
  EXPECT_EQ(QFontInfo(painter.font()).family(), "Liberation Sans");
  EXPECT_EQ(canvas.PixelsPerInch(), image.logicalDpiY());

  // The script font has 80% of the full height: 16 pixels for 20.
  const QFontMetrics full(PixelFont("Arial", 20), &image), script(PixelFont("Arial", 16), &image);
  const int wx = full.horizontalAdvance("x"), wy = full.horizontalAdvance("y"), w2 = script.horizontalAdvance("2");
  EXPECT_EQ(canvas.TextWidth("x"), wx);
  // The raised "2" adds 2 pixels beside its own width, and text that follows it adds 1 more. The
  // markers ^ and # take no room.
  EXPECT_EQ(RichTextExtent(canvas, "x^2#"), wx + 2 + w2);
  EXPECT_EQ(RichTextExtent(canvas, "x^2#y"), wx + 2 + w2 + 1 + wy);
  // Measuring a superscript must leave the canvas with the font it had before.
  EXPECT_EQ(canvas.Font().Height, -20);

  // Decimal alignment: the "." of 12.5 ends at the anchor.
  const int head = full.horizontalAdvance("12.");
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetFontColor(0);
  DrawRichText(canvas, 200, 100, 0, "12.5", pPoint, false, false);
  // Painting ends before the pixels are read, so that all drawing has reached the image.
  painter.end();
  // Scanning column by column finds the leftmost ink of the "1", which should lie one "12." width
  // left of the anchor at 200. The 3 pixels allow for the glyph's side bearing and smoothing.
  int left = -1;
  for (int x = 0; x < image.width() && left < 0; ++x)
    for (int y = 80; y < 120; ++y)
      if (qGray(image.pixel(x, y)) < 128) {
        left = x;
        break;
      }
  EXPECT_NEAR(left, 200 - head, 3);

  EXPECT_EQ(QFontInfo(PixelFont("Tahoma", 20)).family(), "DejaVu Sans");
}

TEST(QPainterCanvas, TextWidthsFollowEveryChangeOfTheFont) {
  // Measured twice in turn with fonts that differ in one property each,
  // and with the painter's font changed behind the canvas: always the width
  // of the font in use.
  QImage image(100, 100, QImage::Format_RGB32);
  struct TCase {
    const char* Name;
    int Height;
    bool Bold, Italic, Underline;
  };
  const TCase cases[] = {{"Arial", -20, false, false, false}, {"Arial", -20, true, false, false},
                         {"Arial", -13, false, false, false}, {"Arial", -20, false, true, false},
                         {"Arial", -20, false, false, true},  {"Tahoma", -20, false, false, false}};
  const QString texts[] = {"Wide MW 10.25", "[*10^-3# m]", "iii"};
  QPainter painter(&image);
  gui::TQPainterCanvas canvas(painter);
  // The second pass asks for the same widths again after other fonts were in use, which shows up a
  // remembered width filed under too few font properties.
  for (int pass = 0; pass < 2; ++pass)
    for (const TCase& c : cases) {
      canvas.SetFont({c.Name, c.Height, 0, c.Bold, c.Italic, c.Underline});
      QFont font = PixelFont(c.Name, -c.Height);
      font.setBold(c.Bold);
      font.setItalic(c.Italic);
      font.setUnderline(c.Underline);
      const QFontMetrics metrics(font, &image);
      for (const QString& text : texts)
        EXPECT_EQ(canvas.TextWidth(text.toStdString()), metrics.horizontalAdvance(text))
            << c.Name << " " << c.Height << " " << c.Bold << c.Italic << c.Underline << " " << text.toStdString();
    }
  canvas.SetFont({"Arial", -20, 0, false, false, false});
  const int narrow = canvas.TextWidth("Wide MW 10.25");
  // This goes past canvas.SetFont, so the canvas can notice it only by looking at the painter's
  // own font.
  painter.setFont(PixelFont("Arial", 40));
  EXPECT_EQ(canvas.TextWidth("Wide MW 10.25"),
            QFontMetrics(PixelFont("Arial", 40), &image).horizontalAdvance("Wide MW 10.25"));
  // The widths must really differ, or the comparison before this one could pass with a stale
  // value.
  EXPECT_GT(canvas.TextWidth("Wide MW 10.25"), narrow);
}

}  // namespace
}  // namespace vrk::plot
