/*
 * Connects one plot view to its developer menu. An adapter answers the menu's questions from the
 * form, which holds the data on show, from the view's project for colours and display data, and
 * from the project manager for names, files, phases and results. It keeps references, so an answer
 * reflects the project at the moment it is asked. The form's menu is shown or hidden before its
 * entries are filled.
 */
#include "app/gui/develop_menu_wiring.h"

#include <QObject>

#include "app/beta_build.h"
#include "app/output_project_manager.h"
#include "app/project_entity_states.h"
#include "app/project_views.h"
#include "app/visualization_project.h"
#include "export/gui/develop_menus.h"
#include "plot/visibility_manager.h"
#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data.h"

namespace vrk::app::gui {

namespace {

// The project as the developer entries see it; a child of the view's form.
class TDevelopProject : public QObject, public exports::gui::IDevelopProject {
 public:
  TDevelopProject(views::gui::TFrmVisualization& form, TOutputVisualizationProject& project)
      : QObject(&form), FForm(form), FView(project), FProject(project.Project()) {}
  std::string ProjectName() const override { return FProject.ProjectName(); }
  // A project read from its data folder ("<project>.<ext>dat") is the file
  // beside that folder.
  std::filesystem::path ProjectFile() const override {
    std::filesystem::path folder(FProject.ProjectDirectoryName());
    // A trailing separator leaves the path without a file name and so without an extension, hence
    // the step to the parent. "work/Slope.xdat/" becomes "work/Slope.xdat", whose extension
    // ".xdat" ends in "dat", so the root file is answered; "work/Slope" gives the complete file
    // name.
    if (!folder.has_filename()) folder = folder.parent_path();
    const std::string extension = folder.extension().string();
    if (extension.size() > 3 && extension.ends_with("dat")) return FProject.RootProjectFileName();
    return FProject.CompleteProjectFileName();
  }
  bool Is3D() const override { return FProject.GetIs3D(); }
  results::TDataModel& DataModel() override { return *FProject.DataModel(); }
  void PrepareResultData(std::span<const model::TContourType> contourTypes) override {
    FProject.PrepareResultData(contourTypes);
  }
  const model::TPhaseDataList* Phases() const override { return FProject.PhaseList(); }
  exports::TCodeExportProject CodeExportProject() const override {
    exports::TCodeExportProject project;
    project.SavedByUserName = FProject.SavedByUserName();
    project.Step = FProject.GetStep();
    project.ProjectType = static_cast<int>(FProject.ProjectType());
    project.Title = FProject.Title();
    return project;
  }
  const plot::TColorManager& Colours() const override { return FView.ColorManager(); }
  visualization::TDisplayManProjectData DisplayProjectData() const override { return FView.DisplayProjectData(); }
  int AddCrossSectionView(const results::TCrossSectionPoints& points, std::string& reason) override {
    auto* data = dynamic_cast<visualization::TVisualizationData*>(FForm.VisualizationData());
    TProjectViews* views = ProjectViewsOf(FProject);
    // Without both objects no view is added, and "reason" stays as the caller passed it.
    if (data == nullptr || views == nullptr) return -1;
    return views->AddCrossSectionView(points, &data->DisplayManager(), nullptr, reason, data, true);
  }
  bool IsShownInView(const model::TSoilElem& element) const override {
    auto* data = dynamic_cast<visualization::TVisualizationData*>(FForm.VisualizationData());
    auto* states =
        data != nullptr ? dynamic_cast<TProjectVisibilityStates*>(&data->VisibilityManager().States()) : nullptr;
    return states != nullptr && states->StateManager().Visibilities().GetState(&element);
  }

 private:
  views::gui::TFrmVisualization& FForm;
  TOutputVisualizationProject& FView;
  TOutputProjectManager& FProject;
};

}  // namespace

void AttachDevelopMenu(views::gui::TFrmVisualization& form, TOutputVisualizationProject& project) {
  // The adapter's DataModel dereferences this pointer, so a project without a data model gets no
  // developer entries.
  if (project.Project().DataModel() == nullptr) return;
  // The form is the adapter's QObject parent and deletes it; the menus receive it by reference.
  auto* developProject = new TDevelopProject(form, project);
  auto* menus = new exports::gui::TDevelopMenus(form, *developProject);
  form.ShowDevelopMenu(IsBetaBuild());
  menus->FillMenus();
}

}  // namespace vrk::app::gui
