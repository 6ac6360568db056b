#pragma once
// How a model view finds the cross sections that other views of its project
// show: the project's open views (the view list implements IOpenViewList)
// and the view data of a cross-section view, which can add its cut lines to
// another view's plot (ICrossSectionLines). Both live in layers above this
// library; a builder only borrows them for one drawing pass.

namespace vrk::plot {
class TPlotData;
}

namespace vrk::visualization {

class TVisualizationDataBase;

// The view data of a cross-section view, as seen by the other views.
class ICrossSectionLines {
 public:
  virtual ~ICrossSectionLines() = default;
  // Adds the cut lines of the cross section to "plotData", the plot of
  // another view of the same project.
  virtual void CrossSectionToPlotData(plot::TPlotData& plotData) const = 0;
};

// The open views of a project in view-list order.
class IOpenViewList {
 public:
  virtual ~IOpenViewList() = default;
  virtual int Count() const = 0;
  // The view data of view "index"; null for a view without view data or an
  // index outside 0 to Count() - 1.
  virtual TVisualizationDataBase* VisualisationData(int index) const = 0;
};

// Calls CrossSectionToPlotData of every open cross-section view of "views"
// (null: none) in list order.
void AddOpenCrossSectionLines(const IOpenViewList* views, plot::TPlotData& plotData);

}  // namespace vrk::visualization
