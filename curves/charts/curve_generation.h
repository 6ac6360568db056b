#pragma once
// What the curve generation wizard's page of normal curves (a quantity
// over another) offers and writes, without a window: the quantities an
// axis may take for a point of a curve data container (the result
// catalogue's categories and reports that the point has data for) or for
// the project itself (step, time, multipliers, forces, energies), the
// filter that keeps the curves of a chart in the data groups of its first
// curve, and the writing of the chosen definition into a curve.
//
// UI thread only (the catalogue and the chart).

#include <functional>
#include <string>
#include <vector>

#include "curves/charts/graph.h"
#include "model/mesh/curve_points.h"

namespace vrk::reports {
class TReportCategory;
}

namespace vrk::curves {

class TCurveDataContainer;
class TCurvePoints;

// A node of a quantity tree. Headings carry ContourType ctNone and
// ProjectDataType 0 and cannot be chosen.
struct TQuantityNode {
  std::string Caption;
  model::TContourType ContourType = model::ctNone;
  TProjectDataType ProjectDataType = 0;
  std::int32_t StateParam = 0;
  std::vector<TQuantityNode> Children;
  bool IsHeading() const {
    return (ContourType == model::ctNone || ContourType == model::ctUndefined) && ProjectDataType == 0;
  }
};

// Only quantities of "Group" while "MustFilter" holds: a chart's further
// normal curves keep the data group of its first curve on each axis.
struct TQuantityFilter {
  bool MustFilter = false;
  TCurveDataGroup Group = cdgNone;
  bool Excludes(model::TContourType contourType, TProjectDataType projectDataType) const;
};

// The filter of an axis for curve "curveNo" (1-based; above the count: a
// new curve) of the chart: on when the chart has other curves.
TQuantityFilter NormalCurveFilter(TGraph& graph, int curveNo, TAxes axis);

// The project quantities the origin's data hold, by data group (1 to 5):
// a group of one quantity is one top node, a group of several a heading
// (the group's caption) over them.
std::vector<TQuantityNode> ProjectQuantityTree(const TCurveDataContainer& container,
                                               model::TCurvePointCalcOrigin origin, const TQuantityFilter& filter);

// The catalogue's quantities of a point: its categories as headings (as
// the result menus nest them) over the reports that draw a step-dependent
// picture of a scalar of the point's kind for the chart's project type,
// that the origin's data hold for the point. The report of user-defined
// state parameters gives one node per parameter the data after the
// calculation met for the point (StateParam its index), that of calculated
// results one per calculated result of the project (StateParam its
// number). "axisymmetricOr3D" admits the reports that depend on axial
// symmetry.
std::vector<TQuantityNode> PointQuantityTree(const TCurveDataContainer& container, const TGraph& graph,
                                             const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                                             const TQuantityFilter& filter, bool axisymmetricOr3D);

// The first choosable node (depth first) with these values, else the first
// choosable node; null in an empty tree.
const TQuantityNode* FindQuantity(const std::vector<TQuantityNode>& tree, model::TContourType contourType,
                                  TProjectDataType projectDataType, std::int32_t stateParam);

// One axis of a normal curve: a point with its origin (none: a project
// quantity) and the quantity.
struct TNormalAxisChoice {
  const model::TNodeStressPoint* Point = nullptr;
  model::TCurvePointCalcOrigin Origin = model::cpcoPostCalc;
  model::TContourType ContourType = model::ctNone;
  TProjectDataType ProjectDataType = pdtStep;
  std::int32_t StateParam = 0;
  bool Invert = false;
  bool Empty() const { return ContourType == model::ctNone && ProjectDataType == 0; }
};

// Writes the axes into curve "curveNo" (1-based; above the count: a new
// curve, titled after its points), generates its data from the container
// and marks the chart changed. Returns the curve. "curvePoints" (may be
// null) names the points.
TCurve& SaveNormalCurve(TGraph& graph, const TCurveDataContainer& container, int curveNo, const TNormalAxisChoice& x,
                        const TNormalAxisChoice& y, const TCurvePoints* curvePoints);

// ---- curves over dynamic time (spectra, Arias intensity) ----

// The container holds dynamic time (in either origin's project data) and a
// point with accelerations (ctAx, ctAy or ctAz) in its own origin's data.
bool DynamicDataAvailable(const TCurveDataContainer& container);

struct TDynamicPoint {
  const model::TNodeStressPoint* Point = nullptr;
  model::TCurvePointCalcOrigin Origin = model::cpcoPostCalc;
};

// The points with accelerations, those before the calculation first, that
// "curvePoints" (may be null: every point) names; raises ECurvesError "No
// suitable points found in the project" when there is none.
std::vector<TDynamicPoint> DynamicPoints(const TCurveDataContainer& container, const TCurvePoints* curvePoints);

// The quantities of the catalogue categories with these descriptions (in
// this order, each a heading) that the origin's data hold for the point.
std::vector<TQuantityNode> CategoryQuantityTree(const TCurveDataContainer& container, const TGraph& graph,
                                                const model::TNodeStressPoint& point,
                                                model::TCurvePointCalcOrigin origin,
                                                const std::vector<std::string>& descriptions, bool axisymmetricOr3D);

enum TDynamicCurveKind : std::uint8_t { dkFourierAmplitude, dkFourierPower, dkArias, dkResponseSpectrum };

// The settings of a response spectrum: the damping ratio (a fraction) and
// the largest period.
struct TResponseSpectrumChartSettings {
  double Zeta = 0.05;
  double EndTime = 10;
  bool InvertY = false;
};

// Chooses the phases of a curve over dynamic time: all off, then the
// project's current phase alone when the curve has it as a dynamic phase,
// else "askPhases" (the phase dialog; may be empty); then the time step is
// worked out again.
void SelectCurvePhases(TGraph& graph, TCurve& curve, std::int32_t currentPhase,
                       const std::function<void(TGraph&, TCurve&)>& askPhases);

// Writes a curve of "point"'s quantity over dynamic time into curve
// "curveNo" (1-based; above the count: a new one titled after the point),
// generates it, chooses its phases, and makes the chart a Fourier chart
// (the spectrum filled over frequency) or an Arias chart with the axis
// descriptions as labels, or a response-spectrum chart: a chart of relative
// displacement spectra stays one (its spectrum filled up to the largest
// period), any other becomes a PSA chart labelled "Period (s)" and "PSA
// ('g')". The chart is marked changed.
TCurve& SaveDynamicCurve(TGraph& graph, const TCurveDataContainer& container, int curveNo, const TDynamicPoint& point,
                         model::TContourType contourType, TDynamicCurveKind kind, const TCurvePoints* curvePoints,
                         std::int32_t currentPhase, const std::function<void(TGraph&, TCurve&)>& askPhases,
                         const TResponseSpectrumChartSettings& response = {});

// Writes an amplification curve: the ratio of the spectra of "top" and
// "bottom" (both of the same origin) of the quantity over dynamic time, for
// the chart's representation of frequencies (a new curve sets it to the
// standard frequency); the chart becomes an amplification chart labelled
// "Frequency [Hz]" and "Amplification" and is marked changed.
TCurve& SaveAmplificationCurve(TGraph& graph, const TCurveDataContainer& container, int curveNo,
                               const TDynamicPoint& top, const TDynamicPoint& bottom, model::TContourType contourType,
                               const TCurvePoints* curvePoints, std::int32_t currentPhase,
                               const std::function<void(TGraph&, TCurve&)>& askPhases);

}  // namespace vrk::curves
