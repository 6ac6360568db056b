#include "runtime/gui/canvas_state.h"

#include <QFontMetrics>

namespace vrk::runtime::gui {

void TCanvas::TextOut(int x, int y, const QString& text) {
  const QPen pen = painter_.pen();
  painter_.setPen(fontColor_);
  painter_.drawText(x, y + QFontMetrics(painter_.font()).ascent(), text);
  painter_.setPen(pen);
}

void TCanvasRestorer::Save(TCanvas& canvas) {
  Canvas = &canvas;
  QPainter& painter = canvas.Painter();
  const QPen pen = painter.pen();
  PenColor = pen.color();
  PenWidth = pen.width();
  PenStyle = pen.style();
  PenMode = painter.compositionMode();
  BrushColor = painter.brush().color();
  BrushStyle = painter.brush().style();
  FontColor = canvas.FontColor();
  const QFont font = painter.font();
  FontSize = font.pointSize();
  FontBold = font.bold();
  FontItalic = font.italic();
  FontUnderline = font.underline();
  FontStrikeOut = font.strikeOut();
  FontName = font.family();
}

void TCanvasRestorer::Restore() const {
  if (!Canvas) return;
  QPainter& painter = Canvas->Painter();
  QPen pen = painter.pen();
  pen.setColor(PenColor);
  pen.setWidth(PenWidth);
  pen.setStyle(PenStyle);
  painter.setPen(pen);
  painter.setCompositionMode(PenMode);
  QBrush brush = painter.brush();
  brush.setColor(BrushColor);
  brush.setStyle(BrushStyle);
  painter.setBrush(brush);
  Canvas->SetFontColor(FontColor);
  QFont font = painter.font();
  if (FontSize > 0) font.setPointSize(FontSize);
  font.setBold(FontBold);
  font.setItalic(FontItalic);
  font.setUnderline(FontUnderline);
  font.setStrikeOut(FontStrikeOut);
  font.setFamily(FontName);
  painter.setFont(font);
}

}  // namespace vrk::runtime::gui
