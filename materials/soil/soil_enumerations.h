#pragma once
// The enumerations of the soil material's choice properties, with the
// display texts the property editors show, in ordinal order. Ordinals are
// stored in material files and in the flow data model code, so they never
// change. The texts are the untranslated originals; callers translate them
// before showing them.

#include <array>
#include <cstdint>
#include <string_view>

namespace vrk::materials {

enum TDrainageSetting : std::uint8_t {
  dsDrained = 0,
  dsUndrainedA = 1,
  dsUndrainedB = 2,
  dsUndrainedC = 3,
  dsNonPorous = 4,
};
inline constexpr int kDrainageSettingCount = 5;
inline constexpr std::array<std::string_view, kDrainageSettingCount> kDrainageSettingTexts = {
    "Drained", "Undrained (A)", "Undrained (B)", "Undrained (C)", "Non-porous"};

// A set of drainage types as a bit mask (bit i for ordinal i).
using TDrainageSettingSet = std::uint8_t;
inline constexpr TDrainageSettingSet DrainageSetOf(TDrainageSetting drainage) {
  return static_cast<TDrainageSettingSet>(1u << drainage);
}
inline constexpr bool DrainageInSet(TDrainageSetting drainage, TDrainageSettingSet set) {
  return (set & DrainageSetOf(drainage)) != 0;
}
inline constexpr TDrainageSettingSet kAllDrainageSettings = 0x1F;

// Stiffness and strength mean effective values (with pore water where the
// type has it) for Drained, Undrained (A) and Undrained (B).
inline constexpr bool IsEffectiveDrainage(TDrainageSetting drainage) {
  return drainage == dsDrained || drainage == dsUndrainedA || drainage == dsUndrainedB;
}
inline constexpr bool IsUndrainedDrainage(TDrainageSetting drainage) {
  return drainage == dsUndrainedA || drainage == dsUndrainedB || drainage == dsUndrainedC;
}

enum TUndrainedBehaviour : std::uint8_t {
  ubStandard = 0,
  ubManualStiffnessDependentKw = 1,
  ubManualConstantKw = 2,
};
inline constexpr std::array<std::string_view, 3> kUndrainedBehaviourTexts = {
    "Standard", "Manual - Stiffness dependent Kw", "Manual - Constant Kw"};

enum TStrengthEnumerationValue : std::uint8_t {
  sevRigid = 0,
  sevManual = 1,
  sevManualWithRsdStrength = 2,
};
inline constexpr std::array<std::string_view, 3> kStrengthTexts = {"Rigid", "Manual",
                                                                   "Manual with residual strength"};

enum TInterfaceStiffnessEnumerationValue : std::uint8_t {
  isevAutomatic = 0,
  isevManual = 1,
};
inline constexpr std::array<std::string_view, 2> kInterfaceStiffnessTexts = {"Standard", "Kn/Ks"};

enum TK0CalculationType : std::uint8_t {
  kctManual = 0,
  kctAutomatic = 1,
  kctUnknown = 2,
};
// "Unknown" is never offered for choice.
inline constexpr std::array<std::string_view, 3> kK0CalculationTypeTexts = {"Manual", "Automatic", "Unknown"};

enum TSolidThermalExpansion : std::uint8_t {
  steLinear = 0,
  steVolumetric = 1,
};
inline constexpr std::array<std::string_view, 2> kSolidThermalExpansionTexts = {"Linear", "Volumetric"};

enum TCrossPermeability : std::uint8_t {
  cpImpermeable = 0,
  cpSemiPermeable = 1,
  cpFullyPermeable = 2,
};
inline constexpr std::array<std::string_view, 3> kCrossPermeabilityTexts = {"Impermeable", "Semi-permeable",
                                                                            "Fully permeable"};

enum TUseDefaultsFlow : std::uint8_t {
  udfNone = 0,
  udfFromDataSet = 1,
  udfFromGrainSizeDistribution = 2,
};
inline constexpr std::array<std::string_view, 3> kUseDefaultsFlowTexts = {"None", "From data set",
                                                                          "From grain size distribution"};

enum TUnfrozenWaterContent : std::uint8_t {
  uwcNone = 0,
  uwcUserDefined = 1,
  uwcFromGrainSizeDistribution = 2,
};
inline constexpr std::array<std::string_view, 3> kUnfrozenWaterContentTexts = {"None", "User defined",
                                                                               "From grain size distribution"};

enum TFlowDataSet : std::uint8_t {
  fdsStandard = 0,
  fdsHypres = 1,
  fdsUsda = 2,
  fdsStaring = 3,
  fdsUserDefined = 4,
};
inline constexpr std::array<std::string_view, 5> kFlowDataSetTexts = {"Standard", "Hypres", "USDA", "Staring",
                                                                      "User-defined"};

enum TFlowModel : std::uint8_t {
  fmVanGenuchten = 0,
  fmApproxVanGenuchten = 1,
};
inline constexpr std::array<std::string_view, 2> kFlowModelTexts = {"Van Genuchten", "Approx. Van Genuchten"};

enum TUDFlowModel : std::uint8_t {
  udfmVanGenuchten = 0,
  udfmLinear = 1,
  udfmSpline = 2,
  udfmSaturated = 3,
};
inline constexpr std::array<std::string_view, 4> kUDFlowModelTexts = {"Van Genuchten", "Linear", "Spline",
                                                                      "Saturated"};

enum TLowerOrUpper : std::uint8_t {
  ipulLower = 0,
  ipulUpper = 1,
};
inline constexpr std::array<std::string_view, 2> kLowerOrUpperTexts = {"Subsoil", "Topsoil"};

enum TM50 : std::uint8_t {
  ipM50Small = 0,
  ipM50Medium = 1,
  ipM50Large = 2,
};
inline constexpr std::array<std::string_view, 3> kM50Texts = {"0 - 50", "50 - 150", "150 - 2000"};

inline constexpr std::array<std::string_view, 6> kFlowSoilTypeTexts = {"Coarse", "Medium", "Medium fine",
                                                                       "Fine",   "Very fine", "Organic"};
inline constexpr std::array<std::string_view, 12> kUsdaSoilTypeTexts = {
    "Sand",      "Loamy sand",      "Sandy loam",      "Loam",       "Silt",       "Silt loam",
    "Sandy clay loam", "Clay loam", "Silty clay loam", "Sandy clay", "Silty clay", "Clay"};

// Staring topsoil classes B1 to B18 (ordinal = class number - 1).
enum TStaringUpperSoilType : std::uint8_t {
  sustSandB1 = 0,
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
  sustPeatB18,
};
// Staring subsoil classes O1 to O18.
enum TStaringLowerSoilType : std::uint8_t {
  slstSandO1 = 0,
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
  slstPeatO18,
};
inline constexpr int kStaringSoilTypeCount = 18;

}  // namespace vrk::materials
