/*
 * Evaluates quadratic and quartic shape functions, their derivatives and the stress-point-to-node
 * weights for four soil elements: triangles of 6 and 15 nodes, a 10-node tetrahedron and a 15-node
 * wedge. The fixed stress point tables come first: TVrkShapeFunctions evaluates the functions at
 * those points once per element type and keeps the results in shared constant objects. A caller
 * combines such derivatives with node coordinates into a Jacobian, which gives a determinant or
 * global derivatives. The order of nodes and stress points is one convention across the tables,
 * formulas and extrapolation weights, so a reordering in one place has to be made in all of them.
 */
#include "model/mesh/shape_functions.h"

#include <cmath>
#include <limits>
#include <string>

#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

// Being noreturn, this can end the default branch of a switch in functions that return a value,
// without a dummy return after it.
[[noreturn]] void UnexpectedElementType(TSoilElemType elemType) {
  throw EModelError("Fatal error: unexpected element type: " + std::to_string(static_cast<int>(elemType)));
}

constexpr double kSixth = 0.166666666666667;
constexpr double kTwoThirds = 0.666666666666667;
// X, Y, Z hold the triangle coordinates a, b, c, which sum to 1. The first point lies nearest the
// corner b = 1 (node 2), the second nearest c = 1 (node 0), the third nearest a = 1 (node 1); the
// extrapolation rows rely on this order.
constexpr TVrkPointRec k6StressPoints[] = {
    {kSixth, kTwoThirds, kSixth}, {kSixth, kSixth, kTwoThirds}, {kTwoThirds, kSixth, kSixth}};

constexpr double kAlpha = 0.1381966011250105;  // (5 - sqrt 5) / 20
constexpr double kBeta = 0.5854101966249684;   // (5 + 3 sqrt 5) / 20
// Here X, Y, Z are three independent coordinates and the fourth is 1 - a - b - c. The first point
// has 1 - 3 * 0.1382 = 0.5854 for it and so lies nearest node 0; the others follow nearest nodes
// 1, 2 and 3.
constexpr TVrkPointRec kTetraStressPoints[] = {
    {kAlpha, kAlpha, kAlpha}, {kAlpha, kAlpha, kBeta}, {kBeta, kAlpha, kAlpha}, {kAlpha, kBeta, kAlpha}};

// The wedge's stress points: three triangle points on each of the two Gauss
// levels c = -1/sqrt(3) and c = 1/sqrt(3), bottom level first, with the
// digits the result files assume.
constexpr double kWedgeGauss = 0.57735026921;
// Each level repeats the point order of the 6-node triangle, but Z is now the height and not a
// third triangle coordinate. The wedge extrapolation reads entries 0 to 3 by position to recover
// the spacing of the points.
constexpr TVrkPointRec kWedgeStressPoints[] = {{kSixth, kTwoThirds, -kWedgeGauss}, {kSixth, kSixth, -kWedgeGauss},
                                               {kTwoThirds, kSixth, -kWedgeGauss}, {kSixth, kTwoThirds, kWedgeGauss},
                                               {kSixth, kSixth, kWedgeGauss},      {kTwoThirds, kSixth, kWedgeGauss}};

// Three groups of permutations: points 1 to 3 near the corners, 4 to 6 near the inner nodes, 7 to
// 12 the six orderings of three different coordinates. Within the first two groups the large
// coordinate is b, then c, then a.
constexpr TVrkPointRec k15StressPoints[] = {{0.063089014491502, 0.873821971016996, 0.063089014491502},
                                            {0.063089014491502, 0.063089014491502, 0.873821971016996},
                                            {0.873821971016996, 0.063089014491502, 0.063089014491502},
                                            {0.24928674517091, 0.501426509658179, 0.24928674517091},
                                            {0.24928674517091, 0.24928674517091, 0.501426509658179},
                                            {0.501426509658179, 0.24928674517091, 0.24928674517091},
                                            {0.053145049844816, 0.636502499121399, 0.310352451033785},
                                            {0.053145049844816, 0.310352451033785, 0.636502499121399},
                                            {0.310352451033785, 0.053145049844816, 0.636502499121399},
                                            {0.636502499121399, 0.053145049844816, 0.310352451033785},
                                            {0.636502499121399, 0.310352451033785, 0.053145049844816},
                                            {0.310352451033785, 0.636502499121399, 0.053145049844816}};

// The 15-node functions are products K * f_a(a) * f_b(b) * f_c(c) of
// polynomials of one barycentric coordinate each:
//   0: 1   1: t   2: t(4t - 1)   3: t(4t - 1)(4t - 2)   4: t(4t - 1)(4t - 2)(4t - 3)
struct TFactorised {
  // Scales the product to 1 at the function's own node.
  double K;
  int A, B, C;
};
constexpr double k6 = 0.16666666666666666;
constexpr double k83 = 2.6666666666666665;
// The kinds also give the node's place: node i lies at (A/4, B/4, C/4), and A + B + C is 4 in each
// row. Row 6, {8/3, 1, 0, 3}, belongs to a = 1/4, c = 3/4, where 8/3 * 1/4 * (3/4 * 2 * 1) = 1.
constexpr TFactorised k15Functions[kMaxShapeNodes] = {{k6, 0, 0, 4},  {k6, 4, 0, 0},  {k6, 0, 4, 0},  {4, 2, 0, 2},
                                                      {4, 2, 2, 0},   {4, 0, 2, 2},   {k83, 1, 0, 3}, {k83, 3, 0, 1},
                                                      {k83, 3, 1, 0}, {k83, 1, 3, 0}, {k83, 0, 3, 1}, {k83, 0, 1, 3},
                                                      {32, 1, 1, 2},  {32, 2, 1, 1},  {32, 1, 2, 1}};

// Value and derivative of polynomial "kind" at t.
void Poly(int kind, double t, double& value, double& derivative) {
  // These factors vanish at t = 1/4, 1/2 and 3/4. Polynomial "kind" therefore is zero at 0, 1/4,
  // up to (kind - 1)/4, which makes each 15-node function zero at the other fourteen nodes.
  const double u1 = 4 * t - 1, u2 = 4 * t - 2, u3 = 4 * t - 3;
  switch (kind) {
    case 0:
      value = 1;
      derivative = 0;
      return;
    case 1:
      value = t;
      derivative = 1;
      return;
    case 2:
      value = t * u1;
      derivative = 8 * t - 1;
      return;
    case 3:
      value = t * u1 * u2;
      derivative = u1 * u2 + 4 * t * u2 + 4 * t * u1;
      return;
    // Kind 4, the highest in the table.
    default:
      value = t * u1 * u2 * u3;
      derivative = u1 * u2 * u3 + 4 * t * (u2 * u3 + u1 * u3 + u1 * u2);
      return;
  }
}

// Stress point numbers are one-based here, while the arrays are zero-based. The upper limit is
// that of the largest element type; StressPointCount gives the smaller range of the others.
void CheckStressPointIndex(int index) {
  if (index < 1 || index > kMaxStressPoints)
    throw runtime::EIndexOutOfBounds("Stress point index " + std::to_string(index) + " is outside 1 to 12");
}

// J[k][j] = sum_i dNi/dxi_k * coord_j,i.
std::array<std::array<double, 3>, 3> Jacobian(int nrNodes, const TShapeDerivativeArray& d, std::span<const double> x,
                                              std::span<const double> y, std::span<const double> z) {
  // The loops below index the arrays and spans unchecked, so sizes are settled first. The negative
  // test has to precede the casts, as a negative count would turn into a huge unsigned one. Zero
  // nodes pass and give a zero matrix, which the singularity test then catches.
  if (nrNodes < 0 || nrNodes > kMaxShapeNodes || x.size() < static_cast<std::size_t>(nrNodes) ||
      y.size() < static_cast<std::size_t>(nrNodes) || z.size() < static_cast<std::size_t>(nrNodes))
    throw EModelError("Jacobian of " + std::to_string(nrNodes) + " nodes needs as many coordinates (" +
                      std::to_string(x.size()) + ", " + std::to_string(y.size()) + ", " + std::to_string(z.size()) +
                      " given)");
  std::array<std::array<double, 3>, 3> j{};
  for (int i = 0; i < nrNodes; ++i)
    for (int k = 0; k < 3; ++k) {
      j[k][0] += d[i][k] * x[i];
      j[k][1] += d[i][k] * y[i];
      j[k][2] += d[i][k] * z[i];
    }
  return j;
}

// Row lengths make the singularity test independent of the element's size: shrinking a solid
// element by 1000 scales both its determinant and the product of its row lengths by 1e-9. Plane
// elements pass 2 columns to leave out z.
double RowLength(const std::array<double, 3>& row, int columns) {
  double sum = 0;
  for (int c = 0; c < columns; ++c) sum += row[c] * row[c];
  return std::sqrt(sum);
}

// |det| at most 1e-12 times the product of the row lengths (the largest
// value |det| can take for rows of those lengths), or not finite.
bool IsSingular(double det, double rowProduct) { return !std::isfinite(det) || std::fabs(det) <= 1e-12 * rowProduct; }

// Marks the derivatives of a degenerate element as unusable, so that a result used despite the
// false return shows up as NaN instead of a plausible number. Entries past nrNodes stay zero.
void FillNaN(TGlobalShapeDerivatives& result, int rows, int nrNodes) {
  for (int h = 0; h < rows; ++h)
    for (int i = 0; i < nrNodes; ++i) result[h][i] = std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

int ShapeNodeCount(TSoilElemType elemType) {
  switch (elemType) {
    case set2DTriangle6Nodes: return 6;
    case set2DTriangle15Nodes: return 15;
    case set3DTetra10Nodes: return 10;
    case set3DPrism15Nodes: return 15;
    default: UnexpectedElementType(elemType);
  }
}

// Taken from the table itself, so count and positions cannot disagree.
int StressPointCount(TSoilElemType elemType) { return static_cast<int>(StressPointPositions(elemType).size()); }

// The span refers to a constant table with static lifetime, so it may be kept.
std::span<const TVrkPointRec> StressPointPositions(TSoilElemType elemType) {
  switch (elemType) {
    case set2DTriangle6Nodes: return k6StressPoints;
    case set2DTriangle15Nodes: return k15StressPoints;
    case set3DTetra10Nodes: return kTetraStressPoints;
    case set3DPrism15Nodes: return kWedgeStressPoints;
    default: UnexpectedElementType(elemType);
  }
}

// For the triangles c must be passed as 1 - a - b; it is not checked. For the tetrahedron a, b, c
// are independent, and for the wedge c is the height from -1 to 1. At the first 6-node stress
// point (1/6, 2/3, 1/6) the values are -1/9, -1/9, 2/9, 1/9, 4/9, 4/9, which sum to 1.
TShapeArray CalculateShapeFunctions(TSoilElemType elemType, double a, double b, double c) {
  // Zeroed because the smaller elements fill only their first entries: a 6-node triangle leaves 6
  // to 14 at zero.
  TShapeArray n{};
  switch (elemType) {
    case set2DTriangle6Nodes:
      n[0] = c * (2 * c - 1);
      n[1] = a * (2 * a - 1);
      n[2] = b * (2 * b - 1);
      n[3] = 4 * c * a;
      n[4] = 4 * a * b;
      n[5] = 4 * b * c;
      return n;
    case set3DTetra10Nodes: {
      const double l = 1 - a - b - c;
      // Equals l * (2 * l - 1), the same corner form as nodes 1 to 3, since 0.5 - (a + b + c) is l
      // - 0.5.
      n[0] = 2 * l * (0.5 - (a + b + c));
      n[1] = c * (2 * c - 1);
      n[2] = a * (2 * a - 1);
      n[3] = b * (2 * b - 1);
      n[4] = 4 * c * l;
      n[5] = 4 * a * c;
      n[6] = 4 * a * l;
      n[7] = 4 * b * l;
      n[8] = 4 * b * c;
      n[9] = 4 * a * b;
      return n;
    }
    case set2DTriangle15Nodes:
      for (int i = 0; i < kMaxShapeNodes; ++i) {
        const TFactorised& f = k15Functions[i];
        double va, vb, vc, unused;
        Poly(f.A, a, va, unused);
        Poly(f.B, b, vb, unused);
        Poly(f.C, c, vc, unused);
        n[i] = f.K * va * vb * vc;
      }
      return n;
    case set3DPrism15Nodes: return CalculatePrism15ShapeFunctions(a, b, c);
    default: UnexpectedElementType(elemType);
  }
}

// Entry [i][k] is the derivative of function i to local direction k. For the triangles only a and
// b are independent, so c counts as 1 - a - b and the third component is zero. As the functions
// sum to 1, each component sums to zero over the nodes, a useful check after a change.
TShapeDerivativeArray CalculateShapeFunctionDerivatives(TSoilElemType elemType, double a, double b, double c) {
  TShapeDerivativeArray d{};
  switch (elemType) {
    case set2DTriangle6Nodes:
      d[0] = {1 - 4 * c, 1 - 4 * c, 0};
      d[1] = {4 * a - 1, 0, 0};
      d[2] = {0, 4 * b - 1, 0};
      d[3] = {4 * (c - a), -4 * a, 0};
      d[4] = {4 * b, 4 * a, 0};
      d[5] = {-4 * b, 4 * (c - b), 0};
      return d;
    case set3DTetra10Nodes: {
      const double l = 1 - a - b - c;
      // The derivative of l * (2 * l - 1) to a, b or c is 1 - 4 * l, which is 4 * (a + b + c) - 3
      // and the same in all three directions.
      const double corner = 4 * (a + b + c) - 3;
      d[0] = {corner, corner, corner};
      d[1] = {0, 0, 4 * c - 1};
      d[2] = {4 * a - 1, 0, 0};
      d[3] = {0, 4 * b - 1, 0};
      d[4] = {-4 * c, -4 * c, 4 * l - 4 * c};
      d[5] = {4 * c, 0, 4 * a};
      d[6] = {4 * l - 4 * a, -4 * a, -4 * a};
      d[7] = {-4 * b, 4 * l - 4 * b, -4 * b};
      d[8] = {0, 4 * c, 4 * b};
      d[9] = {4 * b, 4 * a, 0};
      return d;
    }
    case set2DTriangle15Nodes:
      // c = 1 - xi - eta: d/dxi = d/da - d/dc, d/deta = d/db - d/dc.
      for (int i = 0; i < kMaxShapeNodes; ++i) {
        const TFactorised& f = k15Functions[i];
        double va, da, vb, db, vc, dc;
        Poly(f.A, a, va, da);
        Poly(f.B, b, vb, db);
        Poly(f.C, c, vc, dc);
        // Product rule: each term differentiates one factor and keeps the other two, as if a, b
        // and c were independent. The next line brings in the dependence of c.
        const double byA = f.K * da * vb * vc, byB = f.K * va * db * vc, byC = f.K * va * vb * dc;
        d[i] = {byA - byC, byB - byC, 0};
      }
      return d;
    case set3DPrism15Nodes: return CalculatePrism15ShapeFunctionDerivatives(a, b, c);
    default: UnexpectedElementType(elemType);
  }
}

// Fills just as many entries as the element type has stress points, storing point k + 1 at index
// k. An unexpected type throws while the positions are looked up.
TVrkShapeFunctions::TVrkShapeFunctions(TSoilElemType elemType) : FElemType(elemType) {
  const auto positions = StressPointPositions(elemType);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const TVrkPointRec& p = positions[k];
    FGPH[k] = CalculateShapeFunctions(elemType, p.X, p.Y, p.Z);
    FGPdH[k] = CalculateShapeFunctionDerivatives(elemType, p.X, p.Y, p.Z);
  }
}

// The first call builds all four objects, whatever type is asked for, and C++ guarantees that this
// happens once even with several threads. Afterwards they are only read, and the references remain
// valid until program exit.
const TVrkShapeFunctions& TVrkShapeFunctions::Of(TSoilElemType elemType) {
  static const TVrkShapeFunctions triangle6(set2DTriangle6Nodes);
  static const TVrkShapeFunctions triangle15(set2DTriangle15Nodes);
  static const TVrkShapeFunctions tetra10(set3DTetra10Nodes);
  static const TVrkShapeFunctions prism15(set3DPrism15Nodes);
  switch (elemType) {
    case set2DTriangle6Nodes: return triangle6;
    case set2DTriangle15Nodes: return triangle15;
    case set3DTetra10Nodes: return tetra10;
    case set3DPrism15Nodes: return prism15;
    default: UnexpectedElementType(elemType);
  }
}

const TShapeArray& TVrkShapeFunctions::GetStressPointShapeFunction(int index) const {
  CheckStressPointIndex(index);
  return FGPH[static_cast<std::size_t>(index - 1)];
}

const TShapeDerivativeArray& TVrkShapeFunctions::GetStressPointDerivativeShapeFunction(int index) const {
  CheckStressPointIndex(index);
  return FGPdH[static_cast<std::size_t>(index - 1)];
}

// Meant for derivatives with three local directions. Those of the triangles have a zero third
// component, which makes the last Jacobian row and thus this determinant zero; the plane case uses
// the 2 by 2 determinant in CalculateGlobalShapeDerivativesFromArrays.
double CalculateJacobianDeterminant(int nrNodes, const TShapeDerivativeArray& derivatives, std::span<const double> x,
                                    std::span<const double> y, std::span<const double> z) {
  const auto j = Jacobian(nrNodes, derivatives, x, y, z);
  return j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) - j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
         j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
}

// Solves dN/dxi_k = sum_j J[k][j] * dN/dx_j for the global derivatives, so row h of the result is
// the derivative to x, y or z and column i the node. Returns false with NaN in the rows when the
// element is degenerate. Only the size of the determinant is tested, so a mirrored element with a
// negative one is accepted.
bool CalculateGlobalShapeDerivatives(TGlobalShapeDerivatives& result, int nrNodes,
                                     const TShapeDerivativeArray& derivatives, std::span<const double> x,
                                     std::span<const double> y, std::span<const double> z) {
  result = {};
  const auto j = Jacobian(nrNodes, derivatives, x, y, z);
  const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                     j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                     j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
  // The test has to come before the divisions. Its comparison includes equality, so a zero row,
  // where determinant and product are both 0, also counts as singular.
  if (IsSingular(det, RowLength(j[0], 3) * RowLength(j[1], 3) * RowLength(j[2], 3))) {
    FillNaN(result, 3, nrNodes);
    return false;
  }
  // The inverse is the transposed cofactor matrix over the determinant, hence the swapped indices:
  // inv[0][1] uses the cofactor of j[1][0].
  double inv[3][3];
  inv[0][0] = (j[1][1] * j[2][2] - j[1][2] * j[2][1]) / det;
  inv[0][1] = (j[0][2] * j[2][1] - j[0][1] * j[2][2]) / det;
  inv[0][2] = (j[0][1] * j[1][2] - j[0][2] * j[1][1]) / det;
  inv[1][0] = (j[1][2] * j[2][0] - j[1][0] * j[2][2]) / det;
  inv[1][1] = (j[0][0] * j[2][2] - j[0][2] * j[2][0]) / det;
  inv[1][2] = (j[0][2] * j[1][0] - j[0][0] * j[1][2]) / det;
  inv[2][0] = (j[1][0] * j[2][1] - j[1][1] * j[2][0]) / det;
  inv[2][1] = (j[0][1] * j[2][0] - j[0][0] * j[2][1]) / det;
  inv[2][2] = (j[0][0] * j[1][1] - j[0][1] * j[1][0]) / det;
  for (int h = 0; h < 3; ++h)
    for (int i = 0; i < nrNodes; ++i)
      result[h][i] = inv[h][0] * derivatives[i][0] + inv[h][1] * derivatives[i][1] + inv[h][2] * derivatives[i][2];
  return true;
}

// Plane version: rows 0 and 1 hold the derivatives to x and y. The z coordinates do not affect the
// result, but the span still needs nrNodes entries to pass the size check in Jacobian.
bool CalculateGlobalShapeDerivativesFromArrays(TGlobalShapeDerivatives& result, int axisymmetric, int nrNodes,
                                               const TShapeArray& shapeValues, const TShapeDerivativeArray& derivatives,
                                               std::span<const double> x, std::span<const double> y,
                                               std::span<const double> z) {
  result = {};
  const auto j = Jacobian(nrNodes, derivatives, x, y, z);
  const double det = j[0][0] * j[1][1] - j[0][1] * j[1][0];
  const bool singular = IsSingular(det, RowLength(j[0], 2) * RowLength(j[1], 2));
  if (singular) {
    FillNaN(result, 2, nrNodes);
  } else {
    const double inv[2][2] = {{j[1][1] / det, -j[0][1] / det}, {-j[1][0] / det, j[0][0] / det}};
    for (int h = 0; h < 2; ++h)
      for (int i = 0; i < nrNodes; ++i) result[h][i] = inv[h][0] * derivatives[i][0] + inv[h][1] * derivatives[i][1];
  }
  // Row 2 then holds N_i / r, the hoop strain terms, with x as the radius; otherwise it stays
  // zero. It needs no inverse, so it is filled even when rows 0 and 1 are NaN.
  if (axisymmetric == 1) {
    double r = 0;
    for (int i = 0; i < nrNodes; ++i) r += shapeValues[i] * x[i];
    // Keeps the division finite for a point on the axis; a negative radius is raised to the same
    // minimum.
    if (r < 1e-10) r = 1e-10;
    for (int i = 0; i < nrNodes; ++i) result[2][i] = shapeValues[i] / r;
  }
  return !singular;
}

// Row r gives the weights by which the stress point values are summed to a value at node r. The
// weights of a row sum to 1, apart from rounding, so a constant field is reproduced at the nodes.
TExtrapolationMatrix CreateExtrapolationMatrix(TSoilElemType elemType) {
  TExtrapolationMatrix m{};
  switch (elemType) {
    case set2DTriangle6Nodes: {
      // Linear extrapolation in a triangle coordinate whose values at the stress points are 1/6
      // and 2/3, a distance of 1/2. A node coordinate of 0 gives (0 - 1/6) / (1/2) = -1/3, 1 gives
      // 5/3 and 1/2 gives 2/3. Row 0, node 0 with c = 1, therefore puts 5/3 on the second stress
      // point.
      constexpr double t = -1.0 / 3.0, f = 5.0 / 3.0, w = 2.0 / 3.0;
      const double rows[6][3] = {{t, f, t}, {t, t, f}, {f, t, t}, {t, w, w}, {w, t, w}, {w, w, t}};
      for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 3; ++k) m[r][k] = rows[r][k];
      return m;
    }
    case set3DTetra10Nodes: {
      // The same scaling with (x - alpha) / (beta - alpha), where beta - alpha is 0.4472:
      // coordinate 0 gives p, 1/2 gives q and 1 gives u. Each triple holds the scaled a, b, c of a
      // node.
      constexpr double p = -0.30901699437494745, q = 0.8090169943749475, u = 1.9270509831248424;
      const double triples[10][3] = {{p, p, p}, {p, p, u}, {u, p, p}, {p, u, p}, {p, p, q},
                                     {q, p, q}, {q, p, p}, {p, q, p}, {p, q, q}, {q, q, p}};
      for (int r = 0; r < 10; ++r) {
        const double rr = triples[r][0], s = triples[r][1], t = triples[r][2];
        // The first stress point takes the remainder, as it belongs to the fourth coordinate. For
        // node 0 that is 1 - 3 * p = 1.927, equal to u. The next three columns follow the point
        // order c, a, b.
        m[r][0] = 1 - (rr + s + t);
        m[r][1] = t;
        m[r][2] = rr;
        m[r][3] = s;
      }
      return m;
    }
    case set2DTriangle15Nodes: {
      constexpr double A = 1.5319148936170213, B = -0.26595744680851063, C = 0.6355013550135501,
                       D = -0.13550135501355015, E = 0.47681159420289854, F = 0.7478260869565218,
                       G = -0.2246376811594203;
      struct TWeight {
        int Row, StressPoint;  // one-based, as the node and stress-point numbers
        double Value;
      };
      // Pairs not listed keep weight zero. A corner uses its nearest stress point and two
      // neighbours: A + 2 * B = 1.5319 - 0.5319 = 1. Mid-side nodes use 2 * C + 2 * D = 1, quarter
      // points E + F + G = 1. Inner nodes 13 to 15 copy one stress point, which nearly coincides
      // with them: point 5 has c = 0.5014 against 0.5 at node 13.
      constexpr TWeight kWeights[] = {
          {1, 2, A},  {1, 8, B},  {1, 9, B},  {2, 3, A},  {2, 10, B},  {2, 11, B}, {3, 1, A},  {3, 7, B},  {3, 12, B},
          {4, 9, C},  {4, 10, C}, {4, 5, D},  {4, 6, D},  {5, 11, C},  {5, 12, C}, {5, 4, D},  {5, 6, D},  {6, 7, C},
          {6, 8, C},  {6, 4, D},  {6, 5, D},  {7, 2, E},  {7, 9, F},   {7, 8, G},  {8, 3, E},  {8, 10, F}, {8, 11, G},
          {9, 3, E},  {9, 11, F}, {9, 10, G}, {10, 1, E}, {10, 12, F}, {10, 7, G}, {11, 1, E}, {11, 7, F}, {11, 12, G},
          {12, 2, E}, {12, 8, F}, {12, 9, G}, {13, 5, 1}, {14, 6, 1},  {15, 4, 1}};
      for (const TWeight& w : kWeights) m[w.Row - 1][w.StressPoint - 1] = w.Value;
      return m;
    }
    case set3DPrism15Nodes: {
      // The stress points span {1, a, b} x {1, c}: a linear fit over their
      // triangle on each level, and a linear one between the two levels.
      const auto points = StressPointPositions(set3DPrism15Nodes);
      const double p0b = points[0].Y, p1a = points[1].X, p1b = points[1].Y, p2a = points[2].X;
      const double level = points[3].Z;
      for (int r = 0; r < 15; ++r) {
        const TVrkPointRec node = Prism15NodePosition(r);
        // Node 0 at (0, 0, -1) gives w0 = w2 = (0 - 1/6) / (1/2) = -1/3 and leaves 5/3 for the
        // middle weight, that of the stress point nearest to it.
        const double w0 = (node.Y - p1b) / (p0b - p1b), w2 = (node.X - p1a) / (p2a - p1a);
        const double triangle[3] = {w0, 1 - w0 - w2, w2};
        // Share of the upper level: 0 at the lower stress points, 1 at the upper ones, 1/2
        // halfway. The end faces lie beyond both, so Z = 1 gives 0.5 * (1 + 1.732) = 1.366 and the
        // lower level gets -0.366.
        const double top = 0.5 * (1 + node.Z / level);
        for (int k = 0; k < 3; ++k) {
          m[r][k] = triangle[k] * (1 - top);
          m[r][k + 3] = triangle[k] * top;
        }
      }
      return m;
    }
    default: UnexpectedElementType(elemType);
  }
}

// The last factor of each corner function is 2 - 2 * s + c below and 2 - 2 * s - c above, with s
// the triangle coordinate of that corner; nodes 0, 1, 3 and 4 write it out in the other two
// coordinates. The derivatives use the short form. Node 0 at l = 1, c = -1 gives -0.5 * 2 * (-1) =
// 1.
TShapeArray CalculatePrism15ShapeFunctions(double a, double b, double c) {
  const double l = 1 - a - b;
  TShapeArray n{};
  n[0] = -0.5 * l * (1 - c) * (2 * a + 2 * b + c);
  n[1] = -0.5 * a * (1 - c) * (2 * l + 2 * b + c);
  n[2] = -0.5 * b * (1 - c) * (2 - 2 * b + c);
  n[3] = -0.5 * l * (1 + c) * (2 * a + 2 * b - c);
  n[4] = -0.5 * a * (1 + c) * (2 * l + 2 * b - c);
  n[5] = -0.5 * b * (1 + c) * (2 - 2 * b - c);
  n[6] = 2 * l * a * (1 - c);
  n[7] = 2 * a * b * (1 - c);
  n[8] = 2 * b * l * (1 - c);
  n[9] = l * (1 - c) * (1 + c);
  n[10] = a * (1 - c) * (1 + c);
  n[11] = b * (1 - c) * (1 + c);
  n[12] = 2 * l * a * (1 + c);
  n[13] = 2 * a * b * (1 + c);
  n[14] = 2 * b * l * (1 + c);
  return n;
}

TShapeDerivativeArray CalculatePrism15ShapeFunctionDerivatives(double a, double b, double c) {
  // Each function is written over one or two of the triangle coordinates
  // (L, a, b) and c; d/da = d/da|L - d/dL and d/db likewise, as L = 1 - a - b.
  const double t[3] = {1 - a - b, a, b};
  // dN/d(L, a, b) and dN/dc per node.
  std::array<std::array<double, 4>, kMaxShapeNodes> g{};
  // One pass handles the five nodes belonging to corner k: bottom corner k, top corner k + 3, the
  // middle of the vertical edge k + 9, and the mid-side nodes k + 6 and k + 12. For k = 2 the next
  // corner wraps to 0, matching functions 8 and 14, the product of b and l.
  for (int k = 0; k < 3; ++k) {
    const double s = t[k];
    g[k][k] = -0.5 * (1 - c) * (2 - 4 * s + c);
    g[k][3] = 0.5 * s * (1 - 2 * s + 2 * c);
    g[k + 3][k] = -0.5 * (1 + c) * (2 - 4 * s - c);
    g[k + 3][3] = -0.5 * s * (1 - 2 * s - 2 * c);
    g[k + 9][k] = (1 - c) * (1 + c);
    g[k + 9][3] = -2 * s * c;
    // Mid-side nodes between corner k and the next corner.
    const int next = (k + 1) % 3;
    const double u = t[next];
    g[k + 6][k] = 2 * u * (1 - c);
    g[k + 6][next] = 2 * s * (1 - c);
    g[k + 6][3] = -2 * s * u;
    g[k + 12][k] = 2 * u * (1 + c);
    g[k + 12][next] = 2 * s * (1 + c);
    g[k + 12][3] = 2 * s * u;
  }
  TShapeDerivativeArray d{};
  for (int i = 0; i < kMaxShapeNodes; ++i) d[i] = {g[i][1] - g[i][0], g[i][2] - g[i][0], g[i][3]};
  return d;
}

// The order is bottom corners, top corners, bottom mid-sides, vertical edge middles, top
// mid-sides, so the offset into the triangle table changes per group. Node 7 reads entry 4, (0.5,
// 0.5), at height -1; node 10 reads entry 1, (1, 0), at height 0; node 13 reads entry 4 again at
// height 1.
TVrkPointRec Prism15NodePosition(int node) {
  static constexpr TVrkPointRec kTriangle[6] = {{0, 0, 0},   {1, 0, 0},     {0, 1, 0},
                                                {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}};
  if (node < 0 || node >= kMaxShapeNodes)
    throw runtime::EIndexOutOfBounds("Wedge node index " + std::to_string(node) + " is outside 0 to 14");
  if (node < 3) return {kTriangle[node].X, kTriangle[node].Y, -1};
  if (node < 6) return {kTriangle[node - 3].X, kTriangle[node - 3].Y, 1};
  if (node < 9) return {kTriangle[node - 3].X, kTriangle[node - 3].Y, -1};
  if (node < 12) return {kTriangle[node - 9].X, kTriangle[node - 9].Y, 0};
  return {kTriangle[node - 9].X, kTriangle[node - 9].Y, 1};
}

// The linear three-node functions are the triangle coordinates themselves, placed in the corner
// order of the other triangles: node 0 belongs to c, node 1 to a, node 2 to b. The remaining
// entries are zero.
TShapeArray MakeShapeArray3(double a, double b, double c) {
  TShapeArray n{};
  n[0] = c;
  n[1] = a;
  n[2] = b;
  return n;
}

}  // namespace vrk::model
