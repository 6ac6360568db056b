/*
 * Implements GL objects that are created on first use and kept until Release, with 0 as the name
 * when none is held. The delete helpers reset the name, so Release can be repeated and the next
 * use builds the object anew. A held list or program is reused as it is: a different drawing or
 * source passed later has no effect until Release.
 */
#include "plot/renderers/gl_holders.h"

#include <GL/glext.h>

#include <limits>
#include <string>

#include "plot/opengl/opengl_runtime_settings.h"
#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_errors.h"
#include "plot/renderers/gl_objects.h"

namespace vrk::plot::renderers {

std::int32_t CheckedSize(std::int64_t a, std::int64_t b, const char* what) {
  std::int64_t product = 0;
  // The overflow test covers the 64-bit product, the last one a product that only exceeds 32 bits:
  // 12 x 200,000,000 = 2,400,000,000 is above 2,147,483,647 and raises.
  if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product) || product > std::numeric_limits<std::int32_t>::max())
    throw EPlotError(std::string(what) + ": size overflows 32 bits");
  return static_cast<std::int32_t>(product);
}

void TDisplayList::Replay(const std::function<void()>& record) {
  if (FName == 0) {
    FName = glGenLists(1);
    glNewList(FName, GL_COMPILE);
    try {
      record();
    } catch (...) {
      // The list must be closed first, or GL would go on compiling later commands into it.
      glEndList();
      Release();
      throw;
    }
    glEndList();
  }
  glCallList(FName);
}

void TDisplayList::Release() { DeleteList(FName); }

void TBufferObject::Upload(GLenum target, const void* data, std::size_t bytes) {
  if (FName == 0) opengl::GLGenBuffers(1, &FName);
  opengl::GLBindBuffer(target, FName);
  opengl::GLBufferData(target, static_cast<std::ptrdiff_t>(bytes), data, GL_STATIC_DRAW);
}

void TBufferObject::Bind(GLenum target) const { opengl::GLBindBuffer(target, FName); }

void TBufferObject::Release() { DeleteBuffer(FName); }

void DrawLitTriangles(GLsizei count, const float* vertices, const float* normals, const TBufferObject* vertexBuffer,
                      const TBufferObject* normalBuffer) {
  TClientStates states{GL_VERTEX_ARRAY, GL_NORMAL_ARRAY};
  if (vertexBuffer) vertexBuffer->Bind(GL_ARRAY_BUFFER);
  // The pointer call captures the buffer bound at that moment, so the normals can bind another one
  // afterwards.
  glVertexPointer(3, GL_FLOAT, 0, vertexBuffer ? nullptr : vertices);
  if (normalBuffer) normalBuffer->Bind(GL_ARRAY_BUFFER);
  glNormalPointer(GL_FLOAT, 0, normalBuffer ? nullptr : normals);
  glDrawArrays(GL_TRIANGLES, 0, count);
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TShaderProgram::Use(const char* vertexSource, const char* fragmentSource) {
  if (FHandle == 0) FHandle = opengl::TPlotRecOpenGlRenderer::CreateShaderProgram(vertexSource, fragmentSource);
  UseProgram(FHandle);
}

void TShaderProgram::UseNone() { UseProgram(0); }

void TShaderProgram::SetUniform(const char* name, float value) const {
  // The value goes to the current program, while the location is looked up in the held one, so Use
  // comes first.
  const GLint at = UniformLocation(FHandle, name);
  if (at >= 0) SetUniform1f(at, value);
}

void TShaderProgram::Release() { DeleteProgram(FHandle); }

}  // namespace vrk::plot::renderers
