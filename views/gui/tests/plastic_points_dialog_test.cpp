// The plastic-point options dialog: flags in and out, options by soil model.
#include "views/gui/plastic_points_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace vrk::views {
namespace {

// All four kinds are on offer here, so no box in the first test is held back by the soil models.
// The second test passes the hardening bit alone to see the other kinds drop out.
constexpr TPlasticPointOptions kAllOptions =
    ppoEnableCap | ppoEnableCapHardening | ppoEnableHardening | ppoEnableLiquefaction;

TEST(PlasticPointsDialog, FlagsInAndOut) {
  TFrmPlasticPointsDialog dialog(nullptr, kAllOptions);
  int changes = 0;
  dialog.OnChange = [&](TFrmPlasticPointsDialog&) { ++changes; };
  dialog.SetPlasticPointsOptions({40, 76, 85});
  EXPECT_TRUE(dialog.chkFailure->isChecked());
  EXPECT_TRUE(dialog.chkStress->isChecked());
  EXPECT_FALSE(dialog.chkInaccurate->isChecked());
  EXPECT_FALSE(dialog.chkCap->isChecked());
  EXPECT_EQ(dialog.GetPlasticPointsOptions(), (reports::TGeometryFlagSet{40, 76, 85}));
  // Leaving out 40 while keeping 76 keeps the failure box on and also turns on the inaccurate box.
  // So 40 with 76 reads as failure with inaccurate off, and 76 alone as failure with inaccurate
  // on.
  dialog.SetPlasticPointsOptions({76});
  EXPECT_TRUE(dialog.chkFailure->isChecked());
  EXPECT_TRUE(dialog.chkInaccurate->isChecked());
  EXPECT_FALSE(dialog.chkStress->isChecked());
  EXPECT_EQ(dialog.GetPlasticPointsOptions(), (reports::TGeometryFlagSet{76}));
  EXPECT_EQ(changes, 0) << "setting the choice tells nobody";
  dialog.show();
  // The click lands 5 pixels from the left edge, on the check box itself. A check box ignores
  // clicks on the empty space beyond its label, which the centre of a wide box may be.
  QTest::mouseClick(dialog.chkHardening, Qt::LeftButton, Qt::NoModifier, QPoint(5, dialog.chkHardening->height() / 2));
  EXPECT_EQ(changes, 1);
  // Inaccurate is still on from the last set, so hardening adds 80 but not its partner 44.
  EXPECT_EQ(dialog.GetPlasticPointsOptions(), (reports::TGeometryFlagSet{76, 80}));
  // A box turned over without a click (by code, or by an accessibility
  // tool) is a change as well; offering the kinds anew is none.
  dialog.chkStress->toggle();
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(dialog.GetPlasticPointsOptions().Contains(85));
  dialog.ReInitialize(ppoEnableHardening);
  EXPECT_EQ(changes, 2);
}

TEST(PlasticPointsDialog, KindsTheSoilModelsLack) {
  TFrmPlasticPointsDialog dialog(nullptr, ppoEnableHardening);
  EXPECT_FALSE(dialog.chkCap->isEnabled());
  EXPECT_FALSE(dialog.chkCap->isChecked());
  EXPECT_FALSE(dialog.chkLiquefaction->isChecked());
  EXPECT_TRUE(dialog.chkHardening->isEnabled());
  // No set was passed in, so this is the starting choice: each of the three pairs, 36 apart, is
  // complete, while the kinds not on offer add nothing.
  EXPECT_EQ(dialog.GetPlasticPointsOptions(), (reports::TGeometryFlagSet{40, 76, 41, 77, 44, 80}));
  dialog.show();
  QTest::mouseClick(dialog.btClose, Qt::LeftButton);
  EXPECT_TRUE(dialog.isHidden()) << "Close hides the window";
}

}  // namespace
}  // namespace vrk::views
