#include "app/plot_factory_project.h"

#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "objectmodel/observable_object.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_structures.h"

namespace vrk::app {

// The structure road goes through the project's own views (its selection
// and its view list) when it has them; the host of the views answers for
// a project without.
void TOutputPlotFactoryProject::SelectOnly(std::span<model::TStructure* const> structures) {
  if (TProjectViews* views = ProjectViewsOf(FProject))
    views->SelectOnly(structures);
  else if (FViews != nullptr)
    FViews->SelectOnly(structures);
}

bool TOutputPlotFactoryProject::SelectionHasElementTypes() const {
  if (TProjectViews* views = ProjectViewsOf(FProject)) {
    const visualization::TSelectionManager* selection = views->SelectionManager();
    return selection != nullptr && !selection->GetSelectedElementTypes().empty();
  }
  return FViews != nullptr && FViews->SelectionHasElementTypes();
}

int TOutputPlotFactoryProject::PlotCount() const {
  const objectmodel::TVrkObservableObjectList* plots = FProject.PlotsList();
  return plots != nullptr ? plots->Count() : 0;
}

views::TObservablePlot* TOutputPlotFactoryProject::PlotAt(int index) const {
  const objectmodel::TVrkObservableObjectList* plots = FProject.PlotsList();
  if (plots == nullptr || index < 0 || index >= plots->Count()) return nullptr;
  // "Plots" holds only plot objects.
  return static_cast<views::TObservablePlot*>(plots->GetItem(index));
}

bool TOutputPlotFactoryProject::AddStructuresView() {
  if (TProjectViews* views = ProjectViewsOf(FProject)) return views->AddStructuresView(nullptr);
  return FViews != nullptr && FViews->AddStructuresView();
}

bool TOutputPlotFactoryProject::AddSoilStructureForcesView(visualization::TVisualizationData& parent) {
  return FViews != nullptr && FViews->AddSoilStructureForcesView(parent);
}

bool TOutputPlotFactoryProject::IsStructuresViewData(const visualization::TVisualizationData& data) const {
  if (ProjectViewsOf(FProject) != nullptr)
    return dynamic_cast<const visualization::TVisualizationDataStructures*>(&data) != nullptr;
  return FViews != nullptr && FViews->IsStructuresViewData(data);
}

int TOutputPlotFactoryProject::AddCSStructureView(visualization::TVisualizationData& parent,
                                                  const views::TPlotCrossSectionPoints& points,
                                                  bool withParentIndices) {
  return FViews != nullptr ? FViews->AddCSStructureView(parent, points, withParentIndices) : -1;
}

int TOutputPlotFactoryProject::AddCrossSectionView(visualization::TVisualizationData& parent,
                                                   const views::TPlotCrossSectionPoints& points) {
  return FViews != nullptr ? FViews->AddCrossSectionView(parent, points) : -1;
}

views::TMDIViewBase* TOutputPlotFactoryProject::FindOpenView(const visualization::TVisualizationDataBase* data) const {
  return FViews != nullptr ? FViews->FindOpenView(data) : nullptr;
}

void TOutputPlotFactoryProject::DelayedCloseView(views::TMDIViewBase& view) {
  if (FViews != nullptr) FViews->DelayedCloseView(view);
}

}  // namespace vrk::app
