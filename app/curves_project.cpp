/*
 * Answers the curve code's questions about an opened project by forwarding them to the project
 * manager or to the project's views. It holds just references to these two, keeps no copy of their
 * state, and so reports what they hold at the moment of the call. Both must outlive this object.
 */
#include "app/curves_project.h"

#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "files/project/project_dir.h"

namespace vrk::app {

curves::TCurvesManager* TOutputCurvesProject::CurvesManager() { return FProject.CurvesManager(); }

curves::TCurvePoints* TOutputCurvesProject::CurvePointObjects() { return FProject.CurvePointObjects(); }

// Takes the address of a reference, so the result is not null. CurvesManager differs: it passes on
// a pointer that is null while the project has no curve data.
visualization::IVisualizationProject* TOutputCurvesProject::VisualizationProject() {
  return &FViews.VisualizationProject();
}

views::TOutputViewList* TOutputCurvesProject::ViewList() { return &FViews.Views(); }

tables::ITableProject* TOutputCurvesProject::TableProject() { return &FViews.TableProject(); }

visualization::TSelectionManager* TOutputCurvesProject::SelectionManager() { return FViews.SelectionManager(); }

std::string TOutputCurvesProject::ProjectFile() const { return FProject.CompleteProjectFileName(); }

model::TCallType TOutputCurvesProject::CallType() const { return FProject.GetCallType(); }

std::string TOutputCurvesProject::CallTypeName() const { return FProject.GetCallTypeName(); }

std::string TOutputCurvesProject::PhaseStepDescription() const { return FProject.GetPhaseStepDescription(); }

std::string TOutputCurvesProject::CurrentProjectDescription() const { return FProject.CurrentProjectDescription(); }

plot::TPlotFrameData TOutputCurvesProject::PlotFrameData() const { return FViews.TableProject().PlotFrameData(); }

bool TOutputCurvesProject::Is3D() const { return FProject.GetIs3D(); }

bool TOutputCurvesProject::IsPostCalc() const { return FProject.IsPostCalc(); }

curves::TNodeSelectionMode TOutputCurvesProject::NodeSelectionMode() const {
  // The two enumerations are matched by number through int. Their enumerators must keep equal
  // values, or a mode would silently turn into another one.
  return static_cast<curves::TNodeSelectionMode>(static_cast<int>(FProject.NodeSelectionMode()));
}

curves::TStepSelectionSource TOutputCurvesProject::StepSelectionSource() {
  curves::TStepSelectionSource source;
  source.Phases = FProject.PhaseList();
  TOutputProjectManager* project = &FProject;
  // The lambda holds the project pointer, not this adapter, so the returned source stays usable as
  // long as the project lives. The directory is fetched at each call, so the answer follows the
  // project's current one.
  source.StepExists = [project](std::int32_t step) { return project->ProjectDir().StepDataExists(step); };
  source.TimeUnit = FProject.ProjectData().UnitTime;
  return source;
}

std::string TOutputCurvesProject::LengthUnit() const { return FProject.ProjectData().UnitLength; }

objectmodel::TVrkObject* TOutputCurvesProject::CurvePointDataFrom(const model::TNodeStressPoint& point) const {
  return FProject.FindCurvePointEntityProxy(point);
}

bool TOutputCurvesProject::AddView(std::unique_ptr<visualization::TVisualizationDataBase> data) {
  return FViews.AddView(std::move(data));
}

void TOutputCurvesProject::ChartsChanged() {
  // The callback may be unset; the change then goes unreported.
  if (FViews.OnChartsChanged) FViews.OnChartsChanged();
}

}  // namespace vrk::app
