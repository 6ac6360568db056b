/*
 * Follows objects through lists that own them and lists that merely refer to them, together with
 * the undo history of their manager. Removing an item with undo marks it as freed but keeps it in
 * memory, so that undo can bring back the very same object; destroying an owning list ends its
 * items for good. The observable lists add notifications, counted here by a local observer. Undo
 * steps are taken back newest first, so the order of the calls in each test is part of what it
 * checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/vrk_object.h"
#include "om_test_classes.h"

namespace vrk::objectmodel {
namespace {

using testing::TBeam;
using testing::TPlate;

struct TListFixture : ::testing::Test {
  TVrkObjectManager manager;
  template <class T>
  T* Make() {
    // Gives up ownership, so the caller has to put the object into an owning list or wrap it
    // again.
    return VrkNew<T>(&manager).release();
  }
  // The flag is shared with the callback and so outlives the object, which may no longer be
  // touched once it is destroyed.
  static std::shared_ptr<bool> WatchDestruction(TVrkObject* object) {
    auto destroyed = std::make_shared<bool>(false);
    object->AddPermanentDestroyCallback(destroyed.get(), [destroyed](TVrkObject*) { *destroyed = true; });
    return destroyed;
  }
};

TEST_F(TListFixture, DeleteFreesWithUndoExtractKeeps) {
  auto list = VrkNew<TVrkObjectList>(&manager, true);
  TPlate* a = Make<TPlate>();
  TPlate* b = Make<TPlate>();
  list->Add(a);
  list->Add(b);
  EXPECT_EQ(list->NamesAsCommaText(", "), "Plate_1, Plate_2");
  EXPECT_EQ(manager.GetUndoName(0), "Add Plate_2");
  auto aDestroyed = WatchDestruction(a);
  list->Delete(0);
  // Freed but not destroyed: the undo history still needs the object, and the pointer a stays
  // usable.
  EXPECT_FALSE(*aDestroyed);
  EXPECT_TRUE(a->IsFreed());
  EXPECT_EQ(manager.GetUndoName(0), "Delete 0");
  // Unlike Delete, Extract hands the item over unfreed, and the receiver now has to destroy it.
  TVrkOwned<TVrkObject> extracted(list->Extract(b));
  EXPECT_EQ(extracted.get(), b);
  EXPECT_FALSE(b->IsFreed());
  EXPECT_EQ(manager.GetUndoName(0), "Extract \"Plate_2\"");
  manager.Undo();                                        // the extraction
  // Undo put b back into the owning list, but extracted still claims it. Without releasing it
  // here, b would be destroyed twice.
  TVrkOwned<TVrkObject>(extracted.release()).release();  // the list holds it again
  manager.Undo();                                        // the deletion
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetItem(0), a);
  EXPECT_FALSE(a->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Plate_1"), a);
  EXPECT_THROW(list->GetItem(2), runtime::EIndexOutOfBounds);
  EXPECT_THROW(list->Delete(5), runtime::EIndexOutOfBounds);
  EXPECT_FALSE(manager.IsUndoRedoSnapshotOpened());  // the failed Delete closed its snapshot
  TVrkOwned<TVrkObject> again(list->Extract(b));
  EXPECT_EQ(again.get(), b);
  // An item that is no longer in the list yields null and no error.
  EXPECT_EQ(list->Extract(b), nullptr);
}

TEST_F(TListFixture, DestroyingAnOwningListDestroysItsItems) {
  auto list = VrkNew<TVrkObjectList>(&manager, true);
  TPlate* a = Make<TPlate>();
  list->Add(a);
  auto destroyed = WatchDestruction(a);
  const int undoCount = manager.UndoCount();
  // Destroying the list is not an undoable step: the item is destroyed at once and the undo count
  // stays the same.
  list.reset();
  EXPECT_TRUE(*destroyed);
  EXPECT_EQ(manager.UndoCount(), undoCount);
}

TEST_F(TListFixture, RemoveDuplicatesSortAndExchange) {
  auto list = VrkNew<TVrkObjectList>(&manager, true);
  TPlate* a = Make<TPlate>();
  TPlate* b = Make<TPlate>();
  TPlate* c = Make<TPlate>();
  // The first occurrence of each object is kept, so {a, b, a, c, b} becomes {a, b, c}. Dropping a
  // repeated entry must not free the object, since the list still holds it.
  for (TPlate* item : {a, b, a, c, b}) list->Add(item);
  const int plates = TPlate::InstanceCount;
  list->RemoveDuplicates();
  EXPECT_EQ(list->Items(), (std::vector<TVrkObject*>{a, b, c}));
  EXPECT_FALSE(a->IsFreed());
  EXPECT_GE(TPlate::InstanceCount, plates);
  a->SetName("Plate_10");
  b->SetName("plate_9");
  list->SortByName();  // natural order, case-insensitive: Plate_3, plate_9, Plate_10
  EXPECT_EQ(list->Items(), (std::vector<TVrkObject*>{c, b, a}));
  EXPECT_EQ(manager.GetUndoName(0), "Sort");
  list->Exchange(0, 1);
  EXPECT_EQ(list->Items(), (std::vector<TVrkObject*>{b, c, a}));
  // Takes back the exchange and then the sorting, each being one step of its own.
  manager.Undo();
  manager.Undo();
  EXPECT_EQ(list->Items(), (std::vector<TVrkObject*>{a, b, c}));
  EXPECT_EQ(list->IndexOfID(b->UniqueID()), 1);
  list->Add(nullptr);
  // Removes the null entry added just before, which brings the count from 4 back to 3.
  list->Pack();
  EXPECT_EQ(list->Count(), 3);
}

TEST_F(TListFixture, ObservableListFollowsItsItems) {
  // Only the first list owns its items, so the beam can be in both without being destroyed twice.
  auto first = VrkNew<TVrkObservableObjectList>(&manager, true);
  auto second = VrkNew<TVrkObservableObjectList>(&manager, false);
  TBeam* beam = Make<TBeam>();
  TBeam* other = Make<TBeam>();
  first->Add(beam);
  first->Add(other);
  second->Add(beam);
  int notifications = 0;
  TObserver observer(TObserver::TNotifyEvent([&](TRootObject*) { ++notifications; }));
  first->AttachObserver(&observer);

  beam->Set(TBeam::Length, 4);  // a change of an item is a change of the list
  EXPECT_EQ(notifications, 1);
  first->SetNotifyOnItemChange(false);
  beam->Set(TBeam::Length, 5);
  EXPECT_EQ(notifications, 1);
  first->SetNotifyOnItemChange(true);

  // Deleting the object with undo removes it from both lists, freeing it
  // once; each removal is recorded in a snapshot of its list.
  auto destroyed = WatchDestruction(beam);
  beam->FreeWithUndo();
  EXPECT_FALSE(*destroyed);
  EXPECT_EQ(first->Count(), 1);
  EXPECT_EQ(second->Count(), 0);
  EXPECT_GE(notifications, 2);
  // A single undo returns the beam to both lists, although each list recorded its own removal.
  manager.Undo();
  EXPECT_EQ(first->Count(), 2);
  EXPECT_EQ(second->Count(), 1);
  EXPECT_FALSE(beam->IsFreed());
  // The item observer is attached again after the swap.
  const int before = notifications;
  beam->Set(TBeam::Length, 6);
  EXPECT_EQ(notifications, before + 1);
  // The observer is a local variable and is detached before the lists go. The owning list goes
  // last and takes the beam with it.
  first->DetachObserver(&observer);
  second.reset();
  first.reset();
  EXPECT_TRUE(*destroyed);
}

TEST_F(TListFixture, ObservableListNotifiesOncePerListChange) {
  auto list = VrkNew<TVrkObservableObjectList>(&manager, true);
  int notifications = 0;
  TObserver observer(TObserver::TNotifyEvent([&](TRootObject*) { ++notifications; }));
  list->AttachObserver(&observer);
  TBeam* beam = Make<TBeam>();
  list->Add(beam);
  EXPECT_EQ(notifications, 1);
  // The returned pointer may be ignored because beam still points to the object, which goes back
  // into the list below.
  list->Extract(beam);
  EXPECT_EQ(notifications, 2);
  beam->Set(TBeam::Length, 1);  // no longer observed
  EXPECT_EQ(notifications, 2);
  list->Add(beam);
  // Adding the beam again brings the count to 3, and the whole update block adds one more.
  list->BeginUpdate();
  list->Clear();
  list->EndUpdate();
  EXPECT_EQ(notifications, 4);
  list->DetachObserver(&observer);
}

}  // namespace
}  // namespace vrk::objectmodel
