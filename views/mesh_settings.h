#pragma once
// The scripting face of a plot view's geometry flags ("MeshSettings" of a
// plot): which numbers the view writes on its elements
// (DisplayedElementNumber) and one Boolean property per geometry flag that
// scripts may switch, named after the flag's identifier without a leading
// "gf" and captioned as the flag. Reading and writing go straight to the
// view's flag manager.
//
// The flag manager is borrowed from the view's display manager and must
// outlive this object.

#include <array>
#include <cstdint>

#include "objectmodel/derived_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "reports/flag_manager.h"

namespace vrk::views {

enum TDisplayedElementNumber : std::uint8_t { denNone, denElement, denMaterialSet, denCluster };

class TMeshSettings : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TMeshSettings, .typeName = "MeshSettings")
 public:
  TMeshSettings(objectmodel::TVrkObjectManager* manager, reports::TFlagManager* flagManager)
      : TVrkObservableObject(manager), FFlagManager(flagManager) {}
  explicit TMeshSettings(objectmodel::TVrkObjectManager* manager) : TMeshSettings(manager, nullptr) {}

  reports::TFlagManager* FlagManager() const { return FFlagManager; }

  // Element numbers (flag 20), else material set numbers (26), else
  // cluster numbers (23), else none.
  TDisplayedElementNumber GetDisplayedElementNumber() const;
  // Clears the element, material, cluster, cluster/subcluster and chain
  // numbers (flags 20, 26, 23, 24, 21), then sets the one asked for.
  void SetDisplayedElementNumber(TDisplayedElementNumber value);

  // Flags other properties or views control, and flags without identifier:
  // no property of their own.
  static bool HasFlagProperty(int flag);
  // The flag properties' name: the identifier without a leading "gf".
  static std::string FlagPropertyName(int flag);

  // DisplayedElementNumber, then the flag properties in flag order.
  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 private:
  reports::TFlagManager& Flags() const;
  reports::TFlagManager* FFlagManager;
};

}  // namespace vrk::views
