/*
 * Feeds indexed triangles with normals and byte colours to OpenGL, either straight from vectors or
 * from four buffer objects filled from those vectors. Both draw paths use the same tightly packed
 * layout, so the buffers are plain copies of the arrays. An upload has to come before the first
 * draw from buffers.
 */
#include "plot/renderers/indexed_arrays.h"

#include <GL/glext.h>

#include "plot/opengl/opengl_runtime_settings.h"

namespace vrk::plot::renderers {

void DrawIndexedArrays(const TIndexedArrays& arrays, std::int32_t indexCount) {
  TClientStates states{GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY};
  glVertexPointer(3, GL_FLOAT, 0, arrays.Vectors.data());
  glNormalPointer(GL_FLOAT, 0, arrays.Normals.data());
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, arrays.Colours.data());
  // The count is in indices, not triangles, so two triangles pass 6; the vector must hold at least
  // that many.
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, arrays.Indices.data());
}

void UploadIndexedBuffers(const TIndexedArrays& arrays, const TIndexedBuffers& buffers) {
  if (buffers.Vertex.Name() != 0) return;
  buffers.Vertex.Upload(GL_ARRAY_BUFFER, arrays.Vectors.data(), arrays.Vectors.size() * sizeof(float));
  buffers.Normal.Upload(GL_ARRAY_BUFFER, arrays.Normals.data(), arrays.Normals.size() * sizeof(float));
  buffers.Colors.Upload(GL_ARRAY_BUFFER, arrays.Colours.data(), arrays.Colours.size());
  buffers.Index.Upload(GL_ELEMENT_ARRAY_BUFFER, arrays.Indices.data(), arrays.Indices.size() * sizeof(std::int32_t));
  // With a buffer still bound, later client-memory pointers would be taken as offsets into it,
  // which would break DrawIndexedArrays.
  opengl::GLBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void DrawIndexedBuffers(const TIndexedBuffers& buffers, std::int32_t indexCount) {
  TClientStates states{GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY};
  buffers.Vertex.Bind(GL_ARRAY_BUFFER);
  // A null pointer means offset 0 in the buffer bound at this moment, so each Bind must precede
  // its pointer call.
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  buffers.Normal.Bind(GL_ARRAY_BUFFER);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  buffers.Colors.Bind(GL_ARRAY_BUFFER);
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, nullptr);
  buffers.Index.Bind(GL_ELEMENT_ARRAY_BUFFER);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  opengl::GLBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ReleaseIndexedBuffers(const TIndexedBuffers& buffers) {
  buffers.Vertex.Release();
  buffers.Normal.Release();
  buffers.Colors.Release();
  buffers.Index.Release();
}

}  // namespace vrk::plot::renderers
