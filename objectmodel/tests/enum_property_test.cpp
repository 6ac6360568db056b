#include "objectmodel/enum_property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/observer.h"
#include "objectmodel/property_keys.h"

namespace vrk::objectmodel {
namespace {

enum class TDrainage { dtDrained, dtUndrainedA, dtNonPorous };

class TOtherEnumHost : public TVrkObservableObject {
  VRK_CLASS(TOtherEnumHost)
 public:
  explicit TOtherEnumHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};

// A host with the drainage enumeration (plain and typed) and a class
// enumeration over two host classes.
class TEnumHost : public TVrkObservableObject {
  VRK_CLASS(TEnumHost)
 public:
  explicit TEnumHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const TEnumerationProperty<> Drainage{"Drainage",
                                                      {.texts = {"Drained", "Undrained (A)", "Non-porous"},
                                                       .visualOrder = {"Non-porous", "Drained", "Undrained (A)"},
                                                       .legacyTexts = {{"Old value", "Drained"}}}};
  static inline const TEnumerationProperty<TIPEnumerationTyped<TDrainage>> Typed{
      "Typed", {.texts = {"Drained", "Undrained (A)", "Non-porous"}}};
  static inline const TClassEnumProperty HostClass{
      "HostClass", {.texts = {"Enum host", "Other host"}, .classes = {&StaticClass, &TOtherEnumHost::StaticClass}}};
  VRK_PROPERTIES(Drainage, Typed, HostClass)
};

class EnumPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHost = VrkNew<TEnumHost>(&FManager);
    FManager.ClearRevertStacks();
  }
  TIPEnumeration& Drainage() { return FHost->Property(TEnumHost::Drainage); }
  // Runs "change" inside an undo snapshot of the host, as commands do.
  template <class F>
  void InSnapshot(F&& change) {
    FHost->BeginUndoSnapshot("test");
    change();
    FHost->EndUndoSnapshot();
  }
  std::string AssignError(const std::string& text) {
    try {
      Drainage().SetStrValueCompact(text);
    } catch (const EIntrinsicPropertyAssignError& e) {
      return e.what();
    }
    return "no error";
  }

  TVrkObjectManager FManager;
  TVrkOwned<TEnumHost> FHost;
};

TEST_F(EnumPropertyTest, CompactKeysSelectPositionsIgnoringCaseBlanksAndPunctuation) {
  struct Case {
    std::string input;
    int position;
  };
  const std::vector<Case> cases = {
      {"undrained a", 1},
      {"UNDRAINED-(A)", 1},
      {"  Undrained (A) ", 1},
      {"{undrained}a", 1},
      {"1", 1},
      {"drained", 0},
      {"NON porous", 2},
      {"nonporous", 2},
      {"2", 2},
      {"0", 0},
      {"old-value", 0},
      {"Old Value", 0},  // legacy text mapped to Drained
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Drainage().GetStrValueAsIndexIfValid(c.input), c.position);
    Drainage().SetIntValue(c.position == 0 ? 2 : 0);
    Drainage().SetStrValueCompact(c.input);
    EXPECT_EQ(Drainage().IntValue(), c.position);
  }
  EXPECT_EQ(Drainage().StrValueOriginal(), "Drained");
  EXPECT_EQ(Drainage().EnumerationStringCompact(1), "undraineda");
}

TEST_F(EnumPropertyTest, OtherInputsAreRefusedWithTheAllowedValues) {
  const std::string all = "Allowed values are: drained, undraineda, nonporous or ordinal value.";
  for (const std::string input : {"5", "-1", "-7", "undrained b", "", "drain"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(AssignError(input), "Invalid value: \"" + input + "\". " + all);
    EXPECT_EQ(Drainage().IntValue(), 0);
    EXPECT_FALSE(Drainage().WouldAcceptStringValue(input));
  }
  EXPECT_EQ(Drainage().GetStrValueAsIndexIfValid("-7"), -7);  // negative numbers stay negative

  InSnapshot([&] { Drainage().DisableIntValue(1); });
  EXPECT_EQ(AssignError("1"), "Invalid value: \"1\". Allowed values are: drained, nonporous or ordinal value.");
  EXPECT_EQ(AssignError("Undrained (A)"),
            "Invalid value: \"Undrained (A)\". Allowed values are: drained, nonporous or ordinal value.");
  InSnapshot([&] { Drainage().DisableAllValues(); });
  EXPECT_EQ(Drainage().AllowedStringValues(), "");
}

TEST_F(EnumPropertyTest, IntValueSetterChecksRangeAndDisabledValues) {
  try {
    Drainage().SetIntValue(3);
    FAIL();
  } catch (const EIntrinsicPropertyAssignError& e) {
    EXPECT_STREQ(e.what(), "Invalid value 3 for Drainage, value from 0 to 2 expected");
  }
  EXPECT_THROW(Drainage().SetIntValue(-1), EIntrinsicPropertyAssignError);

  Drainage().SetIntValue(1);
  ASSERT_EQ(FManager.UndoCount(), 1);
  EXPECT_EQ(FManager.GetUndoName(0), "Set EnumHost_1.Drainage to \"Undrained (A)(1)\"");
  FManager.ClearRevertStacks();

  InSnapshot([&] { Drainage().DisableIntValue(2); });
  try {
    Drainage().SetIntValue(2);
    FAIL();
  } catch (const EIntrinsicPropertyAssignError& e) {
    EXPECT_STREQ(e.what(), "Invalid value 2 for Drainage, value is disabled");
  }
  EXPECT_EQ(Drainage().IntValue(), 1);

  // Undo restores whatever was stored, disabled or not.
  Drainage().SetIntValueUnchecked(2);
  EXPECT_EQ(Drainage().IntValue(), 2);
  Drainage().SetIntValue(0);
  FManager.Undo();
  EXPECT_EQ(Drainage().IntValue(), 2);
}

TEST_F(EnumPropertyTest, DisabledListNeedsASnapshotAndTravelsWithUndo) {
  try {
    Drainage().DisableIntValue(1);
    FAIL();
  } catch (const EVrkException& e) {
    EXPECT_STREQ(e.what(), "TIPEnumeration changes items visibility without a snapshot");
  }
  EXPECT_FALSE(Drainage().IsDisabledIntValue(1));

  InSnapshot([&] { Drainage().DisableIntValue(1); });
  Drainage().DisableIntValue(1);  // already disabled: nothing, not even the snapshot test
  EXPECT_TRUE(Drainage().IsDisabledIntValue(1));
  EXPECT_TRUE(Drainage().GetAlternativesArePossible());  // 3 - 1 > 1

  InSnapshot([&] { Drainage().EnableValuesExclusively(std::vector<std::string>{"drained", "bogus"}); });
  EXPECT_EQ(Drainage().DisabledIntValues(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(Drainage().GetAlternativesArePossible());

  FManager.Undo();
  EXPECT_EQ(Drainage().DisabledIntValues(), (std::vector<int>{1}));
  InSnapshot([&] { Drainage().EnableStrValue("undrained a"); });
  EXPECT_TRUE(Drainage().DisabledIntValues().empty());

  // An object without manager needs no snapshot.
  auto loose = VrkNew<TEnumHost>(nullptr);
  auto* property = &loose->Property(TEnumHost::Drainage);
  property->DisableStrValue("nonporous");
  EXPECT_EQ(property->DisabledIntValues(), (std::vector<int>{2}));
}

TEST_F(EnumPropertyTest, CopyBringsValueAndDisabledValues) {
  auto source = VrkNew<TEnumHost>(nullptr);
  auto* sourceDrainage = &source->Property(TEnumHost::Drainage);
  sourceDrainage->SetIntValue(2);
  sourceDrainage->DisableIntValue(0);
  InSnapshot([&] {
    Drainage().DisableIntValue(2);
    Drainage().Assign(*sourceDrainage);
  });
  EXPECT_EQ(Drainage().IntValue(), 2);
  EXPECT_EQ(Drainage().DisabledIntValues(), (std::vector<int>{0}));
  EXPECT_TRUE(Drainage().HasSameValueAs(*sourceDrainage));
  EXPECT_EQ(Drainage().CompareValues(IntegerVarRec(2), StringVarRec("non porous")), 0);
  EXPECT_NE(Drainage().CompareValues(IntegerVarRec(1), StringVarRec("non porous")), 0);
}

TEST_F(EnumPropertyTest, TaggedValuesVisualOrderAndSilentSet) {
  EXPECT_TRUE(Drainage().LoadValue(StringVarRec("undrained a")));
  EXPECT_EQ(Drainage().IntValue(), 1);
  EXPECT_TRUE(Drainage().LoadValue(IntegerVarRec(2)));
  EXPECT_EQ(Drainage().IntValue(), 2);
  EXPECT_FALSE(Drainage().LoadValue(BooleanVarRec(true)));
  TVarRec saved;
  ASSERT_TRUE(Drainage().SaveValue(saved));
  EXPECT_EQ(VarRecAsInteger(saved), 2);

  EXPECT_EQ(Drainage().GetEnumIndexByVisualIndex(0), 2);  // visual order: Non-porous, Drained, Undrained
  EXPECT_EQ(Drainage().GetEnumIndexByVisualIndex(2), 1);

  int notifications = 0;
  TObserver observer([&](TRootObject*) { ++notifications; });
  FHost->AttachObserver(&observer);
  Drainage().SetValueWithoutNotification(0);
  EXPECT_EQ(Drainage().IntValue(), 0);
  EXPECT_EQ(notifications, 0);
  Drainage().SetIntValue(1);
  EXPECT_EQ(notifications, 1);
  FHost->DetachObserver(&observer);
}

TEST_F(EnumPropertyTest, DeclarationChecks) {
  struct Case {
    std::vector<std::string> texts;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{},
       "Declaration of enumeration \"Mode\" is not initialized correctly (doesn't specify its enumerated "
       "strings)"},
      {{"1"},
       "Enumeration Mode is not allowed to have string values that look as integer, but found value \"1\" "
       "at position 0"},
      {{"a", " $1F"},
       "Enumeration Mode is not allowed to have string values that look as integer, but found value "
       "\" $1F\" at position 1"},
      {{"Low", "low"}, "Enumeration Mode contains the string low more than once"},
      {{"Non porous", "non-porous"}, "Enumeration Mode contains the string non-porous more than once"},
  };
  for (const Case& c : cases) {
    try {
      TIPEnumerationDeclaration("Mode", TIPEnumeration::StaticClass(), {}, c.texts, "");
      ADD_FAILURE() << c.message;
    } catch (const EVrkException& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // "-1" is the one integer text that is allowed.
  EXPECT_NO_THROW(TIPEnumerationDeclaration("Mode", TIPEnumeration::StaticClass(), {}, {"-1", "x"}, ""));

  TIPEnumerationDeclaration declaration("Mode", TIPEnumeration::StaticClass(), {}, {"A", "B"}, "");
  declaration.AddLegacyStringMapping("Old A", "A");
  EXPECT_THROW(declaration.AddLegacyStringMapping("old-a", "B"), EVrkException);
  auto copy = declaration.CreateDuplicate();
  auto* enumCopy = dynamic_cast<TIPEnumerationDeclaration*>(copy.get());
  ASSERT_NE(enumCopy, nullptr);
  EXPECT_EQ(enumCopy->EnumerationCompactStrings(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(enumCopy->CorrectLegacyStringIfMapped("OLD A"), "A");
}

TEST_F(EnumPropertyTest, TypedAndClassEnumerations) {
  auto* typed = &FHost->Property(TEnumHost::Typed);
  ASSERT_NE(typed, nullptr);
  typed->SetValue(TDrainage::dtNonPorous);
  EXPECT_EQ(typed->IntValue(), 2);
  typed->SetStrValueCompact("undrained a");
  EXPECT_EQ(typed->Value(), TDrainage::dtUndrainedA);
  EXPECT_EQ(typed->GetObjectTypeName(), "Enumeration");

  auto* classes = &FHost->Property(TEnumHost::HostClass);
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes->ClassValue(), &TEnumHost::StaticClass());
  classes->SetClassValue(&TOtherEnumHost::StaticClass());
  EXPECT_EQ(classes->IntValue(), 1);
  EXPECT_EQ(classes->ClassEnumDeclaration()->StrEnumToClass("ENUM-HOST"), &TEnumHost::StaticClass());
  EXPECT_THROW(classes->SetClassValue(&TVrkObservableObject::StaticClass()), EIntrinsicPropertyAssignError);
  InSnapshot([&] { classes->DisableClassValue(&TEnumHost::StaticClass()); });
  EXPECT_TRUE(classes->IsDisabledClassValue(&TEnumHost::StaticClass()));
  EXPECT_FALSE(classes->IsEnabledClassValue(&TEnumHost::StaticClass()));
  EXPECT_THROW(classes->SetClassValue(&TEnumHost::StaticClass()), EIntrinsicPropertyAssignError);
  EXPECT_EQ(classes->ClassValue(), &TOtherEnumHost::StaticClass());
}

}  // namespace
}  // namespace vrk::objectmodel
