#pragma once
// What a chart view shows of its curves, apart from drawing: the values a
// curve's series receives, the hint text of a value, and the table of a
// curve (one row per step, or per computed spectrum value) with its four
// columns, as the chart data and the point table window share them.
//
// Series of a curve over steps (NormalCurveSeries): every point of an
// enabled phase whose x and y are numbers, in step order; a point where
// either is not a number (a step that lacks the quantity) is a gap. A point whose
// previous point (FPrevPoint) lies in another phase starts a phase: a gap
// (a null value at the point's place) comes first, then the previous point
// (when its x and y are numbers) as the start of the line, which is also
// marked as a phase start; so a phase starts at the point of the phase it
// continues from, without a line from where the prior phase ended. Every
// value records the point it shows.
//
// Curve tables: columns "Point" (fixed), "Step" (fixed), x and y (default
// formatter); the x and y headers and units come with the fill. Spectrum
// tables (the computed values of a spectrum, response spectrum,
// amplification or, in the point table window, Arias chart) hide "Step"
// (width 0). Rows of disabled phases are hidden. Deleting rows relinks the
// previous-point indices of the rows left; WriteBack rebuilds the curve's
// points from the rows.

#include <memory>
#include <string>
#include <vector>

#include "curves/charts/graph.h"
#include "tables/engine/table_manager.h"

namespace vrk::curves {

struct TCurveSeriesValue {
  double X = 0;
  double Y = 0;
  bool Null = false;
  int PointIndex = 0;
};

struct TNormalCurveSeries {
  std::vector<TCurveSeriesValue> Values;
  // The points marked as the start of a phase.
  std::vector<std::pair<double, double>> PhaseStarts;
};

TNormalCurveSeries NormalCurveSeries(const TCurve& curve);

// The hint of value (x, y) of curve "curveIndex", showing point
// "pointIndex" (the re-index table's entry): "Series: %s\r%s = %s\r%s =
// %s\rPoint: %d\rPhase: %d (%s)\rStep: %d", "|" written "l". A curve
// point's phase that the curve lacks raises ECurvesError "Fatal error:
// Could not find phase, no = %d, in curve %d". "computed": the value is
// one of the curve's computed (spectrum) values, which map to no point:
// only the series and the two values are shown.
std::string CurveHintText(TGraph& graph, int curveIndex, int pointIndex, double x, double y, bool computed);

// The standard gravity in the acceleration unit of the chart's project
// (9.80665 without one).
double ChartGravity(const TGraph& graph);

// Whether the curve is shown by its computed values: Fourier charts with a
// time step, response spectra and amplification, and Arias charts when
// "withArias".
bool HasSpectrumRows(const TGraph& graph, const TCurve& curve, bool withArias);

// Ensures the computed values a spectrum table shows (Fourier kinds
// recomputed; the others only when absent); false when they cannot be
// computed.
bool EnsureComputedCurveData(TGraph& graph, TCurve& curve);

// One row of a curve table.
struct TTableData {
  std::int32_t FIndex = 0;
  std::int32_t FStep = 0;
  std::int32_t FPrevPoint = -1;
  std::int32_t FPhaseNo = 0;
  double FXValue = 0;
  double FYValue = 0;
  bool FVisible = true;
};

class TCurveTable {
 public:
  TCurveTable();
  ~TCurveTable();
  TCurveTable(const TCurveTable&) = delete;
  TCurveTable& operator=(const TCurveTable&) = delete;

  tables::TTableManager& Manager() { return *FManager; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  const TTableData& Row(int index) const { return *FRows.at(static_cast<std::size_t>(index)); }
  bool HasSpectrum() const { return FHasSpectrum; }

  // Fills the rows of the curve: spectrum rows (HasSpectrumRows with
  // "withArias") or step rows; the headers, units (a blank when empty),
  // column map, factors and change notice follow.
  void Fill(TGraph& graph, TCurve& curve, bool withArias);
  // Removes rows of the row list (indices, any order; duplicates and
  // unknown ones ignored), last first, and relinks FPrevPoint: a link to a
  // removed row becomes -1, links above it move down by one. Nothing for a
  // spectrum table. True when rows were removed.
  bool DeleteRows(std::vector<int> rows);
  // The curve's points become the rows, in row order.
  void WriteBack(TCurve& curve) const;
  // Hidden rows (rows of disabled phases) follow FVisible again.
  void ApplyRowVisibility();

 private:
  void CreateColumns();
  void Notify();

  std::unique_ptr<tables::TTableManager> FManager;
  std::vector<std::unique_ptr<TTableData>> FRows;
  std::vector<const void*> FRowPointers;
  bool FHasSpectrum = false;
};

}  // namespace vrk::curves
