#pragma once
// OpenGL objects the renderer families keep between passes: a display list
// recorded once and replayed (TDisplayList), a buffer object loaded once
// (TBufferObject), and the checked 32-bit sizes of their arrays.
//
// Each object frees its name in Release and in its destructor; both call
// OpenGL, so the context the object was made in must be current then (the
// scene renderer makes it current before it clears or frees its primitive
// renderers).

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace vrk::plot::renderers {

// a * b as a 32-bit signed size; EPlotError "<what>: size overflows 32 bits"
// when it does not fit.
std::int32_t CheckedSize(std::int64_t a, std::int64_t b, const char* what);

class TDisplayList {
 public:
  TDisplayList() = default;
  ~TDisplayList() { Release(); }
  TDisplayList(const TDisplayList&) = delete;
  TDisplayList& operator=(const TDisplayList&) = delete;

  // Records "record" into a new list (compile only) when none is held,
  // then calls the list. When recording raises, the half-made list is
  // deleted and the exception passes on.
  void Replay(const std::function<void()>& record);
  // Deletes the list; nothing when none is held.
  void Release();
  GLuint Name() const { return FName; }

 private:
  GLuint FName = 0;
};

class TBufferObject {
 public:
  TBufferObject() = default;
  ~TBufferObject() { Release(); }
  TBufferObject(const TBufferObject&) = delete;
  TBufferObject& operator=(const TBufferObject&) = delete;

  // Generates the name when none is held, binds it to "target" and loads
  // "bytes" bytes as static-draw data; the target is left bound.
  void Upload(GLenum target, const void* data, std::size_t bytes);
  void Bind(GLenum target) const;
  void Release();
  GLuint Name() const { return FName; }

 private:
  GLuint FName = 0;
};

// A shader program built once from two sources (CreateShaderProgram of the
// renderer base: a failed build raises EPlotError and leaves no program, so
// the next pass tries again).
class TShaderProgram {
 public:
  TShaderProgram() = default;
  ~TShaderProgram() { Release(); }
  TShaderProgram(const TShaderProgram&) = delete;
  TShaderProgram& operator=(const TShaderProgram&) = delete;

  // Builds when none is held, then makes the program current.
  void Use(const char* vertexSource, const char* fragmentSource);
  // Back to the fixed function.
  static void UseNone();
  // Sets the float uniform when the program has it.
  void SetUniform(const char* name, float value) const;
  void Release();
  GLuint Handle() const { return FHandle; }

 private:
  GLuint FHandle = 0;
};

// Draws "count" vertices of lit triangles with their normals, from client
// memory, or from the two buffer objects when given (their offset 0); the
// array-buffer binding is 0 afterwards.
void DrawLitTriangles(GLsizei count, const float* vertices, const float* normals,
                      const TBufferObject* vertexBuffer = nullptr, const TBufferObject* normalBuffer = nullptr);

// Pushes the enable bits and switches lighting off for a picking pass;
// pops them again however the pass ends.
class TPickingStateGuard {
 public:
  TPickingStateGuard() {
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
  }
  ~TPickingStateGuard() { glPopAttrib(); }
  TPickingStateGuard(const TPickingStateGuard&) = delete;
  TPickingStateGuard& operator=(const TPickingStateGuard&) = delete;
};

// Client arrays switched on for a draw and off again however it ends.
class TClientStates {
 public:
  TClientStates(std::initializer_list<GLenum> states) : FStates(states) {
    for (GLenum s : FStates) glEnableClientState(s);
  }
  ~TClientStates() {
    for (GLenum s : FStates) glDisableClientState(s);
  }
  TClientStates(const TClientStates&) = delete;
  TClientStates& operator=(const TClientStates&) = delete;

 private:
  std::vector<GLenum> FStates;
};

}  // namespace vrk::plot::renderers
