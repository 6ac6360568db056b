/*
 * Turns a list of structure numbers into a 2D result plot and answers picks, legend queries and
 * label offsets for it. CreateElementsFromStructureIndices fills FStructures, and drawing, range
 * search, value collection and node picking walk that one list. BuildPlotData then runs the build:
 * CalcMinMax first fixes the range, the automatic scale and the interface flag, and the drawing
 * steps follow because their positions depend on these. GetDisplayedNodePosition is the common
 * base point for lines, arrows, diagrams, drawn-line picks and label offsets, so a change there
 * moves them together. Null nodes are skipped and non-finite results are kept out of positions and
 * ranges.
 */
#include "visualization/visualization_structures_2d.h"

#include <cmath>
#include <limits>
#include <string>

#include "model/definitions/contour_type_classes.h"
#include "model/structures/structure_interface.h"
#include "runtime/logging.h"
#include "visualization/display_manager_structures.h"
#include "visualization/distribution_diagram.h"
#include "visualization/structure_plot_slots.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;
namespace slots = structure_slots;

namespace {

constexpr double kBaseLineWidth2D = 3.0;
constexpr double kArrowWidth2D = 2.0;
// The range search starts inverted, with the minimum far above and the maximum far below real
// results, so that the first finite value replaces both. If none is found, the pair stays inverted
// and the node and structure numbers stay -1.
constexpr double kNoValueMin2D = 1e100;
constexpr double kNoValueMax2D = -1e100;

bool IsFinitePoint2D(const TVrkPointRec& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

// A zero vector comes back unchanged instead of being divided by zero, so callers can get a
// direction of length 0, for instance for a node lying exactly at a circle's centre. Otherwise (3,
// 4, 0) has length 5 and gives (0.6, 0.8, 0).
TVrkPointRec Normalized2D(const TVrkPointRec& v) {
  const double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  return length > 0 ? TVrkPointRec{v.X / length, v.Y / length, v.Z / length} : v;
}

// Shared by ProcessHitData and GetHitDataContourTypeValues, so that a component whose local
// factors are computed is also one whose values are read at those factors. Nodes are absent
// because both methods treat esNode in a branch of its own.
bool IsStructureHitComponent2D(model::TModelComponentType component) {
  switch (component) {
    case model::esBeam:
    case model::esPlate:
    case model::esPointSupport:
    case model::esInterface:
    case model::esGeoGrid:
    case model::esEmbeddedPile:
    case model::esVolumePile:
    case model::esFixedNodeAnchor:
    case model::esNodeToNodeAnchor:
    case model::esAnchorGroutBody:
    case model::esEmbeddedPileRow: return true;
    default: return false;
  }
}

// Null-tolerant, as a view need not have a report. When it holds, CalcMinMax leaves without
// searching a range and BuildPlotData adds the plastic points.
bool ReportShowsPlasticPoints(const reports::TReportInformation* report) {
  return report != nullptr && report->OutputType() == reports::otImage && report->HasPlasticPoints();
}

}  // namespace

// The view starts without structures; CreateElementsFromStructureIndices has to fill it before a
// build shows any. That method does not compare structures with structureTypes, so passing a type
// here does not select structures by itself.
TVisualizationStructures2D::TVisualizationStructures2D(TDisplayManager& displayManager, IVisualizationProject& project,
                                                       const IEntityVisibility* visibility, IModel2DResults& results,
                                                       IStructureResults& structureResults,
                                                       model::TModelComponentSet structureTypes)
    : TVisualizationModel2D(displayManager, project, visibility, results),
      FStructureResults(structureResults),
      FStructureTypes(structureTypes) {}

TVisualizationStructures2D::~TVisualizationStructures2D() = default;

// Replaces the earlier selection completely. With three structures in the model, the numbers {0,
// 7, 0} give a list holding structure 0 twice and one skipped number.
void TVisualizationStructures2D::CreateElementsFromStructureIndices(std::span<const std::int32_t> structureIndices) {
  FStructures.clear();
  // Stays true for an empty selection too; a single enabled structure clears it. It suppresses the
  // minimum and maximum markers of the distribution plots.
  FAllDisabled = true;
  const model::TStructureList& list = DataModel().StructureList();
  int skipped = 0;
  for (const std::int32_t index : structureIndices) {
    // A stored view of another model may name structures this one lacks.
    if (index < 0 || index >= list.Count()) {
      ++skipped;
      continue;
    }
    const model::TStructure* structure = list.Items(index);
    // The pointer is borrowed from the model's list, so the selection has to be created again once
    // the model drops one of these structures.
    FStructures.push_back(structure);
    if (structure->Enabled()) FAllDisabled = false;
  }
  if (skipped > 0)
    runtime::LogInfo("Structure view: " + std::to_string(skipped) +
                     " structure number(s) name no structure of the model and are not shown");
  BuildDummyElementSides();
}

// Sides are made for the model's whole list and not just for the selection, so that a side's place
// equals the structure's place in the list, which GetDummyElementSide relies on.
void TVisualizationStructures2D::BuildDummyElementSides() {
  // The list owns its sides, so clearing it ends those handed out earlier by GetDummyElementSide;
  // such pointers must not be kept across a new selection.
  FDummyElementSideList.clear();
  const model::TStructureList& list = DataModel().StructureList();
  FDummyElementSideList.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i)
    FDummyElementSideList.push_back(model::T3DElemSide::CreateDummyStructuralElementSide(*list.Items(i), i));
}

const model::T3DElemSide* TVisualizationStructures2D::GetDummyElementSide(const model::TStructure& structure) const {
  const model::TStructureList& list = DataModel().StructureList();
  // The model's list may have grown or shrunk since the sides were made. The smaller count keeps
  // the index valid in both: with 5 structures and 4 sides, places 0 to 3 are looked at and the
  // fifth structure yields null.
  const int count = std::min(list.Count(), static_cast<int>(FDummyElementSideList.size()));
  // The global number is the place in the list; a list changed since
  // is searched.
  const std::int32_t id = structure.GlobalID();
  // The number alone is not enough: the address comparison confirms that this very structure still
  // stands at that place before its side is returned.
  if (id >= 0 && id < count && list.Items(id) == &structure) return FDummyElementSideList[id].get();
  for (int i = 0; i < count; ++i)
    if (list.Items(i) == &structure) return FDummyElementSideList[static_cast<std::size_t>(i)].get();
  return nullptr;
}

bool TVisualizationStructures2D::IsShown(const model::TStructure& structure) const {
  // A view without a visibility manager hides nothing.
  return VisibilityManager() == nullptr || VisibilityManager()->IsVisible(structure);
}

bool TVisualizationStructures2D::IsFiltered(const model::TStructure& structure) const {
  // Asks about the main quantity, whereas CalcMinMaxOfContourType asks about the quantity it is
  // given, which differs for envelopes.
  return FStructureResults.IsResultFiltered(MainContourType(), structure);
}

bool TVisualizationStructures2D::GetStructureVisibility(const model::TStructure* structure) const {
  if (!TVisualizationBase::GetStructureVisibility(structure)) return false;
  // Compares addresses, so a structure equal in content but belonging to another model does not
  // count as shown. The search is linear in the number of shown structures.
  return std::find(FStructures.begin(), FStructures.end(), structure) != FStructures.end();
}

// ---- positions ----

double TVisualizationStructures2D::GetNodeValue(model::TContourType contourType, const model::TStructure& structure,
                                                const model::TNode& node) const {
  // Uses the display's smoothing type, so diagrams and legend range agree. Values for a pick are
  // read with a fixed smoothing in GetHitDataContourTypeValues and can therefore differ from
  // these.
  return FStructureResults.GetStructureNodeContourTypeData(contourType, structure, node,
                                                           DisplayManager().SmoothingType());
}

TVrkPointRec TVisualizationStructures2D::GetDisplayedNodePosition(const model::TStructure& structure,
                                                                  const model::TNode& node) const {
  const TDisplayManager& display = DisplayManager();
  // Returns before the interface offset and the scaled displacement are considered; neither is
  // added to updated coordinates.
  if (display.DeformedResultView() && !display.IsDeformedMesh()) return node.UpdatedCoord();
  TVrkPointRec p = node.Coord();
  // The flag comes from the first shown structure but applies to whichever structure is passed in,
  // so in an interface view the other kinds are shifted as well, by the branch below.
  if (FShowsInterfaces) {
    const auto* interface = dynamic_cast<const model::TStructureInterface*>(&structure);
    // The type, the cast and the linked nodes must all hold for the shift along the normal; an
    // interface without linked nodes takes the vector from the results instead.
    if (structure.StructureType() == model::fsInterface && interface != nullptr && interface->HasLinkedNodes()) {
      p = p - display.ScaleInterfaceVector(structure.GetNormalAtNode(&node));
    } else {
      const TVrkPointRec offset =
          FStructureResults.GetStructureNodeContourTypeVector(model::ctCUtot, structure, node, false);
      // A missing result may arrive as a non-finite vector. Adding it would make the whole point
      // non-finite, so the node then stays where it was.
      if (IsFinitePoint2D(offset)) p = p + display.ScaleInterfaceVector(offset);
    }
  }
  // Added on top of any interface offset, so both shifts show together. The displacement is read
  // without smoothing.
  if (display.IsDeformedMesh()) {
    const TVrkPointRec u = FStructureResults.GetStructureNodeContourTypeVector(model::ctUtot, structure, node, false);
    if (IsFinitePoint2D(u)) p = p + display.ScaleDeformation(u);
  }
  return p;
}

TVrkPointRec TVisualizationStructures2D::GetDistributionDirection(const model::TStructure& structure,
                                                                  const model::TNode& node) const {
  const model::TStructureCoordSystem& axes = structure.LocalCoords();
  // On a circle the direction differs from node to node, because it points from the undeformed
  // node to the centre. For a centre at (0, 0, 0) and a node at (2, 0, 0) it is (-1, 0, 0).
  if (axes.IsCircle) return Normalized2D(axes.Location - node.Coord());
  return axes.Axis2;
}

TVrkPointRec TVisualizationStructures2D::GetResultVectorPosition(const model::TStructure& structure,
                                                                 const model::TNode& node) const {
  // Smoothing is passed here as the display's on/off switch, not as the smoothing type that
  // GetNodeValue uses.
  const TVrkPointRec v = FStructureResults.GetStructureNodeContourTypeVector(MainContourType(), structure, node,
                                                                             DisplayManager().UseSmoothing());
  const TVrkPointRec p = GetDisplayedNodePosition(structure, node);
  // Without a finite vector the end coincides with the displayed node, so an arrow shrinks to a
  // point and a deformed line falls back on the base line there.
  return IsFinitePoint2D(v) ? p + DisplayManager().ScaleVector(v) : p;
}

// Repeats the direction choice of GetDistributionDirection except for ctUrel1, which runs along
// the first axis on non-circular structures. A change to one of the two methods usually concerns
// the other.
TVrkPointRec TVisualizationStructures2D::GetDistributionEndPoint(const model::TStructure& structure,
                                                                 const model::TNode& node) const {
  const model::TStructureCoordSystem& axes = structure.LocalCoords();
  TVrkPointRec direction;
  if (axes.IsCircle)
    direction = Normalized2D(axes.Location - node.Coord());
  else
    direction = MainContourType() == model::ctUrel1 ? axes.Axis1 : axes.Axis2;
  const double value = GetNodeValue(MainContourType(), structure, node);
  return GetDisplayedNodePosition(structure, node) + DisplayManager().ScaleValue(value) * direction;
}

// ---- build ----

void TVisualizationStructures2D::BuildPlotData() {
  TDisplayManager& display = DisplayManager();
  plot::TLegendData& legend = display.LegendData();
  PrepareResultData();
  // Colour mode 2 is tied to mesh quality. Mode 0 becomes 2 when such a quantity is chosen and 2
  // goes back to 0 when it is left; another mode, such as 1, is kept in both cases.
  if (model::IsMeshQualityContourType(MainContourType())) {
    if (legend.ColorMode() == 0) legend.SetColorMode(2);
  } else if (legend.ColorMode() == 2) {
    legend.SetColorMode(0);
  }
  CreateStructurePlotRecs();
  PlotData()->AddStressPointCollection(plot::layerAboveStructures);
  PlotData()->AddNodeCollection(plot::layerAboveStructures, true);
  // Has to come before the structures are drawn: it sets FShowsInterfaces and the deformed-result
  // view, which decide node positions, and the automatic scale, which decides how far diagrams
  // reach.
  CalcMinMax();
  AddEmptyClusterOutlines(plot::layerGeo);
  // Labels take the place of the structure drawing; DrawStructureForPlotType would draw nothing
  // for this plot type.
  if (display.PlotType() == plot::ptNodeLabels)
    DrawStructureNodeLabels();
  else
    DrawShownStructures();
  // Needs both a view that contains embedded pile rows and ct2DNx as the main quantity.
  if (FStructureTypes.Contains(model::esEmbeddedPileRow) && MainContourType() == model::ct2DNx) DrawFootForces();
  if (ReportShowsPlasticPoints(display.DisplayType())) AddStructurePlasticPoints();
  DrawCapacityLines();
  DrawLocalAxesOfStructures();
  DrawShownStructureNodes();
  DrawStructureFixities();
  DrawAxes();
  // Closes the build, so new drawing steps belong above it.
  FinishPlotData();
}

void TVisualizationStructures2D::DrawLineStructure(const model::TStructure& structure,
                                                   const model::T3DElemSide* elemSide) {
  // Checked here as well as in DrawShownStructures, because this public override can be called
  // directly.
  if (!IsShown(structure)) return;
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  const plot::TColorValue color = GetStructureColor(structure);
  // Writing i + 1 < size() keeps an empty node list harmless, where size() - 1 would wrap around
  // to a huge unsigned number. A null node removes the segments on both its sides: the nodes A, B,
  // null, D give just the pipe A-B.
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    if (nodes[i] == nullptr || nodes[i + 1] == nullptr) continue;
    PlotData()->AddPipe(GetDisplayedNodePosition(structure, *nodes[i]),
                        GetDisplayedNodePosition(structure, *nodes[i + 1]), color, kBaseLineWidth2D,
                        plot::layerStructures, elemSide);
  }
}

void TVisualizationStructures2D::DrawShownStructures() {
  for (const model::TStructure* structure : FStructures) {
    if (!IsShown(*structure)) continue;
    // The side may be null when the structure is not found in the model's list; it is passed on as
    // it is.
    DrawStructureForPlotType(*structure, GetDummyElementSide(*structure));
  }
}

// Works in two passes over the plot type. The first draws the base line or leaves for a type not
// handled here; the second adds the result. A new plot type therefore has to be entered in both
// switches.
void TVisualizationStructures2D::DrawStructureForPlotType(const model::TStructure& structure,
                                                          const model::T3DElemSide* side) {
  const TDisplayManager& display = DisplayManager();
  const plot::TPlotType plotType = display.PlotType();
  switch (plotType) {
    case plot::ptNone:
    case plot::ptNodeArrows:
    case plot::ptDeformationsPlane:
    case plot::ptDeformation:
    case plot::ptDistributionPlane:
    case plot::ptDistribution:
    case plot::ptDistributionOpen:
    case plot::ptDistributionColor:
    case plot::ptDistributionEnvelope:
    case plot::ptDistributionEnvelopeOpen: DrawLineStructure(structure, side); break;
    default: return;
  }
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  const model::TContourType main = MainContourType();
  const bool filtered = IsFiltered(structure);
  plot::TPlotData& data = *PlotData();
  // The diagram object writes into the view's triangle and line collections, not through the plot
  // data that takes the pipes and arrows below.
  TDistributionDiagram diagram(display, ProjectManager().ColorManager(), *DeformationResultTris(),
                               *DeformationResultLines());
  // Calls "draw" with the positions, directions and values of every
  // segment of the structure.
  const auto forEachSegment = [&](auto&& draw) {
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
      if (nodes[i] == nullptr || nodes[i + 1] == nullptr) continue;
      const model::TNode& a = *nodes[i];
      const model::TNode& b = *nodes[i + 1];
      draw(a, b, GetDisplayedNodePosition(structure, a), GetDisplayedNodePosition(structure, b),
           GetDistributionDirection(structure, a), GetDistributionDirection(structure, b));
    }
  };
  const auto valuesOf = [&](const model::TNode& a, const model::TNode& b) {
    return std::pair<double, double>{GetNodeValue(main, structure, a), GetNodeValue(main, structure, b)};
  };
  switch (plotType) {
    case plot::ptNodeArrows:
      if (filtered) break;
      for (const model::TNode* node : nodes)
        if (node != nullptr)
          data.AddArrow(GetDisplayedNodePosition(structure, *node), GetResultVectorPosition(structure, *node),
                        SlotColor(slots::clDirectionsWater), kArrowWidth2D, plot::layerStructures);
      break;
    case plot::ptDeformationsPlane:
    case plot::ptDeformation: {
      const plot::TColorValue drawColor = GetStructureDrawColor(structure);
      // The deformed line is a second chain of pipes beside the base line, carrying the same side
      // so that it identifies the same structure. The arrows added afterwards join the two lines
      // node by node.
      for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        if (nodes[i] != nullptr && nodes[i + 1] != nullptr)
          data.AddPipe(GetResultVectorPosition(structure, *nodes[i]), GetResultVectorPosition(structure, *nodes[i + 1]),
                       drawColor, kBaseLineWidth2D, plot::layerStructures, side);
      for (const model::TNode* node : nodes)
        if (node != nullptr)
          data.AddArrow(GetDisplayedNodePosition(structure, *node), GetResultVectorPosition(structure, *node),
                        SlotColor(slots::clDeformationsDirections), kArrowWidth2D, plot::layerStructures);
      break;
    }
    case plot::ptDistributionPlane:
    case plot::ptDistribution:
    case plot::ptDistributionOpen: {
      // Filtering removes the diagram but not the markers, which are requested after this block
      // under their own condition.
      if (!filtered) {
        forEachSegment([&](const model::TNode& a, const model::TNode& b, const TVrkPointRec& pa, const TVrkPointRec& pb,
                           const TVrkPointRec& na, const TVrkPointRec& nb) {
          const auto [va, vb] = valuesOf(a, b);
          if (plotType == plot::ptDistributionOpen)
            diagram.DrawDistributionOutline(pa, pb, na, nb, va, vb);
          else
            diagram.DrawFilledDistributionSegment(pa, pb, na, nb, va, vb, nullptr);
        });
      }
      if (!FAllDisabled) DrawMinMaxMarkers();
      break;
    }
    case plot::ptDistributionColor:
      if (filtered) break;
      forEachSegment([&](const model::TNode& a, const model::TNode& b, const TVrkPointRec& pa, const TVrkPointRec& pb,
                         const TVrkPointRec& na, const TVrkPointRec& nb) {
        const auto [va, vb] = valuesOf(a, b);
        diagram.DrawBandedDistributionSegment(pa, pb, na, nb, va, vb, side);
      });
      break;
    case plot::ptDistributionEnvelope:
    case plot::ptDistributionEnvelopeOpen: {
      if (filtered) break;
      const reports::TReportInformation* report = display.DisplayType();
      // The envelope's two bounds come from the report's scalar contours 1 and 2. Without a report
      // both stay undefined, while the open diagram added afterwards still shows the main
      // quantity.
      const model::TContourType first = report ? ReportScalarContour(*report, 1) : model::ctUndefined;
      const model::TContourType second = report ? ReportScalarContour(*report, 2) : model::ctUndefined;
      forEachSegment([&](const model::TNode& a, const model::TNode& b, const TVrkPointRec& pa, const TVrkPointRec& pb,
                         const TVrkPointRec& na, const TVrkPointRec& nb) {
        const double e1a = GetNodeValue(first, structure, a), e2a = GetNodeValue(second, structure, a);
        const double e1b = GetNodeValue(first, structure, b), e2b = GetNodeValue(second, structure, b);
        if (plotType == plot::ptDistributionEnvelope)
          diagram.DrawFilledEnvelopeSegment(pa, pb, na, nb, e1a, e2a, e1b, e2b, side);
        else
          diagram.DrawEnvelopeSegmentOutline(pa, pb, na, nb, e1a, e2a, e1b, e2b);
      });
      // A separate pass after the envelope, so that the current result is added once the envelope
      // segments of the whole structure are in place.
      forEachSegment([&](const model::TNode& a, const model::TNode& b, const TVrkPointRec& pa, const TVrkPointRec& pb,
                         const TVrkPointRec& na, const TVrkPointRec& nb) {
        const auto [va, vb] = valuesOf(a, b);
        diagram.DrawOpenDistributionSegment(pa, pb, na, nb, va, vb);
      });
      break;
    }
    default: break;
  }
}

// ---- legend range and values ----

void TVisualizationStructures2D::CalcMinMaxOfContourType(model::TContourType contourType, double& minValue,
                                                         double& maxValue, std::int32_t& minNode, std::int32_t& maxNode,
                                                         std::int32_t& minStructure, std::int32_t& maxStructure) const {
  // The extremes are both input and output: the search continues from what the caller passes. This
  // is how CalcMinMax merges the two envelope quantities into one range.
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled() || FStructureResults.IsResultFiltered(contourType, *structure)) continue;
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      const double value = GetNodeValue(contourType, *structure, *node);
      // An infinite value would otherwise become an extreme and ruin the legend and the scale.
      if (!std::isfinite(value)) continue;
      // Strict: among equal extremes the first found stays.
      if (value > maxValue) {
        maxValue = value;
        maxNode = node->ID();
        maxStructure = structure->ID();
      }
      // Deliberately not an "else": the first finite value must become maximum and minimum at
      // once. A structure whose sole value is 5 ends with both at 5.
      if (value < minValue) {
        minValue = value;
        minNode = node->ID();
        minStructure = structure->ID();
      }
    }
  }
}

void TVisualizationStructures2D::CalcMinMax() {
  TDisplayManager& display = DisplayManager();
  // In this case the range, the scale, the interface flag and the deformed-result view keep their
  // earlier values, and listeners are not notified.
  if (ReportShowsPlasticPoints(display.DisplayType())) return;
  // Set before the first call that needs displayed positions. An empty selection counts as not
  // showing interfaces, and the emptiness test has to come first because front() requires an
  // element.
  FShowsInterfaces = !FStructures.empty() && FStructures.front()->StructureType() == model::fsInterface;
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  double minValue = kNoValueMin2D, maxValue = kNoValueMax2D;
  std::int32_t minNode = -1, maxNode = -1, minStructure = -1, maxStructure = -1;
  const plot::TPlotType plotType = display.PlotType();
  const reports::TReportInformation* report = display.DisplayType();
  // An envelope has to fit both bounds, so the second search starts from the extremes of the
  // first. With bounds of -30 to 10 and -5 to 45 the range becomes -30 to 45.
  if ((plotType == plot::ptDistributionEnvelope || plotType == plot::ptDistributionEnvelopeOpen) && report != nullptr) {
    CalcMinMaxOfContourType(ReportScalarContour(*report, 1), minValue, maxValue, minNode, maxNode, minStructure,
                            maxStructure);
    CalcMinMaxOfContourType(ReportScalarContour(*report, 2), minValue, maxValue, minNode, maxNode, minStructure,
                            maxStructure);
  } else {
    CalcMinMaxOfContourType(MainContourType(), minValue, maxValue, minNode, maxNode, minStructure, maxStructure);
  }
  display.SetMinMaxValues(minValue, maxValue, minNode, maxNode, minStructure, maxStructure, TMeshPointType::mptNode,
                          TMeshPointType::mptNode);
  // Diagrams of structures are drawn at half the size other results are.
  double reference = std::max(std::fabs(maxValue), std::fabs(minValue));
  // The spread matters when the signs differ. A range of -40 to 100 has a largest magnitude of 100
  // but a spread of 140, so 140 is the reference and 70 is passed on; for 50 to 80 the reference
  // stays 80 and 40 is passed on.
  reference = std::max(reference, std::fabs(maxValue - minValue));
  if (report != nullptr && report->ScaleGroup() != model::sgUndefined)
    display.ScaleFactors().SetAutoScaleFactor(report->ScaleGroup(), 0.5 * reference);
  // Comes last so that listeners meet the new range and scale together.
  display.OnMinMaxChanged().Notify()();
}

// Appends without clearing, so earlier contents of the vector remain. A structure that was
// selected twice contributes its values twice.
void TVisualizationStructures2D::GetValues(std::vector<double>& values) {
  const model::TContourType main = MainContourType();
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      const double value = GetNodeValue(main, *structure, *node);
      if (std::isfinite(value)) values.push_back(value);
    }
  }
}

// ---- picking ----

bool TVisualizationStructures2D::CalculateHitPointFactors(const model::TStructure& structure, THitData& hitData) const {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  const bool deformed = plotType == plot::ptDeformationsPlane || plotType == plot::ptDeformation;
  std::vector<TVrkPointRec> positions;
  // Rebuilds the positions from the lines as drawn. A null node still gets a placeholder, which
  // keeps each position at the index of its node.
  const auto fill = [&](bool resultVector) {
    positions.clear();
    for (const model::TNode* node : structure.Nodes())
      positions.push_back(node == nullptr ? TVrkPointRec{}
                          : resultVector  ? GetResultVectorPosition(structure, *node)
                                          : GetDisplayedNodePosition(structure, *node));
  };
  fill(deformed);
  if (structure.GetDeformedPointFactors(positions, hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta))
    return true;
  // A deformed interface may be picked on its undeformed line.
  if (deformed && structure.StructureType() == model::fsInterface) {
    fill(false);
    return structure.GetDeformedPointFactors(positions, hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta);
  }
  return false;
}

void TVisualizationStructures2D::ProcessHitData(THitData& hitData) {
  if (hitData.ComponentType == model::esNode && hitData.Node != nullptr) {
    // A structure already stored in the hit is discarded; for a node the first shown structure
    // that contains it wins, and null remains if there is none.
    hitData.Structure = nullptr;
    const std::int32_t id = hitData.Node->ID();
    for (const model::TStructure* structure : FStructures) {
      bool found = false;
      for (int i = 0; i < structure->NodeCount() && !found; ++i) {
        const model::TNode* node = structure->GetNode(i);
        const model::TNode* other = structure->GetNodesW(i);
        // Either node at an index may match, and the comparison goes by number, not address.
        found = (node != nullptr && node->ID() == id) || (other != nullptr && other->ID() == id);
      }
      if (found) {
        hitData.Structure = structure;
        break;
      }
    }
    return;
  }
  if (IsStructureHitComponent2D(hitData.ComponentType) && hitData.Structure != nullptr) {
    const model::TStructure& structure = *hitData.Structure;
    // The structure's own geometry is tried first; positions as drawn are worked out just when
    // that fails, for instance for a pick on a displaced line.
    if (!structure.GetPointFactors(hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta))
      CalculateHitPointFactors(structure, hitData);
    // Must follow the factor search, since the normal is evaluated at the local factors found
    // there.
    hitData.Normal = structure.GetNormalAt(hitData.Xi, hitData.Eta, hitData.Zeta);
  }
}

// Returns one value per requested quantity in the same order, so callers can match them by index;
// NaN stands for a quantity that cannot be read for this hit. For hits on a structure,
// ProcessHitData has to run first, as it supplies the local factors used here.
std::vector<double> TVisualizationStructures2D::GetHitDataContourTypeValues(
    const THitData& hitData, std::span<const model::TContourType> contourTypes) {
  std::vector<double> values;
  values.reserve(contourTypes.size());
  for (const model::TContourType contourType : contourTypes) {
    double value = std::numeric_limits<double>::quiet_NaN();
    if (hitData.ComponentType == model::esNode && hitData.Node != nullptr && hitData.Structure != nullptr) {
      value = FStructureResults.GetStructureNodeContourTypeData(contourType, *hitData.Structure, *hitData.Node,
                                                                kStructureNormalSmoothing);
    } else if (IsStructureHitComponent2D(hitData.ComponentType) && hitData.Structure != nullptr) {
      value = FStructureResults.GetStructureContourTypeDataAt(contourType, *hitData.Structure, hitData.Xi, hitData.Eta,
                                                              hitData.Zeta, kStructureNormalSmoothing);
    }
    values.push_back(value);
  }
  return values;
}

TVrkPointRec TVisualizationStructures2D::GetAnnotationOffset(const plot::TLabelAnnotation& annotation,
                                                             double resultValue) const {
  // The context number is read as a place in the model's structure list, which makes sense for
  // structural element labels alone; this test therefore precedes the lookup.
  if (annotation.FContextType != plot::TContextType::ctStructuralElement) return {};
  const model::TStructureList& list = DataModel().StructureList();
  if (annotation.FContextID < 0 || annotation.FContextID >= list.Count()) return {};
  const auto* anchor = dynamic_cast<const plot::TNodeAnnotationPoint*>(annotation.Position());
  if (anchor == nullptr || anchor->Node() == nullptr || !std::isfinite(resultValue)) return {};
  const model::TStructure& structure = *list.Items(annotation.FContextID);
  const model::TNode& node = *anchor->Node();
  TVrkPointRec direction;
  switch (DisplayManager().PlotType()) {
    case plot::ptNodeArrows:
    case plot::ptDeformationsPlane:
    case plot::ptDeformation:
      // Just the direction is taken from the drawn vector; its length comes from resultValue
      // below. If the result vector is missing, the two points coincide, the direction is zero and
      // the label does not move.
      direction = Normalized2D(GetResultVectorPosition(structure, node) - GetDisplayedNodePosition(structure, node));
      break;
    case plot::ptDistributionPlane:
    case plot::ptDistribution:
    case plot::ptDistributionOpen:
    case plot::ptDistributionEnvelope:
    case plot::ptDistributionEnvelopeOpen:
    case plot::ptDistributionColor: direction = GetDistributionDirection(structure, node); break;
    default: return {};
  }
  // The sign of the value chooses the side: a value of -20 along (0, 1, 0) hands (0, -20, 0) to
  // the scaling.
  return DisplayManager().ScaleVector(resultValue * direction);
}

}  // namespace vrk::visualization
