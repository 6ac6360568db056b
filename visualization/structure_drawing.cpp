/*
 * Turns the model's structural elements into plot records. DrawStructures fixes the order: line
 * structures, point supports, surfaces, then loads and connections for some call types. For each
 * type, a method walks the model's list and hands single structures to a drawing method, which
 * picks a colour, asks Position for node points and appends records. Node symbols are a separate
 * pass that DrawStructures does not start. The class holds nothing but a reference to the context,
 * so the context must outlive it, and the output collects in the context's plot data and the
 * model's batches.
 */
#include "visualization/structure_drawing.h"

#include <cmath>

#include "visualization/connection_drawing.h"
#include "visualization/load_drawing.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;

// Slot numbers are handed to FContext.Color, so they must match the colour table and are not
// colours themselves.
constexpr int kSlotStructureContour = 37;
constexpr int kSlotNodes = 52;
constexpr int kSlotSafetyNonParticipating = 142;
// Flag numbers for IsGeometryFlagSet. The outline depends on the first alone, while the inner
// edges need the second and third together.
constexpr int kFlagElementContours = 1;
constexpr int kFlagElementDeformationContours = 2;
constexpr int kFlagMaterials = 3;
constexpr double kStructurePipeWidth = 2.5;
constexpr double kSpringForceLineWidth = 2.0;

// Each channel times 0.9, rounded; red in the low byte.
plot::TColorValue DarkenedEdgeColor(plot::TColorValue color) {
  // The top byte is carried over unchanged and the three lower bytes start at zero, because the
  // loop fills them with OR.
  plot::TColorValue result = color & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const auto channel = static_cast<double>((color >> shift) & 0xFF);
    // A scaled channel never exceeds its old value, so it stays within its byte and cannot spill
    // into the next. For 0xFF0064C8 the channels 200, 100 and 0 become 180, 90 and 0, which gives
    // 0xFF005AB4.
    result |= static_cast<plot::TColorValue>(std::lround(channel * 0.9)) << shift;
  }
  return result;
}

}  // namespace

// Dereferences the node without a test, so callers first make sure it exists, through HasAllNodes
// or a null check of their own.
TVrkPointRec TStructureDrawing::Position(const model::TStructure& structure, int nodeIndex) const {
  return FContext.Model.GetStructureNodePosition(structure, *structure.GetNode(nodeIndex), true);
}

// The first match wins: the inactive slot for a disabled structure, then the material's colour if
// it has one, then the slot of the structure type. Interfaces skip the material step and so show
// their type colour whatever material they carry.
plot::TColorValue TStructureDrawing::GetStructureColor(const model::TStructure& structure) const {
  if (!structure.Enabled()) return FContext.Color(kInactiveStructureSlot);
  if (structure.StructureType() != model::fsInterface) {
    if (const auto materialColor = FContext.Model.GetStructureMaterialColor(structure)) return *materialColor;
  }
  return FContext.Color(StructureTypeStyle(structure.StructureType()).ColorSlot);
}

// Interfaces take a slot of their own here, while other enabled structures get a paler form of
// GetStructureColor. The disabled case is tested first so that the inactive colour is returned as
// it is, not made paler.
plot::TColorValue TStructureDrawing::GetStructureDrawColor(const model::TStructure& structure) const {
  if (!structure.Enabled()) return FContext.Color(kInactiveStructureSlot);
  if (structure.StructureType() == model::fsInterface) {
    return FContext.Color(StructureTypeStyle(model::fsInterface).DeformedColorSlot);
  }
  return plot::PaleColor(GetStructureColor(structure));
}

// The safety test comes before GetStructureColor, so in a connectivity plot this slot replaces
// even the inactive and material colours. Point supports call GetStructureColor directly and do
// not get this override.
plot::TColorValue TStructureDrawing::DrawnColor(const model::TStructure& structure) const {
  if (FContext.Model.IsConnectivityPlot() && FContext.Model.IsHiddenSafetyStructure(structure)) {
    return FContext.Color(kSlotSafetyNonParticipating);
  }
  return GetStructureColor(structure);
}

void TStructureDrawing::DrawStructures() {
  for (model::TStructureType type : {model::fsBeam, model::fsEmbeddedPile, model::fsVolumePile,
                                     model::fsNodeToNodeAnchor, model::fsAnchorGroutBody}) {
    DrawLineStructuresOfType(type);
  }
  DrawPointSupportsOfType(model::fsPointSupport);
  for (model::TStructureType type : {model::fsPlate, model::fsGeoGrid, model::fsInterface}) {
    DrawSurfaceStructuresOfType(type);
  }
  switch (FContext.Model.CallType()) {
    case model::TCallType::WaterPreview:
    case model::TCallType::Preview:
    case model::TCallType::CalculationResults:
    case model::TCallType::PreviewIntermediateResults:
      TLoadDrawing(FContext).DrawAll();
      DrawConnections(FContext);
      break;
    default: break;
  }
}

// Makes no visibility test of its own, since DrawLineStructure starts with one.
void TStructureDrawing::DrawLineStructuresOfType(model::TStructureType structureType) {
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(structureType)) {
    DrawLineStructure(*structure, FContext.Model.GetDummyStructureSide(*structure));
  }
}

// Joins consecutive nodes with straight pipes in stored order, so three nodes give the pipes 0-1
// and 1-2, and a structure with fewer than two nodes gives none. The node test must stay ahead of
// the first Position call.
void TStructureDrawing::DrawLineStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide) {
  if (!FContext.Model.IsVisible(structure) || !HasAllNodes(structure)) return;
  const plot::TColorValue color = DrawnColor(structure);
  for (int i = 0; i + 1 < structure.NodeCount(); ++i) {
    FContext.PlotData.AddPipe(Position(structure, i), Position(structure, i + 1), color, kStructurePipeWidth,
                              plot::layerStructures, elemSide);
  }
}

// Visibility is decided here because DrawPointSupport does not test it; code that calls that
// method directly has to do so first.
void TStructureDrawing::DrawPointSupportsOfType(model::TStructureType structureType) {
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(structureType)) {
    if (FContext.Model.IsVisible(*structure)) {
      DrawPointSupport(*structure, FContext.Model.GetDummyStructureSide(*structure));
    }
  }
}

void TStructureDrawing::DrawPointSupport(const model::TStructure& structure, const model::T3DElemSide* elemSide) {
  if (!HasAllNodes(structure)) return;
  // Only node 0 is used, and the last argument is false where Position passes true, so this call
  // cannot simply be replaced by Position.
  const TVrkPointRec p = FContext.Model.GetStructureNodePosition(structure, *structure.GetNode(0), false);
  const plot::TColorValue color = GetStructureColor(structure);
  plot::TSymbolReference reference;
  reference.ElemSide = elemSide;
  FContext.PlotData.AddSymbol(p, plot::TSymbol::symPointSupport, reference, 1.0, color, true, false,
                              plot::layerStructures, nullptr, false);
  // Without stored forces the symbol already added stands alone. With several entries, only the
  // first supplies the arrow.
  if (structure.Forces().Count() == 0) return;
  const TVrkPointRec force = structure.Forces()[0].GetResultVector(model::TStructureForces::rtvSpringForce);
  // The arrow shows the direction only: its length is fixed by the model size.
  if (force.GetVectorLength() <= 1e-10) return;
  // Normalized is reached only for a vector longer than 1e-10, which avoids dividing by a
  // vanishing length. With a MeshDiag of 200 the arrow is 10 long, whether the force is 1 or 1000.
  const TVrkPointRec tip = p + (0.05 * FContext.Model.MeshDiag()) * force.Normalized();
  FContext.PlotData.AddArrow(p, tip, color, kSpringForceLineWidth, plot::layerStructures);
}

void TStructureDrawing::DrawSurfaceStructuresOfType(model::TStructureType structureType) {
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(structureType)) {
    if (FContext.Model.IsVisible(*structure)) {
      DrawSurfaceStructure(*structure, FContext.Model.GetDummyStructureSide(*structure));
    }
  }
}

// Needs both the shape data and the triangle batch of the type; if either is null, edges, outline
// and text are left out along with the faces. The visibility test is repeated here for callers
// that do not come through DrawSurfaceStructuresOfType.
void TStructureDrawing::DrawSurfaceStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide) {
  if (!FContext.Model.IsVisible(structure) || !HasAllNodes(structure)) return;
  const model::TShapeData* shape = structure.ShapeData();
  plot::TPlotRecTris* tris = FContext.Model.StructRecTris(structure.StructureType());
  if (shape == nullptr || tris == nullptr) return;
  const plot::TColorValue color = DrawnColor(structure);
  for (int face = 0; face < shape->NrFaces(); ++face) {
    const TVrkPointRec p0 = Position(structure, shape->GetFaceNode(face, 0));
    const TVrkPointRec p1 = Position(structure, shape->GetFaceNode(face, 1));
    const TVrkPointRec p2 = Position(structure, shape->GetFaceNode(face, 2));
    // The second and third corners are swapped, so the triangle winds opposite to the face's node
    // order. Changing the order would turn its orientation round. The cast keeps the colour's
    // bits, although a high alpha byte makes the number negative.
    tris->AddTri(p0, p2, p1, static_cast<std::int32_t>(color), elemSide);
  }
  // The inner edges receive the face colour to darken it, so they follow a safety or inactive
  // colour too, whereas the outline reads its own fixed slot.
  DrawStructureInnerEdges(structure, color);
  DrawStructureOutline(structure);
  DrawStructureMaterialText(structure, elemSide);
}

void TStructureDrawing::DrawStructureInnerEdges(const model::TStructure& structure, plot::TColorValue color) {
  if (!FContext.IsGeometryFlagSet(kFlagMaterials) || !FContext.IsGeometryFlagSet(kFlagElementDeformationContours)) {
    return;
  }
  const model::TShapeData* shape = structure.ShapeData();
  plot::TPlotRecLinePieces* lines = FContext.Model.StructRecLines(structure.StructureType());
  if (shape == nullptr || lines == nullptr) return;
  const auto edgeColor = static_cast<std::int32_t>(DarkenedEdgeColor(color));
  // GetInsideFaces maps a running index to a face number, which then selects the face's nodes.
  // Each listed face adds its three edges without checking for shared ones, and the lines carry a
  // null side, unlike the triangles.
  for (int i = 0; i < shape->NrInsideFaces(); ++i) {
    const int face = shape->GetInsideFaces(i);
    const TVrkPointRec p0 = Position(structure, shape->GetFaceNode(face, 0));
    const TVrkPointRec p1 = Position(structure, shape->GetFaceNode(face, 1));
    const TVrkPointRec p2 = Position(structure, shape->GetFaceNode(face, 2));
    lines->AddLine(p0, p1, edgeColor, nullptr);
    lines->AddLine(p1, p2, edgeColor, nullptr);
    lines->AddLine(p2, p0, edgeColor, nullptr);
  }
}

void TStructureDrawing::DrawStructureOutline(const model::TStructure& structure) {
  if (!FContext.IsGeometryFlagSet(kFlagElementContours)) return;
  const model::TShapeData* shape = structure.ShapeData();
  plot::TPlotRecLinePieces* lines = FContext.Model.StructRecLines(structure.StructureType());
  if (shape == nullptr || lines == nullptr) return;
  const auto color = static_cast<std::int32_t>(FContext.Color(kSlotStructureContour));
  const int n = shape->NrOutSideContour();
  // The modulo closes the contour: with n = 4 the lines are 0-1, 1-2, 2-3 and 3-0. With n = 0 the
  // body never runs, so there is no division by zero.
  for (int i = 0; i < n; ++i) {
    lines->AddLine(Position(structure, shape->GetOutsideCountour(i)),
                   Position(structure, shape->GetOutsideCountour((i + 1) % n)), color, nullptr);
  }
}

void TStructureDrawing::DrawStructureMaterialText(const model::TStructure& structure,
                                                  const model::T3DElemSide* elemSide) {
  const plot::TMaterialInfoText infoText = FContext.MaterialInfoText();
  if (infoText == plot::TMaterialInfoText::mitNone) return;
  const model::TShapeData* shape = structure.ShapeData();
  if (shape == nullptr || shape->NrFaces() == 0) return;
  // One text per structure, placed on its last face: of 6 faces that is number 5. The test above
  // keeps a shape without faces from giving index -1.
  const int face = shape->NrFaces() - 1;
  FContext.PlotData.AddTriAreaText(
      Position(structure, shape->GetFaceNode(face, 0)), Position(structure, shape->GetFaceNode(face, 1)),
      Position(structure, shape->GetFaceNode(face, 2)), plot::layerStructures, elemSide, infoText, true);
}

// Covers the types DrawStructures draws and four more: fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow
// and fsSurfaceDrain.
void TStructureDrawing::DrawStructureNodes() {
  for (model::TStructureType type :
       {model::fsBeam, model::fsEmbeddedPile, model::fsVolumePile, model::fsNodeToNodeAnchor, model::fsAnchorGroutBody,
        model::fsPointSupport, model::fsPlate, model::fsGeoGrid, model::fsInterface, model::fsPlate2D,
        model::fsGeoGrid2D, model::fsEmbeddedPileRow, model::fsSurfaceDrain}) {
    DrawStructureNodesOfType(type);
  }
}

void TStructureDrawing::DrawStructureNodesOfType(model::TStructureType structureType) {
  const plot::TColorValue color = FContext.Color(kSlotNodes);
  const bool withNumbers = FContext.IsGeometryFlagSet(kNodeNumbersFlag);
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(structureType)) {
    if (!FContext.Model.IsVisible(*structure)) continue;
    // One normal, the third local axis, serves all nodes of the structure.
    const geometry::TVrkPoint normal(structure->LocalCoords().Axis3);
    for (int i = 0; i < structure->NodeCount(); ++i) {
      const model::TNode* node = structure->GetNode(i);
      // A missing or hidden node is skipped by itself and the others are still drawn, unlike the
      // element methods, which drop the whole structure. The null test must precede Position.
      if (node == nullptr || !FContext.Model.IsVisible(*node)) continue;
      plot::TSymbolReference reference;
      reference.Node = node;
      reference.ID = node->ID();
      FContext.PlotData.AddNode(Position(*structure, i), reference, 1.0, color, true, withNumbers, &normal);
    }
  }
}

// Tests the node's own visibility only, not that of the element, and passes the normal on as
// given.
void TStructureDrawing::DrawSoilNode(const model::TNode& node, const model::TSoilElem* soilElem,
                                     const geometry::TVrkPoint* normal) {
  if (!FContext.Model.IsVisible(node)) return;
  plot::TSymbolReference reference;
  reference.Node = &node;
  reference.ID = node.ID();
  const TVrkPointRec p = FContext.Model.GetSoilNodePosition(soilElem, node, FContext.Model.IsConnectivityPlot());
  FContext.PlotData.AddNode(p, reference, 1.0, FContext.Color(kSlotNodes), true,
                            FContext.IsGeometryFlagSet(kNodeNumbersFlag), normal);
}

// Makes no visibility test and reads each symbol's Node without a null check, so the caller
// filters beforehand.
void TStructureDrawing::AddSoilNodeSymbols(int count, const std::function<const TSoilNodeSymbol&(int)>& symbolAt) {
  // The lambda holds symbolAt by reference, so it is valid only while this call is running.
  FContext.PlotData.AddNodes(
      count,
      [&symbolAt](int i) {
        const TSoilNodeSymbol& symbol = symbolAt(i);
        return plot::TNodeSymbol{symbol.Position, symbol.Node, symbol.Node->ID(), symbol.Normal};
      },
      1.0, FContext.Color(kSlotNodes), true, FContext.IsGeometryFlagSet(kNodeNumbersFlag));
}

}  // namespace vrk::visualization
