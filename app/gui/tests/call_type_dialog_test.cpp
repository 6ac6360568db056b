// The call-type dialog: the call type each way of leaving it gives, and its
// message.

#include "app/gui/call_type_dialog.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "test_support/form_placement_check.h"

namespace vrk::app::gui {
namespace {

// Drives the dialog through real mouse and key events, a new instance for each case, then reads
// back the call type and the dialog result. The other tests only construct it and compare its
// texts, or hand a way to make and delete it to the shared placement check. Dialogs get no parent,
// so no main window is needed.
TEST(CallTypeDialog, EachWayOutGivesItsCallType) {
  struct Case {
    const char* Name;
    std::function<void(TFrmOutputCallTypeDialog&)> Leave;
    int CallType;
    int Result;
  };
  const Case cases[] = {
      {"Open mesh", [](auto& d) { QTest::mouseClick(d.btnOpenMesh(), Qt::LeftButton); }, 1, QDialog::Accepted},
      {"Open preview", [](auto& d) { QTest::mouseClick(d.btnPreview(), Qt::LeftButton); }, 4, QDialog::Accepted},
      {"Cancel", [](auto& d) { QTest::mouseClick(d.btnCancel(), Qt::LeftButton); }, 0, QDialog::Rejected},
      {"Escape", [](auto& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0, QDialog::Rejected},
      {"close button", [](auto& d) { d.close(); }, 0, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    TFrmOutputCallTypeDialog dialog(nullptr, "/p/footing2d.v2dx", "");
    // Rejected is 0, which is also a new dialog's result; starting from -1 proves that leaving the
    // dialog set it.
    dialog.setResult(-1);
    // QDialog turns a close into a reject only while it is visible, so the close button case would
    // keep -1 without this.
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << c.Name;
    c.Leave(dialog);
    EXPECT_FALSE(dialog.isVisible()) << c.Name;
    EXPECT_EQ(dialog.SelectedCallType(), c.CallType) << c.Name;
    EXPECT_EQ(dialog.result(), c.Result) << c.Name;
  }
}

TEST(CallTypeDialog, Message) {
  const std::string question =
      "The selected calculation step was not found. The file \"%s\" has probably been removed. Do you want to view "
      "the generated mesh or the staged construction preview?";
  struct Case {
    std::string File;
    std::string Message;
    std::string Shown;
  };
  // Works on a copy, so the question keeps its two-character placeholder for the next case.
  const auto with = [&question](const std::string& file) {
    std::string text = question;
    return text.replace(text.find("%s"), 2, file);
  };
  const Case cases[] = {
      {"/p/footing2d.v2dx", "", with("/p/footing2d.v2dx")},
      {"\\\\?\\C:\\p\\footing2d.v2dx", "", with("C:\\p\\footing2d.v2dx")},
      {"/p/footing2d.v2dx", "Something else.", "Something else."},
  };
  for (const Case& c : cases) {
    TFrmOutputCallTypeDialog dialog(nullptr, c.File, c.Message);
    EXPECT_EQ(dialog.mmoCallTypeSelection()->toPlainText().toStdString(), c.Shown) << c.File;
    EXPECT_TRUE(dialog.mmoCallTypeSelection()->isReadOnly());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Open project dialog");
    // Before any button is pressed the call type already equals that of Cancel.
    EXPECT_EQ(dialog.SelectedCallType(), 0);
  }
  TFrmOutputCallTypeDialog dialog(nullptr, "/p/a.v2dx", "");
  EXPECT_EQ(dialog.btnOpenMesh()->text().toStdString(), "Open &mesh");
  EXPECT_EQ(dialog.btnPreview()->text().toStdString(), "Open &preview");
  EXPECT_EQ(dialog.btnCancel()->text().toStdString(), "&Cancel");
}

TEST(CallTypeDialog, OpensWhereItWasLeft) {
  test_support::ExpectReopensWhereLeft(
      "TFrmOutputCallTypeDialog", [] { return new TFrmOutputCallTypeDialog(nullptr, "/projects/wall.v2dx", ""); },
      [](QWidget* form) { delete form; }, true);
}

}  // namespace
}  // namespace vrk::app::gui
