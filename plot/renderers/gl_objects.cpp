/*
 * Wraps the GL calls for lists, buffers, shader programs and client arrays in free functions and
 * one scope object. The delete functions take the name by reference and reset it to 0, so deleting
 * twice has no effect. Shader calls go through a table of entry points that ProgramCalls fills on
 * first use. UploadArrayBuffer and TClientArrays leave the array-buffer binding at 0, because GL
 * reads array pointers as offsets while a buffer is bound.
 */
#include "plot/renderers/gl_objects.h"

#include <GL/glext.h>

#include <cstdint>

#include "plot/opengl/egl_context.h"
#include "plot/opengl/opengl_runtime_settings.h"

namespace vrk::plot::renderers {

using opengl::GLBindBuffer;
using opengl::GLBufferData;
using opengl::GLDeleteBuffers;
using opengl::GLGenBuffers;

void SetTwoSidedFaces(opengl::TOpenGLRuntimeSettings& settings, bool on) {
  // Back faces must survive culling before two-sided lighting can shade them with the reversed
  // normal.
  settings.SetCull(!on);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? GL_TRUE : GL_FALSE);
}

void CompileOrCallList(GLuint& list, const std::function<void()>& draw) {
  if (list == 0) {
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
  }
  glCallList(list);
}

void DeleteList(GLuint& list) {
  if (list != 0) glDeleteLists(list, 1);
  list = 0;
}

// Every call makes a new buffer, which the caller owns and frees with DeleteBuffer.
GLuint UploadArrayBuffer(const void* data, std::size_t bytes) {
  GLuint buffer = 0;
  GLGenBuffers(1, &buffer);
  GLBindBuffer(GL_ARRAY_BUFFER, buffer);
  GLBufferData(GL_ARRAY_BUFFER, static_cast<std::ptrdiff_t>(bytes), data, GL_STATIC_DRAW);
  GLBindBuffer(GL_ARRAY_BUFFER, 0);
  return buffer;
}

void DeleteBuffer(GLuint& buffer) {
  if (buffer != 0) GLDeleteBuffers(1, &buffer);
  buffer = 0;
}

namespace {

struct TProgramCalls {
  PFNGLUSEPROGRAMPROC Use = Get<PFNGLUSEPROGRAMPROC>("glUseProgram");
  PFNGLGETUNIFORMLOCATIONPROC Location = Get<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
  PFNGLUNIFORM1FPROC Uniform1f = Get<PFNGLUNIFORM1FPROC>("glUniform1f");
  PFNGLUNIFORM4FPROC Uniform4f = Get<PFNGLUNIFORM4FPROC>("glUniform4f");
  PFNGLDELETEPROGRAMPROC Delete = Get<PFNGLDELETEPROGRAMPROC>("glDeleteProgram");
  template <class T>
  static T Get(const char* name) {
    return reinterpret_cast<T>(opengl::TEglContext::GetProcAddress(name));
  }
};

const TProgramCalls& ProgramCalls() {
  // Built once, on the first call, and kept for the rest of the run.
  static const TProgramCalls calls;
  return calls;
}

}  // namespace

void UseProgram(GLuint program) { ProgramCalls().Use(program); }
GLint UniformLocation(GLuint program, const char* name) { return ProgramCalls().Location(program, name); }
void SetUniform1f(GLint location, float value) { ProgramCalls().Uniform1f(location, value); }
void SetUniform4f(GLint location, float x, float y, float z, float w) {
  ProgramCalls().Uniform4f(location, x, y, z, w);
}
void DeleteProgram(GLuint& program) {
  // The test also keeps the entry points from being fetched just to delete a program that was
  // never made.
  if (program != 0) ProgramCalls().Delete(program);
  program = 0;
}

namespace {
// Binds the source of one array: client memory or a buffer object.
const void* Source(const void* data, GLuint buffer) {
  // Binds 0 for client memory too, so a buffer left by the previous array is not taken as the
  // source.
  GLBindBuffer(GL_ARRAY_BUFFER, buffer);
  return buffer != 0 ? nullptr : data;
}
}  // namespace

void TClientArrays::Vertices(const float* data, GLuint buffer, int size) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(size, GL_FLOAT, 0, Source(data, buffer));
}

void TClientArrays::Normals(const float* data, GLuint buffer) {
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, Source(data, buffer));
}

void TClientArrays::Colours(const std::uint8_t* data, GLuint buffer, int size) {
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(size, GL_UNSIGNED_BYTE, 0, Source(data, buffer));
}

void TClientArrays::TexCoords(const void* data, GLenum type, int size, GLuint buffer) {
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(size, type, 0, Source(data, buffer));
}

// Switches off all four arrays whichever were enabled here, so arrays enabled by an enclosing
// scope are off as well once an inner one ends.
TClientArrays::~TClientArrays() {
  GLBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace vrk::plot::renderers
