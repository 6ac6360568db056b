#pragma once
// TModel2DResults: the soil elements, results and geometry lines of an
// opened 2D project for TVisualizationModel2D, answered by the project's
// data model (its result facade, soil hashes and a result filter of the
// model's default settings). The data model is borrowed and must outlive
// this object. The geometry lines are gathered on first use and gathered
// again after the model changed step or dropped its derived geometry.

#include <cstdint>
#include <memory>

#include "results/datamodel/data_model.h"
#include "results/store/result_filter.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::visualization {

class TModel2DResults : public IModel2DResults {
 public:
  explicit TModel2DResults(results::TDataModel& dataModel);
  ~TModel2DResults() override;

  const model::TSoilElemList& SoilElements() override;
  double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                    const model::TNode& node, std::int32_t stateParameterIndex, double defaultValue,
                                    bool useSmoothing) override;
  // The data model's kept node values.
  results::TNodeValueSource NodeValueSource(model::TContourType contourType, bool useSmoothing) override;
  double GetSoilContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem) override;
  double GetSoilStressPointContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                           const model::TStressPoint& stressPoint, std::int32_t stateParameterIndex,
                                           double defaultValue) override;
  geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                             const model::TSoilElem& soilElem,
                                                             const model::TStressPoint& stressPoint,
                                                             std::int32_t stateParameterIndex,
                                                             double defaultValue) override;
  // NaN where the structure node has no value (no error raised).
  double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                         const model::TNode& node, std::int32_t smoothingType) override;
  double GetStructureStressPointContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                const model::TStressPoint& stressPoint) override;
  const TModel2DLines& Lines() override;
  model::TSoilElem* FindSoilElementAt(const geometry::TVrkPointRec& point, const TSelectSoilElem& select) override;
  double GetSoilContourTypeDataAt(model::TContourType contourType, const model::TSoilElem& soilElem, double xi,
                                  double eta, double zeta, std::int32_t stateParameterIndex, double defaultValue,
                                  bool useSmoothing) override;
  bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) override;
  bool GetIsRodkin() override { return FDataModel.GetIsRodkin(); }

 private:
  void GatherLines();

  results::TDataModel& FDataModel;
  std::unique_ptr<results::TResultFilter> FResultFilter;
  TModel2DLines FLines;
  // What the gathered lines belong to; -1: not gathered yet.
  std::int32_t FLinesStep = -1;
  std::int32_t FLinesPhase = -1;
  int FLinesClears = -1;
};

}  // namespace vrk::visualization
