#include "materials/soil/undrained_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "materials/tests/soil_test_host.h"

namespace vrk::materials {
namespace {

using soil_test::TTestSoilHost;

TTestSoilHost DrainedHost(TDrainageSetting drainage) {
  TTestSoilHost host;
  host.Props[ppDrainage].Value = drainage;
  host.Params[ppGRef].Value = 1000;
  host.Params[ppERef].Value = 2600;
  host.Params[ppNu].Value = 0.3;
  host.Params[ppPhi].Value = 30;
  host.Params[ppPsi].Value = 5;
  host.Params[ppEinit].Value = 1;
  return host;
}

TEST(SoilUndrainedRules, BehaviourDecidedOnLoad) {
  struct TRow {
    TDrainageSetting Drainage;
    double Kw, NuU;
    int Model;
    TUndrainedBehaviour Expected;
    bool BehaviourShown;
  };
  const std::vector<TRow> rows = {
      {dsDrained, 1e6, 0.495, 2, ubManualConstantKw, true},
      {dsDrained, 0, 0.495, 2, ubStandard, true},
      {dsDrained, 0, 0.0, 2, ubStandard, true},
      {dsDrained, 0, 0.45, 2, ubManualStiffnessDependentKw, true},
      {dsDrained, 0, 0.45, 8, ubStandard, true},  // Modified Cam-Clay: no stiffness-dependent rule
      {dsUndrainedC, 1e6, 0.45, 2, ubStandard, false},
      {dsNonPorous, 0, 0.45, 2, ubStandard, false},
  };
  for (const TRow& r : rows) {
    TTestSoilHost host = DrainedHost(r.Drainage);
    host.Params[ppKw].Value = r.Kw;
    host.Params[ppNuU].Value = r.NuU;
    host.ModelValue = r.Model;
    TUndrainedRules rules;
    rules.UpdateUndrainedBehaviour(host, ppInitialize);
    EXPECT_EQ(host.GetChoice(ppUndrainedBehaviour), r.Expected) << int(r.Drainage) << " " << r.Kw << " " << r.NuU;
    EXPECT_EQ(host.IsShown(ppUndrainedBehaviour), r.BehaviourShown);
    EXPECT_EQ(host.Props[ppUndrainedBehaviour].Disabled.contains(ubManualStiffnessDependentKw), r.Model == 8);
  }
}

TEST(SoilUndrainedRules, StandardDerivesBAndShowsIt) {
  TTestSoilHost host = DrainedHost(dsUndrainedA);
  TUndrainedRules rules;
  rules.UpdateUndrainedBehaviour(host, ppInitialize);
  EXPECT_NEAR(host.GetValue(ppSkemptonB), 0.9782608695652175, 1e-14);
  EXPECT_EQ(host.GetValue(ppNuU), 0.495);
  EXPECT_EQ(host.GetValue(ppKw), 0.0);
  EXPECT_TRUE(host.IsShown(ppSkemptonB));
  EXPECT_FALSE(host.IsEditable(ppSkemptonB));
  EXPECT_TRUE(host.IsShown(ppNuU));
  EXPECT_FALSE(host.IsShown(ppKw));
  EXPECT_TRUE(host.IsShown(ppKwRefN));
  EXPECT_NEAR(host.GetValue(ppVolumetricSpecificStorage), 10 / host.GetValue(ppKwRefN), 1e-15);
  EXPECT_EQ(host.Caption(ppERef), "E'");
  EXPECT_EQ(host.Caption(ppNu), "\xce\xbd' (nu)");
}

TEST(SoilUndrainedRules, StiffnessDependentRuleInvertsB) {
  TTestSoilHost host = DrainedHost(dsDrained);
  host.Props[ppUndrainedBehaviour].Value = ubManualStiffnessDependentKw;
  host.Params[ppSkemptonB].Value = 0.9782608695652175;
  TUndrainedRules rules;
  rules.UpdateUndrainedBehaviour(host, ppSkemptonB);
  EXPECT_NEAR(host.GetValue(ppNuU), 0.495, 1e-14);
  EXPECT_TRUE(host.IsEditable(ppSkemptonB));
  host.Params[ppSkemptonB].Value = 1.5;
  rules.UpdateUndrainedBehaviour(host, ppSkemptonB);
  EXPECT_EQ(host.GetValue(ppSkemptonB), 0.995);
  EXPECT_LE(host.GetValue(ppNuU), 0.499);
}

TEST(SoilUndrainedRules, ConstantKw) {
  TTestSoilHost host = DrainedHost(dsDrained);
  host.Props[ppUndrainedBehaviour].Value = ubManualConstantKw;
  TUndrainedRules rules;
  rules.UpdateUndrainedBehaviour(host, ppUndrainedBehaviour);
  EXPECT_EQ(host.GetValue(ppKw), 5e8) << "a zero Kw gets the water's bulk modulus";
  const double bulk = 2600 / 1.2;
  EXPECT_NEAR(host.GetValue(ppSkemptonB), (1 / bulk) / (1 / bulk + 0.5 / 5e8), 1e-14);
  EXPECT_NEAR(host.GetValue(ppKwRefN), 1e9, 1e-3);
  EXPECT_TRUE(host.IsEditable(ppKw));
  EXPECT_TRUE(host.IsEditable(ppBiotAlpha));
  // Kw entered as 0 stays 0: B and nuU are then left as they were.
  host.Params[ppKw].Value = 0;
  const double b = host.GetValue(ppSkemptonB);
  rules.UpdateUndrainedBehaviour(host, ppKw);
  EXPECT_EQ(host.GetValue(ppKw), 0.0);
  EXPECT_EQ(host.GetValue(ppSkemptonB), b);

  EXPECT_THROW(rules.ApplyUndrainedBehaviour(host, 3, ppNull), EMaterialError);
}

TEST(SoilUndrainedRules, UndrainedCAndTheAngles) {
  TTestSoilHost host = DrainedHost(dsUndrainedC);
  host.Params[ppNuU].Value = 0.49;
  TUndrainedRules rules;
  rules.UpdateUndrainedBehaviour(host, ppDrainage);
  EXPECT_EQ(host.GetValue(ppNu), 0.495) << "switching to (C) copies nuU into nu";
  EXPECT_EQ(host.GetValue(ppPhi), 0.0);
  EXPECT_EQ(host.GetValue(ppPsi), 0.0);
  EXPECT_FALSE(host.IsEditable(ppPhi));
  EXPECT_EQ(host.Caption(ppERef), "E_u#");
  host.Params[ppNu].Value = 0.45;
  rules.UpdateUndrainedBehaviour(host, ppNu);
  EXPECT_EQ(host.GetValue(ppNuU), 0.45) << "editing nu in (C) copies it into nuU";

  TTestSoilHost b = DrainedHost(dsUndrainedB);
  rules.UpdateUndrainedBehaviour(b, ppDrainage);
  EXPECT_EQ(b.GetValue(ppPhi), 0.0);
  EXPECT_EQ(b.Caption(ppCRef), "s_u,ref#");
  TTestSoilHost a = DrainedHost(dsUndrainedA);
  rules.UpdateUndrainedBehaviour(a, ppDrainage);
  EXPECT_EQ(a.GetValue(ppPhi), 30.0);
  EXPECT_TRUE(a.IsEditable(ppPsi));
}

TEST(SoilUndrainedRules, CaptionsStayWithSeveralMaterialsPerCluster) {
  TTestSoilHost host = DrainedHost(dsUndrainedC);
  host.Settings.AllowMultipleMaterials = true;
  host.Params[ppERef].Caption = "before";
  TUndrainedRules rules;
  rules.UpdateUndrainedBehaviour(host, ppDrainage);
  EXPECT_EQ(host.Caption(ppERef), "before");
}

}  // namespace
}  // namespace vrk::materials
