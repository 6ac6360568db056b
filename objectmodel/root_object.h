#pragma once
// TRootObject: the common polymorphic root of the object model's classes
// that take part in notifications (TVrkObject, TObservable, TObserver).
// Notification senders are passed as TRootObject*, so a handler can test the
// sender's class with dynamic_cast.

namespace vrk::objectmodel {

class TRootObject {
 public:
  virtual ~TRootObject() = default;
};

}  // namespace vrk::objectmodel
