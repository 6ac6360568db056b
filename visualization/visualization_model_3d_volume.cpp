// The plots of TVisualizationModel3D that look into the volume: every
// element shrunk towards its centre (plain, by element value, or contoured)
// and the iso surfaces through the eight linear sub-tetrahedra of each
// 10-node tetrahedron.

#include <cmath>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "reports/report_information.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

namespace detail3d {

// The catalogue's "Deformed mesh" report: its shrink plots show the total
// displacement.
constexpr std::int32_t kDeformedMeshReportID = 235;
// The size SetSubTetraDataPoints demands of an element's node list before it looks up
// sub-tetrahedron corners in it.
constexpr int kTetra10Nodes = 10;

// Moves a point halfway to the centre: with the centre at (2, 2, 2), p = (6, 2, 0) becomes (4, 2,
// 1). All corners of an element must use the same centre, or its faces no longer meet along their
// edges.
geometry::TVrkPointRec ShrunkCorner(const geometry::TVrkPointRec& centre, const geometry::TVrkPointRec& p) {
  return centre + 0.5 * (p - centre);
}

// Picks one face per side to carry the material text, so that the text is added once and not for
// each triangle. Only sides of 4 or 8 faces have such a face, index 3 or 7; for another count the
// answer is false throughout and the side gets no text.
bool IsLastFaceOfSide(int face, int faceCount) {
  return (faceCount == 4 && face == 3) || (faceCount == 8 && face == 7);
}

// The mean of the drawn positions of the element's nodes.
geometry::TVrkPointRec ElementCentre(TDeformationHelper& helper, const model::TSoilElem& soilElem) {
  geometry::TVrkPointRec sum;
  for (const model::TNode* node : soilElem.Nodes()) sum = sum + helper.GetSoilNodePosition(&soilElem, *node, false);
  // All nodes weigh the same, not just the corners. The element must have at least one node, since
  // the factor is the reciprocal of the count.
  return (1.0 / static_cast<double>(soilElem.Nodes().size())) * sum;
}

}  // namespace detail3d

// Contours need a legend range to map values to colours; without one the shrunken elements are
// still drawn, with one colour per element.
void TVisualizationModel3D::DrawShrinkPlot() {
  if (DisplayManager().LegendData().HasValidRange(true))
    DrawShrinkContours();
  else
    DrawShrunkElements();
}

// The node's value for the contours. In the deformed mesh report it is the total displacement,
// whatever the main contour type is; in another report, or with none set, the main contour type
// decides.
double TVisualizationModel3D::GetShrinkNodeValue(const model::TNode& node, const model::TSoilElem& soilElem) {
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  const model::TContourType contourType =
      report != nullptr && report->ID() == detail3d::kDeformedMeshReportID ? model::ctUtot : MainContourType();
  return FResults.GetSoilNodeContourTypeData(contourType, soilElem, node, DisplayManager().StateParameterIndex(), 0.0,
                                             DisplayManager().UseSmoothing());
}

void TVisualizationModel3D::DrawShrinkContours() {
  // One triangle serves all faces: its three slots are refilled for each face, so nothing may rely
  // on them after the face is done.
  TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
  SetupContourTriangle(triangle, false);
  const plot::TPlotType plotType = DisplayManager().PlotType();
  const plot::TMaterialInfoText textMode = MaterialInfoTextMode();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    const geometry::TVrkPointRec centre = detail3d::ElementCentre(DeformationHelper(), *soilElem);
    // An element whose result is filtered stays in the plot, but its faces are drawn plain in the
    // material colour.
    const bool usableRange = DisplayManager().LegendData().HasValidRange(true) && !IsResultFiltered(*soilElem);
    const plot::TColorValue color = MaterialColor(*soilElem);
    // Walks the side types by their enum values, both ends included, so the soil side types must
    // stay contiguous between these two. Those the element does not have are skipped.
    for (int s = model::esSoil_Tr_Front; s <= model::esSoil_TSide_4; ++s) {
      if (!soilElem->SupportsSideType(s)) continue;
      const auto sideType = static_cast<model::TModelComponentType>(s);
      const model::TShapeData& shape = soilElem->GetSideShapeData(sideType);
      for (int f = 0; f < shape.NrFaces(); ++f) {
        for (int k = 0; k < 3; ++k) {
          // The shape data gives a position in the element's own node list, not a node ID.
          const int local = shape.GetFaceNode(f, k);
          const model::TNode& node = *soilElem->Nodes()[local];
          model::TDataPoint& corner = triangle.GetDataPoint(k);
          // The corners as seen by the element, like the centre: in an
          // exploded view both then move with the cluster.
          corner.SetPoint(detail3d::ShrunkCorner(centre, SoilNodePosition(*soilElem, local, false)));
          corner.Value = GetShrinkNodeValue(node, *soilElem);
          corner.ID = node.ID();
        }
        // Read the corners before a generating call sorts the slots.
        const geometry::TVrkPointRec p0 = triangle.GetDataPoint(0).AsRec(), p1 = triangle.GetDataPoint(1).AsRec(),
                                     p2 = triangle.GetDataPoint(2).AsRec();
        const model::T3DElemSide* side = AddDummyElementSide(*soilElem, sideType);
        // Only shading replaces the plain face. Both line modes keep it as the background of their
        // lines, and a filtered element or another plot type shows nothing else.
        bool plainFace = true;
        if (plotType == plot::ptShrinkShading && usableRange) {
          triangle.GenerateContourFaces(side, PlotData(), color);
          plainFace = false;
        } else if (plotType == plot::ptShrinkContourLines && usableRange) {
          triangle.GenerateContourLines(side, PlotData());
        } else if (plotType == plot::ptShrinkColorContourLines && usableRange) {
          triangle.GenerateColorContourLines(side, PlotData());
        }
        if (plainFace) FSoilPlotRecTris->AddTri(p0, p1, p2, color, side);
        if (textMode != plot::TMaterialInfoText::mitNone && detail3d::IsLastFaceOfSide(f, shape.NrFaces()))
          PlotData()->AddTriAreaText(p2, p1, p0, plot::layerMain, side, textMode, false);
      }
    }
  }
}

void TVisualizationModel3D::DrawShrunkElements() {
  const plot::TLegendData& legend = DisplayManager().LegendData();
  // False when reached through DrawShrinkPlot, which comes here only without a valid range; value
  // colours need a soil fill plot and a caller that has one.
  const bool byValue = DisplayManager().PlotType() == plot::ptSoilFill && legend.HasValidRange(true);
  const plot::TMaterialInfoText textMode = MaterialInfoTextMode();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    const plot::TColorValue color =
        byValue
            ? legend.GetValueColor(FResults.GetSoilContourTypeData(MainContourType(), *soilElem), soilElem->MatColor())
            : MaterialColor(*soilElem);
    const geometry::TVrkPointRec centre = detail3d::ElementCentre(DeformationHelper(), *soilElem);
    for (int s = model::esSoil_Tr_Front; s <= model::esSoil_TSide_4; ++s) {
      if (!soilElem->SupportsSideType(s)) continue;
      const auto sideType = static_cast<model::TModelComponentType>(s);
      const model::TShapeData& shape = soilElem->GetSideShapeData(sideType);
      // Made once per side: the side's faces and its text all refer to this object.
      const model::T3DElemSide* side = AddDummyElementSide(*soilElem, sideType);
      for (int f = 0; f < shape.NrFaces(); ++f) {
        const geometry::TVrkPointRec p0 =
            detail3d::ShrunkCorner(centre, SoilNodePosition(*soilElem, shape.GetFaceNode(f, 0), false));
        const geometry::TVrkPointRec p1 =
            detail3d::ShrunkCorner(centre, SoilNodePosition(*soilElem, shape.GetFaceNode(f, 1), false));
        const geometry::TVrkPointRec p2 =
            detail3d::ShrunkCorner(centre, SoilNodePosition(*soilElem, shape.GetFaceNode(f, 2), false));
        // These faces go to the quality triangles, whereas DrawShrinkContours puts its plain faces
        // into the soil triangles.
        FQualityPlotRecTris->AddTri(p0, p1, p2, color, side);
        if (textMode != plot::TMaterialInfoText::mitNone && detail3d::IsLastFaceOfSide(f, shape.NrFaces()))
          PlotData()->AddTriAreaText(p0, p1, p2, plot::layerMain, side, textMode, false);
      }
    }
  }
}

// Loads sub-tetrahedron index of the element into the four corners of tetra. On false, tetra still
// holds the corners of the previous call, so the caller must not generate anything from it.
bool TVisualizationModel3D::SetSubTetraDataPoints(int index, const model::TSoilElem& soilElem, TContourTetra& tetra) {
  // The sub-tetrahedra are those of the 10-node tetrahedron; any other
  // element would be cut at the wrong nodes.
  if (soilElem.Nodes().size() != detail3d::kTetra10Nodes || soilElem.SoilElemType() != model::set3DTetra10Nodes)
    return false;
  for (int k = 0; k < 4; ++k) {
    // Two steps: the table turns sub-tetrahedron and corner into a position in the element's node
    // list, and the list gives the node.
    const model::TNode& node = *soilElem.Nodes()[model::GetTetraSubElementNode(index, k)];
    model::TDataPoint& corner = tetra.GetDataPoint(k);
    // Asked for by node alone, without the element that the shrink plots pass along.
    corner.SetPoint(DeformationHelper().GetNodePosition(node, false, nullptr, nullptr));
    corner.Value = NodeValue(soilElem, node, true);
    corner.ID = node.ID();
  }
  return true;
}

// Draws nothing at all without a valid legend range; there is no plain fallback as in
// DrawShrinkPlot.
void TVisualizationModel3D::DrawSingleIsoArea() {
  if (DisplayManager().LegendData().HasValidRange(false)) DrawIsoSurface();
}

void TVisualizationModel3D::DrawIsoSurface() {
  // One tetra is refilled for every sub-tetrahedron, so the layer, transparency and target set
  // below hold for the whole surface.
  TContourTetra tetra(DisplayManager(), ProjectManager().ColorManager(), 0);
  tetra.Layer = plot::layerMain;
  tetra.Transparent = DisplayManager().ContourTransparent();
  tetra.PlotRecTris = FIsoPlotRecTris;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    for (int i = model::TetraSubElementLow(); i <= model::TetraSubElementHigh(); ++i)
      if (SetSubTetraDataPoints(i, *soilElem, tetra)) tetra.GenerateIsoFace(nullptr, PlotData());
  }
}

// Runs the same walk as DrawIsoSurface, but generates contour faces and leaves out elements whose
// result is filtered.
void TVisualizationModel3D::DrawIsoAreas() {
  const TDisplayManager& display = DisplayManager();
  // The last argument scales with the displayed range: for values from 0 to 50 it is 5e-6, and for
  // equal limits it is 0, the value DrawIsoSurface passes.
  TContourTetra tetra(DisplayManager(), ProjectManager().ColorManager(),
                      (display.MaxDisplayedValue() - display.MinDisplayedValue()) * 1e-7);
  tetra.Layer = plot::layerMain;
  tetra.Transparent = display.ContourTransparent();
  tetra.PlotRecTris = FIsoPlotRecTris;
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = model::TetraSubElementLow(); i <= model::TetraSubElementHigh(); ++i)
      if (SetSubTetraDataPoints(i, *soilElem, tetra)) tetra.GenerateContourFaces(nullptr, PlotData());
  }
}

}  // namespace vrk::visualization
