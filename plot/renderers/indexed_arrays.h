#pragma once
// Indexed triangle arrays of the glyph families: positions and normals as
// 32-bit floats, colours as red, green, blue bytes, 32-bit indices; drawn
// from client memory (level 3) or from four buffer objects (level 5).
// A context must be current for every call.

#include <cstdint>
#include <vector>

#include "plot/renderers/gl_holders.h"

namespace vrk::plot::renderers {

struct TIndexedArrays {
  std::vector<float>& Vectors;
  std::vector<float>& Normals;
  std::vector<std::uint8_t>& Colours;
  std::vector<std::int32_t>& Indices;
};

// Draws "indexCount" indices from client memory, the three arrays enabled
// for the call only.
void DrawIndexedArrays(const TIndexedArrays& arrays, std::int32_t indexCount);

struct TIndexedBuffers {
  TBufferObject& Vertex;
  TBufferObject& Normal;
  TBufferObject& Colors;
  TBufferObject& Index;
};

// Loads the arrays once (nothing while the vertex buffer exists) and
// unbinds both targets.
void UploadIndexedBuffers(const TIndexedArrays& arrays, const TIndexedBuffers& buffers);
void DrawIndexedBuffers(const TIndexedBuffers& buffers, std::int32_t indexCount);
void ReleaseIndexedBuffers(const TIndexedBuffers& buffers);

}  // namespace vrk::plot::renderers
