#pragma once
// Interpolation over the soil elements: the shape functions of the 6-node
// and 15-node triangles and of the 10-node tetrahedron with their local
// derivatives, the local positions of each element type's stress points, the
// precomputed tables of one element type (TVrkShapeFunctions), the Jacobian
// and global derivatives, the matrices that extrapolate stress-point values
// to nodes, the 15-node wedge and the linear triangle.
//
// Local coordinates are always passed as three values (a, b, c): for
// triangles a = xi, b = eta and c = 1 - xi - eta (callers pass all three);
// for tetrahedra a = xi, b = eta, c = zeta. Node order and positions are
// those of the element's shape data. The wedge (set3DPrism15Nodes) takes
// (a, b, c) as below. Element types other than these four raise EModelError "Fatal error: unexpected element type: %d".
//
// Everything here is a pure function of its arguments or an immutable table
// and allocates nothing, so it may be called from any thread.

#include <array>
#include <span>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::model {

constexpr int kMaxShapeNodes = 15;
constexpr int kMaxStressPoints = 12;
constexpr int kExtrapolationRows = 18;

// N1 .. N15 at one point; entries beyond the element's node count are 0.
using TShapeArray = std::array<double, kMaxShapeNodes>;
// Node-major: [i][k] is dNi / d(local coordinate k); unused entries 0.
using TShapeDerivativeArray = std::array<std::array<double, 3>, kMaxShapeNodes>;
// Direction-major: [h][i] is dNi / d(global direction h).
using TGlobalShapeDerivatives = std::array<std::array<double, kMaxShapeNodes>, 3>;
// Row: element node; column: stress point. A node value is its row's
// weighted sum of the stress-point values.
using TExtrapolationMatrix = std::array<std::array<double, kMaxStressPoints>, kExtrapolationRows>;

// Number of nodes and of stress points of a supported element type.
int ShapeNodeCount(TSoilElemType elemType);
int StressPointCount(TSoilElemType elemType);
// The local positions (a, b, c) of the stress points, in order.
std::span<const geometry::TVrkPointRec> StressPointPositions(TSoilElemType elemType);

TShapeArray CalculateShapeFunctions(TSoilElemType elemType, double a, double b, double c);
// Triangles: derivatives with respect to xi and eta (c depends on both),
// third component 0. Tetrahedra: with respect to a, b and c.
TShapeDerivativeArray CalculateShapeFunctionDerivatives(TSoilElemType elemType, double a, double b, double c);

// The shape functions and derivatives at the stress points of one element
// type, computed once. Immutable.
class TVrkShapeFunctions {
 public:
  explicit TVrkShapeFunctions(TSoilElemType elemType);

  // The shared tables of a supported element type, made on first use.
  static const TVrkShapeFunctions& Of(TSoilElemType elemType);

  TSoilElemType ElemType() const { return FElemType; }
  // Row "index" (1 to 12; others raise runtime::EIndexOutOfBounds); rows
  // beyond the type's stress-point count are 0.
  const TShapeArray& GetStressPointShapeFunction(int index) const;
  const TShapeDerivativeArray& GetStressPointDerivativeShapeFunction(int index) const;

 private:
  TSoilElemType FElemType;
  std::array<TShapeArray, kMaxStressPoints> FGPH{};
  std::array<TShapeDerivativeArray, kMaxStressPoints> FGPdH{};
};

// The determinant of the 3 x 3 Jacobian J[k][j] = sum_i dNi/dxi_k * coord_j,i
// over the first "nrNodes" nodes (x, y, z hold the node coordinates in node
// order). The 10-node tetrahedron uses its sign to find inside-out elements.
double CalculateJacobianDeterminant(int nrNodes, const TShapeDerivativeArray& derivatives, std::span<const double> x,
                                    std::span<const double> y, std::span<const double> z);

// Global derivatives: result[h][i] = sum_k (J^-1)[h][k] dNi/dxi_k. When J is
// singular (|det J| at most 1e-12 times the product of the lengths of its
// rows, so the test does not depend on the element's size) every derivative
// of the first "nrNodes" nodes is NaN and the answer is false, so that the
// caller can mark the element degenerated; otherwise true.
bool CalculateGlobalShapeDerivatives(TGlobalShapeDerivatives& result, int nrNodes,
                                     const TShapeDerivativeArray& derivatives, std::span<const double> x,
                                     std::span<const double> y, std::span<const double> z);

// The plane variant: only the upper-left 2 x 2 block of J is inverted; the
// third row of the result is 0 or, when "axisymmetric" is 1, Ni / r with the
// radius r = sum Ni Xi, r replaced by 1e-10 when it is below 1e-10. A
// singular 2 x 2 block (tested as above) gives NaN in the first two rows and
// false.
bool CalculateGlobalShapeDerivativesFromArrays(TGlobalShapeDerivatives& result, int axisymmetric, int nrNodes,
                                               const TShapeArray& shapeValues, const TShapeDerivativeArray& derivatives,
                                               std::span<const double> x, std::span<const double> y,
                                               std::span<const double> z);

// The extrapolation matrix of an element type: rows beyond its node count
// and columns beyond its stress points are 0; every used row sums to 1.
TExtrapolationMatrix CreateExtrapolationMatrix(TSoilElemType elemType);

// The 15-node wedge: a, b triangle coordinates (L = 1 - a - b), c from -1
// (bottom) to 1 (top). Nodes 1-3 bottom corners, 4-6 top corners, 7-9
// bottom mid-side (1-2, 2-3, 3-1), 10-12 mid-height, 13-15 top mid-side.
// Its stress points (element type set3DPrism15Nodes) lie on the levels
// c = -1/sqrt(3) and 1/sqrt(3), three per level at the 6-node triangle's
// points; its extrapolation is linear in (a, b) and in c.
TShapeArray CalculatePrism15ShapeFunctions(double a, double b, double c);
// d/da, d/db (with L depending on both) and d/dc of the wedge's functions.
TShapeDerivativeArray CalculatePrism15ShapeFunctionDerivatives(double a, double b, double c);
// The local position (a, b, c) of wedge node 0 to 14; another index raises
// runtime::EIndexOutOfBounds.
geometry::TVrkPointRec Prism15NodePosition(int node);

// The linear triangle: (c, a, b, 0, ...).
TShapeArray MakeShapeArray3(double a, double b, double c);

}  // namespace vrk::model
