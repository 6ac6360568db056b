#pragma once
// The change events of the entity model of an opened project. The model
// creates a TMulticastEvent of each type, attaches handlers and fires it;
// the model class itself lives in a later library, hence the forward
// declaration.

#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::model {
class TModel;
}  // namespace vrk::model

namespace vrk::runtime {

// The model changed; the argument is the entity model of the opened project.
using TModelChangedEvent = TMethod<const vrk::model::TModel&>;
// The curve points of the model changed.
using TCurvePointsChangedEvent = TMethod<>;

}  // namespace vrk::runtime
