// What the inline editors read and offer: colour texts (integers, parts,
// palette names), whole numbers rounded half to even within the 32-bit
// range, and the enumeration values offered in visual order without
// disabled or blank ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "materials/base/soil_model_names.h"
#include "materials/pages/default_colors.h"
#include "materials/pages/property_editor_values.h"
#include "materials/soil/soil_material.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"

namespace vrk::materials {
namespace {

TEST(PropertyEditorValues, ColourTextsReadAsIntegersPartsOrPaletteNames) {
  std::int32_t teal = 0;
  ASSERT_TRUE(FindDefaultColor("Teal", teal));
  const auto rgb = [](int r, int g, int b) { return r + 256 * g + 65536 * b; };
  const struct {
    const char* Text;
    bool Read;
    std::int32_t Colour;
  } cases[] = {
      {"255", true, 255},  // pure red
      {" 65280 ", true, 65280},
      {"300, 0, 0", true, rgb(255, 0, 0)},
      {"10, 20", true, rgb(10, 20, 20)},
      {"10", true, 10},
      {"1,2,3,4", true, rgb(1, 2, 3)},
      {" 7 , 8 , 9 ", true, rgb(7, 8, 9)},
      {"teal", true, teal},
      {"TEAL", true, teal},
      {"-1", false, 0},
      {"mauve", false, 0},
      {"Grey", false, 0},
      {"", false, 0},
      {"1, x, 3", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t colour = -7;
    EXPECT_EQ(ParseColorText(c.Text, colour), c.Read) << c.Text;
    EXPECT_EQ(colour, c.Read ? c.Colour : -7) << c.Text << ": a refused text changes nothing";
  }
  EXPECT_EQ(ColorEditorText(rgb(10, 20, 30)), "10, 20, 30");
  std::int32_t back = 0;
  ASSERT_TRUE(ParseColorText(ColorEditorText(rgb(240, 200, 90)), back));
  EXPECT_EQ(back, rgb(240, 200, 90));
}

TEST(PropertyEditorValues, WholeNumbers) {
  const struct {
    double Typed;
    std::int32_t Written;
  } integers[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {2.4, 2},
      {-0.6, -1},
      {1e12, 2147483647},
      {-1e12, -2147483647},
      {2147483647.4, 2147483647},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : integers) EXPECT_EQ(IntegerEditorValue(c.Typed), c.Written) << c.Typed;
}

TEST(PropertyEditorValues, EnumerationsOfferTheirEnabledNamedValuesInVisualOrder) {
  // The soil class is registered for this test only.
  const testing::TMaterialTestBase registrations;
  objectmodel::TVrkObjectManager manager;
  RegisterSoilMaterialClass();
  objectmodel::TVrkOwned<TMatSoil> soil = TMatSoil::CreateSoil(&manager, smMC);
  auto* model = dynamic_cast<objectmodel::TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppSoilModel));
  ASSERT_NE(model, nullptr);
  const std::vector<TEnumerationEditorItem> items = EnumerationEditorItems(*model);
  // The models 1 to 15 and the user-defined one: value 0 (no text) and the
  // disabled 16 to 99 are not offered.
  std::vector<int> offered;
  for (const TEnumerationEditorItem& item : items) offered.push_back(item.Index);
  for (int value : offered) {
    EXPECT_FALSE(model->IsDisabledIntValue(value)) << value;
    EXPECT_FALSE(model->EnumerationStringOriginal(value).empty()) << value;
  }
  EXPECT_EQ(std::count(offered.begin(), offered.end(), 0), 0);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), 16), 0);
  ASSERT_FALSE(items.empty());
  // In visual order.
  std::vector<int> visual;
  for (int v = 0; v < model->EnumerationCount(); ++v)
    if (std::count(offered.begin(), offered.end(), model->GetEnumIndexByVisualIndex(v)) != 0)
      visual.push_back(model->GetEnumIndexByVisualIndex(v));
  EXPECT_EQ(visual, offered);
  EXPECT_EQ(EnumerationIndexOfEditorText(*model, "No such model"), -1);
  // The shown text leads back to its value; a disabled value is no longer
  // offered.
  auto* drainage = dynamic_cast<objectmodel::TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppDrainage));
  ASSERT_NE(drainage, nullptr);
  EXPECT_EQ(EnumerationIndexOfEditorText(*drainage, drainage->StrValueOriginal()), drainage->IntValue());
  EXPECT_EQ(EnumerationIndexOfEditorText(*drainage, "Undrained (B)"), 2);
  const std::size_t before = EnumerationEditorItems(*drainage).size();
  ASSERT_GT(before, 1u);
  const int last = EnumerationEditorItems(*drainage).back().Index;
  manager.UndoBeginSnapshot("test");
  drainage->DisableIntValue(last);
  manager.UndoEndSnapshot();
  EXPECT_EQ(EnumerationEditorItems(*drainage).size(), before - 1);
}

}  // namespace
}  // namespace vrk::materials
