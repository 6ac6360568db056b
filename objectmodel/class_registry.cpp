#include "objectmodel/class_registry.h"

#include <iterator>

#include "objectmodel/errors.h"
#include "objectmodel/names.h"
#include "runtime/errors.h"

namespace vrk::objectmodel {

void TTypeNameToClassRegistry::RegisterClass(const TClassDescriptor& aClass) {
  const std::string name = FPolicy.typeNameOf(aClass);
  if (FPolicy.isValidName && !FPolicy.isValidName(name)) {
    throw EVrkException(VrkFormat("Invalid registration name \"%s\"", name.c_str()));
  }
  const std::string key = AsciiLowerCase(name);
  if (FClasses.count(key) != 0)
    throw EVrkException(VrkFormat("Cannot register two classes by the name %s.", name.c_str()));
  FClasses.emplace(key, &aClass);
}

void TTypeNameToClassRegistry::UnregisterClass(const TClassDescriptor& aClass) {
  FClasses.erase(AsciiLowerCase(FPolicy.typeNameOf(aClass)));
}

const TClassDescriptor* TTypeNameToClassRegistry::GetClassByTypeName(const std::string& typeName) const {
  auto it = FClasses.find(AsciiLowerCase(typeName));
  if (it != FClasses.end()) return it->second;
  std::string current;
  if (FPolicy.currentNameOf && FPolicy.currentNameOf(typeName, current)) {
    it = FClasses.find(AsciiLowerCase(current));
    if (it != FClasses.end()) return it->second;
  }
  return nullptr;
}

std::string TTypeNameToClassRegistry::GetClassTypeNameByIndex(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds(VrkFormat("List index out of bounds (%d)", index));
  auto it = FClasses.begin();
  std::advance(it, index);
  return it->first;
}

void TTypeNameToClassRegistry::EnumClasses(const TClassDescriptor* ancestor,
                                           const std::function<void(const TClassDescriptor&)>& callback) const {
  for (const auto& entry : FClasses) {
    if (entry.second->InheritanceDistance(ancestor) >= 0) callback(*entry.second);
  }
}

TTypeNameToClassRegistry& TVrkObjectClassRegistry() {
  static TTypeNameToClassRegistry registry(TTypeNameToClassRegistry::TPolicy{
      [](const TClassDescriptor& aClass) { return aClass.TypeName(); },
      [](const std::string& name) { return IsValidObjectName(name); },
      [](const std::string& name, std::string& current) {
        return TVrkClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName(name, current);
      }});
  return registry;
}

namespace {
std::map<std::string, std::string>& Compatibility() {
  static std::map<std::string, std::string> pairs;
  return pairs;
}
}  // namespace

void TVrkClassTypeNameCompatibilityRegistry::RegisterCompatibility(const std::string& legacyClassTypeName,
                                                                   const std::string& currentClassTypeName) {
  if (!Compatibility().emplace(AsciiLowerCase(legacyClassTypeName), currentClassTypeName).second) {
    throw EVrkException(VrkFormat("The legacy type name %s is registered already", legacyClassTypeName.c_str()));
  }
}

bool TVrkClassTypeNameCompatibilityRegistry::GetCompatibleClassTypeName(const std::string& legacyClassTypeName,
                                                                        std::string& currentClassTypeName) {
  auto it = Compatibility().find(AsciiLowerCase(legacyClassTypeName));
  if (it == Compatibility().end()) {
    currentClassTypeName.clear();
    return false;
  }
  currentClassTypeName = it->second;
  return true;
}

void TVrkClassTypeNameCompatibilityRegistry::Clear() { Compatibility().clear(); }

}  // namespace vrk::objectmodel
