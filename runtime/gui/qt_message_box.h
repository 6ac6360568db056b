#pragma once
// The Qt side of the program's message boxes: a presenter that shows each
// box modally, owned by the topmost usable window of the application. A box
// asked for on another thread (a load running as a task) is shown on the
// user-interface thread, and the asking thread waits for the answer; the
// user-interface thread must then be running its event loop (as it does
// while the task-progress window waits for tasks).

#include "runtime/message_box.h"

class QWidget;

namespace vrk::runtime::gui {

class TQtMessageBoxPresenter : public IMessageBoxPresenter {
 public:
  int ShowMessageBox(const std::string& text, const std::string& caption, int flags) override;
  static int ShowOnUserInterfaceThread(const std::string& text, const std::string& caption, int flags);

  // The owner for message boxes: the active modal dialog, else the active
  // window, else the first visible top-level window; none when no window
  // is shown.
  static QWidget* TopAppWindow();
};

// Installs one process-wide Qt presenter (kept until the process ends).
void InstallQtMessageBoxes();

}  // namespace vrk::runtime::gui
