// The selection and highlight drawing of TVisualizationBase: selected
// structures and curve points in the selection layer, what the mouse points
// at in the interaction layer.
#include "model/mesh/shape_data.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

namespace {

// Both slots are looked up through SlotColor at draw time, so selection and highlight differ in
// colour as well as in layer while sharing the drawing methods below.
constexpr int kSelectedObjectsSlot = 12;  // clSelectedObjects
constexpr int kHighLightSlot = 134;       // clHighLight
constexpr int kSelectionLabelsFlag = 75;  // gfSelectionLabels
constexpr double kSelectedPipeWidth = 2.5;

// The test relies on the order of TModelComponentType: whatever is declared from
// esSoil_Triangle_2D up to and including esSoil_TSide_4 counts as soil. A value inserted between
// those two would be highlighted as a soil element without any change here.
bool IsHighlightSoilComponent(model::TModelComponentType side) {
  return side >= model::esSoil_Triangle_2D && side <= model::esSoil_TSide_4;
}

// Kinds are listed by name, so a structure component added to the enum gets no highlight until it
// has a case here: DrawHighlights has no fallback branch and passes over sides that match none of
// its tests.
bool IsHighlightStructureComponent(model::TModelComponentType side) {
  switch (side) {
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

// The symbol is added first and stripped of its label afterwards. Both the script and the text
// switch are cleared, because an empty script alone could still leave the symbol's own number
// showing.
void ClearSelectionLabel(plot::TPlotRecSymbol* symbol) {
  if (!symbol) return;
  symbol->SetScript("");
  symbol->SetText(false);
}

}  // namespace

void TVisualizationBase::DrawSelection() {
  PrepareResultData();
  DrawSelectedStructures();
  DrawSelectedCurveNodes();
  DrawSelectedCurveStressPoints();
}

void TVisualizationBase::DrawSelectedStructures() {
  const TSelectionManager* selection = FProjectManager->SelectionManager();
  if (!selection) return;
  // GetStructureVisibility answers false for a null structure, so the dereference in the draw call
  // is reached only with a real, visible one.
  for (int i = 0; i < selection->GetElementCount(); ++i) {
    const model::TStructure* structure = selection->GetElementWithIndex(i).Structure();
    if (GetStructureVisibility(structure))
      DrawStructure(*structure, plot::layerSelection, SlotColor(kSelectedObjectsSlot));
  }
}

// The shared loop hands over nodes and stress points alike, and this pass and the next one each
// keep their own kind. The pointer test comes on top of the kind test, as the node is dereferenced
// right after.
void TVisualizationBase::DrawSelectedCurveNodes() {
  ForEachSelectedCurvePoint([this](const model::TNodeStressPoint& point, const std::string& label) {
    if (point.IsNode() && point.Node())
      DrawSelectedNode(nullptr, *point.Node(), label, nullptr, plot::layerSelection, SlotColor(kSelectedObjectsSlot));
  });
}

void TVisualizationBase::DrawSelectedCurveStressPoints() {
  ForEachSelectedCurvePoint([this](const model::TNodeStressPoint& point, const std::string& label) {
    if (!point.IsStressPoint() || !point.StressPoint()) return;
    // In an exploded view the point moves with the cluster of its element.
    const model::TSoilElem* soilElem =
        FDisplayManager.DoExplode() ? FDataModel->GetStressPointSoil(*point.StressPoint()) : nullptr;
    DrawSelectedStressPoint(soilElem, *point.StressPoint(), label, plot::layerSelection,
                            SlotColor(kSelectedObjectsSlot));
  });
}

// Walks the pre-calculation curve points and, in the two post-calculation modes, the
// post-calculation ones after them. With nsmNone nothing is visited. The callback runs during the
// call, so callers may capture locals by reference.
void TVisualizationBase::ForEachSelectedCurvePoint(
    const std::function<void(const model::TNodeStressPoint&, const std::string&)>& draw) const {
  const TSelectionManager* selection = FProjectManager->SelectionManager();
  if (!selection) return;
  const TNodeSelectionMode mode = selection->NodeSelectionMode();
  const auto drawPass = [&](const model::TNodeStressPointList& points, model::TCurvePointCalcOrigin origin) {
    for (int i = 0; i < points.Count(); ++i) {
      const model::TNodeStressPoint& point = points.GetNodeStresspoint(i);
      std::string label;
      // The lookup needs the origin that belongs to the list, which is why each pass brings its
      // own. A point for which no label is found is not drawn at all, even though it is in the
      // selection.
      if (FProjectManager->FindCurvePointLabel(point, origin, label)) draw(point, label);
    }
  };
  if (mode == TNodeSelectionMode::nsmNone) return;
  drawPass(selection->CurvePointsPreCalc(), model::cpcoPreCalc);
  if (mode == TNodeSelectionMode::nsmPostCalc || mode == TNodeSelectionMode::nsmPostCalcStructures)
    drawPass(selection->CurvePointsPostCalc(), model::cpcoPostCalc);
}

void TVisualizationBase::DrawSelectedNode(const model::TSoilElem* soilElem, const model::TNode& node,
                                          const std::string& description, const geometry::TVrkPoint* normal,
                                          plot::TPlotRecLayer layer, plot::TColorValue color) {
  const geometry::TVrkPointRec position = GetSoilNodePosition(soilElem, node, FDisplayManager.IsConnectivityPlot());
  plot::TSymbolReference reference;
  reference.Node = &node;
  reference.ID = node.ID();
  plot::TPlotRecSymbol* symbol =
      FPlotData->AddSelectedNode(position, reference, 1.0, description, layer, color, normal);
  if (!ShowsSelectionLabel(description)) ClearSelectionLabel(symbol);
}

void TVisualizationBase::DrawSelectedStressPoint(const model::TSoilElem* soilElem,
                                                 const model::TStressPoint& stressPoint, const std::string& description,
                                                 plot::TPlotRecLayer layer, plot::TColorValue color) {
  const geometry::TVrkPointRec position = GetSoilStressPointPosition(soilElem, stressPoint);
  plot::TSymbolReference reference;
  reference.StressPoint = &stressPoint;
  reference.ID = stressPoint.ID();
  plot::TPlotRecSymbol* symbol = FPlotData->AddSelectedStressPoint(position, reference, 0.8, description, layer, color);
  if (!ShowsSelectionLabel(description)) ClearSelectionLabel(symbol);
}

bool TVisualizationBase::ShowsSelectionLabel(const std::string& description) const {
  // Highlights come without a description and never show a label, not even
  // the number the symbol would fall back to.
  return !description.empty() && IsGeometryFlagSet(kSelectionLabelsFlag);
}

void TVisualizationBase::DrawHighlights() {
  const TSelectionManager* selection = FProjectManager->SelectionManager();
  if (!selection) return;
  const plot::TColorValue color = SlotColor(kHighLightSlot);
  for (int i = 0; i < selection->HighLightElementCount(); ++i) {
    // FSide decides how the rest of the side is read: for a node or stress point FElem is a number
    // to look up in the data model, and a number that is not found draws nothing. For soil and
    // structures the side supplies the object itself.
    const model::T3DElemSide& side = selection->GetHighLightElement(i);
    if (side.FSide == model::esNode) {
      if (const model::TNode* node = FDataModel->Nodes().Get(side.FElem))
        DrawSelectedNode(nullptr, *node, "", nullptr, plot::layerInteraction, color);
    } else if (side.FSide == model::esStressPoint) {
      if (const model::TStressPoint* stressPoint = FDataModel->GetStressPoint(side.FElem))
        DrawSelectedStressPoint(nullptr, *stressPoint, "", plot::layerInteraction, color);
    } else if (IsHighlightSoilComponent(side.FSide)) {
      if (side.SoilElem()) DrawSoilElementHighlight(*side.SoilElem(), plot::layerInteraction, color);
    } else if (IsHighlightStructureComponent(side.FSide)) {
      if (GetStructureVisibility(side.Structure())) DrawStructure(*side.Structure(), plot::layerInteraction, color);
    }
  }
}

// Doubles as the null check for callers that hold a structure pointer. Without a visibility
// manager each structure counts as visible.
bool TVisualizationBase::GetStructureVisibility(const model::TStructure* structure) const {
  if (!structure) return false;
  return !FVisibilityManager || FVisibilityManager->IsVisible(*structure);
}

// TVisualizationCrossSection has its own DrawStructure, which adds the cut shapes and calls this
// one for the whole structure.
void TVisualizationBase::DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                       plot::TColorValue color) {
  if (IsSurfaceStructureType(structure.StructureType()))
    DrawSurfaceStructureSelected(structure, layer, color);
  else
    DrawLineStructureSelected(structure, layer, color);
}

void TVisualizationBase::DrawLineStructureSelected(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                                   plot::TColorValue color) {
  const std::vector<model::TNode*>& nodes = structure.Nodes();
  // Each pipe joins two neighbouring nodes, so starting at 1 gives no pipes for an empty or
  // one-node list. A missing node drops the pipes on both sides and leaves a gap: with five nodes
  // and the third one null, pipes 1-2 and 4-5 remain.
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    if (!nodes[i - 1] || !nodes[i]) continue;
    FPlotData->AddSelectedPipe(GetStructureNodePosition(structure, *nodes[i - 1], true),
                               GetStructureNodePosition(structure, *nodes[i], true), kSelectedPipeWidth, layer, color);
  }
}

void TVisualizationBase::DrawSurfaceStructureSelected(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                                      plot::TColorValue color) {
  const model::TShapeData* shape = structure.ShapeData();
  if (!shape) return;
  for (int face = 0; face < shape->NrFaces(); ++face) {
    std::array<geometry::TVrkPointRec, 3> corners;
    bool complete = true;
    // The loop stops at the first missing node, and complete then keeps the half-filled corners
    // from being drawn. Just that face is lost; the others still appear.
    for (int k = 0; k < 3 && complete; ++k) {
      const model::TNode* node = structure.GetNode(shape->GetFaceNode(face, k));
      complete = node != nullptr;
      if (complete) corners[k] = GetStructureNodePosition(structure, *node, true);
    }
    if (complete) FPlotData->AddSelectedTriangle(corners[0], corners[1], corners[2], false, true, layer, color);
  }
}

}  // namespace vrk::visualization
