/*
 * Combines the base filter with one view's visibility: the base decides first, and the view is
 * asked only about elements it lets through.
 */
#include "views/soil_visibility_filter.h"

namespace vrk::views {

std::unique_ptr<results::TSoilElemFilter> TSoilVisibilityFilter::Clone() const {
  return std::make_unique<TSoilVisibilityFilter>(FVisualizationData);
}

bool TSoilVisibilityFilter::ShouldSkip(const model::TSoilElem& soilElem) const {
  if (TSoilElemFilter::ShouldSkip(soilElem)) return true;
  const visualization::TVisualizationBase* visualization = FVisualizationData.Visualization();
  // Either pointer may be null; then the base's answer stands.
  const visualization::IEntityVisibility* visibility =
      visualization != nullptr ? visualization->VisibilityManager() : nullptr;
  return visibility != nullptr && !visibility->IsVisible(soilElem);
}

}  // namespace vrk::views
