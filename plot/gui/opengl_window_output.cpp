/*
 * Paints a plot view through a renderer that draws into this widget's context. SetRenderer stores
 * the renderer and schedules a repaint; paintGL then passes the pixel size to the renderer's
 * camera, binds the widget as output if it is not yet bound, and runs OnRender or else the
 * renderer's Render. Meanwhile FPainting turns MakeCurrent and DoneCurrent into no-ops, as Qt has
 * already made the context current.
 */
#include "plot/gui/opengl_window_output.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <algorithm>
#include <exception>
#include <string>

#include "runtime/logging.h"

namespace vrk::plot::gui {

// The x and q variants of a mode get the same sample count: aa4x and aa4q both give 4.
int TOpenGLWindowOutput::SamplesForAAMode(TAAModes mode) {
  switch (mode) {
    case TAAModes::aaNone: return 0;
    case TAAModes::aa2x:
    case TAAModes::aa2q: return 2;
    case TAAModes::aa4x:
    case TAAModes::aa4q: return 4;
    case TAAModes::aa8x:
    case TAAModes::aa8q: return 8;
    case TAAModes::aa16x:
    case TAAModes::aa16q: return 16;
  }
  return 0;
}

TOpenGLWindowOutput::TOpenGLWindowOutput(QWidget* parent, int samples) : QOpenGLWidget(parent) {
  // The renderers draw with fixed-function calls: ask for a compatibility
  // profile, with depth for 3D scenes and stencil for the picking passes.
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  format.setSamples(samples);
  // Must come before the widget gets its context, which is created from this format.
  setFormat(format);
  Outputs().push_back(this);
}

TOpenGLWindowOutput::~TOpenGLWindowOutput() {
  std::vector<TOpenGLWindowOutput*>& outputs = Outputs();
  outputs.erase(std::remove(outputs.begin(), outputs.end(), this), outputs.end());
  Unbind();
}

std::vector<TOpenGLWindowOutput*>& TOpenGLWindowOutput::Outputs() {
  static std::vector<TOpenGLWindowOutput*> outputs;
  return outputs;
}

// Clears the renderer's output only while it is still this widget, so a later binding to another
// output survives. The renderer is dereferenced here, so detach it with SetRenderer(nullptr)
// before destroying it.
void TOpenGLWindowOutput::Unbind() {
  if (FRenderer && FRenderer->OutputObject() == static_cast<opengl::TWindowOutput*>(this))
    FRenderer->SetOutputObject(nullptr);
}

void TOpenGLWindowOutput::SetRenderer(opengl::TOpenGLRenderer* renderer) {
  if (FRenderer != renderer) Unbind();
  FRenderer = renderer;
  update();
}

bool TOpenGLWindowOutput::MakeCurrent() {
  if (FPainting) return true;
  // There is no context until Qt has initialised the widget; a call before that returns false.
  if (!context() || !context()->isValid()) return false;
  makeCurrent();
  return QOpenGLContext::currentContext() == context();
}

void TOpenGLWindowOutput::DoneCurrent() {
  if (!FPainting) doneCurrent();
}

unsigned TOpenGLWindowOutput::FrameBuffer() const { return defaultFramebufferObject(); }

void TOpenGLWindowOutput::initializeGL() {}

void TOpenGLWindowOutput::paintGL() {
  const qreal ratio = devicePixelRatioF();
  // The camera gets device pixels: a width of 300 at a ratio of 1.5 makes 450.
  const int width = static_cast<int>(this->width() * ratio);
  const int height = static_cast<int>(this->height() * ratio);
  if (!FRenderer || !FRenderer->PlotWorld() || width <= 0 || height <= 0) {
    QOpenGLContext::currentContext()->functions()->glClearColor(1, 1, 1, 1);
    QOpenGLContext::currentContext()->functions()->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  TPlotWorld& camera = *FRenderer->PlotWorld();
  camera.SetDrawingWidth(width);
  camera.SetDrawingHeight(height);
  FPainting = true;
  // A paint event cannot report a failure: the frame stays as it was and
  // the reason goes to the log.
  try {
    if (FRenderer->OutputObject() != static_cast<opengl::TWindowOutput*>(this))
      FRenderer->SetOutputObject(static_cast<opengl::TWindowOutput*>(this));
    if (OnRender)
      OnRender();
    else
      FRenderer->Render();
  } catch (const std::exception& error) {
    runtime::LogInfo(std::string("Could not draw the plot window: ") + error.what());
  }
  FPainting = false;
}

}  // namespace vrk::plot::gui
