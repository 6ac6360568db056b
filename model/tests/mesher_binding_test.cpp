/*
 * Loads the mesher library through its binding and checks the SICN quality it returns for
 * triangles and tetrahedra. The fixture gives each test a command line of its own, from which the
 * library path is resolved, and unloads the library before and after the test. The quality tests
 * go from known shapes to random elements compared with numpy, and on to curved tetrahedra
 * compared with the sign of their own Jacobian.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include "model/mesh/mesher_binding.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/shape_functions.h"
#include "model/model_errors.h"
#include "objectmodel/command_line.h"
#include "test_support/numpy_check.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using objectmodel::TParametersParser;
using test_support::RunNumpy;

class TFixedParser : public TParametersParser {
 public:
  TFixedParser(TConstructionKey key, std::vector<std::string> arguments)
      : TParametersParser(key), FArguments(std::move(arguments)) {}

 protected:
  // Puts the fixed list in place of the real command line. A base constructor could not reach this
  // override, and FArguments would not exist yet, so parsing has to wait until the object is
  // complete.
  void ReadSourceParameters() override { FSourceParameters = FArguments; }

 private:
  std::vector<std::string> FArguments;
};

// Runs each test with its own command line and an unloaded mesher library.
class MesherBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UnloadMesherLibrary();
    UseArguments({});
  }
  void TearDown() override {
    UnloadMesherLibrary();
    TParametersParser::InstallParser(std::move(FPrevious));
  }
  void UseArguments(std::vector<std::string> arguments) {
    auto old = TParametersParser::InstallParser(TParametersParser::CreateParsed<TFixedParser>(std::move(arguments)));
    // Only the parser found at the first call is kept, and SetUp makes that call, so TearDown puts
    // back the one installed before the test. Parsers replaced by later calls are dropped here.
    if (!FPrevious) FPrevious = std::move(old);
  }
  static std::filesystem::path ExeFolder() {
    return std::filesystem::path(TParametersParser::GetParser().ExeName()).parent_path();
  }

 private:
  std::unique_ptr<TParametersParser> FPrevious;
};

// The ten nodes of a straight tetrahedron in the mesher's order: corners,
// then the middles of 0-1, 1-2, 0-2, 0-3, 2-3, 1-3.
std::array<double, 30> MesherTet(const TVrkPointRec c[4]) {
  const int middles[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {2, 3}, {1, 3}};
  std::array<double, 30> x{};
  for (int n = 0; n < 10; ++n) {
    // Nodes are packed as x, y, z triples: node 4, the middle of 0-1, fills entries 12 to 14.
    // Compared with the order of the tetrahedron shape functions, the last two middles are
    // swapped.
    const TVrkPointRec p = n < 4 ? c[n] : TVrkPointRec::Average(c[middles[n - 4][0]], c[middles[n - 4][1]]);
    x[3 * n] = p.X;
    x[3 * n + 1] = p.Y;
    x[3 * n + 2] = p.Z;
  }
  return x;
}

std::array<double, 18> MesherTriangle(const TVrkPointRec c[3]) {
  std::array<double, 18> x{};
  for (int n = 0; n < 6; ++n) {
    // The remainder wraps round at the last side: nodes 3, 4 and 5 are the middles of 0-1, 1-2 and
    // 2-0.
    const TVrkPointRec p = n < 3 ? c[n] : TVrkPointRec::Average(c[n - 3], c[(n - 2) % 3]);
    x[3 * n] = p.X;
    x[3 * n + 1] = p.Y;
    x[3 * n + 2] = p.Z;
  }
  return x;
}

TEST_F(MesherBindingTest, LibraryPathsComeFromTheExecutableFolder) {
  const std::filesystem::path exe = ExeFolder();
  EXPECT_EQ(ResolveLibraryPath(kMesherLibraryKey, kMesherSubFolder, kMesherFileName),
            (exe / "mesher" / "libvrkmesher.so").string());
  UseArguments({"--BRINMODLL=other.so", "--OCCWrapperDLL", "--x=/abs/y.so"});
  EXPECT_EQ(ResolveLibraryPath(kMesherLibraryKey, kMesherSubFolder, kMesherFileName),
            (exe / "mesher" / "other.so").string());
  // An empty value falls back to the file name.
  EXPECT_EQ(ResolveLibraryPath(kGeometryKernelKey, kGeometryKernelSubFolder, kGeometryKernelFileName),
            (exe / "mesher" / "occ" / "libTKernel.so").string());
  EXPECT_EQ(ResolveLibraryPath("x", "mesher", "z.so"), "/abs/y.so");
  // A relative value with a folder part starts at the executable folder and not at the mesher
  // subfolder, unlike the bare file name above.
  UseArguments({"--BRINMODLL=sub/other.so"});
  EXPECT_EQ(ResolveLibraryPath(kMesherLibraryKey, kMesherSubFolder, kMesherFileName),
            (exe / "sub" / "other.so").string());
}

TEST_F(MesherBindingTest, MissingLibraryRaisesAndLaterRequestsTryAgain) {
  UseArguments({"--BRINMODLL=/nonexistent/libnone.so"});
  try {
    MesherSICNQualityOf10NodedTet({});
    FAIL();
  } catch (const EModelError& error) {
    EXPECT_STREQ(error.what(), "Cannot load the library /nonexistent/libnone.so");
  }
  // UseArguments replaces the whole list, so the mesher path is back at its default and the
  // missing geometry kernel alone must make the call raise.
  UseArguments({"--OCCWrapperDLL=/nonexistent/libkernel.so"});
  EXPECT_THROW(MesherSICNQualityOf6NodedTriangle({}), EModelError);
  // Nothing is unloaded in between: a failed attempt must leave nothing behind that would stop
  // this one.
  UseArguments({});
  const TVrkPointRec corners[3] = {{0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2, 0}};
  EXPECT_NEAR(MesherSICNQualityOf6NodedTriangle(MesherTriangle(corners)), 1, 1e-14);
}

TEST_F(MesherBindingTest, LibraryWithoutTheFunctionsAnswersMinusOne) {
  Dl_info info{};
  // dladdr names the file that holds cbrt, which gives a library that exists and loads but has no
  // mesher functions.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&::cbrt), &info), 0);
  UseArguments({std::string("--BRINMODLL=") + info.dli_fname});
  // A missing function is answered with -1 instead of an exception. An inverted regular element
  // also has -1, so the number alone does not tell the two apart.
  EXPECT_EQ(MesherSICNQualityOf10NodedTet({}), -1);
  EXPECT_EQ(MesherSICNQualityOf6NodedTriangle({}), -1);
}

TEST_F(MesherBindingTest, RegularFlatAndInvertedElements) {
  const double s3 = std::sqrt(3.0);
  const TVrkPointRec regular[4] = {{0, 0, 0}, {1, 0, 0}, {0.5, s3 / 2, 0}, {0.5, s3 / 6, std::sqrt(2.0 / 3)}};
  EXPECT_NEAR(MesherSICNQualityOf10NodedTet(MesherTet(regular)), 1, 1e-14);
  // Scaled, moved and turned it stays regular.
  TVrkPointRec moved[4];
  // Taking (x, y) to (y, -x) is a rotation and not a mirror image, so the sign stays positive. The
  // offset of 1000 costs digits, hence the wider tolerance.
  for (int i = 0; i < 4; ++i) moved[i] = {1000 + 7 * regular[i].Y, -3 - 7 * regular[i].X, 7 * regular[i].Z};
  EXPECT_NEAR(MesherSICNQualityOf10NodedTet(MesherTet(moved)), 1, 1e-12);
  const TVrkPointRec inverted[4] = {regular[0], regular[2], regular[1], regular[3]};
  EXPECT_NEAR(MesherSICNQualityOf10NodedTet(MesherTet(inverted)), -1, 1e-14);
  const TVrkPointRec flat[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  EXPECT_EQ(MesherSICNQualityOf10NodedTet(MesherTet(flat)), 0);
  // Equilateral with side sqrt(1 + 3) = 2 in the plane x = 0: a triangle need not lie in the xy
  // plane.
  const TVrkPointRec triangle[3] = {{0, 0, 5}, {0, 2, 5}, {0, 1, 5 + s3}};
  EXPECT_NEAR(MesherSICNQualityOf6NodedTriangle(MesherTriangle(triangle)), 1, 1e-14);
  const TVrkPointRec line[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  EXPECT_EQ(MesherSICNQualityOf6NodedTriangle(MesherTriangle(line)), 0);
}

TEST_F(MesherBindingTest, StraightElementsMatchNumpyConditionNumbers) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> u(-5, 5);
  const int tets = 12, triangles = 12;
  std::vector<TVrkPointRec> points(4 * tets + 3 * triangles);
  std::ostringstream script;
  script.precision(17);
  script << "p = np.array([";
  for (TVrkPointRec& p : points) {
    p = {u(random), u(random), u(random)};
    script << p.X << ',' << p.Y << ',' << p.Z << ',';
  }
  // A maps the regular element onto the actual one. For a regular element it is a rotated and
  // scaled identity, whose Frobenius condition number is 3 for a tetrahedron and 2 for a triangle,
  // so the quotient becomes 1. The QR step brings a triangle into its own plane, and its quality
  // carries no sign.
  script << "]).reshape(-1, 3)\n"
         << "s3 = np.sqrt(3)\n"
         << "W = np.array([[1, 0.5, 0.5], [0, s3/2, s3/6], [0, 0, np.sqrt(2/3)]])\n"
         << "out = []\n"
         << "for e in range(" << tets << "):\n"
         << "    c = p[4*e:4*e+4]\n"
         << "    A = np.column_stack([c[1]-c[0], c[2]-c[0], c[3]-c[0]]) @ np.linalg.inv(W)\n"
         << "    out.append(np.sign(np.linalg.det(A)) * 3 / np.linalg.cond(A, 'fro'))\n"
         << "W2 = np.array([[1, 0.5], [0, s3/2]])\n"
         << "for e in range(" << triangles << "):\n"
         << "    c = p[4*" << tets << "+3*e:4*" << tets << "+3*e+3]\n"
         << "    R = np.linalg.qr(np.column_stack([c[1]-c[0], c[2]-c[0]]))[1]\n"
         << "    out.append(2 / np.linalg.cond(R @ np.linalg.inv(W2), 'fro'))\n"
         << "print(*[repr(float(v)) for v in out])\n";
  const auto expected = RunNumpy(script.str());
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  ASSERT_EQ(expected->size(), static_cast<std::size_t>(tets + triangles));
  for (int e = 0; e < tets; ++e)
    EXPECT_NEAR(MesherSICNQualityOf10NodedTet(MesherTet(&points[4 * e])), (*expected)[e], 1e-12) << e;
  // The triangles follow the 4 * 12 = 48 tetrahedron points, so triangle e starts at point 48 +
  // 3e.
  for (int e = 0; e < triangles; ++e)
    EXPECT_NEAR(MesherSICNQualityOf6NodedTriangle(MesherTriangle(&points[4 * tets + 3 * e])), (*expected)[tets + e],
                1e-12)
        << e;
}

TEST_F(MesherBindingTest, CurvedTetrahedraInvertWhereTheirJacobianDoes) {
  // The quality is negative exactly when the Jacobian of the element's own
  // shape functions turns negative at one of its nodes: the binding hands
  // the nodes over in the mesher's order.
  const TShapeDataTetra shape;
  std::mt19937 random(99);
  std::uniform_real_distribution<double> u(-0.45, 0.45);
  int inverted = 0;
  for (int trial = 0; trial < 60; ++trial) {
    double x[10], y[10], z[10];
    for (int i = 0; i < 10; ++i) {
      // Local order: node 1 at zeta = 1, node 2 at xi = 1, node 3 at eta = 1.
      const TVrkPointRec p = shape.GetShapeLocations(i);
      const double bend = i < 4 ? 0 : 1;
      x[i] = p.X + bend * u(random);
      y[i] = p.Y + bend * u(random);
      z[i] = p.Z + bend * u(random);
    }
    double least = 1e300;
    for (int i = 0; i < 10; ++i) {
      const TVrkPointRec p = shape.GetShapeLocations(i);
      // One negative node is enough to count as inverted, so the smallest of the ten determinants
      // decides.
      least = std::min(least, CalculateJacobianDeterminant(
                                  10, CalculateShapeFunctionDerivatives(set3DTetra10Nodes, p.X, p.Y, p.Z), x, y, z));
    }
    std::array<TVrkPointRec, 10> nodes;
    for (int i = 0; i < 10; ++i) nodes[i] = {x[i], y[i], z[i]};
    // Takes the nodes in shape function order, unlike MesherSICNQualityOf10NodedTet, which is fed
    // in the mesher's order.
    const double quality = MesherSICNQualityOfTetra(nodes);
    // Next to zero, rounding alone could decide the sign, so such trials are left out of the
    // comparison and of the count.
    if (std::fabs(least) < 1e-9) continue;
    EXPECT_EQ(quality < 0, least < 0) << trial << " quality " << quality << " det " << least;
    EXPECT_LE(quality, 1 + 1e-12);
    inverted += least < 0;
  }
  EXPECT_GT(inverted, 0);  // the cases cover both kinds
  EXPECT_LT(inverted, 60);
}

}  // namespace
}  // namespace vrk::model
