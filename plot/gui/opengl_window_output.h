#pragma once
// The window output of a plot view: an OpenGL widget into which the scene
// renderer draws with the widget's own context. Anti-aliasing is the
// widget's multisampled frame buffer, chosen from the render settings when
// the widget is created. Picking and the client/world conversions make the
// widget's context current themselves, so they work outside paint events.

#include <QOpenGLWidget>
#include <functional>
#include <vector>

#include "plot/opengl/opengl_renderer.h"
#include "plot/opengl/render_output.h"

namespace vrk::plot::gui {

class TOpenGLWindowOutput : public QOpenGLWidget, public opengl::TWindowOutput {
  Q_OBJECT

 public:
  // "samples": the multisample count of the widget's frame buffer (0: none);
  // SamplesForAAMode turns an anti-aliasing mode into it.
  explicit TOpenGLWindowOutput(QWidget* parent = nullptr, int samples = 0);
  ~TOpenGLWindowOutput() override;

  // The renderer that paints the widget (not owned; null: nothing drawn).
  // Its camera must be set; the widget binds itself as the renderer's
  // output and unbinds itself when another renderer takes its place or
  // the widget goes.
  void SetRenderer(opengl::TOpenGLRenderer* renderer);
  opengl::TOpenGLRenderer* Renderer() const { return FRenderer; }
  // Draws a frame in place of the renderer's Render, with the widget bound
  // as the renderer's output and its context current: a view's builder
  // rebuilds what changed and then renders.
  std::function<void()> OnRender;

  // TWindowOutput
  bool MakeCurrent() override;
  void DoneCurrent() override;
  unsigned FrameBuffer() const override;

  static int SamplesForAAMode(TAAModes mode);

  // The widgets of this kind that exist, in the order they were made (all
  // on the GUI thread): a repaint of every view finds them without walking
  // the main window's objects.
  static const std::vector<TOpenGLWindowOutput*>& Existing() { return Outputs(); }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void Unbind();
  static std::vector<TOpenGLWindowOutput*>& Outputs();

  opengl::TOpenGLRenderer* FRenderer = nullptr;
  // Inside paintGL the widget owns the context's state: the renderer's
  // release at the end of a frame must not take the context away.
  bool FPainting = false;
};

}  // namespace vrk::plot::gui
