#pragma once
// Renderers of tubes (TPlotRecPipe and its selected and soft-cluster
// forms), one class per hardware level: GLU cylinders in immediate mode
// (1), display lists around them (2), an own tessellation in client arrays
// (3), display lists around those (4) and buffer objects (5 and 6). The
// radius is SymbolDrawFactor x 0.1 x LineWidth, so a 2D pipe keeps its
// width on screen (the 2D classes are zoom dependent).
//
// Records are not owned. OpenGL objects are freed by Clear, ClearSelection
// and the destructors, with the scene renderer's context current.

#include <cstdint>
#include <vector>

#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/renderers/gl_holders.h"
#include "plot/renderers/listed_levels.h"

namespace vrk::plot::renderers {

using opengl::TPlotRecOpenGlRenderer;

class TPlotRecPipeRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderNormal() override;
  void RenderQuick() override { TPlotRecPipeRenderer1::RenderNormal(); }
  void RenderExport() override { TPlotRecPipeRenderer1::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  bool IsZoomDepenant() const override { return !FIs3D; }
  // A pipe whose side code equals the first pipe's.
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

  double PipeRadius(const TPlotRec& pipe) const { return FSymbolDrawFactor * 0.1 * pipe.LineWidth(); }

 protected:
  const TPlotRecPipe& Pipe(std::size_t index) const { return static_cast<const TPlotRecPipe&>(*FPlotRecList[index]); }
  // The GLU tube with end style 1 (flat) or 2 (rounded).
  void DrawGluPipe(const TPlotRecPipe& pipe, int endStyle) const;
  int ViewEndStyle() const { return FIs3D ? 2 : 1; }
};

class TPlotRecPipeRenderer2 : public TListedLevel<TPlotRecPipeRenderer1> {
 public:
  using TListedLevel::TListedLevel;
  void RenderQuick() override;
  void RenderExport() override { TPlotRecPipeRenderer1::RenderNormal(); }
  void Clear() override;

 protected:
  TDisplayList FCallListQuick;
};

class TPlotRecPipeRenderer3 : public TPlotRecPipeRenderer1 {
 public:
  using TPlotRecPipeRenderer1::TPlotRecPipeRenderer1;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { TPlotRecPipeRenderer1::RenderNormal(); }
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;
  // A pipe whose side code and colour equal the first pipe's.
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;

  // Tessellates every pipe once (nothing while FCount is not 0).
  void BuildPipeGeometry();
  // Pipe "start"-"end" into the arrays from float "offset": 12 n triangle
  // vertices, the side then the start and end caps (low cones 0.2 r high,
  // flat for end style 1). A pipe shorter than 1e-5 writes nothing.
  void TessellatePipe(std::size_t offset, const TVrkPointRec& start, const TVrkPointRec& end, double radius,
                      int endStyle);
  // One picking colour per pipe, written for each of its vertices.
  virtual void BuildSelectColors();

  const std::vector<float>& Vectors() const { return FVectors; }
  const std::vector<float>& Normals() const { return FNormals; }
  const std::vector<std::uint8_t>& SelectColors() const { return FSelectColors; }
  int CircleSize() const { return FCircleSize; }
  int Count() const { return FCount; }

 protected:
  int VertexCount() const { return CheckedSize(12LL * FCircleSize, FCount, "pipe vertices"); }

  std::vector<float> FVectors;
  std::vector<float> FNormals;
  std::vector<std::uint8_t> FSelectColors;
  int FCircleSize = 0;
  int FCount = 0;
};

class TPlotRecPipeRenderer4 : public TListedLevel<TPlotRecPipeRenderer3> {
 public:
  using TListedLevel::TListedLevel;
};

class TPlotRecPipeRenderer5 : public TPlotRecPipeRenderer3 {
 public:
  using TPlotRecPipeRenderer3::TPlotRecPipeRenderer3;
  void RenderNormal() override;
  void RenderSelect(bool firstTime) override;
  void Clear() override;
  void ClearSelection() override;
  void BuildSelectColors() override;
  // BuildPipeGeometry, then loads vertices and normals once.
  void BuildPipeBuffers();

 protected:
  TBufferObject FVBOVertex, FVBONormal;
  TBufferObject FVBOSelectVertex, FVBOSelectColors;
};

// The highlighted tube of a selection: drawn only in the normal pass,
// pulled in front of the ordinary pipe by a negative polygon offset.
class TPlotRecSelectedPipeRenderer1 : public TPlotRecPipeRenderer1 {
 public:
  using TPlotRecPipeRenderer1::TPlotRecPipeRenderer1;
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override {}
  void RenderSelect(bool) override {}
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
};

// Border edges of a soft cluster: a pipe is drawn only while one of its two
// faces turns towards the camera and the other away (a silhouette edge).
class TPlotRecSoftClusterPipeRenderer1 : public TPlotRecOpenGlRenderer {
 public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  void RenderNormal() override;
  void RenderQuick() override { TPlotRecSoftClusterPipeRenderer1::RenderNormal(); }
  void RenderExport() override { TPlotRecSoftClusterPipeRenderer1::RenderNormal(); }
  void RenderSelect(bool) override {}
  bool IsZoomDepenant() const override { return !FIs3D; }
  bool AcceptPlotRec(const TPlotRec& plotRec) const override;
  // Whether the edge between faces of normals "n1" and "n2" is a silhouette
  // seen from direction "toCamera".
  static bool IsSilhouette(const TVrkPointRec& toCamera, const TVrkPointRec& n1, const TVrkPointRec& n2);
};

}  // namespace vrk::plot::renderers
