#pragma once
// "Create animation..." of a plot view: the settings dialog over the
// project's steps, then the run ("Processing animation") whose frames a
// private copy of the view's data draws (export/gui/view_animation.h). The
// project goes through the chosen steps in the order the phases are
// calculated and returns to the step it showed; the view itself is left as
// it was.

#include "export/gui/animation_run.h"
#include "export/gui/animation_settings_dialog.h"

namespace vrk::views::gui {
class TFrmVisualization;
}

namespace vrk::app {
class TOutputProjectManager;
}

namespace vrk::app::gui {

// The dialog's context for a view of the project: the view's drawing size,
// the dimension, the call type, the target beside the project ("<project>
// .avi") and the project's steps.
exports::gui::TAnimationDialogContext AnimationDialogContext(views::gui::TFrmVisualization& form,
                                                             TOutputProjectManager& project);

// The whole command: nothing when the dialog is cancelled or the view has
// no plot to animate.
void CreateViewAnimation(views::gui::TFrmVisualization& form, TOutputProjectManager& project);

}  // namespace vrk::app::gui
