/*
 * Gives tests typed access to the host's properties: a key such as TKindsHost::Secret is passed to
 * Property(), and the result offers SetValue and Value. The keys are static and shared by all
 * hosts, while the values belong to the single object.
 */
#pragma once
// An observable class carrying one property of each plain kind, for the
// property-kind tests.

#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/property_kinds.h"

namespace vrk::objectmodel::kinds_testing {

class TKindsHost : public TVrkObservableObject {
  VRK_CLASS(TKindsHost)
 public:
  explicit TKindsHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const TProperty<TIPBoolean> Flag{"Flag"};
  static inline const TIntegerProperty<> Count{"Count"};  // limits 0 and 0: none
  static inline const TIntegerProperty<> Limited{"Limited", {.min = 5, .max = 10}};
  // No number is at least 10 and at most 5, so this pair stands for contradictory limits, next to
  // the valid 5 to 10 of Limited.
  static inline const TIntegerProperty<> Swapped{"Swapped", {.min = 10, .max = 5}};  // not applied
  static inline const TNumberProperty<> Ratio{"Ratio", {.digits = 2}};
  static inline const TNumberProperty<> Precise{"Precise", {.digits = 8}};
  static inline const TNumberProperty<> Bounded{"Bounded", {.min = 1.5, .max = 3.0}};
  static inline const TProperty<TIPText> Label{"Label"};
  static inline const TProperty<TIPFreeText> Notes{"Notes"};
  static inline const TProperty<TIPPassword> Secret{"Secret"};
  static inline const TProperty<TIPColor> Tint{"Tint"};
  static inline const TProperty<TIPName> Title{"Title"};  // the owner's name
  // Repeats the twelve keys above in the same order.
  VRK_PROPERTIES(Flag, Count, Limited, Swapped, Ratio, Precise, Bounded, Label, Notes, Secret, Tint, Title)
};

}  // namespace vrk::objectmodel::kinds_testing
