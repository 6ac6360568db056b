#pragma once
// TChangeNotifier<T>: one value and a multicast event raised when it
// changes. Writing a value equal to the held one does nothing; a new value
// is stored first and then the event is raised once with it, so a handler
// that reads Value() sees the new value. Handlers are called in the order
// they were attached, with the rules of TMulticastEvent (their objects must
// be registered with TMulticastEventManager first).
//
// The display managers of structural forces in cross sections hold one for
// the chosen result quantity, so that the views and tables showing those
// forces can follow it. Main thread only, like every event.

#include <utility>

#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::runtime {

template <typename T>
class TChangeNotifier {
 public:
  using TValueChangedProc = TMethod<T>;
  using TEvent = TMulticastEvent<TValueChangedProc>;

  explicit TChangeNotifier(T initialValue) : FValue(std::move(initialValue)) {}
  TChangeNotifier(const TChangeNotifier&) = delete;
  TChangeNotifier& operator=(const TChangeNotifier&) = delete;

  const T& Value() const { return FValue; }
  void SetValue(T value) {
    if (value == FValue) return;
    FValue = std::move(value);
    FEvent.Notify()(FValue);
  }

  // AddHandler, RemoveHandler and HasHandler of the value-changed event.
  TEvent& OnValueChanged() { return FEvent; }

 private:
  T FValue;
  TEvent FEvent;
};

}  // namespace vrk::runtime
