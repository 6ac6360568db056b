#pragma once
// The standard properties of every observable object, declared by
// TVrkObservableObject before any subclass adds its own, in this order:
//   1. "Name"         the object's name             [not published]   caption "Name"
//   2. "TypeName"     the class's type name, derived, read-only      [read-only, not published]
//   3. "Comments"     large text                     [not published]   caption "Comments"
//   4. "UserFeatures" the object's user-feature list, derived, read-only [read-only, not published]
// and the "Parent" of parentable objects (read-only, not published; refers
// to an observable object). The keys give typed access, e.g.
// object->Get(standard_properties::Comments).

#include "objectmodel/feature_properties.h"
#include "objectmodel/property_keys.h"

namespace vrk::objectmodel::standard_properties {

inline const TProperty<TIPName> Name{"Name", {.caption = "Name", .notPublished = true}};
extern const TDerivedTextProperty TypeName;
inline const TProperty<TIPLargeText> Comments{"Comments", {.caption = "Comments", .notPublished = true}};
inline const TProperty<TIPVrkObservableUserFeaturesList> UserFeatures{"UserFeatures",
                                                                      {.readOnly = true, .notPublished = true}};
extern const TProperty<TIPParent> Parent;

}  // namespace vrk::objectmodel::standard_properties
