/*
 * Reads and writes three coordinate properties as one point, grouping the writes into a single
 * undo step whose text names the object.
 */
#include "model/elements/observable_point.h"

namespace vrk::model {

geometry::TVrkPointRec TVrkObservablePoint::Value() const { return {Get(X), Get(Y), Get(Z)}; }

void TVrkObservablePoint::SetValue(const geometry::TVrkPointRec& value) {
  objectmodel::InUndoSnapshot(*this, "Set " + GetName() + " to " + value.AsString(), [&] {
    Set(X, value.X);
    Set(Y, value.Y);
    Set(Z, value.Z);
  });
}

}  // namespace vrk::model
