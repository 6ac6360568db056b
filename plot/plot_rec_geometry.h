#pragma once
// Single geometry records: one piece of model geometry each (a triangle,
// an area text on a face, a line, a pipe, a disk). Each stands for one
// element side and is picked as itself.

#include "plot/plot_rec.h"

namespace vrk::plot {

// Which number the area-text renderers write on a face.
enum class TMaterialInfoText : std::uint8_t {
  mitNone,
  mitElement,
  mitCluster,
  mitClusterSubCluster,
  mitMaterial,
  mitChain,
  mitSide
};
enum class TAreaFormat : std::uint8_t { afArea, afTextOnly };
// Pen styles of lines and marks (drawn as stipples).
enum class TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

class TPlotRecTriangle : public TModelPlotRec {
 public:
  // P1, P2, P3 in drawing order; colour resolved to RGB, line width 0;
  // depth leading unless a transparent plate or interface face.
  TPlotRecTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, TColorValue color,
                   bool isTransparent, bool twoSided, const T3DElemSide* elemSide);

  void AddPoints(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3);
  // Also re-derives TwoSided from the new side's kind (the constructor does
  // not, so a triangle keeps the flag it was made with until then).
  void SetElemSide(const T3DElemSide* value) override;
  bool IsTwoSided() const override { return FIsTwoSided; }
  void DoExpandBoundingBox(TBox& box) const override;

  TMaterialInfoText MaterialInfoText() const { return FMaterialInfoText; }
  void SetMaterialInfoText(TMaterialInfoText value) { FMaterialInfoText = value; }
  TAreaFormat AreaFormat() const { return FAreaFormat; }
  void SetAreaFormat(TAreaFormat value) { FAreaFormat = value; }
  bool TwoSided() const { return FIsTwoSided; }
  void SetTwoSided(bool value) { FIsTwoSided = value; }
  const TVrkPointRec& P1() const { return FP1; }
  const TVrkPointRec& P2() const { return FP2; }
  const TVrkPointRec& P3() const { return FP3; }

 protected:
  TMaterialInfoText FMaterialInfoText = TMaterialInfoText::mitNone;
  TAreaFormat FAreaFormat = TAreaFormat::afArea;
  bool FIsTwoSided = false;
  TVrkPointRec FP1, FP2, FP3;
};

// An area text written on a triangular face.
class TPlotRecTriText : public TPlotRecTriangle {
 public:
  using TPlotRecTriangle::TPlotRecTriangle;
};

// The face of a selected item.
class TPlotRecTriangleSelected : public TPlotRecTriangle {
 public:
  using TPlotRecTriangle::TPlotRecTriangle;
};

// An area text on a quadrilateral face; P4 does not enter the bounding box.
class TPlotRecQuadText : public TPlotRecTriangle {
 public:
  TPlotRecQuadText(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& p4,
                   TColorValue color, bool isTransparent, bool twoSided, const T3DElemSide* elemSide);
  void AddPoints(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& p4);
  const TVrkPointRec& P4() const { return FP4; }

 private:
  TVrkPointRec FP4;
};

class TPlotRecLine : public TModelPlotRec {
 public:
  TPlotRecLine() = default;
  void SetLineProperties(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint, TPenStyle lineStyle);
  // True exactly when LineWidth is 0.
  bool IsLinear() const override { return FLineWidth == 0; }
  void DoExpandBoundingBox(TBox& box) const override;

  TPenStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TPenStyle value) { FLineStyle = value; }
  const TVrkPointRec& StartPoint() const { return FStartPoint; }
  const TVrkPointRec& EndPoint() const { return FEndPoint; }

 private:
  TPenStyle FLineStyle = TPenStyle::psSolid;
  TVrkPointRec FStartPoint, FEndPoint;
};

// A tube along a structure or cluster border; its thickness follows LineWidth.
class TPlotRecPipe : public TModelPlotRec {
 public:
  TPlotRecPipe(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint, TColorValue color, double lineWidth,
               const T3DElemSide* elemSide);
  void DoExpandBoundingBox(TBox& box) const override;
  const TVrkPointRec& StartPoint() const { return FStartPoint; }
  const TVrkPointRec& EndPoint() const { return FEndPoint; }

 protected:
  TVrkPointRec FStartPoint, FEndPoint;
};

// A pipe along a soft cluster's border, with one normal at each end.
class TPlotRecSoftClusterPipe : public TPlotRecPipe {
 public:
  TPlotRecSoftClusterPipe(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint, const TVrkPointRec& normal1,
                          const TVrkPointRec& normal2, TColorValue color, double lineWidth,
                          const T3DElemSide* elemSide);
  const TVrkPointRec& Normal1() const { return FNormal1; }
  const TVrkPointRec& Normal2() const { return FNormal2; }

 private:
  TVrkPointRec FNormal1, FNormal2;
};

class TPlotRecPipeSelected : public TPlotRecPipe {
 public:
  TPlotRecPipeSelected(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint, bool isTransparent,
                       TColorValue color, double lineWidth, const T3DElemSide* elemSide);
};

// A disk between its start and end point objects (3D) or a circle around
// its centre in the XY plane (2D, no normal).
class TPlotRecDisk : public TModelObjectPlotRec {
 public:
  TPlotRecDisk() = default;
  // With a normal N: start C - N R / 6, end C + N R / 6 (a disk R / 3
  // thick); without: the corners (C.X - R, C.Y - R, C.Z), (C.X + R, C.Y + R, C.Z).
  void SetDiskProperties(const TVrkPointRec& centerPoint, double radius, bool isFilled, const TVrkPoint* normal,
                         bool asSymbol);

  const TVrkPointRec& CenterPoint() const { return FCenterPoint; }
  double Radius() const { return FRadius; }
  void SetRadius(double value) { FRadius = value; }
  bool IsFilled() const { return FIsFilled; }
  void SetIsFilled(bool value) { FIsFilled = value; }
  bool AsSymbol() const { return FAsSymbol; }

 private:
  TVrkPointRec FCenterPoint;
  double FRadius = 1.0;
  bool FIsFilled = true;
  bool FAsSymbol = false;
};

class TPlotRecDiskSelected : public TPlotRecDisk {
 public:
  TPlotRecDiskSelected() = default;
};

}  // namespace vrk::plot
