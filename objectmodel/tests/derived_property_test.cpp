#include "objectmodel/derived_property.h"

#include <gtest/gtest.h>

#include <string>

#include "objectmodel/class_registry.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"

namespace vrk::objectmodel {
namespace {

// A host whose derived properties read and write plain members.
class TDerivedHost : public TVrkObservableObject {
  VRK_CLASS(TDerivedHost)
 public:
  explicit TDerivedHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
  std::string label = "initial";
  std::string lastSetLabel;
  bool flag = true;
  int mode = 1;

  // The derived keys are defined after the class: their callbacks need it whole.
  static const TDerivedTextProperty Label;
  static const TDerivedTextProperty Fixed;
  static const TDerivedBooleanProperty Flag;
  static const TDerivedEnumerationProperty<> Mode;
  static const TDerivedEnumerationProperty<> Blind;
  static inline const TNumberWithUnitProperty Depth{"Depth", {.digits = 6, .unit = runtime::units::unLength}};
  static inline const TProperty<TIPDoubleWithUnit> Plain{"Plain"};
  VRK_PROPERTIES(Label, Fixed, Flag, Mode, Blind, Depth, Plain)
};
TDerivedHost& HostOf(const TVrkIntrinsicProperty& property) { return *dynamic_cast<TDerivedHost*>(property.Owner()); }

const TDerivedTextProperty TDerivedHost::Label{
    "Label",
    {},
    [](const TVrkIntrinsicProperty& p) { return HostOf(p).label; },
    [](TVrkIntrinsicProperty& p, const std::string& v) { HostOf(p).lastSetLabel = v; }};
const TDerivedTextProperty TDerivedHost::Fixed{
    "Fixed", {}, [](const TVrkIntrinsicProperty& p) { return HostOf(p).label; }};
const TDerivedBooleanProperty TDerivedHost::Flag{"Flag",
                                                 {},
                                                 [](const TVrkIntrinsicProperty& p) { return HostOf(p).flag; },
                                                 [](TVrkIntrinsicProperty& p, bool v) { HostOf(p).flag = v; }};
const TDerivedEnumerationProperty<> TDerivedHost::Mode{
    "Mode",
    {.texts = {"Off", "On"}},
    [](const TVrkIntrinsicProperty& p) { return HostOf(p).mode; },
    [](TVrkIntrinsicProperty& p, std::int32_t v) { HostOf(p).mode = v; }};
const TDerivedEnumerationProperty<> TDerivedHost::Blind{"Blind", {.texts = {"Off", "On"}}, nullptr};

class DerivedPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHost = VrkNew<TDerivedHost>(&FManager);
    FManager.ClearRevertStacks();
  }
  template <class T>
  T& Prop(const std::string& name) {
    auto* property = dynamic_cast<T*>(FHost->GetIntrinsicPropertyByName(name));
    EXPECT_NE(property, nullptr) << name;
    return *property;
  }
  TVrkObjectManager FManager;
  TVrkOwned<TDerivedHost> FHost;
};

TEST_F(DerivedPropertyTest, ValuesGoThroughTheCallbacksUnchanged) {
  auto& label = FHost->Property(TDerivedHost::Label);
  EXPECT_EQ(label.Value(), "initial");
  label.SetValue("two\r\nlines ");  // a stored text would have been cleaned
  EXPECT_EQ(FHost->lastSetLabel, "two\r\nlines ");
  EXPECT_EQ(FManager.UndoCount(), 0);  // the callback records for itself

  auto& fixed = FHost->Property(TDerivedHost::Fixed);
  fixed.SetValue("ignored");  // no setter: nothing happens
  EXPECT_EQ(fixed.Value(), "initial");

  auto& flag = FHost->Property(TDerivedHost::Flag);
  flag.SetValue(false);
  EXPECT_FALSE(FHost->flag);
  EXPECT_FALSE(flag.Value());

  auto& mode = FHost->Property(TDerivedHost::Mode);
  EXPECT_EQ(mode.IntValue(), 1);
  mode.SetStrValueCompact("off");
  EXPECT_EQ(FHost->mode, 0);
  EXPECT_EQ(FHost->Property(TDerivedHost::Blind).IntValue(), -1);  // no getter

  for (const char* name : {"Label", "Flag", "Mode"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Prop<TVrkIntrinsicProperty>(name).IsDerived());
  }
  EXPECT_EQ(&label.GetStaticEquivalent(), &TIPText::StaticClass());
  EXPECT_EQ(&mode.GetStaticEquivalent(), &TIPEnumeration::StaticClass());
  EXPECT_EQ(label.GetObjectTypeName(), "Text");
}

TEST_F(DerivedPropertyTest, MultiSelectDeclarationIsMadeOnceAndNotForEnumerations) {
  const auto* flagDeclaration = FHost->Property(TDerivedHost::Flag).Declaration();
  const auto* first = flagDeclaration->GetDeclarationForMultiSelect();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, flagDeclaration->GetDeclarationForMultiSelect());
  EXPECT_EQ(&first->PropClass(), &TIPBoolean::StaticClass());
  EXPECT_EQ(first->OriginalName(), "Flag");
  EXPECT_EQ(FHost->Property(TDerivedHost::Mode).Declaration()->GetDeclarationForMultiSelect(), nullptr);

  // A duplicate takes its own copy of the multi-select declaration.
  auto duplicate = flagDeclaration->CreateDuplicate();
  ASSERT_NE(duplicate->GetDeclarationForMultiSelect(), nullptr);
  EXPECT_NE(duplicate->GetDeclarationForMultiSelect(), first);
}

TEST_F(DerivedPropertyTest, NumbersWithUnitKeepTheirValueAndReportTheUnit) {
  auto& depth = FHost->Property(TDerivedHost::Depth);
  EXPECT_EQ(depth.UnitType(), runtime::units::unLength);
  EXPECT_EQ(depth.NrAccurateDigits(), 6);
  depth.SetValue(12.5);
  EXPECT_DOUBLE_EQ(depth.Value(), 12.5);
  EXPECT_EQ(FManager.UndoCount(), 1);
  EXPECT_EQ(FHost->Property(TDerivedHost::Plain).UnitType(), runtime::units::unDummy);
  EXPECT_EQ(TVrkObjectClassRegistry().GetClassByTypeName("NumberWithUnit"), &TIPDoubleWithUnit::StaticClass());
  EXPECT_EQ(TVrkIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName("DeclarationDoubleWithUnit"),
            &TIPDoubleWithUnitDeclaration::StaticClass());
}

}  // namespace
}  // namespace vrk::objectmodel
