#pragma once
// Connects a model view form to its opened project: the hint box (shown by
// the hint mode) reads the hovered item's values through the project, the
// interactive ruler and the scan line get the view's display state,
// "Select for curves" records nodes and stress points in the project's
// curve points and switches to the curve-point selector, the structure
// selection modes select in the project's selection, and Escape clears
// that selection first.
//
// The hooks live as long as the form; they answer nothing once the form's
// view data is gone. Called after the view's drawing is attached.

#include "app/project_views.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/hint_box.h"

namespace vrk::app {
class TModelViewHooks;
}

namespace vrk::app::gui {

void AttachModelViewHooks(views::gui::TFrmVisualizationModel& form, TProjectViews& owner);

// The choice of curve points ("Select points"), docked in the view's point
// panel while the curve-point selector is the mouse mode: the project's
// curve points above the search of the project's model (a double click in
// the view gives the search its coordinates). Only for results of a
// project that keeps curves; the form must have its selector target.
void DockCurvePointChoice(views::gui::TFrmVisualizationModel& form, TProjectViews& owner);

// The hooks and the hint box attached to the form; null when none are.
TModelViewHooks* ModelViewHooksOf(views::gui::TFrmVisualizationModel& form);
views::gui::TFormHintBox* ModelViewHintBoxOf(views::gui::TFrmVisualizationModel& form);

}  // namespace vrk::app::gui
