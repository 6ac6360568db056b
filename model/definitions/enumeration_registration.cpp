#include "model/definitions/enumeration_registration.h"

#include "model/definitions/enumeration_errors.h"
#include "model/definitions/enumeration_from_property.h"
#include "model/definitions/type_info_registers.h"

namespace vrk::model {

void RegisterDataModelEnumerationNames(std::string_view typeName, const std::vector<std::string>& names,
                                       int lastIndex) {
  if (lastIndex < -1 || lastIndex >= static_cast<int>(names.size()))
    throw EEnumerationRegistryError("Enumeration type " + std::string(typeName) + ": last index " +
                                    std::to_string(lastIndex) + " outside the " + std::to_string(names.size()) +
                                    " names given.");
  // The data model hands over the calculation type; it has a typed property.
  if (typeName == TEnumerationTypeName<TCalculationType>::kValue) {
    TIPEnumerationFromProperty<TCalculationType>::RegisterNames(names, lastIndex);
    return;
  }
  TypeInfoRegisters::AddEnumerationNames(typeName,
                                         std::vector<std::string>(names.begin(), names.begin() + (lastIndex + 1)));
}

}  // namespace vrk::model
