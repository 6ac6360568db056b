// The 2D model view on the loaded reference projects footing2d (6-node
// triangles, binary files) and footing2d-15text (15-node triangles, text
// files), whose fields are known in closed form: the bands and contour lines
// of the initial vertical effective stress (linear in depth, kinked at the
// water table on a node row) and of the phase-1 settlement (quadratic in
// depth, so linear only between node rows), and their areas against VTK's
// banded contour filter on the same sub-triangles and node values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/mesh/shape_data.h"
#include "results/store/result_groups.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/model_2d_results.h"
#include "visualization/tests/contour_fixture.h"
#include "visualization/tests/model_2d_fixture.h"

// The opened-project helper of the results tests reads its projects from
// the results test data.
#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::visualization::model2d_fixture_test {
namespace {

using contour_fixture::ReadLines;
using contour_fixture::ReadTris;
using geometry::TVrkPointRec;
using model2d_test::TDiagonal;
using model2d_test::TModel2DScene;
using results::data_loader_testing::TOpenedProjectCopy;
using results::data_loader_testing::TProjectFiles;

constexpr double kFootingWidth = 20;
constexpr double kFootingHeight = 10;
// The records store single precision: a coordinate up to 20 m is known to
// about 2e-6 m.
constexpr double kRecordTolerance = 2e-5;
constexpr int kFootingIntervals = 7;

// A quantity of the reference project at one step, its legend range and
// where in y the field takes a value (the exact place of a band boundary).
struct TFootingCase {
  const char* Name;
  int Step;
  int Phase;
  model::TContourType ContourType;
  double Low;
  double High;
};

// Initial vertical effective stress: -18 depth above the water table (2 m
// down), -(36 + 8 (depth - 2)) below it; depth = 10 - y.
double StressDepthOf(double sigma) { return sigma >= -36 ? -sigma / 18 : 2 + (-sigma - 36) / 8; }

// Phase 1 step 2 settlement, u_y = -0.01 (y / 10)^2, drawn by linear
// interpolation between node rows "rowStep" apart.
double SettlementAt(double y) { return -0.01 * (y / 10) * (y / 10); }
double SettlementYOf(double level, double rowStep) {
  const int rows = static_cast<int>(std::lround(kFootingHeight / rowStep));
  for (int r = 0; r < rows; ++r) {
    const double ya = r * rowStep, yb = (r + 1) * rowStep;
    const double ua = SettlementAt(ya), ub = SettlementAt(yb);
    if (level <= ua && level >= ub) return ya + (level - ua) / (ub - ua) * (yb - ya);
  }
  return NAN;
}

const TFootingCase kInitialStress{"InitialStress", 0, 0, model::ctSigyyE, -100, 0};
const TFootingCase kSettlement{"Settlement", 2, 1, model::ctUy, -0.01, 0};

using TFixtureParam = std::tuple<TProjectFiles, TFootingCase>;

class Model2DFixtureTest : public ::testing::TestWithParam<TFixtureParam> {
 protected:
  Model2DFixtureTest()
      : Project(std::get<0>(GetParam()), model::TCallType::CalculationResults),
        Scene(6, kFootingWidth, kFootingHeight, 0, 0, TDiagonal::Rising, std::get<1>(GetParam()).ContourType) {}

  void SetUp() override {
    const TFootingCase& c = std::get<1>(GetParam());
    // The groups the view's result preparation would ask for.
    Project.Model->SetInitialResultGroups(Project.Model->InitialResultGroups() +
                                          results::CreateContourList({c.ContourType}));
    Loader = Project.NewLoader();
    ASSERT_TRUE(Loader->Load(c.Step, c.Phase)) << Loader->LoadProblems();
    ASSERT_EQ(Project.Model->SoilElementList().Count(), 200);
    Results = std::make_unique<TModel2DResults>(*Project.Model);
    Scene.Builder = std::make_unique<TVisualizationModel2D>(Scene.Display, Scene.Project, &Scene.Visibility, *Results);
    Scene.Builder->SetPlotWorld(&Scene.Camera);
    Scene.SetLegend(c.Low, c.High, kFootingIntervals);
    Scene.Display.SetUseSmoothing(true);
    RowStep = Project.Model->GenInfo().NrNodesPerElement == 15 ? 0.25 : 0.5;
  }

  // Where in y the drawn field takes "level".
  double YOf(double level) const {
    const TFootingCase& c = std::get<1>(GetParam());
    if (c.ContourType == model::ctSigyyE) return kFootingHeight - StressDepthOf(level);
    return SettlementYOf(level, RowStep);
  }

  bool OnNodeRow(double y) const {
    return std::abs(y / RowStep - std::round(y / RowStep)) * RowStep < kRecordTolerance;
  }

  // The faces of every element as the builder cuts them, with the node
  // values it reads, as text for a script: "x y value" per corner.
  std::string SubTriangles() {
    std::ostringstream out;
    out.precision(17);
    const model::TContourType contourType = std::get<1>(GetParam()).ContourType;
    for (const model::TSoilElem* soilElem : Results->SoilElements()) {
      const model::TShapeData& shape = soilElem->ShapeData();
      for (int f = 0; f < shape.NrFaces(); ++f)
        for (int k = 0; k < 3; ++k) {
          const model::TNode& node = *soilElem->Nodes().at(shape.GetFaceNode(f, k));
          out << node.Coord().X << ' ' << node.Coord().Y << ' '
              << Results->GetSoilNodeContourTypeData(contourType, *soilElem, node, 0, 0.0, Scene.Display.UseSmoothing())
              << '\n';
        }
    }
    return out.str();
  }

  TOpenedProjectCopy Project;
  TModel2DScene Scene;
  std::unique_ptr<results::TDataLoader> Loader;
  std::unique_ptr<TModel2DResults> Results;
  double RowStep = 0.5;
};

// The closed-form places hold where the drawn node values are exact: the
// settlement is a node quantity on both meshes, and the 6-node triangles
// extrapolate a linear stress exactly. The 15-node triangles take their
// node stresses from a table of nearby stress points, which reproduces a
// linear field only to about 0.03 kPa; there VTK is the reference. The
// Python checks (VTK, numpy) run on every case.
class Model2DClosedFormTest : public Model2DFixtureTest {};
class Model2DPythonCheckTest : public Model2DFixtureTest {};

double TriArea(const contour_fixture::TTri& tri) {
  return 0.5 * std::abs((tri.P[1].X - tri.P[0].X) * (tri.P[2].Y - tri.P[0].Y) -
                        (tri.P[2].X - tri.P[0].X) * (tri.P[1].Y - tri.P[0].Y));
}

TEST_P(Model2DClosedFormTest, BandsAreHorizontalAtTheClosedFormDepthsAndTileTheBlock) {
  Scene.Build(plot::ptShadings);
  const auto& intervals = Scene.Display.LegendData().ContourIntervalArray();
  ASSERT_EQ(intervals.size(), static_cast<size_t>(kFootingIntervals));
  std::vector<double> bandArea(intervals.size(), 0.0);
  double total = 0;
  const auto tris = ReadTris(*Scene.Builder->ContourShadingPlotRecTris());
  ASSERT_FALSE(tris.empty());
  for (const auto& tri : tris) {
    const double centreY = (tri.P[0].Y + tri.P[1].Y + tri.P[2].Y) / 3;
    // The band holding the centre: between the places of its boundaries.
    int band = -1;
    for (size_t i = 0; i < intervals.size(); ++i)
      if (centreY <= std::max(YOf(intervals[i].Low), YOf(intervals[i].High)) &&
          centreY >= std::min(YOf(intervals[i].Low), YOf(intervals[i].High)))
        band = static_cast<int>(i);
    ASSERT_GE(band, 0) << centreY;
    EXPECT_EQ(tri.Color, intervals[band].Color) << centreY;
    for (const TVrkPointRec& p : tri.P) {
      const bool onBoundary = std::abs(p.Y - YOf(intervals[band].Low)) < kRecordTolerance ||
                              std::abs(p.Y - YOf(intervals[band].High)) < kRecordTolerance;
      EXPECT_TRUE(OnNodeRow(p.Y) || onBoundary) << p.X << ", " << p.Y << " in band " << band;
    }
    bandArea[band] += TriArea(tri);
    total += TriArea(tri);
  }
  EXPECT_NEAR(total, kFootingWidth * kFootingHeight, 1e-3);
  for (size_t i = 0; i < intervals.size(); ++i)
    EXPECT_NEAR(bandArea[i], kFootingWidth * std::abs(YOf(intervals[i].Low) - YOf(intervals[i].High)), 1e-3)
        << "band " << i;
}

TEST_P(Model2DClosedFormTest, ContourLinesRunAcrossTheBlockAtTheirLevels) {
  Scene.Build(plot::ptContourLines);
  const auto& intervals = Scene.Display.LegendData().ContourIntervalArray();
  std::map<int, double> lengthAtLevel;
  const auto lines = ReadLines(*Scene.Builder->IsoPlotRecLinePieces());
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    // The lowest boundary (the range's end) lies on the block's edge.
    int level = -1;
    for (int i = 0; i < kFootingIntervals; ++i)
      if (std::abs(line.A.Y - YOf(intervals[i].Low)) < kRecordTolerance) level = i;
    ASSERT_GE(level, 0) << "a line at y = " << line.A.Y << " marks no level";
    EXPECT_NEAR(line.B.Y, line.A.Y, kRecordTolerance);
    lengthAtLevel[level] += std::abs(line.B.X - line.A.X);
  }
  for (int i = 1; i < kFootingIntervals; ++i) EXPECT_NEAR(lengthAtLevel[i], kFootingWidth, 1e-3) << "level " << i;
}

TEST_P(Model2DPythonCheckTest, BandAreasMatchVtkBandedContouring) {
  const bool haveVtk = std::system("/usr/bin/python3 -c 'import vtk' >/dev/null 2>&1") == 0;
  if (!VRK_AVAILABLE(haveVtk, "python3-vtk9 (Debian's /usr/bin/python3 with vtk)")) return;
  Scene.Build(plot::ptShadings);
  const auto& intervals = Scene.Display.LegendData().ContourIntervalArray();
  std::vector<double> bandArea(intervals.size(), 0.0);
  for (const auto& tri : ReadTris(*Scene.Builder->ContourShadingPlotRecTris())) {
    for (size_t i = 0; i < intervals.size(); ++i)
      if (tri.Color == intervals[i].Color) bandArea[i] += TriArea(tri);
  }

  const std::string path = ::testing::TempDir() + "vis2d_subtriangles_" + std::to_string(::getpid()) + ".txt";
  std::ofstream(path) << SubTriangles();
  std::ostringstream levels;
  levels.precision(17);
  for (const auto& interval : intervals) levels << interval.Low << ',';
  levels << intervals.back().High;
  const auto vtkAreas = test_support::RunNumpy(R"(
import vtk
corners = np.loadtxt(')" + path + R"(')
levels = [)" + levels.str() + R"(]
points = vtk.vtkPoints()
cells = vtk.vtkCellArray()
values = vtk.vtkDoubleArray()
for i, (x, y, v) in enumerate(corners):
    points.InsertNextPoint(x, y, 0)
    values.InsertNextValue(v)
for t in range(len(corners) // 3):
    cells.InsertNextCell(3)
    for k in range(3):
        cells.InsertCellPoint(3 * t + k)
mesh = vtk.vtkPolyData()
mesh.SetPoints(points)
mesh.SetPolys(cells)
mesh.GetPointData().SetScalars(values)
bands = vtk.vtkBandedPolyDataContourFilter()
bands.SetInputData(mesh)
# Guard levels far out catch node values a rounding past the range's ends,
# which the view leaves undrawn; band k then has the index k + 1.
for i, level in enumerate([-1e300] + levels + [1e300]):
    bands.SetValue(i, level)
bands.SetScalarModeToIndex()
triangles = vtk.vtkTriangleFilter()
triangles.SetInputConnection(bands.GetOutputPort())
triangles.Update()
out = triangles.GetOutput()
index = out.GetCellData().GetScalars()
areas = {}
for c in range(out.GetNumberOfCells()):
    ids = out.GetCell(c).GetPointIds()
    a, b, d = (np.array(out.GetPoint(ids.GetId(k))) for k in range(3))
    band = int(index.GetTuple1(c))
    areas[band] = areas.get(band, 0.0) + 0.5 * abs(np.cross(b - a, d - a)[2])
areas = [areas.get(i + 1, 0.0) for i in range(len(levels) - 1)]
print(' '.join(repr(a) for a in areas))
)");
  std::filesystem::remove(path);
  ASSERT_TRUE(vtkAreas.has_value());
  ASSERT_EQ(vtkAreas->size(), intervals.size());
  const double totalArea = kFootingWidth * kFootingHeight;
  for (size_t i = 0; i < intervals.size(); ++i)
    EXPECT_NEAR(bandArea[i], (*vtkAreas)[i], 1e-6 * totalArea) << "band " << i;
}

TEST_P(Model2DPythonCheckTest, LegendRangeIsTheFirstMinAndMaxOfTheDrawnNodeValues) {
  // Every element's nodes in element and node order, as the range search
  // meets them: node ID, element ID, value.
  const model::TContourType contourType = std::get<1>(GetParam()).ContourType;
  std::ostringstream table;
  table.precision(17);
  for (const model::TSoilElem* soilElem : Results->SoilElements())
    for (const model::TNode* node : soilElem->Nodes())
      table << node->ID() << ' ' << soilElem->GlobalID().AsOneBasedIndex() << ' '
            << Results->GetSoilNodeContourTypeData(contourType, *soilElem, *node, 0, 0.0, Scene.Display.UseSmoothing())
            << '\n';
  const std::string path = ::testing::TempDir() + "vis2d_range_" + std::to_string(::getpid()) + ".txt";
  std::ofstream(path) << table.str();
  // argmin and argmax answer the first of equal extremes.
  const auto expected = test_support::RunNumpy(R"(
t = np.loadtxt(')" + path + R"(')
lo, hi = np.argmin(t[:, 2]), np.argmax(t[:, 2])
print(repr(t[lo, 2]), repr(t[hi, 2]), int(t[lo, 0]), int(t[hi, 0]), int(t[lo, 1]), int(t[hi, 1]))
)");
  std::filesystem::remove(path);
  if (!expected) VRK_SKIP_UNLESS_CI() << "numpy is not available";
  ASSERT_EQ(expected->size(), 6u);
  Scene.Display.SetMinMaxLocked(false);
  Scene.Build(plot::ptShadings);
  EXPECT_EQ(Scene.Display.MinDisplayedValue(), (*expected)[0]);
  EXPECT_EQ(Scene.Display.MaxDisplayedValue(), (*expected)[1]);
  EXPECT_EQ(Scene.Display.MeshPointNumberMinValue(), (*expected)[2]);
  EXPECT_EQ(Scene.Display.MeshPointNumberMaxValue(), (*expected)[3]);
  EXPECT_EQ(Scene.Display.ElementNumberMinValue(), (*expected)[4]);
  EXPECT_EQ(Scene.Display.ElementNumberMaxValue(), (*expected)[5]);
}

// The same results keeping no node values: every corner is asked.
class TUnkeptResults : public TModel2DResults {
 public:
  using TModel2DResults::TModel2DResults;
  results::TNodeValueSource NodeValueSource(model::TContourType, bool) override { return {}; }
};

TEST_P(Model2DClosedFormTest, RebuildsAndAnotherStepDrawWhatTheModelAnswers) {
  const TFootingCase& c = std::get<1>(GetParam());
  TUnkeptResults unkeptResults(*Project.Model);
  TModel2DScene unkept(6, kFootingWidth, kFootingHeight, 0, 0, TDiagonal::Rising, c.ContourType);
  unkept.Builder =
      std::make_unique<TVisualizationModel2D>(unkept.Display, unkept.Project, &unkept.Visibility, unkeptResults);
  unkept.Builder->SetPlotWorld(&unkept.Camera);
  unkept.SetLegend(c.Low, c.High, kFootingIntervals);
  unkept.Display.SetUseSmoothing(true);
  // Every float and colour of the bands, in order.
  auto drawn = [](TModel2DScene& scene) {
    std::vector<double> values;
    for (const auto& tri : ReadTris(*scene.Builder->ContourShadingPlotRecTris())) {
      for (const TVrkPointRec& p : tri.P) values.insert(values.end(), {p.X, p.Y});
      values.push_back(tri.Color);
    }
    return values;
  };
  unkept.Build(plot::ptShadings);
  const std::vector<double> expected = drawn(unkept);
  ASSERT_FALSE(expected.empty());
  // The settlement's node values are kept by the first build.
  for (int build = 0; build < 2; ++build) {
    Scene.Build(plot::ptShadings);
    EXPECT_EQ(drawn(Scene), expected) << "build " << build;
  }
  // Another step: nothing kept for the first one is drawn.
  const TFootingCase& other = c.Step == kSettlement.Step ? kInitialStress : kSettlement;
  ASSERT_TRUE(Loader->Reload(other.Step, other.Phase)) << Loader->LoadProblems();
  unkept.Build(plot::ptShadings);
  Scene.Build(plot::ptShadings);
  EXPECT_EQ(drawn(Scene), drawn(unkept));
  if (c.ContourType == kSettlement.ContourType) {
    EXPECT_NE(drawn(Scene), expected);
  }
}

std::string FixtureCaseName(const ::testing::TestParamInfo<TFixtureParam>& info) {
  const std::string mesh = std::get<0>(info.param).Name == "footing2d" ? "SixNode" : "FifteenNodeText";
  return mesh + std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Footing, Model2DClosedFormTest,
                         ::testing::Values(TFixtureParam{results::data_loader_testing::kFooting2D, kInitialStress},
                                           TFixtureParam{results::data_loader_testing::kFooting2D, kSettlement},
                                           TFixtureParam{results::data_loader_testing::kFooting2DText, kSettlement}),
                         FixtureCaseName);

INSTANTIATE_TEST_SUITE_P(Footing, Model2DPythonCheckTest,
                         ::testing::Combine(::testing::Values(results::data_loader_testing::kFooting2D,
                                                              results::data_loader_testing::kFooting2DText),
                                            ::testing::Values(kInitialStress, kSettlement)),
                         FixtureCaseName);

}  // namespace
}  // namespace vrk::visualization::model2d_fixture_test
