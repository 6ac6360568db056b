#pragma once
// The scene renderer's cache of the OpenGL switches its primitive renderers
// change over and over (blending, culling, depth test and writes, alpha
// test, stippling, polygon offset): a switch reaches OpenGL only when its
// value changes. One cache belongs to each scene renderer and is right only
// for that renderer's context; Reset re-aligns it at the start of a pass.
//
// Also the four buffer-object calls every buffer-object renderer uses; they
// take the core entry points and fall back to the ARB ones.
//
// The context the cache stands for must be current whenever a setter runs.

#include <GL/gl.h>

#include <cstddef>

namespace vrk::plot::opengl {

class TOpenGLRuntimeSettings {
 public:
  // Reads the current switches from the current context.
  TOpenGLRuntimeSettings();
  virtual ~TOpenGLRuntimeSettings() = default;

  bool Enabled = true;
  // The scene is 2D: depth test, depth writes and polygon offset are left
  // alone (and their cached values kept).
  bool Is2D = false;

  bool PolygonOffset() const { return FPolygonOffset; }
  bool Cull() const { return FCull; }
  bool Blend() const { return FBlend; }
  bool DepthTest() const { return FDepthTest; }
  bool LineStipple() const { return FLineStipple; }
  bool AlphaTest() const { return FAlphaTest; }
  bool DepthMask() const { return FDepthMask; }
  int PolygonOffsetValue() const { return FPolygonOffsetValue; }

  void SetCull(bool value);
  void SetBlend(bool value);
  void SetDepthTest(bool value);
  void SetDepthMask(bool value);
  void SetAlphaTest(bool value);
  void SetLineStipple(bool value);
  void SetPolygonOffset(bool value);
  // Only while polygon offset is on; otherwise the value is not stored.
  void SetPolygonOffsetValue(int value);
  // Sends every switch twice (opposite, then final) so OpenGL and the cache
  // agree whatever the cache held: offset on at (2, 2), culling on,
  // blending off, depth test on, alpha test on, stippling off, depth
  // writes on.
  void Reset();

 protected:
  // Starts from given values without a context (for tests).
  struct TInitial {};
  explicit TOpenGLRuntimeSettings(TInitial) {}
  // The calls that reach OpenGL.
  virtual void SendEnable(GLenum capability, bool on);
  virtual void SendDepthMask(bool on);
  virtual void SendBlendFunc();
  virtual void SendAlphaFunc();
  virtual void SendCullFace();
  virtual void SendPolygonOffset(int value);

 private:
  bool FPolygonOffset = false;
  bool FCull = false;
  bool FBlend = false;
  bool FDepthTest = false;
  bool FLineStipple = false;
  bool FAlphaTest = false;
  bool FDepthMask = true;
  int FPolygonOffsetValue = 1;
};

// Buffer objects through the core entry points, else the ARB ones. They
// check nothing themselves. A context must be current.
void GLGenBuffers(GLsizei count, GLuint* names);
void GLDeleteBuffers(GLsizei count, const GLuint* names);
void GLBindBuffer(GLenum target, GLuint name);
void GLBufferData(GLenum target, std::ptrdiff_t size, const void* data, GLenum usage);

}  // namespace vrk::plot::opengl
