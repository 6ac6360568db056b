/*
 * Answers each drawing query by passing it on to the builder, or to the data model, project,
 * display manager or visibility manager reached through it. Nothing is cached, so an answer
 * follows the builder's state at the time of the call, and the queries need no set order.
 */
#pragma once
// TVisualizationStructureDrawModel: the model side of structure, load and
// connection drawing for a result builder, read entirely from the builder:
// drawn positions, visibility, element sides, safety participation, the
// connectivity-plot test and the batched records from the builder itself;
// structure lists, results, magnitude extents and material colours from its
// data model; the kind of call and the reaction-forces entity from its
// project. The builder must outlive the adapter.

#include "visualization/structure_draw_context.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

class TVisualizationStructureDrawModel : public IStructureDrawModel {
 public:
  // Only binds the reference and calls nothing on the builder; the builder's parts are first
  // reached when a query comes in.
  explicit TVisualizationStructureDrawModel(TVisualizationBase& visualization) : FVisualization(visualization) {}

  const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) const override {
    return FVisualization.DataModel().GetStructureTypeList(structureType);
  }
  // The builder works out the place, so structures drawn through this adapter follow the same
  // displacement and offset as the builder's own positions.
  geometry::TVrkPointRec GetStructureNodePosition(const model::TStructure& structure, const model::TNode& node,
                                                  bool useConnectivityOffset) const override {
    return FVisualization.GetStructureNodePosition(structure, node, useConnectivityOffset);
  }
  geometry::TVrkPointRec GetSoilNodePosition(const model::TSoilElem* soilElem, const model::TNode& node,
                                             bool useConnectivityOffset) const override {
    return FVisualization.GetSoilNodePosition(soilElem, node, useConnectivityOffset);
  }
  // Vectors come from the deformation model inside the data model, while the scalar query below
  // asks the data model itself.
  geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                           const model::TStructure& structure,
                                                           const model::TNode& node) const override {
    return FVisualization.DataModel().DeformationModel().GetStructureNodeContourTypeVector(contourType, structure,
                                                                                           node);
  }
  double GetStructureNodeScalar(model::TContourType contourType, const model::TStructure& structure,
                                const model::TNode& node) const override {
    return FVisualization.DataModel().GetStructureNodeContourTypeData(contourType, structure, node);
  }
  const model::TMagnitudeExtents& MagnitudeExtents() const override {
    return FVisualization.DataModel().MagnitudeExtents();
  }
  double MeshDiag() const override { return FVisualization.DataModel().MeshDiag(); }
  model::TCallType CallType() const override { return FVisualization.ProjectManager().CallType(); }
  // The drawing context carries a display manager of its own; the two agree only when the context
  // is made with this builder's manager.
  bool IsConnectivityPlot() const override { return FVisualization.DisplayManager().IsConnectivityPlot(); }
  // Structures go through the builder's own visibility query, unlike nodes, which are looked up in
  // the visibility manager directly.
  bool IsVisible(const model::TStructure& structure) const override {
    return FVisualization.GetStructureVisibility(&structure);
  }
  // Without a visibility manager every node is shown.
  bool IsVisible(const model::TNode& node) const override {
    const IEntityVisibility* visibility = FVisualization.VisibilityManager();
    return visibility == nullptr || visibility->IsVisible(node);
  }
  bool ReactionForcesVisible() const override {
    const IEntityVisibility* visibility = FVisualization.VisibilityManager();
    // The project must have the entity whatever the manager says. With the entity and no
    // visibility manager the answer is true; without the entity it is false in both cases.
    return FVisualization.ProjectManager().HasReactionForces() &&
           (visibility == nullptr || visibility->AreReactionForcesVisible());
  }
  bool IsHiddenSafetyStructure(const model::TStructure& structure) const override {
    return FVisualization.IsHiddenSafetyStructure(structure);
  }
  // A null result is handed on as it is, so the caller must test it before use.
  const model::T3DElemSide* GetDummyStructureSide(const model::TStructure& structure) const override {
    return FVisualization.GetDummyStructureSide(structure);
  }
  std::optional<plot::TColorValue> GetStructureMaterialColor(const model::TStructure& structure) const override {
    return FVisualization.DataModel().GetStructureMaterialColor(structure);
  }
  // The records come back writable although the method is const, because constness does not reach
  // through the reference member. Drawing can thus append to the builder's batches, after testing
  // for the null that other structure types give.
  plot::TPlotRecTris* StructRecTris(model::TStructureType structureType) const override {
    return FVisualization.StructRecTris(structureType);
  }
  plot::TPlotRecLinePieces* StructRecLines(model::TStructureType structureType) const override {
    return FVisualization.StructRecLines(structureType);
  }

 private:
  // Borrowed, not owned. A reference cannot be bound anew, so an adapter stays with one builder
  // for life and cannot be assigned to; a copy of it serves the same builder.
  TVisualizationBase& FVisualization;
};

}  // namespace vrk::visualization
