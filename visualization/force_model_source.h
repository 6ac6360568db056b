#pragma once
// TDataModelForceModel: what the free-body force builders read
// (IForceModel), answered by an opened project's data model at its current
// step: its mesh, structures and soil-structure link, its fixities (looked
// up in sets gathered again after a change of step), the unit weights of
// the soil and structure materials of a material list, and the element-wise
// nodal soil results, structure results and result filter of the model.
//
// The data model and the material list are borrowed and must outlive this
// object. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "materials/base/material_list.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_filter.h"
#include "visualization/visualization_sources.h"

namespace vrk::visualization {

class TDataModelForceModel : public IForceModel {
 public:
  // "materials": the list the project's materials were read into; null
  // takes the data model's own list.
  explicit TDataModelForceModel(results::TDataModel& dataModel, const materials::TVrkMaterialList* materials = nullptr);
  ~TDataModelForceModel() override;

  bool Is3D() const override { return FDataModel.Is3D(); }
  bool IsAxisymmetric() const override { return FDataModel.IsAxisymmetric(); }
  bool IsFullyCoupled() const override;
  const model::TSoilElemList& SoilElements() override { return FDataModel.SoilElementList(); }
  const model::TStructureList& StructureList() override { return FDataModel.StructureList(); }
  const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) override {
    return FDataModel.GetStructureTypeList(structureType);
  }
  const model::TSoilStructureLink& SoilStructureLink() override { return FDataModel.SoilStructureLink(); }
  bool IsFixed(TFixity fixity, std::int32_t nodeID) const override;
  double MeshDiag() const override { return FDataModel.MeshDiag(); }
  const geometry::TBox& GeometryBounds() const override { return FDataModel.GeometryBounds(); }
  double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                    const model::TNode& node) override;
  double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                         const model::TNode& node) override;
  geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                           const model::TStructure& structure,
                                                           const model::TNode& node) override;
  bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) override;
  TSoilUnitWeights SoilUnitWeights(const model::TSoilElem& soilElem) override;
  TStructureWeights StructureWeights(const model::TStructure& structure) override;

 private:
  void GatherFixities() const;

  results::TDataModel& FDataModel;
  const materials::TVrkMaterialList& FMaterials;
  std::unique_ptr<results::TResultFilter> FResultFilter;
  mutable std::unordered_set<std::int32_t> FFixed[4];
  // The step the fixities were gathered for; -2: not gathered yet.
  mutable std::int32_t FFixedStep = -2;
  mutable std::int32_t FFixedPhase = -2;
};

}  // namespace vrk::visualization
