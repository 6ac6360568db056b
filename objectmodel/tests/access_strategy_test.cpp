#include "objectmodel/access_strategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/observable_object.h"
#include "objectmodel/user_feature.h"
#include "property_kinds_test_host.h"

namespace vrk::objectmodel {
namespace {

// A strategy that refuses every write, one level below the base.
class TRefusingStrategy : public TAccessStrategyIP_Base {
 public:
  static TClassDescriptor& StaticClass() {
    static TClassDescriptor descriptor("TRefusingStrategy", &TAccessStrategyIP_Base::StaticClass(), nullptr);
    static const bool registered = [] {
      static const TRefusingStrategy strategy;
      RegisterAccessStrategyObject(descriptor, &strategy);
      return true;
    }();
    (void)registered;
    return descriptor;
  }
  const TClassDescriptor& ClassType() const override { return StaticClass(); }
  bool GetIsValidForWriting(const TVrkIntrinsicProperty&) const override { return false; }
};

class AccessStrategyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kinds_testing::DeclareHostProperties();
    host_ = VrkNew<kinds_testing::TKindsHost>(nullptr);
  }
  void TearDown() override { RegisterAccessStrategies(); }  // restore the unit's default
  TVrkIntrinsicProperty* Prop(const std::string& name) { return host_->GetIntrinsicPropertyByName(name); }

  TVrkOwned<kinds_testing::TKindsHost> host_;
};

TEST_F(AccessStrategyTest, AllowEditCombinesReadOnlyAndTheStrategy) {
  TVrkIntrinsicProperty* count = Prop("Count");
  EXPECT_TRUE(TAccessStrategyIP_Virtual::AllowEdit(count));  // no strategy
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(nullptr));

  count->SetAccessStrategyClass(&TRefusingStrategy::StaticClass());
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
  count->SetAccessStrategyClass(&TASIP_Default::StaticClass());
  EXPECT_TRUE(TAccessStrategyIP_Virtual::AllowEdit(count));
  count->SetReadOnly(true);  // read-only wins over a strategy that allows writing
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
  count->SetReadOnly(false);
  count->SetIsPublished(false);  // the default strategy writes published properties only
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(count));
}

TEST_F(AccessStrategyTest, DeeperDefaultWinsUnlessForced) {
  // The unit registered both command strategies: the deeper one is default.
  EXPECT_EQ(GetDefaultAccessStrategyIPClass(), &TASIP_Default::StaticClass());
  SetDefaultAccessStrategyIPClass(&TAccessStrategyIP_Base::StaticClass(), false);  // shallower: kept
  EXPECT_EQ(GetDefaultAccessStrategyIPClass(), &TASIP_Default::StaticClass());
  SetDefaultAccessStrategyIPClass(&TRefusingStrategy::StaticClass(), false);  // same depth: later wins
  EXPECT_EQ(GetDefaultAccessStrategyIPClass(), &TRefusingStrategy::StaticClass());
  SetDefaultAccessStrategyIPClass(&TAccessStrategyIP_Base::StaticClass(), true);  // forced
  EXPECT_EQ(GetDefaultAccessStrategyIPClass(), &TAccessStrategyIP_Base::StaticClass());
  EXPECT_EQ(EffectiveAccessStrategy(*Prop("Count")), AccessStrategyForClass(&TAccessStrategyIP_Base::StaticClass()));
  EXPECT_EQ(AccessStrategyForClass(&TAccessStrategyIP_Virtual::StaticClass()), nullptr);
}

TEST_F(AccessStrategyTest, ValuesAsCommandParameters) {
  dynamic_cast<TIPBoolean*>(Prop("Flag"))->SetValue(true);
  dynamic_cast<TIPInteger*>(Prop("Count"))->SetValue(-12);
  dynamic_cast<TIPDouble*>(Prop("Ratio"))->SetValue(0.1);
  dynamic_cast<TIPText*>(Prop("Label"))->SetValue("say \"hi\"");
  const TAccessStrategyIP_Virtual* strategy = AccessStrategyForClass(&TASIP_Default::StaticClass());
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetAsCommandParam(*Prop("Flag")), "True");
  EXPECT_EQ(strategy->GetAsCommandParam(*Prop("Count")), "-12");
  EXPECT_EQ(strategy->GetAsCommandParam(*Prop("Ratio")), "0.1");
  EXPECT_EQ(strategy->GetAsCommandParam(*Prop("Label")), "'say \"hi\"'");
  EXPECT_TRUE(strategy->GetIsValidForReading(*Prop("Count")));
  EXPECT_FALSE(strategy->HasVariousValues(*Prop("Count"), 0));
  EXPECT_FALSE(strategy->IsInStagedMode());
}

class TNamedFeatureStrategy : public TVrkUserFeatureAccessStrategy_Virtual {
 public:
  std::string GetNameForCommand(const TVrkUserFeature& feature) const override { return feature.Name(); }
};

TEST(UserFeatureAccessStrategyTest, EnumeratesTheFeatureItselfOnce) {
  auto feature = VrkNew<TVrkUserFeature>(nullptr, nullptr);
  const TNamedFeatureStrategy strategy;
  std::vector<TVrkUserFeature*> targets;
  strategy.EnumerateCommandTargets(*feature, [&](TVrkUserFeature& f) { targets.push_back(&f); });
  EXPECT_EQ(targets, (std::vector<TVrkUserFeature*>{feature.get()}));
  EXPECT_FALSE(strategy.IsDummy());
  EXPECT_FALSE(strategy.HasDeactivationAbility());
  EXPECT_EQ(strategy.GetNameForCommand(*feature), feature->Name());
}

}  // namespace
}  // namespace vrk::objectmodel
