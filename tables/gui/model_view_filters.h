#pragma once
// The filter dialog of a model view: one entry per result filter the view
// offers (TVisualizationDataModel::GetFilters), a coordinates filter or a
// value filter with the view's texts and settings, whose "&Apply" runs the
// filter on the view (TVisualizationDataModel::ApplyFilter) with the
// dialog's settings as the criterion.

#include <QWidget>
#include <functional>

#include "tables/gui/filter_form.h"
#include "visualization/visualization_data_model.h"

namespace vrk::tables::gui {

// A dialog filter read as the view's criterion; "filter" must outlive it.
class TModelFilterCriterion final : public visualization::IModelFilterCriterion {
 public:
  explicit TModelFilterCriterion(const TValueFilter& filter) : FFilter(filter) {}
  visualization::TFilterStartPos StartPos() const override;
  visualization::TFilterEnableDisable EnableDisable() const override;
  // A value filter that tests no coordinates lets every position pass.
  bool FilterCoordinate(const geometry::TVrkPointRec& point) const override;
  bool FilterCoordinates(const geometry::TBox& bounds) const override;
  bool FilterValue(double value) const override { return FFilter.FilterValue(value); }
  bool FilterValues(double minValue, double maxValue) const override {
    return FFilter.FilterValues(minValue, maxValue);
  }

 private:
  const TValueFilter& FFilter;
};

// The dialog filter of one of the view's filters, with its settings and
// texts (start on the current state, disable what meets the criterion).
std::unique_ptr<TValueFilter> MakeDialogFilter(const visualization::TModelViewFilter& filter);

// The entries of the view's filters; each applies its filter to "view",
// then calls "applied" (the owner draws the view anew). "view" must
// outlive the entries.
TFilterList ModelViewFilterList(visualization::TVisualizationDataModel& view, std::function<void()> applied);

}  // namespace vrk::tables::gui
