/*
 * Holds a view's data and project and lets the view leave its list on closing, which is refused
 * while printing, without a project or outside a list.
 */
#include "views/mdi_view_base.h"

#include "views/output_view_list.h"

namespace vrk::views {

TMDIViewBase::TMDIViewBase(std::unique_ptr<visualization::TVisualizationDataBase> data,
                           visualization::IVisualizationProject* project)
    : FVisualizationData(std::move(data)), FProjectManager(project) {}

TMDIViewBase::~TMDIViewBase() = default;

bool TMDIViewBase::FormClose() {
  if (IsPrinting() || FProjectManager == nullptr || FViewList == nullptr) return false;
  return FViewList->RemoveView(this);
}

}  // namespace vrk::views
