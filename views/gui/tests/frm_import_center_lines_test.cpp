// "Select centerlines to import": the check state of each volume's item as
// the import asks it, and the two buttons that check or clear them all.
#include "views/gui/frm_import_center_lines.h"

#include <gtest/gtest.h>

#include <QTest>

namespace vrk::views::gui {
namespace {

TEST(FrmImportCenterLines, ItemsAnswerTheirCheckStateAndTheButtonsSetAll) {
  const int pileA = 0, pileB = 0, elsewhere = 0;
  TFrmImportCenterLines dialog;
  EXPECT_EQ(dialog.windowTitle(), "Select centerlines to import");
  EXPECT_EQ(dialog.clbStrings->count(), 0);
  dialog.Add("Soils", &pileA, true);
  dialog.Add("Sand layer", &pileB, false);
  ASSERT_EQ(dialog.clbStrings->count(), 2);
  EXPECT_EQ(dialog.clbStrings->item(1)->text(), "Sand layer");
  EXPECT_TRUE(dialog.IsSelected(&pileA));
  EXPECT_FALSE(dialog.IsSelected(&pileB));
  EXPECT_FALSE(dialog.IsSelected(&elsewhere)) << "no item holds it";
  dialog.show();
  QTest::mouseClick(dialog.btSelAll, Qt::LeftButton);
  EXPECT_TRUE(dialog.IsSelected(&pileA));
  EXPECT_TRUE(dialog.IsSelected(&pileB));
  QTest::mouseClick(dialog.btDeselAll, Qt::LeftButton);
  EXPECT_FALSE(dialog.IsSelected(&pileA));
  EXPECT_FALSE(dialog.IsSelected(&pileB));
  dialog.clbStrings->item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog.IsSelected(&pileB));
  EXPECT_FALSE(dialog.IsSelected(&pileA));
}

}  // namespace
}  // namespace vrk::views::gui
