#pragma once
// Renderers of point-sprite node collections (TPlotRecNodeCollectionPoint
// Sprite): the nodes of 2D views as flat dots, squares in the plane z = 0
// textured with a white disc and tinted in each node's colour, with the
// node labels and single-node picking of the sphere collections. One class
// per hardware level: 1 immediate mode, 2 display lists around it, 3 the
// collection's quad arrays, 4 display lists around those, 5 buffer
// objects; level 6 takes the level-5 path (the sphere shaders have no use
// for a flat textured quad).
//
// The disc textures are made on first use and released by Clear (from
// level 3) or when the renderer goes (level 2 keeps them over Clear).

#include <GL/gl.h>

#include "plot/renderers/node_collection_renderers.h"

namespace vrk::plot::renderers {

// The disc texture: 256 x 256 texels, opaque white where
// (128 - column)^2 + (128 - row)^2 <= 16384, transparent black elsewhere.
inline constexpr int kDiscTextureSize = 256;
bool DiscTexelIsOpaque(int column, int row);

class TPlotRecNodeCollectionRendererPointSprite1 : public TPlotRecNodeCollectionRenderer1 {
 public:
  using TPlotRecNodeCollectionRenderer1::TPlotRecNodeCollectionRenderer1;
  ~TPlotRecNodeCollectionRendererPointSprite1() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;

 protected:
  void DrawSymbol(const TPlotRecSymbolNode& node) override;
  void DrawSymbols() override;
  // Makes the texture when its name is 0.
  static void MakeDiscTexture(GLuint& texture);
  void DeleteTextures();

  GLuint FSymbolTextureID = 0;
  GLuint FSelectionMaskTextureID = 0;
};

class TPlotRecNodeCollectionRendererPointSprite2 : public TPlotRecNodeCollectionRendererPointSprite1 {
 public:
  using TPlotRecNodeCollectionRendererPointSprite1::TPlotRecNodeCollectionRendererPointSprite1;
  ~TPlotRecNodeCollectionRendererPointSprite2() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  // Keeps the textures.
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNodes = 0;
  GLuint FCallListText = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecNodeCollectionRendererPointSprite3 : public TPlotRecNodeCollectionRendererPointSprite1 {
 public:
  using TPlotRecNodeCollectionRendererPointSprite1::TPlotRecNodeCollectionRendererPointSprite1;
  ~TPlotRecNodeCollectionRendererPointSprite3() override;
  void RenderQuick() override {}
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;

 protected:
  void PrepareCollection(TPlotRecNodeCollection& collection) const;
  void PreparePicking(TPlotRecNodeCollection& collection);
  void DrawArrays();
  void CallLabelList();

  GLuint FCallListText = 0;
  bool FPickingPrepared = false;
};

class TPlotRecNodeCollectionRendererPointSprite4 : public TPlotRecNodeCollectionRendererPointSprite3 {
 public:
  using TPlotRecNodeCollectionRendererPointSprite3::TPlotRecNodeCollectionRendererPointSprite3;
  ~TPlotRecNodeCollectionRendererPointSprite4() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecNodeCollectionRendererPointSprite5 : public TPlotRecNodeCollectionRendererPointSprite3 {
 public:
  using TPlotRecNodeCollectionRendererPointSprite3::TPlotRecNodeCollectionRendererPointSprite3;
  ~TPlotRecNodeCollectionRendererPointSprite5() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  virtual void Setup();
  void SetupSelect();
  void DrawFrom(GLuint vertex, GLuint texCoord, GLuint colours);

  GLuint FVBOVertex = 0;
  GLuint FVBOTexCoord = 0;
  GLuint FVBOColors = 0;
  GLuint FVBOSelectVertex = 0;
  GLuint FVBOSelectTexCoord = 0;
  GLuint FVBOSelectColors = 0;
};

class TPlotRecNodeCollectionRendererPointSprite6 : public TPlotRecNodeCollectionRendererPointSprite5 {
 public:
  using TPlotRecNodeCollectionRendererPointSprite5::TPlotRecNodeCollectionRendererPointSprite5;
};

}  // namespace vrk::plot::renderers
