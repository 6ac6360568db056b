#pragma once
// Renderers of stress-point collections (TPlotRecStressPointCollection):
// every stress point of a view as the small mark of the symbol renderers
// (an octahedron, a four-faced pyramid at levels 1 and 2 in 2D), with its
// number when asked, each pickable on its own. One class per hardware
// level: immediate mode (1), display lists (2), the collection's arrays
// drawn face by face (3), display lists around those (4), buffer objects
// (5) and buffer objects through shaders that follow the 2D zoom without a
// rebuild (6). Every collection gets a renderer of its own.
//
// Records are not owned. Lists, buffers and programs are freed by Clear,
// ClearSelection and the destructors with the scene renderer's context
// current.

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_collections.h"
#include "plot/renderers/gl_holders.h"
#include "plot/renderers/listed_levels.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

class TPlotRecStressPointCollectionRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  bool IsZoomDepenant() const override { return !FIs3D; }
  bool AcceptPlotRec(const TPlotRec&) const override { return false; }

  // The mark with h = 0.5 x SymbolDrawFactor.
  void DrawSymbol(const TPlotRecSymbolStressPoint& symbol) const;
  // The number above the mark; nothing without its stress point.
  void DrawLabel(const TPlotRecSymbolStressPoint& symbol) const;
  virtual void DrawLabels();
  virtual void DrawSymbols();

 protected:
  TPlotRecStressPointCollection& Collection(std::size_t index) const {
    return static_cast<TPlotRecStressPointCollection&>(*FPlotRecList[index]);
  }
};

class TPlotRecStressPointCollectionRenderer2 : public TPlotRecStressPointCollectionRenderer1 {
 public:
  using TPlotRecStressPointCollectionRenderer1::TPlotRecStressPointCollectionRenderer1;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  TDisplayList FCallListNodes, FCallListText, FCallListSelect;
};

class TPlotRecStressPointCollectionRenderer3 : public TPlotRecStressPointCollectionRenderer1 {
 public:
  using TPlotRecStressPointCollectionRenderer1::TPlotRecStressPointCollectionRenderer1;
  void RenderNormal() override;
  void RenderExport() override { TPlotRecStressPointCollectionRenderer3::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void DrawLabels() override;
  void DrawSymbols() override;

 protected:
  // Has the collection build its arrays at the current draw factor once.
  void PrepareCollection(TPlotRecStressPointCollection& collection);
  // The eight face draws from the bound or client positions and colours.
  static void DrawFaces(const TPlotRecStressPointCollection& collection);

  bool FListPrepared = false;
  TDisplayList FCallListText;
};

class TPlotRecStressPointCollectionRenderer4 : public TListedLevel<TPlotRecStressPointCollectionRenderer3> {
 public:
  using TListedLevel::TListedLevel;
  // The marks from the list, the labels from their own list.
  void RenderNormal() override;
};

class TPlotRecStressPointCollectionRenderer5 : public TPlotRecStressPointCollectionRenderer3 {
 public:
  using TPlotRecStressPointCollectionRenderer3::TPlotRecStressPointCollectionRenderer3;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;
  // The normal-pass buffers, made once.
  virtual void Setup();
  // The picking colours and picking buffers, made once until
  // ClearSelection.
  virtual void SetupSelect();

 protected:
  bool HasStressPoints() const { return !FPlotRecList.empty() && Collection(0).Count() > 0; }
  void DrawBuffers(const TBufferObject& vertices, const TBufferObject& colours, const TBufferObject& textures);

  TBufferObject FVBOVertex, FVBOColors, FVBOTextures;
  TBufferObject FVBOSelectVertex, FVBOSelectColors, FVBOSelectTextures;
};

class TPlotRecStressPointCollectionRenderer6 : public TPlotRecStressPointCollectionRenderer5 {
 public:
  using TPlotRecStressPointCollectionRenderer5::TPlotRecStressPointCollectionRenderer5;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;
  bool IsZoomDepenant() const override { return false; }
  void Setup() override;
  void SetupSelect() override;

 protected:
  // The unit directions of each stress point's six vertices, which the 2D
  // shader moves them along.
  void UploadDirections(TBufferObject& buffer) const;
  float ZoomScale() const;

  TShaderProgram FNormalShaderHandle, FSelectShaderHandle;
};

}  // namespace vrk::plot::renderers
