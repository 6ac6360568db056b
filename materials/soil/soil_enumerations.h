/*
 * Provides compile-time text tables indexed by enumeration ordinal, and two predicates that sort
 * drainage settings into overlapping groups. Table sizes are written out by hand: too many texts
 * fail to compile, but too few leave empty entries at the end. A new enumerator therefore needs
 * its text at the matching position and a larger size.
 */
#pragma once
// The display texts of the soil material's choice properties (the
// enumerations are in materials/base/material_enums.h), in ordinal order,
// and the drainage groups. The texts are the untranslated originals;
// callers translate them before showing them.

#include <array>
#include <cstdint>
#include <string_view>

#include "materials/base/material_enums.h"

namespace vrk::materials {

inline constexpr int kDrainageSettingCount = 5;
inline constexpr std::array<std::string_view, kDrainageSettingCount> kDrainageSettingTexts = {
    "Drained", "Undrained (A)", "Undrained (B)", "Undrained (C)", "Non-porous"};

// Stiffness and strength mean effective values (with pore water where the
// type has it) for Drained, Undrained (A) and Undrained (B).
inline constexpr bool IsEffectiveDrainage(TDrainageSetting drainage) {
  return drainage == dsDrained || drainage == dsUndrainedA || drainage == dsUndrainedB;
}
// The groups overlap: Undrained (A) and (B) satisfy both predicates, Drained only the effective
// one, Undrained (C) only this one, and Non-porous neither.
inline constexpr bool IsUndrainedDrainage(TDrainageSetting drainage) {
  return drainage == dsUndrainedA || drainage == dsUndrainedB || drainage == dsUndrainedC;
}

inline constexpr std::array<std::string_view, 3> kUndrainedBehaviourTexts = {
    "Standard", "Manual - Stiffness dependent Kw", "Manual - Constant Kw"};

inline constexpr std::array<std::string_view, 3> kStrengthTexts = {"Rigid", "Manual", "Manual with residual strength"};

inline constexpr std::array<std::string_view, 2> kInterfaceStiffnessTexts = {"Standard", "Kn/Ks"};

// "Unknown" is never offered for choice.
inline constexpr std::array<std::string_view, 3> kK0CalculationTypeTexts = {"Manual", "Automatic", "Unknown"};

inline constexpr std::array<std::string_view, 2> kSolidThermalExpansionTexts = {"Linear", "Volumetric"};

inline constexpr std::array<std::string_view, 3> kCrossPermeabilityTexts = {"Impermeable", "Semi-permeable",
                                                                            "Fully permeable"};

// Only index 1 differs from kUnfrozenWaterContentTexts, so a mix-up of the two tables is easy to
// miss.
inline constexpr std::array<std::string_view, 3> kUseDefaultsFlowTexts = {"None", "From data set",
                                                                          "From grain size distribution"};

inline constexpr std::array<std::string_view, 3> kUnfrozenWaterContentTexts = {"None", "User defined",
                                                                               "From grain size distribution"};

inline constexpr std::array<std::string_view, 5> kFlowDataSetTexts = {"Standard", "Hypres", "USDA", "Staring",
                                                                      "User-defined"};

inline constexpr std::array<std::string_view, 2> kFlowModelTexts = {"Van Genuchten", "Approx. Van Genuchten"};

// Index 0 reads the same as in kFlowModelTexts, but index 1 is "Linear" here and "Approx. Van
// Genuchten" there, so an ordinal of one list must not be used with the other.
inline constexpr std::array<std::string_view, 4> kUDFlowModelTexts = {"Van Genuchten", "Linear", "Spline", "Saturated"};

inline constexpr std::array<std::string_view, 2> kLowerOrUpperTexts = {"Subsoil", "Topsoil"};

inline constexpr std::array<std::string_view, 3> kM50Texts = {"0 - 50", "50 - 150", "150 - 2000"};

// Follows TFlowSoilType: index 5, "Organic", is fstOrganic, which is never the result of a
// grain-size classification.
inline constexpr std::array<std::string_view, 6> kFlowSoilTypeTexts = {"Coarse", "Medium",    "Medium fine",
                                                                       "Fine",   "Very fine", "Organic"};
// Follows TUsdaSoilType, with slightly different wording: index 6, "Sandy clay loam", is
// usdastSandyClayeyLoam. The size is a literal, so it must be kept equal to kUsdaSoilTypeCount by
// hand.
inline constexpr std::array<std::string_view, 12> kUsdaSoilTypeTexts = {
    "Sand",      "Loamy sand",      "Sandy loam", "Loam",       "Silt", "Silt loam", "Sandy clay loam",
    "Clay loam", "Silty clay loam", "Sandy clay", "Silty clay", "Clay"};

inline constexpr int kStaringSoilTypeCount = 18;

}  // namespace vrk::materials
