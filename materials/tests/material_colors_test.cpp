/*
 * Checks how a material gets its colour: the palette that belongs to its class, the choice of the
 * next colour from that palette, and the replacement of structure colours by numbered slots.
 * NextColor works in two ways, and both are covered: given a list it takes the least used entry,
 * and given null it draws at random from a generator that can be seeded. The fixture's list
 * creates and owns the materials, so the usage counts come from materials that really sit in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "materials/base/material_colors.h"
#include "materials/base/material_list.h"
#include "materials/tests/material_test_classes.h"
#include "materials/tests/query_test_classes.h"

namespace vrk::materials {
namespace {

using namespace testing;  // NOLINT: the stand-in classes
using objectmodel::VrkNew;
using runtime::TColor;

class MaterialColors : public ::testing::Test, public TMaterialTestBase {
 protected:
  // The base classes are built before FList, so Manager is ready for this initialiser; on
  // destruction the list goes first and Manager after it.
  MaterialColors() : FList(VrkNew<TVrkMaterialList>(&Manager, true)) { RegisterQueryClasses(); }
  template <class T>
  T* Add() {
    // The list creates exactly the class it is given, which makes the static cast valid. The list
    // keeps ownership and the caller only borrows the pointer.
    return static_cast<T*>(FList->CreateMaterial(&T::StaticClass(), true, smNone0));
  }
  objectmodel::TVrkOwned<TVrkMaterialList> FList;
};

TEST_F(MaterialColors, PalettesByClass) {
  struct TCase {
    const objectmodel::TClassDescriptor* Class;
    std::size_t Size;
    TColor First;
    TColor Last;
  };
  // Colour values keep red in the low byte: #A1E2E8 is 0xE8E2A1.
  const TCase cases[] = {
      {&TQuerySoil::StaticClass(), 29, 0xE8E2A1, 0x83ECFC},
      {&TMatSoil_Virtual::StaticClass(), 29, 0xE8E2A1, 0x83ECFC},
      {&TQueryPlate2D::StaticClass(), 5, 0xFF0000, 0xFF354B},
      {&TQueryPlate3D::StaticClass(), 5, 0xFF0000, 0xFF354B},
      {&TQueryGeoGrid::StaticClass(), 5, 0x00FFFF, 0x3CE3F5},
      {&TQueryBeam::StaticClass(), 5, 0xFF00FF, 0xFB00D2},
      {&TQueryAnchor2D::StaticClass(), 1, 0x000000, 0x000000},
      {&TQueryEmbeddedPile2D::StaticClass(), 2, 0x8F52C7, 0x8548B3},
      {&TQueryGroundAnchor::StaticClass(), 1, 0x000000, 0x000000},
      {&TQuerySpring::StaticClass(), 1, 0x000000, 0x000000},
  };
  for (const TCase& c : cases) {
    const std::span<const TColor> palette = TMaterialColors::PaletteOf(c.Class);
    // A wrong size ends the test here, so front and back are not called on a palette that came
    // back empty.
    ASSERT_EQ(palette.size(), c.Size) << c.Class->ClassName();
    EXPECT_EQ(palette.front(), c.First) << c.Class->ClassName();
    EXPECT_EQ(palette.back(), c.Last) << c.Class->ClassName();
  }
  const std::span<const TColor> soil = TMaterialColors::PaletteOf(&TQuerySoil::StaticClass());
  // With red in the low byte, red 0xEC, green 0xE8 and blue 0x9C make up the packed value
  // 0x9CE8EC.
  EXPECT_EQ(runtime::ColorToRGBComponents(soil[2]), (runtime::TRGB{0xEC, 0xE8, 0x9C}));
  EXPECT_EQ(soil[12], RrGgBb(0xE5FFFF));
  EXPECT_EQ(std::set<TColor>(soil.begin(), soil.end()).size(), 29u);  // no entry copied twice
  // A palette with one entry leaves no choice, so the random pick without a list and the counted
  // pick with a list must both give that entry.
  EXPECT_EQ(TMaterialColors::NextColor(&TQuerySpring::StaticClass(), nullptr), 0u);
  EXPECT_EQ(TMaterialColors::NextColor(&TQueryGroundAnchor::StaticClass(), FList.get()), 0u);
}

TEST_F(MaterialColors, NextColorUsesThePaletteEvenly) {
  const std::span<const TColor> soil = TMaterialColors::PaletteOf(&TQuerySoil::StaticClass());
  Add<TQuerySoil>()->SetColor(static_cast<std::int32_t>(soil[0]));
  Add<TQuerySoil>()->SetColor(static_cast<std::int32_t>(soil[1]));
  Add<TQueryPlate2D>()->SetColor(static_cast<std::int32_t>(soil[2]));  // other classes do not count
  // Entries 0 and 1 are used once by soils. Entry 2 is carried by a plate, which is not counted
  // for soils, so it is the first entry with a count of zero.
  EXPECT_EQ(TMaterialColors::NextColor(&TQuerySoil::StaticClass(), FList.get()), soil[2]);
  // This gives entries 2 to 28 one use each. All 29 entries then stand at one, and the tie goes to
  // the first.
  for (std::size_t i = 2; i < soil.size(); ++i) Add<TQuerySoil>()->SetColor(static_cast<std::int32_t>(soil[i]));
  EXPECT_EQ(TMaterialColors::NextColor(&TQuerySoil::StaticClass(), FList.get()), soil[0]);
  // The first soil moves from entry 0 to entry 5. The counts become 0 for entry 0, 2 for entry 5
  // and 1 for the rest, so entry 0 is now chosen for being unused and not because of a tie.
  FList->GetMaterial(0)->SetColor(static_cast<std::int32_t>(soil[5]));
  EXPECT_EQ(TMaterialColors::NextColor(&TQuerySoil::StaticClass(), FList.get()), soil[0]);
  // The plate's colour is no plate colour: every plate entry is unused.
  EXPECT_EQ(TMaterialColors::NextColor(&TQueryPlate2D::StaticClass(), FList.get()),
            TMaterialColors::PaletteOf(&TQueryPlate2D::StaticClass())[0]);
}

TEST_F(MaterialColors, RandomPicksAreSeededAndFromThePalette) {
  const std::span<const TColor> soil = TMaterialColors::PaletteOf(&TQuerySoil::StaticClass());
  // The null list selects the random pick, so the colours depend on the seed alone and not on
  // materials.
  auto draw = [] {
    std::vector<TColor> colours;
    for (int i = 0; i < 200; ++i) colours.push_back(TMaterialColors::NextColor(&TQuerySoil::StaticClass(), nullptr));
    return colours;
  };
  TMaterialColors::SeedRandom(42);
  const std::vector<TColor> first = draw();
  // Seeding again with the same number restarts the sequence, so the second run of 200 draws must
  // match the first in order as well as in content.
  TMaterialColors::SeedRandom(42);
  EXPECT_EQ(draw(), first);
  std::map<TColor, int> seen;
  for (TColor colour : first) {
    EXPECT_NE(std::find(soil.begin(), soil.end(), colour), soil.end());
    ++seen[colour];
  }
  EXPECT_GT(seen.size(), 20u);  // 200 uniform draws of 29 colours miss a colour with probability below 0.2 %
  // A new material draws its colour from its class's palette.
  auto* material = Add<TQuerySoil>();
  EXPECT_NE(std::find(soil.begin(), soil.end(), static_cast<TColor>(material->Color())), soil.end());
}

TEST_F(MaterialColors, StructureMaterialsTakeTheirSlotColours) {
  auto* soil = Add<TQuerySoil>();
  // The soil gets a recognisable colour first, so that the check below can tell that the
  // assignment skipped it.
  soil->SetColor(0x123456);
  auto* anchor2D = Add<TQueryAnchor2D>();
  auto* anchor = Add<TQueryAnchor>();
  auto* pileRow = Add<TQueryEmbeddedPile2D>();
  auto* ground = Add<TQueryGroundAnchor>();
  auto* plate = Add<TQueryPlate2D>();
  auto* beam = Add<TQueryBeam>();
  auto* spring = Add<TQuerySpring>();
  auto* grid = Add<TQueryGeoGrid>();
  auto* plate3D = Add<TQueryPlate3D>();
  std::vector<int> asked;
  AssignDefaultStructureMaterialColors(*FList, [&](int slot) {
    asked.push_back(slot);
    // Adding 1000 makes the slot readable from the colour: 1107 on a plate means that it was given
    // slot 107.
    return static_cast<TColor>(1000 + slot);
  });
  // Nine structure materials lead to eight requests, since the two anchor classes share slot 26
  // and it is asked for once. The order is fixed and does not follow the list, which starts with
  // an anchor while the first request is for the beam's slot 25.
  EXPECT_EQ(asked, (std::vector<int>{25, 107, 24, 96, 27, 26, 20, 29}));
  EXPECT_EQ(soil->Color(), 0x123456);
  EXPECT_EQ(anchor2D->Color(), 1026);
  EXPECT_EQ(anchor->Color(), 1026);
  EXPECT_EQ(pileRow->Color(), 1020);
  EXPECT_EQ(ground->Color(), 1027);
  EXPECT_EQ(plate->Color(), 1107);
  EXPECT_EQ(plate3D->Color(), 1024);
  EXPECT_EQ(beam->Color(), 1025);
  EXPECT_EQ(spring->Color(), 1029);
  EXPECT_EQ(grid->Color(), 1096);
}

}  // namespace
}  // namespace vrk::materials
