/*
 * Turns the cut of a soil section into chart curves in two separate stages. The factory cuts the
 * model per step and delivers raw segments whose samples carry only position and value; angle and
 * distance stay 0 until OrderCrossSectionCurveSegments has joined them, which has to happen before
 * CreateCrossSectionCurves is called. That function stores names and segments in the graph's
 * cross-section state, makes one empty curve per name and lets RefreshCrossSectionCurves fill
 * them. The refresh reads only the stored state, so it can be repeated after a change of line
 * variable mode without cutting again.
 */
#include "curves/crosssection/cs_curves_chart.h"

#include <array>
#include <limits>
#include <memory>
#include <utility>

#include "curves/charts/graph.h"
#include "curves/curves_errors.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/format.h"

namespace vrk::curves {

namespace {

// Red sits in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr std::array<TColor, 15> kCrossSectionCurveColors = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                                             0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
                                                             0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};

double LineVariableOf(const TCrossSectionCurvePoint& point, TLineVariableMode mode) {
  switch (mode) {
    case lvmLength: return point.Distance;
    case lvmAngle: return point.Angle;
    case lvmX: return point.Position.X;
    case lvmY: return point.Position.Y;
    case lvmZ: return point.Position.Z;
  }
  // Reached only by a value outside the enumeration, for example one cast from a stored integer.
  throw ECurvesError(runtime::FormatDot("Fatal error: unknown line variable mode %d", {static_cast<int>(mode)}));
}

// The line variable goes to x and the quantity to y; a break keeps both and differs only in its
// NaN z.
TPointRec CrossSectionCurvePoint(const TCrossSectionCurvePoint& point, TLineVariableMode mode, bool isBreak) {
  TPointRec rec;
  rec.FCoordinates[XAxis] = LineVariableOf(point, mode);
  rec.FCoordinates[YAxis] = point.Value;
  rec.FCoordinates[ZAxis] = isBreak ? std::numeric_limits<double>::quiet_NaN() : 0.0;
  return rec;
}

TCsCurveGraphState& CrossSectionState(TGraph& graph) {
  TCsCurveGraphState* state = graph.CsCurveGraphState();
  if (state == nullptr) throw ECurvesError(kUnassignedObjectMessage);
  return *state;
}

}  // namespace

// The colours repeat after 15 curves: index 16 gives 16 % 15 = 1, maroon. The index must not be
// negative, as the remainder would then be negative too.
TColor CrossSectionCurveColor(int index) {
  return kCrossSectionCurveColors[static_cast<std::size_t>(index % static_cast<int>(kCrossSectionCurveColors.size()))];
}

// A segment of n samples gives n + 4 points, so 3 samples become 7 and a single sample becomes 5.
// Empty segments are skipped because front() and back() need a sample.
std::vector<TPointRec> CrossSectionCurvePoints(const TCrossSectionCurveGroups& groups, TLineVariableMode mode) {
  std::vector<TPointRec> points;
  for (const TCrossSectionCurveSegmentGroup& group : groups)
    for (const TCrossSectionCurveSegment& segment : group.Segments) {
      if (segment.empty()) continue;
      points.push_back(CrossSectionCurvePoint(segment.front(), mode, true));
      points.push_back(CrossSectionCurvePoint(segment.front(), mode, false));
      for (const TCrossSectionCurvePoint& point : segment) points.push_back(CrossSectionCurvePoint(point, mode, false));
      points.push_back(CrossSectionCurvePoint(segment.back(), mode, false));
      points.push_back(CrossSectionCurvePoint(segment.back(), mode, true));
    }
  return points;
}

void CreateCrossSectionCurves(TGraph& graph, std::vector<std::string> stepNames,
                              TCrossSectionCurveStepGroups geometries, model::TContourType contourType) {
  // The type is set before the state is fetched, since CrossSectionState throws for a graph that
  // has none.
  graph.SetGraphType(gtCrossSectionCurves);
  TCsCurveGraphState& state = CrossSectionState(graph);
  auto data = std::make_unique<TCrossSectionCurvesData>();
  data->StepNames = std::move(stepNames);
  data->CrossSectionGeometries = std::move(geometries);
  data->ContourType = contourType;
  state.SetCrossSectionCurvesData(std::move(data));
  while (graph.NrCurves() > 0) graph.DeleteCurve(graph.NrCurves() - 1);
  graph.SettingsFlags.NumCurves = 0;
  // The names are read back from the state because the parameters were moved from above.
  const TCrossSectionCurvesData& stored = state.CrossSectionCurvesData();
  for (std::size_t i = 0; i < stored.StepNames.size(); ++i) {
    TCurve& curve = graph.AddCurve();
    curve.Initialize();
    TCurveDisplayOptions& options = curve.DisplayOptions();
    const int index = static_cast<int>(i);
    options.LineWidth = 2;
    options.LineColor = CrossSectionCurveColor(index);
    options.MarkStartOfPhase = false;
    options.Markers = index > 15;
    options.MarkerColor = options.LineColor;
    curve.CurveTitle = stored.StepNames[i];
  }
  graph.SettingsFlags.NumCurves = graph.NrCurves();
  graph.SettingsFlags.XAutoScale = true;
  graph.SettingsFlags.YAutoScale = true;
  // Comes last, as it fills only curves that already exist.
  RefreshCrossSectionCurves(graph);
}

void RefreshCrossSectionCurves(TGraph& graph) {
  TCsCurveGraphState& state = CrossSectionState(graph);
  const TCrossSectionCurvesData& stored = state.CrossSectionCurvesData();
  for (int i = 0; i < graph.NrCurves(); ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Curves and step lists are matched by index. With 3 curves and 2 lists, the third curve gets
    // no points instead of reading past the end.
    graph.Curve(i).ComputedCurveData =
        index < stored.CrossSectionGeometries.size()
            ? CrossSectionCurvePoints(stored.CrossSectionGeometries[index], state.LineVariableMode())
            : std::vector<TPointRec>{};
  }
  graph.SettingsStrings.XLabel = graph.GetAxesDescriptionWithUnits(XAxis);
  graph.SettingsStrings.YLabel = graph.GetAxesDescriptionWithUnits(YAxis);
}

TCrossSectionCurveDataFactory CreateSoilCrossSectionCurveDataFactory(
    results::TDataModel& dataModel, const results::TCrossSectionPoints& cut, bool useSmoothing,
    std::int32_t stateParameterIndex, std::function<void(std::int32_t step, model::TContourType)> changeStep) {
  // The lambda holds the model by pointer but the cut by value, so the caller's cut may go away
  // before the factory runs.
  results::TDataModel* model = &dataModel;
  return [model, cut, useSmoothing, stateParameterIndex, changeStep = std::move(changeStep)](
             const std::vector<std::int32_t>& steps, model::TContourType contourType) {
    TCrossSectionCurveStepGroups lists;
    for (const std::int32_t step : steps) {
      // The step has to change before the section is made, so that cutting and evaluation see this
      // step's data. An empty callback leaves the project where it is.
      if (changeStep) changeStep(step, contourType);
      std::unique_ptr<results::TBaseCrossSection> section =
          results::TBaseCrossSection::CreateFromCSPoints(*model, 0, cut, results::csdmSoil, nullptr);
      // An exception here ends the whole run; the lists of earlier steps are lost with it.
      if (!section) throw ECurvesError(runtime::Format("Unknown cross-section points: %s", {cut.ToString()}));
      section->BuildCrossSectionList(1e-12);
      const model::TContourType types[] = {contourType};
      section->CalculateValuesForCrossSectionSoilElemList(types, useSmoothing, stateParameterIndex);
      const geometry::TVrkPointRec& p1 = section->P1();
      const geometry::TVrkPointRec& normal = section->Normal();
      // w is chosen so that P1 satisfies n . p + w = 0: normal (0, 0, 1) through a point with z =
      // 5 gives w = -5.
      TCrossSectionCurveSegmentGroup group(
          {normal.X, normal.Y, normal.Z, -(normal.X * p1.X + normal.Y * p1.Y + normal.Z * p1.Z)});
      // A line section's curve measures its length from A.
      if (cut.CSType == model::cst2D || cut.CSType == model::cst3DLine) group.Start = p1;
      for (const auto& element : section->CrossSectionSoilElemList()) {
        TCrossSectionCurveSegment segment;
        for (const results::TCrossSectionSoilElemPoint& point : element->Points()) {
          TCrossSectionCurvePoint sample;
          sample.Position = point.Coord();
          // Only one quantity was asked for, so its value is at index 0. A point without values
          // gets NaN rather than a 0 that would look like a result.
          sample.Value = point.ValueCount() > 0 ? point.GetValue(0) : std::numeric_limits<double>::quiet_NaN();
          segment.push_back(sample);
        }
        group.Segments.push_back(std::move(segment));
      }
      // Added even when the cut met no elements, so that list i still belongs to step i.
      lists.push_back({std::move(group)});
    }
    return lists;
  };
}

}  // namespace vrk::curves
