// The free-body force model on its own: side geometry (normals, tributary
// lengths and face shares), linking of sides into loops, gap sides, straight
// parts, the in-plane axes and the maxima.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>
#include <string>

#include "model/mesh/node.h"
#include "model/structures/structure_lines_2d.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/force_data.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization::force_data_test {
namespace {

// Nodes that stay where they are while the test runs.
class TNodes {
 public:
  // IDs follow the insertion order and start at 1, because the size is read before the new node is
  // appended. No node therefore gets ID 0, the value an empty model reports as its maximum stress
  // node.
  model::TNode* Add(double x, double y, double z = 0) {
    return &FNodes.emplace_back(static_cast<std::int32_t>(FNodes.size() + 1), x, y, z);
  }

 private:
  // Appending to a deque leaves references to its elements valid, so the pointers handed out by
  // Add survive later calls. A vector would move its nodes when it grows and leave the sides
  // pointing at freed memory.
  std::deque<model::TNode> FNodes;
};

// The order of the nodes matters: it gives the side its direction, and from that its normal and
// the links to its neighbours.
std::unique_ptr<TSFSide> Side(std::initializer_list<model::TNode*> nodes) {
  auto side = std::make_unique<TSFSide>(static_cast<int>(nodes.size()));
  int i = 0;
  for (model::TNode* node : nodes) side->SetNodes(i++, node);
  return side;
}

// The tolerance is absolute, since many expected components are zero and a relative one would
// vanish there. It suits coordinates of about unit size.
void ExpectPoint(const TVrkPointRec& actual, const TVrkPointRec& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

TEST(ForceModel, EmptyModelHasGravityAsItsLargestForceAndNoStress) {
  TForceData data;
  EXPECT_EQ(data.MaxForce(), 0);
  // Gravity is named even at size zero, whereas the stress maximum starts without a type or a
  // node.
  EXPECT_EQ(data.MaxForceType(), "Gravity");
  EXPECT_EQ(data.MaxStress(), 0);
  EXPECT_EQ(data.MaxStressType(), "");
  EXPECT_EQ(data.MaxStressNode(), 0);
  ExpectPoint(data.TotalResult(), {0, 0, 0});
}

TEST(ForceModel, ThreeNodeSideNormalSizesAndReversal) {
  TNodes nodes;
  std::unique_ptr<TSFSide> side = Side({nodes.Add(0, 0), nodes.Add(1, 0), nodes.Add(2, 0)});
  // The normal points to the right of the direction of travel: going along +x it is -y.
  ExpectPoint(side->Normal(), {0, -1, 0});
  // Each of the two segments of length 1 gives half its length to either end node, so the middle
  // node collects 0.5 + 0.5 and the three parts add up to the length 2.
  EXPECT_DOUBLE_EQ(side->PartSize(0), 0.5);
  EXPECT_DOUBLE_EQ(side->PartSize(1), 1);
  EXPECT_DOUBLE_EQ(side->PartSize(2), 0.5);
  EXPECT_DOUBLE_EQ(side->Length(), 2);
  side->SetOutSideNodes(0, nodes.Add(0, 0));
  // Kept before the reversal, which must move the outside nodes along with the side's own: index 0
  // of three becomes index 2.
  model::TNode* outsideFirst = side->OutSideNodes(0);
  side->Reverse();
  ExpectPoint(side->Normal(), {0, 1, 0});
  EXPECT_EQ(side->OutSideNodes(2), outsideFirst);
  EXPECT_EQ(side->FirstNode()->Coord().X, 2);
  EXPECT_THROW(side->Nodes(3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(side->Forces(-1), runtime::EIndexOutOfBounds);
}

TEST(ForceModel, SixNodeFaceSharesAddUpToItsArea) {
  TNodes nodes;
  const TVrkPointRec p0{0, 0, 0}, p1{3, 0.5, 1}, p2{0.4, 2, -1};
  // Straight edges (mid nodes at the edge middles), then a curved face.
  for (const TVrkPointRec bulge : {TVrkPointRec{0, 0, 0}, TVrkPointRec{0.1, -0.3, 0.4}}) {
    // The bulge shifts two of the mid nodes in opposite directions, so in the second round the
    // face is no longer flat and its area differs from that of the corner triangle.
    const TVrkPointRec m3 = 0.5 * (p0 + p1) + bulge, m4 = 0.5 * (p1 + p2), m5 = 0.5 * (p2 + p0) - bulge;
    TSFSide3D face;
    const TVrkPointRec points[] = {p0, p1, p2, m3, m4, m5};
    for (int k = 0; k < 6; ++k) face.SetNodes(k, nodes.Add(points[k].X, points[k].Y, points[k].Z));
    // The four sub-triangles the mid nodes cut the face into.
    std::string script = "p = np.array([";
    std::ostringstream coordinates;
    // Seventeen significant digits carry a double through text unchanged, so numpy computes with
    // the same coordinates as the face.
    coordinates.precision(17);
    for (const TVrkPointRec& p : points) coordinates << '[' << p.X << ',' << p.Y << ',' << p.Z << "],";
    script += coordinates.str();
    script +=
        "])\n"
        "area = lambda a, b, c: 0.5 * np.linalg.norm(np.cross(p[b] - p[a], p[c] - p[a]))\n"
        "print(sum(area(*t) for t in [(0, 3, 5), (1, 4, 3), (2, 5, 4), (3, 4, 5)]))\n"
        "print(area(0, 1, 2))\n";
    const auto areas = test_support::RunNumpy(script);
    if (!areas) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
    double sum = 0;
    for (int k = 0; k < 6; ++k) sum += face.PartSize(k);
    // The first printed number is the sum of the four sub-triangles, which holds for the flat and
    // the curved face alike; the second is the triangle through the corners alone.
    EXPECT_NEAR(sum, (*areas)[0], 1e-5 * (*areas)[0]);
    if (bulge.GetVectorLength() == 0) {
      const double area = (*areas)[1];
      // With straight edges each sub-triangle has a quarter of the area and gives a third of it to
      // each of its nodes. A corner belongs to one sub-triangle and gets 1/12; a mid node belongs
      // to three and gets 3/12. Together 3/12 + 3/4 = 1.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(face.PartSize(k), area / 12, 1e-5 * area) << k;
      for (int k = 3; k < 6; ++k) EXPECT_NEAR(face.PartSize(k), area / 4, 1e-5 * area) << k;
    }
  }
  TSFSide3D face;
  try {
    face.PartSize(6);
    // Reached only if the call above did not throw; without it a missing exception would pass
    // unnoticed.
    ADD_FAILURE() << "part 6 was accepted";
  } catch (const EVisualizationError& e) {
    EXPECT_STREQ(e.what(), "TSFSide3D.PartLength with unexpected part nr: 6");
  }
}

TEST(ForceModel, SquareLoopIsLinkedAndSplitIntoFourStraightParts) {
  TNodes nodes;
  model::TNode* corners[] = {nodes.Add(0, 0), nodes.Add(1, 0), nodes.Add(1, 1), nodes.Add(0, 1)};
  TSFSideStructure structure;
  // Anticlockwise, listed out of order.
  for (int k : {2, 0, 3, 1}) structure.SideList().AddSide(Side({corners[k], nodes.Add(0, 0), corners[(k + 1) % 4]}));
  // Mid nodes where they belong.
  for (TSFSide* side : structure.SideList()) {
    // The mid nodes were all created at the origin as placeholders. The side from (1, 1) to (0,
    // 1), for example, gets its mid node at (0.5, 1).
    const TVrkPointRec m = 0.5 * (side->FirstNode()->Coord() + side->LastNode()->Coord());
    side->Nodes(1)->SetCoord(m);
  }
  structure.SideList().LinkSides();
  for (TSFSide* side : structure.SideList()) {
    ASSERT_NE(side->Next(), nullptr);
    EXPECT_EQ(side->Next()->Previous(), side);
    EXPECT_EQ(side->Next()->FirstNode(), side->LastNode());
  }
  // Four steps must lead back to the start. The sides were added from corners 2, 0, 3 and 1, so
  // the walk visits the list positions 0, 2, 1, 3 and then 0 again.
  const TSFSide* walk = &structure.SideList()[0];
  for (int i = 0; i < 4; ++i) walk = walk->Next();
  EXPECT_EQ(walk, &structure.SideList()[0]);
  structure.BuildStraightSides();
  ASSERT_EQ(structure.StraightSides().Count(), 4);
  // The parts come in the order of the side list, not of the loop: part 1 is the side from corner
  // 0 to corner 1, the base, whose normal is checked next.
  for (const auto& list : structure.StraightSides()) EXPECT_EQ(list->Count(), 1);
  // Outward normals of an anticlockwise loop.
  ExpectPoint(structure.StraightSides()[1].Normal(), {0, -1, 0});
  EXPECT_EQ(structure.SideList()[2].Index(), 2);
}

TEST(ForceModel, CollinearSidesFormOnePartStartingAfterACorner) {
  TNodes nodes;
  model::TNode* a = nodes.Add(0, 0);
  model::TNode* b = nodes.Add(1, 0);
  model::TNode* c = nodes.Add(2, 0);
  model::TNode* d = nodes.Add(1, 1);
  TSFSideStructure structure;
  // The second half of the base comes first in the list.
  TSFSide& second = structure.SideList().AddSide(Side({b, c}));
  // These references are compared after more sides have been added, so a side must keep its
  // address while the list grows.
  TSFSide& first = structure.SideList().AddSide(Side({a, b}));
  structure.SideList().AddSide(Side({c, d}));
  structure.SideList().AddSide(Side({d, a}));
  structure.SideList().LinkSides();
  structure.BuildStraightSides();
  // Four sides give three parts, because the direction changes at c, d and a but not at b.
  ASSERT_EQ(structure.StraightSides().Count(), 3);
  const TEQSFSideList& base = structure.StraightSides()[0];
  ASSERT_EQ(base.Count(), 2);
  // Although the list begins with the second half, the part is traced back to the corner at a
  // before it is filled, so its sides run in the direction of the loop.
  EXPECT_EQ(&base[0], &first);
  EXPECT_EQ(&base[1], &second);
  ExpectPoint(base.StartPoint(), {0, 0, 0});
  // Direction overwrites nothing: the axes are computed again.
  ExpectPoint(base.Direction(), {1, 0, 0});
  // For a 2D part, S points out of the plane and T runs along the part; T x S gives the outward
  // normal, here (0, -1, 0).
  ExpectPoint(base.S_Axis(), {0, 0, 1});
  ExpectPoint(base.T_Axis(), {1, 0, 0});
}

TEST(ForceModel, LinkingTakesTheSharpestRightTurnAndTheFirstOfEqualOnes) {
  TNodes nodes;
  model::TNode* o = nodes.Add(0, 0);
  // Sides that already have a predecessor do not search for one (a search
  // would overwrite the Next of "in", as a later link may).
  TSFSide elsewhere(2);
  TSFSideList sides(true);
  TSFSide& in = sides.AddSide(Side({nodes.Add(-1, 0), o}));
  // From o: straight on, down (a right turn) and up (a left turn).
  TSFSide& straight = sides.AddSide(Side({o, nodes.Add(1, 0)}));
  // The only side leaving o without a predecessor, so it is the one whose search sets the link
  // that is checked below.
  TSFSide& right = sides.AddSide(Side({o, nodes.Add(0, -1)}));
  TSFSide& left = sides.AddSide(Side({o, nodes.Add(0, 1)}));
  straight.SetPrevious(&elsewhere);
  left.SetPrevious(&elsewhere);
  sides.LinkSides();
  EXPECT_EQ(in.Next(), &right);
  EXPECT_EQ(right.Previous(), &in);

  TSFSideList ties(true);
  TSFSide& in2 = ties.AddSide(Side({nodes.Add(-1, 0), o}));
  TSFSide& firstDown = ties.AddSide(Side({o, nodes.Add(0, -1)}));
  // Same direction as firstDown but twice as long: the turn is equal, the length does not count
  // and the position in the list decides.
  TSFSide& secondDown = ties.AddSide(Side({o, nodes.Add(0, -2)}));
  secondDown.SetPrevious(&elsewhere);
  ties.LinkSides();
  EXPECT_EQ(in2.Next(), &firstDown);

  // Without the predecessors set, each later side's own search links
  // "in" to it again: the last one wins.
  TSFSideList overwritten(true);
  TSFSide& in3 = overwritten.AddSide(Side({nodes.Add(-1, 0), o}));
  overwritten.AddSide(Side({o, nodes.Add(0, -1)}));
  TSFSide& last = overwritten.AddSide(Side({o, nodes.Add(0, 1)}));
  overwritten.LinkSides();
  // The upward side wins although the downward one is the sharper right turn from "in".
  EXPECT_EQ(in3.Next(), &last);
}

TEST(ForceModel, GapSidesBridgeOnlyTinyGaps) {
  // One gap on either side of the bridging tolerance; the 1e-5 below merely tells the two cases
  // apart.
  for (const double gap : {1e-6, 1e-4}) {
    TNodes nodes;
    TSFSideStructure structure;
    structure.SideList().AddSide(Side({nodes.Add(0, 0), nodes.Add(0.5, 0), nodes.Add(1, 0)}));
    structure.SideList().AddSide(Side({nodes.Add(1 + gap, 0), nodes.Add(1, 0.5), nodes.Add(1, 1)}));
    // The sides share no node object, so linking leaves the chain open at the gap for AddNodeSides
    // to find.
    structure.SideList().LinkSides();
    structure.AddNodeSides();
    if (gap < 1e-5) {
      // One side is added, not two: the other open ends, (1, 1) and (0, 0), are far too distant to
      // be bridged.
      ASSERT_EQ(structure.SideList().Count(), 3) << gap;
      const TSFSide& bridge = structure.SideList()[2];
      EXPECT_EQ(bridge.NodeCount(), 2);
      EXPECT_EQ(bridge.FirstNode(), structure.SideList()[0].LastNode());
      EXPECT_EQ(bridge.LastNode(), structure.SideList()[1].FirstNode());
      EXPECT_EQ(bridge.Index(), 2);
      EXPECT_EQ(bridge.OutSideType(), model::fsNone);
      // Linked again, the chain runs through the gap side.
      structure.SideList().LinkSides();
      EXPECT_EQ(structure.SideList()[0].Next(), &bridge);
      EXPECT_EQ(bridge.Next(), &structure.SideList()[1]);
    } else {
      EXPECT_EQ(structure.SideList().Count(), 2) << gap;
    }
  }
}

TEST(ForceModel, OpenChainsEndTheirStraightParts) {
  // Three collinear sides whose middle one is linked on one end only: no
  // link is followed that is not there.
  TNodes nodes;
  model::TNode* a = nodes.Add(0, 0);
  model::TNode* b = nodes.Add(1, 0);
  model::TNode* c = nodes.Add(2, 0);
  model::TNode* d = nodes.Add(3, 0);
  TSFSideStructure structure;
  TSFSide& first = structure.SideList().AddSide(Side({a, b}));
  TSFSide& second = structure.SideList().AddSide(Side({b, c}));
  TSFSide& third = structure.SideList().AddSide(Side({c, d}));
  first.SetNext(&second);
  second.SetPrevious(&first);
  structure.BuildStraightSides();
  ASSERT_EQ(structure.StraightSides().Count(), 2);
  EXPECT_EQ(structure.StraightSides()[0].Count(), 2);
  // The third side lies on the same line, but second has no Next, so it starts a part of its own.
  EXPECT_EQ(&structure.StraightSides()[1][0], &third);
  // Links that turn back into the part do not loop.
  third.SetNext(&first);
  // Without a predecessor there is nothing to trace back from first. The forward walk goes first,
  // second, third and must stop when it meets first again.
  first.SetPrevious(nullptr);
  second.SetNext(&third);
  // Emptied so that part 0 below can only come from the new links and not from the earlier build.
  structure.StraightSides().Clear();
  structure.BuildStraightSides();
  EXPECT_EQ(structure.StraightSides()[0].Count(), 3);
}

TEST(ForceModel, MaximaKeepTheEarlierOfEqualValues) {
  TForceData data;
  data.SetGravityForce({0, -5, 0});
  TNodes nodes;
  model::TNode* n1 = nodes.Add(0, 0);
  model::TNode* n2 = nodes.Add(1, 0);
  TSFSide& side = data.SideStructure().SideList().AddSide(Side({n1, n2}));
  TEQSFSideList& part = data.SideStructure().StraightSides().NewList();
  part.Add(side);
  // The length of (3, 4, 0) is 5, a tie with gravity, which is compared first and so keeps its
  // place.
  part.WaterPressureForce = {3, 4, 0};
  EXPECT_EQ(data.MaxForce(), 5);
  EXPECT_EQ(data.MaxForceType(), "Gravity");
  part.SoilStressForce = {0, 6, 0};
  EXPECT_EQ(data.MaxForceType(), "Soil stress");
  model::TStructurePlate2D plate(1, 3);
  data.StructureInformation().StructuresForces.emplace_back(&plate).Force = {7, 0, 0};
  EXPECT_EQ(data.MaxForce(), 7);
  EXPECT_EQ(data.MaxForceType(), "Plates");

  side.Forces(0).WaterLoadValue = -2;
  side.Forces(1).SoilStressNormalLoadValue = 2;
  // The shear value is the largest number here, yet the maximum stays 2: only water and normal
  // soil stress count.
  side.Forces(1).SoilStressShearLoadSValue = 9;
  EXPECT_EQ(data.MaxStress(), 2);
  // Stresses compare by magnitude, so -2 at n1 ties with 2 at n2 and the earlier one is kept.
  EXPECT_EQ(data.MaxStressType(), "Water pressure");
  EXPECT_EQ(data.MaxStressNode(), n1->ID());
  data.Clear();
  EXPECT_EQ(data.SideStructure().SideList().Count(), 0);
  // Zero shows that Clear also drops the gravity force and the structure forces, not just the
  // sides.
  EXPECT_EQ(data.MaxForce(), 0);
}

}  // namespace
}  // namespace vrk::visualization::force_data_test
