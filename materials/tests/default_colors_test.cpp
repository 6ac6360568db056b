// The palette against its red, green and blue columns (independent of the
// values written in the code), its order, the read-only properties of an
// object and the name look-up of the colour editor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "materials/pages/default_colors.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/object_manager.h"

namespace vrk::materials {
namespace {

// One expected colour with its parts kept separate, each from 0 to 255, so that the test packs the
// number itself. The name must match the declaration's original spelling exactly.
struct TRgbRow {
  const char* Name;
  int Red, Green, Blue;
};

// The palette's columns, in its order.
constexpr TRgbRow kColumns[] = {
    {"Apple", 158, 185, 70},       {"Aqua", 0, 255, 255},
    {"BabyBlue", 165, 205, 255},   {"Black", 0, 0, 0},
    {"BlackBerry", 47, 30, 62},    {"Blue", 0, 0, 255},
    {"Brown", 57, 38, 34},         {"Bubblegum", 255, 95, 187},
    {"Cherry", 110, 6, 7},         {"Chocolate", 66, 39, 32},
    {"Fig", 159, 91, 102},         {"Fuchsia", 255, 0, 255},
    {"Gray", 128, 128, 128},       {"Green", 0, 128, 0},
    {"Latte", 170, 135, 102},      {"LeafGreen", 76, 126, 31},
    {"Lime", 0, 255, 0},           {"Mango", 253, 147, 3},
    {"Maroon", 128, 0, 0},         {"Melon", 185, 176, 75},
    {"Mint", 142, 207, 136},       {"Navy", 0, 0, 128},
    {"OceanBlue", 57, 75, 97},     {"Olive", 128, 128, 0},
    {"Orange", 182, 73, 38},       {"Pink", 255, 133, 152},
    {"Pistachio", 167, 252, 200},  {"GorvanBlue", 0, 174, 239},
    {"GorvanRed", 208, 16, 58},    {"GorvanGreen", 105, 190, 40},
    {"GorvanGrey", 116, 118, 120}, {"GorvanOrange", 233, 131, 0},
    {"Pumpkin", 232, 106, 32},     {"Purple", 128, 0, 128},
    {"Raspberry", 234, 97, 117},   {"Red", 255, 0, 0},
    {"Sand", 232, 174, 54},        {"Salmon", 225, 146, 116},
    {"Silver", 192, 192, 192},     {"Slate", 144, 146, 173},
    {"SteelBlue", 72, 87, 115},    {"Strawberry", 233, 35, 8},
    {"Sun", 242, 224, 72},         {"Teal", 0, 128, 128},
    {"Yellow", 255, 255, 0},       {"WaterMelon", 114, 132, 70},
    {"White", 255, 255, 255},
};

// Picks the colour declarations out of the class's full property list by their type, then compares
// them one by one with kColumns. Adding, removing or moving a colour means changing kColumns and
// the number 47 here as well.
TEST(DefaultColors, ThePaletteInItsOrderWithRedInTheLowByte) {
  // The palette's declarations, after the properties every observable
  // object has.
  const objectmodel::TVrkIntrinsicPropertyDeclarationList& list =
      objectmodel::ClassIntrinsicPropertyDeclarations(TDefaultColors::StaticClass());
  std::vector<const TDefaultColorDeclaration*> palette;
  for (int i = 0; i < list.Count(); ++i)
    if (const auto* colour = dynamic_cast<const TDefaultColorDeclaration*>(list.GetItem(i))) {
      // The index must run on without a gap up to the end of the list. In a list of 50
      // declarations, for example, the first colour has to be at index 3 and the last at 49.
      EXPECT_EQ(i, list.Count() - 47 + static_cast<int>(palette.size())) << "the colours come last, together";
      palette.push_back(colour);
    }
  // These two checks stop the test on a mismatch, since the loop below uses one index for both
  // lists.
  ASSERT_EQ(palette.size(), 47u);
  ASSERT_EQ(std::size(kColumns), 47u);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const TDefaultColorDeclaration* colour = palette[i];
    const TRgbRow& row = kColumns[i];
    EXPECT_EQ(colour->OriginalName(), row.Name) << i;
    // Teal, for example, has the parts 0, 128 and 128: 0 + 256 * 128 + 65536 * 128 = 8421376.
    EXPECT_EQ(colour->Value(), row.Red + 256 * row.Green + 65536 * row.Blue) << row.Name;
    EXPECT_TRUE(colour->ReadOnly()) << row.Name;
    EXPECT_FALSE(colour->IsPublished()) << row.Name;
    EXPECT_EQ(colour->Caption(), "") << row.Name;
    // A copy of the declaration keeps the value.
    const auto copy = colour->CreateDuplicate();
    // The cast to a reference throws if the duplicate is not a colour declaration, so the copy's
    // type is tested along with its value.
    EXPECT_EQ(dynamic_cast<const TDefaultColorDeclaration&>(*copy).Value(), colour->Value()) << row.Name;
  }
}

TEST(DefaultColors, AnObjectIsNamedColoursAndItsColoursCannotChange) {
  objectmodel::TVrkObjectManager manager;
  auto colours = objectmodel::VrkNew<TDefaultColors>(&manager);
  EXPECT_EQ(colours->GetName(), "Colours");
  EXPECT_EQ(colours->GetObjectTypeName(), "Colours");
  auto* teal = dynamic_cast<TIPDefaultColor*>(colours->GetIntrinsicPropertyByName("Teal"));
  ASSERT_NE(teal, nullptr);
  EXPECT_EQ(teal->Value(), 8421376);
  // 255 would be pure red. The write is dropped without an exception, and the value read next is
  // still teal.
  teal->SetValue(255);
  EXPECT_EQ(teal->Value(), 8421376);
  std::uint8_t r = 0, g = 0, b = 0;
  // Splits the packed value again: 8421376 gives red 0, green 128 and blue 128.
  teal->GetRGB(r, g, b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 128);
}

// Case is ignored but spelling is not: "Gray" is found and "Grey" is not, although "GorvanGrey" is
// a name of its own. An empty name finds nothing.
TEST(DefaultColors, NamesAreFoundWhateverTheirCase) {
  const struct {
    const char* Name;
    bool Found;
    std::int32_t Value;
  } cases[] = {
      {"Teal", true, 8421376}, {"TEAL", true, 8421376},       {"teal", true, 8421376}, {"Gray", true, 8421504},
      {"Grey", false, 0},      {"GorvanGrey", true, 7894644}, {"Mauve", false, 0},     {"", false, 0},
  };
  for (const auto& c : cases) {
    // Starts from a number no colour has, so a look-up that reports success without writing the
    // value is noticed.
    std::int32_t value = -7;
    EXPECT_EQ(FindDefaultColor(c.Name, value), c.Found) << c.Name;
    if (c.Found) {
      EXPECT_EQ(value, c.Value) << c.Name;
    }
  }
}

}  // namespace
}  // namespace vrk::materials
