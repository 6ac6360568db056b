// A form's position in a settings file of its own.
#include "app/gui/form_position_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <QDialog>
#include <QMainWindow>

#include <filesystem>
#include <fstream>

#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::app::gui {
namespace {

// Saves a form's position and loads it back through the settings class and its free functions,
// checking what reaches the disk and where the form ends up. The fixture gives each test an empty
// configuration folder and registers a main window with a known rectangle. Tests then store one
// widget under a name and usually load it into a second one, so a restored position can't be left
// over from the first.
class TCommandLinePopout : public QWidget {};

class FormPositionSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = std::filesystem::path(::testing::TempDir()) / "form_positions";
    std::filesystem::remove_all(FFolder);
    // The variable must be set before settings are saved or loaded, because the expected file name
    // starts at this folder.
    setenv("XDG_CONFIG_HOME", FFolder.c_str(), 1);
    FMain.setGeometry(100, 100, 600, 400);
    TFormPositionSettings::SetMainWindow(&FMain);
  }
  // The fixture owns the registered window, so the pointer is cleared before FMain is destroyed.
  void TearDown() override { TFormPositionSettings::SetMainWindow(nullptr); }

  std::filesystem::path FFolder;
  QMainWindow FMain;
};

// Right and Bottom are stored as left plus width and top plus height: 50 + 300 = 350 and 60 + 200
// = 260, one more than QRect::right() and bottom() give.
TEST_F(FormPositionSettingsTest, FileNameAndContentsReadByPython) {
  QWidget form;
  form.setGeometry(50, 60, 300, 200);
  TFormPositionSettings settings(&form, "CommandLine", "CommandLinePopout", true);
  EXPECT_EQ(settings.FileName(), (FFolder / "Gorvan/CommandLine/FormPos/CommandLinePopout.settings.xml").string());
  ASSERT_TRUE(settings.Save());
  // Python's own XML parser finds the five values by their names.
  const auto values = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "root = ET.parse('" +
      settings.FileName() +
      "').getroot()\n"
      "found = {e.get('name'): e.text for e in root}\n"
      "m = {'True': 1, 'False': 0}\n"
      "print(found['Left'], found['Top'], found['Right'], found['Bottom'], m[found['Maximized']])\n");
  if (!VRK_AVAILABLE(values.has_value(), "python3")) return;
  ASSERT_EQ(values->size(), 5u);
  EXPECT_EQ((*values)[0], 50);
  EXPECT_EQ((*values)[1], 60);
  EXPECT_EQ((*values)[2], 350);
  EXPECT_EQ((*values)[3], 260);
  EXPECT_EQ((*values)[4], 0);
}

TEST_F(FormPositionSettingsTest, FirstStartCentresOnTheMainWindow) {
  QWidget form;
  form.resize(200, 100);
  // With nothing stored, the load returns false yet still moves the form.
  EXPECT_FALSE(LoadFormPositionSettings(&form, "CommandLine", "", true));
  EXPECT_EQ(form.pos(), QPoint(100 + 300 - 100, 100 + 200 - 50));
  EXPECT_FALSE(LoadFormPositionSettings(nullptr, "CommandLine", "", true));
  EXPECT_FALSE(SaveFormPositionSettings(nullptr, "CommandLine", "", true));
}

TEST_F(FormPositionSettingsTest, RoundTripUnderTheClassNameAndDialogsKeepTheirSize) {
  TCommandLinePopout form;
  form.setGeometry(70, 80, 320, 240);
  ASSERT_TRUE(SaveFormPositionSettings(&form, "CommandLine", "", true));
  // No Q_OBJECT: the class name is the base's; the test class keeps the name
  // rule honest through FormPositionName's own test.
  TCommandLinePopout other;
  other.setGeometry(0, 0, 100, 100);
  ASSERT_TRUE(LoadFormPositionSettings(&other, "CommandLine", "", true));
  EXPECT_EQ(other.geometry(), QRect(70, 80, 320, 240));

  QDialog dialog;
  dialog.resize(150, 170);
  ASSERT_TRUE(SaveFormPositionSettings(&form, "CommandLine", "Dialog", true));
  ASSERT_TRUE(LoadFormPositionSettings(&dialog, "CommandLine", "Dialog", true));
  EXPECT_EQ(dialog.geometry(), QRect(70, 80, 150, 170)) << "a dialog takes only the stored left and top";
}

// The file has to hold the normal rectangle beside the maximised flag, otherwise showNormal()
// would have no way back to 60, 70, 300, 250.
TEST_F(FormPositionSettingsTest, AMaximisedFormComesBackMaximisedAndRestoresToItsRectangle) {
  QWidget form;
  form.setGeometry(60, 70, 300, 250);
  form.show();
  form.showMaximized();
  ASSERT_TRUE(SaveFormPositionSettings(&form, "CommandLine", "Max", true));
  QWidget other;
  other.setGeometry(0, 0, 100, 100);
  other.show();
  ASSERT_TRUE(LoadFormPositionSettings(&other, "CommandLine", "Max", true));
  EXPECT_TRUE(other.isMaximized());
  other.showNormal();
  EXPECT_EQ(other.geometry(), QRect(60, 70, 300, 250));
}

// The load still succeeds and keeps the stored size; only the place is replaced, by 100 + 300 -
// 100 = 300 and 100 + 200 - 50 = 250.
TEST_F(FormPositionSettingsTest, AStoredPlaceOffEveryMonitorCentresOnTheMainWindow) {
  QWidget form;
  form.setGeometry(5000, 5000, 200, 100);
  ASSERT_TRUE(SaveFormPositionSettings(&form, "CommandLine", "Far", true));
  QWidget other;
  ASSERT_TRUE(LoadFormPositionSettings(&other, "CommandLine", "Far", true));
  EXPECT_EQ(other.geometry(), QRect(300, 250, 200, 100));
}

}  // namespace
}  // namespace vrk::app::gui
