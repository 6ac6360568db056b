#pragma once
// Registration of the display names of data-model enumerations, as the data
// model hands them over when it fills its name tables.

#include <string>
#include <string_view>
#include <vector>

namespace vrk::model {

// Registers names[0] to names[lastIndex] as the display names of the
// enumeration type "typeName" in TypeInfoRegisters; for "TCalculationType"
// together with its typed enumeration property class,
// TIPEnumerationFromProperty<TCalculationType>. Raises EDuplicateKey when the type is registered already and
// EEnumerationRegistryError when lastIndex is outside the names.
void RegisterDataModelEnumerationNames(std::string_view typeName, const std::vector<std::string>& names, int lastIndex);

}  // namespace vrk::model
