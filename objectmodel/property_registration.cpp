#include "objectmodel/property_registration.h"

#include "objectmodel/access_strategy.h"
#include "objectmodel/blob_property.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"

namespace vrk::objectmodel {

void RegisterIntrinsicPropertyKinds() {
  RegisterPropertyKinds();
  RegisterEnumerationKinds();
  RegisterObjectPropertyKind();
  RegisterTablePropertyKind();
  RegisterDerivedPropertyKinds();
  RegisterBlobPropertyKinds();
  RegisterAccessStrategies();
}

void UnregisterIntrinsicPropertyKinds() {
  UnregisterAccessStrategies();
  UnregisterBlobPropertyKinds();
  UnregisterDerivedPropertyKinds();
  UnregisterTablePropertyKind();
  UnregisterObjectPropertyKind();
  UnregisterEnumerationKinds();
  UnregisterPropertyKinds();
}

}  // namespace vrk::objectmodel
