#pragma once
// TVisualizationStructureDrawModel: the model side of structure, load and
// connection drawing for a result builder. Drawn positions, visibility,
// element sides, safety participation, the connectivity-plot test, the
// mesh diagonal and the batched records come from the builder; the
// structure results and lists that the builder's model does not hold come
// from an IStructureResultModel implemented above this library. Both must
// outlive the adapter.

#include "visualization/structure_draw_context.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

class IStructureResultModel {
 public:
  virtual ~IStructureResultModel() = default;
  virtual const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) const = 0;
  virtual geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                                   const model::TStructure& structure,
                                                                   const model::TNode& node) const = 0;
  virtual double GetStructureNodeScalar(model::TContourType contourType, const model::TStructure& structure,
                                        const model::TNode& node) const = 0;
  virtual const model::TMagnitudeExtents& MagnitudeExtents() const = 0;
  virtual model::TCallType CallType() const = 0;
  virtual bool IsNodeVisible(const model::TNode& node) const = 0;
  virtual bool ReactionForcesVisible() const = 0;
  virtual std::optional<plot::TColorValue> GetStructureMaterialColor(const model::TStructure& structure) const = 0;
};

class TVisualizationStructureDrawModel : public IStructureDrawModel {
 public:
  TVisualizationStructureDrawModel(TVisualizationBase& visualization, const IStructureResultModel& results)
      : FVisualization(visualization), FResults(results) {}

  const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) const override {
    return FResults.GetStructureTypeList(structureType);
  }
  geometry::TVrkPointRec GetStructureNodePosition(const model::TStructure& structure, const model::TNode& node,
                                                  bool useConnectivityOffset) const override {
    return FVisualization.GetStructureNodePosition(structure, node, useConnectivityOffset);
  }
  geometry::TVrkPointRec GetSoilNodePosition(const model::TSoilElem* soilElem, const model::TNode& node,
                                             bool useConnectivityOffset) const override {
    return FVisualization.GetSoilNodePosition(soilElem, node, useConnectivityOffset);
  }
  geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                           const model::TStructure& structure,
                                                           const model::TNode& node) const override {
    return FResults.GetStructureNodeContourTypeVector(contourType, structure, node);
  }
  double GetStructureNodeScalar(model::TContourType contourType, const model::TStructure& structure,
                                const model::TNode& node) const override {
    return FResults.GetStructureNodeScalar(contourType, structure, node);
  }
  const model::TMagnitudeExtents& MagnitudeExtents() const override { return FResults.MagnitudeExtents(); }
  double MeshDiag() const override { return FVisualization.DataModel().MeshDiag(); }
  model::TCallType CallType() const override { return FResults.CallType(); }
  bool IsConnectivityPlot() const override { return FVisualization.DisplayManager().IsConnectivityPlot(); }
  bool IsVisible(const model::TStructure& structure) const override {
    return FVisualization.GetStructureVisibility(&structure);
  }
  bool IsVisible(const model::TNode& node) const override { return FResults.IsNodeVisible(node); }
  bool ReactionForcesVisible() const override { return FResults.ReactionForcesVisible(); }
  bool IsHiddenSafetyStructure(const model::TStructure& structure) const override {
    return FVisualization.IsHiddenSafetyStructure(structure);
  }
  const model::T3DElemSide* GetDummyStructureSide(const model::TStructure& structure) const override {
    return FVisualization.GetDummyStructureSide(structure);
  }
  std::optional<plot::TColorValue> GetStructureMaterialColor(const model::TStructure& structure) const override {
    return FResults.GetStructureMaterialColor(structure);
  }
  plot::TPlotRecTris* StructRecTris(model::TStructureType structureType) const override {
    return FVisualization.StructRecTris(structureType);
  }
  plot::TPlotRecLinePieces* StructRecLines(model::TStructureType structureType) const override {
    return FVisualization.StructRecLines(structureType);
  }

 private:
  TVisualizationBase& FVisualization;
  const IStructureResultModel& FResults;
};

}  // namespace vrk::visualization
