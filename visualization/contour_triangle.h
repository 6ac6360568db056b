#pragma once
// TContourTriangle turns one triangle with a result value at each corner
// into contour output: filled bands per legend interval, level lines at the
// interval boundaries (in one colour or the interval colours), the iso line
// of one value, and texture-mapped faces. One object serves all faces of a
// visualization: the caller writes the three corners (GetDataPoint), sets
// the targets and calls a generating operation per face.
//
// Every emitted triangle keeps the winding of corners 0, 1, 2 in their
// stored order, reversed when InvertNormal is set. Levels, colours and the
// iso value come from the display manager's legend, which must hold at
// least one interval: an empty or short interval table raises
// runtime::EIndexOutOfBounds from the generating operation. The display
// manager, colour manager and batched records are not owned and must
// outlive the object; generating operations snap the stored corner values
// to legend boundaries within a small tolerance.

#include <array>
#include <vector>

#include "geometry/point.h"
#include "model/data_point.h"
#include "model/elem_side.h"
#include "plot/color_table.h"
#include "plot/plot_data.h"
#include "plot/plot_rec_batches.h"
#include "runtime/method.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

// A level line was emitted: its end points, the unit normal of the triangle
// (corners 0, 1, 2 in stored order) and the index of the interval whose
// lower boundary it marks.
using TCheckScanLine =
    runtime::TMethod<const geometry::TVrkPointRec&, const geometry::TVrkPointRec&, const geometry::TVrkPointRec&, int>;

class TContourTriangle {
 public:
  TContourTriangle(TDisplayManager& displayManager, const plot::TColorManager& colorManager);

  // Corner 0..2; another index raises runtime::EIndexOutOfBounds.
  model::TDataPoint& GetDataPoint(int index);

  // Takes a copy of the legend's intervals and snapping tolerance for all
  // faces that follow, as a pass over a surface does: the table is then
  // checked once instead of at every face. The iso value is still read
  // from the legend. An empty or short table still raises from the
  // generating operations.
  void KeepLevels();

  // The filled bands of the legend intervals; with ShowSoil and the
  // "Materials" geometry flag, what lies outside the legend range is painted
  // in "outsideColour". "plotData" is the target unless PlotRecTris is set.
  // Each point of the face is painted once: an interval takes [Low, High),
  // the last one also its High, so a flat face on a level goes whole to the
  // band above it (to the last band at the legend maximum).
  void GenerateContourFaces(const model::T3DElemSide* elementSide, plot::TPlotData* plotData,
                            plot::TColorValue outsideColour);
  // A line at the lower boundary of every interval in the contour-line
  // colour of the displayed quantity.
  void GenerateContourLines(const model::T3DElemSide* elementSide, plot::TPlotData* plotData);
  // The same lines, each in the colour of its interval.
  void GenerateColorContourLines(const model::T3DElemSide* elementSide, plot::TPlotData* plotData);
  // The line of the legend's iso value in its iso colour.
  void GenerateIsoLine(const model::T3DElemSide* elementSide, plot::TPlotData* plotData);
  // One triangle of the stored corners into PlotRecTris, which must be a
  // plot::TPlotRecContourTris (else EVisualizationError), with the values
  // mapped onto 0..1 over the legend range. No sorting, no snapping.
  void GenerateTextureContourFaces(const model::T3DElemSide* elementSide);

  TCheckScanLine OnCheckScanLine;
  plot::TPlotRecLayer Layer = plot::layerMain;
  bool DoubleSided = true;
  bool InvertNormal = false;
  bool Transparent = false;
  bool ShowSoil = true;
  // Batched targets; null sends the output to the plot data.
  plot::TPlotRecTris* PlotRecTris = nullptr;
  plot::TPlotRecLinePieces* PlotRecLinePieces = nullptr;

 private:
  bool HasFiniteValues() const;
  void StoreTargets(const model::T3DElemSide* elementSide, plot::TPlotData* plotData);
  void SortDataPoints();
  void SnapValuesToLevels();
  void Prepare(const model::T3DElemSide* elementSide, plot::TPlotData* plotData);
  const plot::TContourInterval& Interval(int index) const;
  // Emits one triangle in the face's winding.
  void EmitTriangle(const geometry::TVrkPointRec& p1, const geometry::TVrkPointRec& p2,
                    const geometry::TVrkPointRec& p3, plot::TColorValue color, bool areaTest);
  // The legend intervals (raises when the legend has none, or fewer than it
  // counts).
  const plot::TContourInterval* CheckedIntervals(int& count) const;
  // Whether the band [low, high] (open at the bottom, closed at the top as
  // asked) gets a part of the face.
  bool BandTakesFace(double low, double high, bool openBottom, bool closedTop) const;
  void FillBandInRecord(double low, double high, plot::TColorValue color, bool closedTop);
  void FillBand(double low, double high, plot::TColorValue color, bool openBottom, bool closedTop);
  // False when the level gives no line on this face.
  bool LevelLine(double level, geometry::TVrkPointRec& a, geometry::TVrkPointRec& b) const;
  void AddLevelLines(bool intervalColours);

  TDisplayManager& FDisplayManager;
  const plot::TColorManager& FColorManager;
  std::array<model::TDataPoint, 3> FDataPoint;
  plot::TPlotData* FPlotData = nullptr;
  const model::T3DElemSide* FElementSide = nullptr;
  model::TDataPoint* FLowPoint = nullptr;
  model::TDataPoint* FMidPoint = nullptr;
  model::TDataPoint* FHighPoint = nullptr;
  bool FFlipped = false;
  // All three corner values are finite (set by Prepare).
  bool FFinite = false;
  // The copy of KeepLevels: the table and the legend's interval count, the
  // snapping tolerance, the levels in snapping order (lower boundaries, then
  // the last upper one) and the upper boundaries, and whether the levels
  // rise far enough apart for the bisections.
  bool FLevelsKept = false;
  plot::TContourIntervalArray FKeptIntervals;
  int FKeptCount = 0;
  double FKeptTolerance = 0;
  std::vector<double> FKeptLevels;
  std::vector<double> FKeptHighs;
  bool FKeptSeparated = false;
};

}  // namespace vrk::visualization
