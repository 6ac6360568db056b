/*
 * Both derived values are read from the owner at each call; dynamic_cast turns a null or
 * non-parentable owner into nil without a separate check.
 */
#include "objectmodel/feature_properties.h"

#include "objectmodel/user_feature.h"

namespace vrk::objectmodel {

TVrkObject* TIPParent::GetValue() const {
  const auto* parentable = dynamic_cast<const TVrkParentableObject*>(Owner());
  return parentable != nullptr ? parentable->GetParent() : nullptr;
}

TVrkObject* TIPVrkObservableUserFeaturesList::GetValue() const {
  return Owner() != nullptr ? Owner()->GetUserFeatureList() : nullptr;
}

}  // namespace vrk::objectmodel
