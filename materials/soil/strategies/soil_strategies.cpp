#include "materials/soil/strategies/soil_strategies.h"

#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/elastic_strategies.h"
#include "materials/soil/strategies/hardening_soil_strategy.h"
#include "objectmodel/class_table.h"

namespace vrk::materials {

namespace {

template <class T>
TSoilStrategyClass StrategyClassRecord(TDrainageSettingSet drainages) {
  return {&T::StaticClass(), drainages, [](TMatSoil& soil) -> objectmodel::TVrkOwned<TMatSoilStrategy> {
            return objectmodel::VrkNew<T>(nullptr, &soil);
          }};
}

const TSoilStrategyClass& LinearElasticClass() {
  static const TSoilStrategyClass record =
      StrategyClassRecord<TMatSoilLinearElasticStrategy>({dsDrained, dsUndrainedA, dsUndrainedC, dsNonPorous});
  return record;
}

const TSoilStrategyClass& MohrCoulombClass() {
  static const TSoilStrategyClass record = StrategyClassRecord<TMatSoilMohrCoulombStrategy>(
      {dsDrained, dsUndrainedA, dsUndrainedB, dsUndrainedC, dsNonPorous});
  return record;
}

const TSoilStrategyClass& HardeningSoilClass() {
  static const TSoilStrategyClass record =
      StrategyClassRecord<TMatSoilHardeningSoilStrategy>({dsDrained, dsUndrainedA, dsUndrainedB});
  return record;
}

const TSoilStrategyClass& HardeningSoilSmallStrainClass() {
  static const TSoilStrategyClass record =
      StrategyClassRecord<TMatSoilHardeningSoilSmallStrainStrategy>({dsDrained, dsUndrainedA, dsUndrainedB});
  return record;
}

// Registered by type name in the order the kernel's material dialogs list
// them; the user-defined and NGI-ADP classes are left out of the registry.
const objectmodel::TClassTableEntry kStrategyClasses[] = {
    &TMatSoilLinearElasticStrategy::StaticClass,
    &TMatSoilMohrCoulombStrategy::StaticClass,
    &TMatSoilHardeningSoilStrategy::StaticClass,
    &TMatSoilHardeningSoilSmallStrainStrategy::StaticClass,
};

}  // namespace

const TSoilStrategyClass* SoilStrategyClassForValue(int soilModelValue) {
  switch (soilModelValue) {
    case 1:
      return &LinearElasticClass();
    case 2:
      return &MohrCoulombClass();
    case 3:
      return &HardeningSoilClass();
    case 4:
      return &HardeningSoilSmallStrainClass();
    default:
      return nullptr;
  }
}

void RegisterSoilStrategies() {
  objectmodel::RegisterClassTable(kStrategyClasses);
  SetStrategyClassForSoilModel(SoilStrategyClassForValue);
}

void UnregisterSoilStrategies() {
  SetStrategyClassForSoilModel(nullptr);
  objectmodel::UnregisterClassTable(kStrategyClasses);
}

}  // namespace vrk::materials
