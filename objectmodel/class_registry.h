#pragma once
// Class registries by type name.
//
// TTypeNameToClassRegistry maps lower-cased type names to class descriptors.
// TVrkObjectClassRegistry() is the process-wide instance for TVrkObject
// classes (files and commands name objects by type name); units register
// their classes in their initialise step. TVrkClassTypeNameCompatibility
// maps old type names to current ones so that files written under an old
// name still load (one mapping step). Registration happens at start-up;
// lookups may then come from any thread without locks.

#include <functional>
#include <map>
#include <string>

#include "objectmodel/class_descriptor.h"

namespace vrk::objectmodel {

class TTypeNameToClassRegistry {
 public:
  // "typeNameOf" gives the name a class is registered under; "isValidName"
  // decides whether a name may be registered; "currentNameOf" maps an
  // unknown name to a current one (false when none).
  struct TPolicy {
    std::function<std::string(const TClassDescriptor&)> typeNameOf;
    std::function<bool(const std::string&)> isValidName;
    std::function<bool(const std::string&, std::string&)> currentNameOf;
  };
  explicit TTypeNameToClassRegistry(TPolicy policy) : FPolicy(std::move(policy)) {}

  // Raises "Invalid registration name \"%s\"" or "Cannot register two
  // classes by the name %s.".
  void RegisterClass(const TClassDescriptor& aClass);
  void UnregisterClass(const TClassDescriptor& aClass);
  // Case-insensitive; one compatibility mapping step; nil when unknown.
  const TClassDescriptor* GetClassByTypeName(const std::string& typeName) const;
  // The lower-cased key at that position of the key order.
  std::string GetClassTypeNameByIndex(int index) const;
  int Count() const { return static_cast<int>(FClasses.size()); }
  // Every registered class that is "ancestor" or derives from it (nil: all),
  // in key order.
  void EnumClasses(const TClassDescriptor* ancestor,
                   const std::function<void(const TClassDescriptor&)>& callback) const;
  void Clear() { FClasses.clear(); }

 private:
  TPolicy FPolicy;
  std::map<std::string, const TClassDescriptor*> FClasses;
};

// The registry of TVrkObject classes (type name: GetObjectTypeName; valid
// names: IsValidObjectName; compatibility: TVrkClassTypeNameCompatibility).
TTypeNameToClassRegistry& TVrkObjectClassRegistry();

// Old type name -> current type name, case-insensitive.
class TVrkClassTypeNameCompatibilityRegistry {
 public:
  // Raises EVrkException when the legacy name is registered already.
  static void RegisterCompatibility(const std::string& legacyClassTypeName, const std::string& currentClassTypeName);
  static bool GetCompatibleClassTypeName(const std::string& legacyClassTypeName, std::string& currentClassTypeName);
  static void Clear();
};

}  // namespace vrk::objectmodel
