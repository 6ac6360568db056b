#pragma once
// What the chart views, the curve dialogs and the curves window read of an
// opened project. The program implements it for its opened projects
// (app/); tests implement it over a small project. The project outlives
// every chart view and dialog made for it. Main thread only.

#include <memory>
#include <string>

#include "curves/charts/curves_manager.h"
#include "curves/charts/step_selection.h"
#include "curves/data/curve_points.h"
#include "plot/plot_frame.h"

namespace vrk::tables {
class ITableProject;
}
namespace vrk::visualization {
class IVisualizationProject;
class TSelectionManager;
class TVisualizationDataBase;
}  // namespace vrk::visualization
namespace vrk::views {
class TOutputViewList;
}

namespace vrk::curves {

class ICurvesProject {
 public:
  virtual ~ICurvesProject() = default;

  // The project's charts and curve data; null for a project without them.
  virtual TCurvesManager* CurvesManager() = 0;
  // The named curve points (identifications, "data from"); may be null.
  virtual TCurvePoints* CurvePointObjects() = 0;
  // The project as the result views see it (the views' project).
  virtual visualization::IVisualizationProject* VisualizationProject() = 0;
  // The project's view list; null without views.
  virtual views::TOutputViewList* ViewList() = 0;
  // What the tables read of the project (model tables of cross-section
  // curves); null when the program offers none.
  virtual tables::ITableProject* TableProject() = 0;
  // The selection of the result views (the curve points being chosen);
  // null before the project has one.
  virtual visualization::TSelectionManager* SelectionManager() = 0;

  // The project file as the user opened it (full path).
  virtual std::string ProjectFile() const = 0;
  virtual model::TCallType CallType() const = 0;
  virtual std::string CallTypeName() const = 0;
  // "%s (%d/%d)" of the current phase and step for calculation results.
  virtual std::string PhaseStepDescription() const = 0;
  // The description printed in plot frames and used as a print job's
  // title.
  virtual std::string CurrentProjectDescription() const = 0;
  virtual plot::TPlotFrameData PlotFrameData() const = 0;
  virtual bool Is3D() const = 0;
  // The curve points are picked after the calculation (the two post-
  // calculation selection modes).
  virtual bool IsPostCalc() const = 0;
  virtual TNodeSelectionMode NodeSelectionMode() const = 0;
  // The steps of the project as the step choice shows them.
  virtual TStepSelectionSource StepSelectionSource() = 0;
  // The length unit's symbol of the project.
  virtual std::string LengthUnit() const = 0;
  // The model object a point lies in (its "Data from"); null when none or
  // unknown.
  virtual objectmodel::TVrkObject* CurvePointDataFrom(const model::TNodeStressPoint& point) const {
    (void)point;
    return nullptr;
  }

  // Opens a view of "data" in the project's view list (the view factory's
  // view of that kind); false when none was made.
  virtual bool AddView(std::unique_ptr<visualization::TVisualizationDataBase> data) = 0;
  // The project file of another project the user chooses for its curves;
  // empty when the choice is cancelled. Offered while CanChooseOtherProject.
  virtual bool CanChooseOtherProject() const { return false; }
  virtual std::string ChooseOtherProjectFile() { return {}; }
  // The charts of the project changed: the curves window follows.
  virtual void ChartsChanged() = 0;
};

}  // namespace vrk::curves
