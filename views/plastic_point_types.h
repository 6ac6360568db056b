#pragma once
// The scripting object "PlasticPointTypes": read-only integer properties
// that name the status codes of the plastic-point kinds, so that commands
// can filter plastic points by name (its property "Cap" reads 3). Codes 7 to
// 10 have no name. The opened project creates one and puts it among its
// interpreter objects.

#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"

namespace vrk::views {

class TPlasticPointTypes : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TPlasticPointTypes)
 public:
  explicit TPlasticPointTypes(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  using TCode = objectmodel::TIntegerProperty<>;
  static inline const TCode StressPoint{"StressPoint", {.readOnly = true}};
  static inline const TCode Failure{"Failure", {.readOnly = true}};
  static inline const TCode TensionCutOff{"TensionCutOff", {.readOnly = true}};
  static inline const TCode Cap{"Cap", {.readOnly = true}};
  static inline const TCode CapHardening{"CapHardening", {.readOnly = true}};
  static inline const TCode Hardening{"Hardening", {.readOnly = true}};
  static inline const TCode Liquefaction{"Liquefaction", {.readOnly = true}};
  static inline const TCode InaccurateFailure{"InaccurateFailure", {.readOnly = true}};
  static inline const TCode InaccurateTensionCutOff{"InaccurateTensionCutOff", {.readOnly = true}};
  static inline const TCode InaccurateCap{"InaccurateCap", {.readOnly = true}};
  static inline const TCode InaccurateCapHardening{"InaccurateCapHardening", {.readOnly = true}};
  static inline const TCode InaccurateHardening{"InaccurateHardening", {.readOnly = true}};
  static inline const TCode FailureDirection1{"FailureDirection1", {.readOnly = true}};
  static inline const TCode FailureDirection2{"FailureDirection2", {.readOnly = true}};
  static inline const TCode FailureDirectionBoth{"FailureDirectionBoth", {.readOnly = true}};
  VRK_PROPERTIES(StressPoint, Failure, TensionCutOff, Cap, CapHardening, Hardening, Liquefaction, InaccurateFailure,
                 InaccurateTensionCutOff, InaccurateCap, InaccurateCapHardening, InaccurateHardening, FailureDirection1,
                 FailureDirection2, FailureDirectionBoth)

 protected:
  // Gives each property its code.
  void InitializeNewObject() override;
};

}  // namespace vrk::views
