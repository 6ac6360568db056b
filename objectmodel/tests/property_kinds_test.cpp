/*
 * Checks how the property kinds store, limit, clean, compare and load their values, and what a
 * change leaves behind in undo and notifications. The tests share a fixture with one host object
 * that carries a property of many kinds, an undo-recording manager and an observer that counts
 * notifications. A value goes in through a setter, a tagged record or an assignment, and the test
 * reads back the stored value, the undo count and the notification count. Counts are meaningful
 * only from a known start, so tests that make several changes clear the undo stacks or the counter
 * in between. Hosts made without a manager serve as independent partners or fresh start values.
 */
#include "objectmodel/property_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "objectmodel/class_registry.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/observer.h"
#include "property_kinds_test_host.h"

namespace vrk::objectmodel {
namespace {

using kinds_testing::TKindsHost;

// An undo-recording manager, one host object and an observer counting the
// host's notifications.
class PropertyKindsTest : public ::testing::Test {
 protected:
  // The order matters: the property objects are made before the observer is attached, and the undo
  // stacks are cleared last, so each test starts with no undo entry and no notification.
  void SetUp() override {
    FHost = VrkNew<TKindsHost>(&FManager);
    FHost->GetIntrinsicPropertyList();  // properties exist before counting
    FObserver.SetOnNotify([this](TRootObject*) { ++FNotifications; });
    FHost->AttachObserver(&FObserver);
    FManager.ClearRevertStacks();
  }
  // Members are destroyed in reverse order, so FObserver would go before FHost while still
  // attached to it. Detaching and releasing the host here prevents that; the manager is still
  // alive at this point.
  void TearDown() override {
    FHost->DetachObserver(&FObserver);
    FHost.reset();
  }

 public:
  // Public because the case lambdas reach the fixture through a PropertyKindsTest reference, and a
  // test class may not use protected members of its base that way.
  TKindsHost& Host() { return *FHost; }
  template <class T>
  T& Prop(const std::string& name) {
    // T may be the property's own kind or a base of it; TVrkIntrinsicProperty fits every kind.
    auto* property = dynamic_cast<T*>(FHost->GetIntrinsicPropertyByName(name));
    EXPECT_NE(property, nullptr) << name;
    return *property;
  }

 protected:
  TVrkObjectManager FManager;
  TVrkOwned<TKindsHost> FHost;
  TObserver FObserver;
  int FNotifications = 0;
};

// One change: one undo entry with the kind's value text and one
// notification; the same value again: nothing; undo restores the value.
TEST_F(PropertyKindsTest, SetterRecordsOneUndoStepAndNotifiesOnceOnlyOnChange) {
  struct Case {
    const char* property;
    std::function<void(PropertyKindsTest&)> set;
    std::function<std::string(PropertyKindsTest&)> read;
    std::string expectedUndoName;
    std::string before;
    std::string after;
  };
  // Two cases store or show something other than the input: Label loses its outer spaces, and
  // Secret keeps its text but shows eight stars in the undo name, whatever the seven characters
  // typed.
  const std::vector<Case> cases = {
      {"Flag", [](auto& t) { t.Host().Property(TKindsHost::Flag).SetValue(true); },
       [](auto& t) { return std::string(t.Host().Property(TKindsHost::Flag).Value() ? "1" : "0"); },
       "Set KindsHost_1.Flag to \"True\"", "0", "1"},
      {"Count", [](auto& t) { t.Host().Property(TKindsHost::Count).SetValue(-42); },
       [](auto& t) { return std::to_string(t.Host().Property(TKindsHost::Count).Value()); },
       "Set KindsHost_1.Count to \"-42\"", "0", "-42"},
      {"Ratio", [](auto& t) { t.Host().Property(TKindsHost::Ratio).SetValue(0.1); },
       [](auto& t) { return std::to_string(t.Host().Property(TKindsHost::Ratio).Value()); },
       "Set KindsHost_1.Ratio to \"0.1\"", std::to_string(0.0), std::to_string(0.1)},
      {"Label", [](auto& t) { t.Host().Property(TKindsHost::Label).SetValue("  Pile 1 "); },
       [](auto& t) { return t.Host().Property(TKindsHost::Label).Value(); }, "Set KindsHost_1.Label to \"Pile 1\"", "",
       "Pile 1"},
      {"Secret", [](auto& t) { t.Host().Property(TKindsHost::Secret).SetValue("hunter2"); },
       [](auto& t) { return t.Host().Property(TKindsHost::Secret).Value(); }, "Set KindsHost_1.Secret to \"********\"",
       "", "hunter2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    // The cases share one host and one manager, so the traces of the previous case are removed
    // first.
    FManager.ClearRevertStacks();
    FNotifications = 0;
    // A property counts as initialized from its first set on, not from its creation.
    EXPECT_FALSE(Prop<TVrkIntrinsicProperty>(c.property).Initialized());
    c.set(*this);
    EXPECT_TRUE(Prop<TVrkIntrinsicProperty>(c.property).Initialized());
    EXPECT_EQ(c.read(*this), c.after);
    // Stops here if there is no entry, since the name of entry 0 is asked for next.
    ASSERT_EQ(FManager.UndoCount(), 1);
    EXPECT_EQ(FManager.GetUndoName(0), c.expectedUndoName);
    EXPECT_EQ(FNotifications, 1);

    // For Label this passes the untrimmed text again. It counts as equal because the cleaned form
    // is compared with the stored "Pile 1".
    c.set(*this);  // the same value: nothing recorded, nobody told
    EXPECT_EQ(FManager.UndoCount(), 1);
    EXPECT_EQ(FNotifications, 1);

    FManager.Undo();
    EXPECT_EQ(c.read(*this), c.before);
    FManager.Redo();
    EXPECT_EQ(c.read(*this), c.after);
  }
}

TEST_F(PropertyKindsTest, BooleanDisabledValuesAreNeitherReadNorSet) {
  auto& flag = FHost->Property(TKindsHost::Flag);
  EXPECT_TRUE(flag.GetAlternativesArePossible());
  flag.SetTrueDisabled(true);
  EXPECT_EQ(FManager.UndoCount(), 0);  // setting the flag records nothing
  // Setting a disabled value is ignored without an exception: the flag stays false, with no undo
  // entry and no notification.
  flag.SetValue(true);
  EXPECT_FALSE(flag.Value());
  EXPECT_EQ(FManager.UndoCount(), 0);
  EXPECT_EQ(FNotifications, 0);
  EXPECT_FALSE(flag.GetAlternativesArePossible());

  // True is enabled again before false is disabled, so the two are never disabled together.
  flag.SetTrueDisabled(false);
  flag.SetFalseDisabled(true);
  // Nothing set the flag to true, as the undo count of 0 below shows; the answer comes from the
  // disabling alone.
  EXPECT_TRUE(flag.Value());  // reads true while false is disabled
  flag.SetValue(false);
  EXPECT_TRUE(flag.Value());
  EXPECT_EQ(FManager.UndoCount(), 0);
}

TEST_F(PropertyKindsTest, IntegerLimitsApplyOnlyToASensibleRange) {
  struct Case {
    const char* property;
    int start;
    int input;
    int stored;
  };
  const std::vector<Case> cases = {
      {"Count", 0, 1000, 1000},   {"Count", 0, -1000, -1000},  // limits 0 and 0: none
      {"Swapped", 0, 1000, 1000}, {"Swapped", 0, -3, -3},      // limits 10 and 5: none
      {"Limited", 5, 7, 7},       {"Limited", 5, 11, 10},     {"Limited", 5, -100, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.input));
    // A new host for each case, so that the start value can be checked every time; without a
    // manager it stays out of the fixture's undo stacks.
    auto fresh = VrkNew<TKindsHost>(nullptr);
    auto* property = dynamic_cast<TIPInteger*>(fresh->GetIntrinsicPropertyByName(c.property));
    ASSERT_NE(property, nullptr);
    // Limited starts at 5, because 0 lies below its range. Swapped has no usable range and starts
    // at 0.
    EXPECT_EQ(property->Value(), c.start);
    property->SetValue(c.input);
    EXPECT_EQ(property->Value(), c.stored);
  }
  EXPECT_EQ(FHost->Property(TKindsHost::Limited).MinValue(), 5);
  EXPECT_EQ(FHost->Property(TKindsHost::Limited).MaxValue(), 10);
}

TEST_F(PropertyKindsTest, NumbersCompareSignedAndDigitsNeverDropBelowTheDefault) {
  auto& ratio = FHost->Property(TKindsHost::Ratio);
  // The == operator takes the two zeros as equal, so the sign has to be compared as well for this
  // to count as a change.
  ratio.SetValue(-0.0);  // +0.0 to -0.0 is a change
  EXPECT_EQ(FManager.UndoCount(), 1);
  EXPECT_TRUE(std::signbit(ratio.Value()));

  auto other = VrkNew<TKindsHost>(nullptr);
  auto* otherRatio = &other->Property(TKindsHost::Ratio);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ratio.SetValue(nan);
  otherRatio->SetValue(nan);
  EXPECT_FALSE(ratio.HasSameValueAs(*otherRatio));  // NaN is never equal
  otherRatio->SetValue(2.5);
  ratio.SetValue(2.5);
  EXPECT_TRUE(ratio.HasSameValueAs(*otherRatio));
  // Ratio holds 2.5 and Count is still 0, so kind and value both differ here.
  EXPECT_FALSE(ratio.HasSameValueAs(FHost->Property(TKindsHost::Count)));

  EXPECT_EQ(ratio.NrAccurateDigits(), 4);                                 // declared 2: the default wins
  EXPECT_EQ(FHost->Property(TKindsHost::Precise).NrAccurateDigits(), 8);  // declared 8
  EXPECT_DOUBLE_EQ(FHost->Property(TKindsHost::Bounded).Value(), 1.5);    // starts inside 1.5 .. 3
  // 7 lies above the upper limit and is stored as 3.
  FHost->Property(TKindsHost::Bounded).SetValue(7);
  EXPECT_DOUBLE_EQ(FHost->Property(TKindsHost::Bounded).Value(), 3.0);
}

// Cleaning turns the line break \r\n into one space and the tab into another, then trims the ends,
// giving "a b c". Free text keeps its input byte for byte.
TEST_F(PropertyKindsTest, TextsAreCleanedExceptFreeText) {
  const std::string input = "  a\r\nb\tc  ";
  FHost->Property(TKindsHost::Label).SetValue(input);
  EXPECT_EQ(FHost->Property(TKindsHost::Label).Value(), "a b c");
  FHost->Property(TKindsHost::Notes).SetValue(input);
  EXPECT_EQ(FHost->Property(TKindsHost::Notes).Value(), input);
  // A single \n and the control character 1 also become spaces, and the \r at the end is trimmed
  // away.
  FHost->Property(TKindsHost::Label).SetValue(std::string("x\ny\x01z\r"));
  EXPECT_EQ(FHost->Property(TKindsHost::Label).Value(), "x y z");
  // Case matters when comparing texts.
  FManager.ClearRevertStacks();
  FHost->Property(TKindsHost::Label).SetValue("X Y Z");
  EXPECT_EQ(FManager.UndoCount(), 1);
}

TEST_F(PropertyKindsTest, ColourComponents) {
  // Red is in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121.
  EXPECT_EQ(TIPColor::RGBToColor(1, 2, 3), 197121);  // 0x030201
  auto& tint = FHost->Property(TKindsHost::Tint);
  tint.SetRGB(1, 2, 3);
  EXPECT_EQ(tint.Value(), 0x030201);
  // With red in the highest byte: 1 * 65536 + 2 * 256 + 3 = 66051. The BGR form equals the stored
  // value.
  EXPECT_EQ(tint.AsRGBCodedInteger(), 66051);  // 0x010203
  EXPECT_EQ(tint.AsBGRCodedInteger(), 0x030201);
  std::uint8_t r, g, b;
  tint.GetRGB(r, g, b);
  // Compared as int vectors, so that a failure prints numbers and not characters.
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
}

TEST_F(PropertyKindsTest, TaggedValuesAcceptOnlyTheKindsTag) {
  struct Case {
    const char* property;
    TVarRec good;
    TVarRec wrong;
  };
  const std::vector<Case> cases = {
      {"Flag", BooleanVarRec(true), IntegerVarRec(1)},
      {"Count", IntegerVarRec(7), BooleanVarRec(true)},
      {"Ratio", ExtendedVarRec(1.25), IntegerVarRec(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    auto& property = Prop<TVrkIntrinsicProperty>(c.property);
    FManager.ClearRevertStacks();
    // The tag decides, not whether the value could be converted: integer 1 is refused for Flag and
    // for Ratio. The refusal is a false result that leaves no undo entry.
    EXPECT_FALSE(property.LoadValue(c.wrong));
    EXPECT_EQ(FManager.UndoCount(), 0);
    EXPECT_TRUE(property.LoadValue(c.good));
    TVarRec saved;
    EXPECT_TRUE(property.SaveValue(saved));
    // A result of 0 means equal, so the saved record must match the loaded one.
    EXPECT_EQ(property.CompareValues(saved, c.good), 0);
    EXPECT_EQ(property.CompareValue(c.good), 0);
  }
  // Loading cleans the text like the setter does. Unlike the kinds above, a text answers a wrong
  // tag with an exception.
  EXPECT_TRUE(FHost->Property(TKindsHost::Label).LoadValue(StringVarRec(" t ")));
  EXPECT_EQ(FHost->Property(TKindsHost::Label).Value(), "t");
  EXPECT_THROW(FHost->Property(TKindsHost::Label).LoadValue(IntegerVarRec(3)), EVarRec);
}

TEST_F(PropertyKindsTest, AssignGoesThroughTheSetter) {
  // The source has no manager, so setting it to 9 leaves nothing in the undo stacks checked below.
  auto source = VrkNew<TKindsHost>(nullptr);
  source->Property(kinds_testing::TKindsHost::Count).SetValue(9);
  auto& count = FHost->Property(TKindsHost::Count);
  count.Assign(source->Property(TKindsHost::Count));
  EXPECT_EQ(count.Value(), 9);
  EXPECT_GE(FManager.UndoCount(), 1);
  EXPECT_EQ(FNotifications, 1);

  FManager.ClearRevertStacks();
  FNotifications = 0;
  // Both hold 9 by now, so the assignment changes nothing and the observer is not called.
  count.Assign(source->Property(TKindsHost::Count));  // equal: nothing recorded
  EXPECT_EQ(FNotifications, 0);
  EXPECT_TRUE(count.HasSameValueAs(source->Property(TKindsHost::Count)));
}

// Unlike a disabled Boolean value, which is ignored, a set on a read-only owner throws. It throws
// before anything is stored or recorded: Flag still reads false and the undo count stays 0.
TEST_F(PropertyKindsTest, ReadOnlyOwnerRefusesEveryKind) {
  FHost->SetIsPermanentlyReadOnly(true);
  EXPECT_THROW(FHost->Property(TKindsHost::Flag).SetValue(true), EVrkException);
  EXPECT_THROW(FHost->Property(TKindsHost::Count).SetValue(3), EVrkException);
  EXPECT_THROW(FHost->Property(TKindsHost::Ratio).SetValue(3), EVrkException);
  EXPECT_THROW(FHost->Property(TKindsHost::Label).SetValue("x"), EVrkException);
  EXPECT_FALSE(FHost->Property(TKindsHost::Flag).Value());
  EXPECT_EQ(FManager.UndoCount(), 0);
}

// Title has no value of its own: it reads the owner's name, at first the generated "KindsHost_1",
// and setting it renames the owner. That is why it reports itself as derived.
TEST_F(PropertyKindsTest, NamePropertyRenamesTheOwner) {
  auto& name = FHost->Property(TKindsHost::Title);
  EXPECT_EQ(name.Value(), "KindsHost_1");
  name.SetValue("Wall");
  EXPECT_EQ(FHost->Name(), "Wall");
  EXPECT_TRUE(name.IsDerived());
  // The type name can differ from the class name: TIPName goes by "Text", TIPColor by "Colour" and
  // TIPDouble by "Number".
  EXPECT_EQ(TIPName::StaticClass().TypeName(), "Text");
  EXPECT_EQ(TIPColor::StaticClass().TypeName(), "Colour");
  EXPECT_EQ(TIPDouble::StaticClass().TypeName(), "Number");
  EXPECT_EQ(TVrkObjectClassRegistry().GetClassByTypeName("largetext"), &TIPLargeText::StaticClass());
  EXPECT_EQ(TVrkObjectClassRegistry().GetClassByTypeName("FreeText"), nullptr);  // not registered
}

}  // namespace
}  // namespace vrk::objectmodel
