/*
 * Pins down the contract between events and their subscribers. A subscriber registers its address
 * with TMulticastEventManager, attaches bound methods to an event, and is called when the method
 * returned by Notify is invoked; unregistering detaches it again. The tests then disturb that
 * cycle: handlers change the list, throw or free the event in the middle of a notification, and
 * events are chained to each other. Registrations are shared by the whole process, so a test that
 * leaves one behind would upset others.
 */
#include "runtime/multicast_event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/model_events.h"

namespace vrk::runtime {
namespace {

using TStepEvent = TMethod<int>;
using TStepMulticast = TMulticastEvent<TStepEvent>;

// A subscriber that logs its calls and may run an action from inside one.
class Listener {
 public:
  // Registration has to come before a handler is attached, so the constructor does it. The log is
  // held by reference and shared between listeners, which makes the order of calls across them
  // visible, and it must outlive them.
  Listener(std::vector<std::string>& log, std::string name) : FLog(log), FName(std::move(name)) {
    TMulticastEventManager::Register(this);
  }
  ~Listener() { TMulticastEventManager::Unregister(this); }
  void OnStep(int step) {
    FLog.push_back(FName + ":" + std::to_string(step));
    if (FAction) {
      // Runs a copy, so the callable stays alive even if the action replaces FAction or destroys
      // this listener.
      auto run = FAction;
      run();
    }
  }
  void OnOther(int step) { FLog.push_back(FName + "/other:" + std::to_string(step)); }
  // Builds a new value on each call. Two of them compare equal when object and method match, which
  // is how a handler is found again for removal.
  TStepEvent Handler() { return TStepEvent::Bind<&Listener::OnStep>(this); }
  std::function<void()> FAction;

 private:
  std::vector<std::string>& FLog;
  std::string FName;
};

using Log = std::vector<std::string>;

TEST(MulticastEventTest, CallsHandlersInAttachOrderAndHonoursEnabled) {
  Log log;
  Listener a(log, "a"), b(log, "b");
  TStepMulticast event;
  // b is attached first although a was registered first, so the expected order can come only from
  // attaching.
  event.AddHandler(b.Handler());
  event.AddHandler(a.Handler());
  event.AddHandler(TStepEvent::Bind<&Listener::OnOther>(&a));
  event.AddHandler(b.Handler());  // twice attached, twice called
  event.Notify()(7);
  EXPECT_EQ(log, (Log{"b:7", "a:7", "a/other:7", "b:7"}));

  log.clear();
  // A notification made while disabled is dropped, not kept for later: 8 does not show up after
  // enabling again.
  event.SetEnabled(false);
  event.Notify()(8);
  EXPECT_TRUE(log.empty());
  event.SetEnabled(true);

  EXPECT_TRUE(event.HasHandler(a.Handler()));
  Listener other(log, "other");
  EXPECT_FALSE(event.HasHandler(other.Handler()));
  // Takes out one attachment, the earliest: b, a, a/other, b becomes a, a/other, b. The second b
  // stays attached.
  event.RemoveHandler(b.Handler());
  event.Notify()(9);
  EXPECT_EQ(log, (Log{"a:9", "a/other:9", "b:9"})) << "the first equal attachment is removed";
}

TEST(MulticastEventTest, MisuseRaisesAndChangesNothing) {
  Log log;
  Listener a(log, "a");
  TStepMulticast event;
  int notRegistered = 0;
  // The cast supplies an address that was never registered. The handler must not be invoked, since
  // no Listener lives there; the event has to reject it by address alone.
  const TStepEvent stranger = TStepEvent::Bind<&Listener::OnStep>(reinterpret_cast<Listener*>(&notRegistered));

  struct Case {
    const char* What;
    std::function<void()> Call;
    std::string Message;
  };
  const Case cases[] = {
      {"attach of an unregistered subscriber", [&] { event.AddHandler(stranger); },
       "The subscriber must be registered before using its handler."},
      {"remove of a nil handler", [&] { event.RemoveHandler(TStepEvent()); }, "The handler is nil."},
      {"remove of an unregistered subscriber", [&] { event.RemoveHandler(stranger); },
       "The subscriber has not been registered."},
      {"remove of a handler never attached", [&] { event.RemoveHandler(a.Handler()); },
       "The handler has already been removed, or has never been attached to this event."},
  };
  // Catching the base class lets one loop check the messages of different exception types; the two
  // concrete types are checked after it.
  for (const Case& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << c.What << " did not raise";
    } catch (const EMulticastEventError& e) {
      EXPECT_EQ(e.what(), c.Message) << c.What;
    }
  }
  EXPECT_THROW(event.AddHandler(stranger), ESubscriberNotRegisteredException);
  EXPECT_THROW(event.RemoveHandler(a.Handler()), EInvalidHandlerException);

  event.AddHandler(a.Handler());
  event.RemoveHandler(a.Handler());
  EXPECT_THROW(event.RemoveHandler(a.Handler()), EInvalidHandlerException) << "removing twice";
  // Notifying an event whose list has become empty is allowed and does nothing.
  event.Notify()(1);
  EXPECT_TRUE(log.empty());

  // Registration is strict both ways: a second Register of the same address and an Unregister of
  // an unknown one raise.
  EXPECT_THROW(TMulticastEventManager::Register(&a), EMulticastEventError);
  EXPECT_THROW(TMulticastEventManager::Unregister(&notRegistered), EMulticastEventError);
}

// Changes to the list made by a handler while the event notifies.
TEST(MulticastEventTest, HandlersChangingTheListDuringANotification) {
  struct Case {
    const char* What;
    // Index of the listener whose call runs the change, and the change.
    int Actor;
    std::function<void(TStepMulticast&, std::vector<std::unique_ptr<Listener>>&)> change;
    Log FirstNotification;
    Log SecondNotification;
  };
  // A walk by plain index would fail here. With 0, 1, 2, 3 attached and 1 running, removing 0
  // leaves 1, 2, 3; stepping on to index 2 would call 3 and skip 2. The first log shows what the
  // running walk did, the second what the list holds afterwards.
  const Case cases[] = {
      {"a handler removes itself: the next one is still called", 1,
       [](TStepMulticast& e, auto& l) { e.RemoveHandler(l[1]->Handler()); }, Log{"0:1", "1:1", "2:1", "3:1"},
       Log{"0:2", "2:2", "3:2"}},
      {"a handler removes an earlier one: the next one is still called", 1,
       [](TStepMulticast& e, auto& l) { e.RemoveHandler(l[0]->Handler()); }, Log{"0:1", "1:1", "2:1", "3:1"},
       Log{"1:2", "2:2", "3:2"}},
      {"a handler removes a later one: that one is not called", 1,
       [](TStepMulticast& e, auto& l) { e.RemoveHandler(l[2]->Handler()); }, Log{"0:1", "1:1", "3:1"},
       Log{"0:2", "1:2", "3:2"}},
      {"a handler attaches another: it is called in the same notification", 3,
       [](TStepMulticast& e, auto& l) { e.AddHandler(l[4]->Handler()); }, Log{"0:1", "1:1", "2:1", "3:1", "4:1"},
       Log{"0:2", "1:2", "2:2", "3:2", "4:2"}},
      {"a subscriber unregisters its neighbour", 0, [](TStepMulticast&, auto& l) { l[1].reset(); },
       Log{"0:1", "2:1", "3:1"}, Log{"0:2", "2:2", "3:2"}},
  };
  for (const Case& c : cases) {
    Log log;
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < 5; ++i) listeners.push_back(std::make_unique<Listener>(log, std::to_string(i)));
    TStepMulticast event;
    // The fifth listener is registered but left unattached, ready for the case that attaches it
    // during the walk.
    for (int i = 0; i < 4; ++i) event.AddHandler(listeners[i]->Handler());
    bool done = false;
    listeners[c.Actor]->FAction = [&] {
      // The actor may be called again by the second notification. Repeating the change would then,
      // for instance, remove listener 0 twice and raise.
      if (done) return;
      done = true;
      c.change(event, listeners);
    };
    event.Notify()(1);
    EXPECT_EQ(log, c.FirstNotification) << c.What;
    log.clear();
    event.Notify()(2);
    EXPECT_EQ(log, c.SecondNotification) << c.What;
  }
}

TEST(MulticastEventTest, FreeingTheEventFromAHandlerRaisesAndStopsTheNotification) {
  Log log;
  Listener a(log, "a"), b(log, "b");
  auto event = std::make_unique<TStepMulticast>();
  event->AddHandler(a.Handler());
  event->AddHandler(b.Handler());
  // The event is destroyed while its own notification is on the stack. Once this handler returns,
  // the walk has to notice that and raise, without going on to b.
  a.FAction = [&] { event.reset(); };
  try {
    TStepMulticast* raw = event.get();
    raw->Notify()(5);
    ADD_FAILURE() << "no exception";
  } catch (const EMulticastEventFreedDuringNotify& e) {
    EXPECT_STREQ(e.what(), "Incorrect usage of TMulticastEvent detected.");
  }
  EXPECT_EQ(log, (Log{"a:5"}));
}

TEST(MulticastEventTest, AnExceptionOfAHandlerEndsTheNotification) {
  Log log;
  Listener a(log, "a"), b(log, "b");
  TStepMulticast event;
  event.AddHandler(a.Handler());
  event.AddHandler(b.Handler());
  a.FAction = [] { throw std::runtime_error("handler failed"); };
  // The handler's exception passes unchanged to whoever notified, and b, next in the list, is not
  // called.
  EXPECT_THROW(event.Notify()(1), std::runtime_error);
  EXPECT_EQ(log, (Log{"a:1"}));
  a.FAction = nullptr;
  event.Notify()(2);  // a walk ended by an exception leaves nothing behind
  EXPECT_EQ(log, (Log{"a:1", "a:2", "b:2"}));
}

TEST(MulticastEventTest, UnregisterDetachesAndEventsChainThroughNotify) {
  Log log;
  auto a = std::make_unique<Listener>(log, "a");
  // Kept as a value, because it is compared again after the listener is gone.
  const TStepEvent handler = a->Handler();
  TStepMulticast first;
  auto second = std::make_unique<TStepMulticast>();
  first.AddHandler(handler);
  second->AddHandler(handler);
  // An event's Notify is itself a handler, and it is accepted without a Register call here. So a:3
  // is logged twice, once directly and once through the second event.
  first.AddHandler(second->Notify());  // firing the first fires the second
  first.Notify()(3);
  EXPECT_EQ(log, (Log{"a:3", "a:3"}));

  // Were the link left in place, firing the first event would call into freed memory.
  second.reset();  // detaches its Notify from the first event
  log.clear();
  first.Notify()(4);
  EXPECT_EQ(log, (Log{"a:4"}));

  a.reset();
  // The handler still holds the freed listener's address; the event compares
  // it as a key and never follows it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
  EXPECT_FALSE(first.HasHandler(handler));
#pragma GCC diagnostic pop
  log.clear();
  first.Notify()(5);
  EXPECT_TRUE(log.empty());
}

TEST(MulticastEventTest, DetectImproperUsageListsSubscribersStillRegistered) {
  std::vector<std::string> messages;
  // Holds only if earlier tests in this process have unregistered their subscribers.
  EXPECT_FALSE(TMulticastEventManager::DetectImproperUsage(messages));
  EXPECT_TRUE(messages.empty());

  // A plain int will do, as a subscriber is known by its address and needs no particular type.
  int forgotten = 0;
  TMulticastEventManager::Register(&forgotten);
  EXPECT_TRUE(TMulticastEventManager::DetectImproperUsage(messages));
  char expected[96];
  std::snprintf(expected, sizeof expected, "[TMulticastEvent] Unregister not called for subscriber@$%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&forgotten)));
  EXPECT_EQ(messages, (std::vector<std::string>{expected}));
  // Leaving it registered would keep the address of a dead local variable in the manager.
  TMulticastEventManager::Unregister(&forgotten);
}

class CurveView {
 public:
  CurveView() { TMulticastEventManager::Register(this); }
  ~CurveView() { TMulticastEventManager::Unregister(this); }
  void CurvePointsChanged() { ++FCalls; }
  // Stores just the address, so the model type can stay incomplete. For the same reason the test
  // attaches this handler but does not fire it, having no model to pass.
  void ModelChanged(const vrk::model::TModel& model) { FLastModel = &model; }
  int FCalls = 0;
  const vrk::model::TModel* FLastModel = nullptr;
};

TEST(MulticastEventTest, ModelEventTypesWorkWithAForwardDeclaredModel) {
  CurveView view;
  TMulticastEvent<TCurvePointsChangedEvent> curvePoints;
  TMulticastEvent<TModelChangedEvent> modelChanged;
  curvePoints.AddHandler(TCurvePointsChangedEvent::Bind<&CurveView::CurvePointsChanged>(&view));
  modelChanged.AddHandler(TModelChangedEvent::Bind<&CurveView::ModelChanged>(&view));
  curvePoints.Notify()();
  curvePoints.Notify()();
  EXPECT_EQ(view.FCalls, 2);
  EXPECT_TRUE(modelChanged.HasHandler(TModelChangedEvent::Bind<&CurveView::ModelChanged>(&view)));
}

}  // namespace
}  // namespace vrk::runtime

namespace vrk::runtime {
namespace {

// An object whose first member is an event shares its address with it.
class ObjectWithEvent {
 public:
  // Runs when Changed is already constructed, and the destructor body runs before Changed is
  // destroyed. Object and event are thus registered under one address at the same time, and
  // neither may be taken for a duplicate of the other.
  ObjectWithEvent() { TMulticastEventManager::Register(this); }
  ~ObjectWithEvent() { TMulticastEventManager::Unregister(this); }
  void OnStep(int step) { FLast = step; }
  TStepMulticast Changed;
  int FLast = 0;
};

TEST(MulticastEventTest, AnObjectHoldingAnEventAsFirstMemberCanSubscribe) {
  ObjectWithEvent object;
  // Without equal addresses the rest of the test would prove nothing about sharing one.
  ASSERT_EQ(static_cast<void*>(&object), static_cast<void*>(&object.Changed));
  object.Changed.AddHandler(TStepEvent::Bind<&ObjectWithEvent::OnStep>(&object));
  object.Changed.Notify()(12);
  EXPECT_EQ(object.FLast, 12);
}

}  // namespace
}  // namespace vrk::runtime
