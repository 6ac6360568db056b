/*
 * Checks how a manager names its objects, finds them by name or ID, and lets go of them. Each
 * object is entered in a name registry and an ID register when it is created, and later steps
 * rename, destroy or migrate it and then ask both whether they still agree. Names are unique
 * regardless of case, and a clash is solved with a number at the end. The naming tests share a
 * fixture that locks recording for its whole life; the others lock it themselves or use no
 * manager.
 */
#include "objectmodel/object_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objectmodel/undo.h"
#include "objectmodel/vrk_object.h"
#include "om_test_classes.h"

namespace vrk::objectmodel {
namespace {

using testing::TPlate;

// A manager whose changes are not recorded, for the pure naming cases.
struct TNamingFixture : ::testing::Test {
  TVrkObjectManager manager;
  // Declared after the manager, so that the plates are destroyed before the manager they refer to.
  std::vector<TVrkOwned<TPlate>> plates;
  TNamingFixture() { manager.LockRevert(); }
  ~TNamingFixture() override {
    // The plates go while recording is still locked, so their destruction is not recorded either.
    plates.clear();
    manager.UnlockRevert();
  }
  TPlate* NewPlate(const std::string& name = std::string()) {
    plates.push_back(VrkNew<TPlate>(&manager));
    // Without a name the plate keeps the default one it was created with.
    if (!name.empty()) plates.back()->SetName(name);
    return plates.back().get();
  }
};

TEST_F(TNamingFixture, NewObjectsGetUniqueDefaultNames) {
  TPlate* first = NewPlate();
  TPlate* second = NewPlate();
  EXPECT_EQ(first->GetName(), "Plate_1");
  EXPECT_EQ(second->GetName(), "Plate_2");
  // Lookup ignores blanks around the name and the case of its letters.
  EXPECT_EQ(manager.ObjectRegistry()->GetObject(" PLATE_1 "), first);
  EXPECT_EQ(manager.ObjectRegistry()->Count(), 2);
}

TEST_F(TNamingFixture, RenamingFollowsTheRules) {
  TPlate* a = NewPlate();
  TPlate* b = NewPlate();
  a->SetName("plate_1");  // case only: spelling changes, registry entry kept
  EXPECT_EQ(a->GetName(), "plate_1");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate_1"), a);
  a->SetName("Plate_2");  // taken by b: unchanged, no error
  EXPECT_EQ(a->GetName(), "plate_1");
  a->SetName("1bad");  // invalid: unchanged
  EXPECT_EQ(a->GetName(), "plate_1");
  a->SetName("  Wall  ");  // trimmed
  EXPECT_EQ(a->GetName(), "Wall");
  // The old entry disappears with the renaming, so the former name is free for others.
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("plate_1"), nullptr);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("WALL"), a);
  b->SetName("while");  // reserved in any case
  EXPECT_EQ(b->GetName(), "Plate_2");
}

TEST_F(TNamingFixture, UniqueNamesAndHints) {
  TVrkObjectRegistry& registry = *manager.ObjectRegistry();
  // An index of -1 asks for the name itself if it is free. A number from 0 up is appended as the
  // wanted index, as in the calls with 1, 5 and 0 below.
  EXPECT_EQ(registry.GetUniqueName("Plate", -1), "Plate");
  NewPlate("Plate");
  EXPECT_EQ(registry.GetUniqueName("Plate", -1), "Plate_1");
  TPlate* p3 = NewPlate("Plate3");
  // The taken name is split into "Plate" and 3, and the proposal goes on with the next number
  // behind an underscore.
  EXPECT_EQ(registry.GetUniqueName("Plate3", -1), "Plate_4");
  // Trailing blanks and underscores collapse into one "_".
  EXPECT_EQ(registry.GetUniqueName("Plate__ ", 1), "Plate_1");
  EXPECT_EQ(registry.GetUniqueName("Plate", 5), "Plate_5");
  EXPECT_EQ(registry.GetUniqueName("Plate_3_", 0), "Plate_3_0");
  NewPlate("Plate_1");
  NewPlate("Plate_7");
  // The hint of the root plate_ is 8.
  EXPECT_EQ(registry.GetUniqueName("Plate_1", -1), "Plate_8");
  // Erasing the owner destroys the plate, which takes its name out of the registry. The search
  // then starts low again: Plate_1 is taken, so Plate_2 is next, although Plate_7 exists.
  plates.erase(std::find_if(plates.begin(), plates.end(), [&](const auto& p) { return p.get() == p3; }));
  // Any unregistration outside batch mode drops the hints.
  EXPECT_EQ(registry.GetUniqueName("Plate_1", -1), "Plate_2");
}

TEST_F(TNamingFixture, SplitInRootAndIndex) {
  struct TCase {
    std::string name;
    bool split;
    std::string root;
    int index;
  };
  // A name needs both a root and a number that fits an int to be split. 99999999999 is larger than
  // 2147483647, so the whole text counts as the root and the index is -1.
  const TCase cases[] = {{"Plate_12", true, "Plate_", 12},
                         {"Plate", false, "Plate", -1},
                         {"12", false, "12", -1},
                         {"A99999999999", false, "A99999999999", -1}};
  for (const TCase& c : cases) {
    std::string root;
    // Preset to 0 so that the -1 of the unsplit cases must come from the call.
    int index = 0;
    EXPECT_EQ(TVrkObjectRegistry::SplitInRootAndIndex(c.name, root, index), c.split) << c.name;
    EXPECT_EQ(root, c.root) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
}

TEST_F(TNamingFixture, SetNameBasedOnStringKeepsSameRoot) {
  TPlate* plate = NewPlate();
  plate->SetNameBasedOnString("plate_5");  // same root "Plate_" as the current name: nothing
  EXPECT_EQ(plate->GetName(), "Plate_1");
  plate->SetNameBasedOnString("plate_");  // equals the current root: nothing
  EXPECT_EQ(plate->GetName(), "Plate_1");
  // Free text is first turned into a valid name, with a capital for each word and without blanks.
  plate->SetNameBasedOnString("  my wall ");
  EXPECT_EQ(plate->GetName(), "MyWall");
  NewPlate("Anchor");
  TPlate* other = NewPlate();
  // The text becomes "Anchor", which is taken, so a number is added where SetName would have left
  // the name unchanged.
  other->SetNameBasedOnString("anchor");
  EXPECT_EQ(other->GetName(), "Anchor_1");
}

// A plate whose name field is set without the renaming rules, as an undo
// swap sets it.
class TSwappedPlate : public TPlate {
 public:
  using TPlate::SetNameField;
  using TPlate::TPlate;
};

TEST_F(TNamingFixture, AnObjectLeavesTheRegistryUnderTheNameItIsRegisteredWith) {
  TVrkObjectRegistry& registry = *manager.ObjectRegistry();
  NewPlate("Beam");
  auto plate = VrkNew<TSwappedPlate>(&manager);
  plate->SetName("Wall");
  // Changes the field alone. The registry goes on listing the plate as "Wall", so the name field
  // and the registered name differ from here on.
  plate->SetNameField("Column");
  EXPECT_EQ(registry.GetObject("Wall"), plate.get());
  EXPECT_EQ(registry.GetObject("Column"), nullptr);
  // Registered again: under its name now, and no longer under the former.
  EXPECT_TRUE(plate->RegisterName());
  EXPECT_EQ(registry.GetObject("Column"), plate.get());
  EXPECT_EQ(registry.GetObject("Wall"), nullptr);
  // Beam and the plate: registering again replaced the old entry and did not add a second one.
  EXPECT_EQ(registry.Count(), 2);
  // Destroyed under yet another name field: its entry goes all the same,
  // and no other.
  plate->SetNameField("Slab");
  // The field now says "Slab" while the entry says "Column". Removing by the current field would
  // miss the entry and leave it pointing to a destroyed plate.
  plate.reset();
  EXPECT_EQ(registry.GetObject("Column"), nullptr);
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_NE(registry.GetObject("Beam"), nullptr);
  // The bare name comes back without a number, which shows that it is really free again.
  EXPECT_EQ(registry.GetUniqueName("Column", -1), "Column");
}

// A plate whose clean-up does not reach the base class's.
class TPlateKeepingItsEntries : public TPlate {
 public:
  using TPlate::TPlate;
  // Skips the base class's work on purpose, so the entries have to be removed by the destruction
  // itself.
  void DoDestroy() override {}
};

// However an object ends, a plain delete of an owner that does not know
// the object model included, its name and its GUID are free again: no
// entry leads to the freed object.
TEST_F(TNamingFixture, AnObjectLeavesTheRegistryAndTheGUIDRegisterHoweverItIsDestroyed) {
  TVrkObjectRegistry& registry = *manager.ObjectRegistry();
  NewPlate("Beam");
  // Each destroy function takes over the plate and ends it in its own way; road labels the case in
  // failure messages.
  struct TCase {
    const char* road;
    void (*destroy)(TPlate* plate);
    bool keepsEntries;
  };
  const TCase cases[] = {
      {"TVrkOwned", [](TPlate* plate) { TVrkOwned<TPlate>{plate}.reset(); }, false},
      {"plain delete", [](TPlate* plate) { delete plate; }, false},
      {"std::unique_ptr", [](TPlate* plate) { std::unique_ptr<TPlate>{plate}.reset(); }, false},
      {"a DoDestroy without the base's", [](TPlate* plate) { TVrkOwned<TPlate>{plate}.reset(); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.road);
    TPlate* plate =
        c.keepsEntries ? VrkNew<TPlateKeepingItsEntries>(&manager).release() : VrkNew<TPlate>(&manager).release();
    plate->SetName("Wall");
    // The ID has to be read now, because the plate cannot be asked once it is destroyed.
    const TUniqueID id = plate->UniqueID();
    ASSERT_EQ(registry.GetObject("wall"), plate);
    ASSERT_EQ(manager.DefaultUIDRegister().Get(id), plate);
    // From here on plate points to freed memory. The checks below use just the name and the ID,
    // never the pointer.
    c.destroy(plate);
    EXPECT_EQ(registry.GetObject("wall"), nullptr);
    // Beam alone is left, so the clean-up took out one entry and not a neighbour's.
    EXPECT_EQ(registry.Count(), 1);
    EXPECT_FALSE(manager.DefaultUIDRegister().HasID(id));
    EXPECT_EQ(registry.GetUniqueName("Wall", -1), "Wall");
  }
  EXPECT_NE(registry.GetObject("Beam"), nullptr);
}

TEST_F(TNamingFixture, BatchRenameModeIsBalanced) {
  TVrkObjectRegistry& registry = *manager.ObjectRegistry();
  registry.BeginBatchRenameMode();
  EXPECT_TRUE(registry.InBatchRenameMode());
  registry.EndBatchRenameMode();
  try {
    // One end more than there were begins is an error, so a missing begin does not pass unnoticed.
    registry.EndBatchRenameMode();
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Unbalanced calls to end batch rename mode");
  }
}

TEST(ObjectManagerTest, ObjectsWithoutManagerAreNamedAfterTheirType) {
  auto plate = VrkNew<TPlate>(nullptr);
  EXPECT_EQ(plate->GetName(), "Plate_1");
  EXPECT_EQ(plate->GetObjectTypeName(), "Plate");
  // Without a manager the object is entered in the global ID register, and its destruction removes
  // it from there as well.
  EXPECT_EQ(GlobalUniqueIDRegister().Get(plate->UniqueID()), plate.get());
  const TUniqueID id = plate->UniqueID();
  plate.reset();
  EXPECT_EQ(GlobalUniqueIDRegister().Get(id), nullptr);
}

TEST(ObjectManagerTest, GlobalStatesOnePerClass) {
  TVrkObjectManager manager;
  manager.LockRevert();
  auto a = VrkNew<TPlate>(&manager);
  auto b = VrkNew<TPlate>(&manager);
  auto c = VrkNew<TVrkObject>(&manager);
  manager.AddGlobalState(a.get());
  manager.AddGlobalState(c.get());
  // The slot belongs to the exact class: a second plate is refused, while c of the base class
  // could be added beside a.
  EXPECT_THROW(manager.AddGlobalState(b.get()), EVrkException);
  EXPECT_EQ(manager.GetGlobalState(TPlate::StaticClass()), a.get());
  TVrkObjectManager other;
  other.CopyGlobalStatesFrom(manager);
  // The copy refers to the same object as the first manager and does not clone it.
  EXPECT_EQ(other.GetGlobalState(TVrkObject::StaticClass()), c.get());
  // Extracting returns the object and empties its slot in this manager.
  EXPECT_EQ(manager.ExtractGlobalState(TPlate::StaticClass()), a.get());
  EXPECT_EQ(manager.GetGlobalState(TPlate::StaticClass()), nullptr);
  manager.UnlockRevert();
}

TEST(ObjectManagerTest, MigrationRenamesOnlyWhenAsked) {
  TVrkObjectManager source;
  TVrkObjectManager target;
  source.LockRevert();
  target.LockRevert();
  auto moving = VrkNew<TPlate>(&source);
  auto resident = VrkNew<TPlate>(&target);
  // Both managers have named their first plate Plate_1. With false the clash is an error, and the
  // checks that follow expect the source to be unchanged.
  EXPECT_THROW(moving->MigrateToOtherManager(&target, false), EVrkException);
  // A failed migration leaves the object where it was.
  EXPECT_EQ(moving->GetObjectManager(), &source);
  EXPECT_EQ(source.ObjectRegistry()->GetObject("Plate_1"), moving.get());
  moving->MigrateToOtherManager(&target, true);
  // With true the object takes the next free name of the target and its entry in the source is
  // gone.
  EXPECT_EQ(moving->GetName(), "Plate_2");
  EXPECT_EQ(target.ObjectRegistry()->GetObject("Plate_2"), moving.get());
  EXPECT_EQ(source.ObjectRegistry()->Count(), 0);
  // Both objects are destroyed while recording is still locked in their managers.
  moving.reset();
  resident.reset();
  source.UnlockRevert();
  target.UnlockRevert();
}

TEST(ObjectManagerTest, DescriptiveCaptionAndRelations) {
  auto plate = VrkNew<TPlate>(nullptr);
  auto object = VrkNew<TVrkObject>(nullptr);
  EXPECT_EQ(plate->GetDescriptiveCaption(), "Plate_1");
  // A class and its base count as related in both directions, but the plate does not accept the
  // base object as compatible, as the last check shows.
  EXPECT_TRUE(plate->IsRelatedTo(object.get()));
  EXPECT_TRUE(object->IsRelatedTo(plate.get()));
  EXPECT_FALSE(plate->IsRelatedTo(nullptr));
  EXPECT_FALSE(plate->IsCompatibleObject(object.get()));
}

}  // namespace
}  // namespace vrk::objectmodel
