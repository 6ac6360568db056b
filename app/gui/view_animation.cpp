/*
 * Offers the animation dialog for a view of a project and, once it is accepted, runs the frames
 * over the chosen steps. The view's size and the project's phases go into the dialog's context;
 * the accepted choices come back as sorted steps, run options and frame choices. A small adapter
 * lets the run change the project's step or phase without knowing the project class, and it
 * reports failures as text. Form and project are borrowed by reference throughout, so both must
 * outlive the call.
 */
#include "app/gui/view_animation.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "app/output_project_manager.h"
#include "export/animation_batch.h"
#include "export/gui/view_animation.h"
#include "files/project/project_dir.h"
#include "model/phases/phase_data.h"
#include "plot/plot_world.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"
#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data.h"

namespace vrk::app::gui {

namespace {

// The opened project as the run sees it: previews change their phase,
// everything else its step.
class TAnimationProjectSteps : public exports::gui::IAnimationProject {
 public:
  TAnimationProjectSteps(TOutputProjectManager& project, std::map<int, int> phaseOfStep)
      : FProject(project), FPhaseOfStep(std::move(phaseOfStep)) {}

  int CurrentStep() const override { return FProject.GetStep(); }

  // Returns an empty string on success and a translated message otherwise, so a caller can test
  // the text alone.
  std::string LoadStep(int step) override {
    const model::TCallType callType = FProject.GetCallType();
    const bool preview = callType == model::TCallType::WaterPreview || callType == model::TCallType::Preview;
    // In a preview with the map {12: 3}, step 12 calls SetPhase(3), while step 13, which has no
    // entry, falls back to SetStep(13). Outside previews the map is ignored.
    const auto phase = FPhaseOfStep.find(step);
    model::TChangeStepErrorType result;
    if (preview && phase != FPhaseOfStep.end())
      result = FProject.SetPhase(phase->second);
    else
      result = FProject.SetStep(step);
    switch (result) {
      case model::ceNone: return {};
      case model::ceStepNotFound: return runtime::TranslateUiText("The step could not be found.");
      case model::ceProjectModified: return runtime::TranslateUiText("The project has been changed/recalculated.");
      // Catches every remaining result, so an error value added later still yields a message and
      // is not taken for success.
      default: return runtime::TranslateUiText("The step could not be read.");
    }
  }

 private:
  TOutputProjectManager& FProject;
  std::map<int, int> FPhaseOfStep;
};

int ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the result is 96; otherwise the fractional density is rounded to the
  // nearest integer, so 95.6 also gives 96.
  return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

// "<project>.avi" beside the project file: a project read from its data
// folder ("<project>.<ext>dat") names the video after the folder.
std::filesystem::path DefaultAnimationFile(const TOutputProjectManager& project) {
  std::filesystem::path folder(project.ProjectDirectoryName());
  // A path ending in a separator has an empty file name, and its extension would be empty too; the
  // parent path drops that separator first.
  if (!folder.has_filename()) folder = folder.parent_path();
  const std::string extension = folder.extension().string();
  // Only the last extension is replaced: "/work/wall.v2dxdat" gives "/work/wall.avi". A folder
  // such as "/work/wall" fails the test, and the name then comes from the project file.
  if (extension.size() > 3 && extension.ends_with("dat")) return folder.replace_extension(".avi");
  return std::filesystem::path(project.CompleteProjectFileName()).replace_extension(".avi");
}

}  // namespace

exports::gui::TAnimationDialogContext AnimationDialogContext(views::gui::TFrmVisualization& form,
                                                             TOutputProjectManager& project) {
  exports::gui::TAnimationDialogContext context;
  int width = 0, height = 0;
  // When the form's data is of another type the cast gives null, and the zero sizes lead to the
  // fallback below.
  if (auto* data = dynamic_cast<visualization::TVisualizationData*>(form.VisualizationData())) {
    width = data->PlotWorld().DrawingWidth();
    height = data->PlotWorld().DrawingHeight();
  }
  // One unusable dimension replaces both, so width and height come from the same source: 800 x 0
  // takes the plot widget's whole size.
  if (width < 1 || height < 1) {
    width = form.Plot().width();
    height = form.Plot().height();
  }
  context.ViewWidth = std::max(width, 1);
  context.ViewHeight = std::max(height, 1);
  context.Is3D = project.GetIs3D();
  context.CallType = static_cast<int>(project.GetCallType());
  context.DefaultFileName = DefaultAnimationFile(project).string();
  // Without a phase list, Steps keeps its default value.
  if (const model::TPhaseDataList* phases = project.PhaseList()) {
    curves::TStepSelectionSource steps;
    steps.Phases = phases;
    // The lambda holds a reference to the project, so the context must not be used after the
    // project is gone.
    steps.StepExists = [&project](std::int32_t step) { return project.ProjectDir().StepDataExists(step); };
    context.Steps = steps;
  }
  return context;
}

void CreateViewAnimation(views::gui::TFrmVisualization& form, TOutputProjectManager& project) {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(form.VisualizationData());
  if (view == nullptr) return;
  exports::gui::TFrmAnimationSettings dialog(AnimationDialogContext(form, project), runtime::TUserRegistry::Default(),
                                             &form);
  if (dialog.exec() != QDialog::Accepted) return;

  // The frames follow the order in which the phases are calculated, and
  // the step numbers within a phase.
  model::TPhaseDataList& phases = project.PhaseDataList();
  // Must precede the loop, which reads each phase's Ordering() as a sort key.
  phases.CreateOrdering();
  std::vector<exports::TAnimationStep> order;
  std::map<int, int> phaseOfStep;
  for (const model::TStep& step : dialog.Steps()) {
    const model::TPhaseData* phase = phases.GetPhase(step.Phase());
    // A step whose phase is not found stays in the run, with 0 as its phase order.
    order.push_back({step.Step(), phase != nullptr ? phase->Ordering() : 0});
    // Keyed by step number alone: if a number occurs twice, the later phase wins here while both
    // entries remain in the order.
    phaseOfStep[step.Step()] = step.Phase();
  }
  exports::SortAnimationSteps(order);

  exports::gui::TAnimationRunOptions options;
  // Copied after the sort, since the run receives only step numbers and their sequence carries the
  // phase order.
  for (const exports::TAnimationStep& step : order) options.Steps.push_back(step.StepNumber);
  options.Width = dialog.ImageWidth();
  options.Height = dialog.ImageHeight();
  options.Speed = dialog.AniSpeed();
  options.RotateCamera = dialog.RotateCamera();
  options.RotateSteps = dialog.RotateSteps();
  // The view's own angles at this moment, read after the dialog has closed.
  options.Alpha1 = view->PlotWorld().ZAngle();
  options.Alpha2 = view->PlotWorld().XAngle();
  // A relative name is resolved against the working directory now, so a later change of directory
  // cannot move the target.
  options.Target = std::filesystem::absolute(dialog.AnimationFilename());
  options.Compressor = dialog.Compressor();
  options.ShowAnimation = dialog.ShowAnimation();
  options.KeepImages = runtime::IsHiddenToggleOn("OUTPUT_ANIMATION_KEEP_IMAGES");
  options.DecimalNumbering = runtime::IsHiddenToggleOn("OUTPUT_ANIMATION_DECIMAL_NUMBERING");
  // With no steps selected, it returns before the run window is created.
  if (options.Steps.empty()) return;

  exports::gui::TViewAnimationChoices choices;
  choices.UseCurrent = dialog.UseCurrent();
  choices.Legend = dialog.Legend();
  choices.Title = dialog.Title();
  choices.Rulers = dialog.Rulers();
  choices.FontScaling = ScreenPixelsPerInch();
  // The map is moved from here and must not be read afterwards. The adapter is declared before the
  // run window that uses it, so it is destroyed after it.
  TAnimationProjectSteps steps(project, std::move(phaseOfStep));
  exports::gui::TFrmAnimationNotification run(
      steps, std::make_unique<exports::gui::TViewAnimationFrames>(*view, choices), options, &form);
  run.show();
  run.Run();
  run.close();
}

}  // namespace vrk::app::gui
