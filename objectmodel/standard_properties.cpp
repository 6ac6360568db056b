/*
 * Defines the two standard keys that the header only declares, and adds the standard keys to the
 * property lists of the two base object classes, each method adding only those of its own class.
 */
#include "objectmodel/standard_properties.h"

#include "objectmodel/user_feature.h"

namespace vrk::objectmodel {

namespace standard_properties {

const TDerivedTextProperty TypeName{
    "TypeName", {.readOnly = true, .notPublished = true}, [](const TVrkIntrinsicProperty& property) {
      // A property without an owner reads as an empty type name.
      return property.Owner() != nullptr ? property.Owner()->GetObjectTypeName() : std::string();
    }};
const TProperty<TIPParent> Parent{
    "Parent", {.readOnly = true, .notPublished = true, .objectClass = &TVrkObservableObject::StaticClass}};

}  // namespace standard_properties

void TVrkObservableObject::DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list) {
  namespace sp = standard_properties;
  detail::AddKeys(list, sp::Name, sp::TypeName, sp::Comments, sp::UserFeatures);
}

void TVrkParentableObject::DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list) {
  standard_properties::Parent.AddTo(list);
}

}  // namespace vrk::objectmodel
