#pragma once
// Material colours: the palette of each material class, the pick of a new
// material's colour, and the repainting of structure materials with the
// colours of their kinds of structure.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "materials/base/material.h"
#include "materials/base/material_classes.h"
#include "runtime/colour.h"

namespace vrk::materials {

class TVrkMaterialList;

// #RRGGBB as written in colour tables, to a colour value (red in the low
// byte).
constexpr runtime::TColor RrGgBb(std::uint32_t rrggbb) {
  return runtime::RGBToColor(static_cast<int>((rrggbb >> 16) & 0xFF), static_cast<int>((rrggbb >> 8) & 0xFF),
                             static_cast<int>(rrggbb & 0xFF));
}

class TMaterialColors {
 public:
  // The palette of the first row that the class is or derives from: soil
  // (TMatSoil_Virtual), plates (3D and 2D), geogrids, beams, anchors,
  // embedded piles, then every other class.
  static std::span<const runtime::TColor> PaletteOf(TVrkMaterialClass materialClass);
  // Without a list: a uniformly drawn entry of the class's palette. With a
  // list: the first entry (in palette order) used least often by the list's
  // materials of that class or a subclass, so colours are used evenly. 0 for
  // an empty palette.
  static runtime::TColor NextColor(TVrkMaterialClass materialClass, const TVrkMaterialList* materialList);
  // Seeds the generator of the draws without a list (reproducible colours
  // in tests); it starts from a fixed seed.
  static void SeedRandom(std::uint32_t seed);
};

// A kind of structure material and the colour-table slot of its colour.
struct TStructureColorSlot {
  TMaterialClassRole Role;
  int Slot;
};
// In the order of repainting: beam 25, 2D plate 107, 3D plate 24, geogrid 96,
// ground anchor 27, anchor 26, embedded pile 20, spring 29.
const std::array<TStructureColorSlot, 8>& StructureColorSlots();

// The colour of a slot of the user's colour table (the caller's colour
// table lives above the material layer).
using TSlotColorFunc = std::function<runtime::TColor(int slot)>;
// For each slot row in order, every material of the list whose class is or
// derives from the row's class gets the slot's colour. Soil materials keep
// theirs.
void AssignDefaultStructureMaterialColors(TVrkMaterialList& list, const TSlotColorFunc& slotColor);

}  // namespace vrk::materials
