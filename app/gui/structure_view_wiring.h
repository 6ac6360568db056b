#pragma once
// Connects a structure view form to its opened project: the menus offer
// the catalogue's entries for the project and the view's structure kinds,
// "Select for curves" records a structure's node or stress point in the
// project's curve points, "Create chart" charts the view's quantity at a
// structure's node in a new chart view, the pop-up names the structures
// that use a node or stress point, the scan line gets the view's display
// state and the ruler what it reads at the picked point (value, unit, label
// style). "&Select points for curves" makes the curve-point selector the
// mouse mode (a node clicked joins the curve points as a node of the shown
// kinds of structure using it) and docks the choice of points beside the
// plot (DockCurvePointChoice). The hooks live as long as the form. Called
// after the view's drawing is attached.

#include "app/project_views.h"
#include "views/gui/frm_visualization_structures.h"

namespace vrk::app::gui {

void AttachStructureViewHooks(views::gui::TFrmVisualizationStructures& form, TProjectViews& owner);

}  // namespace vrk::app::gui
