#pragma once
// The arithmetic of the result-grid dialog: the offset, step distance and
// number of points per axis of the regular result grid, kept consistent
// with the model's size (count = size / step), and the total number of grid
// points. Plain values, no failure: steps that give no usable count (zero,
// negative or not finite) are replaced by a thirtieth of the largest size.

#include <cstdint>

#include "geometry/point.h"

namespace vrk::views {

enum class TGridResultType : std::uint8_t { grtxyz, grtxy, grt12, grt1 };

class TResultGridSize {
 public:
  // Stores the values (the size's Y and Z raised to at least 1) and works
  // out the counts.
  void SetGridData(TGridResultType type, const geometry::TVrkPointRec& offset, const geometry::TVrkPointRec& step,
                   const geometry::TVrkPointRec& totalSize);
  // count = size / step per axis.
  void CountsFromSteps();
  // step = size / count per axis; a count below 1 counts as 1.
  void StepsFromCounts();
  // The product of the rounded-up counts (saturating).
  std::int64_t TotalPoints() const;
  // The rows the dialog shows: 3, 2 or 1.
  int Rows() const;

  TGridResultType Type = TGridResultType::grtxyz;
  geometry::TVrkPointRec Offset;
  geometry::TVrkPointRec Step;
  geometry::TVrkPointRec TotalSize;
  geometry::TVrkPointRec Counts;
};

}  // namespace vrk::views
