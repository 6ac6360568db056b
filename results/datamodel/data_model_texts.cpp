// Text forms of result values, unit texts, distribution points and the
// names of calculated results.
#include <functional>
#include <string>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

using namespace vrk::model;

namespace {

constexpr std::uint8_t kDistPointNode = 29;
constexpr std::uint8_t kDistPointStressPoint = 30;

std::string ValueText(double value) { return runtime::Format("%g", {value}); }

bool IsPlasticPointHistory(TContourType contourType) {
  return contourType >= ctPlasticPointHistoryMohrCoulomb && contourType <= ctPlasticPointHistoryLiquefaction;
}

// The stress-point texts of the plastic-point kinds; false for others.
bool PlasticPointText(TContourType contourType, const TStressPoint* stressPoint, const std::function<double()>& value,
                      std::string& text) {
  if (contourType == ctPlasticPoint) {
    const std::size_t indicator = stressPoint == nullptr ? 0 : stressPoint->GetIPL();
    const auto& captions = PlasticPointCaptions();
    text = indicator < captions.size() ? captions[indicator] : std::string();
    return true;
  }
  if (IsPlasticPointHistory(contourType)) {
    text = value() > 0 ? "X" : "";
    return true;
  }
  return false;
}

}  // namespace

std::string TDataModel::GetSoilContourTypeText(TContourType contourType, TSoilElem* soilElem) {
  return ValueText(GetSoilContourTypeData(contourType, soilElem));
}

std::string TDataModel::GetSoilNodeContourTypeText(TContourType contourType, TSoilElem* soilElem, TNode* node,
                                                   std::int32_t paramIndex, double noStateParameterDefaultResult,
                                                   bool smoothedData) {
  return ValueText(
      GetSoilNodeContourTypeData(contourType, soilElem, node, paramIndex, noStateParameterDefaultResult, smoothedData));
}

std::string TDataModel::GetSoilStressPointContourTypeText(TContourType contourType, TSoilElem* soilElem,
                                                          TStressPoint* stressPoint, std::int32_t paramIndex,
                                                          double noStateParameterDefaultResult) {
  auto value = [&] {
    return GetSoilStressPointContourTypeData(contourType, soilElem, stressPoint, paramIndex,
                                             noStateParameterDefaultResult);
  };
  std::string text;
  if (PlasticPointText(contourType, stressPoint, value, text)) return text;
  return ValueText(value());
}

std::string TDataModel::GetSoilMaterialPointContourTypeText(TContourType contourType, TMaterialPoint materialPoint,
                                                            std::int32_t paramIndex,
                                                            double noStateParameterDefaultResult) {
  return ValueText(
      GetSoilMaterialPointContourTypeData(contourType, materialPoint, paramIndex, noStateParameterDefaultResult));
}

std::string TDataModel::GetStructureContourTypeText(TContourType contourType, TStructure* structure) {
  return ValueText(GetStructureContourTypeData(contourType, structure));
}

std::string TDataModel::GetStructureNodeContourTypeText(TContourType contourType, TStructure* structure, TNode* node,
                                                        TSmoothingType smoothingType) {
  return ValueText(GetStructureNodeContourTypeData(contourType, structure, node, smoothingType, false));
}

std::string TDataModel::GetStructureStressPointContourTypeText(TContourType contourType, TStructure* structure,
                                                               TStressPoint* stressPoint) {
  auto value = [&] { return GetStructureStressPointContourTypeData(contourType, structure, stressPoint); };
  std::string text;
  if (PlasticPointText(contourType, stressPoint, value, text)) return text;
  return ValueText(value());
}

std::string TDataModel::GetUnit(TContourType contourType) const {
  return FGenInfo->UnitTypeToString(ContourTypeUnitTypes().at(contourType));
}

void TDataModel::GetCalcParameterData(std::int32_t index, std::string& paramName, std::string& paramUnits,
                                      TUnitType& unitType) const {
  paramName.clear();
  paramUnits.clear();
  unitType = utUndefined;
  if (index >= 0 && index < FCalculatedResults.Count()) {
    const files::TCalculatedResult& result = FCalculatedResults[index];
    paramName = result.Description;
    paramUnits = result.Units;
    unitType = TGenInfo::GetUnitTypeFromString(result.Units);
    if (unitType != utUndefined) paramUnits = FGenInfo->UnitTypeToString(unitType);
  }
  if (paramName.empty()) paramName = runtime::TranslateUiText("Calculated result") + " " + std::to_string(index + 1);
}

void TDataModel::FillDistPoint(TDistPoint& distPoint) {
  if (distPoint.PointType == kDistPointNode) {
    const TNode* node = FNodes.Get(distPoint.PointNr);
    if (node == nullptr)
      throw runtime::EIndexOutOfBounds("distribution point names node " + std::to_string(distPoint.PointNr) +
                                       ", the model has " + std::to_string(FNodes.Count()) + " nodes");
    distPoint.Position = node->Coord();
    distPoint.PosDeformed = node->Coord();
    if (FResultData->HasVectorContourType(ctUtot)) {
      const TBufNodeVectorData& displacements = FResultData->GetVectorContourBuffer(ctUtot);
      // The buffer holds the nodes of the step; a node beyond it has none.
      if (3 * static_cast<std::size_t>(node->ID()) + 2 < displacements.NodeBuffer().size())
        distPoint.PosDeformed = distPoint.PosDeformed + displacements.GetVector(node->ID());
    }
  } else if (distPoint.PointType == kDistPointStressPoint) {
    if (const TStressPoint* stressPoint = FSoilSetUp.GetStressPoint(distPoint.PointNr, false)) {
      distPoint.Position = stressPoint->Coord();
      distPoint.PosDeformed = stressPoint->Coord();
    }
  }
}

}  // namespace vrk::results
