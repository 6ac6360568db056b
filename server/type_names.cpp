/*
 * Works out an object's server type name by trying sources in a fixed order: the kinds of
 * intrinsic property, then a getter registered for the object's class, then the name the object
 * itself reports. The getters sit in one process-wide map, guarded by a mutex.
 */
#include "server/type_names.h"

#include <map>
#include <mutex>

#include "objectmodel/enum_property.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "server/server_errors.h"

namespace vrk::server {

namespace {

struct TTypeNameGetters {
  std::mutex Lock;
  std::map<const objectmodel::TClassDescriptor*, TTypeNameGetter> Getters;
};

// Built on the first call, so a unit that registers during its static initialization finds the map
// ready.
TTypeNameGetters& Getters() {
  static TTypeNameGetters getters;
  return getters;
}

}  // namespace

void TServerTypeNameRegistry::RegisterBasicTypeNameGetter(const objectmodel::TClassDescriptor& aClass,
                                                          TTypeNameGetter getter) {
  TTypeNameGetters& getters = Getters();
  const std::lock_guard<std::mutex> lock(getters.Lock);
  if (!getters.Getters.emplace(&aClass, std::move(getter)).second)
    throw EServerError("A type name getter is registered for " + aClass.ClassName() + " already");
}

void TServerTypeNameRegistry::UnregisterBasicTypeNameGetter(const objectmodel::TClassDescriptor& aClass) {
  TTypeNameGetters& getters = Getters();
  const std::lock_guard<std::mutex> lock(getters.Lock);
  getters.Getters.erase(&aClass);
}

std::string TServerTypeNameRegistry::GetServerTypeName(const objectmodel::TVrkObject& object) {
  using namespace objectmodel;
  // The property kinds come before the map, so a getter registered for one of them is not reached.
  if (dynamic_cast<const TIPBoolean*>(&object) != nullptr) return TIPBoolean::StaticClass().TypeName();
  if (const auto* enumeration = dynamic_cast<const TIPEnumeration*>(&object)) return "enum." + enumeration->Name();
  if (dynamic_cast<const TIPInteger*>(&object) != nullptr) return TIPInteger::StaticClass().TypeName();
  if (dynamic_cast<const TIPDouble*>(&object) != nullptr) return TIPDouble::StaticClass().TypeName();
  if (dynamic_cast<const TIPText*>(&object) != nullptr) return TIPText::StaticClass().TypeName();
  if (dynamic_cast<const TIPVrkObject*>(&object) != nullptr) return TIPVrkObject::StaticClass().TypeName();
  if (const auto* staged = dynamic_cast<const TIPStaged*>(&object)) return "staged." + staged->Name();
  {
    TTypeNameGetters& getters = Getters();
    const std::lock_guard<std::mutex> lock(getters.Lock);
    // The key is the descriptor's address: a derived class has another descriptor and misses its
    // parent's getter.
    const auto it = getters.Getters.find(&object.ClassType());
    // The getter runs with the lock held, so it must not register or unregister getters itself.
    if (it != getters.Getters.end()) return it->second(object);
  }
  return object.GetObjectTypeName();
}

}  // namespace vrk::server
