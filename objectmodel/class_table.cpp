#include "objectmodel/class_table.h"

#include "objectmodel/class_registry.h"
#include "objectmodel/intrinsic_property.h"

namespace vrk::objectmodel {

namespace {
bool IsDeclarationClass(const TClassDescriptor& aClass) {
  return aClass.InheritsFrom(&TVrkIntrinsicPropertyDeclaration::StaticClass());
}
}  // namespace

void RegisterClassTable(std::span<const TClassTableEntry> table) {
  for (TClassTableEntry entry : table) {
    const TClassDescriptor& aClass = entry();
    if (IsDeclarationClass(aClass)) {
      TVrkIntrinsicPropertyDeclarationClassRegistry::RegisterClass(aClass);
    } else {
      TVrkObjectClassRegistry().RegisterClass(aClass);
    }
  }
}

void UnregisterClassTable(std::span<const TClassTableEntry> table) {
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    const TClassDescriptor& aClass = (*it)();
    if (IsDeclarationClass(aClass)) {
      TVrkIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(aClass);
    } else {
      TVrkObjectClassRegistry().UnregisterClass(aClass);
    }
  }
}

}  // namespace vrk::objectmodel
