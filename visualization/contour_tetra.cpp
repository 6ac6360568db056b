/*
 * Cuts a tetrahedron along surfaces of constant value, taking the value as linear along each edge.
 * Both entry points store the targets, put the corners in rising order and let AddIsoSurface
 * choose the cut edges by where the level falls among the four values. That choice depends on the
 * sorting, and the sorting on finite values, so the finiteness test comes first.
 */
#include "visualization/contour_tetra.h"

#include <cmath>
#include <utility>

#include "plot/checked_index.h"
#include "visualization/contour_edge.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;

TContourTetra::TContourTetra(TDisplayManager& displayManager, const plot::TColorManager& colorManager,
                             double snappingTolerance)
    : FDisplayManager(displayManager), FColorManager(colorManager), FSnappingTolerance(snappingTolerance) {}

model::TDataPoint& TContourTetra::GetDataPoint(int index) {
  return plot::CheckedAt(FDataPoint, index, "contour tetrahedron corner");
}

bool TContourTetra::IsDegenerate() const {
  for (std::size_t i = 0; i < FDataPoint.size(); ++i) {
    for (std::size_t j = i + 1; j < FDataPoint.size(); ++j) {
      // Position only: corners at one place make the element degenerate
      // whatever their values.
      if (FDataPoint[i].geometry::TVrkPoint::IsIdenticalTo(FDataPoint[j])) return true;
    }
  }
  return false;
}

bool TContourTetra::HasFiniteValues() const {
  for (const model::TDataPoint& p : FDataPoint) {
    if (!std::isfinite(p.Value)) return false;
  }
  return true;
}

// Afterwards the cut meets such a corner exactly instead of leaving a sliver beside it. The change
// stays in the corner for later levels.
void TContourTetra::SnapValues(double level) {
  for (model::TDataPoint& p : FDataPoint) {
    if (std::abs(p.Value - level) < FSnappingTolerance) p.Value = level;
  }
}

void TContourTetra::SortCorners() {
  auto w = [this](int slot) { return FDataPoint[static_cast<std::size_t>(slot)].Value; };
  auto swapSlots = [this](int a, int b) {
    std::swap(FDataPoint[static_cast<std::size_t>(a)], FDataPoint[static_cast<std::size_t>(b)]);
  };
  // A selection sort of at most three swaps, the smallest value going to slot 0 first. Values 4,
  // 2, 3, 1 swap slots 0 and 3 and are then in order.
  if (!(w(1) >= w(0) && w(2) >= w(0) && w(3) >= w(0))) {
    swapSlots(0, w(2) > w(1) && w(3) > w(1) ? 1 : w(3) > w(2) ? 2 : 3);
  }
  if (!(w(2) >= w(1) && w(3) >= w(1))) swapSlots(1, w(3) > w(2) ? 2 : 3);
  if (!(w(3) >= w(2))) swapSlots(2, 3);
}

void TContourTetra::AddIsoSurface(double level, plot::TColorValue color) {
  const model::TDataPoint& p0 = FDataPoint[0];
  const model::TDataPoint& p1 = FDataPoint[1];
  const model::TDataPoint& p2 = FDataPoint[2];
  const model::TDataPoint& p3 = FDataPoint[3];
  // The lowest value is included and the highest excluded. A face lying on the level between two
  // tetrahedra is thus drawn by the one above it only, and a tetrahedron of one constant value
  // draws nothing.
  if (level < p0.Value || level >= p3.Value) return;
  auto emit = [&](const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
    // The batched record takes precedence, and Layer and Transparent do not reach it.
    if (PlotRecTris != nullptr) {
      PlotRecTris->AddTri(a, b, c, color, FElementSide);
    } else if (FPlotData != nullptr) {
      FPlotData->AddTriangle(a, b, c, color, Layer, FElementSide, Transparent, true);
    }
  };
  // For values 0, 1, 2, 3, level 0.5 cuts the three edges at corner 0, level 1.5 cuts four edges,
  // and level 2.5 the three at corner 3.
  if (level < p1.Value) {
    emit(EdgePoint(p0, p1, level), EdgePoint(p0, p2, level), EdgePoint(p0, p3, level));
  } else if (level < p2.Value) {
    // The four cuts form a quadrilateral in the order 02, 03, 13, 12; the two triangles share its
    // diagonal from 03 to 12.
    const TVrkPointRec p03 = EdgePoint(p0, p3, level), p12 = EdgePoint(p1, p2, level);
    emit(EdgePoint(p0, p2, level), p03, p12);
    emit(p03, p12, EdgePoint(p1, p3, level));
  } else {
    emit(EdgePoint(p0, p3, level), EdgePoint(p1, p3, level), EdgePoint(p2, p3, level));
  }
}

void TContourTetra::GenerateContourFaces(const model::T3DElemSide* elementSide, plot::TPlotData* plotData) {
  if (IsDegenerate()) return;
  FPlotData = plotData;
  FElementSide = elementSide;
  const plot::TLegendData& legend = FDisplayManager.LegendData();
  const int count = legend.NumberIntervals();
  for (int i = 0; i < count; ++i) {
    // Read before the finiteness test, so a short table raises even for a tetrahedron that draws
    // nothing.
    const plot::TContourInterval& interval =
        plot::CheckedAt(legend.ContourIntervalArray(), i, "legend contour interval");
    // A surface through a non-finite corner has no place; none is drawn.
    if (!HasFiniteValues()) continue;
    SnapValues(interval.Low);
    SortCorners();
    AddIsoSurface(interval.Low, interval.Color);
  }
}

void TContourTetra::GenerateIsoFace(const model::T3DElemSide* elementSide, plot::TPlotData* plotData) {
  FPlotData = plotData;
  FElementSide = elementSide;
  if (!HasFiniteValues()) return;
  SortCorners();
  const plot::TLegendData& legend = FDisplayManager.LegendData();
  AddIsoSurface(legend.IsoValue(), legend.GetValueColor(legend.IsoValue(), legend.IsoColor()));
}

}  // namespace vrk::visualization
