/*
 * Keeps curve samples sorted by distance as they are added, so that access by index walks along
 * the section.
 */
#include "curves/charts/base_curve_table_data.h"

#include <algorithm>

#include "runtime/errors.h"

namespace vrk::curves {

TBaseCurveTableData& TBaseCurveTableDataList::Add(std::unique_ptr<TBaseCurveTableData> data) {
  const double distance = data->Distance;
  // The search relies on FItems being sorted already, so an item's Distance must not change once
  // it is filed.
  const auto at =
      std::upper_bound(FItems.begin(), FItems.end(), distance,
                       [](double d, const std::unique_ptr<TBaseCurveTableData>& item) { return d < item->Distance; });
  return **FItems.insert(at, std::move(data));
}

TBaseCurveTableData& TBaseCurveTableDataList::GetCSCurveTableData(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("List index out of bounds (" + std::to_string(index) + ")");
  return *FItems[static_cast<std::size_t>(index)];
}

}  // namespace vrk::curves
