/*
 * Checks the search for nodes, stress points and material points around a picked place or with a
 * given number. The small tests cover the search radius, the translation of filter types and the
 * ordering rule on their own; the rest run FindNodesAndStressPoints on a fan of eight triangles.
 * That model shares nodes between elements and beams, which is what exposes duplicates, and it
 * records the spheres it is asked for. A closest-point search leaves the radius it used in the
 * criteria, so the tests read MaxDistance() after the call.
 */
#include "visualization/point_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "model/elements/soil_elem_2d.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/structures/structure_lines.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;

// Elements of size 2 (centre (1, 1, 1)) and 4 (centre (10, 0, 0)); only
// the first holds points, those inside the unit box around its centre.
class TFakeLocator : public ISoilElemLocator {
 public:
  int SoilElemCount() const override { return 2; }
  // Element 0 covers 0..2 on each axis, borders included. Everywhere else the answer is -1, also
  // near element 1, which makes the caller fall back on the centres.
  int FindSoilElementAt(const TVrkPointRec& p) const override {
    return std::abs(p.X - 1) <= 1 && std::abs(p.Y - 1) <= 1 && std::abs(p.Z - 1) <= 1 ? 0 : -1;
  }
  TVrkPointRec CenterPoint(int soilElem) const override {
    return soilElem == 0 ? TVrkPointRec{1, 1, 1} : TVrkPointRec{10, 0, 0};
  }
  // The sizes differ so that the radius reveals which element was picked.
  double ApproximateSize(int soilElem) const override { return soilElem == 0 ? 2 : 4; }
};

TEST(PointSearchTest, RadiusIsElementSizeTimesRootThree) {
  const TFakeLocator locator;
  // 2 x 1.732 = 3.46. The two points below lie outside: (9, 0, 0) is 1 from the second centre and
  // about 8.1 from the first, so size 4 counts; (-5, 1, 1) is 6 from the first and about 15 from
  // the second, so size 2 does.
  EXPECT_DOUBLE_EQ(GetSearchRadius({1.5, 1, 1}, locator), 2 * std::sqrt(3.0));
  // Outside the mesh: the element with the nearest centre.
  EXPECT_DOUBLE_EQ(GetSearchRadius({9, 0, 0}, locator), 4 * std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(GetSearchRadius({-5, 1, 1}, locator), 2 * std::sqrt(3.0));
}

TEST(PointSearchTest, FilterTypes) {
  // Each filter type keeps a subset of the bits of the one before: 15 contains 7, and 7 contains
  // 1. In the searches below, type 1 loses the structure nodes and type 2 leaves only soil nodes.
  EXPECT_EQ(FilterTypeToSearchFlags(0), 15);
  EXPECT_EQ(FilterTypeToSearchFlags(1), 7);
  EXPECT_EQ(FilterTypeToSearchFlags(2), 1);
  try {
    FilterTypeToSearchFlags(3);
    // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW because
    // the text, with the rejected number in it, is checked too.
    FAIL();
  } catch (const EVisualizationError& e) {
    EXPECT_STREQ(e.what(), "Fatal error: unexpected node stress point filter type: 3");
  }
}

TEST(PointSearchTest, RigidBodiesComeFirstThenTheNearer) {
  // The nodes lie 1 and 5 from the origin and must outlive the points below, which refer to them
  // by address.
  model::TNode nearNode(1, 0, 0, 1), farNode(2, 0, 0, 5);
  const model::TNodeStressPoint nearPoint{model::TPointVariant(&nearNode)};
  const model::TNodeStressPoint farPoint{model::TPointVariant(&farNode)};
  const model::TNodeStressPoint rigidFar(model::TPointVariant(&farNode), model::fsRigidBody, 3);
  const TVrkPointRec at{0, 0, 0};
  EXPECT_TRUE(IsCloserCurvePoint(at, nearPoint, farPoint));
  EXPECT_FALSE(IsCloserCurvePoint(at, farPoint, nearPoint));
  // The rigid body point is at distance 5 and still precedes the one at distance 1. Both argument
  // orders are checked, as a sort needs a comparison that never holds both ways.
  EXPECT_TRUE(IsCloserCurvePoint(at, rigidFar, nearPoint));
  EXPECT_FALSE(IsCloserCurvePoint(at, nearPoint, rigidFar));
}

// Eight six-node triangles around the origin (corners at radius 2) that
// share their corner and edge nodes; a beam through the centre and a
// disabled one; material points answered from a list.
class TFanSearchModel : public IPointSearchModel {
 public:
  // The element list must not own its entries, because FOwned deletes them.
  TFanSearchModel() : FElements(false) {
    for (int k = 0; k < 8; ++k) {
      // Triangle k spans the angles k x 45 to (k + 1) x 45 degrees: for k = 0 the outer corners
      // are (2, 0) and about (1.414, 1.414).
      const double a = k * std::numbers::pi / 4, b = (k + 1) * std::numbers::pi / 4;
      const TVrkPointRec c0{0, 0, 0}, c1{2 * std::cos(a), 2 * std::sin(a), 0}, c2{2 * std::cos(b), 2 * std::sin(b), 0};
      auto elem = std::make_unique<model::TSoilElem2D6Node>(model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(k));
      std::vector<model::TNode*> nodes;
      for (int i = 0; i < 6; ++i) {
        // The local position is mapped linearly onto the triangle, so local (0.5, 0) becomes the
        // midpoint between centre and first corner, (1, 0, 0) for k = 0. NodeAt returns the node
        // already there, which makes neighbours share nodes.
        const TVrkPointRec local = elem->ShapeData().GetShapeLocations(i);
        nodes.push_back(NodeAt(c0 + local.X * (c1 - c0) + local.Y * (c2 - c0)));
      }
      elem->SetNodes(nodes);
      elem->SetIsActive(true);
      elem->CreateStressPoints(FStressPoints);
      // Registered before the move, after which elem is null.
      FElements.Add(elem.get());
      FOwned.push_back(std::move(elem));
    }
    // Both beams run over the same three places, where soil nodes already exist. Beam 1 is enabled
    // and beam 2 is not, so a result from the disabled one would show by its number.
    for (bool enabled : {true, false}) {
      auto beam = std::make_unique<model::TStructureBeam>(enabled ? 1 : 2);
      beam->SetNode(0, NodeAt({0, 0, 0}));
      beam->SetNode(1, NodeAt({1, 0, 0}));
      beam->SetNode(2, NodeAt({2, 0, 0}));
      beam->SetEnabled(enabled);
      FStructures.Add(std::move(beam));
    }
  }

  model::TNodeList& Nodes() override { return FNodes; }
  model::TStressPointList& StressPoints() override { return FStressPoints; }
  const model::TStructureList& Structures() override { return FStructures; }
  const model::TSoilElemList& SoilElements() override { return FElements; }
  // Returns the first active element that holds the point, so on a shared edge the lower index
  // wins. Filtered elements are not skipped here.
  const model::TSoilElem* FindSoilElementAt(const TVrkPointRec& point) override {
    for (model::TSoilElem* elem : FElements)
      if (elem->IsActive() && elem->ContainsPoint(point, false)) return elem;
    return nullptr;
  }
  bool IsMaterialPointModel() const override { return MaterialPoints; }
  std::vector<model::TMaterialPointWithCoordinateRec> MaterialPointsInSphere(const TVrkPointRec& centre,
                                                                             double radius) override {
    // Logs the request and returns the whole list without testing distances; the points a test
    // puts there must lie in the sphere themselves.
    AskedSpheres.push_back({centre, radius});
    return MaterialPointList;
  }

  // Finds the node at a place or creates it. Rounding to 1e-6 merges positions that differ only by
  // sine and cosine error: 2 x cos(90 degrees) comes out near 1e-16 and gets key 0. Z is left out
  // of the key, which works because the whole model lies at Z = 0.
  model::TNode* NodeAt(const TVrkPointRec& p) {
    const auto key = std::make_pair(std::lround(p.X * 1e6), std::lround(p.Y * 1e6));
    auto found = FByPlace.find(key);
    if (found != FByPlace.end()) return found->second;
    model::TNode* node = &FNodes.Add(p.X, p.Y, p.Z);
    FByPlace[key] = node;
    return node;
  }
  model::TSoilElem& Elem(int k) { return *FOwned[k]; }
  // Every node of the active, unfiltered elements, once.
  std::set<const model::TNode*> SoilNodes() const {
    // A set, because the centre node belongs to all eight elements and the other corners to two
    // each.
    std::set<const model::TNode*> nodes;
    for (const auto& elem : FOwned)
      if (elem->IsActive() && !elem->IsFiltered()) nodes.insert(elem->Nodes().begin(), elem->Nodes().end());
    return nodes;
  }

  bool MaterialPoints = false;
  std::vector<model::TMaterialPointWithCoordinateRec> MaterialPointList;
  std::vector<std::pair<TVrkPointRec, double>> AskedSpheres;

 private:
  model::TNodeList FNodes;
  model::TStressPointList FStressPoints;
  model::TStructureList FStructures;
  model::TSoilElemList FElements;
  std::vector<std::unique_ptr<model::TSoilElem2D6Node>> FOwned;
  std::map<std::pair<long, long>, model::TNode*> FByPlace;
};

double DistanceOf(const model::TNodeStressPoint& point, const TVrkPointRec& p) {
  return TVrkPointRec::Distance(point.Coord(), p);
}

TEST(FindNodesAndStressPointsTest, ClosestPointsNearestFirstEachOnce) {
  TFanSearchModel model;
  // At about 27 degrees from the X axis, so inside element 0, which spans 0 to 45.
  const TVrkPointRec at{0.1, 0.05, 0};
  TClosestPointSearchCriteria criteria(at);
  const auto found = FindNodesAndStressPoints(model, criteria, 0);
  // The radius is the size of the element holding the point times sqrt(3).
  EXPECT_DOUBLE_EQ(criteria.MaxDistance(), model.Elem(0).GetApproximateSize() * std::sqrt(3.0));

  // Counts the expected soil nodes independently, by distance from the point. The const_cast only
  // satisfies the type TPointVariant takes; the nodes are not changed.
  int soilNodes = 0;
  for (const model::TNode* node : model.SoilNodes())
    if (DistanceOf(model::TNodeStressPoint(model::TPointVariant(const_cast<model::TNode*>(node))), at) <=
        criteria.MaxDistance())
      ++soilNodes;
  // The centre node (in all eight elements) once as soil node, once more as
  // a node of the enabled beam; the disabled beam adds nothing.
  EXPECT_EQ(found->GetNrNodes() - found->GetNrStructureNodes(), soilNodes);
  // The beam nodes at X = 0, 1 and 2 lie about 0.11, 0.90 and 1.90 from the point, all within the
  // radius.
  EXPECT_EQ(found->GetNrStructureNodes(), 3);
  EXPECT_GT(found->GetNrStressPoints(), 0);
  double last = 0;
  for (const auto& point : *found) {
    const double distance = DistanceOf(*point, at);
    EXPECT_LE(distance, criteria.MaxDistance());
    // Equal distances are allowed, since the centre node appears twice at the same place, as soil
    // and as beam node.
    EXPECT_GE(distance, last);
    last = distance;
    if (point->IsNode() && point->StructureType() != model::fsNone) {
      EXPECT_EQ(point->StructureID(), 1);
    }
  }

  const auto noStructures = FindNodesAndStressPoints(model, criteria, 1);
  EXPECT_EQ(noStructures->GetNrStructureNodes(), 0);
  EXPECT_EQ(noStructures->GetNrStressPoints(), found->GetNrStressPoints());
  const auto soilOnly = FindNodesAndStressPoints(model, criteria, 2);
  EXPECT_EQ(soilOnly->GetNrNodes(), soilNodes);
  // The total equals the node count, so filter type 2 returns no stress points either.
  EXPECT_EQ(soilOnly->Count(), soilNodes);
  EXPECT_THROW(FindNodesAndStressPoints(model, criteria, 3), EVisualizationError);
}

TEST(FindNodesAndStressPointsTest, OutsideTheMeshTheNearestCentreGivesTheRadius) {
  TFanSearchModel model;
  // Just beyond the corner (2, 0). The small Y avoids a tie between elements 0 and 7, which mirror
  // each other about the X axis.
  const TVrkPointRec at{2.1, 0.05, 0};
  TClosestPointSearchCriteria criteria(at);
  const auto found = FindNodesAndStressPoints(model, criteria, 2);
  int nearest = 0;
  for (int k = 1; k < 8; ++k)
    if (TVrkPointRec::Distance(model.Elem(k).GetCenterPoint(), at) <
        TVrkPointRec::Distance(model.Elem(nearest).GetCenterPoint(), at))
      nearest = k;
  EXPECT_DOUBLE_EQ(criteria.MaxDistance(), model.Elem(nearest).GetApproximateSize() * std::sqrt(3.0));
  ASSERT_GT(found->Count(), 0);
  // The corner is about 0.11 away, nearer than any other node. NodeAt returns the existing node,
  // so comparing addresses is valid.
  EXPECT_EQ(found->GetNodeStresspoint(0).Node(), model.NodeAt({2, 0, 0}));
}

TEST(FindNodesAndStressPointsTest, InactiveAndFilteredElementsAreSkipped) {
  TFanSearchModel model;
  // The outer edge midpoints belong to one element each.
  const auto outerMid = [&](int k) {
    // The midpoint of two corners at radius 2 is (cos a + cos b, sin a + sin b), for k = 0 about
    // (1.707, 0.707). A node already stands there, so the call finds it rather than adding one.
    const double a = k * std::numbers::pi / 4, b = (k + 1) * std::numbers::pi / 4;
    return model.NodeAt({std::cos(a) + std::cos(b), std::sin(a) + std::sin(b), 0});
  };
  const model::TNode* own0 = outerMid(0);
  const model::TNode* own1 = outerMid(1);
  const model::TNode* own2 = outerMid(2);
  model.Elem(0).SetIsActive(false);
  model.Elem(1).SetIsFiltered(true);
  // Searching from the middle of element 1 puts elements 0 and 2 at mirrored places. As own2 is
  // found, the absence of own0 cannot be a matter of distance.
  TClosestPointSearchCriteria criteria(model.Elem(1).GetCenterPoint());
  const auto found = FindNodesAndStressPoints(model, criteria, 1);
  // Nodes and stress points share one set by address, hence the void pointers.
  std::set<const void*> items;
  for (const auto& point : *found)
    items.insert(point->IsNode() ? static_cast<const void*>(point->Node()) : point->StressPoint());
  EXPECT_FALSE(items.contains(own0));
  EXPECT_FALSE(items.contains(own1));
  EXPECT_TRUE(items.contains(own2));
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(items.contains(model.Elem(0).GetStressPoint(k)));
    EXPECT_FALSE(items.contains(model.Elem(1).GetStressPoint(k)));
    EXPECT_TRUE(items.contains(model.Elem(2).GetStressPoint(k)));
  }
}

TEST(FindNodesAndStressPointsTest, EqualIdFindsNodesAndStressPointsUnsortedAndNoMaterialPoints) {
  TFanSearchModel model;
  // Switched on, with a material point also numbered 5, so that its absence from the result is due
  // to the search by number and not to the model.
  model.MaterialPoints = true;
  model.MaterialPointList.resize(1);
  model.MaterialPointList[0].Initialize(5, 0, 0, 0);
  // Node 5 and stress point 5 share the number.
  TEqualIdSearchCriteria criteria(5);
  const auto found = FindNodesAndStressPoints(model, criteria, 0);
  ASSERT_EQ(found->Count(), 2);
  // Without a distance to sort by, the nodes come first and the stress points after them.
  EXPECT_TRUE(found->GetNodeStresspoint(0).IsNode());
  EXPECT_EQ(found->GetNodeStresspoint(0).ID(), 5);
  EXPECT_TRUE(found->GetNodeStresspoint(1).IsStressPoint());
  EXPECT_EQ(found->GetNodeStresspoint(1).ID(), 5);
  EXPECT_EQ(found->GetNrMaterialPoints(), 0);
}

TEST(FindNodesAndStressPointsTest, MaterialPointsInTheSphereOfAMaterialPointModel) {
  TFanSearchModel model;
  model.MaterialPointList.resize(2);
  // From the search point (0.1, 0.05) the two lie 0.05 and about 0.112 away. The centre node is
  // also about 0.112 away, so point 70 has to come first.
  model.MaterialPointList[0].Initialize(70, 0.1, 0.1, 0);
  model.MaterialPointList[1].Initialize(71, 0.2, 0, 0);
  const TVrkPointRec at{0.1, 0.05, 0};
  TClosestPointSearchCriteria criteria(at);
  EXPECT_EQ(FindNodesAndStressPoints(model, criteria, 0)->GetNrMaterialPoints(), 0);
  // A model without material points is not even asked.
  EXPECT_TRUE(model.AskedSpheres.empty());

  model.MaterialPoints = true;
  EXPECT_EQ(FindNodesAndStressPoints(model, criteria, 2)->GetNrMaterialPoints(), 0);
  const auto found = FindNodesAndStressPoints(model, criteria, 1);
  EXPECT_EQ(found->GetNrMaterialPoints(), 2);
  // One request after three searches: filter type 2 did not ask either, so the recorded sphere
  // belongs to the search with type 1.
  ASSERT_EQ(model.AskedSpheres.size(), 1u);
  EXPECT_EQ(model.AskedSpheres[0].first.X, at.X);
  EXPECT_DOUBLE_EQ(model.AskedSpheres[0].second, criteria.MaxDistance());
  // The nearest point of all is the material point at (0.1, 0.1).
  EXPECT_TRUE(found->GetNodeStresspoint(0).IsMaterialPoint());
}

}  // namespace
}  // namespace vrk::visualization
