#include "objectmodel/property_registration.h"

#include "objectmodel/derived_property.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/graphic.h"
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
  InitRegisteredGraphicClasses();
}

void UnregisterIntrinsicPropertyKinds() {
  FreeRegisteredGraphicClasses();
  UnregisterDerivedPropertyKinds();
  UnregisterTablePropertyKind();
  UnregisterObjectPropertyKind();
  UnregisterEnumerationKinds();
  UnregisterPropertyKinds();
}

}  // namespace vrk::objectmodel
