/*
 * Assigns and compares points that carry a value and an ID, and guards access to the list that
 * owns them. Bare coordinates or another data point go through the five-argument SetPoint, which
 * writes every field, while plain geometry points reach only the base class. In the list,
 * replacing and deleting call GetItems first just for its index check, so a bad index throws
 * before anything changes.
 */
#include "model/data_point.h"

#include <string>

#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {

void TDataPoint::SetPoint(double x, double y, double z) { SetPoint(x, y, z, 0, 0); }

void TDataPoint::SetPoint(double x, double y, double z, double value, std::int32_t id) {
  TVrkPoint::SetPoint(x, y, z);
  Value = value;
  ID = id;
}

void TDataPoint::SetPoint(const TDataPoint& point) { SetPoint(point.X(), point.Y(), point.Z(), point.Value, point.ID); }

void TDataPoint::SetPoint(const geometry::TVrkPoint& p) { TVrkPoint::SetPoint(p.X(), p.Y(), p.Z()); }

void TDataPoint::SetPoint(const geometry::TVrkPointRec& p) { TVrkPoint::SetPoint(p.X, p.Y, p.Z); }

bool TDataPoint::IsIdenticalTo(const TDataPoint& point) const {
  return TVrkPoint::IsIdenticalTo(point) && Value == point.Value && ID == point.ID;
}

TDataPoint& TDataPointList::Add(std::unique_ptr<TDataPoint> point) {
  FItems.push_back(std::move(point));
  return *FItems.back();
}

TDataPoint& TDataPointList::GetItems(int index) {
  return const_cast<TDataPoint&>(static_cast<const TDataPointList&>(*this).GetItems(index));
}

const TDataPoint& TDataPointList::GetItems(int index) const {
  // In an empty list Count() is 0, so every index fails and the message ends in "outside 0..-1".
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Data point index " + std::to_string(index) + " outside 0.." +
                                     std::to_string(Count() - 1));
  return *FItems[static_cast<std::size_t>(index)];
}

void TDataPointList::SetItems(int index, std::unique_ptr<TDataPoint> point) {
  GetItems(index);
  if (!point) throw EModelError("Data point " + std::to_string(index) + " cannot be replaced by none");
  FItems[static_cast<std::size_t>(index)] = std::move(point);
}

void TDataPointList::Delete(int index) {
  GetItems(index);
  FItems.erase(FItems.begin() + index);
}

}  // namespace vrk::model
