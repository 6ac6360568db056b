/*
 * Draws force distributions and envelopes over one three-unit base segment and checks the
 * triangles and lines that come out. The fixture owns the display manager, colour table and two
 * output buffers, and its diagram appends to those buffers with every draw call. Tests then read
 * back counts, colours and vertices. Because output accumulates, a test that needs a count from
 * zero builds a second diagram on fresh buffers, sharing only the manager and colours.
 */
#include "visualization/distribution_diagram.h"

#include <gtest/gtest.h>

#include <limits>

#include "visualization/tests/contour_fixture.h"

namespace vrk::visualization {
namespace {

using contour_fixture::ReadLines;
using contour_fixture::ReadTris;
using contour_fixture::TTri;
using geometry::TVrkPointRec;

const TVrkPointRec kA{0, 0, 0}, kB{3, 0, 0}, kUp{0, 1, 0};

class DistributionDiagramTest : public ::testing::Test {
 protected:
  DistributionDiagramTest()
      : FManager(contour_fixture::MakeDisplayManager(0, 6, 3, false)), FDiagram(*FManager, FColors, FTris, FLines) {}

  plot::TColorManager FColors;
  std::unique_ptr<TDisplayManager> FManager;
  plot::TPlotRecTris FTris{false, true, false};
  plot::TPlotRecLinePieces FLines;
  // Must stay the last member: members are initialised in declaration order, and the constructor
  // dereferences FManager and passes the other three to the diagram.
  TDistributionDiagram FDiagram;
};

// Compares X and Y only, within 1e-6, and accepts the point at whichever corner it sits, so tests
// don't depend on vertex order.
bool HasVertex(const TTri& t, double x, double y) {
  for (const TVrkPointRec& p : t.P) {
    if (std::abs(p.X - x) < 1e-6 && std::abs(p.Y - y) < 1e-6) return true;
  }
  return false;
}

TEST_F(DistributionDiagramTest, SignChangeSplitsAtTheZeroPoint) {
  FDiagram.DrawFilledDistributionSegment(kA, kB, kUp, kUp, 2, -1, nullptr);
  const std::vector<TTri> tris = ReadTris(FTris);
  ASSERT_EQ(tris.size(), 2u);
  // Zero at two thirds of the way from A to B: x = 2.
  EXPECT_EQ(tris[0].Color, FColors.GetColor(74));
  // Values are plotted along kUp: 2 at A gives (0, 2), and -1 at B gives (3, -1).
  EXPECT_TRUE(HasVertex(tris[0], 0, 2));
  EXPECT_TRUE(HasVertex(tris[0], 2, 0));
  EXPECT_EQ(tris[1].Color, FColors.GetColor(75));
  EXPECT_TRUE(HasVertex(tris[1], 2, 0));
  EXPECT_TRUE(HasVertex(tris[1], 3, -1));
  // Outlines of both triangles: three lines each, in the contour colour.
  EXPECT_EQ(FLines.Count(), 6);
  for (const auto& line : ReadLines(FLines)) EXPECT_EQ(line.Color, FColors.GetColor(87));

  const TVrkPointRec zero = GetZeroCrossing(kA, kB, 2, -1);
  EXPECT_DOUBLE_EQ(zero.X, 2);
}

TEST_F(DistributionDiagramTest, TinyValuesAndNonFiniteValues) {
  // 1e-16 counts as zero, so there is no crossing to split at and the whole quad takes the colour
  // of the negative value.
  EXPECT_FALSE(HasSignChange(1e-16, -5));
  FDiagram.DrawFilledDistributionSegment(kA, kB, kUp, kUp, 1e-16, -5, nullptr);
  ASSERT_EQ(FTris.Count(), 2);  // one quad
  EXPECT_EQ(FTris.GetColorAt(0), FColors.GetColor(75));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  plot::TPlotRecTris tris(false, true, false);
  plot::TPlotRecLinePieces lines;
  TDistributionDiagram diagram(*FManager, FColors, tris, lines);
  diagram.DrawFilledDistributionSegment(kA, kB, kUp, kUp, nan, 1, nullptr);
  diagram.DrawOpenDistributionSegment(kA, kB, kUp, kUp, 1, std::numeric_limits<double>::infinity());
  diagram.DrawFilledEnvelopeSegment(kA, kB, kUp, kUp, 1, 2, nan, 3, nullptr);
  // One NaN or infinite value among the arguments suppresses the whole segment, its outline
  // included.
  EXPECT_EQ(tris.Count(), 0);
  EXPECT_EQ(lines.Count(), 0);

  // Zero at both ends: the base line only.
  diagram.DrawFilledDistributionSegment(kA, kB, kUp, kUp, 0, 0, nullptr);
  EXPECT_EQ(tris.Count(), 0);
  EXPECT_EQ(lines.Count(), 1);
}

TEST_F(DistributionDiagramTest, BandedTakesTheIntervalOfTheSmallerValue) {
  const auto& intervals = FManager->LegendData().ContourIntervalArray();
  ASSERT_EQ(intervals.size(), 3u);  // [0, 2], [2, 4], [4, 6]
  FDiagram.DrawBandedDistributionSegment(kA, kB, kUp, kUp, 1, 5, nullptr);
  ASSERT_EQ(FTris.Count(), 2);
  // The smaller of 1 and 5 lies in [0, 2], so both triangles take that band's colour, although the
  // segment spans all three.
  EXPECT_EQ(FTris.GetColorAt(0), intervals[0].Color);
  EXPECT_EQ(FTris.GetColorAt(1), intervals[0].Color);
  EXPECT_EQ(FLines.Count(), 4);

  // Smaller value outside the legend: the outline only.
  plot::TPlotRecTris tris(false, true, false);
  plot::TPlotRecLinePieces lines;
  TDistributionDiagram diagram(*FManager, FColors, tris, lines);
  diagram.DrawBandedDistributionSegment(kA, kB, kUp, kUp, 7, 8, nullptr);
  EXPECT_EQ(tris.Count(), 0);
  EXPECT_EQ(lines.Count(), 4);
}

TEST_F(DistributionDiagramTest, EnvelopeQuadAndLines) {
  FDiagram.DrawFilledEnvelopeSegment(kA, kB, kUp, kUp, 1, -1, 2, -2, nullptr);
  EXPECT_EQ(FTris.Count(), 2);
  EXPECT_EQ(FTris.GetColorAt(0), FColors.GetColor(109));
  ASSERT_EQ(FLines.Count(), 4);
  for (const auto& line : ReadLines(FLines)) EXPECT_EQ(line.Color, FColors.GetColor(110));
  FDiagram.DrawEnvelopeSegmentOutline(kA, kB, kUp, kUp, 1, -1, 2, -2);
  EXPECT_EQ(FTris.Count(), 2);
  // The outline call adds four more lines to the earlier four and leaves the triangles alone.
  EXPECT_EQ(FLines.Count(), 8);
}

}  // namespace
}  // namespace vrk::visualization
