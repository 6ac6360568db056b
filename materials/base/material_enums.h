#pragma once
// The enumeration types of the material layer. Ordinals count from 0 in the
// order given and are what material files and enumeration properties store,
// so the order must never change.

#include <cstdint>
#include <initializer_list>

#include "materials/soil/flow_soil_types.h"
#include "model/definitions/enum_set.h"

namespace vrk::materials {

enum TSkinResistance : std::uint8_t { ipsrLinear, ipsrMultiLinear, ipsrLayerDependent };
enum TLateralResistance : std::uint8_t { iplrUnlimited, iplrLinear, iplrMultiLinear };
enum TElasticitySetting : std::uint8_t {
  esElastic,
  esElastoPlastic,
  esElstPlstcWithResidualStrength,
  esElastoPlasticMK,
  esElastoPlasticNEps,
  esViscoElastic
};
enum TBeamType : std::uint8_t { ptPredefined, ptUserDefined };
enum TPredefinedBeamType : std::uint8_t {
  pptMassiveCircularBeam,
  pptCircularTube,
  pptMassiveSquareBeam,
  pptMassiveRectangularBeam
};
enum TCriticalDirection : std::uint8_t { cdLocalDirection2, cdLocalDirection3 };
enum TStrengthEnumerationValue : std::uint8_t { sevRigid, sevManual, sevManualWithRsdStrength };
enum TInterfaceStiffnessEnumerationValue : std::uint8_t { isevAutomatic, isevManual };
enum TDrainageSetting : std::uint8_t { dsDrained, dsUndrainedA, dsUndrainedB, dsUndrainedC, dsNonPorous };
enum TUndrainedBehaviour : std::uint8_t { ubStandard, ubManualStiffnessDependentKw, ubManualConstantKw };
enum TStrengthFunction : std::uint8_t { tsfCEBFIP, tsfClassJ1, tsfClassJ2, tsfClassJ3 };
enum TK0CalculationType : std::uint8_t { kctManual, kctAutomatic, kctUnknown };
enum TFailureCriterion : std::uint8_t { fcMohrCoulomb, fcMatsuokaNakai };
enum TNumberOfPlanes : std::uint8_t { ipnp1, ipnp2, ipnp3 };
enum TFlowDataSet : std::uint8_t { fdsStandard, fdsHypres, fdsUsda, fdsStaring, fdsUserDefined };
enum TFlowModel : std::uint8_t { fmVanGenuchten, fmApproxVanGenuchten };
enum TUDFlowModel : std::uint8_t { udfmVanGenuchten, udfmLinear, udfmSpline, udfmSaturated };
enum TLowerOrUpper : std::uint8_t { ipulLower, ipulUpper };
enum TM50 : std::uint8_t { ipM50Small, ipM50Medium, ipM50Large };
// TFlowSoilType and TUsdaSoilType: materials/soil/flow_soil_types.h.
enum TStaringUpperSoilType : std::uint8_t {
  sustSandB1,
  sustSandB2,
  sustSandB3,
  sustSandB4,
  sustSandB5,
  sustSandB6,
  sustSandB7,
  sustSandyClayB8,
  sustSandyClayB9,
  sustClayB10,
  sustClayB11,
  sustClayB12,
  sustLoamB13,
  sustLoamB14,
  sustPeatB15,
  sustPeatB16,
  sustPeatB17,
  sustPeatB18
};
enum TStaringLowerSoilType : std::uint8_t {
  slstSandO1,
  slstSandO2,
  slstSandO3,
  slstSandO4,
  slstSandO5,
  slstSandO6,
  slstSandO7,
  slstSandyClayO8,
  slstSandyClayO9,
  slstSandyClayO10,
  slstClayO11,
  slstClayO12,
  slstClayO13,
  slstLoamO14,
  slstLoamO15,
  slstPeatO16,
  slstPeatO17,
  slstPeatO18
};
enum TSolidThermalExpansion : std::uint8_t { steLinear, steVolumetric };
enum TCrossPermeability : std::uint8_t { cpImpermeable, cpSemiPermeable, cpFullyPermeable };
enum TUseDefaultsFlow : std::uint8_t { udfNone, udfFromDataSet, udfFromGrainSizeDistribution };
enum TUnfrozenWaterContent : std::uint8_t { uwcNone, uwcUserDefined, uwcFromGrainSizeDistribution };

// The user numbering of soil models: 1 to 15, 100 for user-defined models,
// 0 for none (see soil_model_names.h).
using TSoilModelEnumerationValue = std::uint8_t;
// Values 0 to 100 fit in 128 bits.
class TSoilModelEnumerationValueSet {
 public:
  constexpr TSoilModelEnumerationValueSet() = default;
  constexpr TSoilModelEnumerationValueSet(std::initializer_list<int> values) {
    for (int value : values) Include(value);
  }
  // Values outside 0 to 127 are never members.
  constexpr void Include(int value) {
    if (value >= 0 && value < 128) FBits[value / 64] |= std::uint64_t{1} << (value % 64);
  }
  constexpr bool Contains(int value) const {
    return value >= 0 && value < 128 && (FBits[value / 64] & (std::uint64_t{1} << (value % 64))) != 0;
  }

 private:
  std::uint64_t FBits[2] = {0, 0};
};
using TDrainageSettingSet = model::TEnumSet<TDrainageSetting, std::uint8_t>;

}  // namespace vrk::materials
