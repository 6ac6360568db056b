#pragma once
// Saving and restoring the drawing state of a canvas.
//
// A canvas here is a QPainter with the colour its text is written in: in Qt
// text is drawn with the pen, so TCanvas keeps the font colour apart and
// TextOut applies it, as drawing code that sets pen and font colours
// independently expects.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>
#include <memory>

namespace vrk::runtime::gui {

class TCanvas {
 public:
  // "painter" must outlive the canvas and be active.
  explicit TCanvas(QPainter& painter) : painter_(painter) {}

  QPainter& Painter() { return painter_; }
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& color) { fontColor_ = color; }

  // Draws "text" at (x, y) (top-left of the text) in the font colour.
  void TextOut(int x, int y, const QString& text);

 private:
  QPainter& painter_;
  QColor fontColor_ = Qt::black;
};

// The pen, brush and font settings of a canvas, in the order Restore sets
// them back: pen colour, width, style, mode; brush colour, style; font
// colour, size, style, name.
struct TCanvasRestorer {
  TCanvas* Canvas = nullptr;
  QColor PenColor;
  int PenWidth = 0;
  Qt::PenStyle PenStyle = Qt::SolidLine;
  QPainter::CompositionMode PenMode = QPainter::CompositionMode_SourceOver;
  QColor BrushColor;
  Qt::BrushStyle BrushStyle = Qt::NoBrush;
  QColor FontColor;
  int FontSize = 0;
  bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikeOut = false;
  QString FontName;

  void Save(TCanvas& canvas);
  // Sets the saved settings back on the saved canvas; does nothing when
  // nothing was saved.
  void Restore() const;
};

// Saves a canvas when created and restores it when the last reference goes,
// also when an exception leaves the scope.
class TCanvasRestorerObject {
 public:
  explicit TCanvasRestorerObject(TCanvas& canvas) { FRestorer.Save(canvas); }
  ~TCanvasRestorerObject() { FRestorer.Restore(); }
  TCanvasRestorerObject(const TCanvasRestorerObject&) = delete;
  TCanvasRestorerObject& operator=(const TCanvasRestorerObject&) = delete;

  TCanvasRestorer FRestorer;
};

// The shared-reference form: the canvas is restored when the last copy of
// the returned pointer is released.
inline std::shared_ptr<TCanvasRestorerObject> SaveCanvasState(TCanvas& canvas) {
  return std::make_shared<TCanvasRestorerObject>(canvas);
}

}  // namespace vrk::runtime::gui
