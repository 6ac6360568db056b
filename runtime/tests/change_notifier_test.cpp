/*
 * Checks that a change notifier raises its event only for a real change, after storing the value,
 * and that it accepts handlers only of registered objects. A watcher registers itself, records
 * each event and reads the notifier back while the event runs.
 */
#include "runtime/change_notifier.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vrk::runtime {
namespace {

// A 16-bit quantity code, as the contour types are.
using TQuantity = std::uint16_t;

// Registered for exactly its own lifetime. The notifier must outlive it, as Changed reads it
// through a reference.
class QuantityWatcher {
 public:
  explicit QuantityWatcher(TChangeNotifier<TQuantity>& notifier) : FNotifier(notifier) {
    TMulticastEventManager::Register(this);
  }
  ~QuantityWatcher() { TMulticastEventManager::Unregister(this); }
  // Keeps the passed value beside the held one, so a test can tell whether the store came before
  // the event.
  void Changed(TQuantity value) { Seen.push_back({value, FNotifier.Value()}); }
  TMethod<TQuantity> Handler() { return TMethod<TQuantity>::Bind<&QuantityWatcher::Changed>(this); }

  struct TCall {
    TQuantity Passed;
    TQuantity Held;
  };
  std::vector<TCall> Seen;

 private:
  TChangeNotifier<TQuantity>& FNotifier;
};

TEST(ChangeNotifierTest, RaisesOncePerChangeWithTheNewValueAlreadyHeld) {
  TChangeNotifier<TQuantity> notifier(3);
  QuantityWatcher first(notifier);
  QuantityWatcher second(notifier);
  notifier.OnValueChanged().AddHandler(first.Handler());
  notifier.OnValueChanged().AddHandler(second.Handler());
  EXPECT_TRUE(notifier.OnValueChanged().HasHandler(first.Handler()));

  notifier.SetValue(3);  // the held value: nothing
  notifier.SetValue(7);
  notifier.SetValue(7);  // the same value twice: one event
  ASSERT_EQ(first.Seen.size(), 1u);
  EXPECT_EQ(first.Seen[0].Passed, 7);
  EXPECT_EQ(first.Seen[0].Held, 7);  // stored before the event
  ASSERT_EQ(second.Seen.size(), 1u);

  // Handler() builds a new TMethod at each call, so removal has to match equal handlers, not the
  // same instance.
  notifier.OnValueChanged().RemoveHandler(first.Handler());
  EXPECT_FALSE(notifier.OnValueChanged().HasHandler(first.Handler()));
  notifier.SetValue(9);
  EXPECT_EQ(first.Seen.size(), 1u);
  EXPECT_EQ(second.Seen.size(), 2u);
  EXPECT_EQ(notifier.Value(), 9);
}

TEST(ChangeNotifierTest, AnUnregisteredHandlerIsRefused) {
  TChangeNotifier<TQuantity> notifier(0);
  // Its address was never given to TMulticastEventManager::Register.
  int stranger = 0;
  EXPECT_THROW(notifier.OnValueChanged().AddHandler(TMethod<TQuantity>(&stranger, [](void*, TQuantity) {})),
               ESubscriberNotRegisteredException);
}

}  // namespace
}  // namespace vrk::runtime
