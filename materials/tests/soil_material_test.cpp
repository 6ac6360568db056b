/*
 * Tests the soil material together with its exchangeable soil models, for which three small
 * strategies stand in. The fixture installs a lookup from kernel number to strategy class, so
 * creating a soil or choosing a model picks one of them. Entering a value or a choice runs one
 * update cycle: shared rules and model rules derive the dependent values and set what is shown and
 * editable. Client settings, the model lookup and the failure switch are global, so the fixture
 * sets them up before each test and most are put back afterwards.
 */
#include "materials/soil/soil_material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "materials/base/material_classes.h"
#include "materials/soil/flow_data_sets.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observer.h"
#include "objectmodel/table_property.h"
#include "runtime/message_box.h"

namespace vrk::materials {
namespace {

using objectmodel::VrkNew;

// Small models for the tests. The "linear" one lends E, Eoed and the wave
// velocities and uses the shared elastic relations; the "friction" one
// derives from it, adds Jaky's default K0 and accepts every drainage type;
// the "undrained" one is unrelated and accepts only Undrained (A) and (B).
class TTestLinearSoilStrategy : public TMatSoilStrategy {
  VRK_CLASS(TTestLinearSoilStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 1; }
  double ModelDefaultK0() const override { return kK0NotDerived; }
  bool HasModelOverconsolidation() const override { return false; }
  void UpdateModelParameters(TMatPropKind trigger) override {
    // Throws before any rule has run, which lets a test break off a cycle at a chosen trigger.
    if (trigger == FailOn) throw std::runtime_error("model rule failed");
    UpdateParametersMatSoilLinearElasticAndMohrCoulomb(trigger);
  }
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override {
    // The base declares its own lent parameters first; without this call they would be missing
    // from the material.
    TMatSoilStrategy::DeclareModelParameters(lent);
    lent.push_back({ppERef, 40});
    lent.push_back({ppEOed, -1});
    lent.push_back({ppEIncr, -1});
    lent.push_back({ppVs, -1});
    lent.push_back({ppVp, -1});
  }
  // Static, so it acts on each linear and friction strategy alive at the time, the latter because
  // its update calls this one.
  static inline TMatPropKind FailOn = ppNull;
};

class TTestFrictionSoilStrategy : public TTestLinearSoilStrategy {
  VRK_CLASS(TTestFrictionSoilStrategy)
 public:
  using TTestLinearSoilStrategy::TTestLinearSoilStrategy;
  int SoilModelValue() const override { return 2; }
  // Reads phi from the material at the moment of the call, so the default follows an edit without
  // being stored. Phi in degrees: 0 gives 1 and 30 gives 0.5.
  double ModelDefaultK0() const override { return 1 - std::sin(MatSoil().GetValue(ppPhi) * std::numbers::pi / 180); }
  void UpdateModelParameters(TMatPropKind trigger) override {
    // The shared rules go first, because the lines below override the visibility they set.
    TTestLinearSoilStrategy::UpdateModelParameters(trigger);
    MatSoil().SetShownAndEditable(ppERef, true, true);
    MatSoil().SetShownAndEditable(ppNu, true, true);
    // Phi is opened for editing only at initialisation. At other triggers it keeps the state that
    // the rules above left, since forcing it to true would undo the lock that a drainage type may
    // have placed on it.
    MatSoil().SetShownAndEditable(ppPhi, true, MatSoil().IsEditable(ppPhi) || trigger == ppInitialize);
  }
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override {
    TTestLinearSoilStrategy::DeclareModelParameters(lent);
    lent.push_back({ppK0Nc, -1});
  }
};

class TTestUndrainedSoilStrategy : public TMatSoilStrategy {
  VRK_CLASS(TTestUndrainedSoilStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 9; }
  double ModelDefaultK0() const override { return 0.6; }
  bool HasModelOverconsolidation() const override { return false; }
  // Applies just the undrained rules and skips the elastic relations of the linear model, so this
  // model does not derive one stiffness from another.
  void UpdateModelParameters(TMatPropKind trigger) override { UpdateUndrainedBehaviour(MatSoil(), trigger); }
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override {
    TMatSoilStrategy::DeclareModelParameters(lent);
    lent.push_back({ppERef, 40});
  }
};

// Builds the entry through which a material knows a model: the class object that identifies it,
// the drainage types it accepts, and a factory that creates a strategy bound to the given soil.
template <class T>
TSoilStrategyClass StrategyClassOf(TDrainageSettingSet drainages) {
  return {&T::StaticClass(), drainages,
          [](TMatSoil& soil) -> objectmodel::TVrkOwned<TMatSoilStrategy> { return VrkNew<T>(nullptr, &soil); }};
}

// These entries must live as long as any test, because the lookup and the materials work with
// pointers to them. The pointer also serves as identity: setting the same entry again is no
// switch.
const TSoilStrategyClass kLinearClass =
    StrategyClassOf<TTestLinearSoilStrategy>({dsDrained, dsUndrainedA, dsUndrainedC, dsNonPorous});
const TSoilStrategyClass kFrictionClass =
    StrategyClassOf<TTestFrictionSoilStrategy>({dsDrained, dsUndrainedA, dsUndrainedB, dsUndrainedC, dsNonPorous});
const TSoilStrategyClass kUndrainedClass = StrategyClassOf<TTestUndrainedSoilStrategy>({dsUndrainedA, dsUndrainedB});

class SoilMaterial : public ::testing::Test {
 protected:
  SoilMaterial() {
    // Starts from fresh settings, then allows flow; the other way round the reset would wipe the
    // flag.
    MaterialClientSettings() = TMaterialClientSettings{};
    MaterialClientSettings().AllowFlow = true;
    // Has to be installed before the first soil is created, since creation already asks it for a
    // model. A number without an entry returns null, which leaves the material without a strategy.
    SetStrategyClassForSoilModel([](int value) -> const TSoilStrategyClass* {
      switch (value) {
        case 1: return &kLinearClass;
        case 2: return &kFrictionClass;
        case 9: return &kUndrainedClass;
        default: return nullptr;
      }
    });
    TTestLinearSoilStrategy::FailOn = ppNull;
  }
  // Undoes what a test may have changed, such as 3D, thermal or material point mode, so that it
  // does not leak into the next test in the same process.
  ~SoilMaterial() override {
    SetStrategyClassForSoilModel(nullptr);
    objectmodel::SetHiddenSetting("MATERIALS_COPY_VALUE_ON_MODEL_CHANGE", false);
    MaterialClientSettings() = TMaterialClientSettings{};
    UnregisterMaterialClasses();
  }
  objectmodel::TVrkOwned<TMatSoil> NewSoil(TSoilModelType type = smMC) { return TMatSoil::CreateSoil(&Manager, type); }
  // As an editor would: the value, then one update.
  static void Enter(TMatSoil& soil, TMatPropKind kind, double value) { soil.SetParameterValue(kind, value); }
  // Goes through the property, as a choice in the user interface does, so the change starts an
  // update. The assertion leaves only this helper when the kind is no enumeration; the calling
  // test carries on.
  static void Choose(TMatSoil& soil, TMatPropKind kind, int value) {
    auto* property = dynamic_cast<objectmodel::TIPEnumeration*>(soil.GetIntrinsicPropertyByEnum(kind));
    ASSERT_NE(property, nullptr) << MatPropKindName(kind);
    property->SetIntValue(value);
  }

  // A fixture member, so it outlives the soils, which are locals of the test bodies.
  objectmodel::TVrkObjectManager Manager;
};

TEST_F(SoilMaterial, CreatedWithTheStrategyOfItsKernelNumber) {
  auto soil = NewSoil(smMC);
  ASSERT_NE(soil->Strategy(), nullptr);
  EXPECT_EQ(soil->StrategyClass(), &TTestFrictionSoilStrategy::StaticClass());
  EXPECT_EQ(soil->GetObjectTypeName(), "SoilMat");
  EXPECT_EQ(soil->NameOfMaterial(), "Soil");
  EXPECT_EQ(soil->GetMaterialTypeName(), "Soil");
  EXPECT_EQ(soil->GetMaterialGroupName(), "Soil and interfaces");
  EXPECT_EQ(soil->GetChoice(ppSoilModel), 2);
  EXPECT_EQ(soil->TreeTargetObject(), soil->Strategy());
  // Defaults of a new soil material.
  EXPECT_EQ(soil->GetValue(ppNuU), 0.495);
  // A void ratio of 999 is held as the porosity 999 / 1000 = 0.999. Converting back loses a few
  // digits, hence a tolerance where the neighbouring defaults are compared exactly.
  EXPECT_NEAR(soil->GetValue(ppEMax), 999, 1e-9) << "kept as a porosity";
  EXPECT_EQ(soil->GetValue(ppPsiUnsat), 10000);
  EXPECT_EQ(soil->GetValue(ppRInter), 1);
  EXPECT_EQ(soil->GetChoice(ppInterfaceStrength), sevRigid);
  // e = n / (1 - n) = (1/3) / (2/3) = 0.5.
  EXPECT_NEAR(soil->GetValue(ppEinit), 0.5, 1e-12) << "from the initial porosity 1/3";
  // The first model makes K0 automatic: phi 0 gives a default of 1.
  EXPECT_EQ(soil->GetChoice(ppK0CalculationType), kctAutomatic);
  EXPECT_NEAR(soil->GetValue(ppK0Primary), 1.0, 1e-12);
  EXPECT_NEAR(soil->GetValue(ppK0Secondary), 1.0, 1e-12);
  ASSERT_NE(soil->LastSnapshot(), nullptr);
  EXPECT_EQ(soil->GetLastRecordedSnapshotParameterValue(ppNuU), 0.495);
  // A kind that was not recorded reads as NaN through the material, whereas the snapshot's own
  // getter throws for it.
  EXPECT_TRUE(std::isnan(soil->GetLastRecordedSnapshotParameterValue(ppUser)));

  // Kernel numbers without a registered model give a material without one.
  auto none = NewSoil(smNone3);
  EXPECT_EQ(none->Strategy(), nullptr);
  EXPECT_TRUE(std::isnan(none->CalcDefaultK0()));
  EXPECT_FALSE(none->HasOverconsolidationUI());
}

TEST_F(SoilMaterial, ModelSwitch) {
  auto soil = NewSoil(smMC);
  int switches = 0;
  // Attached after creation, so the model that came with the soil is not counted.
  soil->OnChangeOfStrategyClass = [&](TMatSoil*) { ++switches; };
  soil->SetStrategyClass(&kFrictionClass);
  EXPECT_EQ(switches, 0) << "the same class changes nothing";

  // Drained is not supported by the undrained model: the lowest supported
  // type is taken and the others are disabled.
  EXPECT_EQ(soil->Drainage(), dsDrained);
  soil->SetStrategyClass(&kUndrainedClass);
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(soil->Drainage(), dsUndrainedA);
  // Fetched once and used across the switches below: the property belongs to the material and not
  // to the model.
  auto* drainage = dynamic_cast<objectmodel::TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppDrainage));
  ASSERT_NE(drainage, nullptr);
  EXPECT_TRUE(drainage->IsDisabledIntValue(dsDrained));
  EXPECT_FALSE(drainage->IsDisabledIntValue(dsUndrainedB));
  EXPECT_TRUE(drainage->IsDisabledIntValue(dsNonPorous));
  EXPECT_EQ(soil->GetChoice(ppSoilModel), 9);

  // Back to a model that accepts every type: everything enabled again.
  soil->SetStrategyClass(&kFrictionClass);
  EXPECT_FALSE(drainage->IsDisabledIntValue(dsDrained));
  // The friction model accepts Undrained (A), so the type stays. Leaving the undrained model does
  // not bring back the earlier Drained.
  EXPECT_EQ(soil->Drainage(), dsUndrainedA);

  // Choosing a model through the property switches the strategy.
  Choose(*soil, ppSoilModel, 1);
  EXPECT_EQ(soil->StrategyClass(), &TTestLinearSoilStrategy::StaticClass());
  // Three real switches so far: to the undrained model, back to friction, and to linear through
  // the property.
  EXPECT_EQ(switches, 3);
  soil->SetStrategyClass(nullptr);
  EXPECT_EQ(soil->Strategy(), nullptr);
  EXPECT_EQ(soil->GetParameter(ppERef), nullptr) << "the model's parameters went with it";
}

// A value survives a switch only with the toggle on and one strategy class derived from the other,
// in either direction. The unrelated pair shows that the toggle alone is not enough.
TEST_F(SoilMaterial, CopyToggleKeepsEditableValuesBetweenRelatedModels) {
  struct TRow {
    bool Toggle;
    const TSoilStrategyClass* From;
    const TSoilStrategyClass* To;
    bool Kept;
  };
  const std::vector<TRow> rows = {
      {false, &kFrictionClass, &kLinearClass, false},
      {true, &kFrictionClass, &kLinearClass, true},      // the linear class is an ancestor
      {true, &kLinearClass, &kFrictionClass, true},      // and a descendant
      {true, &kFrictionClass, &kUndrainedClass, false},  // unrelated
  };
  for (const TRow& r : rows) {
    objectmodel::SetHiddenSetting("MATERIALS_COPY_VALUE_ON_MODEL_CHANGE", r.Toggle);
    auto soil = NewSoil(smMC);
    // For the rows that start from friction this is no switch, because smMC has already brought
    // that model.
    soil->SetStrategyClass(r.From);
    // nu is lent by the model: a new model starts from 0 unless it is kept.
    soil->SetShownAndEditable(ppNu, true, true);
    Enter(*soil, ppNu, 0.35);
    Enter(*soil, ppCk, 77);
    soil->SetStrategyClass(r.To);
    // Compares the outcome with the expectation, so a row marked as not kept fails as well if 0.35
    // does survive.
    EXPECT_EQ(soil->GetValue(ppNu) == 0.35, r.Kept) << r.Toggle << " " << soil->GetValue(ppNu);
    EXPECT_EQ(soil->GetValue(ppCk), 77) << "the material's own parameters stay in any case";
  }
}

TEST_F(SoilMaterial, ElasticRelations) {
  auto soil = NewSoil(smLE);
  Enter(*soil, ppNu, 0.3);
  Enter(*soil, ppGRef, 1000);
  // E = 2 G (1 + nu) = 2 * 1000 * 1.3 = 2600, and Eoed = E (1 - nu) / ((1 + nu)(1 - 2 nu)) = 2600
  // * 0.7 / (1.3 * 0.4) = 3500. Whichever of the three is entered drives the other two.
  EXPECT_NEAR(soil->GetValue(ppERef), 2600, 1e-9);
  EXPECT_NEAR(soil->GetValue(ppEOed), 3500, 1e-9);
  Enter(*soil, ppERef, 5200);
  EXPECT_NEAR(soil->GetValue(ppGRef), 2000, 1e-9);
  EXPECT_NEAR(soil->GetValue(ppEOed), 7000, 1e-9);
  Enter(*soil, ppEOed, 3500);
  EXPECT_NEAR(soil->GetValue(ppERef), 2600, 1e-9);
  EXPECT_NEAR(soil->GetValue(ppGRef), 1000, 1e-9);
  // No unit weight: no density, so no wave velocities, and they cannot be
  // entered.
  MaterialClientSettings().Dynamics = true;
  Enter(*soil, ppGRef, 1001);
  EXPECT_EQ(soil->GetValue(ppVs), 0.0);
  EXPECT_FALSE(soil->IsEditable(ppVs));
  EXPECT_TRUE(soil->IsShown(ppVs));
  // With a unit weight: Vs = sqrt(G/rho), rho = gamma/g.
  Enter(*soil, ppGammaUnsat, MaterialClientSettings().GravityInSI * 2);
  // The unit weight is twice the gravity, so the density is 2.
  EXPECT_NEAR(soil->GetValue(ppVs), std::sqrt(1001 / 2.0), 1e-9);
  EXPECT_TRUE(soil->IsEditable(ppVs));
  Enter(*soil, ppVs, 10);
  // The relation runs backwards here: G = rho * Vs^2 = 2 * 10^2 = 200.
  EXPECT_NEAR(soil->GetValue(ppGRef), 200, 1e-9);
  // A Vs of 0 leaves G and sets the velocities back from G and Eoed.
  Enter(*soil, ppVs, 0);
  EXPECT_NEAR(soil->GetValue(ppGRef), 200, 1e-9);
  EXPECT_NEAR(soil->GetValue(ppVs), 10, 1e-9);
}

TEST_F(SoilMaterial, UpdateRules) {
  auto soil = NewSoil(smLE);
  Enter(*soil, ppNu, 0.5);
  // Nu is held just below 0.5, where 1 - 2 nu would be zero and Eoed would divide by it.
  EXPECT_EQ(soil->GetValue(ppNu), 0.499);

  // Interface strength after loading, from the values.
  struct TStrengthRow {
    double RInter, Residual;
    TStrengthEnumerationValue Expected;
  };
  // Rigid needs a strength of 1. A residual strength counts only if it is above 0 and differs from
  // Rinter, so both 0.7 and 0 beside a Rinter of 0.7 read as plain manual.
  for (const TStrengthRow& r : std::vector<TStrengthRow>{
           {1, 1, sevRigid}, {0.7, 0.5, sevManualWithRsdStrength}, {0.7, 0.7, sevManual}, {0.7, 0, sevManual}}) {
    std::vector<double> values(200, 0.0);
    // Fills the array with the material's present values first, so that the load changes just the
    // two strengths set below.
    soil->SaveToArrayOfPresentationValues(values);
    values[12] = r.RInter;
    values[90] = r.Residual;
    soil->LoadFromArrayOfPresentationValues(values);
    EXPECT_EQ(soil->GetChoice(ppInterfaceStrength), r.Expected) << r.RInter << " " << r.Residual;
  }
  // A residual strength above Rinter is lowered on every update.
  Choose(*soil, ppInterfaceStrength, sevManualWithRsdStrength);
  Enter(*soil, ppRInter, 0.6);
  Enter(*soil, ppRInterRsdStrength, 0.9);
  EXPECT_EQ(soil->GetValue(ppRInterRsdStrength), 0.6);
  EXPECT_TRUE(soil->IsShown(ppRInterRsdStrength));
  // Rigid forces the 0.6 back to 1 and locks the input.
  Choose(*soil, ppInterfaceStrength, sevRigid);
  EXPECT_EQ(soil->GetValue(ppRInter), 1.0);
  EXPECT_FALSE(soil->IsEditable(ppRInter));

  // Porosities follow the void ratios; the initial porosity drives einit.
  Enter(*soil, ppEinit, 1.0);
  // n = e / (1 + e) = 1 / 2. The next step goes the other way: 0.2 / 0.8 = 0.25.
  EXPECT_NEAR(soil->GetValue(ppNinit), 0.5, 1e-12);
  Enter(*soil, ppNinit, 0.2);
  EXPECT_NEAR(soil->GetValue(ppEinit), 0.25, 1e-12);
  // The initial void ratio caps the minimum from above and bounds the maximum from below, which
  // keeps the three in order: emin, einit, emax.
  EXPECT_NEAR(soil->UpperLimit(ppEMin), 0.25, 1e-12);
  EXPECT_NEAR(soil->LowerLimit(ppEMax), 0.25, 1e-12);

  // 2D shows one drainage conductivity, 3D the two directional ones.
  EXPECT_TRUE(soil->IsShown(ppDrainageConductivity));
  EXPECT_FALSE(soil->IsShown(ppDrainageConductivity1));
  MaterialClientSettings().SetIs3D(true);
  // Changing the client setting does not touch the material. Entering some parameter starts the
  // update that reads it; the 5 has no meaning of its own.
  Enter(*soil, ppCk, 5);
  EXPECT_FALSE(soil->IsShown(ppDrainageConductivity));
  EXPECT_TRUE(soil->IsShown(ppDrainageConductivity2));

  // A semi-permeable interface gets a hydraulic resistance of 1.
  soil->SetCrossPermeability(cpSemiPermeable);
  EXPECT_EQ(soil->GetValue(ppHydraulicResistance), 1.0);
  EXPECT_TRUE(soil->IsShown(ppHydraulicResistance));
  EXPECT_TRUE(soil->IsPermeable());
}

TEST_F(SoilMaterial, DrainageChanges) {
  auto soil = NewSoil(smMC);
  Enter(*soil, ppNu, 0.3);
  Enter(*soil, ppGammaUnsat, 17);
  Enter(*soil, ppGammaSat, 20);
  Enter(*soil, ppPermVertical, 1e-5);
  Enter(*soil, ppPhi, 30);
  // The values entered above all differ from what this choice must produce, so each check below
  // sees a real change: nu 0.3, phi 30, and a saturated weight of 20 beside 17.
  Choose(*soil, ppDrainage, dsUndrainedC);
  EXPECT_EQ(soil->GetValue(ppNu), 0.495) << "nu takes nu_u";
  EXPECT_EQ(soil->GetValue(ppPhi), 0.0);
  EXPECT_FALSE(soil->IsEditable(ppGammaSat));
  EXPECT_EQ(soil->PropertyCaption(ppERef), "E_u#");
  // The unsaturated weight now drives the saturated one.
  Enter(*soil, ppGammaUnsat, 18);
  // The saturated weight is locked under this drainage type and must therefore follow the other
  // one.
  EXPECT_EQ(soil->GetValue(ppGammaSat), 18);
  Choose(*soil, ppDrainage, dsDrained);
  EXPECT_EQ(soil->PropertyCaption(ppERef), "E'");
  EXPECT_EQ(soil->GetValue(ppTension), 0.0);
}

TEST_F(SoilMaterial, K0FollowsTheModelDefault) {
  auto soil = NewSoil(smMC);
  Enter(*soil, ppPhi, 30);
  EXPECT_NEAR(soil->GetValue(ppK0Primary), 0.5, 1e-9);
  EXPECT_TRUE(soil->HasOverconsolidationUI());
  EXPECT_TRUE(soil->IsShown(ppOCR));
  Enter(*soil, ppPOP, 10);
  EXPECT_EQ(soil->GetValue(ppOCR), 1.0);
  soil->UpdateAssumptions();
  // 2 is the saved code for automatic K0.
  EXPECT_EQ(soil->GetValue(ppK0CalculationTypeAssumption), 2.0);
  soil->ReinitializeManualOrAutomatic();
  EXPECT_EQ(soil->GetChoice(ppK0CalculationType), kctAutomatic);

  // Without a strategy there is no default K0 to decide by, so both calls refuse with an error
  // instead of guessing.
  auto none = NewSoil(smNone3);
  EXPECT_THROW(none->ReinitializeManualOrAutomatic(), EMaterialError);
  try {
    none->UpdateAssumptions();
    FAIL();
  } catch (const EMaterialError& e) {
    EXPECT_STREQ(e.what(), "Forced updating of assumptions cannot happen without a strategy.");
  }
}

TEST_F(SoilMaterial, AFailingRuleEndsTheCycleAndUpdatesResume) {
  auto soil = NewSoil(smLE);
  int depth = 0;
  int deepest = 0;
  int ends = 0;
  // Counts how deep update cycles nest: begin raises the depth and end lowers it. A cycle started
  // inside another one would push the maximum to 2.
  objectmodel::TObserver beginObserver([&](objectmodel::TRootObject*) { deepest = std::max(deepest, ++depth); });
  objectmodel::TObserver endObserver([&](objectmodel::TRootObject*) {
    --depth;
    ++ends;
  });
  soil->BeginUpdateObservable().AttachObserver(&beginObserver);
  soil->EndUpdateObservable().AttachObserver(&endObserver);
  // The rules write many values; none of the writes starts a cycle inside
  // the running one.
  Enter(*soil, ppGRef, 10);
  Choose(*soil, ppDrainage, dsUndrainedC);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(depth, 0);
  // From here a change of Ck makes the model rule throw in the middle of the cycle.
  TTestLinearSoilStrategy::FailOn = ppCk;
  const int endsBefore = ends;
  // The exception must reach the caller. It is not swallowed, yet the cycle still has to be closed
  // on the way out.
  EXPECT_THROW(Enter(*soil, ppCk, 3), std::runtime_error);
  EXPECT_GT(ends, endsBefore) << "the end observable fires for the failed cycle";
  EXPECT_EQ(depth, 0);
  // If the flag stayed set after the failure, later edits would be stored without any rule
  // running.
  EXPECT_FALSE(soil->SuspendUpdatingParameters());
  TTestLinearSoilStrategy::FailOn = ppNull;
  Enter(*soil, ppNu, 0.25);
  Enter(*soil, ppGRef, 100);
  // E = 2 * 100 * 1.25 = 250 shows that the rules run again after the failure.
  EXPECT_NEAR(soil->GetValue(ppERef), 250, 1e-9);
}

TEST_F(SoilMaterial, ValidationRunsTheBaseThenTheModel) {
  auto soil = NewSoil(smMC);
  // A name made of a blank counts as missing. Together with a saturated weight below the
  // unsaturated one this gives two separate messages.
  soil->SetIdentification(" ");
  Enter(*soil, ppGammaUnsat, 20);
  Enter(*soil, ppGammaSat, 18);
  std::vector<TMatPropKind> kinds;
  EXPECT_FALSE(soil->Validate([&](TValidateEventType, const std::string&, TMatPropKind kind, int) {
    kinds.push_back(kind);
    return true;
  }));
  // The order matters as well as the content: the name is reported by the base and comes before
  // the soil's own check.
  EXPECT_EQ(kinds, (std::vector<TMatPropKind>{ppMaterialName, ppGammaSat}));
  EXPECT_TRUE(soil->CheckDesignValues(false));
}

TEST_F(SoilMaterial, ThermalExpansion) {
  // Set before the soil is created, because its first update already decides what is shown.
  MaterialClientSettings().Thermal = true;
  auto soil = NewSoil(smMC);
  EXPECT_TRUE(soil->IsShown(ppSolidThermalExpansionTotal)) << "equal directions read as volumetric";
  Enter(*soil, ppSolidThermalExpansionX, 1e-5);
  Enter(*soil, ppSolidThermalExpansionY, 2e-5);
  Enter(*soil, ppSolidThermalExpansionZ, 3e-5);
  Choose(*soil, ppSolidThermalExpansion, steLinear);
  EXPECT_TRUE(soil->IsShown(ppSolidThermalExpansionX));
  Choose(*soil, ppSolidThermalExpansion, steVolumetric);
  // The total is the sum of the directions, 1e-5 + 2e-5 + 3e-5. Volumetric then spreads it evenly,
  // so each direction reads 2e-5 and the individual inputs are lost.
  EXPECT_NEAR(soil->GetValue(ppSolidThermalExpansionTotal), 6e-5, 1e-15);
  EXPECT_NEAR(soil->GetValue(ppSolidThermalExpansionY), 2e-5, 1e-15);
  EXPECT_NEAR(soil->GetValue(ppSolidThermalExpansionX), 2e-5, 1e-15);
  Enter(*soil, ppDg, GeometricMeanGrainDiameter(20, 40, 40));
  // The same surface area as the unfrozen water test gets by entering the fractions 20, 40, 40
  // directly.
  EXPECT_NEAR(soil->GetValue(ppSSA), 50.44837830055084, 1e-9);

  MaterialClientSettings().Thermal = false;
  auto cold = NewSoil(smMC);
  EXPECT_FALSE(cold->IsShown(ppSpecificHeatCapacity));
  EXPECT_FALSE(cold->IsEditable(ppSpecificHeatCapacity));
}

TEST_F(SoilMaterial, SavedArrayHoldsTheParametersAtTheirPositions) {
  auto soil = NewSoil(smMC);
  Enter(*soil, ppNu, 0.3);
  Enter(*soil, ppCk, 42);
  Enter(*soil, ppOCR, 1.5);
  // Filled with -1 so that an untouched position would show. The last one must come back as 0,
  // which means that saving also clears the places it has no parameter for.
  std::vector<double> values(200, -1.0);
  soil->SaveToArrayOfDoubles(values, nullptr);
  EXPECT_EQ(values[1], 0.3);
  EXPECT_EQ(values[26], 42);
  EXPECT_EQ(values[102], 1.5);
  EXPECT_EQ(values[199], 0.0);
  // Arrays with values that are not numbers or past the limits load.
  std::vector<double> wild(200, std::nan(""));
  wild[1] = 1e300;
  wild[26] = -std::numeric_limits<double>::infinity();
  soil->LoadFromArrayOfDoubles(wild, nullptr);
  // This also rules out NaN, since a comparison with NaN is false. The 1e300 at the position of nu
  // is held to its limit.
  EXPECT_LE(soil->GetValue(ppNu), 0.499);
}

TEST_F(SoilMaterial, FlowDataSetValues) {
  auto soil = NewSoil(smMC);
  // The data set has to be chosen first, as it decides which soil type is read. The choice of loam
  // then fills in the three fractions.
  Choose(*soil, ppDataSetFlow, fdsUsda);
  Choose(*soil, ppUsdaSoilType, usdastLoam);
  EXPECT_EQ(soil->GetValue(ppSoilRatioSmall), 20);
  EXPECT_EQ(soil->GetValue(ppSoilRatioMedium), 40);
  EXPECT_EQ(soil->GetValue(ppSoilRatioLarge), 40);
  // 200 for USDA plus the ordinal 3 of loam.
  EXPECT_EQ(soil->GetValue(ppFlowDataModel), 203);
  Choose(*soil, ppUseDefaultsFlow, udfFromDataSet);
  // Read in SI units, which is how the table keeps Ks, and so independent of the units of the
  // project.
  EXPECT_NEAR(soil->GetValueSI(ppPermPrimaryHorizontal), 2.89e-06, 1e-18);
  EXPECT_NEAR(soil->GetValueSI(ppPermVertical), 2.89e-06, 1e-18);
  EXPECT_NEAR(soil->GetValueSI(ppPsiUnsat), 10000, 1e-9);
  // The residual saturation is the ratio of the two water contents in the row, Thetar / Thetas =
  // 0.078 / 0.43, about 0.181.
  EXPECT_NEAR(soil->GetValue(ppSres), 0.078 / 0.43, 1e-12);
  // The permeability is now derived from the data set, so typing over it is not possible.
  EXPECT_FALSE(soil->IsEditable(ppPermVertical));
  auto* table = dynamic_cast<objectmodel::TIPTable*>(soil->GetIntrinsicPropertyByEnum(ppSplinePsiSat));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->ColCount(), 3);
  EXPECT_EQ(table->RowCount(), 50);

  // From the grain sizes: k of clay, silt, sand 20, 40, 40 at e = 1 (n 0.5).
  Enter(*soil, ppEinit, 1.0);
  Choose(*soil, ppUseDefaultsFlow, udfFromGrainSizeDistribution);
  EXPECT_NEAR(soil->GetValue(ppDg), 0.058922190700652514, 1e-12);
  EXPECT_NEAR(soil->GetValueSI(ppPermVertical), 2.3068419180621425e-06, 1e-15);

  // In 2D the secondary horizontal permeability follows the primary one.
  EXPECT_EQ(soil->GetValue(ppPermSecondaryHorizontal), soil->GetValue(ppPermPrimaryHorizontal));
}

TEST_F(SoilMaterial, FlowFractionsBalanceAndOrganicSoil) {
  auto soil = NewSoil(smMC);
  Choose(*soil, ppDataSetFlow, fdsStandard);
  Choose(*soil, ppSoilTypeFlow, fstVeryFine);  // clay 74, silt 11
  Enter(*soil, ppSoilRatioMedium, 40);         // sum 114: clay gives way
  // The entered fraction is left as typed; the adjustment falls on the others until the three sum
  // to 100.
  EXPECT_EQ(soil->GetValue(ppSoilRatioMedium), 40);
  EXPECT_NEAR(soil->GetValue(ppSoilRatioSmall) + soil->GetValue(ppSoilRatioMedium) + soil->GetValue(ppSoilRatioLarge),
              100, 1e-9);
  EXPECT_GE(soil->GetValue(ppSoilRatioLarge), -1e-9);

  // Within the same class only the other two move: very fine (clay 74, silt
  // 11) with clay entered as 90 keeps clay, silt becomes 10, sand 0.
  Choose(*soil, ppSoilTypeFlow, fstVeryFine);
  Enter(*soil, ppSoilRatioSmall, 90);
  EXPECT_EQ(soil->GetChoice(ppSoilTypeFlow), fstVeryFine);
  EXPECT_EQ(soil->GetValue(ppSoilRatioSmall), 90);
  EXPECT_NEAR(soil->GetValue(ppSoilRatioMedium), 10, 1e-9);
  EXPECT_NEAR(soil->GetValue(ppSoilRatioLarge), 0, 1e-9);

  Choose(*soil, ppSoilTypeFlow, fstOrganic);
  // Organic soil has no default fractions, so there is nothing to show and no grain sizes to
  // derive a permeability from. That option is disabled for the same reason.
  EXPECT_FALSE(soil->IsShown(ppSoilRatioSmall));
  auto* useDefaults = dynamic_cast<objectmodel::TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppUseDefaultsFlow));
  ASSERT_NE(useDefaults, nullptr);
  EXPECT_TRUE(useDefaults->IsDisabledIntValue(udfFromGrainSizeDistribution));
}

TEST_F(SoilMaterial, FlowCodesSurviveLoading) {
  auto soil = NewSoil(smMC);
  struct TRow {
    double Code;
    TFlowDataSet DataSet;
    double Reencoded;
  };
  for (const TRow& r : std::vector<TRow>{
           {153, fdsHypres, 153}, {317, fdsStaring, 317}, {512, fdsStaring, 512}, {999, fdsStandard, 3}}) {
    // The code is placed at its position in an otherwise valid array, so only the flow choice
    // changes on loading. 999 names no choice: it loads as standard fine and is saved again as 3.
    std::vector<double> values(200, 0.0);
    soil->SaveToArrayOfPresentationValues(values);
    values[117] = r.Code;
    soil->LoadFromArrayOfPresentationValues(values);
    EXPECT_EQ(soil->GetChoice(ppDataSetFlow), r.DataSet) << r.Code;
    EXPECT_EQ(soil->GetValue(ppFlowDataModel), r.Reencoded) << r.Code;
  }
  // Holds after the last row of the loop, the one with the unknown code.
  EXPECT_EQ(soil->GetChoice(ppSoilTypeFlow), fstFine);
}

TEST_F(SoilMaterial, NoFlowInputsWithoutFlow) {
  MaterialClientSettings().AllowFlow = false;
  auto soil = NewSoil(smMC);
  EXPECT_FALSE(soil->IsShown(ppDataSetFlow));
  EXPECT_FALSE(soil->IsShown(ppPsiUnsat));
  // Without flow there is no data set to derive the permeability from, so it stays a plain input.
  EXPECT_TRUE(soil->IsEditable(ppPermPrimaryHorizontal));
}

TEST_F(SoilMaterial, MaterialPointModeAllowsUndrainedCOnly) {
  MaterialClientSettings().IsMPM = true;
  auto soil = NewSoil(smMC);
  // A new soil would be Drained, which this mode does not offer, so creation has to move it to the
  // one type that is left.
  EXPECT_EQ(soil->Drainage(), dsUndrainedC);
  auto* drainage = dynamic_cast<objectmodel::TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppDrainage));
  ASSERT_NE(drainage, nullptr);
  for (int d = 0; d < kDrainageSettingCount; ++d) EXPECT_EQ(drainage->IsDisabledIntValue(d), d != dsUndrainedC) << d;
  EXPECT_TRUE(soil->IsShown(ppContactPhi));
}

TEST_F(SoilMaterial, LentParametersAndDeclarations) {
  auto soil = NewSoil(smLE);
  // A kind the material has already is not lent again, and stays after the
  // model leaves.
  const std::size_t count = soil->MaterialParameters().size();
  EXPECT_NE(soil->GetParameter(ppEOed), nullptr);
  soil->SetStrategyClass(&kUndrainedClass);
  EXPECT_EQ(soil->GetParameter(ppEOed), nullptr);
  // G is one of the material's shared parameters and so survives, while Eoed was lent by the
  // linear model and left with it.
  EXPECT_NE(soil->GetParameter(ppGRef), nullptr);
  EXPECT_LT(soil->MaterialParameters().size(), count);

  // The soil-model choice offers 1 to 15 and 100 only; "Unknown" K0 is not
  // shown for choice.
  auto* model = dynamic_cast<objectmodel::TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppSoilModel));
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->IsDisabledIntValue(0));
  EXPECT_TRUE(model->IsDisabledIntValue(16));
  EXPECT_FALSE(model->IsDisabledIntValue(15));
  EXPECT_FALSE(model->IsDisabledIntValue(100));
  auto* k0Type = dynamic_cast<objectmodel::TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppK0CalculationType));
  ASSERT_NE(k0Type, nullptr);
  EXPECT_TRUE(k0Type->IsHiddenFromVisualization(kctUnknown));
  EXPECT_FALSE(k0Type->IsHiddenFromVisualization(kctAutomatic));

  // Maps the former property name to the present one, so data stored under the old name still
  // finds its property.
  const auto* legacy = objectmodel::TVrkObservableObject::FindLegacyNameMappings(TMatSoil::StaticClass());
  ASSERT_NE(legacy, nullptr);
  bool found = false;
  for (const auto& mapping : *legacy)
    found |= mapping.OldName == "DefaultValuesFlow" && mapping.NewName == "UseDefaultsFlow";
  EXPECT_TRUE(found);
}

TEST_F(SoilMaterial, UnfrozenWaterCurveFromTheGrainSizes) {
  // Collects message boxes, so the failure below can be checked without a dialog.
  runtime::TMessageBoxRecorder boxes;
  auto soil = NewSoil(smMC);
  Enter(*soil, ppSoilRatioSmall, 20);
  Enter(*soil, ppSoilRatioMedium, 40);
  Enter(*soil, ppSoilRatioLarge, 40);
  Enter(*soil, ppDensity, 2000);
  std::vector<geometry::TRPoint> curve(10);
  EXPECT_TRUE(soil->InitializeSSA(10, curve));
  EXPECT_NEAR(soil->GetValue(ppSSA), 50.44837830055084, 1e-9);
  EXPECT_NEAR(curve[9].X, 239.41, 1e-9);
  // Two points are too few for a curve: the call returns false and leaves one message. The
  // successful call before it must not have added any.
  EXPECT_FALSE(soil->InitializeSSA(2, curve));
  // Stops the test if the list is empty, since the next line reads its first entry.
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "Could not generate unfrozen water content curve");
}

TEST_F(SoilMaterial, ACopyTakesTheModelAndTheValues) {
  auto soil = NewSoil(smLE);
  Enter(*soil, ppNu, 0.3);
  Enter(*soil, ppGRef, 1000);
  Choose(*soil, ppDrainage, dsUndrainedA);
  auto other = NewSoil(smMC);
  // The target starts with a different model, so the copy has to switch the strategy as well; the
  // values alone would land in the wrong set of lent parameters.
  other->Assign(*soil);
  EXPECT_EQ(other->StrategyClass(), &TTestLinearSoilStrategy::StaticClass());
  EXPECT_EQ(other->Drainage(), dsUndrainedA);
  EXPECT_NEAR(other->GetValue(ppNu), 0.3, 1e-12);
  EXPECT_NEAR(other->GetValue(ppERef), 2600, 1e-9);
  // Updates must be running again once the copy is done, or the new material would ignore later
  // edits.
  EXPECT_FALSE(other->SuspendUpdatingParameters());
}

TEST_F(SoilMaterial, SharedParametersInOrderAtTheirPositions) {
  // Checksums of the published parameter table, computed with Python from
  // its rows: sum over rows of (row number) * (kind ordinal), the sum of the
  // stored array positions, and the number of stored rows. A kind out of order, a
  // mistyped position or a dropped row moves one of them.
  auto soil = VrkNew<TMatSoil>(&Manager);
  const auto& parameters = soil->MaterialParameters();
  ASSERT_EQ(parameters.size(), 75u) << "no strategy: the shared parameters only";
  long long weightedKinds = 0;
  long long positions = 0;
  int stored = 0;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // Weighting by the row number makes the sum depend on the order: swapping two rows with
    // different kinds changes it, which a plain sum would miss.
    weightedKinds += static_cast<long long>(i + 1) * parameters[i]->ParameterType();
    // A negative index marks a parameter that has no place in the saved array. That holds for 75 -
    // 58 = 17 of them.
    if (parameters[i]->IndexInArray() >= 0) {
      positions += parameters[i]->IndexInArray();
      ++stored;
    }
    const bool angle = dynamic_cast<const TMatParameterAngle*>(parameters[i]) != nullptr;
    const bool voidRatio = dynamic_cast<const TMatParameterVoidRatio*>(parameters[i]) != nullptr;
    const TMatPropKind kind = parameters[i]->ParameterType();
    // Checked in both directions: phi and psi must be angle parameters and no other kind may be
    // one. The same goes for einit and the void ratio type.
    EXPECT_EQ(angle, kind == ppPhi || kind == ppPsi) << MatPropKindName(kind);
    EXPECT_EQ(voidRatio, kind == ppEinit) << MatPropKindName(kind);
  }
  // Adding, moving or removing a shared parameter on purpose means working out these totals anew,
  // along with the count of 75 above.
  EXPECT_EQ(weightedKinds, 562941);
  EXPECT_EQ(positions, 4889);
  EXPECT_EQ(stored, 58);
  EXPECT_EQ(parameters.front()->ParameterType(), ppGRef);
  EXPECT_EQ(parameters.back()->ParameterType(), ppInterfaceKs);
  EXPECT_EQ(soil->GetParameter(ppDg)->IndexInArray(), 193);
  EXPECT_EQ(soil->GetParameter(ppBiotAlpha)->IndexInArray(), 98);
}

}  // namespace
}  // namespace vrk::materials
