#pragma once
// TContourTetra draws the iso surfaces of a result through one tetrahedron:
// the surfaces at the lower boundary of every legend interval, or the one
// surface of the legend's iso value. The caller writes all four corners
// (GetDataPoint) before every call: the operations sort the corner slots by
// value in place and snap values to the levels. The display manager and the
// batched record are not owned and must outlive the object. A short
// interval table raises runtime::EIndexOutOfBounds; a tetrahedron with a
// non-finite corner value gives no surfaces.

#include <array>

#include "model/data_point.h"
#include "model/elem_side.h"
#include "plot/color_table.h"
#include "plot/plot_data.h"
#include "plot/plot_rec_batches.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

class TContourTetra {
 public:
  // "snappingTolerance": values closer than this to a level become the level.
  TContourTetra(TDisplayManager& displayManager, const plot::TColorManager& colorManager, double snappingTolerance);

  // Slot 0..3 (after a call, sorted by value); another index raises
  // runtime::EIndexOutOfBounds.
  model::TDataPoint& GetDataPoint(int index);

  // The surfaces of all legend boundaries, each in its interval's colour;
  // nothing for a tetrahedron with two corners at the same position.
  void GenerateContourFaces(const model::T3DElemSide* elementSide, plot::TPlotData* plotData);
  // The surface of the legend's iso value, in the colour of the interval
  // holding it (else the iso colour); no snapping, no degenerate test.
  void GenerateIsoFace(const model::T3DElemSide* elementSide, plot::TPlotData* plotData);

  plot::TPlotRecLayer Layer = plot::layerMain;
  bool Transparent = false;
  // Batched target; null sends the triangles to the plot data.
  plot::TPlotRecTris* PlotRecTris = nullptr;

 private:
  bool IsDegenerate() const;
  bool HasFiniteValues() const;
  void SnapValues(double level);
  void SortCorners();
  void AddIsoSurface(double level, plot::TColorValue color);

  TDisplayManager& FDisplayManager;
  const plot::TColorManager& FColorManager;
  double FSnappingTolerance;
  std::array<model::TDataPoint, 4> FDataPoint;
  plot::TPlotData* FPlotData = nullptr;
  const model::T3DElemSide* FElementSide = nullptr;
};

}  // namespace vrk::visualization
