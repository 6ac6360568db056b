/*
 * Pins the parameter-kind table, the helpers that read it and the soil-model numbering against
 * values written out by hand. The table is indexed by the kind's own number, so the order of the
 * enumeration and the order of the rows have to agree; the count, the two end kinds and a sample
 * of rows guard that from different sides. Other tests walk the whole table for blank and shared
 * names, then exercise clamping, list membership and number formatting. The tests are independent
 * of one another except for the digit setting, which lives outside them.
 */
#include "materials/kinds/material_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace vrk::materials {
namespace {

namespace un = runtime::units;

TEST(MaterialTypes, TableHasOneRowPerKind) {
  EXPECT_EQ(kMatPropKindCount, 365);
  EXPECT_EQ(ParameterInfoArray.size(), 365u);
  // Numbering starts at 0, so the last of 365 kinds is 364. A kind added or dropped anywhere
  // before it moves this number.
  EXPECT_EQ(static_cast<int>(ppInterfaceKs), 364);
  EXPECT_EQ(sizeof(TMatPropKind), 2u);
  EXPECT_EQ(MatPropKindName(ppNull), "ppNull");
  EXPECT_EQ(MatPropKindName(ppInterfaceKs), "ppInterfaceKs");
  EXPECT_EQ(MatPropKindName(ppTableTemperatureDepWater), "ppTableTemperatureDepWater");
  // 400 lies past the last row: the name falls back to a text holding the number, so a bad kind
  // can still be printed in a trace.
  EXPECT_EQ(MatPropKindName(static_cast<TMatPropKind>(400)), "TMatPropKind(400)");
}

struct TRowCase {
  TMatPropKind Kind;
  std::string Description;
  std::string UserDescription;
  un::TUnit Units;
  double MinValue;
  double MaxValue;
};

// Captions are spelled with escapes so that the check does not depend on how
// this file's encoding is read.
const std::vector<TRowCase> kSampleRows = {
    {ppNull, "Not set", "Not set", un::unDummy, 0, 0},
    {ppInitialize, "Not set", "Not set", un::unDummy, 0, 0},
    {ppERef, "Eref", "E", un::unPressure, 0, 1e38},
    {ppNu, "nu", "\xce\xbd (nu)", un::unDummy, 0, 0.499},
    {ppRInter, "Rinter", "R_inter#", un::unDummy, 0.01, 1},
    {ppPhi, "phi", "\xcf\x86 (phi)", un::unAngle, 0, 89},
    {ppKappa, "kappa", "\xce\xba (kappa)", un::unDummy, 1e-10, 1e38},
    {ppPsi, "psi", "\xcf\x88 (psi)", un::unAngle, -89, 89},
    {ppMaxTens, "FMaxTens", "| F_max,tens# |", un::unForce, 0, 1e38},
    {ppAlpha, "alpha1", "\xce\xb1_1# (alpha 1)", un::unAngle, -180, 180},
    {ppRayleighAlpha, "RayleighAlpha", "Rayleigh \xce\xb1", un::unDummy, -1000, 1000},
    {ppColor, "Colour", "Colour", un::unDummy, 0, 0},
    {ppOCR, "OCR", "OCR", un::unDummy, 1, 1e38},
    {ppSoilRatioSmall, "SoilRatioSmall", "< 2 \xce\xbcm", un::unPercentage, 0, 100},
    {ppStaringSoilRatioMedium, "StaringSoilRatioMedium", "2 \xce\xbcm - 63 \xce\xbcm", un::unPercentage, 0, 100},
    {ppPsiUnsat, "PsiUnsat", "-@y_unsat#", un::unLength, 0, 1e38},
    {ppGa, "Ga", "g_a#", un::unPerLength, 0, 0},
    {ppGIni, "InitialStiffnessAtSigma0", "G_ini#", un::unPressure, 0, 0},
    {ppEps1fCTX, "EpsilonAxialFailureStrainTriaxialCompression", "\xce\xb5_1f#^C,TX", un::unPercentage, 1.0 / 15.0,
     100},
    {ppEps1fETX, "EpsilonAxialFailureStrainTriaxialExtension", "\xce\xb5_1f#^E,TX", un::unPercentage, 2.0 / 15.0, 100},
    {ppTableTemperatureDepWater, "", "", un::unDummy, 0, 0},
    {ppE28, "ppE28", "E_28", un::unPressure, 0, 1e38},
    {ppGammaFc, "gammafc", " \xce\xb3_fc#", un::unDummy, 1, 1e38},
    {ppThyd, "thyd", " t_hyd#", un::unTime, 0, 1e38},
    {ppEpsCp1, "epscp1", " \xce\xb5_cp,1h#^p", un::unDummy, -1e38, 0},
    {ppEpsShr, "epsshr", " \xce\xb5_\xe2\x88\x9e#^shr", un::unDummy, -1e38, 0},
    {ppPhiCr, "phicr", "\xcf\x86_#^cr", un::unDummy, 0, 1e38},
    {ppSigc, "sigc", "\xcf\x83_c#", un::unPressure, -1e38, 0},
    {ppKBeModified, "kBeModified", "k^*#_B#^e", un::unDummy, 0, 1e38},
    {ppInterfaceKs, "InterfaceKs", "K_s#", un::unVolumetricWeight, 0, 1e38},
};

TEST(MaterialTypes, SampleRowsReadAsListed) {
  for (const TRowCase& c : kSampleRows) {
    SCOPED_TRACE(MatPropKindName(c.Kind));
    // The row is picked by position alone. One row missing from the table would shift those after
    // it, and the samples spread up to the last kind would then show another kind's texts.
    const TParameterInfo& row = ParameterInfoArray[c.Kind];
    EXPECT_EQ(row.Description, c.Description);
    EXPECT_EQ(row.UserDescription, c.UserDescription);
    EXPECT_EQ(row.Units, c.Units);
    // Exact: 1E38 must be the double nearest 10^38, 1/15 the nearest to 1/15.
    EXPECT_EQ(row.MinValue, c.MinValue);
    EXPECT_EQ(row.MaxValue, c.MaxValue);
  }
}

// A row counts as empty when either text is blank, and is reported by its number, so a failure
// points at the row.
TEST(MaterialTypes, OnlyOneRowIsEmpty) {
  std::vector<int> empty;
  for (int k = 0; k < kMatPropKindCount; ++k)
    if (ParameterInfoArray[k].Description.empty() || ParameterInfoArray[k].UserDescription.empty()) empty.push_back(k);
  // The braces make a list of one element, the kind's number; parentheses would make a list of
  // that many zeros.
  EXPECT_EQ(empty, std::vector<int>{ppTableTemperatureDepWater});
}

TEST(MaterialTypes, SharedIdentifiersAreExactlyTheKnownOnes) {
  // Property names are compared lower-cased, so case-only differences share too.
  std::map<std::string, std::vector<TMatPropKind>> byName;
  // Walking up by number fills each list in ascending order. Lists compare element by element, so
  // the expected kinds below must also stand in enumeration order, as ppEAy before ppEA.
  for (int k = 0; k < kMatPropKindCount; ++k) {
    std::string name(ParameterInfoArray[k].Description);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can give for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!name.empty()) byName[name].push_back(static_cast<TMatPropKind>(k));
  }
  std::map<std::string, std::vector<TMatPropKind>> shared;
  for (const auto& [name, kinds] : byName)
    if (kinds.size() > 1) shared[name] = kinds;
  // The whole map is compared, so a newly shared name fails the test just as a lost one does.
  const std::map<std::string, std::vector<TMatPropKind>> expected = {
      {"not set", {ppNull, ppInitialize}},
      {"ea", {ppEAy, ppEA, ppEAAnchor, ppEAL}},
      {"w", {ppW2d, ppW3d}},
      {"fmax", {ppFmaxAnchor, ppFmax}},
      {"thermalconductivity", {ppThermalConductivity, ppNonSoilThermalConductivity}},
      {"density", {ppDensity, ppNonSoilDensity}},
      {"a", {ppA, ppHBa}},
      {"ga", {ppGAShearStiffness, ppGa}},
  };
  EXPECT_EQ(shared, expected);
}

TEST(MaterialTypes, BoundsRuleClampsValues) {
  struct TCase {
    TMatPropKind Kind;
    double Value;
    double Expected;
  };
  // Each kind brings its own limits from the table: 0.6 for ppNu is cut to the maximum 0.499, and
  // 0.05 for ppEps1fCTX is raised to 1/15, about 0.0667.
  const TCase cases[] = {
      {ppNu, 0.6, 0.499},
      {ppNu, 0.3, 0.3},
      {ppPhi, -5, 0},
      {ppPhi, 95, 89},
      {ppOCR, 0.5, 1},
      {ppEps1fCTX, 0.05, 1.0 / 15.0},
      {ppColor, -123456789, -123456789},  // bounds 0 and 0: unlimited
      {ppColor, 1e300, 1e300},
      {ppKappaModified, -1e300, -1e38},  // -1E38 to 1E38 still clamps
      {ppSigc, 5, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(MatPropKindName(c.Kind) + " " + std::to_string(c.Value));
    EXPECT_EQ(ValueWithinBounds(c.Kind, c.Value), c.Expected);
  }
  // Not-a-number passes through unclamped. It never equals itself, so it cannot stand in the table
  // of cases above.
  EXPECT_TRUE(std::isnan(ValueWithinBounds(ppNu, std::numeric_limits<double>::quiet_NaN())));
  EXPECT_FALSE(HasBounds(ParameterInfoArray[ppColor]));
  EXPECT_FALSE(HasBounds(TParameterInfo{"x", "x", un::unDummy, 2, 1}));  // Min above Max: unlimited
  // 365 is the first number without a row. Asking for its limits throws, whereas asking for a name
  // gives a text.
  EXPECT_THROW(ValueWithinBounds(static_cast<TMatPropKind>(365), 1), EMaterialError);
}

// An empty list contains nothing, and a kind listed twice is still simply found.
TEST(MaterialTypes, IsMatPropKindInArray) {
  EXPECT_FALSE(IsMatPropKindInArray(ppPhi, {}));
  EXPECT_TRUE(IsMatPropKindInArray(ppPhi, {ppNu, ppPhi, ppPhi}));
  EXPECT_FALSE(IsMatPropKindInArray(ppPsi, {ppNu, ppPhi, ppPhi}));
}

TEST(MaterialTypes, FormatMaterialValueUsesTheMaterialDigits) {
  EXPECT_EQ(MaterialValueDigits(), 4);
  // Five integer digits do not fit in four, so the value turns to exponent form: 12.35 carries the
  // four digits and E3 the scale.
  EXPECT_EQ(FormatMaterialValue(12345.678), "12.35E3");
  SetMaterialValueDigits(6);
  EXPECT_EQ(FormatMaterialValue(12345.678), "12345.7");  // five integer digits fit in six
  // The setting outlasts the test, so 4 is put back; later tests in the same process would
  // otherwise format with six digits.
  SetMaterialValueDigits(4);
  EXPECT_THROW(SetMaterialValueDigits(0), EMaterialError);
}

TEST(MaterialTypes, KernelSoilModelNumbering) {
  // The count is one more than the last number, 35 for smUDCAMSimplified.
  EXPECT_EQ(kSoilModelTypeCount, 36);
  const std::pair<TSoilModelType, int> cases[] = {
      {smNone0, 0},
      {smLE, 1},
      {smMC, 2},
      {smSS, 4},
      {smMCC, 5},
      {smHS, 6},
      {smSSC, 8},
      {smNGIADP, 12},
      {smHB, 15},
      {smJR, 18},
      {smHSSmall, 19},
      {smNone20, 20},
      {smUD1, 21},
      {smUD10, 30},
      {smSO, 31},
      {smSOV, 32},
      {smConcrete, 33},
      {smUBC3DQLM, 34},
      {smUDCAMSimplified, 35},
  };
  // Only the listed models are pinned; numbers left out, such as 3 and 7, are not checked here.
  for (const auto& [value, ordinal] : cases) EXPECT_EQ(static_cast<int>(value), ordinal);
  EXPECT_EQ(static_cast<int>(goModelType), 0);
  EXPECT_EQ(static_cast<int>(goNone), 3);
}

}  // namespace
}  // namespace vrk::materials
