// The data model's result facade: every query forwards to the result store,
// adding the calculated results (user formulas over other quantities) and
// the location of global positions in the mesh and on structures.
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "results/datamodel/data_model.h"
#include "results/no_value.h"
#include "runtime/errors.h"

namespace vrk::results {

using namespace vrk::model;

namespace {

constexpr int kMaxFormulaVariables = 26;

// The calculated results being evaluated on this thread, innermost last: a
// result that reaches one of them again through its variables is a cycle.
thread_local std::vector<std::int32_t> tEvaluating;

class TEvaluationGuard {
 public:
  explicit TEvaluationGuard(std::int32_t index) { tEvaluating.push_back(index); }
  ~TEvaluationGuard() { tEvaluating.pop_back(); }
  TEvaluationGuard(const TEvaluationGuard&) = delete;
  TEvaluationGuard& operator=(const TEvaluationGuard&) = delete;
};

bool IsBeingEvaluated(std::int32_t index) {
  return std::find(tEvaluating.begin(), tEvaluating.end(), index) != tEvaluating.end();
}

geometry::TVrkPointRec Normalised(const geometry::TVrkPointRec& v) {
  const double length = std::sqrt(geometry::TVrkPointRec::Dot(v, v));
  if (length == 0) return v;
  return {v.X / length, v.Y / length, v.Z / length};
}

}  // namespace

// ---- scalar queries ----

double TDataModel::GetSoilContourTypeData(TContourType contourType, TSoilElem* soilElem) {
  return FResultData->GetScalarData(contourType, soilElem);
}

double TDataModel::GetSoilNodeContourTypeData(TContourType contourType, TSoilElem* soilElem, TNode* node,
                                              std::int32_t paramIndex, double noStateParameterDefaultResult,
                                              bool smoothedData) {
  if (contourType == ctCalcParameter)
    return CalculateNodeContourTypeData(paramIndex, soilElem, node, noStateParameterDefaultResult, smoothedData);
  return FResultData->GetScalarData(contourType, soilElem, node, paramIndex, noStateParameterDefaultResult,
                                    smoothedData);
}

double TDataModel::GetSoilStressPointContourTypeData(TContourType contourType, TSoilElem* soilElem,
                                                     TStressPoint* stressPoint, std::int32_t paramIndex,
                                                     double noStateParameterDefaultResult) {
  if (contourType == ctCalcParameter)
    return CalculateSoilStressPointContourTypeData(paramIndex, soilElem, stressPoint, noStateParameterDefaultResult);
  return FResultData->GetScalarData(contourType, soilElem, stressPoint, paramIndex, noStateParameterDefaultResult);
}

double TDataModel::GetSoilMaterialPointContourTypeData(TContourType contourType, TMaterialPoint materialPoint,
                                                       std::int32_t paramIndex, double noStateParameterDefaultResult) {
  if (contourType == ctCalcParameter) return 0;
  return FResultData->GetScalarData(contourType, materialPoint, paramIndex, noStateParameterDefaultResult);
}

double TDataModel::GetSoilPointContourTypeData(TContourType contourType, TSoilElem* soilElem,
                                               const TNodeStressPoint& point, std::int32_t paramIndex,
                                               double noStateParameterDefaultResult, bool smoothedData) {
  if (point.Node != nullptr)
    return GetSoilNodeContourTypeData(contourType, soilElem, point.Node, paramIndex, noStateParameterDefaultResult,
                                      smoothedData);
  if (point.StressPoint != nullptr)
    return GetSoilStressPointContourTypeData(contourType, soilElem, point.StressPoint, paramIndex,
                                             noStateParameterDefaultResult);
  throw runtime::ERuntimeError("Invalid TNodeStressPoint instance.");
}

double TDataModel::GetSoilContourTypeDataAt(TContourType contourType, TSoilElem* soilElem, double xi, double eta,
                                            double zeta, std::int32_t paramIndex, double noStateParameterDefaultResult,
                                            bool smoothedData) {
  return FResultData->GetScalarData(contourType, soilElem, xi, eta, zeta, paramIndex, noStateParameterDefaultResult,
                                    smoothedData);
}

double TDataModel::GetContourTypeDataAtPosition(TContourType contourType, const geometry::TVrkPointRec& pos,
                                                std::int32_t paramIndex, double noStateParameterDefaultResult,
                                                bool smoothedData, const geometry::TVrkPointRec& offset,
                                                bool useUpdatedMesh) {
  TSoilElem* element = nullptr;
  if (!FindSoilElementAt(pos, element, useUpdatedMesh)) return kNaN;
  double xi = 0, eta = 0, zeta = 0;
  if (!element->GetPointFactors(pos, xi, eta, zeta, false, useUpdatedMesh)) return kNaN;
  const int small = (xi < 0.001) + (eta < 0.001) + (zeta < 0.001);
  if (small >= 2 || xi + eta + zeta > 0.999) {
    // On a corner or an edge the element is a matter of chance; the offset
    // says from which side the caller looks. The value is still the one at
    // the position itself: the shifted point only picks the element (taking
    // the local coordinates of the shifted point would read the field a
    // little beside the position asked for).
    const geometry::TVrkPointRec shifted = pos + offset;
    TSoilElem* other = nullptr;
    if (FindSoilElementAt(shifted, other, useUpdatedMesh)) {
      if (!other->GetPointFactors(pos, xi, eta, zeta, true, useUpdatedMesh)) return kNaN;
      element = other;
    }
  }
  return GetSoilContourTypeDataAt(contourType, element, xi, eta, zeta, paramIndex, noStateParameterDefaultResult,
                                  smoothedData);
}

double TDataModel::GetStructureContourTypeData(TContourType contourType, TStructure* structure) {
  return FResultData->GetScalarData(contourType, structure);
}

double TDataModel::GetStructureContourTypeDataAt(TContourType contourType, TStructure* structure, double xi, double eta,
                                                 double zeta, TSmoothingType smoothingType) {
  return FResultData->GetScalarData(contourType, structure, xi, eta, zeta, smoothingType);
}

double TDataModel::GetStructureContourTypeDataAtPosition(TContourType contourType, TStructureType structureType,
                                                         const geometry::TVrkPointRec& pos,
                                                         TSmoothingType smoothingType,
                                                         const geometry::TVrkPointRec& direction) {
  struct TCandidate {
    TStructure* Structure;
    double Xi, Eta, Zeta;
  };
  std::vector<TCandidate> candidates;
  for (TStructure* structure : GetStructureTypeList(structureType)) {
    if (!structure->Enabled()) continue;
    TCandidate c{structure, 0, 0, 0};
    if (structure->GetPointFactors(pos, c.Xi, c.Eta, c.Zeta)) candidates.push_back(c);
  }
  if (candidates.empty()) return kNaN;
  const geometry::TVrkPointRec unit = Normalised(direction);
  auto facing = [&](const TCandidate& c) {
    return geometry::TVrkPointRec::Dot(unit, c.Structure->GetNormalAt(c.Xi, c.Eta, c.Zeta));
  };
  auto valueOf = [&](const TCandidate& c) {
    return GetStructureContourTypeDataAt(contourType, c.Structure, c.Xi, c.Eta, c.Zeta, smoothingType);
  };
  if (candidates.size() == 1) {
    if (facing(candidates[0]) > 1e-12) return kNaN;
    return valueOf(candidates[0]);
  }
  if (structureType == fsInterface) {
    double best = 0;
    const TCandidate* chosen = nullptr;
    for (const TCandidate& c : candidates) {
      const double d = facing(c);
      if (!(d > best + 1e-12)) {
        chosen = &c;
        best = d;
      }
    }
    return chosen == nullptr ? kNaN : valueOf(*chosen);
  }
  const geometry::TVrkPointRec ahead = pos + direction;
  for (const TCandidate& c : candidates) {
    TCandidate there{c.Structure, 0, 0, 0};
    if (c.Structure->GetPointFactors(ahead, there.Xi, there.Eta, there.Zeta)) return valueOf(there);
  }
  return valueOf(candidates[0]);
}

double TDataModel::GetStructureNodeContourTypeData(TContourType contourType, TStructure* structure, TNode* node,
                                                   TSmoothingType smoothingType, bool nanOnFailure) {
  if (!nanOnFailure) return FResultData->GetScalarData(contourType, structure, node, smoothingType);
  bool failed = false;
  const double value = FResultData->GetScalarData(contourType, structure, node, smoothingType, &failed);
  return failed ? kNaN : value;
}

double TDataModel::GetStructureStressPointContourTypeData(TContourType contourType, TStructure* structure,
                                                          TStressPoint* stressPoint) {
  return FResultData->GetScalarData(contourType, structure, stressPoint);
}

double TDataModel::GetStructurePointContourTypeData(TContourType contourType, TStructure* structure,
                                                    const TNodeStressPoint& point, TSmoothingType smoothingType) {
  if (point.Node != nullptr)
    return GetStructureNodeContourTypeData(contourType, structure, point.Node, smoothingType, false);
  if (point.StressPoint != nullptr)
    return GetStructureStressPointContourTypeData(contourType, structure, point.StressPoint);
  throw runtime::ERuntimeError("Invalid TNodeStressPoint instance.");
}

// ---- vectors ----

geometry::TVrkPointRec TDataModel::GetSoilNodeContourTypeVector(TContourType contourType, TSoilElem* soilElem,
                                                                TNode* node, std::int32_t paramIndex,
                                                                double noStateParameterDefaultResult,
                                                                bool smoothedData) {
  return FResultData->GetSoilNodeContourTypeVector(contourType, soilElem, node, paramIndex,
                                                   noStateParameterDefaultResult, smoothedData);
}

geometry::TVrkPointRec TDataModel::GetSoilStressPointContourTypeVector(TContourType contourType, TSoilElem* soilElem,
                                                                       TStressPoint* stressPoint,
                                                                       std::int32_t paramIndex,
                                                                       double noStateParameterDefaultResult) {
  return FResultData->GetSoilStressPointContourTypeVector(contourType, soilElem, stressPoint, paramIndex,
                                                          noStateParameterDefaultResult);
}

geometry::TVrkPointRec TDataModel::GetSoilMaterialPointContourTypeVector(TContourType contourType,
                                                                         TMaterialPoint materialPoint,
                                                                         double noStateParameterDefaultResult) {
  return FResultData->GetSoilMaterialPointContourTypeVector(contourType, materialPoint, noStateParameterDefaultResult);
}

TTensor TDataModel::GetSoilStressPointContourTypeTensor(TContourType contourType, TSoilElem* soilElem,
                                                        TStressPoint* stressPoint, std::int32_t paramIndex,
                                                        double noStateParameterDefaultResult) {
  return FResultData->GetSoilStressPointContourTypeTensor(contourType, soilElem, stressPoint, paramIndex,
                                                          noStateParameterDefaultResult);
}

geometry::TVrkPointRec TDataModel::GetStructureNodeContourTypeVector(TContourType contourType, TStructure* structure,
                                                                     TNode* node, bool smoothed) {
  return FResultData->GetStructureNodeContourTypeVector(contourType, structure, node, smoothed);
}

// ---- calculated results ----

double TDataModel::EvaluateCalculatedResult(std::int32_t index,
                                            const std::function<double(const files::TExtendedContourType&)>& value) {
  if (index < 0 || index >= FCalculatedResults.Count()) return kNaN;
  // A result that reaches itself would otherwise recurse without end.
  if (IsBeingEvaluated(index)) return kNaN;
  const TEvaluationGuard guard(index);
  const files::TCalculatedResult& result = FCalculatedResults[index];
  const int count = result.Variables.Count();
  if (count > kMaxFormulaVariables)
    throw runtime::ERuntimeError("calculated result " + std::to_string(index + 1) + " (\"" + result.Description +
                                 "\") has " + std::to_string(count) + " variables, at most " +
                                 std::to_string(kMaxFormulaVariables) + " (A to Z) can be named");
  std::vector<double> values(static_cast<std::size_t>(count));
  try {
    mu::Parser parser;
    for (int i = 0; i < count; ++i)
      parser.DefineVar(std::string(1, static_cast<char>('A' + i)), &values[static_cast<std::size_t>(i)]);
    parser.SetExpr(result.Formula);
    for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = value(result.Variables[i]);
    return parser.Eval();
  } catch (const mu::Parser::exception_type&) {
    return kNaN;
  }
}

double TDataModel::CalculateNodeContourTypeData(std::int32_t calcParameterIndex, TSoilElem* soilElem, TNode* node,
                                                double noStateParameterDefaultResult, bool smoothedData) {
  return EvaluateCalculatedResult(calcParameterIndex, [&](const files::TExtendedContourType& variable) {
    return GetSoilNodeContourTypeData(variable.ContourType, soilElem, node, variable.ParamIndex,
                                      noStateParameterDefaultResult, smoothedData);
  });
}

double TDataModel::CalculateSoilStressPointContourTypeData(std::int32_t calcParameterIndex, TSoilElem* soilElem,
                                                           TStressPoint* stressPoint,
                                                           double noStateParameterDefaultResult) {
  return EvaluateCalculatedResult(calcParameterIndex, [&](const files::TExtendedContourType& variable) {
    return GetSoilStressPointContourTypeData(variable.ContourType, soilElem, stressPoint, variable.ParamIndex,
                                             noStateParameterDefaultResult);
  });
}

void TDataModel::AppendCalcContourTypes(std::int32_t index, std::vector<std::int32_t>& path,
                                        TContourTypeArray& result) const {
  if (index < 0 || index >= FCalculatedResults.Count()) return;
  if (std::find(path.begin(), path.end(), index) != path.end()) return;
  path.push_back(index);
  const files::TCalculatedResult& calculated = FCalculatedResults[index];
  for (int i = 0; i < calculated.Variables.Count(); ++i) {
    const files::TExtendedContourType& variable = calculated.Variables[i];
    if (variable.ContourType == ctCalcParameter)
      AppendCalcContourTypes(variable.ParamIndex, path, result);
    else
      result.push_back(variable.ContourType);
  }
  path.pop_back();
}

TContourTypeArray TDataModel::GetCalcContourTypes(std::int32_t index) const {
  TContourTypeArray result;
  std::vector<std::int32_t> path;
  AppendCalcContourTypes(index, path, result);
  return result;
}

TContourTypeArray TDataModel::GetAllCalcContourTypes() const {
  TContourTypeArray all;
  for (int i = 0; i < FCalculatedResults.Count(); ++i) {
    const TContourTypeArray one = GetCalcContourTypes(i);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

}  // namespace vrk::results
