/*
 * Builds the plot of a cross section through the soil, either a plane cut drawn as triangles and
 * quads or a line cut drawn as pipes, arrows and diagrams. Each concrete view installs a matching
 * helper in its constructor, and InitializeData uses that helper to build the section's element
 * list and the dummy sides that go with it. BuildPlotData then picks the drawing from the plot
 * type and adds outlines, structures and axes according to the flags. Dummy sides are found by
 * position in the element list, so loops that use them also count the elements they skip.
 */
#include "visualization/visualization_cross_section.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/poly.h"
#include "model/definitions/contour_type_classes.h"
#include "visualization/distribution_diagram.h"
#include "visualization/structure_plot_slots.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;
using structure_slots::clDirectionsWater;

constexpr int kSlotCrossSectionPlane = 90;
constexpr int kSlotCrossSectionElementLines = 91;
constexpr int kSlotPhreaticLevelContour = 62;
constexpr int kSlotContourAxis = 93;
constexpr int kSlotDisplacementDirections = 84;

bool IsPlotTypeOf(plot::TPlotType type, std::initializer_list<plot::TPlotType> types) {
  for (plot::TPlotType t : types)
    if (t == type) return true;
  return false;
}

}  // namespace

// ---- the shared part ----

TVisualizationCrossSectionBase::TVisualizationCrossSectionBase(TDisplayManager& displayManager,
                                                               IVisualizationProject& project,
                                                               const IEntityVisibility* visibility,
                                                               results::TBaseCrossSection& crossSection)
    : TVisualizationBase(displayManager, project, visibility), FCrossSectionData(crossSection) {}

TVisualizationCrossSectionBase::~TVisualizationCrossSectionBase() = default;

// The index is the position of an element in the section's soil element list. A position outside
// the filled range gives null instead of failing, and the drawing calls then pass that null on as
// the side.
const model::T3DElemSide* TVisualizationCrossSectionBase::DummySide(int index) const {
  if (index < 0 || index >= static_cast<int>(FDummyElementSides.size())) return nullptr;
  return FDummyElementSides[static_cast<std::size_t>(index)].get();
}

// The dummy sides are filled after the section list and only if that was built, so after a failed
// build FDummyElementSides stays as it was. FEquivalentForces is handed to the same build step and
// read again when BuildPlotData draws the arrow for it.
void TVisualizationCrossSectionBase::InitializeData() {
  FCorrectData = FCrossSectionHelper->BuildCrossSectionList(FEquivalentForces);
  if (FCorrectData) FCrossSectionHelper->FillDummyElementSide(FDummyElementSides);
}

// Gives one value for each requested type, in the order of contourTypes, so callers can match them
// by position. The state parameter index is read from the display manager, so the same hit can
// give other values once that setting changes.
std::vector<double> TVisualizationCrossSectionBase::GetHitDataContourTypeValues(
    const THitData& hitData, std::span<const model::TContourType> contourTypes) {
  std::vector<double> values;
  for (model::TContourType type : contourTypes)
    values.push_back(
        FCrossSectionHelper->GetHitDataContourTypeValue(type, DisplayManager().StateParameterIndex(), hitData));
  return values;
}

// Switches between colour modes 0 and 2 as the main contour type enters or leaves mesh quality. A
// mode other than these two is left alone: mode 1 stays 1 in both directions. Coming back from
// mesh quality gives mode 0, as the earlier mode is not stored.
void TVisualizationCrossSectionBase::UpdateLegendColorMode() {
  plot::TLegendData& legend = DisplayManager().LegendData();
  const bool quality = model::IsMeshQualityContourType(FCrossSectionHelper->MainContourType());
  if (quality && legend.ColorMode() == 0)
    legend.SetColorMode(2);
  else if (!quality && legend.ColorMode() == 2)
    legend.SetColorMode(0);
}

// Components are scaled one by one when the report type has a vector or can be shown as one.
// Without a report type, or with a scalar one, the scalar value is used. Callers pass the result
// to IsArrowDrawn to drop arrows too short to show.
TVrkPointRec TVisualizationCrossSectionBase::ArrowEnd(const results::TCrossSectionSoilElemPoint& point) const {
  const TDisplayManager& display = DisplayManager();
  const reports::TReportInformation* report = display.DisplayType();
  const TVrkPointRec& p = point.Coord();
  if (report != nullptr && (report->HasVector() || CanShowAsVector(report)))
    return p + TVrkPointRec{display.ScaleValue(point.GetValue(csvX)), display.ScaleValue(point.GetValue(csvY)),
                            display.ScaleValue(point.GetValue(csvZ))};
  const double s = display.ScaleValue(point.GetValue(csvScalar));
  return p + TVrkPointRec{s, s, s};
}

// The limit is one percent of the largest displayed value, put through the same scaling as the
// arrow itself, so it is compared as a drawn length. With a maximum of 200 the arrow must be
// longer than ScaleValue(2). The comparison is strict, so an arrow exactly at the limit is left
// out.
bool TVisualizationCrossSectionBase::IsArrowDrawn(const TVrkPointRec& p, const TVrkPointRec& q) const {
  const TDisplayManager& display = DisplayManager();
  return TVrkPointRec::Distance(p, q) > display.ScaleValue(0.01 * display.MaxDisplayedValue());
}

plot::TColorValue TVisualizationCrossSectionBase::ArrowColor() const {
  return SlotColor(model::IsGroundwaterContourType(FCrossSectionHelper->MainContourType())
                       ? clDirectionsWater
                       : kSlotDisplacementDirections);
}

// ShadeColor changes its argument in place, so it works on a local copy and the element keeps its
// own material colour.
plot::TColorValue TVisualizationCrossSectionBase::ShadedMaterialColor(const model::TSoilElem& soilElem) const {
  plot::TColorValue color = soilElem.MatColor();
  plot::ShadeColor(color, DisplayManager().ColorScheme());
  return color;
}

// ---- plane sections ----

TVisualizationCrossSection::TVisualizationCrossSection(TDisplayManager& displayManager, IVisualizationProject& project,
                                                       const IEntityVisibility* visibility,
                                                       results::TBaseCrossSection& crossSection)
    : TVisualizationCrossSectionBase(displayManager, project, visibility, crossSection) {
  // The helper takes a reference to this view, so it is made in the constructor body, after the
  // base part exists. The shared methods use FCrossSectionHelper without a null check and depend
  // on this call.
  SetHelper(std::make_unique<TCrossSectionHelper3DPlane>(*this, crossSection));
}

// Makes the collections that later steps append to: DrawShadings uses the contour triangles,
// DrawSoilFillAndOutlines the soil triangles and DrawContourLines the line pieces. It therefore
// has to run before any of them. The triangle collections carry the section's normal because
// everything in them lies in that one plane.
void TVisualizationCrossSection::CreateStructurePlotRecs() {
  TVisualizationBase::CreateStructurePlotRecs();
  plot::TPlotData& data = *PlotData();
  FContourShadingPlotRecTris = data.AddPlotRecTris(plot::layerMain, DisplayManager().ContourTransparent(), true, true);
  FContourShadingPlotRecTris->SetNormal(FCrossSectionData.Normal());
  FCSSoilPlotRecTris = data.AddPlotRecTris(plot::layerAboveStructures, true, true, true);
  FCSSoilPlotRecTris->SetIsDepthLeading(false);
  FCSSoilPlotRecTris->SetNormal(FCrossSectionData.Normal());
  FIsoPlotRecLinePieces = data.AddPlotRecLinePieces(plot::layerAboveStructures);
}

void TVisualizationCrossSection::BuildPlotData() {
  using namespace plot;
  if (FCrossSectionHelper->EvaluatesValues) PrepareResultData();
  TDisplayManager& display = DisplayManager();
  const reports::TFlagManager* flags = display.FlagManager();
  if (PlotOutputSettings() != nullptr && flags != nullptr)
    PlotOutputSettings()->DrawAxes = flags->IsViewFlagSet(reports::vfAxes);
  CreateStructurePlotRecs();
  UpdateLegendColorMode();
  const TPlotType plotType = display.PlotType();
  display.LegendData().SetIsGradient(IsPlotTypeOf(plotType, {ptGradient, ptGradientWithLines, ptSingleIsoArea}));
  PlotData()->AddStressPointCollection(layerGeo);
  PlotData()->AddNodeCollection(layerGeo, false);
  // A contour line plot with a legend needs scan lines, so a scan line type that is off is raised
  // to min-max. Another choice is kept. The change is made in the display manager itself, so it
  // stays after this build.
  if (IsPlotTypeOf(plotType, {ptContourLines, ptColorContourLines}) && flags != nullptr &&
      flags->IsViewFlagSet(reports::vfLegend) && display.ScanLineType() == TScanLineType::sltOFF)
    display.SetScanLineType(TScanLineType::sltMinMax);
  // Runs ahead of the switch because the drawing there reads the legend range and the largest
  // displayed value: contours and shadings return early without a valid range, and arrows are
  // filtered against the maximum.
  CalcMinMax();
  // A plot type without a case still gets the fill, outlines, structures and axes drawn after the
  // switch, just no result drawing.
  switch (plotType) {
    case ptNodeArrows:
    case ptStressPointArrows: DrawArrows(); break;
    case ptContourLines:
    case ptColorContourLines: DrawContourLines(); break;
    case ptShadings:
    case ptSoilFill:
      DrawShadings(false);
      DrawMaterialTexts();
      break;
    case ptGradient:
    case ptGradientWithLines:
      DrawShadings(true);
      DrawMaterialTexts();
      break;
    case ptPrincipalDirectionsNoColour:
    case ptPrincipalDirections: FCrossSectionHelper->DrawCrossSectionDirections(); break;
    case ptDistributionPlane: DrawDistributionPlane(); break;
    case ptStressPointColoring: FCrossSectionHelper->DrawSoilStressPointColoring(); break;
    case ptPlasticPoints: FCrossSectionHelper->DrawPlasticPoints(); break;
    default: break;
  }
  DrawSoilFillAndOutlines();
  FCrossSectionHelper->DrawSoilBoundaries();
  if (Flag(87)) FCrossSectionHelper->DrawEquivalentForcesArrow(FEquivalentForces, true);
  // Flag 68 governs the cut shapes and flag 69 the whole structures. They are independent, so both
  // can be drawn at once. DrawStructure tests the same two flags, which keeps selections and
  // highlights in step with what is visible here.
  if (Flag(68)) DrawCutStructures();
  if (Flag(69)) DrawStructures();
  if (Flag(4)) DrawCutPhreaticLevel();
  DrawFrames();
  DrawAxes();
  if (Flag(62)) DrawCrossSectionAxes();
  if (Flag(16)) DrawSectionOutline();
}

// Returns three unit axes at right angles. Axis2 keeps the direction of a1, Axis3 is the normal,
// and Axis1 is rebuilt from those two, so it need not follow P1-P2. For P1 (0,0,0), P2 (10,0,0)
// and P3 (5,0,5), a1 is (0.71,0,0.71), a2 becomes (0,-1,0) and a0 turns from (1,0,0) to
// (0.71,0,-0.71).
results::TLocalAxes CrossSectionLocalAxes(const results::TBaseCrossSection& section) {
  const TVrkPointRec p1 = section.P1(), p2 = section.P2();
  // A horizontal section does not use its own P3: the third point is taken one unit along Y from
  // P1.
  const TVrkPointRec p3 =
      section.CrossSectionType() == model::cstHorizontal ? p1 + TVrkPointRec{0, 1, 0} : section.P3();
  TVrkPointRec a0 = (p2 - p1).Normalized();
  TVrkPointRec a1 = (p3 - p1).Normalized();
  // Two nearly parallel directions give a poorly defined cross product, so above 0.95, an angle of
  // about 18 degrees or less, the second direction is taken from P2 instead. For P1 (0,0,0), P2
  // (10,0,0) and P3 (10,0,1) the product is 0.995, and a1 becomes (0,0,1).
  if (std::fabs(TVrkPointRec::Dot(a0, a1)) > 0.95) a1 = (p3 - p2).Normalized();
  const TVrkPointRec a2 = TVrkPointRec::Cross(a0, a1).Normalized();
  a0 = TVrkPointRec::Cross(a1, a2).Normalized();
  return {a0, a1, a2};
}

void TVisualizationCrossSection::DrawCrossSectionAxes() {
  const std::unique_ptr<geometry::TPoly> plane = FCrossSectionData.GetCrossSectionPlane();
  if (plane == nullptr || plane->Count() == 0) return;
  // Both limits start at the first point, not at zero, so a section far from the origin does not
  // get a box stretched back to it. The empty plane was turned away above, as this reads item 0.
  TVrkPointRec low = plane->Item(0).AsRec(), high = low;
  for (int i = 1; i < plane->Count(); ++i) {
    const TVrkPointRec p = plane->Item(i).AsRec();
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
  }
  // The middle of the box around the plane, moved onto the plane.
  const TVrkPointRec n = FCrossSectionData.Normal();
  const TVrkPointRec centre = 0.5 * (low + high);
  // Subtracts the distance to the plane along n, which is right only for a normal of unit length.
  // For corners (4,0,0), (0,4,0) and (0,0,4) the box centre is (2,2,2), which lies off the plane;
  // the step moves it to (1.33,1.33,1.33), whose coordinates add up to 4 again.
  const TVrkPointRec onPlane = centre - TVrkPointRec::Dot(centre - plane->Item(0).AsRec(), n) * n;
  const results::TLocalAxes axes = CrossSectionLocalAxes(FCrossSectionData);
  DrawLocalAxes(onPlane, axes.Axis3, axes.Axis1, axes.Axis2, axes.Axis3);
}

// Overwrites the three data points of a contour object that is reused between triangles. On false
// some points may already be new while others still belong to the previous triangle, so the caller
// must skip this triangle and not generate anything from it.
bool TVisualizationCrossSection::LoadTriangle(TContourTriangle& contour, const results::TCrossSectionSoilElem& element,
                                              int triangle) const {
  for (int k = 0; k < 3; ++k) {
    const results::TCrossSectionSoilElemPoint* point = element.GetTrianglePoint(triangle, k);
    if (point == nullptr) return false;
    const TVrkPointRec& c = point->Coord();
    contour.GetDataPoint(k).SetPoint(c.X, c.Y, c.Z, point->GetValue(csvScalar), 0);
  }
  return true;
}

void TVisualizationCrossSection::DrawArrows() {
  const plot::TColorValue color = ArrowColor();
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (element->SoilElem() == nullptr || !FCrossSectionHelper->IsShown(*element->SoilElem())) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i) {
      const results::TCrossSectionSoilElemPoint& point = element->GetPoint(i);
      const TVrkPointRec q = ArrowEnd(point);
      if (IsArrowDrawn(point.Coord(), q)) PlotData()->AddArrow(point.Coord(), q, color, 2.0, plot::layerMain);
    }
  }
}

void TVisualizationCrossSection::DrawContourLines() {
  TDisplayManager& display = DisplayManager();
  // Without a valid range there are no levels to draw, so the plot keeps only its outlines and
  // other flagged parts.
  if (!display.LegendData().HasValidRange(false)) return;
  const bool coloured = display.PlotType() == plot::ptColorContourLines;
  // One contour object serves all triangles: its settings are made once before the loop, and
  // LoadTriangle replaces just the three data points. Setting it up inside the loop would repeat
  // that work for each triangle.
  TContourTriangle contour(display, ProjectManager().ColorManager());
  contour.OnCheckScanLine = CheckScanLineHandler();
  contour.Layer = plot::layerMain;
  contour.DoubleSided = true;
  contour.PlotRecLinePieces = FIsoPlotRecLinePieces;
  contour.KeepLevels();
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (element->SoilElem() == nullptr || !FCrossSectionHelper->IsShown(*element->SoilElem())) continue;
    for (int t = 0; t < element->NrTriangles(); ++t) {
      if (!LoadTriangle(contour, *element, t)) continue;
      if (coloured)
        contour.GenerateColorContourLines(nullptr, PlotData());
      else
        contour.GenerateContourLines(nullptr, PlotData());
    }
  }
}

void TVisualizationCrossSection::DrawShadings(bool gradient) {
  TDisplayManager& display = DisplayManager();
  // When this returns early, DrawSoilFillAndOutlines makes the same range test and, with flag 3
  // on, fills the elements with their material colour, so a shading plot without values still
  // shows soil. The two tests should stay alike.
  if (!display.LegendData().HasValidRange(true)) return;
  TContourTriangle contour(display, ProjectManager().ColorManager());
  contour.Layer = plot::layerMain;
  contour.Transparent = display.ContourTransparent();
  contour.DoubleSided = true;
  contour.PlotRecTris = FContourShadingPlotRecTris;
  contour.ShowSoil = !gradient && Flag(3);
  contour.KeepLevels();
  const bool withLines = display.PlotType() == plot::ptGradientWithLines;
  int index = -1;
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    // Counted before any continue, so that index remains the element's position in the list.
    // Counting only the drawn elements would give DummySide the side of a different element as
    // soon as one was hidden.
    ++index;
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !FCrossSectionHelper->IsShown(*soilElem)) continue;
    const plot::TColorValue outside = ShadedMaterialColor(*soilElem);
    for (int t = 0; t < element->NrTriangles(); ++t) {
      if (!LoadTriangle(contour, *element, t)) continue;
      contour.GenerateContourFaces(DummySide(index), PlotData(), outside);
      if (withLines) contour.GenerateIsoLine(DummySide(index), PlotData());
    }
  }
}

void TVisualizationCrossSection::DrawMaterialTexts() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  const bool materials =
      Flag(3) || IsPlotTypeOf(plotType, {plot::ptShadings, plot::ptGradient, plot::ptGradientWithLines});
  // Texts need two things: soil that is coloured, by flag 3 or by a shading plot, and at least one
  // of the four text flags. With the second part missing there is nothing to write, so the loop is
  // not entered.
  if (!materials || !(Flag(20) || Flag(23) || Flag(24) || Flag(26))) return;
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  const auto text =
      static_cast<plot::TMaterialInfoText>(flags != nullptr ? flags->GetMaterialInfoText() : reports::mitNone);
  int index = -1;
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    ++index;
    // Texts, like the fill, follow IsDrawnSoil, whereas the value drawings ask the helper's
    // IsShown. An element can therefore carry a text and a fill without showing results.
    if (element->SoilElem() == nullptr || !TCrossSectionHelper::IsDrawnSoil(*element->SoilElem())) continue;
    const int corners = element->NrCornerPoints();
    // Only sections with four or three corners get a text; an element cut to another number of
    // corners is passed over.
    if (corners == 4)
      PlotData()->AddQuadAreaText(element->GetCornerPoint(0).Coord(), element->GetCornerPoint(1).Coord(),
                                  element->GetCornerPoint(2).Coord(), element->GetCornerPoint(3).Coord(),
                                  plot::layerStructures, DummySide(index), text, true);
    else if (corners == 3)
      PlotData()->AddTriAreaText(element->GetCornerPoint(0).Coord(), element->GetCornerPoint(1).Coord(),
                                 element->GetCornerPoint(2).Coord(), plot::layerStructures, DummySide(index), text,
                                 true);
  }
}

// Draws each triangle as an outline moved away from the section by its values. A vector result
// moves a corner by its three scaled components, a scalar one along the section normal: with value
// 5 and normal (0,0,1) a corner shifts by ScaleValue(5) in Z, given that a zero component scales
// to zero.
void TVisualizationCrossSection::DrawDistributionPlane() {
  const TDisplayManager& display = DisplayManager();
  const reports::TReportInformation* report = display.DisplayType();
  const bool vector = report != nullptr && (report->HasVector() || CanShowAsVector(report));
  const TVrkPointRec& n = FCrossSectionData.Normal();
  const plot::TColorValue color = SlotColor(kSlotCrossSectionPlane);
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (element->SoilElem() == nullptr || !FCrossSectionHelper->IsShown(*element->SoilElem())) continue;
    for (int t = 0; t < element->NrTriangles(); ++t) {
      std::vector<TVrkPointRec> corners;
      for (int k = 0; k < 3; ++k) {
        const results::TCrossSectionSoilElemPoint* point = element->GetTrianglePoint(t, k);
        // Leaves the corner list short, and the size test after the loop then drops the whole
        // triangle instead of drawing part of it.
        if (point == nullptr) break;
        const double v = point->GetValue(csvScalar);
        const TVrkPointRec offset =
            vector
                ? TVrkPointRec{display.ScaleValue(point->GetValue(csvX)), display.ScaleValue(point->GetValue(csvY)),
                               display.ScaleValue(point->GetValue(csvZ))}
                : TVrkPointRec{display.ScaleValue(v * n.X), display.ScaleValue(v * n.Y), display.ScaleValue(v * n.Z)};
        corners.push_back(point->Coord() + offset);
      }
      if (corners.size() == 3) PlotData()->AddPolyLine(corners, color, plot::TPenStyle::psSolid, plot::layerStructures);
    }
  }
}

void TVisualizationCrossSection::DrawSoilFillAndOutlines() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  // A shading plot that has a valid range already covers the elements, so the plain material fill
  // is left out there. Outlines do not depend on this and follow flag 61 alone.
  const bool shaded = IsPlotTypeOf(plotType, {plot::ptShadings, plot::ptGradient, plot::ptGradientWithLines}) &&
                      DisplayManager().LegendData().HasValidRange(true);
  const bool fill = Flag(3) && !shaded;
  const bool outlines = Flag(61);
  if (!fill && !outlines) return;
  const plot::TColorValue lineColor = SlotColor(kSlotCrossSectionElementLines);
  int index = -1;
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    ++index;
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !TCrossSectionHelper::IsDrawnSoil(*soilElem)) continue;
    const int corners = element->NrCornerPoints();
    if (fill) {
      // The fill goes into the collection made by CreateStructurePlotRecs, so it shares that
      // collection's layer and normal. As with the texts, shapes with other than three or four
      // corners are not filled, although their outline is still drawn.
      const plot::TColorValue color = ShadedMaterialColor(*soilElem);
      if (corners == 4)
        FCSSoilPlotRecTris->AddQuad(element->GetCornerPoint(0).Coord(), element->GetCornerPoint(1).Coord(),
                                    element->GetCornerPoint(2).Coord(), element->GetCornerPoint(3).Coord(), color,
                                    DummySide(index));
      else if (corners == 3)
        FCSSoilPlotRecTris->AddTri(element->GetCornerPoint(0).Coord(), element->GetCornerPoint(1).Coord(),
                                   element->GetCornerPoint(2).Coord(), color, DummySide(index));
    }
    if (outlines && corners > 0) {
      std::vector<TVrkPointRec> polygon;
      for (int i = 0; i < corners; ++i) polygon.push_back(element->GetCornerPoint(i).Coord());
      PlotData()->AddPolyLine(polygon, lineColor, plot::TPenStyle::psSolid, plot::layerStructures);
    }
  }
}

// A structure cut in one point becomes a circle facing along the section normal, and one cut along
// a line becomes a chain of pipes. Callers must pass a cut that has a structure; both callers here
// also leave out cuts without points. The selected variants use the Selected calls, which take no
// dummy side.
void TVisualizationCrossSection::DrawCutStructure(const results::TCrossSectionStructure& cut, plot::TPlotRecLayer layer,
                                                  plot::TColorValue color, bool selected) {
  const model::TStructure& structure = *cut.Structure();
  const geometry::TVrkPoint normal(FCrossSectionData.Normal());
  if (cut.NrPoints() == 1) {
    if (selected)
      PlotData()->AddSelectedCircle(cut.GetPoint(0).Coord, 1.0, true, layer, color, &normal);
    else
      PlotData()->AddCircle(cut.GetPoint(0).Coord, 1.0, color, true, layer, GetDummyStructureSide(structure), &normal,
                            true);
    return;
  }
  const bool interface = structure.StructureType() == model::fsInterface;
  // Points of an interface are moved by their scaled relative results before the pipes are drawn;
  // other structures stay at the cut itself.
  const auto end = [&](int i) {
    const results::TCSStructurePoint& point = cut.GetPoint(i);
    if (!interface) return point.Coord;
    const TVrkPointRec offset = DisplayManager().ScaleInterfaceVector({point.StructureResults[model::ctCUx],
                                                                       point.StructureResults[model::ctCUy],
                                                                       point.StructureResults[model::ctCUz]});
    // A component that is not finite counts as no shift, so one missing result does not spoil the
    // pipe's end point: an offset of (0.2, NaN, 0) becomes (0.2, 0, 0).
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    return point.Coord + TVrkPointRec{finite(offset.X), finite(offset.Y), finite(offset.Z)};
  };
  for (int i = 0; i + 1 < cut.NrPoints(); ++i) {
    if (selected)
      PlotData()->AddSelectedPipe(end(i), end(i + 1), 2.5, layer, color);
    else
      PlotData()->AddPipe(end(i), end(i + 1), color, 2.5, layer, GetDummyStructureSide(structure));
  }
}

void TVisualizationCrossSection::DrawCutStructures() {
  for (const auto& cut : FCrossSectionData.CrossSectionStructureList()) {
    // The order of the tests matters little for the result, but the null test must stay ahead of
    // the draw call, which dereferences the structure for its colour.
    if (cut->Structure() == nullptr || cut->NrPoints() == 0 || !GetStructureVisibility(cut->Structure())) continue;
    DrawCutStructure(*cut, plot::layerStructures, GetStructureColor(*cut->Structure()), false);
  }
}

void TVisualizationCrossSection::DrawCutPhreaticLevel() {
  results::TCSPhreaticLine* line = FCrossSectionData.PhreaticLine();
  if (line == nullptr) return;
  const plot::TColorValue color = SlotColor(kSlotPhreaticLevelContour);
  for (int i = 0; i < line->NrLines(); ++i) {
    const geometry::TPoly& piece = line->GetLine(i);
    // Each piece is drawn on its own, so separate parts of the level are not joined across a gap.
    // A piece of one point gives no pipe.
    for (int k = 0; k + 1 < piece.Count(); ++k)
      PlotData()->AddPipe(piece.Item(k).AsRec(), piece.Item(k + 1).AsRec(), color, 1.75, plot::layerStructures);
  }
}

void TVisualizationCrossSection::DrawSectionOutline() {
  const std::unique_ptr<geometry::TPoly> contour = FCrossSectionData.GetCrossSectionContour();
  if (contour == nullptr) return;
  std::vector<TVrkPointRec> polygon;
  for (int i = 0; i < contour->Count(); ++i) polygon.push_back(contour->Item(i).AsRec());
  PlotData()->AddPolyLine(polygon, SlotColor(kSlotContourAxis), plot::TPenStyle::psSolid, plot::layerGeo);
}

// Selections and highlights arrive here too. The whole structure and its cut follow flags 69 and
// 68, so with both off a selected structure leaves no mark in the section. The loop goes on after
// a match because one structure can have several cuts in the list.
void TVisualizationCrossSection::DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                               plot::TColorValue color) {
  if (Flag(69)) TVisualizationBase::DrawStructure(structure, layer, color);
  if (!Flag(68)) return;
  for (const auto& cut : FCrossSectionData.CrossSectionStructureList())
    if (cut->Structure() == &structure && cut->NrPoints() > 0) DrawCutStructure(*cut, layer, color, true);
}

void TVisualizationCrossSection::DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                                          plot::TColorValue color) {
  if (!TCrossSectionHelper::IsDrawnSoil(soilElem)) return;
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (element->SoilElem() != &soilElem) continue;
    const int corners = element->NrCornerPoints();
    const auto c = [&](int i) { return element->GetCornerPoint(i).Coord(); };
    // A quad is marked as two triangles that share the diagonal from corner 0 to corner 2. The
    // loop does not stop at the first match, so each section piece of the same soil element is
    // marked.
    if (corners == 4) {
      PlotData()->AddSelectedTriangle(c(0), c(1), c(2), false, true, layer, color);
      PlotData()->AddSelectedTriangle(c(0), c(3), c(2), false, true, layer, color);
    } else if (corners == 3) {
      PlotData()->AddSelectedTriangle(c(0), c(1), c(2), false, true, layer, color);
    }
  }
}

// ---- line sections ----

TVisualizationCrossSectionLine::TVisualizationCrossSectionLine(TDisplayManager& displayManager,
                                                               IVisualizationProject& project,
                                                               const IEntityVisibility* visibility,
                                                               results::TBaseCrossSection& crossSection, bool planar)
    : TVisualizationCrossSectionBase(displayManager, project, visibility, crossSection), FPlanar(planar) {}

// Passes true for planar, which sends the shared line code down its 2D branches: soil line before
// the results, a node collection, and no whole structures or frames. The 3D line view below passes
// false and differs further in its helper.
TVisualizationCrossSection2D::TVisualizationCrossSection2D(TDisplayManager& displayManager,
                                                           IVisualizationProject& project,
                                                           const IEntityVisibility* visibility,
                                                           results::TBaseCrossSection& crossSection)
    : TVisualizationCrossSectionLine(displayManager, project, visibility, crossSection, true) {
  SetHelper(std::make_unique<TCrossSectionHelper2DLine>(*this, crossSection));
}

TVisualizationCrossSection3DLine::TVisualizationCrossSection3DLine(TDisplayManager& displayManager,
                                                                   IVisualizationProject& project,
                                                                   const IEntityVisibility* visibility,
                                                                   results::TBaseCrossSection& crossSection)
    : TVisualizationCrossSectionLine(displayManager, project, visibility, crossSection, false) {
  SetHelper(std::make_unique<TCrossSectionHelper3DLine>(*this, crossSection));
}

void TVisualizationCrossSectionLine::BuildPlotData() {
  using namespace plot;
  PrepareResultData();
  TDisplayManager& display = DisplayManager();
  const reports::TFlagManager* flags = display.FlagManager();
  // Only the 3D line view takes the axes setting from the view flags; a planar section leaves the
  // output settings as they are.
  if (!FPlanar && PlotOutputSettings() != nullptr && flags != nullptr)
    PlotOutputSettings()->DrawAxes = flags->IsViewFlagSet(reports::vfAxes);
  UpdateLegendColorMode();
  CreateStructurePlotRecs();
  // Both collections must exist before the switch, because DrawDistributions dereferences them to
  // set up its diagram.
  FDistributionTris = PlotData()->AddPlotRecTris(layerMain, false, true, false);
  FDistributionLines = PlotData()->AddPlotRecLinePieces(layerMain);
  PlotData()->AddStressPointCollection(layerGeo);
  if (FPlanar) PlotData()->AddNodeCollection(layerGeo, true);
  // The planar view adds its soil line ahead of the results, while the 3D line view adds it after
  // them, further down.
  if (FPlanar) DrawSoilLine();
  CalcMinMax();
  const TPlotType plotType = display.PlotType();
  switch (plotType) {
    case ptNodeArrows:
    case ptStressPointArrows: DrawLineArrows(); break;
    case ptPrincipalDirectionsNoColour:
    case ptPrincipalDirections: FCrossSectionHelper->DrawCrossSectionDirections(); break;
    case ptDeformationsPlane:
      if (!FPlanar) DrawDeformationLine();
      break;
    case ptDeformation: DrawDeformationLine(); break;
    case ptStressPointColoring: FCrossSectionHelper->DrawSoilStressPointColoring(); break;
    case ptDistributionPlane:
      // The plane variant makes no sense on a line, so it is drawn as a plain distribution. The
      // type is replaced here because the switch in DrawDistributions has no case for
      // ptDistributionPlane and would draw nothing.
      if (!FPlanar) DrawDistributions(ptDistribution);
      break;
    case ptDistribution:
    case ptDistributionOpen:
    case ptDistributionColor:
    case ptDistributionEnvelope:
    case ptDistributionEnvelopeOpen: DrawDistributions(plotType); break;
    default: break;
  }
  const reports::TReportInformation* report = display.DisplayType();
  // Plastic points depend on the report type and not on the plot type, so they can come on top of
  // any drawing chosen by the switch.
  if (report != nullptr && report->HasPlasticPoints()) FCrossSectionHelper->DrawPlasticPoints();
  if (!FPlanar) DrawSoilLine();
  FCrossSectionHelper->DrawSoilBoundaries();
  if (Flag(87)) FCrossSectionHelper->DrawEquivalentForcesArrow(FEquivalentForces, false);
  if (!FPlanar && Flag(69)) DrawStructures();
  if (!FPlanar) DrawFrames();
  // A 2D section's axes stand beside what it shows, not at the model's
  // corner: the view centres on the section's diagram.
  DrawAxes(FPlanar);
}

void TVisualizationCrossSectionLine::DrawSoilLine() {
  if (!Flag(3)) return;
  int index = -1;
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    ++index;
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !TCrossSectionHelper::IsDrawnSoil(*soilElem)) continue;
    const plot::TColorValue color = ShadedMaterialColor(*soilElem);
    // Joins neighbouring points, so an element with four points gives three pipes and one with a
    // single point gives none. All pipes of an element carry the same dummy side.
    for (int i = 0; i + 1 < element->NrPoints(); ++i)
      PlotData()->AddPipe(element->GetPoint(i).Coord(), element->GetPoint(i + 1).Coord(), color, LineWidth(),
                          plot::layerStructures, DummySide(index));
  }
}

void TVisualizationCrossSectionLine::DrawLineArrows() {
  plot::TColorValue color = ArrowColor();
  // The planar view replaces the colour from ArrowColor with one based on an explicit list of flow
  // and hydraulic gradient types. A contour type added to the groundwater group therefore changes
  // the 3D line view at once, but the planar view only when it is listed here.
  if (FPlanar) {
    const model::TContourType c = FCrossSectionHelper->MainContourType();
    const bool water = c == model::ctFlowField || c == model::ctQx || c == model::ctQy || c == model::ctQz ||
                       c == model::ctHydraulicGradientTot || c == model::ctHydraulicGradientx ||
                       c == model::ctHydraulicGradienty || c == model::ctHydraulicGradientz;
    color = SlotColor(water ? clDirectionsWater : kSlotDisplacementDirections);
  }
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (element->SoilElem() == nullptr || !FCrossSectionHelper->IsShown(*element->SoilElem())) continue;
    const int count = FPlanar ? element->NrPoints() : element->NrVisiblePoints();
    // Must precede the polygon, which reads point 0 and later point count - 1.
    if (count == 0) continue;
    std::vector<TVrkPointRec> polygon = {element->GetPoint(0).Coord()};
    for (int i = 0; i < count; ++i) {
      const results::TCrossSectionSoilElemPoint& point = element->GetPoint(i);
      const TVrkPointRec q = ArrowEnd(point);
      if (IsArrowDrawn(point.Coord(), q)) PlotData()->AddArrow(point.Coord(), q, color, 2.0, plot::layerMain);
      // The arrow end joins the outline even when the arrow itself is too short to be drawn, so
      // the outline has no gaps. With three points it runs from the first point through the three
      // ends to the last point, five vertices in all.
      polygon.push_back(q);
    }
    polygon.push_back(element->GetPoint(count - 1).Coord());
    PlotData()->AddPolyLine(polygon, color, plot::TPenStyle::psSolid, plot::layerMain);
  }
}

void TVisualizationCrossSectionLine::DrawDeformationLine() {
  const TDisplayManager& display = DisplayManager();
  const TVrkPointRec& n = FCrossSectionData.Normal();
  const plot::TColorValue color = SlotColor(kSlotDisplacementDirections);
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr) continue;
    // The planar view shows deformation only where results are shown, while the 3D line view takes
    // all drawn soil.
    if (FPlanar ? !FCrossSectionHelper->IsShown(*soilElem) : !TCrossSectionHelper::IsDrawnSoil(*soilElem)) continue;
    if (element->NrPoints() == 0) continue;
    std::vector<TVrkPointRec> polygon = {element->GetPoint(0).Coord()};
    for (int i = 0; i < element->NrPoints(); ++i) {
      const results::TCrossSectionSoilElemPoint& point = element->GetPoint(i);
      const double v = point.GetValue(csvScalar);
      // The scalar value is laid off along the section normal: for value 3 and normal (0,1,0) the
      // point moves by ScaleValue(3) in Y. Each point gets its line, however short, since
      // IsArrowDrawn is not asked here.
      const TVrkPointRec q = point.Coord() + TVrkPointRec{display.ScaleValue(n.X * v), display.ScaleValue(n.Y * v),
                                                          display.ScaleValue(n.Z * v)};
      PlotData()->AddLine(point.Coord(), q, color, plot::TPenStyle::psSolid, 0, plot::layerMain);
      polygon.push_back(q);
    }
    polygon.push_back(element->GetPoint(element->NrPoints() - 1).Coord());
    PlotData()->AddPolyLine(polygon, color, plot::TPenStyle::psSolid, plot::layerMain);
  }
}

// Builds the diagram segment by segment between neighbouring points, so an element with fewer than
// two points adds nothing. The normal is passed twice because both ends of a segment rise in the
// same direction. Values are read at both ends and joined by the diagram.
void TVisualizationCrossSectionLine::DrawDistributions(plot::TPlotType plotType) {
  using namespace plot;
  TDistributionDiagram diagram(DisplayManager(), ProjectManager().ColorManager(), *FDistributionTris,
                               *FDistributionLines);
  const TVrkPointRec& n = FCrossSectionData.Normal();
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (element->SoilElem() == nullptr || !FCrossSectionHelper->IsShown(*element->SoilElem())) continue;
    for (int i = 0; i + 1 < element->NrPoints(); ++i) {
      const results::TCrossSectionSoilElemPoint& a = element->GetPoint(i);
      const results::TCrossSectionSoilElemPoint& b = element->GetPoint(i + 1);
      const double va = a.GetValue(csvScalar), vb = b.GetValue(csvScalar);
      switch (plotType) {
        case ptDistribution: diagram.DrawFilledDistributionSegment(a.Coord(), b.Coord(), n, n, va, vb, nullptr); break;
        case ptDistributionOpen: diagram.DrawDistributionOutline(a.Coord(), b.Coord(), n, n, va, vb); break;
        case ptDistributionColor:
          diagram.DrawBandedDistributionSegment(a.Coord(), b.Coord(), n, n, va, vb, nullptr);
          break;
        // The two envelope types draw the band between minimum and maximum first and then the line
        // of the actual values, so that the current result can be read against its envelope.
        case ptDistributionEnvelope:
          diagram.DrawFilledEnvelopeSegment(a.Coord(), b.Coord(), n, n, a.GetValue(csvMinEnvelope),
                                            a.GetValue(csvMaxEnvelope), b.GetValue(csvMinEnvelope),
                                            b.GetValue(csvMaxEnvelope), nullptr);
          diagram.DrawOpenDistributionSegment(a.Coord(), b.Coord(), n, n, va, vb);
          break;
        case ptDistributionEnvelopeOpen:
          diagram.DrawEnvelopeSegmentOutline(a.Coord(), b.Coord(), n, n, a.GetValue(csvMinEnvelope),
                                             a.GetValue(csvMaxEnvelope), b.GetValue(csvMinEnvelope),
                                             b.GetValue(csvMaxEnvelope));
          diagram.DrawOpenDistributionSegment(a.Coord(), b.Coord(), n, n, va, vb);
          break;
        default: break;
      }
    }
  }
}

void TVisualizationCrossSectionLine::DrawSoilElementHighlight(const model::TSoilElem& soilElem,
                                                              plot::TPlotRecLayer layer, plot::TColorValue color) {
  // The soil line is drawn only with flag 3, so without it there is nothing to highlight. The
  // pipes use the same points and LineWidth() as DrawSoilLine, which makes the highlight follow
  // the soil line exactly.
  if (!Flag(3) || !TCrossSectionHelper::IsDrawnSoil(soilElem)) return;
  for (const auto& element : FCrossSectionData.CrossSectionSoilElemList()) {
    if (element->SoilElem() != &soilElem) continue;
    for (int i = 0; i + 1 < element->NrPoints(); ++i)
      PlotData()->AddSelectedPipe(element->GetPoint(i).Coord(), element->GetPoint(i + 1).Coord(), LineWidth(), layer,
                                  color);
  }
}

}  // namespace vrk::visualization
