// The settings dialog: track-bar positions, the quality lists, the mouse and
// global settings, Apply, OK and Cancel with the colour table.
#include "views/gui/settings_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "runtime/user_registry.h"
#include "views/mousemodes/manipulator_settings.h"

namespace vrk::views {
namespace {

// Gives each test its own registry file with render settings and a colour table on top of it, so
// that a dialog can change them freely. The members depend on each other in the order they are
// declared: file, registry, support, then the two that read the registry. The mouse settings are
// shared by the whole process instead and are saved and put back around each test.
class SettingsDialog : public ::testing::Test {
 protected:
  // Runs once, before the first fixture object and thus before any FColors is built.
  static void SetUpTestSuite() { plot::InitColorTable(); }
  void SetUp() override { FSavedMouse = TManipulatorSettings::Instance(); }
  void TearDown() override {
    TManipulatorSettings::Instance() = FSavedMouse;
    // Removing a file that was never written is no error, so tests that save nothing need no
    // special case.
    std::filesystem::remove(FFile);
  }
  std::filesystem::path FFile =
      std::filesystem::path(::testing::TempDir()) / ("settings_dialog_" + std::to_string(::getpid()) + ".json");
  runtime::TUserRegistry FRegistry{FFile};
  plot::TOpenGLSupport FSupport;
  plot::TOpenGLRenderSettings FRender{FSupport, FRegistry};
  plot::TColorManager FColors{FRegistry};

 private:
  TManipulatorSettings FSavedMouse;
};

TEST_F(SettingsDialog, TrackBarsMapTheirWidth) {
  // A size of 0.01 stands at 50 and position 100 gives 0.02, so one step is worth 0.0002. The
  // diffuse factor is left alone in the dialog and must come back from Apply as exactly 0.25.
  FRender.FSymbolSize = 0.01;
  FRender.FDiffuseFactor = 0.25;
  TFrmSettingsDialog dialog(nullptr, &FRender, &FColors, {});
  EXPECT_EQ(dialog.tbSymbolSize->maximum(), 200);
  EXPECT_EQ(dialog.tbSymbolSize->value(), 50);
  EXPECT_EQ(dialog.tbDiffuseShading->value(), 50);
  dialog.tbSymbolSize->setValue(100);
  dialog.OnApplyClick(true);
  EXPECT_DOUBLE_EQ(FRender.FSymbolSize, 0.02);
  EXPECT_DOUBLE_EQ(FRender.FDiffuseFactor, 0.25);
}

TEST_F(SettingsDialog, QualityListsFollowTheHardware) {
  TGraphicsCapabilities three;
  three.SupportedAA =
      plot::AABit(plot::TAAModes::aaNone) | plot::AABit(plot::TAAModes::aa2x) | plot::AABit(plot::TAAModes::aa4x);
  TFrmSettingsDialog dialog(nullptr, &FRender, &FColors, three);
  ASSERT_EQ(dialog.cbFSAA->count(), 3);
  EXPECT_EQ(dialog.cbFSAA->itemText(0), "Off");
  EXPECT_EQ(dialog.cbFSAA->itemText(1), "2x");
  EXPECT_EQ(dialog.cbFSAA->itemText(2), "4x");
  EXPECT_EQ(dialog.cbMethod->count(), 5);
  // The space at the end is part of the item's text, and the comparison fails without it.
  EXPECT_EQ(dialog.cbMethod->itemText(4), "Fastest speed, low memory use ");
  TGraphicsCapabilities noBuffers;
  noBuffers.HasVertexBufferObjects = false;
  // Without vertex buffer objects one drawing method is no longer offered, which takes the list
  // from five to four.
  TFrmSettingsDialog older(nullptr, &FRender, &FColors, noBuffers);
  EXPECT_EQ(older.cbMethod->count(), 4);
}

TEST_F(SettingsDialog, MouseSettingsBothWays) {
  // Both settings start out opposite to what is chosen below, so the final checks can only pass if
  // OK really writes them. They must be set before the dialog is made, which shows them from the
  // start.
  TManipulatorSettings::Instance().SetPanDefault(false);
  TManipulatorSettings::Instance().SetMiddleMouseInvertMan(true);
  TFrmSettingsDialog dialog(nullptr, &FRender, &FColors, {});
  EXPECT_TRUE(dialog.rbRotate->isChecked());
  EXPECT_TRUE(dialog.rbSwitchPanRotate->isChecked());
  dialog.rbPan->setChecked(true);
  dialog.rbMMSameAsleft->setChecked(true);
  QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(TManipulatorSettings::Instance().PanDefault());
  EXPECT_FALSE(TManipulatorSettings::Instance().MiddleMouseInvertMan());
}

TEST_F(SettingsDialog, ApplyButtonOnlyWithAnEvent) {
  TFrmSettingsDialog dialog(nullptr, &FRender, &FColors, {});
  // The dialog is never shown, so isVisible would be false for every button. isHidden tells
  // whether the button itself has been hidden.
  EXPECT_TRUE(dialog.btnApply->isHidden());
  std::vector<bool> justViews;
  dialog.SetOnApply(
      [&](plot::TColorManager&, plot::TOpenGLRenderSettings*, bool justView) { justViews.push_back(justView); });
  EXPECT_FALSE(dialog.btnApply->isHidden());
  QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
  QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
  // Apply reports true and OK reports false, each exactly once and in the order clicked.
  EXPECT_EQ(justViews, (std::vector<bool>{true, false}));
  dialog.SetOnApply(nullptr);
  EXPECT_TRUE(dialog.btnApply->isHidden());
}

TEST_F(SettingsDialog, CancelRestoresTheColoursOfTheStart) {
  const plot::TColorValue original = FColors.GetColor(12);
  TFrmSettingsDialog dialog(nullptr, &FRender, &FColors, {});
  // Only the address is kept, for comparison. The colour is read inside the callback, so nothing
  // here relies on the reported table still existing afterwards.
  const plot::TColorManager* reported = nullptr;
  plot::TColorValue reportedColor = -1;
  dialog.SetOnApply([&](plot::TColorManager& colors, plot::TOpenGLRenderSettings*, bool) {
    reported = &colors;
    reportedColor = colors.GetColor(12);
  });
  // Change slot 12 through the tree, apply, then cancel.
  QTreeWidgetItem* item = nullptr;
  // Finds the entry by the slot number stored in its user data, as captions are sorted and their
  // positions say nothing about the slot.
  for (int g = 0; g < dialog.TreeColors->topLevelItemCount() && !item; ++g)
    for (int i = 0; i < dialog.TreeColors->topLevelItem(g)->childCount(); ++i)
      if (dialog.TreeColors->topLevelItem(g)->child(i)->data(0, Qt::UserRole).toInt() == 12)
        item = dialog.TreeColors->topLevelItem(g)->child(i);
  ASSERT_NE(item, nullptr);
  item->setSelected(true);
  // Stands in for the colour picker, so no modal window opens and waits for a user.
  dialog.ChooseColor = [](const QColor&) -> std::optional<QColor> { return QColor(1, 2, 3); };
  dialog.OnChangeColorClick();
  // Red is in the lowest byte, then green, then blue: 1 + 512 + 196608 = 197121.
  EXPECT_EQ(FColors.GetColor(12), 1 | (2 << 8) | (3 << 16));
  QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
  EXPECT_EQ(reported, &FColors);
  // Cancel undoes even what Apply has already reported. It restores FColors and calls the event
  // once more, this time with another table that holds the starting colours.
  QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(FColors.GetColor(12), original);
  EXPECT_NE(reported, &FColors) << "Cancel reports the backup table";
  EXPECT_EQ(reportedColor, original);
}

TEST_F(SettingsDialog, ColourTreeGroupsAndCaptions) {
  TFrmSettingsDialog dialog(nullptr, &FRender, &FColors, {});
  ASSERT_EQ(dialog.TreeColors->topLevelItemCount(), 5);
  EXPECT_EQ(dialog.TreeColors->topLevelItem(0)->text(0), "General");
  EXPECT_EQ(dialog.TreeColors->topLevelItem(4)->text(0), "3D items");
  int listed = 0;
  for (int g = 0; g < 5; ++g) {
    const QTreeWidgetItem* group = dialog.TreeColors->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) {
      EXPECT_FALSE(group->child(i)->text(0).isEmpty()) << "a slot without caption is in no group";
      if (i > 0) {
        // Within a group captions rise in plain byte order, and equal neighbours are allowed.
        EXPECT_LE(group->child(i - 1)->text(0).toStdString(), group->child(i)->text(0).toStdString());
      }
      ++listed;
    }
  }
  EXPECT_GT(listed, 100);
  // Null settings and colours are accepted: the plot group is disabled and the tree stays empty.
  TFrmSettingsDialog noColours(nullptr, nullptr, nullptr, {});
  EXPECT_FALSE(noColours.gbPlotSettings->isEnabled());
  EXPECT_EQ(noColours.TreeColors->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace vrk::views
