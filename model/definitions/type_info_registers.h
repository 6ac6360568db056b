#pragma once
// TypeInfoRegisters, the part the scripting layer keeps about enumeration
// types: per enumeration type name (for example "TCalculationType") the list
// of its display texts, one per value in ordinal order, and the typed
// enumeration property class that represents values of that type in
// scripts. Both are registered once, when the unit owning the type starts
// (TIPEnumerationFromProperty<T>::RegisterNames), and only read afterwards.
//
// Keys are compared with case. The registry owns its lists; the classes are
// the object model's class descriptors, which live for the whole process.
// Registration is not locked: it runs on the main thread during start-up,
// lookups may then run on any thread.

#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/class_descriptor.h"

namespace vrk::model {

class TypeInfoRegisters {
 public:
  // Stores the display texts of an enumeration type. Raises EDuplicateKey
  // when the type already has texts; the registry is then unchanged.
  static void AddEnumerationNames(std::string_view typeName, std::vector<std::string> names);
  // The display texts of the type; raises EKeyNotFound for an unregistered
  // type. The reference stays valid until Clear.
  static const std::vector<std::string>& GetEnumerationNames(std::string_view typeName);
  static bool HasEnumerationNames(std::string_view typeName);

  // Stores the typed enumeration property class of an enumeration type.
  // Raises EDuplicateKey when the type already has one.
  static void AddEnumerationPropertyClass(std::string_view typeName,
                                          const objectmodel::TClassDescriptor& propertyClass);
  // Raises EKeyNotFound for an unregistered type.
  static const objectmodel::TClassDescriptor& GetEnumerationPropertyClass(std::string_view typeName);

  // Forgets every registration (the unit's finalise step).
  static void Clear();
};

}  // namespace vrk::model
