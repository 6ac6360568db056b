#pragma once
// The active plot view as the main window's plot-type buttons and text
// commands see it: a plot view form (TFrmVisualization) whose view data is
// a plot view's data (TVisualizationData) with its display manager. A
// plot type chosen here is stored in the display manager, the view is
// rebuilt and the view's scripting plot (when it has one) takes the new
// plot type without announcing it back. Main thread only.

#include <functional>

#include "app/main_window_host.h"

namespace vrk::views::gui {
class TFrmVisualization;
}
namespace vrk::visualization {
class TDisplayManager;
}

namespace vrk::app::gui {

class TActivePlotView : public IActivePlotView {
 public:
  // The form is borrowed; null stands for no plot view.
  explicit TActivePlotView(views::gui::TFrmVisualization* form = nullptr) : FForm(form) {}

  void SetForm(views::gui::TFrmVisualization* form) { FForm = form; }
  views::gui::TFrmVisualization* Form() const { return FForm; }
  // Called after the form's plot type changed through this object.
  std::function<void(views::gui::TFrmVisualization& form, plot::TPlotType plotType)> OnPlotTypeChanged;

  bool HasDisplayManager() const override { return Display() != nullptr; }
  plot::TPlotTypes AvailablePlotTypes() const override;
  plot::TPlotType CurrentPlotType() const override;
  // A plot type the view does not offer changes nothing.
  void UpdatePlotType(plot::TPlotType plotType) override;
  std::string HandleCommand(const std::string& command) override;

 private:
  visualization::TDisplayManager* Display() const;

  views::gui::TFrmVisualization* FForm;
};

}  // namespace vrk::app::gui
