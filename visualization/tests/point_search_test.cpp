#include "visualization/point_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/mesh/node.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;

// Elements of size 2 (centre (1, 1, 1)) and 4 (centre (10, 0, 0)); only
// the first holds points, those inside the unit box around its centre.
class TFakeLocator : public ISoilElemLocator {
 public:
  int SoilElemCount() const override { return 2; }
  int FindSoilElementAt(const TVrkPointRec& p) const override {
    return std::abs(p.X - 1) <= 1 && std::abs(p.Y - 1) <= 1 && std::abs(p.Z - 1) <= 1 ? 0 : -1;
  }
  TVrkPointRec CenterPoint(int soilElem) const override {
    return soilElem == 0 ? TVrkPointRec{1, 1, 1} : TVrkPointRec{10, 0, 0};
  }
  double ApproximateSize(int soilElem) const override { return soilElem == 0 ? 2 : 4; }
};

TEST(PointSearchTest, RadiusIsElementSizeTimesRootThree) {
  const TFakeLocator locator;
  EXPECT_DOUBLE_EQ(GetSearchRadius({1.5, 1, 1}, locator), 2 * std::sqrt(3.0));
  // Outside the mesh: the element with the nearest centre.
  EXPECT_DOUBLE_EQ(GetSearchRadius({9, 0, 0}, locator), 4 * std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(GetSearchRadius({-5, 1, 1}, locator), 2 * std::sqrt(3.0));
}

TEST(PointSearchTest, FilterTypes) {
  EXPECT_EQ(FilterTypeToSearchFlags(0), 15);
  EXPECT_EQ(FilterTypeToSearchFlags(1), 7);
  EXPECT_EQ(FilterTypeToSearchFlags(2), 1);
  try {
    FilterTypeToSearchFlags(3);
    FAIL();
  } catch (const EVisualizationError& e) {
    EXPECT_STREQ(e.what(), "Fatal error: unexpected node stress point filter type: 3");
  }
}

TEST(PointSearchTest, RigidBodiesComeFirstThenTheNearer) {
  model::TNode nearNode(1, 0, 0, 1), farNode(2, 0, 0, 5);
  const model::TNodeStressPoint nearPoint{model::TPointVariant(&nearNode)};
  const model::TNodeStressPoint farPoint{model::TPointVariant(&farNode)};
  const model::TNodeStressPoint rigidFar(model::TPointVariant(&farNode), model::fsRigidBody, 3);
  const TVrkPointRec at{0, 0, 0};
  EXPECT_TRUE(IsCloserCurvePoint(at, nearPoint, farPoint));
  EXPECT_FALSE(IsCloserCurvePoint(at, farPoint, nearPoint));
  EXPECT_TRUE(IsCloserCurvePoint(at, rigidFar, nearPoint));
  EXPECT_FALSE(IsCloserCurvePoint(at, nearPoint, rigidFar));
}

}  // namespace
}  // namespace vrk::visualization
