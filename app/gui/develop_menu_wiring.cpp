#include "app/gui/develop_menu_wiring.h"

#include <QObject>

#include "app/beta_build.h"
#include "app/output_project_manager.h"
#include "export/gui/develop_menus.h"
#include "views/gui/frm_visualization.h"

namespace vrk::app::gui {

namespace {

// The project as the developer entries see it; a child of the view's form.
class TDevelopProject : public QObject, public exports::gui::IDevelopProject {
 public:
  TDevelopProject(QObject* parent, TOutputProjectManager& project) : QObject(parent), FProject(project) {}
  std::string ProjectName() const override { return FProject.ProjectName(); }
  // A project read from its data folder ("<project>.<ext>dat") is the file
  // beside that folder.
  std::filesystem::path ProjectFile() const override {
    std::filesystem::path folder(FProject.ProjectDirectoryName());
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

 private:
  TOutputProjectManager& FProject;
};

}  // namespace

void AttachDevelopMenu(views::gui::TFrmVisualization& form, TOutputProjectManager& project) {
  if (project.DataModel() == nullptr) return;
  auto* developProject = new TDevelopProject(&form, project);
  auto* menus = new exports::gui::TDevelopMenus(form, *developProject);
  menus->FillMenus();
  form.ShowDevelopMenu(IsBetaBuild());
}

}  // namespace vrk::app::gui
