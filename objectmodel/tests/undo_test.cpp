#include "objectmodel/undo.h"

#include <gtest/gtest.h>

#include <memory>

#include "objectmodel/object_manager.h"
#include "objectmodel/vrk_object.h"
#include "om_test_classes.h"

namespace vrk::objectmodel {
namespace {

using testing::TPlate;

// A recording manager with an owning list of plates; the list is made with
// undo locked so that the stacks start empty.
struct TUndoFixture : ::testing::Test {
  TVrkObjectManager manager;
  TVrkOwned<TVrkObjectList> list;
  TUndoFixture() {
    manager.LockRevert();
    list = VrkNew<TVrkObjectList>(&manager, true);
    manager.UnlockRevert();
  }
  ~TUndoFixture() override { list.reset(); }

  // Creates a plate and adds it to the list, in one snapshot.
  TPlate* CreatePlate(const std::string& action) {
    manager.UndoBeginSnapshot(action);
    TPlate* plate = VrkNew<TPlate>(&manager).release();
    list->Add(plate);
    manager.UndoEndSnapshot();
    return plate;
  }
  static std::shared_ptr<bool> WatchDestruction(TVrkObject* object) {
    auto destroyed = std::make_shared<bool>(false);
    object->AddPermanentDestroyCallback(destroyed.get(), [destroyed](TVrkObject*) { *destroyed = true; });
    return destroyed;
  }
};

TEST_F(TUndoFixture, CreationIsUndoneAndRedone) {
  TPlate* plate = CreatePlate("Create plate");
  ASSERT_EQ(manager.UndoCount(), 1);
  EXPECT_EQ(manager.GetUndoName(0), "Create plate");
  auto destroyed = WatchDestruction(plate);

  manager.Undo();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(plate->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate_1"), nullptr);
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(manager.RedoCount(), 1);

  manager.Redo();
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0), plate);
  EXPECT_FALSE(plate->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("plate_1"), plate);

  manager.Undo();
  EXPECT_FALSE(*destroyed);
  // A new change clears the redo stack; the record that kept the plate
  // destroys it for real.
  CreatePlate("Another");
  EXPECT_TRUE(*destroyed);
  EXPECT_EQ(manager.RedoCount(), 0);
  EXPECT_EQ(list->GetItem(0)->GetName(), "Plate_1");
}

TEST_F(TUndoFixture, TwoChangesInOneSnapshotKeepOneRevertCopy) {
  TPlate* plate = CreatePlate("Create");
  const int instances = TPlate::InstanceCount;
  manager.UndoBeginSnapshot("Edit");
  plate->SetThickness(5);
  plate->SetThickness(7);
  EXPECT_EQ(TPlate::InstanceCount, instances + 1);  // one revert copy for both changes
  plate->SetName("Wall");                           // a rename is always recorded: the names differ
  manager.UndoEndSnapshot();
  ASSERT_EQ(manager.UndoCount(), 2);
  EXPECT_EQ(manager.GetUndoName(0), "Edit");

  manager.Undo();
  EXPECT_EQ(plate->Thickness(), 0);
  EXPECT_EQ(plate->GetName(), "Plate_1");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate_1"), plate);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Wall"), nullptr);
  manager.Redo();
  EXPECT_EQ(plate->Thickness(), 7);
  EXPECT_EQ(plate->GetName(), "Wall");
  // Undo and redo alternate any number of times.
  for (int i = 0; i < 3; ++i) {
    manager.Undo();
    manager.Redo();
  }
  EXPECT_EQ(plate->Thickness(), 7);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("wall"), plate);
}

TEST_F(TUndoFixture, RenameInCaseOnlyRecordsARenameStep) {
  TPlate* plate = CreatePlate("Create");
  plate->SetName("plate_1");
  ASSERT_EQ(manager.UndoCount(), 2);
  EXPECT_EQ(manager.GetUndoName(0), "Rename");
  plate->SetName("plate_1");     // unchanged: nothing recorded
  plate->SetName("Plate_1x y");  // invalid: nothing recorded
  EXPECT_EQ(manager.UndoCount(), 2);
  manager.Undo();
  EXPECT_EQ(plate->GetName(), "Plate_1");
}

TEST_F(TUndoFixture, FreeWithUndoKeepsTheObjectInTheRecord) {
  TPlate* plate = CreatePlate("Create");
  plate->SetThickness(3);
  auto destroyed = WatchDestruction(plate);
  list->Delete(0);  // an owning list frees the item with undo
  EXPECT_FALSE(*destroyed);
  EXPECT_TRUE(plate->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate_1"), nullptr);

  // Another object takes the name meanwhile; undoing the deletion frees it
  // logically and gives the name back.
  TPlate* other = CreatePlate("Other");
  EXPECT_EQ(other->GetName(), "Plate_1");
  manager.Undo();  // undo "Other"
  manager.Undo();  // undo the deletion
  EXPECT_FALSE(plate->IsFreed());
  EXPECT_EQ(plate->Thickness(), 3);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate_1"), plate);
  EXPECT_TRUE(other->IsFreed());
}

TEST_F(TUndoFixture, FiftyOneSnapshotsKeepFifty) {
  TPlate* plate = CreatePlate("Create");
  const int before = TPlate::InstanceCount;
  for (int i = 1; i <= 51; ++i) plate->SetThickness(i);
  EXPECT_EQ(manager.MaxRevertStack(), 50);
  EXPECT_EQ(manager.UndoCount(), 50);
  // The creation entry and the first change are gone: 50 revert copies.
  EXPECT_EQ(TPlate::InstanceCount, before + 50);
  for (int i = 0; i < 50; ++i) manager.Undo();
  EXPECT_EQ(plate->Thickness(), 1);
  EXPECT_EQ(manager.UndoCount(), 0);
}

// A list class whose one-argument constructor (the one revert copies are
// made with) owns its items.
class TOwningPlateList : public TVrkObjectList {
  VRK_CLASS(TOwningPlateList)
 public:
  explicit TOwningPlateList(TVrkObjectManager* manager) : TVrkObjectList(manager, true) {}
};

// The revert copies of an owning list hold its items without owning them:
// neither the copy an undo swaps through nor one dropped from a full stack
// frees a live item (it kept its name and stayed in the list).
TEST_F(TUndoFixture, RevertCopiesOfAListNeverFreeItsItems) {
  manager.LockRevert();
  list = VrkNew<TOwningPlateList>(&manager);
  manager.UnlockRevert();
  TPlate* first = CreatePlate("First");
  TPlate* second = CreatePlate("Second");
  auto firstDestroyed = WatchDestruction(first);
  manager.Undo();
  manager.Redo();
  EXPECT_FALSE(*firstDestroyed);
  // The copy of the list taken before "Second" holds the first plate; the
  // changes push it off the stack.
  for (int i = 1; i <= 60; ++i) second->SetThickness(i);
  ASSERT_EQ(manager.UndoCount(), 50);
  EXPECT_FALSE(*firstDestroyed);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetItem(0), first);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate_1"), first);
  // So a new plate takes a name of its own.
  EXPECT_EQ(CreatePlate("Third")->GetName(), "Plate_3");
}

TEST_F(TUndoFixture, MaxRevertStackZeroKeepsNothing) {
  manager.SetMaxRevertStack(0);
  TPlate* plate = CreatePlate("Create");
  const int before = TPlate::InstanceCount;
  plate->SetThickness(4);
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(TPlate::InstanceCount, before);
  // A rename's revert copy is let go by the stack as it is handed over.
  plate->SetName("Renamed");
  EXPECT_EQ(plate->GetName(), "Renamed");
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(TPlate::InstanceCount, before);
}

TEST_F(TUndoFixture, RollbackRestoresAndDestroys) {
  TPlate* kept = CreatePlate("Create");
  kept->SetThickness(2);
  manager.Undo();  // something on the redo stack that the rollback must leave alone
  ASSERT_EQ(manager.RedoCount(), 1);
  const int undoCount = manager.UndoCount();

  manager.UndoBeginSnapshot("Failing action");
  kept->SetThickness(9);
  TPlate* created = VrkNew<TPlate>(&manager).release();
  list->Add(created);
  auto destroyed = WatchDestruction(created);
  manager.UndoEndSnapshotWithRollback();

  EXPECT_EQ(kept->Thickness(), 0);
  EXPECT_TRUE(*destroyed);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(manager.UndoCount(), undoCount);
  EXPECT_EQ(manager.RedoCount(), 1);
}

TEST_F(TUndoFixture, NestedSnapshotsFormOneEntryNamedByTheFirst) {
  TPlate* plate = CreatePlate("Create");
  manager.UndoBeginSnapshot("Outer");
  manager.UndoBeginSnapshot("Inner");
  plate->SetThickness(1);
  manager.UndoEndSnapshot();
  EXPECT_TRUE(manager.IsUndoRedoSnapshotOpened());
  try {
    manager.ClearRevertStacks();
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "Trying to clear revert stacks while in a snapshot state");
  }
  manager.UndoEndSnapshot();
  ASSERT_EQ(manager.UndoCount(), 2);
  EXPECT_EQ(manager.GetUndoName(0), "Outer");
  manager.ClearRevertStacks();
  EXPECT_EQ(manager.UndoCount(), 0);
  EXPECT_EQ(manager.RedoCount(), 0);
  // An empty outermost snapshot leaves no entry.
  manager.UndoBeginSnapshot("Nothing");
  manager.UndoEndSnapshot();
  EXPECT_EQ(manager.UndoCount(), 0);
}

TEST_F(TUndoFixture, UnbalancedCallsAreReported) {
  TVrkRevertStack_Memento stack("Undo stack of \"1\"");
  try {
    stack.EndSnapshot();
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(),
                 "Unbalanced call to TVrkUndoStack.EndSnapshot for undo stack named \"Undo stack of \"1\"\"");
  }
  EXPECT_THROW(stack.UnlockRevert(), EVrkException);
  EXPECT_THROW(stack.Revert(&stack, TRevertStackCleanMode::rscmForwards), EVrkException);
}

TEST_F(TUndoFixture, RevertStackChangeHandlerHearsClosedSnapshots) {
  int calls = 0;
  manager.SetOnRevertStackChange([&](void*) { ++calls; });
  const int afterInstall = calls;
  TPlate* plate = CreatePlate("Create");
  EXPECT_GT(calls, afterInstall);
  const int afterCreate = calls;
  manager.UndoBeginSnapshot("Edit");
  plate->SetThickness(1);
  EXPECT_EQ(calls, afterCreate);  // nothing while the snapshot is open
  manager.UndoEndSnapshot();
  EXPECT_GT(calls, afterCreate);
  manager.SetOnRevertStackChange(nullptr);
}

TEST(UndoHighPerformanceTest, NothingIsRecordedAndHintsSurviveDeletions) {
  TVrkObjectManager manager;
  manager.BeginHighPerformanceMode();
  {
    auto a = VrkNew<TPlate>(&manager);
    auto b = VrkNew<TPlate>(&manager);
    auto c = VrkNew<TPlate>(&manager);
    b.reset();
    EXPECT_EQ(manager.UndoCount(), 0);
    // In batch mode the hint of plate_ drops to the freed index 2.
    EXPECT_EQ(manager.ObjectRegistry()->GetUniqueName("Plate_1", -1), "Plate_2");
  }
  manager.EndHighPerformanceMode();
  EXPECT_TRUE(manager.RevertEnabled());
}

}  // namespace
}  // namespace vrk::objectmodel
