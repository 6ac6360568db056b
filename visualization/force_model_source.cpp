/*
 * Answers the queries of the force builders by passing them on to the borrowed data model,
 * material list and result filter. Results and material values are fetched anew on each call.
 * Fixities are instead copied into one hash set per list and reused until the step or phase
 * changes, which makes the repeated node lookups cheap.
 */
#include "visualization/force_model_source.h"

#include "materials/base/material_queries.h"

namespace vrk::visualization {

namespace {

// The data model's queries take mutable entities but only read them.
template <class T>
T* Writable(const T& entity) {
  // Removing const is well defined only while nothing writes through the pointer to an object
  // created const, so a query that modifies its argument must not be called this way.
  return const_cast<T*>(&entity);
}

}  // namespace

TDataModelForceModel::TDataModelForceModel(results::TDataModel& dataModel, const materials::TVrkMaterialList* materials)
    : FDataModel(dataModel),
      FMaterials(materials != nullptr ? *materials : dataModel.MaterialList()),
      FResultFilter(std::make_unique<results::TResultFilter>(dataModel)) {}

TDataModelForceModel::~TDataModelForceModel() = default;

bool TDataModelForceModel::IsFullyCoupled() const { return FDataModel.CalcInfo().IsFullyCoupled(); }

void TDataModelForceModel::GatherFixities() const {
  // Both numbers must match for the sets to be reused: going from phase 1, step 5 to phase 2, step
  // 5 gathers again.
  if (FFixedStep == FDataModel.Step() && FFixedPhase == FDataModel.Phase()) return;
  // This order must follow the values of TFixity, because IsFixed uses the enumerator as the index
  // into FFixed.
  const std::vector<std::int32_t>* lists[4] = {&FDataModel.FixationsX(), &FDataModel.FixationsY(),
                                               &FDataModel.FixationsZ(), &FDataModel.RotFix()};
  for (int i = 0; i < 4; ++i) FFixed[i] = {lists[i]->begin(), lists[i]->end()};
  // Recorded only after the copying, so an exception there leaves the old key in place and the
  // next query gathers again.
  FFixedStep = FDataModel.Step();
  FFixedPhase = FDataModel.Phase();
}

bool TDataModelForceModel::IsFixed(TFixity fixity, std::int32_t nodeID) const {
  GatherFixities();
  return FFixed[static_cast<int>(fixity)].contains(nodeID);
}

double TDataModelForceModel::GetSoilNodeContourTypeData(model::TContourType contourType,
                                                        const model::TSoilElem& soilElem, const model::TNode& node) {
  return FDataModel.GetSoilNodeContourTypeData(contourType, Writable(soilElem), Writable(node), 0, 0.0, false);
}

double TDataModelForceModel::GetStructureNodeContourTypeData(model::TContourType contourType,
                                                             const model::TStructure& structure,
                                                             const model::TNode& node) {
  return FDataModel.GetStructureNodeContourTypeData(contourType, Writable(structure), Writable(node),
                                                    results::stNoSmoothing, true);
}

geometry::TVrkPointRec TDataModelForceModel::GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                                               const model::TStructure& structure,
                                                                               const model::TNode& node) {
  return FDataModel.GetStructureNodeContourTypeVector(contourType, Writable(structure), Writable(node), false);
}

bool TDataModelForceModel::IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) {
  return FResultFilter->IsResultFiltered(contourType, soilElem);
}

TSoilUnitWeights TDataModelForceModel::SoilUnitWeights(const model::TSoilElem& soilElem) {
  // Soil materials are found by number alone, whereas the structure lookup below also needs the
  // structure type.
  const materials::TVrkMaterial* material = materials::GetSoilMaterialByNumber(FMaterials, soilElem.MaterialID());
  return {materials::MaterialGammaSat(material), materials::MaterialGammaUnsat(material)};
}

TStructureWeights TDataModelForceModel::StructureWeights(const model::TStructure& structure) {
  const materials::TVrkMaterial* material =
      materials::GetStructureMaterialByNumber(FMaterials, structure.StructureType(), structure.MaterialID());
  // Filled by position, so the order here must stay that of the fields of TStructureWeights.
  return {materials::MaterialWeight(material), materials::MaterialD(material), materials::MaterialA(material),
          materials::MaterialGamma07(material)};
}

}  // namespace vrk::visualization
