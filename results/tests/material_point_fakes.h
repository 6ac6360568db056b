#pragma once
// Fake mesh and result-set interfaces for the material-point searches: a
// mesh of elements with given numbers of material points, and coordinates by
// material point identifier.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "results/materialpoints/results_library.h"
#include "results/tests/stub_in_house_results.h"

namespace vrk::results::test_fakes {

// Elements with the given numbers of material points; identifiers 1000,
// 1007, 1014, ... in element order (FakeMaterialPointID).
class TFakeMaterialPointMesh : public IMesh {
 public:
  explicit TFakeMaterialPointMesh(std::vector<int> pointsPerElement) : FPointsPerElement(std::move(pointsPerElement)) {}
  std::int32_t GetElementCount(std::uint64_t& count) override {
    count = FPointsPerElement.size();
    return 0;
  }
  std::int32_t GetElementMaterialPointCount(std::uint64_t elementIndex, std::uint64_t& count) override {
    count = static_cast<std::uint64_t>(FPointsPerElement.at(elementIndex));
    return 0;
  }
  std::int32_t GetClusterMaterialPointCount(std::uint64_t, std::uint64_t& count) override {
    count = 0;
    return 0;
  }
  std::int32_t GetClusterIndex(const std::string&, std::int32_t& index) override {
    index = -1;
    return 0;
  }
  std::int32_t GetElementMaterialPointID(std::uint64_t elementIndex, std::uint64_t localIndex,
                                         std::uint64_t& id) override {
    std::uint64_t before = 0;
    for (std::uint64_t e = 0; e < elementIndex; ++e) before += static_cast<std::uint64_t>(FPointsPerElement[e]);
    id = FakeMaterialPointID(before + localIndex);
    return 0;
  }
  static std::uint64_t FakeMaterialPointID(std::uint64_t index) { return 1000 + 7 * index; }
  int Total() const {
    int total = 0;
    for (int n : FPointsPerElement) total += n;
    return total;
  }

 private:
  std::vector<int> FPointsPerElement;
};

// Coordinates by identifier; an unknown identifier fails and leaves the
// outputs alone. Counts its calls.
class TFakeMaterialPointPositions : public TStubInHouseResults {
 public:
  std::int32_t GetMaterialPointCoordinates(std::uint64_t id, double& x, double& y, double& z) override {
    ++FCalls;
    auto it = FCoordinates.find(id);
    if (it == FCoordinates.end()) return 1;
    x = it->second.X;
    y = it->second.Y;
    z = it->second.Z;
    return 0;
  }
  std::map<std::uint64_t, geometry::TVrkPointRec> FCoordinates;
  int FCalls = 0;
};

}  // namespace vrk::results::test_fakes
