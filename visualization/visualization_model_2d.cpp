/*
 * Builds the plot of a two-dimensional model from its soil elements and results, and answers
 * questions about hit points and lists of values. BuildPlotData prepares the results, creates the
 * records, searches the legend's range and then draws the soil by plot type, followed by
 * boundaries, structures, nodes and axes. The range search has to come before the drawing, because
 * fills and contour lines depend on the legend and the search can change the plot type. Element
 * records point to dummy element sides owned by this object, which last until the next build.
 */
#include "visualization/visualization_model_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "geometry/math3d.h"
#include "model/definitions/contour_type_classes.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "plot/color_table.h"
#include "plot/system_colors.h"
#include "reports/flag_manager.h"

namespace vrk::visualization {

namespace {

// Numbers passed to IsGeometryFlagSet, followed by the colour slots passed to SlotColor. Flag 3 is
// the same Materials flag that the soil line along centre lines tests.
constexpr int kSoil2DFlagElementContours = 1;
constexpr int kSoil2DFlagElementDeformationContours = 2;
constexpr int kSoil2DFlagMaterials = 3;
constexpr int kSoil2DFlagClusterNumbers = 23;
constexpr int kSoil2DFlagSubclusterNumbers = 24;
constexpr int kSoil2DFlagMaterialNumbers = 26;
constexpr int kSoil2DFlagGroupNumbering = 82;
constexpr int kSoil2DSlotSoilContour = 65;
constexpr int kSoil2DSlotSafetyNonParticipating = 142;
constexpr plot::TColorValue kSoil2DWorstQualityRed = 255;
// Below this mesh quality the worst element is worth pointing at.
constexpr double kSoil2DPoorQuality = 0.2;
const geometry::TVrkPointRec kSoil2DFaceNormal2D{0, 0, -1};

// The running extremes of a legend-range search; the first of equal
// extremes wins.
struct TModel2DRange {
  // Min starts far above Max, so the first ordinary value replaces both. If nothing is taken the
  // range stays inverted, with point -1 and the undefined element index, and a test Min < Max
  // fails.
  double Min = 1e100;
  double Max = -1e100;
  std::int32_t MinPoint = -1;
  std::int32_t MaxPoint = -1;
  std::int32_t MinElem = model::TSoilElem::TGlobalID().AsOneBasedIndex();
  std::int32_t MaxElem = model::TSoilElem::TGlobalID().AsOneBasedIndex();

  void Take(double value, std::int32_t point, std::int32_t elem) {
    // NaN would fail both comparisons below anyway, but an infinity would win one of them and
    // stretch the range without limit.
    if (!std::isfinite(value)) return;
    // The comparison is strict, so 2, 5, 5 leaves the maximum at the point of the first 5. The
    // minimum is tested separately and not as an alternative, since the first value has to set
    // both ends.
    if (value > Max) {
      Max = value;
      MaxPoint = point;
      MaxElem = elem;
    }
    if (value < Min) {
      Min = value;
      MinPoint = point;
      MinElem = elem;
    }
  }
};

// Plot types whose range is searched at the stress points. CalcMinMax sends a type missing from
// this list on to the deformed mesh or node search, so a new stress point plot must be added here
// to get a matching legend.
bool IsStressPointPlotType(plot::TPlotType plotType) {
  switch (plotType) {
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptStressPointColoring:
    case plot::ptCenterPrincipalDirectionsNoColour:
    case plot::ptStressPointLabels:
    case plot::ptStressPointArrows:
    case plot::ptPrincipalDirections:
    case plot::ptCenterPrincipalDirections: return true;
    default: return false;
  }
}

}  // namespace

TVisualizationModel2D::TVisualizationModel2D(TDisplayManager& displayManager, IVisualizationProject& project,
                                             const IEntityVisibility* visibility, IModel2DResults& results)
    : TVisualizationBase(displayManager, project, visibility), FResults(results) {}

TVisualizationModel2D::~TVisualizationModel2D() = default;

const model::T3DElemSide* TVisualizationModel2D::AddDummyElementSide(const model::TSoilElem& soilElem) {
  // The container holds smart pointers, so the raw pointer handed out survives later additions and
  // ends when BuildPlotData clears the list. Each call makes a new side: an element that is drawn
  // and then labelled has two of them in one build.
  FDummyElementSides.push_back(model::T3DElemSide::CreateDummySoilSide(soilElem, model::esSoil_Tr_Front));
  return FDummyElementSides.back().get();
}

bool TVisualizationModel2D::IsActiveAndVisible(const model::TSoilElem& soilElem) const {
  // Without a visibility manager an element is shown as soon as it is active.
  return soilElem.IsActive() && (VisibilityManager() == nullptr || VisibilityManager()->IsVisible(soilElem));
}

bool TVisualizationModel2D::IsResultFiltered(const model::TSoilElem& soilElem) const {
  return FResults.IsResultFiltered(MainContourType(), soilElem);
}

const model::TStressPoint* TVisualizationModel2D::ElementStressPoint(const model::TSoilElem& soilElem,
                                                                     int index) const {
  return soilElem.GetStressPoint(index);
}

// ---- build ----

void TVisualizationModel2D::BuildPlotData() {
  TDisplayManager& display = DisplayManager();
  plot::TLegendData& legend = display.LegendData();
  PrepareResultData();
  // Mode 2 goes with mesh quality. Only mode 0 is replaced on the way in and only mode 2 on the
  // way out, so other modes are left as they are.
  if (model::IsMeshQualityContourType(MainContourType())) {
    if (legend.ColorMode() == 0) legend.SetColorMode(2);
  } else if (legend.ColorMode() == 2) {
    legend.SetColorMode(0);
  }
  const plot::TPlotType plotType = display.PlotType();
  legend.SetIsGradient(plotType == plot::ptGradient || plotType == plot::ptGradientWithLines ||
                       plotType == plot::ptSingleIsoArea);
  if (PlotOutputSettings() != nullptr) PlotOutputSettings()->IsCrossSecDisplayed = true;
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  // Ends the sides of the previous build. Pointers from AddDummyElementSide must therefore not be
  // carried over from one build to the next.
  FDummyElementSides.clear();
  CreateStructurePlotRecs();
  PlotData()->AddStressPointCollection(plot::layerAboveStructures);
  PlotData()->AddNodeCollection(plot::layerAboveStructures, true);
  // Has to run before anything of the soil is drawn: the fills, bands and contour lines below all
  // ask the legend for its range.
  CalcMinMax();
  if (ScanLine() != nullptr) ScanLine()->SetScanLineType(plot::TScanLineType::sltOFF);
  // CalcMinMax may have switched the plot type (mesh quality).
  const plot::TPlotType drawnType = display.PlotType();
  if (drawnType == plot::ptContourLines || drawnType == plot::ptColorContourLines || drawnType == plot::ptIsoAreas)
    AddMinMaxScanLine();
  BuildSoilPlot();
  DrawWorstQualityElement();
  AddEmptyClusterOutlines(plot::layerGeo);
  DrawPhreaticLevel();
  DrawFrostLine();
  DrawLoads();
  DrawViscousBoundary();
  DrawClosedBoundary();
  DrawSeepageBoundary();
  DrawInfiltrationBoundary();
  DrawFluxBoundary();
  DrawHeadBoundary();
  DrawStructures();
  DrawNodes();
  DrawNodeArrowPlot();
  DrawStructureNodeArrows();
  DrawStressPoints();
  FinishPlotData();
  DrawAxes();
}

void TVisualizationModel2D::CreateStructurePlotRecs() {
  // The pointers set below are borrowed from PlotData and are fetched anew for each build.
  // AddElementFaces, the edge and outline drawing and the contour pass use them without a null
  // test, so this must run before BuildSoilPlot.
  TVisualizationBase::CreateStructurePlotRecs();
  plot::TPlotData& data = *PlotData();
  FSoilPlotRecTris = data.AddPlotRecTris(plot::layerMain, DisplayManager().SoilTransparent(), true, true);
  FSoilPlotRecTris->SetNormal(kSoil2DFaceNormal2D);
  FContourShadingPlotRecTris = data.AddPlotRecTris(plot::layerMain, DisplayManager().ContourTransparent(), true, true);
  FContourShadingPlotRecTris->SetNormal(kSoil2DFaceNormal2D);
  FSoilDefContourRecLines = data.AddPlotRecLinePieces(plot::layerMain);
  FSoilContourRecLines = data.AddPlotRecLinePieces(plot::layerMain);
  FIsoPlotRecLinePieces = data.AddPlotRecLinePieces(plot::layerMain);
}

void TVisualizationModel2D::BuildSoilPlot() {
  // Caching is on for the soil plot alone and is switched off by the last statement. A return
  // added in between would leave it on for the drawing that follows.
  DeformationHelper().EnableSoilElemPositionCaching();
  switch (DisplayManager().PlotType()) {
    case plot::ptContourLines:
    case plot::ptColorContourLines:
    case plot::ptIsoAreas: BuildContourLinePlot(); break;
    case plot::ptShadings:
    case plot::ptFilterShading: BuildShadingPlot(); break;
    case plot::ptGradient:
    case plot::ptGradientWithLines: BuildGradientPlot(); break;
    case plot::ptSoilFill: BuildSoilFillPlot(); break;
    case plot::ptStressPointColoring: BuildStressPointColoringPlot(); break;
    case plot::ptStressPointArrows: BuildStressPointArrowPlot(); break;
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptPrincipalDirections: BuildPrincipalDirectionPlot(); break;
    case plot::ptCenterPrincipalDirectionsNoColour:
    case plot::ptCenterPrincipalDirections: BuildCenterPrincipalDirectionPlot(); break;
    // The grid and label plots from here down have no soil colouring of their own: each builds the
    // material plot and then adds its symbols or texts.
    case plot::ptGridPrincipalBoxes:
    case plot::ptGridPrincipalBoxesNoColour:
      BuildMaterialPlot();
      DrawGridPrincipalBoxes();
      break;
    case plot::ptGridDirGlyphs:
      BuildMaterialPlot();
      DrawGridDirGlyphs();
      break;
    case plot::ptNodeLabels:
      BuildMaterialPlot();
      DrawNodeLabels();
      break;
    case plot::ptStressPointLabels:
      BuildMaterialPlot();
      DrawStressPointLabels();
      break;
    case plot::ptGridArrows:
      BuildMaterialPlot();
      DrawGridArrows();
      break;
    case plot::ptGridGradientBoxes:
      BuildMaterialPlot();
      DrawGridGradientBoxes();
      break;
    case plot::ptGridGradientGlyphs:
      BuildMaterialPlot();
      DrawGridGradientGlyphs();
      break;
    default:
      // Plots of no soil result of their own: the material plot alone.
      BuildMaterialPlot();
      break;
  }
  // Plastic points are no plot type but an addition to whichever plot was built above, chosen by
  // the report. They are drawn before position caching ends.
  if (const reports::TReportInformation* report = DisplayManager().DisplayType();
      report != nullptr && report->HasPlasticPoints()) {
    DrawPlasticPoints();
    AddStructurePlasticPoints();
  }
  DeformationHelper().DisableSoilElemPositionCaching();
}

void TVisualizationModel2D::BuildMaterialPlot() {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    const model::T3DElemSide* side = AddDummyElementSide(*soilElem);
    // With the flag off the element gets no faces, just the edges and outline that their own flags
    // allow. Those lines carry no side, so this loop then makes no record that leads back to the
    // element.
    if (IsGeometryFlagSet(kSoil2DFlagMaterials)) DrawMaterialElement(*soilElem, side);
    DrawElementInnerEdges(*soilElem);
    DrawElementOutline(*soilElem);
  }
  DrawMaterialLabels();
}

void TVisualizationModel2D::BuildSoilFillPlot() {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    const model::T3DElemSide* side = AddDummyElementSide(*soilElem);
    if (IsGeometryFlagSet(kSoil2DFlagMaterials)) DrawMaterialElement(*soilElem, side);
    // Goes into the same triangle record as the material faces and after them, so with the
    // materials flag on an element can have both sets of faces.
    DrawSoilFillElement(*soilElem, side);
    DrawElementInnerEdges(*soilElem);
    DrawElementOutline(*soilElem);
  }
  DrawMaterialLabels();
}

// The arguments of the pass mean double sided, lines only and gradient. Gradient and shading both
// fill triangles; they differ in sidedness and in the iso lines that DrawGradientElement may add.
// Contour lines go to a line record instead.
void TVisualizationModel2D::BuildGradientPlot() { BuildContourPass(false, false, true); }

void TVisualizationModel2D::BuildShadingPlot() { BuildContourPass(true, false, false); }

void TVisualizationModel2D::BuildContourLinePlot() { BuildContourPass(true, true, false); }

void TVisualizationModel2D::BuildContourPass(bool doubleSided, bool linesOnly, bool gradient) {
  // One triangle object serves the whole pass. Its layer, record and scan line handler are set
  // once here, while FillFaceCorners overwrites its three corners for every face.
  TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
  triangle.Layer = plot::layerMain;
  triangle.DoubleSided = doubleSided;
  if (linesOnly) {
    triangle.PlotRecLinePieces = FIsoPlotRecLinePieces;
    triangle.OnCheckScanLine = CheckScanLineHandler();
  } else {
    triangle.PlotRecTris = FContourShadingPlotRecTris;
  }
  const plot::TLegendData& legend = DisplayManager().LegendData();
  // A node's corners in all its elements, and in the next build of the step
  // (a new legend or visibility), take the value read first: the results
  // keep it. The table holds only until the step changes.
  FCornerValues = FResults.NodeValueSource(MainContourType(), DisplayManager().UseSmoothing());
  // A guard that empties the member on every way out of the pass, an exception included.
  // FillFaceCorners reads FCornerValues, so it has to be called while this guard is alive.
  struct TForget {
    results::TNodeValueSource& Values;
    ~TForget() { Values = {}; }
  } forget{FCornerValues};
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    const model::T3DElemSide* side = AddDummyElementSide(*soilElem);
    if (linesOnly) {
      if (IsGeometryFlagSet(kSoil2DFlagMaterials)) DrawMaterialElement(*soilElem, side);
      // Lines ask for HasValidRange(false), the fills below for HasValidRange(true), which also
      // accepts one uniform value. A constant field has a colour to show but no contour line.
      if (legend.HasValidRange(false)) DrawContourLinesElement(*soilElem, side, triangle);
    } else if (!legend.HasValidRange(true)) {
      // Without a usable legend the element is shown in its material colour whatever the materials
      // flag says, so the model does not disappear from a shading or gradient plot.
      DrawMaterialElement(*soilElem, side);
    } else if (gradient) {
      DrawGradientElement(*soilElem, side, triangle);
    } else {
      DrawShadingElement(*soilElem, side, triangle);
    }
    DrawElementInnerEdges(*soilElem);
    DrawElementOutline(*soilElem);
  }
  DrawMaterialLabels();
}

void TVisualizationModel2D::AddMinMaxScanLine() {
  const TDisplayManager& display = DisplayManager();
  const reports::TFlagManager* flags = display.FlagManager();
  if (flags == nullptr || !flags->IsViewFlagSet(reports::vfLegend)) return;
  if (!display.LegendData().HasValidRange(false)) return;
  // Written as a negation so that a NaN in either value also returns here. Equal values, say 4 and
  // 4, return too, since there is no span between a minimum and a maximum to show.
  if (!(display.MinDisplayedValue() < display.MaxDisplayedValue())) return;
  model::TDataPoint spMin;
  model::TDataPoint spMax;
  model::TNodeList& nodes = DataModel().Nodes();
  // TNodeList::Get tries the list position first and falls back to the ID.
  if (const model::TNode* node = nodes.Get(display.MeshPointNumberMinValue()))
    spMin.SetPoint(DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr));
  if (const model::TNode* node = nodes.Get(display.MeshPointNumberMaxValue()))
    spMax.SetPoint(DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr));
  // Only the off state is replaced; a scan line type that is already in use stays.
  if (display.ScanLineType() == TScanLineType::sltOFF) DisplayManager().SetScanLineType(TScanLineType::sltMinMax);
  FillScanline(spMin, spMax, {0, 0, 1});
}

// ---- per element ----

geometry::TVrkPointRec TVisualizationModel2D::ElementNodePosition(const model::TSoilElem& soilElem, int index,
                                                                  bool useOffset) {
  return DeformationHelper().GetSoilNodePosition(&soilElem, *soilElem.Nodes().at(index), useOffset);
}

plot::TColorValue TVisualizationModel2D::ShadedMaterialColor(const model::TSoilElem& soilElem) const {
  // ShadeColor works in place on this copy, so the element's own colour is not touched. Faces,
  // inner edges and the outside colour of bands all start from this result and therefore match.
  plot::TColorValue color = soilElem.MatColor();
  plot::ShadeColor(color, DisplayManager().ColorScheme());
  return color;
}

void TVisualizationModel2D::AddElementFaces(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                            plot::TColorValue color) {
  const model::TShapeData& shape = soilElem.ShapeData();
  // The offset belongs to connectivity plots. Faces, outlines, inner edges, labels and highlights
  // all derive it the same way; if one of them did not, it would be drawn apart from the rest of
  // its element.
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  // GetFaceNode returns an index into the element's own node list, not a node number, and
  // ElementNodePosition expects just that.
  for (int f = 0; f < shape.NrFaces(); ++f) {
    FSoilPlotRecTris->AddTri(ElementNodePosition(soilElem, shape.GetFaceNode(f, 0), useOffset),
                             ElementNodePosition(soilElem, shape.GetFaceNode(f, 1), useOffset),
                             ElementNodePosition(soilElem, shape.GetFaceNode(f, 2), useOffset), color, side);
  }
}

void TVisualizationModel2D::DrawMaterialElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side) {
  plot::TColorValue color = ShadedMaterialColor(soilElem);
  // The replacement colour is used in connectivity plots only; in other plots the same element
  // keeps its material colour.
  if (DisplayManager().IsConnectivityPlot() && IsHiddenSafetySoilElement(soilElem))
    color = SlotColor(kSoil2DSlotSafetyNonParticipating);
  AddElementFaces(soilElem, side, color);
}

void TVisualizationModel2D::DrawSoilFillElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side) {
  const plot::TLegendData& legend = DisplayManager().LegendData();
  // A uniform value (a mesh of one quality throughout) is a value of the
  // legend all the same: the elements take its colour, as in 3D.
  if (!legend.HasValidRange(true)) return;
  const double value = FResults.GetSoilContourTypeData(MainContourType(), soilElem);
  // A value outside the legend adds no faces while the materials flag is off. With the flag on,
  // the faces are added in the colour that GetValueColor returns for such a value, given the
  // unshaded material colour.
  if (!legend.InRange(value, true) && !IsGeometryFlagSet(kSoil2DFlagMaterials)) return;
  AddElementFaces(soilElem, side, legend.GetValueColor(value, soilElem.MatColor()));
}

void TVisualizationModel2D::DrawElementOutline(const model::TSoilElem& soilElem) {
  if (!IsGeometryFlagSet(kSoil2DFlagElementContours)) return;
  const model::TShapeData& shape = soilElem.ShapeData();
  const int n = shape.NrOutSideContour();
  // Also protects the closing line below, where points[0] and points[n - 1] would be out of bounds
  // for an empty outline.
  if (n < 2) return;
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const plot::TColorValue color = SlotColor(kSoil2DSlotSoilContour);
  std::vector<geometry::TVrkPointRec> points;
  points.reserve(n);
  for (int i = 0; i < n; ++i) points.push_back(ElementNodePosition(soilElem, shape.GetOutsideCountour(i), useOffset));
  for (int i = 0; i + 1 < n; ++i) FSoilContourRecLines->AddLine(points[i], points[i + 1], color, nullptr);
  // Closes the outline. For six contour points the loop gives five lines, 0-1 up to 4-5, and this
  // adds the sixth between 0 and 5.
  FSoilContourRecLines->AddLine(points[0], points[n - 1], color, nullptr);
}

void TVisualizationModel2D::DrawElementInnerEdges(const model::TSoilElem& soilElem) {
  if (!IsGeometryFlagSet(kSoil2DFlagElementDeformationContours)) return;
  // The conversion has to come before the shifts below, which take the value apart byte by byte.
  const plot::TColorValue rgb = plot::ColorToRGB(ShadedMaterialColor(soilElem));
  // A tenth darker than the faces, so the inner edges read as texture.
  auto darken = [rgb](int shift) {
    // Each channel is cut out, scaled and put back in its place: 200 becomes 180, 100 becomes 90.
    // No result is above 230, so a channel cannot spill into its neighbour when the three are
    // joined.
    return static_cast<plot::TColorValue>(std::lround(((rgb >> shift) & 0xFF) * 0.9)) << shift;
  };
  const plot::TColorValue color = darken(0) | darken(8) | darken(16);
  const model::TShapeData& shape = soilElem.ShapeData();
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  // Two look-ups are needed: GetInsideFaces gives the number of a face, and GetFaceNode then gives
  // the nodes of that face. Each inside face adds its three edges as separate lines.
  for (int i = 0; i < shape.NrInsideFaces(); ++i) {
    const int h = shape.GetInsideFaces(i);
    const geometry::TVrkPointRec p1 = ElementNodePosition(soilElem, shape.GetFaceNode(h, 0), useOffset);
    const geometry::TVrkPointRec p2 = ElementNodePosition(soilElem, shape.GetFaceNode(h, 1), useOffset);
    const geometry::TVrkPointRec p3 = ElementNodePosition(soilElem, shape.GetFaceNode(h, 2), useOffset);
    FSoilDefContourRecLines->AddLine(p1, p2, color, nullptr);
    FSoilDefContourRecLines->AddLine(p2, p3, color, nullptr);
    FSoilDefContourRecLines->AddLine(p3, p1, color, nullptr);
  }
}

void TVisualizationModel2D::FillFaceCorners(const model::TSoilElem& soilElem, int face, TContourTriangle& triangle) {
  const model::TShapeData& shape = soilElem.ShapeData();
  const TDisplayManager& display = DisplayManager();
  for (int k = 0; k < 3; ++k) {
    const int index = shape.GetFaceNode(face, k);
    const model::TNode& node = *soilElem.Nodes().at(index);
    model::TDataPoint& corner = triangle.GetDataPoint(k);
    corner.SetPoint(ElementNodePosition(soilElem, index, false));
    // Handed over as a function so that the result is read only when FCornerValues needs it. It
    // captures by reference and is meant for this turn of the loop, while node is in scope.
    auto read = [&] {
      return FResults.GetSoilNodeContourTypeData(MainContourType(), soilElem, node, display.StateParameterIndex(), 0.0,
                                                 display.UseSmoothing());
    };
    corner.Value = FCornerValues.Get(soilElem, node.ID(), read);
  }
}

void TVisualizationModel2D::DrawBandElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                            TContourTriangle& triangle, bool isoLines) {
  // A filtered element keeps its material colour, so a band plot has no hole there.
  // DrawContourLinesElement just returns in the same case, because BuildContourPass has already
  // dealt with the material faces.
  if (IsResultFiltered(soilElem)) {
    DrawMaterialElement(soilElem, side);
    return;
  }
  const plot::TColorValue outside = ShadedMaterialColor(soilElem);
  const int faces = soilElem.ShapeData().NrFaces();
  for (int f = 0; f < faces; ++f) {
    FillFaceCorners(soilElem, f, triangle);
    triangle.GenerateContourFaces(side, PlotData(), outside);
    // Works on the corners filled for this face, so it must come before the next FillFaceCorners
    // overwrites them.
    if (isoLines) triangle.GenerateIsoLine(side, PlotData());
  }
}

void TVisualizationModel2D::DrawGradientElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                                TContourTriangle& triangle) {
  DrawBandElement(soilElem, side, triangle, DisplayManager().PlotType() == plot::ptGradientWithLines);
}

void TVisualizationModel2D::DrawShadingElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                               TContourTriangle& triangle) {
  DrawBandElement(soilElem, side, triangle, false);
}

void TVisualizationModel2D::DrawContourLinesElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                                    TContourTriangle& triangle) {
  if (!DisplayManager().LegendData().HasValidRange(false) || IsResultFiltered(soilElem)) return;
  // Three plot types come through here: ptContourLines takes the plain lines, while
  // ptColorContourLines and ptIsoAreas both take the coloured ones.
  const bool single = DisplayManager().PlotType() == plot::ptContourLines;
  const int faces = soilElem.ShapeData().NrFaces();
  for (int f = 0; f < faces; ++f) {
    FillFaceCorners(soilElem, f, triangle);
    if (single)
      triangle.GenerateContourLines(side, PlotData());
    else
      triangle.GenerateColorContourLines(side, PlotData());
  }
}

void TVisualizationModel2D::DrawMaterialLabel(const model::TSoilElem& soilElem, const model::T3DElemSide* side) {
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  if (flags == nullptr) return;
  // The two enumerations list the same label kinds in the same order.
  const auto mode = static_cast<plot::TMaterialInfoText>(flags->GetMaterialInfoText());
  if (mode == plot::TMaterialInfoText::mitNone) return;
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  // The first three nodes span the area for the text. DrawMaterialLabels measures the same three
  // nodes when it looks for the element with the most room.
  PlotData()->AddTriAreaText(ElementNodePosition(soilElem, 0, useOffset), ElementNodePosition(soilElem, 1, useOffset),
                             ElementNodePosition(soilElem, 2, useOffset), plot::layerMain, side, mode, false);
}

void TVisualizationModel2D::DrawMaterialLabels() {
  // Grouping needs flag 82 together with at least one of the number flags. Flags 82 and 26 give
  // one label per cluster; 82 alone or 26 alone sends every shown element to DrawMaterialLabel.
  const bool grouped = IsGeometryFlagSet(kSoil2DFlagGroupNumbering) &&
                       (IsGeometryFlagSet(kSoil2DFlagMaterialNumbers) || IsGeometryFlagSet(kSoil2DFlagClusterNumbers) ||
                        IsGeometryFlagSet(kSoil2DFlagSubclusterNumbers));
  if (!grouped) {
    for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
      if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
      DrawMaterialLabel(*soilElem, AddDummyElementSide(*soilElem));
    }
    return;
  }
  // One label per cluster (in the order of the cluster numbers), on its
  // shown element with the largest inscribed circle; the first of equal
  // ones wins.
  struct TLabelledElement {
    const model::TSoilElem* SoilElem = nullptr;
    double Radius = -std::numeric_limits<double>::infinity();
  };
  // Elements without a cluster are gathered under the key 0 and so share one label.
  std::map<std::int32_t, TLabelledElement> byCluster;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    const std::int32_t cluster = soilElem->Cluster() != nullptr ? soilElem->Cluster()->ID() : 0;
    const double radius = geometry::TMath3D::InnerRadius(
        soilElem->Nodes().at(0)->Coord(), soilElem->Nodes().at(1)->Coord(), soilElem->Nodes().at(2)->Coord());
    TLabelledElement& best = byCluster[cluster];
    // Starting from minus infinity lets a radius of 0 win when nothing better follows, so a
    // cluster of flat elements is labelled as well. Radii 3, 5, 5 choose the second element.
    if (radius > best.Radius) best = {soilElem, radius};
  }
  for (const auto& [cluster, best] : byCluster) DrawMaterialLabel(*best.SoilElem, AddDummyElementSide(*best.SoilElem));
}

void TVisualizationModel2D::DrawWorstQualityElement() {
  if (MainContourType() != model::ctQualityMesh) return;
  // Relies on CalcMinMax having run first: its element search stored the index of the element with
  // the lowest quality. An undefined index means that the search found no element.
  const auto id = model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(DisplayManager().ElementNumberMinValue());
  if (id == model::TSoilElem::TGlobalID()) return;
  const model::TSoilElem* soilElem = FResults.SoilElements().Get(id);
  if (soilElem == nullptr) return;
  const double value = FResults.GetSoilContourTypeData(model::ctQualityMesh, *soilElem);
  // The negated test also returns for NaN. A lowest quality of 0.35 gets no circle, one of 0.1
  // does.
  if (!(value < kSoil2DPoorQuality)) return;
  const model::T3DElemSide* side = AddDummyElementSide(*soilElem);
  const geometry::TVrkPointRec& a = soilElem->Nodes().at(0)->Coord();
  const geometry::TVrkPointRec& b = soilElem->Nodes().at(1)->Coord();
  const geometry::TVrkPointRec& c = soilElem->Nodes().at(2)->Coord();
  // The circle is centred on the mean of the three corners and reaches the farthest of them, so it
  // encloses the triangle. Corners (0, 0), (3, 0), (0, 3) give the centre (1, 1) and the radius
  // sqrt(5), about 2.24.
  const geometry::TVrkPointRec centre = (1.0 / 3.0) * (a + b + c);
  const double radius =
      std::max({geometry::TVrkPointRec::Distance(a, centre), geometry::TVrkPointRec::Distance(b, centre),
                geometry::TVrkPointRec::Distance(c, centre)});
  PlotData()->AddCircle(centre, radius, kSoil2DWorstQualityRed, true, plot::layerMain, side, nullptr, false);
}

// ---- legend range ----

void TVisualizationModel2D::CalcMinMax() {
  TDisplayManager& display = DisplayManager();
  // Repeated from BuildPlotData, so the range can also be worked out without a build.
  PrepareResultData();
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  const model::TContourType contourType = MainContourType();
  // Mesh quality is drawn as filled elements whatever plot type was set. The switch must come
  // before the choice below, which then takes the element search, and BuildPlotData reads the plot
  // type again afterwards.
  if (model::IsMeshQualityContourType(contourType)) display.SetPlotType(plot::ptSoilFill);
  const reports::TReportInformation* report = display.DisplayType();
  // No search runs for plastic points, and the range held by the display manager stays as it was.
  if (report != nullptr && report->HasPlasticPoints()) return;
  // The order matters where several conditions hold. Principal directions, for example, are
  // searched by component even on a stress point plot, and a deformed mesh is considered only
  // after both. Node values are the fallback.
  if (display.PlotType() == plot::ptSoilFill)
    CalcMinMaxElements();
  else if (model::IsPrincipalDirectionsContourType(contourType))
    CalcMinMaxPrincipalValues();
  else if (IsStressPointPlotType(display.PlotType()))
    CalcMinMaxStressPoints();
  else if (display.IsDeformedMesh())
    CalcMinMaxDeformedMesh();
  else
    CalcMinMaxNodes();
}

namespace {

// A search that met no finite value passes its inverted range on unchanged.
void HandRangeOver(TDisplayManager& display, const TModel2DRange& range) {
  display.SetMinMaxValues(range.Min, range.Max, range.MinPoint, range.MaxPoint, range.MinElem, range.MaxElem,
                          TMeshPointType::mptNode, TMeshPointType::mptNode);
}

}  // namespace

void TVisualizationModel2D::CalcMinMaxNodes() {
  const TDisplayManager& display = DisplayManager();
  TModel2DRange range;
  // The values the contour pass reads next, kept for it and for the next
  // builds of the step.
  const results::TNodeValueSource values = FResults.NodeValueSource(MainContourType(), display.UseSmoothing());
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    // Filtered results are left out so that the legend spans what is drawn: the bands show these
    // elements in their material colour and the contour lines skip them.
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (const model::TNode* node : soilElem->Nodes()) {
      auto read = [&] {
        return FResults.GetSoilNodeContourTypeData(MainContourType(), *soilElem, *node, display.StateParameterIndex(),
                                                   0.0, display.UseSmoothing());
      };
      // A node is taken once for each element that has it. As ties keep the first, the element
      // stored with an extreme is the first in list order that reaches it.
      range.Take(values.Get(*soilElem, node->ID(), read), node->ID(), soilElem->GlobalID().AsOneBasedIndex());
    }
  }
  HandRangeOver(DisplayManager(), range);
}

void TVisualizationModel2D::CalcMinMaxDeformedMesh() {
  const TDisplayManager& display = DisplayManager();
  // The range comes from ctUtot and not from MainContourType, and it joins the nodes of the soil
  // and of the structures in one search, so both are measured on one scale.
  TModel2DRange range;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    for (const model::TNode* node : soilElem->Nodes())
      range.Take(FResults.GetSoilNodeContourTypeData(model::ctUtot, *soilElem, *node, display.StateParameterIndex(),
                                                     0.0, display.UseSmoothing()),
                 node->ID(), soilElem->GlobalID().AsOneBasedIndex());
  }
  // A structure node has no soil element to report. If it sets an extreme, the undefined index
  // goes with it in place of an element.
  const std::int32_t undefined = model::TSoilElem::TGlobalID().AsOneBasedIndex();
  model::TStructureList& structures = DataModel().StructureList();
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TStructure& structure = *structures.Items(i);
    // Structures of kind fsWDistLoad and those disabled or hidden are passed over, so their nodes
    // cannot widen the range.
    if (structure.StructureType() == model::fsWDistLoad || !structure.Enabled()) continue;
    if (VisibilityManager() != nullptr && !VisibilityManager()->IsVisible(structure)) continue;
    for (const model::TNode* node : structure.Nodes())
      range.Take(FResults.GetStructureNodeContourTypeData(model::ctUtot, structure, *node, display.SmoothingType()),
                 node->ID(), undefined);
  }
  HandRangeOver(DisplayManager(), range);
}

void TVisualizationModel2D::CalcMinMaxElements() {
  TModel2DRange range;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem)) continue;
    // An element's value belongs to no single node, so the point number is given as 0. What counts
    // afterwards is the element index, which DrawWorstQualityElement looks up.
    range.Take(FResults.GetSoilContourTypeData(MainContourType(), *soilElem), 0,
               soilElem->GlobalID().AsOneBasedIndex());
  }
  // The element search knows no mesh point.
  if (range.MinPoint < 0) range.MinPoint = 0;
  // Reached with -1 only when no element had a finite value; both numbers then become 0, the same
  // as after a successful search.
  if (range.MaxPoint < 0) range.MaxPoint = 0;
  HandRangeOver(DisplayManager(), range);
}

void TVisualizationModel2D::CalcMinMaxPrincipalValues() {
  const TDisplayManager& display = DisplayManager();
  TModel2DRange range;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsActiveAndVisible(*soilElem) || IsResultFiltered(*soilElem))
      continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = ElementStressPoint(*soilElem, i);
      // An index below NrStressPoints can still yield null, so the test has to come before the ID
      // is read.
      if (stressPoint == nullptr) continue;
      const geometry::TVrkPointRec vector = FResults.GetSoilStressPointContourTypeVector(
          MainContourType(), *soilElem, *stressPoint, display.StateParameterIndex(), 0.0);
      // All components share one range: a single vector (-50, -20, -30) gives a minimum of -50 and
      // a maximum of -20, both at the same stress point. With NaN as its second component only -50
      // would count.
      for (double component : {vector.X, vector.Y, vector.Z}) {
        // A broken component leaves the rest of this stress point unread.
        if (!std::isfinite(component)) break;
        range.Take(component, stressPoint->ID(), soilElem->GlobalID().AsOneBasedIndex());
      }
    }
  }
  HandRangeOver(DisplayManager(), range);
}

void TVisualizationModel2D::CalcMinMaxStressPoints() {
  const TDisplayManager& display = DisplayManager();
  TModel2DRange range;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsActiveAndVisible(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = ElementStressPoint(*soilElem, i);
      if (stressPoint == nullptr) continue;
      range.Take(FResults.GetSoilStressPointContourTypeData(MainContourType(), *soilElem, *stressPoint,
                                                            display.StateParameterIndex(), 0.0),
                 stressPoint->ID(), soilElem->GlobalID().AsOneBasedIndex());
    }
  }
  HandRangeOver(DisplayManager(), range);
}

namespace {

// The gatherers below all add through this filter, so the list may be shorter than the number of
// places visited: 1, NaN, 3 adds 1 and 3.
void AppendFinite(std::vector<double>& values, double value) {
  if (std::isfinite(value)) values.push_back(value);
}

}  // namespace

void TVisualizationModel2D::GetValues(std::vector<double>& values) {
  TDisplayManager& display = DisplayManager();
  // The same preparation as for a build, so values can be asked for without one. The gatherers
  // append and do not clear, so whatever the caller's list already holds stays in front.
  PrepareResultData();
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  // Settled before the report is looked at: connectivity plots and deformed meshes give values
  // even when there is no report or it has no scalar.
  if (display.IsConnectivityPlot() || display.IsDeformedMesh()) {
    GetDisplacementValues(values);
    return;
  }
  const reports::TReportInformation* report = display.DisplayType();
  if (report == nullptr || !report->HasScalar() || report->HasPlasticPoints()) return;
  const model::TContourType contourType = MainContourType();
  // The contour type picks the source here, whereas CalcMinMax goes largely by the plot type.
  // Stress points take whatever is neither an element geometry type nor a node type.
  if (model::IsElementGeometryContourType(contourType))
    GetElementValues(values);
  else if (model::IsNodeContourType(contourType))
    GetNodeValues(values);
  else
    GetStressPointValues(values);
}

void TVisualizationModel2D::GetDisplacementValues(std::vector<double>& values) {
  const TDisplayManager& display = DisplayManager();
  const bool deformed = display.IsDeformedMesh();
  // If a plot counts as both, the deformed mesh decides and ctUtot is read.
  const model::TContourType contourType = deformed ? model::ctUtot : model::ctCUtot;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsActiveAndVisible(*soilElem)) continue;
    for (const model::TNode* node : soilElem->Nodes())
      AppendFinite(
          values, FResults.GetSoilNodeContourTypeData(contourType, *soilElem, *node, display.StateParameterIndex(), 0.0,
                                                      display.UseSmoothing()));
  }
  // For a connectivity plot the soil nodes are all there is; structure nodes are read for a
  // deformed mesh only.
  if (!deformed) return;
  model::TStructureList& structures = DataModel().StructureList();
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TStructure& structure = *structures.Items(i);
    if (!structure.Enabled()) continue;
    if (VisibilityManager() != nullptr && !VisibilityManager()->IsVisible(structure)) continue;
    for (const model::TNode* node : structure.Nodes())
      AppendFinite(values,
                   FResults.GetStructureNodeContourTypeData(model::ctUtot, structure, *node, display.SmoothingType()));
  }
}

void TVisualizationModel2D::GetElementValues(std::vector<double>& values) {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsActiveAndVisible(*soilElem)) continue;
    // Gives at most one value per element, without regard to its size, so small and large elements
    // weigh the same in the list.
    AppendFinite(values, FResults.GetSoilContourTypeData(MainContourType(), *soilElem));
  }
}

void TVisualizationModel2D::GetNodeValues(std::vector<double>& values) {
  const TDisplayManager& display = DisplayManager();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsActiveAndVisible(*soilElem) || IsResultFiltered(*soilElem))
      continue;
    // Values are gathered per element, so a node shared by four shown elements is visited four
    // times and weighs accordingly in the result.
    for (const model::TNode* node : soilElem->Nodes())
      AppendFinite(values,
                   FResults.GetSoilNodeContourTypeData(MainContourType(), *soilElem, *node,
                                                       display.StateParameterIndex(), 0.0, display.UseSmoothing()));
  }
}

void TVisualizationModel2D::GetStressPointValues(std::vector<double>& values) {
  const TDisplayManager& display = DisplayManager();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsActiveAndVisible(*soilElem) || IsResultFiltered(*soilElem))
      continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = ElementStressPoint(*soilElem, i);
      if (stressPoint == nullptr) continue;
      // A broken value is skipped like the node and element gatherers do;
      // stopping here would silently cut histograms and statistics short.
      AppendFinite(values, FResults.GetSoilStressPointContourTypeData(MainContourType(), *soilElem, *stressPoint,
                                                                      display.StateParameterIndex(), 0.0));
    }
  }
}

// ---- picking ----

namespace {

bool IsSoilSideKind(model::TModelComponentType kind) {
  // A range test on the enumeration: it depends on the soil side kinds lying together between
  // these two constants. A kind declared outside them gets no local coordinates in ProcessHitData
  // and no value at the hit point.
  return kind >= model::esSoil_Triangle_2D && kind <= model::esSoil_TSide_4;
}

}  // namespace

void TVisualizationModel2D::ProcessHitData(THitData& hitData) {
  // A hit on a node or stress point does not need to name an element. The look-up here supplies
  // the one that GetHitDataContourTypeValues requires before it reads a value.
  if (hitData.ComponentType == model::esNode && hitData.Node != nullptr) {
    // Held in a member for the length of the search, where the lambda reads it through this, and
    // set back to null right after.
    FHitNode = hitData.Node;
    // Of two elements meeting at the node's place, one that has the node.
    auto hasHitNode = [this](model::TSoilElem* a, model::TSoilElem* b) -> model::TSoilElem* {
      for (model::TSoilElem* candidate : {a, b})
        if (candidate != nullptr &&
            std::find(candidate->Nodes().begin(), candidate->Nodes().end(), FHitNode) != candidate->Nodes().end())
          return candidate;
      return nullptr;
    };
    hitData.SoilElem = FResults.FindSoilElementAt(hitData.Node->Coord(), hasHitNode);
    FHitNode = nullptr;
  } else if (hitData.ComponentType == model::esStressPoint && hitData.StressPoint != nullptr &&
             hitData.StressPoint->OriginatesFromSoil()) {
    hitData.SoilElem = FResults.FindSoilElementAt(hitData.StressPoint->Coord(), {});
  }
  // From here on an element is needed to turn the location into Xi, Eta and Zeta, which
  // GetHitDataContourTypeValues later passes on to read the value inside the element.
  if (!IsSoilSideKind(hitData.ComponentType) || hitData.SoilElem == nullptr) return;
  // Point location only reads the element.
  auto& soilElem = const_cast<model::TSoilElem&>(*hitData.SoilElem);
  if (DisplayManager().IsDeformedMesh() || DisplayManager().DeformedResultView()) {
    // The local coordinates in the element as drawn, so that the value
    // shown is the value under the pointer.
    std::vector<geometry::TVrkPointRec> positions;
    // Positions are collected in the order of the element's node list and without the connectivity
    // offset.
    for (const model::TNode* node : soilElem.Nodes())
      positions.push_back(DeformationHelper().GetSoilNodePosition(&soilElem, *node, false));
    soilElem.GetDeformedPointFactors(positions, hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta);
  } else {
    soilElem.GetPointFactors(hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta, false, false);
  }
  hitData.Normal = {0, 0, 1};
}

std::vector<double> TVisualizationModel2D::GetHitDataContourTypeValues(
    const THitData& hitData, std::span<const model::TContourType> contourTypes) {
  const TDisplayManager& display = DisplayManager();
  const std::int32_t index = display.StateParameterIndex();
  std::vector<double> values;
  values.reserve(contourTypes.size());
  for (model::TContourType contourType : contourTypes) {
    // One entry is added per requested contour type and in the same order, so the caller can match
    // them by index. NaN stays where the kind of hit is not handled or its element was not found.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (hitData.ComponentType == model::esNode && hitData.Node != nullptr && hitData.SoilElem != nullptr)
      value = FResults.GetSoilNodeContourTypeData(contourType, *hitData.SoilElem, *hitData.Node, index, 0.0, true);
    else if (hitData.ComponentType == model::esStressPoint && hitData.StressPoint != nullptr &&
             hitData.SoilElem != nullptr)
      value =
          FResults.GetSoilStressPointContourTypeData(contourType, *hitData.SoilElem, *hitData.StressPoint, index, 0.0);
    else if (IsSoilSideKind(hitData.ComponentType) && hitData.SoilElem != nullptr)
      value = FResults.GetSoilContourTypeDataAt(contourType, *hitData.SoilElem, hitData.Xi, hitData.Eta, hitData.Zeta,
                                                index, 0.0, display.UseSmoothing());
    values.push_back(value);
  }
  return values;
}

void TVisualizationModel2D::DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                                     plot::TColorValue color) {
  // An inactive or hidden element has no faces in the plot, so it gets no highlight either, even
  // when it is passed in.
  if (!IsActiveAndVisible(soilElem)) return;
  const model::TShapeData& shape = soilElem.ShapeData();
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  for (int f = 0; f < shape.NrFaces(); ++f)
    PlotData()->AddSelectedTriangle(ElementNodePosition(soilElem, shape.GetFaceNode(f, 0), useOffset),
                                    ElementNodePosition(soilElem, shape.GetFaceNode(f, 1), useOffset),
                                    ElementNodePosition(soilElem, shape.GetFaceNode(f, 2), useOffset), false, true,
                                    layer, color);
}

std::unique_ptr<model::TSoilElemList> TVisualizationModel2D::GetVisibleSoilElements(bool includeInactive) {
  auto list = std::make_unique<model::TSoilElemList>(false);
  for (model::TSoilElem* soilElem : FResults.SoilElements()) {
    // The choice rests on the state of the element and its cluster; the visibility manager is not
    // asked. With includeInactive set, this filter test is the only one left.
    if (soilElem == nullptr || soilElem->IsFiltered()) continue;
    if (!includeInactive) {
      if (!soilElem->IsActive()) continue;
      // An element without a cluster is kept; one is dropped here only when its cluster says it
      // has no soil.
      if (soilElem->Cluster() != nullptr && !soilElem->Cluster()->HasSoil()) continue;
    }
    list->Add(soilElem);
  }
  // Nothing found is reported as null and not as an empty list, so callers must test the pointer;
  // a list that is returned holds at least one element.
  if (list->Count() == 0) return nullptr;
  return list;
}

}  // namespace vrk::visualization
