/*
 * Carries out plot and view requests for one project by passing them to one of two receivers: the
 * project's own views, looked up anew through ProjectViewsOf at each call, or the host FViews,
 * which may be null. Structure requests try the project's views first, while soil forces, general
 * cross sections, finding and closing views go to the host alone. Plots are read straight from the
 * project's list. With no receiver the answer is false, null or -1, or nothing happens.
 */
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

// Once the project has its own views their answer is final: a null selection manager means false,
// and the host is not asked.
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

// Valid indices run from 0 to PlotCount() - 1; others, or a project without a list, give null.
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

// With own views the data's dynamic type decides, so classes derived from the structures data
// count too; the host is asked only without them.
bool TOutputPlotFactoryProject::IsStructuresViewData(const visualization::TVisualizationData& data) const {
  if (ProjectViewsOf(FProject) != nullptr)
    return dynamic_cast<const visualization::TVisualizationDataStructures*>(&data) != nullptr;
  return FViews != nullptr && FViews->IsStructuresViewData(data);
}

// Needs both the project's own views and a parent that holds structures data; if either is
// lacking, the whole request goes to the host. The section takes over the parent's display manager
// and structure types, and its structure indices only when withParentIndices is set.
int TOutputPlotFactoryProject::AddCSStructureView(visualization::TVisualizationData& parent,
                                                  const views::TPlotCrossSectionPoints& points, bool withParentIndices,
                                                  std::string& reason) {
  TProjectViews* views = ProjectViewsOf(FProject);
  const auto* structures = dynamic_cast<const visualization::TVisualizationDataStructures*>(&parent);
  if (views == nullptr || structures == nullptr)
    return FViews != nullptr ? FViews->AddCSStructureView(parent, points, withParentIndices, reason) : -1;
  // Guards against a short point list: a plane asks for three points, so with two given the third
  // is a value-initialized point instead of a read past the end.
  const auto point = [&points](std::size_t i) {
    return i < points.Points.size() ? points.Points[i] : geometry::TVrkPointRec{};
  };
  results::TCrossSectionPoints definition;
  switch (points.Kind) {
    case views::TPlotCrossSectionKind::cskPlane3D:
      definition = results::TCrossSectionPoints::CreateFreeCSPoints(point(0), point(1), point(2));
      break;
    case views::TPlotCrossSectionKind::cskLine3D:
      definition = results::TCrossSectionPoints::Create3DLineCSPoints(point(0), point(1), points.Infinite);
      break;
    case views::TPlotCrossSectionKind::cskLine2D:
      definition = results::TCrossSectionPoints::Create2DCSPoints(point(0), point(1), points.Infinite);
      break;
  }
  // A script gets no message box: a section that cuts nothing answers no
  // plot, and the reason.
  return views->AddCSStructureView(definition, &parent.DisplayManager(), &parent, structures->StructureTypes(),
                                   withParentIndices ? &structures->StructureIndices() : nullptr, false, nullptr,
                                   reason);
}

int TOutputPlotFactoryProject::AddCrossSectionView(visualization::TVisualizationData& parent,
                                                   const views::TPlotCrossSectionPoints& points, std::string& reason) {
  // Without a host the answer is -1 and the reason text is left as the caller passed it.
  return FViews != nullptr ? FViews->AddCrossSectionView(parent, points, reason) : -1;
}

views::TMDIViewBase* TOutputPlotFactoryProject::FindOpenView(const visualization::TVisualizationDataBase* data) const {
  return FViews != nullptr ? FViews->FindOpenView(data) : nullptr;
}

void TOutputPlotFactoryProject::DelayedCloseView(views::TMDIViewBase& view) {
  if (FViews != nullptr) FViews->DelayedCloseView(view);
}

}  // namespace vrk::app
