// The line structures of TVisualizationStructures (pipes with deformation
// and distribution diagrams) and the marks around every shown structure:
// extreme markers, node labels, node and fixity symbols, stress points,
// local axes and the foot forces of embedded piles.
#include <algorithm>
#include <cmath>
#include <set>

#include "model/structures/structure_lines.h"
#include "plot/rich_text.h"
#include "reports/rich_text_conversions.h"
#include "runtime/number_format.h"
#include "visualization/display_manager_structures.h"
#include "visualization/distribution_diagram.h"
#include "visualization/structure_plot_slots.h"
#include "visualization/visualization_structures_3d.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;
namespace slots = structure_slots;

namespace {

// Draws line structures as chains of pipes, adds their deformation or distribution diagrams, and
// places the marks that surround the shown structures. The plot type picks one drawer per shown
// structure, and the extreme markers follow once the whole set is drawn. Pipes and diagrams take
// their base points from StructureNodePosition, so a diagram starts on the pipe it belongs to. The
// markers look up the structure and node numbers kept by the display manager, so the legend
// extremes must be known before drawing. Foot forces take two steps: CollectFootForces fills
// FFootForces, and DrawFootForces only reads it.
constexpr double kPipeWidth3D = 2.5;
constexpr int kFlagFixities3D = 10;
constexpr int kFlagNodeNumbers3D = 17;
constexpr int kFlagStructureAxes3D = 62;

double Length3D(const TVrkPointRec& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

// One infinite or NaN component rejects the whole vector, so a node without a usable displacement
// can be left in place instead of sending a broken coordinate to the plot.
bool FinitePoint3D(const TVrkPointRec& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

}  // namespace

// ---- line structures ----

void TVisualizationStructures::DrawLineStructureResults() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  for (const model::TStructure* structure : FStructures) {
    if (!IsShown(*structure)) continue;
    // The side is null for a structure that is not in the model's list; it is passed on as it is
    // and only ties the drawn pieces to their structure.
    const model::T3DElemSide* side = GetDummyElementSide(*structure);
    switch (plotType) {
      case plot::ptDeformationsPlane:
      case plot::ptDeformation: DrawLineDeformation(*structure, side); break;
      case plot::ptDistributionOpen:
      case plot::ptDistributionColor:
      case plot::ptDistribution: DrawLineDistribution(*structure, side); break;
      case plot::ptDistributionEnvelope: DrawLineEnvelope(*structure, side, true); break;
      case plot::ptDistributionEnvelopeOpen: DrawLineEnvelope(*structure, side, false); break;
      // A plot type without a line diagram of its own still shows the structure, as bare pipes.
      default: DrawLinearStructure(*structure, side); break;
    }
  }
  if (FAllDisabled) return;
  // Only the two deformation types mark the tip of a displacement. All other types, the bare pipes
  // included, go to the distribution markers, which skip a node whose distribution point lies on
  // the node itself.
  if (plotType == plot::ptDeformationsPlane || plotType == plot::ptDeformation)
    DrawDeformationExtremes();
  else
    DrawDistributionExtremes();
}

void TVisualizationStructures::DrawLineStructure(const model::TStructure& structure,
                                                 const model::T3DElemSide* elemSide) {
  DrawLinearStructure(structure, elemSide);
}

// Joins consecutive nodes, so three nodes give two pipes. A null node breaks the chain: with A,
// null, C nothing is drawn, since a pipe from A to C would show a part that is not there.
void TVisualizationStructures::DrawLinearStructure(const model::TStructure& structure, const model::T3DElemSide* side) {
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  const plot::TColorValue color = GetStructureColor(structure);
  // Comparing i + 1 with the size keeps an empty list out of the loop; size() - 1 would wrap round
  // to a huge unsigned number.
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    if (nodes[i] == nullptr || nodes[i + 1] == nullptr) continue;
    PlotData()->AddPipe(StructureNodePosition(structure, *nodes[i], FShowsInterfaces),
                        StructureNodePosition(structure, *nodes[i + 1], FShowsInterfaces), color, kPipeWidth3D,
                        plot::layerStructures, side);
  }
}

// Draws the structure twice, at its place and displaced in the draw colour, and joins the two with
// an arrow per node. Positions are gathered first because each inner node serves two pipes and one
// arrow.
void TVisualizationStructures::DrawLineDeformation(const model::TStructure& structure, const model::T3DElemSide* side) {
  DrawLinearStructure(structure, side);
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  const model::TContourType main = DisplayManager().MainContourType();
  std::vector<TVrkPointRec> base, shifted;
  for (const model::TNode* node : nodes) {
    // A placeholder keeps both lists in step with the node indices. It is never drawn, because the
    // loops below test the node again before they use its points.
    if (node == nullptr) {
      base.push_back({});
      shifted.push_back({});
      continue;
    }
    const TVrkPointRec p = StructureNodePosition(structure, *node, FShowsInterfaces);
    // The final false stands where DrawSurfaceStructureSelected passes the smoothing setting.
    // DrawDeformationExtremes asks in the same way, so its marker lands on the displaced pipe
    // drawn here.
    const TVrkPointRec v = FStructureResults.GetStructureNodeContourTypeVector(main, structure, *node, false);
    base.push_back(p);
    // Without a finite vector the node keeps its own position, so the displaced chain stays
    // connected and the arrow of that node has no length.
    shifted.push_back(FinitePoint3D(v) ? p + DisplayManager().ScaleVector(v) : p);
  }
  const plot::TColorValue drawColor = GetStructureDrawColor(structure);
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
    if (nodes[i] != nullptr && nodes[i + 1] != nullptr)
      PlotData()->AddPipe(shifted[i], shifted[i + 1], drawColor, kPipeWidth3D, plot::layerStructures, side);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i] != nullptr)
      PlotData()->AddArrow(base[i], shifted[i], SlotColor(slots::clDeformationsDirections), 2.0, plot::layerStructures);
}

void TVisualizationStructures::DrawLineDistribution(const model::TStructure& structure,
                                                    const model::T3DElemSide* side) {
  DrawLinearStructure(structure, side);
  const model::TContourType main = DisplayManager().MainContourType();
  // For such a pile force only the pipes remain; no diagram is built.
  if (IsPileForceInElasticSoil(structure, main)) return;
  const plot::TPlotType plotType = DisplayManager().PlotType();
  // The diagram writes into the triangle and line records of the deformation results. Both
  // pointers are dereferenced here, so the records must exist before this drawer is called.
  TDistributionDiagram diagram(DisplayManager(), ProjectManager().ColorManager(), *DeformationResultTris(),
                               *DeformationResultLines());
  // One direction serves the whole structure and both ends of each segment. A shared node also
  // gets the same value from both its segments, so neighbouring pieces of the diagram meet without
  // a step.
  const TVrkPointRec direction = GetDistributionDirection(structure);
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    if (nodes[i] == nullptr || nodes[i + 1] == nullptr) continue;
    const TVrkPointRec a = StructureNodePosition(structure, *nodes[i], FShowsInterfaces);
    const TVrkPointRec b = StructureNodePosition(structure, *nodes[i + 1], FShowsInterfaces);
    const double va = NodeValue(main, structure, *nodes[i]), vb = NodeValue(main, structure, *nodes[i + 1]);
    if (plotType == plot::ptDistributionColor)
      diagram.DrawBandedDistributionSegment(a, b, direction, direction, va, vb, nullptr);
    else if (plotType == plot::ptDistributionOpen)
      diagram.DrawDistributionOutline(a, b, direction, direction, va, vb);
    else
      diagram.DrawFilledDistributionSegment(a, b, direction, direction, va, vb, nullptr);
  }
}

// Draws the axis as thin lines instead of pipes, then the band between two envelope values and the
// curve of the current value. The filled flag only chooses between a filled band and its outline.
void TVisualizationStructures::DrawLineEnvelope(const model::TStructure& structure, const model::T3DElemSide* side,
                                                bool filled) {
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  const plot::TColorValue color = GetStructureColor(structure);
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
    if (nodes[i] != nullptr && nodes[i + 1] != nullptr)
      PlotData()->AddLine(StructureNodePosition(structure, *nodes[i], FShowsInterfaces),
                          StructureNodePosition(structure, *nodes[i + 1], FShowsInterfaces), color,
                          plot::TPenStyle::psSolid, 0, plot::layerStructures, side);
  // The envelope's contour types come from the report, so without one only the axis lines are
  // drawn.
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  if (report == nullptr) return;
  const model::TContourType first = ReportScalarContour(*report, 1), second = ReportScalarContour(*report, 2);
  const model::TContourType main = DisplayManager().MainContourType();
  TDistributionDiagram diagram(DisplayManager(), ProjectManager().ColorManager(), *DeformationResultTris(),
                               *DeformationResultLines());
  const TVrkPointRec d = GetDistributionDirection(structure);
  // The first pass adds the band of every segment and the second the current curve. In a single
  // loop the band of segment 1 would be added after the curve of segment 0, and the curve would no
  // longer come last as a whole.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
      if (nodes[i] == nullptr || nodes[i + 1] == nullptr) continue;
      const model::TNode& na = *nodes[i];
      const model::TNode& nb = *nodes[i + 1];
      const TVrkPointRec a = StructureNodePosition(structure, na, FShowsInterfaces);
      const TVrkPointRec b = StructureNodePosition(structure, nb, FShowsInterfaces);
      if (pass == 0) {
        const double e1a = NodeValue(first, structure, na), e2a = NodeValue(second, structure, na);
        const double e1b = NodeValue(first, structure, nb), e2b = NodeValue(second, structure, nb);
        if (filled)
          diagram.DrawFilledEnvelopeSegment(a, b, d, d, e1a, e2a, e1b, e2b, side);
        else
          diagram.DrawEnvelopeSegmentOutline(a, b, d, d, e1a, e2a, e1b, e2b);
      } else {
        diagram.DrawOpenDistributionSegment(a, b, d, d, NodeValue(main, structure, na), NodeValue(main, structure, nb));
      }
    }
}

// ---- extreme markers ----

bool TVisualizationStructures::FindExtreme(bool maximum, const model::TStructure*& structure,
                                           const model::TNode*& node) const {
  // The structure is searched under the type of the first shown structure, together with the ID
  // stored for the extreme. The outputs may be half filled when the result is false, and stay
  // untouched when nothing is shown, so callers must test the result before using them.
  const TDisplayManager& display = DisplayManager();
  const model::TStructure* first = GetFirstStructure();
  if (first == nullptr) return false;
  structure = DataModel().StructureList().FindElement(
      first->StructureType(), maximum ? display.ElementNumberMaxValue() : display.ElementNumberMinValue());
  node = DataModel().Nodes().Get(maximum ? display.MeshPointNumberMaxValue() : display.MeshPointNumberMinValue());
  return structure != nullptr && node != nullptr;
}

void TVisualizationStructures::AddExtremeText(const TVrkPointRec& p, bool maximum) {
  PlotData()->AddText(p, maximum ? "+" : "-", plot::TAlignment::taCenter, plot::TVerticalAlignment::taVerticalCenter, 0,
                      "Tahoma", maximum ? 12 : 14, plot::fsBold, SlotColor(slots::clMinMaxSymbol),
                      SlotColor(slots::clMinMaxBg), true, plot::layerStructures);
}

void TVisualizationStructures::DrawDeformationExtremes() {
  if (!DisplayManager().HasMinMax()) return;
  for (const bool maximum : {false, true}) {
    const model::TStructure* structure = nullptr;
    const model::TNode* node = nullptr;
    if (!FindExtreme(maximum, structure, node)) continue;
    const TVrkPointRec v = FStructureResults.GetStructureNodeContourTypeVector(DisplayManager().MainContourType(),
                                                                               *structure, *node, false);
    const double length = Length3D(v);
    // The negated test also turns away a NaN length, which "length <= 1e-10" would let through. It
    // guards the division below: a node that does not move has no direction to shift the marker
    // in.
    if (!(length > 1e-10)) continue;
    const TVrkPointRec p = StructureNodePosition(*structure, *node, FShowsInterfaces);
    // The marker sits a little beyond the displaced node, by 0.005 of the mesh diagonal along the
    // displacement. With a diagonal of 100 and v = (0, 0, -0.02) the factor is 0.5 / 0.02 = 25,
    // which adds (0, 0, -0.5).
    AddExtremeText(p + DisplayManager().ScaleVector(v) + (0.005 * DataModel().MeshDiag() / length) * v, maximum);
  }
}

void TVisualizationStructures::DrawDistributionExtremes() {
  if (!DisplayManager().HasMinMax()) return;
  for (const bool maximum : {false, true}) {
    const model::TStructure* structure = nullptr;
    const model::TNode* node = nullptr;
    if (!FindExtreme(maximum, structure, node)) continue;
    const TVrkPointRec q = GetStructureDistributionPoint(*structure, *node);
    // The direction is taken from the node to its distribution point, so the marker moves outwards
    // on whichever side the diagram lies.
    const TVrkPointRec d = q - StructureNodePosition(*structure, *node, FShowsInterfaces);
    const double length = Length3D(d);
    // A value of zero leaves the distribution point on the node, which gives no direction and
    // therefore no marker.
    if (!(length > 1e-10)) continue;
    // With a mesh diagonal of 200 and d of length 4 the factor is 1 / 4, so the marker stands 1
    // beyond the tip of the diagram.
    AddExtremeText(q + (0.005 * DataModel().MeshDiag() / length) * d, maximum);
  }
}

// ---- labels, nodes, fixities, stress points ----

void TVisualizationStructures::DrawNodeLabels() {
  // The shapes of the whole set go in first, disabled structures included; the labels of the
  // enabled ones follow in a second loop.
  for (const model::TStructure* structure : FStructures) {
    const model::T3DElemSide* side = GetDummyElementSide(*structure);
    if (IsLineStructureType3D(structure->StructureType()))
      DrawLinearStructure(*structure, side);
    else
      DrawPlainSurface(*structure, side);
  }
  const model::TContourType main = DisplayManager().MainContourType();
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    const geometry::TVrkPoint normal(structure->LocalCoords().Axis3);
    // Nodes are visited per structure, so a node shared by two structures is added twice. The
    // value belongs to the pair of structure and node and can differ between the two.
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      const double value =
          FStructureResults.GetStructureNodeContourTypeData(main, *structure, *node, kStructureNormalSmoothing);
      plot::TPlotRecSymbolNode* symbol =
          PlotData()->AddNode(StructureNodePosition(*structure, *node, FShowsInterfaces),
                              {node, nullptr, nullptr, node->ID()}, 1, SlotColor(slots::clNodes), true, true, &normal);
      // AddNode can return null, in which case there is no symbol to carry the value.
      if (symbol != nullptr) symbol->SetScript(runtime::FormatEngineeringNumber(value, 4));
    }
  }
}

void TVisualizationStructures::DrawShownStructureNodes() {
  // DrawNodeLabels already adds node symbols in this plot type, and a second set would land on top
  // of the labelled ones.
  if (DisplayManager().PlotType() == plot::ptNodeLabels) return;
  const bool numbers = IsGeometryFlagSet(kFlagNodeNumbers3D);
  // The node data are keyed by node ID, so a node shared by several structures is drawn once here,
  // with its averaged normal, and the order is by rising ID.
  for (const auto& [id, data] : BuildNodeData()) {
    // Without a visibility manager every node counts as visible.
    if (VisibilityManager() != nullptr && !VisibilityManager()->IsVisible(*data.Node)) continue;
    const geometry::TVrkPoint normal(data.Normal);
    PlotData()->AddNode(DeformationHelper().GetNodePosition(*data.Node, FShowsInterfaces, nullptr, nullptr),
                        {data.Node, nullptr, nullptr, id}, 1, SlotColor(slots::clNodes), true, numbers, &normal);
  }
}

void TVisualizationStructures::DrawFixities() {
  if (!IsGeometryFlagSet(kFlagFixities3D)) return;
  const TStructureNodeLists& lists = FStructureResults.NodeLists();
  const plot::TColorValue color = SlotColor(slots::clFixations);
  for (const auto& [id, data] : BuildNodeData()) {
    const TVrkPointRec p = DeformationHelper().GetNodePosition(*data.Node, FShowsInterfaces, nullptr, nullptr);
    const std::pair<const std::vector<std::int32_t>*, plot::TSymbol> kinds[] = {
        {&lists.FixationsX, plot::TSymbol::symXFixation},
        {&lists.FixationsY, plot::TSymbol::symYFixation},
        {&lists.FixationsZ, plot::TSymbol::symZFixation}};
    // The three directions are tested separately, so a node held in X and Z gets two symbols at
    // the same point. The search is linear and does not need sorted lists.
    for (const auto& [list, symbol] : kinds)
      if (std::find(list->begin(), list->end(), id) != list->end())
        PlotData()->AddSymbol(p, symbol, {}, 1.2, color, true, false, plot::layerGeo, nullptr, false);
  }
}

void TVisualizationStructures::DrawStructureStressPoints() {
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  // Only an image report that has plastic points switches to the status symbols; with no report
  // the plain stress points are drawn.
  const bool plastic = report != nullptr && report->OutputType() == reports::otImage && report->HasPlasticPoints();
  const plot::TColorValue color = SlotColor(slots::clStressPoint3D);
  const model::TContourType main = DisplayManager().MainContourType();
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    for (int i = 0; i < structure->NrStressPoints(); ++i) {
      const model::TStressPoint& point = *structure->GetStressPoints(i);
      const TVrkPointRec p = GetSoilStressPointPosition(nullptr, point);
      if (plastic) {
        DrawPlasticPointStatus(point, FStructureResults.GetStructureStressPointContourTypeData(main, *structure, point),
                               p, color, plot::layerGeo);
      } else if (VisibilityManager() == nullptr || VisibilityManager()->IsVisible(point)) {
        // Plain points follow the visibility manager, and without one all points of enabled
        // structures are shown.
        PlotData()->AddStressPoint(p, {nullptr, &point, nullptr, point.ID()}, 0.8, color, true, false);
      }
    }
  }
}

void TVisualizationStructures::DrawStructureLocalAxes() {
  if (!IsGeometryFlagSet(kFlagStructureAxes3D)) return;
  std::set<const void*> groups;
  for (const model::TStructure* structure : FStructures) {
    // A structure a step left without a node (a point support) or without
    // one end (an anchor) keeps the axes of the nodes it had: none are
    // drawn for it.
    const int axisNodes = IsLineStructureType3D(structure->StructureType()) ? 2 : 1;
    if (structure->NodeCount() < axisNodes) continue;
    // The order of the two tests matters. A disabled structure is turned away before insert runs,
    // so it does not use up its group's place, and the next enabled structure of that group can
    // still supply the axes. insert reports false for a group that already has them.
    if (!structure->Enabled() || !groups.insert(structure->SmallGroup()).second) continue;
    const model::TStructureCoordSystem& axes = structure->LocalCoords();
    DrawLocalAxes(axes.Location, axes.Axis3, axes.Axis1, axes.Axis2, axes.Axis3);
  }
}

// ---- foot forces ----

void TVisualizationStructures::CollectFootForces() {
  // The list is rebuilt from nothing, so preparing the data again does not add the same feet
  // twice.
  FFootForces.clear();
  const bool hasForces = FStructureResults.HasFootForces();
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled() || structure->StructureType() != model::fsEmbeddedPile) continue;
    const std::int32_t chain = structure->ChainNo();
    // Several structures can carry the same chain number, but a pile has one foot. The first
    // enabled structure of a chain supplies the entry, its axes included, and later ones are
    // skipped.
    if (std::any_of(FFootForces.begin(), FFootForces.end(),
                    [chain](const model::TStructureFootData& foot) { return foot.ChainNo == chain; }))
      continue;
    model::TStructureFootData foot;
    foot.ChainNo = chain;
    // A chain without a last node keeps the location the record starts with.
    if (const model::TNode* last = structure->LastChainNode())
      foot.Location = DeformationHelper().GetNodePosition(*last, false, nullptr, nullptr);
    if (hasForces) {
      foot.FNValue = FStructureResults.GetFootForceN(chain);
      foot.FSValue = FStructureResults.GetFootForceS(chain);
      foot.FTValue = FStructureResults.GetFootForceT(chain);
    }
    const model::TStructureCoordSystem& axes = structure->LocalCoords();
    // The signed value scales a local axis into a global vector: a value of -50 along (0, 0, 1)
    // becomes (0, 0, -50). The values themselves are kept too, for the label and the size test.
    foot.FN = foot.FNValue * axes.Axis1;
    foot.FS = foot.FSValue * axes.Axis2;
    foot.FT = foot.FTValue * axes.Axis3;
    FFootForces.push_back(foot);
  }
}

void TVisualizationStructures::DrawFootForces() {
  const double s = DisplayManager().ScaleValue(0.02 * DataModel().MeshDiag());
  for (const model::TStructureFootData& foot : FFootForces) {
    // The absolute value lets forces of either sign through, and the negated comparison drops a
    // NaN.
    if (!(std::fabs(foot.FNValue) > 1e-10)) continue;
    // The arrow ends at the foot and starts where the scaled force vector leads. With the foot at
    // (0, 0, -10), FN = (0, 0, -50) and s = 0.01 the tail is at (0, 0, -10.5); a force of the
    // other sign puts it on the opposite side. The label stands at the tail.
    const TVrkPointRec tail = foot.Location + s * foot.FN;
    PlotData()->AddArrow(tail, foot.Location, SlotColor(slots::clFootForces), 2.0, plot::layerStructures);
    PlotData()->AddText(
        tail, reports::FloatToRichText(foot.FNValue, 4) + " " + FStructureResults.UnitSymbol(model::utForce),
        plot::TAlignment::taLeftJustify, plot::TVerticalAlignment::taVerticalCenter, 0, "Tahoma", 10, plot::fsBold,
        SlotColor(slots::clFootForcesText), SlotColor(slots::clFootForcesBg), true, plot::layerStructures);
  }
}

}  // namespace vrk::visualization
