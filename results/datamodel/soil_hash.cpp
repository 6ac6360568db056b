/*
 * Divides a box into equal cells and files elements under the cells their own boxes touch. The
 * constructor fixes the grid. Add then turns a box into cell ranges with CellRange, and
 * GetSoilElemAt turns a point into one cell with CellIndex; both truncate alike, so registration
 * and lookup agree. Select settles which containing element wins. The 2D grid can be queried after
 * any Add, while the 3D grid gathers pairs and answers only once Finish has sorted them.
 */
#include "results/datamodel/soil_hash.h"

#include <algorithm>
#include <cmath>

#include "model/mesh/soil_element.h"

namespace vrk::results {

namespace {

// Keeps flat axes usable too: a mesh with Z from 0 to 0 gets a grid from -0.1 to 0.1, so FStep is
// not zero when coordinates are divided by it.
constexpr double kWidening = 0.1;

// The cells per axis of a budget: the truncated root, computed as
// exp(exponent * ln(n)) so that a budget of 10^6 gives 99 (not 100) cells in
// 3D, as the stored results were always located with.
int StepSizeOf(int nrCells, int dimensions) {
  // Zero or a negative budget has no usable logarithm, so it is answered before the root is taken.
  if (nrCells < 1) return 1;
  const double exponent = dimensions == 2 ? 0.5 : 0.3333333333333333;
  const double root = std::exp(exponent * std::log(static_cast<double>(nrCells)));
  return std::max(1, static_cast<int>(std::trunc(root)));
}

}  // namespace

TSoilHash::TSoilHash(const geometry::TBox& boundingBox, int nrCells, int dimensions)
    : FStepSize(StepSizeOf(nrCells, dimensions)) {
  const double mins[3] = {boundingBox.MinX(), boundingBox.MinY(), boundingBox.MinZ()};
  const double maxs[3] = {boundingBox.MaxX(), boundingBox.MaxY(), boundingBox.MaxZ()};
  for (int axis = 0; axis < 3; ++axis) {
    FMin[axis] = mins[axis] - kWidening;
    FMax[axis] = maxs[axis] + kWidening;
    FStep[axis] = (FMax[axis] - FMin[axis]) / FStepSize;
  }
}

int TSoilHash::CellIndex(int axis, double coordinate) const {
  // Truncation toward zero: a point just below the grid's minimum still
  // falls into cell 0, where the elements' own test decides.
  const double cell = std::trunc((coordinate - FMin[axis]) / FStep[axis]);
  // Written as a negated test so that NaN, which fails both comparisons, also gives -1. It
  // precedes the cast because converting an out-of-range double to int is undefined. A coordinate
  // exactly at FMax yields FStepSize and counts as outside.
  if (!(cell >= 0 && cell < FStepSize)) return -1;
  return static_cast<int>(cell);
}

bool TSoilHash::CellRange(int axis, double low, double high, int& first, int& last) const {
  const double a = std::trunc((low - FMin[axis]) / FStep[axis]);
  const double b = std::trunc((high - FMin[axis]) / FStep[axis]);
  // The limits stay doubles until clamped, so a huge box cannot overflow the casts. With 100
  // cells, a = -49 and b = 3 give cells 0 to 3, while a = 100 misses the grid. NaN or reversed
  // limits fail a <= b.
  if (!(a <= b) || b < 0 || a > FStepSize - 1) return false;
  first = static_cast<int>(std::max(a, 0.0));
  last = static_cast<int>(std::min(b, static_cast<double>(FStepSize - 1)));
  return true;
}

model::TSoilElem* TSoilHash::Select(std::span<model::TSoilElem* const> cell, const geometry::TVrkPointRec& point,
                                    const TSoilSelectFunc& selectFunc, bool useUpdatedMesh) {
  model::TSoilElem* result = nullptr;
  for (model::TSoilElem* element : cell) {
    if (!element->ContainsPoint(point, useUpdatedMesh)) continue;
    if (!selectFunc) return element;
    // The function sees each further containing element together with its own previous choice, so
    // the whole cell is walked and its last answer stands.
    result = selectFunc(result, element);
  }
  return result;
}

TSoilHash2D::TSoilHash2D(const geometry::TBox& boundingBox, int nrCells)
    : TSoilHash(boundingBox, nrCells, 2),
      FMap(static_cast<std::size_t>(FStepSize) * static_cast<std::size_t>(FStepSize)) {}

void TSoilHash2D::Add(const geometry::TBox& boundingBox, model::TSoilElem* soilElem) {
  int x0, x1, y0, y1;
  if (!CellRange(0, boundingBox.MinX(), boundingBox.MaxX(), x0, x1) ||
      !CellRange(1, boundingBox.MinY(), boundingBox.MaxY(), y0, y1))
    return;
  // An element is listed once per touched cell; with 100 cells per axis, x = 2 and y = 3 is list
  // 203.
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      FMap[static_cast<std::size_t>(x) * static_cast<std::size_t>(FStepSize) + static_cast<std::size_t>(y)].push_back(
          soilElem);
}

model::TSoilElem* TSoilHash2D::GetSoilElemAt(const geometry::TVrkPointRec& point, const TSoilSelectFunc& selectFunc,
                                             bool useUpdatedMesh) const {
  const int x = CellIndex(0, point.X), y = CellIndex(1, point.Y);
  if (x < 0 || y < 0) return nullptr;
  return Select(FMap[static_cast<std::size_t>(x) * static_cast<std::size_t>(FStepSize) + static_cast<std::size_t>(y)],
                point, selectFunc, useUpdatedMesh);
}

TSoilHash3D::TSoilHash3D(const geometry::TBox& boundingBox, int nrCells) : TSoilHash(boundingBox, nrCells, 3) {}

std::size_t TSoilHash3D::CellCount() const {
  const auto n = static_cast<std::size_t>(FStepSize);
  return n * n * n;
}

void TSoilHash3D::Add(const geometry::TBox& boundingBox, model::TSoilElem* soilElem) {
  int x0, x1, y0, y1, z0, z1;
  if (!CellRange(0, boundingBox.MinX(), boundingBox.MaxX(), x0, x1) ||
      !CellRange(1, boundingBox.MinY(), boundingBox.MaxY(), y0, y1) ||
      !CellRange(2, boundingBox.MinZ(), boundingBox.MaxZ(), z0, z1))
    return;
  // The cube of the cells per axis stays near the int budget, so the combined index fits in 32
  // bits and keeps the pairs small.
  const auto n = static_cast<std::uint32_t>(FStepSize);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      for (int z = z0; z <= z1; ++z)
        FAdded.emplace_back(
            (static_cast<std::uint32_t>(x) * n + static_cast<std::uint32_t>(y)) * n + static_cast<std::uint32_t>(z),
            soilElem);
}

void TSoilHash3D::Finish() {
  // A counting sort by cell: stable, so each cell keeps the order of Add.
  std::vector<std::size_t> start(CellCount() + 1, 0);
  // Counts go one slot late, so that the running sum leaves each cell's start in its own slot.
  // Pairs for cells 2, 0, 2 in a grid of three count as 0, 1, 0, 2 and sum to 0, 1, 1, 3: cell 2
  // owns positions 1 and 2.
  for (const auto& [cell, element] : FAdded) ++start[cell + 1];
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  std::vector<model::TSoilElem*> elements(FAdded.size());
  // A separate copy serves as write cursors, because start must keep the boundaries that queries
  // read.
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (const auto& [cell, element] : FAdded) elements[next[cell]++] = element;
  FCellStart = std::move(start);
  FCellElements = std::move(elements);
  FAdded = {};
}

model::TSoilElem* TSoilHash3D::GetSoilElemAt(const geometry::TVrkPointRec& point, const TSoilSelectFunc& selectFunc,
                                             bool useUpdatedMesh) const {
  const int x = CellIndex(0, point.X), y = CellIndex(1, point.Y), z = CellIndex(2, point.Z);
  // FCellStart stays empty until Finish, so it must be tested before it is indexed.
  if (x < 0 || y < 0 || z < 0 || FCellStart.empty()) return nullptr;
  const auto n = static_cast<std::size_t>(FStepSize);
  const std::size_t cell =
      (static_cast<std::size_t>(x) * n + static_cast<std::size_t>(y)) * n + static_cast<std::size_t>(z);
  const std::span<model::TSoilElem* const> elements(FCellElements);
  // The extra last entry of FCellStart makes cell + 1 valid for the final cell too; equal bounds
  // give an empty span and a null result.
  return Select(elements.subspan(FCellStart[cell], FCellStart[cell + 1] - FCellStart[cell]), point, selectFunc,
                useUpdatedMesh);
}

}  // namespace vrk::results
