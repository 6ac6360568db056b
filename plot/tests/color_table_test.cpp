// The colour table: slot definitions, managers, the registry and the
// lightness helpers.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "plot/color_table.h"
#include "plot/tests/system_python.h"
#include "runtime/user_registry.h"

namespace vrk::plot {
namespace {

namespace fs = std::filesystem;

// Each test gets a registry file in a fresh temporary config folder.
class ColorTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitColorTable();
    // The folder carries the running test's name, so two tests of this fixture don't share a
    // registry file.
    FFolder = fs::path(::testing::TempDir()) /
              ("color_table_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers of an earlier run are removed first; a stored value that survived would make a
    // manager start unchanged, where NoStoredSettingsGivesDefaultsAndChanged expects the opposite.
    fs::remove_all(FFolder);
    fs::create_directories(FFolder);
    // Must come before DefaultFile() below, which places the registry file under this folder. The
    // last argument 1 replaces a value the environment already has.
    setenv("XDG_CONFIG_HOME", FFolder.c_str(), 1);
    FRegistry = std::make_unique<runtime::TUserRegistry>(runtime::TUserRegistry::DefaultFile());
  }
  void TearDown() override {
    // The registry object goes before its folder does, so it doesn't outlive the directory that
    // holds its file.
    FRegistry.reset();
    fs::remove_all(FFolder);
  }
  fs::path FFolder;
  std::unique_ptr<runtime::TUserRegistry> FRegistry;
};

TEST_F(ColorTableTest, SlotTablePinned) {
  TColorManager manager(*FRegistry);
  int named = 0, captioned = 0;
  for (int i = 0; i < manager.GetCount(); ++i) {
    // A bool adds 0 or 1, so both sums count the slots with a non-empty text.
    named += !manager.GetRegistryName(i).empty();
    captioned += !manager.GetColorName(i).empty();
  }
  EXPECT_EQ(manager.GetCount(), 148);
  EXPECT_EQ(named, 112);
  EXPECT_EQ(captioned, 112 - 12);  // 2..5, 46, 47, 51, 77, 80, 92..94 have none
  struct TCase {
    int Slot;
    const char* Name;
    TColorValue Default;
    const char* Caption;
    TColorGroupsSet Groups;
  };
  // The low byte is red: 0x0000BE for slot 52 is red 190 with no green or blue. Slots 27 and 147
  // stand for the unnamed ones, which have colour 0, no caption and no group. Slot 2 shows that a
  // named slot can lack both caption and group.
  const TCase cases[] = {
      {0, "clPlotBackground", ColorToRGB(clBtnFace), "Plot background", Bit(cgGeneral)},
      {2, "clNoColor", 0x808080, "", 0},
      {12, "clSelectedObjects", 0x0000FF, "Selected objects", Bit(cgGeneral)},
      {23, "clInterface", 0x458B74, "Interfaces", Bit(cg2D) | Bit(cg3DX)},
      {27, "", 0, "", 0},
      {52, "clNodes", 0x0000BE, "Nodes", Bit(cgGeneral)},
      {93, "clContourAxis", 0x800000, "", Bit(cgGeneral)},
      {102, "clViscousBoundary", 0x047135, "Viscous boundary", Bit(cgBoundary)},
      {112, "clWaterLoadBg", 0x1E3C0F, "Water load background", Bit(cgResults)},
      {144, "clFailurePointDirection2", 0xC37C8E, "Failure points direction 2", Bit(cgGeneral)},
      {146, "clLiquefaction", 0xFF0099, "Liquefaction points", Bit(cgGeneral)},
      {147, "", 0, "", 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(manager.GetRegistryName(c.Slot), c.Name) << c.Slot;
    EXPECT_EQ(manager.GetColor(c.Slot), c.Default) << c.Slot;
    EXPECT_EQ(manager.GetColorName(c.Slot), c.Caption) << c.Slot;
    EXPECT_EQ(manager.GetColorGroup(c.Slot), c.Groups) << c.Slot;
  }
  EXPECT_EQ(ColorGroupCaptions()[cg2D], "2D items");
  EXPECT_EQ(ColorGroupCaptions()[cg3DX], "3D items");
}

TEST_F(ColorTableTest, OutsideTheTable) {
  TColorManager manager(*FRegistry);
  // The valid slots are 0 to 147, so -1 and 148 are the nearest indices outside on either side.
  for (int index : {-1, 148, 200}) {
    EXPECT_EQ(manager.GetColor(index), 0) << index;
    EXPECT_EQ(manager.GetColorGroup(index), 0) << index;
    EXPECT_EQ(manager.GetColorName(index), "") << index;
    // An index outside the table gives this marker, while an unnamed slot inside it, such as 6
    // below, gives an empty name. Callers can tell the two apart.
    EXPECT_EQ(manager.GetRegistryName(index), "ERROR_COLORMANAGER") << index;
  }
  EXPECT_EQ(manager.GetRegistryName(6), "");
}

TEST_F(ColorTableTest, NoStoredSettingsGivesDefaultsAndChanged) {
  TColorManager manager(*FRegistry);
  // With nothing stored the manager counts as changed from the start, although no colour was set.
  EXPECT_TRUE(manager.IsChanged());
  EXPECT_EQ(manager.GetColor(1), 0xFFFFFF);
  // A manager without stored settings holds every slot's default.
  for (int slot = -1; slot <= kColorSlotCount; ++slot)
    EXPECT_EQ(DefaultSlotColor(slot), manager.GetColor(slot)) << slot;
}

TEST_F(ColorTableTest, RegistryRoundTripOfEveryNamedSlot) {
  TColorManager first(*FRegistry);
  // The product is taken before the remainder: slot 0 gets 0x010203, slot 1 gets 0x020406. Each
  // slot gets a different non-zero colour, so a value stored under the wrong name or lost on the
  // way shows up below.
  for (int i = 0; i < kColorSlotCount; ++i) first.SetColor(i, 0x010203 * (i + 1) % 0x1000000);
  first.WriteToRegistry();
  // A slot without a registry name has no value to be stored under, so 148 slots leave 112 values.
  EXPECT_EQ(FRegistry->ValueNames(kColorSettingsKey).size(), 112u);

  // A second registry object on the same file sees only what WriteToRegistry really brought to
  // disk, not what the first object holds in memory.
  runtime::TUserRegistry reopened(runtime::TUserRegistry::DefaultFile());
  EXPECT_EQ(reopened.File().parent_path().parent_path(), FFolder);
  TColorManager second(reopened);
  EXPECT_FALSE(second.IsChanged());
  for (int i = 0; i < kColorSlotCount; ++i) {
    const bool named = !first.GetRegistryName(i).empty();
    // Unnamed slots were given a colour too, but it isn't stored, so they come back as their
    // default 0.
    EXPECT_EQ(second.GetColor(i), named ? first.GetColor(i) : 0) << i;
  }
  EXPECT_EQ(second.GetColor(27), 0);
}

TEST_F(ColorTableTest, UnreadableValuesFallBackAndSystemColoursResolve) {
  FRegistry->WriteInteger(kColorSettingsKey, "clPrintBackground", 0x00FF00);
  // A text where a number is expected must not stop the load; slot 52 then keeps its default
  // 0x0000BE.
  FRegistry->WriteString(kColorSettingsKey, "clNodes", "red");
  // The symbolic system colour is stored, not its RGB value. Loading resolves it, so GetColor(3)
  // equals ColorToRGB(clWindow).
  FRegistry->WriteInteger(kColorSettingsKey, "clPenColor", static_cast<std::uint32_t>(clWindow));
  TColorManager manager(*FRegistry);
  EXPECT_EQ(manager.GetColor(1), 0x00FF00);
  EXPECT_EQ(manager.GetColor(52), 0x0000BE);
  EXPECT_EQ(manager.GetColor(3), ColorToRGB(clWindow));
  EXPECT_EQ(manager.GetColor(12), 0x0000FF);  // missing value: default
  // Some stored settings are enough to count as unchanged, even when other slots fell back to
  // their defaults.
  EXPECT_FALSE(manager.IsChanged());
}

TEST_F(ColorTableTest, SetColorAndChangeFlag) {
  // One stored value makes the manager below start unchanged; with an empty registry the flag
  // would already be true and the checks would prove nothing.
  FRegistry->WriteInteger(kColorSettingsKey, "clOpaqueTextColor", 0xFFFFFF);
  TColorManager manager(*FRegistry);
  // Setting the colour a slot already has leaves the flag alone.
  manager.SetColor(5, 0xFFFFFF);
  EXPECT_FALSE(manager.IsChanged());
  // 148 is one past the last slot: the call is ignored and doesn't raise the flag.
  manager.SetColor(148, 1);
  EXPECT_FALSE(manager.IsChanged());
  manager.SetColor(5, 0x123456);
  EXPECT_TRUE(manager.IsChanged());
  EXPECT_EQ(manager.GetColor(5), 0x123456);
  TColorManager copy(*FRegistry);
  copy.SetIsChanged(false);
  // Assign takes over the colours but not the flag: the source is changed at this point, the copy
  // stays unchanged.
  copy.Assign(manager);
  EXPECT_EQ(copy.GetColor(5), 0x123456);
  EXPECT_FALSE(copy.IsChanged());
  // Going back to the defaults counts as a change, so the flag rises here.
  copy.SetDefaultColors();
  EXPECT_TRUE(copy.IsChanged());
  EXPECT_EQ(copy.GetColor(5), 0xFFFFFF);
}

TEST_F(ColorTableTest, UnwritableStoreIsReported) {
  // Folders can't be created under /proc, not even by root, so the write fails whatever user runs
  // the test. Constructing the manager on such a store must still work.
  runtime::TUserRegistry unwritable("/proc/vrk_no_such_folder/registry.json");
  TColorManager manager(unwritable);
  try {
    manager.WriteToRegistry();
    FAIL() << "no error";
  } catch (const EPlotRegistryError& e) {
    // The message has to name the settings key, so that the user can see what could not be saved.
    EXPECT_NE(std::string(e.what()).find("ColorSettings"), std::string::npos) << e.what();
  }
}

TEST(ColorHelpers, ShadeLevels) {
  struct TCase {
    TColorValue Color;
    int Level;
    int OtherLevel;  // gives the same result
  };
  // Levels are limited to 0..4, so 7 acts as 4 and -3 as 0.
  for (const TCase& c : {TCase{0x3366CC, 7, 4}, TCase{0x3366CC, -3, 0}, TCase{0x808080, 2, 2}}) {
    TColorValue a = c.Color, b = c.Color;
    ShadeColor(a, c.Level);
    ShadeColor(b, c.OtherLevel);
    EXPECT_EQ(a, b) << c.Level;
  }
  TColorValue gray = 0x808080;
  // Level 2 is the neutral one: the lightness moves by 20 - 10 * 2 = 0.
  ShadeColor(gray, 2);
  EXPECT_EQ(gray, 0x808080);
  // Lightness 90 at level 0 is clamped to 95.
  TColorValue light = 0xE6E6E6;  // 230 = lightness 90
  ShadeColor(light, 0);
  EXPECT_EQ(light, 0xF2F2F2);  // 95 % of 255 = 242.25
  // Black becomes a grey of lightness 25 (0.25 * 255 = 63.75).
  EXPECT_EQ(PaleColor(0), 0x404040);
}

// Python's colorsys with the same whole-degree and whole-percent steps
// must agree within 1 per channel.
TEST(ColorHelpers, AgreeWithColorsys) {
  if (!testing::SystemPythonHas("colorsys")) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  const TColorValue colours[] = {0x0000FF, 0x3366CC, 0x458B74, 0x20A5DA, 0xC37C8E,
                                 0x808080, 0x000000, 0xFFFFFF, 0x13458B, 0xE31AF4};
  std::ostringstream program;
  // colorsys returns hue, lightness, saturation in that order, hence the swap in hsl(). In pale(),
  // int() cuts towards zero where // would round down: lightness 25 gives int(-12.5) + 50 = 38,
  // not 37.
  program << "import colorsys\n"
             "def split(c): return (c & 255, (c >> 8) & 255, (c >> 16) & 255)\n"
             "def hsl(c):\n"
             "    r, g, b = split(c)\n"
             "    h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)\n"
             "    return round(h * 360) % 360, round(s * 100), round(l * 100)\n"
             "def back(h, s, l):\n"
             "    r, g, b = colorsys.hls_to_rgb(h / 360, l / 100, s / 100)\n"
             "    return round(r * 255), round(g * 255), round(b * 255)\n"
             "def shade(c, level):\n"
             "    h, s, l = hsl(c)\n"
             "    return back(h, s, min(95, max(5, l + 20 - 10 * level)))\n"
             "def pale(c):\n"
             "    h, s, l = hsl(c)\n"
             "    return back(h, s // 2, int((l - 50) / 2) + 50)\n"
             "cases = [\n";
  // Filled in the same order as the program's case list, because output line i is compared with
  // entry i. Ten colours with seven shades and one pale each make 80 entries.
  std::vector<std::array<int, 3>> ours;
  for (TColorValue c : colours) {
    for (int level = -1; level <= 5; ++level) {
      TColorValue shaded = c;
      ShadeColor(shaded, level);
      // Python gets the level already limited to 0..4, since shade() there limits only the
      // lightness. ShadeColor gets the raw -1 and 5 and has to limit them itself.
      program << "  ('shade', " << c << ", " << std::clamp(level, 0, 4) << "),\n";
      ours.push_back({shaded & 255, (shaded >> 8) & 255, (shaded >> 16) & 255});
    }
    const TColorValue pale = PaleColor(c);
    program << "  ('pale', " << c << ", 0),\n";
    ours.push_back({pale & 255, (pale >> 8) & 255, (pale >> 16) & 255});
  }
  program << "]\nfor kind, c, level in cases:\n"
             "    print(*(shade(c, level) if kind == 'shade' else pale(c)))\n";
  bool ok = false;
  std::istringstream output(testing::RunSystemPython(program.str(), &ok));
  ASSERT_TRUE(ok) << output.str();
  for (std::size_t i = 0; i < ours.size(); ++i) {
    int r, g, b;
    // Stops at the first missing number, so output that is too short can't pass with stale values.
    ASSERT_TRUE(output >> r >> g >> b) << i;
    EXPECT_NEAR(ours[i][0], r, 1) << i;
    EXPECT_NEAR(ours[i][1], g, 1) << i;
    EXPECT_NEAR(ours[i][2], b, 1) << i;
  }
}

}  // namespace
}  // namespace vrk::plot
