#pragma once
// The display-list and buffer-object chores every renderer family repeats:
// compile a drawing into a list once and call it after, upload an array
// into a new static buffer object, and delete either by name (a name of 0
// stands for none). A context must be current for each call.

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vrk::plot::opengl {
class TOpenGLRuntimeSettings;
}

namespace vrk::plot::renderers {

// Two-sided faces: culling off and two-sided lighting on; "on" false
// restores culling and one-sided lighting.
void SetTwoSidedFaces(opengl::TOpenGLRuntimeSettings& settings, bool on);

// Compiles "draw" into a new list kept in "list" when it is 0, then calls
// the list.
void CompileOrCallList(GLuint& list, const std::function<void()>& draw);
// Deletes the list when there is one and sets the name to 0.
void DeleteList(GLuint& list);
// A new buffer object holding "bytes" bytes of "data" as static array data;
// the array-buffer binding is left at 0.
GLuint UploadArrayBuffer(const void* data, std::size_t bytes);
// Deletes the buffer when there is one and sets the name to 0.
void DeleteBuffer(GLuint& buffer);

// Shader programs through the entry points fetched at run time.
void UseProgram(GLuint program);
// -1 when the program has no such uniform.
GLint UniformLocation(GLuint program, const char* name);
void SetUniform1f(GLint location, float value);
void SetUniform4f(GLint location, float x, float y, float z, float w);
// Deletes the program when there is one and sets the name to 0.
void DeleteProgram(GLuint& program);

// Client-array switches of a draw, set by the constructor, all off again
// (and the array-buffer binding reset) when it goes out of scope.
class TClientArrays {
 public:
  TClientArrays() = default;
  ~TClientArrays();
  TClientArrays(const TClientArrays&) = delete;
  TClientArrays& operator=(const TClientArrays&) = delete;

  // Each from client memory (buffer 0) or from a buffer object at offset 0.
  void Vertices(const float* data, GLuint buffer = 0, int size = 3);
  void Normals(const float* data, GLuint buffer = 0);
  void Colours(const std::uint8_t* data, GLuint buffer = 0, int size = 4);
  void TexCoords(const void* data, GLenum type, int size, GLuint buffer = 0);
};

}  // namespace vrk::plot::renderers
