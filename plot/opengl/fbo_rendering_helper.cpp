/*
 * Manages the off-screen frame buffers a scene is drawn into, read back from and picked in.
 * NormalSetup builds the drawing target, with a second multisampled one when the mode and driver
 * allow; NormalCopytoBitmap resolves that into the plain one and reads the pixels. The selection
 * buffers are set up and cleaned up independently of these. A name of 0 means that an object does
 * not exist, and the setups, clean-ups and copy all rely on this. The OpenGL entry points are
 * looked up once and shared by all helpers.
 */
#include "plot/opengl/fbo_rendering_helper.h"

#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "plot/opengl/egl_context.h"

namespace vrk::plot::opengl {

namespace {

// Tries the core name first, then the EXT one of older drivers. The result is null when neither is
// known.
template <class T>
T ResolveFboCall(const char* core, const char* ext) {
  if (void* p = TEglContext::GetProcAddress(core)) return reinterpret_cast<T>(p);
  return reinterpret_cast<T>(TEglContext::GetProcAddress(ext));
}

struct TFboCalls {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers =
      ResolveFboCall<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers", "glGenFramebuffersEXT");
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers =
      ResolveFboCall<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers", "glDeleteFramebuffersEXT");
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer =
      ResolveFboCall<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer", "glBindFramebufferEXT");
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers =
      ResolveFboCall<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers", "glGenRenderbuffersEXT");
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers =
      ResolveFboCall<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer =
      ResolveFboCall<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer", "glBindRenderbufferEXT");
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage =
      ResolveFboCall<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage", "glRenderbufferStorageEXT");
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample =
      ResolveFboCall<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>("glRenderbufferStorageMultisample",
                                                              "glRenderbufferStorageMultisampleEXT");
  // This call exists only under its vendor name, so there is no second name to try. It may be
  // null, and NormalSetup tests it before use.
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLECOVERAGENVPROC RenderbufferStorageMultisampleCoverageNV =
      reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLECOVERAGENVPROC>(
          TEglContext::GetProcAddress("glRenderbufferStorageMultisampleCoverageNV"));
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer =
      ResolveFboCall<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus =
      ResolveFboCall<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer =
      ResolveFboCall<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer", "glBlitFramebufferEXT");
};

// The table is filled on the first call and kept for the life of the process.
const TFboCalls& Gl() {
  static const TFboCalls calls;
  return calls;
}

// Leaves the new render buffer bound. The storage call works on the bound buffer, so the bind must
// come before it.
GLuint NewRenderbuffer(GLenum format, int w, int h) {
  GLuint name = 0;
  Gl().GenRenderbuffers(1, &name);
  Gl().BindRenderbuffer(GL_RENDERBUFFER, name);
  Gl().RenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  return name;
}

// Takes the field by reference and zeroes it, so a second clean-up finds nothing to delete.
void DeleteRenderbuffer(GLuint& name) {
  if (name) Gl().DeleteRenderbuffers(1, &name);
  name = 0;
}

void DeleteFramebuffer(GLuint& name) {
  if (name) Gl().DeleteFramebuffers(1, &name);
  name = 0;
}

// Tests the frame buffer bound at the moment, so callers must bind and attach first.
bool Complete() { return Gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

// The mode's numeric value is the index: the table covers 0 to 8 and must stay in the order of the
// TAAModes enumerators.
int TFBORenderingHelper::Samples(TAAModes mode) {
  static constexpr int kSamples[] = {1, 2, 2, 4, 4, 8, 8, 16, 16};
  return kSamples[static_cast<int>(mode)];
}

void TFBORenderingHelper::CoverageSamples(TAAModes mode, int& coverage, int& color) {
  // The colour count differs from the coverage count only at index 6, with 8 coverage and 4 colour
  // samples, and at index 8, with 16 and 8.
  static constexpr int kColor[] = {1, 2, 2, 4, 4, 8, 4, 16, 8};
  coverage = Samples(mode);
  color = kColor[static_cast<int>(mode)];
}

bool TFBORenderingHelper::NormalSetup(TAAModes mode) {
  // Frees the buffers of an earlier setup, so calling this again, for instance after a change of
  // size, does not leak them.
  NormalCleanup();
  const int w = DrawingWidth, h = DrawingHeight;
  if (mode == TAAModes::aaNone || !FSupport.FBOMultiSample()) {
    FFBOColorRenderingBuffer = NewRenderbuffer(GL_RGBA8, w, h);
    FFBODepthRenderingBuffer = NewRenderbuffer(GL_DEPTH_COMPONENT24, w, h);
    Gl().GenFramebuffers(1, &FFBOFrameBuffer);
    Gl().BindFramebuffer(GL_FRAMEBUFFER, FFBOFrameBuffer);
    Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FFBOColorRenderingBuffer);
    Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, FFBODepthRenderingBuffer);
  } else {
    // The resolve target gets colour only: no depth is copied into it, as the scene is
    // depth-tested in the multisampled buffer.
    FFBOColorRenderingBuffer = NewRenderbuffer(GL_RGBA8, w, h);
    Gl().GenFramebuffers(1, &FFBOFrameBuffer);
    Gl().BindFramebuffer(GL_FRAMEBUFFER, FFBOFrameBuffer);
    Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FFBOColorRenderingBuffer);
    // Both the reported support and the resolved function are required; otherwise plain
    // multisampling is used.
    const bool coverage = FSupport.NVMultiSampleCoverage() && Gl().RenderbufferStorageMultisampleCoverageNV;
    int coverageSamples = 0, colorSamples = 0;
    CoverageSamples(mode, coverageSamples, colorSamples);
    // The two arrays run in parallel: colour, then depth. Both buffers get the same sample counts,
    // because a frame buffer whose attachments differ in them is incomplete.
    const GLenum formats[2] = {GL_RGBA8, GL_DEPTH_COMPONENT24};
    GLuint* names[2] = {&FFBOColorRenderingBufferAA, &FFBODepthRenderingBufferAA};
    for (int i = 0; i < 2; ++i) {
      Gl().GenRenderbuffers(1, names[i]);
      Gl().BindRenderbuffer(GL_RENDERBUFFER, *names[i]);
      if (coverage)
        Gl().RenderbufferStorageMultisampleCoverageNV(GL_RENDERBUFFER, coverageSamples, colorSamples, formats[i], w, h);
      else
        Gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, Samples(mode), formats[i], w, h);
    }
    Gl().GenFramebuffers(1, &FFBOFrameBufferAA);
    // Bound last, so the scene is drawn into the multisampled buffer and not into the resolve
    // target.
    Gl().BindFramebuffer(GL_FRAMEBUFFER, FFBOFrameBufferAA);
    Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FFBOColorRenderingBufferAA);
    Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, FFBODepthRenderingBufferAA);
  }
  // The draw buffer is part of the state of the bound frame buffer, so it is set after the bind.
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  // The clean-up zeroes FFBOFrameBuffer, which turns the result below into false.
  if (!Complete()) NormalCleanup();
  return FFBOFrameBuffer != 0;
}

void TFBORenderingHelper::NormalCleanup() {
  Gl().BindRenderbuffer(GL_RENDERBUFFER, 0);
  Gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Each frame buffer goes before its render buffers, so none is still attached when it is
  // deleted.
  DeleteFramebuffer(FFBOFrameBuffer);
  DeleteRenderbuffer(FFBOColorRenderingBuffer);
  DeleteRenderbuffer(FFBODepthRenderingBuffer);
  DeleteFramebuffer(FFBOFrameBufferAA);
  DeleteRenderbuffer(FFBOColorRenderingBufferAA);
  DeleteRenderbuffer(FFBODepthRenderingBufferAA);
}

void TFBORenderingHelper::NormalCopytoBitmap(TBitmapOutput& bitmap) {
  if (!FFBOFrameBuffer) return;
  // These must still be the sizes used at setup; a new size needs a new NormalSetup before the
  // copy.
  const int w = DrawingWidth, h = DrawingHeight;
  if (FFBOFrameBufferAA) {
    Gl().BindFramebuffer(GL_READ_FRAMEBUFFER, FFBOFrameBufferAA);
    Gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER, FFBOFrameBuffer);
    // Copying from a multisampled to a single-sampled buffer merges the samples. OpenGL wants both
    // rectangles to be equal in size here, so no scaling is possible.
    Gl().BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit needed separate read and draw bindings. This joins them again, so the read below
    // and any later drawing use the resolved buffer.
    Gl().BindFramebuffer(GL_FRAMEBUFFER, FFBOFrameBuffer);
    // The samples are resolved: their buffers, several times the picture's
    // size, go before the pixels are read.
    DeleteFramebuffer(FFBOFrameBufferAA);
    DeleteRenderbuffer(FFBOColorRenderingBufferAA);
    DeleteRenderbuffer(FFBODepthRenderingBufferAA);
  }
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // Must precede the read, which writes w * h * 4 bytes through the data pointer.
  bitmap.Resize(w, h);
  // Rows of 4-byte pixels are already multiples of 4, so OpenGL adds no padding and the row size
  // below is exact.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bitmap.Pixels.data());
  // OpenGL delivers the bottom row first: the rows swap in place.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> spare(row);
  // With h = 5, rows 0 and 4 swap, then 1 and 3, and row 2 stays. With h = 0, bottom starts at -1
  // and nothing runs.
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* upper = &bitmap.Pixels[top * row];
    std::uint8_t* lower = &bitmap.Pixels[bottom * row];
    std::memcpy(spare.data(), upper, row);
    std::memcpy(upper, lower, row);
    std::memcpy(lower, spare.data(), row);
  }
}

bool TFBORenderingHelper::SelectionSetup() {
  SelectionCleanup();
  FFBOSelectColorRenderingBuffer = NewRenderbuffer(GL_RGBA8, DrawingWidth, DrawingHeight);
  FFBOSelectDepthRenderingBuffer = NewRenderbuffer(GL_DEPTH_COMPONENT24, DrawingWidth, DrawingHeight);
  Gl().GenFramebuffers(1, &FFBOSelectionFrameBuffer);
  Gl().BindFramebuffer(GL_FRAMEBUFFER, FFBOSelectionFrameBuffer);
  Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FFBOSelectColorRenderingBuffer);
  Gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, FFBOSelectDepthRenderingBuffer);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  // As in NormalSetup, a failed check zeroes the name and so makes the answer false.
  if (!Complete()) SelectionCleanup();
  return FFBOSelectionFrameBuffer != 0;
}

void TFBORenderingHelper::SelectionCleanup() {
  Gl().BindRenderbuffer(GL_RENDERBUFFER, 0);
  Gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
  DeleteFramebuffer(FFBOSelectionFrameBuffer);
  DeleteRenderbuffer(FFBOSelectColorRenderingBuffer);
  DeleteRenderbuffer(FFBOSelectDepthRenderingBuffer);
}

// GL_FRAMEBUFFER sets the read and the draw binding together.
void TFBORenderingHelper::BindFrameBuffer(GLuint name) { Gl().BindFramebuffer(GL_FRAMEBUFFER, name); }

void TFBORenderingHelper::BindSelection() {
  Gl().BindFramebuffer(GL_FRAMEBUFFER, FFBOSelectionFrameBuffer);
  // Sets both directions: picking colours are drawn to this attachment and read back from it.
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
}

}  // namespace vrk::plot::opengl
