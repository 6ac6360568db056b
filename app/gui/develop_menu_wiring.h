#pragma once
// The developer entries of a plot view's "&Develop" menu over the view's
// project. The menu stays hidden in a release build; a beta build shows it.

namespace vrk::views::gui {
class TFrmVisualization;
}

namespace vrk::app {
class TOutputVisualizationProject;
}

namespace vrk::app::gui {

// Fills the form's developer menu; "project" must outlive the form.
void AttachDevelopMenu(views::gui::TFrmVisualization& form, TOutputVisualizationProject& project);

}  // namespace vrk::app::gui
