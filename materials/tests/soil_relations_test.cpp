/*
 * Pins the free functions that relate soil parameters: K0, the elastic moduli, the undrained
 * pore-fluid values, captions and interface strength. Numeric results are compared with closed
 * forms or with values worked out beforehand, and inverse relations are run in both directions so
 * that an error in one shows up against the other. Limits such as clipping, near-zero input and
 * enumeration values out of range get their own expectations. The functions are called with plain
 * arguments, so the tests need no soil object and can run in any order.
 */
#include "materials/soil/soil_relations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vrk::materials {
namespace {

TEST(SoilRelations, DefaultK0ClosedForms) {
  // Python: (1 - sin(radians(30))) * 2 ** sin(radians(30)) = 0.7071067811865476
  EXPECT_NEAR(K0FromFrictionAngle(30, 2), 0.7071067811865476, 1e-14);
  // The substitution has a tolerance: an angle of 5e-8 below is also taken as 30 degrees, and with
  // OCR 1 that leaves 1 - sin 30 = 0.5.
  EXPECT_NEAR(K0FromFrictionAngle(0, 2), 0.7071067811865476, 1e-14) << "phi 0 counts as 30";
  EXPECT_NEAR(K0FromFrictionAngle(0, 1), 0.5, 1e-14);
  EXPECT_NEAR(K0FromFrictionAngle(5e-8, 1), 0.5, 1e-14);
  // Python: (1 - sin(radians(35))) * 1.5 ** sin(radians(35)) = 0.5321951925...
  EXPECT_NEAR(K0FromFrictionAngle(35, 1.5), (1 - std::sin(35 * M_PI / 180)) * std::pow(1.5, std::sin(35 * M_PI / 180)),
              1e-15);

  // K0nc OCR - nu/(1 - nu)(OCR - 1): 0.5 * 2 - 0.2/0.8 * 1 = 0.75.
  EXPECT_NEAR(K0FromK0ncAndOCR(0.5, 0.2, 2), 0.75, 1e-15);
  // With OCR 1 the second term vanishes and K0nc comes back unchanged, which is why an exact
  // comparison works.
  EXPECT_EQ(K0FromK0ncAndOCR(0.5, 0.2, 1), 0.5);
  // The formula gives 0.1 * 10 - 0.45/0.55 * 9 = -6.36 here, so the result is raised to a tiny
  // positive number.
  EXPECT_EQ(K0FromK0ncAndOCR(0.1, 0.45, 10), 1e-9) << "floored";

  // A clearly non-zero first argument overrides the derived K0 with 1. A value as small as 1e-9
  // counts as zero and lets the second argument through, even when that is the marker
  // kK0NotDerived.
  EXPECT_EQ(DefaultK0(0, 0.43), 0.43);
  EXPECT_EQ(DefaultK0(10, 0.43), 1.0);
  EXPECT_EQ(DefaultK0(1e-9, kK0NotDerived), kK0NotDerived);
  // The marker doubles as the answer to whether overconsolidation input applies: a model whose K0
  // is not derived has none.
  EXPECT_FALSE(HasOverconsolidationUI(kK0NotDerived));
  EXPECT_TRUE(HasOverconsolidationUI(1.0));
}

TEST(SoilRelations, ElasticRelationsAndBack) {
  // G 1000, nu 0.3: E = 2600, Eoed = 2 * 1000 * 0.7 / 0.4 = 3500.
  EXPECT_NEAR(YoungsModulusFromShear(1000, 0.3), 2600, 1e-9);
  EXPECT_NEAR(OedometerModulusFromShear(1000, 0.3), 3500, 1e-9);
  // The remaining conversions start from the results above and have to lead back to G 1000, so the
  // three moduli form a closed circle for one nu.
  EXPECT_NEAR(ShearModulusFromYoungs(2600, 0.3), 1000, 1e-9);
  EXPECT_NEAR(OedometerModulusFromYoungs(2600, 0.3), 3500, 1e-9);
  EXPECT_NEAR(YoungsModulusFromOedometer(3500, 0.3), 2600, 1e-9);
  EXPECT_NEAR(ShearModulusFromOedometer(3500, 0.3), 1000, 1e-9);
  // K' = E/(3(1 - 2nu)) = 2600/1.2.
  EXPECT_NEAR(EffectiveBulkModulus(1000, 0.3), 2600 / 1.2, 1e-9);
}

TEST(SoilRelations, SkemptonBAndItsInverse) {
  // Python: 3 * (0.495 - 0.3) / ((1 + 0.495) * (1 - 0.6)) = 0.9782608695652175
  EXPECT_NEAR(SkemptonBFromPoissonRatios(0.495, 0.3), 0.9782608695652175, 1e-14);
  EXPECT_NEAR(UndrainedPoissonFromSkemptonB(0.9782608695652175, 0.3), 0.495, 1e-14);

  // With G 1000 the bulk moduli are 99666.67 at nu 0.495 and 2166.67 at 0.3, so KwRefN is 97500.
  const TUndrainedValues standard = UndrainedStandard(1000, 0.3, 0.495);
  EXPECT_NEAR(standard.SkemptonB, 0.9782608695652175, 1e-14);
  EXPECT_NEAR(standard.KwRefN, EffectiveBulkModulus(1000, 0.495) - EffectiveBulkModulus(1000, 0.3), 1e-9);
  // nu above nuU would give a negative B: clipped to 0.
  EXPECT_EQ(UndrainedStandard(1000, 0.45, 0.3).SkemptonB, 0.0);

  // The stiffness-dependent rule inverts the standard one.
  const TUndrainedValues manual = UndrainedStiffnessDependentKw(1000, 0.3, 0.9782608695652175);
  EXPECT_NEAR(manual.NuU, 0.495, 1e-14);
  // The factor B/(1 - B) is 45 here and gives the same 97500 as the standard rule. It magnifies
  // rounding in B, hence the wider tolerance.
  EXPECT_NEAR(manual.KwRefN, 0.9782608695652175 / (1 - 0.9782608695652175) * EffectiveBulkModulus(1000, 0.3), 1e-6);
  // B is limited to the range 0 to 0.995. The upper limit keeps 1 - B away from zero in KwRefN,
  // and at B 0 the undrained ratio falls back to nu itself.
  EXPECT_EQ(UndrainedStiffnessDependentKw(1000, 0.3, 1.2).SkemptonB, 0.995);
  EXPECT_EQ(UndrainedStiffnessDependentKw(1000, 0.3, -0.1).SkemptonB, 0.0);
  EXPECT_NEAR(UndrainedStiffnessDependentKw(1000, 0.3, -0.1).NuU, 0.3, 1e-15);
  // B 0.995 at nu 0 gives nuU = 0.995/(3 - 0.995) = 0.496..., below the cap;
  // at nu 0.2 the cap does not bite either; a nu of 0.499 reaches it.
  EXPECT_LE(UndrainedStiffnessDependentKw(1000, 0.499, 0.995).NuU, 0.499);
}

TEST(SoilRelations, ConstantKw) {
  // alpha 1: o = 0, B = (1/K')/(1/K' + n/Kw). E 2600, nu 0.3 -> K' 2166.67;
  // e 1 -> n 0.5; Kw 5e5.
  const double bulk = 2600 / 1.2;
  // KwRefN is Kw/n = 5e5/0.5.
  const TConstantKwValues v = UndrainedConstantKw(2600, 0.3, 5e5, 1.0, 1.0);
  EXPECT_NEAR(v.KwRefN, 1e6, 1e-6);
  // B and nuU are optional results, so their presence is asserted before they are dereferenced. B
  // is about 0.9978 here: the 0.995 limit of the other rules does not apply to a constant Kw.
  ASSERT_TRUE(v.SkemptonB);
  const double b = (1 / bulk) / (1 / bulk + 0.5 / 5e5);
  EXPECT_NEAR(*v.SkemptonB, b, 1e-14);
  EXPECT_NEAR(*v.NuU, UndrainedPoissonFromSkemptonB(b, 0.3), 1e-14);

  // alpha 0.8: o = 0.2/K'.
  const TConstantKwValues w = UndrainedConstantKw(2600, 0.3, 5e5, 1.0, 0.8);
  const double o = 0.2 / bulk;
  const double b2 = (1 / bulk - o) / (1 / bulk - o + 0.5 * (1 / 5e5 - o));
  EXPECT_NEAR(*w.SkemptonB, b2, 1e-12);
  EXPECT_NEAR(*w.NuU, UndrainedPoissonFromSkemptonB(b2, 0.3, 0.8), 1e-12);

  // Without stiffness there is no K' to divide by, so both optionals stay empty instead of
  // carrying an infinite or made-up number.
  const TConstantKwValues noStiffness = UndrainedConstantKw(0, 0.3, 5e5, 1.0, 1.0);
  EXPECT_FALSE(noStiffness.SkemptonB);
  EXPECT_FALSE(noStiffness.NuU);
}

TEST(SoilRelations, UndrainedDecisions) {
  struct TRow {
    TDrainageSetting Drainage;
    double Kw, Alpha, NuU;
    bool HasRule;
    TUndrainedBehaviour Current, Expected;
  };
  // For drained and undrained A, a positive Kw selects the constant-Kw rule whatever alpha is.
  // With Kw 0 and alpha 1, nuU decides: 0.495 means standard, another ratio means stiffness
  // dependent if the model has that rule. Kw 0 with alpha 0.7 fits no rule and keeps the current
  // behaviour. Undrained C and non-porous give the standard one regardless of the values.
  const std::vector<TRow> rows = {
      {dsDrained, 1e6, 1, 0.495, true, ubStandard, ubManualConstantKw},
      {dsUndrainedA, 1e6, 0.5, 0.495, true, ubStandard, ubManualConstantKw},
      {dsDrained, 0, 1, 0.495, true, ubManualConstantKw, ubStandard},
      {dsDrained, 0, 1, 0.0, true, ubManualConstantKw, ubStandard},  // nuU 0 counts as 0.495
      {dsDrained, 0, 1, 0.45, true, ubStandard, ubManualStiffnessDependentKw},
      {dsDrained, 0, 1, 0.45, false, ubStandard, ubStandard},                   // model without the rule
      {dsDrained, 0, 0.7, 0.45, true, ubManualConstantKw, ubManualConstantKw},  // values decide nothing
      {dsUndrainedC, 1e6, 1, 0.45, true, ubManualConstantKw, ubStandard},
      {dsNonPorous, 0, 0.7, 0.45, true, ubManualStiffnessDependentKw, ubStandard},
  };
  for (const TRow& r : rows) {
    EXPECT_EQ(DecideUndrainedBehaviour(r.Drainage, r.Kw, r.Alpha, r.NuU, r.HasRule, r.Current), r.Expected)
        << int(r.Drainage) << " Kw " << r.Kw << " alpha " << r.Alpha << " nuU " << r.NuU;
  }
  for (int model : {7, 8, 9, 10, 15, 100}) EXPECT_FALSE(HasStiffnessDependentRule(model)) << model;
  for (int model : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14}) EXPECT_TRUE(HasStiffnessDependentRule(model)) << model;
}

TEST(SoilRelations, DrainageCaptions) {
  // A prime marks effective parameters and a u undrained ones, while non-porous carries neither.
  // Undrained A still counts as effective, as in c'_inc; undrained B already switches the strength
  // captions.
  EXPECT_EQ(DrainageCaption(ppERef, dsDrained, false), "E'");
  EXPECT_EQ(DrainageCaption(ppERef, dsUndrainedC, false), "E_u#");
  EXPECT_EQ(DrainageCaption(ppEIncr, dsNonPorous, false), "E_inc#");
  EXPECT_EQ(DrainageCaption(ppEOed, dsUndrainedC, false), "E_oed,u#");
  EXPECT_EQ(DrainageCaption(ppCRef, dsUndrainedB, false), "s_u,ref#");
  EXPECT_EQ(DrainageCaption(ppCIncr, dsUndrainedA, false), "c'_inc#");
  EXPECT_EQ(DrainageCaption(ppPhi, dsUndrainedB, false), "\xcf\x86_u# (phi)");
  EXPECT_EQ(DrainageCaption(ppNu, dsDrained, false), "\xce\xbd' (nu)");
  // The last argument selects the unloading-reloading form of the Poisson's ratio. That form
  // exists for effective behaviour, so undrained C drops both suffixes.
  EXPECT_EQ(DrainageCaption(ppNu, dsDrained, true), "\xce\xbd'_ur#");
  EXPECT_EQ(DrainageCaption(ppNu, dsUndrainedC, true), "\xce\xbd");
  EXPECT_EQ(DrainageCaption(ppNu, dsUndrainedC, false), "\xce\xbd_u# (nu)");
  EXPECT_EQ(DrainageCaption(ppGRef, dsDrained, false), "");
  try {
    // The cast makes a setting outside the enumeration. It must end in an exception that names the
    // number, not in a caption for some other setting.
    DrainageCaption(ppERef, static_cast<TDrainageSetting>(7), false);
    FAIL();
  } catch (const EMaterialError& e) {
    EXPECT_STREQ(e.what(), "Unexpected drainage setting: 7");
  }

  EXPECT_TRUE(FrictionAnglesEditable(dsDrained));
  EXPECT_TRUE(FrictionAnglesEditable(dsUndrainedA));
  EXPECT_TRUE(FrictionAnglesEditable(dsNonPorous));
  // Undrained B and C work with an undrained strength, so the friction angles are locked there.
  EXPECT_FALSE(FrictionAnglesEditable(dsUndrainedB));
  EXPECT_FALSE(FrictionAnglesEditable(dsUndrainedC));
  EXPECT_THROW(FrictionAnglesEditable(static_cast<TDrainageSetting>(5)), EMaterialError);
}

TEST(SoilRelations, CaptionsByVerticalAxis) {
  // The two horizontal captions are the axes left over after the vertical one, with x before y
  // before z. For a vertical y axis that gives x as primary and z as secondary.
  EXPECT_EQ(K0Captions(caXAxis).Tied, "K_0,y# = K_0,z#");
  EXPECT_EQ(K0Captions(caYAxis).Primary, "K_0,x#");
  EXPECT_EQ(K0Captions(caYAxis).Secondary, "K_0,z#");
  EXPECT_EQ(K0Captions(caZAxis).Secondary, "K_0,y#");
  EXPECT_EQ(VerticalReferenceCaptions(caYAxis).Ref, "y_ref#");
  EXPECT_EQ(VerticalReferenceCaptions(caZAxis).Incr, "z_inc#");
  EXPECT_EQ(PermeabilityCaptions(caXAxis).Vertical, "k_x#");
  EXPECT_EQ(PermeabilityCaptions(caYAxis).SecondaryHorizontal, "k_z#");
  EXPECT_EQ(PermeabilityCaptions(caZAxis).PrimaryHorizontal, "k_x#");
}

TEST(SoilRelations, InterfaceStrengthAndPorosities) {
  // The arguments are the strength factor and its residual. Both 1 is rigid, equal values below 1
  // are manual, and a differing residual selects the variant with residual strength unless it is
  // 0.
  EXPECT_EQ(InterfaceStrengthFromValues(1, 1), sevRigid);
  EXPECT_EQ(InterfaceStrengthFromValues(0.7, 0.5), sevManualWithRsdStrength);
  EXPECT_EQ(InterfaceStrengthFromValues(0.7, 0.7), sevManual);
  EXPECT_EQ(InterfaceStrengthFromValues(1, 0), sevManual) << "a residual of exactly 0 wins over rigid";
  EXPECT_EQ(InterfaceStrengthFromValues(0.5, 0), sevManual);
  EXPECT_DOUBLE_EQ(PorosityFromVoidRatio(1), 0.5);
  // The inverse is e = n/(1 - n), here (1/3)/(2/3).
  EXPECT_DOUBLE_EQ(VoidRatioFromPorosity(1.0 / 3.0), 0.5);
}

}  // namespace
}  // namespace vrk::materials
