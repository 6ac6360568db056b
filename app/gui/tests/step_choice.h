#pragma once
// Answering "Select steps for curves" as a user: the dialog is looked for
// until it is up, then given to the answer. ChooseEveryStepWhenAsked
// chooses every step one by one ("Individual steps", Select all) and
// accepts; ChooseLastStepsWhenAsked the last step of each phase ("Last step
// of phase", Select all).

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <functional>
#include <utility>

#include "curves/gui/step_selection_dialog.h"

namespace vrk::app::gui_testing {

inline void AnswerStepChoiceWhenAsked(std::function<void(curves::gui::TFormSelectSteps&)> answer) {
  QTimer::singleShot(100, [answer = std::move(answer)]() mutable {
    auto* dialog = qobject_cast<curves::gui::TFormSelectSteps*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      AnswerStepChoiceWhenAsked(std::move(answer));
      return;
    }
    answer(*dialog);
  });
}

inline void ChooseStepsWhenAsked(int style) {
  AnswerStepChoiceWhenAsked([style](curves::gui::TFormSelectSteps& dialog) {
    dialog.StyleBox()->setCurrentIndex(style);
    dialog.Frame()->SelectAll();
    dialog.accept();
  });
}

inline void ChooseEveryStepWhenAsked() { ChooseStepsWhenAsked(1); }
inline void ChooseLastStepsWhenAsked() { ChooseStepsWhenAsked(0); }

}  // namespace vrk::app::gui_testing
