/*
 * Runs the K0 rules against a small test host instead of a full soil material. Each test writes
 * parameters straight into the host, which triggers nothing by itself, then runs one update with
 * the kind that is supposed to have changed. The update settles the calculation type, the two K0
 * values and their visibility, and a snapshot is recorded for the next update to compare with.
 * Most checks follow from whether a value equals the model's default K0.
 */
#include "materials/soil/k0_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "materials/tests/soil_test_host.h"

namespace vrk::materials {
namespace {

using soil_test::TTestSoilHost;

// Expected default for a friction angle in degrees: 30 gives 0.5, 35 gives about 0.426 and 40
// about 0.357.
double Jaky(double phiDegrees) { return 1 - std::sin(phiDegrees * std::numbers::pi / 180); }

// A material at the end of an update: the K0 rules, then the snapshot.
void RunUpdate(TTestSoilHost& host, TMatPropKind trigger) {
  // The rules must run before the snapshot is taken. They need the previous default to see whether
  // a value was tracking it, and recording first would replace it with the new one.
  UpdateK0Settings(host, trigger);
  host.Record(trigger);
}

TEST(SoilK0Rules, AutomaticFollowsTheDefault) {
  TTestSoilHost host;
  host.Params[ppPhi].Value = 30;  // default 0.5
  host.Params[ppK0Primary].Value = 1;
  host.Params[ppK0Secondary].Value = 1;
  // Initialising as automatic throws away the 1 entered above: the primary value becomes "not
  // derived" and the two values are tied. The default is filled in only by the update that
  // follows.
  InitializeK0CalculationType(host, true);
  EXPECT_EQ(host.GetChoice(ppK0CalculationType), kctAutomatic);
  EXPECT_EQ(host.GetValue(ppK0Primary), kK0NotDerived);
  EXPECT_TRUE(host.GetFlag(ppK0PrimaryIsK0Secondary));
  RunUpdate(host, ppInitialize);
  EXPECT_NEAR(host.GetValue(ppK0Primary), 0.5, 1e-12);
  EXPECT_NEAR(host.GetValue(ppK0Secondary), 0.5, 1e-12);
  EXPECT_FALSE(host.IsEditable(ppK0Primary));
  EXPECT_FALSE(host.IsEditable(ppK0Secondary));
  EXPECT_FALSE(host.IsEditable(ppK0PrimaryIsK0Secondary));
  EXPECT_TRUE(host.IsShown(ppOCR));
  EXPECT_EQ(host.Caption(ppK0Primary), "K_0,x#");
  EXPECT_EQ(host.Caption(ppK0Secondary), "K_0,z#");

  // A change of phi moves both values with the default.
  host.Params[ppPhi].Value = 35;
  RunUpdate(host, ppPhi);
  EXPECT_NEAR(host.GetValue(ppK0Primary), Jaky(35), 1e-12);
  EXPECT_NEAR(host.GetValue(ppK0Secondary), Jaky(35), 1e-12);

  // With a POP the values depend on depth: they become "not derived" and
  // are hidden, and OCR is reset.
  host.Params[ppPOP].Value = 10;
  RunUpdate(host, ppPOP);
  // The host's default reads 1.0 here, yet neither K0 value takes it over: with a POP the rules
  // mark them as not derived instead of copying the number.
  EXPECT_EQ(host.CalcDefaultK0(), 1.0);
  EXPECT_EQ(host.GetValue(ppK0Primary), kK0NotDerived);
  EXPECT_EQ(host.GetValue(ppK0Secondary), kK0NotDerived);
  EXPECT_FALSE(host.IsShown(ppK0Primary));
  // Back to no POP: the default again.
  host.Params[ppPOP].Value = 0;
  RunUpdate(host, ppPOP);
  EXPECT_NEAR(host.GetValue(ppK0Primary), Jaky(35), 1e-12);
  EXPECT_TRUE(host.IsShown(ppK0Primary));
}

// Tracking is decided per value. The primary 0.5 equals the default at 30 degrees and so moves
// with it, while the secondary 0.7 is the user's own number and has to survive each change of phi.
TEST(SoilK0Rules, ManualValuesThatTrackedTheDefaultKeepTracking) {
  TTestSoilHost host;
  host.Params[ppPhi].Value = 30;
  host.Params[ppK0Primary].Value = 0.5;  // the default
  host.Params[ppK0Secondary].Value = 0.7;
  InitializeK0CalculationType(host, false);
  EXPECT_EQ(host.GetChoice(ppK0CalculationType), kctManual);
  // The values differ, 0.5 against 0.7, so initialising must not tie them; a tie would overwrite
  // the secondary one.
  EXPECT_FALSE(host.GetFlag(ppK0PrimaryIsK0Secondary));
  RunUpdate(host, ppInitialize);
  // The last argument picks the primary value when true and the secondary when false. For manual
  // K0, state 9 means the value tracks the default and state 10 that it stands on its own.
  EXPECT_EQ(K0State(host, false, true), 9);
  EXPECT_EQ(K0State(host, false, false), 10);
  EXPECT_TRUE(host.IsEditable(ppK0Secondary));

  host.Params[ppPhi].Value = 40;
  RunUpdate(host, ppPhi);
  EXPECT_NEAR(host.GetValue(ppK0Primary), Jaky(40), 1e-12);
  EXPECT_EQ(host.GetValue(ppK0Secondary), 0.7);

  // A trigger that does not affect the default moves nothing.
  host.Params[ppK0Primary].Value = 0.6;
  host.Params[ppPhi].Value = 20;
  RunUpdate(host, ppGammaUnsat);
  EXPECT_EQ(host.GetValue(ppK0Primary), 0.6);
}

TEST(SoilK0Rules, TiedManualValues) {
  TTestSoilHost host;
  host.Params[ppPhi].Value = 30;
  host.Props[ppK0CalculationType].Value = kctManual;
  host.Props[ppK0PrimaryIsK0Secondary].Value = 1;
  host.Params[ppK0Primary].Value = 0.8;
  host.Params[ppK0Secondary].Value = 0.6;
  // State 0 is that of a secondary value that simply follows the primary one. The update then
  // copies 0.8 over the 0.6 and locks the secondary input, leaving the primary as the one to edit.
  EXPECT_EQ(K0State(host, false, false), 0);
  RunUpdate(host, ppK0Primary);
  EXPECT_EQ(host.GetValue(ppK0Secondary), 0.8);
  EXPECT_FALSE(host.IsEditable(ppK0Secondary));
  EXPECT_TRUE(host.IsEditable(ppK0Primary));
}

TEST(SoilK0Rules, LoadedValuesNotDerivedYet) {
  // A manual material without a model default: K0 from 30 degrees at its OCR.
  TTestSoilHost host;
  host.HasDefault = false;
  host.Props[ppK0CalculationType].Value = kctManual;
  host.Params[ppOCR].Value = 2;
  host.Params[ppK0Primary].Value = kK0NotDerived;
  host.Params[ppK0Secondary].Value = kK0NotDerived;
  RunUpdate(host, ppInitialize);
  // 0.7071 is (1 - sin 30) * sqrt(2), that is 0.5 raised by the OCR of 2.
  EXPECT_NEAR(host.GetValue(ppK0Primary), 0.7071067811865476, 1e-12);
  EXPECT_NEAR(host.GetValue(ppK0Secondary), 0.7071067811865476, 1e-12);
  EXPECT_FALSE(host.IsShown(ppOCR)) << "no default: no overconsolidation inputs";
  EXPECT_FALSE(host.IsShown(ppPOP));

  // Automatic without a default: the values are hidden (state 6).
  TTestSoilHost automatic;
  automatic.HasDefault = false;
  automatic.Props[ppK0CalculationType].Value = kctAutomatic;
  // A usable number is in place beforehand, to show that automatic K0 without a default discards
  // it instead of keeping a value that nothing supports.
  automatic.Params[ppK0Primary].Value = 0.9;
  RunUpdate(automatic, ppInitialize);
  EXPECT_EQ(automatic.GetValue(ppK0Primary), kK0NotDerived);
  EXPECT_FALSE(automatic.IsShown(ppK0Primary));
  EXPECT_FALSE(automatic.IsShown(ppK0Secondary));
  EXPECT_FALSE(automatic.IsShown(ppK0PrimaryIsK0Secondary));
}

// With an unknown type, both values equal to the default of 0.5 read as automatic. One value off
// it, 0.55, is enough to make the material manual.
TEST(SoilK0Rules, UnknownTypeIsDecidedByTheValues) {
  TTestSoilHost host;
  host.Params[ppPhi].Value = 30;
  host.Props[ppK0CalculationType].Value = kctUnknown;
  host.Params[ppK0Primary].Value = 0.5;
  host.Params[ppK0Secondary].Value = 0.5;
  SettleK0Values(host);
  EXPECT_EQ(host.GetChoice(ppK0CalculationType), kctAutomatic);
  host.Props[ppK0CalculationType].Value = kctUnknown;
  host.Params[ppK0Primary].Value = 0.55;
  SettleK0Values(host);
  EXPECT_EQ(host.GetChoice(ppK0CalculationType), kctManual);

  host.Props[ppK0CalculationType].Value = 7;
  // Caught by hand instead of with EXPECT_THROW, so that the text can be compared; FAIL covers the
  // case where nothing is thrown.
  try {
    K0State(host, false, true);
    FAIL();
  } catch (const EMaterialError& e) {
    EXPECT_STREQ(e.what(), "Unexpected calculation type: 7");
  }
  EXPECT_THROW(UpdateK0Settings(host, ppNull), EMaterialError);
}

// The trigger tells which of the two was entered last. That one keeps its value and the other goes
// back to its neutral setting, 1 for OCR and 0 for POP.
TEST(SoilK0Rules, PopAndOcrExcludeEachOther) {
  TTestSoilHost host;
  host.Params[ppPhi].Value = 30;
  host.Params[ppOCR].Value = 1.5;
  host.Params[ppPOP].Value = 10;
  RunUpdate(host, ppPOP);
  EXPECT_EQ(host.GetValue(ppOCR), 1.0);
  host.Params[ppOCR].Value = 1.5;
  RunUpdate(host, ppOCR);
  EXPECT_EQ(host.GetValue(ppPOP), 0.0);
}

TEST(SoilK0Rules, SwitchingToAutomaticTiesTheValues) {
  TTestSoilHost host;
  host.Params[ppPhi].Value = 30;
  host.Params[ppK0Primary].Value = 0.7;
  host.Params[ppK0Secondary].Value = 0.6;
  host.Props[ppK0CalculationType].Value = kctAutomatic;
  // Choosing automatic overrides both manual numbers, although neither 0.7 nor 0.6 matches the
  // default.
  RunUpdate(host, ppK0CalculationType);
  EXPECT_TRUE(host.GetFlag(ppK0PrimaryIsK0Secondary));
  EXPECT_NEAR(host.GetValue(ppK0Primary), 0.5, 1e-12);
  EXPECT_NEAR(host.GetValue(ppK0Secondary), 0.5, 1e-12);
}

TEST(SoilK0Rules, SnapshotsAndStatesWithoutOne) {
  TTestSoilHost host;
  host.Props[ppK0CalculationType].Value = kctAutomatic;
  // Nothing has been recorded on this host yet, so the state has to come from the calculation type
  // alone: 5 for automatic, 10 for manual, 1 for unknown.
  EXPECT_EQ(K0State(host, true, true), 5);
  host.Props[ppK0CalculationType].Value = kctManual;
  EXPECT_EQ(K0State(host, true, true), 10);
  host.Props[ppK0CalculationType].Value = kctUnknown;
  EXPECT_EQ(K0State(host, true, true), 1);

  TParameterSetSnapshot snapshot(ppPhi);
  // NaN marks a default that was never stored, so it cannot be mistaken for a real K0.
  EXPECT_TRUE(std::isnan(snapshot.DefaultK0()));
  snapshot.SetParameterValue(ppOCR, 2);
  // Setting a kind twice replaces the first value; a second entry beside it could return the stale
  // 2.
  snapshot.SetParameterValue(ppOCR, 3);
  EXPECT_EQ(snapshot.GetParameterValue(ppOCR), 3);
  EXPECT_FALSE(snapshot.HasParameterValue(ppPOP));
  try {
    snapshot.GetParameterValue(ppPOP);
    FAIL();
  } catch (const EMaterialError& e) {
    // The message prints the kind as its number, so adding a kind ahead of ppPOP in the
    // enumeration changes this text.
    EXPECT_STREQ(e.what(), "Snapshot does not have a value for param 166.");
  }
}

// A default that is not a number (phi is none) tracks nothing, so that the
// settling would alternate for ever: it stops after its rounds, with the
// automatic values on that default, still automatic and not editable, and
// no overconsolidation inputs; the first default that is a number again is
// followed by both values.
TEST(SoilK0Rules, ADefaultThatIsNotANumberStopsTheSettlingAndTheNextOneIsFollowed) {
  TTestSoilHost host;
  // NaN equals nothing, itself included, so no value can ever be found equal to this default.
  host.Params[ppPhi].Value = std::numeric_limits<double>::quiet_NaN();
  host.Props[ppK0CalculationType].Value = kctAutomatic;
  host.Params[ppK0Primary].Value = 0.5;
  RunUpdate(host, ppInitialize);
  RunUpdate(host, ppPhi);
  EXPECT_EQ(host.GetChoice(ppK0CalculationType), kctAutomatic);
  for (const TMatPropKind kind : {ppK0Primary, ppK0Secondary}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(std::isnan(host.GetValue(kind))) << host.GetValue(kind);
    // Unlike values that are not derived, NaN values stay visible; they are just locked.
    EXPECT_TRUE(host.IsShown(kind));
    EXPECT_FALSE(host.IsEditable(kind));
  }
  EXPECT_FALSE(host.IsShown(ppOCR));
  EXPECT_FALSE(host.IsShown(ppPOP));

  host.Params[ppPhi].Value = 30;
  RunUpdate(host, ppPhi);
  EXPECT_NEAR(host.GetValue(ppK0Primary), 0.5, 1e-12);
  EXPECT_NEAR(host.GetValue(ppK0Secondary), 0.5, 1e-12);
  EXPECT_EQ(K0State(host, false, true), 3) << "the primary value tracks the default";
  EXPECT_EQ(K0State(host, false, false), 3) << "the secondary value tracks the default";
  EXPECT_TRUE(host.IsShown(ppOCR));
}

TEST(SoilK0Rules, AssumptionCodes) {
  // Saved codes are 1 for manual and 2 for automatic, while 0 stands for no statement and leaves
  // the decision to the K0 values.
  EXPECT_EQ(K0AssumptionCode(kctManual), 1);
  EXPECT_EQ(K0AssumptionCode(kctAutomatic), 2);
  EXPECT_EQ(K0AssumptionCode(kctUnknown), 0);

  TTestSoilHost host;
  host.Params[ppPhi].Value = 30;
  host.Params[ppK0Primary].Value = 0.6;
  host.Params[ppK0Secondary].Value = 0.6;
  host.Params[ppK0CalculationTypeAssumption].Value = 1;
  ApplyK0Assumption(host);
  EXPECT_EQ(host.GetChoice(ppK0CalculationType), kctManual);
  EXPECT_TRUE(host.GetFlag(ppK0PrimaryIsK0Secondary));
  host.Params[ppK0CalculationTypeAssumption].Value = 2;
  // Code 2 wins over the values: 0.6 is not the default of 0.5, yet the type becomes automatic.
  ApplyK0Assumption(host);
  EXPECT_EQ(host.GetChoice(ppK0CalculationType), kctAutomatic);
  // No code: values that are not derived force automatic.
  host.Params[ppK0CalculationTypeAssumption].Value = 0;
  host.Props[ppK0CalculationType].Value = kctManual;
  host.Params[ppK0Primary].Value = kK0NotDerived;
  ApplyK0Assumption(host);
  EXPECT_EQ(host.GetChoice(ppK0CalculationType), kctAutomatic);
}

}  // namespace
}  // namespace vrk::materials
