#pragma once
// TSoilCutIndex: where the soil elements of a data model lie, kept so that
// a plane cut tests only the elements its plane may meet instead of all of
// them. Each element's box around its corner positions (in the mesh the
// step uses) is filed in one cell of a uniform grid, by the box's centre;
// each cell keeps the box around all of its elements. A plane asks which
// cells its plane meets and gets their elements, in soil-list order.
//
// The data model keeps one index and makes a new one after a change of the
// mesh, the step or the units (TDataModel::SoilCutIndex). An index is
// immutable once made and may be read from any thread.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/point.h"

namespace vrk::results {

class TDataModel;

class TSoilCutIndex {
 public:
  // Indexes the model's soil list as it is now.
  explicit TSoilCutIndex(TDataModel& dataModel);

  std::uint64_t MeshVersion() const { return FMeshVersion; }
  int ElementCount() const { return FElementCount; }
  // The positions in the soil list of the elements whose corner box the
  // plane n . c = gamma may meet (a margin keeps every element with a
  // corner on the plane), ascending. An element that is not in the list is
  // never cut by the plane.
  void PlaneCandidates(const geometry::TVrkPointRec& normal, double gamma, std::vector<int>& candidates) const;
  // The same elements as one bit per soil-list position (bit i % 64 of word
  // i / 64), ElementCount bits in all: a cut walks them in list order in
  // blocks without sorting.
  void PlaneCandidateMask(const geometry::TVrkPointRec& normal, double gamma, std::vector<std::uint64_t>& mask) const;

 private:
  std::uint64_t FMeshVersion = 0;
  int FElementCount = 0;
  double FMargin = 0;
  std::vector<int> FCellStart;                  // per cell its first entry of FCellElements; one more at the end
  std::vector<int> FCellElements;               // element positions, cell by cell, ascending within a cell
  std::vector<std::array<double, 6>> FCellBox;  // per cell: centre x y z, half extents x y z
};

}  // namespace vrk::results
