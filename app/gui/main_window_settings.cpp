// The main window's settings: the settings dialog with its Apply, the
// display-units pop-up and the reset of the language choice.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/gui/main_window.h"
#include "app/project_views.h"
#include "objectmodel/gui/choose_language.h"
#include "plot/color_table.h"
#include "plot/opengl_support.h"
#include "runtime/gui/units_selector.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/settings_dialog.h"
#include "views/mousemodes/manipulator_settings.h"
#include "views/stored_views.h"
#include "views/view_factory.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data.h"

namespace vrk::app {

namespace {

// The geometry flag of cluster borders.
constexpr int kClusterBorderFlag = 15;

// Null covers both a view that is no plot and a plot whose data is of another type, so callers
// test one pointer before they touch the renderer or the display manager.
visualization::TVisualizationData* PlotViewData(views::TMDIViewBase& view) {
  return view.IsPlotView() ? dynamic_cast<visualization::TVisualizationData*>(view.VisualizationData()) : nullptr;
}

}  // namespace

void TQovOutMainForm::ShowSettingsDialog() {
  runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  // The dialog works on these local objects, filled from the active project and its active plot,
  // so its edits stay away from the projects until they are applied. They must outlive exec(),
  // because the dialog gets their addresses.
  plot::TColorManager colors(registry);
  TOutputProjectManager* project = GetActiveProject();
  if (project != nullptr)
    if (TProjectViews* projectViews = ProjectViewsOf(*project))
      colors.Assign(projectViews->VisualizationProject().Colors());
  const plot::TOpenGLSupport& support = plot::GetOpenGLSupport();
  plot::TOpenGLRenderSettings renderSettings(support, registry);
  if (views::gui::TFrmVisualization* form = ActivePlotForm())
    if (visualization::TVisualizationData* data = PlotViewData(*form))
      if (data->Renderer().RenderSettings() != nullptr) renderSettings.Assign(data->Renderer().RenderSettings());
  views::TGraphicsCapabilities capabilities;
  capabilities.SupportedAA = support.SupportedAA();
  capabilities.HasVertexBufferObjects = support.SupportVBO();
  views::TFrmSettingsDialog dialog(this, &renderSettings, &colors, capabilities);
  if (project != nullptr) {
    // Set only with an open project. The handler runs while the dialog is still up and takes the
    // edited values as arguments, so it captures nothing but the window.
    dialog.SetOnApply([this](plot::TColorManager& changed, plot::TOpenGLRenderSettings* render, bool justView) {
      ApplySettings(changed, render, justView);
    });
  }
  // Leaving without acceptance writes nothing to the registry. What an earlier Apply passed to the
  // projects is not undone here.
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    colors.WriteToRegistry();
    renderSettings.WriteToRegistry();
    views::TManipulatorSettings::Instance().WriteToRegistry(registry);
    // Applied before the global settings are written, so the views have already followed if that
    // last write throws. A throw from one of the writes above skips both steps.
    ApplyGlobalSettingsChanges();
    visualization::TGlobalSettings::Instance().WriteToRegistry();
  } catch (const std::exception& error) {
    runtime::ShowErrorMessage(error.what(), runtime::TranslateUiText("Error"));
  }
}

void TQovOutMainForm::ApplySettings(plot::TColorManager& colors, plot::TOpenGLRenderSettings* renderSettings,
                                    bool justView) {
  // New views are made only for a changed anti-aliasing setting. A call with justView set, or
  // without render settings, refreshes the existing views whatever else changed.
  const bool recreate = !justView && renderSettings != nullptr && renderSettings->AAChanged();
  for (TOutputProjectManager* project : Projects()) {
    TProjectViews* projectViews = ProjectViewsOf(*project);
    if (projectViews == nullptr) continue;
    if (colors.IsChanged()) projectViews->VisualizationProject().Colors().Assign(colors);
    if (recreate)
      RecreatePlotViews(*project, *renderSettings);
    else
      RefreshPlotViews(*project, renderSettings);
  }
  // Cleared after the loop, since each project tests the flag in its turn: cleared inside it, the
  // first project would take the new colors and the rest would keep the old ones.
  colors.SetIsChanged(false);
  ApplyGlobalSettingsChanges();
}

void TQovOutMainForm::RefreshPlotViews(TOutputProjectManager& project,
                                       const plot::TOpenGLRenderSettings* renderSettings) {
  views::TOutputViewList& list = ProjectViewsOf(project)->Views();
  for (int i = 0; i < list.Count(); ++i) {
    visualization::TVisualizationData* data = PlotViewData(*list.Views(i));
    if (data == nullptr) continue;
    if (renderSettings != nullptr && data->Renderer().RenderSettings() != nullptr)
      data->Renderer().RenderSettings()->Assign(renderSettings);
    // Also done for a plot without render settings of its own, so that changed colors show there
    // too.
    list.Views(i)->ReInitializeDisplay();
  }
}

void TQovOutMainForm::RecreatePlotViews(TOutputProjectManager& project,
                                        const plot::TOpenGLRenderSettings& renderSettings) {
  // A drawing surface takes its anti-aliasing when it is made: every plot
  // view is made anew from a stored copy of itself, from the last to the
  // first, and the new one takes the settings.
  TProjectViews& owner = *ProjectViewsOf(project);
  views::TOutputViewList& list = owner.Views();
  // Read before the loop, which adds and closes views and so can change which one is active.
  views::TMDIViewBase* active = list.ActiveView();
  bool activeReplaced = false;
  // New views join at the end and each old one is closed in its place, so going backwards leaves
  // the indices still to visit unchanged. With plots A, B, C the list becomes A B C', then A C'
  // B', then C' B' A', and no new view is visited again.
  for (int i = list.Count() - 1; i >= 0; --i) {
    views::TMDIViewBase* view = list.Views(i);
    visualization::TVisualizationData* data = PlotViewData(*view);
    if (data == nullptr) continue;
    const std::unique_ptr<views::TStoredView> stored =
        views::TViewStorer::GetStoredView(*data, project.GetStep(), project.GetPhase());
    // The new view gets its drawing, its window and its menus as every new
    // view does.
    if (stored == nullptr || !owner.AddFromStoredView(*stored, this)) continue;
    views::TMDIViewBase& made = *list.Views(list.Count() - 1);
    if (visualization::TVisualizationData* madeData = PlotViewData(made))
      if (madeData->Renderer().RenderSettings() != nullptr)
        madeData->Renderer().RenderSettings()->Assign(&renderSettings);
    // A view counts as active if its list says so or if its window is current in the MDI area.
    // With no view window current the casts give null, which equals no listed view. The test comes
    // before Close, while the pointer is still valid.
    if (view == active || view == static_cast<views::TMDIViewBase*>(
                                      dynamic_cast<views::gui::TFrmMDIViewBase*>(FMdiArea->currentSubWindow())))
      activeReplaced = true;
    list.Close(view);
  }
  if (!activeReplaced || list.Count() == 0) return;
  if (auto* newest = dynamic_cast<views::gui::TFrmMDIViewBase*>(list.Views(list.Count() - 1))) {
    newest->show();
    FMdiArea->setActiveSubWindow(newest);
  }
}

// Both settings are global, so a change goes to all opened projects and not just the active one.
// The two changes are handled independently, and one call may carry out both.
void TQovOutMainForm::ApplyGlobalSettingsChanges() {
  visualization::TGlobalSettings& global = visualization::TGlobalSettings::Instance();
  if (global.StressForNonporusChanged()) {
    for (TOutputProjectManager* project : Projects()) {
      // The project's data takes the setting first, because the views set up anew on the next line
      // are to show it.
      project->Data().SetShowStessForNonPorous(global.StressForNonporus());
      project->ViewList().ReInitializeViews();
    }
  }
  if (global.DisplayClusterBorderChanged()) {
    for (TOutputProjectManager* project : Projects()) {
      TProjectViews* projectViews = ProjectViewsOf(*project);
      if (projectViews == nullptr) continue;
      views::TOutputViewList& list = projectViews->Views();
      for (int i = 0; i < list.Count(); ++i) {
        visualization::TVisualizationData* data = PlotViewData(*list.Views(i));
        // Views without plot data or without a flag manager are passed over and not drawn again.
        reports::TFlagManager* flags = data != nullptr ? data->DisplayManager().FlagManager() : nullptr;
        if (flags == nullptr) continue;
        if (global.DisplayClusterBorder())
          flags->AddGeometryFlag(kClusterBorderFlag);
        else
          flags->RemoveGeometryFlag(kClusterBorderFlag);
        list.Views(i)->ReInitializeDisplay();
      }
    }
  }
}

void TQovOutMainForm::ShowUnitsSelector(const QPoint& where) {
  TOutputProjectManager* project = GetActiveProject();
  if (project == nullptr) return;
  model::TGenInfo& info = project->Data().GenInfo();
  // The selector gets pointers into the active project's own data, so that data must exist for as
  // long as the selector uses them. The handler is set before the pop-up opens and looks up the
  // active project again at each change.
  FUnitsSelector->SetPresentationUnitConverter(&info.PresentationUnitConverter());
  FUnitsSelector->SetProjectUnitConverter(&info.StorageUnitConverter());
  FUnitsSelector->OnChange = [this] { ApplyUnitsChange(); };
  FUnitsSelector->PopUp(where);
}

// The backup converter holds the units shown until now. After a change from m to cm the views
// receive m as the old and cm as the new unit, and then the backup becomes cm. Copying first would
// hand them cm twice. The copy is also made for a project without views, so the next change starts
// from the right units.
void TQovOutMainForm::ApplyUnitsChange() {
  TOutputProjectManager* project = GetActiveProject();
  if (project == nullptr || !project->Data().UnitsChanged()) return;
  model::TGenInfo& info = project->Data().GenInfo();
  if (TProjectViews* projectViews = ProjectViewsOf(*project))
    projectViews->Views().UnitsChanged(info.BackupUnitConverter(), info.PresentationUnitConverter());
  PostUpdateMainForm();
  info.BackupUnitConverter().CopyUnitsFrom(info.PresentationUnitConverter());
}

void TQovOutMainForm::ResetLanguageChoice() { objectmodel::gui::TFrmChooseLanguage::ResetLanguage(false); }

}  // namespace vrk::app
