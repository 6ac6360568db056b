// The server type names of objects and of every kind of intrinsic property.

#include <gtest/gtest.h>

#include "objectmodel/derived_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/property_kinds.h"
#include "server/server_errors.h"
#include "server/type_names.h"

namespace vrk::server {
namespace {

// Gives GetServerTypeName one property for each of its property branches. The names declared here
// are also the names the test looks up, and for Mode and Stage they become part of the expected
// type name.
class TTypeNamed : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TTypeNamed, .typeName = "TypeNamed")
 public:
  explicit TTypeNamed(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const objectmodel::TProperty<objectmodel::TIPBoolean> Flag{"Flag"};
  static inline const objectmodel::TEnumerationProperty<> Mode{"Mode", {.texts = {"One", "Two"}}};
  static inline const objectmodel::TIntegerProperty<> Count{"Count"};
  // Expected to give "Integer", as Count does: a colour has no type name of its own.
  static inline const objectmodel::TIntegerProperty<objectmodel::TIPColor> Colour{"Colour"};
  static inline const objectmodel::TNumberProperty<> Size{"Size"};
  static inline const objectmodel::TNumberWithUnitProperty Length{"Length"};
  static inline const objectmodel::TProperty<objectmodel::TIPLargeText> Notes{"Notes"};
  static inline const objectmodel::TProperty<objectmodel::TIPVrkObject> Link{"Link"};
  static inline const objectmodel::TProperty<objectmodel::TIPStaged> Stage{"Stage"};
  VRK_PROPERTIES(Flag, Mode, Count, Colour, Size, Length, Notes, Link, Stage)
};

// Inherits the properties but declares its own type name, so the test can tell whether a getter
// registered for the parent class leaks to a descendant.
class TTypeNamedChild : public TTypeNamed {
  VRK_CLASS(TTypeNamedChild, .typeName = "TypeNamedChild")
 public:
  using TTypeNamed::TTypeNamed;
};

TEST(ServerTypeNames, PropertyKindsObjectsAndRegisteredGetters) {
  // Declared before the manager, which holds its address, so that it is destroyed after it.
  objectmodel::TUniqueIDRegister ids;
  objectmodel::TVrkObjectManager manager(&ids);
  auto object = objectmodel::VrkNew<TTypeNamed>(&manager);
  auto child = objectmodel::VrkNew<TTypeNamedChild>(&manager);
  // Name is not declared in TTypeNamed; it comes with the base class and counts as text.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"Flag", "Boolean"}, {"Mode", "enum.Mode"},    {"Count", "Integer"}, {"Colour", "Integer"},
      {"Size", "Number"},  {"Length", "Number"},     {"Notes", "Text"},    {"Name", "Text"},
      {"Link", "Object"},  {"Stage", "staged.Stage"}};
  for (const auto& [property, type] : table) {
    SCOPED_TRACE(property);
    const objectmodel::TVrkIntrinsicProperty* found = object->GetIntrinsicPropertyByName(property);
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(*found), type);
  }
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(*object), "TypeNamed");

  // A getter serves its exact class only.
  TServerTypeNameRegistry::RegisterBasicTypeNameGetter(TTypeNamed::StaticClass(),
                                                       [](const objectmodel::TVrkObject&) { return "Renamed"; });
  // The refused registration must leave the first getter in place, which the "Renamed" check below
  // confirms.
  EXPECT_THROW(TServerTypeNameRegistry::RegisterBasicTypeNameGetter(
                   TTypeNamed::StaticClass(), [](const objectmodel::TVrkObject&) { return "Twice"; }),
               EServerError);
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(*object), "Renamed");
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(*child), "TypeNamedChild");
  // The registry lives as long as the process, so the getter has to go before other tests run.
  // Removing it also shows that the lookup falls back to the declared name.
  TServerTypeNameRegistry::UnregisterBasicTypeNameGetter(TTypeNamed::StaticClass());
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(*object), "TypeNamed");
}

}  // namespace
}  // namespace vrk::server
