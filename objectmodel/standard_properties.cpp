#include "objectmodel/standard_properties.h"

#include "objectmodel/derived_property.h"
#include "objectmodel/feature_properties.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/user_feature.h"

namespace vrk::objectmodel {

namespace {
using K = TVrkIntrinsicPropertyKind;
}  // namespace

void RegisterStandardPropertyDeclarations() {
  TVrkObservableObject::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList& list) {
    list.Add("Name", TIPName::StaticClass(), {K::ipkNotPublished}, "Name");
    AddDerivedExternalText(
        list, "TypeName", {K::ipkReadOnly, K::ipkNotPublished},
        [](const TVrkIntrinsicProperty& property) {
          return property.Owner() != nullptr ? property.Owner()->GetObjectTypeName() : std::string();
        },
        nullptr, std::string());
    list.Add("Comments", TIPLargeText::StaticClass(), {K::ipkNotPublished}, "Comments");
    list.Add("UserFeatures", TIPVrkObservableUserFeaturesList::StaticClass(), {K::ipkReadOnly, K::ipkNotPublished},
             std::string());
  });
  TVrkParentableObject::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList& list) {
    list.Add("Parent", TIPParent::StaticClass(), &TVrkObservableObject::StaticClass(),
             {K::ipkReadOnly, K::ipkNotPublished}, std::string());
  });
}

}  // namespace vrk::objectmodel
