// Structure groups and the smoothing of structure forces over them: which
// elements group together under each tool and strategy, and the weighted
// averages the smoother writes.
#include "results/datamodel/structure_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <numbers>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/structure_stress_smoother.h"
#include "results/tests/data_model_material_fixture.h"
#include "runtime/errors.h"

namespace vrk::results::structure_groups_test {

using namespace vrk::model;
using geometry::TVrkPointRec;

// A two-node element of any type; GetAreaLength is the length set.
class TTestLine : public TLinearStructure {
 public:
  using TLinearStructure::TLinearStructure;
  using TStructure::SetIsCurved;
};

// Builds small line models by hand and runs the group builders on them. The structures hold raw
// pointers to nodes in FNodes, and FStructures holds raw pointers to the structures in FOwned, so
// the owners must keep their elements while a test uses the groups.
class GroupsTest : public ::testing::Test {
 protected:
  // Node IDs count up from 1 with the size of FNodes. Two calls with the same coordinates give two
  // different nodes at one place, which the tests of the forced strategy rely on.
  TNode* Node(double x, double y = 0, double z = 0) {
    return &FNodes.emplace_back(static_cast<std::int32_t>(FNodes.size()) + 1, x, y, z);
  }
  // Direction and size do not come from the nodes: the axis is the argument, by default X, and the
  // length is 1 until a test sets another. A test can thus turn an element or change its weight
  // without moving a node.
  TTestLine& Add(TStructureType type, TNode* a, TNode* b, std::int32_t matSet = 1,
                 const TVrkPointRec& axis1 = {1, 0, 0}) {
    auto structure = std::make_unique<TTestLine>(static_cast<std::int32_t>(FOwned.size()) + 1, 2, type);
    structure->SetNode(0, a);
    structure->SetNode(1, b);
    structure->SetMaterialID(matSet);
    structure->SetLength(1.0);
    structure->LocalCoords().Axis1 = axis1;
    // The raw pointer has to be taken before the move in the next statement, which leaves the
    // local pointer empty.
    FStructures.push_back(structure.get());
    FOwned.push_back(std::move(structure));
    return *FOwned.back();
  }
  // Runs both builders over the same structures. A repeated call is expected to replace the lists
  // and not to append: the first test counts 2 groups, regroups, and then counts 3 and not 5.
  void Group(const TSmoothingStrategy& strategy, bool is3D = true) {
    BuildSmallAndLargeStructureGroups(strategy, FStructures, is3D, FSmallLarge);
    BuildCurvedStructureGroups(strategy, FStructures, is3D, FCurved);
  }
  void Group() { Group(FNormal); }

  // A deque keeps the addresses of its elements when more are added at the end; a vector could
  // move them and leave the structures with dangling node pointers.
  std::deque<TNode> FNodes;
  std::vector<std::unique_ptr<TTestLine>> FOwned;
  std::vector<TStructure*> FStructures;
  // Declared before FNormal, which is constructed from it. The forced-strategy test adds a pair
  // long after that and expects the next grouping to follow it, so the strategy has to see this
  // very map and not a copy.
  TContinuousNodePairs FPairs;
  TNormalSmoothingStrategy FNormal{FPairs};
  TStructureGroupList FSmallLarge, FCurved;
};

// The two plates share a node and a material set, so the axis is the one thing that changes
// between the two groupings: it splits the small groups and leaves the large group whole.
TEST_F(GroupsTest, EqualAxesMakeOneSmallGroupOtherAxesOnlyOneLargeGroup) {
  TNode* shared = Node(1);
  TLinearStructure& a = Add(fsPlate, Node(0), shared);
  TLinearStructure& b = Add(fsPlate, shared, Node(2));
  Group();
  EXPECT_EQ(a.SmallGroup(), b.SmallGroup());
  EXPECT_EQ(a.LargeGroup(), b.LargeGroup());
  ASSERT_EQ(FSmallLarge.size(), 2u);  // one small, then one large
  // The small group moves every member's origin to the centre of its nodes.
  EXPECT_EQ(a.LocalCoords().Location, (TVrkPointRec{1, 0, 0}));
  // Read through the other member, to show that both got the point. The nodes lie at x = 0, 1 and
  // 2, so the centre is at x = 1 whether the shared node counts once or twice.
  EXPECT_EQ(b.MPChain(), (TVrkPointRec{1, 0, 0}));

  // A quarter turn of b gives each plate a small group of its own beside the common large one: 2 +
  // 1 = 3.
  b.LocalCoords().Axis1 = {0, 1, 0};
  Group();
  EXPECT_NE(a.SmallGroup(), b.SmallGroup());
  EXPECT_EQ(a.LargeGroup(), b.LargeGroup());
  EXPECT_EQ(FSmallLarge.size(), 3u);
}

// All seven elements meet at one node, so a missing connection can never be the reason that two of
// them stay apart. Type and material set are left to decide.
TEST_F(GroupsTest, TypesAndMaterialsDecideWhatMayGroup) {
  TNode* shared = Node(1);
  TLinearStructure& anchor = Add(fsNodeToNodeAnchor, Node(0), shared, 1);
  TLinearStructure& grout = Add(fsAnchorGroutBody, shared, Node(2), 2);
  TLinearStructure& beam = Add(fsBeam, shared, Node(3));
  TLinearStructure& plate = Add(fsPlate, shared, Node(4));
  TLinearStructure& otherPlate = Add(fsPlate, shared, Node(5), 2);
  TLinearStructure& load = Add(fsPointLoad, shared, Node(6));
  TLinearStructure& displacement = Add(fsPrediscDispl, shared, Node(7));
  Group();
  EXPECT_EQ(anchor.LargeGroup(), grout.LargeGroup());  // across material sets
  // Beam and plate both have material set 1, so the type alone separates them; in the next check
  // both are plates, and the material sets 1 and 2 separate them.
  EXPECT_NE(beam.LargeGroup(), plate.LargeGroup());
  EXPECT_NE(plate.LargeGroup(), otherPlate.LargeGroup());
  // Loads and prescribed displacements get no group at all, not even one of their own, so code
  // that follows these pointers has to expect null.
  for (const TStructure* s : {&load, &displacement}) {
    EXPECT_EQ(s->SmallGroup(), nullptr);
    EXPECT_EQ(s->LargeGroup(), nullptr);
    EXPECT_EQ(s->CurvedGroup(), nullptr);
  }
}

TEST_F(GroupsTest, OfTwoGroupsOfEqualSizeTheCandidateAbsorbs) {
  TNode* shared = Node(1);
  TLinearStructure& first = Add(fsBeam, Node(0), shared);
  TLinearStructure& second = Add(fsBeam, shared, Node(2));
  Group();
  // The cast is unchecked and relies on the large group being a TStructureGroup, the type that
  // gives access to the member list.
  const auto& group = static_cast<const TStructureGroup&>(*first.LargeGroup());
  ASSERT_EQ(group.StructureList().size(), 2u);
  // Both groups hold one beam when they meet, so size cannot decide. The members of the absorbing
  // group stand first in the merged list, hence the second beam at the front.
  EXPECT_EQ(group.StructureList().front(), &second);
}

// 16 degrees plus 8 for each curved beam.
TEST_F(GroupsTest, CurvedGroupsAllowForCurvature) {
  struct TCase {
    double Degrees;
    bool FirstCurved, SecondCurved, Connected;
  };
  // The limits are 16, 24 and 32 degrees for none, one or two curved beams. So 20 fails with none
  // and passes with one, whichever of the two it is; 30 fails with one (24) and passes with two
  // (32); 15 passes without curvature.
  const TCase cases[] = {{20, false, false, false}, {20, true, false, true}, {20, false, true, true},
                         {30, true, false, false},  {30, true, true, true},  {15, false, false, true}};
  for (const TCase& c : cases) {
    // Both lists are emptied together, because FStructures points into FOwned. Structure IDs start
    // at 1 again for each case, while the nodes stay and their IDs run on.
    FOwned.clear();
    FStructures.clear();
    const double a = c.Degrees * std::numbers::pi / 180;
    TNode* shared = Node(1);
    TTestLine& first = Add(fsBeam, Node(0), shared);
    // The first beam lies along X, so this axis makes exactly c.Degrees with it. The node position
    // is not turned to match, since the axis is what is under test.
    TTestLine& second = Add(fsBeam, shared, Node(2), 1, {std::cos(a), std::sin(a), 0});
    first.SetIsCurved(c.FirstCurved);
    second.SetIsCurved(c.SecondCurved);
    Group();
    EXPECT_EQ(first.CurvedGroup() == second.CurvedGroup(), c.Connected) << c.Degrees;
    // The angle limit belongs to the curved groups: in every case, also the unconnected ones, the
    // beams remain in one large group.
    EXPECT_EQ(first.LargeGroup(), second.LargeGroup());
  }
}

TEST_F(GroupsTest, TheForcedStrategyJoinsNodesAtOnePlaceAndConnectsByMaterial) {
  // The beams touch at x = 1 and x = 2, but each has its own node there, so they meet in place and
  // not in identity.
  TLinearStructure& a = Add(fsBeam, Node(0), Node(1));
  TLinearStructure& b = Add(fsBeam, Node(1), Node(2), 1, {0, 1, 0});
  TLinearStructure& c = Add(fsBeam, Node(2), Node(3), 2);
  Group();
  EXPECT_NE(a.LargeGroup(), b.LargeGroup());  // distinct nodes
  // The same model is grouped again under the other strategy, so a changed result can come from
  // the strategy alone.
  Group(TForcedSmoothingStrategy());
  EXPECT_EQ(a.LargeGroup(), b.LargeGroup());
  EXPECT_EQ(a.CurvedGroup(), b.CurvedGroup());  // axes at 90 degrees, one material
  // Beam c touches b at x = 2 but has material set 2, and under this strategy the material
  // decides.
  EXPECT_NE(b.CurvedGroup(), c.CurvedGroup());
  // A continuous pair (a's end, b's start) makes the normal strategy join
  // them as well.
  FPairs[&FNodes[2]] = &FNodes[1];
  Group();
  EXPECT_EQ(a.LargeGroup(), b.LargeGroup());
}

// A strategy that is ordinary except for its filter type, 7, a value the curved grouping does not
// implement. Each node is its own lookup node, so no pairs come into play.
class TUnknownFilterStrategy final : public TSmoothingStrategy {
 public:
  TNodeEqualityComparer GetNodeEqualityComparer() const override { return TNodeEqualityComparer(false); }
  TConnectionFilterType GetStructureConnectionFilterType() const override {
    return static_cast<TConnectionFilterType>(7);
  }
  const TNode* GetLookupNode(const TNode* node) const override { return node; }
};

// The beams share a node, so there is a connection for the filter to judge. The error is caught by
// hand because its text is checked too; FAIL reports the case where nothing is thrown.
TEST_F(GroupsTest, AnUnknownConnectionFilterEndsTheCurvedGrouping) {
  TNode* shared = Node(1);
  Add(fsBeam, Node(0), shared);
  Add(fsBeam, shared, Node(2));
  try {
    BuildCurvedStructureGroups(TUnknownFilterStrategy(), FStructures, true, FCurved);
    FAIL() << "no error";
  } catch (const runtime::ERuntimeError& e) {
    EXPECT_STREQ(e.what(), "Fatal error: connection filter type 7 is unimplemented");
  }
}

// ---- smoothing ----

class SmootherTest : public GroupsTest {
 protected:
  // Groups first and then smooths with the same strategy, so that the groups and the matching of
  // nodes agree. The groups must be fresh, since the smoother skips a curved group that its first
  // structure no longer points to.
  void Smooth(const TSmoothingStrategy& strategy) {
    Group(strategy);
    // The lambda chooses the list that receives the averages. Its return type is spelled out
    // because a deduced one would drop the reference and return a copy.
    TStructureStressSmoother(
        strategy, FSmallLarge, FCurved, [](TStructure& s) -> TStructureForcesList& { return s.SmoothedForces(); },
        FNoSoil)
        .Execute();
  }
  // Clears first, so that a second call for a later step replaces the values instead of adding
  // further records for the same nodes.
  static void SetForces(TStructure& s, double first, double second) {
    s.Forces().Clear();
    s.Forces().Add(s.GetConnec(0)).SetResult(TStructureForces::rtMxx, first);
    s.Forces().Add(s.GetConnec(1)).SetResult(TStructureForces::rtMxx, second);
  }
  // Takes the element's local node index, 0 or 1, and looks the record up by node ID. The result
  // of Get is dereferenced unchecked, so the structure must have been smoothed before.
  static double Smoothed(TStructure& s, int node) {
    return s.SmoothedForces().Get(s.GetConnec(node))->GetResult(TStructureForces::rtMxx);
  }
  TSoilElemList FNoSoil{false};
};

// Areas 1 and 3 with 10 and 30 at the shared node: (10 + 30/3) / (1 + 1/3).
TEST_F(SmootherTest, SharedNodesTakeTheInverseSizeWeightedMean) {
  TNode* shared = Node(1);
  TLinearStructure& small = Add(fsPlate, Node(0), shared);
  TLinearStructure& large = Add(fsPlate, shared, Node(4));
  // Size 3 gives the large plate a weight of 1/3 against 1 for the small one. With equal sizes the
  // shared node would get 20 instead of 15.
  large.SetLength(3);
  SetForces(small, 7, 10);
  SetForces(large, 30, 5e-11);
  Smooth(FNormal);
  EXPECT_DOUBLE_EQ(Smoothed(small, 1), 15.0);
  EXPECT_DOUBLE_EQ(Smoothed(large, 0), 15.0);
  // A node of one element keeps its value; a round-off residue becomes 0.
  EXPECT_DOUBLE_EQ(Smoothed(small, 0), 7.0);
  // Compared exactly, because the residue of 5e-11 has to become a true zero and not merely a
  // small number.
  EXPECT_EQ(Smoothed(large, 1), 0.0);
  // One record for each node of the element: the other plate's record at the shared node is merged
  // into the average, not added to this list.
  EXPECT_EQ(small.SmoothedForces().Count(), 2);
}

TEST_F(SmootherTest, DisabledAndRegroupedStructuresKeepTheirLists) {
  TNode* shared = Node(1);
  TLinearStructure& on = Add(fsBeam, Node(0), shared);
  TLinearStructure& off = Add(fsBeam, shared, Node(2));
  SetForces(on, 1, 2);
  SetForces(off, 4, 8);
  // Node 99 does not exist in the model. The record marks the list, so clearing or rewriting it
  // would show in the count or in the ID.
  off.SmoothedForces().Add(99).SetResult(TStructureForces::rtMxx, -1);
  off.SetEnabled(false);
  Smooth(FNormal);
  // Had the disabled beam taken part, the mean of 2 and 4 would give 3 here.
  EXPECT_DOUBLE_EQ(Smoothed(on, 1), 2.0);  // the disabled one adds nothing
  ASSERT_EQ(off.SmoothedForces().Count(), 1);
  EXPECT_EQ(off.SmoothedForces()[0].NodeID(), 99);

  // A group that is no longer the curved group of its first structure is
  // skipped.
  off.SetEnabled(true);
  Group(FNormal);
  TStructureGroupList stale;
  // This group is built by hand around the first beam, while the beam's own curved group is the
  // one that the grouping above put into FCurved.
  stale.push_back(std::make_unique<TStructureGroup>(on));
  // Emptied so that any record found afterwards must come from the stale group. The smoother is
  // then called directly, since Smooth would group again and pass FCurved.
  on.SmoothedForces().Clear();
  TStructureStressSmoother(
      FNormal, FSmallLarge, stale, [](TStructure& s) -> TStructureForcesList& { return s.SmoothedForces(); }, FNoSoil)
      .Execute();
  EXPECT_EQ(on.SmoothedForces().Count(), 0);
}

// The next step's forces (CreateForces, then the loaders' values) drop the
// smoothed forces of the step before: a structure that is inactive there,
// which the smoothing leaves out, keeps none of them for the views to show.
TEST_F(SmootherTest, ANewStepsForcesDropTheSmoothedOnesOfTheStepBefore) {
  TNode* shared = Node(1);
  TLinearStructure& on = Add(fsPlate, Node(0), shared);
  TLinearStructure& off = Add(fsPlate, shared, Node(2));
  SetForces(on, 1, 2);
  SetForces(off, 4, 8);
  Smooth(FNormal);
  ASSERT_EQ(off.SmoothedForces().Count(), 2);
  // Both structures get new forces, as at the start of a step. Since smoothing leaves the lists of
  // a disabled structure alone, this is the place where the old records have to go.
  for (TLinearStructure* structure : {&on, &off}) structure->CreateForces();
  EXPECT_EQ(off.SmoothedForces().Count(), 0);
  EXPECT_EQ(off.SmoothedForcesIgnoringDiscontinuities().Count(), 0);
  SetForces(on, 3, 6);
  // Disabled after its lists were emptied, so the count of 0 at the end shows that smoothing the
  // new step did not fill them again.
  off.SetEnabled(false);
  Smooth(FNormal);
  EXPECT_DOUBLE_EQ(Smoothed(on, 1), 6.0);
  EXPECT_EQ(off.SmoothedForces().Count(), 0);
}

// A pile passing from elastic into Mohr-Coulomb soil: forces averaged,
// skin tractions each pile's own at the crossing node.
class PileSmootherTest : public testing::TDataModelMaterialFixture {};

TEST_F(PileSmootherTest, TractionsAreNotAveragedWhereTheSoilModelChanges) {
  AddSoil(1, 30, 1);
  AddSoil(2, 30, 1);
  TCluster& elastic = AddCluster(1);
  TCluster& plastic = AddCluster(2);
  BuildTriangles(2, 1, elastic);
  // The triangles are all built in the elastic cluster, and the second one is moved to the other.
  // Pile k takes triangle k as its soil element below, so the soil changes exactly at node b.
  FModel->SoilElementList().Items(1)->SetCluster(&plastic);
  // The nodes are declared before the piles that point to them, so they are destroyed after them.
  TNode a(1, 0, 0, 0), b(2, 0, 0, 1), c(3, 0, 0, 2);
  std::vector<std::unique_ptr<TStructureEmbeddedPile>> piles;
  std::vector<TStructure*> structures;
  for (int k = 0; k < 2; ++k) {
    auto pile = std::make_unique<TStructureEmbeddedPile>(k + 1);
    pile->SetNrNodes(2);
    pile->SetNode(0, k == 0 ? &a : &b);
    pile->SetNode(1, k == 0 ? &b : &c);
    pile->SetLength(1);
    pile->SetSoilElem(FModel->SoilElementList().Items(k)->GlobalID());
    for (int i = 0; i < 2; ++i) {
      TStructureForces& f = pile->Forces().Add(pile->GetConnec(i));
      // Both nodes of a pile get the same values: N is 10 and 20, the traction 100 and 200 for the
      // first and second pile.
      f.SetResult(TStructureForces::rtN, 10.0 * (k + 1));
      f.SetResult(TStructureForces::rtTractionN, 100.0 * (k + 1));
    }
    structures.push_back(pile.get());
    piles.push_back(std::move(pile));
  }
  const TNormalSmoothingStrategy strategy(FModel->ContinuousNodePairs());
  TStructureGroupList smallLarge, curved;
  BuildSmallAndLargeStructureGroups(strategy, structures, true, smallLarge);
  BuildCurvedStructureGroups(strategy, structures, true, curved);
  TStructureStressSmoother(
      strategy, smallLarge, curved, [](TStructure& s) -> TStructureForcesList& { return s.SmoothedForces(); },
      FModel->SoilElementList())
      .Execute();
  for (int k = 0; k < 2; ++k) {
    const TStructureForces& atB = *piles[k]->SmoothedForces().Get(b.ID());
    // The lengths are equal, so N at b is the plain mean of 10 and 20. The traction averaged in
    // the same way would be 150 for both; instead each pile keeps its 100 or 200.
    EXPECT_DOUBLE_EQ(atB.GetResult(TStructureForces::rtN), 15.0) << k;
    EXPECT_DOUBLE_EQ(atB.GetResult(TStructureForces::rtTractionN), 100.0 * (k + 1)) << k;
  }
  // Away from the change both are their own anyway.
  EXPECT_DOUBLE_EQ(piles[0]->SmoothedForces().Get(a.ID())->GetResult(TStructureForces::rtTractionN), 100.0);
}

// The model smooths twice: over its own groups, and ignoring the
// discontinuity of two nodes at one place; its groups are its own after.
TEST_F(PileSmootherTest, TheModelSmoothsWithAndWithoutDiscontinuities) {
  FModel->SetIs3D(true);
  // Nodes b and bAgain share a place but not an ID, which is the discontinuity between the two
  // beams.
  TNode a(1, 0, 0, 0), b(2, 1, 0, 0), bAgain(3, 1, 0, 0), c(4, 2, 0, 0);
  TNode* ends[2][2] = {{&a, &b}, {&bAgain, &c}};
  for (int k = 0; k < 2; ++k) {
    auto beam = std::make_unique<TLinearStructure>(k + 1, 2, fsBeam);
    beam->SetNode(0, ends[k][0]);
    beam->SetNode(1, ends[k][1]);
    beam->SetLength(1);
    beam->SetMaterialID(1);
    for (int i = 0; i < 2; ++i)
      beam->Forces().Add(beam->GetConnec(i)).SetResult(TStructureForces::rtMxx, 10.0 + 20.0 * k);
    FModel->StructureList().Add(std::move(beam));
  }
  // The groups are built first, because the smoothing works over them.
  FModel->BuildStructureGroups();
  FModel->SmoothStructureStresses();
  TStructure& first = *FModel->StructureList().Items(0);
  TStructure& second = *FModel->StructureList().Items(1);
  const auto at = [](TStructureForcesList& list, const TNode& node) {
    return list.Get(node.ID())->GetResult(TStructureForces::rtMxx);
  };
  // Over the model's own groups the beams are not joined at x = 1, so 10 and 30 stay. Ignoring the
  // discontinuity, both ends get (10 + 30) / 2 = 20, while node a, which belongs to one beam,
  // keeps 10.
  EXPECT_DOUBLE_EQ(at(first.SmoothedForces(), b), 10.0);
  EXPECT_DOUBLE_EQ(at(second.SmoothedForces(), bAgain), 30.0);
  EXPECT_DOUBLE_EQ(at(first.SmoothedForcesIgnoringDiscontinuities(), b), 20.0);
  EXPECT_DOUBLE_EQ(at(second.SmoothedForcesIgnoringDiscontinuities(), bAgain), 20.0);
  EXPECT_DOUBLE_EQ(at(first.SmoothedForcesIgnoringDiscontinuities(), a), 10.0);
  // The second smoothing joins the beams, so a grouping left over from it would show as a single
  // curved group. Both the list and the pointers of the structures have to be back to the model's
  // own two groups.
  ASSERT_EQ(FModel->CurvedStructureGroupList().size(), 2u);
  EXPECT_EQ(first.CurvedGroup(), FModel->CurvedStructureGroupList()[0].get());
  EXPECT_EQ(second.CurvedGroup(), FModel->CurvedStructureGroupList()[1].get());
}

}  // namespace vrk::results::structure_groups_test
