/*
 * Publishes geometry flags as declared properties that keep no values of their own. Each getter
 * and setter finds the TMeshSettings that owns the property and goes through Flags() to the shared
 * flag manager, so a change made there by other code shows at the next read. One enumeration
 * property stands for several number flags that exclude each other; the loop over the flag range
 * declares a Boolean for the flags that HasFlagProperty lets through.
 */
#include "views/mesh_settings.h"

#include <algorithm>
#include <string>

#include "objectmodel/errors.h"
#include "reports/flag_types.h"

namespace vrk::views {

namespace {

constexpr int kElementNumbersFlag = 20;
constexpr int kChainNumbersFlag = 21;
constexpr int kClusterNumbersFlag = 23;
constexpr int kClusterSubClusterNumbersFlag = 24;
constexpr int kMaterialNumbersFlag = 26;

// Switched by other properties of the plot or by the views themselves.
constexpr std::array<int, 21> kFlagsWithoutProperty = {5,  6,  8,  9,  27, 28, 30, 31, 32, 33, 34,
                                                       35, 36, 37, 72, 73, 84, 83, 20, 26, 23};

// The declarations are static and hold no object, so the target is found from the property at each
// call. An owner of another class, or none, throws.
TMeshSettings& MeshSettingsOf(const objectmodel::TVrkIntrinsicProperty& property) {
  auto* owner = dynamic_cast<TMeshSettings*>(property.Owner());
  if (owner == nullptr) throw objectmodel::EVrkException("A mesh flag property without its mesh settings");
  return *owner;
}

}  // namespace

// The one-argument constructor leaves the pointer null; reads and writes then throw here rather
// than dereference it.
reports::TFlagManager& TMeshSettings::Flags() const {
  if (FFlagManager == nullptr) throw objectmodel::EVrkException("The mesh settings have no flag manager");
  return *FFlagManager;
}

// The first set flag wins: with 20 and 23 both set the answer is denElement. Flags 21 and 24 have
// no value in the enumeration, so either of them alone reads as denNone.
TDisplayedElementNumber TMeshSettings::GetDisplayedElementNumber() const {
  const reports::TFlagManager& flags = Flags();
  if (flags.IsGeometryFlagSet(kElementNumbersFlag)) return denElement;
  if (flags.IsGeometryFlagSet(kMaterialNumbersFlag)) return denMaterialSet;
  if (flags.IsGeometryFlagSet(kClusterNumbersFlag)) return denCluster;
  return denNone;
}

void TMeshSettings::SetDisplayedElementNumber(TDisplayedElementNumber value) {
  reports::TFlagManager& flags = Flags();
  // Clearing all five first keeps at most one number kind on. It also means that denNone switches
  // off the chain and cluster/subcluster numbers.
  for (int flag : {kElementNumbersFlag, kMaterialNumbersFlag, kClusterNumbersFlag, kClusterSubClusterNumbersFlag,
                   kChainNumbersFlag})
    flags.RemoveGeometryFlag(flag);
  switch (value) {
    case denElement: flags.AddGeometryFlag(kElementNumbersFlag); break;
    case denMaterialSet: flags.AddGeometryFlag(kMaterialNumbersFlag); break;
    case denCluster: flags.AddGeometryFlag(kClusterNumbersFlag); break;
    case denNone: break;
  }
}

bool TMeshSettings::HasFlagProperty(int flag) {
  // The range is tested before the table is asked, so a number outside it gives false without a
  // lookup.
  if (flag < reports::kFirstGeometryFlag || flag > reports::kLastGeometryFlag) return false;
  if (reports::GeometryFlagTable(flag).StorageName.empty()) return false;
  return std::find(kFlagsWithoutProperty.begin(), kFlagsWithoutProperty.end(), flag) == kFlagsWithoutProperty.end();
}

std::string TMeshSettings::FlagPropertyName(int flag) {
  std::string name(reports::GeometryFlagTable(flag).StorageName);
  // Only a prefix counts, as rfind starts at position 0: "gfNodes" becomes "Nodes", and a "gf"
  // further on stays.
  if (name.rfind("gf", 0) == 0) name.erase(0, 2);
  return name;
}

void TMeshSettings::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  using objectmodel::TVrkIntrinsicPropertyKind;
  // The texts follow the order of TDisplayedElementNumber, since the callbacks cast between the
  // number and the enumeration: 2 is denMaterialSet and "MaterialNumbers". Keep both in step.
  list.Add(std::make_unique<objectmodel::TIPEnumeration_DerivedExternalDeclaration>(
      "DisplayedElementNumber", objectmodel::TIPEnumeration_DerivedExternal::StaticClass(),
      objectmodel::TVrkIntrinsicPropertyConfig{},
      std::vector<std::string>{"None", "ElementNumbers", "MaterialNumbers", "ClusterNumbers"},
      [](const objectmodel::TVrkIntrinsicProperty& property) {
        return static_cast<std::int32_t>(MeshSettingsOf(property).GetDisplayedElementNumber());
      },
      [](objectmodel::TVrkIntrinsicProperty& property, std::int32_t value) {
        MeshSettingsOf(property).SetDisplayedElementNumber(static_cast<TDisplayedElementNumber>(value));
      },
      ""));
  for (int flag = reports::kFirstGeometryFlag; flag <= reports::kLastGeometryFlag; ++flag) {
    if (!HasFlagProperty(flag)) continue;
    // The input nodes belong to the input program's views: kept from scripts.
    const objectmodel::TVrkIntrinsicPropertyConfig config =
        flag == 12 || flag == 18 ? objectmodel::TVrkIntrinsicPropertyConfig{TVrkIntrinsicPropertyKind::ipkNotPublished}
                                 : objectmodel::TVrkIntrinsicPropertyConfig{};
    // The callbacks capture the flag by value because they outlive the loop variable.
    list.Add(std::make_unique<objectmodel::TIPBoolean_DerivedExternalDeclaration>(
        FlagPropertyName(flag), config,
        [flag](const objectmodel::TVrkIntrinsicProperty& property) {
          return MeshSettingsOf(property).Flags().IsGeometryFlagSet(flag);
        },
        [flag](objectmodel::TVrkIntrinsicProperty& property, bool value) {
          reports::TFlagManager& flags = MeshSettingsOf(property).Flags();
          if (value)
            flags.AddGeometryFlag(flag);
          else
            flags.RemoveGeometryFlag(flag);
        },
        std::string(reports::GeometryFlagTable(flag).Name)));
  }
}

}  // namespace vrk::views
