#pragma once
// TSoilVisibilityFilter restricts an operation to the soil elements shown in
// one plot view: a cross section cut through the soil of a parent view then
// takes only the elements that view shows. The view's visibility is read at
// every call, so elements hidden after the filter was made are skipped from
// then on. The view data is borrowed and must outlive the filter and its
// clones.

#include <memory>

#include "results/crosssections/soil_elem_filter.h"
#include "visualization/visualization_data.h"

namespace vrk::views {

class TSoilVisibilityFilter : public results::TSoilElemFilter {
 public:
  explicit TSoilVisibilityFilter(const visualization::TVisualizationData& visualizationData)
      : FVisualizationData(visualizationData) {}

  // A filter on the same view.
  std::unique_ptr<results::TSoilElemFilter> Clone() const override;
  // True for an element the mesh filter hides and for one the view does
  // not show; a view without visibility record shows every element.
  bool ShouldSkip(const model::TSoilElem& soilElem) const override;

 private:
  const visualization::TVisualizationData& FVisualizationData;
};

}  // namespace vrk::views
