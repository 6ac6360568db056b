#pragma once
// What the result derivation needs of the in-house results library's mesh
// and result-set interfaces. The loaders' binding to that library implements
// them; tests use fakes. Every operation returns a status (0 for success)
// that the material-point look-up ignores: it initialises the outputs first,
// so a failed call leaves counts at 0 and coordinates NaN.
//
// Also the identifiers of material points and the record of a material
// point with its coordinates.

#include <cstddef>
#include <cstdint>

#include "geometry/point.h"

namespace vrk::results {

// A material point's identifier as the results library gives it.
struct TMaterialPoint {
  std::uintptr_t FID = 0;
};

struct TMaterialPointWithCoordinateRec {
  TMaterialPoint FMaterialPoint;
  geometry::TVrkPointRec FCoord;

  void Initialize(std::uintptr_t id, double x, double y, double z) {
    FMaterialPoint.FID = id;
    FCoord = {x, y, z};
  }
};

// The mesh of a material-point result set.
class IMesh {
 public:
  virtual ~IMesh() = default;
  virtual int GetElementCount(int& count) const = 0;
  // Material points of the element with zero-based index "element".
  virtual int GetMaterialPointCount(int element, int& count) const = 0;
  // The identifier of the k-th (zero-based) material point of an element.
  virtual int GetMaterialPointId(int element, int k, std::uintptr_t& id) const = 0;
};

// The results of one step.
class IResults {
 public:
  virtual ~IResults() = default;
  // The position of a material point in this step.
  virtual int GetMaterialPointCoordinates(std::uintptr_t id, double& x, double& y, double& z) const = 0;
};

}  // namespace vrk::results
