/*
 * Opens and closes result views by way of IPlotFactoryProject and answers with the plot object
 * that a new view brought into the project's plot list. The two structure methods learn of success
 * by comparing the plot count before and after, while cross sections go by the number the project
 * returns. They also fail differently: when no view comes about, the former throw and the latter
 * return null with a reason.
 */
#include "views/plot_factory.h"

#include "objectmodel/errors.h"

namespace vrk::views {

namespace {

// The callers use this before they change anything in the project, so a plot without view data
// leaves it as it was.
visualization::TVisualizationData& ParentViewData(TObservablePlot& plot) {
  visualization::TVisualizationData* data = plot.ViewData();
  if (data == nullptr)
    throw objectmodel::EInvalidCast(
        objectmodel::VrkFormat("Invalid class typecast: the plot %s shows no plot view", plot.Name().c_str()));
  return *data;
}

}  // namespace

TObservablePlot* TPlotFactory::NewPlotSince(int countBefore) const {
  const int count = FProject->PlotCount();
  // With 3 plots before and 4 now the answer is PlotAt(3); an unchanged count gives null. This
  // relies on new plots being appended.
  return count > countBefore ? FProject->PlotAt(count - 1) : nullptr;
}

TObservablePlot* TPlotFactory::CreateStructurePlot(std::span<model::TStructure* const> structures) {
  FProject->SelectOnly(structures);
  // Must be read before the view is added; the result of AddStructuresView is not used, the growth
  // of the list decides.
  const int before = FProject->PlotCount();
  FProject->AddStructuresView();
  TObservablePlot* plot = NewPlotSince(before);
  if (plot == nullptr) throw objectmodel::EVrkException("No plot created.");
  return plot;
}

TObservablePlot* TPlotFactory::CreateStructuralForcesPlot(TObservablePlot& parentPlot) {
  visualization::TVisualizationData& parent = ParentViewData(parentPlot);
  const int before = FProject->PlotCount();
  FProject->AddSoilStructureForcesView(parent);
  TObservablePlot* plot = NewPlotSince(before);
  if (plot == nullptr) throw objectmodel::EVrkException("No plot created.");
  return plot;
}

TObservablePlot* TPlotFactory::CreateCrossSectionPlot(TObservablePlot& parentPlot,
                                                      const TPlotCrossSectionPoints& points, std::string* reason) {
  visualization::TVisualizationData& parent = ParentViewData(parentPlot);
  std::string refusal;
  // A section of a structures view takes over the parent's structure indices only when the
  // selection holds no element types.
  const int number = FProject->IsStructuresViewData(parent)
                         ? FProject->AddCSStructureView(parent, points, !FProject->SelectionHasElementTypes(), refusal)
                         : FProject->AddCrossSectionView(parent, points, refusal);
  // Written on success too, so that a reason from an earlier call does not linger in the caller's
  // string.
  if (reason != nullptr) *reason = number < 0 ? refusal : std::string();
  if (number < 0) return nullptr;
  const int count = FProject->PlotCount();
  return count > 0 ? FProject->PlotAt(count - 1) : nullptr;
}

TObservablePlot* TPlotFactory::CreatePlaneCrossSectionPlot(TObservablePlot& parentPlot,
                                                           const geometry::TVrkPointRec& corner0,
                                                           const geometry::TVrkPointRec& corner1,
                                                           const geometry::TVrkPointRec& corner2, std::string* reason) {
  return CreateCrossSectionPlot(parentPlot, {TPlotCrossSectionKind::cskPlane3D, {corner0, corner1, corner2}, true},
                                reason);
}

TObservablePlot* TPlotFactory::CreateLineCrossSectionPlot(TObservablePlot& parentPlot,
                                                          const geometry::TVrkPointRec& start,
                                                          const geometry::TVrkPointRec& end, std::string* reason) {
  const bool is3D = ParentViewData(parentPlot).GetIs3D();
  return CreateCrossSectionPlot(
      parentPlot, {is3D ? TPlotCrossSectionKind::cskLine3D : TPlotCrossSectionKind::cskLine2D, {start, end}, false},
      reason);
}

void TPlotFactory::DestroyStructurePlot(TObservablePlot& plot) {
  // A plot without view data is treated like one whose view is no longer open; both raise the
  // error below.
  TMDIViewBase* view = plot.ViewData() != nullptr ? FProject->FindOpenView(plot.ViewData()) : nullptr;
  if (view == nullptr) throw objectmodel::EVrkException("Tried to destroy non-existent plot object");
  FProject->DelayedCloseView(*view);
}

}  // namespace vrk::views
