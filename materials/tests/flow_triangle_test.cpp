#include "materials/soil/flow_triangle.h"

#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "test_support/numpy_check.h"

namespace vrk::materials {
namespace {

// The published class definitions, written in terms of clay, silt and sand
// percentages as the soil surveys state them. A grid point is compared only
// when every point within one percent of it has the same reference class, so
// that the few class lines the triangles draw half a percent off do not
// count. The script prints "clay silt class" triples.
const char* const kReferenceGrid = R"(
import itertools

def usda(clay, silt, sand):
    # Soil Survey Manual texture classes; the order is that of TUsdaSoilType.
    if silt + 1.5 * clay < 15: return 0                                  # sand
    if silt + 2 * clay < 30: return 1                                    # loamy sand
    if (7 <= clay < 20 and sand > 52) or (clay < 7 and silt < 50): return 2  # sandy loam
    if 7 <= clay < 27 and 28 <= silt < 50 and sand <= 52: return 3       # loam
    if silt >= 80 and clay < 12: return 4                                # silt
    if silt >= 50 and (12 <= clay < 27 or (silt < 80 and clay < 12)): return 5  # silt loam
    if 20 <= clay < 35 and silt < 28 and sand > 45: return 6             # sandy clay loam
    if 27 <= clay < 40 and 20 < sand <= 45: return 7                     # clay loam
    if 27 <= clay < 40 and sand <= 20: return 8                          # silty clay loam
    if clay >= 35 and sand > 45: return 9                                # sandy clay
    if clay >= 40 and silt >= 40: return 10                              # silty clay
    if clay >= 40 and sand <= 45 and silt < 40: return 11                # clay
    return -1

def hypres(clay, silt, sand):
    # Texture classes of the European soil database; the order is that of TFlowSoilType.
    if clay > 60: return 4                            # very fine
    if clay > 35: return 3                            # fine
    if sand < 15: return 2                            # medium fine
    if clay > 18 or sand < 65: return 1               # medium
    return 0                                          # coarse

def stable(classify, clay, silt):
    c = classify(clay, silt, 100 - clay - silt)
    if c < 0: return None
    for dc, ds in itertools.product((-1, -0.5, 0, 0.5, 1), repeat=2):
        cl, si = clay + dc, silt + ds
        if cl < 0 or si < 0 or cl + si > 100: continue
        if classify(cl, si, 100 - cl - si) != c: return None
    return c

for classify in (usda, hypres):
    for i in range(100):
        clay = i + 0.3
        for j in range(100):
            silt = j + 0.6
            if clay + silt > 100: break
            c = stable(classify, clay, silt)
            if c is not None: print(clay, silt, c)
    print(-1, -1, -1)
)";

TEST(FlowTriangle, ClassesAgreeWithThePublishedDefinitions) {
  const auto reference = test_support::RunNumpy(kReferenceGrid);
  if (!reference) VRK_SKIP_UNLESS_CI() << "python is not available";
  ASSERT_EQ(reference->size() % 3, 0u);
  int part = 0;  // 0: USDA, 1: HYPRES
  std::map<int, int> pointsPerUsdaClass, pointsPerStandardClass;
  for (std::size_t i = 0; i < reference->size(); i += 3) {
    const double clay = (*reference)[i], silt = (*reference)[i + 1];
    const int expected = static_cast<int>((*reference)[i + 2]);
    if (expected < 0) {
      ++part;
      continue;
    }
    if (part == 0) {
      ++pointsPerUsdaClass[expected];
      EXPECT_EQ(static_cast<int>(TFlowUsdaTriangle::GetSoilType(clay, silt)), expected)
          << "USDA clay " << clay << " silt " << silt;
    } else {
      ++pointsPerStandardClass[expected];
      EXPECT_EQ(static_cast<int>(TFlowStandardOrHypresTriangle::GetSoilType(clay, silt)), expected)
          << "HYPRES clay " << clay << " silt " << silt;
    }
  }
  EXPECT_EQ(part, 2);
  // Every class that a texture can have was compared at some points.
  EXPECT_EQ(pointsPerUsdaClass.size(), static_cast<std::size_t>(kUsdaSoilTypeCount));
  EXPECT_EQ(pointsPerStandardClass.size(), static_cast<std::size_t>(kFlowSoilTypeCount - 1));  // no organic
}

TEST(FlowTriangle, ClassesOnTheirBoundaries) {
  const struct {
    double Small, Medium;
    TFlowSoilType Expected;
  } standard[] = {
      {60, 20, fstFine},                                                          // 60 is not above 60
      {60.001, 20, fstVeryFine}, {35, 10, fstMedium},   {10, 80, fstMediumFine},  // L 10
      {10, 30, fstMedium},                                                        // L 60
      {10, 10, fstCoarse},                                                        // L 80
      {18, 17, fstCoarse},       {18.5, 17, fstMedium}, {0, 100, fstMediumFine},
  };
  for (const auto& c : standard)
    EXPECT_EQ(TFlowStandardOrHypresTriangle::GetSoilType(c.Small, c.Medium), c.Expected) << c.Small << " " << c.Medium;

  const struct {
    double Small, Medium;
    TUsdaSoilType Expected;
  } usda[] = {
      {10, 85, usdastSilt},
      {15, 10, usdastSandyLoam},  // L 75 is below 85
      {13, 2, usdastLoamySand},   // L 85 is not below 83, and this band has no sand test
      {5, 5, usdastSand},         // L 90 is not below 87.5
      {45, 45, usdastSiltyClay},
      {30, 50, usdastClayeyLoam},           // L 20 is not below 20
      {40, 15, usdastSandyClay},            // L 45
      {40.5, 40, usdastClay},               // M 40 is not above 40
      {27.5, 27.5, usdastSandyClayeyLoam},  // band 20 to 27.5, M 27.5 not above 27.5
      {20, 50, usdastLoam},
      {12.5, 80.5, usdastSilt},  // silt reaches up to 12.5 % clay
      {12.6, 80.5, usdastSiltyLoam},
      {7.5, 40, usdastSandyLoam},  // no loam at 7.5 % clay or less
      {8, 40, usdastLoam},         // L 52 is below 52.5
  };
  for (const auto& c : usda) {
    EXPECT_EQ(TFlowUsdaTriangle::GetSoilType(c.Small, c.Medium), c.Expected) << c.Small << " " << c.Medium;
  }
}

TEST(FlowTriangle, PointInTriangle) {
  const double r3 = std::sqrt(3.0);
  const TFlowTriangle triangle;
  TFlowSoilType standard = fstOrganic;
  TUsdaSoilType usda = usdastSand;
  EXPECT_TRUE(triangle.PointInTriangle(50, 0, standard));
  EXPECT_EQ(standard, fstVeryFine);
  EXPECT_TRUE(triangle.PointInTriangle(50, 0, usda));
  EXPECT_EQ(usda, usdastClay);

  const struct { double X, Y; } outside[] = {{-1, 50 * r3}, {50, 50 * r3 + 0.01}, {101, 50 * r3}, {20, 0}, {80, 10}};
  for (const auto& p : outside) {
    standard = fstOrganic;
    usda = usdastSiltyClay;
    EXPECT_FALSE(triangle.PointInTriangle(p.X, p.Y, standard)) << p.X << " " << p.Y;
    EXPECT_FALSE(triangle.PointInTriangle(p.X, p.Y, usda)) << p.X << " " << p.Y;
    EXPECT_EQ(standard, fstOrganic);  // untouched
    EXPECT_EQ(usda, usdastSiltyClay);
  }
  // Corners within the tolerance, and a point given by its percentages
  // (S 10, M 85: X = M + S / 2, Y = (100 - S) sqrt 3 / 2).
  EXPECT_TRUE(triangle.PointInTriangle(0, 50 * r3, usda));
  EXPECT_EQ(usda, usdastSand);
  EXPECT_TRUE(triangle.PointInTriangle(100, 50 * r3, standard));
  EXPECT_EQ(standard, fstMediumFine);
  EXPECT_TRUE(triangle.PointInTriangle(85 + 5, 90 * r3 / 2, usda));
  EXPECT_EQ(usda, usdastSilt);

  // The percentage overloads of the pair classify with the same rules.
  triangle.GetSoilType(10, 85, usda);
  EXPECT_EQ(usda, usdastSilt);
  triangle.GetSoilType(10, 85, standard);
  EXPECT_EQ(standard, fstMediumFine);
}

// The drawing points lie at the percentages they stand for.
TEST(FlowTriangle, TrianglePointsAtTheirPercentages) {
  const double r3 = std::sqrt(3.0);
  const auto check = [&](const geometry::TRPoint& p, double small, double medium) {
    EXPECT_NEAR(100 - p.Y / (r3 * 0.5), small, 1e-12) << p.X << " " << p.Y;
    EXPECT_NEAR(p.X + p.Y / r3 - 50, medium, 1e-12) << p.X << " " << p.Y;
  };
  const double standard[12][2] = {{0, 0},   {100, 0}, {0, 100}, {60, 0},  {60, 40}, {35, 0},
                                  {35, 50}, {35, 65}, {18, 0},  {18, 17}, {0, 35},  {0, 85}};
  const TFlowStandardOrHypresTriangle st;
  for (int i = 0; i < 12; ++i) check(st.TrianglePoints()[i], standard[i][0], standard[i][1]);
  const double usda[26][2] = {{0, 0},       {100, 0}, {0, 100},   {10, 0},      {15, 0},      {20, 0},      {35, 0},
                              {55, 0},      {60, 40}, {40, 60},   {27.5, 72.5}, {11.5, 88.5}, {0, 80},      {0, 50},
                              {0, 30},      {0, 15},  {20, 27.5}, {7.5, 40},    {7.5, 50},    {27.5, 27.5}, {27.5, 50},
                              {27.5, 52.5}, {35, 20}, {40, 15},   {40, 40},     {11.5, 80.5}};
  const TFlowUsdaTriangle us;
  for (int i = 0; i < 26; ++i) check(us.TrianglePoints()[i], usda[i][0], usda[i][1]);
}

TEST(FlowTriangle, GetTrianglePoints) {
  const TFlowTriangle triangle;
  std::vector<geometry::TIntPoint> points(39, geometry::TIntPoint{-7, -7});
  triangle.GetTrianglePoints(10, 2.0, points);
  EXPECT_EQ(points[0].X, -7);  // not written
  EXPECT_EQ(points[1].X, 10);
  EXPECT_EQ(points[1].Y, 183);
  EXPECT_EQ(points[2].X, 110);
  EXPECT_EQ(points[2].Y, 10);
  EXPECT_EQ(points[13].X, 10);  // the USDA triangle's first corner
  EXPECT_EQ(points[13].Y, 183);
  EXPECT_EQ(points[38].X, 182);  // 86.25 * 2 = 172.5 rounds to the even 172
  // Halves to even on the standard points at scale 1.
  triangle.GetTrianglePoints(0, 1.0, points);
  EXPECT_EQ(points[6].X, 18);  // 17.5
  EXPECT_EQ(points[8].X, 82);  // 82.5
  EXPECT_EQ(points[7].X, 68);  // 67.5

  std::vector<geometry::TIntPoint> shortArray(20, geometry::TIntPoint{-7, -7});
  EXPECT_THROW(triangle.GetTrianglePoints(0, 1.0, shortArray), runtime::EIndexOutOfBounds);
  EXPECT_EQ(shortArray[19].X, 18);  // USDA point 7 (17.5) was written before the failure
  EXPECT_THROW(triangle.GetTrianglePoints(0, 1e10, points), runtime::EMathError);
  EXPECT_THROW(triangle.GetTrianglePoints(0, std::nan(""), points), runtime::EMathError);
}

}  // namespace
}  // namespace vrk::materials
