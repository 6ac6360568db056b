/*
 * Carries out the canvas operations through a QPainter. A font change goes to the painter at once,
 * while colours, pen width and brush style are only stored, and applied by the drawing calls that
 * use them. Text is measured with the painter's current font and device, and widths are kept in a
 * table shared by all canvases of the process.
 */
#include "plot/gui/qpainter_canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPolygon>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vrk::plot::gui {

namespace {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QPolygon ToPolygon(const std::vector<TCanvasPoint>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TCanvasPoint& p : points) polygon << QPoint(p.X, p.Y);
  return polygon;
}

}  // namespace

TQPainterCanvas::TQPainterCanvas(QPainter& painter) : FPainter(painter) {
  FPainter.save();
  SetFont(FFont);
}

// Pairs with the constructor's save, so canvases sharing a painter must go in reverse order of
// creation.
TQPainterCanvas::~TQPainterCanvas() { FPainter.restore(); }

QColor TQPainterCanvas::ToQColor(TColorValue color) {
  const TColorValue rgb = ColorToRGB(color);
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int TQPainterCanvas::PixelsPerInch() const {
  const QPaintDevice* device = FPainter.device();
  return device ? device->logicalDpiY() : 96;
}

void TQPainterCanvas::SetFont(const TCanvasFont& font) {
  FFont = font;
  QFont qfont(QString::fromStdString(font.Name));
  // Both signs of Height give the same pixel size; the minimum of 1 is needed because Qt refuses a
  // size of 0.
  qfont.setPixelSize(std::max(1, std::abs(font.Height)));
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  FPainter.setFont(qfont);
  // Read back because the painter resolves the font against its device; TextWidth compares with
  // this copy.
  FQFont = FPainter.font();
}

int TQPainterCanvas::TextWidth(std::string_view text) {
  const QPaintDevice* device = FPainter.device();
  // The legends and titles measure the same texts (captions, units) at
  // every paint, and shaping a text takes far longer than finding it: the
  // widths of the canvas's own fonts are kept.
  if (FPainter.font() != FQFont)
    return QFontMetrics(FPainter.font(), FPainter.device()).horizontalAdvance(ToQString(text));
  // The key holds what the width depends on. Orientation is left out, as the width is that of
  // unrotated text.
  std::string key = FFont.Name;
  key += '\0';
  for (const int number : {FFont.Height, FFont.Bold ? 1 : 0, FFont.Italic ? 1 : 0, FFont.Underline ? 1 : 0,
                           device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0}) {
    key += std::to_string(number);
    key += ',';
  }
  key += text;
  static std::mutex lock;
  static std::unordered_map<std::string, int> widths;
  {
    const std::lock_guard guard(lock);
    if (const auto found = widths.find(key); found != widths.end()) return found->second;
  }
  // Measured without holding the lock; if two threads measure the same text, emplace keeps the
  // first entry.
  const int width = QFontMetrics(FQFont, FPainter.device()).horizontalAdvance(ToQString(text));
  const std::lock_guard guard(lock);
  // Bounded: the values of the legends change with every step.
  if (widths.size() >= 4096) widths.clear();
  widths.emplace(std::move(key), width);
  return width;
}

int TQPainterCanvas::TextHeight(std::string_view) { return QFontMetrics(FPainter.font(), FPainter.device()).height(); }

int TQPainterCanvas::TextAscent() { return QFontMetrics(FPainter.font(), FPainter.device()).ascent(); }

void TQPainterCanvas::TextOut(int x, int y, std::string_view text) {
  const QString qtext = ToQString(text);
  const QFontMetrics metrics(FPainter.font(), FPainter.device());
  FPainter.save();
  FPainter.translate(x, y);
  // Qt turns clockwise for positive angles, the font counter-clockwise in tenths of a degree: 900
  // becomes -90. The background filled next turns with the text.
  if (FFont.Orientation != 0) FPainter.rotate(-FFont.Orientation / 10.0);
  if (FBrushStyle == TBrushStyle::bsSolid)
    FPainter.fillRect(QRect(0, 0, metrics.horizontalAdvance(qtext), metrics.height()), ToQColor(FBrushColor));
  FPainter.setPen(ToQColor(FFontColor));
  // drawText takes the baseline, so the ascent puts the top of the text at the anchor.
  FPainter.drawText(0, metrics.ascent(), qtext);
  FPainter.restore();
}

void TQPainterCanvas::ApplyPen() {
  QPen pen(ToQColor(FPenColor));
  pen.setWidth(FPenWidth);  // 0 is the thinnest (cosmetic) pen
  FPainter.setPen(pen);
}

void TQPainterCanvas::ApplyBrush() {
  if (FBrushStyle == TBrushStyle::bsSolid)
    FPainter.setBrush(ToQColor(FBrushColor));
  else
    FPainter.setBrush(Qt::NoBrush);
}

void TQPainterCanvas::Polygon(const std::vector<TCanvasPoint>& points) {
  ApplyPen();
  ApplyBrush();
  FPainter.drawPolygon(ToPolygon(points));
}

void TQPainterCanvas::Polyline(const std::vector<TCanvasPoint>& points) {
  ApplyPen();
  FPainter.drawPolyline(ToPolygon(points));
}

void TQPainterCanvas::StretchDraw(const TCanvasRect& rect, const objectmodel::TRasterImage& image) {
  if (image.IsEmpty()) return;
  // Wraps the pixels without copying them, with rows packed at four bytes a pixel.
  const QImage qimage(image.Rgba.data(), image.Width, image.Height, image.Width * 4, QImage::Format_RGBA8888);
  // QRect includes both corner points: Left 10 and Right 20 cover pixels 10 to 19.
  FPainter.drawImage(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)), qimage);
}

// A new rectangle replaces the previous one rather than narrowing it; without one, clipping is
// switched off, even if the painter had it on before the canvas.
void TQPainterCanvas::SetClipRect(const std::optional<TCanvasRect>& rect) {
  if (rect)
    FPainter.setClipRect(QRect(QPoint(rect->Left, rect->Top), QPoint(rect->Right - 1, rect->Bottom - 1)));
  else
    FPainter.setClipping(false);
}

}  // namespace vrk::plot::gui
