#pragma once
// The soil classes by grain size from which groundwater-flow parameters can
// be taken: the standard classes (shared with the HYPRES data set) and the
// USDA texture classes. Ordinals are stored in material files.

#include <cstdint>

namespace vrk::materials {

// No grain-size distribution classifies to fstOrganic.
enum TFlowSoilType : std::uint8_t {
  fstCoarse = 0,
  fstMedium = 1,
  fstMediumFine = 2,
  fstFine = 3,
  fstVeryFine = 4,
  fstOrganic = 5,
};
inline constexpr int kFlowSoilTypeCount = 6;

enum TUsdaSoilType : std::uint8_t {
  usdastSand = 0,
  usdastLoamySand = 1,
  usdastSandyLoam = 2,
  usdastLoam = 3,
  usdastSilt = 4,
  usdastSiltyLoam = 5,
  usdastSandyClayeyLoam = 6,
  usdastClayeyLoam = 7,
  usdastSiltyClayeyLoam = 8,
  usdastSandyClay = 9,
  usdastSiltyClay = 10,
  usdastClay = 11,
};
inline constexpr int kUsdaSoilTypeCount = 12;

}  // namespace vrk::materials
