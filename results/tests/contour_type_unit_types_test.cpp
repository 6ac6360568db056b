// The unit types stored by the result-derivation unit, the predicates that
// read them, and the clamp into fixed bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "results/contour_type_unit_types.h"
#include "results/fixed_bound_clamp.h"

namespace vrk::results {
namespace {

using namespace vrk::model;

// Compares the table the program reads with one built afresh here, so an entry left unset or
// changed after initialisation shows up as a difference.
TEST(ContourTypeUnitTypesTest, FilledWhenTheUnitInitialises) {
  EXPECT_EQ(ContourTypeUnitTypes(), BuildContourTypeUnitTypes());
}

// The table is indexed by the ordinal of a quantity. The struct holds that ordinal as an int, so
// quantities given by enumerator and by bare number share one list; inserting a quantity in the
// enumeration would shift what the bare numbers refer to.
TEST(ContourTypeUnitTypesTest, Samples) {
  const struct {
    int ordinal;
    TUnitType unitType;
  } cases[] = {{ctUx, utDeformation},     {ctSigxxE, utStress},       {ctPhi, utAngle},
               {ctPhi_646, utUndefined},  {ctVoidRatio, utRatio},     {ctSaturation, utPercentage},
               {ctStateParameter, utUndefined}, {ctCalcParameter, utUndefined},
               {650, utNone},             {653, utNone},              {174, utUndefined},
               {ctTemperature, utTemperature}, {ctDeltaT, utTime},    {648, utVolumetricWeight},
               {629, utRotationalVelocity}, {638, utRotationalAcceleration}, {639, utAccelerationInG},
               {ctStructureEnergyGain, utEnergy}, {ctAnchorPreStress, utLinearForce},
               {ctAnchorLength, utDistance}};
  for (const auto& c : cases) EXPECT_EQ(ContourTypeUnitTypes()[c.ordinal], c.unitType) << c.ordinal;
}

// The number of quantities of each unit type; unit types without quantities
// are absent.
TEST(ContourTypeUnitTypesTest, CountPerUnitType) {
  // A missing key starts at 0 and is then raised, so a unit type gets an entry only when some
  // quantity uses it. Comparing whole maps therefore catches unexpected unit types as well as
  // wrong counts.
  std::map<int, int> counts;
  for (TUnitType unitType : ContourTypeUnitTypes()) ++counts[unitType];
  // The counts add up to 654, which agrees with 653 being the highest ordinal sampled above.
  // Moving one quantity to another unit type changes two of these numbers.
  const std::map<int, int> expected = {
      {utUndefined, 105}, {utNone, 47},           {utRatio, 27},         {utPercentage, 5},
      {utTemperature, 1}, {utDistance, 13},       {utAngle, 28},         {utVelocity, 24},
      {utAcceleration, 24}, {utDeformation, 69},  {utStrain, 61},        {utStress, 77},
      {utRelativeStress, 3}, {utLinearMoment, 9}, {utPlaneMoment, 39},   {utForce, 35},
      {utLinearForce, 37}, {utEnergy, 1},         {utFlowField, 12},     {utTime, 1},
      {utVolume, 1},      {utArea, 1},            {utTotalDischarge, 2}, {utTemperaturePerLength, 4},
      {utVapourflux, 4},  {utGlobalLinearForce, 10}, {utAccelerationInG, 4}, {utFlowRatePerLength, 2},
      {utRotationalVelocity, 3}, {utRotationalAcceleration, 3}, {utVolumetricWeight, 2}};
  EXPECT_EQ(counts, expected);
}

TEST(ContourTypeUnitTypesTest, UnitTypePredicateMemberCounts) {
  // The first four member counts equal those of utStress, utForce, utLinearForce and utPlaneMoment
  // in the test above, so both tables must be changed together.
  const struct {
    const char* name;
    bool (*predicate)(TContourType);
    int members;
  } cases[] = {{"IsStressUnitContourType", &IsStressUnitContourType, 77},
               {"IsForceUnitContourType", &IsForceUnitContourType, 35},
               {"IsLinearForceUnitContourType", &IsLinearForceUnitContourType, 37},
               {"IsPlaneMomentUnitContourType", &IsPlaneMomentUnitContourType, 39},
               {"IsFilterableContourType", &IsFilterableContourType, 179}};
  for (const auto& c : cases) {
    int members = 0;
    // A predicate's true adds 1. The cast relies on the ordinals running from 0 to
    // kContourTypeCount - 1 without gaps.
    for (std::size_t i = 0; i < kContourTypeCount; ++i) members += c.predicate(static_cast<TContourType>(i));
    EXPECT_EQ(members, c.members) << c.name;
  }
  // Pore pressures are stresses but not filterable; the relative shear stress
  // is filterable without being a stress.
  EXPECT_TRUE(IsStressUnitContourType(ctPExcess));
  EXPECT_FALSE(IsFilterableContourType(ctPExcess));
  EXPECT_FALSE(IsStressUnitContourType(ctRelativeShearStress));
  EXPECT_TRUE(IsFilterableContourType(ctRelativeShearStress));
  EXPECT_TRUE(IsFilterableContourType(ct2DM));
}

TEST(FixedBoundClampTest, ClampsIntoFixedBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The cases cover quantities with two bounds, with a minimum only (ctUtot turns -1e-9 into 0 but
  // keeps 1e9) and with none (ctUx keeps -1e30). Infinities are clamped like other values.
  const struct {
    int ordinal;
    double value;
    double expected;
  } cases[] = {
      {ctQualitySICN, -2, -1},  {ctQualitySICN, 0.5, 0.5}, {ctQualitySICN, 3, 1},
      {ctSaturation, -5, 0},    {ctSaturation, 150, 100},  {ctSaturation, 42, 42},
      {ctUtot, -1e-9, 0},       {ctUtot, 1e9, 1e9},        {ctMinRelStiff, 0.2, 1},
      {ctSigmaTAngle, -91, -90}, {ctSigmaTAngle, 90.5, 90}, {ctUx, -1e30, -1e30},
      {ctUtot, -inf, 0},        {ctSaturation, inf, 100},
  };
  // Exact comparison is right here, because a clamp returns either the bound or the value itself
  // without arithmetic.
  for (const auto& c : cases)
    EXPECT_EQ(ClampToFixedBounds(static_cast<TContourType>(c.ordinal), c.value), c.expected)
        << c.ordinal << " " << c.value;
  // NaN is unequal to itself, so these cases need isnan and can't sit in the table. A clamp
  // written with min and max could turn NaN into a bound, depending on the argument order.
  EXPECT_TRUE(std::isnan(ClampToFixedBounds(ctSaturation, nan)));
  EXPECT_TRUE(std::isnan(ClampToFixedBounds(ctUtot, nan)));
  EXPECT_TRUE(std::isnan(ClampToFixedBounds(ctUx, nan)));
}

}  // namespace
}  // namespace vrk::results
