#include "visualization/visualization_model_3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "plot/color_table.h"
#include "reports/flag_manager.h"

namespace vrk::visualization {

namespace detail3d {

constexpr int kFlagMaterials = 3;
constexpr int kSlotNodes = 52;
constexpr int kFlagNodeNumbers = 17;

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
  FDummyElementSides.push_back(model::T3DElemSide::CreateDummySoilSide(soilElem, side));
  return FDummyElementSides.back().get();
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
  const bool closed = neighbour != nullptr && neighbour->IsActive() && !neighbour->IsMPM() &&
                      IsElemVisible(*neighbour);
  if (!DisplayManager().DoExplode()) return !closed && !IsSideCoveredByStructure(soilElem, side);
  // Exploded clusters move apart, so the faces between them show on both.
  const bool exposed = !closed || neighbour->Cluster() != soilElem.Cluster();
  if (!exposed || !structureTestWhenExploded) return exposed;
  return !IsSideCoveredByStructure(soilElem, side);
}

// ---- build ----

void TVisualizationModel3D::BuildPlotData() {
  TDisplayManager& display = DisplayManager();
  plot::TLegendData& legend = display.LegendData();
  PrepareResultData();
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
  FDummyElementSides.clear();
  CreateStructurePlotRecs();
  PlotData()->AddStressPointCollection(plot::layerGeo);
  PlotData()->AddNodeCollection(plot::layerGeo, false);
  CalcMinMax();
  if (ScanLine() != nullptr) ScanLine()->SetScanLineType(plot::TScanLineType::sltOFF);
  if (plotType == plot::ptContourLines || plotType == plot::ptColorContourLines) FillExtremesScanline();

  DeformationHelper().EnableSoilElemPositionCaching();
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
    default:
      // Principal directions are drawn over the wire frame by the shared
      // drawing once it offers them; every other type shows the soil.
      DrawSoilFaces();
      break;
  }
  DeformationHelper().DisableSoilElemPositionCaching();

  BuildNodeList();
  DrawSurfaceNodes();
  FreeNodeList();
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
  FNodeDataDictionary = std::make_unique<std::unordered_map<std::int32_t, TNodeData>>();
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
  auto& dictionary = *FNodeDataDictionary;
  for (const auto& cluster : FResults.Clusters()) {
    if (!cluster->IsActive()) continue;
    for (const model::TSoilElem* soilElem : cluster->SoilElemList()) {
      if (soilElem == nullptr) continue;
      if (soilElem->IsMPM()) break;
      if (!IsElemVisible(*soilElem)) continue;
      for (const TSupportedSide& side : supported) {
        if (!IsSideExposed(*soilElem, side.Side)) continue;
        const geometry::TVrkPointRec normal = geometry::TVrkPointRec::TriNormal(
            SoilNodePosition(*soilElem, side.FaceNodes[0], false), SoilNodePosition(*soilElem, side.FaceNodes[1], false),
            SoilNodePosition(*soilElem, side.FaceNodes[2], false));
        for (int i = 0; i < side.ShapeData->NrNodeIndices(); ++i) {
          const model::TNode* node = soilElem->Nodes()[side.ShapeData->GetNodeIndices(i)];
          TNodeData& entry = dictionary[node->ID()];
          entry.Node = node;
          entry.Add(*soilElem, normal);
        }
      }
    }
  }
  for (auto& [id, entry] : dictionary) entry.Normalize();
}

void TVisualizationModel3D::DrawSurfaceNodes() {
  if (DisplayManager().PlotType() == plot::ptNodeLabels || FNodeDataDictionary == nullptr) return;
  const plot::TColorValue color = SlotColor(detail3d::kSlotNodes);
  const bool numbers = IsGeometryFlagSet(detail3d::kFlagNodeNumbers);
  const bool exploded = DisplayManager().DoExplode();
  // In ID order, so that the symbols come out the same in every build.
  std::vector<const TNodeData*> entries;
  entries.reserve(FNodeDataDictionary->size());
  for (const auto& [id, entry] : *FNodeDataDictionary) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(),
            [](const TNodeData* a, const TNodeData* b) { return a->Node->ID() < b->Node->ID(); });
  for (const TNodeData* entry : entries) {
    plot::TSymbolReference reference;
    reference.Node = entry->Node;
    reference.ID = entry->Node->ID();
    if (!exploded) {
      const geometry::TVrkPoint normal(entry->Normal);
      PlotData()->AddNode(DeformationHelper().GetSoilNodePosition(nullptr, *entry->Node, false), reference, 1.0, color,
                          true, numbers, &normal);
      continue;
    }
    for (const TSoilNodeNormal& clusterNormal : entry->SoilNodeNormalList) {
      const geometry::TVrkPoint normal(clusterNormal.Normal);
      PlotData()->AddNode(DeformationHelper().GetSoilNodePosition(clusterNormal.SoilElem, *entry->Node, false),
                          reference, 1.0, color, true, numbers, &normal);
    }
  }
}

// ---- highlights ----

void TVisualizationModel3D::DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                                     plot::TColorValue color) {
  for (model::TModelComponentType side : SoilSides())
    if (soilElem.SupportsSideType(side) && IsSideExposed(soilElem, side)) DrawSoilSideHighlight(soilElem, side, layer, color);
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
      value = FResults.GetSoilStressPointContourTypeData(contourType, *hitData.SoilElem, *hitData.StressPoint, index, 0);
    else if (detail3d::IsSoilSideComponent(hitData.ComponentType) && hitData.SoilElem != nullptr)
      value = FResults.GetSoilContourTypeDataAt(contourType, *hitData.SoilElem, hitData.Xi, hitData.Eta, hitData.Zeta,
                                                index, 0, display.UseSmoothing());
    values.push_back(value);
  }
  return values;
}

}  // namespace vrk::visualization
