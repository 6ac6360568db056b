/*
 * Pins down how an observable walks through its observers and what happens when a handler changes,
 * destroys or interrupts that walk. The fixture's handlers append their name to a shared log, so a
 * test checks order and count by comparing one vector of strings. A handler can carry extra work
 * that runs after its entry is logged, which lets a test attach, detach, recurse or throw in the
 * middle of a pass. Tests that need the sender or the notification kind build their own observers,
 * because the fixture's handler looks at neither.
 */
#include "objectmodel/observer.h"

#include "objectmodel/errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vrk::objectmodel {
namespace {

struct TNamedSender : TRootObject {};

// Observers that log their calls as "name" or "name:kind".
struct TObserverFixture : ::testing::Test {
  TObservable observable;
  std::vector<std::string> calls;
  // Owns the observers made by MakeObserver. It is declared after observable, so it is destroyed
  // first and the observers can still detach from a living observable.
  std::vector<std::unique_ptr<TObserver>> observers;

  TObserver* MakeObserver(const std::string& name, std::function<void()> extra = nullptr) {
    observers.push_back(std::make_unique<TObserver>(TObserver::TNotifyEvent([this, name, extra](TRootObject*) {
      calls.push_back(name);
      if (extra) extra();
    })));
    return observers.back().get();
  }
};

TEST_F(TObserverFixture, LastAttachedIsCalledFirst) {
  for (const char* name : {"A", "B", "C"}) observable.AttachObserver(MakeObserver(name));
  observable.AttachObserver(observers[0].get());  // attaching twice changes nothing
  observable.NotifyObservers();
  EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
}

// The first pass runs D, C, A: B is gone before its turn, and the new observer waits for the next
// pass, where it comes first as the latest attached.
TEST_F(TObserverFixture, ChangesDuringAPass) {
  TObserver* late = nullptr;
  TObserver* a = MakeObserver("A");
  TObserver* b = MakeObserver("B");
  // C detaches B (not yet called) and attaches a new observer, then D
  // detaches itself: every remaining observer is called exactly once.
  TObserver* c = MakeObserver("C", [&] {
    observable.DetachObserver(b);
    late = MakeObserver("late");
    observable.AttachObserver(late);
  });
  TObserver* d = nullptr;
  d = MakeObserver("D", [&] { observable.DetachObserver(d); });
  for (TObserver* o : {a, b, c, d}) observable.AttachObserver(o);
  observable.NotifyObservers();
  EXPECT_EQ(calls, (std::vector<std::string>{"D", "C", "A"}));
  calls.clear();
  // C's handler runs again here and attaches a second observer named "late", which stays out of
  // the log because this pass has already begun.
  observable.NotifyObservers();
  EXPECT_EQ(calls, (std::vector<std::string>{"late", "C", "A"}));
}

TEST_F(TObserverFixture, UpdateLockingGivesOnePlainNotification) {
  std::vector<std::pair<TRootObject*, int>> received;
  TObserver observer(
      TObserver::TNotifyEventExtended([&](TRootObject* sender, int kind) { received.emplace_back(sender, kind); }));
  observable.AttachObserver(&observer);
  TNamedSender other;
  observable.BeginUpdate();
  observable.BeginUpdate();
  observable.NotifyObservers(&other);
  observable.NotifyObservers(&other, 7);
  observable.NotifyObservers();
  observable.EndUpdate();
  EXPECT_TRUE(received.empty());
  observable.EndUpdate();
  // Two BeginUpdate calls needed two EndUpdate calls. The three notifications, with their
  // different senders and kinds, collapse into one sent by the observable itself with the default
  // kind.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].first, &observable);
  EXPECT_EQ(received[0].second, kDefaultNotificationKind);
  observable.EndUpdate();  // unmatched: ignored
  EXPECT_FALSE(observable.IsLocked());
  observable.NotifyObservers(&other, 5);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].second, 5);
}

TEST_F(TObserverFixture, HandlersServeBothKinds) {
  std::vector<int> kinds;
  TObserver extended(TObserver::TNotifyEventExtended([&](TRootObject*, int kind) { kinds.push_back(kind); }));
  int plainCalls = 0;
  TObserver plain(TObserver::TNotifyEvent([&](TRootObject*) { ++plainCalls; }));
  observable.AttachObserver(&extended);
  observable.AttachObserver(&plain);
  observable.NotifyObservers();
  observable.NotifyObservers(&observable, 3);
  EXPECT_EQ(kinds, (std::vector<int>{kDefaultNotificationKind, 3}));
  EXPECT_EQ(plainCalls, 2);
  // A disabled observer stays attached: it is skipped until it is enabled again, with no new
  // attach.
  plain.SetEnabled(false);
  observable.NotifyObservers();
  EXPECT_EQ(plainCalls, 2);
  plain.SetEnabled(true);
  observable.NotifyObservers();
  EXPECT_EQ(plainCalls, 3);
  EXPECT_TRUE(TObserver::IsDefaultNotification(2147483647));
}

TEST_F(TObserverFixture, SixthNestedPassRaisesBeforeCallingAnyone) {
  int depth = 0;
  int maxDepth = 0;
  TObserver* recursive = MakeObserver("R", [&] {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // Opens a pass inside the running one. The fifth call of the handler asks for the sixth pass,
    // which raises, so the decrement below is not reached.
    observable.NotifyObservers();
    --depth;
  });
  observable.AttachObserver(recursive);
  try {
    observable.NotifyObservers();
    FAIL();
  } catch (const EEnumerableObjectList& error) {
    EXPECT_STREQ(error.what(), "Too many concurrent listeners. Perhaps infinite recursion?");
  }
  EXPECT_EQ(calls.size(), 5u);  // five passes called the observer, the sixth raised
  EXPECT_EQ(maxDepth, 5);
}

TEST_F(TObserverFixture, DestructionDetachesBothWays) {
  auto owned = std::make_unique<TObservable>();
  TObserver* a = MakeObserver("A");
  TObserver* b = MakeObserver("B");
  owned->AttachObserver(a);
  owned->AttachObserver(b);
  observable.AttachObserver(a);
  FreeObservable(owned);
  // The test itself notifies nobody, so both entries come from FreeObservable, which also empties
  // the pointer.
  EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(a->ObservableCount(), 1);
  EXPECT_EQ(b->ObservableCount(), 0);
  observers.front().reset();  // destroying A detaches it from the remaining observable
  EXPECT_EQ(observable.ObserverCount(), 0);
}

TEST_F(TObserverFixture, ObservableDestroyedByItsOwnObserverEndsThePass) {
  auto owned = std::make_unique<TObservable>();
  TObserver* first = MakeObserver("first");
  TObserver* killer = MakeObserver("killer", [&] { owned.reset(); });
  owned->AttachObserver(first);
  // Attached last, so called first: it destroys the observable in mid-pass, and first ends up
  // detached without having been called.
  owned->AttachObserver(killer);
  TObservable* raw = owned.get();
  raw->NotifyObservers();
  EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
  EXPECT_EQ(first->ObservableCount(), 0);
}

TEST_F(TObserverFixture, FailingHandlerStopsThePass) {
  TObserver* a = MakeObserver("A");
  TObserver* failing = MakeObserver("F", [] { throw std::runtime_error("handler failed"); });
  observable.AttachObserver(a);
  observable.AttachObserver(failing);
  // The exception reaches the caller with its own type. F was logged before it threw, and A is not
  // called.
  EXPECT_THROW(observable.NotifyObservers(), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"F"}));
  // The snapshot was released: a later pass works.
  observable.DetachObserver(failing);
  observable.NotifyObservers();
  EXPECT_EQ(calls.back(), "A");
}

}  // namespace
}  // namespace vrk::objectmodel
