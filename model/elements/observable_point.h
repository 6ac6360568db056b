#pragma once
// TVrkObservablePoint: a point in space as an observable model object, with
// the number properties "x", "y" and "z", so that lists of points can be
// stored, edited, undone and addressed by commands like any other object.
// The model library's unit registers the class under its type name.

#include "geometry/point.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"

namespace vrk::model {

class TVrkObservablePoint : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TVrkObservablePoint)
 public:
  explicit TVrkObservablePoint(objectmodel::TVrkObjectManager* objectManager) : TVrkObservableObject(objectManager) {}

  static inline const objectmodel::TNumberProperty<> X{"x"};
  static inline const objectmodel::TNumberProperty<> Y{"y"};
  static inline const objectmodel::TNumberProperty<> Z{"z"};
  VRK_PROPERTIES(X, Y, Z)

  // (x, y, z) from the three properties.
  geometry::TVrkPointRec Value() const;
  // Sets x, y and z in this order inside one undo snapshot, so that one undo
  // restores all three; the snapshot is closed also when a setter raises.
  void SetValue(const geometry::TVrkPointRec& value);
};

}  // namespace vrk::model
