#pragma once
// The opened project as the plot factory sees it: the plots are the
// project's "Plots" list; selecting structures and making, finding and
// closing views are the main window's business, which it lends through
// IPlotFactoryViews. Without views attached no view is made and none is
// found, so the factory answers its own errors ("No plot created.", "Tried
// to destroy non-existent plot object"). Main thread only.

#include <span>
#include <string>

#include "views/plot_factory.h"

namespace vrk::app {

class TOutputProjectManager;

// What only the main window's side can do for the plot factory.
class IPlotFactoryViews {
 public:
  virtual ~IPlotFactoryViews() = default;
  virtual void SelectOnly(std::span<model::TStructure* const> structures) = 0;
  virtual bool SelectionHasElementTypes() const = 0;
  virtual bool AddStructuresView() = 0;
  virtual bool AddSoilStructureForcesView(visualization::TVisualizationData& parent) = 0;
  virtual bool IsStructuresViewData(const visualization::TVisualizationData& data) const = 0;
  // The reason of a refused section goes to "reason" (views::IPlotFactoryProject).
  virtual int AddCSStructureView(visualization::TVisualizationData& parent,
                                 const views::TPlotCrossSectionPoints& points, bool withParentIndices,
                                 std::string& reason) = 0;
  virtual int AddCrossSectionView(visualization::TVisualizationData& parent,
                                  const views::TPlotCrossSectionPoints& points, std::string& reason) = 0;
  virtual views::TMDIViewBase* FindOpenView(const visualization::TVisualizationDataBase* data) const = 0;
  virtual void DelayedCloseView(views::TMDIViewBase& view) = 0;
};

class TOutputPlotFactoryProject final : public views::IPlotFactoryProject {
 public:
  // "project" is borrowed and outlives the adapter.
  explicit TOutputPlotFactoryProject(TOutputProjectManager& project) : FProject(project) {}

  // Borrowed; null detaches.
  void SetViews(IPlotFactoryViews* views) { FViews = views; }
  IPlotFactoryViews* Views() const { return FViews; }

  void SelectOnly(std::span<model::TStructure* const> structures) override;
  bool SelectionHasElementTypes() const override;
  int PlotCount() const override;
  views::TObservablePlot* PlotAt(int index) const override;
  bool AddStructuresView() override;
  bool AddSoilStructureForcesView(visualization::TVisualizationData& parent) override;
  bool IsStructuresViewData(const visualization::TVisualizationData& data) const override;
  int AddCSStructureView(visualization::TVisualizationData& parent, const views::TPlotCrossSectionPoints& points,
                         bool withParentIndices, std::string& reason) override;
  int AddCrossSectionView(visualization::TVisualizationData& parent, const views::TPlotCrossSectionPoints& points,
                          std::string& reason) override;
  views::TMDIViewBase* FindOpenView(const visualization::TVisualizationDataBase* data) const override;
  void DelayedCloseView(views::TMDIViewBase& view) override;

 private:
  TOutputProjectManager& FProject;
  IPlotFactoryViews* FViews = nullptr;
};

}  // namespace vrk::app
