// The result-quantity tables: the facts a copying error would break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/definitions/contour_type.h"
#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/tests/model_test_environment.h"

namespace vrk::model {
namespace {

// Pins the ordinals of the result quantities, the tables indexed by them and the predicates over
// them to fixed numbers, so that a shifted, lost or added row shows as a wrong sample or a wrong
// total. The static asserts tie enumerator names to ordinals at compile time; the tests then read
// identifiers, captions, headers, parents, bounds and units by ordinal. Hand-picked samples catch
// swapped rows, while sweeps over all kContourTypeCount ordinals catch changes the samples miss.
// The text tables have to be filled before these tests run; the unit types are constant data and
// need no filling.
static_assert(kContourTypeCount == 654);
// One byte ends at 255, so 654 ordinals need a two-byte type. The tests below cast plain int
// ordinals to it, which loses nothing in the range 0 to 653.
static_assert(sizeof(TContourType) == 2);
static_assert(ctUndefined == 0 && ctX == 1 && ctUx == 4 && ctUtot == 7 && ctNone == 200);
static_assert(ctSigxxE == 67 && ctPlasticPoint == 195 && ctStateParameter == 210);
static_assert(ctSig1_0 == 467 && ctPorePressureRatio == 468 && ctCalcParameter == 312);
// C++ allows ctSig (445) beside ctsig (272), but not two enumerators spelt ctM. Where an
// identifier occurs twice with the same spelling, the later enumerator carries its ordinal as a
// suffix: ctM_529 has the value 529, while its identifier text in the table is plain ctM.
static_assert(ctXYZ == 441 && ctSig == 445 && ctM == 453 && ctM_529 == 529);
static_assert(ctPhi == 214 && ctPhi_646 == 646 && ctMprev_530 == 530 && ctMtarget_533 == 533);
// The last ordinal is kContourTypeCount - 1, so 653 goes with the count of 654 above. A quantity
// appended at the end has to change both asserts.
static_assert(ctHydraulicGradientz == 653);

// Ordinals that exist in the numbering but name no quantity. They keep their slots so that the
// ordinals after them do not move; removing 174 to 177, for instance, would shift
// ctStructureEnergyGain away from 178.
const std::vector<int> kReserved = {174, 175, 176, 177, 253, 254, 255, 256, 257,
                                    258, 259, 260, 261, 296, 298, 310, 321, 322};

// The flag is recorded at fill time and merely read here. The empty state cannot be observed from
// inside a test, because the other tests need the tables already filled.
TEST(ContourTypeTablesTest, TablesWereEmptyUntilFilled) { EXPECT_TRUE(testing::FillRecord().EmptyBeforeFill); }

// Compares the exact spelling, including case: 272 and 445 differ in one letter's case alone. For
// 646 and 529 the table text lacks the ordinal suffix of the enumerator, so an identifier cannot
// be turned back into a C++ enumerator name without care.
TEST(ContourTypeTablesTest, IdentifiersOfNamedOrdinals) {
  const struct {
    int Ordinal;
    const char* Identifier;
  } cases[] = {{0, "ctUndefined"},
               {4, "ctUx"},
               {7, "ctUtot"},
               {14, "ctPUx"},
               {67, "ctSigxxE"},
               {178, "ctStructureEnergyGain"},
               {200, "ctNone"},
               {225, "ctAnchorPreStress"},
               {226, "ctAnchorLength"},
               {445, "ctSig"},
               {272, "ctsig"},
               {646, "ctPhi"},
               {529, "ctM"},
               {653, "ctHydraulicGradientz"}};
  for (const auto& c : cases) EXPECT_EQ(ContourTypeIdentifiers()[c.Ordinal], c.Identifier) << c.Ordinal;
}

TEST(ContourTypeTablesTest, ReservedOrdinalsAreEmptyEverywhere) {
  // The count and the loop over kReserved work together. The loop shows that the 18 listed
  // ordinals are empty, and the total of 18 shows that no further identifier is, so a name lost
  // elsewhere fails here even though its ordinal is not listed.
  int empty = 0;
  for (std::size_t i = 0; i < kContourTypeCount; ++i)
    if (ContourTypeIdentifiers()[i].empty()) ++empty;
  EXPECT_EQ(empty, 18);
  for (int ordinal : kReserved) {
    const auto ct = static_cast<TContourType>(ordinal);
    EXPECT_EQ(ContourTypeIdentifiers()[ct], "") << ordinal;
    EXPECT_EQ(ContourTypeCaptions()[ct], "") << ordinal;
    EXPECT_EQ(ContourTypeColumnHeaders()[ct], "") << ordinal;
    // A reserved ordinal has no parent either, and ctUndefined (0) is the table's value for that.
    EXPECT_EQ(ContourTypeParents()[ct], ctUndefined) << ordinal;
  }
}

// Identifiers are unique except for eight pairs equal without regard to case.
TEST(ContourTypeTablesTest, DuplicateIdentifierGroups) {
  std::map<std::string, std::vector<int>> byFoldedName;
  for (std::size_t i = 0; i < kContourTypeCount; ++i) {
    // A copy is taken because the folding below changes the text in place. Empty identifiers are
    // left out, or the reserved ordinals would form one large group of their own.
    std::string folded = ContourTypeIdentifiers()[i];
    if (folded.empty()) continue;
    // Folds a to z by hand and leaves other bytes alone, which keeps the grouping independent of
    // the locale. Both ctsig and ctSig become CTSIG, so 272 and 445 land in one group.
    for (char& ch : folded)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    byFoldedName[folded].push_back(static_cast<int>(i));
  }
  // Groups are compared by their ordinals, not by name, so the expected set needs no spelling. The
  // sweep above runs upwards, which leaves the ordinals within a group in ascending order and lets
  // the vectors be compared directly.
  std::set<std::vector<int>> groups;
  for (const auto& [name, ordinals] : byFoldedName)
    if (ordinals.size() > 1) groups.insert(ordinals);
  const std::set<std::vector<int>> expected = {{186, 269}, {187, 270}, {188, 271}, {214, 646},
                                               {272, 445}, {453, 529}, {521, 530}, {525, 533}};
  EXPECT_EQ(groups, expected);
}

// The lookup ignores case and gives the highest ordinal among equal names, so ctPhi yields 646 and
// not 214. Even the exact spelling ctsig yields 445, which means that ordinal 272 does not survive
// a round trip through its identifier. Unknown text yields ctNone (200), the same answer as the
// text ctNone itself, so a caller cannot tell the two apart. Blanks are not trimmed and a mere
// beginning such as ctU does not match.
TEST(ContourTypeTablesTest, IdentifierLookupLastMatchWins) {
  const struct {
    const char* Text;
    int Expected;
  } cases[] = {
      {"ctUx", 4},
      {"CTUX", 4},
      {"ctux", 4},
      {"ctQx", 269},
      {"CTQX", 269},
      {"ctPhi", 646},
      {"ctSig", 445},
      {"ctsig", 445},
      {"ctM", 529},
      {"ctMprev", 530},
      {"ctMtarget", 533},
      {"ctNone", 200},
      {"", 322},
      {"ctUndefined", 0},
      {"no such thing", 200},
      {"ctUx ", 200},
      {" ctUx", 200},
      {"ctU", 200},
      {"ctHydraulicGradientZ", 653},
  };
  for (const auto& c : cases) EXPECT_EQ(GetContourTypeFromIdentifier(c.Text), c.Expected) << '"' << c.Text << '"';
}

// Only ASCII letters fold: a Turkish dotless i or a Latin-1 capital must not
// match an ASCII identifier.
TEST(ContourTypeTablesTest, IdentifierLookupFoldsOnlyAscii) {
  EXPECT_EQ(GetContourTypeFromIdentifier("ctUıx"), ctNone);
  EXPECT_EQ(GetContourTypeFromIdentifier("ctÜx"), ctNone);
}

// The characters _, ^, # and @ are stored as part of the caption, so these comparisons are on the
// raw text. Code that shows a caption without handling the marks would print them.
TEST(ContourTypeTablesTest, CaptionsKeepMarkUpAndUnicode) {
  const struct {
    int Ordinal;
    const char* Caption;
  } cases[] = {
      {0, "ctUndefined"}, {4, "u_x#"},     {7, "|u|"},        {8, "Δu_x#"},         {24, "ε_xx#"},
      {67, "σ'_xx#"},     {78, "τ_rel#"},  {135, "Φ_z#"},     {178, "Energy gain"}, {225, "Prestress"},
      {226, "Length"},    {239, "γ^p#"},   {467, "σ'_1#^0#"}, {468, "R_u#"},        {479, "ε_xx#^cr#∙E"},
      {616, "@j_x#"},     {619, "Δ@j_x#"}, {646, "|φ|"},      {648, "k_s#'"},       {98, "|Δu_rel#|"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContourTypeCaptions()[c.Ordinal], c.Caption) << c.Ordinal;

  // Counts captions, not characters: the inner loop breaks at the first byte of 0x80 or more, so a
  // caption with several such letters still adds one. The loop variable is unsigned char because a
  // signed char would hold these bytes as negative numbers and the comparison would not hold.
  int nonAscii = 0;
  for (const std::string& caption : ContourTypeCaptions())
    for (unsigned char ch : caption)
      if (ch >= 0x80) {
        ++nonAscii;
        break;
      }
  EXPECT_EQ(nonAscii, 160);
}

TEST(ContourTypeTablesTest, EmptyCaptionsAreReservedOrGroups) {
  std::vector<int> empty;
  for (std::size_t i = 0; i < kContourTypeCount; ++i)
    if (ContourTypeCaptions()[i].empty()) empty.push_back(static_cast<int>(i));
  std::vector<int> expected = kReserved;
  // These 19 quantities have an identifier but no caption. Together with the 18 reserved ordinals
  // they make 37 empty captions.
  for (int ordinal : {53, 184, 190, 191, 192, 193, 194, 199, 200, 202, 203, 204, 210, 312, 442, 443, 444, 445, 446})
    expected.push_back(ordinal);
  // The sweep collects ordinals in ascending order, while the list above has the groups appended
  // after the reserved ones. Sorting makes the two comparable element by element.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(empty, expected);
}

TEST(ContourTypeTablesTest, ColumnHeadersEqualCaptionsExceptGroups) {
  // Ten of these entries stand in for an empty caption, so that the column still gets a heading.
  // Ordinal 182 differs: its caption is not empty, and its header depends on the language. The
  // other nine empty captions with an identifier, 191 to 194 and 442 to 446, have no override and
  // so an empty header too.
  const std::map<int, std::string> overrides = {{53, "Phase principal strains"},
                                                {182, testing::Translated("Head", "Kopf")},
                                                {184, "Temperature"},
                                                {190, "OCR"},
                                                {199, "Principal total stresses"},
                                                {200, "None"},
                                                {202, "Total principal strains"},
                                                {203, "Incremental principal strains"},
                                                {204, "Principal effective stresses"},
                                                {210, "State parameter"},
                                                {312, "Calculated result"}};
  // Sweeps the whole table, so a header that drifts from its caption fails unless it is listed
  // above. A new special header therefore needs an entry in the overrides.
  for (std::size_t i = 0; i < kContourTypeCount; ++i) {
    const auto it = overrides.find(static_cast<int>(i));
    const std::string& expected = it != overrides.end() ? it->second : ContourTypeCaptions()[i];
    EXPECT_EQ(ContourTypeColumnHeaders()[i], expected) << i;
  }
  EXPECT_EQ(ContourTypeColumnHeaders()[ctSaturation], ContourTypeCaptions()[ctSaturation]);
}

// Maps a component to the quantity it belongs to, with 0 (ctUndefined) for a quantity that has
// none. ctUx (4) leads to ctUtot (7), and 7 itself leads to 0. The samples go through the lookup
// function, while the totals below read the table directly.
TEST(ContourTypeTablesTest, Parents) {
  const struct {
    int Component;
    int Parent;
  } cases[] = {{4, 7},     {5, 7},     {6, 7},    {12, 15},   {1, 441},   {2, 441},   {3, 441},   {202, 442},
               {53, 444},  {230, 442}, {61, 443}, {186, 185}, {269, 268}, {273, 272}, {454, 453}, {522, 521},
               {526, 525}, {651, 650}, {7, 0},    {445, 0},   {616, 0},   {629, 0},   {0, 0},     {200, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetVectorContourTypeOfComponent(static_cast<TContourType>(c.Component)), c.Parent) << c.Component;
  }
  int components = 0;
  // A set, so that shared parents count once: ordinals 4, 5 and 6 add three components but the
  // single parent 7. That is how 228 components come down to 63 parents.
  std::set<int> parents;
  for (TContourType parent : ContourTypeParents())
    if (parent != ctUndefined) {
      ++components;
      parents.insert(parent);
    }
  EXPECT_EQ(components, 228);
  EXPECT_EQ(parents.size(), 63u);
  // No quantity is both a component and a parent.
  for (int parent : parents) EXPECT_EQ(ContourTypeParents()[parent], ctUndefined) << parent;
}

TEST(ContourTypeTablesTest, FixedBounds) {
  // NaN marks an absent bound in the cases because 0 is itself a real bound. It never compares
  // equal to anything, itself included, so the checks below use std::isnan.
  const double kNone = NAN;
  const struct {
    int Ordinal;
    double Minimum;  // NaN: no fixed minimum
    double Maximum;  // NaN: no fixed maximum
  } cases[] = {
      {316, -1, 1},      {222, -90, 90},      {237, -90, 90},      {247, 1, kNone}, {7, 0, kNone},
      {78, 0, 1},        {189, 0, 100},       {466, 0, 100},       {650, 0, kNone}, {313, 0, 1},
      {4, kNone, kNone}, {651, kNone, kNone}, {200, kNone, kNone},
  };
  for (const auto& c : cases) {
    const auto ct = static_cast<TContourType>(c.Ordinal);
    // The seed 123 shows that the function writes its output even when it returns false. For
    // ordinal 7 the minimum is true with 0, for ordinal 4 it is false with 0 as well, so the
    // return value alone tells a real bound of 0 from none. The seed is set again before the
    // maximum, or the result of the first call could hide a missing write.
    double bound = 123;
    EXPECT_EQ(GetContourTypeFixedMinimum(ct, bound), !std::isnan(c.Minimum)) << c.Ordinal;
    EXPECT_EQ(bound, std::isnan(c.Minimum) ? 0 : c.Minimum) << c.Ordinal;
    bound = 123;
    EXPECT_EQ(GetContourTypeFixedMaximum(ct, bound), !std::isnan(c.Maximum)) << c.Ordinal;
    EXPECT_EQ(bound, std::isnan(c.Maximum) ? 0 : c.Maximum) << c.Ordinal;
  }
  int minima = 0;
  int maxima = 0;
  for (std::size_t i = 0; i < kContourTypeCount; ++i) {
    double bound = 0;
    // A bool adds 0 or 1, so the sum is the number of quantities with a bound. The two totals
    // differ because some, such as 247 with minimum 1, are open at the top.
    minima += GetContourTypeFixedMinimum(static_cast<TContourType>(i), bound);
    maxima += GetContourTypeFixedMaximum(static_cast<TContourType>(i), bound);
  }
  EXPECT_EQ(minima, 36);
  EXPECT_EQ(maxima, 19);
}

// Several ordinals share a column: 359, 366 and 415 give 0, while 365 and 421 give 6. The values
// 254 and 255 lie outside that run of 0 to 6 and are kept apart from each other; plain quantities
// such as ctUx get 254. A result is therefore not a usable column without a check.
TEST(ContourTypeTablesTest, ExtremeComponentIndex) {
  const struct {
    int Ordinal;
    int Column;
  } cases[] = {{359, 0},   {366, 0},   {415, 0},   {360, 1},   {361, 2},   {362, 3},   {363, 4},
               {364, 5},   {365, 6},   {421, 6},   {389, 255}, {391, 255}, {429, 255}, {431, 255},
               {392, 254}, {380, 254}, {432, 254}, {4, 254},   {0, 254}};
  for (const auto& c : cases)
    EXPECT_EQ(GetExtremeComponentIndex(static_cast<TContourType>(c.Ordinal)), c.Column) << c.Ordinal;
}

// Member counts of every predicate that does not read the unit types.
TEST(ContourTypeClassesTest, MemberCounts) {
  const struct {
    const char* Name;
    // Plain function pointers let one loop run all predicates, with the name beside them because a
    // pointer says nothing in a failure message.
    bool (*Predicate)(TContourType);
    int Members;
  } cases[] = {
      {"IsKinematicContourType", &IsKinematicContourType, 42},
      {"IsKinematicOrRelativeDisplacementContourType", &IsKinematicOrRelativeDisplacementContourType, 54},
      {"IsContourTypeOnlyFor3D", &IsContourTypeOnlyFor3D, 58},
      {"IsContourTypeIgnoredIn2D", &IsContourTypeIgnoredIn2D, 144},
      {"IsContourTypeOnlyFor2D", &IsContourTypeOnlyFor2D, 116},
      {"IsContourTypeForAxisymmetry", &IsContourTypeForAxisymmetry, 8},
      {"IsElementGeometryContourType", &IsElementGeometryContourType, 10},
      {"IsMeshQualityContourType", &IsMeshQualityContourType, 8},
      {"IsStructureNodeContourType", &IsStructureNodeContourType, 218},
      {"IsNodeContourType", &IsNodeContourType, 99},
      {"IsGroundwaterContourType", &IsGroundwaterContourType, 27},
      {"IsFlowOrFluxContourType", &IsFlowOrFluxContourType, 23},
      {"IsFlowContourType", &IsFlowContourType, 15},
      {"IsThermalOrVapourFluxContourType", &IsThermalOrVapourFluxContourType, 8},
      {"IsThermalFluxContourType", &IsThermalFluxContourType, 4},
      {"IsVapourFluxContourType", &IsVapourFluxContourType, 4},
      {"IsPlasticPointContourType", &IsPlasticPointContourType, 7},
      {"IsPlasticPointHistoryContourType", &IsPlasticPointHistoryContourType, 6},
      {"IsPlasticPointOrHistoryContourType", &IsPlasticPointOrHistoryContourType, 7},
      {"IsPrincipalDirectionsContourType", &IsPrincipalDirectionsContourType, 5},
      {"IsTotalMinimumContourType", &IsTotalMinimumContourType, 8},
      {"IsEnvelopeOrExtremeContourType", &IsEnvelopeOrExtremeContourType, 108},
      {"IsDisplacementContourType", &IsDisplacementContourType, 31},
      {"IsNodeMotionContourType", &IsNodeMotionContourType, 50},
      {"IsVelocityContourType", &IsVelocityContourType, 11},
      {"IsAccelerationContourType", &IsAccelerationContourType, 36},
      {"IsVelocityOrAccelerationContourType", &IsVelocityOrAccelerationContourType, 47},
      {"IsStrainContourType", &IsStrainContourType, 49},
      {"IsStressContourType", &IsStressContourType, 31},
      {"IsSoilParameterContourType", &IsSoilParameterContourType, 5},
      {"IsPorePressureContourType", &IsPorePressureContourType, 9},
      {"IsFlowVectorContourType", &IsFlowVectorContourType, 12},
      {"IsStructureForceContourType", &IsStructureForceContourType, 78},
      {"IsInterfaceContourType", &IsInterfaceContourType, 45},
      {"IsRigidBodyContourType", &IsRigidBodyContourType, 74},
      {"IsNotConnectivityPlotContourType", &IsNotConnectivityPlotContourType, 650},
      {"IsSignedContourType", &IsSignedContourType, 642},
  };
  for (const auto& c : cases) {
    // The counter starts again for each predicate. A total alone would not notice one member
    // exchanged for another, which is why the union and sample tests follow.
    int members = 0;
    for (std::size_t i = 0; i < kContourTypeCount; ++i) members += c.Predicate(static_cast<TContourType>(i));
    EXPECT_EQ(members, c.Members) << c.Name;
  }
}

// The combined classes are the unions of their parts.
TEST(ContourTypeClassesTest, CombinedClassesAreUnions) {
  // Tests the unions ordinal by ordinal, which equal totals could not prove. The parts do not
  // overlap, as the counts above show: 15 flow and 8 flux members make 23, and 11 velocities and
  // 36 accelerations make 47.
  for (std::size_t i = 0; i < kContourTypeCount; ++i) {
    const auto ct = static_cast<TContourType>(i);
    EXPECT_EQ(IsFlowOrFluxContourType(ct), IsFlowContourType(ct) || IsThermalOrVapourFluxContourType(ct)) << i;
    EXPECT_EQ(IsThermalOrVapourFluxContourType(ct), IsThermalFluxContourType(ct) || IsVapourFluxContourType(ct)) << i;
    EXPECT_EQ(IsVelocityOrAccelerationContourType(ct), IsVelocityContourType(ct) || IsAccelerationContourType(ct)) << i;
    EXPECT_EQ(IsPlasticPointOrHistoryContourType(ct), IsPlasticPointHistoryContourType(ct) || ct == ctPlasticPoint)
        << i;
    // The range 91 to 102 includes both ends and so holds 12 ordinals, which lifts the 42
    // kinematic members to 54.
    EXPECT_EQ(IsKinematicOrRelativeDisplacementContourType(ct), IsKinematicContourType(ct) || (i >= 91 && i <= 102))
        << i;
  }
}

TEST(ContourTypeClassesTest, Samples) {
  // Two predicates with large counts are better read by what they leave out: 654 - 642 gives 12
  // unsigned quantities, ctUtot among them, and 654 - 650 gives 4 connectivity plot quantities,
  // ctCUtot among them.
  EXPECT_FALSE(IsSignedContourType(ctUtot));
  EXPECT_TRUE(IsSignedContourType(ctUx));
  EXPECT_FALSE(IsNotConnectivityPlotContourType(ctCUtot));
  EXPECT_TRUE(IsNotConnectivityPlotContourType(ctUtot));
  EXPECT_TRUE(IsRigidBodyContourType(static_cast<TContourType>(569)));
  EXPECT_FALSE(IsRigidBodyContourType(static_cast<TContourType>(643)));
}

// The unit types are constant data: this program links no result
// derivation that could fill them, yet the table and the predicates on it
// answer in full, even during static initialisation, before main and
// before any unit has initialised.
const bool kStressAnsweredBeforeMain =
    IsStressUnitContourType(ctSigxxE) && IsForceUnitContourType(ctSpringForce) && !IsStressUnitContourType(ctUx);

// The flag was computed during static initialisation. Calling the predicates here instead would
// prove nothing about that phase, since initialisation is over once a test runs. Its negated ctUx
// term rules out a predicate that simply answers true.
TEST(ContourTypeUnitTypes, AnsweredBeforeAnyUnitInitialises) { EXPECT_TRUE(kStressAnsweredBeforeMain); }

// The same identifier can carry different units: ctPhi (214) is an angle, ctPhi_646 has
// utUndefined, and a lookup by name finds the latter. utNone and utUndefined are distinct values
// too, as ordinals 650 and 174 show.
TEST(ContourTypeUnitTypes, Samples) {
  const struct {
    int Ordinal;
    TUnitType UnitType;
  } cases[] = {{ctUx, utDeformation},
               {ctSigxxE, utStress},
               {ctPhi, utAngle},
               {ctPhi_646, utUndefined},
               {ctVoidRatio, utRatio},
               {ctSaturation, utPercentage},
               {ctStateParameter, utUndefined},
               {ctCalcParameter, utUndefined},
               {650, utNone},
               {653, utNone},
               {174, utUndefined},
               {ctTemperature, utTemperature},
               {ctDeltaT, utTime},
               {648, utVolumetricWeight},
               {629, utRotationalVelocity},
               {638, utRotationalAcceleration},
               {639, utAccelerationInG},
               {ctStructureEnergyGain, utEnergy},
               {ctAnchorPreStress, utLinearForce},
               {ctAnchorLength, utDistance}};
  for (const auto& c : cases) EXPECT_EQ(ContourTypeUnitTypes()[c.Ordinal], c.UnitType) << c.Ordinal;
}

// The number of quantities of each unit type; unit types without quantities
// are absent.
TEST(ContourTypeUnitTypes, CountPerUnitType) {
  // Indexing creates a missing counter at 0, so a unit type that occurs unexpectedly adds a key
  // and fails the comparison as well. The expected counts add up to 654, so moving one quantity to
  // another unit changes two of them.
  std::map<int, int> counts;
  for (TUnitType unitType : ContourTypeUnitTypes()) ++counts[unitType];
  const std::map<int, int> expected = {{utUndefined, 105},
                                       {utNone, 47},
                                       {utRatio, 27},
                                       {utPercentage, 5},
                                       {utTemperature, 1},
                                       {utDistance, 13},
                                       {utAngle, 28},
                                       {utVelocity, 24},
                                       {utAcceleration, 24},
                                       {utDeformation, 69},
                                       {utStrain, 61},
                                       {utStress, 77},
                                       {utRelativeStress, 3},
                                       {utLinearMoment, 9},
                                       {utPlaneMoment, 39},
                                       {utForce, 35},
                                       {utLinearForce, 37},
                                       {utEnergy, 1},
                                       {utFlowField, 12},
                                       {utTime, 1},
                                       {utVolume, 1},
                                       {utArea, 1},
                                       {utTotalDischarge, 2},
                                       {utTemperaturePerLength, 4},
                                       {utVapourflux, 4},
                                       {utGlobalLinearForce, 10},
                                       {utAccelerationInG, 4},
                                       {utFlowRatePerLength, 2},
                                       {utRotationalVelocity, 3},
                                       {utRotationalAcceleration, 3},
                                       {utVolumetricWeight, 2}};
  EXPECT_EQ(counts, expected);
}

// The first four totals repeat the counts of the matching unit types above, so both have to change
// together. The filterable class is no plain union of those four: they add up to 188, while it has
// 179 members.
TEST(ContourTypeUnitTypes, UnitTypePredicateMemberCounts) {
  const struct {
    const char* Name;
    bool (*Predicate)(TContourType);
    int Members;
  } cases[] = {{"IsStressUnitContourType", &IsStressUnitContourType, 77},
               {"IsForceUnitContourType", &IsForceUnitContourType, 35},
               {"IsLinearForceUnitContourType", &IsLinearForceUnitContourType, 37},
               {"IsPlaneMomentUnitContourType", &IsPlaneMomentUnitContourType, 39},
               {"IsFilterableContourType", &IsFilterableContourType, 179}};
  for (const auto& c : cases) {
    int members = 0;
    for (std::size_t i = 0; i < kContourTypeCount; ++i) members += c.Predicate(static_cast<TContourType>(i));
    EXPECT_EQ(members, c.Members) << c.Name;
  }
  // Pore pressures are stresses but not filterable; the relative shear stress
  // is filterable without being a stress.
  EXPECT_TRUE(IsStressUnitContourType(ctPExcess));
  EXPECT_FALSE(IsFilterableContourType(ctPExcess));
  EXPECT_FALSE(IsStressUnitContourType(ctRelativeShearStress));
  EXPECT_TRUE(IsFilterableContourType(ctRelativeShearStress));
  EXPECT_TRUE(IsFilterableContourType(ct2DM));
}

}  // namespace
}  // namespace vrk::model
