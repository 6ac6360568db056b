#pragma once
// Charts of cross-section curves: one result quantity along a line cross
// section of the soil, one curve per chosen step, drawn over the distance
// along the section (or its angle or a global coordinate, the chart's line
// variable mode). The cut of each step comes from a curve-data factory
// (cs_curve_connection.h); this unit makes the factory of a soil section,
// fills the chart's cross-section state with the joined segments and
// turns them into curves. The chart keeps the segments, so that a stored
// chart is drawn again without the section.
//
// Curve points: each segment gives its first point as a break, the first
// point, every point, the last point and the last point as a break (z is
// NaN for a break, 0 for a drawn point), so that the segments of a curve
// are separate lines. Curves are two pixels wide in a row of 15 colours
// (black, maroon, green, olive, navy, purple, teal, grey, silver, red,
// lime, yellow, blue, fuchsia, aqua), with markers from the 17th on.
//
// Main thread: the factory changes the project's step.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "curves/charts/graph_type_state.h"
#include "curves/crosssection/cs_curve_connection.h"
#include "curves/data/curve.h"
#include "results/crosssections/cross_section_points.h"

namespace vrk::results {
class TDataModel;
}

namespace vrk::curves {

class TGraph;

// The colour of curve "index" (0-based) as $00BBGGRR.
TColor CrossSectionCurveColor(int index);

// The points of one curve from the segment groups of its step. Raises
// ECurvesError "Fatal error: unknown line variable mode %d" for a mode
// outside the enumeration.
std::vector<TPointRec> CrossSectionCurvePoints(const TCrossSectionCurveGroups& groups, TLineVariableMode mode);

// Makes "graph" a chart of cross-section curves of "contourType": the
// steps' names and joined groups go into its cross-section state (taken
// over), its curves are made anew, one per step, and its axis labels are
// the state's descriptions with units; both axes scale automatically.
void CreateCrossSectionCurves(TGraph& graph, std::vector<std::string> stepNames,
                              TCrossSectionCurveStepGroups geometries, model::TContourType contourType);
// The curves' points again from the stored groups (another line variable
// mode, or a chart read from the chart file), and the axis labels.
void RefreshCrossSectionCurves(TGraph& graph);

// The factory of a line cross section of the soil ("cut": a 2D line or a
// 3D line): for each step, "changeStep" moves the project to it and loads
// what the quantity needs; the section is cut anew on "dataModel", the
// quantity evaluated at its points, and the cut elements become the
// segments of one group (its plane through the first point with the
// section's normal), in the order of the cut elements. "dataModel" must
// outlive the factory.
TCrossSectionCurveDataFactory CreateSoilCrossSectionCurveDataFactory(
    results::TDataModel& dataModel, const results::TCrossSectionPoints& cut, bool useSmoothing,
    std::int32_t stateParameterIndex, std::function<void(std::int32_t step, model::TContourType)> changeStep);

}  // namespace vrk::curves
