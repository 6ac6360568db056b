/*
 * Draws a chosen set of structures with their result values, and answers picks and value queries
 * on them. CreateElementsFromStructureIndices fills FStructures, which nearly all other methods
 * read, so it has to run first. BuildPlotData then goes through a fixed order: results and legend
 * mode, extremes, scan line, and finally the marks. Drawn points build on StructureNodePosition,
 * whose outcome depends on FShowsInterfaces and on the display manager's view state; CalcMinMax
 * and GetValues refresh both themselves and can be called without a build. The first structure
 * decides for the whole view whether lines or surfaces are drawn.
 */
#include "visualization/visualization_structures_3d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "model/definitions/contour_type_classes.h"
#include "model/structures/structure_lines.h"
#include "runtime/logging.h"
#include "visualization/structure_plot_slots.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;

namespace {

// The position methods use this to leave out a displacement with a NaN or infinite component,
// which would otherwise spoil the whole point.
bool IsFinitePoint3D(const TVrkPointRec& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

TVrkPointRec Normalized3D(const TVrkPointRec& v) {
  const double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  // (0, 3, 4) becomes (0, 0.6, 0.8). A vector no longer than 1e-10 comes back unchanged, so the
  // result is not always of unit length.
  return length > 1e-10 ? TVrkPointRec{v.X / length, v.Y / length, v.Z / length} : v;
}

bool IsSurfaceStructureType3D(model::TStructureType type) {
  return type == model::fsPlate || type == model::fsInterface || type == model::fsGeoGrid ||
         type == model::fsSurfaceDrain;
}

// The components whose pick lies on a structure and is described by Xi, Eta and Zeta. Nodes are
// not among them; the pick methods handle those in a branch of their own.
bool IsStructureHitComponent3D(model::TModelComponentType component) {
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

}  // namespace

// Chooses between the line and the surface drawing, and the kind of normal a pick gets. A type not
// listed here is drawn as a surface.
bool IsLineStructureType3D(model::TStructureType type) {
  switch (type) {
    case model::fsBeam:
    case model::fsPlate2D:
    case model::fsEmbeddedPile:
    case model::fsVolumePile:
    case model::fsNodeToNodeAnchor:
    case model::fsAnchorGroutBody:
    case model::fsGeoGrid2D:
    case model::fsEmbeddedPileRow: return true;
    default: return false;
  }
}

TVisualizationStructures::TVisualizationStructures(TDisplayManager& displayManager, IVisualizationProject& project,
                                                   const IEntityVisibility* visibility,
                                                   IStructureResults& structureResults,
                                                   model::TModelComponentSet structureTypes)
    : TVisualizationBase(displayManager, project, visibility),
      FStructureResults(structureResults),
      FStructureTypes(structureTypes) {}

TVisualizationStructures::~TVisualizationStructures() = default;

// Takes positions in the model's structure list and keeps their order, which matters because the
// first structure speaks for the view. For a list of 3 structures the input 2, 0, 2, 7 yields
// structures 2 and 0, with 7 counted as skipped.
void TVisualizationStructures::CreateElementsFromStructureIndices(std::span<const std::int32_t> structureIndices) {
  // Stays true for an empty selection as well, since only an enabled structure clears it.
  FAllDisabled = true;
  FStructures.clear();
  const model::TStructureList& list = DataModel().StructureList();
  int skipped = 0;
  for (const std::int32_t index : structureIndices) {
    if (index < 0 || index >= list.Count()) {
      ++skipped;
      continue;
    }
    const model::TStructure* structure = list.Items(index);
    if (structure->Enabled()) FAllDisabled = false;
    // A set: the first place of a structure named twice counts.
    if (std::find(FStructures.begin(), FStructures.end(), structure) == FStructures.end())
      FStructures.push_back(structure);
  }
  // Bad numbers are counted and logged once, so a long list of them does not flood the log.
  if (skipped > 0)
    runtime::LogInfo("Structure view: " + std::to_string(skipped) +
                     " structure number(s) name no structure of the model and are not shown");
  BuildDummyElementSides();
}

// Makes one side for every structure of the model, shown or not, at the same position as in the
// structure list. GetDummyElementSide relies on these equal positions. The clear gives up the
// earlier sides, so pointers to them should not be kept across a call.
void TVisualizationStructures::BuildDummyElementSides() {
  FDummyElementSideList.clear();
  const model::TStructureList& list = DataModel().StructureList();
  FDummyElementSideList.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i)
    FDummyElementSideList.push_back(model::T3DElemSide::CreateDummyStructuralElementSide(*list.Items(i), i));
}

const model::T3DElemSide* TVisualizationStructures::GetDummyElementSide(const model::TStructure& structure) const {
  const model::TStructureList& list = DataModel().StructureList();
  // The model's list may have changed length since the sides were built; the smaller count keeps
  // both lookups within range.
  const int count = std::min(list.Count(), static_cast<int>(FDummyElementSideList.size()));
  const std::int32_t id = structure.GlobalID();
  // The global ID is tried as a position first, and the address comparison confirms it. If it does
  // not match, the loop below searches by address, and a structure that is not found gives null.
  if (id >= 0 && id < count && list.Items(id) == &structure) return FDummyElementSideList[id].get();
  for (int i = 0; i < count; ++i)
    if (list.Items(i) == &structure) return FDummyElementSideList[static_cast<std::size_t>(i)].get();
  return nullptr;
}

const model::TStructure* TVisualizationStructures::GetFirstStructure() const {
  return FStructures.empty() ? nullptr : FStructures.front();
}

bool TVisualizationStructures::IsShown(const model::TStructure& structure) const {
  return VisibilityManager() == nullptr || VisibilityManager()->IsVisible(structure);
}

bool TVisualizationStructures::ResultFiltered(const model::TStructure& structure) const {
  return FStructureResults.IsResultFiltered(DisplayManager().MainContourType(), structure);
}

// Narrows the base class's answer: a structure also has to be one of those selected for this view.
bool TVisualizationStructures::GetStructureVisibility(const model::TStructure* structure) const {
  if (!TVisualizationBase::GetStructureVisibility(structure)) return false;
  return std::find(FStructures.begin(), FStructures.end(), structure) != FStructures.end();
}

// StructureNodePosition gets this flag as its offset argument from nearly all callers, so it has
// to be refreshed before positions are computed. It is false for an empty view even if the view's
// types include interfaces.
void TVisualizationStructures::UpdateShowsInterfaces() {
  FShowsInterfaces = !FStructures.empty() && FStructureTypes.Contains(model::esInterface);
}

bool TVisualizationStructures::CanDisplayScanline() const {
  const model::TStructure* first = GetFirstStructure();
  if (first == nullptr || !IsSurfaceStructureType3D(first->StructureType())) return false;
  const plot::TPlotType plotType = DisplayManager().PlotType();
  if (plotType != plot::ptContourLines && plotType != plot::ptColorContourLines) return false;
  if (!DisplayManager().LegendData().HasValidRange(false)) return false;
  // The scan line is filled with a single normal, Axis3 of the first structure, so all structures
  // have to belong to its small group.
  return std::all_of(FStructures.begin(), FStructures.end(),
                     [first](const model::TStructure* s) { return s->SmallGroup() == first->SmallGroup(); });
}

// ---- positions ----

double TVisualizationStructures::NodeValue(model::TContourType contourType, const model::TStructure& structure,
                                           const model::TNode& node) const {
  // Uses the smoothing chosen in the display manager. GetHitDataContourTypeValues uses the fixed
  // structure smoothing instead, so a picked value can differ from the drawn one.
  return FStructureResults.GetStructureNodeContourTypeData(contourType, structure, node,
                                                           DisplayManager().SmoothingType());
}

// Builds the drawn position in steps: node coordinate, then the scaled interface offset if asked
// for, then the scaled displacement if the mesh is shown deformed. From (1, 0, 0), an offset of
// (0, 0.1, 0) and a displacement of (0, 0, 0.5), both after scaling, it gives (1, 0.1, 0.5).
TVrkPointRec TVisualizationStructures::StructureNodePosition(const model::TStructure& structure,
                                                             const model::TNode& node, bool withInterfaceOffset) const {
  const TDisplayManager& display = DisplayManager();
  // The updated coordinate is returned as it is, without interface offset or scaled displacement.
  if (display.DeformedResultView() && !display.IsDeformedMesh()) return node.UpdatedCoord();
  TVrkPointRec p = node.Coord();
  if (withInterfaceOffset) {
    const TVrkPointRec offset =
        FStructureResults.GetStructureNodeContourTypeVector(model::ctCUtot, structure, node, false);
    if (IsFinitePoint3D(offset)) p = p + display.ScaleInterfaceVector(offset);
  }
  if (display.IsDeformedMesh()) {
    const TVrkPointRec u = FStructureResults.GetStructureNodeContourTypeVector(model::ctUtot, structure, node, false);
    if (IsFinitePoint3D(u)) p = p + display.ScaleDeformation(u);
  }
  return p;
}

// Adds the main contour type, read as a vector, to the position. A vector that is not finite
// leaves the node where it was.
TVrkPointRec TVisualizationStructures::GetDeformedNodePosition(const model::TStructure& structure,
                                                               const model::TNode& node) const {
  const TVrkPointRec p = StructureNodePosition(structure, node, FShowsInterfaces);
  const TVrkPointRec v = FStructureResults.GetStructureNodeContourTypeVector(
      DisplayManager().MainContourType(), structure, node, DisplayManager().UseSmoothing());
  return IsFinitePoint3D(v) ? p + DisplayManager().ScaleVector(v) : p;
}

// Gives the direction in which a value is laid off from the structure. Line quantities are spread
// over different axes; the default branch serves everything else with Axis3.
TVrkPointRec TVisualizationStructures::GetDistributionDirection(const model::TStructure& structure) const {
  const model::TStructureCoordSystem& axes = structure.LocalCoords();
  switch (DisplayManager().MainContourType()) {
    case model::ctUrel1:
    case model::ctLinearStructureN:
    // The diagonal between the two cross axes: (0, 1, 0) and (0, 0, 1) give about (0, 0.707,
    // 0.707). It coincides with neither of the directions used for the lateral quantities.
    case model::ctLinearStructureTskin: return Normalized3D(axes.Axis2 + axes.Axis3);
    case model::ctUrel2:
    case model::ctLinearStructureQ12:
    case model::ctLinearStructureTlat: return axes.Axis2;
    case model::ctUrel3:
    case model::ctLinearStructureQ13:
    case model::ctLinearStructureM2:
    case model::ctLinearStructureTlat2: return axes.Axis3;
    case model::ctLinearStructureM3: {
      const model::TStructureType type = structure.StructureType();
      // Beams and embedded piles show this moment on the opposite side of Axis2 from the other
      // types.
      return type == model::fsBeam || type == model::fsEmbeddedPile ? -1.0 * axes.Axis2 : axes.Axis2;
    }
    default: return axes.Axis3;
  }
}

TVrkPointRec TVisualizationStructures::GetStructureDistributionPoint(const model::TStructure& structure,
                                                                     const model::TNode& node) const {
  const model::TContourType main = DisplayManager().MainContourType();
  TVrkPointRec direction = GetDistributionDirection(structure);
  // Stresses on interfaces point into the soil they act on.
  const bool lastRow =
      main != model::ctUrel1 && main != model::ctLinearStructureN && main != model::ctLinearStructureTskin &&
      main != model::ctUrel2 && main != model::ctLinearStructureQ12 && main != model::ctLinearStructureTlat &&
      main != model::ctUrel3 && main != model::ctLinearStructureQ13 && main != model::ctLinearStructureM2 &&
      main != model::ctLinearStructureTlat2 && main != model::ctLinearStructureM3;
  if (lastRow && FStructureTypes.Contains(model::esInterface) && model::IsStressUnitContourType(main))
    direction = -1.0 * direction;
  // The sign of the value picks the side. With the node at the origin, Axis3 (0, 0, 1) and a
  // scaled stress of 2, an interface point lies at (0, 0, -2) and a plate point at (0, 0, 2).
  return StructureNodePosition(structure, node, FShowsInterfaces) +
         DisplayManager().ScaleValue(NodeValue(main, structure, node)) * direction;
}

// Differs from GetStructureDistributionPoint in taking the contour type as an argument and always
// starting from Axis3, so points for several types can be computed without changing the main one.
TVrkPointRec TVisualizationStructures::GetSurfaceEnvelopePoint(const model::TStructure& structure,
                                                               const model::TNode& node,
                                                               model::TContourType contourType) const {
  TVrkPointRec direction = structure.LocalCoords().Axis3;
  if (FStructureTypes.Contains(model::esInterface) && model::IsStressUnitContourType(contourType))
    direction = -1.0 * direction;
  return StructureNodePosition(structure, node, FShowsInterfaces) +
         DisplayManager().ScaleValue(NodeValue(contourType, structure, node)) * direction;
}

// True only for the skin and lateral forces of embedded piles that stand in elastic soil.
// DetermineMinMax leaves such structures out of the extremes.
bool TVisualizationStructures::IsPileForceInElasticSoil(const model::TStructure& structure,
                                                        model::TContourType contourType) const {
  if (structure.StructureType() != model::fsEmbeddedPile) return false;
  if (contourType != model::ctLinearStructureTskin && contourType != model::ctLinearStructureTlat &&
      contourType != model::ctLinearStructureTlat2)
    return false;
  return FStructureResults.IsInElasticSoil(structure);
}

// Turns a face and corner into a node through the shape data. Null comes back without shape data
// or for an index outside the node list, so callers have to test the result.
const model::TNode* TVisualizationStructures::FaceNode(const model::TStructure& structure, int face, int corner) const {
  const model::TShapeData* shape = structure.ShapeData();
  if (shape == nullptr) return nullptr;
  const int index = shape->GetFaceNode(face, corner);
  return index >= 0 && index < structure.NodeCount() ? structure.GetNode(index) : nullptr;
}

// ---- build ----

void TVisualizationStructures::PrepareData() {
  if (FStructureTypes.Contains(model::esEmbeddedPile)) CollectFootForces();
}

// The order matters. FShowsInterfaces and the deformed result view have to be set before extremes
// and positions are used, and the extremes have to be known before the scan line reads them.
void TVisualizationStructures::BuildPlotData() {
  TDisplayManager& display = DisplayManager();
  plot::TLegendData& legend = display.LegendData();
  PrepareResultData();
  const model::TContourType main = display.MainContourType();
  // Colour mode 2 belongs to mesh quality plots. Entering one changes mode 0 to 2, and leaving it
  // changes 2 back to 0; a mode such as 1 is left alone in both directions.
  if (model::IsMeshQualityContourType(main)) {
    if (legend.ColorMode() == 0) legend.SetColorMode(2);
  } else if (legend.ColorMode() == 2) {
    legend.SetColorMode(0);
  }
  const plot::TPlotType plotType = display.PlotType();
  legend.SetIsGradient(plotType == plot::ptGradient || plotType == plot::ptGradientWithLines ||
                       plotType == plot::ptSingleIsoArea);
  UpdateShowsInterfaces();
  CreateStructurePlotRecs();
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  const reports::TReportInformation* report = display.DisplayType();
  // For an image report with plastic points the extremes are not determined here, so this method
  // leaves those in the display manager as they are.
  const bool plasticPoints =
      report != nullptr && report->OutputType() == reports::otImage && report->HasPlasticPoints();
  if (!plasticPoints) DetermineMinMax(plotType != plot::ptStressPointColoring);
  // Switched off first, so that a scan line from an earlier build does not stay when the
  // conditions below no longer hold.
  if (ScanLine() != nullptr) ScanLine()->SetScanLineType(plot::TScanLineType::sltOFF);
  const TScanLineType scanLine = display.ScanLineType();
  // A scan line at a given position needs only a contour line plot. The user type must also pass
  // CanDisplayScanline.
  if ((scanLine == TScanLineType::sltPosition || (CanDisplayScanline() && scanLine == TScanLineType::sltUser)) &&
      (plotType == plot::ptContourLines || plotType == plot::ptColorContourLines)) {
    FillStructureScanline();
    SetHitPlaneFromStructure();
  }
  if (PlotOutputSettings() != nullptr) {
    // Without a flag manager the axes are turned off.
    const reports::TFlagManager* flags = display.FlagManager();
    PlotOutputSettings()->DrawAxes = flags != nullptr && flags->IsViewFlagSet(reports::vfAxes);
  }
  PlotData()->AddStressPointCollection(plot::layerGeo);
  PlotData()->AddNodeCollection(plot::layerGeo, false);
  if (plotType == plot::ptNodeLabels)
    DrawNodeLabels();
  else
    DrawStructureResults();
  DrawShownStructureNodes();
  DrawFixities();
  if (FStructureTypes.Contains(model::esEmbeddedPile) && main == model::ctLinearStructureN) DrawFootForces();
  DrawStructureStressPoints();
  // The base's structure drawing would draw the shown lines and surfaces a
  // second time (faces, edges and material texts twice); what only it can
  // draw is the point supports among the shown structures.
  DrawPointSupportsOfType(model::fsPointSupport);
  DrawFrames();
  DrawStructureLocalAxes();
  DrawAxes();
}

void TVisualizationStructures::DrawStructureResults() {
  // An empty view has no first structure and takes the surface branch.
  const model::TStructure* first = GetFirstStructure();
  if (first != nullptr && IsLineStructureType3D(first->StructureType()))
    DrawLineStructureResults();
  else
    DrawSurfaceStructureResults();
}

void TVisualizationStructures::CalcMinMax() {
  UpdateShowsInterfaces();
  DisplayManager().SetDeformedResultView(DataModel().UpdatedMesh());
  DetermineMinMax(DisplayManager().PlotType() != plot::ptStressPointColoring);
}

// Finds the smallest and largest value with the structure and point they belong to, at nodes or at
// stress points, and stores them in the display manager.
void TVisualizationStructures::DetermineMinMax(bool atNodes) {
  const model::TContourType main = DisplayManager().MainContourType();
  // The limits start reversed so that the first finite value replaces both. If no value qualifies
  // they are stored this way, with all numbers at -1.
  double maxValue = -DBL_MAX, minValue = DBL_MAX;
  std::int32_t maxStructure = -1, minStructure = -1, maxPoint = -1, minPoint = -1;
  const auto consider = [&](double value, std::int32_t structureId, std::int32_t pointId) {
    if (!std::isfinite(value)) return;
    // Equal values go to the lower structure ID, then the lower point ID, so the marker does not
    // depend on the order of FStructures. If 5 is found in structure 7 and later in structure 3,
    // structure 3 takes it.
    const bool maxTie = structureId < maxStructure || (structureId == maxStructure && pointId < maxPoint);
    if (value > maxValue || (value == maxValue && maxTie)) {
      maxValue = value;
      maxStructure = structureId;
      maxPoint = pointId;
    }
    const bool minTie = structureId < minStructure || (structureId == minStructure && pointId < minPoint);
    if (value < minValue || (value == minValue && minTie)) {
      minValue = value;
      minStructure = structureId;
      minPoint = pointId;
    }
  };
  for (const model::TStructure* structure : FStructures) {
    // Filtered structures are left out so that a value hidden from the plot cannot set the range.
    if (!structure->Enabled() || IsPileForceInElasticSoil(*structure, main) ||
        FStructureResults.IsResultFiltered(main, *structure))
      continue;
    if (atNodes) {
      for (const model::TNode* node : structure->Nodes())
        if (node != nullptr) consider(NodeValue(main, *structure, *node), structure->ID(), node->ID());
    } else {
      for (int i = 0; i < structure->NrStressPoints(); ++i) {
        const model::TStressPoint* point = structure->GetStressPoints(i);
        consider(FStructureResults.GetStructureStressPointContourTypeData(main, *structure, *point), structure->ID(),
                 point->ID());
      }
    }
  }
  const TMeshPointType type = atNodes ? TMeshPointType::mptNode : TMeshPointType::mptStress;
  DisplayManager().SetMinMaxValues(minValue, maxValue, minPoint, maxPoint, minStructure, maxStructure, type, type);
}

// Appends to the vector and does not clear it. A node shared by several structures adds one value
// for each, since the result may differ between them.
void TVisualizationStructures::GetValues(std::vector<double>& values) {
  UpdateShowsInterfaces();
  DisplayManager().SetDeformedResultView(DataModel().UpdatedMesh());
  const model::TContourType main = DisplayManager().MainContourType();
  const bool atStressPoints = DisplayManager().PlotType() == plot::ptStressPointColoring;
  for (const model::TStructure* structure : FStructures) {
    if (!structure->Enabled()) continue;
    if (atStressPoints) {
      for (int i = 0; i < structure->NrStressPoints(); ++i) {
        const double value =
            FStructureResults.GetStructureStressPointContourTypeData(main, *structure, *structure->GetStressPoints(i));
        if (std::isfinite(value)) values.push_back(value);
      }
    } else {
      for (const model::TNode* node : structure->Nodes()) {
        if (node == nullptr) continue;
        const double value = NodeValue(main, *structure, *node);
        if (std::isfinite(value)) values.push_back(value);
      }
    }
  }
}

// ---- scan line and hit plane ----

void TVisualizationStructures::FillStructureScanline() {
  const TDisplayManager& display = DisplayManager();
  const reports::TFlagManager* flags = display.FlagManager();
  // The scan line is filled only while the legend is shown.
  if (flags == nullptr || !flags->IsViewFlagSet(reports::vfLegend)) return;
  if (!display.LegendData().HasValidRange(false)) return;
  // The negated test also turns away a range of zero width and NaN limits.
  if (!(display.MinDisplayedValue() < display.MaxDisplayedValue())) return;
  model::TDataPoint minPoint, maxPoint;
  model::TNodeList& nodes = DataModel().Nodes();
  // BuildPlotData comes here only for contour line plots, for which DetermineMinMax works on
  // nodes, so the point numbers are looked up as node numbers. A number without a node leaves that
  // data point at its default.
  if (const model::TNode* node = nodes.Get(display.MeshPointNumberMinValue()))
    minPoint.SetPoint(DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr));
  if (const model::TNode* node = nodes.Get(display.MeshPointNumberMaxValue()))
    maxPoint.SetPoint(DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr));
  if (const model::TStructure* first = GetFirstStructure())
    FillScanline(minPoint, maxPoint, first->LocalCoords().Axis3);
}

void TVisualizationStructures::SetHitPlaneFromStructure() {
  const model::TStructure* first = GetFirstStructure();
  if (first == nullptr) return;
  const model::TStructureCoordSystem& axes = first->LocalCoords();
  // Three points fix the plane: the origin of the first structure's axes and one step along each
  // of its first two axes.
  PlotData()->HitPlane().SetPoints(axes.Location, axes.Location + axes.Axis1, axes.Location + axes.Axis2);
}

// ---- picking ----

void TVisualizationStructures::ProcessHitData(THitData& hitData) {
  if (hitData.ComponentType == model::esNode && hitData.Node != nullptr) {
    // Any earlier structure is dropped, so a node that belongs to none of the shown structures
    // ends with null. Otherwise the first one in FStructures wins.
    hitData.Structure = nullptr;
    const std::int32_t id = hitData.Node->ID();
    for (const model::TStructure* structure : FStructures) {
      bool found = false;
      for (int i = 0; i < structure->NodeCount() && !found; ++i) {
        const model::TNode* node = structure->GetNode(i);
        // The second node list holds the other side of an interface; a pick there has to lead to
        // the same structure.
        const model::TNode* other = structure->GetNodesW(i);
        found = (node != nullptr && node->ID() == id) || (other != nullptr && other->ID() == id);
      }
      if (found) {
        hitData.Structure = structure;
        break;
      }
    }
    return;
  }
  if (!IsStructureHitComponent3D(hitData.ComponentType) || hitData.Structure == nullptr) return;
  const model::TStructure& structure = *hitData.Structure;
  if (!structure.GetPointFactors(hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta)) {
    // The pick lies on the drawn (displaced, deformed) structure.
    const bool deformed = DisplayManager().PlotType() == plot::ptDeformationsPlane;
    // Holds one entry per node, in node order. A null node gets a default point, not a gap,
    // because leaving it out would shift all later positions.
    std::vector<TVrkPointRec> positions;
    for (const model::TNode* node : structure.Nodes())
      positions.push_back(node == nullptr ? TVrkPointRec{}
                          : deformed      ? GetDeformedNodePosition(structure, *node)
                                          : StructureNodePosition(structure, *node, FShowsInterfaces));
    structure.GetDeformedPointFactors(positions, hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta);
  }
  hitData.Normal = structure.GetNormalAt(hitData.Xi, hitData.Eta, hitData.Zeta);
  // For a line the normal is replaced by the direction in which its distribution is drawn.
  if (IsLineStructureType3D(structure.StructureType()))
    hitData.Normal = Normalized3D(GetDistributionDirection(structure));
}

// Returns one value per requested type, in the same order. NaN marks a pick that is neither a node
// with a structure nor a point on a structure.
std::vector<double> TVisualizationStructures::GetHitDataContourTypeValues(
    const THitData& hitData, std::span<const model::TContourType> contourTypes) {
  std::vector<double> values;
  values.reserve(contourTypes.size());
  for (const model::TContourType contourType : contourTypes) {
    double value = std::numeric_limits<double>::quiet_NaN();
    if (hitData.ComponentType == model::esNode && hitData.Node != nullptr && hitData.Structure != nullptr)
      value = FStructureResults.GetStructureNodeContourTypeData(contourType, *hitData.Structure, *hitData.Node,
                                                                kStructureNormalSmoothing);
    // Cannot overwrite the node value above, because the component list does not contain nodes.
    if (IsStructureHitComponent3D(hitData.ComponentType) && hitData.Structure != nullptr)
      value = FStructureResults.GetStructureContourTypeDataAt(contourType, *hitData.Structure, hitData.Xi, hitData.Eta,
                                                              hitData.Zeta, kStructureNormalSmoothing);
    values.push_back(value);
  }
  return values;
}

// ---- node data ----

std::map<std::int32_t, TVisualizationStructures::TNodeData> TVisualizationStructures::BuildNodeData() const {
  std::map<std::int32_t, TNodeData> nodes;
  const auto add = [&nodes](const model::TNode* node, const TVrkPointRec& normal) {
    if (node == nullptr) return;
    auto [entry, added] = nodes.try_emplace(node->ID(), TNodeData{node, {}});
    // Normals are summed here and normalized once at the end. A node between faces with normals
    // (0, 0, 1) and (1, 0, 0) collects (1, 0, 1) and ends near (0.707, 0, 0.707).
    entry->second.Normal = entry->second.Normal + normal;
  };
  for (const model::TStructure* structure : FStructures) {
    const TVrkPointRec normal = structure->GetNodeNormal();
    for (const model::TNode* node : structure->Nodes()) add(node, normal);
    // The other side of an interface faces the other way.
    if (structure->StructureType() == model::fsInterface)
      for (int i = 0; i < structure->NodeCount(); ++i) add(structure->GetNodesW(i), -1.0 * normal);
  }
  // Opposite normals at one node cancel out; Normalized3D then leaves the sum as it is, so a
  // normal of zero length is possible.
  for (auto& [id, data] : nodes) data.Normal = Normalized3D(data.Normal);
  return nodes;
}

}  // namespace vrk::visualization
