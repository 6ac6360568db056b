#include "model/data_point.h"

#include <string>

#include "runtime/errors.h"

namespace vrk::model {

TDataPoint& TDataPointList::Add(std::unique_ptr<TDataPoint> point) {
  FItems.push_back(std::move(point));
  return *FItems.back();
}

TDataPoint& TDataPointList::GetItems(int index) {
  return const_cast<TDataPoint&>(static_cast<const TDataPointList&>(*this).GetItems(index));
}

const TDataPoint& TDataPointList::GetItems(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Data point index " + std::to_string(index) +
                                     " outside 0.." + std::to_string(Count() - 1));
  return *FItems[static_cast<std::size_t>(index)];
}

}  // namespace vrk::model
