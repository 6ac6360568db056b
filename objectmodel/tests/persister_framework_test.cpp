// The persister framework: choosing a persister, additional objects, read
// errors, and the simple-value persisters.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "objectmodel/storage/simple_value_persisters.h"
#include "persister_test_classes.h"

namespace vrk::objectmodel {
namespace {

using persister_testing::PrepareStoredClasses;

const std::vector<THierarchicStorageClass> kForms = {&THSVrkBinaryXML::StaticClass(), &THSNativeXML::StaticClass(),
                                                     &THSJSON::StaticClass()};

// ---- Choosing a persister -----------------------------------------------------

struct TFamily {
  // Three descriptors chained by hand: C under B under A under TVrkObject. As function-local
  // statics they are built on first use, and B() calls A() while building, so a parent exists
  // before its child.
  static TClassDescriptor& A() {
    static TClassDescriptor d("TFamilyA", &TVrkObject::StaticClass(), nullptr);
    return d;
  }
  static TClassDescriptor& B() {
    static TClassDescriptor d("TFamilyB", &A(), nullptr);
    return d;
  }
  static TClassDescriptor& C() {
    static TClassDescriptor d("TFamilyC", &B(), nullptr);
    return d;
  }
};

class THPFamilyA : public THPVrkObject {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TFamily::A(); }
};
// There are persisters for A and B but none for C, so a lookup for C has to choose between two
// ancestors.
class THPFamilyB : public THPVrkObject {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TFamily::B(); }
};

TEST(PersisterRegistry, NearestClassWinsWhicheverWasRegisteredFirst) {
  PrepareStoredClasses();
  for (bool aFirst : {true, false}) {
    SCOPED_TRACE(aFirst ? "A first" : "B first");
    auto a = std::make_unique<THPFamilyA>();
    auto b = std::make_unique<THPFamilyB>();
    // The registry takes ownership below, so the plain pointers are taken first, to recognise the
    // persisters in the checks.
    const THPObject* pa = a.get();
    const THPObject* pb = b.get();
    if (aFirst) {
      THierarchicPersisters::RegisterPersister(std::move(a));
      THierarchicPersisters::RegisterPersister(std::move(b));
    } else {
      THierarchicPersisters::RegisterPersister(std::move(b));
      THierarchicPersisters::RegisterPersister(std::move(a));
    }
    // The support level counts inheritance steps from the asked class up to the supported one: C
    // to B is 1, C to A is 2. The smaller level wins, whatever the order of registration.
    EXPECT_EQ(pb->GetSupportLevel(&TFamily::C()), 1);
    EXPECT_EQ(pa->GetSupportLevel(&TFamily::C()), 2);
    EXPECT_EQ(THierarchicPersisters::GetPersisterFor(&TFamily::C()), pb);
    EXPECT_EQ(THierarchicPersisters::GetPersisterFor(&TFamily::A()), pa);
    EXPECT_THROW(THierarchicPersisters::RegisterPersister(std::make_unique<THPFamilyA>()), EVrkException);
    // Both are removed, one by address and one by type, so that the second round can register them
    // again without the exception checked just above.
    THierarchicPersisters::UnregisterPersister(pa);
    THierarchicPersisters::UnregisterPersister(std::type_index(typeid(THPFamilyB)));
    // With both gone, the search for C climbs past B and A to the persister that serves
    // TVrkObject.
    EXPECT_EQ(THierarchicPersisters::GetPersisterFor(&TFamily::C()),
              THierarchicPersisters::GetPersisterFor(&TVrkObject::StaticClass()));
  }
  // Absent objects get the absent-object persister, every class at least
  // the fallback.
  EXPECT_EQ(THierarchicPersisters::GetPersisterFor(static_cast<const TClassDescriptor*>(nullptr))
                ->GetDefaultStorageName(nullptr),
            "NONE");
}

// ---- Additional objects ---------------------------------------------------------

// A plain object with variables of every simple kind, stored through a
// persister of its own.
class TSettingsBag : public TVrkObject {
  VRK_CLASS(TSettingsBag)
 public:
  explicit TSettingsBag(TVrkObjectManager* manager) : TVrkObject(manager) {}
  // The variables start with known values, so a test can tell a value that was kept from one that
  // was read.
  std::string Text = "text";
  bool Flag = false;
  std::uint8_t Small = 1;
  std::int32_t Count = 2;
  std::int64_t Big = 3;
  double Ratio = 4.5;
  TUniqueID Id;
  double When = 0;
  const TClassDescriptor* Kind = nullptr;
  std::string NotWritten = "kept";
  std::string Renamed = "renamed";
  // Storage names of the items whose node was not found, filled by the persister's handler in the
  // order the items were listed.
  mutable std::vector<std::string> Missing;
};
class THPSettingsBag : public THPVrkObject {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TSettingsBag::StaticClass(); }
  // The same list serves writing and reading. Reading stores its results through these items, so
  // they have to refer to the bag's own variables and not to local copies.
  void GetAdditionalPersistObjects(TRootObject* object, TAdditionalPersistObjects& list) const override {
    auto& bag = static_cast<TSettingsBag&>(*object);
    list.Add("Text", bag.Text);
    list.Add("Flag", bag.Flag);
    list.Add("Small", bag.Small);
    list.Add("Count", bag.Count);
    list.Add("Big", bag.Big);
    list.Add("Ratio", bag.Ratio);
    list.Add("Id", bag.Id);
    list.AddDateTime("When", bag.When);
    // A class is stored as text through a pair of functions. The reading one knows a single name,
    // so any other class comes back as null; null itself is written as an empty text.
    list.Add(
        "Kind", bag.Kind, [](const TClassDescriptor* c) { return c ? c->ClassName() : std::string(); },
        [](const std::string& text) -> const TClassDescriptor* {
          return text == "TVrkObjectList" ? &TVrkObjectList::StaticClass() : nullptr;
        });
    // The last argument keeps the item out of what is written. Reading still looks for it, so it
    // ends up in Missing.
    list.Add("NotWritten", bag.NotWritten, true);
    list.Add("NewName", bag.Renamed).AddAlternativeStorageName("OldName");
  }
  void HandleNotFoundAdditionalObjectsSubStorageFor(TRootObject* object, TAdditionalPersister& item,
                                                    THierarchicStorage&, THPReadErrorList*) const override {
    static_cast<TSettingsBag&>(*object).Missing.push_back(item.StorageName());
  }
};

class PersisterBag : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareStoredClasses();
    // The registry outlives a single test. While the bag has no persister of its own, its lookup
    // gives the one of TVrkObject; once they differ, registering again is skipped.
    if (THierarchicPersisters::GetPersisterFor(&TSettingsBag::StaticClass()) ==
        THierarchicPersisters::GetPersisterFor(&TVrkObject::StaticClass()))
      THierarchicPersisters::RegisterPersister(std::make_unique<THPSettingsBag>());
  }
};

TEST_F(PersisterBag, EverySimpleValueRoundTripsThroughEveryForm) {
  for (THierarchicStorageClass form : kForms) {
    SCOPED_TRACE(form->ClassName);
    auto written = VrkNew<TSettingsBag>(nullptr);
    written->Text = "\xE2\x82\xAC value";
    written->Flag = true;
    // Values at the edges of their types: 255 is the largest byte, and the 64-bit value below does
    // not fit into 32 bits.
    written->Small = 255;
    written->Count = -7;
    written->Big = -(1LL << 60);
    // One third has no finite decimal form and needs up to 17 significant digits to come back
    // unchanged; the check after reading compares exactly.
    written->Ratio = 1.0 / 3;
    written->Id = TUniqueID::Make();
    written->When = 45000.75;  // 2023-03-15T18:00:00.000
    written->Kind = &TVrkObjectList::StaticClass();
    written->Renamed = "new";
    std::stringstream stream;
    THierarchicPersisters::PersistObject(written.get(), stream, form);
    const std::string text = stream.str();
    if (form == &THSNativeXML::StaticClass()) {
      EXPECT_NE(text.find("<Flag>True</Flag>"), std::string::npos) << text;
      EXPECT_NE(text.find("<When>2023-03-15T18:00:00.000</When>"), std::string::npos) << text;
      EXPECT_NE(text.find("<Id>" + written->Id.AsText() + "</Id>"), std::string::npos) << text;
      EXPECT_EQ(text.find("NotWritten"), std::string::npos) << text;
    }
    written.reset();  // its identity is free again

    auto read = VrkNew<TSettingsBag>(nullptr);
    std::istringstream input(text);
    THPReadErrorList errors;
    THierarchicPersisters::LoadObject(read.get(), input, form, &errors);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(read->Text, "\xE2\x82\xAC value");
    EXPECT_TRUE(read->Flag);
    EXPECT_EQ(read->Small, 255);
    EXPECT_EQ(read->Count, -7);
    EXPECT_EQ(read->Big, -(1LL << 60));
    EXPECT_EQ(read->Ratio, 1.0 / 3);
    EXPECT_EQ(read->When, 45000.75);
    EXPECT_EQ(read->Kind, &TVrkObjectList::StaticClass());
    EXPECT_EQ(read->Renamed, "new");
    EXPECT_EQ(read->NotWritten, "kept");
    // The flagged item is still looked for, and reaches the handler.
    EXPECT_EQ(read->Missing, std::vector<std::string>{"NotWritten"});
  }
}

TEST_F(PersisterBag, NodesAreFoundUnderAlternativeNamesAndGapsKeepValues) {
  THSNativeXML root("SettingsBag");
  // The tree is built by hand and stands for the bag's own node, so the load below reads its
  // children directly instead of searching for a node of the bag.
  root.AddChild("OldName")->SetValueAsString("from the old node");
  root.AddChild("Count")->SetValueAsString("");  // empty: keeps the value
  root.AddChild("Text")->SetValueAsString("");
  root.AddChild("Unknown")->SetValueAsString("ignored");
  auto bag = VrkNew<TSettingsBag>(nullptr);
  THPReadErrorList errors;
  THierarchicPersisters::GetPersisterFor(bag.get())->LoadObjectDirectlyFromStorage(bag.get(), root, &errors);
  EXPECT_EQ(bag->Renamed, "from the old node");
  EXPECT_EQ(bag->Count, 2);
  EXPECT_EQ(bag->Text, "text");
  // Count and Text are not listed: their nodes exist, though empty. Renamed was found under its
  // old name, and the node "Unknown" leaves no trace.
  EXPECT_EQ(bag->Missing,
            (std::vector<std::string>{"Flag", "Small", "Big", "Ratio", "Id", "When", "Kind", "NotWritten"}));
}

TEST_F(PersisterBag, ByteOutOfRangeRaisesAndKeepsTheVariable) {
  THSVrkBinaryXML root("SettingsBag");
  // 300 fits the stored 32-bit integer but not a byte. It must raise, because a plain conversion
  // would silently give 300 - 256 = 44.
  root.AddChild("Small")->SetValueAsInt32(300);
  auto bag = VrkNew<TSettingsBag>(nullptr);
  EXPECT_THROW(
      THierarchicPersisters::GetPersisterFor(bag.get())->LoadObjectDirectlyFromStorage(bag.get(), root, nullptr),
      EStorageRangeError);
  EXPECT_EQ(bag->Small, 1);
}

TEST(SimpleValues, DateTimeTexts) {
  struct Case {
    double value;
    const char* text;
  };
  // The value counts days and its fraction is the time of day: 45000.75 is day 45000 at 18 hours.
  // Below 1 the text holds the time alone. As 2.0 is 1900-01-01, day 0 is 1899-12-30.
  for (const Case& c :
       {Case{0.5, "12:00:00.000"}, Case{0.75, "18:00:00.000"}, Case{45000.75, "2023-03-15T18:00:00.000"},
        Case{2.0, "1900-01-01T00:00:00.000"}, Case{36526.0 + 1.0 / 86400000, "2000-01-01T00:00:00.001"}}) {
    SCOPED_TRACE(c.text);
    double value = c.value;
    TSVODateTime written(&value);
    EXPECT_EQ(written.ValueString(), c.text);
    double back = -1;
    TSVODateTime read(&back);
    read.SetValueString(c.text);
    // The tolerance of 1e-9 day is about 0.09 milliseconds, so an error of one millisecond, about
    // 1.16e-8 day, would still fail.
    EXPECT_NEAR(back, c.value, 1e-9);
  }
  double value = 7;
  TSVODateTime target(&value);
  // These fail for different reasons: wrong shape, month 13, 29 February outside a leap year, hour
  // 25, missing seconds, and letters in place of digits.
  for (const char* bad : {"not a date at all", "2023-13-01T00:00:00.000", "2023-02-29T00:00:00.000", "25:00:00.000",
                          "12:00", "ab:cd:ef.ghi"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(target.SetValueString(bad), EStorageConvertError);
    // The variable is still 7 after each failure, so a failed text never leaves a half-converted
    // value behind.
    EXPECT_EQ(value, 7);
  }
  // 2024 is a leap year, so the day refused for 2023 is accepted here, up to its last millisecond.
  target.SetValueString("2024-02-29T23:59:59.999");
  EXPECT_NEAR(value, 45351.0 + 86399999.0 / 86400000, 1e-9);
}

TEST_F(PersisterBag, UnreadableDateTimeLeavesTheVariableWithoutError) {
  THSJSON root("SettingsBag");
  root.AddChild("When")->SetValueAsString("this is no date, it is long");
  auto bag = VrkNew<TSettingsBag>(nullptr);
  bag->When = 12.25;
  // Setting a bad text directly raises, but the persister's read returns normally and keeps 12.25,
  // even without an error list to record the problem.
  THierarchicPersisters::GetPersisterFor(bag.get())->LoadObjectDirectlyFromStorage(bag.get(), root, nullptr);
  EXPECT_EQ(bag->When, 12.25);
}

TEST(AdditionalObjects, ListOperations) {
  PrepareStoredClasses();
  TAdditionalPersistObjects list;
  std::string a = "a";
  std::int32_t b = 1;
  list.Add("First", a);
  list.Add("Second", b);
  // The cast selects the overload for objects. A null object is a valid item and is found by its
  // name like the others.
  list.Add("third", static_cast<TRootObject*>(nullptr));
  // Looking up ignores case while removing does not. The removing calls return the index the item
  // had, or -1 when nothing matched.
  EXPECT_EQ(list.GetByStorageName("SECOND")->StorageName(), "Second");
  EXPECT_EQ(list.GetByStorageName("missing"), nullptr);
  EXPECT_EQ(list.RemoveByStorageName("THIRD"), -1);  // exact names only
  EXPECT_EQ(list.RemoveByStorageName("third"), 2);
  EXPECT_EQ(list.RemoveObject(list.Items(0).TargetObject()), 0);
  EXPECT_EQ(list.Count(), 1);

  // An object no persister serves.
  struct TForeign : TRootObject {};
  TForeign foreign;
  try {
    // The missing persister is reported when the item is added, not later when the list is
    // written.
    list.Add("Foreign", &foreign);
    FAIL();
  } catch (const EStorageError& error) {
    // The message ends with an address that changes from run to run, so just its beginning is
    // compared.
    EXPECT_EQ(std::string(error.what()).rfind("Unknown persister for object at ", 0), 0u);
  }
}

// ---- Read errors ------------------------------------------------------------------

TEST(ReadErrors, GroupedBySeverityAndTextAndSortedBySeverity) {
  THPReadErrorList list;
  // A typed null pointer: the problems below are tied to names, without an object behind them.
  TSettingsBag* none = nullptr;
  list.AddError(hresWarning, "same text", "a", none);
  list.AddError(hresWarning, "same text", "b c", none);
  list.AddError(hresWarning, "same text", "a", none);  // listed once
  list.AddError(hresInfo, "same text", "a", none);
  list.AddError(hresError, "other", "\"quoted\"", none);
  list.AddError(hresInfo, "third", "", none);  // no target
  // Severity and text together form the key. The three warnings share one entry with the targets
  // "a" and "b c"; the info with the same text is an entry of its own, as are "other" and "third".
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Items(0).TargetObjectsCount(), 2);
  EXPECT_EQ(list.Items(0).TargetObjectNamesCommaSeparated(), "a, b c");
  EXPECT_EQ(list.Items(2).TargetObjectNamesCommaSeparated(), "quoted");
  EXPECT_EQ(list.Items(3).TargetObjectsCount(), 0);
  list.SortByDecreasingSeverity();
  std::vector<THPReadErrorSeverity> order;
  for (int i = 0; i < list.Count(); ++i) order.push_back(list.Items(i).Severity());
  // Read backwards the severities must ascend, which means they descend forwards. Equal neighbours
  // are allowed, as there are two infos.
  EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend()));
  EXPECT_EQ(order.front(), hresError);
  EXPECT_EQ(order.back(), hresInfo);
  // Found by severity and text, because the sort has changed the indexes used above.
  THPReadError& warning = list.GetError(hresWarning, "same text");
  warning.RemoveTargetObject("a");
  EXPECT_EQ(warning.GetTargetObjectName(0), "b c");
  warning.Delete(0);
  EXPECT_EQ(warning.TargetObjectsCount(), 0);
  EXPECT_THROW(warning.Delete(0), EStorageError);
  EXPECT_THROW(list.Items(9), EStorageError);
}

// ---- Whole objects through files ------------------------------------------------

TEST_F(PersisterBag, LoadObjectWithBlankStorageNameUsesTheDefaultName) {
  const auto dir = storage_test::ScratchDir();
  auto bag = VrkNew<TSettingsBag>(nullptr);
  bag->Count = 99;
  const std::string file = (dir / "sub" / "bag.xml").string();
  // The storage name given here has no effect on writing: the root node gets the default name of
  // the class, as the next check shows.
  THierarchicPersisters::PersistObject(bag.get(), file, &THSNativeXML::StaticClass(), "ignored when writing");
  EXPECT_NE(storage_test::ReadFileBytes(file).find("<settingsbag"), std::string::npos);
  bag.reset();
  auto read = VrkNew<TSettingsBag>(nullptr);
  // A name of blanks counts as no name, so the default name written above is looked for. A real
  // name that is absent from the file raises.
  THierarchicPersisters::LoadObject(read.get(), file, &THSNativeXML::StaticClass(), nullptr, "   ");
  EXPECT_EQ(read->Count, 99);
  // A storage name that is not in the file.
  EXPECT_THROW(THierarchicPersisters::LoadObject(read.get(), file, &THSNativeXML::StaticClass(), nullptr, "Other"),
               EStorageError);
}

}  // namespace
}  // namespace vrk::objectmodel
