#pragma once
// TModel3DResults: the soil elements, clusters, results, side structures and
// node lists of an opened 3D project for TVisualizationModel3D, answered by
// the project's data model (its result facade, soil hashes, soil-structure
// links and a result filter of the model's default settings). The data
// model is borrowed and must outlive this object. The node lists are
// gathered on first use and again after the model changed step or phase.
//
// The value queries go through the model's result store, which answers
// from several threads once the groups are loaded; the builder prepares its
// groups before it asks.

#include <cstdint>
#include <memory>

#include "results/datamodel/data_model.h"
#include "results/store/result_filter.h"
#include "visualization/model_3d_results.h"

namespace vrk::visualization {

// The range queries of the builder answered by the loaded step's own range
// queries (results::TStepRangeQueries): the same values the builder's own
// search reads, kept per step. Quantities that depend on the view's state
// parameter are not covered.
class TStepRangeLibrary : public IResultRangeLibrary {
 public:
  explicit TStepRangeLibrary(results::TDataModel& dataModel) : FDataModel(dataModel) {}
  bool GetResultIndex(model::TContourType contourType, int dataSize, TRangeResultKind kind,
                      std::uint32_t& index) override;
  TRangeAnswer GetNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> nodeIds) override;
  TRangeAnswer GetElementNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> elementIds,
                                     std::span<const std::uint32_t> nodeCounts) override;
  TRangeAnswer GetStressPointsMinMax(std::uint32_t resultIndex, std::uint32_t stressPointsPerElement,
                                     std::span<const std::uint32_t> elementIds) override;
  TRangeAnswer GetMaterialPointsMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> clusterIds) override;
  bool Covers(model::TContourType contourType) override;

 private:
  results::TDataModel& FDataModel;
};

class TModel3DResults : public IModel3DResults {
 public:
  explicit TModel3DResults(results::TDataModel& dataModel);
  ~TModel3DResults() override;

  const model::TSoilElemList& SoilElements() override;
  const model::TClusterList& Clusters() override;
  double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                    const model::TNode& node, std::int32_t stateParameterIndex, double defaultValue,
                                    bool useSmoothing) override;
  double GetSoilContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem) override;
  double GetSoilStressPointContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                           const model::TStressPoint& stressPoint, std::int32_t stateParameterIndex,
                                           double defaultValue) override;
  geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                             const model::TSoilElem& soilElem,
                                                             const model::TStressPoint& stressPoint,
                                                             std::int32_t stateParameterIndex,
                                                             double defaultValue) override;
  // Unsmoothed, without an element: the model's node query with none.
  double GetNodeContourTypeData(model::TContourType contourType, const model::TNode& node) override;
  geometry::TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType contourType,
                                                      const model::TNode& node) override;
  // NaN where the structure node has no value (no error raised).
  double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                         const model::TNode& node, std::int32_t smoothingType) override;
  double GetStructureStressPointContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                const model::TStressPoint& stressPoint) override;
  model::TSoilElem* FindSoilElementAt(const geometry::TVrkPointRec& point, const TSelectSoilElem& select) override;
  double GetSoilContourTypeDataAt(model::TContourType contourType, const model::TSoilElem& soilElem, double xi,
                                  double eta, double zeta, std::int32_t stateParameterIndex, double defaultValue,
                                  bool useSmoothing) override;
  bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) override;
  bool IsResultFilteredPerCluster(model::TContourType contourType) override;
  // The interface and the last other structure the model links to the side.
  TSideStructures GetSideStructures(const model::TSoilElem& soilElem, model::TModelComponentType side) override;
  // The fixities, the closed, seepage and head boundaries and the model
  // surface of the mesh.
  const TModel3DNodeLists& NodeLists() override;
  // The loaded step's range queries.
  IResultRangeLibrary* RangeLibrary() override { return &FRangeLibrary; }
  // The model's own count of loaded meshes.
  std::uint64_t MeshVersion() override { return FDataModel.MeshVersion(); }
  // The data model's kept node values.
  results::TNodeValueSource NodeValueSource(model::TContourType contourType, bool useSmoothing) override;

 private:
  void GatherNodeLists();

  results::TDataModel& FDataModel;
  std::unique_ptr<results::TResultFilter> FResultFilter;
  TStepRangeLibrary FRangeLibrary;
  TModel3DNodeLists FNodeLists;
  // What the gathered lists belong to; -1: not gathered yet.
  std::int32_t FListsStep = -1;
  std::int32_t FListsPhase = -1;
};

}  // namespace vrk::visualization
