#pragma once
// Connects the visibility modes of a model view form (and of the forces
// view form built on it) to the view's data: a modified click of the
// partial-geometry mode hides the clicked soil element, cluster, cluster
// group, structure or structure group, shows the neighbour across the
// clicked face or keeps only the elements around a clicked node; the soil
// rectangle hides the soil it takes. Each edit is one announced change of
// the view's visibility, so a forces view rebuilds its force diagram once.
//
// The targets go with the form; they change nothing once the form's view
// data is gone.

#include "app/project_views.h"
#include "views/gui/frm_visualization.h"

namespace vrk::app {
class TModelViewHooks;
}

namespace vrk::app::gui {

void AttachVisibilityEditing(views::gui::TFrmVisualizationModel& form, TModelViewHooks& hooks);

// The model view's forces key: Ctrl+Alt+F (or Ctrl+Shift+F) opens a forces
// view of the project (results only; the "Forces view" entry does the same).
// Every other key goes on to the handler the form had before.
void AttachModelViewKeys(views::gui::TFrmVisualizationModel& form, TProjectViews& owner);

}  // namespace vrk::app::gui
