/*
 * Maps a material class to a palette and picks colours from it, either at random or by counting
 * what a material list already uses. The class tests go through the role registry, except for
 * soil, which is tested directly, so structure palettes depend on the roles having been registered
 * first. Random draws share one locked generator. Repainting is separate from the palettes: it
 * walks a fixed table of roles and slots and asks the caller for each slot's colour.
 */
#include "materials/base/material_colors.h"

#include <limits>
#include <mutex>
#include <random>
#include <vector>

#include "materials/base/material_list.h"
#include "objectmodel/property_kinds.h"

namespace vrk::materials {
namespace {

using runtime::TColor;

// Entry order matters: NextColor settles ties in favour of the earlier entry, so a list without
// any soil material yet gets the first one.
constexpr TColor kSoilPalette[] = {
    RrGgBb(0xA1E2E8), RrGgBb(0x86EAA2), RrGgBb(0xECE89C), RrGgBb(0xC3E5F9), RrGgBb(0xB6E2BE), RrGgBb(0xE6B584),
    RrGgBb(0xC8B689), RrGgBb(0xF1E4F6), RrGgBb(0x88B285), RrGgBb(0xAF83EC), RrGgBb(0xE0E882), RrGgBb(0x7FC4CC),
    RrGgBb(0xE5FFFF), RrGgBb(0xD685DB), RrGgBb(0xFECB95), RrGgBb(0xA389EC), RrGgBb(0xF9DB95), RrGgBb(0xFB9898),
    RrGgBb(0xB1D788), RrGgBb(0x9E8CAB), RrGgBb(0xCDA2A2), RrGgBb(0xB1F79C), RrGgBb(0xDD8888), RrGgBb(0xECDBD0),
    RrGgBb(0x96ABBB), RrGgBb(0xAABBDA), RrGgBb(0xEBD499), RrGgBb(0xB98683), RrGgBb(0xFCEC83)};
constexpr TColor kPlatePalette[] = {RrGgBb(0x0000FF), RrGgBb(0x3779F2), RrGgBb(0x2556FE), RrGgBb(0x5F8DE4),
                                    RrGgBb(0x4B35FF)};
constexpr TColor kGeoGridPalette[] = {RrGgBb(0xFFFF00), RrGgBb(0xFBDC00), RrGgBb(0xE6EA3C), RrGgBb(0xE7C814),
                                      RrGgBb(0xF5E33C)};
constexpr TColor kBeamPalette[] = {RrGgBb(0xFF00FF), RrGgBb(0xEA0CEF), RrGgBb(0xE332FF), RrGgBb(0xD714E7),
                                   RrGgBb(0xD200FB)};
constexpr TColor kAnchorPalette[] = {RrGgBb(0x000000)};
constexpr TColor kEmbeddedPilePalette[] = {RrGgBb(0xC7528F), RrGgBb(0xB34885)};
constexpr TColor kOtherPalette[] = {RrGgBb(0x000000)};

// Row order decides the final colour of a material whose class matches several rows, because a
// later row repaints what an earlier one set.
constexpr std::array<TStructureColorSlot, 8> kStructureColorSlots = {{
    {TMaterialClassRole::mcrBeam, 25},
    {TMaterialClassRole::mcrPlate2D, 107},
    {TMaterialClassRole::mcrPlate3D, 24},
    {TMaterialClassRole::mcrGeoGrid, 96},
    {TMaterialClassRole::mcrGroundAnchor, 27},
    {TMaterialClassRole::mcrAnchor, 26},
    {TMaterialClassRole::mcrEmbeddedPile, 20},
    {TMaterialClassRole::mcrSpring, 29},
}};

// The lock guards the engine, since every draw and every reseed changes its state.
struct TRandomState {
  std::mutex Lock;
  std::mt19937 Engine{5489u};
};
TRandomState& RandomState() {
  static TRandomState state;
  return state;
}

bool IsOrInherits(TVrkMaterialClass materialClass, const objectmodel::TClassDescriptor* ancestor) {
  return materialClass != nullptr && materialClass->InheritsFrom(ancestor);
}
bool IsOrInheritsRole(TVrkMaterialClass materialClass, TMaterialClassRole role) {
  return IsOrInherits(materialClass, MaterialClassOf(role));
}

}  // namespace

// The palettes are static arrays, so the returned span stays valid for the whole run.
std::span<const TColor> TMaterialColors::PaletteOf(TVrkMaterialClass materialClass) {
  if (IsOrInherits(materialClass, &TMatSoil_Virtual::StaticClass())) return kSoilPalette;
  if (IsOrInheritsRole(materialClass, TMaterialClassRole::mcrPlate3D) ||
      IsOrInheritsRole(materialClass, TMaterialClassRole::mcrPlate2D))
    return kPlatePalette;
  if (IsOrInheritsRole(materialClass, TMaterialClassRole::mcrGeoGrid)) return kGeoGridPalette;
  if (IsOrInheritsRole(materialClass, TMaterialClassRole::mcrBeam)) return kBeamPalette;
  if (IsOrInheritsRole(materialClass, TMaterialClassRole::mcrAnchor)) return kAnchorPalette;
  if (IsOrInheritsRole(materialClass, TMaterialClassRole::mcrEmbeddedPile)) return kEmbeddedPilePalette;
  return kOtherPalette;
}

TColor TMaterialColors::NextColor(TVrkMaterialClass materialClass, const TVrkMaterialList* materialList) {
  std::span<const TColor> palette = PaletteOf(materialClass);
  if (palette.empty()) return 0;
  if (materialList == nullptr) {
    TRandomState& state = RandomState();
    std::lock_guard<std::mutex> guard(state.Lock);
    // Both bounds are inclusive, hence the minus one: the 29 soil entries give indices 0 to 28.
    // The empty check above keeps the subtraction from wrapping around.
    std::uniform_int_distribution<std::size_t> pick(0, palette.size() - 1);
    return palette[pick(state.Engine)];
  }
  std::vector<int> counts(palette.size(), 0);
  for (int i = 0; i < materialList->Count(); ++i) {
    TVrkMaterial* material = materialList->GetMaterial(i);
    // A material outside the requested class is not counted, even when its own class uses the same
    // palette.
    if (material == nullptr || !IsOrInherits(&material->ClassType(), materialClass)) continue;
    auto* colour = dynamic_cast<objectmodel::TIPColor*>(material->GetIntrinsicPropertyByEnum(ppColor));
    if (colour == nullptr) continue;
    const auto value = static_cast<TColor>(colour->Value());
    // A colour that is not in the palette, such as one chosen by hand, raises no count.
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
      if (palette[entry] == value) ++counts[entry];
    }
  }
  std::size_t best = 0;
  for (std::size_t entry = 1; entry < palette.size(); ++entry) {
    // The strict comparison keeps the earlier entry on a tie: counts of 2, 1, 1, 3, 1 pick entry
    // 1.
    if (counts[entry] < counts[best]) best = entry;
  }
  return palette[best];
}

void TMaterialColors::SeedRandom(std::uint32_t seed) {
  TRandomState& state = RandomState();
  std::lock_guard<std::mutex> guard(state.Lock);
  // Seeding again with the same number restarts the same sequence of draws.
  state.Engine.seed(seed);
}

const std::array<TStructureColorSlot, 8>& StructureColorSlots() { return kStructureColorSlots; }

void AssignDefaultStructureMaterialColors(TVrkMaterialList& list, const TSlotColorFunc& slotColor) {
  for (const TStructureColorSlot& row : kStructureColorSlots) {
    const objectmodel::TClassDescriptor* rowClass = MaterialClassOf(row.Role);
    if (rowClass == nullptr) continue;
    // The colour is fetched once per registered row, before the list is scanned, and even if no
    // material matches. The function must therefore hold a callable.
    const auto colour = static_cast<std::int32_t>(slotColor(row.Slot));
    for (int i = 0; i < list.Count(); ++i) {
      TVrkMaterial* material = list.GetMaterial(i);
      if (material != nullptr && material->ClassType().InheritsFrom(rowClass)) material->SetColor(colour);
    }
  }
}

}  // namespace vrk::materials
