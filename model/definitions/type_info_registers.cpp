/*
 * Keeps two independent process-wide maps keyed by enumeration type name, one to display texts and
 * one to property classes. Adding raises on a key that is already there, getting raises on a
 * missing one, and both errors build their text through WithName. A type may be in one map and not
 * in the other; HasEnumerationNames answers for the texts only.
 */
#include "model/definitions/type_info_registers.h"

#include <map>
#include <utility>

#include "model/definitions/enumeration_errors.h"
#include "runtime/translation.h"

namespace vrk::model {

namespace {

struct TRegistry {
  // std::less<> lets find take a string_view directly, without a temporary std::string per lookup.
  std::map<std::string, std::vector<std::string>, std::less<>> Names;
  std::map<std::string, const objectmodel::TClassDescriptor*, std::less<>> PropertyClasses;
};

// The maps are created on the first call, so code that registers during static initialisation
// finds them constructed whatever the order of the units.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// The name goes in after translation, so the text to translate stays constant. Only the first %s
// is replaced; a translation without one is returned without the name.
std::string WithName(const char* text, std::string_view typeName) {
  std::string message = runtime::TranslateUiText(text);
  const auto at = message.find("%s");
  if (at != std::string::npos) message.replace(at, 2, typeName);
  return message;
}

[[noreturn]] void RaiseDuplicate(std::string_view typeName) {
  throw EDuplicateKey(WithName("Enumeration type %s is already registered.", typeName));
}

[[noreturn]] void RaiseNotFound(std::string_view typeName) {
  throw EKeyNotFound(WithName("Enumeration type %s is not registered.", typeName));
}

}  // namespace

void TypeInfoRegisters::AddEnumerationNames(std::string_view typeName, std::vector<std::string> names) {
  auto& map = Registry().Names;
  // Checked explicitly because emplace would silently keep the old entry for a duplicate key.
  if (map.find(typeName) != map.end()) RaiseDuplicate(typeName);
  map.emplace(std::string(typeName), std::move(names));
}

const std::vector<std::string>& TypeInfoRegisters::GetEnumerationNames(std::string_view typeName) {
  const auto& map = Registry().Names;
  const auto it = map.find(typeName);
  if (it == map.end()) RaiseNotFound(typeName);
  // Map nodes do not move on insertion, so registering further types leaves this reference valid.
  return it->second;
}

bool TypeInfoRegisters::HasEnumerationNames(std::string_view typeName) {
  const auto& map = Registry().Names;
  return map.find(typeName) != map.end();
}

void TypeInfoRegisters::AddEnumerationPropertyClass(std::string_view typeName,
                                                    const objectmodel::TClassDescriptor& propertyClass) {
  auto& map = Registry().PropertyClasses;
  if (map.find(typeName) != map.end()) RaiseDuplicate(typeName);
  // Only the address is stored, so the descriptor must outlive its registration.
  map.emplace(std::string(typeName), &propertyClass);
}

const objectmodel::TClassDescriptor& TypeInfoRegisters::GetEnumerationPropertyClass(std::string_view typeName) {
  const auto& map = Registry().PropertyClasses;
  const auto it = map.find(typeName);
  if (it == map.end()) RaiseNotFound(typeName);
  return *it->second;
}

void TypeInfoRegisters::Clear() {
  Registry().Names.clear();
  Registry().PropertyClasses.clear();
}

}  // namespace vrk::model
