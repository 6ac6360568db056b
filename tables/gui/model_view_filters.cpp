/*
 * Connects the filters of a model view to the filter dialog. MakeDialogFilter turns each view
 * filter into one the dialog can edit, and on "Apply" the entry's function wraps the edited filter
 * in a TModelFilterCriterion, through which the view reads the choices and tests coordinates.
 */
#include "tables/gui/model_view_filters.h"

#include <utility>

namespace vrk::tables::gui {

// A start position other than fspNewSelection, fspNoStartQuestion included, keeps the old results.
visualization::TFilterStartPos TModelFilterCriterion::StartPos() const {
  return FFilter.StartPos == fspNewSelection ? visualization::TFilterStartPos::fspNewSelection
                                             : visualization::TFilterStartPos::fspKeepOldResults;
}

visualization::TFilterEnableDisable TModelFilterCriterion::EnableDisable() const {
  switch (FFilter.EnableDisable) {
    case fedEnable: return visualization::TFilterEnableDisable::fedEnable;
    case fedBoth: return visualization::TFilterEnableDisable::fedBoth;
    case fedDisable:
    default: return visualization::TFilterEnableDisable::fedDisable;
  }
}

// A filter without coordinates accepts every point, so it excludes nothing by position.
bool TModelFilterCriterion::FilterCoordinate(const geometry::TVrkPointRec& point) const {
  const auto* coordinates = dynamic_cast<const TCoordinatesFilter*>(&FFilter);
  return coordinates == nullptr || coordinates->FilterCoordinate(point);
}

bool TModelFilterCriterion::FilterCoordinates(const geometry::TBox& bounds) const {
  const auto* coordinates = dynamic_cast<const TCoordinatesFilter*>(&FFilter);
  return coordinates == nullptr || coordinates->FilterCoordinates(bounds);
}

std::unique_ptr<TValueFilter> MakeDialogFilter(const visualization::TModelViewFilter& filter) {
  std::unique_ptr<TValueFilter> made;
  if (filter.IsCoordinates()) {
    geometry::TBox bounds;
    // A low X above the high X leaves the box as constructed, without adding either corner.
    if (filter.BoundsLow.X <= filter.BoundsHigh.X) {
      bounds.ExpandToContain(filter.BoundsLow);
      bounds.ExpandToContain(filter.BoundsHigh);
    }
    made = std::make_unique<TCoordinatesFilter>(bounds, filter.Is3D);
  } else {
    made = std::make_unique<TValueFilter>();
    made->FilterTypeText = filter.FilterTypeText;
  }
  made->StartPos = fspKeepOldResults;
  made->EnableDisable = fedDisable;
  // fwoWhole shows the check box ticked, and unticking it gives fwoOne; other values hide the
  // question.
  made->WholeorOne = filter.WholeOrOne == visualization::TFilterWholeOrOne::fwoWhole ? fwoWhole : fwoNoQuestion;
  made->MinValueText = filter.MinText;
  made->MaxValueText = filter.MaxText;
  return made;
}

TFilterList ModelViewFilterList(visualization::TVisualizationDataModel& view, std::function<void()> applied) {
  TFilterList list;
  for (const visualization::TModelViewFilter& filter : view.GetFilters()) {
    // The view is captured by reference and must outlive the list; the view filter and the
    // callback are copied, so they stay valid after this loop.
    list.push_back(std::make_unique<TFilter>(MakeDialogFilter(filter), [&view, filter, applied](TBaseFilter& edited) {
      view.ApplyFilter(filter, TModelFilterCriterion(dynamic_cast<const TValueFilter&>(edited)));
      if (applied) applied();
    }));
  }
  return list;
}

}  // namespace vrk::tables::gui
