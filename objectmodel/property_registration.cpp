/*
 * Forwards start-up and shut-down to the blob, access-strategy and table code; the table step has
 * no start-up counterpart here and runs last.
 */
#include "objectmodel/property_registration.h"

#include "objectmodel/access_strategy.h"
#include "objectmodel/blob_property.h"
#include "objectmodel/table_property.h"

namespace vrk::objectmodel {

void RegisterIntrinsicPropertyKinds() {
  RegisterBlobPropertyKinds();
  RegisterAccessStrategies();
}

void UnregisterIntrinsicPropertyKinds() {
  UnregisterAccessStrategies();
  UnregisterBlobPropertyKinds();
  UnregisterTablePropertyKind();
}

}  // namespace vrk::objectmodel
