#pragma once
// Renderers of disc records (TPlotRecDisk) and their selected form: in 3D
// a solid coin between the record's start and end points with radius
// 0.5 x the record's radius x the symbol draw factor; in 2D an outline
// around the centre (a symbol-sized circle, or a world-sized one whose
// segment count grows as the view is zoomed in). Selected discs are drawn
// with polygon offset -1 in the normal pass only and never picked. Every
// disc has a renderer of its own; in 2D they are zoom-dependent. Also the
// sphere renderer of sample-point markers (normal pass only).

#include <GL/gl.h>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_geometry.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

// The most segments a 2D outline gets.
inline constexpr int kMaxOutlineSegments = 4096;
// Segments of a 2D outline with base count "m": m for a symbol-sized
// circle, else m x max(1, round(1 / drawFactor)) (halves to even), at most
// kMaxOutlineSegments; a draw factor of 0 or less gives the most.
int DiskOutlineSegments(int m, bool asSymbol, double drawFactor);

// A solid coin of a disc record (both 3D disc classes share it).
class TDiskCoinRenderer : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool IsZoomDepenant() const override { return !FIs3D; }

 protected:
  void DrawCoin(const TPlotRecDisk& disk) const;
  TPlotRecDisk& Disk(std::size_t index) const { return static_cast<TPlotRecDisk&>(*FPlotRecList[index]); }
  void DrawAllCoins();
};

class TPlotRecDiskRenderer1 : public TDiskCoinRenderer {
 public:
  using TDiskCoinRenderer::TDiskCoinRenderer;
  void RenderQuick() override { RenderNormal(); }
  void RenderNormal() override { DrawAllCoins(); }
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool firstTime) override;
};

class TPlotRecDiskRenderer2 : public TPlotRecDiskRenderer1 {
 public:
  using TPlotRecDiskRenderer1::TPlotRecDiskRenderer1;
  ~TPlotRecDiskRenderer2() override;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;

 protected:
  GLuint FCallListNormal = 0;
  GLuint FCallListSelect = 0;
};

class TPlotRecSelectedDiskRenderer1 : public TDiskCoinRenderer {
 public:
  using TDiskCoinRenderer::TDiskCoinRenderer;
  void RenderNormal() override;
};

// A 2D outline of a disc record.
class TDiskOutlineRenderer : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool IsZoomDepenant() const override { return !FIs3D; }

 protected:
  void DrawCircleOutline(const TPlotRecDisk& disk, int m) const;
  void DrawAllOutlines(int m);
  TPlotRecDisk& Disk(std::size_t index) const { return static_cast<TPlotRecDisk&>(*FPlotRecList[index]); }
};

class TPlotRecDiskRenderer12D : public TDiskOutlineRenderer {
 public:
  using TDiskOutlineRenderer::TDiskOutlineRenderer;
  void RenderQuick() override { RenderNormal(); }
  void RenderNormal() override { DrawAllOutlines(20); }
  void RenderExport() override { DrawAllOutlines(50); }
  void RenderSelect(bool firstTime) override;
};

class TPlotRecSelectedDiskRenderer12D : public TDiskOutlineRenderer {
 public:
  using TDiskOutlineRenderer::TDiskOutlineRenderer;
  void RenderNormal() override;
};

// Spheres (TPlotRecSphere): every sphere of a layer in one renderer, drawn
// in the normal pass only (not quick, not exported, not picked); a radius
// in symbol units when the record uses the symbol size.
class TPlotRecSphereRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  void RenderNormal() override;
};

}  // namespace vrk::plot::renderers
