#include "visualization/contour_tetra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "runtime/errors.h"
#include "visualization/tests/contour_fixture.h"

namespace vrk::visualization {
namespace {

using contour_fixture::ReadTris;
using contour_fixture::TTri;
using geometry::TVrkPointRec;

const TVrkPointRec kUnitTetra[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

class ContourTetraTest : public ::testing::Test {
 protected:
  // Legend intervals with lower boundaries first, first + 1, ...
  void Use(double first, int count) {
    FManager = contour_fixture::MakeDisplayManager(first, first + count, count, false);
    FContour = std::make_unique<TContourTetra>(*FManager, FColors, 1e-7 * count);
  }
  void SetCorners(const TVrkPointRec (&p)[4], const double (&v)[4]) {
    for (int i = 0; i < 4; ++i) {
      FContour->GetDataPoint(i).SetPoint(p[i]);
      FContour->GetDataPoint(i).Value = v[i];
    }
  }
  std::vector<TTri> Contours() {
    plot::TPlotData data;
    FContour->GenerateContourFaces(nullptr, &data);
    return ReadTris(data);
  }

  plot::TColorManager FColors;
  std::unique_ptr<TDisplayManager> FManager;
  std::unique_ptr<TContourTetra> FContour;
};

TEST_F(ContourTetraTest, UnitTetrahedronCutAtHalf) {
  Use(0.5, 1);
  SetCorners(kUnitTetra, {0, 1, 1, 1});  // f = x + y + z
  const std::vector<TTri> tris = Contours();
  ASSERT_EQ(tris.size(), 1u);
  EXPECT_NEAR(TVrkPointRec::TriArea(tris[0].P[0], tris[0].P[1], tris[0].P[2]), std::sqrt(3.0) / 8, 1e-15);
  EXPECT_EQ(tris[0].Color, FManager->LegendData().ContourIntervalArray()[0].Color);
}

TEST_F(ContourTetraTest, PlaneSectionsOfAGradedField) {
  Use(0.5, 3);  // levels 0.5, 1.5, 2.5
  // Section areas of the unit tetrahedron by x + 2y + 3z = c, computed with
  // numpy: the edge crossings ordered by angle about their centroid, then
  // half the normal component of the summed cross products.
  const double expectedArea[] = {0.07795119555779045, 0.46770717334674267, 0.07795119555779045};
  const int expectedCount[] = {1, 2, 1};
  SetCorners(kUnitTetra, {0, 1, 2, 3});
  const std::vector<TTri> tris = Contours();
  const auto& intervals = FManager->LegendData().ContourIntervalArray();
  for (int i = 0; i < 3; ++i) {
    int count = 0;
    double area = 0;
    for (const TTri& t : tris) {
      if (t.Color != intervals[static_cast<std::size_t>(i)].Color) continue;
      ++count;
      area += TVrkPointRec::TriArea(t.P[0], t.P[1], t.P[2]);
      for (const TVrkPointRec& p : t.P) EXPECT_NEAR(p.X + 2 * p.Y + 3 * p.Z, 0.5 + i, 1e-12);
    }
    EXPECT_EQ(count, expectedCount[i]) << "level " << i;
    EXPECT_NEAR(area, expectedArea[i], 1e-12) << "level " << i;
  }
  // The slots are sorted by value after the call.
  EXPECT_EQ(FContour->GetDataPoint(0).Value, 0);
  EXPECT_EQ(FContour->GetDataPoint(3).Value, 3);
}

TEST_F(ContourTetraTest, SortingFindsTheOrderFromAnySlotOrder) {
  Use(0.5, 3);
  const double values[4] = {3, 1, 0, 2};
  const TVrkPointRec corners[4] = {kUnitTetra[3], kUnitTetra[1], kUnitTetra[0], kUnitTetra[2]};
  SetCorners(corners, values);
  const std::vector<TTri> tris = Contours();
  EXPECT_EQ(tris.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(FContour->GetDataPoint(i).Value, i);
  EXPECT_EQ(FContour->GetDataPoint(2).X(), 0);
  EXPECT_EQ(FContour->GetDataPoint(2).Y(), 1);
}

TEST_F(ContourTetraTest, DegenerateAndEdgeLevels) {
  Use(0.5, 3);
  // Two corners at one place: no contour surface, but the iso face.
  const TVrkPointRec doubled[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  SetCorners(doubled, {0, 1, 2, 3});
  EXPECT_TRUE(Contours().empty());
  FManager->LegendData().SetIsoValue(0.7);
  plot::TPlotRecTris record(false, true, false);
  FContour->PlotRecTris = &record;
  SetCorners(doubled, {0, 1, 2, 3});
  FContour->GenerateIsoFace(nullptr, nullptr);
  EXPECT_EQ(record.Count(), 1);
  EXPECT_EQ(record.GetColorAt(0), FManager->LegendData().ContourIntervalArray()[0].Color);
  FContour->PlotRecTris = nullptr;

  // A level equal to the largest value gives nothing.
  SetCorners(kUnitTetra, {-2, -1, 0, 0.5});
  EXPECT_TRUE(Contours().empty());

  // A value within the tolerance of a level becomes the level.
  SetCorners(kUnitTetra, {0.5 + 1e-8, 1, 2, 3});
  Contours();
  EXPECT_EQ(FContour->GetDataPoint(0).Value, 0.5);
}

TEST_F(ContourTetraTest, NonFiniteValuesAndRangeErrors) {
  Use(0.5, 3);
  SetCorners(kUnitTetra, {0, std::numeric_limits<double>::quiet_NaN(), 2, 3});
  EXPECT_TRUE(Contours().empty());
  EXPECT_THROW(FContour->GetDataPoint(4), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::visualization
