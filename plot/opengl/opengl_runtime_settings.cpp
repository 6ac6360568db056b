/*
 * Filters OpenGL switch changes through cached values. A setter compares, stores and then sends,
 * so the cache stays right only if nobody changes these switches behind its back; Reset repairs it
 * when that has happened. Turning a switch on also sends the parameters that go with it, such as
 * the blend function. The buffer-object functions at the end are independent of the cache and
 * share one table of entry points.
 */
#include "plot/opengl/opengl_runtime_settings.h"

#include <GL/glext.h>

#include "plot/opengl/egl_context.h"

namespace vrk::plot::opengl {

TOpenGLRuntimeSettings::TOpenGLRuntimeSettings() {
  // The offset amount is not read back; the cache assumes 1 until SetPolygonOffsetValue stores
  // another.
  FPolygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
  FCull = glIsEnabled(GL_CULL_FACE);
  FBlend = glIsEnabled(GL_BLEND);
  FDepthTest = glIsEnabled(GL_DEPTH_TEST);
  FAlphaTest = glIsEnabled(GL_ALPHA_TEST);
  FLineStipple = glIsEnabled(GL_LINE_STIPPLE);
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  FDepthMask = mask != GL_FALSE;
}

void TOpenGLRuntimeSettings::SendEnable(GLenum capability, bool on) {
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}
void TOpenGLRuntimeSettings::SendDepthMask(bool on) { glDepthMask(on ? GL_TRUE : GL_FALSE); }
void TOpenGLRuntimeSettings::SendBlendFunc() { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }
// Drops fragments with alpha below 1/16: a byte alpha of 15 (0.0588) is dropped, 16 (0.0627)
// passes.
void TOpenGLRuntimeSettings::SendAlphaFunc() { glAlphaFunc(GL_GEQUAL, 0.0625f); }
void TOpenGLRuntimeSettings::SendCullFace() { glCullFace(GL_BACK); }
void TOpenGLRuntimeSettings::SendPolygonOffset(int value) {
  glPolygonOffset(static_cast<GLfloat>(value), static_cast<GLfloat>(value));
}

void TOpenGLRuntimeSettings::SetCull(bool value) {
  // While Enabled is off the request is dropped, not remembered: the cache keeps describing what
  // OpenGL really holds.
  if (value == FCull || !Enabled) return;
  FCull = value;
  SendEnable(GL_CULL_FACE, value);
  if (value) SendCullFace();
}

void TOpenGLRuntimeSettings::SetBlend(bool value) {
  if (value == FBlend || !Enabled) return;
  FBlend = value;
  SendEnable(GL_BLEND, value);
  if (value) SendBlendFunc();
}

void TOpenGLRuntimeSettings::SetDepthTest(bool value) {
  if (value == FDepthTest || !Enabled || Is2D) return;
  FDepthTest = value;
  SendEnable(GL_DEPTH_TEST, value);
}

void TOpenGLRuntimeSettings::SetDepthMask(bool value) {
  if (value == FDepthMask || !Enabled || Is2D) return;
  FDepthMask = value;
  SendDepthMask(value);
}

void TOpenGLRuntimeSettings::SetAlphaTest(bool value) {
  if (value == FAlphaTest || !Enabled) return;
  FAlphaTest = value;
  SendEnable(GL_ALPHA_TEST, value);
  if (value) SendAlphaFunc();
}

void TOpenGLRuntimeSettings::SetLineStipple(bool value) {
  if (value == FLineStipple || !Enabled) return;
  FLineStipple = value;
  SendEnable(GL_LINE_STIPPLE, value);
}

void TOpenGLRuntimeSettings::SetPolygonOffset(bool value) {
  if (value == FPolygonOffset || !Enabled || Is2D) return;
  FPolygonOffset = value;
  SendEnable(GL_POLYGON_OFFSET_FILL, value);
  if (value) SendPolygonOffset(FPolygonOffsetValue);
}

void TOpenGLRuntimeSettings::SetPolygonOffsetValue(int value) {
  // The value is accepted only while the offset is on, so callers switch the offset on first.
  if (!FPolygonOffset || !Enabled || Is2D || value == FPolygonOffsetValue) return;
  FPolygonOffsetValue = value;
  SendEnable(GL_POLYGON_OFFSET_FILL, true);
  SendPolygonOffset(value);
}

// If the cache already holds the opposite value, the first call of a pair sends nothing, but the
// second then counts as a change. So with Enabled on and Is2D off the final value reaches OpenGL
// whatever the cache held. Leaving out the opposite calls would let a stale cache swallow the
// final ones.
void TOpenGLRuntimeSettings::Reset() {
  SetPolygonOffset(false);
  SetCull(false);
  SetBlend(true);
  SetDepthTest(false);
  SetAlphaTest(false);
  SetLineStipple(true);
  SetDepthMask(false);
  SetPolygonOffset(true);
  SetCull(true);
  SetBlend(false);
  SetDepthTest(true);
  SetAlphaTest(true);
  SetLineStipple(false);
  SetDepthMask(true);
  // Has to follow SetPolygonOffset(true). On the first Reset that call sends the initial 1 and
  // this one replaces it by 2; later the cached 2 has already been sent there and this call
  // returns early.
  SetPolygonOffsetValue(2);
}

namespace {

template <class T>
T Resolve(const char* core, const char* arb) {
  if (void* p = TEglContext::GetProcAddress(core)) return reinterpret_cast<T>(p);
  return reinterpret_cast<T>(TEglContext::GetProcAddress(arb));
}

struct TBufferCalls {
  PFNGLGENBUFFERSPROC Gen = Resolve<PFNGLGENBUFFERSPROC>("glGenBuffers", "glGenBuffersARB");
  PFNGLDELETEBUFFERSPROC Delete = Resolve<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers", "glDeleteBuffersARB");
  PFNGLBINDBUFFERPROC Bind = Resolve<PFNGLBINDBUFFERPROC>("glBindBuffer", "glBindBufferARB");
  PFNGLBUFFERDATAPROC Data = Resolve<PFNGLBUFFERDATAPROC>("glBufferData", "glBufferDataARB");
};

const TBufferCalls& BufferCalls() {
  // Looked up once, on the first buffer call, and used for every context afterwards.
  static const TBufferCalls calls;
  return calls;
}

}  // namespace

void GLGenBuffers(GLsizei count, GLuint* names) { BufferCalls().Gen(count, names); }
void GLDeleteBuffers(GLsizei count, const GLuint* names) { BufferCalls().Delete(count, names); }
void GLBindBuffer(GLenum target, GLuint name) { BufferCalls().Bind(target, name); }
// The size is in bytes; null data reserves the storage without filling it.
void GLBufferData(GLenum target, std::ptrdiff_t size, const void* data, GLenum usage) {
  BufferCalls().Data(target, size, data, usage);
}

}  // namespace vrk::plot::opengl
