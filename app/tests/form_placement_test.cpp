// Where a form with a stored position goes on the screen.
#include "app/form_placement.h"

#include <gtest/gtest.h>

#include "objectmodel/settings.h"

namespace vrk::app {
namespace {

// Checks how a form's stored rectangle becomes its place on the screen: centring with whole-number
// halves, deciding whether the stored place is still usable on the given monitors, and storing and
// reading it back under a name. A place that is refused ends up centred on the main window or,
// without one, on the monitor. Rectangles hold left, top, right and bottom, whereas CenterOn takes
// its target as left, top, width and height.
TEST(FormPlacement, CenterOnUsesIntegerHalves) {
  // 300 x 201 form on (10, 20, 801, 600): left 10 + 400 - 150, top 20 + 300 - 100.
  EXPECT_EQ(CenterOn({0, 0, 300, 201}, 10, 20, 801, 600), (TScreenRect{260, 220, 560, 421}));
}

TEST(FormPlacement, EnsureOnScreenOverMonitorLayouts) {
  const TScreenRect left{0, 0, 1920, 1040}, right{1920, 0, 3840, 1040};
  // These are corners, so the window is 1000 wide and 800 high. A 400 x 300 form centred on it
  // starts at 100 + 500 - 200 = 400 and 100 + 400 - 150 = 350, which the refused cases expect.
  const TScreenRect mainWindow{100, 100, 1100, 900};
  struct TCase {
    const char* What;
    TScreenRect Form;
    std::vector<TScreenRect> Monitors;
    bool HasMainWindow;
    TScreenRect Expected;
  };
  const TCase cases[] = {
      {"inside the first monitor", {100, 100, 500, 400}, {left}, true, {100, 100, 500, 400}},
      {"on the second monitor", {2000, 100, 2400, 400}, {left, right}, true, {2000, 100, 2400, 400}},
      // Exactly 150 pixels of the form inside at the right edge: still on.
      {"150 px inside at the right", {1770, 100, 2170, 400}, {left}, true, {1770, 100, 2170, 400}},
      {"149 px inside at the right", {1771, 100, 2171, 400}, {left}, true, {400, 350, 800, 650}},
      // 150 px of the width on screen at the left edge.
      {"150 px inside at the left", {-250, 100, 150, 400}, {left}, true, {-250, 100, 150, 400}},
      {"149 px inside at the left", {-251, 100, 149, 400}, {left}, true, {400, 350, 800, 650}},
      {"top above the work area", {100, -1, 500, 299}, {left}, true, {400, 350, 800, 650}},
      {"150 px of room below the top", {100, 890, 500, 1190}, {left}, true, {100, 890, 500, 1190}},
      {"less room below the top", {100, 891, 500, 1191}, {left}, true, {400, 350, 800, 650}},
      // The monitor it was stored on has gone: back to the main window.
      {"vanished monitor", {2000, 100, 2400, 400}, {left}, true, {400, 350, 800, 650}},
      {"vanished monitor, no main window", {2000, 100, 2400, 400}, {left}, false, {760, 370, 1160, 670}},
  };
  for (const TCase& c : cases) {
    // With no main window the monitor is the target: 960 - 200 = 760 and 520 - 150 = 370.
    const auto main = c.HasMainWindow ? std::optional<TScreenRect>(mainWindow) : std::nullopt;
    EXPECT_EQ(EnsureOnScreen(c.Form, c.Monitors, main), c.Expected) << c.What;
  }
}

TEST(FormPlacement, NamesAndStoredValues) {
  EXPECT_EQ(FormPositionName("CommandLinePopout", "TAnything"), "CommandLinePopout");
  // Without a name of its own a form goes by its class name, less the namespaces and one leading
  // T; a class name without that T stays whole.
  EXPECT_EQ(FormPositionName("", "TCommandLinePopout"), "CommandLinePopout");
  EXPECT_EQ(FormPositionName("", "vrk::app::gui::TfrmMacros"), "frmMacros");
  EXPECT_EQ(FormPositionName("", "PopoutWindow"), "PopoutWindow");
  EXPECT_EQ(FormPositionSettingsIdentifier("CommandLinePopout"), "FormPos/CommandLinePopout");

  auto settings = objectmodel::VrkNew<objectmodel::TVrkSettings>(nullptr);
  EXPECT_TRUE(ReadFormPlacement(*settings, true).Maximized) << "a missing Maximized keeps the current state";
  EXPECT_EQ(ReadFormPlacement(*settings, false).Normal, TScreenRect{});
  StoreFormPlacement(*settings, {{10, 20, 310, 220}, true});
  // The fallback passed here is false, so a true Maximized can only come from the stored value.
  const TFormPlacement back = ReadFormPlacement(*settings, false);
  EXPECT_EQ(back.Normal, (TScreenRect{10, 20, 310, 220}));
  EXPECT_TRUE(back.Maximized);
}

}  // namespace
}  // namespace vrk::app
