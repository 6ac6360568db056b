
/*
 * Clicks the dialog's buttons without showing it, then reads back the chosen action and the
 * apply-to-all choice.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "reports/gui/confirm_overwrite_file.h"

namespace vrk::reports::gui {
namespace {

TEST(ConfirmOverwriteFile, ButtonsGiveTheAction) {
  TConfirmOverwriteFile dialog;
  dialog.SetFilename("/work/report/3 Stresses.PNG");
  EXPECT_EQ(dialog.lblBody->text(), "The file \"3 Stresses.PNG\" already exists. What would you like to do?");
  EXPECT_EQ(dialog.Action(), oaNone);
  dialog.cbApplyToAll->setChecked(true);
  dialog.btnSkip->click();
  EXPECT_EQ(dialog.Action(), oaSkip);
  EXPECT_TRUE(dialog.ApplyToAll());
  // A second dialog, since the first already holds an answer and a ticked box; here the box stays
  // unticked.
  TConfirmOverwriteFile other;
  other.btnOverwrite->click();
  EXPECT_EQ(other.Action(), oaOverwrite);
  EXPECT_FALSE(other.ApplyToAll());
}

}  // namespace
}  // namespace vrk::reports::gui
