#include "objectmodel/standard_properties.h"

#include "objectmodel/observable_object.h"

namespace vrk::objectmodel {

void RegisterStandardPropertyDeclarations() {
  TVrkObservableObject::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList&) {});
}

}  // namespace vrk::objectmodel
