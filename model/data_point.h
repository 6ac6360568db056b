#pragma once
// A point with a value and an identity number, and an owning list of them:
// the entries of scan lines, curve paths and extreme-value searches.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/point.h"

namespace vrk::model {

class TDataPoint : public geometry::TVrkPoint {
 public:
  TDataPoint() = default;
  TDataPoint(double x, double y, double z, double value, std::int32_t id) : TVrkPoint(x, y, z), Value(value), ID(id) {}
  TDataPoint(const geometry::TVrkPointRec& p, double value, std::int32_t id) : TVrkPoint(p), Value(value), ID(id) {}
  TDataPoint(const TDataPoint& other) = default;
  TDataPoint& operator=(const TDataPoint& other) = default;

  // New coordinates for a new sample: the value and ID go back to 0.
  void SetPoint(double x, double y, double z) override;
  void SetPoint(double x, double y, double z, double value, std::int32_t id);
  // Copies the coordinates, value and ID of another data point.
  void SetPoint(const TDataPoint& point);
  // Move the point only; the value and ID stay.
  void SetPoint(const geometry::TVrkPoint& p) override;
  void SetPoint(const geometry::TVrkPointRec& p) override;
  // Identical coordinates (TVrkPoint::IsIdenticalTo), equal values and IDs.
  bool IsIdenticalTo(const TDataPoint& point) const;
  using TVrkPoint::IsIdenticalTo;

  double Value = 0;
  std::int32_t ID = 0;
};

// Owns its points; GetItems outside 0 .. Count - 1 raises
// runtime::EIndexOutOfBounds naming the index.
class TDataPointList {
 public:
  TDataPoint& Add(std::unique_ptr<TDataPoint> point);
  TDataPoint& Add(const TDataPoint& point) { return Add(std::make_unique<TDataPoint>(point)); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TDataPoint& GetItems(int index);
  const TDataPoint& GetItems(int index) const;
  // Replaces (and frees) the point at "index"; the same index check, and a
  // null point raises EModelError.
  void SetItems(int index, std::unique_ptr<TDataPoint> point);
  // Removes and frees the point at "index"; the same index check.
  void Delete(int index);

 private:
  std::vector<std::unique_ptr<TDataPoint>> FItems;
};

}  // namespace vrk::model
