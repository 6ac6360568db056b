#pragma once
// Uniform grids over a model's box whose cells list the soil elements whose
// bounding boxes touch them, so that finding the element containing a point
// tests only the elements of one cell.
//
// TSoilHash2D grids X and Y (a list per cell), TSoilHash3D grids X, Y and Z
// (the cells' lists one after another in one array, made by Finish). The box is
// widened by 0.1 on every side; the cells per axis are the square or cube
// root of the cell budget, truncated (10000 gives 100 in 2D, 1000000 gives
// 99 in 3D). Cells never own their elements; the elements must outlive the
// hash. Registration is not thread-safe; queries on a finished hash are.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "geometry/box.h"
#include "geometry/point.h"

namespace vrk::model {
class TSoilElem;
}

namespace vrk::results {

// Given the element chosen so far ("s1", null at first) and another element
// that contains the point ("s2"), returns the one to keep.
using TSoilSelectFunc = std::function<model::TSoilElem*(model::TSoilElem* s1, model::TSoilElem* s2)>;

class TSoilHash {
 public:
  virtual ~TSoilHash() = default;
  // Lists "soilElem" in every cell its box overlaps; parts of the box
  // outside the grid are left out.
  virtual void Add(const geometry::TBox& boundingBox, model::TSoilElem* soilElem) = 0;
  // Ends the registration; the queries answer from the elements added before.
  virtual void Finish() {}
  // The element of the point's cell that contains the point (ContainsPoint
  // with "useUpdatedMesh"): without "selectFunc" the first in the order of
  // Add, with it the one the function keeps over all containing elements.
  // Null outside the grid or when no element contains the point.
  virtual model::TSoilElem* GetSoilElemAt(const geometry::TVrkPointRec& point, const TSoilSelectFunc& selectFunc,
                                          bool useUpdatedMesh) const = 0;
  int StepSize() const { return FStepSize; }

 protected:
  // "dimensions" 2 or 3; a cell budget below 1 gives one cell per axis.
  TSoilHash(const geometry::TBox& boundingBox, int nrCells, int dimensions);
  // The cell index along "axis" of a coordinate; -1 outside the grid (also
  // for NaN).
  int CellIndex(int axis, double coordinate) const;
  // The cell range along "axis" of [low, high], clamped to the grid; false
  // when it misses the grid.
  bool CellRange(int axis, double low, double high, int& first, int& last) const;
  static model::TSoilElem* Select(std::span<model::TSoilElem* const> cell, const geometry::TVrkPointRec& point,
                                  const TSoilSelectFunc& selectFunc, bool useUpdatedMesh);

  double FMin[3] = {0, 0, 0};
  double FMax[3] = {0, 0, 0};
  double FStep[3] = {1, 1, 1};
  int FStepSize = 1;
};

class TSoilHash2D : public TSoilHash {
 public:
  TSoilHash2D(const geometry::TBox& boundingBox, int nrCells);
  void Add(const geometry::TBox& boundingBox, model::TSoilElem* soilElem) override;
  model::TSoilElem* GetSoilElemAt(const geometry::TVrkPointRec& point, const TSoilSelectFunc& selectFunc,
                                  bool useUpdatedMesh) const override;

 private:
  std::vector<std::vector<model::TSoilElem*>> FMap;  // [x * FStepSize + y]
};

class TSoilHash3D : public TSoilHash {
 public:
  TSoilHash3D(const geometry::TBox& boundingBox, int nrCells);
  void Add(const geometry::TBox& boundingBox, model::TSoilElem* soilElem) override;
  // Sorts the added elements into their cells (each cell's in the order of
  // Add); a query before it finds nothing.
  void Finish() override;
  model::TSoilElem* GetSoilElemAt(const geometry::TVrkPointRec& point, const TSoilSelectFunc& selectFunc,
                                  bool useUpdatedMesh) const override;

 private:
  std::size_t CellCount() const;

  // Until Finish: each added element with the cell [(x * FStepSize + y) *
  // FStepSize + z] it touches, in the order of Add.
  std::vector<std::pair<std::uint32_t, model::TSoilElem*>> FAdded;
  // After Finish: cell c's elements are FCellElements[FCellStart[c] ..
  // FCellStart[c + 1]). A fine grid over a model of a million elements has
  // about as many cells; one array for all of them instead of a list each.
  std::vector<std::size_t> FCellStart;
  std::vector<model::TSoilElem*> FCellElements;
};

}  // namespace vrk::results
