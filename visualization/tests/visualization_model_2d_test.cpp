/*
 * Checks what a 2D visualization builder draws and reports, against counts, areas, lengths and
 * values worked out by hand. A test sets up a TModel2DScene with a small triangle mesh, fills in
 * its results, visibility, legend and flags, and then calls Build with a plot type or one builder
 * method directly. The outcome is read back from the plot records in Data, from the builder's own
 * records, or from the range and modes the builder writes into Display. Inputs have to be set
 * before the call that uses them, and a test that changes them builds again. Elements hold
 * separate node objects even where their corners coincide, so many expectations depend on node
 * identity and not on position.
 */
#include "visualization/visualization_model_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "model/structures/structure_lines_2d.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "runtime/number_format.h"
#include "visualization/tests/contour_fixture.h"
#include "visualization/tests/model_2d_fixture.h"

namespace vrk::visualization::model2d_test {
namespace {

using contour_fixture::ReadLines;
using contour_fixture::ReadTris;

// The model covers (0, 0) to (4, 2). Many expectations below are written as plain numbers that
// assume this size, such as the corners of element 2, the 9 x 5 grid points and the field maximum
// of 8, so changing it means reworking them.
constexpr double kWidth = 4;
constexpr double kHeight = 2;
// The records store single precision.
constexpr double kFloatTolerance = 2e-5;

// Runs from 0 at the origin to 8 at the far corner (4, 2). Being linear, it is reproduced exactly
// by the element shape functions, so band areas and contour lengths have closed forms to compare
// with.
double LinearField(const TVrkPointRec& p) { return p.X + 2 * p.Y; }

// Area of the W x H rectangle where x + 2y <= t: the integral over y of
// clamp(t - 2y, 0, W), which is linear between its kinks at t - 2y = W and
// t - 2y = 0, so the trapezoid rule over the kinks is exact.
double AreaBelow(double t) {
  // For t = 6 the kinks are 1 and 3, and only 1 lies inside the height. The widths at y = 0, 1, 2
  // are 4, 4, 2, which gives 4 + 3 = 7: the whole 8 less the corner triangle of area 1.
  std::vector<double> ys{0, kHeight};
  for (double kink : {(t - kWidth) / 2, t / 2})
    if (kink > 0 && kink < kHeight) ys.push_back(kink);
  // The kinks were appended after both end points; without sorting, some strips would get a
  // negative height and the sum would be wrong.
  std::sort(ys.begin(), ys.end());
  // The clamp handles levels that miss part of the rectangle: the width is 0 where the line has
  // passed the left side and the full 4 where it lies beyond the right side.
  auto width = [t](double y) { return std::clamp(t - 2 * y, 0.0, kWidth); };
  double area = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) area += 0.5 * (width(ys[i]) + width(ys[i + 1])) * (ys[i + 1] - ys[i]);
  return area;
}

// Length of the line x + 2y = t inside the rectangle.
double LevelLineLength(double t) {
  // x = t - 2y for y with 0 <= x <= W.
  const double yLow = std::max(0.0, (t - kWidth) / 2), yHigh = std::min(kHeight, t / 2);
  // Along the line x changes by -2 for each unit of y, so a unit of y is sqrt(5) long. For t = 2,
  // y runs from 0 to 1 and the piece from (2, 0) to (0, 1) has length sqrt(5). A level that misses
  // the rectangle gives 0.
  return yHigh > yLow ? (yHigh - yLow) * std::sqrt(5.0) : 0.0;
}

// Takes half the absolute cross product of two sides, so the corner order of the drawn triangle
// does not matter.
double TriArea(const contour_fixture::TTri& tri) {
  return 0.5 * std::abs((tri.P[1].X - tri.P[0].X) * (tri.P[2].Y - tri.P[0].Y) -
                        (tri.P[2].X - tri.P[0].X) * (tri.P[1].Y - tri.P[0].Y));
}

using TMeshCase = std::tuple<int, TDiagonal>;

// Runs its tests for each pair of node count and diagonal direction, so the same expected areas
// and lengths must come out whatever the element order and the way the cells are split.
class TLinearFieldTest : public ::testing::TestWithParam<TMeshCase> {
 protected:
  // Four by two cells over the 4 x 2 model give unit squares of two triangles each, 16 elements in
  // all. Nodes then lie at multiples of 1/2 for six-node elements and of 1/4 for fifteen-node
  // ones.
  TLinearFieldTest() : Scene(std::get<0>(GetParam()), kWidth, kHeight, 4, 2, std::get<1>(GetParam()), model::ctUtot) {
    // Node values are multiples of 1/4, while the inner boundaries are 8k/7, so a band boundary
    // cuts through sub-triangles and does not pass through their corners.
    Scene.Results.Field = LinearField;
    // Seven intervals over [0, 8]: no boundary falls on a node's value.
    Scene.SetLegend(0, 8, 7);
  }
  TModel2DScene Scene;
};

// Sorts the drawn triangles into bands by their centre value and compares each band's summed area
// with the exact one. Gaps, overlaps, wrong colours and bad clipping all show up as a failure.
TEST_P(TLinearFieldTest, ShadingBandsTileTheSoilWithTheClippedAreas) {
  Scene.Build(plot::ptShadings);
  const auto& intervals = Scene.Display.LegendData().ContourIntervalArray();
  ASSERT_EQ(intervals.size(), 7u);
  std::vector<double> bandArea(intervals.size(), 0.0);
  double total = 0;
  for (const auto& tri : ReadTris(*Scene.Builder->ContourShadingPlotRecTris())) {
    // For a linear field the value at the centroid is the mean of the corner values, so a triangle
    // clipped to one band has its centre inside that band, away from the shared boundaries where
    // two intervals would match.
    const double centre = LinearField((1.0 / 3.0) * (tri.P[0] + tri.P[1] + tri.P[2]));
    const auto band = std::find_if(intervals.begin(), intervals.end(),
                                   [centre](const auto& i) { return centre >= i.Low && centre <= i.High; });
    ASSERT_NE(band, intervals.end()) << centre;
    EXPECT_EQ(tri.Color, band->Color);
    // Every corner is a node or lies on a boundary of its band.
    for (const TVrkPointRec& p : tri.P) {
      const double f = LinearField(p);
      // Multiplying by 4 turns quarter positions into whole numbers, which covers the nodes of
      // both element types. A corner that is neither there nor on a boundary level means the
      // clipping cut at the wrong place.
      const bool onNodeGrid =
          std::abs(p.X * 4 - std::round(p.X * 4)) < 1e-5 && std::abs(p.Y * 4 - std::round(p.Y * 4)) < 1e-5;
      const bool onBoundary = std::abs(f - band->Low) < kFloatTolerance || std::abs(f - band->High) < kFloatTolerance;
      EXPECT_TRUE(onNodeGrid || onBoundary) << p.X << ", " << p.Y;
    }
    // The iterator's distance from the start is the band index, so bandArea runs parallel to the
    // intervals.
    bandArea[band - intervals.begin()] += TriArea(tri);
    total += TriArea(tri);
  }
  // The pieces must add up to the 8 of the rectangle; a hole would lower the sum and a doubled
  // triangle would raise it, even if the individual colours were right.
  EXPECT_NEAR(total, kWidth * kHeight, 1e-5);
  // A band's exact area is the part below its upper level less the part below its lower one. Band
  // 0 reaches up to 8/7, a triangle with legs 8/7 and 4/7, so its area is about 0.327.
  for (size_t i = 0; i < intervals.size(); ++i)
    EXPECT_NEAR(bandArea[i], AreaBelow(intervals[i].High) - AreaBelow(intervals[i].Low), 1e-5) << "band " << i;
  // No result faces in the material record without the "Materials" flag.
  EXPECT_EQ(Scene.Builder->SoilPlotRecTris()->Count(), 0);
}

// Checks that both ends of each piece lie on the same level, then adds up the pieces per level.
// Only the sum is compared because the line is cut into pieces by the sub-triangles it crosses.
TEST_P(TLinearFieldTest, ContourLinesLieOnTheirLevelsWithTheirFullLength) {
  // The min/max scan line checked at the end is only switched on when the legend is shown.
  Scene.Display.FlagManager()->AddViewFlag(reports::vfLegend);
  Scene.Build(plot::ptContourLines);
  const auto& intervals = Scene.Display.LegendData().ContourIntervalArray();
  std::map<int, double> lengthAtLevel;
  const auto lines = ReadLines(*Scene.Builder->IsoPlotRecLinePieces());
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    const double f = LinearField(line.A);
    EXPECT_NEAR(LinearField(line.B), f, kFloatTolerance);
    // Turns the field value back into its level number: boundaries are 8/7 apart, so f = 16/7
    // gives 2. Rounding absorbs the single-precision error of the stored coordinates.
    const int level = static_cast<int>(std::lround(f * 7 / 8));
    EXPECT_NEAR(f, intervals[level].Low, kFloatTolerance);
    lengthAtLevel[level] += TVrkPointRec::Distance(line.A, line.B);
  }
  // Level 0 is left out because it only touches the origin and has no length. A level with no
  // pieces reads as 0 from the map and fails. Level 3, at 24/7, spans y from 0 to 12/7 and is
  // about 3.833 long.
  for (int level = 1; level < 7; ++level)
    EXPECT_NEAR(lengthAtLevel[level], LevelLineLength(intervals[level].Low), 1e-4) << "level " << level;
  // The range is searched before drawing, and the min/max scan line joins
  // the nodes of the extremes (the origin at f = 0 and the far corner).
  EXPECT_EQ(Scene.Display.MinDisplayedValue(), 0);
  EXPECT_EQ(Scene.Display.MaxDisplayedValue(), 8);
  EXPECT_EQ(Scene.Display.ScanLineType(), TScanLineType::sltMinMax);
}

// Two node counts times two diagonals give four runs of each test above.
INSTANTIATE_TEST_SUITE_P(Meshes, TLinearFieldTest,
                         ::testing::Combine(::testing::Values(6, 15),
                                            ::testing::Values(TDiagonal::Rising, TDiagonal::Falling)));

// Builds the same scene without and with the geometry flags. Without them the soil records stay
// empty, and with them each record holds an exact count per element, for both element types.
TEST(VisualizationModel2DBuild, GeometryFlagsChooseTheSoilRecords) {
  // faces, inside faces and outline nodes per element.
  for (const auto& [nodes, faces, inside, outline] : {std::tuple{6, 4, 1, 6}, std::tuple{15, 16, 6, 12}}) {
    TModel2DScene scene(nodes, kWidth, kHeight, 2, 1, TDiagonal::Rising, model::ctUtot);
    scene.Build(plot::ptNone);
    EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 0);
    EXPECT_EQ(scene.Builder->SoilContourRecLines()->Count(), 0);
    EXPECT_EQ(scene.Builder->SoilDefContourRecLines()->Count(), 0);
    // Still one side per element for its faces and one for its label.
    EXPECT_EQ(scene.Builder->DummyElementSideCount(), 8);

    scene.Display.FlagManager()->SetGeometryFlags({1, 2, 3, 26});
    scene.Build(plot::ptNone);
    // The 2 x 1 cells make four elements, so six-node elements give 16 faces and fifteen-node ones
    // 64. The outline count follows the nodes along the element's sides, 6 or 12, since each of
    // them starts one piece.
    EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 4 * faces) << nodes;
    EXPECT_EQ(scene.Builder->SoilContourRecLines()->Count(), 4 * outline) << nodes;
    // Three lines per inside face cover the inner edges without repeats: when a triangle is split
    // evenly, each inner edge belongs to exactly one of the inverted sub-triangles. That gives 3
    // edges for six nodes and 18 for fifteen.
    EXPECT_EQ(scene.Builder->SoilDefContourRecLines()->Count(), 4 * 3 * inside) << nodes;
    double area = 0;
    for (const auto& tri : ReadTris(*scene.Builder->SoilPlotRecTris())) area += TriArea(tri);
    // The right number of faces could still overlap or leave holes, so their total area is
    // compared with the rectangle as well.
    EXPECT_NEAR(area, kWidth * kHeight, 1e-6);
    // The material labels follow the "Materials" flag; a label per element.
    EXPECT_EQ(base_test::RecordsOf<plot::TPlotRecTriText>(*scene.Data, plot::layerMain).size(), 4u);
    // The soil faces face the viewer of a 2D view.
    EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Normal().Z, -1);
  }
}

// One of the four elements is inactive and another is hidden by the view. Either state alone must
// keep an element out, which leaves two elements of four faces each.
TEST(VisualizationModel2DBuild, HiddenAndInactiveElementsAreSkipped) {
  TModel2DScene scene(6, kWidth, kHeight, 2, 1, TDiagonal::Rising, model::ctUtot);
  scene.Display.FlagManager()->SetGeometryFlags({3});
  scene.Owned[0]->SetIsActive(false);
  scene.Visibility.Hidden.insert(scene.Owned[1].get());
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 2 * 4);
  for (int t = 0; t < scene.Builder->SoilPlotRecTris()->Count(); ++t) {
    const model::T3DElemSide* side = scene.Builder->SoilPlotRecTris()->GetElementSide(t);
    ASSERT_NE(side, nullptr);
    // FElem holds a one-based element number, so the global ID is converted before comparing. This
    // proves that the right two elements were left out, which the face count cannot show.
    EXPECT_NE(side->FElem, scene.Owned[0]->GlobalID().AsOneBasedIndex());
    EXPECT_NE(side->FElem, scene.Owned[1]->GlobalID().AsOneBasedIndex());
  }
}

TEST(VisualizationModel2DBuild, GradientWithoutValidRangeAndResultFilteredElementsShowMaterial) {
  TModel2DScene scene(6, kWidth, kHeight, 2, 1, TDiagonal::Rising, model::ctUtot);
  // No valid range at all: every element in its material colour, flag 3
  // or not.
  scene.Results.Field = [](const TVrkPointRec&) { return NAN; };
  // The lower end lies above the upper one, so together with the all-NaN field neither the given
  // legend nor the results offer a usable range.
  scene.SetLegend(2, 1, 4);
  scene.Build(plot::ptGradient);
  ASSERT_FALSE(scene.Display.LegendData().HasValidRange(true));
  EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 4 * 4);
  EXPECT_EQ(scene.Builder->ContourShadingPlotRecTris()->Count(), 0);

  scene.Results.Field = LinearField;
  scene.SetLegend(0, 8, 4);
  scene.Results.ResultFiltered.insert(scene.Owned[2].get());
  scene.Build(plot::ptGradientWithLines);
  // Only the filtered element 2 falls back to its material colour, with its four faces; the other
  // three elements go to the shading record.
  EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 4);
  EXPECT_GT(scene.Builder->ContourShadingPlotRecTris()->Count(), 0);
  // A contour-line plot draws nothing of a result-filtered element without
  // flag 3.
  scene.Build(plot::ptColorContourLines);
  EXPECT_EQ(scene.Builder->SoilPlotRecTris()->Count(), 0);
  // Element 2 is the triangle (2, 0), (4, 0), (4, 2): no line inside it.
  const auto lines = ReadLines(*scene.Builder->IsoPlotRecLinePieces());
  EXPECT_FALSE(lines.empty());
  for (const auto& line : lines) {
    // The midpoint is tested, not the ends, because lines of neighbouring elements may end on the
    // sides of element 2. The margin of 1e-6 also leaves out pieces running along a side. A
    // midpoint such as (3.5, 0.5) would count as inside.
    const TVrkPointRec mid = 0.5 * (line.A + line.B);
    EXPECT_FALSE(mid.Y > 1e-6 && mid.Y < mid.X - 2 - 1e-6 && mid.X < 4 - 1e-6) << mid.X << ", " << mid.Y;
  }
}

// Fixes the order of records within a layer, first for the main layer by index and then for the
// geometry layer by kind. A change in the order of the builder's drawing steps shows up here.
TEST(VisualizationModel2DBuild, RecordOrderEndsWithTheAxes) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  scene.Display.FlagManager()->AddViewFlag(reports::vfAxes);
  scene.Build(plot::ptNone);
  const auto& main = scene.Data->GetPlotElementList(plot::layerMain);
  // An assertion and not an expectation, since the indexes up to 4 used below would otherwise run
  // past the end.
  ASSERT_GE(main.size(), 5u);
  // Compares pointers: the builder's accessors give the very records stored in the plot data, so
  // replacing the plot data would leave them dangling until the next build.
  EXPECT_EQ(main[0].get(), scene.Builder->SoilPlotRecTris());
  EXPECT_EQ(main[1].get(), scene.Builder->ContourShadingPlotRecTris());
  EXPECT_EQ(main[4].get(), scene.Builder->IsoPlotRecLinePieces());
  EXPECT_NE(scene.Data->PlotRecNodeCollection(), nullptr);
  EXPECT_NE(dynamic_cast<plot::TPlotRecNodeCollectionPointSprite*>(scene.Data->PlotRecNodeCollection()), nullptr);

  // In the geometry layer: cluster outlines, then the water level, then
  // the boundary chains, and the two axes with their letters last.
  scene.Results.GeometryLines.Clusters = {{true, {1, 2, 3, 1}}};
  scene.Results.GeometryLines.PhreaticLine = {{0, 1, 0}, {4, 1, 0}};
  // Nodes 1, 4 and 2 lie at x = 0, 2 and 4 on the bottom side, so the boundary becomes two pipes
  // of length 2. The water level is one pipe of length 4, and that is how the loop below tells
  // them apart.
  scene.Results.GeometryLines.HeadNodes = {1, 4, 2};
  scene.Display.FlagManager()->SetGeometryFlags({4, 15, 67});
  scene.Build(plot::ptNone);
  // The shared batched records of the base, first in the layer, are left
  // out of the list.
  std::vector<std::string> kinds;
  for (const auto& rec : scene.Data->GetPlotElementList(plot::layerGeo)) {
    if (dynamic_cast<const plot::TPlotRecLine*>(rec.get()) != nullptr)
      kinds.push_back("line");
    else if (const auto* pipe = dynamic_cast<const plot::TPlotRecPipe*>(rec.get()))
      // The level spans the bottom side, the boundary pipes its halves.
      kinds.push_back(pipe->EndPoint().X - pipe->StartPoint().X == 4 ? "level" : "boundary");
    else if (dynamic_cast<const plot::TPlotRecArrow*>(rec.get()) != nullptr)
      kinds.push_back("axis");
    else if (dynamic_cast<const plot::TPlotRecText*>(rec.get()) != nullptr)
      kinds.push_back("letter");
  }
  // The closed cluster 1-2-3-1 gives three lines, followed by one level, two boundary halves and
  // an arrow with its letter for each axis.
  EXPECT_EQ(kinds, (std::vector<std::string>{"line", "line", "line", "level", "boundary", "boundary", "axis", "letter",
                                             "axis", "letter"}));
}

// ---- mesh quality ----

TEST(VisualizationModel2DQuality, QualityReportFillsElementsAndCirclesTheWorstBelowTheBound) {
  // Two runs, one just under the bound and one exactly on it: a quality of 0.15 gets a circle and
  // 0.2 does not, so the comparison has to stay strict.
  for (double worst : {0.15, 0.2}) {
    TModel2DScene scene(6, kWidth, kHeight, 2, 1, TDiagonal::Rising, model::ctQualityMesh);
    scene.Display.LegendData().SetColorMode(0);
    // The four elements get 0.5, 0.6, the worst value and 0.8, so element 2 is the minimum in both
    // runs.
    for (size_t i = 0; i < scene.Owned.size(); ++i)
      scene.Results.ElementValues[scene.Owned[i].get()] = i == 2 ? worst : 0.5 + 0.1 * i;
    scene.Build(plot::ptShadings);
    // The scene asked for shadings and colour mode 0. For a mesh quality report the build changes
    // both in the display settings, so callers see different values afterwards.
    EXPECT_EQ(scene.Display.PlotType(), plot::ptSoilFill);
    EXPECT_EQ(scene.Display.LegendData().ColorMode(), 2);
    EXPECT_EQ(scene.Display.MinDisplayedValue(), worst);
    EXPECT_EQ(scene.Display.ElementNumberMinValue(), scene.Owned[2]->GlobalID().AsOneBasedIndex());
    // The minimum belongs to a whole element, so there is no node to name and the number is 0,
    // while the element number is filled in.
    EXPECT_EQ(scene.Display.MeshPointNumberMinValue(), 0);
    const auto circles = base_test::RecordsOf<plot::TPlotRecDisk>(*scene.Data, plot::layerMain);
    if (worst < 0.2) {
      ASSERT_EQ(circles.size(), 1u);
      // Element 2 is the cell (2..4, 0..2) below its rising diagonal.
      const TVrkPointRec centre{(2 + 4 + 4) / 3.0, (0 + 0 + 2) / 3.0, 0};
      EXPECT_NEAR(circles[0]->CenterPoint().X, centre.X, 1e-12);
      EXPECT_NEAR(circles[0]->CenterPoint().Y, centre.Y, 1e-12);
      // The corners (2, 0) and (4, 2) are both about 1.491 from the centre and (4, 0) about 0.943,
      // so the circle encloses the whole element.
      EXPECT_NEAR(circles[0]->Radius(), TVrkPointRec::Distance(centre, {2, 0, 0}), 1e-12);
    } else {
      EXPECT_TRUE(circles.empty());
    }
  }
}

// ---- legend range and value lists ----

TEST(VisualizationModel2DRange, NodeExtremesAndTheirIdsFollowTheFirstMet) {
  // Four fifteen-node elements, of which the last is hidden. Values set by node ID take the place
  // of the field, which itself stays within -1 and 1, so the planted 100 or the infinity would win
  // at once if it were counted.
  TModel2DScene scene(15, kWidth, kHeight, 2, 1, TDiagonal::Falling, model::ctUtot);
  scene.Results.Field = [](const TVrkPointRec& p) { return std::sin(p.X) * std::cos(3 * p.Y); };
  // A hidden element's value and a broken value take no part.
  scene.Visibility.Hidden.insert(scene.Owned[3].get());
  scene.Results.NodeValues[scene.Owned[3]->Nodes()[0]->ID()] = 100;
  scene.Results.NodeValues[scene.Owned[0]->Nodes()[4]->ID()] = NAN;
  scene.Results.NodeValues[scene.Owned[1]->Nodes()[7]->ID()] = -std::numeric_limits<double>::infinity();
  scene.Build(plot::ptShadings);

  // Brute force over the same qualifying values: strict comparisons keep
  // the first of equal extremes.
  double low = 1e100, high = -1e100;
  // The element numbers are one-based, so 0 can stand for no element, and -1 stands for no node.
  std::int32_t lowNode = -1, highNode = -1, lowElem = 0, highElem = 0;
  for (int e = 0; e < 3; ++e)
    for (const model::TNode* node : scene.Owned[e]->Nodes()) {
      auto special = scene.Results.NodeValues.find(node->ID());
      const double v = special != scene.Results.NodeValues.end() ? special->second : scene.Results.Field(node->Coord());
      // Without this check the negative infinity would become the minimum. NaN would drop out
      // anyway, as its comparisons are false.
      if (!std::isfinite(v)) continue;
      if (v > high) std::tie(high, highNode, highElem) = std::tuple(v, node->ID(), e + 1);
      if (v < low) std::tie(low, lowNode, lowElem) = std::tuple(v, node->ID(), e + 1);
    }
  EXPECT_EQ(scene.Display.MinDisplayedValue(), low);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), high);
  EXPECT_EQ(scene.Display.MeshPointNumberMinValue(), lowNode);
  EXPECT_EQ(scene.Display.MeshPointNumberMaxValue(), highNode);
  EXPECT_EQ(scene.Display.ElementNumberMinValue(), lowElem);
  EXPECT_EQ(scene.Display.ElementNumberMaxValue(), highElem);
}

// Two cases with nothing to range over: a report with geometry flag 40 enabled, which has no
// minimum and maximum and yields no values, and a model without elements.
TEST(VisualizationModel2DRange, PlasticPointReportAndEmptyModel) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  scene.Results.Field = LinearField;
  scene.Report.SetEnabledGeometryFlags({40});
  scene.Display.SetDisplayType(&scene.Report);
  scene.Build(plot::ptShadings);
  EXPECT_FALSE(scene.Display.HasMinMax());
  std::vector<double> values;
  scene.Builder->GetValues(values);
  EXPECT_TRUE(values.empty());

  TModel2DScene empty(6, kWidth, kHeight, 0, 0, TDiagonal::Rising, model::ctUtot);
  // Fills the display with recognisable values first, so the checks below prove that the build
  // resets them and does not just leave defaults in place.
  empty.Display.SetMinMaxValues(1, 2, 3, 4, 5, 6, TMeshPointType::mptNode, TMeshPointType::mptNode);
  empty.Build(plot::ptShadings);
  // With no value met, the search limits stay inverted, minimum above maximum, which marks the
  // range as empty. The node number goes back to -1 and the element number to 0.
  EXPECT_EQ(empty.Display.MinDisplayedValue(), 1e100);
  EXPECT_EQ(empty.Display.MaxDisplayedValue(), -1e100);
  EXPECT_EQ(empty.Display.MeshPointNumberMinValue(), -1);
  EXPECT_EQ(empty.Display.ElementNumberMaxValue(), 0);
}

// A broken value is skipped by itself: the remaining points of the same element still count. Of 10
// to 60, points 2 and 4 drop out, and 30, 50 and 60 are kept.
TEST(VisualizationModel2DRange, StressPointValuesSkipBrokenValuesAndGoOn) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctSigxxE);
  // Stress points 1..3 belong to element 1, 4..6 to element 2.
  for (std::int32_t id = 1; id <= 6; ++id) scene.Results.StressPointValues[id] = 10.0 * id;
  scene.Results.StressPointValues[2] = NAN;
  scene.Results.StressPointValues[4] = std::numeric_limits<double>::infinity();
  // Starts with one entry to show that GetValues appends to the caller's vector and does not clear
  // it.
  std::vector<double> values{-1};
  scene.Builder->GetValues(values);
  EXPECT_EQ(values, (std::vector<double>{-1, 10, 30, 50, 60}));

  scene.Display.SetPlotType(plot::ptStressPointColoring);
  // Called directly, without a build. The plot type is set beforehand because CalcMinMax takes its
  // values from the display's current settings.
  scene.Builder->CalcMinMax();
  EXPECT_EQ(scene.Display.MinDisplayedValue(), 10);
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 60);
  // For stress-point results the mesh point number holds a stress point ID: the maximum of 60 sits
  // at point 6, which belongs to element 2.
  EXPECT_EQ(scene.Display.MeshPointNumberMaxValue(), 6);
  EXPECT_EQ(scene.Display.ElementNumberMaxValue(), 2);
}

// Unlike single values, the components of one point are dropped together from the first broken one
// on. Point 5 then gives the extremes 5 and -5; skipping only the NaN would give 100 and -100.
TEST(VisualizationModel2DRange, PrincipalComponentsStopAtTheFirstBrokenOne) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctPrincipalEffectiveStress);
  for (std::int32_t id = 1; id <= 6; ++id) scene.Results.StressPointVectors[id] = {1.0 * id, -1.0 * id, 0};
  // The 100 after the broken first component is never looked at.
  scene.Results.StressPointVectors[6] = {NAN, 100, -100};
  scene.Display.SetPlotType(plot::ptShadings);
  scene.Builder->CalcMinMax();
  EXPECT_EQ(scene.Display.MaxDisplayedValue(), 5);
  EXPECT_EQ(scene.Display.MinDisplayedValue(), -5);
}

}  // namespace
}  // namespace vrk::visualization::model2d_test

namespace vrk::visualization::model2d_test {
namespace {

// ---- nodes and stress points ----

TEST(VisualizationModel2DPoints, NodesOfInactiveElementsOnlyAreLeftOut) {
  // A node is drawn if an active element uses it or if no element does. The shared node stays
  // through element 1 although element 0 is inactive, while the five other nodes of element 0 go.
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  // Element 1 takes over node 0 of element 0 (both meet at the origin);
  // its own first node then belongs to no element.
  std::vector<model::TNode*> nodes(scene.Owned[1]->Nodes().begin(), scene.Owned[1]->Nodes().end());
  const model::TNode* orphan = nodes[0];
  nodes[0] = scene.Owned[0]->Nodes()[0];
  scene.Owned[1]->SetNodes(nodes);
  scene.Owned[0]->SetIsActive(false);
  scene.Build(plot::ptNone);
  const plot::TPlotRecNodeCollection& drawn = *scene.Data->PlotRecNodeCollection();
  std::set<std::int32_t> ids;
  for (int i = 0; i < drawn.Count(); ++i) ids.insert(drawn.GetSymbolNode(i).ID());
  std::set<std::int32_t> expected{orphan->ID()};
  for (const model::TNode* node : scene.Owned[1]->Nodes()) expected.insert(node->ID());
  EXPECT_EQ(ids, expected);
  // The set above would hide a node drawn twice, so the number is checked too: six nodes of
  // element 1 plus the orphan.
  EXPECT_EQ(drawn.Count(), 7);
  // A node the view hides is not drawn.
  scene.Visibility.Hidden.insert(orphan);
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Data->PlotRecNodeCollection()->Count(), 6);
}

// The first element to reach a node decides about its label. Element 0 is filtered and comes
// first, so the shared node stays unlabelled even though element 1 has a result for it.
TEST(VisualizationModel2DPoints, NodeLabelsOncePerNodeAndNoneForFilteredResults) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  std::vector<model::TNode*> nodes(scene.Owned[1]->Nodes().begin(), scene.Owned[1]->Nodes().end());
  nodes[0] = scene.Owned[0]->Nodes()[0];
  scene.Owned[1]->SetNodes(nodes);
  scene.Results.Field = LinearField;
  scene.Results.ResultFiltered.insert(scene.Owned[0].get());
  scene.Build(plot::ptNodeLabels);
  const plot::TPlotRecNodeCollection& drawn = *scene.Data->PlotRecNodeCollection();
  // 6 + 5 labelled symbols, no plain ones; the shared node keeps the
  // unlabelled symbol of the filtered first element.
  ASSERT_EQ(drawn.Count(), 11);
  int labelled = 0;
  for (int i = 0; i < drawn.Count(); ++i) {
    const plot::TPlotRecSymbolNode& symbol = drawn.GetSymbolNode(i);
    // A symbol without text is one of the six from the filtered element; only labelled ones are
    // compared with the formatted field value.
    if (!symbol.Text()) continue;
    ++labelled;
    const model::TNode* node = scene.Project.Model_.NodeList.GetNodeByID(symbol.ID());
    EXPECT_EQ(symbol.Script(), runtime::FormatEngineeringNumber(LinearField(node->Coord()), 4));
  }
  // Element 1's six nodes less the shared one. Its replaced first node belongs to no element and
  // gets no symbol in this plot, which is why 11 and not 12 are drawn.
  EXPECT_EQ(labelled, 5);
}

TEST(VisualizationModel2DPoints, StressPointColouringTakesLegendColoursAndNoPlainSymbols) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctSigxxE);
  scene.SetLegend(0, 100, 5);
  // The values run from 15 to 90, inside the legend of 0 to 100 with its five bands of 20.
  for (std::int32_t id = 1; id <= 6; ++id) scene.Results.StressPointValues[id] = 15.0 * id;
  scene.Build(plot::ptStressPointColoring);
  const plot::TPlotRecStressPointCollection& drawn = *scene.Data->PlotRecStressPointCollection();
  // Exactly six symbols: if the plain ones were added as well, they would double the count and
  // cover the colours.
  ASSERT_EQ(drawn.Count(), 6);
  const plot::TColorValue plain = scene.Project.Colors.GetColor(58);
  for (int i = 0; i < drawn.Count(); ++i) {
    const double value = 15.0 * drawn.GetStressPoint(i).ID();
    EXPECT_EQ(drawn.GetStressPoint(i).Color(),
              value <= 100 ? scene.Display.LegendData().GetValueColor(value, 0) : plain)
        << value;
  }
  // Other plot types add the plain symbols after the soil.
  scene.Build(plot::ptNone);
  EXPECT_EQ(scene.Data->PlotRecStressPointCollection()->Count(), 6);
  EXPECT_EQ(scene.Data->PlotRecStressPointCollection()->GetStressPoint(0).Color(), plain);
}

// ---- arrows and the result grid ----

TEST(VisualizationModel2DGrid, StressPointArrowsBelowAHundredthOfTheMaximumAreDropped) {
  // The x components are 0.5, 1, 0.001, 2, 2.5 and 3. With a maximum of 3 the limit is 0.03, so
  // only the third point is dropped and five arrows remain.
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctQx);
  for (std::int32_t id = 1; id <= 6; ++id) scene.Results.StressPointVectors[id] = {0.5 * id, 0, 0};
  scene.Results.StressPointVectors[3] = {0.001, 0, 0};
  // The legend maximum comes from the stress-point values: 3.
  for (std::int32_t id = 1; id <= 6; ++id) scene.Results.StressPointValues[id] = id == 2 ? 3 : 0;
  // The 2D axes would add arrows of their own.
  scene.Display.FlagManager()->RemoveViewFlag(reports::vfAxes);
  scene.Build(plot::ptStressPointArrows);
  ASSERT_EQ(scene.Display.MaxDisplayedValue(), 3);
  const auto arrows = base_test::RecordsOf<plot::TPlotRecArrow>(*scene.Data, plot::layerGeo);
  ASSERT_EQ(arrows.size(), 5u);
  // The vectors have only an x component, so an arrow must start and end at the same height.
  for (const auto* arrow : arrows) EXPECT_NEAR(arrow->EndPoint().Y, arrow->StartPoint().Y, 1e-12);
  // Arrows follow the view's filter states, not the visibility.
  scene.Visibility.Filtered.insert(scene.Owned[0]->GetStressPoint(0));
  scene.Visibility.Hidden.insert(scene.Owned[0]->GetStressPoint(1));
  scene.Build(plot::ptStressPointArrows);
  // The filtered point loses its arrow and the hidden one keeps it, hence 4 instead of 3. The
  // second build also starts with empty layers, or the earlier five would be counted again.
  EXPECT_EQ(base_test::RecordsOf<plot::TPlotRecArrow>(*scene.Data, plot::layerGeo).size(), 4u);
}

// Uses grid points away from the nodes, so the colour depends on finding the element and
// interpolating in it. Both element types have to reproduce the linear field.
TEST(VisualizationModel2DGrid, GradientBoxesCarryTheInterpolatedLinearField) {
  for (int nodes : {6, 15}) {
    TModel2DScene scene(nodes, kWidth, kHeight, 2, 1, TDiagonal::Falling, model::ctUtot);
    scene.Results.Field = LinearField;
    scene.SetLegend(0, 8, 8);
    // A step of 0.5 over 4 x 2 gives 9 columns and 5 rows. The field is then a multiple of 0.5 and
    // the bands are 1 wide, so colours are also compared for values lying exactly on a band
    // boundary.
    scene.Display.SetResultGridStep({0.5, 0.5, 0});
    scene.Build(plot::ptGridGradientBoxes);
    const auto tris = ReadTris(*scene.Data);
    // 9 x 5 grid points, all on the soil, two triangles each.
    ASSERT_EQ(tris.size(), 2u * 45) << nodes;
    // Triangles come in pairs, one pair for each box, and only the first of a pair is examined.
    for (size_t q = 0; q < tris.size(); q += 2) {
      // The quad's corners P + (-a, -b), (-a, b), (a, b): its centre is
      // the middle of the first triangle's long side.
      const TVrkPointRec centre = 0.5 * (tris[q].P[0] + tris[q].P[2]);
      const double f = LinearField(centre);
      // P[0] and P[2] are opposite corners, so their distance in x is 2a, which makes a 0.15 for
      // the step of 0.5. Neighbouring boxes therefore do not touch.
      EXPECT_NEAR(std::abs(tris[q].P[2].X - tris[q].P[0].X), 0.3, 1e-9);
      EXPECT_EQ(tris[q].Color, scene.Display.LegendData().GetValueColor(f, 0)) << centre.X << ", " << centre.Y;
    }
  }
}

// The chosen step is written back to the display settings. A step that would produce far too many
// points is refused with an exception before any work is done on the grid.
TEST(VisualizationModel2DGrid, ZeroStepTakesAHundredthOfTheModelAndTinyStepsAreRefused) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  scene.Results.Field = LinearField;
  scene.SetLegend(0, 8, 8);
  scene.Build(plot::ptGridGradientGlyphs);
  // Both directions take the hundredth of the width, 0.04, and not one hundredth of their own
  // extent. That gives 4 / 0.04 + 1 = 101 columns and 2 / 0.04 + 1 = 51 rows, with one element
  // search for each point.
  EXPECT_EQ(scene.Display.ResultGridStep().X, kWidth / 100);
  EXPECT_EQ(scene.Display.ResultGridStep().Y, kWidth / 100);
  EXPECT_EQ(scene.Results.ElementSearches, 101 * 51);

  // Reset so that the last check counts only the searches of the refused build.
  scene.Results.ElementSearches = 0;
  scene.Display.SetResultGridStep({1e-4, 1e-4, 0});
  try {
    scene.Build(plot::ptGridGradientBoxes);
    FAIL() << "a grid of 8e8 points was walked";
  } catch (const runtime::ERangeError& error) {
    // The message has to name the step in this exact form, so rewording it or changing how its
    // numbers are printed breaks the test.
    EXPECT_NE(std::string(error.what()).find("step (0.0001, 0.0001)"), std::string::npos) << error.what();
  }
  // Still zero, so the size was checked before the first point was looked up.
  EXPECT_EQ(scene.Results.ElementSearches, 0);
}

}  // namespace
}  // namespace vrk::visualization::model2d_test

namespace vrk::visualization::model2d_test {
namespace {

// The build turns the min/max scan line on by itself only if the legend is shown, the plot is one
// of contour lines or iso areas, and the user has not chosen a type. The first, third and last
// case each break one of these conditions.
TEST(VisualizationModel2DBuild, MinMaxScanLineNeedsTheLegendPanelAndKeepsTheUsersType) {
  struct TCase {
    bool Legend;
    TScanLineType Chosen;
    plot::TPlotType PlotType;
    TScanLineType Expected;
  };
  for (const TCase& c : {TCase{false, TScanLineType::sltOFF, plot::ptContourLines, TScanLineType::sltOFF},
                         TCase{true, TScanLineType::sltOFF, plot::ptIsoAreas, TScanLineType::sltMinMax},
                         TCase{true, TScanLineType::sltUser, plot::ptContourLines, TScanLineType::sltUser},
                         TCase{true, TScanLineType::sltOFF, plot::ptShadings, TScanLineType::sltOFF}}) {
    TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
    scene.Results.Field = LinearField;
    scene.SetLegend(0, 8, 4);
    if (c.Legend)
      scene.Display.FlagManager()->AddViewFlag(reports::vfLegend);
    else
      scene.Display.FlagManager()->RemoveViewFlag(reports::vfLegend);
    // Set before the build, which may overwrite it; the expected value is what is left afterwards.
    scene.Display.SetScanLineType(c.Chosen);
    scene.Build(c.PlotType);
    EXPECT_EQ(scene.Display.ScanLineType(), c.Expected) << c.Legend << " " << int(c.PlotType);
  }
}

// In a soil fill each element takes one colour from its own value. A value outside the legend,
// like 5 against 0 to 1, removes the element unless flag 3 is set.
TEST(VisualizationModel2DBuild, SoilFillDrawsOutOfLegendElementsOnlyWithMaterials) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  scene.SetLegend(0, 1, 4);
  scene.Results.ElementValues[scene.Owned[0].get()] = 0.3;
  scene.Results.ElementValues[scene.Owned[1].get()] = 5;
  scene.Build(plot::ptSoilFill);
  // Only element 0 (its four faces) in its legend colour.
  auto tris = ReadTris(*scene.Builder->SoilPlotRecTris());
  ASSERT_EQ(tris.size(), 4u);
  EXPECT_EQ(tris[0].Color, scene.Display.LegendData().GetValueColor(0.3, 0));

  // With "Materials" the out-of-legend element comes in its unshaded
  // material colour, over its material faces.
  scene.Display.FlagManager()->SetGeometryFlags({3});
  scene.Build(plot::ptSoilFill);
  tris = ReadTris(*scene.Builder->SoilPlotRecTris());
  // Both elements have four material faces and four result faces, 16 together. Element 1 is drawn
  // last, so the final triangle shows its colour.
  ASSERT_EQ(tris.size(), 4u * 4);
  EXPECT_EQ(tris.back().Color, scene.Owned[1]->MatColor());
}

}  // namespace
}  // namespace vrk::visualization::model2d_test

namespace vrk::visualization::model2d_test {
namespace {

// ---- picking ----

TEST(VisualizationModel2DPicking, PickInAMovedMeshFindsTheUndeformedPointAndItsValue) {
  // The field's highest term is x times y, which is of second order, so even the six-node element
  // interpolates it exactly and the picked value can be compared to within 1e-9.
  for (int nodes : {6, 15}) {
    TModel2DScene scene(nodes, kWidth, kHeight, 2, 1, TDiagonal::Rising, model::ctUtot);
    scene.Results.Field = [](const TVrkPointRec& p) { return 3 * p.X - p.Y + 0.5 * p.X * p.Y; };
    // An affine motion of every node: stretched, sheared and shifted.
    auto move = [](const TVrkPointRec& p) { return TVrkPointRec{1.2 * p.X + 0.3 * p.Y + 1, 0.9 * p.Y - 0.1 * p.X, 0}; };
    // The move is affine, so a point keeps its local coordinates in the element. The undeformed
    // point (3.5, 0.7) is clicked at (5.41, 0.28) and must still give the undeformed field value,
    // 11.025.
    for (int i = 0; i < scene.Project.Model_.NodeList.Count(); ++i) {
      model::TNode& node = scene.Project.Model_.NodeList[i];
      node.SetUpdatedCoord(move(node.Coord()));
    }
    // Needed so that the hit location is read against the updated node coordinates and not the
    // original ones.
    scene.Display.SetDeformedResultView(true);
    const TVrkPointRec undeformed{3.5, 0.7, 0};
    THitData hit;
    hit.ComponentType = model::esSoil_Triangle_2D;
    hit.SoilElem = scene.Owned[2].get();
    hit.Location = move(undeformed);
    // Fills in the local coordinates and the normal of the hit, which the shape functions below
    // and the value query rely on.
    scene.Builder->ProcessHitData(hit);
    // Mapping the local coordinates back through the undeformed element
    // gives the undeformed point.
    const model::TShapeArray shape = hit.SoilElem->GetShapeArray(hit.Xi, hit.Eta, hit.Zeta);
    TVrkPointRec back{};
    for (int i = 0; i < nodes; ++i) back = back + shape[i] * hit.SoilElem->Nodes()[i]->Coord();
    EXPECT_NEAR(back.X, undeformed.X, 1e-9) << nodes;
    EXPECT_NEAR(back.Y, undeformed.Y, 1e-9) << nodes;
    EXPECT_EQ(hit.Normal.Z, 1);
    const model::TContourType types[] = {model::ctUtot};
    EXPECT_NEAR(scene.Builder->GetHitDataContourTypeValues(hit, types)[0], scene.Results.Field(undeformed), 1e-9);

    THitData structure;
    structure.ComponentType = model::esPlate;
    // A structure hit without a soil element still gets one entry for each requested type, and NaN
    // marks the missing value.
    EXPECT_TRUE(std::isnan(scene.Builder->GetHitDataContourTypeValues(structure, types)[0]));
  }
}

// The soil element for a picked node is found by looking for the node object itself. A search by
// position could just as well return element 0 or 2, which have a corner in the same place.
TEST(VisualizationModel2DPicking, PickedNodeGetsAnElementThatHasIt) {
  TModel2DScene scene(6, kWidth, kHeight, 2, 1, TDiagonal::Rising, model::ctUtot);
  // Element 3's corner at (2, 0) lies in elements 0, 2 and 3; only 3 has
  // this node object.
  const model::TNode* node = scene.Owned[3]->Nodes()[0];
  THitData hit;
  hit.ComponentType = model::esNode;
  hit.Node = node;
  scene.Builder->ProcessHitData(hit);
  EXPECT_EQ(hit.SoilElem, scene.Owned[3].get());

  scene.Results.Field = LinearField;
  const model::TContourType types[] = {model::ctUtot, model::ctUx};
  // One value comes back for each requested type, in the order asked. Both are 2, the field at (2,
  // 0).
  EXPECT_EQ(scene.Builder->GetHitDataContourTypeValues(hit, types), (std::vector<double>{2, 2}));
}

// Element 0 is inactive and element 1 is filtered. The argument decides whether inactive elements
// are included, giving 2 or 3, while filtered ones are left out in both cases.
TEST(VisualizationModel2DPicking, VisibleSoilElementListAndHighlight) {
  TModel2DScene scene(6, kWidth, kHeight, 2, 1, TDiagonal::Rising, model::ctUtot);
  scene.Owned[0]->SetIsActive(false);
  scene.Owned[1]->SetIsFiltered(true);
  auto active = scene.Builder->GetVisibleSoilElements(false);
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->Count(), 2);
  // The list only refers to elements owned by the scene; if it owned them, destroying the list
  // would delete them a second time.
  EXPECT_FALSE(active->OwnsObjects());
  EXPECT_EQ(scene.Builder->GetVisibleSoilElements(true)->Count(), 3);
  for (auto& elem : scene.Owned) elem->SetIsFiltered(true);
  // With nothing left the result is a null pointer and not an empty list, so callers have to test
  // it before use.
  EXPECT_EQ(scene.Builder->GetVisibleSoilElements(true), nullptr);

  scene.Data = std::make_unique<plot::TPlotData>();
  // The old plot data was destroyed by the assignment above, so the builder has to be pointed at
  // the new one before it draws.
  scene.Builder->SetPlotData(scene.Data.get());
  scene.Builder->DrawSoilElementHighlight(*scene.Owned[2], plot::layerSelection, 255);
  scene.Builder->DrawSoilElementHighlight(*scene.Owned[0], plot::layerSelection, 255);
  // Element 2 gives its four faces although it is now filtered, and the inactive element 0 gives
  // none.
  EXPECT_EQ(base_test::RecordsOf<plot::TPlotRecTriangleSelected>(*scene.Data, plot::layerSelection).size(), 4u);
}

}  // namespace
}  // namespace vrk::visualization::model2d_test

namespace vrk::visualization::model2d_test {
namespace {

// ---- outlines, water levels and boundaries ----

// Node IDs 1 .. 12 of the 1 x 1 six-node scene: element 0 holds 1 .. 6
// (corners (0,0), (4,0), (4,2)), element 1 holds 7 .. 12.
TEST(VisualizationModel2DLines, LevelsTakeNodePairsAndBoundariesWholeSides) {
  // The two kinds of input are split differently: level nodes are taken in pairs, while boundary
  // nodes are taken SideNodes at a time.
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  TModel2DLines& lines = scene.Results.GeometryLines;
  lines.PhreaticLine = {{0, 1, 0}, {2, 1, 0}, {2, 1, 0}, {4, 1, 0}, {4, 2, 0}};
  lines.SideNodes = 3;
  // With three nodes to a side this makes the chains 1-4-2 along the bottom and 2-5-3 up the right
  // side. The seventh node cannot fill a side and is ignored.
  lines.ClosedNodes = {1, 4, 2, 2, 5, 3, 6};
  lines.ViscousNodes = {3, 6, 1};
  scene.Project.Model_.IsoLevel = true;
  scene.Display.FlagManager()->SetGeometryFlags({4, 10, 63});
  scene.Build(plot::ptNone);
  const auto geo = base_test::RecordsOf<plot::TPlotRecPipe>(*scene.Data, plot::layerGeo);
  // Two phreatic pipes (the fifth node unused), then two closed-boundary
  // chains of three points: two pipes each.
  ASSERT_EQ(geo.size(), 2u + 4u);
  EXPECT_EQ(geo[0]->Color(), scene.Project.Colors.GetColor(62));
  EXPECT_EQ(geo[1]->EndPoint().X, 4);
  EXPECT_EQ(geo[2]->Color(), scene.Project.Colors.GetColor(119));
  EXPECT_EQ(geo[5]->EndPoint().X, 4);
  EXPECT_EQ(geo[5]->EndPoint().Y, 2);
  // "Fixities" alone shows the viscous boundary, in the main layer.
  EXPECT_EQ(base_test::RecordsOf<plot::TPlotRecPipe>(*scene.Data, plot::layerMain).size(), 2u);

  // Without an iso level the phreatic line is not drawn.
  scene.Project.Model_.IsoLevel = false;
  scene.Build(plot::ptNone);
  // Only the four closed-boundary pipes remain in the layer.
  EXPECT_EQ(base_test::RecordsOf<plot::TPlotRecPipe>(*scene.Data, plot::layerGeo).size(), 4u);
}

// In the first cluster 1, 2, 2, 3, 1 the pair 2-2 has no length and is skipped. The side 2-3
// belongs to both clusters and is drawn twice, dashed for the cluster without soil and solid for
// the other.
TEST(VisualizationModel2DLines, ClusterOutlinesDashedWithoutSoilAndSkipRepeatedNodes) {
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  TModel2DLines& lines = scene.Results.GeometryLines;
  lines.Clusters = {{true, {1, 2, 2, 3, 1}}, {false, {2, 3, 0, 99}}};
  scene.Build(plot::ptNone);
  EXPECT_TRUE(base_test::RecordsOf<plot::TPlotRecLine>(*scene.Data, plot::layerGeo).empty());

  scene.Display.FlagManager()->SetGeometryFlags({15});
  scene.Build(plot::ptNone);
  const auto outline = base_test::RecordsOf<plot::TPlotRecLine>(*scene.Data, plot::layerGeo);
  // The soil-free cluster first: 2-3 drawn from 3 down to 2; the pairs
  // with 0 and with the unknown node 99 are skipped. Then 1-2, 2-3, 3-1.
  ASSERT_EQ(outline.size(), 1u + 3u);
  EXPECT_EQ(outline[0]->LineStyle(), plot::TPenStyle::psDash);
  EXPECT_EQ(outline[0]->StartPoint().Y, 2);
  EXPECT_EQ(outline[0]->EndPoint().Y, 0);
  for (size_t i = 1; i < outline.size(); ++i) {
    EXPECT_EQ(outline[i]->LineStyle(), plot::TPenStyle::psSolid);
    EXPECT_EQ(outline[i]->LineWidth(), 2.0);
  }
}

// The scene has no elements, so the four dotted edges come from the model's size alone. With a
// height of 0 the rectangle collapses and nothing is drawn.
TEST(VisualizationModel2DLines, ModelContourNeedsWidthAndHeight) {
  for (double height : {kHeight, 0.0}) {
    TModel2DScene scene(6, kWidth, height, 0, 0, TDiagonal::Rising, model::ctUtot);
    scene.Display.FlagManager()->AddViewFlag(reports::vfModelContour);
    scene.Data = std::make_unique<plot::TPlotData>();
    scene.Builder->SetPlotData(scene.Data.get());
    scene.Builder->DrawModelContour();
    const auto edges = base_test::RecordsOf<plot::TPlotRecLine>(*scene.Data, plot::layerGeo);
    EXPECT_EQ(edges.size(), height > 0 ? 4u : 0u);
    for (const auto* edge : edges) EXPECT_EQ(edge->LineStyle(), plot::TPenStyle::psDot);
  }
}

}  // namespace
}  // namespace vrk::visualization::model2d_test

namespace vrk::visualization::model2d_test {
namespace {

// ---- structures ----

TEST(VisualizationModel2DStructures, PlatesArePipesAlongTheirNodesAndHighlightsFollowTheType) {
  // Covers a plate in a normal build, a hidden plate, and a highlight requested directly, which
  // share the drawing along the nodes but differ in layer and record type.
  TModel2DScene scene(6, kWidth, kHeight, 1, 1, TDiagonal::Rising, model::ctUtot);
  scene.Display.FlagManager()->RemoveViewFlag(reports::vfAxes);
  model::TNodeList& nodes = scene.Project.Model_.NodeList;
  // The model takes ownership and returns the base type. The cast is valid because the object was
  // created as a plate in the same statement; the pointer lives as long as the scene.
  auto* plate = static_cast<model::TStructurePlate2D*>(
      scene.Project.Model_.Structures.Add(std::make_unique<model::TStructurePlate2D>(1, 3)));
  // Along the bottom: nodes 1 (0,0), 4 (2,0), 2 (4,0).
  plate->SetNode(0, nodes.Get(1));
  plate->SetNode(1, nodes.Get(4));
  plate->SetNode(2, nodes.Get(2));
  plate->SetGlobalID(0);
  // Has to run once the plate is in place and before the build, because the pipes refer to the
  // side made here, as checked by the ElemSide comparison below.
  scene.Builder->CreateDummyStructureSides();
  scene.Build(plot::ptNone);
  const auto pipes = base_test::RecordsOf<plot::TPlotRecPipe>(*scene.Data, plot::layerStructures);
  ASSERT_EQ(pipes.size(), 2u);
  EXPECT_EQ(pipes[0]->EndPoint().X, 2);
  EXPECT_EQ(pipes[1]->EndPoint().X, 4);
  EXPECT_EQ(pipes[0]->LineWidth(), 3.0);
  EXPECT_EQ(pipes[0]->Color(), scene.Project.Colors.GetColor(StructureTypeStyle(model::fsPlate2D).ColorSlot));
  EXPECT_EQ(pipes[0]->ElemSide(), scene.Builder->GetDummyStructureSide(*plate));

  scene.Visibility.Hidden.insert(plate);
  scene.Build(plot::ptNone);
  EXPECT_TRUE(base_test::RecordsOf<plot::TPlotRecPipe>(*scene.Data, plot::layerStructures).empty());

  // The plate is still hidden, but a direct request draws it all the same. The highlight keeps the
  // width of 3 and uses the selected pipe type in the selection layer.
  scene.Builder->DrawStructure(*plate, plot::layerSelection, 255);
  const auto selected = base_test::RecordsOf<plot::TPlotRecPipeSelected>(*scene.Data, plot::layerSelection);
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0]->LineWidth(), 3.0);
}

}  // namespace
}  // namespace vrk::visualization::model2d_test
