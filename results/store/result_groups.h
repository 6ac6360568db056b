#pragma once
// TResultGroup: the numbered groups of stored results that are loaded
// together (ordinals 1 to 39; 0, 7, 9 and 19 are unused), TResultGroupSet, a
// 64-bit set of them, and CreateContourList, which gives the groups that must
// be loaded before a list of quantities can be answered. Derived quantities
// ask for every group they are computed from (strains for their
// displacements, total stresses for effective stresses and pore pressures).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/definitions/contour_type.h"
#include "runtime/errors.h"

namespace vrk::results {

enum TResultGroup : std::uint8_t {
  rgTotalDisplacements = 1,
  rgVelocities = 2,
  rgTotalStrains = 3,
  rgPhaseStrains = 4,
  rgIncrementalStrains = 5,
  rgStresses = 6,
  rgStateParameters = 8,
  rgPhaseDisplacements = 10,
  rgIncrementalDisplacements = 11,
  rgAccelerations = 12,
  rgHeatFlow = 13,
  rgGroundwaterFlow = 14,
  rgSaturation = 15,
  rgTemperature = 16,
  rgEffectiveSaturation = 17,
  rgRelativePermeability = 18,
  rgPreconsolidationStress = 20,
  rgCohesion = 21,
  rgStiffness = 22,
  rgHardeningParameter = 23,
  rgASSGammaP = 24,
  rgASSRKappa = 25,
  rgPhaseActivePorePressure = 26,
  rgSteadyPorePressure = 27,
  rgExcessPorePressure = 28,
  rgFlowEPP = 29,
  rgActualPermeability = 30,
  rgVapourFlux = 31,
  rgSumPhaseDisplacements = 32,
  rgIceSaturation = 33,
  rgInitialPrincipalStress = 34,
  rgPreOverburdenPressure = 35,
  rgMaxPrincipalStress = 36,
  rgOCR1 = 37,
  rgHydraulicGradient = 38,
  // The soil stress points' plastic-point histories: read when a quantity
  // of them is first asked for in a step, not with every step.
  rgPlasticPointHistory = 39,
};

inline constexpr int kMaxResultGroup = 39;

// The sixteen groups kept in a stress-point value buffer, in ascending
// ordinal.
inline constexpr TResultGroup kSPValueResultGroups[] = {rgSaturation,
                                                        rgTemperature,
                                                        rgEffectiveSaturation,
                                                        rgRelativePermeability,
                                                        rgPreconsolidationStress,
                                                        rgCohesion,
                                                        rgStiffness,
                                                        rgHardeningParameter,
                                                        rgASSGammaP,
                                                        rgASSRKappa,
                                                        rgPhaseActivePorePressure,
                                                        rgIceSaturation,
                                                        rgInitialPrincipalStress,
                                                        rgPreOverburdenPressure,
                                                        rgMaxPrincipalStress,
                                                        rgOCR1};

class TResultGroupSet {
 public:
  constexpr TResultGroupSet() = default;
  constexpr TResultGroupSet(std::initializer_list<TResultGroup> groups) {
    for (TResultGroup g : groups) Include(g);
  }
  static constexpr TResultGroupSet FromBits(std::uint64_t bits) {
    TResultGroupSet set;
    set.FBits = bits;
    return set;
  }

  constexpr void Include(TResultGroup group) { FBits |= std::uint64_t{1} << group; }
  constexpr bool Contains(TResultGroup group) const { return ((FBits >> group) & 1U) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr std::uint64_t Bits() const { return FBits; }
  // The groups of the set in ascending ordinal.
  std::vector<TResultGroup> Groups() const;

  constexpr TResultGroupSet operator+(TResultGroupSet other) const { return FromBits(FBits | other.FBits); }
  constexpr TResultGroupSet operator-(TResultGroupSet other) const { return FromBits(FBits & ~other.FBits); }
  constexpr TResultGroupSet& operator+=(TResultGroupSet other) {
    FBits |= other.FBits;
    return *this;
  }
  constexpr bool operator==(const TResultGroupSet&) const = default;

 private:
  std::uint64_t FBits = 0;
};

// The groups that a quantity needs; the empty set for quantities read from
// the model or from data that every step loads. A quantity outside 0 to 653
// raises runtime::ERuntimeError "CreateContourList: Unsupported Type: <n>".
TResultGroupSet ResultGroupsOf(model::TContourType contourType);

// The union of the groups of every quantity of the list; an unsupported
// quantity raises as above and nothing is returned.
TResultGroupSet CreateContourList(std::span<const model::TContourType> contourTypes);
inline TResultGroupSet CreateContourList(std::initializer_list<model::TContourType> contourTypes) {
  return CreateContourList(std::span<const model::TContourType>(contourTypes.begin(), contourTypes.size()));
}

}  // namespace vrk::results
