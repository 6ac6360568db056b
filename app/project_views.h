#pragma once
// TProjectViews: the result views of one opened project, attached to it in
// place of the stand-in without views. It owns what the views and the
// tables read of the project (TOutputVisualizationProject,
// TOutputTableProject) and the project's view list, and
// adds the first model view the kind of call asks for.
//
// Attached with AttachProjectViews, the project owns it: closing the
// project closes the views first, then frees this object, before the data
// model goes. Main thread only.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/curves_project.h"
#include "app/output_project_services.h"
#include "app/project_structure_elements.h"
#include "app/table_project.h"
#include "app/visualization_project.h"
#include "views/output_view_list.h"
#include "views/view_factory.h"
#include "visualization/selection_manager.h"

namespace vrk::app {

class TProjectViews : public IOutputViewList {
 public:
  explicit TProjectViews(TOutputProjectManager& project);
  ~TProjectViews() override;

  TOutputVisualizationProject& VisualizationProject() { return *FVisualizationProject; }
  // What the project's tables read of it.
  TOutputTableProject& TableProject() { return *FTableProject; }
  // The project's selection over its curve points and structures, made at
  // the first ask once the project is loaded; null before.
  visualization::TSelectionManager* SelectionManager();
  views::TOutputViewList& Views() { return *FViews; }
  // What the charts and curve windows read of the project. Its curves
  // manager opens the charts it makes or shows as chart views of this list
  // (see SetChartViews) once the project is loaded.
  TOutputCurvesProject& CurvesProject();
  // The project's charts changed (saved, copied, deleted): the curves
  // window follows.
  std::function<void()> OnChartsChanged;
  // The views are going (the project closes): whoever shows the curves
  // project lets go of it.
  std::function<void()> OnClosing;
  // The views are going: the windows that read the project's data outside
  // its views (the material sets) close, before the data goes.
  std::function<void()> OnCloseDataWindows;

  // IOutputViewList
  void ReInitializeViews() override { FViews->ReInitializeViews(); }
  void CloseAllViews() override { FViews->CloseAllViews(); }
  views::TOutputViewList* ViewList() const override { return FViews.get(); }

  // Adds the model view the project's kind of call starts with (report and
  // display state as the call type asks); false when the kind of call opens
  // no view or no view form is registered for model views. Raises what the
  // view's creation raises ("Unexpected CallType: %d" for a call type
  // without views).
  bool AddModelView(views::IMainWindowRedraw* redraw);
  // Adds a structures view of the project's selected structures, with the
  // display state of the active view; false when nothing is selected or no
  // view form is registered for structure views.
  bool AddStructuresView(views::IMainWindowRedraw* redraw);
  // The selection becomes exactly these structures of the project.
  void SelectOnly(std::span<model::TStructure* const> structures);
  // Adds a forces view of the project (the free-body force diagram of its
  // visible soil); false when no view form is registered for forces views.
  bool AddForcesView(views::IMainWindowRedraw* redraw);
  // Adds the structural-forces view fitting "parent" (a view of the
  // project; views::TViewFactory::AddSoilStructureForcesView); false when
  // none fits.
  bool AddSoilStructureForcesView(const visualization::TVisualizationData& parent, views::IMainWindowRedraw* redraw);

  // Adds a cross-section view of "points" with the display state "display"
  // and, when given, the visibility states of "parent"; answers its
  // cross-section number, or -1 with the reason in "error" (empty when
  // none is given to the user: all numbers in use, no form registered);
  // "showErrorMessage": the reason is shown to the user too.
  int AddCrossSectionView(const results::TCrossSectionPoints& points, const visualization::TDisplayManager* display,
                          views::IMainWindowRedraw* redraw, std::string& error,
                          const visualization::TVisualizationData* parent = nullptr, bool showErrorMessage = false);

  // Adds a view of the structures "indices" (global numbers; null: the
  // selected ones) of the kinds "types" (empty: the selected kinds) along
  // the section "points", with the display state "display" and, when
  // given, the visibility states of "parent"; answers its cross-section
  // number, or -1 with the reason in "error" (shown to the user too when
  // "showErrorMessage").
  int AddCSStructureView(const results::TCrossSectionPoints& points, const visualization::TDisplayManager* display,
                         const visualization::TVisualizationData* parent, model::TModelComponentSet types,
                         const std::vector<std::int32_t>* indices, bool showErrorMessage,
                         views::IMainWindowRedraw* redraw, std::string& error);

  // Adds the view of "data" (a table, say) that the view factory makes;
  // false when it makes none.
  bool AddView(std::unique_ptr<visualization::TVisualizationDataBase> data);
  // Adds a view of a copy of the stored view's data, made and wired as the
  // views above are (views::TViewFactory::AddFromStoredView); false when
  // none is made.
  bool AddFromStoredView(const views::TStoredView& storedView, views::IMainWindowRedraw* redraw);

  // Called with every view this object adds, before it joins the list:
  // the window side puts its renderer in.
  static void SetOnViewCreated(std::function<void(views::TMDIViewBase& view, TProjectViews& owner)> handler);
  // Called with every view of the list whose view data is about to be
  // freed (the view follows): the window side takes its renderer out while
  // the plot records still exist.
  static void SetOnViewClosing(std::function<void(views::TMDIViewBase& view)> handler);
  // The window side's chart views: the view data showing a chart, and the
  // chart a view's data shows (null for other views).
  struct TChartViews {
    std::function<std::unique_ptr<visualization::TVisualizationDataBase>(curves::ICurvesProject&, curves::TGraph&)>
        MakeData;
    std::function<const curves::TGraph*(const visualization::TVisualizationDataBase&)> GraphOf;
  };
  static void SetChartViews(TChartViews chartViews);

 private:
  class TPlotViewLink;
  void ViewDataAdded(visualization::TVisualizationDataBase* data);
  void ViewDataRemoved(visualization::TVisualizationDataBase* data);
  // A plot type set by a script reaches the plot view showing the plot.
  void LinkPlotView(views::TMDIViewBase& view);
  // The curves manager opens and closes chart views of this list; once it
  // exists (after the project's load).
  void ConnectCurvesManager();

  TOutputProjectManager& FProject;
  std::unique_ptr<TOutputVisualizationProject> FVisualizationProject;
  std::unique_ptr<TOutputTableProject> FTableProject;
  std::unique_ptr<TOutputCurvesProject> FCurvesProject;
  curves::TCurvesManager* FConnectedCurvesManager = nullptr;
  TProjectStructureElements FStructureElements;
  std::unique_ptr<visualization::TSelectionManager> FSelectionManager;
  std::unique_ptr<views::TOutputViewList> FViews;
  std::vector<std::unique_ptr<TPlotViewLink>> FPlotViewLinks;
};

// Makes the project's views and attaches them to it; answers them.
TProjectViews& AttachProjectViews(TOutputProjectManager& project);
// The views attached to the project; null when none are.
TProjectViews* ProjectViewsOf(TOutputProjectManager& project);

// The text commands' road to new views ("ADDMODELVIEW", "ADDFORCESVIEW",
// "ADDSTRUCTURESVIEW", "ADDCROSSSECTIONVIEW"): adds them through the
// project's attached views.
class TProjectViewFactory : public IProjectViewFactory {
 public:
  void AddModelView(TOutputProjectManager& project) override;
  void AddForcesView(TOutputProjectManager& project) override;
  // Opens a structures view of the project's selected structures.
  void AddStructuresView(TOutputProjectManager& project) override;
  // "points" in the text form of cross-section points ("cst2D 9.3 10 0 9.3
  // 0 0"); answers why no view was added ("Unknown cross-section points:
  // ..." for a text of no kind), empty when it was.
  std::string AddCrossSectionView(TOutputProjectManager& project, const std::string& points) override;
};

}  // namespace vrk::app
