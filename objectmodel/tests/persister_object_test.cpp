// Object and property persisters: an observable object with a property of
// every kind through the three forms, the layout of what is written, and
// the read problems of missing, unknown, legacy-named and badly typed nodes.

#include <gtest/gtest.h>

#include <sstream>

#include "objectmodel/hidden_toggles.h"
#include "objectmodel/storage/simple_value_persisters.h"
#include "objectmodel/storage/storage_text.h"
#include "persister_test_classes.h"

namespace vrk::objectmodel {
namespace {

using persister_testing::PrepareStoredClasses;
using persister_testing::TStoredFeature;
using persister_testing::TStoredPart;
using persister_testing::TStoredThing;

const std::vector<THierarchicStorageClass> kObjectTestForms = {&THSVrkBinaryXML::StaticClass(),
                                                               &THSNativeXML::StaticClass(), &THSJSON::StaticClass()};

std::string Persisted(TRootObject* object, THierarchicStorageClass form) {
  std::stringstream stream;
  THierarchicPersisters::PersistObject(object, stream, form);
  return stream.str();
}

void Load(TRootObject* object, const std::string& text, THierarchicStorageClass form, THPReadErrorList* errors) {
  std::istringstream stream(text);
  THierarchicPersisters::LoadObject(object, stream, form, errors);
}

// Gives one line per entry: severity, text and target names. Besides explaining failures, its
// result is searched by several tests, so its wording is part of their checks.
std::string Describe(const THPReadErrorList& errors) {
  std::string text;
  for (int i = 0; i < errors.Count(); ++i)
    text += std::to_string(errors.Items(i).Severity()) + ": " + errors.Items(i).Error() + " [" +
            errors.Items(i).TargetObjectNamesCommaSeparated() + "]\n";
  return text;
}

class PersisterObjects : public ::testing::Test {
 protected:
  void SetUp() override { PrepareStoredClasses(); }
};

TEST_F(PersisterObjects, EveryPropertyKindRoundTripsThroughEveryForm) {
  // Lives outside the loop because the Target property is stored as an identity, which can be
  // resolved to an object only while that object exists.
  auto target = VrkNew<TStoredThing>(nullptr);
  for (THierarchicStorageClass form : kObjectTestForms) {
    SCOPED_TRACE(form->ClassName);
    auto written = VrkNew<TStoredThing>(nullptr);
    written->SetName("Written");
    written->FillEveryProperty(target.get());
    // A copy of the identity, since the writer is destroyed before the last comparison with it.
    const TUniqueID id = written->UniqueID();
    const std::string text = Persisted(written.get(), form);

    // Read while the writer still lives: same values, but its identity is
    // not taken twice.
    auto twin = VrkNew<TStoredThing>(nullptr);
    THPReadErrorList twinErrors;
    // The text carries the identity of a writer that is still registered. The twin takes the
    // values, keeps its own identity and records one error that names the refused identity.
    Load(twin.get(), text, form, &twinErrors);
    EXPECT_TRUE(twin->HasSameIntrinsicPropertyValues(written.get(), false));
    EXPECT_NE(twin->UniqueID(), id);
    ASSERT_EQ(twinErrors.Count(), 1) << Describe(twinErrors);
    EXPECT_EQ(twinErrors.Items(0).Severity(), hresError);
    EXPECT_NE(twinErrors.Items(0).Error().find(id.AsText()), std::string::npos);
    EXPECT_EQ(twinErrors.Items(0).GetOffendingObject(0), twin.get());
    // The register must still lead to the writer; the refused read has not displaced it.
    EXPECT_EQ(static_cast<TVrkObject*>(GlobalUniqueIDRegister().Get(id)), written.get());

    // Read after the writer is gone: the identity comes back, no problems.
    written.reset();
    // The same text as before, read with the identity free: now it is taken over, and the error
    // list stays empty.
    auto read = VrkNew<TStoredThing>(nullptr);
    THPReadErrorList errors;
    Load(read.get(), text, form, &errors);
    EXPECT_EQ(errors.Count(), 0) << Describe(errors);
    EXPECT_EQ(read->UniqueID(), id);
    EXPECT_EQ(read->Name(), "Written");
    // The twin serves as the reference here, as the writer no longer exists.
    EXPECT_TRUE(read->HasSameIntrinsicPropertyValues(twin.get(), false));
    EXPECT_TRUE(read->Property(TStoredThing::Flag).Value());
    EXPECT_EQ(read->Property(TStoredThing::Count).Value(), -42);
    EXPECT_EQ(read->Property(TStoredThing::Ratio).Value(), 0.1);
    EXPECT_EQ(read->Property(TStoredThing::Label).Value(),
              "Gr\xC3\xBC\xC3\x9F"
              "e <&> \"x\"");
    EXPECT_EQ(read->Property(TStoredThing::Tint).Value(), 0x123456);
    EXPECT_EQ(read->Property(TStoredThing::Choice).IntValue(), 2);
    EXPECT_EQ(read->Property(TStoredThing::Target).Value(), target.get());
    EXPECT_EQ(read->Property(TStoredThing::Data).Bytes(), storage_test::PatternBytes(300));
    EXPECT_EQ(read->Property(TStoredThing::Picture).Bytes(), storage_test::PatternBytes(40, 5));
  }
}

TEST_F(PersisterObjects, WrittenLayout) {
  auto target = VrkNew<TStoredThing>(nullptr);
  auto thing = VrkNew<TStoredThing>(nullptr);
  thing->SetName("Layout");
  thing->FillEveryProperty(target.get());
  // Builds the node tree without writing it to a stream, so that names, order and value types can
  // be checked directly.
  auto root = THierarchicPersisters::GetPersisterFor(thing.get())
                  ->BuildStorageFor(thing.get(), &THSVrkBinaryXML::StaticClass());
  EXPECT_EQ(root->Name(), "storedthing");
  ASSERT_EQ(root->GetNamedValueCount(), 2);
  EXPECT_EQ(root->GetNamedValueName(0), "id");
  EXPECT_EQ(root->GetNamedValueName(1), "name");
  // Named values are found regardless of case: the node holds "id" and "name", the calls ask for
  // "ID" and "Name".
  EXPECT_EQ(root->GetNamedValue("ID", ""), thing->UniqueID().AsText());
  EXPECT_EQ(root->GetNamedValue("Name", ""), "Layout");
  // Comparing the complete list of child names fixes their order too, and fails when a property is
  // added or dropped.
  std::vector<std::string> names;
  for (int i = 0; i < root->ChildCount(); ++i) names.push_back(root->GetChildByIndex(i)->Name());
  // Comments is empty and there are no user features: neither is written;
  // the derived TypeName and the name (kept in "Name") are not either.
  EXPECT_EQ(names, (std::vector<std::string>{"flag", "count", "limited", "ratio", "label", "tint", "choice", "target",
                                             "data", "picture", "grid"}));
  const THierarchicStorage& flag = *root->GetChildByName("flag");
  EXPECT_EQ(flag.ValueType(), svtBoolean);
  EXPECT_EQ(flag.GetNamedValueCount(), 0);  // a property node holds only the value
  EXPECT_EQ(root->GetChildByName("count")->ValueType(), svtInt64);
  EXPECT_EQ(root->GetChildByName("ratio")->ValueType(), svtDouble);
  EXPECT_EQ(root->GetChildByName("tint")->GetValueAsInt32(0), 0x123456);
  // An enumeration is stored twice, as number and as text. Reading prefers the text, so a file
  // survives a change in the order of the values.
  const THierarchicStorage& choice = *root->GetChildByName("choice");
  ASSERT_EQ(choice.ChildCount(), 2);
  EXPECT_EQ(choice.GetChildByIndex(0)->Name(), "integervalue");
  EXPECT_EQ(choice.GetChildByIndex(0)->GetValueAsInt32(-1), 2);
  EXPECT_EQ(choice.GetChildByIndex(1)->Name(), "textvalue");
  EXPECT_EQ(choice.GetChildByIndex(1)->GetValueAsString(""), "Gamma");
  EXPECT_EQ(root->GetChildByName("target")->GetValueAsString(""), target->UniqueID().AsText());
  const THierarchicStorage& data = *root->GetChildByName("data");
  EXPECT_EQ(data.ValueType(), svtBlob);
  // The 300 bytes of Data are stored compressed and the node names the method; the 40 bytes of
  // Picture are stored without one.
  EXPECT_EQ(data.GetNamedValue(kNodeCompressionType, ""), "zlib");
  EXPECT_EQ(root->GetChildByName("picture")->GetNamedValue(kNodeCompressionType, ""), "");
  // The node of the grid property carries no value of its own.
  EXPECT_EQ(root->GetChildByName("grid")->ValueType(), svtNone);

  // A property written on its own carries "ID" and "Name" and is named by
  // its kind's type name.
  THSNativeXML settings("Settings");
  TIPBoolean& flagProperty = thing->Property(TStoredThing::Flag);
  // Adds a child for the property to the given node, in contrast to the tree above, where the
  // property was part of its owner.
  THierarchicPersisters::GetPersisterFor(&flagProperty)->PersistObjectInSubStorage(&flagProperty, settings);
  const THierarchicStorage& alone = *settings.GetChildByIndex(0);
  EXPECT_EQ(alone.Name(), "boolean");
  EXPECT_EQ(alone.GetNamedValue("name", ""), "Flag");
  EXPECT_EQ(alone.GetNamedValue("id", ""), flagProperty.UniqueID().AsText());
  EXPECT_EQ(alone.GetValueAsString(""), "True");
  // Changed first, so that the read has something to restore; otherwise a read that did nothing
  // would pass.
  flagProperty.SetValue(false);
  THierarchicPersisters::GetPersisterFor(&flagProperty)->LoadObjectFromSubStorage(&flagProperty, settings, nullptr);
  EXPECT_TRUE(flagProperty.Value());
  // With no child to read from, the call raises instead of keeping the value silently.
  THSNativeXML empty("Settings");
  EXPECT_THROW(
      THierarchicPersisters::GetPersisterFor(&flagProperty)->LoadObjectFromSubStorage(&flagProperty, empty, nullptr),
      EStorageError);
}

// The written object as an XML tree that a test may change before reading.
std::unique_ptr<THierarchicStorage> WrittenTree(TStoredThing& thing) {
  // The tree does not depend on the object it was built from: tests destroy the object and go on
  // using the tree.
  return THierarchicPersisters::GetPersisterFor(&thing)->BuildStorageFor(&thing, &THSNativeXML::StaticClass());
}

void ReadTree(TStoredThing& thing, THierarchicStorage& root, THPReadErrorList* errors) {
  // Takes the root as the node of the object itself. Without an error list some problems raise
  // instead of being recorded.
  THierarchicPersisters::GetPersisterFor(&thing)->LoadObjectDirectlyFromStorage(&thing, root, errors);
}

// Replaces the value of the child "name" of "root" by a string value.
void SetNodeText(THierarchicStorage& root, const std::string& name, const std::string& text) {
  THierarchicStorage* node = root.GetChildByName(name);
  // A failed ASSERT leaves this helper but not the calling test, which goes on with the tree
  // unchanged.
  ASSERT_NE(node, nullptr) << name;
  node->SetValueAsString(text);
}

TEST_F(PersisterObjects, MissingUnknownAndLegacyNamedNodes) {
  auto source = VrkNew<TStoredThing>(nullptr);
  source->Property(TStoredThing::Label).SetValue("from the file");
  source->Property(TStoredThing::Count).SetValue(5);
  auto written = WrittenTree(*source);
  source.reset();

  // A file of an older version: "Label" was stored as "Caption", "Count"
  // did not exist yet, and a node the class no longer knows is there.
  THSNativeXML old("StoredThing");
  for (int i = 0; i < written->ChildCount(); ++i) {
    THierarchicStorage* child = written->GetChildByIndex(i);
    // Names in the written tree are lower case, hence "label" and "count". The value of Label is
    // found under "Caption" again, its former name.
    const std::string name = child->Name() == "label" ? "Caption" : child->Name();
    if (name == "count") continue;
    // Children alone are copied, not the identity and name on the root, so the reader keeps its
    // own identity and no clash is recorded.
    old.AddChild(name)->CopyContentsFrom(*child);
  }
  old.AddChild("Retired")->SetValueAsString("whatever");

  auto thing = VrkNew<TStoredThing>(nullptr);
  thing->SetName("Reader");
  // 17 differs from the 5 of the source, so a kept value cannot be mistaken for a read one.
  thing->Property(TStoredThing::Count).SetValue(17);
  thing->SetComments("");
  THPReadErrorList errors;
  ReadTree(*thing, old, &errors);
  EXPECT_EQ(thing->Property(TStoredThing::Label).Value(), "from the file");
  EXPECT_EQ(thing->Property(TStoredThing::Count).Value(), 17);
  // The absent Count is the sole entry: neither the renamed Label nor the unknown node "Retired"
  // is reported.
  ASSERT_EQ(errors.Count(), 1) << Describe(errors);
  EXPECT_EQ(errors.Items(0).Severity(), hresInfo);
  EXPECT_EQ(errors.Items(0).Error(), "Data for property \"Count\" not found, keeping default value");
  EXPECT_EQ(errors.Items(0).TargetObjectNamesCommaSeparated(), thing->GetDescriptiveCaption());
  EXPECT_EQ(errors.Items(0).GetOffendingObject(0), &thing->Property(TStoredThing::Count));

  // An empty property whose node is missing records nothing; one with a
  // value does.
  THSNativeXML bare("StoredThing");
  // Its Label is empty and its Comments are not. The tree below has no children, so both nodes are
  // missing, but just Comments has a value worth a report.
  auto second = VrkNew<TStoredThing>(nullptr);
  second->SetComments("has comments");
  THPReadErrorList secondErrors;
  ReadTree(*second, bare, &secondErrors);
  std::string described = Describe(secondErrors);
  EXPECT_NE(described.find("\"Comments\""), std::string::npos) << described;
  EXPECT_EQ(described.find("\"Label\""), std::string::npos) << described;
  EXPECT_EQ(second->Comments(), "has comments");
}

TEST_F(PersisterObjects, BadlyTypedNodesKeepTheValue) {
  auto reference = VrkNew<TStoredThing>(nullptr);
  auto source = VrkNew<TStoredThing>(nullptr);
  source->FillEveryProperty(reference.get());
  const auto written = WrittenTree(*source);

  // One row per bad text. The two flags are separate because a bad Ratio is recorded when there is
  // a list, yet does not raise when there is none.
  struct Case {
    const char* node;
    const char* text;
    bool recorded;  // a read problem is recorded (the value cannot be taken)
    bool raises;    // without an error list the read stops
  };
  const Case cases[] = {
      {"Flag", "maybe", false, false},  // not a Boolean: the default, i.e. the value
      {"Count", "abc", false, false},   // not a number
      // A double that is no number is told to a reader that checks; one
      // that does not (the settings) keeps the value as before.
      {"Ratio", "1,5", true, false},          // not a dot-form number
      {"Ratio", "abc", true, false},          // no number at all
      {"Ratio", "1e309", true, false},        // beyond the range of double
      {"Ratio", " ", false, false},           // no value: the default
      {"Count", "3000000000", true, true},    // beyond 32 bits
      {"Target", "no identity", true, true},  // not an identity text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " = " + c.text);
    // A fresh tree for each case, as the bad text of the previous one would otherwise remain in
    // it.
    auto tree = WrittenTree(*source);
    SetNodeText(*tree, c.node, c.text);
    auto thing = VrkNew<TStoredThing>(nullptr);
    // Filled like the source, so the node with the bad text must leave the value that the source
    // has too, and one comparison covers all properties.
    thing->FillEveryProperty(reference.get());
    THPReadErrorList errors;
    ReadTree(*thing, *tree, &errors);
    EXPECT_TRUE(thing->HasSameIntrinsicPropertyValues(source.get(), false));
    int warnings = 0;
    // Counts warnings alone: the source still lives, so its identity in the tree is refused and
    // recorded as an error in each case.
    for (int i = 0; i < errors.Count(); ++i) warnings += errors.Items(i).Severity() == hresWarning ? 1 : 0;
    EXPECT_EQ(warnings, c.recorded ? 1 : 0) << Describe(errors);
    if (c.recorded && std::string(c.node) == "Ratio") {
      // For Ratio the recorded text must quote the bad value, so that a user can find it in the
      // file.
      EXPECT_NE(Describe(errors).find("\"" + std::string(c.text) + "\" is no number"), std::string::npos)
          << Describe(errors);
    }
    auto strict = VrkNew<TStoredThing>(nullptr);
    if (c.raises) {
      // Without an error list the same node stops the read.
      EXPECT_THROW(ReadTree(*strict, *tree, nullptr), EVrkException);
    } else {
      strict->FillEveryProperty(reference.get());
      // The identity of the living source is refused here as well, and without a list that does
      // not raise either.
      EXPECT_NO_THROW(ReadTree(*strict, *tree, nullptr));
      EXPECT_TRUE(strict->HasSameIntrinsicPropertyValues(source.get(), false));
    }
  }
}

// The text decides when it names an enabled value, then the number is tried. If neither gives a
// value, the old one is kept and a warning recorded. With "Beta" and "2" the result is 1, the
// number of Beta.
TEST_F(PersisterObjects, EnumerationsAreReadByTextThenByNumber) {
  struct Case {
    const char* text;    // nullptr: no TextValue node
    const char* number;  // nullptr: no IntegerValue node
    bool disableGamma;
    int expected;
    bool recorded;
  };
  const Case cases[] = {
      {"Beta", "2", false, 1, false},                                          // texts reordered since: the text wins
      {"beta", nullptr, false, 1, false},                                      // compact keys ignore case
      {"Delta", "2", false, 2, false},                                         // unknown text: the number
      {"Gamma", "0", true, 0, false},                                          // disabled text: the number
      {nullptr, "1", false, 1, false},    {"Delta", nullptr, false, 2, true},  // neither: -1 is refused, value kept
      {nullptr, nullptr, false, 2, true},                                      // no value at all: kept, recorded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text ? c.text : "-") + "/" + (c.number ? c.number : "-"));
    THSVrkBinaryXML root("StoredThing");
    // The node itself exists in all cases, even without children, so this is about an unusable
    // value and not about a missing property.
    THierarchicStorage* choice = root.AddChild("Choice");
    if (c.number) choice->AddChild("IntegerValue")->SetValueAsString(c.number);
    if (c.text) choice->AddChild("TextValue")->SetValueAsString(c.text);
    auto thing = VrkNew<TStoredThing>(nullptr);
    // Starts at 2, the value expected wherever nothing usable is read.
    thing->Property(TStoredThing::Choice).SetIntValue(2);
    if (c.disableGamma) thing->Property(TStoredThing::Choice).DisableIntValue(2);
    THPReadErrorList errors;
    ReadTree(*thing, root, &errors);
    EXPECT_EQ(thing->Property(TStoredThing::Choice).IntValue(), c.expected);
    bool recorded = false;
    // Looks for warnings alone, because the other properties have no node in this tree and may be
    // recorded as infos.
    for (int i = 0; i < errors.Count(); ++i) recorded |= errors.Items(i).Severity() == hresWarning;
    EXPECT_EQ(recorded, c.recorded) << Describe(errors);
  }
}

TEST_F(PersisterObjects, ObjectReferenceToNothingIsAnEmptyText) {
  auto thing = VrkNew<TStoredThing>(nullptr);
  auto tree = WrittenTree(*thing);
  EXPECT_EQ(tree->GetChildByName("Target"), nullptr);  // empty: not written
  auto other = VrkNew<TStoredThing>(nullptr);
  // Set before the read, so that the empty text has a reference to clear. A missing node would
  // have kept it.
  thing->Property(TStoredThing::Target).SetValue(other.get());
  THSNativeXML root("StoredThing");
  root.AddChild("Target")->SetValueAsString("");
  ReadTree(*thing, root, nullptr);
  EXPECT_TRUE(thing->Property(TStoredThing::Target).ObjectID().IsEmpty());
}

// ---- Lists, parents, features, fallback ------------------------------------------

TEST_F(PersisterObjects, ListsThatDoNotOwnTheirItemsStoreIdentities) {
  auto a = VrkNew<TStoredThing>(nullptr);
  auto b = VrkNew<TStoredThing>(nullptr);
  auto c = VrkNew<TStoredThing>(nullptr);
  // Made with false, the list does not own its items: a, b and c stay with their own pointers, and
  // one of them can be destroyed below.
  auto list = VrkNew<TVrkObjectList>(nullptr, false);
  list->Add(a.get());
  list->Add(b.get());
  list->Add(c.get());
  for (THierarchicStorageClass form : kObjectTestForms) {
    SCOPED_TRACE(form->ClassName);
    auto root = THierarchicPersisters::GetPersisterFor(list.get())->BuildStorageFor(list.get(), form);
    ASSERT_EQ(root->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
      // Compared without regard to case, so that one check fits all three forms.
      EXPECT_TRUE(storage_text::SameTextAscii(root->GetChildByIndex(i)->Name(), "ItemID"));
      EXPECT_EQ(root->GetChildByIndex(i)->GetValueAsString(""), list->GetItem(i)->UniqueID().AsText());
    }
  }
  auto root = THierarchicPersisters::GetPersisterFor(list.get())->BuildStorageFor(list.get(), &THSJSON::StaticClass());
  // The tree still holds the identity of b, but it can no longer be resolved when the list is
  // read.
  b.reset();  // its identity is no longer registered
  auto read = VrkNew<TVrkObjectList>(nullptr, false);
  THierarchicPersisters::GetPersisterFor(read.get())->LoadObjectDirectlyFromStorage(read.get(), *root, nullptr);
  // The lost item becomes a null entry instead of being dropped, so the others keep their
  // positions.
  ASSERT_EQ(read->Count(), 3);
  EXPECT_EQ(read->GetItem(0), a.get());
  EXPECT_EQ(read->GetItem(1), nullptr);
  EXPECT_EQ(read->GetItem(2), c.get());
}

TEST_F(PersisterObjects, OwningListsStoreTheirItemsAndSkipUnknownTypes) {
  auto list = VrkNew<TVrkObjectList>(nullptr, true);
  auto first = VrkNew<TStoredThing>(nullptr);
  first->Property(TStoredThing::Count).SetValue(11);
  // release() hands the object to the list, which was made with true and owns its items.
  list->Add(first.release());
  // A null item is written as a node named "none", which keeps its place among the children.
  list->Add(nullptr);
  auto second = VrkNew<TStoredThing>(nullptr);
  second->Property(TStoredThing::Count).SetValue(22);
  list->Add(second.release());
  auto root =
      THierarchicPersisters::GetPersisterFor(list.get())->BuildStorageFor(list.get(), &THSVrkBinaryXML::StaticClass());
  ASSERT_EQ(root->ChildCount(), 3);
  EXPECT_EQ(root->GetChildByIndex(0)->Name(), "storedthing");
  EXPECT_EQ(root->GetChildByIndex(1)->Name(), "none");
  EXPECT_EQ(root->GetChildByIndex(1)->ValueType(), svtString);
  list.reset();  // the items' identities are free again

  auto read = VrkNew<TVrkObjectList>(nullptr, true);
  THPReadErrorList errors;
  THierarchicPersisters::GetPersisterFor(read.get())->LoadObjectDirectlyFromStorage(read.get(), *root, &errors);
  // The "none" node is skipped rather than read back as null. Three children give two items, and
  // the second object moves from index 2 to index 1.
  ASSERT_EQ(read->Count(), 2);
  EXPECT_EQ(static_cast<TStoredThing*>(read->GetItem(0))->Property(TStoredThing::Count).Value(), 11);
  EXPECT_EQ(static_cast<TStoredThing*>(read->GetItem(1))->Property(TStoredThing::Count).Value(), 22);
  ASSERT_EQ(errors.Count(), 1) << Describe(errors);
  EXPECT_EQ(errors.Items(0).Severity(), hresWarning);
  EXPECT_EQ(errors.Items(0).Error(), "Encountered unknown object type: none.");

  // The same tree without an error list: the unknown type now ends the read with an exception that
  // also names the list's node.
  auto strict = VrkNew<TVrkObjectList>(nullptr, true);
  try {
    THierarchicPersisters::GetPersisterFor(strict.get())->LoadObjectDirectlyFromStorage(strict.get(), *root, nullptr);
    FAIL();
  } catch (const EStorageError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Unknown object type in vrkobjectlist: none.", 0), 0u) << error.what();
  }
}

TEST_F(PersisterObjects, ParentableObjectsStoreTheirParentFirst) {
  auto parent = VrkNew<TStoredThing>(nullptr);
  auto part = VrkNew<TStoredPart>(nullptr);
  part->SetParent(parent.get());
  auto root =
      THierarchicPersisters::GetPersisterFor(part.get())->BuildStorageFor(part.get(), &THSNativeXML::StaticClass());
  ASSERT_GT(root->ChildCount(), 0);
  // The first child holds the parent's identity, not the parent itself.
  EXPECT_EQ(root->GetChildByIndex(0)->Name(), "parentid");
  EXPECT_EQ(root->GetChildByIndex(0)->GetValueAsString(""), parent->UniqueID().AsText());
  // Frees the identity of the part for the reader. The parent stays alive, since it must be found
  // through its identity.
  part.reset();
  auto read = VrkNew<TStoredPart>(nullptr);
  THierarchicPersisters::GetPersisterFor(read.get())->LoadObjectDirectlyFromStorage(read.get(), *root, nullptr);
  EXPECT_EQ(read->GetParent(), parent.get());
}

TEST_F(PersisterObjects, UserFeaturesAreStoredUnderTheirOwner) {
  auto thing = VrkNew<TStoredThing>(nullptr);
  TVrkUserFeature* feature = nullptr;
  ASSERT_TRUE(thing->AddFeatureOfType(TStoredFeature::StaticClass(), feature));
  auto root =
      THierarchicPersisters::GetPersisterFor(thing.get())->BuildStorageFor(thing.get(), &THSNativeXML::StaticClass());
  const THierarchicStorage* features = root->GetChildByName("UserFeatures");
  ASSERT_NE(features, nullptr);
  ASSERT_EQ(features->ChildCount(), 1);
  const std::string featureNode = features->GetChildByIndex(0)->Name();
  // The node of a feature is named after its type, which is how the reader knows which class to
  // create.
  EXPECT_TRUE(storage_text::SameTextAscii(featureNode, TStoredFeature::StaticClass().TypeName())) << featureNode;
  // Destroyed together with its feature, so neither identity clashes below and the error list can
  // be expected to stay empty.
  thing.reset();

  auto read = VrkNew<TStoredThing>(nullptr);
  THPReadErrorList errors;
  THierarchicPersisters::GetPersisterFor(read.get())->LoadObjectDirectlyFromStorage(read.get(), *root, &errors);
  EXPECT_EQ(errors.Count(), 0) << Describe(errors);
  ASSERT_EQ(read->UserFeaturesCount(), 1);
  // Descriptors are compared by address, as there is one for each class.
  EXPECT_EQ(&read->GetUserFeature(0)->ClassType(), &TStoredFeature::StaticClass());
  // The new feature hangs on the object that was read, so its parent link is restored without
  // being reported as a problem.
  EXPECT_EQ(read->GetUserFeature(0)->GetParent(), read.get());
}

// A simple value class for which no persister is registered here; it exists to reach the fallback.
class TOrphanValue : public TBaseSimpleValueObject {
  VRK_CLASS(TOrphanValue)
 public:
  explicit TOrphanValue(int* value) : TBaseSimpleValueObject(value) {}
};
TEST_F(PersisterObjects, ObjectsNoOtherPersisterServesGetTheFallback) {
  int value = 5;
  TOrphanValue orphan(&value);
  for (THierarchicStorageClass form : kObjectTestForms) {
    SCOPED_TRACE(form->ClassName);
    const THPObject* persister = THierarchicPersisters::GetPersisterFor(&orphan);
    ASSERT_NE(persister, nullptr);
    auto root = persister->BuildStorageFor(&orphan, form);
    EXPECT_TRUE(storage_text::SameTextAscii(root->Name(), "TOrphanValue"));
    // The fallback writes a marker text in place of the value, under a node named after the class.
    EXPECT_EQ(root->GetValueAsString(""), "*** FALLBACK PERSISTER ***");
    // Reading the marker back is accepted without an error and leaves the variable at 5, so the
    // fallback does not carry data.
    persister->LoadObjectDirectlyFromStorage(&orphan, *root, nullptr);
    EXPECT_EQ(value, 5);
  }
}

// Registers the object persisters again, so that they read the toggle
// "EmptyGuid" anew; the other persisters stay as they are.
void ReregisterObjectPersisters() {
  // Removal comes first because registering a persister that is already there raises. They are
  // named by type, as no pointers to them are at hand.
  for (const std::type_index& persister :
       {std::type_index(typeid(THPVrkFallbackPersister)), std::type_index(typeid(THPVrkObject)),
        std::type_index(typeid(THPVrkObjectList)), std::type_index(typeid(THPVrkObservableObject)),
        std::type_index(typeid(THPVrkParentableObject)), std::type_index(typeid(THPVrkUserFeatureList))})
    THierarchicPersisters::UnregisterPersister(persister);
  RegisterObjectPersisters();
}

TEST_F(PersisterObjects, EmptyGuidToggleWritesEmptyIdentities) {
  // Set before the persisters are registered again: they read the toggle at that moment, so
  // setting it alone would change nothing.
  SetHiddenSetting("EmptyGuid", true);
  ReregisterObjectPersisters();
  auto thing = VrkNew<TStoredThing>(nullptr);
  auto list = VrkNew<TVrkObjectList>(nullptr, true);
  list->Add(VrkNew<TStoredThing>(nullptr).release());
  auto root =
      THierarchicPersisters::GetPersisterFor(list.get())->BuildStorageFor(list.get(), &THSNativeXML::StaticClass());
  // The toggle reaches the list as well as the objects stored inside it.
  EXPECT_EQ(root->GetNamedValue("ID", ""), "{}");
  EXPECT_EQ(root->GetChildByIndex(0)->GetNamedValue("ID", ""), "{}");
  // Clearing the toggle needs the same second step. Without it the persisters would go on writing
  // empty identities in the tests that follow.
  ClearHiddenSetting("EmptyGuid");
  ReregisterObjectPersisters();
  EXPECT_EQ(THierarchicPersisters::GetPersisterFor(thing.get())
                ->BuildStorageFor(thing.get(), &THSNativeXML::StaticClass())
                ->GetNamedValue("ID", ""),
            thing->UniqueID().AsText());
  // Reading "{}" keeps the reader's own identity.
  const TUniqueID before = thing->UniqueID();
  THPReadErrorList errors;
  THierarchicPersisters::GetPersisterFor(thing.get())
      ->LoadObjectDirectlyFromStorage(thing.get(), *root->GetChildByIndex(0), &errors);
  EXPECT_EQ(thing->UniqueID(), before);
  EXPECT_EQ(errors.Count(), 0) << Describe(errors);
}

}  // namespace
}  // namespace vrk::objectmodel
