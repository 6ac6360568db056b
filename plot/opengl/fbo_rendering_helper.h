#pragma once
// Off-screen frame buffers of an OpenGL scene renderer: a drawing frame
// buffer (multisampled with anti-aliasing where the driver allows, resolved
// by a blit before reading back) and a separate single-sampled picking
// frame buffer, so multisampling can never blend picking colours.
//
// Every operation needs the renderer's context current. After a setup the
// frame buffer to draw into stays bound; after a clean-up frame buffer 0
// and render buffer 0 are bound. A clean-up without a setup does nothing
// but bind 0. An incomplete frame buffer deletes what its setup made and
// the setup answers false.

#include <GL/gl.h>

#include "plot/opengl/render_output.h"
#include "plot/opengl_support.h"

namespace vrk::plot::opengl {

class TFBORenderingHelper {
 public:
  // "support" decides multisampling and coverage sampling; it must outlive
  // the helper.
  explicit TFBORenderingHelper(const TOpenGLSupport& support) : FSupport(support) {}
  TFBORenderingHelper(const TFBORenderingHelper&) = delete;
  TFBORenderingHelper& operator=(const TFBORenderingHelper&) = delete;

  int DrawingWidth = 0;
  int DrawingHeight = 0;

  bool NormalSetup(TAAModes mode);
  void NormalCleanup();
  // Reads the drawing (resolving a multisampled one first) into "bitmap",
  // upright; the bitmap is resized to the drawing size. Nothing without a
  // drawing frame buffer. A multisampled frame buffer is deleted once
  // resolved: what is drawn after the copy goes into the resolved one.
  void NormalCopytoBitmap(TBitmapOutput& bitmap);
  bool SelectionSetup();
  void SelectionCleanup();
  // Binds the picking frame buffer (after a successful SelectionSetup).
  void BindSelection();

  // Binds a frame buffer of the current context (0: the default).
  static void BindFrameBuffer(GLuint name);

  bool IsMultisampled() const { return FFBOFrameBufferAA != 0; }
  GLuint FrameBuffer() const { return FFBOFrameBuffer; }
  GLuint SelectionFrameBuffer() const { return FFBOSelectionFrameBuffer; }
  // Samples of a mode: plain multisampling, and (coverage, colour) samples
  // for coverage sampling.
  static int Samples(TAAModes mode);
  static void CoverageSamples(TAAModes mode, int& coverage, int& color);

 private:
  const TOpenGLSupport& FSupport;
  GLuint FFBOSelectionFrameBuffer = 0;
  GLuint FFBOSelectColorRenderingBuffer = 0;
  GLuint FFBOSelectDepthRenderingBuffer = 0;
  GLuint FFBOColorRenderingBuffer = 0;
  GLuint FFBODepthRenderingBuffer = 0;
  GLuint FFBOFrameBuffer = 0;
  GLuint FFBOColorRenderingBufferAA = 0;
  GLuint FFBODepthRenderingBufferAA = 0;
  GLuint FFBOFrameBufferAA = 0;
};

}  // namespace vrk::plot::opengl
