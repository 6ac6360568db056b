#include "plot/gui/opengl_window_output.h"

#include <QImage>
#include <QPainter>

namespace vrk::plot::gui {

TOpenGLWindowOutput::TOpenGLWindowOutput(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TOpenGLWindowOutput::~TOpenGLWindowOutput() {
  if (FRenderer && FRenderer->OutputObject() == &FFrame) FRenderer->SetOutputObject(nullptr);
}

void TOpenGLWindowOutput::SetRenderer(opengl::TOpenGLRenderer* renderer) {
  if (FRenderer && FRenderer != renderer && FRenderer->OutputObject() == &FFrame) FRenderer->SetOutputObject(nullptr);
  FRenderer = renderer;
  update();
}

void TOpenGLWindowOutput::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!FRenderer || !FRenderer->PlotWorld() || width() <= 0 || height() <= 0) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  const qreal ratio = devicePixelRatioF();
  TPlotWorld& camera = *FRenderer->PlotWorld();
  camera.SetDrawingWidth(static_cast<int>(width() * ratio));
  camera.SetDrawingHeight(static_cast<int>(height() * ratio));
  // Bound once the size is known, so a wide window takes the plain path.
  if (FRenderer->OutputObject() != &FFrame) FRenderer->SetOutputObject(&FFrame);
  FRenderer->Render();
  QImage image(FFrame.Pixels.data(), FFrame.Width, FFrame.Height, QImage::Format_ARGB32);
  image.setDevicePixelRatio(ratio);
  painter.drawImage(QPoint(0, 0), image);
}

}  // namespace vrk::plot::gui
