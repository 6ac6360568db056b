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

// Level 3 of the glyph families: the indexed arrays built by the family's
// PrepareArrays once and drawn from client memory (the current colour red,
// replaced by the colour array) until Clear.
template <class TBase>
class TIndexedArraysLevel : public TBase {
 public:
  using TBase::TBase;
  void RenderNormal() override {
    if (this->FPlotRecList.empty()) return;
    PrepareArrays();
    glColor3ub(255, 0, 0);
    DrawIndexedArrays(Arrays(), FIndexCount);
  }
  void Clear() override {
    TBase::Clear();
    FIndexCount = 0;
    FVectors.clear();
    FNormals.clear();
    FColours.clear();
    FIndeces.clear();
  }
  // Builds the arrays when none are built and records are held.
  virtual void PrepareArrays() = 0;

  // A closed grid of "segments" around and "rings" rows with its two poles
  // (rings - 2 bands of quads and two caps).
  static int VertexCountPerGlyph(int segments, int rings) { return segments * (rings - 1) + 2; }
  static int IndexCountPerGlyph(int segments, int rings) { return 6 * segments * (rings - 1); }

  const std::vector<float>& Vectors() const { return FVectors; }
  const std::vector<float>& Normals() const { return FNormals; }
  const std::vector<std::uint8_t>& Colours() const { return FColours; }
  const std::vector<std::int32_t>& Indeces() const { return FIndeces; }
  std::int32_t IndexCount() const { return FIndexCount; }

 protected:
  TIndexedArrays Arrays() { return {FVectors, FNormals, FColours, FIndeces}; }

  std::vector<float> FVectors;
  std::vector<float> FNormals;
  std::vector<std::uint8_t> FColours;
  std::vector<std::int32_t> FIndeces;
  std::int32_t FIndexCount = 0;
};

// Level 5: the level-3 arrays loaded once into four buffer objects.
template <class TBase>
class TIndexedBuffersLevel : public TBase {
 public:
  using TBase::TBase;
  void PrepareArrays() override {
    TBase::PrepareArrays();
    if (this->FIndexCount != 0) UploadIndexedBuffers(this->Arrays(), Buffers());
  }
  void RenderNormal() override {
    if (this->FPlotRecList.empty()) return;
    PrepareArrays();
    glColor3ub(255, 0, 0);
    DrawIndexedBuffers(Buffers(), this->FIndexCount);
  }
  void Clear() override {
    TBase::Clear();
    ReleaseIndexedBuffers(Buffers());
  }

 protected:
  TIndexedBuffers Buffers() { return {FVBOVertex, FVBONormal, FVBOColors, FVBOIndex}; }

  TBufferObject FVBOVertex, FVBONormal, FVBOColors, FVBOIndex;
};

}  // namespace vrk::plot::renderers
