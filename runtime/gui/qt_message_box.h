#pragma once
// The Qt side of the program's message boxes: a presenter that shows each
// box modally, owned by the topmost usable window of the application.

#include "runtime/message_box.h"

class QWidget;

namespace vrk::runtime::gui {

class TQtMessageBoxPresenter : public IMessageBoxPresenter {
 public:
  int ShowMessageBox(const std::string& text, const std::string& caption, int flags) override;

  // The owner for message boxes: the active modal dialog, else the active
  // window, else the first visible top-level window; none when no window
  // is shown.
  static QWidget* TopAppWindow();
};

// Installs one process-wide Qt presenter (kept until the process ends).
void InstallQtMessageBoxes();

}  // namespace vrk::runtime::gui
