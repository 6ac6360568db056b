#include "visualization/visualization_model_3d.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "model/definitions/contour_type_classes.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "plot/color_table.h"
#include "reports/flag_manager.h"
#include "runtime/errors.h"
#include "runtime/task_controller.h"
#include "visualization/structure_drawing.h"

namespace vrk::visualization {

namespace detail3d {

constexpr int kFlagMaterials = 3;
constexpr int kFlagFixities = 10;
constexpr int kFlagClosedBoundary = 63;
constexpr int kFlagSeepageBoundary = 64;
constexpr int kFlagHeadBoundary = 67;
constexpr int kSlotStressPoint3D = 58;

bool IsSoilSideComponent(model::TModelComponentType kind) {
  return kind >= model::esSoil_Triangle_2D && kind <= model::esSoil_TSide_4;
}

}  // namespace detail3d

// ---- exposed nodes ----

void TNodeData::Add(const model::TSoilElem& soilElem, const geometry::TVrkPointRec& normal) {
  Normal = Normal + normal;
  bool matched = false;
  for (TSoilNodeNormal& entry : SoilNodeNormalList)
    if (entry.SoilElem->Cluster() == soilElem.Cluster()) {
      entry.Normal = entry.Normal + normal;
      matched = true;
    }
  if (!matched) SoilNodeNormalList.push_back({normal, &soilElem});
}

void TNodeData::Normalize() {
  Normal.Normalize();
  for (TSoilNodeNormal& entry : SoilNodeNormalList) entry.Normal.Normalize();
}

void TNodeDataDictionary::Reset(std::int32_t maxNodeID) {
  FSlot.assign(static_cast<std::size_t>(std::max(maxNodeID, 0)) + 1, -1);
  FCount = 0;
}

TNodeData& TNodeDataDictionary::Add(const model::TNode& node) {
  const std::int32_t id = node.ID();
  if (id < 0) throw runtime::EIndexOutOfBounds("Node ID " + std::to_string(id) + " is negative");
  if (static_cast<std::size_t>(id) >= FSlot.size()) FSlot.resize(static_cast<std::size_t>(id) + 1, -1);
  std::int32_t& slot = FSlot[static_cast<std::size_t>(id)];
  if (slot >= 0) return FEntries[static_cast<std::size_t>(slot)];
  slot = FCount;
  if (static_cast<std::size_t>(FCount) == FEntries.size()) FEntries.emplace_back();
  TNodeData& entry = FEntries[static_cast<std::size_t>(FCount++)];
  entry.Node = &node;
  entry.Normal = {};
  entry.SoilNodeNormalList.clear();
  return entry;
}

const TNodeData* TNodeDataDictionary::Find(std::int32_t nodeID) const {
  if (nodeID < 0 || static_cast<std::size_t>(nodeID) >= FSlot.size()) return nullptr;
  const std::int32_t slot = FSlot[static_cast<std::size_t>(nodeID)];
  return slot < 0 ? nullptr : &FEntries[static_cast<std::size_t>(slot)];
}

// ---- construction ----

TVisualizationModel3D::TVisualizationModel3D(TDisplayManager& displayManager, IVisualizationProject& project,
                                             const IEntityVisibility* visibility, IModel3DResults& results)
    : TVisualizationBase(displayManager, project, visibility), FResults(results) {
  FRodkinMinMaxCalculator = std::make_unique<TRodkinMinMaxCalculator>(results, DataModel().Nodes(), visibility,
                                                                      displayManager, project.Is3D());
}

TVisualizationModel3D::~TVisualizationModel3D() = default;

const model::T3DElemSide* TVisualizationModel3D::AddDummyElementSide(const model::TSoilElem& soilElem,
                                                                     model::TModelComponentType side) {
  // The sides of earlier builds are kept and refilled: a build makes
  // thousands of them, and allocating them anew each time costs more than
  // filling them.
  if (static_cast<std::size_t>(FDummyElementSideCount) == FDummyElementSides.size())
    FDummyElementSides.push_back(std::make_unique<model::T3DElemSide>());
  model::T3DElemSide& entry = *FDummyElementSides[static_cast<std::size_t>(FDummyElementSideCount++)];
  FillElementSide(entry, soilElem, side);
  return &entry;
}

void TVisualizationModel3D::FillElementSide(model::T3DElemSide& entry, const model::TSoilElem& soilElem,
                                            model::TModelComponentType side) {
  const std::int32_t id = soilElem.GlobalID().AsOneBasedIndex();
  entry = model::T3DElemSide(side, id);
  entry.SetSoilElem(&soilElem, id, soilElem.ClusterID(), soilElem.ClusterNo(), soilElem.MaterialID());
}

bool TVisualizationModel3D::IsElemVisible(const model::TSoilElem& soilElem) const {
  if (IsFilterHidden(soilElem)) return false;
  return VisibilityManager() == nullptr || VisibilityManager()->IsVisible(soilElem);
}

bool TVisualizationModel3D::IsShown(const model::TSoilElem& soilElem) const {
  return soilElem.IsActive() && !soilElem.IsMPM() && IsElemVisible(soilElem);
}

bool TVisualizationModel3D::IsResultFiltered(const model::TSoilElem& soilElem) const {
  return FResults.IsResultFiltered(MainContourType(), soilElem);
}

bool TVisualizationModel3D::IsConnectivityOrDeformedMesh() const {
  return DisplayManager().IsConnectivityPlot() || DisplayManager().IsDeformedMesh();
}

std::vector<model::TModelComponentType> TVisualizationModel3D::SoilSides() const {
  std::vector<model::TModelComponentType> sides;
  const model::TSoilElemList& elements = FResults.SoilElements();
  if (elements.Count() == 0 || elements.Items(0) == nullptr) return sides;
  // Every soil element of a model is of one kind, so the first one tells.
  const model::TSoilElem& first = *elements.Items(0);
  for (int s = model::esSoil_Tr_Front; s <= model::esSoil_TSide_4; ++s)
    if (first.SupportsSideType(s)) sides.push_back(static_cast<model::TModelComponentType>(s));
  return sides;
}

geometry::TVrkPointRec TVisualizationModel3D::SoilNodePosition(const model::TSoilElem& soilElem, int localNode,
                                                               bool useOffset) {
  return DeformationHelper().GetSoilNodePosition(&soilElem, *soilElem.Nodes()[localNode], useOffset);
}

plot::TColorValue TVisualizationModel3D::MaterialColor(const model::TSoilElem& soilElem) const {
  plot::TColorValue color = soilElem.MatColor();
  plot::ShadeColor(color, DisplayManager().ColorScheme());
  return color;
}

double TVisualizationModel3D::NodeValue(const model::TSoilElem& soilElem, const model::TNode& node, bool smoothed) {
  return FResults.GetSoilNodeContourTypeData(MainContourType(), soilElem, node, DisplayManager().StateParameterIndex(),
                                             0.0, smoothed);
}

// ---- the exposed-face rule ----

bool TVisualizationModel3D::IsSideCoveredByStructure(const model::TSoilElem& soilElem,
                                                     model::TModelComponentType side) const {
  const TSideStructures links = FResults.GetSideStructures(soilElem, side);
  if (links.Interface == nullptr && links.Other == nullptr) return false;
  if (DisplayManager().IsConnectivityPlot() && links.Interface != nullptr && links.InterfaceSoilElem == &soilElem)
    return GetStructureVisibility(links.Interface);
  return GetStructureVisibility(links.Other);
}

bool TVisualizationModel3D::IsSideExposed(const model::TSoilElem& soilElem, model::TModelComponentType side,
                                          bool structureTestWhenExploded) const {
  const model::TSoilElem* neighbour = soilElem.GetAdjacentElement(side);
  const bool closed = neighbour != nullptr && neighbour->IsActive() && !neighbour->IsMPM() && IsElemVisible(*neighbour);
  return IsSideExposedBy(soilElem, side, neighbour, closed, structureTestWhenExploded);
}

bool TVisualizationModel3D::IsSideExposedBy(const model::TSoilElem& soilElem, model::TModelComponentType side,
                                            const model::TSoilElem* neighbour, bool closed,
                                            bool structureTestWhenExploded) const {
  if (!DisplayManager().DoExplode()) return !closed && !IsSideCoveredByStructure(soilElem, side);
  // Exploded clusters move apart, so the faces between them show on both.
  const bool exposed = !closed || neighbour->Cluster() != soilElem.Cluster();
  if (!exposed || !structureTestWhenExploded) return exposed;
  return !IsSideCoveredByStructure(soilElem, side);
}

bool TVisualizationModel3D::IsSideDrawn(const model::TSoilElem& soilElem, model::TModelComponentType side,
                                        bool structureTestWhenExploded) const {
  if (!FExposedValid || FExposedStructureTest != structureTestWhenExploded)
    return soilElem.SupportsSideType(side) && IsSideExposed(soilElem, side, structureTestWhenExploded);
  const std::int32_t index = soilElem.GlobalID().AsOneBasedIndex() - 1;
  return (FExposedSides[static_cast<std::size_t>(index)] >> (side - model::esSoil_Tr_Front)) & 1;
}

void TVisualizationModel3D::CacheExposedSides(bool structureTestWhenExploded) {
  FExposedValid = false;
  const model::TSoilElemList& elements = FResults.SoilElements();
  const int count = elements.Count();
  const std::vector<model::TModelComponentType> sides = SoilSides();
  const auto stride = sides.size();
  FExposedSides.assign(static_cast<std::size_t>(count), 0);
  FExposedAtPosition.assign(static_cast<std::size_t>(count), 0);
  FShownAtPosition.assign(static_cast<std::size_t>(count), 0);
  FMaterialPointAtPosition.assign(static_cast<std::size_t>(count), 0);
  // The list positions of the neighbours are kept from the last build; a
  // position is trusted only while the list still holds the neighbour
  // there, so a changed mesh is found out side by side.
  FNeighbourPositions.resize(static_cast<std::size_t>(count) * stride, -1);
  // The masks are kept by global ID, which a loaded model numbers 1 to
  // count; any other numbering falls back to the rule itself.
  std::atomic<bool> numbered{true};
  // Whether each element closes the faces of its neighbours, asked once per
  // element instead of once from every neighbour.
  auto shown = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      const model::TSoilElem* soilElem = elements.Items(i);
      if (soilElem != nullptr) FShownAtPosition[static_cast<std::size_t>(i)] = IsShown(*soilElem);
    }
  };
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Shown soil elements", shown, count, 4096);
  auto closes = [&](const model::TSoilElem* neighbour, std::int32_t& position) {
    if (neighbour == nullptr) return false;
    if (position < 0 || position >= count || elements.Items(position) != neighbour) {
      // Loaded models keep each element at the position of its global ID.
      position = neighbour->GlobalID().AsOneBasedIndex() - 1;
      if (position < 0 || position >= count || elements.Items(position) != neighbour) {
        position = -1;
        return IsShown(*neighbour);
      }
    }
    return FShownAtPosition[static_cast<std::size_t>(position)] != 0;
  };
  const bool exploded = DisplayManager().DoExplode();
  const std::uint64_t meshVersion = FResults.MeshVersion();
  const bool tableHolds = meshVersion != 0 && meshVersion == FMeshTableVersion &&
                          FMeshTableIndex.size() == static_cast<std::size_t>(count) &&
                          FNeighbourPositions.size() == static_cast<std::size_t>(count) * stride;
  if (!tableHolds) {
    FMeshTableVersion = 0;
    FMeshTableIndex.assign(static_cast<std::size_t>(count), -1);
    FMeshTableSides.assign(static_cast<std::size_t>(count), 0);
    FMeshTableMaterialPoint.assign(static_cast<std::size_t>(count), 0);
  }
  // Whether every element and every neighbour found a place in the table.
  std::atomic<bool> tableComplete{true};
  auto run = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      const model::TSoilElem* soilElem = elements.Items(i);
      if (soilElem == nullptr) {
        tableComplete = false;
        continue;
      }
      const std::int32_t index = soilElem->GlobalID().AsOneBasedIndex() - 1;
      if (index < 0 || index >= count) {
        numbered = false;
        tableComplete = false;
        continue;
      }
      const auto at = static_cast<std::size_t>(i);
      std::int32_t* positions = &FNeighbourPositions[at * stride];
      std::uint16_t mask = 0;
      std::uint16_t has = 0;
      for (std::size_t k = 0; k < stride; ++k) {
        const model::TModelComponentType side = sides[k];
        if (!soilElem->SupportsSideType(side)) continue;
        has = static_cast<std::uint16_t>(has | (1u << k));
        const model::TSoilElem* neighbour = soilElem->GetAdjacentElement(side);
        if (neighbour == nullptr) positions[k] = -1;
        const bool closed = closes(neighbour, positions[k]);
        if (neighbour != nullptr && positions[k] < 0) tableComplete = false;
        // Inside the volume without explode: closed, nothing more to ask.
        if (closed && !exploded) continue;
        if (IsSideExposedBy(*soilElem, side, neighbour, closed, structureTestWhenExploded))
          mask = static_cast<std::uint16_t>(mask | (1u << (side - model::esSoil_Tr_Front)));
      }
      FExposedSides[static_cast<std::size_t>(index)] = mask;
      FExposedAtPosition[at] = mask != 0;
      FMaterialPointAtPosition[at] = soilElem->IsMPM();
      FMeshTableIndex[at] = index;
      FMeshTableSides[at] = has;
      FMeshTableMaterialPoint[at] = soilElem->IsMPM();
    }
  };
  // The same rule over the table: an element is read only for a side
  // that its neighbour does not close.
  auto runOnTable = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      const auto at = static_cast<std::size_t>(i);
      const std::int32_t* positions = &FNeighbourPositions[at * stride];
      const model::TSoilElem* soilElem = nullptr;
      std::uint16_t mask = 0;
      for (std::size_t k = 0; k < stride; ++k) {
        if (((FMeshTableSides[at] >> k) & 1u) == 0) continue;
        const std::int32_t position = positions[k];
        const bool closed = position >= 0 && FShownAtPosition[static_cast<std::size_t>(position)] != 0;
        if (closed && !exploded) continue;
        if (soilElem == nullptr) soilElem = elements.Items(i);
        const model::TSoilElem* neighbour = position >= 0 ? elements.Items(position) : nullptr;
        if (IsSideExposedBy(*soilElem, sides[k], neighbour, closed, structureTestWhenExploded))
          mask = static_cast<std::uint16_t>(mask | (1u << (sides[k] - model::esSoil_Tr_Front)));
      }
      FExposedSides[static_cast<std::size_t>(FMeshTableIndex[at])] = mask;
      FExposedAtPosition[at] = mask != 0;
      FMaterialPointAtPosition[at] = FMeshTableMaterialPoint[at];
    }
  };
  if (tableHolds) {
    runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Exposed soil sides", runOnTable, count, 4096);
  } else {
    runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Exposed soil sides", run, count, 4096);
    if (tableComplete && numbered) FMeshTableVersion = meshVersion;
  }
  FExposedValid = numbered;
  FExposedStructureTest = structureTestWhenExploded;
  FExposedSideCount = 0;
  for (std::uint16_t mask : FExposedSides) FExposedSideCount += std::popcount(mask);
  FNodePassElements.clear();
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (FExposedAtPosition[at] != 0 || FMaterialPointAtPosition[at] != 0)
      FNodePassElements.push_back(elements.Items(i));
  }
  std::sort(FNodePassElements.begin(), FNodePassElements.end(), std::less<const model::TSoilElem*>());
}

bool TVisualizationModel3D::TSortedElementCursor::Contains(const model::TSoilElem* soilElem) {
  const std::less<const model::TSoilElem*> before;
  if (before(soilElem, FPrevious)) FAt = 0;
  FPrevious = soilElem;
  for (int steps = 0; FAt < FSorted.size() && before(FSorted[FAt], soilElem); ++FAt)
    if (++steps == 16) {
      // A long way ahead: searched.
      FAt = static_cast<std::size_t>(
          std::lower_bound(FSorted.begin() + static_cast<std::ptrdiff_t>(FAt), FSorted.end(), soilElem, before) -
          FSorted.begin());
      break;
    }
  return FAt < FSorted.size() && FSorted[FAt] == soilElem;
}

std::vector<int> TVisualizationModel3D::ElementsWithExposedSides() const {
  const model::TSoilElemList& elements = FResults.SoilElements();
  std::vector<int> positions;
  for (int i = 0; i < elements.Count(); ++i)
    if (FExposedValid ? FExposedAtPosition[static_cast<std::size_t>(i)] != 0 : elements.Items(i) != nullptr)
      positions.push_back(i);
  return positions;
}

// ---- build ----

void TVisualizationModel3D::BuildPlotData() {
  TDisplayManager& display = DisplayManager();
  plot::TLegendData& legend = display.LegendData();
  PrepareResultData();
  ForgetExposedSides();
  if (PlotOutputSettings() != nullptr && display.FlagManager() != nullptr)
    PlotOutputSettings()->DrawAxes = display.FlagManager()->IsViewFlagSet(reports::vfAxes);
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  if (model::IsMeshQualityContourType(MainContourType())) {
    if (legend.ColorMode() == 0) legend.SetColorMode(2);
  } else if (legend.ColorMode() == 2) {
    legend.SetColorMode(0);
  }
  const plot::TPlotType plotType = display.PlotType();
  legend.SetIsGradient(plotType == plot::ptGradient || plotType == plot::ptGradientWithLines ||
                       plotType == plot::ptSingleIsoArea);
  if (ProjectManager().Is3D() && PlotOutputSettings() != nullptr) PlotOutputSettings()->IsCrossSecDisplayed = true;
  FDummyElementSideCount = 0;
  CreateStructurePlotRecs();
  PlotData()->AddStressPointCollection(plot::layerGeo);
  PlotData()->AddNodeCollection(plot::layerGeo, false);
  CalcMinMax();
  if (ScanLine() != nullptr) ScanLine()->SetScanLineType(plot::TScanLineType::sltOFF);
  if (plotType == plot::ptContourLines || plotType == plot::ptColorContourLines) FillExtremesScanline();

  DeformationHelper().EnableSoilElemPositionCaching();
  CacheExposedSides(plotType == plot::ptGradient || plotType == plot::ptGradientWithLines);
  // Room for the faces of every exposed side at once (a band or two per
  // face), instead of growing the batches step by step.
  const int faces = 4 * FExposedSideCount;
  FSoilPlotRecTris->SetCapacity(std::max(FSoilPlotRecTris->Capacity(), faces));
  FContourShadingPlotRecTris->SetCapacity(std::max(FContourShadingPlotRecTris->Capacity(), 2 * faces));
  switch (plotType) {
    case plot::ptContourLines:
    case plot::ptColorContourLines:
    case plot::ptShadings: DrawContours(); break;
    case plot::ptIsoAreas:
      if (legend.HasValidRange(false)) DrawIsoAreas();
      break;
    case plot::ptGradient:
    case plot::ptGradientWithLines: DrawGradient(); break;
    case plot::ptNodeArrows:
      DrawSoilFaces();
      DrawNodeArrows();
      break;
    case plot::ptStressPointColoring: DrawStressPointColoring(); break;
    case plot::ptShrinkShading:
    case plot::ptShrinkContourLines:
    case plot::ptShrinkColorContourLines: DrawShrinkPlot(); break;
    case plot::ptSoilFill: DrawShrunkElements(); break;
    case plot::ptGridGradientBoxes:
      DrawSoilFaces();
      DrawGridGradientBoxes();
      break;
    case plot::ptGridArrows:
      DrawSoilFaces();
      DrawGridArrows();
      break;
    case plot::ptNodeLabels: DrawNodeLabels(); break;
    case plot::ptStressPointLabels: DrawStressPointLabels(); break;
    case plot::ptGridGradientGlyphs:
      DrawSoilFaces();
      DrawGridGradientGlyphs();
      break;
    case plot::ptGridDirGlyphs:
      DrawSoilFaces();
      DrawGridDirGlyphs();
      break;
    case plot::ptSingleIsoArea: DrawSingleIsoArea(); break;
    case plot::ptStressPointArrows:
      DrawSoilFaces();
      DrawStressPointArrows();
      break;
    case plot::ptFilterShading: DrawFilterShading(); break;
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptPrincipalDirections:
      DrawSoilFaces();
      DrawPrincipalDirections();
      break;
    case plot::ptCenterPrincipalDirectionsNoColour:
    case plot::ptCenterPrincipalDirections:
      DrawSoilFaces();
      DrawCenterPrincipalDirections();
      break;
    case plot::ptGridPrincipalBoxes:
    case plot::ptGridPrincipalBoxesNoColour:
      DrawSoilFaces();
      DrawGridPrincipalDirections();
      break;
    default: DrawSoilFaces(); break;
  }
  DeformationHelper().DisableSoilElemPositionCaching();

  // The node pass uses the rule without the structure test when exploded.
  if (!FExposedValid || FExposedStructureTest) CacheExposedSides(false);
  BuildNodeList();
  if (IsGeometryFlagSet(detail3d::kFlagFixities)) {
    DrawSoilFixities();
    DrawStructureFixities();
    DrawRotationFixities();
  }
  DrawSurfaceNodes();
  DrawStructureNodes();
  if (IsGeometryFlagSet(detail3d::kFlagSeepageBoundary) || IsGeometryFlagSet(detail3d::kFlagClosedBoundary) ||
      IsGeometryFlagSet(detail3d::kFlagHeadBoundary))
    DrawFlowBoundaries();
  DrawSurfaceStressPoints();
  const reports::TReportInformation* report = display.DisplayType();
  if (report != nullptr && report->HasPlasticPoints()) {
    DrawSoilPlasticPoints();
    DrawInterfacePlasticPoints();
  }
  FreeNodeList();
  ForgetExposedSides();
  DrawModelSurface();
  DrawStructures();
  DrawLineStructuresOfType(model::fsWell);
  DrawLineStructuresOfType(model::fsDrain);
  DrawSurfaceStructuresOfType(model::fsSurfaceDrain);
  DrawPhreaticSurface();
  DrawClusterBorders();
  DrawFrames();
  DrawAxes();
}

void TVisualizationModel3D::CreateStructurePlotRecs() {
  TVisualizationBase::CreateStructurePlotRecs();
  plot::TPlotData& data = *PlotData();
  const TDisplayManager& display = DisplayManager();
  FSoilPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.SoilTransparent(), false, false);
  FSoilPlotRecLines = data.AddPlotRecLinePieces(plot::layerMain);
  FQualityPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.ContourTransparent(), false, false);
  FContourShadingPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.ContourTransparent(), false, false);
  FIsoPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.ContourTransparent(), true, false);
  FBoxPlotRecTris = data.AddPlotRecTris(plot::layerMain, display.ContourTransparent(), false, false);
  FIsoPlotRecLinePieces = data.AddPlotRecLinePieces(plot::layerMain);
}

// ---- exposed nodes ----

void TVisualizationModel3D::BuildNodeList() {
  FNodeDataDictionary.Reset(DataModel().Nodes().Count());
  FNodeListBuilt = true;
  const std::vector<model::TModelComponentType> sides = SoilSides();
  if (sides.empty()) return;
  struct TSupportedSide {
    model::TModelComponentType Side;
    const model::TShapeData* ShapeData;
    int FaceNodes[3];
  };
  std::vector<TSupportedSide> supported;
  const model::TSoilElem& first = *FResults.SoilElements().Items(0);
  for (model::TModelComponentType side : sides) {
    const model::TShapeData& shape = first.GetSideShapeData(side);
    if (shape.NrNodeIndices() < 3) continue;
    supported.push_back({side, &shape, {shape.GetFaceNode(0, 0), shape.GetFaceNode(0, 1), shape.GetFaceNode(0, 2)}});
  }
  const bool knownMasks = FExposedValid && !FExposedStructureTest;
  TSortedElementCursor nodePass(FNodePassElements);
  for (const auto& cluster : FResults.Clusters()) {
    if (!cluster->IsActive()) continue;
    for (const model::TSoilElem* soilElem : cluster->SoilElemList()) {
      if (soilElem == nullptr) continue;
      // Most elements lie inside the volume and are no material-point
      // element: the table of the build skips them by address, without
      // reading the element itself.
      if (knownMasks && !nodePass.Contains(soilElem)) continue;
      if (soilElem->IsMPM()) break;
      if (knownMasks) {
        const auto index = static_cast<std::size_t>(soilElem->GlobalID().AsOneBasedIndex() - 1);
        if (index < FExposedSides.size() && FExposedSides[index] == 0) continue;
      }
      if (!IsElemVisible(*soilElem)) continue;
      for (const TSupportedSide& side : supported) {
        if (!IsSideDrawn(*soilElem, side.Side)) continue;
        const geometry::TVrkPointRec normal =
            geometry::TVrkPointRec::TriNormal(SoilNodePosition(*soilElem, side.FaceNodes[0], false),
                                              SoilNodePosition(*soilElem, side.FaceNodes[1], false),
                                              SoilNodePosition(*soilElem, side.FaceNodes[2], false));
        for (int i = 0; i < side.ShapeData->NrNodeIndices(); ++i) {
          const model::TNode* node = soilElem->Nodes()[side.ShapeData->GetNodeIndices(i)];
          FNodeDataDictionary.Add(*node).Add(*soilElem, normal);
        }
      }
    }
  }
  for (TNodeData& entry : FNodeDataDictionary.Entries()) entry.Normalize();
}

void TVisualizationModel3D::DrawSurfaceNodes() {
  if (DisplayManager().PlotType() == plot::ptNodeLabels || !FNodeListBuilt) return;
  const bool exploded = DisplayManager().DoExplode();
  // One drawing context for all symbols: a surface has thousands.
  const TStructureDrawContext context = StructureDrawContext();
  TStructureDrawing drawing(context);
  // In ID order, so that the symbols come out the same in every build.
  FNodeDataDictionary.ForEachInIDOrder([&](const TNodeData* entry) {
    if (VisibilityManager() != nullptr && !VisibilityManager()->IsVisible(*entry->Node)) return;
    if (!exploded) {
      const geometry::TVrkPoint normal(entry->Normal);
      drawing.DrawSoilNode(*entry->Node, nullptr, &normal);
      return;
    }
    // One symbol at each cluster's moved copy of the node.
    for (const TSoilNodeNormal& clusterNormal : entry->SoilNodeNormalList) {
      const geometry::TVrkPoint normal(clusterNormal.Normal);
      drawing.DrawSoilNode(*entry->Node, clusterNormal.SoilElem, &normal);
    }
  });
}

void TVisualizationModel3D::DrawSoilPlasticPoints() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  if (plotType == plot::ptStressPointColoring || plotType == plot::ptStressPointLabels) return;
  const plot::TColorValue color = SlotColor(detail3d::kSlotStressPoint3D);
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i))
        DrawStressPoint(*soilElem, *stressPoint, color);
  }
}

void TVisualizationModel3D::DrawPrincipalDirections() {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i))
        DrawStressPointPrincipalDirections(*soilElem, *stressPoint);
  }
}

void TVisualizationModel3D::DrawCenterPrincipalDirections() {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    DrawElementCenterPrincipalDirections(*soilElem);
  }
}

void TVisualizationModel3D::DrawGridPrincipalDirections() {
  WalkResultGrid([this](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    // Point location only reads the element.
    DrawStressPointDirectionAt(p, const_cast<model::TSoilElem&>(soilElem));
  });
}

// ---- highlights ----

void TVisualizationModel3D::DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                                     plot::TColorValue color) {
  for (model::TModelComponentType side : SoilSides())
    if (soilElem.SupportsSideType(side) && IsSideExposed(soilElem, side))
      DrawSoilSideHighlight(soilElem, side, layer, color);
}

void TVisualizationModel3D::DrawSoilSideHighlight(const model::TSoilElem& soilElem, model::TModelComponentType side,
                                                  plot::TPlotRecLayer layer, plot::TColorValue color) {
  if (!IsGeometryFlagSet(detail3d::kFlagMaterials)) return;
  const model::TShapeData& shape = soilElem.GetSideShapeData(side);
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  for (int f = 0; f < shape.NrFaces(); ++f)
    PlotData()->AddSelectedTriangle(SoilNodePosition(soilElem, shape.GetFaceNode(f, 0), useOffset),
                                    SoilNodePosition(soilElem, shape.GetFaceNode(f, 1), useOffset),
                                    SoilNodePosition(soilElem, shape.GetFaceNode(f, 2), useOffset), false, true, layer,
                                    color);
}

// ---- picking ----

void TVisualizationModel3D::ProcessHitData(THitData& hitData) {
  if (hitData.ComponentType == model::esNode && hitData.Node != nullptr) {
    FHitNode = hitData.Node;
    auto hasHitNode = [this](model::TSoilElem* accepted, model::TSoilElem* candidate) -> model::TSoilElem* {
      for (model::TSoilElem* element : {accepted, candidate})
        if (element != nullptr &&
            std::find(element->Nodes().begin(), element->Nodes().end(), FHitNode) != element->Nodes().end())
          return element;
      return nullptr;
    };
    hitData.SoilElem = FResults.FindSoilElementAt(hitData.Node->Coord(), hasHitNode);
    FHitNode = nullptr;
  } else if (hitData.ComponentType == model::esStressPoint && hitData.StressPoint != nullptr) {
    hitData.SoilElem = FResults.FindSoilElementAt(hitData.StressPoint->Coord(), {});
  }
  if (!detail3d::IsSoilSideComponent(hitData.ComponentType) || hitData.SoilElem == nullptr) return;
  // Point location only reads the element.
  auto& soilElem = const_cast<model::TSoilElem&>(*hitData.SoilElem);
  if (DisplayManager().IsDeformedMesh() || DisplayManager().DeformedResultView()) {
    // The local coordinates in the element as drawn, so that the value read
    // out is the value of the material point under the pointer.
    std::vector<geometry::TVrkPointRec> positions;
    for (const model::TNode* node : soilElem.Nodes())
      positions.push_back(DeformationHelper().GetSoilNodePosition(&soilElem, *node, false));
    if (positions.size() == 15) {
      for (int i : {6, 7, 8}) positions.push_back(positions[i]);
      geometry::TVrkPointRec sum;
      for (const geometry::TVrkPointRec& p : positions) sum = sum + p;
      positions.push_back((1.0 / 18) * sum);
    }
    soilElem.GetDeformedPointFactors(positions, hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta);
  } else {
    soilElem.GetPointFactors(hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta, false, false);
  }
  hitData.Normal = {0, 0, 1};
}

std::vector<double> TVisualizationModel3D::GetHitDataContourTypeValues(
    const THitData& hitData, std::span<const model::TContourType> contourTypes) {
  const TDisplayManager& display = DisplayManager();
  const std::int32_t index = display.StateParameterIndex();
  std::vector<double> values;
  values.reserve(contourTypes.size());
  for (model::TContourType contourType : contourTypes) {
    double value = std::numeric_limits<double>::quiet_NaN();
    if (hitData.ComponentType == model::esNode && hitData.Node != nullptr && hitData.SoilElem != nullptr)
      value = FResults.GetSoilNodeContourTypeData(contourType, *hitData.SoilElem, *hitData.Node, index, 0, true);
    else if (hitData.ComponentType == model::esStressPoint && hitData.StressPoint != nullptr &&
             hitData.SoilElem != nullptr)
      value =
          FResults.GetSoilStressPointContourTypeData(contourType, *hitData.SoilElem, *hitData.StressPoint, index, 0);
    else if (detail3d::IsSoilSideComponent(hitData.ComponentType) && hitData.SoilElem != nullptr)
      value = FResults.GetSoilContourTypeDataAt(contourType, *hitData.SoilElem, hitData.Xi, hitData.Eta, hitData.Zeta,
                                                index, 0, display.UseSmoothing());
    values.push_back(value);
  }
  return values;
}

}  // namespace vrk::visualization
