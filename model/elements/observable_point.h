#pragma once
// TVrkObservablePoint: a point in space as an observable model object, with
// the number properties "x", "y" and "z", so that lists of points can be
// stored, edited, undone and addressed by commands like any other object.
//
// RegisterObservablePoint (run by the model library's unit) declares the
// properties and registers the class under its type name; objects made
// before it still get their properties, because the constructor declares
// them when nobody has.

#include "geometry/point.h"
#include "objectmodel/observable_object.h"

namespace vrk::model {

class TVrkObservablePoint : public objectmodel::TVrkObservableObject {
  VRK_DECLARE_CLASS(TVrkObservablePoint)
 public:
  explicit TVrkObservablePoint(objectmodel::TVrkObjectManager* objectManager);

  // (x, y, z) from the three properties.
  geometry::TVrkPointRec Value() const;
  // Sets x, y and z in this order inside one undo snapshot, so that one undo
  // restores all three; the snapshot is closed also when a setter raises.
  void SetValue(const geometry::TVrkPointRec& value);
};

// Declares the properties (once) and registers the class in the object
// class registry (once; unregistered by UnregisterObservablePoint).
void RegisterObservablePoint();
void UnregisterObservablePoint();

}  // namespace vrk::model
