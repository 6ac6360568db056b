/*
 * Builds one constant record for each soil model, holding the strategy class, the drainage
 * settings it permits and a factory that makes the strategy for a material. A switch maps the
 * number of a soil model to its record. Registration puts the classes in the object model's class
 * table and then installs two hooks, the record lookup and the user-model lookup, through which
 * other units reach this code. Unregistration clears the hooks and then withdraws the same table.
 */
#include "materials/soil/strategies/soil_strategies.h"

#include "materials/base/material_classes.h"
#include "materials/base/material_queries.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/anisotropic_strategies.h"
#include "materials/soil/strategies/concrete_strategy.h"
#include "materials/soil/strategies/elastic_strategies.h"
#include "materials/soil/strategies/hardening_soil_strategy.h"
#include "materials/soil/strategies/rock_strategies.h"
#include "materials/soil/strategies/soft_soil_strategies.h"
#include "materials/soil/strategies/ubc3d_strategy.h"
#include "materials/soil/strategies/user_defined_strategy.h"
#include "materials/soil/udsm/user_dlls.h"
#include "objectmodel/class_table.h"

namespace vrk::materials {

namespace {

// T is bound at compile time, so the factory lambda needs no captures and each instantiation has
// its own. The record keeps the address of the class object that StaticClass returns, while the
// drainage set is held by value. The factory passes the address of the material to the new
// strategy and hands the strategy to the caller as an owning pointer.
template <class T>
TSoilStrategyClass StrategyClassRecord(TDrainageSettingSet drainages) {
  return {&T::StaticClass(), drainages, [](TMatSoil& soil) -> objectmodel::TVrkOwned<TMatSoilStrategy> {
            return objectmodel::VrkNew<T>(nullptr, &soil);
          }};
}

// Shared by six records: both soft soil models, Modified Cam-Clay, both Sekiguchi-Ohta models and
// UBC3D-QLM. Adding a setting here opens it for all six, so a model that needs its own choice must
// get its own set.
constexpr TDrainageSettingSet kDrainedOrUndrainedA{dsDrained, dsUndrainedA};
constexpr TDrainageSettingSet kHardeningSoilDrainage{dsDrained, dsUndrainedA, dsUndrainedB};

const TSoilStrategyClass kLinearElasticClass =
    StrategyClassRecord<TMatSoilLinearElasticStrategy>({dsDrained, dsUndrainedA, dsUndrainedC, dsNonPorous});
// The one record that lists all five settings used here; linear elastic, just above, differs by
// leaving out dsUndrainedB.
const TSoilStrategyClass kMohrCoulombClass = StrategyClassRecord<TMatSoilMohrCoulombStrategy>(
    {dsDrained, dsUndrainedA, dsUndrainedB, dsUndrainedC, dsNonPorous});
const TSoilStrategyClass kHardeningSoilClass =
    StrategyClassRecord<TMatSoilHardeningSoilStrategy>(kHardeningSoilDrainage);
const TSoilStrategyClass kHardeningSoilSmallStrainClass =
    StrategyClassRecord<TMatSoilHardeningSoilSmallStrainStrategy>(kHardeningSoilDrainage);
const TSoilStrategyClass kSoftSoilClass = StrategyClassRecord<TMatSoilSoftSoilStrategy>(kDrainedOrUndrainedA);
const TSoilStrategyClass kSoftSoilCreepClass = StrategyClassRecord<TMatSoilSoftSoilCreepStrategy>(kDrainedOrUndrainedA);
const TSoilStrategyClass kModifiedCamClayClass =
    StrategyClassRecord<TMatSoilModifiedCamClayStrategy>(kDrainedOrUndrainedA);
const TSoilStrategyClass kSekiguchiOhtaClass = StrategyClassRecord<TMatSoilSekiguchiOhtaStrategy>(kDrainedOrUndrainedA);
const TSoilStrategyClass kSekiguchiOhtaEVPClass =
    StrategyClassRecord<TMatSoilSekiguchiOhtaEVPStrategy>(kDrainedOrUndrainedA);
constexpr TDrainageSettingSet kDrainedOrNonPorous{dsDrained, dsNonPorous};
const TSoilStrategyClass kJointedRockClass = StrategyClassRecord<TMatSoilJointedRockStrategy>(kDrainedOrNonPorous);
const TSoilStrategyClass kHoekBrownClass = StrategyClassRecord<TMatSoilHoekBrownStrategy>(kDrainedOrNonPorous);
const TSoilStrategyClass kConcreteClass = StrategyClassRecord<TMatSoilConcreteStrategy>(kDrainedOrNonPorous);
const TSoilStrategyClass kAnisotropicShearStrengthClass =
    StrategyClassRecord<TMatSoilAnisotropicShearStrengthStrategy>({dsDrained, dsUndrainedC});
// Permits a single setting, so a material with this model has no other drainage to switch to.
const TSoilStrategyClass kUDCAMSimplifiedClass = StrategyClassRecord<TMatSoilUDCAMSimplifiedStrategy>({dsUndrainedC});
const TSoilStrategyClass kUserDefinedClass =
    StrategyClassRecord<TMatSoilUserDefinedStrategy>({dsDrained, dsUndrainedA, dsNonPorous});
const TSoilStrategyClass kUBC3DQLMClass = StrategyClassRecord<TMatSoilUBC3DQLMStrategy>(kDrainedOrUndrainedA);

// Registered by type name in the order the kernel's material dialogs list
// them; the user-defined and NGI-ADP classes are left out of the registry.
const objectmodel::TClassTableEntry kStrategyClasses[] = {
    &TMatSoilLinearElasticStrategy::StaticClass, &TMatSoilMohrCoulombStrategy::StaticClass,
    &TMatSoilHardeningSoilStrategy::StaticClass, &TMatSoilHardeningSoilSmallStrainStrategy::StaticClass,
    &TMatSoilSoftSoilStrategy::StaticClass,      &TMatSoilSoftSoilCreepStrategy::StaticClass,
    &TMatSoilSekiguchiOhtaStrategy::StaticClass, &TMatSoilSekiguchiOhtaEVPStrategy::StaticClass,
    &TMatSoilJointedRockStrategy::StaticClass,   &TMatSoilModifiedCamClayStrategy::StaticClass,
    &TMatSoilHoekBrownStrategy::StaticClass,     &TMatSoilConcreteStrategy::StaticClass,
    &TMatSoilUBC3DQLMStrategy::StaticClass,      &TMatSoilUDCAMSimplifiedStrategy::StaticClass,
};

}  // namespace

// The pointers refer to namespace constants, so the caller must not free them and may keep them.
// The records are not constexpr, so a static initialiser in another unit cannot rely on them being
// filled. A new model needs a record and a case here, and the case must agree with the
// SoilModelValue of its class: 14 leads to the UBC3D-QLM record and that class returns 14.
const TSoilStrategyClass* SoilStrategyClassForValue(int soilModelValue) {
  switch (soilModelValue) {
    case 1: return &kLinearElasticClass;
    case 2: return &kMohrCoulombClass;
    case 3: return &kHardeningSoilClass;
    case 4: return &kHardeningSoilSmallStrainClass;
    case 5: return &kSoftSoilClass;
    case 6: return &kSoftSoilCreepClass;
    case 7: return &kJointedRockClass;
    case 8: return &kModifiedCamClayClass;
    case 9: return &kAnisotropicShearStrengthClass;
    case 10: return &kHoekBrownClass;
    case 11: return &kSekiguchiOhtaClass;
    case 12: return &kSekiguchiOhtaEVPClass;
    case 13: return &kConcreteClass;
    case 14: return &kUBC3DQLMClass;
    case 15: return &kUDCAMSimplifiedClass;
    case 100: return &kUserDefinedClass;
    default: return nullptr;
  }
}

void RegisterSoilStrategies() {
  objectmodel::RegisterClassTable(kStrategyClasses);
  // The user-defined class is absent from the table above and is made known by its role instead.
  RegisterMaterialClass(TMaterialClassRole::mcrSoilUserDefinedStrategy, TMatSoilUserDefinedStrategy::StaticClass());
  SetStrategyClassForSoilModel(SoilStrategyClassForValue);
  // UserDLLs() is called when a model is looked up, not here, so registering does not itself touch
  // the collection of DLLs.
  SetUserModelLookup([](const std::string& libraryName, const std::string& modelName) {
    return UserDLLs().UserModel(libraryName, modelName);
  });
}

// The hooks are cleared before the table is withdrawn, so that the lookup cannot hand out classes
// whose registration has already gone.
void UnregisterSoilStrategies() {
  SetUserModelLookup(nullptr);
  SetStrategyClassForSoilModel(nullptr);
  objectmodel::UnregisterClassTable(kStrategyClasses);
}

}  // namespace vrk::materials
