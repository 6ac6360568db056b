#pragma once
// What the quad- and triangle-text renderers share: the number written on
// a face (FaceText), the up axis of a face (NearestAxis), the layout of a
// text as textured character quads in the face's plane (PlaceFaceText),
// the immediate-mode renderer base that owns the digit font texture, and
// the level mixins that draw the same quads from client arrays, buffer
// objects or a display list.
//
// Records are not owned. The font texture lives until the renderer is
// destroyed; arrays, lists and buffers until Clear.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>

#include "plot/opengl/gl_texture.h"
#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/renderers/gl_holders.h"
#include "plot/renderers/listed_levels.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// The number a face shows for its MaterialInfoText and side code; empty
// when there is none. A number the element lacks (negative) shows nothing:
// the digit texture has no minus and would print its digits as a number.
std::string FaceText(const TPlotRecTriangle& face);

// The coordinate axis (always positive) whose line lies closest in angle
// to "n", and that angle; ties keep the earlier of Z, Y, X.
TVrkPointRec NearestAxis(const TVrkPointRec& n, double& angle);

// One character: four corners (top right, top left, bottom left, bottom
// right), their texture coordinates and the normal all four carry.
struct TCharQuad {
  std::array<TVrkPointRec, 4> Corners;
  std::array<float, 8> TexCoords{};
  TVrkPointRec Normal;
};
using TCharQuadSink = std::function<void(const TCharQuad&)>;

// Lays "text" out upright in the plane of normal "n" around "centre" so
// that its box's diagonal is 2 "room", but never taller than "fontSize" x
// the font's CharHeight; "#" starts a second line half a line lower.
void PlaceFaceText(const TVrkPointRec& n, const TVrkPointRec& centre, double room, const std::string& text,
                   const opengl::TGLLuminanceFontTexture& font, int sideCode, double fontSize,
                   const TCharQuadSink& sink);

class TFaceTextRenderer : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderQuick() override {}
  void RenderNormal() override { RenderImmediate(); }
  void RenderExport() override { RenderImmediate(); }
  void RenderSelect(bool) override {}

  // Creates the digit font texture on first use.
  void InitTextures();
  opengl::TGLLuminanceFontTexture& FontTexture() const;
  // The summed lengths of every record's text.
  int CountCharacters() const;
  bool AnyTwoSided() const;
  // Every character quad of every record in list order (a two-sided record
  // again on its back); needs InitTextures.
  void ForEachQuad(const TCharQuadSink& sink) const;

 protected:
  // The quads of one record, its corners reversed for the back side.
  virtual void PlaceRecord(const TPlotRecTriangle& face, const std::string& text, bool reversed,
                           const TCharQuadSink& sink) const = 0;
  void RenderImmediate();
  // Blending off, culling on, the font texture enabled, colour black.
  void BeginTextState();

  std::unique_ptr<opengl::TGLTextureList> FTextures;
};

// Level 3: the quads in client arrays, built once until Clear.
template <class TBase>
class TFaceTextArrays : public TBase {
 public:
  using TBase::TBase;
  void RenderNormal() override {
    this->InitTextures();
    this->BeginTextState();
    PrepareArrays();
    DrawQuads();
    this->FontTexture().Disable();
  }
  void Clear() override {
    TBase::Clear();
    FCount = 0;
    FVectors.clear();
    FNormals.clear();
    FCoords.clear();
  }
  // Nothing while quads are built.
  virtual void PrepareArrays() {
    if (FCount != 0) return;
    this->InitTextures();
    const int n = CheckedSize(this->CountCharacters(), this->AnyTwoSided() ? 2 : 1, "text quads");
    FVectors.assign(static_cast<std::size_t>(CheckedSize(12, n, "text quads")), 0.0f);
    FNormals.assign(FVectors.size(), 0.0f);
    FCoords.assign(static_cast<std::size_t>(CheckedSize(8, n, "text quads")), 0.0f);
    this->ForEachQuad([this](const TCharQuad& q) {
      for (int k = 0; k < 4; ++k) {
        const std::size_t at = 12 * static_cast<std::size_t>(FCount) + 3 * k;
        FVectors[at] = static_cast<float>(q.Corners[k].X);
        FVectors[at + 1] = static_cast<float>(q.Corners[k].Y);
        FVectors[at + 2] = static_cast<float>(q.Corners[k].Z);
        FNormals[at] = static_cast<float>(q.Normal.X);
        FNormals[at + 1] = static_cast<float>(q.Normal.Y);
        FNormals[at + 2] = static_cast<float>(q.Normal.Z);
      }
      for (int k = 0; k < 8; ++k) FCoords[8 * static_cast<std::size_t>(FCount) + k] = q.TexCoords[k];
      ++FCount;
    });
  }
  int Count() const { return FCount; }
  const std::vector<float>& Vectors() const { return FVectors; }
  const std::vector<float>& Normals() const { return FNormals; }
  const std::vector<float>& Coords() const { return FCoords; }

 protected:
  virtual void DrawQuads() {
    TClientStates states{GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY};
    glVertexPointer(3, GL_FLOAT, 0, FVectors.data());
    glNormalPointer(GL_FLOAT, 0, FNormals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, FCoords.data());
    glDrawArrays(GL_QUADS, 0, 4 * FCount);
  }

  int FCount = 0;
  std::vector<float> FVectors;
  std::vector<float> FNormals;
  std::vector<float> FCoords;
};

// Level 5: the level-3 quads in buffer objects, loaded once until Clear.
template <class TBase>
class TFaceTextBuffers : public TBase {
 public:
  using TBase::TBase;
  void PrepareArrays() override {
    TBase::PrepareArrays();
    if (FVBOVertex.Name() != 0 || this->FCount == 0) return;
    FVBOVertex.Upload(GL_ARRAY_BUFFER, this->FVectors.data(), 48 * static_cast<std::size_t>(this->FCount));
    FVBONormal.Upload(GL_ARRAY_BUFFER, this->FNormals.data(), 48 * static_cast<std::size_t>(this->FCount));
    FVBOCoords.Upload(GL_ARRAY_BUFFER, this->FCoords.data(), 32 * static_cast<std::size_t>(this->FCount));
    opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  void Clear() override {
    TBase::Clear();
    FVBOVertex.Release();
    FVBONormal.Release();
    FVBOCoords.Release();
  }

 protected:
  void DrawQuads() override {
    if (this->FCount == 0) return;
    TClientStates states{GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY};
    FVBOVertex.Bind(GL_ARRAY_BUFFER);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    FVBONormal.Bind(GL_ARRAY_BUFFER);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    FVBOCoords.Bind(GL_ARRAY_BUFFER);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_QUADS, 0, 4 * this->FCount);
    opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  TBufferObject FVBOVertex, FVBONormal, FVBOCoords;
};

}  // namespace vrk::plot::renderers
