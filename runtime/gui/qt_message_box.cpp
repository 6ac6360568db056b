#include "runtime/gui/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

namespace vrk::runtime::gui {

QWidget* TQtMessageBoxPresenter::TopAppWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->isWindow()) return widget;
  return nullptr;
}

int TQtMessageBoxPresenter::ShowMessageBox(const std::string& text, const std::string& caption, int flags) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application != nullptr && QThread::currentThread() != application->thread()) {
    // Widgets live on the user-interface thread only: a box asked for on a
    // task thread is shown there while the task waits for the answer.
    int result = (flags & 0x0F) == MB_YESNO ? IDNO : IDCANCEL;
    QMetaObject::invokeMethod(
        application, [&] { result = ShowOnUserInterfaceThread(text, caption, flags); }, Qt::BlockingQueuedConnection);
    return result;
  }
  return ShowOnUserInterfaceThread(text, caption, flags);
}

int TQtMessageBoxPresenter::ShowOnUserInterfaceThread(const std::string& text, const std::string& caption, int flags) {
  QMessageBox box(TopAppWindow());
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case MB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    case MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  if (flags & MB_SETFOREGROUND) {
    box.raise();
    box.activateWindow();
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (flags & 0x0F) == MB_YESNO ? IDNO : IDCANCEL;
  }
}

void InstallQtMessageBoxes() {
  static TQtMessageBoxPresenter presenter;
  SetMessageBoxPresenter(&presenter);
}

}  // namespace vrk::runtime::gui
