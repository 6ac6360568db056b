/*
 * Exercises user features, the extra objects attached to an observable object, together with the
 * intrinsic properties that both sides carry. The fixture registers the feature classes and owns
 * the manager that supplies names and undo. Tests attach features through the parent, then follow
 * the effects on lookup, notification, copying, swapping and undo. The later tests cover the text
 * dump of registered classes, name prefixes taken from a parent, and modifiers that alter a
 * class's property declarations.
 */
#include "objectmodel/user_feature.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objectmodel/class_registry.h"
#include "objectmodel/class_table.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"
#include "om_test_classes.h"

namespace vrk::objectmodel {
namespace {

using testing::TBeam;
using testing::TBoldLabelFeature;
using testing::TColourFeature;
using testing::TColumn;
using testing::TLabelFeature;
using testing::TSteelBeam;
using testing::TTestIntProperty;

// The feature classes, registered by type name as a unit would.
const TClassTableEntry kFeatureClasses[] = {&TLabelFeature::StaticClass, &TBoldLabelFeature::StaticClass,
                                            &TColourFeature::StaticClass};

struct TFeatureFixture : ::testing::Test {
  TVrkObjectManager manager;
  // The registration isn't tied to the manager, so the destructor has to take it back before the
  // next test builds its own fixture. The destructor's body runs while the manager member still
  // exists.
  TFeatureFixture() { RegisterClassTable(kFeatureClasses); }
  ~TFeatureFixture() override { UnregisterClassTable(kFeatureClasses); }
  // These helpers take the observable base class because the tests hold features as
  // TVrkUserFeature pointers, which don't offer Size directly.
  static int Size(const TVrkObservableObject& object) { return object.Property(TLabelFeature::Size).Value(); }
  static void SetSize(TVrkObservableObject& object, int value) { object.Set(TLabelFeature::Size, value); }
};

TEST_F(TFeatureFixture, OneFeaturePerFamily) {
  auto beam = VrkNew<TBeam>(&manager);
  TVrkUserFeature* label = nullptr;
  // The second argument is an output with two uses: on success it receives the new feature, on
  // refusal the existing feature that stands in the way.
  ASSERT_TRUE(beam->AddFeatureOfType(TBoldLabelFeature::StaticClass(), label));
  EXPECT_EQ(label->GetParent(), beam.get());
  EXPECT_EQ(label->GetObjectTypeName(), "BoldLabelFeature");
  EXPECT_EQ(TVrkUserFeature::StaticClass().TypeName(), "Feature");
  const int undoCount = manager.UndoCount();
  TVrkUserFeature* conflict = nullptr;
  // The object has a feature of a subclass of TLabelFeature already.
  EXPECT_FALSE(beam->AddFeatureOfType(TLabelFeature::StaticClass(), conflict));
  EXPECT_EQ(conflict, label);
  // A refused addition leaves no undo entry.
  EXPECT_EQ(manager.UndoCount(), undoCount);
  TVrkUserFeature* colour = nullptr;
  ASSERT_TRUE(beam->AddFeatureOfType(TColourFeature::StaticClass(), colour));
  EXPECT_EQ(beam->UserFeaturesCount(), 2);
  // Asking for the common base class with true counts features of derived classes too, here the
  // label and the colour.
  EXPECT_EQ(beam->CountFeaturesOfType(TVrkUserFeature::StaticClass(), true), 2);
  EXPECT_EQ(beam->GetSubObject(beam->IntrinsicPropertiesCount()), label);  // properties first, then features
  // Identifiers are matched without regard to case, but against the feature's own type name, so
  // the name of its base class finds nothing.
  EXPECT_EQ(beam->GetSubObjectByIdentifier("colourfeature"), colour);
  EXPECT_EQ(beam->GetSubObjectByIdentifier("LabelFeature"), nullptr);  // exact class only
  EXPECT_EQ(beam->GetSubObjectByIdentifier("BoldLabelFeature"), label);
  EXPECT_EQ(TParentableObjectHelper::GetParentableObjectFromObject(colour), nullptr);  // the beam is not parentable
}

TEST_F(TFeatureFixture, FeatureChangesReachTheParent) {
  auto beam = VrkNew<TBeam>(&manager);
  TVrkUserFeature* label = nullptr;
  beam->AddFeatureOfType(TLabelFeature::StaticClass(), label);
  int parentNotifications = 0;
  int featureNotifications = 0;
  TObserver parentObserver(TObserver::TNotifyEvent([&](TRootObject*) { ++parentNotifications; }));
  TObserver featureObserver(TObserver::TNotifyEvent([&](TRootObject*) { ++featureNotifications; }));
  beam->AttachObserver(&parentObserver);
  label->AttachObserver(&featureObserver);
  SetSize(*label, 12);
  EXPECT_EQ(featureNotifications, 1);
  // The parent hears it twice: as a feature change and as a change of its
  // feature list, which observes its items.
  EXPECT_EQ(parentNotifications, 2);
  // A dotted identifier follows the Parent property to the parent.
  EXPECT_EQ(label->GetSubObjectByIdentifier("Parent.Length"), beam->GetIntrinsicPropertyByName("Length"));
  // An unknown name after the dot gives null and raises no error.
  EXPECT_EQ(label->GetSubObjectByIdentifier("Parent.Nothing"), nullptr);
  // The observers were declared after the beam and are destroyed before it, so they are detached
  // while both ends still exist.
  beam->DetachObserver(&parentObserver);
  label->DetachObserver(&featureObserver);
}

TEST_F(TFeatureFixture, SwapFeatureKeepsNamesAndValues) {
  auto beam = VrkNew<TBeam>(&manager);
  TVrkUserFeature* label = nullptr;
  beam->AddFeatureOfType(TLabelFeature::StaticClass(), label);
  label->SetName("MyLabel");
  SetSize(*label, 7);
  const int undoCount = manager.UndoCount();
  // Swapping a feature for its own class hands back the same object and records nothing.
  EXPECT_EQ(beam->SwapFeature(TLabelFeature::StaticClass(), &TLabelFeature::StaticClass(), true), label);
  EXPECT_EQ(manager.UndoCount(), undoCount);

  // A real swap makes a new object in the old one's place. The size 7 is carried over, but the
  // name MyLabel is not.
  TVrkUserFeature* bold = beam->SwapFeature(TLabelFeature::StaticClass(), &TBoldLabelFeature::StaticClass(), true);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(beam->UserFeaturesCount(), 1);
  EXPECT_EQ(beam->GetUserFeature(0), bold);
  EXPECT_EQ(Size(*bold), 7);
  EXPECT_EQ(bold->GetName(), "BoldLabelFeature_1");  // the old one's type name differs
  // The pointer may still be read because the undo record keeps the replaced feature. The undo
  // below brings back this very object, with its parent link, and not a copy.
  EXPECT_TRUE(label->IsFreed());

  manager.Undo();
  EXPECT_EQ(beam->UserFeaturesCount(), 1);
  EXPECT_EQ(beam->GetUserFeature(0), label);
  EXPECT_FALSE(label->IsFreed());
  EXPECT_EQ(label->GetParent(), beam.get());

  // A null replacement removes the feature and returns null.
  EXPECT_EQ(beam->SwapFeature(TLabelFeature::StaticClass(), nullptr, true), nullptr);
  EXPECT_EQ(beam->UserFeaturesCount(), 0);
}

TEST_F(TFeatureFixture, AssignUserFeaturesLeavesExistingFeatures) {
  auto source = VrkNew<TBeam>(&manager);
  auto target = VrkNew<TBeam>(&manager);
  TVrkUserFeature* sourceLabel = nullptr;
  TVrkUserFeature* sourceColour = nullptr;
  source->AddFeatureOfType(TLabelFeature::StaticClass(), sourceLabel);
  source->AddFeatureOfType(TColourFeature::StaticClass(), sourceColour);
  SetSize(*sourceLabel, 3);
  TVrkUserFeature* targetLabel = nullptr;
  target->AddFeatureOfType(TLabelFeature::StaticClass(), targetLabel);
  SetSize(*targetLabel, 9);
  // The target already has a label, so only the colour feature is added, behind it at index 1.
  target->AssignUserFeaturesFrom(*source);
  ASSERT_EQ(target->UserFeaturesCount(), 2);
  EXPECT_EQ(target->GetUserFeature(0), targetLabel);
  EXPECT_EQ(Size(*targetLabel), 9);  // left alone
  EXPECT_EQ(&target->GetUserFeature(1)->ClassType(), &TColourFeature::StaticClass());
  // Copying properties and features also copies the values of matching features.
  target->CopyIntrinsicPropertiesAndUserFeaturesFrom(*source, TCopyIPOptions{});
  // The existing label now takes the source's value, going from 9 to 3, where assigning the
  // features alone had left it.
  EXPECT_EQ(Size(*targetLabel), 3);
  // Assigning a feature from a feature of another parent keeps its parent.
  targetLabel->Assign(*sourceLabel);
  EXPECT_EQ(targetLabel->GetParent(), target.get());
}

TEST_F(TFeatureFixture, UndoOfParentDeletionKeepsTheGuidLink) {
  auto list = VrkNew<TVrkObservableObjectList>(&manager, true);
  // The owning list takes over the beam, hence the release.
  TBeam* beam = VrkNew<TBeam>(&manager).release();
  list->Add(beam);
  TVrkUserFeature* label = nullptr;
  beam->AddFeatureOfType(TLabelFeature::StaticClass(), label);
  // Deleting the beam from its list frees it logically, and its feature goes with it.
  list->Delete(0);
  EXPECT_TRUE(beam->IsFreed());
  EXPECT_TRUE(label->IsFreed());
  // Going back and forth ends in the undone state. The second undo shows that the link between
  // feature and parent also survives a redo, with the same objects as before.
  manager.Undo();
  manager.Redo();
  manager.Undo();
  EXPECT_FALSE(label->IsFreed());
  EXPECT_EQ(label->GetParent(), beam);
  EXPECT_EQ(list->GetItem(0), beam);
}

TEST_F(TFeatureFixture, PropertyCopyFollowsInheritance) {
  // Recording is off for the whole test, so the many edits leave no undo entries. The call must be
  // matched by UnlockRevert at the end.
  manager.LockRevert();
  auto beam = VrkNew<TBeam>(&manager);
  auto steel = VrkNew<TSteelBeam>(&manager);
  auto column = VrkNew<TColumn>(&manager);
  steel->Set(TBeam::Length, 8);
  steel->Set(TSteelBeam::Grade, 3);
  steel->SetComments("steel");
  // Grade has no counterpart in the base class, so only what TBeam itself declares is copied.
  beam->CopyIntrinsicPropertiesFrom(*steel, TCopyIPOptions{});  // subclass into base: all base properties
  EXPECT_EQ(beam->Get(TBeam::Length), 8);
  EXPECT_EQ(beam->Comments(), "steel");
  EXPECT_EQ(beam->GetName(), "Beam_1");  // the name is derived and not copied
  auto other = VrkNew<TSteelBeam>(&manager);
  beam->Set(TBeam::Length, 2);
  other->CopyIntrinsicPropertiesFrom(*beam, TCopyIPOptions{});  // base into subclass: base properties only
  EXPECT_EQ(other->Get(TBeam::Length), 2);
  EXPECT_EQ(other->Get(TSteelBeam::Grade), 0);
  column->CopyIntrinsicPropertiesFrom(*beam, TCopyIPOptions{});  // unrelated: nothing
  EXPECT_EQ(column->Comments(), "");
  // Ignoring inheritance lets properties pass between unrelated classes. The text "steel" reached
  // the beam in the first copy above.
  column->CopyIntrinsicPropertiesFrom(*beam, TCopyIPOptions{TCopyIPOption::cipoIgnoreInheritance});
  EXPECT_EQ(column->Comments(), "steel");
  // Read-only targets are skipped unless asked.
  other->GetIntrinsicPropertyByName("Length")->SetReadOnly(true);
  beam->Set(TBeam::Length, 5);
  // Length keeps its 2 although the source now holds 5; the option in the next copy lets the 5
  // through.
  other->CopyIntrinsicPropertiesFrom(*beam, TCopyIPOptions{});
  EXPECT_EQ(other->Get(TBeam::Length), 2);
  other->CopyIntrinsicPropertiesFrom(*beam, TCopyIPOptions{TCopyIPOption::cipoIncludeReadonly});
  EXPECT_EQ(other->Get(TBeam::Length), 5);
  // This lifts the lock set on Length above, while TypeName stays read-only.
  other->MakeAllPropertiesWritable(true);
  EXPECT_FALSE(other->GetIntrinsicPropertyByName("Length")->ReadOnly_Internal());
  EXPECT_TRUE(other->GetIntrinsicPropertyByName("TypeName")->ReadOnly_Internal());
  manager.UnlockRevert();
}

TEST_F(TFeatureFixture, SameValuesComparison) {
  // No manager is involved here: comparing values needs neither undo nor registered names.
  auto a = VrkNew<TBeam>(nullptr);
  auto b = VrkNew<TBeam>(nullptr);
  a->SetName("First");
  // The second argument says whether the name takes part. Only a was renamed, so the answer
  // changes with it.
  EXPECT_TRUE(a->HasSameIntrinsicPropertyValues(b.get(), false));
  EXPECT_FALSE(a->HasSameIntrinsicPropertyValues(b.get(), true));
  TVrkUserFeature* label = nullptr;
  a->AddFeatureOfType(TLabelFeature::StaticClass(), label);
  EXPECT_TRUE(a->HasSameIntrinsicPropertyValues(b.get(), false));  // features are never compared
  b->Set(TBeam::Length, 1);
  EXPECT_FALSE(a->HasSameIntrinsicPropertyValues(b.get(), false));
  // The predicate picks properties to leave out. The two beams differ in Length, so skipping it
  // makes them equal again; a predicate that chose what to compare would give false.
  EXPECT_TRUE(a->HasSameIntrinsicPropertyValues(
      b.get(), false, [](const TVrkIntrinsicProperty& p) { return p.GetName() == "Length"; }));
  auto steel = VrkNew<TSteelBeam>(nullptr);
  // Objects of different classes never count as the same, even where the inherited values agree,
  // and neither does a null argument.
  EXPECT_FALSE(a->HasSameIntrinsicPropertyValues(steel.get(), false));
  EXPECT_FALSE(a->HasSameIntrinsicPropertyValues(nullptr, false));
}

TEST_F(TFeatureFixture, DumpListsObservableClassesSorted) {
  // Only the dump needs TBeam in this registry, so it is removed again straight after. The feature
  // classes come from the fixture.
  TVrkObjectClassRegistry().RegisterClass(TBeam::StaticClass());
  const std::string path = ::testing::TempDir() + "objects_dump.txt";
  TVrkObservableObject::SaveRegisteredObjectsAndProperties(path);
  TVrkObjectClassRegistry().UnregisterClass(TBeam::StaticClass());
  // Binary mode keeps the carriage returns and the leading mark as written, which the offsets and
  // searches below depend on.
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  const std::string text = content.str();
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  // Each class once, sorted by class name, properties numbered from 1.
  const std::size_t beam = text.find("\r\n1. Beam\r\n");
  const std::size_t beamStart = text.find("1. Beam\r\n");
  // The byte order mark fills offsets 0 to 2, so the first entry starts at 3.
  EXPECT_EQ(beamStart, 3u);
  EXPECT_NE(text.find("  1. Name (name)\r\n  2. TypeName (typename)\r\n  3. Comments (comments)\r\n  4. UserFeatures "
                      "(userfeatures)\r\n  5. Length (length)\r\n"),
            std::string::npos);
  // No line break comes before the first entry, so the search that includes one must fail.
  EXPECT_EQ(beam, std::string::npos);
  EXPECT_NE(text.find(". LabelFeature\r\n"), std::string::npos);
  // A feature's Parent and Size are numbered after the four properties it shares with the beam.
  EXPECT_NE(text.find("  5. Parent (parent)\r\n  6. Size (size)\r\n"), std::string::npos);
  EXPECT_EQ(text.find("VrkObjectList\r\n"), std::string::npos);  // not observable
  std::remove(path.c_str());
}

// A parent that gives the objects under it a name prefix.
class TPrefixHost : public TVrkParentableObject, public IParentNameGenerator {
  VRK_CLASS(TPrefixHost)
 public:
  explicit TPrefixHost(TVrkObjectManager* manager) : TVrkParentableObject(manager) {}
  std::string ParentNamePrefix() const override { return "Pre"; }
};
TEST_F(TFeatureFixture, ParentNameGeneratorPrefixesNames) {
  auto host = VrkNew<TPrefixHost>(&manager);
  TVrkUserFeature* label = nullptr;
  // The host is parentable, unlike the beam, which lets its feature find the prefix.
  ASSERT_TRUE(host->AddFeatureOfType(TLabelFeature::StaticClass(), label));
  // The prefix is joined by an underscore in front of the usual type name and number.
  EXPECT_EQ(label->GetName(), "Pre_LabelFeature_1");
  EXPECT_EQ(TParentableObjectHelper::GetParentGeneratorName(label), "Pre");
  EXPECT_EQ(TParentableObjectHelper::GetParentGeneratorName(host.get()), "");  // only objects above count
  // A beam offers no prefix, so its feature gets the plain form.
  auto beam = VrkNew<TBeam>(&manager);
  TVrkUserFeature* plain = nullptr;
  beam->AddFeatureOfType(TLabelFeature::StaticClass(), plain);
  EXPECT_EQ(plain->GetName(), "LabelFeature_1");  // freed by the rename above
}

// A modifier that makes "Length" of TSteelBeam and its descendants read-only.
class TLengthReadOnly : public TIntrPropDeclarationsModifier {
 public:
  // The modifier is found through this class. Declarations of the base class TBeam stay as they
  // are.
  const TClassDescriptor& ModifiedClass() const override { return TSteelBeam::StaticClass(); }
  void Modify(TVrkIntrinsicPropertyDeclarationList& declarations) const override {
    // The result is used directly, so Length must be declared for the class; TSteelBeam inherits
    // it from TBeam.
    declarations.GetDeclarationFor("Length")->SetReadOnly(true);
  }
  std::string ClassName() const override { return "TLengthReadOnly"; }
};

TEST_F(TFeatureFixture, DeclarationModifierAppliesToBuiltLists) {
  // Registration takes the address, so the modifier is static and outlives every use of it.
  static TLengthReadOnly modifier;
  TIntrPropDeclarationModifiers().RegisterAssociationClass(&modifier);
  EXPECT_EQ(GetModifierFor(TSteelBeam::StaticClass()), &modifier);
  EXPECT_EQ(GetModifierFor(TBeam::StaticClass()), nullptr);
  EXPECT_TRUE(ClassIntrinsicPropertyDeclarations(TSteelBeam::StaticClass()).GetDeclarationFor("Length")->ReadOnly());
  EXPECT_FALSE(ClassIntrinsicPropertyDeclarations(TBeam::StaticClass()).GetDeclarationFor("Length")->ReadOnly());
  // Once the modifier is gone, Length is writable again, so the change belongs to the registration
  // and not to the class. Leaving it registered would carry the read-only flag into later tests.
  TIntrPropDeclarationModifiers().UnregisterAssociationClass(&modifier);
  EXPECT_FALSE(ClassIntrinsicPropertyDeclarations(TSteelBeam::StaticClass()).GetDeclarationFor("Length")->ReadOnly());
}

}  // namespace
}  // namespace vrk::objectmodel
