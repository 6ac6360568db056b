/*
 * Draws one caption of rich-text mark-up in a widget and reports the size it needs. SetText stores
 * the text and asks Qt for a new layout and a repaint; sizeHint and paintEvent then measure and
 * draw it with the same font conversion, so that the space asked for matches what is drawn.
 */
#include "tables/gui/rich_text_label.h"

#include <QImage>
#include <QPainter>

#include "plot/gui/qpainter_canvas.h"
#include "plot/rich_text.h"

namespace vrk::tables::gui {

namespace {

plot::TCanvasFont CanvasFontOf(const QFont& font) {
  plot::TCanvasFont result;
  result.Name = font.family().toStdString();
  // pixelSize() is -1 for a font set in points, which is converted at 96 dots per inch: 9 points
  // give 12.5, cut to 12.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
  result.Height = -std::max(1, pixels);
  result.Bold = font.bold();
  return result;
}

}  // namespace

TRichTextLabel::TRichTextLabel(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TRichTextLabel::SetText(const std::string& text) {
  FText = text;
  setAccessibleName(QString::fromStdString(text));
  updateGeometry();
  update();
}

QSize TRichTextLabel::sizeHint() const {
  // The one-pixel image only gives the painter something to measure on.
  QImage image(1, 1, QImage::Format_RGB32);
  QPainter painter(&image);
  plot::gui::TQPainterCanvas canvas(painter);
  canvas.SetFont(CanvasFontOf(font()));
  return {plot::RichTextWidth(canvas, 0, FText, false, false) + 4,
          std::max(fontMetrics().height(), plot::RichTextHeight(canvas, 0, FText, false, false)) + 2};
}

void TRichTextLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  plot::gui::TQPainterCanvas canvas(painter);
  canvas.SetFont(CanvasFontOf(font()));
  canvas.SetFontColor(plot::clWindowText);
  canvas.SetBrushStyle(plot::TBrushStyle::bsClear);
  const int height = plot::RichTextHeight(canvas, 0, FText, false, false);
  plot::DrawRichText(canvas, 0, (this->height() - height) / 2, 0, FText, plot::pLeft, false, false);
}

}  // namespace vrk::tables::gui
