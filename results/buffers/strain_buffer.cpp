/*
 * Derives strains from node displacements, element by element, and stores them by stress-point ID
 * in the array that the base class later extrapolates and smooths. CalculateStrains sizes that
 * array, picks the 2D or 3D formulation and spreads the elements over tasks. Each task copies an
 * element's coordinates and displacements into local arrays, separates coincident wedge nodes
 * there if needed, and sums shape-function derivatives times displacements at each stress point.
 * Smoothed values already stored are not updated, so smoothing has to follow each new computation.
 */
#include "results/buffers/strain_buffer.h"

#include <array>
#include <cmath>
#include <string>

#include "results/buffers/buffer_tasks.h"
#include "results/buffers/node_vector_buffer.h"
#include "runtime/task_controller.h"
#include "runtime/zeroed_vector.h"

namespace vrk::results {

namespace {

// A collapsed wedge has a singular Jacobian where its nodes coincide. Its
// coincident nodes are pulled apart vertically by a tiny amount, downwards on
// the bottom face and upwards on the top one, so that the strains stay
// finite. Returns false when the element is left alone: none or all of its
// bottom corners coincide with other nodes.
constexpr double kWedgeShift[model::kMaxShapeNodes] = {-0.001, -0.001, -0.001, 0.001, 0.001, 0.001, -0.001, -0.001,
                                                       -0.001, 0,      0,      0,     0.001, 0.001, 0.001};

// Works on the caller's copy of the vertical coordinates, so the mesh itself never moves. If only
// nodes 0 and 3 coincide, node 0 moves by -1e-7 and node 3 by +1e-7, while the other nodes stay
// put.
bool SeparateCollapsedWedgeNodes(const model::TSoilElem& element, std::array<double, model::kMaxShapeNodes>& y) {
  const auto& nodes = element.Nodes();
  const int n = static_cast<int>(nodes.size());
  std::array<bool, model::kMaxShapeNodes> repeated{};
  for (int i = 0; i < n; ++i) {
    // A node already marked was matched by an earlier one, whose inner loop has also marked all
    // further nodes at the same place.
    if (repeated[i]) continue;
    for (int j = i + 1; j < n; ++j)
      if (nodes[j] == nodes[i] || (nodes[i] && nodes[j] && nodes[i]->ID() == nodes[j]->ID())) {
        repeated[i] = true;
        repeated[j] = true;
      }
  }
  // Local nodes 0 to 2 are the bottom corners, and their count alone decides whether the element
  // is separated.
  const int bottomRepeated = int{repeated[0]} + int{repeated[1]} + int{repeated[2]};
  if (bottomRepeated == 0 || bottomRepeated == 3) return false;
  for (int i = 0; i < n; ++i)
    if (repeated[i]) y[i] += kWedgeShift[i] * 1e-4;
  return true;
}

// The strain of "element" at each stress point, written to "out" by
// stress-point ID.
void CalculateElementStrains(const model::TSoilElem& element, const model::TVrkShapeFunctions& shapeFunctions,
                             const std::vector<double>& displacements, bool threeD, bool axisymmetric,
                             runtime::TZeroedVector<TStrainRec>& out) {
  const auto& nodes = element.Nodes();
  const int n = static_cast<int>(nodes.size());
  // The local arrays have a fixed length, so this test must come before the copying loop.
  if (n > model::kMaxShapeNodes) throw runtime::EIndexOutOfBounds("element with " + std::to_string(n) + " nodes");
  std::array<double, model::kMaxShapeNodes> x{}, y{}, z{}, ux{}, uy{}, uz{};
  for (int i = 0; i < n; ++i) {
    // A missing node keeps zero coordinates and displacements.
    if (nodes[i] == nullptr) continue;
    const geometry::TVrkPointRec& c = nodes[i]->Coord();
    x[i] = c.X;
    y[i] = c.Y;
    z[i] = c.Z;
    // Each node holds three consecutive displacements: node 7 uses entries 21, 22 and 23, and all
    // three must lie inside the array.
    const long long at = 3LL * nodes[i]->ID();
    if (nodes[i]->ID() < 0 || static_cast<std::size_t>(at) + 2 >= displacements.size())
      throw runtime::EIndexOutOfBounds("displacement of node " + std::to_string(nodes[i]->ID()) + " out of range");
    ux[i] = displacements[at];
    uy[i] = displacements[at + 1];
    uz[i] = displacements[at + 2];
  }
  // Separation has to happen before the derivatives are computed, as they read the shifted
  // coordinates. Returning here writes nothing to the output.
  if (element.SoilElemType() == model::set3DPrism15Nodes && element.Degenerated() &&
      !SeparateCollapsedWedgeNodes(element, y))
    return;
  const std::span<const double> xs(x.data(), n), ys(y.data(), n), zs(z.data(), n);
  for (int k = 0; k < element.NrStressPoints(); ++k) {
    // Shape functions are numbered from one, while GetStressPoint below counts from zero.
    const model::TShapeArray& shape = shapeFunctions.GetStressPointShapeFunction(k + 1);
    const model::TShapeDerivativeArray& dShape = shapeFunctions.GetStressPointDerivativeShapeFunction(k + 1);
    model::TGlobalShapeDerivatives b{};
    TStrainRec strain;
    if (threeD) {
      model::CalculateGlobalShapeDerivatives(b, n, dShape, xs, ys, zs);
      for (int i = 0; i < n; ++i) {
        strain.Exx += b[0][i] * ux[i];
        strain.Eyy += b[1][i] * uy[i];
        strain.Ezz += b[2][i] * uz[i];
        // Shear terms are summed, not halved: ux = 0.002 y with uy = 0.003 x gives a Gxy of 0.005.
        strain.Gxy += b[1][i] * ux[i] + b[0][i] * uy[i];
        strain.Gyz += b[2][i] * uy[i] + b[1][i] * uz[i];
        strain.Gzx += b[2][i] * ux[i] + b[0][i] * uz[i];
      }
    } else {
      // The plain shape values are passed as well, because the axisymmetric third row needs them
      // and not just derivatives. A radial displacement of 0.02 at radius 4 gives a hoop strain of
      // 0.005.
      model::CalculateGlobalShapeDerivativesFromArrays(b, axisymmetric ? 1 : 0, n, shape, dShape, xs, ys, zs);
      for (int i = 0; i < n; ++i) {
        strain.Exx += b[0][i] * ux[i];
        strain.Eyy += b[1][i] * uy[i];
        strain.Gxy += b[1][i] * ux[i] + b[0][i] * uy[i];
        if (axisymmetric) strain.Ezz += b[2][i] * ux[i];  // the third row is Ni / r: hoop strain
        strain.Ezz += b[2][i] * uz[i];
      }
    }
    const model::TStressPoint* sp = element.GetStressPoint(k);
    if (sp == nullptr || sp->ID() < 0 || static_cast<std::size_t>(sp->ID()) >= out.size())
      throw runtime::EIndexOutOfBounds("stress point " + std::to_string(k + 1) + " of element " +
                                       std::to_string(element.GlobalID().AsOneBasedIndex()) + " out of range");
    // Tasks write here without a lock, so no two elements may share a stress-point ID.
    out[static_cast<std::size_t>(sp->ID())] = strain;
  }
}

}  // namespace

void TBufStrainData::CalculateStrains(const TBufNodeVectorData& displacements, const model::TSoilElemList& soilElemList,
                                      const TStrainGenInfo& genInfo) {
  const int count = soilElemList.Count();
  if (count == 0) return;
  // The extra element's worth of entries makes room for one-based IDs: 100 elements with 3 stress
  // points give 303 entries, enough for IDs 1 to 300.
  const std::size_t size = CheckedCount(count, genInfo.NrStressPointsPerElement, 1);
  // Existing entries are not reset, so a filtered element keeps the strains it had.
  if (FStressPointBuffer.size() != size) FStressPointBuffer.resize(size, TStrainRec{});
  bool threeD;
  switch (genInfo.SoilElemType) {
    case model::set3DTetra10Nodes:
    case model::set3DTetra4Nodes:
    case model::set3DPrism15Nodes: threeD = true; break;
    case model::set2DTriangle3Nodes:
    case model::set2DTriangle6Nodes:
    case model::set2DTriangle15Nodes: threeD = false; break;
    // Any other element type ends here with the array sized but no strain computed.
    default: return;
  }
  // The shape functions follow the first element, while the 2D or 3D choice follows genInfo, so
  // both must describe the same kind of element. The first entry of the list must not be null.
  const model::TVrkShapeFunctions& shapeFunctions =
      model::TVrkShapeFunctions::Of(soilElemList.Items(0)->SoilElemType());
  const bool axisymmetric = genInfo.AnalysisType == model::atAxisymmetric;
  const std::vector<double>& nodeDisplacements = displacements.NodeBuffer();
  auto range = [&](int first, int last) {
    // Both bounds are inclusive positions in the list.
    for (int pos = first; pos <= last; ++pos) {
      const model::TSoilElem* element = soilElemList.Items(pos);
      if (element == nullptr || element->IsFiltered()) continue;
      CalculateElementStrains(*element, shapeFunctions, nodeDisplacements, threeD, axisymmetric, FStressPointBuffer);
    }
  };
  // The loop body refers to local variables and the displacement array, so these must stay alive
  // and unchanged until all tasks are done.
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
      "Calculating strains", runtime::TSimpleLoopProcReference(range), count, buffer_detail::MinItemsPerTask());
}

}  // namespace vrk::results
