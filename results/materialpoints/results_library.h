#pragma once
// What the material-point look-up needs of the in-house results library:
// its mesh interface (elements and their material points) and its
// result-set interface (the position of a material point in a step). The
// loaders' binding to that library implements them; tests use fakes.
//
// Every operation returns a result code, 0 or positive for success. The
// look-up ignores the codes: it initialises the outputs first, so a failed
// call leaves counts at 0 and coordinates NaN.
//
// Also the identity of a material point and the record of one with its
// position.

#include <cstdint>

#include "geometry/point.h"

namespace vrk::results {

struct TMaterialPoint {
  std::uint64_t ID = 0;
};

struct TMaterialPointWithCoordinateRec {
  TMaterialPoint MaterialPoint;
  geometry::TVrkPointRec Coord;

  void Initialize(std::uint64_t id, double x, double y, double z) {
    MaterialPoint.ID = id;
    Coord = {x, y, z};
  }
};

class IMesh {
 public:
  virtual ~IMesh() = default;
  virtual std::int32_t GetElementCount(std::uint64_t& count) = 0;
  // The number of material points of the element with that zero-based index.
  virtual std::int32_t GetElementMaterialPointCount(std::uint64_t elementIndex, std::uint64_t& count) = 0;
  // The ID of the k-th (zero-based) material point of that element.
  virtual std::int32_t GetElementMaterialPointID(std::uint64_t elementIndex, std::uint64_t localIndex,
                                                 std::uint64_t& id) = 0;
};

// The results of one step.
class IResults {
 public:
  virtual ~IResults() = default;
  // The position of a material point in this step.
  virtual std::int32_t GetMaterialPointCoordinates(std::uint64_t id, double& x, double& y, double& z) = 0;
};

}  // namespace vrk::results
