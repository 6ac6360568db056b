#pragma once
// Renderers of node collections (TPlotRecNodeCollection): a whole mesh's
// nodes drawn as small shaded spheres, optionally numbered, and picked one
// node at a time. One class per hardware level: 1 a quadric sphere per node
// in immediate mode, 2 display lists around it, 3 the collection's sphere
// arrays as client arrays (one indexed draw), 4 display lists around
// those, 5 buffer objects, 6 buffer objects through GLSL programs (which in
// 2D grow the spheres with the zoom instead of rebuilding them).
//
// Every collection has its own renderer. Nothing is drawn in the quick
// pass. Levels 1 to 5 are zoom-dependent in 2D. Prepared arrays, lists,
// buffers and programs live until Clear; picking data until
// ClearSelection. The point-sprite collections of 2D views are drawn by
// the subclasses in point_sprite_renderers.h.

#include <GL/gl.h>

#include <optional>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_collections.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// Sphere slices and stacks of the prepared arrays for a quadric precision
// (round to nearest, ties to even).
int NodeSphereSlices(int precision);
int NodeSphereStacks(int precision);
// The index buffer is used only above this recommended index count.
inline constexpr int kIndexBufferThreshold = 100000;

class TPlotRecNodeCollectionRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec&) const override { return false; }
  bool IsZoomDepenant() const override { return !FIs3D; }
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override;
  void RenderSelect(bool firstTime) override;

 protected:
  virtual void DrawSymbol(const TPlotRecSymbolNode& node);
  virtual void DrawSymbols();
  // The numbers of every node that asks for one; a node symbol without a
  // node (or with a number of 0 or less) has no label.
  void DrawLabels();
  void DrawLabel(const TPlotRecSymbolNode& node);
  TPlotRecNodeCollection& Collection(std::size_t index) const {
    return static_cast<TPlotRecNodeCollection&>(*FPlotRecList[index]);
  }
  // The first collection when it holds nodes, else null.
  TPlotRecNodeCollection* FirstWithNodes() const;
};

class TPlotRecNodeCollectionRenderer2 : public TPlotRecNodeCollectionRenderer1 {
 public:
  using TPlotRecNodeCollectionRenderer1::TPlotRecNodeCollectionRenderer1;
  ~TPlotRecNodeCollectionRenderer2() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNodes = 0;
  GLuint FCallListText = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecNodeCollectionRenderer3 : public TPlotRecNodeCollectionRenderer1 {
 public:
  using TPlotRecNodeCollectionRenderer1::TPlotRecNodeCollectionRenderer1;
  ~TPlotRecNodeCollectionRenderer3() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;

 protected:
  // Prepares the collection's spheres at the current draw factor when
  // they are missing.
  void PrepareCollection(TPlotRecNodeCollection& collection) const;
  // Enters the collection in the picking table and colours its nodes.
  void PreparePicking(TPlotRecNodeCollection& collection);
  void DrawArrays();
  void CallLabelList();

  GLuint FCallListText = 0;
  // Whether the collections carry picking colours of this renderer.
  bool FPickingPrepared = false;
};

class TPlotRecNodeCollectionRenderer4 : public TPlotRecNodeCollectionRenderer3 {
 public:
  using TPlotRecNodeCollectionRenderer3::TPlotRecNodeCollectionRenderer3;
  ~TPlotRecNodeCollectionRenderer4() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecNodeCollectionRenderer5 : public TPlotRecNodeCollectionRenderer3 {
 public:
  using TPlotRecNodeCollectionRenderer3::TPlotRecNodeCollectionRenderer3;
  ~TPlotRecNodeCollectionRenderer5() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

  // The driver's recommended maximum index count (the probed value unless
  // set here); above 100000 the indices go into a buffer object.
  int MaxIndices() const;
  void SetMaxIndices(std::optional<int> value) { FMaxIndicesOverride = value; }
  bool UsesIndexBuffer() const { return FVBOIndex != 0 || FVBOSelectIndex != 0; }

 protected:
  virtual void Setup();
  void SetupSelect();
  // Draws the first collection from the given buffers.
  void DrawFrom(GLuint vertex, GLuint normal, GLuint colours, GLuint index);
  void DrawBuffers();

  GLuint FVBOVertex = 0;
  GLuint FVBONormal = 0;
  GLuint FVBOColors = 0;
  GLuint FVBOIndex = 0;
  GLuint FVBOSelectVertex = 0;
  GLuint FVBOSelectNormal = 0;
  GLuint FVBOSelectIndex = 0;
  GLuint FVBOSelectColors = 0;
  std::optional<int> FMaxIndicesOverride;
};

class TPlotRecNodeCollectionRenderer6 : public TPlotRecNodeCollectionRenderer5 {
 public:
  using TPlotRecNodeCollectionRenderer5::TPlotRecNodeCollectionRenderer5;
  ~TPlotRecNodeCollectionRenderer6() override;
  bool IsZoomDepenant() const override { return false; }
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  // Makes the program current with its "scale" uniform.
  void UseWithScale(GLuint program);

  GLuint FNormalShaderHandle = 0;
  GLuint FSelectShaderHandle = 0;
};

// The level-6 shader texts (GLSL without a version line).
const std::string& NodeLitVertexShader();
const std::string& NodeScaledVertexShader();
const std::string& NodePhongFragmentShader();
const std::string& NodeFlatFragmentShader();

}  // namespace vrk::plot::renderers
