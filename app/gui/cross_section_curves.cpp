#include "app/gui/cross_section_curves.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/curves_project.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "curves/charts/curves_manager.h"
#include "curves/charts/graph.h"
#include "curves/crosssection/cs_curves_chart.h"
#include "curves/curves_errors.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/step_selection_dialog.h"
#include "model/phases/phase_data.h"
#include "reports/report_information.h"
#include "reports/rich_text_conversions.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/output_view_list.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"

namespace vrk::app::gui {

namespace {

std::string CsCurvesText(const char* text) { return runtime::TranslateUiText(text); }

// The caption of a step's curve.
std::string CsCurveStepName(const model::TPhaseDataList& phases, const model::TStep& step,
                            curves::TPhaseSelectionStyle style) {
  const model::TPhaseData* phase = phases.GetPhase(step.Phase());
  if (phase == nullptr) return runtime::FormatDot("S%d", {step.Step()});
  // A "_" of a phase name is no subscript in the legend.
  if (style == curves::pssLastStepOnly) return reports::EscapeSubSuperscriptMarkup(phase->Description());
  return reports::EscapeSubSuperscriptMarkup(runtime::FormatDot("%s S%d", {phase->Name(), step.Step()}));
}

// Keeps the project's step while the curves are made: the project moves
// without telling its views and comes back, also when making them fails.
class TCsCurvesStepGuard {
 public:
  explicit TCsCurvesStepGuard(TOutputProjectManager& project)
      : FProject(project), FStep(project.GetStep()), FPhase(project.GetPhase()) {
    FProject.LockUpdateOnChangeStep(true);
  }
  ~TCsCurvesStepGuard() {
    const bool moved = FProject.GetStep() != FStep;
    if (moved) FProject.ChangeStep(FStep, FPhase);
    FProject.LockUpdateOnChangeStep(false);
    // The views are built on the step's data model again.
    if (moved) FProject.ViewList().ReInitializeViews();
  }
  TCsCurvesStepGuard(const TCsCurvesStepGuard&) = delete;
  TCsCurvesStepGuard& operator=(const TCsCurvesStepGuard&) = delete;

 private:
  TOutputProjectManager& FProject;
  int FStep;
  int FPhase;
};

// Shows "step" in "project" (its views are not told); raises when its
// results cannot be loaded.
void MoveCsCurvesProjectToStep(TOutputProjectManager& project, std::int32_t step) {
  const int phase = project.PhaseList()->DeterminePhaseIDOfStep(step);
  if (project.ChangeStep(step, phase) != model::ceNone || project.GetStep() != step)
    throw curves::ECurvesError(runtime::FormatDot(CsCurvesText("The results of step %d could not be loaded."), {step}));
}

// What a chart of cross-section curves needs to take other steps: the
// section's factory, the quantity, and the steps it shows with the choice
// they came from.
struct TCsCurvesSource {
  curves::TCrossSectionCurveDataFactory Factory;
  model::TContourType ContourType = model::ctUndefined;
  std::vector<std::int32_t> Steps;
  curves::TStepSelectionProperties Properties;
};

// The names and groups of "steps": a step "source" shows already keeps its
// group from "shown" (one per shown step), the others are computed. False
// after telling the user why they could not be.
bool ComputeCsCurves(TOutputProjectManager& project, TCsCurvesSource& source, const model::TStepList& steps,
                     const curves::TCrossSectionCurveStepGroups& shown, std::vector<std::string>& names,
                     curves::TCrossSectionCurveStepGroups& groups) {
  const model::TPhaseDataList* phases = project.PhaseList();
  if (phases == nullptr) return false;
  std::vector<std::int32_t> wanted;
  std::vector<std::int32_t> missing;
  for (const model::TStep& step : steps) {
    wanted.push_back(step.Step());
    names.push_back(CsCurveStepName(*phases, step, source.Properties.PhaseSelectionStyle));
    const auto kept = std::find(source.Steps.begin(), source.Steps.end(), step.Step());
    if (kept == source.Steps.end() || static_cast<std::size_t>(kept - source.Steps.begin()) >= shown.size())
      missing.push_back(step.Step());
  }
  curves::TCrossSectionCurveStepGroups computed;
  if (!missing.empty()) {
    try {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      TCsCurvesStepGuard guard(project);
      computed = source.Factory(missing, source.ContourType);
      curves::OrderCrossSectionCurveSegments(computed);
      QApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
      QApplication::restoreOverrideCursor();
      runtime::ShowErrorMessage(error.what(), CsCurvesText("Cross section curves"));
      return false;
    }
  }
  for (const std::int32_t step : wanted) {
    const auto isNew = std::find(missing.begin(), missing.end(), step);
    if (isNew != missing.end()) {
      groups.push_back(computed.at(static_cast<std::size_t>(isNew - missing.begin())));
    } else {
      const auto kept = std::find(source.Steps.begin(), source.Steps.end(), step);
      groups.push_back(shown.at(static_cast<std::size_t>(kept - source.Steps.begin())));
    }
  }
  source.Steps = std::move(wanted);
  return true;
}

// Asks for the steps, computes the curves of "factory" for them and shows
// them as a new chart of the project's charts titled "title"; "Select steps"
// of its view takes another choice later. Nothing when no step is chosen.
void ShowCsCurvesChart(TProjectViews& owner, QWidget* parent, const curves::TCrossSectionCurveDataFactory& factory,
                       model::TContourType contourType, const std::string& title) {
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  curves::TCurvesManager* manager = project.CurvesManager();
  if (manager == nullptr || project.PhaseList() == nullptr) return;
  const curves::gui::TStepSelectionResult chosen =
      curves::gui::SelectStepsForCurves(owner.CurvesProject().StepSelectionSource(), std::nullopt, parent);
  if (chosen.Steps.empty()) return;
  auto source = std::make_shared<TCsCurvesSource>();
  source->Factory = factory;
  source->ContourType = contourType;
  source->Properties = chosen.Properties;
  std::vector<std::string> names;
  curves::TCrossSectionCurveStepGroups groups;
  if (!ComputeCsCurves(project, *source, chosen.Steps, {}, names, groups)) return;
  curves::TGraph& graph = manager->GraphList().AddNewGraph();
  graph.SettingsStrings.ChartTitle = title;
  curves::CreateCrossSectionCurves(graph, std::move(names), std::move(groups), contourType);
  graph.SetChanged(true);
  if (manager->OnShowChart) manager->OnShowChart(graph);
  if (owner.OnChartsChanged) owner.OnChartsChanged();
  // "Select steps" while the chart's view is open: the steps kept keep
  // their curves, only new ones are computed.
  std::vector<views::TMDIViewBase*> open;
  for (int i = 0; i < owner.Views().Count(); ++i) open.push_back(owner.Views().Views(i));
  curves::gui::TFrmChart* view = curves::gui::FindChartView(open, graph);
  if (view == nullptr) return;
  TProjectViews* views = &owner;
  curves::TGraph* shownGraph = &graph;
  view->SetSelectSteps([views, view, shownGraph, source] {
    TOutputProjectManager& project = views->VisualizationProject().Project();
    const curves::gui::TStepSelectionResult again =
        curves::gui::SelectStepsForCurves(views->CurvesProject().StepSelectionSource(), source->Properties, view);
    if (again.Steps.empty()) return;
    curves::TCsCurveGraphState* state = shownGraph->CsCurveGraphState();
    if (state == nullptr) return;
    source->Properties = again.Properties;
    std::vector<std::string> stepNames;
    curves::TCrossSectionCurveStepGroups stepGroups;
    if (!ComputeCsCurves(project, *source, again.Steps, state->CrossSectionCurvesData().CrossSectionGeometries,
                         stepNames, stepGroups))
      return;
    curves::CreateCrossSectionCurves(*shownGraph, std::move(stepNames), std::move(stepGroups), source->ContourType);
    shownGraph->SetChanged(true);
  });
}

void MakeCrossSectionCurves(views::gui::TFrmVisualizationCrossSection& form, TProjectViews& owner) {
  visualization::TVisualizationDataCrossSection* data = form.CrossSectionData();
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  if (data == nullptr || project.CurvesManager() == nullptr || data->DisplayManager().DisplayType() == nullptr) return;
  const model::TContourType contourType = data->DisplayManager().DisplayType()->GetMainContourType();
  if (contourType == model::ctUndefined || contourType == model::ctNone) return;
  if (project.PhaseList() == nullptr) return;
  const results::TBaseCrossSection& section = data->CrossSectionData();
  const results::TCrossSectionPoints cut =
      project.Data().Is3D()
          ? results::TCrossSectionPoints::Create3DLineCSPoints(section.P1(), section.P2(), section.IsInfinite())
          : results::TCrossSectionPoints::Create2DCSPoints(section.P1(), section.P2(), section.IsInfinite());
  TOutputProjectManager* shown = &project;
  const curves::TCrossSectionCurveDataFactory factory = curves::CreateSoilCrossSectionCurveDataFactory(
      project.Data(), cut, data->DisplayManager().UseSmoothing(), data->DisplayManager().StateParameterIndex(),
      [shown](std::int32_t step, model::TContourType quantity) {
        MoveCsCurvesProjectToStep(*shown, step);
        const model::TContourType types[] = {quantity};
        shown->PrepareResultData(types);
      });
  ShowCsCurvesChart(owner, &form, factory, contourType,
                    CsCurvesText("Cross section") + " " + section.IDText() + "-" + section.IDText() + "*");
}

}  // namespace

std::unique_ptr<curves::TCenterLinesCsCurvesConnectionData> NewCenterLinesCsCurvesData(
    TOutputProjectManager& project, const results::TStructuralForcesCenterLinesList& centerLines) {
  TOutputProjectManager* shown = &project;
  return std::make_unique<curves::TCenterLinesCsCurvesConnectionData>(
      centerLines, std::vector<std::string>{"mnuMainForces"},
      [shown](std::int32_t step) { MoveCsCurvesProjectToStep(*shown, step); });
}

void CreateCenterLinesCsCurves(views::gui::TFrmVisualization& view,
                               const results::TStructuralForcesCenterLinesList& centerLines,
                               model::TContourType contourType, const std::string& title, TProjectViews& owner) {
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  if (project.CurvesManager() == nullptr || project.PhaseList() == nullptr || centerLines.Count() == 0) return;
  std::shared_ptr<curves::TCenterLinesCsCurvesConnectionData> data = NewCenterLinesCsCurvesData(project, centerLines);
  // The chart's "Select steps" keeps the copies alive through the factory.
  const curves::TCrossSectionCurveDataFactory raw = data->RawCurveDataFactory();
  ShowCsCurvesChart(owner, &view, raw, contourType, title);
}

void AttachCenterLinesCsCurves(views::gui::TFrmVisualizationStructuralForces& form, TProjectViews& owner) {
  if (owner.VisualizationProject().Project().CurvesManager() == nullptr) return;
  TProjectViews* views = &owner;
  views::gui::TFrmVisualizationStructuralForces* shown = &form;
  form.OnCenterLinesCurves = [views, shown](views::gui::TFrmVisualization& view,
                                            results::TStructuralForcesCenterLinesList& centerLines) {
    visualization::TVisualizationDataStructuralForces* data = shown->StructuralForcesData();
    if (data == nullptr) return;
    CreateCenterLinesCsCurves(view, centerLines, data->GetContourType(),
                              runtime::TranslateUiText(data->GetStructureKindText()), *views);
  };
  form.AdjustMenuToCurrentView();
}

void AttachCenterLinesCsCurves(views::gui::TFrmVisualizationStructuralForcesCrossSection& form, TProjectViews& owner) {
  if (owner.VisualizationProject().Project().CurvesManager() == nullptr) return;
  TProjectViews* views = &owner;
  views::gui::TFrmVisualizationStructuralForcesCrossSection* shown = &form;
  form.OnCenterLinesCurves = [views, shown](views::gui::TFrmVisualization& view,
                                            results::TStructuralForcesCenterLinesList& centerLines) {
    visualization::TVisualizationDataStructuralForcesCrossSection* data = shown->StructuralForcesData();
    if (data == nullptr) return;
    const std::string id = data->CrossSectionData().IDText();
    CreateCenterLinesCsCurves(view, centerLines, data->GetContourType(),
                              CsCurvesText("Cross section") + " " + id + "-" + id + "*", *views);
  };
  form.AdjustMenuToCurrentView();
}

void AttachCrossSectionCurves(views::gui::TFrmVisualizationCrossSection& form, TProjectViews& owner) {
  if (owner.VisualizationProject().Project().CurvesManager() == nullptr) return;
  // Structural forces in a section: the curves of its centre lines.
  if (auto* forces = dynamic_cast<views::gui::TFrmVisualizationStructuralForcesCrossSection*>(&form)) {
    AttachCenterLinesCsCurves(*forces, owner);
    return;
  }
  views::gui::TFrmVisualizationCrossSection* shown = &form;
  TProjectViews* views = &owner;
  form.OnCrossSectionCurves = [shown, views] { MakeCrossSectionCurves(*shown, *views); };
  form.AdjustMenuToCurrentView();
}

}  // namespace vrk::app::gui
