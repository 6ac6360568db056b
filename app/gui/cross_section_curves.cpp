/*
 * Opens charts of results along a section, a structure or the centre lines of structural forces.
 * The Attach functions set a callback on a form; when it runs, it reads what the view shows, wraps
 * a curve factory in connection data and calls CreateCrossSectionCurvesView, which asks for the
 * steps and adds the chart. The factories move the project from step to step, so KeepProjectStep
 * puts them under a guard that returns it to where it was. Callbacks and factories hold plain
 * pointers, so the project, its views and the form must outlive their use.
 */
#include "app/gui/cross_section_curves.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/curves_project.h"
#include "app/model_view_hooks.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/visualization_project.h"
#include "curves/crosssection/cs_curves_chart.h"
#include "curves/curves_errors.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "curves/gui/visualization_cs_curves.h"
#include "reports/menu_tree.h"
#include "reports/report_information.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/format.h"
#include "runtime/translation.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_cs_structures.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/gui/frm_visualization_structures.h"
#include "views/output_view_list.h"
#include "visualization/structure_curve_data.h"
#include "visualization/visualization_cs_structures.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_cs_structures.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"
#include "visualization/visualization_data_structures.h"

namespace vrk::app::gui {

namespace {

std::string CsCurvesText(const char* text) { return runtime::TranslateUiText(text); }

// Keeps the project's step while the curves are made.
class TCsCurvesStepGuard {
 public:
  // Step, phase and reload count are read before the lock is set and any step is changed, so they
  // describe the project as the user left it.
  explicit TCsCurvesStepGuard(TOutputProjectManager& project)
      : FProject(project), FStep(project.GetStep()), FPhase(project.GetPhase()), FReloads(project.ReloadCount()) {
    FProject.LockUpdateOnChangeStep(true);
  }
  ~TCsCurvesStepGuard() {
    // The step goes back while the lock is still held, and the views are rebuilt at most once,
    // after it is released. Example: the project is at step 5 and curves are made for 3 and 5. It
    // ends on 5, so no change is needed here, but the reload count has grown and the views are
    // built again. This also runs when loading a step raises.
    if (FProject.GetStep() != FStep) FProject.ChangeStep(FStep, FPhase);
    FProject.LockUpdateOnChangeStep(false);
    // The views are built on the step's data model again whenever another
    // step was loaded meanwhile, also when the curves end on the project's
    // own step: the phases passed through replaced the materials (and
    // whatever else a phase holds) that the views were built on.
    if (FProject.ReloadCount() != FReloads) FProject.ViewList().ReInitializeViews();
  }
  // A copy would put the step back and release the lock a second time.
  TCsCurvesStepGuard(const TCsCurvesStepGuard&) = delete;
  TCsCurvesStepGuard& operator=(const TCsCurvesStepGuard&) = delete;

 private:
  TOutputProjectManager& FProject;
  int FStep;
  int FPhase;
  std::uint64_t FReloads;
};

// Moves "project" to "step" and loads what "quantity" needs there; raises
// when the step's results cannot be loaded.
void MoveCsCurvesProjectToStep(TOutputProjectManager& project, std::int32_t step, model::TContourType quantity) {
  // The project is addressed by step and phase together, so the phase is looked up from the step.
  const int phase = project.PhaseList()->DeterminePhaseIDOfStep(step);
  // The current step is compared as well: a change that reports no error but leaves the project
  // elsewhere would give curves of the wrong step.
  if (project.ChangeStep(step, phase) != model::ceNone || project.GetStep() != step)
    throw curves::ECurvesError(runtime::FormatDot(CsCurvesText("The results of step %d could not be loaded."), {step}));
  const model::TContourType types[] = {quantity};
  project.PrepareResultData(types);
}

// The result menus "names" as a cross-section view of "project" along a
// section of "kind" offers them: the catalogue's report entries for the
// project's situation. For a stored view, which comes without the view it
// was made from.
std::vector<curves::TCsCurvesResultMenuItem> SectionViewResultMenus(TOutputProjectManager& project,
                                                                    model::TCrossSectionType kind,
                                                                    const std::vector<std::string>& names) {
  reports::TOutputReportInfoManager* catalogue = reports::OutputReportInfoManager();
  // Without a catalogue the chart simply has no quantities to switch to.
  if (catalogue == nullptr) return {};
  reports::TMainMenu menu;
  // The order matters: the menu is filled, its entries are then shown or hidden for the situation,
  // and the copy is taken last.
  catalogue->UpdateMainMenu(menu, {});
  reports::TMenuVisibiltyData situation = ProjectMenuVisibilityData(project);
  // The project alone does not tell which kind of section the chart was cut along, so it is set
  // before the visibilities are worked out.
  situation.CSType = kind;
  reports::TOutputReportInfoManager::SetMainMenuVisibilities(menu, situation);
  return curves::CopyCsCurvesResultMenus(menu, names);
}

}  // namespace

// Wraps a factory so that each call leaves the project on the step it found. One guard spans all
// steps of a call, so the views are rebuilt once at most and not after each step. The project is
// held by pointer and has to live as long as the returned function.
curves::TCrossSectionCurveDataFactory KeepProjectStep(TOutputProjectManager& project,
                                                      curves::TCrossSectionCurveDataFactory factory) {
  TOutputProjectManager* shown = &project;
  return
      [shown, factory = std::move(factory)](const std::vector<std::int32_t>& steps, model::TContourType contourType) {
        TCsCurvesStepGuard guard(*shown);
        // The curves are complete before the guard's destructor runs, so they are read on their
        // own steps and not on the restored one.
        return factory(steps, contourType);
      };
}

std::unique_ptr<curves::TCsCurvesConnectionData> CreateSoilCsCurvesConnection(
    TOutputProjectManager& project, const curves::TCsCurvesSoilSection& section) {
  TOutputProjectManager* shown = &project;
  // The cut is built anew from the end points and the infinite flag, which is why an open view and
  // a stored chart can both use this function.
  const results::TCrossSectionPoints cut = project.Data().Is3D()
                                               ? results::TCrossSectionPoints::Create3DLineCSPoints(
                                                     section.Points.P1, section.Points.P2, section.Points.IsInfinite)
                                               : results::TCrossSectionPoints::Create2DCSPoints(
                                                     section.Points.P1, section.Points.P2, section.Points.IsInfinite);
  // The factory calls the last argument to reach a step with its results loaded; a step that
  // cannot be loaded raises out of the factory and through the guard.
  curves::TCrossSectionCurveDataFactory factory = curves::CreateSoilCrossSectionCurveDataFactory(
      project.Data(), cut, section.UseSmoothing, section.StateParameterIndex,
      [shown](std::int32_t step, model::TContourType quantity) { MoveCsCurvesProjectToStep(*shown, step, quantity); });
  auto connection = std::make_unique<curves::TCsCurvesConnectionData>(KeepProjectStep(project, std::move(factory)));
  // Names of main-menu entries, with their ampersands. CopyCsCurvesResultMenus looks them up, so
  // they have to match the menu's own names.
  connection->ResultMenus = {"&Deformations", "&Stresses"};
  connection->SoilSection = section;
  // The caller may have filled in just the type, the end points and the infinite flag, so the
  // section kept with the chart gets the finished cut instead.
  connection->SoilSection->Points = cut;
  return connection;
}

// The common last step of every kind of curves here. It returns false, with no chart added, when
// there is no connection or phase list, when no step is chosen or when the view is refused.
bool CreateCrossSectionCurvesView(views::gui::TFrmVisualization& source, TProjectViews& owner,
                                  std::unique_ptr<curves::TCsCurvesConnectionData> connection,
                                  model::TContourType contourType) {
  if (connection == nullptr || owner.VisualizationProject().Project().PhaseList() == nullptr) return false;
  const curves::gui::TStepSelectionResult chosen =
      curves::gui::SelectStepsForCurves(owner.CurvesProject().StepSelectionSource(), std::nullopt, &source);
  if (chosen.Steps.empty()) return false;
  // A connection that brings its own entries keeps them; otherwise they are copied from the source
  // view. This has to happen before the connection is moved into the view data below.
  if (connection->ResultMenuItems.empty())
    connection->ResultMenuItems = curves::CopyCsCurvesResultMenus(source.MainMenu(), connection->ResultMenus);
  std::vector<std::int32_t> steps;
  for (const model::TStep& step : chosen.Steps) steps.push_back(step.Step());
  auto data = std::make_unique<curves::gui::TVisualizationDataCSCurves>(
      owner.CurvesProject(), std::move(steps), chosen.Properties, std::move(connection), contourType);
  if (!owner.AddView(std::move(data))) return false;
  // Told after the view has been added, so a listener already finds the new chart.
  if (owner.OnChartsChanged) owner.OnChartsChanged();
  return true;
}

// Gives the centre-line curves the two things they need from the project: a way to move to a step
// and a way to wrap their factories in the step guard. The project must outlive both.
std::unique_ptr<curves::TCenterLinesCsCurvesConnectionData> NewCenterLinesCsCurvesData(
    TOutputProjectManager& project, const results::TStructuralForcesCenterLinesList& centerLines) {
  TOutputProjectManager* shown = &project;
  // The segments load the stresses they integrate themselves.
  return std::make_unique<curves::TCenterLinesCsCurvesConnectionData>(
      centerLines, std::vector<std::string>{"mnuMainForces"},
      [shown](std::int32_t step) {
        // The same checks as in MoveCsCurvesProjectToStep, but without preparing a quantity.
        const int phase = shown->PhaseList()->DeterminePhaseIDOfStep(step);
        if (shown->ChangeStep(step, phase) != model::ceNone || shown->GetStep() != step)
          throw curves::ECurvesError(
              runtime::FormatDot(CsCurvesText("The results of step %d could not be loaded."), {step}));
      },
      [shown](curves::TCrossSectionCurveDataFactory factory) { return KeepProjectStep(*shown, std::move(factory)); });
}

void CreateCenterLinesCsCurves(views::gui::TFrmVisualization& view,
                               const results::TStructuralForcesCenterLinesList& centerLines,
                               model::TContourType contourType, const std::string& title, TProjectViews& owner) {
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  // No curves manager, no phases or no centre lines: the command quietly does nothing.
  if (project.CurvesManager() == nullptr || project.PhaseList() == nullptr || centerLines.Count() == 0) return;
  std::unique_ptr<curves::TCenterLinesCsCurvesConnectionData> connection =
      NewCenterLinesCsCurvesData(project, centerLines);
  connection->Title = title;
  CreateCrossSectionCurvesView(view, owner, std::move(connection), contourType);
}

void AttachCenterLinesCsCurves(views::gui::TFrmVisualizationStructuralForces& form, TProjectViews& owner) {
  // Without a curves manager the callback stays unset and the menu is left as it is.
  if (owner.VisualizationProject().Project().CurvesManager() == nullptr) return;
  TProjectViews* views = &owner;
  views::gui::TFrmVisualizationStructuralForces* shown = &form;
  form.OnCenterLinesCurves = [views, shown](views::gui::TFrmVisualization& view,
                                            results::TStructuralForcesCenterLinesList& centerLines) {
    // The data is fetched when the command runs, not when the callback is attached, so the chart
    // takes the quantity shown at that moment.
    visualization::TVisualizationDataStructuralForces* data = shown->StructuralForcesData();
    if (data == nullptr) return;
    CreateCenterLinesCsCurves(view, centerLines, data->GetContourType(),
                              runtime::TranslateUiText(data->GetStructureKindText()), *views);
  };
  // Comes after the callback is set, so that the menu is worked out with the callback in place.
  form.AdjustMenuToCurrentView();
}

namespace {

void AttachSectionCenterLinesCsCurves(views::gui::TFrmVisualizationStructuralForcesCrossSection& form,
                                      TProjectViews& owner) {
  TProjectViews* views = &owner;
  views::gui::TFrmVisualizationStructuralForcesCrossSection* shown = &form;
  form.OnCenterLinesCurves = [views, shown](views::gui::TFrmVisualization& view,
                                            results::TStructuralForcesCenterLinesList& centerLines) {
    visualization::TVisualizationDataStructuralForcesCrossSection* data = shown->StructuralForcesData();
    if (data == nullptr) return;
    // A section "A" gives the title "Cross section A-A*".
    const std::string id = data->CrossSectionData().IDText();
    CreateCenterLinesCsCurves(view, centerLines, data->GetContourType(),
                              CsCurvesText("Cross section") + " " + id + "-" + id + "*", *views);
  };
  form.AdjustMenuToCurrentView();
}

}  // namespace

void AttachCrossSectionCurves(views::gui::TFrmVisualizationCrossSection& form, TProjectViews& owner) {
  if (owner.VisualizationProject().Project().CurvesManager() == nullptr) return;
  // Structural forces in a section: the curves of its centre lines.
  if (auto* forces = dynamic_cast<views::gui::TFrmVisualizationStructuralForcesCrossSection*>(&form)) {
    // This kind of form is served through OnCenterLinesCurves; its OnCrossSectionCurves is not set
    // here.
    AttachSectionCenterLinesCsCurves(*forces, owner);
    return;
  }
  views::gui::TFrmVisualizationCrossSection* shown = &form;
  TProjectViews* views = &owner;
  form.OnCrossSectionCurves = [shown, views] {
    visualization::TVisualizationDataCrossSection* data = shown->CrossSectionData();
    // A view that shows no result has no quantity to draw; the test below turns away a result
    // without a usable main quantity.
    if (data == nullptr || data->DisplayManager().DisplayType() == nullptr) return;
    const model::TContourType contourType = data->DisplayManager().DisplayType()->GetMainContourType();
    if (contourType == model::ctUndefined || contourType == model::ctNone) return;
    const results::TBaseCrossSection& section = data->CrossSectionData();
    // The section is copied by value, together with the view's smoothing and state parameter, so
    // later changes in the view do not alter a chart already made.
    curves::TCsCurvesSoilSection soil;
    soil.Points.CSType = section.CrossSectionType();
    soil.Points.P1 = section.P1();
    soil.Points.P2 = section.P2();
    soil.Points.IsInfinite = section.IsInfinite();
    soil.UseSmoothing = data->DisplayManager().UseSmoothing();
    soil.StateParameterIndex = data->DisplayManager().StateParameterIndex();
    std::unique_ptr<curves::TCsCurvesConnectionData> connection =
        CreateSoilCsCurvesConnection(views->VisualizationProject().Project(), soil);
    connection->Title = CsCurvesText("Cross section") + " " + section.IDText() + "-" + section.IDText() + "*";
    CreateCrossSectionCurvesView(*shown, *views, std::move(connection), contourType);
  };
  form.AdjustMenuToCurrentView();
}

namespace {

// The structure curves in the curves library's records.
curves::TCrossSectionCurveDataFactory StructureCsCurvesFactory(visualization::TStructureCurveDataFactory source) {
  // Copies level by level: step, plane, path, point. An empty step, group or path still gets its
  // empty record, so the entries stay in line with the steps asked for.
  return [source = std::move(source)](const std::vector<std::int32_t>& steps, model::TContourType quantity) {
    curves::TCrossSectionCurveStepGroups lists;
    for (const std::vector<visualization::TStructureCurveGroup>& step : source(steps, quantity)) {
      // The reference from emplace_back stays valid because the outer list does not grow again
      // until this step is filled; the same holds for the levels below.
      curves::TCrossSectionCurveGroups& groups = lists.emplace_back();
      for (const visualization::TStructureCurveGroup& group : step) {
        curves::TCrossSectionCurveSegmentGroup& target = groups.emplace_back(group.Plane);
        for (const std::vector<visualization::TStructureCurvePoint>& path : group.Segments) {
          curves::TCrossSectionCurveSegment& segment = target.Segments.emplace_back();
          for (const visualization::TStructureCurvePoint& point : path) {
            // Position and value are all that is carried over; the sample's other members, if it
            // has them, keep their defaults.
            curves::TCrossSectionCurvePoint sample;
            sample.Position = point.Position;
            sample.Value = point.Value;
            segment.push_back(sample);
          }
        }
      }
    }
    return lists;
  };
}

// The curves of what "form" shows: along a section, the cut structures'
// pieces in the section's plane; else the shown structures along their
// lines. Empty when the view cannot give them.
visualization::TStructureCurveDataFactory ShownStructureCurves(views::gui::TFrmVisualizationStructures& form,
                                                               TOutputProjectManager& project) {
  visualization::TVisualizationDataStructures& data = form.StructureData();
  TOutputProjectManager* moved = &project;
  // Handed to whichever factory is made below, which uses it to reach each step. It does not
  // return the project; the guard around the whole factory does that.
  auto changeStep = [moved](std::int32_t step, model::TContourType quantity) {
    MoveCsCurvesProjectToStep(*moved, step, quantity);
  };
  if (auto* section = dynamic_cast<views::gui::TFormVisualizationCSStructures*>(&form)) {
    const visualization::TVisualizationCSStructures* builder = section->CSStructureData().CSVisualization();
    // The empty function tells the caller that there is nothing to draw.
    if (builder == nullptr) return {};
    return builder->CreateCrossSectionDataFactory(std::move(changeStep));
  }
  // The structures shown now; the view may close while its curves stay.
  std::vector<const model::TStructure*> structures;
  const visualization::IEntityVisibility& visibility = data.EntityVisibility();
  // Visibility is judged once, when the command runs: a structure hidden later stays in the chart,
  // and one shown later does not join it. The vector holds plain pointers, so the structures
  // themselves must live on in the model.
  for (const model::TStructure* structure : data.ShownStructures())
    if (structure != nullptr && visibility.IsVisible(*structure)) structures.push_back(structure);
  return visualization::CreateLinearStructuresCrossSectionCurveDataFactory(
      data.StructureProject().StructureResults(), std::move(structures), nullptr, data.Is3D(),
      data.DisplayManager().SmoothingType(), std::move(changeStep));
}

}  // namespace

void AttachStructureCrossSectionCurves(views::gui::TFrmVisualizationStructures& form, TProjectViews& owner) {
  if (owner.VisualizationProject().Project().CurvesManager() == nullptr) return;
  views::gui::TFrmVisualizationStructures* shown = &form;
  TProjectViews* views = &owner;
  form.OnCrossSectionCurves = [shown, views] {
    const reports::TReportInformation* report = shown->StructureData().DisplayManager().DisplayType();
    if (report == nullptr) return;
    const model::TContourType contourType = report->GetMainContourType();
    if (contourType == model::ctUndefined || contourType == model::ctNone) return;
    TOutputProjectManager& project = views->VisualizationProject().Project();
    visualization::TStructureCurveDataFactory structureCurves = ShownStructureCurves(*shown, project);
    // Checked before wrapping, because the wrapped function would no longer look empty and would
    // fail only when called.
    if (!structureCurves) return;
    auto connection = std::make_unique<curves::TCsCurvesConnectionData>(
        KeepProjectStep(project, StructureCsCurvesFactory(std::move(structureCurves))));
    // The step guard goes outermost, around both the curves and their conversion. These names
    // select the result menus copied from the source view.
    connection->ResultMenus = {"&Deformations", "F&orces", "Interface &stresses"};
    // Along a section the chart is named after it.
    if (dynamic_cast<views::gui::TFormVisualizationCSStructures*>(shown) != nullptr)
      connection->Title = shown->GetDescription();
    CreateCrossSectionCurvesView(*shown, *views, std::move(connection), contourType);
  };
  form.AdjustMenuToCurrentView();
}

void InstallCrossSectionCurvesViews() {
  curves::gui::RegisterCSCurvesViews();
  curves::gui::RegisterCSCurvesViewKind();
  // Stored charts are opened without their source view, so these two functions supply what that
  // view would have given: the curves project and a fresh connection for the stored section.
  curves::gui::TVisualizationDataCSCurves::SetStoredViewServices(
      {.CurvesProjectOf = [](visualization::IVisualizationProject* project) -> curves::ICurvesProject* {
         auto* output = dynamic_cast<TOutputVisualizationProject*>(project);
         // A visualization project of another class, or a project without views, gives null
         // instead of a curves project.
         TProjectViews* views = output != nullptr ? ProjectViewsOf(output->Project()) : nullptr;
         return views != nullptr ? &views->CurvesProject() : nullptr;
       },
       .SoilSectionConnection = [](curves::ICurvesProject& curves, const curves::TCsCurvesSoilSection& section)
           -> std::unique_ptr<curves::TCsCurvesConnectionData> {
         auto* output = dynamic_cast<TOutputCurvesProject*>(&curves);
         // Only a TOutputCurvesProject leads to the project whose steps have to be loaded.
         if (output == nullptr) return nullptr;
         std::unique_ptr<curves::TCsCurvesConnectionData> connection =
             CreateSoilCsCurvesConnection(output->Project(), section);
         // The quantities to switch to, as the section's view offered them.
         connection->ResultMenuItems =
             SectionViewResultMenus(output->Project(), section.Points.CSType, connection->ResultMenus);
         // The entries are filled in before the return, after CreateSoilCsCurvesConnection has set
         // the menu names they are looked up by.
         return connection;
       }});
}

}  // namespace vrk::app::gui
