/*
 * Checks that a saved canvas state comes back in full, that the OK button ends a modal dialog, and
 * that message boxes return the chosen answer. The dialog and box tests block inside a nested
 * event loop, so they queue the click with a zero timer before they open the window. The
 * message-box test also installs a local presenter for its duration and puts the previous one back
 * at the end.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include "runtime/gui/canvas_state.h"
#include "runtime/gui/standard_buttons.h"

namespace vrk::runtime::gui {
namespace {

TEST(CanvasStateTest, RestorerObjectPutsEverySettingBack) {
  // The image is declared before the painter so that it is destroyed after it; a QPainter must end
  // before its paint device goes away.
  QImage image(16, 16, QImage::Format_ARGB32);
  QPainter painter(&image);
  TCanvas canvas(painter);
  painter.setPen(QPen(QColor(10, 20, 30), 2, Qt::DashLine));
  painter.setBrush(QBrush(QColor(40, 50, 60), Qt::Dense3Pattern));
  QFont font("DejaVu Sans", 9);
  font.setItalic(true);
  painter.setFont(font);
  canvas.SetFontColor(QColor(70, 80, 90));

  {
    auto guard = SaveCanvasState(canvas);
    auto second = guard;  // the canvas waits for the last reference
    painter.setPen(QPen(Qt::red, 5, Qt::DotLine));
    painter.setCompositionMode(QPainter::CompositionMode_Xor);
    painter.setBrush(QBrush(Qt::green, Qt::SolidPattern));
    QFont other("Serif", 20);
    other.setBold(true);
    painter.setFont(other);
    canvas.SetFontColor(Qt::blue);
    // The copy still holds the saved state, so the pen of width 5 must survive this reset. The
    // restore runs when the copy leaves the scope.
    guard.reset();
    EXPECT_EQ(painter.pen().width(), 5);
  }

  EXPECT_EQ(painter.pen().color(), QColor(10, 20, 30));
  EXPECT_EQ(painter.pen().width(), 2);
  EXPECT_EQ(painter.pen().style(), Qt::DashLine);
  // The mode was not set before the save, so the painter's default has to come back.
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
  EXPECT_EQ(painter.brush().color(), QColor(40, 50, 60));
  EXPECT_EQ(painter.brush().style(), Qt::Dense3Pattern);
  EXPECT_EQ(canvas.FontColor(), QColor(70, 80, 90));
  EXPECT_EQ(painter.font().pointSize(), 9);
  EXPECT_TRUE(painter.font().italic());
  EXPECT_FALSE(painter.font().bold());
  EXPECT_EQ(painter.font().family(), font.family());
}

TEST(StandardButtonsTest, OkButtonClosesModalDialogWithOkResult) {
  QDialog dialog;
  auto* ok = new TOKButton(&dialog);
  EXPECT_EQ(ok->width(), 84);
  EXPECT_EQ(ok->height(), 24);
  EXPECT_EQ(ok->text(), QString("&OK"));
  // The click waits in the event queue until exec() runs the dialog's loop; a direct click here
  // would come before the dialog is open.
  QTimer::singleShot(0, ok, &QPushButton::click);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace vrk::runtime::gui

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "runtime/gui/qt_message_box.h"

namespace vrk::runtime::gui {
namespace {

// Answers the next modal message box with "button" once it is shown.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text) {
  QTimer::singleShot(0, [button, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      // The timer can fire before the box is active, so the answer is queued again until one is
      // found.
      AnswerNextBox(button, text);
      return;
    }
    *text = box->text();
    box->button(button)->click();
  });
}

TEST(QtMessageBoxTest, ShowsBoxesAndMapsTheChosenButton) {
  TQtMessageBoxPresenter presenter;
  IMessageBoxPresenter* previous = SetMessageBoxPresenter(&presenter);
  QString shown;
  // Queued first, because AskYesNo does not return until its box is closed.
  AnswerNextBox(QMessageBox::Yes, &shown);
  EXPECT_TRUE(AskYesNo("Delete the curve?"));
  EXPECT_EQ(shown, QString("Delete the curve?"));
  AnswerNextBox(QMessageBox::Cancel, &shown);
  EXPECT_FALSE(AskOkCancel("Overwrite?"));
  AnswerNextBox(QMessageBox::Ok, &shown);
  ShowErrorMessage("Something failed");
  EXPECT_EQ(shown, QString("Something failed"));
  SetMessageBoxPresenter(previous);
}

}  // namespace
}  // namespace vrk::runtime::gui
