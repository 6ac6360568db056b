/*
 * Turns quantities into the set of result groups they need, by way of a table indexed with the
 * quantity's ordinal. The readable rows of ranges are expanded into that table once, on first use,
 * so a later lookup is a bounds check and one array access. ResultGroupsOf answers for a single
 * quantity and CreateContourList joins the answers for a list. TResultGroupSet::Groups then
 * unpacks such a set into separate groups in ascending order.
 */
#include "results/store/result_groups.h"

#include <array>
#include <utility>

namespace vrk::results {

using namespace vrk::model;

namespace {

// One row: inclusive ranges of quantities and the groups they need.
struct TGroupRow {
  // An initializer_list does not own its elements. The pairs live as long as the local rows array
  // in BuildGroupTable, so a row must not be copied out of that function.
  std::initializer_list<std::pair<int, int>> Ranges;
  TResultGroupSet Groups;
};

// A single quantity is written as a range with equal ends, so the fill loop needs no special case
// for it.
constexpr std::pair<int, int> One(TContourType c) { return {c, c}; }
// Covers every ordinal from first to last, including any constant that lies between them in the
// enumeration. A quantity inserted inside such a span therefore inherits its groups without a
// change here. If first is greater than last, the span covers nothing.
constexpr std::pair<int, int> Span(TContourType first, TContourType last) { return {first, last}; }

using TGroupTable = std::array<TResultGroupSet, kContourTypeCount>;

// Expands the rows into one entry per quantity. The order of the rows has no effect, because
// groups are only ever added to an entry.
TGroupTable BuildGroupTable() {
  // Each row reads as quantities first and needed groups second. The row with ctEps1 to ctEps3
  // names both rgTotalDisplacements and rgTotalStrains, so asking for ctEps1 requires the two
  // together. A quantity that needs another group can be given it in its row or in an additional
  // one.
  const TGroupRow rows[] = {
      {{Span(ctUx, ctUtot), Span(ctIRelUx, ctIRelUtot), Span(ctU1, ctU3), Span(ctUxMin, ctUtotMax)},
       {rgTotalDisplacements}},
      {{Span(ctdUx, ctdUtot), Span(ctIReldUx, ctIReldUtot), Span(ctdU1, ctdU3)}, {rgIncrementalDisplacements}},
      {{Span(ctPUy, ctPUtot), Span(ctIRelPUx, ctIRelPUtot), Span(ctPU1, ctPU3), Span(ctPUxMin, ctPUtotMax)},
       {rgPhaseDisplacements}},
      {{Span(ctVx, ctVtot), Span(ctVxMin, ctVtotMax), Span(ctPVxMin, ctPVtotMax)}, {rgVelocities}},
      {{Span(ctAx, ctAtot), Span(ctAgx, ctAgtot), Span(ctAxMin, ctAgtotMax), Span(ctPAxMin, ctPAgtotMax)},
       {rgAccelerations}},
      {{Span(ctEpsxx, ctGamzx), Span(ctEps1, ctEps3), Span(ctTotalDeviatoricStrain, ctTotalVolumetricStrain),
        One(ctTotalShearStrain), One(ctTotPrincipalStrain), One(ctVoidRatio), Span(ctEpsSum2, ctEpsRotation),
        One(ctEps)},
       {rgTotalDisplacements, rgTotalStrains}},
      {{Span(ctdEpsxx, ctdGamzx), Span(ctdEps1, ctdEps3),
        Span(ctIncrementalDeviatoricStrain, ctIncrementalVolumetricStrain), One(ctIncrementalShearStrain),
        One(ctIncPrincipalStrain), Span(ctdEpsSum2, ctdEpsRotation), One(ctdEps)},
       {rgIncrementalStrains, rgIncrementalDisplacements}},
      {{Span(ctPEpsxx, ctPGamzx), Span(ctPEps1, ctPhaseHorizontalShearStrain), One(ctPhaseShearStrain),
        Span(ctPEpsSum2, ctPEpsRotation), One(ctPEps)},
       {rgPhaseStrains, rgPhaseDisplacements}},
      {{Span(ctSigxxE, ctSigzzE), Span(ctSigxy, ctMeanEffStress), Span(ctRelativeShearStress, ctEffNormalStress),
        Span(ctInterfaceEffectiveNormalStress, ctInterfaceRelativeShearStress), One(ctMobilizedShearStrength),
        Span(ctPrincipalEffectiveStress, ctSigmaEffective3), One(ctPhi), Span(ctSigmaTMin2, ctSigmaESum2),
        One(ctTotalShearStrength), One(ctInterfaceTauMax), One(ctTskinMax), One(ctTskinRel), One(ctSig)},
       {rgStresses}},
      {{Span(ctSigxxT, ctSigzzT), One(ctMeanTotStress), One(ctTotNormalStress), One(ctTotShearStress),
        Span(ctSigmaTotal1, ctPrincipalTotalStress), One(ctSigmaTSum2)},
       {rgStresses, rgEffectiveSaturation, rgSteadyPorePressure, rgExcessPorePressure}},
      {{One(ctPExcess), One(ctPExcessTotalMin), One(ctPExcessTotalMax), One(ctPExcessPhaseMin), One(ctPExcessPhaseMax)},
       {rgExcessPorePressure}},
      {{One(ctPActive), One(ctGWHead), One(ctPWater), One(ctEffSuction)},
       {rgEffectiveSaturation, rgSteadyPorePressure, rgExcessPorePressure}},
      {{One(ctPSteady), One(ctPSteadyWithSuction)}, {rgSteadyPorePressure}},
      {{One(ctTemperature)}, {rgTemperature}},
      {{Span(ctFlowField, ctQz), Span(ctQn, ctQ2)}, {rgGroundwaterFlow}},
      {{One(ctSaturation)}, {rgSaturation}},
      {{One(ctIsotropicOCR)}, {rgStresses, rgPreconsolidationStress, rgCohesion}},
      {{One(ctEquivalentIsotropicStress)}, {rgStresses, rgCohesion}},
      {{One(ctIsotropicPreconsolidationStress)}, {rgPreconsolidationStress}},
      {{One(ctStateParameter), Span(ctStrainHistory_xx, ctMinRelStiff), Span(ctDeltaT, ctNRev)}, {rgStateParameters}},
      {{One(ctE), One(ctEur)}, {rgStateParameters, rgStiffness}},
      {{One(ctC)}, {rgCohesion}},
      {{One(ctHardParam)}, {rgHardeningParameter}},
      {{One(ctRelPermeability)}, {rgRelativePermeability}},
      {{One(ctSuction)}, {rgSteadyPorePressure, rgExcessPorePressure}},
      {{One(ctEffSaturationAsPercentage), One(ctEffSaturationAsRatio)}, {rgEffectiveSaturation}},
      {{One(ctASSGammaP)}, {rgASSGammaP}},
      {{One(ctASSRKappa)}, {rgASSRKappa}},
      {{Span(ctQtx, ctQtTot)}, {rgHeatFlow}},
      {{Span(ctQEPP, ctQEPPz)}, {rgFlowEPP}},
      {{Span(ctActualPermeabilityX, ctActualPermeabilityZ), One(ctActualPermeability)}, {rgActualPermeability}},
      {{Span(ctVapourFluxX, ctVapourFluxTot)}, {rgVapourFlux}},
      {{Span(ctSPUx, ctSPUtot)}, {rgSumPhaseDisplacements}},
      {{One(ctPActivePhase)}, {rgPhaseActivePorePressure}},
      {{One(ctIceSaturationAsRatio), One(ctIceSaturationAsPercentage)}, {rgIceSaturation}},
      {{One(ctSig1_0)}, {rgInitialPrincipalStress}},
      {{One(ctPorePressureRatio)}, {rgExcessPorePressure, rgInitialPrincipalStress}},
      {{One(ctPOP)}, {rgPreOverburdenPressure}},
      {{One(ctSigmaEffective1Max)}, {rgMaxPrincipalStress}},
      {{One(ctOCR1)}, {rgStresses, rgMaxPrincipalStress, rgOCR1}},
      {{One(ctKSEff), One(ctKSTot)}, {rgTotalDisplacements, rgStresses}},
      {{Span(ctHydraulicGradientTot, ctHydraulicGradientz)}, {rgHydraulicGradient}},
      {{Span(ctPlasticPointHistoryMohrCoulomb, ctPlasticPointHistoryLiquefaction)}, {rgPlasticPointHistory}},
  };
  // Value initialisation leaves each entry an empty set, which remains the answer for quantities
  // that no row mentions.
  TGroupTable table{};
  // The end of each range is included. The += forms a union, so a quantity covered by two rows
  // gets the groups of both instead of those of the last row. The array access is unchecked, so
  // each range must stay below kContourTypeCount.
  for (const TGroupRow& row : rows)
    for (const auto& [first, last] : row.Ranges)
      for (int ordinal = first; ordinal <= last; ++ordinal) table[static_cast<std::size_t>(ordinal)] += row.Groups;
  return table;
}

const TGroupTable& GroupTable() {
  // The static local is built during the first call, and the language guarantees that this happens
  // once even if several threads arrive together. Afterwards the table is only read.
  static const TGroupTable table = BuildGroupTable();
  return table;
}

}  // namespace

// Walks the bits from low to high, which is what gives the ascending order. A set of
// rgTotalDisplacements (1) and rgTotalStrains (3) has the bits 2 + 8 = 10 and yields those two
// groups in that order. An empty set yields an empty vector.
std::vector<TResultGroup> TResultGroupSet::Groups() const {
  std::vector<TResultGroup> groups;
  // All 64 bits are tested, not just those up to kMaxResultGroup, so a set made by FromBits with
  // higher bits also returns values that have no named group.
  for (int g = 0; g < 64; ++g)
    if (((FBits >> g) & 1U) != 0) groups.push_back(static_cast<TResultGroup>(g));
  return groups;
}

TResultGroupSet ResultGroupsOf(TContourType contourType) {
  const std::size_t ordinal = contourType;
  // The check has to precede the lookup, since indexing a std::array past its end is undefined.
  // The message names CreateContourList even when this function is called directly.
  if (ordinal >= kContourTypeCount)
    throw runtime::ERuntimeError("CreateContourList: Unsupported Type: " + std::to_string(ordinal));
  return GroupTable()[ordinal];
}

// An empty list gives the empty set and a repeated quantity changes nothing, because a union is
// formed. The rows for ctC and ctEquivalentIsotropicStress contribute {21} and {6, 21}, which join
// to {6, 21}.
TResultGroupSet CreateContourList(std::span<const TContourType> contourTypes) {
  TResultGroupSet result;
  for (TContourType contourType : contourTypes) result += ResultGroupsOf(contourType);
  return result;
}

}  // namespace vrk::results
