/*
 * Sorts the elements of a mesh into a grid of cells once, so that a plane can be tested against a
 * few cell boxes instead of every element. The constructor computes corner boxes, chooses the
 * grid, assigns each element to one cell by the centre of its box and stores the cells as ranges
 * of one shared array. PlaneCandidateMask rejects whole cells the plane misses and marks the
 * elements of the rest; PlaneCandidates lists the same result as indices. Candidates may still
 * miss the plane, so an exact cut has to follow. Boxes reflect the node positions at construction.
 */
#include "results/crosssections/soil_cut_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "results/datamodel/data_model.h"
#include "runtime/claimed_block_loop.h"

namespace vrk::results {

namespace {

// Elements per cell aimed at: few enough that a cell the plane meets adds
// few elements the plane misses, many enough that the cells stay few.
constexpr double kElementsPerCell = 8;
// Elements per block of the box loop: 10000 elements make 3 blocks, the last one short.
constexpr int kIndexBlock = 4096;

}  // namespace

TSoilCutIndex::TSoilCutIndex(TDataModel& dataModel) : FMeshVersion(dataModel.MeshVersion()) {
  const model::TSoilElemList& elements = dataModel.SoilElementList();
  FElementCount = elements.Count();
  const bool updated = dataModel.CalcInfo().UpdatedMesh;
  // Per element the box around its corners.
  std::vector<std::array<double, 6>> boxes(static_cast<std::size_t>(FElementCount));
  const int blocks = (FElementCount + kIndexBlock - 1) / kIndexBlock;
  // Each block writes only the boxes of its own index range and keeps its shape and corner list
  // local, so blocks need no locking against each other.
  runtime::ExecuteClaimedBlocks("Cut index", blocks, [&](int b) {
    const model::TShapeData* shape = nullptr;
    std::vector<int> corners;
    for (int i = b * kIndexBlock; i < std::min(FElementCount, (b + 1) * kIndexBlock); ++i) {
      std::array<double, 6>& box = boxes[static_cast<std::size_t>(i)];
      // The inverted box marks an element without usable corners. It stays so for a null element,
      // and the tests box[0] <= box[3] below then leave the element out.
      box = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
      const model::TSoilElem* element = elements.Items(i);
      if (element == nullptr) continue;
      // The corner list is read again only when the shape changes from one element to the next.
      if (&element->ShapeData() != shape) {
        shape = &element->ShapeData();
        corners.clear();
        for (int k = 0; k < shape->NrNodeIndices(); ++k) corners.push_back(shape->GetNodeIndices(k));
      }
      const model::TSoilElemNodes nodes = element->Nodes();
      for (int k : corners) {
        if (k < 0 || k >= static_cast<int>(nodes.size())) continue;
        const model::TNode& node = *nodes[static_cast<std::size_t>(k)];
        // The boxes must use the positions the plane is later tested against; stored and updated
        // ones can differ.
        const geometry::TVrkPointRec& c = updated ? node.UpdatedCoord() : node.Coord();
        box = {std::min(box[0], c.X), std::min(box[1], c.Y), std::min(box[2], c.Z),
               std::max(box[3], c.X), std::max(box[4], c.Y), std::max(box[5], c.Z)};
      }
    }
  });
  // The grid over all boxes.
  std::array<double, 6> all = {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const std::array<double, 6>& box : boxes)
    if (box[0] <= box[3])
      for (int a = 0; a < 3; ++a) {
        all[static_cast<std::size_t>(a)] = std::min(all[static_cast<std::size_t>(a)], box[static_cast<std::size_t>(a)]);
        all[static_cast<std::size_t>(a + 3)] =
            std::max(all[static_cast<std::size_t>(a + 3)], box[static_cast<std::size_t>(a + 3)]);
      }
  // Written as a negation so that NaN fails too; the sum turns infinite or NaN as soon as one
  // bound is.
  if (!(all[0] <= all[3]) || !std::isfinite(all[0] + all[1] + all[2] + all[3] + all[4] + all[5])) {
    // Nothing to index (or positions that are not numbers): one cell with
    // every element, so that nothing is ever left out.
    FCellStart = {0, FElementCount};
    FCellElements.resize(static_cast<std::size_t>(FElementCount));
    for (int i = 0; i < FElementCount; ++i) FCellElements[static_cast<std::size_t>(i)] = i;
    // The infinite half sizes make the reach infinite, or NaN where the normal has a zero
    // component, and neither comparison in PlaneCandidateMask then rejects the cell.
    FCellBox = {{0, 0, 0, HUGE_VAL, HUGE_VAL, HUGE_VAL}};
    return;
  }
  double extent[3];
  double volume = 1;
  int dims = 0;
  for (int a = 0; a < 3; ++a) {
    extent[a] = all[static_cast<std::size_t>(a + 3)] - all[static_cast<std::size_t>(a)];
    // A flat direction is left out of the volume, which would otherwise be 0; a plane mesh is
    // divided by area, a line of elements by length.
    if (extent[a] > 0) {
      volume *= extent[a];
      ++dims;
    }
  }
  // Cells of about equal side, about kElementsPerCell elements each.
  const double cellCount = std::max(1.0, FElementCount / kElementsPerCell);
  // With 8000 elements in a box of 100 x 100 x 10, 1000 cells are aimed at, the side is about 4.64
  // and the grid becomes 22 x 22 x 3.
  const double side = dims == 0 ? 1 : std::pow(volume / cellCount, 1.0 / dims);
  int n[3];
  // The upper limit acts on long thin models: 8000 elements in 1000000 x 1 x 1 give a side of 10
  // and would ask for 100000 cells in a row.
  for (int a = 0; a < 3; ++a)
    n[a] = extent[a] > 0 ? std::clamp(static_cast<int>(std::ceil(extent[a] / side)), 1, 1024) : 1;
  const auto cellOf = [&](const std::array<double, 6>& box) {
    int index = 0;
    // Running from z down to x makes x the fastest index: (cz * ny + cy) * nx + cx.
    for (int a = 2; a >= 0; --a) {
      const auto lo = static_cast<std::size_t>(a);
      const double centre = 0.5 * (box[lo] + box[lo + 3]);
      int c = extent[a] > 0 ? static_cast<int>((centre - all[lo]) / extent[a] * n[a]) : 0;
      // A centre on the upper bound gives n[a], one past the last cell, and is pulled back.
      c = std::clamp(c, 0, n[a] - 1);
      index = index * n[a] + c;
    }
    return index;
  };
  const int cells = n[0] * n[1] * n[2];
  std::vector<int> cellOfElement(static_cast<std::size_t>(FElementCount), -1);
  FCellStart.assign(static_cast<std::size_t>(cells) + 1, 0);
  for (int i = 0; i < FElementCount; ++i) {
    const std::array<double, 6>& box = boxes[static_cast<std::size_t>(i)];
    if (!(box[0] <= box[3])) continue;
    const int cell = cellOf(box);
    cellOfElement[static_cast<std::size_t>(i)] = cell;
    // Counting one place further on lets the running sum below turn counts into starts: counts 2,
    // 0, 3 become 0, 2, 2, 5, and cell c owns the range from entry c up to entry c + 1.
    ++FCellStart[static_cast<std::size_t>(cell) + 1];
  }
  for (int c = 0; c < cells; ++c)
    FCellStart[static_cast<std::size_t>(c) + 1] += FCellStart[static_cast<std::size_t>(c)];
  FCellElements.resize(static_cast<std::size_t>(FCellStart.back()));
  // The next free place of each cell; a copy, because FCellStart must keep the starts.
  std::vector<int> fill(FCellStart.begin(), FCellStart.end() - 1);
  std::vector<std::array<double, 6>> cellBounds(static_cast<std::size_t>(cells),
                                                {HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL});
  for (int i = 0; i < FElementCount; ++i) {
    const int cell = cellOfElement[static_cast<std::size_t>(i)];
    if (cell < 0) continue;
    FCellElements[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell)]++)] = i;
    std::array<double, 6>& bounds = cellBounds[static_cast<std::size_t>(cell)];
    const std::array<double, 6>& box = boxes[static_cast<std::size_t>(i)];
    for (std::size_t a = 0; a < 3; ++a) {
      // The bounds come from the element boxes, not from the grid lines, since an element placed
      // by its centre can reach beyond its grid cell.
      bounds[a] = std::min(bounds[a], box[a]);
      bounds[a + 3] = std::max(bounds[a + 3], box[a + 3]);
    }
  }
  FCellBox.resize(static_cast<std::size_t>(cells));
  for (int c = 0; c < cells; ++c) {
    const std::array<double, 6>& b = cellBounds[static_cast<std::size_t>(c)];
    // Stored as centre and half size, the form the plane test needs. An empty cell gets no usable
    // numbers here; its empty range keeps it from being tested.
    FCellBox[static_cast<std::size_t>(c)] = {0.5 * (b[0] + b[3]), 0.5 * (b[1] + b[4]), 0.5 * (b[2] + b[5]),
                                             0.5 * (b[3] - b[0]), 0.5 * (b[4] - b[1]), 0.5 * (b[5] - b[2])};
  }
  // Rounding in the box test stays far below this.
  FMargin = 1e-9 * (1 + std::max({std::fabs(all[0]), std::fabs(all[1]), std::fabs(all[2]), std::fabs(all[3]),
                                  std::fabs(all[4]), std::fabs(all[5])}));
}

void TSoilCutIndex::PlaneCandidates(const geometry::TVrkPointRec& normal, double gamma,
                                    std::vector<int>& candidates) const {
  candidates.clear();
  std::vector<std::uint64_t> mask;
  PlaneCandidateMask(normal, gamma, mask);
  // Reading the mask word by word gives ascending element indices, whatever the cell order.
  // Clearing the lowest set bit each round visits only the marked elements; bit 3 of word 1 is
  // element 67.
  for (std::size_t w = 0; w < mask.size(); ++w)
    for (std::uint64_t bits = mask[w]; bits != 0; bits &= bits - 1)
      candidates.push_back(static_cast<int>(64 * w + static_cast<std::size_t>(std::countr_zero(bits))));
}

// The plane is the set of points whose dot product with the normal equals gamma.
void TSoilCutIndex::PlaneCandidateMask(const geometry::TVrkPointRec& normal, double gamma,
                                       std::vector<std::uint64_t>& mask) const {
  // One bit per element, rounded up to whole words: 65 elements take 2.
  mask.assign((static_cast<std::size_t>(FElementCount) + 63) / 64, 0);
  const double ax = std::fabs(normal.X), ay = std::fabs(normal.Y), az = std::fabs(normal.Z);
  const double margin = FMargin * (1 + std::fabs(gamma));
  for (std::size_t c = 0; c + 1 < FCellStart.size(); ++c) {
    const int first = FCellStart[c], last = FCellStart[c + 1];
    if (first == last) continue;
    const std::array<double, 6>& b = FCellBox[c];
    const double centre = normal.X * b[0] + normal.Y * b[1] + normal.Z * b[2] - gamma;
    // The farthest a corner of the box gets from its centre along the normal. For normal (0, 0,
    // 1), gamma 5 and a box at height 2 with half height 1, centre is -3 and reach just over 1, so
    // the cell lies below the plane and is skipped.
    const double reach = ax * b[3] + ay * b[4] + az * b[5] + margin;
    // A NaN normal or offset keeps every cell: the exact test decides.
    if (centre - reach > 0 || centre + reach < 0) continue;
    for (int k = first; k < last; ++k) {
      const auto i = static_cast<std::size_t>(FCellElements[static_cast<std::size_t>(k)]);
      mask[i / 64] |= std::uint64_t{1} << (i % 64);
    }
  }
}

}  // namespace vrk::results
