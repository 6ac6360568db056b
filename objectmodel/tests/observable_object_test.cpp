/*
 * Tests observable objects and their declared properties: the order in which declarations are
 * inherited, look-up by name, undo entries, notifications, update blocks and read-only rules. A
 * small class hierarchy declares the properties, and its static keys give typed access to them on
 * an object. The fixture supplies a manager, which records undo steps, and a counter that attaches
 * to an object and tallies its notifications. Some tests pass a null manager to exercise objects
 * without undo. Others build property or declaration lists directly and compare their indexes with
 * expected positions.
 */
#include "objectmodel/observable_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objectmodel/feature_properties.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/standard_properties.h"
#include "objectmodel/user_feature.h"

namespace vrk::objectmodel {
namespace {

// A small hierarchy declaring one property of each plain kind.
class THost : public TVrkObservableObject {
  VRK_CLASS(THost)
 public:
  explicit THost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
  // Passes the tag on to the base class, which then creates the object without a user feature
  // list.
  THost(TVrkObjectManager* manager, TWithoutUserFeatures tag) : TVrkObservableObject(manager, tag) {}
  int Stored = 0;  // reached through an accessor-backed declaration

  static inline const TProperty<TIPBoolean> Flag{"Flag", {.caption = "Flag"}};
  static inline const TProperty<TIPInteger> Count{"Count", {.caption = "Count"}};
  static inline const TProperty<TIPDouble> Ratio{"Ratio"};
  static inline const TProperty<TIPText> Label{"Label", {.caption = "Label"}};
  // Defined after the class: its accessors need the complete class.
  static const TAccessorProperty<THost, TIPInteger, int> StoredValue;
  // The order here fixes the index of each property, which the tests rely on. StoredValue can be
  // named before its definition, which follows the class.
  VRK_PROPERTIES(Flag, Count, Ratio, Label, StoredValue)

  static void RegisterLegacyPropertyNameMappings(const TClassDescriptor& builtClass) {
    // Lets identifiers that still say "Title" reach the property now named "Label".
    AddLegacyPropertyNameMapping(builtClass, "Label", "Title");
  }
};
// The property is named "Stored", unlike the C++ member that declares it, so look-ups by name must
// use "Stored".
inline const TAccessorProperty<THost, TIPInteger, int> THost::StoredValue{
    "Stored",
    {.caption = "Stored value"},
    [](const THost& host) { return host.Stored; },
    [](THost& host, const int& value) { host.Stored = value; }};

class TChildHost : public THost {
  VRK_CLASS(TChildHost)
 public:
  explicit TChildHost(TVrkObjectManager* manager) : THost(manager) {}

  static inline const TProperty<TIPInteger> Extra{"Extra", {.advanced = true}};
  VRK_PROPERTIES(Extra)
};

class TPartHost : public TVrkParentableObject {
  VRK_CLASS(TPartHost)
 public:
  explicit TPartHost(TVrkObjectManager* manager) : TVrkParentableObject(manager) {}
};

// Collects the names in index order, so comparing the result checks the order as well as the
// content.
std::vector<std::string> PropertyNames(const TVrkObservableObject& object) {
  std::vector<std::string> names;
  for (int i = 0; i < object.IntrinsicPropertiesCount(); ++i)
    names.push_back(object.GetIntrinsicProperty(i)->GetName());
  return names;
}

struct TObservableFixture : ::testing::Test {
  TVrkObjectManager manager;
  // Counts the notifications of an object.
  struct TCounter {
    int count = 0;
    std::vector<TRootObject*> senders;
    // The lambda captures this, so a counter must stay at its address while its observer is
    // attached; a copy would still count into the original.
    TObserver observer{TObserver::TNotifyEvent([this](TRootObject* sender) {
      ++count;
      senders.push_back(sender);
    })};
  };
};

TEST_F(TObservableFixture, DeclarationsInheritInOrder) {
  auto host = VrkNew<THost>(&manager);
  auto child = VrkNew<TChildHost>(&manager);
  auto part = VrkNew<TPartHost>(&manager);
  // Names of the base class come first and those of the derived class follow, so a property keeps
  // its index in subclasses: Flag is at 4 in both THost and TChildHost.
  EXPECT_EQ(PropertyNames(*host), (std::vector<std::string>{"Name", "TypeName", "Comments", "UserFeatures", "Flag",
                                                            "Count", "Ratio", "Label", "Stored"}));
  EXPECT_EQ(PropertyNames(*child), (std::vector<std::string>{"Name", "TypeName", "Comments", "UserFeatures", "Flag",
                                                             "Count", "Ratio", "Label", "Stored", "Extra"}));
  EXPECT_EQ(PropertyNames(*part), (std::vector<std::string>{"Name", "TypeName", "Comments", "UserFeatures", "Parent"}));
  // The list of a class is built once and shared.
  auto second = VrkNew<THost>(&manager);
  // Compares addresses, not contents: two objects of one class must use the very same list.
  EXPECT_EQ(&host->IntrinsicPropertyDeclarations(), &second->IntrinsicPropertyDeclarations());
  // THost already has its list by now, so a second registration for the class is refused.
  EXPECT_THROW(RegisterDeclarationList(std::make_unique<TVrkIntrinsicPropertyDeclarationList>(&THost::StaticClass())),
               EIntrinsicPropertyDeclarationError);
  // Captions: declared, else the name.
  EXPECT_EQ(host->GetIntrinsicPropertyByName("Ratio")->Caption(), "Ratio");
  EXPECT_EQ(host->GetIntrinsicPropertyByName("Stored")->Caption(), "Stored value");
  EXPECT_TRUE(child->GetIntrinsicPropertyByName("Extra")->IsAdvanced());
}

TEST_F(TObservableFixture, LookupIgnoresCaseAndBlanks) {
  auto host = VrkNew<THost>(&manager);
  // Index 2 is Comments, after Name and TypeName. The loop expects this same pointer for each
  // spelling.
  TVrkIntrinsicProperty* comments = host->GetIntrinsicProperty(2);
  for (const char* name : {"Comments", "COMMENTS", "comments", "  comments ", "\tCOMMENTS"}) {
    EXPECT_EQ(host->GetIntrinsicPropertyByName(name), comments) << name;
  }
  // A name must match as a whole; a prefix finds nothing.
  EXPECT_EQ(host->GetIntrinsicPropertyByName("Comment"), nullptr);
  // The four inherited properties take 0 to 3, then Flag 4, Count 5, Ratio 6 and Label 7.
  EXPECT_EQ(host->IntrinsicPropertyDeclarations().GetIndexOfDeclarationFor("LABEL"), 7);
  EXPECT_EQ(host->IntrinsicPropertyDeclarations().GetIndexOfDeclarationFor(" Label"), -1);        // no trimming there
  EXPECT_EQ(host->GetSubObjectByIdentifier("Title"), host->GetIntrinsicPropertyByName("Label"));  // legacy name
  EXPECT_EQ(host->GetSubObjectByIdentifier("nothing"), nullptr);
}

TEST_F(TObservableFixture, DuplicateDeclarationsAreRefused) {
  TVrkIntrinsicPropertyDeclarationList list;
  const TProperty<TIPDouble> length{"Length"};
  // Trimmed and lower-cased it equals "Length", so it counts as the same property. The error
  // quotes the spelling of the entry added first.
  const TProperty<TIPDouble> blankLength{" length "};
  length.AddTo(list);
  try {
    blankLength.AddTo(list);
    FAIL();
  } catch (const EIntrinsicPropertyDeclarationError& error) {
    EXPECT_STREQ(error.what(), "Cannot declare the same property twice: Length");
  }
  EXPECT_EQ(list.Count(), 2);  // both entries stay
}

// A list past the length from which look-ups by name go through an index
// answers as a scan in order does (the first item of a clean name; none
// for a name no item has), through every kind of change of the list.
TEST_F(TObservableFixture, LongPropertyListsFindTheFirstItemOfAName) {
  // The properties point to their declarations without owning them, so this vector is declared
  // first and thereby destroyed after the properties.
  std::vector<std::unique_ptr<TVrkIntrinsicPropertyDeclaration>> declarations;
  std::vector<TVrkOwned<TIPInteger>> properties;
  const auto make = [&](const std::string& name) -> TVrkIntrinsicProperty* {
    declarations.push_back(std::make_unique<TVrkIntrinsicPropertyDeclaration>(name, TIPInteger::StaticClass(),
                                                                              TVrkIntrinsicPropertyConfig{}, ""));
    properties.push_back(VrkNew<TIPInteger>(nullptr, declarations.back().get()));
    return properties.back().get();
  };
  // The first item whose declared name, trimmed and lower-cased, is the
  // name's.
  const auto expected = [](const TVrkIntrinsicPropertyList& list, const std::string& name) {
    const auto clean = [](std::string text) {
      // Counts control characters and the space as blank. The unsigned parameter keeps bytes above
      // 127 from turning negative and being trimmed too.
      const auto blank = [](unsigned char c) { return c <= ' '; };
      while (!text.empty() && blank(text.front())) text.erase(0, 1);
      while (!text.empty() && blank(text.back())) text.pop_back();
      // Lowers ASCII letters only, by adding 32 ('A' 65 becomes 'a' 97); other bytes stay as they
      // are.
      for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      return text;
    };
    // A plain scan used as the reference answer: null entries are skipped but still take up a
    // position, and the lowest matching index wins.
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items()[i] != nullptr && clean(list.Items()[i]->Declaration()->OriginalName()) == clean(name)) return i;
    return -1;
  };
  // Mixes case, surrounding blanks, names that appear only at later stages, one that is never
  // added (item30), a bare prefix and the empty name.
  const std::vector<std::string> queries = {"Item0",  "item3",  "ITEM5", " item7\t", "Item12", "item19",
                                            "Item29", "item30", "Twice", "TWICE ",   "Item",   ""};
  // Passes false because the properties belong to the vector above and the list must not free
  // them.
  TVrkIntrinsicPropertyList list(false);
  const auto check = [&](const char* stage) {
    for (const std::string& query : queries)
      EXPECT_EQ(list.IndexOfName(query), expected(list, query)) << stage << ": \"" << query << "\"";
  };
  for (int i = 0; i < 10; ++i) list.Add(make("Item" + std::to_string(i)));
  // The null entry takes index 10, so Item10 lands at 11 and later items are shifted by one
  // against their number.
  list.Add(nullptr);
  check("short");
  for (int i = 10; i < 20; ++i) list.Add(make("Item" + std::to_string(i)));
  // Makes sure the list is long enough for the index; otherwise the checks below would just
  // compare one scan with another.
  ASSERT_GE(list.Count(), TVrkIntrinsicPropertyList::kNameIndexFrom);
  check("long");
  // The three names below repeat earlier ones or each other. "Twice" must answer 21, not 22, and
  // "item3" must stay at 3 although ITEM3 is added at 23. The look-ups in the previous check came
  // first, so later additions must show up in the answers too.
  list.Add(make("Twice"));
  list.Add(make(" twice "));
  list.Add(make("ITEM3"));
  for (int i = 20; i < 30; ++i) list.Add(make("Item" + std::to_string(i)));
  check("added after a look-up");
  // At the front it becomes the first of its name, so "Item12" moves from 13 to 0 and the
  // positions of the other items grow by one.
  TVrkIntrinsicProperty* inserted = make("item12");
  list.Insert(0, inserted);
  check("inserted before an item of the same name");
  list.Remove(inserted);
  check("removed again");
  // Removes Item5. The list then closes up, so index 20 of the next line is the former 21,
  // "Twice". "ITEM5" must now give -1, and "Twice" must give 20, where " twice " has moved.
  list.Extract(list.Items()[5]);
  list.Extract(list.Items()[20]);
  check("extracted");
}

// Declarations added one by one, with look-ups between them, are found by
// their names in any case; a name given twice is refused naming the first,
// and while the refused entry stays every later addition is refused too,
// as a check of every pair refuses it.
TEST_F(TObservableFixture, DeclarationsAddedOneByOneStayFoundAndChecked) {
  TVrkIntrinsicPropertyDeclarationList list;
  const auto add = [&](const std::string& name) {
    return list.Add(std::make_unique<TVrkIntrinsicPropertyDeclaration>(name, TIPInteger::StaticClass(),
                                                                       TVrkIntrinsicPropertyConfig{}, ""));
  };
  for (int i = 0; i < 40; ++i) {
    // Asking before adding checks that a failed look-up is not remembered once the name exists.
    EXPECT_EQ(list.GetIndexOfDeclarationFor("Value" + std::to_string(i)), -1);
    EXPECT_EQ(add("Value" + std::to_string(i)), i);
    // Samples every seventh earlier entry, so old names are verified again after each addition
    // without testing every pair.
    for (int j = 0; j <= i; j += 7) EXPECT_EQ(list.GetIndexOfDeclarationFor("VALUE" + std::to_string(j)), j) << i;
  }
  try {
    add(" value17");
    FAIL();
  } catch (const EIntrinsicPropertyDeclarationError& error) {
    EXPECT_STREQ(error.what(), "Cannot declare the same property twice: Value17");
  }
  // 40 accepted entries plus the refused one, which sits at index 40.
  EXPECT_EQ(list.Count(), 41);
  // The name is unique, but the duplicate still in the list makes the check fail. This entry stays
  // as well, at index 41.
  EXPECT_THROW(add("Other"), EIntrinsicPropertyDeclarationError);
  // Taking out the duplicate moves "Other" from 41 to 40, which is the index the removal by name
  // then returns. With both gone, adding "Other" succeeds at 40.
  EXPECT_EQ(list.Remove(list.Items()[40].get()), 40);
  EXPECT_EQ(list.Remove("Other"), 40);
  EXPECT_EQ(add("Other"), 40);
  EXPECT_EQ(list.GetIndexOfDeclarationFor("other"), 40);
  EXPECT_EQ(list.GetIndexOfDeclarationFor("value39"), 39);
}

TEST_F(TObservableFixture, SetterContractAndUndoDescription) {
  // Keeps the creation of the host out of the undo history, while the later property writes are
  // recorded.
  manager.LockRevert();
  auto host = VrkNew<THost>(&manager);
  manager.UnlockRevert();
  TCounter counter;
  host->AttachObserver(&counter.observer);

  // Pairs a write of the value the property already holds, which must have no effect, with a write
  // of a new value, which must give one undo entry and one notification.
  struct TCase {
    std::function<void()> setSame;
    std::function<void()> setNew;
    std::string description;
  };
  const TCase cases[] = {
      {[&] { host->Property(THost::Flag).SetValue(false); }, [&] { host->Property(THost::Flag).SetValue(true); },
       "Set Host_1.Flag to \"True\""},
      {[&] { host->Property(THost::Count).SetValue(0); }, [&] { host->Property(THost::Count).SetValue(42); },
       "Set Host_1.Count to \"42\""},
      {[&] { host->Property(THost::Ratio).SetValue(0.0); }, [&] { host->Property(THost::Ratio).SetValue(2.5); },
       "Set Host_1.Ratio to \"2.5\""},
      {[&] { host->Property(THost::Label).SetValue(""); }, [&] { host->Property(THost::Label).SetValue("north"); },
       "Set Host_1.Label to \"north\""},
  };
  for (const TCase& c : cases) {
    // Taken afresh for each case, since the earlier cases have already added entries and
    // notifications.
    const int undoCount = manager.UndoCount();
    const int notifications = counter.count;
    c.setSame();
    EXPECT_EQ(manager.UndoCount(), undoCount) << c.description;
    EXPECT_EQ(counter.count, notifications) << c.description;
    c.setNew();
    ASSERT_EQ(manager.UndoCount(), undoCount + 1) << c.description;
    EXPECT_EQ(manager.GetUndoName(0), c.description);
    EXPECT_EQ(counter.count, notifications + 1) << c.description;
    // Observers are told about the owning object, not about the property that changed.
    EXPECT_EQ(counter.senders.back(), host.get());
  }
  // Entries are undone from the latest back: first Label returns to empty, then Ratio to 0. One
  // redo brings back Ratio alone.
  manager.Undo();
  EXPECT_EQ(host->Property(THost::Label).Value(), "");
  manager.Undo();
  EXPECT_EQ(host->Property(THost::Ratio).Value(), 0.0);
  manager.Redo();
  EXPECT_EQ(host->Property(THost::Ratio).Value(), 2.5);
  host->DetachObserver(&counter.observer);
}

TEST_F(TObservableFixture, PropertyUpdateBlocksNotifyOnce) {
  auto host = VrkNew<THost>(nullptr);
  TCounter counter;
  host->AttachObserver(&counter.observer);
  TIPInteger& count = host->Property(THost::Count);
  // Three changes inside the block are held back and become a single notification when it ends.
  count.BeginUpdate();
  count.SetValue(1);
  count.SetValue(2);
  count.SetValue(3);
  EXPECT_EQ(counter.count, 0);
  count.EndUpdate();
  EXPECT_EQ(counter.count, 1);
  count.BeginUpdate();
  count.SetValue(4);
  // Ends the block and drops the held notification, so the change to 4 goes unannounced and the
  // count stays at 1.
  count.EndUpdateNoNotification();
  EXPECT_EQ(counter.count, 1);
  // The object's own update block also gives one notification.
  host->BeginUpdate();
  // Two different properties change here, yet the count rises just from 1 to 2.
  count.SetValue(5);
  host->Property(THost::Flag).SetValue(true);
  host->EndUpdate();
  EXPECT_EQ(counter.count, 2);
}

TEST_F(TObservableFixture, RenamingNotifiesOnlyOnChange) {
  manager.LockRevert();
  auto host = VrkNew<THost>(&manager);
  TCounter counter;
  host->AttachObserver(&counter.observer);
  // This is the name the object already got on creation, so nothing is sent.
  host->SetName("Host_1");
  EXPECT_EQ(counter.count, 0);
  // A change of letter case alone still counts as a new name.
  host->SetName("HOST_1");
  EXPECT_EQ(counter.count, 1);
  // Writing the Name property renames the object itself, and does so with one notification rather
  // than one for the property and one for the object.
  host->Property(standard_properties::Name).SetValue("Tower");
  EXPECT_EQ(host->GetName(), "Tower");
  EXPECT_EQ(counter.count, 2);
  manager.UnlockRevert();
}

TEST_F(TObservableFixture, StandardPropertiesBehave) {
  auto host = VrkNew<THost>(&manager);
  TVrkIntrinsicProperty* typeName = host->GetIntrinsicPropertyByName("TypeName");
  TVarRec value;
  ASSERT_TRUE(typeName->SaveValue(value));
  // The type name is the class name without its leading T.
  EXPECT_EQ(VarRecAsString(value), "Host");
  EXPECT_TRUE(typeName->ReadOnly());
  // Writing to this read-only property neither throws nor takes effect; the value is saved again
  // below to prove it.
  CheckedCast<TIPText>(typeName)->SetValue("Other");
  typeName->SaveValue(value);
  EXPECT_EQ(VarRecAsString(value), "Host");

  host->SetComments("first");
  const int undoCount = manager.UndoCount();
  host->SetComments("first");
  EXPECT_EQ(manager.UndoCount(), undoCount);
  EXPECT_EQ(host->Comments(), "first");

  // Without a feature list the count is 0 and the UserFeatures property is still declared, but
  // reads as null.
  auto bare = VrkNew<THost>(&manager, TVrkObservableObject::TWithoutUserFeatures{});
  EXPECT_EQ(bare->UserFeaturesCount(), 0);
  EXPECT_EQ(CheckedCast<TIPVrkObject>(bare->GetIntrinsicPropertyByName("UserFeatures"))->GetValue(), nullptr);
  EXPECT_EQ(CheckedCast<TIPVrkObject>(host->GetIntrinsicPropertyByName("UserFeatures"))->GetValue(),
            host->GetUserFeatureList());
  // Migration of an object without feature list touches no list.
  TVrkObjectManager other;
  bare->MigrateToOtherManager(&other, true);
  EXPECT_EQ(bare->GetObjectManager(), &other);
  // The second manager is declared after this object and would be destroyed before it, so the
  // object is freed here while its new manager still exists.
  bare.reset();
}

TEST_F(TObservableFixture, PermanentReadOnlyMark) {
  auto host = VrkNew<THost>(nullptr);
  host->SetIsPermanentlyReadOnly(true);
  // The write must fail with an exception and leave the old value, which is why the count is
  // compared with 0 afterwards.
  try {
    host->Property(THost::Count).SetValue(3);
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Cannot modify Count while owner Host_1 is marked as read-only");
  }
  EXPECT_EQ(host->Property(THost::Count).Value(), 0);
  try {
    // The mark works one way: once set it cannot be cleared, and trying to do so throws.
    host->SetIsPermanentlyReadOnly(false);
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Object Host_1 is marked as permanently read-only, cannot modify back to non-readonly");
  }
}

TEST_F(TObservableFixture, PropertyWithoutDeclaration) {
  // With neither owner nor declaration the property falls back to defaults: empty name and
  // caption, published, writable, and "?" for the owner.
  auto property = VrkNew<TIPInteger>(nullptr, nullptr);
  EXPECT_EQ(property->GetName(), "");
  EXPECT_TRUE(property->IsPublished());
  EXPECT_FALSE(property->ReadOnly());
  EXPECT_EQ(property->Caption(), "");
  EXPECT_EQ(property->OwnerName(), "?");
  auto base = VrkNew<TVrkIntrinsicProperty>(nullptr, nullptr);
  EXPECT_EQ(base->GetObjectTypeName(), "Property");
  try {
    // The base class has no value to compare and throws. The two blanks in the expected message
    // surround the empty name.
    base->HasSameValueAs(*property);
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Intrinsic property  must implement HasSameValueAs");
  }
}

TEST_F(TObservableFixture, AccessorBackedDeclaration) {
  auto host = VrkNew<THost>(nullptr);
  // The dynamic cast proves that the list kept the accessor-backed kind of declaration, which the
  // typed calls below need.
  const auto* declaration = dynamic_cast<const TIntrinsicFromPropertyDeclaration*>(
      host->IntrinsicPropertyDeclarations().GetDeclarationFor("stored"));
  ASSERT_NE(declaration, nullptr);
  // Sets the C++ field directly and reads it through the declaration, then goes the other way, so
  // both accessors are shown to work on the same field.
  host->Stored = 12;
  EXPECT_EQ(declaration->GetValue<int>(*host), 12);
  declaration->SetValue<int>(*host, 30);
  EXPECT_EQ(host->Stored, 30);
  EXPECT_TRUE(declaration->HasSetter());
  // The requested type must be the declared one: int is not converted to double.
  EXPECT_THROW(declaration->GetValue<double>(*host), EVrkException);
  // The copy carries the accessors along and reads the current 30 from the same host.
  auto duplicate = declaration->CreateDuplicate();
  EXPECT_EQ(duplicate->OriginalName(), "Stored");
  EXPECT_EQ(static_cast<TIntrinsicFromPropertyDeclaration&>(*duplicate).GetValue<int>(*host), 30);
  // A getter without setter is read-only for the setter path.
  TVrkIntrinsicPropertyDeclarationList list;
  const TAccessorProperty<THost, TIPInteger, int> only{
      "Only", {.isDerived = true}, [](const THost& h) { return h.Stored; }};
  only.AddTo(list);
  const auto& readOnly = static_cast<const TIntrinsicFromPropertyDeclaration&>(*list.GetItem(0));
  EXPECT_TRUE(readOnly.IsDerived());
  EXPECT_THROW(readOnly.SetValue<int>(*host, 1), EVrkException);
  // An owner of another class is refused by the checked cast.
  auto column = VrkNew<TPartHost>(nullptr);
  // The getter expects a THost; the owner's class is checked first, so it never runs on an
  // unrelated object.
  EXPECT_THROW(declaration->GetValue<int>(*column), EInvalidCast);
}

TEST_F(TObservableFixture, UndoSwapOfAnObjectNotifiesOnce) {
  auto host = VrkNew<THost>(&manager);
  TCounter counter;
  host->AttachObserver(&counter.observer);
  // One record whose swap unregisters, reassigns, renames and re-registers
  // the object: its notifications are held back and released once.
  host->SetName("Renamed");
  // The rename has sent its own notification, so the count restarts to measure the undo alone.
  counter.count = 0;
  manager.Undo();
  EXPECT_EQ(host->GetName(), "Host_1");
  EXPECT_EQ(counter.count, 1);
  host->DetachObserver(&counter.observer);
}

TEST_F(TObservableFixture, LegacyMappingTwiceIsRefused) {
  TVrkObservableObject::AddLegacyPropertyNameMapping(TPartHost::StaticClass(), "A", "Old");
  // Old names are compared without regard to case, so "OLD" collides with "Old" even though it
  // maps to a different property.
  EXPECT_THROW(TVrkObservableObject::AddLegacyPropertyNameMapping(TPartHost::StaticClass(), "B", "OLD"), EVrkException);
  // Mappings are kept per class, not per object, so this one would outlast the test if it were not
  // removed.
  TVrkObservableObject::ForgetLegacyNameMappings(TPartHost::StaticClass());
}

}  // namespace
}  // namespace vrk::objectmodel
