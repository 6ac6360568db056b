#pragma once
// Answering "Select steps for curves" as a user who wants every step: the
// dialog is looked for until it is up, then every step is chosen one by
// one and the dialog accepted.

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "curves/gui/step_selection_dialog.h"

namespace vrk::app::gui_testing {

inline void ChooseEveryStepWhenAsked() {
  QTimer::singleShot(200, [] {
    auto* dialog = qobject_cast<curves::gui::TFormSelectSteps*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ChooseEveryStepWhenAsked();
      return;
    }
    dialog->StyleBox()->setCurrentIndex(1);
    dialog->Frame()->SelectAll();
    dialog->accept();
  });
}

}  // namespace vrk::app::gui_testing
