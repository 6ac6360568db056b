/*
 * Exercises the strategy objects that give each soil model its parameters, derived values,
 * validation findings and kernel array. A test creates a soil for a kernel number through the
 * fixture, enters values one by one or reads them in one go, and then inspects the derived values,
 * the editable and visible states and the findings recorded from a validation callback. Settings
 * and class registration are global state, so the fixture sets them up before each test and
 * restores them afterwards. Expected numbers come from closed forms, and limits are tested on both
 * sides where a rule has one.
 */
#include "materials/soil/strategies/soil_strategies.h"

#include <gtest/gtest.h>

#include "materials/base/material_client_settings.h"
#include "objectmodel/hidden_toggles.h"

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "materials/base/material_classes.h"
#include "materials/kinds/hardening_soil_check.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/anisotropic_strategies.h"
#include "materials/soil/strategies/concrete_strategy.h"
#include "materials/soil/strategies/critical_state.h"
#include "materials/soil/strategies/elastic_strategies.h"
#include "materials/soil/strategies/hardening_soil_strategy.h"
#include "materials/soil/strategies/rock_strategies.h"
#include "materials/soil/strategies/strategy_rules.h"
#include "materials/soil/strategies/ubc3d_strategy.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"

namespace vrk::materials {
namespace {

// The material layer's settings as a fresh project has them, flow allowed,
// and the drainage-type hint on.
void ResetStrategyTestSettings() {
  // Assigning a fresh object resets the fields together, including the 3D switch that the
  // jointed-rock test changes.
  MaterialClientSettings() = TMaterialClientSettings{};
  MaterialClientSettings().AllowFlow = true;
  // The hint lives among the hidden settings, apart from the object above, so it needs a reset of
  // its own.
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", false);
}

// One finding of a validation, as the recording callback saw it.
struct TRecordedEvent {
  // The callback's fourth argument, the indexer of a plane or direction, is not kept. A test that
  // needs it passes its own callback.
  TValidateEventType Type;
  std::string Text;
  TMatPropKind Kind;
};

// Gives each test a manager, an installed strategy lookup and default settings. Soils are locals
// of the test body, so they are gone before the destructor undoes the registration, and the
// manager member is destroyed after the destructor body has run.
class SoilStrategies : public ::testing::Test {
 protected:
  SoilStrategies() {
    ResetStrategyTestSettings();
    // Installs the lookup from soil-model value to strategy class. StrategyClassForSoilModel
    // answers through it, and 257 must give null there too.
    SetStrategyClassForSoilModel(SoilStrategyClassForValue);
  }
  // Settings are reset here as well, so that a test that switched the hint off or turned 3D on
  // leaves nothing behind for tests outside this fixture.
  ~SoilStrategies() override {
    ResetStrategyTestSettings();
    UnregisterMaterialClasses();
  }

  // The caller owns the returned soil and must let it go before the fixture's manager ends, which
  // a local variable does.
  objectmodel::TVrkOwned<TMatSoil> NewSoil(TSoilModelType type) { return TMatSoil::CreateSoil(&Manager, type); }
  // A named set without the drainage-type hint, with "values" entered one
  // by one as an editor would.
  objectmodel::TVrkOwned<TMatSoil> NewSoilToValidate(TSoilModelType type,
                                                     std::initializer_list<std::pair<TMatPropKind, double>> values) {
    // The setting is global and stays on for the rest of the test. Tests that count findings
    // exactly depend on it, because the hint would add one of its own.
    objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
    auto soil = NewSoil(type);
    soil->SetIdentification("Set");
    // SetParameterValue updates after each entry, so the order of the pairs matters: an early
    // value is processed while later ones still have their defaults.
    for (const auto& [kind, value] : values) soil->SetParameterValue(kind, value);
    return soil;
  }

  // As the material file reader: every value first, then one update.
  static void Read(TMatSoil& soil, std::initializer_list<std::pair<TMatPropKind, double>> values) {
    // With updating suspended, half-read sets trigger no derivation. The suspension ends before
    // the one update, and ppInitialize marks that update as a whole set being loaded, where a zero
    // can mean a missing value.
    soil.SetSuspendUpdatingParameters(true);
    for (const auto& [kind, value] : values) soil.SetValue(kind, value);
    soil.SetSuspendUpdatingParameters(false);
    soil.UpdateParameters(ppInitialize);
  }
  static void SetFlag(TMatSoil& soil, TMatPropKind kind, bool value) {
    // The cast gives null both for an unknown property and for one that is not boolean. The
    // assertion then leaves this helper but not the calling test, which goes on with the flag
    // unchanged.
    auto* flag = dynamic_cast<objectmodel::TIPBoolean*>(
        soil.Strategy()->GetIntrinsicPropertyByName(std::string(ParameterInfoOf(kind).Description)));
    ASSERT_NE(flag, nullptr) << MatPropKindName(kind);
    flag->SetValue(value);
  }
  // Validates and records every finding; "answer" is what warnings get.
  static std::vector<TRecordedEvent> Validate(TMatSoil& soil, bool& valid, bool answer = true) {
    // Findings keep the order in which validation reports them, and several tests index into that
    // order.
    std::vector<TRecordedEvent> events;
    bool continueValidating = true;
    // The outcome goes to valid. The final state of continueValidating is dropped, so a test sees
    // an early stop by the findings that are absent.
    valid = soil.Strategy()->Validate(
        [&](TValidateEventType type, const std::string& text, TMatPropKind kind, int) {
          events.push_back({type, text, kind});
          return answer;
        },
        continueValidating);
    return events;
  }
  // Kind and text have to match in the same event; a fitting text on another parameter does not
  // count.
  static bool HasEvent(const std::vector<TRecordedEvent>& events, TMatPropKind kind, const std::string& part) {
    for (const TRecordedEvent& e : events)
      if (e.Kind == kind && e.Text.find(part) != std::string::npos) return true;
    return false;
  }

  objectmodel::TVrkObjectManager Manager;
};

TEST_F(SoilStrategies, ClassOfEverySoilModelValueComparesTheWholeValue) {
  EXPECT_EQ(SoilStrategyClassForValue(1)->Class, &TMatSoilLinearElasticStrategy::StaticClass());
  EXPECT_EQ(SoilStrategyClassForValue(2)->Class, &TMatSoilMohrCoulombStrategy::StaticClass());
  EXPECT_EQ(SoilStrategyClassForValue(3)->Class, &TMatSoilHardeningSoilStrategy::StaticClass());
  EXPECT_EQ(SoilStrategyClassForValue(4)->Class, &TMatSoilHardeningSoilSmallStrainStrategy::StaticClass());
  // 257 and 258 share their low byte with 1 and 2 but are no models.
  for (int value : {0, 16, 99, 101, 257, 258, -1}) EXPECT_EQ(SoilStrategyClassForValue(value), nullptr) << value;
  EXPECT_EQ(StrategyClassForSoilModel(257), nullptr);

  // Every model value has its class, and a material made for a kernel
  // number gets the strategy of its value (21 to 30: user-defined).
  const struct {
    TSoilModelType Kernel;
    int Value;
  } kernels[] = {{smLE, 1},    {smMC, 2},    {smHS, 3},        {smHSSmall, 4},   {smSS, 5},
                 {smSSC, 6},   {smJR, 7},    {smMCC, 8},       {smNGIADP, 9},    {smHB, 10},
                 {smSO, 11},   {smSOV, 12},  {smConcrete, 13}, {smUBC3DQLM, 14}, {smUDCAMSimplified, 15},
                 {smUD1, 100}, {smUD10, 100}};
  // The class pointer is asserted before it is dereferenced further down. The strategy's own
  // value, its class and the soil's ppSoilModel choice then have to agree, as they are three views
  // of one fact.
  for (const auto& k : kernels) {
    ASSERT_NE(SoilStrategyClassForValue(k.Value), nullptr) << k.Value;
    auto soil = NewSoil(k.Kernel);
    ASSERT_NE(soil->Strategy(), nullptr) << k.Kernel;
    EXPECT_EQ(soil->Strategy()->SoilModelValue(), k.Value);
    EXPECT_EQ(soil->StrategyClass(), SoilStrategyClassForValue(k.Value)->Class);
    EXPECT_EQ(soil->GetChoice(ppSoilModel), k.Value);
  }
  // A kernel number without a model still creates a soil, but one whose Strategy() is null, so
  // code that takes arbitrary soils has to test for it.
  EXPECT_EQ(NewSoil(smNone3)->Strategy(), nullptr);
}

TEST_F(SoilStrategies, SupportedDrainageTypesAndPoissonRatioKind) {
  // Linear elastic has no undrained B, Mohr-Coulomb takes the five settings listed, and the two
  // hardening soil models have neither undrained C nor non-porous.
  EXPECT_EQ(SoilStrategyClassForValue(1)->SupportedDrainageTypes,
            TDrainageSettingSet({dsDrained, dsUndrainedA, dsUndrainedC, dsNonPorous}));
  EXPECT_EQ(SoilStrategyClassForValue(2)->SupportedDrainageTypes,
            TDrainageSettingSet({dsDrained, dsUndrainedA, dsUndrainedB, dsUndrainedC, dsNonPorous}));
  for (int value : {3, 4})
    EXPECT_EQ(SoilStrategyClassForValue(value)->SupportedDrainageTypes,
              TDrainageSettingSet({dsDrained, dsUndrainedA, dsUndrainedB}));
  EXPECT_FALSE(NewSoil(smMC)->Strategy()->UsesUnloadingReloadingPoissonRatio());
  EXPECT_TRUE(NewSoil(smHSSmall)->Strategy()->UsesUnloadingReloadingPoissonRatio());
}

// The materials of the footing2d fixture (its expected.json): Mohr-Coulomb
// sand E 30000, nu 0.3, phi 30 and linear-elastic clay E 20000, nu 0.3;
// G = E/(2(1 + nu)) and K0 = 1 - sin 30 = 0.5 for both (linear elastic
// takes 30 degrees whatever its phi).
TEST_F(SoilStrategies, FootingMaterialsGiveTheirShearModulusAndK0) {
  const struct {
    TSoilModelType Model;
    double E, Phi, G;
  } cases[] = {{smMC, 30000, 30, 11538.461538461537}, {smLE, 20000, 0, 7692.307692307692}};
  // With nu 0.3 the divisor is 2.6: 30000/2.6 = 11538.46 and 20000/2.6 = 7692.31.
  for (const auto& c : cases) {
    auto soil = NewSoil(c.Model);
    soil->SetParameterValue(ppNu, 0.3);
    soil->SetParameterValue(ppPhi, c.Phi);
    soil->SetParameterValue(ppERef, c.E);
    EXPECT_NEAR(soil->GetValue(ppGRef), c.G, 1e-6) << c.Model;
    EXPECT_NEAR(soil->CalcDefaultK0(), 0.5, 1e-12) << c.Model;
  }
}

TEST_F(SoilStrategies, LinearElasticK0AndOverconsolidation) {
  auto soil = NewSoil(smLE);
  soil->SetParameterValue(ppPhi, 40);
  soil->SetParameterValue(ppOCR, 4);
  // 0.5 * 4^0.5 whatever phi.
  EXPECT_NEAR(soil->CalcDefaultK0(), 1.0, 1e-12);
  // A pre-overburden pressure replaces the OCR formula by a K0 of 1, which happens to equal the
  // value OCR 4 gives above.
  soil->SetParameterValue(ppPOP, 10);
  EXPECT_DOUBLE_EQ(soil->CalcDefaultK0(), 1.0);
  EXPECT_TRUE(soil->Strategy()->HasOverconsolidationUI());
}

TEST_F(SoilStrategies, RecommendedDrainageOfTheElasticModels) {
  // Linear elastic moves from non-porous to undrained C at nu 0.495 and otherwise keeps its
  // setting. Mohr-Coulomb without friction goes to undrained B for nu up to 0.4 and to C at 0.495,
  // while 0.45 is in between and changes nothing. With friction the drained setting stays.
  const struct {
    TSoilModelType Model;
    TDrainageSetting Drainage;
    double Nu, Phi;
    TDrainageSetting Expected;
  } cases[] = {
      {smLE, dsNonPorous, 0.495, 0, dsUndrainedC}, {smLE, dsNonPorous, 0.3, 0, dsNonPorous},
      {smLE, dsDrained, 0.495, 0, dsDrained},      {smMC, dsDrained, 0.3, 0, dsUndrainedB},
      {smMC, dsUndrainedA, 0.4, 0, dsUndrainedB},  {smMC, dsDrained, 0.495, 0, dsUndrainedC},
      {smMC, dsNonPorous, 0.495, 0, dsUndrainedC}, {smMC, dsDrained, 0.3, 30, dsDrained},
      {smMC, dsUndrainedA, 0.45, 0, dsUndrainedA},
  };
  for (const auto& c : cases) {
    auto soil = NewSoil(c.Model);
    soil->SetDrainage(c.Drainage);
    soil->SetParameterValue(ppPhi, c.Phi);
    soil->SetParameterValue(ppNu, c.Nu);
    EXPECT_EQ(soil->Strategy()->RecommendedDrainageSetting(), c.Expected)
        << c.Model << " " << int(c.Drainage) << " nu " << c.Nu << " phi " << c.Phi;
  }
}

TEST_F(SoilStrategies, MohrCoulombValidationTextsAndKinds) {
  // Two faults are planted: psi 35 exceeds phi 30, and nu 0.495 is too high for an effective
  // ratio. The ratio is reported twice, once as the general advice and once by the model's own
  // check, which makes three findings.
  auto soil = NewSoilToValidate(smMC, {{ppERef, 30000}, {ppPhi, 30}, {ppPsi, 35}, {ppNu, 0.495}});
  bool valid = true;
  auto events = Validate(*soil, valid);
  EXPECT_FALSE(valid);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].Kind, ppNu);
  EXPECT_EQ(events[0].Type, veWarning);
  EXPECT_NE(events[0].Text.find("effective Poisson's ratio is too high"), std::string::npos);
  EXPECT_EQ(events[1].Text, "Dilatancy angle is larger than friction angle!\r\nEnter proper dilatancy/friction angle.");
  EXPECT_EQ(events[1].Kind, ppPsi);
  EXPECT_EQ(events[1].Type, veError);
  EXPECT_EQ(events[2].Kind, ppNu);
  // Only the start and the closing question are compared, since the limit between them is a
  // formatted number.
  EXPECT_EQ(events[2].Text.rfind("The specified Poisson's ratio is high and seems to be undrained. A value < ", 0), 0u);
  EXPECT_NE(events[2].Text.find("\r\n\r\nDo you want to change this value?"), std::string::npos);

  // Without friction only the effective-ratio advice remains; a zero
  // stiffness is an error.
  soil->SetParameterValue(ppPsi, 0);
  soil->SetParameterValue(ppPhi, 0);
  soil->SetParameterValue(ppERef, 0);
  events = Validate(*soil, valid);
  EXPECT_FALSE(valid);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Text, "Stiffness is zero!\r\nEnter proper stiffness modulus.");
  EXPECT_EQ(events[0].Kind, ppERef);
  EXPECT_FALSE(HasEvent(events, ppNu, "seems to be undrained"));
}

TEST_F(SoilStrategies, WarningAnsweredFalseStopsLaterMessages) {
  auto soil = NewSoilToValidate(smMC, {{ppERef, 30000}, {ppPhi, 30}, {ppPsi, 35}, {ppNu, 0.495}});
  bool valid = true;
  // The callback refuses the first warning. Validation ends there with false, and the dilatancy
  // error that would come next is not reported.
  const auto events = Validate(*soil, valid, false);
  EXPECT_FALSE(valid);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Type, veWarning);
}

TEST_F(SoilStrategies, MohrCoulombTensionCutOffAndDefaults) {
  auto soil = NewSoil(smMC);
  EXPECT_TRUE(GetStrategyFlag(*soil->Strategy(), ppTensionCutOff));
  // A tensile strength of 1e10 in a file stands for no cut-off, so reading it clears the flag and
  // locks the field. Reading 0 afterwards has to restore both.
  Read(*soil, {{ppTension, 1e10}});
  EXPECT_FALSE(GetStrategyFlag(*soil->Strategy(), ppTensionCutOff));
  EXPECT_FALSE(soil->IsEditable(ppTension));
  Read(*soil, {{ppTension, 0}});
  EXPECT_TRUE(GetStrategyFlag(*soil->Strategy(), ppTensionCutOff));
  EXPECT_TRUE(soil->IsEditable(ppTension));

  // The link also works the other way: clearing the flag writes 1e10, compared in standard units
  // because the stored marker is defined there.
  SetFlag(*soil, ppTensionCutOff, false);
  EXPECT_DOUBLE_EQ(soil->GetValueSI(ppTension), 1e10);
  soil->SetParameterValue(ppEIncr, 5);
  soil->SetParameterValue(ppCIncr, 2);
  soil->SetParameterValue(ppVerticalRef, 3);
  // Three edited values and the switched-off cut-off now differ from the defaults, and the flag
  // that claims default values has cleared itself.
  EXPECT_FALSE(soil->Strategy()->ParametersAreDefaults(ppSetToDefaultsAdvanced));
  EXPECT_FALSE(soil->GetFlag(ppSetToDefaultsAdvanced));

  // Setting the flag is followed by the update for the same kind, which overwrites the edited
  // values. The tension cut-off comes back on with them.
  soil->SetFlag(ppSetToDefaultsAdvanced, true);
  soil->UpdateParameters(ppSetToDefaultsAdvanced);
  for (TMatPropKind kind : {ppEIncr, ppCIncr, ppVerticalRef, ppTension})
    EXPECT_EQ(soil->GetValue(kind), 0.0) << MatPropKindName(kind);
  EXPECT_TRUE(GetStrategyFlag(*soil->Strategy(), ppTensionCutOff));
  EXPECT_TRUE(soil->Strategy()->ParametersAreDefaults(ppSetToDefaultsAdvanced));
}

TEST_F(SoilStrategies, LinearElasticValidatesStiffnessAndPoissonRatio) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smLE);
  soil->SetParameterValue(ppERef, 20000);
  bool valid = false;
  // This soil is still drained, and a stiffness alone is enough for a set without findings.
  EXPECT_TRUE(Validate(*soil, valid).empty());
  EXPECT_TRUE(valid);
  soil->SetDrainage(dsUndrainedC);
  soil->SetParameterValue(ppNu, 0.3);
  // A warning answered with true does not spoil the result: there is one finding, and valid stays
  // true.
  const auto events = Validate(*soil, valid);
  EXPECT_TRUE(valid);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].Text.find("undrained Poisson's ratio seems too low"), std::string::npos);
}

// --- hardening soil ---

// A consistent set: E50 = Eoed = 20000, Eur = 60000, nu 0.2, phi 30, pref 100.
void EnterHardeningSoil(TMatSoil& soil) {
  // Nu is not entered; the tests rely on the default of 0.2. The reference pressure of 100 differs
  // from the default of 100000, because no unit conversion takes place here.
  soil.SetParameterValue(ppPhi, 30);
  soil.SetParameterValue(ppCRef, 1);
  soil.SetParameterValue(ppPref, 100);
  soil.SetParameterValue(ppE50Ref, 20000);
  soil.SetParameterValue(ppEOedRef, 20000);
  soil.SetParameterValue(ppEUrRef, 60000);
}

TEST_F(SoilStrategies, HardeningSoilKernelArrayPositions) {
  for (TSoilModelType model : {smHS, smHSSmall}) {
    auto soil = NewSoil(model);
    EnterHardeningSoil(*soil);
    soil->SetParameterValue(ppDInter, 0.25);
    if (model == smHSSmall) {
      soil->SetParameterValue(ppG0ref, 100000);
      soil->SetParameterValue(ppGamma07, 1e-4);
    }
    // Prefilling with -7 exposes slots that are left unwritten. Slot 48 for the plain model must
    // be set to 0, not skipped.
    std::vector<double> arr(200, -7);
    soil->SaveToArrayOfDoubles(arr, nullptr);
    EXPECT_DOUBLE_EQ(arr[39], 20000);
    EXPECT_DOUBLE_EQ(arr[37], 20000);
    // The 0.5 here and the 0.9 two lines below were not entered. They are defaults of a new set
    // and must reach the kernel all the same.
    EXPECT_DOUBLE_EQ(arr[33], 0.5);
    EXPECT_DOUBLE_EQ(arr[34], 100);
    EXPECT_DOUBLE_EQ(arr[36], 0.9);
    EXPECT_NEAR(arr[38], 0.5, 1e-12);  // K0nc = 1 - sin 30
    EXPECT_DOUBLE_EQ(arr[32], 0.25);
    EXPECT_DOUBLE_EQ(arr[1], 0.2);
    // G = Eur/(2(1 + nu)) = 25000; the unloading stiffness is used, not E50.
    EXPECT_NEAR(arr[0], 60000 / 2.4, 1e-6);  // G from Eur
    // The fitted cap parameters.
    EXPECT_GT(arr[30], 0);
    // The two fitted values are later compared with ppM and ppKFac, so the kernel receives what
    // the soil displays.
    EXPECT_GE(arr[31], 1);
    EXPECT_GT(arr[35], 0);
    EXPECT_DOUBLE_EQ(arr[30], soil->GetValue(ppM));
    EXPECT_DOUBLE_EQ(arr[31], soil->GetValue(ppKFac));
    if (model == smHSSmall) {
      EXPECT_DOUBLE_EQ(arr[48], 100000);
      EXPECT_DOUBLE_EQ(arr[49], 1e-4);
    } else {
      EXPECT_DOUBLE_EQ(arr[48], 0);
    }
    // The interface dilatancy leaves the array with the model.
    soil->SetStrategyClass(SoilStrategyClassForValue(2));
    // The array is refilled so that the 0.25 from the first save cannot linger. After the switch
    // to Mohr-Coulomb slot 32 has to be written as 0.
    std::fill(arr.begin(), arr.end(), -7);
    soil->SaveToArrayOfDoubles(arr, nullptr);
    EXPECT_DOUBLE_EQ(arr[32], 0);
  }
}

TEST_F(SoilStrategies, HardeningSoilFitMatchesTheCheck) {
  auto soil = NewSoil(smHS);
  EnterHardeningSoil(*soil);
  double alpha, ksKc, g, k0nc, ratio;
  std::string messages;
  int code;
  // These are the values of EnterHardeningSoil plus the defaults, passed by hand. The strategy
  // must feed the check the same numbers, or the comparisons below fail.
  CheckHardeningSoilStiffness(20000, 60000, 0.2, 30, 100, 0.9, 0.5, 0.5, 1.0, alpha, ksKc, g, k0nc, ratio, messages,
                              code);
  // The fit counts only when the code is 0, so the test stops here otherwise and prints the
  // check's own message.
  ASSERT_EQ(code, 0) << messages;
  // The results are stored unchanged: alpha as ppM, ksKc as ppKFac and g as ppGi0Ref.
  EXPECT_DOUBLE_EQ(soil->GetValue(ppM), alpha);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppKFac), ksKc);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppGi0Ref), g);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppERefOedDiv50), 1.0);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppERefUrDiv50), 3.0);
}

TEST_F(SoilStrategies, HardeningSoilReadWithoutEurTakesItFromG) {
  auto soil = NewSoil(smHS);
  // Zeros for Eur and Eoed count as missing in a file. Eur becomes 2 * 10000 * 1.2 = 24000 and
  // Eoed takes over the 15000 of E50.
  Read(*soil, {{ppGRef, 10000}, {ppNu, 0.2}, {ppEUrRef, 0}, {ppE50Ref, 15000}, {ppEOedRef, 0}, {ppPhi, 30}});
  EXPECT_DOUBLE_EQ(soil->GetValue(ppEUrRef), 24000);  // 2 G (1 + nu)
  EXPECT_DOUBLE_EQ(soil->GetValue(ppEOedRef), 15000);
  // G is normally derived from Eur; 24000/2.4 leads back to the G that was read.
  EXPECT_DOUBLE_EQ(soil->GetValue(ppGRef), 10000);
  // Cc and Cs from the moduli: (1 + e) 2.3 pref / Eoed and the swelling form.
  const double e = soil->GetValue(ppEinit);
  const double pref = soil->GetValue(ppPref);
  EXPECT_NEAR(soil->GetValue(ppCc), (1 + e) * 2.3 * pref / 15000, 1e-12);
  // The factors are 1 + nu = 1.2, 1 - 2 nu = 0.6 and 1 - nu = 0.8, which turn the unloading
  // modulus into an oedometer one.
  EXPECT_NEAR(soil->GetValue(ppCs), (1 + e) * 2.3 * 1.2 * 0.6 * pref / (0.8 * 24000), 1e-12);
}

TEST_F(SoilStrategies, HardeningSoilAlternativeInput) {
  auto soil = NewSoil(smHS);
  EnterHardeningSoil(*soil);
  EXPECT_TRUE(soil->IsEditable(ppE50Ref));
  EXPECT_FALSE(soil->IsEditable(ppCc));
  // The switch swaps the roles: Cc and Cs become the input, the three moduli are derived and
  // locked, and the power is forced from 0.5 to 1.
  SetFlag(*soil, ppUseAlternatives, true);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppPower), 1);
  for (TMatPropKind kind : {ppE50Ref, ppEOedRef, ppEUrRef, ppPower}) EXPECT_FALSE(soil->IsEditable(kind));
  EXPECT_TRUE(soil->IsEditable(ppCc));
  EXPECT_TRUE(soil->IsEditable(ppCs));

  // The void ratio comes first because the conversion of Cc uses 1 + e. Eoed is then 1.6 * 2.3 *
  // 100/0.05 = 7360 and E50 is 1.25 times that, 9200.
  soil->SetParameterValue(ppEinit, 0.6);
  soil->SetParameterValue(ppCc, 0.05);
  const double eoed = 1.6 * 2.3 * 100 / 0.05;
  EXPECT_NEAR(soil->GetValue(ppEOedRef), eoed, 1e-9);
  EXPECT_NEAR(soil->GetValue(ppE50Ref), 1.25 * eoed, 1e-9);

  // A zero index gives no modulus: the moduli keep their values.
  soil->SetParameterValue(ppCc, 0);
  // Dividing by a Cc of 0 would give infinity, so the conversion is skipped and the previous
  // modulus remains.
  EXPECT_NEAR(soil->GetValue(ppEOedRef), eoed, 1e-9);
  EXPECT_TRUE(std::isfinite(soil->GetValue(ppE50Ref)));
}

TEST_F(SoilStrategies, HardeningSoilWithoutFriction) {
  auto soil = NewSoil(smHS);
  EnterHardeningSoil(*soil);
  soil->SetParameterValue(ppPhi, 0);
  // Without friction 1 - sin phi is 1, and K0nc is fixed at that value. Entering an angle again
  // recalculates it and unlocks the field.
  EXPECT_DOUBLE_EQ(soil->GetValue(ppK0Nc), 1);
  EXPECT_FALSE(soil->IsEditable(ppK0Nc));
  EXPECT_EQ(soil->Strategy()->RecommendedDrainageSetting(), dsUndrainedB);
  soil->SetParameterValue(ppPhi, 30);
  EXPECT_NEAR(soil->GetValue(ppK0Nc), 0.5, 1e-12);
  EXPECT_TRUE(soil->IsEditable(ppK0Nc));
}

TEST_F(SoilStrategies, HardeningSoilValidationBounds) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  // The limits are ratios to an E50 of 20000. The failing rows lie just outside them: 1.99 and
  // 20.05 for Eur, 3.005 and 0.0995 for Eoed.
  const struct {
    double Eur, Eoed;
    const char* Text;  // nullptr: valid
  } cases[] = {
      {39980, 20000, nullptr},  // 1.999 E50 passes
      {39800, 20000, "Use Eur > 2*E50!"},
      {401000, 20000, "Use Eur < 20*E50!"},
      {60000, 60100, "Use Eoed < 3*E50!"},
      {60000, 1990, "Use Eoed > 0.1*E50!"},
  };
  for (const auto& c : cases) {
    auto soil = NewSoil(smHS);
    soil->SetIdentification("HS");
    EnterHardeningSoil(*soil);
    // The helper has already entered a consistent set, so these two lines replace just the moduli
    // under test, and a new soil per case keeps the cases apart.
    soil->SetParameterValue(ppEUrRef, c.Eur);
    soil->SetParameterValue(ppEOedRef, c.Eoed);
    bool valid = true;
    const auto events = Validate(*soil, valid);
    if (c.Text == nullptr) {
      // This row proves only that the Eur limit stays quiet; other findings would be accepted.
      EXPECT_FALSE(HasEvent(events, ppE50Ref, "Use Eur")) << c.Eur;
    } else {
      EXPECT_FALSE(valid) << c.Text;
      // A bad Eur is reported on E50, a bad Eoed on Eoed itself. The unchanged 20000 tells which
      // of the two the row has altered.
      EXPECT_TRUE(HasEvent(events, c.Eoed == 20000 ? ppE50Ref : ppEOedRef, c.Text)) << c.Text;
    }
  }

  auto soil = NewSoil(smHS);
  EnterHardeningSoil(*soil);
  // E50 is the divisor of both ratios, so these are set to 0 instead of becoming infinite.
  soil->SetParameterValue(ppE50Ref, 0);
  bool valid = true;
  auto events = Validate(*soil, valid);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppERefOedDiv50), 0);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppERefUrDiv50), 0);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].Text, "Stiffness is zero!\r\nEnter proper stiffness modulus.");
  EXPECT_EQ(events[0].Kind, ppE50Ref);
  // In alternative mode the same finding moves to Cc, because that is the field the user can edit
  // then.
  SetFlag(*soil, ppUseAlternatives, true);
  events = Validate(*soil, valid);
  EXPECT_EQ(events[0].Kind, ppCc);
}

// A reference pressure of 0 passes the pre-checks but gives no finite
// simulation: the check's Code 3 is reported and nothing not finite is kept.
TEST_F(SoilStrategies, HardeningSoilUncheckableValuesAreReportedNeverStored) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smHS);
  soil->SetIdentification("HS");
  EnterHardeningSoil(*soil);
  soil->SetParameterValue(ppPref, 0);
  for (TMatPropKind kind : {ppM, ppKFac, ppGi0Ref, ppCc, ppCs, ppGRef, ppK0Nc, ppEOedRef})
    EXPECT_TRUE(std::isfinite(soil->GetValue(kind))) << MatPropKindName(kind);
  // Alpha falls back to 1 with friction and the check adds nothing.
  EXPECT_DOUBLE_EQ(soil->GetValue(ppM), 1);

  bool valid = true;
  const auto events = Validate(*soil, valid);
  EXPECT_FALSE(valid);
  // The failed simulation is reported on Eoed with a fixed text, so the user gets a finding
  // although no number can be given.
  EXPECT_TRUE(HasEvent(events, ppEOedRef, kStiffnessNotCheckableText));

  std::vector<double> arr(60, 0);
  soil->SaveToArrayOfDoubles(arr, nullptr);
  // The kernel array is scanned as a whole, since one value that is not finite would pass into the
  // calculation unseen.
  for (double v : arr) EXPECT_TRUE(std::isfinite(v));
  EXPECT_TRUE(std::isfinite(soil->GetValue(ppK0Nc)));

  bool continueValidating = true;
  std::vector<TRecordedEvent> design;
  // The check of design values uses the same callback form but its own introductory text. It
  // reports this set once and returns false.
  EXPECT_FALSE(soil->Strategy()->CheckDesignValues(
      [&](TValidateEventType type, const std::string& text, TMatPropKind kind, int) {
        design.push_back({type, text, kind});
        return true;
      },
      continueValidating));
  ASSERT_EQ(design.size(), 1u);
  EXPECT_EQ(design[0].Text.rfind("The resulting design parameters conflict with material model criteria.\r\n", 0), 0u);
}

TEST_F(SoilStrategies, HardeningSoilSetToDefaults) {
  auto soil = NewSoil(smHS);
  EnterHardeningSoil(*soil);
  // The default pref is 100000 in standard units (no unit converter here).
  soil->SetParameterValue(ppPref, 100000);
  // This holds only after the line above, as the helper had set the pressure to 100. The moduli it
  // entered do not count as advanced values.
  EXPECT_TRUE(soil->Strategy()->ParametersAreDefaults(ppSetToDefaultsAdvanced));
  soil->SetParameterValue(ppRf, 0.8);
  soil->SetParameterValue(ppNu, 0.25);
  EXPECT_FALSE(soil->GetFlag(ppSetToDefaultsAdvanced));
  soil->SetFlag(ppSetToDefaultsAdvanced, true);
  soil->UpdateParameters(ppSetToDefaultsAdvanced);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppRf), 0.9);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppNu), 0.2);
  EXPECT_TRUE(soil->Strategy()->ParametersAreDefaults(ppSetToDefaultsAdvanced));
  // A reset can change values that K0 depends on, so it has to count as a change that renews the
  // default K0.
  EXPECT_TRUE(soil->Strategy()->AffectsDefaultK0(ppSetToDefaultsAdvanced));
}

TEST_F(SoilStrategies, SmallStrainStiffnessBounds) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smHSSmall);
  soil->SetIdentification("HSS");
  EnterHardeningSoil(*soil);
  // Both limits follow from the entered set: G is 60000/2.4 = 25000, and the upper limit 10 Eur/(1
  // + nu) is 500000.
  const double g = soil->GetValue(ppGRef);
  const double eur = soil->GetValue(ppEUrRef);
  // The first two rows sit exactly on the lower and the upper limit and pass. The next two lie 0.1
  // % above and 10 % below, and the last has a threshold strain of 0.
  const struct {
    double G0, Gamma07;
    const char* Text;
  } cases[] = {
      {g, 1e-4, nullptr},
      {10 * eur / 1.2, 1e-4, nullptr},
      {10 * eur / 1.2 * 1.001, 1e-4, "G0ref must be smaller than "},
      {0.9 * g, 1e-4, "G0 must be larger than "},
      {g, 0, "Gamma0.7 must be larger than 0!"},
  };
  for (const auto& c : cases) {
    soil->SetParameterValue(ppG0ref, c.G0);
    soil->SetParameterValue(ppGamma07, c.Gamma07);
    bool valid = false;
    const auto events = Validate(*soil, valid);
    if (c.Text == nullptr) {
      EXPECT_TRUE(valid) << c.G0 << " " << (events.empty() ? "" : events[0].Text);
    } else {
      EXPECT_FALSE(valid);
      // The row with a zero strain expects its finding on Gamma0.7, the others on G0.
      EXPECT_TRUE(HasEvent(events, c.Gamma07 == 0 ? ppGamma07 : ppG0ref, c.Text)) << c.Text;
    }
  }
  auto* criterion = dynamic_cast<objectmodel::TIPEnumeration*>(
      soil->Strategy()->GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppFailureCriterion).Description)));
  ASSERT_NE(criterion, nullptr);
  // The criterion is shown but cannot be changed; the set stays on its first entry.
  EXPECT_EQ(criterion->IntValue(), 0);
  EXPECT_TRUE(criterion->ReadOnly());
}

}  // namespace
}  // namespace vrk::materials

// --- soft soil type ---

namespace vrk::materials {
namespace {

// Coefficients run from the cubic term to the constant: 2(x - 0.3)(x - 0.7)(x + 0.2) becomes 2,
// -1.6, 0.02, 0.084. A triple root yields a result that is not finite, so callers have to test for
// that before they store it.
TEST(CriticalStateSlope, CubicRootsAgainstFactoredPolynomials) {
  // (x - 0.5)(x - 2)(x + 1): three real roots; 2 lies above 1 and counts as -1.
  EXPECT_NEAR(SolveCubicLargestRoot(1, -1.5, -1.5, 1), 0.5, 1e-12);
  // 2 (x - 0.3)(x - 0.7)(x + 0.2): the largest of three.
  EXPECT_NEAR(SolveCubicLargestRoot(2, -1.6, 0.02, 0.084), 0.7, 1e-12);
  // (x - 2)(x^2 + 1): one real root, taken as it is.
  EXPECT_NEAR(SolveCubicLargestRoot(1, -2, 1, -2), 2, 1e-12);
  // (x - 0.5)^3: the formula gives no root.
  EXPECT_FALSE(std::isfinite(SolveCubicLargestRoot(1, -1.5, 0.75, -0.125)));
}

// M from K0nc by the soft-soil relation and back by the cubic (the values
// computed with Python's math module from the formulas of the relation).
TEST(CriticalStateSlope, SlopeFromK0ncAndBack) {
  // K0nc is passed by reference and may be changed, so it has to be a variable and is set back to
  // 0.5 between the cases.
  double k0nc = 0.5;
  const double m = SoftSoilCriticalStateSlope(0.15, 0.1, 0.02, 0, k0nc);
  EXPECT_NEAR(m, 1.5885810, 1e-7);
  EXPECT_DOUBLE_EQ(k0nc, 0.5);
  // The two functions order their arguments differently: the slope takes nu, lambda, kappa and
  // phi, the inverse takes kappa, lambda, M and nu.
  EXPECT_NEAR(K0ncFromCriticalStateSlope(0.02, 0.1, m, 0.15), 0.5, 1e-9);
  // Only the ratio of the indices matters.
  EXPECT_NEAR(K0ncFromCriticalStateSlope(0.2, 1.0, m, 0.15), 0.5, 1e-9);

  // The Mohr-Coulomb floor 6 sin phi / (3 - sin phi) is 1.2 at 30 degrees
  // and 1.6426 at 40; below it M takes the floor and K0nc follows.
  k0nc = 0.5;
  // At 30 degrees the floor of 1.2 lies below 1.5886, so M is the same as without friction.
  EXPECT_NEAR(SoftSoilCriticalStateSlope(0.15, 0.1, 0.02, 30, k0nc), 1.5885810, 1e-7);
  const double sin40 = std::sin(40 * std::numbers::pi / 180);
  const double floor = 6 * sin40 / (3 - sin40);
  // At 40 degrees the floor wins over 1.5886. A higher M belongs to a lower K0nc, so the
  // referenced value must drop below 0.5.
  EXPECT_NEAR(SoftSoilCriticalStateSlope(0.15, 0.1, 0.02, 40, k0nc), floor, 1e-12);
  EXPECT_LT(k0nc, 0.5);
  // Feeding the lowered K0nc back without friction has to reproduce the floor, which shows that
  // the pair is consistent.
  double again = k0nc;
  EXPECT_NEAR(SoftSoilCriticalStateSlope(0.15, 0.1, 0.02, 0, again), floor, 1e-9);

  // Without swelling there is no slope, and K0nc stays.
  k0nc = 0.5;
  // A swelling index of 1e-13 is treated as zero. The 40 degrees would otherwise bring in the
  // floor and change K0nc.
  EXPECT_EQ(SoftSoilCriticalStateSlope(0.15, 0.1, 1e-13, 40, k0nc), 0);
  EXPECT_DOUBLE_EQ(k0nc, 0.5);
}

TEST_F(SoilStrategies, SoftSoilIndicesAndAlternatives) {
  auto soil = NewSoil(smSS);
  // The void ratio is entered before the indices, because Cc and Cs depend on 1 + e: 0.1 * 2.3 *
  // 1.5 = 0.345 and 0.02 * 1.15 * 1.5 = 0.0345.
  soil->SetParameterValue(ppEinit, 0.5);
  soil->SetParameterValue(ppPhi, 30);
  soil->SetParameterValue(ppLambdaModified, 0.1);
  soil->SetParameterValue(ppKappaModified, 0.02);
  // Cc = 2.3 (1 + e) lambda*, Cs = 1.15 (1 + e) kappa*.
  EXPECT_NEAR(soil->GetValue(ppCc), 0.1 * 2.3 * 1.5, 1e-12);
  EXPECT_NEAR(soil->GetValue(ppCs), 0.02 * 1.15 * 1.5, 1e-12);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppLambdaDivKappa), 5);
  EXPECT_NEAR(soil->GetValue(ppK0Nc), 0.5, 1e-12);
  // This is the M of the slope test above: K0nc is 0.5, the index ratio 5 and nu at its default of
  // 0.15.
  EXPECT_NEAR(soil->GetValue(ppM), 1.5885810, 1e-6);
  // G = 3 pref (1 - 2 nu) / (2 kappa* (1 + nu)).
  const double pref = soil->GetValue(ppPref);
  // With nu 0.15 the factors are 1 - 2 nu = 0.7 and 1 + nu = 1.15.
  EXPECT_NEAR(soil->GetValue(ppGRef), 3 * pref * 0.7 / (2 * 0.02 * 1.15), 1e-6);

  SetFlag(*soil, ppUseAlternatives, true);
  EXPECT_FALSE(soil->IsEditable(ppLambdaModified));
  EXPECT_TRUE(soil->IsEditable(ppCc));
  soil->SetParameterValue(ppCc, 0.23);
  // The conversion is now run backwards: 0.23/(1.5 * 2.3) = 0.0667.
  EXPECT_NEAR(soil->GetValue(ppLambdaModified), 0.23 / (1.5 * 2.3), 1e-12);
  SetFlag(*soil, ppUseAlternatives, false);
  // Writing the value back onto itself triggers the forward conversion, and Cc must return to 0.23
  // without drift.
  soil->SetParameterValue(ppLambdaModified, soil->GetValue(ppLambdaModified));
  EXPECT_NEAR(soil->GetValue(ppCc), 0.23, 1e-12);

  std::vector<double> arr(60, -1);
  soil->SaveToArrayOfDoubles(arr, nullptr);
  // Slot meanings depend on the model. Slot 38 holds lambda* here but K0nc for hardening soil, and
  // K0nc sits in slot 36 instead.
  EXPECT_DOUBLE_EQ(arr[38], soil->GetValue(ppLambdaModified));
  EXPECT_DOUBLE_EQ(arr[37], 0.02);
  EXPECT_DOUBLE_EQ(arr[31], soil->GetValue(ppLambdaDivKappa));
  EXPECT_DOUBLE_EQ(arr[30], soil->GetValue(ppM));
  EXPECT_DOUBLE_EQ(arr[36], soil->GetValue(ppK0Nc));
  EXPECT_DOUBLE_EQ(arr[33], 1);
  EXPECT_DOUBLE_EQ(arr[34], pref);
}

TEST_F(SoilStrategies, SoftSoilValidation) {
  // Lambda* is smaller than kappa*, and the creep index is not entered and stays 0, which gives
  // the two findings. The cohesion increment of 3 is not kept by this model and reads 0
  // afterwards.
  auto soil = NewSoilToValidate(smSSC, {{ppPhi, 25}, {ppLambdaModified, 0.02}, {ppKappaModified, 0.05}, {ppCIncr, 3}});
  bool valid = true;
  auto events = Validate(*soil, valid);
  EXPECT_FALSE(valid);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Text, "Compression index is smaller than swelling index!\r\nEnter proper stiffness parameters.");
  EXPECT_EQ(events[0].Kind, ppLambdaModified);
  EXPECT_EQ(events[1].Text, "Time dependent stiffness is zero!\r\nEnter proper creep index.");
  EXPECT_EQ(events[1].Kind, ppMuModified);
  EXPECT_EQ(soil->GetValue(ppCIncr), 0.0);

  // The faults are the same, but in alternative mode they are reported on Cc and Ca, the fields
  // that are editable then.
  SetFlag(*soil, ppUseAlternatives, true);
  events = Validate(*soil, valid);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Kind, ppCc);
  EXPECT_EQ(events[1].Kind, ppCa);
}

TEST_F(SoilStrategies, SekiguchiOhtaDefaultsOnReading) {
  auto soil = NewSoil(smSOV);
  // A nu and a K0nc of 0 in a file count as missing and become 0.15 and 0.5. The creep index of
  // this model is alpha*, so mu* is hidden.
  Read(*soil, {{ppNu, 0}, {ppK0Nc, 0}, {ppLambdaModified, 0.1}, {ppKappaModified, 0.02}, {ppAlphaModified, 0.001}});
  EXPECT_DOUBLE_EQ(soil->GetValue(ppNu), 0.15);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppK0Nc), 0.5);
  EXPECT_FALSE(soil->IsShown(ppMuModified));
  // A zero K0nc is replaced after a single entry as well, not just on reading.
  soil->SetParameterValue(ppK0Nc, 0);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppK0Nc), 0.5);
  std::vector<double> arr(60, -1);
  soil->SaveToArrayOfDoubles(arr, nullptr);
  EXPECT_DOUBLE_EQ(arr[40], 0.001);
  EXPECT_DOUBLE_EQ(arr[38], 0.1);
}

TEST_F(SoilStrategies, ModifiedCamClayCriticalStateLineBounds) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smMCC);
  soil->SetIdentification("MCC");
  soil->SetParameterValue(ppCRef, 1);
  soil->SetParameterValue(ppPhi, 25);
  soil->SetParameterValue(ppLambda, 0.15);
  soil->SetParameterValue(ppKappa, 0.03);
  const double e = soil->GetValue(ppEinit);
  EXPECT_NEAR(soil->GetValue(ppLambdaModified), 0.15 / (1 + e), 1e-12);
  // The upper limit 3.0 itself is valid, while 0.001 is already treated as zero. The 1.2 has to
  // stay last, because the K0nc check after the loop uses the M that it leaves behind.
  for (const auto& [m, fails] : {std::pair{0.001, true}, {3.5, true}, {3.0, false}, {1.2, false}}) {
    soil->SetParameterValue(ppM, m);
    bool valid = true;
    const auto events = Validate(*soil, valid);
    EXPECT_EQ(HasEvent(events, ppM, "Tangent of the critical state line must be between 0 and 3."), fails) << m;
    EXPECT_EQ(valid, !fails) << m;
  }
  // K0nc follows M by the cubic and is not editable.
  EXPECT_NEAR(soil->GetValue(ppK0Nc), K0ncFromCriticalStateSlope(0.03, 0.15, 1.2, soil->GetValue(ppNu)), 1e-12);
  // K0nc is a result in this model, so it is locked although friction is present.
  EXPECT_FALSE(soil->IsEditable(ppK0Nc));
}

}  // namespace
}  // namespace vrk::materials

// --- rock and concrete ---

namespace vrk::materials {
namespace {

// Generalised Hoek-Brown: mb = mi exp((GSI - 100)/(28 - 14D)), s =
// exp((GSI - 100)/(9 - 3D)), a = 1/2 + (exp(-GSI/15) - exp(-20/3))/6,
// sigma_c = -sigma_ci s^a, sigma_t = s sigma_ci/mb; the GSI 50 row was
// computed with Python's math module.
TEST_F(SoilStrategies, HoekBrownRockMassFromIntactRock) {
  // At GSI 100 the exponents vanish: mb equals mi, s is 1, a is 0.5, sigma_c is -50 and sigma_t is
  // 50/10 = 5. Compressive strength is negative, tensile positive.
  const struct {
    double Gsi, Mb, S, A, Sigc, Sigt;
  } cases[] = {{100, 10, 1, 0.5, -50, 5}, {50, 1.676772, 0.0038659, 0.505734, -3.011361, 0.115279}};
  for (const auto& c : cases) {
    auto soil = NewSoil(smHB);
    soil->SetParameterValue(ppMi, 10);
    soil->SetParameterValue(ppDisturbance, 0);
    soil->SetParameterValue(ppSigCi, 50);
    soil->SetParameterValue(ppGSI, c.Gsi);
    EXPECT_NEAR(soil->GetValue(ppMb), c.Mb, 1e-6) << c.Gsi;
    EXPECT_NEAR(soil->GetValue(ppHBs), c.S, 1e-7) << c.Gsi;
    EXPECT_NEAR(soil->GetValue(ppHBa), c.A, 1e-6) << c.Gsi;
    EXPECT_NEAR(soil->GetValue(ppSigc), c.Sigc, 1e-6) << c.Gsi;
    EXPECT_NEAR(soil->GetValue(ppSigt), c.Sigt, 1e-6) << c.Gsi;
    EXPECT_FALSE(soil->IsEditable(ppMb));
    std::vector<double> arr(50, 0);
    soil->SaveToArrayOfDoubles(arr, nullptr);
    // The kernel gets the intact-rock input, GSI and mi, in slots 32 and 31, not the derived mb.
    EXPECT_DOUBLE_EQ(arr[32], c.Gsi);
    EXPECT_DOUBLE_EQ(arr[31], 10);
    EXPECT_DOUBLE_EQ(arr[40], 1);  // FS
  }
  // With mi 0 there is no tensile strength to derive: the old one stays.
  auto soil = NewSoil(smHB);
  soil->SetParameterValue(ppSigCi, 50);
  soil->SetParameterValue(ppMi, 10);
  soil->SetParameterValue(ppGSI, 100);
  // With mi 0 mb becomes 0 as well, and sigma_t = s sigma_ci/mb would divide by it. The 5 is left
  // over from the values entered just before.
  soil->SetParameterValue(ppMi, 0);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppSigt), 5);
}

TEST_F(SoilStrategies, HoekBrownCaptionsAndValidation) {
  // This model has captions for drained and non-porous only. Another setting throws, and the
  // message gives its position in the enumeration, 1 for undrained A.
  EXPECT_EQ(HoekBrownStiffnessCaption(dsDrained), "E'_rm#");
  EXPECT_EQ(HoekBrownStiffnessCaption(dsNonPorous), "E_rm#");
  try {
    HoekBrownStiffnessCaption(dsUndrainedA);
    ADD_FAILURE() << "no exception";
  } catch (const EMaterialError& e) {
    EXPECT_STREQ(e.what(), "Unexpected drainage setting: 1");
  }
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smHB);
  soil->SetIdentification("Rock");
  // A new set has zero stiffness, strength and mi, which accounts for three findings. The
  // dilatation limit is exclusive, so exactly 90 degrees adds the fourth.
  soil->SetParameterValue(ppPsiMax, 90);
  bool valid = true;
  const auto events = Validate(*soil, valid);
  EXPECT_FALSE(valid);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].Kind, ppERef);
  EXPECT_EQ(events[1].Text,
            "Unconfined compressive strength is zero!\r\nEnter proper stiffness Unconfined compressive strength.");
  EXPECT_EQ(events[2].Text, "Hoek-Brown parameter is zero!\r\nEnter proper Hoek-Brown parameter.");
  EXPECT_EQ(events[3].Text,
            "Maximum dilatation should be less than 90 degrees!\r\nEnter proper maximum dilatation angle.");
  EXPECT_EQ(events[3].Kind, ppPsiMax);
}

TEST_F(SoilStrategies, JointedRockPlanes) {
  for (bool is3D : {false, true}) {
    // The dimension is set before the soil is made, so the strategy sees it from its first update.
    MaterialClientSettings().SetIs3D(is3D);
    auto soil = NewSoil(smJR);
    EXPECT_DOUBLE_EQ(soil->GetValue(ppNumberOfPlanes), 1);
    // Plane 3 has its default angle although only one plane is in use; planes beyond the count are
    // hidden, not missing.
    EXPECT_DOUBLE_EQ(soil->GetParameterWithIdValue(ppAlpha2, 3), 90);
    soil->SetParameterValue(ppNumberOfPlanes, 2);
    EXPECT_TRUE(soil->GetParameterWithID(ppPhi, 2)->Visible());
    EXPECT_FALSE(soil->GetParameterWithID(ppPhi, 3)->Visible());
    EXPECT_FALSE(soil->GetParameterWithID(ppTension, 3)->Visible());
    // The second angle of a plane has a meaning in 3D only, so its visibility follows the project
    // and not just the plane count.
    EXPECT_EQ(soil->GetParameterWithID(ppAlpha2, 2)->Visible(), is3D);
    // Each plane's cut-off is a property kind of its own, whereas its tensile strength is
    // ppTension with the plane as indexer. Both have to follow the plane count.
    EXPECT_FALSE(soil->Strategy()
                     ->GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppTensionCutOff3).Description))
                     ->IsPublished());
    EXPECT_TRUE(soil->Strategy()
                    ->GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppTensionCutOff2).Description))
                    ->IsPublished());

    // The cut-off of plane 2 alone moves plane 2's tensile strength.
    soil->SetParameterWithIdValue(ppTension, 1, 7);
    // The cut-off follows the Mohr-Coulomb rule per plane: off writes 1e10 and locks the field, on
    // returns it to 0. The 7 of plane 1 shows that the wrong indexer is not touched.
    SetFlag(*soil, ppTensionCutOff2, false);
    EXPECT_DOUBLE_EQ(soil->GetParameterWithID(ppTension, 2)->Value().ValueInStandardUnits(), 1e10);
    EXPECT_FALSE(soil->GetParameterWithID(ppTension, 2)->Editable());
    SetFlag(*soil, ppTensionCutOff2, true);
    EXPECT_DOUBLE_EQ(soil->GetParameterWithIdValue(ppTension, 2), 0);
    EXPECT_TRUE(soil->GetParameterWithID(ppTension, 2)->Editable());
    EXPECT_DOUBLE_EQ(soil->GetParameterWithIdValue(ppTension, 1), 7);
  }
}

TEST_F(SoilStrategies, JointedRockDirectionCaptions) {
  // For stiffness and Poisson's ratio the indexer names a direction, for friction and tension a
  // plane. Captions therefore depend on the kind and the indexer together.
  auto soil = NewSoil(smJR);
  // The two directions' stiffnesses are captioned by direction; the others
  // keep their kind's caption.
  const std::tuple<TMatPropKind, int, std::string> expected[] = {
      {ppERef, 1, "E_1"},
      {ppNu, 1, "ν_1# (nu)"},
      {ppERef, 2, "E_2"},
      {ppNu, 2, "ν_2# (nu)"},
      {ppG, 2, "G_2"},
      {ppGRef, 1, std::string(ParameterInfoOf(ppGRef).UserDescription)},
      {ppCRef, 2, std::string(ParameterInfoOf(ppCRef).UserDescription)}};
  for (const auto& [kind, indexer, caption] : expected) {
    const TMatParameter* parameter = soil->GetParameterWithID(kind, indexer);
    ASSERT_NE(parameter, nullptr) << caption;
    EXPECT_EQ(parameter->GetCaption(), caption);
  }
}

TEST_F(SoilStrategies, JointedRockPlaneCountRoundsHalfToEven) {
  // The choice is zero-based, so its index is the rounded count minus 1. Both 2.5 and 1.5 round to
  // 2 and give index 1.
  for (const auto& [read, index] : {std::pair{2.6, 2}, {2.5, 1}, {1.5, 1}, {1.0, 0}}) {
    auto soil = NewSoil(smJR);
    Read(*soil, {{ppNumberOfPlanes, read}});
    const auto* choice = dynamic_cast<const objectmodel::TIPEnumeration*>(
        soil->Strategy()->GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppNumberOfPlanesIndex).Description)));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->IntValue(), index) << read;
  }
}

// nu2 < sqrt(E2/E1 (1 - nu1)/2): with E1 100, E2 50, nu1 0.2 the bound is
// sqrt(0.2) = 0.447.
TEST_F(SoilStrategies, JointedRockValidation) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smJR);
  soil->SetIdentification("Rock");
  // Values go to one direction or plane at a time. Phi is given to plane 1 alone, which prepares
  // the finding for plane 2 once the count is raised.
  soil->SetParameterWithIdValue(ppNu, 1, 0.2);
  soil->SetParameterWithIdValue(ppERef, 1, 100);
  soil->SetParameterWithIdValue(ppERef, 2, 50);
  soil->SetParameterWithIdValue(ppG, 2, 20);
  soil->SetParameterWithIdValue(ppPhi, 1, 30);
  soil->SetParameterValue(ppNumberOfPlanes, 2);
  // The shear modulus of direction 1 is derived from its own E and nu, whereas that of direction 2
  // was entered above.
  EXPECT_NEAR(soil->GetParameterWithIdValue(ppGRef, 1), 100 / 2.4, 1e-12);

  // 0.45 lies just above the limit of 0.447, and 0.44 further down lies below it.
  soil->SetParameterWithIdValue(ppNu, 2, 0.45);
  bool valid = true;
  auto events = Validate(*soil, valid);
  EXPECT_FALSE(valid);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Text.rfind("nu2 must be < 0.447", 0), 0u) << events[0].Text;
  EXPECT_NE(events[0].Text.find("\r\nEnter proper value for nu2."), std::string::npos);
  EXPECT_EQ(events[0].Kind, ppNu);
  // Plane 2 has neither friction nor cohesion although plane 1 is fine.
  EXPECT_EQ(events[1].Text, "Friction angle of plane 2 is zero!\r\nEnter effective friction angle.");
  EXPECT_EQ(events[1].Kind, ppPhi);

  std::vector<int> indexers;
  bool continueValidating = true;
  // With nu2 corrected, only the finding for plane 2 remains. This callback records the indexer,
  // which must name the plane and not just the kind.
  soil->SetParameterWithIdValue(ppNu, 2, 0.44);
  EXPECT_FALSE(soil->Strategy()->Validate(
      [&](TValidateEventType, const std::string&, TMatPropKind, int indexer) {
        indexers.push_back(indexer);
        return true;
      },
      continueValidating));
  EXPECT_EQ(indexers, std::vector<int>{2});
}

TEST_F(SoilStrategies, ConcreteStrengthFunctionCodeRoundTrip) {
  auto soil = NewSoil(smConcrete);
  auto* concrete = dynamic_cast<TMatSoilConcreteStrategy*>(soil->Strategy());
  ASSERT_NE(concrete, nullptr);
  EXPECT_EQ(concrete->StrengthFunction(), tsfCEBFIP);
  // A negative ratio in a file is a code for the strength function, with -2 for tsfClassJ2.
  // PreprocessLoadValue takes the variable by reference, so it runs before the value is handed to
  // the reader.
  double value = -2;
  soil->PreprocessLoadValue(ppFc1Fc28, value);
  Read(*soil, {{ppFc1Fc28, value}, {ppE1E28, 1}});
  EXPECT_EQ(concrete->StrengthFunction(), tsfClassJ2);
  EXPECT_TRUE(GetStrategyFlag(*concrete, ppIsTimeDependentBehaviour));
  // With a class chosen the ratio is not an input and is hidden. The kernel array has to carry the
  // code again, or the next read would lose the choice.
  EXPECT_FALSE(soil->IsShown(ppFc1Fc28));
  std::vector<double> arr(60, 0);
  soil->SaveToArrayOfDoubles(arr, nullptr);
  EXPECT_DOUBLE_EQ(arr[45], -2);

  value = 0.7;
  soil->PreprocessLoadValue(ppFc1Fc28, value);
  // An ordinary ratio switches the function back to tsfCEBFIP and reaches slot 45 as it is.
  Read(*soil, {{ppFc1Fc28, value}});
  EXPECT_EQ(concrete->StrengthFunction(), tsfCEBFIP);
  soil->SaveToArrayOfDoubles(arr, nullptr);
  EXPECT_DOUBLE_EQ(arr[45], 0.7);

  // Not time dependent: the peak strain is one input copied to all three.
  Read(*soil, {{ppFc1Fc28, 1}, {ppE1E28, 1}});
  // Two ratios of 1 mean that strength and stiffness do not change with time, so the flag goes
  // off.
  EXPECT_FALSE(GetStrategyFlag(*concrete, ppIsTimeDependentBehaviour));
  EXPECT_TRUE(soil->IsEditable(ppEpsCpp));
  EXPECT_FALSE(soil->IsShown(ppEpsCp1));
  soil->SetParameterValue(ppEpsCpp, -0.002);
  for (TMatPropKind kind : {ppEpsCp1, ppEpsCp2, ppEpsCp3}) EXPECT_DOUBLE_EQ(soil->GetValue(kind), -0.002);
  // Concrete derives its default K0 from ppPhimax; a change of ppPhi must not renew it.
  EXPECT_TRUE(concrete->AffectsDefaultK0(ppPhimax));
  EXPECT_FALSE(concrete->AffectsDefaultK0(ppPhi));
}

TEST_F(SoilStrategies, ConcreteShrinkageAndHydrationTime) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smConcrete);
  soil->SetIdentification("Concrete");
  // A shrinkage strain other than 0 in the file switches the flag on; the file has no separate
  // entry for it here.
  Read(*soil, {{ppEpsShr, -0.0005}, {ppT50Shr, 60}, {ppE28, 3e7}, {ppE1E28, 0.7}});
  EXPECT_TRUE(GetStrategyFlag(*soil->Strategy(), ppIsShrinkageBehaviour));
  EXPECT_TRUE(soil->IsEditable(ppEpsShr));
  // Switching shrinkage off clears both of its values and locks the strain, so nothing hidden
  // remains in the set.
  SetFlag(*soil, ppIsShrinkageBehaviour, false);
  EXPECT_EQ(soil->GetValue(ppEpsShr), 0.0);
  EXPECT_EQ(soil->GetValue(ppT50Shr), 0.0);
  EXPECT_FALSE(soil->IsEditable(ppEpsShr));
  soil->SetParameterValue(ppEpsShr, 0);

  // Without a unit converter times are in seconds: 1.1 days = 95040 s.
  for (const auto& [thyd, fails] : {std::pair{86400.0, true}, {95040.0, false}}) {
    // One day is 86400 s and fails, and the limit of 1.1 days itself is accepted.
    soil->SetParameterValue(ppThyd, thyd);
    bool valid = true;
    const auto events = Validate(*soil, valid);
    EXPECT_EQ(HasEvent(events, ppThyd, "95040.00!"), fails) << thyd;
  }
}

}  // namespace
}  // namespace vrk::materials

// --- anisotropic undrained strength ---

namespace vrk::materials {
namespace {

// The range runs from the smallest to the largest of the three strains, and the step is 1/200 of a
// + e. A tiny sum would make the step tiny too, so the number of trials is capped and the step
// widened to cover the range.
TEST(GammafDSSSearch, TrialCountIsBounded) {
  // (hi - lo) 200 / (a + e) = 0.01 * 200 / 0.03 = 66.7 -> 67 trials.
  TGammafDSSSearchPlan plan = PlanGammafDSSSearch(0.01, 0.015, 0.02);
  EXPECT_DOUBLE_EQ(plan.Lo, 0.01);
  EXPECT_DOUBLE_EQ(plan.Hi, 0.02);
  EXPECT_DOUBLE_EQ(plan.Step, 0.03 / 200);
  EXPECT_EQ(plan.Trials, 67);
  // a + e of 1e-6 would ask for 6 million trials.
  plan = PlanGammafDSSSearch(0.01, 0.02, -0.009999);
  EXPECT_EQ(plan.Trials, kMaxGammafDSSTrials);
  EXPECT_NEAR(plan.Step, (0.02 + 0.009999) / kMaxGammafDSSTrials, 1e-18);
  // a + e within 1e-7 of 0: no search.
  EXPECT_EQ(PlanGammafDSSSearch(0.01, 0.02, -0.01).Trials, -1);
}

// A typical NGI-ADP clay: Gur/suA 500, suA 50, DSS 0.7, passive 0.4,
// tau0 0.6, failure strains 1, 2 and 4 %.
void EnterNgiAdp(TMatSoil& soil) {
  // Strength ratios refer to suA and strains are in percent. The passive ratio of 0.4 is given
  // explicitly; a 0 would be replaced by a derived one when the DSS ratio is entered.
  soil.SetParameterValue(ppSuARef, 50);
  soil.SetParameterValue(ppGurSu, 500);
  soil.SetParameterValue(ppSuDSS, 0.7);
  soil.SetParameterValue(ppSuP, 0.4);
  soil.SetParameterValue(ppTau0, 0.6);
  soil.SetParameterValue(ppEps1fCTX, 1);
  soil.SetParameterValue(ppGammafDSS, 2);
  soil.SetParameterValue(ppEps1fETX, 4);
}

TEST_F(SoilStrategies, NgiAdpMirrorsAndDerivedValues) {
  auto soil = NewSoil(smNGIADP);
  // The set is loaded as from a file, with a setting and a cohesion that this model does not use
  // directly. The update turns undrained B into C and takes the cohesion as suA.
  soil->SetSuspendUpdatingParameters(true);
  soil->SetChoice(ppDrainage, dsUndrainedB);
  soil->SetValue(ppCRef, 40);
  soil->SetSuspendUpdatingParameters(false);
  soil->UpdateParameters(ppInitialize);
  EXPECT_EQ(soil->Drainage(), dsUndrainedC);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppSuARef), 40);
  EXPECT_FALSE(soil->Strategy()->HasOverconsolidationUI());

  // The mirror also works from suA to the cohesion, and G follows as 500 * 50 = 25000.
  soil->SetParameterValue(ppSuARef, 50);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppCRef), 50);
  soil->SetParameterValue(ppGurSu, 500);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppGRef), 25000);
  // A passive ratio of 0 counts as not given and is derived as 2 * 0.8 - 1 = 0.6. Once it is set,
  // a new DSS ratio leaves it alone.
  soil->SetParameterValue(ppSuP, 0);
  soil->SetParameterValue(ppSuDSS, 0.8);
  EXPECT_NEAR(soil->GetValue(ppSuP), 0.6, 1e-12);
  soil->SetParameterValue(ppSuDSS, 0.7);
  EXPECT_NEAR(soil->GetValue(ppSuP), 0.6, 1e-12);
  // Shear strain is 1.5 times axial strain. The link is tested from 2 to 3 in compression and
  // backwards from 6 to 4 in extension.
  soil->SetParameterValue(ppEps1fCTX, 2);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppGammafA), 3);
  soil->SetParameterValue(ppGammafP, 6);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppEps1fETX), 4);
}

TEST_F(SoilStrategies, NgiAdpSimpleChecks) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  // Kind is the parameter that gets the bad value, On the one where the finding must appear. The
  // two differ when a passive ratio of 0 makes tau0 the culprit.
  const struct {
    TMatPropKind Kind;
    double Value;
    TMatPropKind On;
    const char* Text;
  } cases[] = {
      {ppTau0, 1, ppTau0, "Tau0/suA exceeds 1!\r\nEnter proper tau0/suA parameter."},
      // tau0 cannot go below 0, so a passive ratio of 0 puts it at -suP.
      {ppSuP, 0, ppTau0, "Tau0/suA is too small!\r\nEnter proper tau0/suA parameter."},
      {ppGurSu, 2500, ppGurSu,
       "Gur/suA too high. Note that a ratio instead of a stiffness is required.\r\nEnter a Gur/suA <= 2000"},
      {ppSuP, 0.9, ppSuP, "Use suDSS / suA >= suP / suA"},
  };
  for (const auto& c : cases) {
    auto soil = NewSoil(smNGIADP);
    soil->SetIdentification("Clay");
    soil->SetDrainage(dsUndrainedC);
    soil->SetParameterValue(ppNu, 0.495);
    EnterNgiAdp(*soil);
    // The bad value is entered after the typical set, so each case differs from a plausible clay
    // by that one fault.
    soil->SetParameterValue(c.Kind, c.Value);
    // Tau0 has to lie above -suP. With both at 0 it sits exactly on the limit, which already
    // counts as too small.
    if (c.Kind == ppSuP && c.Value == 0) soil->SetParameterValue(ppTau0, 0);
    bool valid = true;
    const auto events = Validate(*soil, valid);
    EXPECT_FALSE(valid) << c.Text;
    EXPECT_TRUE(HasEvent(events, c.On, c.Text)) << c.Text;
  }
}

TEST_F(SoilStrategies, NgiAdpConsistencySearchRestoresTheStrain) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smNGIADP);
  soil->SetIdentification("Clay");
  soil->SetDrainage(dsUndrainedC);
  soil->SetParameterValue(ppNu, 0.495);
  EnterNgiAdp(*soil);
  // The concrete type is needed for LastSearchTrials, which tells whether a search took place and
  // how long it was.
  auto* strategy = dynamic_cast<TMatSoilAnisotropicShearStrengthStrategy*>(soil->Strategy());
  ASSERT_NE(strategy, nullptr);
  // A DSS strain of 2 % is too small for these strains: the search
  // proposes one and leaves the set as it was.
  bool valid = false;
  auto events = Validate(*soil, valid);
  // The search tries other strains on the set itself, so the entered value must be back in place
  // when validation returns.
  EXPECT_DOUBLE_EQ(soil->GetValue(ppGammafDSS), 2);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Kind, ppGammafDSS);
  const std::string prefix = "Change failure strains, recommended value for gammafDSS: ";
  ASSERT_EQ(events[0].Text.rfind(prefix, 0), 0u) << events[0].Text;
  // The number is taken from the message, after the prefix has been asserted. It therefore has to
  // be printed precisely enough to pass the check when it is entered again.
  const double recommended = std::stod(events[0].Text.substr(prefix.size()));
  EXPECT_GT(strategy->LastSearchTrials(), 0);

  // The proposed value is consistent: no search, no advice.
  soil->SetParameterValue(ppGammafDSS, recommended);
  events = Validate(*soil, valid);
  for (const auto& e : events) ADD_FAILURE() << "consistent set: " << e.Text;
  EXPECT_TRUE(valid);

  // A DSS strain far above the others makes the surface inconsistent.
  soil->SetParameterValue(ppEps1fETX, 10);
  soil->SetParameterValue(ppGammafDSS, 14);
  // Which advice appears depends on whether some trial strain turns out consistent: either a new
  // DSS strain or a hint to change the other strains or tau0. Both outcomes are accepted.
  events = Validate(*soil, valid);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppGammafDSS), 14);
  ASSERT_FALSE(events.empty());
  const TRecordedEvent& advice = events.back();
  EXPECT_EQ(advice.Type, veWarning);
  EXPECT_TRUE(
      (advice.Kind == ppGammafDSS &&
       advice.Text.rfind("Change failure strains, recommended value for gammafDSS: ", 0) == 0) ||
      (advice.Kind == ppTau0 && advice.Text.rfind("Change (Compression or Extension) strains or tau0.", 0) == 0))
      << advice.Text;
  EXPECT_GT(strategy->LastSearchTrials(), 0);
  // The limit leaves room for two searches, each with the capped number of steps and one more
  // trial for the end of the range.
  EXPECT_LE(strategy->LastSearchTrials(), 2 * (kMaxGammafDSSTrials + 1));
}

TEST_F(SoilStrategies, UdcamSimplified) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smUDCAMSimplified);
  soil->SetIdentification("Clay");
  // The setting is right from the start here; the NGI-ADP tests set it explicitly or have it
  // corrected.
  EXPECT_EQ(soil->Drainage(), dsUndrainedC);
  EXPECT_FALSE(soil->IsShown(ppSuCTX));
  // TauC plays the role of the undrained strength: it is mirrored to the cohesion and scales G,
  // 300 * 60 = 18000.
  soil->SetParameterValue(ppTauC, 60);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppCRef), 60);
  soil->SetParameterValue(ppGmaxTauC, 300);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppGRef), 18000);
  // The ratio must stay below 1, so 1 itself fails. The DSS failure strain was not entered and is
  // reported in the same run.
  soil->SetParameterValue(ppTau0TauC, 1);
  bool valid = true;
  const auto events = Validate(*soil, valid);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(HasEvent(events, ppTau0TauC, "Tau0/TauC exceeds 1!\r\nEnter proper Tau0/TauC parameter."));
  EXPECT_TRUE(HasEvent(events, ppGammaDSS, "Shear failure strain in direct simple shear is zero!"));
  EXPECT_FALSE(soil->Strategy()->HasOverconsolidationUI());
}

}  // namespace
}  // namespace vrk::materials

// --- UBC3D-QLM and rock captions ---

namespace vrk::materials {
namespace {

TEST_F(SoilStrategies, HoekBrownModulusCaptionFollowsDrainage) {
  auto soil = NewSoil(smHB);
  // The caption is refreshed by the update for ppDrainage, so each change of the setting is
  // followed by that call before the caption is read.
  soil->SetDrainage(dsNonPorous);
  soil->UpdateParameters(ppDrainage);
  EXPECT_EQ(soil->PropertyCaption(ppERef), "E_rm#");
  soil->SetDrainage(dsDrained);
  soil->UpdateParameters(ppDrainage);
  EXPECT_EQ(soil->PropertyCaption(ppERef), "E'_rm#");
}

// K = KBe pref, G = KGe pref, nu' = (3K - 2G)/(2(3K + G)).
struct TUbcReference {
  // The order of these members matters: they are initialised as declared, and the initialiser of
  // Nu reads K and G. For 700 and 1000 it gives 100/6200 = 0.0161, whatever the pressure.
  double K, G, Nu;
  TUbcReference(double kbe, double kge, double pref)
      : K(kbe * pref), G(kge * pref), Nu((3 * K - 2 * G) / (2 * (3 * K + G))) {}
};

TEST_F(SoilStrategies, Ubc3dUndrainedDerivations) {
  auto soil = NewSoil(smUBC3DQLM);
  soil->SetDrainage(dsUndrainedA);
  soil->UpdateParameters(ppDrainage);
  const double pref = soil->GetValue(ppPref);
  EXPECT_DOUBLE_EQ(soil->GetValueSI(ppPref), 100000);

  // Without stiffness nothing can be derived.
  soil->SetParameterValue(ppKBeModified, 0);
  // Zero stiffness yields zeros rather than a division by zero, and nu_u remains at its standard
  // 0.495.
  EXPECT_DOUBLE_EQ(soil->GetValue(ppKwRefN), 0);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppSkemptonB), 0);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppNuU), 0.495);

  soil->SetParameterValue(ppKBeModified, 700);
  soil->SetParameterValue(ppKGeModified, 1000);
  const TUbcReference ref(700, 1000, pref);
  // The odd constant is 1 - 2 * 0.495 as double arithmetic gives it, so the reference carries the
  // same rounding as the computed value.
  const double kwn = 3 * ref.K * (0.495 - ref.Nu) / (0.010000000000000009 * (1 + ref.Nu));
  EXPECT_NEAR(soil->GetValue(ppKwRefN), kwn, 1e-6 * kwn);
  // B is about 0.993 for these numbers, just below the limit of 0.995.
  EXPECT_NEAR(soil->GetValue(ppSkemptonB), std::min(1 / (ref.K / kwn + 1), 0.995), 1e-12);

  // Stiffness dependent: nu_u = (3 nu' + t)/(3 - t) with t = B (1 - 2 nu').
  soil->SetChoice(ppUndrainedBehaviour, ubManualStiffnessDependentKw);
  // B is an input under this rule and nu_u the result, the reverse of the standard behaviour. Here
  // t is 0.871 and nu_u about 0.432.
  soil->SetParameterValue(ppSkemptonB, 0.9);
  const double t = 0.9 * (1 - 2 * ref.Nu);
  EXPECT_NEAR(soil->GetValue(ppNuU), (3 * ref.Nu + t) / (3 - t), 1e-12);

  // Constant Kw: 0 becomes 5e8 in standard units; an entered one stays.
  soil->SetChoice(ppUndrainedBehaviour, ubManualConstantKw);
  soil->SetParameterValue(ppKw, 0);
  soil->SetParameterValue(ppEinit, 0.6);
  // The replacement for a zero Kw is fixed in standard units, hence the comparison through
  // GetValueSI.
  EXPECT_DOUBLE_EQ(soil->GetValueSI(ppKw), 5e8);
  soil->SetParameterValue(ppKw, 2.2e9);
  // A new bulk modulus triggers another update. It may change what is derived from Kw, but the
  // entered 2.2e9 must survive it.
  soil->SetParameterValue(ppKBeModified, 800);
  EXPECT_DOUBLE_EQ(soil->GetValue(ppKw), 2.2e9);
  // The porosity is 0.6/1.6 = 0.375, so Kw/n is about 5.87e9.
  EXPECT_NEAR(soil->GetValue(ppKwRefN), 2.2e9 / (0.6 / 1.6), 1e-3);
}

TEST_F(SoilStrategies, Ubc3dValidation) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewSoil(smUBC3DQLM);
  soil->SetIdentification("Sand");
  // The three moduli and both angles are filled in so that the blow count is the only possible
  // fault. The comparison of valid with fails depends on that.
  for (TMatPropKind kind : {ppKBeModified, ppKGeModified, ppKGpModified}) soil->SetParameterValue(kind, 500);
  soil->SetParameterValue(ppPhiCv, 33);
  soil->SetParameterValue(ppPhip, 33);
  // The limit is inclusive: 5.0 passes and 4.9 does not.
  for (const auto& [n160, fails] : {std::pair{4.9, true}, {5.0, false}}) {
    soil->SetParameterValue(ppN160, n160);
    bool valid = true;
    const auto events = Validate(*soil, valid);
    EXPECT_EQ(HasEvent(events, ppN160, "Use (N1)60 >= 5!"), fails) << n160;
    EXPECT_EQ(valid, !fails) << n160 << (events.empty() ? "" : events[0].Text);
  }
  // The default K0 of this model rests on the peak angle ppPhip, so a change of ppPhi must not
  // renew it.
  EXPECT_TRUE(soil->Strategy()->AffectsDefaultK0(ppPhip));
  EXPECT_FALSE(soil->Strategy()->AffectsDefaultK0(ppPhi));
}

}  // namespace
}  // namespace vrk::materials

namespace vrk::materials {
namespace {

TEST_F(SoilStrategies, SekiguchiOhtaValidationTexts) {
  // Three things are left open or exaggerated: the cohesion and the creep index stay at 0, and M
  // exceeds 2. M is entered last, after the values from which it could be derived.
  auto soil = NewSoilToValidate(smSOV, {{ppPhi, 30}, {ppLambdaModified, 0.1}, {ppKappaModified, 0.02}, {ppM, 2.5}});
  bool valid = true;
  const auto events = Validate(*soil, valid);
  // The first two findings ask a question and are answered with true, so the run goes on. The
  // missing creep index comes without a question and makes the set invalid.
  EXPECT_FALSE(valid);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].Text,
            "Interface cohesion is zero!\r\nUse small cohesion to improve calculation performance.\r\n\r\nDo you "
            "want to change this value?");
  EXPECT_EQ(events[0].Kind, ppCRef);
  EXPECT_EQ(events[1].Text, "M is larger than 2, which is unexpected.\r\n\r\nDo you want to change this value?");
  EXPECT_EQ(events[1].Kind, ppM);
  EXPECT_EQ(events[2].Text, "Time dependent stiffness is zero!\r\nEnter proper creep index.");
  EXPECT_EQ(events[2].Kind, ppAlphaModified);
}

}  // namespace
}  // namespace vrk::materials
