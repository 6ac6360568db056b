// The drawing of plates, interfaces, geogrids and surface drains by
// TVisualizationStructures, from the triangular faces of their shape data.
#include <cfenv>
#include <cmath>

#include "model/mesh/shape_data.h"
#include "visualization/contour_triangle.h"
#include "visualization/display_manager_structures.h"
#include "visualization/structure_plot_slots.h"
#include "visualization/visualization_structures_3d.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;
namespace slots = structure_slots;

namespace {

// Draws surface structures face by face: plain, contoured, shaded, displaced or with values set
// off from the plane. The plot type picks one drawer per shown structure, and geometry flags
// decide whether fills, inner edges and outlines are added. FaceNode turns a face corner into a
// node, and a face with a missing corner is not filled. The displaced plane, the distribution
// plane and the envelope first call DrawSurfaceUnderlay, which keeps the original surface in view.
// Shape data may be null, so each drawer that reads the faces checks it first.
constexpr int kFlagElementContours3D = 1;
constexpr int kFlagElementDeformationContours3D = 2;
constexpr int kFlagMaterials3D = 3;

}  // namespace

// Each byte times 0.9, rounded to the nearest integer with halves to even.
plot::TColorValue NinetyPercentColor(plot::TColorValue color) {
  const auto rgb = static_cast<std::uint32_t>(color);
  std::uint32_t result = 0;
  // The loop treats the three low bytes alike, so their colour order does not matter, and the top
  // byte comes out as zero. A byte of 255 gives 229.5 and becomes 230, while 5 gives 4.5 and
  // becomes 4. No result exceeds 230, so nothing spills into the next byte.
  for (int shift = 0; shift < 24; shift += 8) {
    const double scaled = 0.9 * static_cast<double>((rgb >> shift) & 0xFFu);
    // nearbyint rounds halves to even in the default rounding mode.
    result |= static_cast<std::uint32_t>(std::nearbyint(scaled)) << shift;
  }
  return static_cast<plot::TColorValue>(result);
}

// Loads one face into a contour triangle that callers reuse for all faces. On false the earlier
// corners may already be overwritten, leaving a mix of two faces, so the caller must skip the face
// and not generate from it.
bool TVisualizationStructures::FillFaceDataPoints(const model::TStructure& structure, int face,
                                                  TContourTriangle& triangle) const {
  const model::TContourType main = DisplayManager().MainContourType();
  for (int corner = 0; corner < 3; ++corner) {
    const model::TNode* node = FaceNode(structure, face, corner);
    if (node == nullptr) return false;
    const TVrkPointRec p = StructureNodePosition(structure, *node, FShowsInterfaces);
    // Position and value both depend on the node and structure alone, so two faces that share an
    // edge get the same data along it and their contours meet there.
    triangle.GetDataPoint(corner).SetPoint(p.X, p.Y, p.Z, NodeValue(main, structure, *node), node->ID());
  }
  return true;
}

void TVisualizationStructures::DrawSurfaceStructureResults() {
  const plot::TPlotType plotType = DisplayManager().PlotType();
  for (const model::TStructure* structure : FStructures) {
    if (!IsShown(*structure)) continue;
    const model::T3DElemSide* side = GetDummyElementSide(*structure);
    switch (plotType) {
      case plot::ptNodeArrows: DrawSurfaceArrows(*structure, side); break;
      // Both line types share a drawer, which reads the plot type again to choose between plain
      // and coloured lines.
      case plot::ptContourLines:
      case plot::ptColorContourLines: DrawSurfaceContourLines(*structure, side); break;
      case plot::ptShadings: DrawSurfaceGradient(*structure, side, true); break;
      case plot::ptGradient:
      case plot::ptGradientWithLines: DrawSurfaceGradient(*structure, side, false); break;
      case plot::ptDeformationsPlane: DrawSurfaceDeformedPlane(*structure, side); break;
      case plot::ptDistributionPlane: DrawSurfaceDistributionPlane(*structure, side); break;
      case plot::ptStressPointColoring: DrawSurfaceStressPointColours(*structure, side); break;
      case plot::ptDistributionEnvelope: DrawSurfaceEnvelope(*structure, side); break;
      // A plot type without a surface drawing of its own falls back to the plain surface.
      default: DrawPlainSurface(*structure, side); break;
    }
  }
  if (FAllDisabled) return;
  // Only the two plot types that set results off from the surface get extreme markers, because the
  // markers are placed at the tip of such an offset.
  if (plotType == plot::ptDeformationsPlane) DrawDeformationExtremes();
  if (plotType == plot::ptDistributionPlane) DrawDistributionExtremes();
}

void TVisualizationStructures::DrawPlainSurface(const model::TStructure& structure, const model::T3DElemSide* side) {
  // The fill depends on the materials flag here. The two calls below test their own flags, so they
  // can be made unconditionally.
  if (IsGeometryFlagSet(kFlagMaterials3D)) FillSurfaceFaces(structure, side);
  DrawSurfaceInnerEdges(structure, GetStructureColor(structure));
  DrawSurfaceOutline(structure);
}

void TVisualizationStructures::FillSurfaceFaces(const model::TStructure& structure, const model::T3DElemSide* side) {
  const model::TShapeData* shape = structure.ShapeData();
  // The triangles go to a record kept per structure type. A type without a record draws no fill.
  plot::TPlotRecTris* tris = StructRecTris(structure.StructureType());
  if (shape == nullptr || tris == nullptr) return;
  const plot::TColorValue color = GetStructureColor(structure);
  for (int face = 0; face < shape->NrFaces(); ++face) {
    const model::TNode* a = FaceNode(structure, face, 0);
    const model::TNode* b = FaceNode(structure, face, 1);
    const model::TNode* c = FaceNode(structure, face, 2);
    if (a == nullptr || b == nullptr || c == nullptr) continue;
    // The corners go in as a, c, b, the reverse of the face order, which turns the front of the
    // triangle to the other side. FillSurfaceFacesAbove uses c, b, a, the same turning direction;
    // the two must stay alike or the fills would face opposite ways.
    tris->AddTri(StructureNodePosition(structure, *a, FShowsInterfaces),
                 StructureNodePosition(structure, *c, FShowsInterfaces),
                 StructureNodePosition(structure, *b, FShowsInterfaces), color, side);
  }
}

void TVisualizationStructures::DrawSurfaceInnerEdges(const model::TStructure& structure, plot::TColorValue color) {
  // Inner edges need the materials flag as well as their own, so in these views they appear only
  // together with a request for filled faces.
  if (!IsGeometryFlagSet(kFlagMaterials3D) || !IsGeometryFlagSet(kFlagElementDeformationContours3D)) return;
  if (ResultFiltered(structure)) return;
  const model::TShapeData* shape = structure.ShapeData();
  plot::TPlotRecLinePieces* lines = StructRecLines(structure.StructureType());
  if (shape == nullptr || lines == nullptr) return;
  const plot::TColorValue edgeColor = NinetyPercentColor(color);
  // The list holds face numbers, not edges. All three sides of each listed face are drawn, so an
  // edge common to two of them is added twice, in the same place and colour.
  for (int i = 0; i < shape->NrInsideFaces(); ++i) {
    const int face = shape->GetInsideFaces(i);
    for (int corner = 0; corner < 3; ++corner) {
      const model::TNode* a = FaceNode(structure, face, corner);
      // The remainder closes the triangle: the corners pair up as 0-1, 1-2 and 2-0.
      const model::TNode* b = FaceNode(structure, face, (corner + 1) % 3);
      if (a == nullptr || b == nullptr) continue;
      lines->AddLine(StructureNodePosition(structure, *a, FShowsInterfaces),
                     StructureNodePosition(structure, *b, FShowsInterfaces), edgeColor, nullptr);
    }
  }
}

void TVisualizationStructures::DrawSurfaceOutline(const model::TStructure& structure) {
  if (!IsGeometryFlagSet(kFlagElementContours3D)) return;
  const model::TShapeData* shape = structure.ShapeData();
  plot::TPlotRecLinePieces* lines = StructRecLines(structure.StructureType());
  if (shape == nullptr || lines == nullptr) return;
  const plot::TColorValue color =
      SlotColor(DisplayManager().IsDeformedMesh() ? slots::clDeformationsContour : slots::clStructureContour);
  const int count = shape->NrOutSideContour();
  for (int i = 0; i < count; ++i) {
    // The contour holds positions in the structure's node list, not node IDs. The remainder closes
    // the ring: four entries give 0-1, 1-2, 2-3 and 3-0. With an empty contour the loop never
    // runs, so there is no division by zero.
    const int from = shape->GetOutsideCountour(i), to = shape->GetOutsideCountour((i + 1) % count);
    // An index outside the node list drops only the segments that touch it; the rest of the
    // outline is still drawn.
    if (from < 0 || from >= structure.NodeCount() || to < 0 || to >= structure.NodeCount()) continue;
    const model::TNode* a = structure.GetNode(from);
    const model::TNode* b = structure.GetNode(to);
    if (a == nullptr || b == nullptr) continue;
    lines->AddLine(StructureNodePosition(structure, *a, FShowsInterfaces),
                   StructureNodePosition(structure, *b, FShowsInterfaces), color, nullptr);
  }
}

bool TVisualizationStructures::IsSurfaceTwoSided(const model::TStructure& structure) const {
  // Only interfaces can be one-sided; plates, geogrids and drains are seen from both sides.
  if (structure.StructureType() != model::fsInterface) return true;
  // An interface with its partner on the other side of the plate shown
  // shows one face only, so that each side shows its own.
  const auto [first, second] = FStructureResults.GetLinkedInterfaces(structure);
  // The pair comes back in a fixed order that does not tell which one was asked about, so the
  // partner is whichever of the two is not this structure.
  const model::TStructure* other = first == &structure ? second : first;
  // Without a partner nothing else would show the other side, so the interface is drawn on both.
  if (other == nullptr || other == &structure) return true;
  // The answer depends on the partner's visibility, so hiding or showing one interface changes how
  // the other is drawn, and both need a new plot.
  return !(GetStructureVisibility(other));
}

// Fills the faces like FillSurfaceFaces, but through the plot data, into the layer above the
// structures and with a choice of one or two visible sides, which the records per structure type
// are not given.
void TVisualizationStructures::FillSurfaceFacesAbove(const model::TStructure& structure, const model::T3DElemSide* side,
                                                     bool twoSided) {
  const model::TShapeData* shape = structure.ShapeData();
  if (shape == nullptr) return;
  const plot::TColorValue color = GetStructureColor(structure);
  for (int face = 0; face < shape->NrFaces(); ++face) {
    const model::TNode* a = FaceNode(structure, face, 0);
    const model::TNode* b = FaceNode(structure, face, 1);
    const model::TNode* c = FaceNode(structure, face, 2);
    if (a == nullptr || b == nullptr || c == nullptr) continue;
    PlotData()->AddTriangle(StructureNodePosition(structure, *c, FShowsInterfaces),
                            StructureNodePosition(structure, *b, FShowsInterfaces),
                            StructureNodePosition(structure, *a, FShowsInterfaces), color, plot::layerAboveStructures,
                            side, true, twoSided);
  }
}

// Shows the surface at its own place beneath a displaced plane, distribution or envelope.
// Sidedness is worked out once, so that the fill and the material text agree on which sides are
// visible.
void TVisualizationStructures::DrawSurfaceUnderlay(const model::TStructure& structure, const model::T3DElemSide* side) {
  const bool twoSided = IsSurfaceTwoSided(structure);
  if (IsGeometryFlagSet(kFlagMaterials3D)) FillSurfaceFacesAbove(structure, side, twoSided);
  DrawSurfaceInnerEdges(structure, GetStructureColor(structure));
  DrawSurfaceOutline(structure);
  AddMaterialInfoText(structure, side, twoSided, false);
}

void TVisualizationStructures::AddMaterialInfoText(const model::TStructure& structure, const model::T3DElemSide* side,
                                                   bool twoSided, bool deformed) {
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  if (flags == nullptr) return;
  const reports::TMaterialInfoText info = flags->GetMaterialInfoText();
  const model::TShapeData* shape = structure.ShapeData();
  if (info == reports::mitNone || shape == nullptr || shape->NrFaces() == 0) return;
  // The text is put on the last face only, so each call labels the structure once, however many
  // faces it has.
  const int face = shape->NrFaces() - 1;
  TVrkPointRec corners[3];
  for (int corner = 0; corner < 3; ++corner) {
    const model::TNode* node = FaceNode(structure, face, corner);
    if (node == nullptr) return;
    // The displaced plane gets a text of its own: the underlay labels the original place with
    // deformed false, and DrawSurfaceDeformedPlane calls again with true.
    corners[corner] = deformed ? GetDeformedNodePosition(structure, *node)
                               : StructureNodePosition(structure, *node, FShowsInterfaces);
  }
  // The cast between the two enums goes by number, so their values must be kept equal. A displaced
  // plane is labelled on both sides whatever the sidedness of the structure.
  PlotData()->AddTriAreaText(corners[0], corners[1], corners[2], plot::layerStructures, side,
                             static_cast<plot::TMaterialInfoText>(info), deformed || twoSided);
}

void TVisualizationStructures::DrawSurfaceArrows(const model::TStructure& structure, const model::T3DElemSide* side) {
  // This test comes before any drawing, so a disabled or filtered structure shows nothing at all
  // here, not even its plain surface.
  if (!structure.Enabled() || ResultFiltered(structure)) return;
  // The fill is made without asking for the materials flag, unlike in DrawPlainSurface.
  FillSurfaceFaces(structure, side);
  DrawSurfaceOutline(structure);
  // Going by the node list gives each listed node one arrow; going by faces would repeat the
  // arrows of shared corners.
  for (const model::TNode* node : structure.Nodes())
    if (node != nullptr)
      PlotData()->AddArrow(StructureNodePosition(structure, *node, FShowsInterfaces),
                           GetDeformedNodePosition(structure, *node), SlotColor(slots::clDirectionsWater), 2.0,
                           plot::layerStructures);
}

void TVisualizationStructures::DrawSurfaceContourLines(const model::TStructure& structure,
                                                       const model::T3DElemSide* side) {
  FillSurfaceFaces(structure, side);
  DrawSurfaceInnerEdges(structure, GetStructureColor(structure));
  DrawSurfaceOutline(structure);
  const model::TShapeData* shape = structure.ShapeData();
  // Contour levels come from the legend. Without a valid range the surface, its edges and its
  // outline are still drawn, just without lines.
  if (shape != nullptr && DisplayManager().LegendData().HasValidRange(false)) {
    // One triangle object serves all faces. The settings made here hold for the whole loop, and
    // only its three data points change per face.
    TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
    // The handler lets the scan line take part while the contour lines are generated.
    triangle.OnCheckScanLine = CheckScanLineHandler();
    triangle.Layer = plot::layerStructures;
    triangle.DoubleSided = true;
    const bool colored = DisplayManager().PlotType() != plot::ptContourLines;
    for (int face = 0; face < shape->NrFaces(); ++face) {
      if (!FillFaceDataPoints(structure, face, triangle)) continue;
      if (colored)
        triangle.GenerateColorContourLines(side, PlotData());
      else
        triangle.GenerateContourLines(side, PlotData());
    }
  }
  AddMaterialInfoText(structure, side, true, false);
}

void TVisualizationStructures::DrawSurfaceGradient(const model::TStructure& structure, const model::T3DElemSide* side,
                                                   bool shading) {
  DrawSurfaceOutline(structure);
  const bool twoSided = IsSurfaceTwoSided(structure);
  const model::TShapeData* shape = structure.ShapeData();
  // All three conditions must hold for a coloured result. If one fails, the surface is filled in
  // its plain colour, so a structure without a usable result remains visible.
  if (shape != nullptr && DisplayManager().LegendData().HasValidRange(shading) && !ResultFiltered(structure)) {
    TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
    triangle.Layer = plot::layerStructures;
    triangle.DoubleSided = twoSided;
    // FillFaceDataPoints loads the corners in face order, whereas the plain fill reverses them.
    // The flag asks for the opposite normal, which matters most when an interface shows one side
    // only.
    triangle.InvertNormal = true;
    // Lines are added only for the gradient type that names them, never for shadings.
    const bool isoLine = !shading && DisplayManager().PlotType() == plot::ptGradientWithLines;
    const plot::TColorValue outside = GetStructureColor(structure);
    for (int face = 0; face < shape->NrFaces(); ++face) {
      // A face with a missing corner leaves a gap in the coloured surface; it is not filled with
      // the plain colour.
      if (!FillFaceDataPoints(structure, face, triangle)) continue;
      triangle.GenerateContourFaces(side, PlotData(), outside);
      if (isoLine) triangle.GenerateIsoLine(side, PlotData());
    }
  } else {
    FillSurfaceFaces(structure, side);
  }
  AddMaterialInfoText(structure, side, twoSided, false);
}

void TVisualizationStructures::DrawSurfaceDeformedPlane(const model::TStructure& structure,
                                                        const model::T3DElemSide* side) {
  DrawSurfaceUnderlay(structure, side);
  const model::TShapeData* shape = structure.ShapeData();
  if (shape == nullptr) return;
  const plot::TColorValue drawColor = GetStructureDrawColor(structure);
  for (int face = 0; face < shape->NrFaces(); ++face) {
    const model::TNode* a = FaceNode(structure, face, 0);
    const model::TNode* b = FaceNode(structure, face, 1);
    const model::TNode* c = FaceNode(structure, face, 2);
    if (a == nullptr || b == nullptr || c == nullptr) continue;
    // The displaced faces keep the face order and are visible from both sides, so their winding
    // does not decide whether they can be seen.
    PlotData()->AddTriangle(GetDeformedNodePosition(structure, *a), GetDeformedNodePosition(structure, *b),
                            GetDeformedNodePosition(structure, *c), drawColor, plot::layerStructures, side, false,
                            true);
  }
  // Only the edge flag is tested here, not the materials flag as in DrawSurfaceInnerEdges, because
  // the displaced faces are filled in any case.
  if (IsGeometryFlagSet(kFlagElementDeformationContours3D)) {
    const plot::TColorValue edgeColor = NinetyPercentColor(drawColor);
    for (int i = 0; i < shape->NrInsideFaces(); ++i) {
      const int face = shape->GetInsideFaces(i);
      for (int corner = 0; corner < 3; ++corner) {
        const model::TNode* a = FaceNode(structure, face, corner);
        const model::TNode* b = FaceNode(structure, face, (corner + 1) % 3);
        if (a == nullptr || b == nullptr) continue;
        PlotData()->AddLine(GetDeformedNodePosition(structure, *a), GetDeformedNodePosition(structure, *b), edgeColor,
                            plot::TPenStyle::psSolid, 0, plot::layerStructures);
      }
    }
  }
  if (IsGeometryFlagSet(kFlagElementContours3D)) {
    std::vector<TVrkPointRec> outline;
    for (int i = 0; i < shape->NrOutSideContour(); ++i) {
      const int index = shape->GetOutsideCountour(i);
      // A missing node is left out and its neighbours are joined: with entries 0, 1, 2, 3 and node
      // 2 gone, the line runs 0-1-3. DrawSurfaceOutline instead drops both segments that touch
      // such a node.
      if (index < 0 || index >= structure.NodeCount() || structure.GetNode(index) == nullptr) continue;
      outline.push_back(GetDeformedNodePosition(structure, *structure.GetNode(index)));
    }
    PlotData()->AddPolyLine(outline, SlotColor(slots::clDeformationsContour), plot::TPenStyle::psSolid,
                            plot::layerStructures);
  }
  AddMaterialInfoText(structure, side, true, true);
}

void TVisualizationStructures::DrawSurfaceDistributionPlane(const model::TStructure& structure,
                                                            const model::T3DElemSide* side) {
  DrawSurfaceUnderlay(structure, side);
  const model::TShapeData* shape = structure.ShapeData();
  // A filtered result leaves just the underlay, so the structure can still be seen without a
  // distribution.
  if (shape == nullptr || ResultFiltered(structure)) return;
  const plot::TColorValue color = SlotColor(slots::clDeformationsContour);
  // The distribution is a wire net of the sides of all faces, independent of the edge flags. It
  // has no fill, so the underlay shows through, and a side shared by two faces is added twice.
  for (int face = 0; face < shape->NrFaces(); ++face)
    for (int corner = 0; corner < 3; ++corner) {
      const model::TNode* a = FaceNode(structure, face, corner);
      const model::TNode* b = FaceNode(structure, face, (corner + 1) % 3);
      if (a == nullptr || b == nullptr) continue;
      PlotData()->AddLine(GetStructureDistributionPoint(structure, *a), GetStructureDistributionPoint(structure, *b),
                          color, plot::TPenStyle::psSolid, 0, plot::layerStructures);
    }
}

void TVisualizationStructures::DrawSurfaceEnvelope(const model::TStructure& structure, const model::T3DElemSide* side) {
  DrawSurfaceUnderlay(structure, side);
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  // The two bounds are named by the report, so without one the drawing ends with the underlay.
  if (report == nullptr) return;
  DrawSurfaceValueFaces(structure, ReportScalarContour(*report, 1), SlotColor(slots::clEnvelope), true);
  DrawSurfaceValueFaces(structure, ReportScalarContour(*report, 2), SlotColor(slots::clEnvelopeDark), true);
  // The current value is added last and as lines only; filled faces would cover the two bounds it
  // lies between.
  DrawSurfaceValueFaces(structure, DisplayManager().MainContourType(), SlotColor(slots::clDeformationsContour), false);
}

void TVisualizationStructures::DrawSurfaceValueFaces(const model::TStructure& structure,
                                                     model::TContourType contourType, plot::TColorValue color,
                                                     bool withFaces) {
  const model::TShapeData* shape = structure.ShapeData();
  if (shape == nullptr) return;
  for (int face = 0; face < shape->NrFaces(); ++face) {
    TVrkPointRec p[3];
    bool complete = true;
    // The search stops at the first corner without a node, and the whole face is then dropped,
    // lines included, so no half-filled point array is drawn.
    for (int corner = 0; corner < 3 && complete; ++corner) {
      const model::TNode* node = FaceNode(structure, face, corner);
      complete = node != nullptr;
      if (complete) p[corner] = GetSurfaceEnvelopePoint(structure, *node, contourType);
    }
    if (!complete) continue;
    for (int corner = 0; corner < 3; ++corner)
      PlotData()->AddLine(p[corner], p[(corner + 1) % 3], color, plot::TPenStyle::psSolid, 0, plot::layerStructures);
    // The filled face goes into the layer above the structures while its sides stay in the
    // structure layer. It carries no element side, so it is not tied to the structure as the
    // underlay is.
    if (withFaces) PlotData()->AddTriangle(p[0], p[1], p[2], color, plot::layerAboveStructures, nullptr, true, true);
  }
}

void TVisualizationStructures::DrawSurfaceStressPointColours(const model::TStructure& structure,
                                                             const model::T3DElemSide* side) {
  // The surface is drawn plainly first, because the colours sit only on the points and do not
  // cover the faces between them.
  DrawPlainSurface(structure, side);
  const model::TContourType main = DisplayManager().MainContourType();
  const plot::TLegendData& legend = DisplayManager().LegendData();
  for (int i = 0; i < structure.NrStressPoints(); ++i) {
    const model::TStressPoint& point = *structure.GetStressPoints(i);
    const double value = FStructureResults.GetStructureStressPointContourTypeData(main, structure, point);
    // The value of the point selects its colour from the legend; the ordinary stress point colour
    // is handed over as the alternative to a legend colour.
    PlotData()->AddStressPoint(point.Coord(), {nullptr, &point, nullptr, point.ID()}, 0.8,
                               legend.GetValueColor(value, SlotColor(slots::clStressPoint3D)), true, false);
  }
}

void TVisualizationStructures::DrawSurfaceStructureSelected(const model::TStructure& structure,
                                                            plot::TPlotRecLayer layer, plot::TColorValue color) {
  const model::TShapeData* shape = structure.ShapeData();
  // A selection can be asked for while there is no plot data yet; nothing is drawn then.
  if (shape == nullptr || PlotData() == nullptr) return;
  const bool deformedPlane = DisplayManager().PlotType() == plot::ptDeformationsPlane;
  // Displaces a corner for the highlight. It follows the view's smoothing setting, and a vector
  // that is not finite leaves the corner at its undisplaced place, so the highlighted face stays
  // whole.
  const auto deformed = [&](const model::TNode& node) {
    const TVrkPointRec v = FStructureResults.GetStructureNodeContourTypeVector(
        DisplayManager().MainContourType(), structure, node, DisplayManager().UseSmoothing());
    const TVrkPointRec p = StructureNodePosition(structure, node, true);
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z) ? p + DisplayManager().ScaleVector(v) : p;
  };
  // On the displaced plane the faces are highlighted twice, first at their own place and then
  // displaced, so five faces give ten triangles. Any other plot type runs the first pass only.
  for (int pass = 0; pass < (deformedPlane ? 2 : 1); ++pass)
    for (int face = 0; face < shape->NrFaces(); ++face) {
      const model::TNode* a = FaceNode(structure, face, 0);
      const model::TNode* b = FaceNode(structure, face, 1);
      const model::TNode* c = FaceNode(structure, face, 2);
      if (a == nullptr || b == nullptr || c == nullptr) continue;
      if (pass == 0)
        PlotData()->AddSelectedTriangle(StructureNodePosition(structure, *a, true),
                                        StructureNodePosition(structure, *b, true),
                                        StructureNodePosition(structure, *c, true), deformedPlane, true, layer, color);
      else
        PlotData()->AddSelectedTriangle(deformed(*a), deformed(*b), deformed(*c), false, true, layer, color);
    }
}

}  // namespace vrk::visualization
