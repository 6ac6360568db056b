#pragma once
// Object-to-list converters: which objects the scripting layers may treat as
// a list of objects ("listable"), and how to list them. A converter serves a
// class and its descendants; the registry picks the converter with the best
// match score for an object's class (class_associations.h: the nearest
// served ancestor wins, the earlier registration on a tie). The object
// model registers the converter of TVrkObjectList, so every object list is
// listable; other libraries add theirs in their unit starts.
//
// Threads: registration while units start and end; lookups from any
// thread (the registry caches under its lock). Listing reads the object and
// runs on the thread that owns it.

#include <memory>
#include <vector>

#include "objectmodel/class_associations.h"
#include "objectmodel/vrk_object.h"

namespace vrk::objectmodel {

class TObjectToListConverter : public TAssociation {
 public:
  // Serves "servedClass" and every class derived from it.
  explicit TObjectToListConverter(const TClassDescriptor& servedClass) : FServedClass(&servedClass) {}
  int GetSupportLevel(const TClassDescriptor* aClass) const override {
    return InheritanceDistance(aClass, FServedClass);
  }
  const TClassDescriptor& ServedClass() const { return *FServedClass; }
  // The items of "object", in order; nil entries are left out. "object" is
  // of the served class.
  virtual std::vector<TVrkObject*> ToList(const TVrkObject& object) const = 0;

 private:
  const TClassDescriptor* FServedClass;
};

class TObjectToListConverters {
 public:
  // The converter for the object's class, nil when it is not listable (nil
  // for a nil object).
  static const TObjectToListConverter* GetConverterFor(const TVrkObject* object);
  static bool IsListable(const TVrkObject* object) { return GetConverterFor(object) != nullptr; }
  // Takes ownership; answers the registered converter (to unregister it).
  static const TObjectToListConverter* Register(std::unique_ptr<TObjectToListConverter> converter);
  static void Unregister(const TObjectToListConverter* converter);

  // Unit steps: the converter of TVrkObjectList; and its removal.
  static void RegisterStandardConverters();
  static void UnregisterStandardConverters();
};

}  // namespace vrk::objectmodel
