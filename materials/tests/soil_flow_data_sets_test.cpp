/*
 * Checks the soil flow data sets from the raw tables up to the values derived from them. Column
 * sums pin the table rows, and the later tests read single rows through a flow selection: data
 * set, layer and soil type. Selections are turned into integer codes and back, with a fixed
 * fallback for codes that name nothing. The last tests cover the clay, silt and sand percentages
 * and the grain-size formulas that turn them into a conductivity. The tests share no state, so
 * they run in any order.
 */
#include "materials/soil/flow_data_sets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace vrk::materials {
namespace {

// Column sums (Ga, Gl, Gn, Thetar, Thetas, Ks, Hs, Hk) of each table, summed
// with Python from the published rows; a mistyped digit anywhere moves one.
template <std::size_t N>
void ExpectColumnSums(const std::array<TFlowPDBrec, N>& table, const std::array<double, 8>& expected) {
  std::array<double, 8> sums{};
  for (const TFlowPDBrec& r : table) {
    const std::array<double, 8> row = {r.Ga, r.Gl, r.Gn, r.Thetar, r.Thetas, r.Ks, r.Hs, r.Hk};
    for (int k = 0; k < 8; ++k) sums[k] += row[k];
    // Csat and Hmin are the same in each row, so they are compared exactly per row and left out of
    // the sums. The row name in the message tells which one differs.
    EXPECT_EQ(r.Csat, 1e-4) << r.Name;
    EXPECT_EQ(r.Hmin, -10000.0) << r.Name;
  }
  // The 1 keeps a floor under the tolerance when a sum is tiny: about 1e-9 for the Ks column,
  // against about 8.5e-8 for the USDA Hs sum of -83.81.
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(sums[k], expected[k], 1e-9 * (1 + std::fabs(expected[k]))) << k;
}

TEST(FlowDataSets, TablesMatchThePublishedRows) {
  ExpectColumnSums(kFlowStandardTable, {15.42, -0.7577, 7.2201, 0.075, 3.172, 1.4135e-05, -38.79, -4.96});
  ExpectColumnSums(kFlowHypresSubsoilTable, {12.57, -2.306, 7.2704, 0.075, 2.955, 1.2673e-05, -51.64, -5.2});
  ExpectColumnSums(kFlowUsdaTable, {54.4, 6.0, 18.62, 0.868, 4.94, 0.000163115, -83.81, -9.37});
  ExpectColumnSums(kFlowStaringSubsoilTable, {28.4, -22.47, 26.716, 0.15, 8.66, 2.2222e-05, -119.57, -44.9});
  ExpectColumnSums(kFlowStaringTopsoilTable, {32.7, -31.481, 24.292, 0.18, 8.99, 4.35246e-05, -112.97, -26.14});

  // Rows that the rules read by position.
  EXPECT_EQ(kFlowUsdaTable[usdastLoam].Ks, 2.89e-06);
  EXPECT_EQ(kFlowUsdaTable[usdastLoam].Thetar, 0.078);
  EXPECT_EQ(kFlowUsdaTable[usdastLoam].Thetas, 0.43);
  EXPECT_EQ(kFlowStaringTopsoilTable[sustSandB6].Hk, 0.7);
  // Compares addresses, not contents: the Hypres topsoil name must refer to the very same table
  // object as the standard one, so an edit to one is an edit to both.
  EXPECT_EQ(&kFlowHypresTopsoilTable, &kFlowStandardTable);
  EXPECT_EQ(kFlowHypresSubsoilTable[fstOrganic].Ks, kFlowStandardTable[fstOrganic].Ks);
}

TEST(FlowDataSets, StaringTexts) {
  EXPECT_EQ(StaringUpperSoilTypeText(sustSandB1), "Non-loamy sand (B1)");
  EXPECT_EQ(StaringUpperSoilTypeText(sustPeatB18), "Clayey peat (B18)");
  EXPECT_EQ(StaringLowerSoilTypeText(slstSandO1), "Non-loamy sand (O1)");
  EXPECT_EQ(StaringLowerSoilTypeText(slstSandO7), "River loam (O7)");
  EXPECT_EQ(StaringLowerSoilTypeText(slstPeatO18), "Peaty layer (O18)");
  // The eighteen types have ordinals 0 to 17, so 18 is the first value past the end. The text
  // function must answer with an empty text instead of reading beyond its names.
  EXPECT_EQ(StaringLowerSoilTypeText(static_cast<TStaringLowerSoilType>(18)), "");
}

struct TCodeCase {
  int Code;
  TFlowSelection Expected;
};

// Compares just the fields that matter for the data set in question. A field that the code cannot
// carry, such as the layer of a standard selection, may differ without making the choices unequal.
bool SameChoice(const TFlowSelection& a, const TFlowSelection& b) {
  if (a.DataSet != b.DataSet) return false;
  switch (a.DataSet) {
    case fdsStandard: return a.SoilType == b.SoilType;
    case fdsHypres: return a.Layer == b.Layer && a.SoilType == b.SoilType;
    case fdsUsda: return a.UsdaSoilType == b.UsdaSoilType;
    case fdsStaring:
      return a.Layer == b.Layer && a.M50 == b.M50 &&
             (a.Layer == ipulUpper ? a.StaringUpperSoilType == b.StaringUpperSoilType
                                   : a.StaringLowerSoilType == b.StaringLowerSoilType);
    case fdsUserDefined: return true;
  }
  // Reached only when DataSet holds a number that matches none of the cases, since each case above
  // returns.
  return false;
}

// The codes are a base plus zero-based ordinals. 153 is 150 for the Hypres topsoil plus 3 for
// fine, and 211 is 200 plus 11 for USDA clay. Staring codes also carry the M50 class in steps of
// three: 317 is 300 + 3 * 5 + 2 (O6, large) and 512 is 500 + 3 * 4 + 0 (B5, small).
TEST(FlowDataSets, CodesDecodeAndEncodeBothWays) {
  TFlowSelection hypresTopFine;
  hypresTopFine.DataSet = fdsHypres;
  hypresTopFine.Layer = ipulUpper;
  hypresTopFine.SoilType = fstFine;
  TFlowSelection staringO6;
  staringO6.DataSet = fdsStaring;
  staringO6.Layer = ipulLower;
  staringO6.StaringLowerSoilType = slstSandO6;
  staringO6.M50 = ipM50Large;
  TFlowSelection staringB5;
  staringB5.DataSet = fdsStaring;
  staringB5.Layer = ipulUpper;
  staringB5.StaringUpperSoilType = sustSandB5;
  staringB5.M50 = ipM50Small;
  TFlowSelection usdaClay;
  usdaClay.DataSet = fdsUsda;
  usdaClay.UsdaSoilType = usdastClay;
  TFlowSelection standardOrganic;
  // No data set is assigned here: the case relies on a new selection starting as the standard one.
  standardOrganic.SoilType = fstOrganic;
  TFlowSelection user;
  user.DataSet = fdsUserDefined;
  const std::vector<TCodeCase> cases = {
      {153, hypresTopFine}, {317, staringO6}, {512, staringB5}, {211, usdaClay}, {5, standardOrganic}, {400, user},
  };
  for (const TCodeCase& c : cases) {
    TFlowSelection decoded;
    DecodeFlowDataModel(c.Code, decoded);
    EXPECT_TRUE(SameChoice(decoded, c.Expected)) << c.Code;
    EXPECT_EQ(EncodeFlowDataModel(decoded), c.Code);
  }
}

TEST(FlowDataSets, CodesThatNameNoChoiceFallBackToStandardFine) {
  // 999: an unknown hundred. The others would give an ordinal past its
  // enumeration (a type 10 of six, Staring type 18 of eighteen, USDA 12).
  for (int code : {999, 600, -1, -250, 6, 99, 160, 199, 212, 354, 599}) {
    TFlowSelection decoded;
    // Starts away from the fallback, so a decoder that left its argument untouched on a bad code
    // would fail the checks below. By the scheme above, 354 gives 54 / 3 = 18, one past the last
    // Staring ordinal.
    decoded.DataSet = fdsUsda;
    DecodeFlowDataModel(code, decoded);
    EXPECT_EQ(decoded.DataSet, fdsStandard) << code;
    EXPECT_EQ(decoded.SoilType, fstFine) << code;
    EXPECT_EQ(EncodeFlowDataModel(decoded), 3) << code;
  }
  EXPECT_EQ(RoundFlowCode(152.6), 153);
  // Converting NaN, infinity or 1e300 to an int is undefined in C++, so such input must be caught
  // before the conversion. The -1 it yields is itself one of the codes that decode to standard
  // fine.
  EXPECT_EQ(RoundFlowCode(std::numeric_limits<double>::quiet_NaN()), -1);
  EXPECT_EQ(RoundFlowCode(std::numeric_limits<double>::infinity()), -1);
  EXPECT_EQ(RoundFlowCode(1e300), -1);
}

TEST(FlowDataSets, HydraulicCodes) {
  EXPECT_EQ(HydraulicCodeFromFlowModel(fmVanGenuchten), 1);
  EXPECT_EQ(HydraulicCodeFromFlowModel(fmApproxVanGenuchten), 2);
  const std::array<int, 4> userCodes = {1, 2, 5, 6};
  for (int m = 0; m < 4; ++m) {
    const auto model = static_cast<TUDFlowModel>(m);
    EXPECT_EQ(HydraulicCodeFromUserFlowModel(model), userCodes[m]);
    // Both outputs are passed in with known values because the decoder writes just one of them:
    // the user model for a user data set, the flow model for the others.
    TFlowModel flow = fmApproxVanGenuchten;
    TUDFlowModel back = udfmSaturated;
    DecodeHydraulicModel(userCodes[m], fdsUserDefined, flow, back);
    EXPECT_EQ(back, model);
    EXPECT_EQ(flow, fmApproxVanGenuchten) << "the flow model of a user data set stays";
  }
  struct TRow {
    int Code;
    TFlowDataSet DataSet;
    TFlowModel Expected;
  };
  // The same code can mean different models in different sets: 2 is approximate for Hypres but not
  // for standard, and 5 is approximate for standard but not for Staring. An unknown code such as 9
  // gives plain van Genuchten.
  const std::vector<TRow> rows = {
      {1, fdsStandard, fmVanGenuchten},       {2, fdsStandard, fmVanGenuchten}, {2, fdsHypres, fmApproxVanGenuchten},
      {5, fdsStandard, fmApproxVanGenuchten}, {6, fdsUsda, fmVanGenuchten},     {5, fdsStaring, fmVanGenuchten},
      {9, fdsHypres, fmVanGenuchten},
  };
  for (const TRow& r : rows) {
    // Begins with the opposite of the expected model, so a row passes only if the decoder really
    // writes the result.
    TFlowModel flow = r.Expected == fmVanGenuchten ? fmApproxVanGenuchten : fmVanGenuchten;
    TUDFlowModel user = udfmLinear;
    DecodeHydraulicModel(r.Code, r.DataSet, flow, user);
    EXPECT_EQ(flow, r.Expected) << r.Code << " " << int(r.DataSet);
    EXPECT_EQ(user, udfmLinear);
  }
  TFlowModel flow = fmVanGenuchten;
  TUDFlowModel user = udfmLinear;
  DecodeHydraulicModel(7, fdsUserDefined, flow, user);
  EXPECT_EQ(user, udfmVanGenuchten);
}

TEST(FlowDataSets, RecordsAndDefaultFractions) {
  TFlowSelection s;
  s.DataSet = fdsUsda;
  s.UsdaSoilType = usdastLoam;
  // Must stop the test on null, because the next line dereferences the record.
  ASSERT_NE(FlowRecordOf(s), nullptr);
  EXPECT_EQ(FlowRecordOf(s)->Name, "Loam");
  const auto loam = UsdaGrainFractions(usdastLoam);
  ASSERT_TRUE(loam);
  EXPECT_EQ(loam->Clay, 20);
  EXPECT_EQ(loam->Silt, 40);
  // Sand is not stored but is what remains: 100 - 20 - 40 = 40.
  EXPECT_EQ(loam->Sand(), 40);

  s.DataSet = fdsHypres;
  s.Layer = ipulLower;
  s.SoilType = fstCoarse;
  EXPECT_EQ(FlowRecordOf(s)->Gn, 1.5206);
  s.Layer = ipulUpper;
  EXPECT_EQ(FlowRecordOf(s)->Gn, 1.3774);
  s.DataSet = fdsUserDefined;
  EXPECT_EQ(FlowRecordOf(s), nullptr);

  EXPECT_FALSE(StandardGrainFractions(fstOrganic));
  EXPECT_EQ(StandardGrainFractions(fstVeryFine)->Clay, 74);

  // Staring: topsoil B1-B4 and B7-B14, subsoil O1-O4 and O8-O15 have
  // defaults, with the same pairs class for class.
  s.DataSet = fdsStaring;
  int topsoilWith = 0;
  int subsoilWith = 0;
  // Both ordinals run together while the layer decides which one is read. Each optional that holds
  // a value adds 1, so the expected 12 per layer is 4 + 8 classes.
  for (int t = 0; t < kStaringSoilTypeCount; ++t) {
    s.Layer = ipulUpper;
    s.StaringUpperSoilType = static_cast<TStaringUpperSoilType>(t);
    const auto top = StaringGrainFractions(s);
    topsoilWith += top.has_value();
    s.Layer = ipulLower;
    s.StaringLowerSoilType = static_cast<TStaringLowerSoilType>(t);
    subsoilWith += StaringGrainFractions(s).has_value();
  }
  EXPECT_EQ(topsoilWith, 12);
  EXPECT_EQ(subsoilWith, 12);
  s.Layer = ipulUpper;
  s.StaringUpperSoilType = sustSandB5;
  EXPECT_FALSE(StaringGrainFractions(s));
  s.StaringUpperSoilType = sustLoamB14;
  EXPECT_EQ(StaringGrainFractions(s)->Silt, 79);
  s.Layer = ipulLower;
  s.StaringLowerSoilType = slstLoamO15;
  EXPECT_EQ(StaringGrainFractions(s)->Silt, 79);
  s.StaringLowerSoilType = slstSandyClayO8;
  EXPECT_EQ(StaringGrainFractions(s)->Clay, 10);
  s.StaringLowerSoilType = slstSandO7;
  EXPECT_FALSE(StaringGrainFractions(s));
}

// The edited fraction wins and the other is cut to what is left of 100. Clay edited to 70 with
// silt 40 sums to 110, so silt drops to 30 and sand to 0.
TEST(FlowDataSets, BalancingTheFractionPair) {
  struct TRow {
    bool ClayEdited;
    double Clay, Silt;
    double ExpectedClay, ExpectedSilt;
  };
  const std::vector<TRow> rows = {
      {true, 70, 40, 70, 30},                            // silt gives way to the edited clay
      {true, 30, 40, 30, 40},                            // within 100: nothing moves
      {true, 100, 40, 100, 0},                           // all clay
      {true, 120, 10, 100, 0},                           // past 100 counts as 100
      {false, 30, 90, 10, 90},                           // clay gives way to the edited silt
      {false, 30, 100, 0, 100}, {true, 60, 40, 60, 40},  // exactly 100: the other becomes 100 - edited, unchanged
  };
  for (const TRow& r : rows) {
    const TGrainFractions f = BalanceGrainFractionPair(r.ClayEdited, r.Clay, r.Silt);
    EXPECT_DOUBLE_EQ(f.Clay, r.ExpectedClay);
    EXPECT_DOUBLE_EQ(f.Silt, r.ExpectedSilt);
    EXPECT_GE(f.Sand(), 0.0);
  }
}

TEST(FlowDataSets, GrainSizeFormulas) {
  // Reference values computed with Python's math from the formulas:
  // dg = exp(0.01 (20 ln 0.001 + 40 ln 0.026 + 40 ln 1.025)), sigma_g, b,
  // k = 4e-5 (0.5/(1 - n))^(1.3 b) exp(-0.0688 clay - 0.0363 silt - 0.025).
  const double dg = GeometricMeanGrainDiameter(20, 40, 40);
  EXPECT_NEAR(dg, 0.058922190700652514, 1e-15);
  EXPECT_NEAR(GeometricGrainStandardDeviation(20, 40, 40), 13.708634094625921, 1e-11);
  EXPECT_NEAR(PoreSizeExponent(dg, 13.708634094625921), 6.861379065270939, 1e-12);
  // The void ratio 1.0 equals the porosity 0.5 used on the next line, n = e / (1 + e), so both
  // routes must give one result. At that porosity the base 0.5 / (1 - n) is 1 and its power is 1
  // for any exponent, so the exponent is pinned by the check above.
  EXPECT_NEAR(PermeabilityFromGrainSize(1.0, dg, 20, 40, 40), 2.3068419180621425e-06, 1e-16);
  EXPECT_NEAR(SaturatedConductivityFromGrainSize(0.5, 6.861379065270939, 20, 40), 2.3068419180621425e-06, 1e-16);
  // One fraction only: the deviation is exp(0) = 1 up to rounding, never NaN.
  for (const auto& f : {std::array<double, 3>{100, 0, 0}, {0, 100, 0}, {0, 0, 100}})
    EXPECT_NEAR(GeometricGrainStandardDeviation(f[0], f[1], f[2]), 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(GeometricMeanGrainDiameter(0, 0, 100), 1.025);
}

}  // namespace
}  // namespace vrk::materials
