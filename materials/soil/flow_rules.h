#pragma once
// The groundwater-flow rules of the soil-model strategies: which flow
// inputs are shown for the chosen data set, the values a data set and soil
// type give (van Genuchten parameters, saturations, permeabilities), the
// grain fractions and their balance, and the two codes that store the
// choices. They run on the material through ISoilRuleHost inside its
// update cycle; soil types are looked up in "triangle".

#include "materials/soil/flow_data_sets.h"
#include "materials/soil/flow_triangle.h"
#include "materials/soil/soil_rule_host.h"

namespace vrk::materials {

// Undrained (C) and non-porous materials have no pore water: the saturated
// weight equals the unsaturated one and the permeabilities are 0.
void ApplyDrainageRestrictions(ISoilRuleHost& host);

class TFlowRules {
 public:
  TFlowRules(ISoilRuleHost& host, const TFlowTriangle& triangle) : FHost(host), FTriangle(triangle) {}

  // The flow rules of one update with trigger "trigger". Raises
  // EMaterialError "Unexpected Flow dataset!" for a data set outside the
  // five.
  void UpdateFlowParameters(TMatPropKind trigger);

  TFlowSelection Selection() const;
  void EncodeFlowDataModel(TFlowDataSet dataSet);
  void DecodeFlowDataModel(int code);
  void DecodeHydraulicModel(int code);
  void ReapplyFlowDataSet();
  void ApplyFlowDataSet(bool userDefined);
  void DetectFlowDefaults();
  void UpdateFlowVisibility();
  void BalanceGrainFractions(TMatPropKind trigger);
  bool UpdateSoilTypeFromFractions(double clay, double silt);
  void PermeabilityFromGrainSize();

 private:
  void SetFlowParameterShown(TMatPropKind kind, bool shown);
  void ShowGrainFractions(bool shown);
  void ShowUserFlowParameters(bool shown);
  void SetHydraulicModelFromFlowModel();
  void SetHydraulicModelFromUserFlowModel();
  void DisableGrainSizeDerivation();
  void WriteFractions(const TGrainFractions& fractions);
  void SetStandardGrainFractions();
  void SetUsdaGrainFractions();
  void SetStaringGrainFractions();
  void ApplyDataSet(TFlowDataSet dataSet, bool applyValues);
  void SetPermeabilities(double valueSI);
  TFlowDataSet DataSet() const { return static_cast<TFlowDataSet>(FHost.GetChoice(ppDataSetFlow)); }

  ISoilRuleHost& FHost;
  const TFlowTriangle& FTriangle;
};

}  // namespace vrk::materials
