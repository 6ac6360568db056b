/*
 * Lets a view draw its structures, connections and loads through shared drawing helpers, by
 * packing its plot data, display manager, colour manager and draw model into a context for each
 * call. Calls that add records need plot data and throw without it, whereas colour and size
 * queries go on with an empty scratch object. Structure drawing runs through a small adapter that
 * sends line structures back to the view, and the view's base method then draws them with a plain
 * drawing object. Loads have no such callback and go straight to their own helper.
 */
#include "visualization/connection_drawing.h"
#include "visualization/load_drawing.h"
#include "visualization/structure_draw_model.h"
#include "visualization/structure_drawing.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

namespace {

// Hands the drawing of each line structure back to the builder, so that a
// builder overriding DrawLineStructure draws every line structure its way.
class TBuilderStructureDrawing : public TStructureDrawing {
 public:
  TBuilderStructureDrawing(const TStructureDrawContext& context, TVisualizationBase& visualization)
      : TStructureDrawing(context), FVisualization(visualization) {}
  void DrawLineStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide) override {
    FVisualization.DrawLineStructure(structure, elemSide);
  }

 private:
  TVisualizationBase& FVisualization;
};

}  // namespace

// Throwing here covers the callers that add records, before they have drawn anything.
// FStructureDrawModel is dereferenced as well, so it must be set by the time a view draws or is
// asked for a colour.
TStructureDrawContext TVisualizationBase::StructureDrawContext() const {
  if (FPlotData == nullptr) throw EVisualizationError("Structures cannot be drawn: the view has no plot data");
  return {*FPlotData, FDisplayManager, FProjectManager->ColorManager(), *FStructureDrawModel};
}

// The return type is deduced from the query, so this definition has to stand above the methods
// that use it. The result is returned by value, which matters because scratch and context end with
// this call: a query must not hand out anything that points into them.
template <class TQuery>
auto TVisualizationBase::QueryStructureDrawing(const TQuery& query) const {
  // Colours and sizes add no record, so they are answered also before the
  // view hands over its plot data.
  plot::TPlotData scratch;
  const TStructureDrawContext context{FPlotData != nullptr ? *FPlotData : scratch, FDisplayManager,
                                      FProjectManager->ColorManager(), *FStructureDrawModel};
  return query(context);
}

// The context and the drawing live for this call alone. The callback runs before the method
// returns, so callers may capture parameters by reference, but must not keep the drawing.
void TVisualizationBase::WithStructureDrawing(const std::function<void(TStructureDrawing&)>& draw) {
  const TStructureDrawContext context = StructureDrawContext();
  TBuilderStructureDrawing drawing(context, *this);
  draw(drawing);
}

void TVisualizationBase::DrawStructures() {
  WithStructureDrawing([](TStructureDrawing& drawing) { drawing.DrawStructures(); });
}

void TVisualizationBase::DrawLineStructuresOfType(model::TStructureType structureType) {
  WithStructureDrawing(
      [structureType](TStructureDrawing& drawing) { drawing.DrawLineStructuresOfType(structureType); });
}

void TVisualizationBase::DrawLineStructure(const model::TStructure& structure, const model::T3DElemSide* elemSide) {
  const TStructureDrawContext context = StructureDrawContext();
  // A plain TStructureDrawing ends the round trip here: TBuilderStructureDrawing would call this
  // method again, without end.
  TStructureDrawing(context).DrawLineStructure(structure, elemSide);
}

void TVisualizationBase::DrawPointSupportsOfType(model::TStructureType structureType) {
  WithStructureDrawing([structureType](TStructureDrawing& drawing) { drawing.DrawPointSupportsOfType(structureType); });
}

void TVisualizationBase::DrawSurfaceStructuresOfType(model::TStructureType structureType) {
  WithStructureDrawing(
      [structureType](TStructureDrawing& drawing) { drawing.DrawSurfaceStructuresOfType(structureType); });
}

// The qualified name is needed: inside the class the plain name finds this member, which takes no
// context.
void TVisualizationBase::DrawConnections() { visualization::DrawConnections(StructureDrawContext()); }

void TVisualizationBase::DrawStructureNodes() {
  WithStructureDrawing([](TStructureDrawing& drawing) { drawing.DrawStructureNodes(); });
}

void TVisualizationBase::DrawStructureNodesOfType(model::TStructureType structureType) {
  WithStructureDrawing(
      [structureType](TStructureDrawing& drawing) { drawing.DrawStructureNodesOfType(structureType); });
}

void TVisualizationBase::DrawSoilNode(const model::TNode& node, const model::TSoilElem* soilElem,
                                      const geometry::TVrkPoint* normal) {
  WithStructureDrawing([&](TStructureDrawing& drawing) { drawing.DrawSoilNode(node, soilElem, normal); });
}

// Uses the plain drawing, not the builder adapter: that one needs a non-const view, and a colour
// query draws no line structure.
plot::TColorValue TVisualizationBase::GetStructureColor(const model::TStructure& structure) const {
  return QueryStructureDrawing(
      [&](const TStructureDrawContext& context) { return TStructureDrawing(context).GetStructureColor(structure); });
}

plot::TColorValue TVisualizationBase::GetStructureDrawColor(const model::TStructure& structure) const {
  return QueryStructureDrawing([&](const TStructureDrawContext& context) {
    return TStructureDrawing(context).GetStructureDrawColor(structure);
  });
}

void TVisualizationBase::DrawPointLoads() {
  const TStructureDrawContext context = StructureDrawContext();
  TLoadDrawing(context).DrawPointLoads();
}

void TVisualizationBase::DrawLineLoads() {
  const TStructureDrawContext context = StructureDrawContext();
  TLoadDrawing(context).DrawLineLoads();
}

void TVisualizationBase::DrawDistributedLoads() {
  const TStructureDrawContext context = StructureDrawContext();
  TLoadDrawing(context).DrawDistributedLoads();
}

void TVisualizationBase::DrawPrescribedDisplacements() {
  const TStructureDrawContext context = StructureDrawContext();
  TLoadDrawing(context).DrawPrescribedDisplacements();
}

void TVisualizationBase::DrawReactionForces() {
  const TStructureDrawContext context = StructureDrawContext();
  TLoadDrawing(context).DrawReactionForces();
}

void TVisualizationBase::DrawWaterLoads() {
  const TStructureDrawContext context = StructureDrawContext();
  TLoadDrawing(context).DrawWaterLoads();
}

// Goes through QueryStructureDrawing, so it also answers before there is plot data, unlike the
// load drawing calls above, which throw then.
double TVisualizationBase::GetScaledMagnitude(double value, model::TMagnitudeType magnitudeType,
                                              model::TScaleGroup group) const {
  return QueryStructureDrawing([&](const TStructureDrawContext& context) {
    return TLoadDrawing(context).GetScaledMagnitude(value, magnitudeType, group);
  });
}

geometry::TVrkPointRec TVisualizationBase::ScaleLoadVector(const geometry::TVrkPointRec& vector,
                                                           model::TMagnitudeType magnitudeType,
                                                           model::TScaleGroup group) const {
  return QueryStructureDrawing([&](const TStructureDrawContext& context) {
    return TLoadDrawing(context).ScaleLoadVector(vector, magnitudeType, group);
  });
}

}  // namespace vrk::visualization
