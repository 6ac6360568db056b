/*
 * Tests how access strategies decide whether a property may be edited, how the default strategy
 * class is chosen, and how values become command parameters. Strategies are named by class
 * descriptor and resolved to one shared object, so a test class must be registered before a
 * property or the default can use it. The default is shared between tests, which is why the
 * fixture restores it after each one. A last test covers the separate strategy base for user
 * features.
 */
#include "objectmodel/access_strategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/observable_object.h"
#include "objectmodel/user_feature.h"
#include "property_kinds_test_host.h"

namespace vrk::objectmodel {
namespace {

using kinds_testing::TKindsHost;

// A strategy that refuses every write, one level below the base.
class TRefusingStrategy : public TAccessStrategyIP_Base {
  VRK_CLASS(TRefusingStrategy)
 public:
  // Ties the class to its shared object, as a unit does for its strategies.
  static const TClassDescriptor& Registered() {
    static const TRefusingStrategy strategy;
    // Runs once, on the first call. The strategy is a static declared before this line because
    // registration receives its address, which must stay valid after the function returns.
    static const bool registered = (RegisterAccessStrategyObject(StaticClass(), &strategy), true);
    (void)registered;
    return StaticClass();
  }
  bool GetIsValidForWriting(const TVrkIntrinsicProperty&) const override { return false; }
};

// Each test gets a fresh host without an object manager, so read-only flags, published flags and
// strategies set on its properties do not carry over.
class AccessStrategyTest : public ::testing::Test {
 protected:
  void SetUp() override { FHost = VrkNew<kinds_testing::TKindsHost>(nullptr); }
  void TearDown() override { RegisterAccessStrategies(); }  // restore the unit's default

  TVrkOwned<kinds_testing::TKindsHost> FHost;
};

TEST_F(AccessStrategyTest, AllowEditCombinesReadOnlyAndTheStrategy) {
  TVrkIntrinsicProperty* count = &FHost->Property(TKindsHost::Count);
  EXPECT_TRUE(TAccessStrategyIP_Virtual::AllowEdit(count));  // no strategy
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(nullptr));

  // The property is writable here, so the refusal can come from the strategy alone.
  count->SetAccessStrategyClass(&TRefusingStrategy::Registered());
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
  count->SetAccessStrategyClass(&TASIP_Default::StaticClass());
  EXPECT_TRUE(TAccessStrategyIP_Virtual::AllowEdit(count));
  count->SetReadOnly(true);  // read-only wins over a strategy that allows writing
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
  // Lifting read-only first isolates the next check: the published flag is then the single reason
  // for the refusal.
  count->SetReadOnly(false);
  count->SetIsPublished(false);  // the default strategy writes published properties only
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
}

TEST_F(AccessStrategyTest, DeeperDefaultWinsUnlessForced) {
  // The unit registered both command strategies: the deeper one is default.
  EXPECT_EQ(GetDefaultAccessStrategyIPClass(), &TASIP_Default::StaticClass());
  // Without force, a candidate replaces the current default if it lies at least as deep in the
  // class hierarchy. The base is one level above TASIP_Default, so it loses; TRefusingStrategy
  // ties and wins.
  SetDefaultAccessStrategyIPClass(&TAccessStrategyIP_Base::StaticClass(), false);  // shallower: kept
  EXPECT_EQ(GetDefaultAccessStrategyIPClass(), &TASIP_Default::StaticClass());
  SetDefaultAccessStrategyIPClass(&TRefusingStrategy::Registered(), false);  // same depth: later wins
  EXPECT_EQ(GetDefaultAccessStrategyIPClass(), &TRefusingStrategy::Registered());
  SetDefaultAccessStrategyIPClass(&TAccessStrategyIP_Base::StaticClass(), true);  // forced
  EXPECT_EQ(GetDefaultAccessStrategyIPClass(), &TAccessStrategyIP_Base::StaticClass());
  // No strategy was set on Count, so the effective one is the shared object of the current default
  // class.
  EXPECT_EQ(EffectiveAccessStrategy(FHost->Property(TKindsHost::Count)),
            AccessStrategyForClass(&TAccessStrategyIP_Base::StaticClass()));
  // A class without a registered shared object yields nil instead of an error.
  EXPECT_EQ(AccessStrategyForClass(&TAccessStrategyIP_Virtual::StaticClass()), nullptr);
}

TEST_F(AccessStrategyTest, ValuesAsCommandParameters) {
  FHost->Property(TKindsHost::Flag).SetValue(true);
  FHost->Property(TKindsHost::Count).SetValue(-12);
  FHost->Property(TKindsHost::Ratio).SetValue(0.1);
  FHost->Property(TKindsHost::Label).SetValue("say \"hi\"");
  const TAccessStrategyIP_Virtual* strategy = AccessStrategyForClass(&TASIP_Default::StaticClass());
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetAsCommandParam(FHost->Property(TKindsHost::Flag)), "True");
  EXPECT_EQ(strategy->GetAsCommandParam(FHost->Property(TKindsHost::Count)), "-12");
  EXPECT_EQ(strategy->GetAsCommandParam(FHost->Property(TKindsHost::Ratio)), "0.1");
  // Texts are wrapped in single quotes, and the double quotes inside stay as they are.
  EXPECT_EQ(strategy->GetAsCommandParam(FHost->Property(TKindsHost::Label)), "'say \"hi\"'");
  EXPECT_TRUE(strategy->GetIsValidForReading(FHost->Property(TKindsHost::Count)));
  EXPECT_FALSE(strategy->HasVariousValues(FHost->Property(TKindsHost::Count), 0));
  EXPECT_FALSE(strategy->IsInStagedMode());
}

// Overrides the command name alone; the expectations on targets, dummy state and deactivation
// below exercise inherited behaviour.
class TNamedFeatureStrategy : public TVrkUserFeatureAccessStrategy_Virtual {
 public:
  std::string GetNameForCommand(const TVrkUserFeature& feature) const override { return feature.Name(); }
};

TEST(UserFeatureAccessStrategyTest, EnumeratesTheFeatureItselfOnce) {
  auto feature = VrkNew<TVrkUserFeature>(nullptr, nullptr);
  const TNamedFeatureStrategy strategy;
  std::vector<TVrkUserFeature*> targets;
  strategy.EnumerateCommandTargets(*feature, [&](TVrkUserFeature& f) { targets.push_back(&f); });
  // Comparing whole vectors checks both the identity of the target and that it was reported
  // exactly once.
  EXPECT_EQ(targets, (std::vector<TVrkUserFeature*>{feature.get()}));
  EXPECT_FALSE(strategy.IsDummy());
  EXPECT_FALSE(strategy.HasDeactivationAbility());
  EXPECT_EQ(strategy.GetNameForCommand(*feature), feature->Name());
}

}  // namespace
}  // namespace vrk::objectmodel
