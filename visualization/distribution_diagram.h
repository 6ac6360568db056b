#pragma once
// TDistributionDiagram draws a result along a line (a structure, a cut) as
// the area between the line and a curve offset from it, one segment between
// two base points per call: at a base point P with value v and direction d
// the value point is P + ScaleVector(v * d) of the display manager. Filled
// areas go into the triangle record (with the element side), lines into the
// line-piece record. Segments with a non-finite value draw nothing. The
// display manager, colour manager and both records are not owned and must
// outlive the object.

#include "geometry/point.h"
#include "model/elem_side.h"
#include "plot/color_table.h"
#include "plot/plot_rec_batches.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

// Both values are nonzero (beyond 1e-15) and of opposite sign.
bool HasSignChange(double a, double b);
// The point between A and B where the linear distribution a..b is zero.
geometry::TVrkPointRec GetZeroCrossing(const geometry::TVrkPointRec& pointA, const geometry::TVrkPointRec& pointB,
                                       double a, double b);

class TDistributionDiagram {
 public:
  TDistributionDiagram(const TDisplayManager& displayManager, const plot::TColorManager& colorManager,
                       plot::TPlotRecTris& tris, plot::TPlotRecLinePieces& lines);

  // Filled in the colour of the sign, with the outline.
  void DrawFilledDistributionSegment(const geometry::TVrkPointRec& pointA, const geometry::TVrkPointRec& pointB,
                                     const geometry::TVrkPointRec& dirA, const geometry::TVrkPointRec& dirB,
                                     double valueA, double valueB, const model::T3DElemSide* side);
  // Filled in the colour of the legend interval of the smaller value, with
  // the outline.
  void DrawBandedDistributionSegment(const geometry::TVrkPointRec& pointA, const geometry::TVrkPointRec& pointB,
                                     const geometry::TVrkPointRec& dirA, const geometry::TVrkPointRec& dirB,
                                     double valueA, double valueB, const model::T3DElemSide* side);
  // The value line only.
  void DrawOpenDistributionSegment(const geometry::TVrkPointRec& pointA, const geometry::TVrkPointRec& pointB,
                                   const geometry::TVrkPointRec& dirA, const geometry::TVrkPointRec& dirB,
                                   double valueA, double valueB);
  // The outline only, in the colour of the sign.
  void DrawDistributionOutline(const geometry::TVrkPointRec& pointA, const geometry::TVrkPointRec& pointB,
                               const geometry::TVrkPointRec& dirA, const geometry::TVrkPointRec& dirB, double valueA,
                               double valueB);
  // The band between two envelope curves, filled or as outline.
  void DrawFilledEnvelopeSegment(const geometry::TVrkPointRec& pointA, const geometry::TVrkPointRec& pointB,
                                 const geometry::TVrkPointRec& dirA, const geometry::TVrkPointRec& dirB, double firstA,
                                 double secondA, double firstB, double secondB, const model::T3DElemSide* side);
  void DrawEnvelopeSegmentOutline(const geometry::TVrkPointRec& pointA, const geometry::TVrkPointRec& pointB,
                                  const geometry::TVrkPointRec& dirA, const geometry::TVrkPointRec& dirB, double firstA,
                                  double secondA, double firstB, double secondB);

 private:
  enum class TPartKind { pkFilled, pkBanded, pkValueLine, pkOutline };
  struct TPart {
    geometry::TVrkPointRec A, B, DirA, DirB;
    double ValueA, ValueB;
  };
  void DrawSegment(const TPart& segment, TPartKind kind, const model::T3DElemSide* side);
  void DrawPart(const TPart& part, TPartKind kind, const model::T3DElemSide* side);
  void DrawOutline(const TPart& part, plot::TColorValue color);
  void DrawEnvelope(const TPart& part, double secondA, double secondB, const model::T3DElemSide* side, bool fill);
  geometry::TVrkPointRec ValuePoint(const geometry::TVrkPointRec& base, const geometry::TVrkPointRec& dir,
                                    double value) const;
  plot::TColorValue GetDistributionColor(double a, double b) const;

  const TDisplayManager& FDisplayManager;
  const plot::TColorManager& FColorManager;
  plot::TPlotRecTris& FTris;
  plot::TPlotRecLinePieces& FLines;
};

}  // namespace vrk::visualization
