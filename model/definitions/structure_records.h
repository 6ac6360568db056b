#pragma once
// Records of the data model built from points.

#include <cstdint>
#include <vector>

#include "geometry/point.h"

namespace vrk::model {

// The foot of an embedded beam: the three force vectors with the values
// belonging to them, the location and the node and chain numbers.
struct TStructureFootData {
  geometry::TVrkPointRec FN;
  geometry::TVrkPointRec FS;
  geometry::TVrkPointRec FT;
  geometry::TVrkPointRec Location;
  std::int32_t NodeNo = 0;
  std::int32_t ChainNo = 0;
  double FNValue = 0;
  double FSValue = 0;
  double FTValue = 0;
};
using TStructureFootDataArray = std::vector<TStructureFootData>;

// A 3 x 3 tensor by rows.
struct TTensor {
  geometry::TVrkPointRec T1;
  geometry::TVrkPointRec T2;
  geometry::TVrkPointRec T3;
};

}  // namespace vrk::model
