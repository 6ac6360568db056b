/*
 * Drives one triangle contour object through filled bands, level lines, the iso line and texture
 * faces, then compares what it emits with hand-worked counts or an exact calculation. Corner
 * points and values go into the object's own slots first, a generate call reads them, and the
 * output is turned back into plain triangles or lines. Filled bands have two output routes: plot
 * data when the record pointer is null, a batched record when it is set, and many tests run both.
 * Generation can overwrite stored values by snapping, so corners are normally set again before
 * each run. Record pointers refer to local objects and are cleared once those are done with.
 */
#include "visualization/contour_triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/tests/contour_fixture.h"

namespace vrk::visualization {
namespace {

using contour_fixture::ReadLines;
using contour_fixture::ReadTris;
using contour_fixture::SignedArea2;
using contour_fixture::TTri;
using geometry::TVrkPointRec;

// Triangles are sorted by colour alone, so this must differ from every interval colour, or outside
// pieces would be counted as part of a band.
constexpr plot::TColorValue kOutside = 0x123456;

// Three corners with one value each. The checks treat the value as linear across the face, which
// is what makes exact band areas computable.
struct TFace {
  TVrkPointRec P[3];
  double V[3];
};

// Writes through the references that GetDataPoint returns, so the values stay in the contour
// object and can be read back after a run to see whether snapping changed them.
void SetCorners(TContourTriangle& contour, const TFace& face) {
  for (int i = 0; i < 3; ++i) {
    model::TDataPoint& corner = contour.GetDataPoint(i);
    corner.SetPoint(face.P[i]);
    corner.Value = face.V[i];
  }
}

double Area(const TTri& t) { return TVrkPointRec::TriArea(t.P[0], t.P[1], t.P[2]); }

// The area drawn in each colour of "colours" (in that order).
std::vector<double> AreasByColour(const std::vector<TTri>& tris, const std::vector<plot::TColorValue>& colours) {
  // A triangle whose colour is not listed is dropped here. Callers that also compare the summed
  // area with the whole face would notice such a loss.
  std::vector<double> areas(colours.size(), 0);
  for (const TTri& t : tris) {
    for (std::size_t c = 0; c < colours.size(); ++c) {
      if (t.Color == colours[c]) areas[c] += Area(t);
    }
  }
  return areas;
}

// Members are destroyed in reverse order of declaration, so the contour object goes before the
// manager and the colours it was built from.
class ContourTriangleTest : public ::testing::Test {
 protected:
  // Use(0, 10, 5, ...) gives bands of width 2 with lower levels 0, 2, 4, 6 and 8. Pieces outside 0
  // to 10 are painted only when materials is true.
  void Use(double minValue, double maxValue, int count, bool materials) {
    FManager = contour_fixture::MakeDisplayManager(minValue, maxValue, count, materials);
    FContour = std::make_unique<TContourTriangle>(*FManager, FColors);
  }
  const plot::TContourIntervalArray& Intervals() const { return FManager->LegendData().ContourIntervalArray(); }
  // Entry i is the colour of interval i and the outside colour comes last. Callers rely on this
  // order when they index the areas.
  std::vector<plot::TColorValue> BandColours() const {
    std::vector<plot::TColorValue> colours;
    for (const plot::TContourInterval& i : Intervals()) colours.push_back(i.Color);
    colours.push_back(kOutside);
    return colours;
  }
  // The polygon path: bands into fresh plot data.
  std::vector<TTri> PolygonBands(const TFace& face) {
    plot::TPlotData data;
    // A record left in place would receive the triangles instead of the plot data, and the result
    // would read as empty.
    FContour->PlotRecTris = nullptr;
    SetCorners(*FContour, face);
    FContour->GenerateContourFaces(nullptr, &data, kOutside);
    return ReadTris(data);
  }
  std::vector<TTri> BatchedBands(const TFace& face) {
    plot::TPlotRecTris record(false, true, false);
    FContour->PlotRecTris = &record;
    SetCorners(*FContour, face);
    FContour->GenerateContourFaces(nullptr, nullptr, kOutside);
    // The record dies with this function, so the pointer must not outlive it. Reading the record
    // on the next line is still fine.
    FContour->PlotRecTris = nullptr;
    return ReadTris(record);
  }

  plot::TColorManager FColors;
  std::unique_ptr<TDisplayManager> FManager;
  std::unique_ptr<TContourTriangle> FContour;
};

// With values 0, 5 and 10, the band 0 to 2 cuts a triangle at the low corner and 2 to 4 a
// quadrilateral. The band 4 to 6 holds the middle corner and is a pentagon, hence three triangles.
// The bands 6 to 8 and 8 to 10 mirror the first two.
TEST_F(ContourTriangleTest, ExampleBandsFollowTheCaseTable) {
  Use(0, 10, 5, false);
  ASSERT_EQ(Intervals().size(), 5u);
  ASSERT_DOUBLE_EQ(Intervals()[1].Low, 2);
  const TFace face{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 5, 10}};
  for (const bool batched : {true, false}) {
    const std::vector<TTri> tris = batched ? BatchedBands(face) : PolygonBands(face);
    // Cases A3, B3, B2, C2, C1 cut one, two, three, two and one triangles.
    const int expected[] = {1, 2, 3, 2, 1};
    double total = 0;
    for (int i = 0; i < 5; ++i) {
      int count = 0;
      for (const TTri& t : tris) count += t.Color == Intervals()[i].Color ? 1 : 0;
      EXPECT_EQ(count, expected[i]) << "interval " << i << (batched ? " batched" : " polygon");
    }
    for (const TTri& t : tris) total += Area(t);
    EXPECT_NEAR(total, 0.5, batched ? 1e-7 : 1e-15);
  }
}

// Random linear fields on random triangles in the plane z = 0, degenerate
// ones among them; the band areas are checked against an exact clip of the
// face by each band, computed in rationals.
TEST_F(ContourTriangleTest, BandAreasMatchExactClipAndTileTheFace) {
  // Materials are on so that the parts below 0 and above 10 are painted too. Values run from -3 to
  // 13, and without those parts the areas could not add up to the whole face.
  Use(0, 10, 5, true);
  // The fixed seed repeats the same faces on every run with a given standard library. The
  // distribution's results may differ between libraries, so nothing below depends on particular
  // faces.
  std::mt19937 random(20261217);
  std::uniform_real_distribution<double> coord(-1, 2), value(-3, 13);
  std::vector<TFace> faces;
  for (int n = 0; n < 60; ++n) {
    TFace f{};
    for (int i = 0; i < 3; ++i) {
      f.P[i] = {coord(random), coord(random), 0};
      f.V[i] = value(random);
    }
    // Each special case below hits six of the sixty faces, which leaves 36 general ones.
    if (n % 10 == 1) f.P[2] = TVrkPointRec::Average(f.P[0], f.P[1]);  // collinear
    if (n % 10 == 2) f.P[1] = f.P[0];                                 // two corners at one place
    if (n % 10 == 3) f.V[1] = f.V[0];                                 // one edge on a level value
    if (n % 10 == 4) f.V[2] = 4;                                      // a corner on a boundary
    faces.push_back(f);
  }
  std::ostringstream script;
  // Seventeen significant digits bring a double back unchanged, so the script's fractions start
  // from exactly the values used here.
  script.precision(17);
  script << "from fractions import Fraction as F\nfaces = [\n";
  for (const TFace& f : faces) {
    script << "  [";
    for (int i = 0; i < 3; ++i) script << "(" << f.P[i].X << "," << f.P[i].Y << "," << f.V[i] << "),";
    script << "],\n";
  }
  // One band below the legend, one for each interval, one above, with None as the open end. The
  // script prints its areas in this order for each face, and the indexing further down depends on
  // it.
  script << "]\nbands = [";
  script << "(None," << Intervals()[0].Low << "),";
  for (const plot::TContourInterval& i : Intervals()) script << "(" << i.Low << "," << i.High << "),";
  script << "(" << Intervals().back().High << ",None)]\n";
  // Vertices are (x, y, value) tuples, so a cut also interpolates the value that the second clip
  // needs. An edge from value 1 to 5 clipped at low 2 has dp = -1 and dq = 3, so t = 1/4 and the
  // new vertex has value 2. A crossing is added only when the signs strictly differ, which keeps a
  // corner lying on the boundary from being added twice.
  script << R"(
def clip(poly, keep):
    out = []
    for i in range(len(poly)):
        p, q = poly[i], poly[(i + 1) % len(poly)]
        dp, dq = keep(p), keep(q)
        if dp >= 0: out.append(p)
        if (dp > 0 and dq < 0) or (dp < 0 and dq > 0):
            t = dp / (dp - dq)
            out.append(tuple(a + (b - a) * t for a, b in zip(p, q)))
    return out
def area(poly):
    s = F(0)
    for i in range(len(poly)):
        p, q = poly[i], poly[(i + 1) % len(poly)]
        s += p[0] * q[1] - q[0] * p[1]
    return abs(s) / 2
for face in faces:
    poly = [tuple(F(c) for c in v) for v in face]
    for lo, hi in bands:
        piece = poly
        if lo is not None: piece = clip(piece, lambda p: p[2] - F(lo))
        if hi is not None: piece = clip(piece, lambda p: F(hi) - p[2])
        print(float(area(piece)) if len(piece) >= 3 else 0.0)
)";
  const auto exact = test_support::RunNumpy(script.str());
  if (!exact) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
  const std::size_t bandCount = Intervals().size() + 2;
  // Results are read by position only, so a wrong count has to stop the test before the indexing
  // starts.
  ASSERT_EQ(exact->size(), faces.size() * bandCount);

  const std::vector<plot::TColorValue> colours = BandColours();
  for (std::size_t n = 0; n < faces.size(); ++n) {
    const TFace& f = faces[n];
    const std::vector<TTri> tris = PolygonBands(f);
    // The exact areas were computed from the original values. Had a corner been snapped to a
    // level, the two sides would describe different fields.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(FContour->GetDataPoint(i).Value, f.V[i]) << "no snapping expected";
    std::vector<double> areas = AreasByColour(tris, colours);
    // Expected: intervals in order, then both outside pieces in one colour.
    std::vector<double> expected(bandCount - 1, 0);
    // With five intervals a face has seven exact results: index 0 is below the legend, 1 to 5 are
    // the intervals and 6 is above. The + 1 skips the lower outside piece, which is added to the
    // upper one in the last entry.
    for (std::size_t b = 0; b + 2 < bandCount; ++b) expected[b] = (*exact)[n * bandCount + b + 1];
    expected.back() = (*exact)[n * bandCount] + (*exact)[n * bandCount + bandCount - 1];
    const double face = TVrkPointRec::TriArea(f.P[0], f.P[1], f.P[2]);
    double total = 0;
    for (std::size_t b = 0; b < expected.size(); ++b) {
      EXPECT_NEAR(areas[b], expected[b], 1e-12) << "face " << n << " band " << b;
      total += areas[b];
    }
    // Matching the whole face shows that the bands leave no gap and do not overlap.
    EXPECT_NEAR(total, face, 1e-12) << "face " << n;

    // The batched path (float storage, slivers dropped) draws the same
    // interval bands.
    const std::vector<double> batched = AreasByColour(BatchedBands(f), colours);
    for (std::size_t b = 0; b < expected.size(); ++b) {
      EXPECT_NEAR(batched[b], areas[b], 1e-6) << "face " << n << " band " << b;
    }

    // Every vertex off the corners lies on a boundary of its band.
    if (face < 1e-3) continue;
    // Interpolates the value at p by weighting each corner with the signed area of the triangle p
    // forms with the other two. At corner 0 this gives a0 = all and a1 = a2 = 0, hence V[0].
    // Signed areas make it work for either winding, but the division by the full area is why thin
    // faces are skipped first.
    auto field = [&](const TVrkPointRec& p) {
      const double a0 = SignedArea2(p, f.P[1], f.P[2]), a1 = SignedArea2(f.P[0], p, f.P[2]);
      const double a2 = SignedArea2(f.P[0], f.P[1], p), all = SignedArea2(f.P[0], f.P[1], f.P[2]);
      return (a0 * f.V[0] + a1 * f.V[1] + a2 * f.V[2]) / all;
    };
    for (const TTri& t : tris) {
      for (const TVrkPointRec& p : t.P) {
        bool corner = false;
        // Exact comparison is intended: original corners are expected to pass through unchanged,
        // and their values need not lie on a boundary. Only vertices made by a cut go on to the
        // check.
        for (const TVrkPointRec& c : f.P) corner = corner || (p.X == c.X && p.Y == c.Y);
        if (corner) continue;
        const double v = field(p);
        double nearest = std::numeric_limits<double>::infinity();
        for (const plot::TContourInterval& i : Intervals()) {
          nearest = std::min({nearest, std::abs(v - i.Low), std::abs(v - i.High)});
        }
        EXPECT_LT(nearest, 1e-12 * 16) << "face " << n << " vertex value " << v;
      }
    }
  }
}

TEST_F(ContourTriangleTest, LevelLineEndsLieOnTheirLevel) {
  Use(0, 10, 5, false);
  // Keeps the two ends of each reported line and its index into the interval array. The third
  // point is not needed here.
  struct TListener {
    std::vector<std::pair<TVrkPointRec, TVrkPointRec>> Ends;
    std::vector<int> Iso;
    void Heard(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec&, int iso) {
      Ends.emplace_back(a, b);
      Iso.push_back(iso);
    }
  } listener;
  FContour->OnCheckScanLine = TCheckScanLine::Bind<&TListener::Heard>(&listener);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coord(-1, 2), value(-3, 13);
  for (int n = 0; n < 40; ++n) {
    TFace f{};
    for (int i = 0; i < 3; ++i) f.P[i] = {coord(random), coord(random), 0}, f.V[i] = value(random);
    listener.Ends.clear();
    listener.Iso.clear();
    plot::TPlotRecLinePieces pieces;
    FContour->PlotRecLinePieces = &pieces;
    SetCorners(*FContour, f);
    FContour->GenerateColorContourLines(nullptr, nullptr);
    // One callback is expected for each stored line, so that index k below means the same line in
    // both lists. This is checked even for the thin faces that are skipped next.
    ASSERT_EQ(static_cast<int>(listener.Ends.size()), pieces.Count());
    const double all = SignedArea2(f.P[0], f.P[1], f.P[2]);
    if (std::abs(all) < 1e-3) continue;
    auto field = [&](const TVrkPointRec& p) {
      return (SignedArea2(p, f.P[1], f.P[2]) * f.V[0] + SignedArea2(f.P[0], p, f.P[2]) * f.V[1] +
              SignedArea2(f.P[0], f.P[1], p) * f.V[2]) /
             all;
    };
    for (std::size_t k = 0; k < listener.Ends.size(); ++k) {
      const double level = Intervals()[static_cast<std::size_t>(listener.Iso[k])].Low;
      EXPECT_NEAR(field(listener.Ends[k].first), level, 1e-12 * 16);
      EXPECT_NEAR(field(listener.Ends[k].second), level, 1e-12 * 16);
      EXPECT_EQ(ReadLines(pieces)[k].Color, Intervals()[static_cast<std::size_t>(listener.Iso[k])].Color);
    }
    // Every level strictly inside the face's range has its line.
    int inside = 0;
    // A level equal to the lowest value counts and one equal to the highest does not. Values 1, 5
    // and 9 give the four levels 2, 4, 6 and 8. The legend maximum 10 is no interval's lower
    // boundary, so it is never counted.
    const double lo = std::min({f.V[0], f.V[1], f.V[2]}), hi = std::max({f.V[0], f.V[1], f.V[2]});
    for (const plot::TContourInterval& i : Intervals()) inside += (i.Low >= lo && i.Low < hi) ? 1 : 0;
    EXPECT_EQ(inside, pieces.Count());
  }
  // The last record went out of scope with the loop, so its address must not stay in the contour
  // object.
  FContour->PlotRecLinePieces = nullptr;
}

TEST_F(ContourTriangleTest, WindingFollowsStoredCornersAndInvertNormal) {
  Use(0, 10, 5, true);
  const TFace face{{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {-1, 5, 12}};
  TFace swapped = face;
  // Points and values are swapped together, so the field over the face stays the same and only the
  // winding turns round.
  std::swap(swapped.P[1], swapped.P[2]);
  std::swap(swapped.V[1], swapped.V[2]);
  struct TCase {
    const TFace* Face;
    bool Invert;
  };
  for (const TCase& c : {TCase{&face, false}, TCase{&swapped, false}, TCase{&face, true}, TCase{&swapped, true}}) {
    FContour->InvertNormal = c.Invert;
    const double corners = SignedArea2(c.Face->P[0], c.Face->P[1], c.Face->P[2]);
    for (const bool batched : {true, false}) {
      const std::vector<TTri> tris = batched ? BatchedBands(*c.Face) : PolygonBands(*c.Face);
      // Guards against a vacuous pass, since the loop below would accept an empty list.
      ASSERT_GT(tris.size(), 5u);
      for (const TTri& t : tris) {
        const double emitted = SignedArea2(t.P[0], t.P[1], t.P[2]);
        // The sign of a nearly zero area is rounding noise and says nothing about winding.
        if (std::abs(emitted) < 1e-9) continue;
        // Records store a triangle in reverse vertex order.
        EXPECT_EQ(emitted * corners < 0, !c.Invert) << (batched ? "batched" : "polygon");
      }
    }
  }
}

TEST_F(ContourTriangleTest, SnappingChangesTheStoredCorner) {
  Use(0, 10, 5, false);  // tolerance 2e-6
  // The second value lies just above level 2 and the third just inside the tolerance below level
  // 4, so snapping is tried from both sides. The value 1 is far from any level and must stay.
  const TFace face{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1, 2 + 1e-7, 4 - 1.9e-6}};
  PolygonBands(face);
  EXPECT_EQ(FContour->GetDataPoint(0).Value, 1);
  EXPECT_EQ(FContour->GetDataPoint(1).Value, 2);
  EXPECT_EQ(FContour->GetDataPoint(2).Value, 4);
  // At 3e-6 from the level the value is beyond the tolerance and must come back bit for bit.
  const TFace far{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1, 2 + 3e-6, 5}};
  PolygonBands(far);
  EXPECT_EQ(FContour->GetDataPoint(1).Value, 2 + 3e-6);
}

TEST_F(ContourTriangleTest, FlatAndOutsideFaces) {
  Use(0, 10, 5, true);
  const plot::TColorValue first = Intervals()[0].Color;
  const TFace flat{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 0}};
  auto countOf = [](const std::vector<TTri>& tris, plot::TColorValue colour) {
    int n = 0;
    for (const TTri& t : tris) n += t.Color == colour ? 1 : 0;
    return n;
  };
  // A flat face at the legend minimum belongs to the first band only.
  for (const bool batched : {true, false}) {
    const std::vector<TTri> tris = batched ? BatchedBands(flat) : PolygonBands(flat);
    EXPECT_EQ(countOf(tris, first), 1) << (batched ? "batched" : "polygon");
    EXPECT_EQ(countOf(tris, kOutside), 0) << (batched ? "batched" : "polygon");
  }

  // The lowest corner only touches the legend minimum, so not even a zero-area outside triangle
  // may appear.
  const TFace touching{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 3, 5}};
  EXPECT_EQ(countOf(PolygonBands(touching), kOutside), 0);
  const TFace above{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {11, 12, 13}};
  const std::vector<TTri> outside = PolygonBands(above);
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_EQ(outside[0].Color, kOutside);
  EXPECT_NEAR(Area(outside[0]), 0.5, 1e-15);

  // Without the materials flag (or with ShowSoil off) nothing is painted
  // outside the range.
  FContour->ShowSoil = false;
  // The materials flag is still on here, so this shows that ShowSoil alone is enough to stop the
  // outside painting.
  EXPECT_TRUE(PolygonBands(above).empty());
}

// A flat face lying exactly on a level is painted once, in the band the
// level opens (half-open intervals), the legend maximum in the last band;
// near-flat faces snapped onto a level behave the same.
TEST_F(ContourTriangleTest, FlatFaceOnALevelIsPaintedInOneBand) {
  Use(0, 10, 5, true);
  struct TCase {
    double V[3];
    int Band;
  };
  // Band is an interval index: 4 opens the band 4 to 6, which is index 2. In the fifth case the
  // corner at 6 - 1e-7 would fall into the band below if it were not snapped first.
  const TCase cases[] = {
      {{4, 4, 4}, 2},
      {{2, 2, 2}, 1},
      {{10, 10, 10}, 4},
      {{0, 0, 0}, 0},
      {{6, 6 + 1e-7, 6 - 1e-7}, 3},  // snapped onto the level 6
      {{5, 5, 5}, 2},                // inside a band
  };
  for (const TCase& c : cases) {
    const TFace face{{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {c.V[0], c.V[1], c.V[2]}};
    for (const bool batched : {true, false}) {
      const std::vector<TTri> tris = batched ? BatchedBands(face) : PolygonBands(face);
      const std::vector<double> areas = AreasByColour(tris, BandColours());
      double total = 0;
      for (const TTri& t : tris) total += Area(t);
      const std::string what = "value " + std::to_string(c.V[0]) + (batched ? " batched" : " polygon");
      // The face has area 1. A total of 1 together with 1 in the expected band leaves no area for
      // a second band.
      EXPECT_NEAR(total, 1.0, 1e-7) << what;
      EXPECT_NEAR(areas[static_cast<std::size_t>(c.Band)], 1.0, 1e-7) << what;
    }
  }
}

TEST_F(ContourTriangleTest, NonFiniteCornerIsPaintedOnlyByTheOutsideBands) {
  Use(0, 10, 5, true);
  // Ordered comparisons with NaN are false, so this corner is neither below, inside nor above any
  // band. The test pins the outcome: two triangles in the outside colour, none in an interval
  // colour, and no lines.
  const TFace face{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1, std::numeric_limits<double>::quiet_NaN(), 5}};
  const std::vector<TTri> batched = BatchedBands(face);
  ASSERT_EQ(batched.size(), 2u);
  for (const TTri& t : batched) EXPECT_EQ(t.Color, kOutside);

  plot::TPlotRecLinePieces pieces;
  FContour->PlotRecLinePieces = &pieces;
  SetCorners(*FContour, face);
  FContour->GenerateContourLines(nullptr, nullptr);
  FContour->GenerateIsoLine(nullptr, nullptr);
  EXPECT_EQ(pieces.Count(), 0);
  FContour->PlotRecLinePieces = nullptr;
}

TEST_F(ContourTriangleTest, LevelLineEdgeCases) {
  Use(0, 10, 5, false);
  plot::TPlotRecLinePieces pieces;
  FContour->PlotRecLinePieces = &pieces;
  // Level 6 is the largest value: no line. Level 2 runs along the edge
  // whose values are both 2, from corner to corner.
  SetCorners(*FContour, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {2, 2, 6}});
  FContour->GenerateContourLines(nullptr, nullptr);
  const auto lines = ReadLines(pieces);
  ASSERT_EQ(lines.size(), 2u);  // levels 2 and 4
  // This method draws in one colour from the colour manager, unlike GenerateColorContourLines,
  // which takes the interval's own colour.
  EXPECT_EQ(lines[0].Color, FColors.GetColor(85));
  // Either direction along the edge is accepted, as the order of the two ends is not part of what
  // is tested.
  const bool alongEdge = (lines[0].A.X == 0 && lines[0].B.X == 1) || (lines[0].A.X == 1 && lines[0].B.X == 0);
  EXPECT_TRUE(alongEdge);
  EXPECT_EQ(lines[0].A.Y, 0);
  EXPECT_EQ(lines[0].B.Y, 0);

  // The corners are not set again, so the iso line uses the stored values 2, 2 and 6. Level 4 cuts
  // both rising edges halfway and gives one line, collected in a fresh record to keep it apart
  // from the level lines.
  FManager->LegendData().SetIsoValue(4);
  plot::TPlotRecLinePieces iso;
  FContour->PlotRecLinePieces = &iso;
  FContour->GenerateIsoLine(nullptr, nullptr);
  ASSERT_EQ(iso.Count(), 1);
  EXPECT_EQ(iso.GetColorAt(0), FManager->LegendData().IsoColor());
  FContour->PlotRecLinePieces = nullptr;
}

TEST_F(ContourTriangleTest, TextureFacesMapValuesOntoTheLegendRange) {
  Use(0, 10, 5, false);
  plot::TPlotRecContourTris record(false, true, false);
  FContour->PlotRecTris = &record;
  SetCorners(*FContour, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {5, 0, 10}});
  FContour->GenerateTextureContourFaces(nullptr);
  ASSERT_EQ(record.Count(), 1);
  // Stored in reverse vertex order.
  EXPECT_FLOAT_EQ(record.GetValueAt(0), 1);
  // Values map to (v - 0) / 10, so the corners 5, 0 and 10 become 0.5, 0 and 1, read back from
  // last to first.
  EXPECT_FLOAT_EQ(record.GetValueAt(1), 0);
  EXPECT_FLOAT_EQ(record.GetValueAt(2), 0.5);

  // A plain triangle record is refused with an exception, because texture faces need the record
  // type that stores a value for each vertex.
  plot::TPlotRecTris plain(false, true, false);
  FContour->PlotRecTris = &plain;
  EXPECT_THROW(FContour->GenerateTextureContourFaces(nullptr), EVisualizationError);
  FContour->PlotRecTris = nullptr;
}

TEST_F(ContourTriangleTest, RangeErrors) {
  Use(0, 10, 5, false);
  EXPECT_THROW(FContour->GetDataPoint(3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(FContour->GetDataPoint(-1), runtime::EIndexOutOfBounds);

  // A legend that never built its intervals: checked access, no stray read.
  auto flags = reports::TFlagManager::Create<reports::TFlagManager>(5, false);
  TDisplayManager empty(nullptr, TDisplayManProjectData{}, std::move(flags));
  ASSERT_TRUE(empty.LegendData().ContourIntervalArray().empty());
  // Building the contour object on an empty legend must succeed; the error is expected only once a
  // generate call reaches for the first interval.
  TContourTriangle contour(empty, FColors);
  plot::TPlotData data;
  SetCorners(contour, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1, 2, 3}});
  EXPECT_THROW(contour.GenerateContourFaces(nullptr, &data, kOutside), runtime::EIndexOutOfBounds);
  EXPECT_THROW(contour.GenerateContourLines(nullptr, &data), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::visualization
