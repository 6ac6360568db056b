#pragma once
// The window output of a plot view: a widget that has the scene renderer
// draw each frame off-screen at the widget's device-pixel size (through
// the anti-aliased frame buffer) and paints the finished image. Picking and
// the client/world conversions run in the renderer's own context, so they
// need no window system.

#include <QWidget>

#include "plot/opengl/opengl_renderer.h"

namespace vrk::plot::gui {

class TOpenGLWindowOutput : public QWidget {
  Q_OBJECT

 public:
  explicit TOpenGLWindowOutput(QWidget* parent = nullptr);
  ~TOpenGLWindowOutput() override;

  // The renderer that paints the widget (not owned; null: nothing drawn).
  // Its camera must be set; the widget binds its own image as the
  // renderer's output.
  void SetRenderer(opengl::TOpenGLRenderer* renderer);
  opengl::TOpenGLRenderer* Renderer() const { return FRenderer; }
  // The last frame drawn.
  const opengl::TBitmapOutput& Frame() const { return FFrame; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  opengl::TOpenGLRenderer* FRenderer = nullptr;
  opengl::TBitmapOutput FFrame;
};

}  // namespace vrk::plot::gui
