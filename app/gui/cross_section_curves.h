#pragma once
// "Cross section curves" of a line cross-section view: the steps are chosen
// in "Select steps for curves"; for each of them the project moves to the
// step without telling its views, the section is cut anew and the shown
// quantity evaluated along it; the project then goes back to its step. The
// curves (one per step, named after its phase, or after the phase name and
// the step with "Individual steps") make a new chart of the project's
// charts, which opens in a chart view. While that view is open, "Select
// steps" of its pop-up takes another choice: the steps kept keep their
// curves, only new ones are computed.

namespace vrk::views::gui {
class TFrmVisualizationCrossSection;
}

namespace vrk::app {
class TProjectViews;
}

namespace vrk::app::gui {

// Offers the entry on "form" when the project keeps charts.
void AttachCrossSectionCurves(views::gui::TFrmVisualizationCrossSection& form, TProjectViews& owner);

}  // namespace vrk::app::gui
