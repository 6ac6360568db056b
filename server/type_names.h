#pragma once
// TServerTypeNameRegistry: the "type" of every object the scripting server
// describes. Intrinsic properties have fixed names by kind ("Boolean",
// "Integer" (colours too), "Number", "Text", "Object") or names built from
// the property's own name ("enum.<Name>", "staged.<Name>"); other objects
// take a getter registered for their exact class, else the type name their
// class declares for commands and files.
//
// Registration at unit start; lookups from any thread.

#include <functional>
#include <string>

#include "objectmodel/class_descriptor.h"

namespace vrk::objectmodel {
class TVrkObject;
}

namespace vrk::server {

using TTypeNameGetter = std::function<std::string(const objectmodel::TVrkObject& object)>;

class TServerTypeNameRegistry {
 public:
  // For the exact class (not its descendants); a class registered twice
  // raises EServerError naming it.
  static void RegisterBasicTypeNameGetter(const objectmodel::TClassDescriptor& aClass, TTypeNameGetter getter);
  static void UnregisterBasicTypeNameGetter(const objectmodel::TClassDescriptor& aClass);
  static std::string GetServerTypeName(const objectmodel::TVrkObject& object);
};

}  // namespace vrk::server
