#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

TEST(NodeTest, NewNodeHasNoUpdatedPositionAndNoFlags) {
  TNode node(4, 1, 2, 3);
  EXPECT_EQ(node.ID(), 4);
  EXPECT_EQ(node.Idx(), 3);
  EXPECT_FALSE(node.SoilMiddleNode());
  EXPECT_FALSE(node.IsSoilNode());
  EXPECT_FALSE(node.HasUpdatedCoord());
  EXPECT_EQ(node.UpdatedCoord(), (TVrkPointRec{1, 2, 3}));
}

TEST(NodeTest, UpdatedPositionIsStoredOnlyWhenItDiffers) {
  struct TCase {
    double offset;
    bool stored;
  };
  for (const TCase& c : {TCase{5e-13, false}, TCase{1e-11, true}, TCase{0, false}}) {
    TNode node(1, 1, 2, 3);
    node.SetUpdatedCoord({1 + c.offset, 2, 3});
    EXPECT_EQ(node.HasUpdatedCoord(), c.stored) << c.offset;
    EXPECT_EQ(node.UpdatedCoord().X, c.stored ? 1 + c.offset : 1.0) << c.offset;
  }
  // Moving back onto the undeformed position drops the stored one.
  TNode node(1, 0, 0, 0);
  node.SetUpdatedCoord({0, 1, 0});
  ASSERT_TRUE(node.HasUpdatedCoord());
  node.SetUpdatedCoord({0, 0, 0});
  EXPECT_FALSE(node.HasUpdatedCoord());
}

TEST(NodeTest, AssignKeepsOwnUpdatedPosition) {
  TNode source(7, 1, 1, 1);
  source.SetUpdatedCoord({5, 5, 5});
  source.SetIsSoilNode(true);
  source.SetSoilMiddleNode(true);
  TNode target(2, 0, 0, 0);
  target.SetUpdatedCoord({0, 0, 9});
  target.Assign(source);
  EXPECT_EQ(target.ID(), 7);
  EXPECT_EQ(target.Coord(), (TVrkPointRec{1, 1, 1}));
  EXPECT_TRUE(target.IsSoilNode());
  EXPECT_TRUE(target.SoilMiddleNode());
  EXPECT_EQ(target.UpdatedCoord(), (TVrkPointRec{0, 0, 9}));
  target.Reset();
  EXPECT_FALSE(target.IsSoilNode());
  EXPECT_TRUE(target.SoilMiddleNode());
}

// A pass that sets every node's updated position to its Coord is skipped
// while no node stores one: the note must follow every way a stored
// position comes and goes, also from several threads at once.
TEST(NodeTest, AnyUpdatedCoordStoredFollowsStoredPositions) {
  ASSERT_FALSE(TNode::AnyUpdatedCoordStored()) << "a node of another test still stores an updated position";
  {
    TNode node(1, 0, 0, 0);
    node.SetUpdatedCoord({0, 0, 1e-13});
    EXPECT_FALSE(TNode::AnyUpdatedCoordStored()) << "within 1e-12 of Coord: nothing stored";
    node.SetUpdatedCoord({0, 0, 1});
    EXPECT_TRUE(TNode::AnyUpdatedCoordStored());
    node.SetUpdatedCoord({0, 0, 2});
    node.SetUpdatedCoord({0, 0, 0});
    EXPECT_FALSE(TNode::AnyUpdatedCoordStored()) << "back at Coord: dropped";
  }
  {
    TNode moved(1, 0, 0, 0);
    moved.SetUpdatedCoord({1, 0, 0});
    TNode taker(std::move(moved));
    EXPECT_TRUE(taker.HasUpdatedCoord());
    EXPECT_TRUE(TNode::AnyUpdatedCoordStored());
    TNode target(2, 0, 0, 0);
    target.SetUpdatedCoord({2, 0, 0});
    target = std::move(taker);  // drops the target's own, takes the one moved
    EXPECT_EQ(target.UpdatedCoord(), (TVrkPointRec{1, 0, 0}));
    target.SetUpdatedCoord(target.Coord());
    EXPECT_FALSE(TNode::AnyUpdatedCoordStored()) << "the target's former position was not counted off";
    target.SetUpdatedCoord({3, 0, 0});
  }
  EXPECT_FALSE(TNode::AnyUpdatedCoordStored()) << "a destroyed node's position was not counted off";
  {
    TNodeList nodes;
    for (int i = 0; i < 5000; ++i) nodes.Add(0, 0, i);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&nodes, t] {
        for (int i = t; i < nodes.Count(); i += 4) nodes[i].SetUpdatedCoord({1, 0, 0});
      });
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(TNode::AnyUpdatedCoordStored());
    for (int i = 0; i + 1 < nodes.Count(); ++i) nodes[i].SetUpdatedCoord(nodes[i].Coord());
    EXPECT_TRUE(TNode::AnyUpdatedCoordStored()) << "one node still stores its position";
    nodes.Clear();
    EXPECT_FALSE(TNode::AnyUpdatedCoordStored()) << "the cleared list's last position was not counted off";
  }
}

TEST(NodeTest, NameAndText) {
  TNode node(1, 1, 2, 3);
  EXPECT_EQ(node.Name(), "Node 1");
  EXPECT_EQ(node.ToString(), "Node 1 (1.0000, 2.0000, 3.0000)");
  node.SetUpdatedCoord({1, 2.5, 3});
  EXPECT_EQ(node.ToString(), "Node 1 (1.0000, 2.5000, 3.0000)");
}

TEST(NodeTest, IndexOfSmallestIDOverflows) {
  TNode node(std::numeric_limits<std::int32_t>::min(), 0, 0, 0);
  EXPECT_THROW(node.Idx(), runtime::EMathError);
}

TEST(NodeListTest, AddNumbersFromOneAndGetFindsByPosition) {
  TNodeList list;
  for (int i = 0; i < 5; ++i) list.Add(i, 0, 0);
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(list.Get(id)->ID(), id);
  for (int id : {0, -3, 6}) EXPECT_EQ(list.Get(id), nullptr) << id;
}

TEST(NodeListTest, GetScansWhenPositionHoldsAnotherID) {
  TNodeList list;
  for (int id : {1, 2, 3, 5, 9}) list.AddNode(id, id, 0, 0);
  // Position 4 holds ID 9: Get(5) scans and finds the node with ID 5.
  EXPECT_EQ(list.Get(5)->ID(), 5);
  EXPECT_EQ(list.Get(4), nullptr);  // position 3 holds 5, no node 4 at all
  EXPECT_EQ(list.GetNodeByID(9), &list[4]);
}

TEST(NodeListTest, NodesKeepTheirAddressWhileTheListGrows) {
  TNodeList list;
  TNode* first = &list.Add(0, 0, 0);
  for (int i = 0; i < 10000; ++i) list.Add(i, 0, 0);
  EXPECT_EQ(list.Get(1), first);
}

// Walks forward, backward and by jumps meet every node once, in the order
// added, across the borders of the list's chunks; Clear empties the list for
// new nodes.
TEST(NodeListTest, WalksMeetTheNodesInOrderAcrossChunks) {
  TNodeList list;
  std::vector<TNode*> added;
  const int count = 5000;
  for (int i = 0; i < count; ++i) added.push_back(&list.Add(i, -i, 0));
  int k = 0;
  for (TNode& node : list) {
    ASSERT_EQ(&node, added[static_cast<std::size_t>(k)]) << k;
    ++k;
  }
  EXPECT_EQ(k, count);
  const TNodeList& shown = list;
  EXPECT_EQ(shown.end() - shown.begin(), count);
  TNodeList::const_iterator back = shown.end();
  for (int i = count - 1; i >= 0; --i) ASSERT_EQ(&*--back, added[static_cast<std::size_t>(i)]) << i;
  for (int at : {0, 2047, 2048, 2049, 4095, 4096, count - 1}) {
    EXPECT_EQ(&shown.begin()[at], added[static_cast<std::size_t>(at)]) << at;
    EXPECT_EQ(&*(shown.end() - (count - at)), added[static_cast<std::size_t>(at)]) << at;
    EXPECT_EQ(list.Get(at + 1), added[static_cast<std::size_t>(at)]) << at;
  }
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.begin(), list.end());
  list.Add(7, 8, 9);
  EXPECT_EQ(list.Get(1)->Coord().X, 7);
  EXPECT_EQ(list.end() - list.begin(), 1);
}

TEST(NodeListTest, AddNodesMakesWhatAddMakesOneByOne) {
  // Counts before and added around the chunks of 2048 nodes, with a trailing
  // value short of a node.
  struct TCase {
    int before;
    int added;
    bool soil;
  };
  for (const TCase& c : {TCase{0, 0, true}, TCase{0, 1, true}, TCase{0, 2048, false}, TCase{3, 2045, true},
                         TCase{2047, 2, true}, TCase{100, 7000, false}, TCase{4096, 2049, true}}) {
    std::vector<double> xyz;
    for (int k = 0; k < c.added; ++k)
      for (int axis = 0; axis < 3; ++axis) xyz.push_back(0.1 * k + axis + 1e-17 * (k % 7));
    xyz.push_back(99.0);
    TNodeList bulk;
    TNodeList single;
    for (int k = 0; k < c.before; ++k) {
      bulk.Add(-k, 0.5, k);
      single.Add(-k, 0.5, k);
    }
    bulk.AddNodes(xyz, c.soil);
    for (int k = 0; k < c.added; ++k) {
      TNode& node = single.Add(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
      if (c.soil) node.SetIsSoilNode(true);
    }
    // The list goes on as before.
    bulk.Add(7, 8, 9);
    single.Add(7, 8, 9);
    ASSERT_EQ(bulk.Count(), single.Count()) << c.before << " + " << c.added;
    for (int i = 0; i < single.Count(); ++i) {
      ASSERT_EQ(bulk[i].ID(), single[i].ID()) << i;
      ASSERT_EQ(bulk[i].Coord().X, single[i].Coord().X) << i;
      ASSERT_EQ(bulk[i].Coord().Y, single[i].Coord().Y) << i;
      ASSERT_EQ(bulk[i].Coord().Z, single[i].Coord().Z) << i;
      ASSERT_EQ(bulk[i].IsSoilNode(), single[i].IsSoilNode()) << i;
      ASSERT_EQ(bulk.Get(i + 1), &bulk[i]) << i;
    }
  }
}

TEST(NodeListTest, ConvertCoordScalesUpdatedPositionsOnlyWhereStored) {
  TNodeList list;
  TNode& moved = list.Add(1000, 2000, 0);
  moved.SetUpdatedCoord({1000, 2001, 0});
  TNode& still = list.Add(10, 20, 30);
  list.ConvertCoord(1.0);
  EXPECT_EQ(moved.Coord().X, 1000);
  list.ConvertCoord(0.001);
  EXPECT_NEAR(moved.Coord().X, 1, 1e-12);
  EXPECT_NEAR(moved.Coord().Y, 2, 1e-12);
  EXPECT_NEAR(moved.UpdatedCoord().Y, 2.001, 1e-12);
  EXPECT_FALSE(still.HasUpdatedCoord());
  EXPECT_NEAR(still.Coord().Z, 0.03, 1e-15);
}

TEST(StressPointTest, PlasticPointCode) {
  TStressPoint point(1, 0, 0, 0);
  point.SetIPL(-12);
  EXPECT_EQ(point.GetIPL(), 12);
  EXPECT_TRUE(point.InaccuratePasticPoint());
  for (int code = 0; code < 40; ++code) {
    point.SetIPL(code);
    EXPECT_EQ(point.InaccuratePasticPoint(), code >= 11 && code <= 15) << code;
  }
  point.SetIPL(-(256 + 3));  // low eight bits of the absolute value
  EXPECT_EQ(point.GetIPL(), 3);
  EXPECT_THROW(point.SetIPL(std::numeric_limits<std::int32_t>::min()), runtime::EMathError);
  // The conversion alone, against the low eight bits of the absolute value
  // in 64 bits; defined for the smallest integer too (a many-code check
  // converts before it refuses that one).
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  for (const std::int32_t code : {0, 1, -1, 255, -255, 256, -256, -(256 + 3), kMax, kMin + 1, kMin}) {
    const std::int64_t absolute = code < 0 ? -std::int64_t{code} : std::int64_t{code};
    EXPECT_EQ(TStressPoint::PlasticCode(code), static_cast<std::uint8_t>(absolute & 0xFF)) << code;
  }
}

TEST(StressPointTest, GlobalIDStartsAsIDAndNameAndOrigin) {
  TStressPoint soil(12, 1, 2, 3);
  EXPECT_EQ(soil.GlobalID(), 12);
  soil.SetGlobalID(40);
  EXPECT_EQ(soil.ID(), 12);
  EXPECT_EQ(soil.Name(), "Stress point 12");
  EXPECT_EQ(soil.ToString(), "Stress point 12 (1.0000, 2.0000, 3.0000)");
  EXPECT_TRUE(soil.OriginatesFromSoil());
  TStructureStressPoint structure(3, 0, 0, 0);
  EXPECT_FALSE(structure.OriginatesFromSoil());
  TStressRec stress;
  stress.Sxy = -4;
  structure.SetStress(stress);
  EXPECT_EQ(structure.Stress().Sxy, -4);
}

TEST(StressPointTest, UpdatedPositionAsForNodes) {
  TStressPoint point(1, 1, 1, 1);
  point.SetUpdatedCoord({1, 1, 1 + 5e-13});
  EXPECT_FALSE(point.HasUpdatedCoord());
  point.SetUpdatedCoord({1, 1, 1 + 1e-11});
  EXPECT_TRUE(point.HasUpdatedCoord());
}

TEST(StressPointListTest, AddPlacesAtIDAndLeavesGapsEmpty) {
  TStressPointList list;
  TStressPoint* five = list.Add(5, 1, 2, 3);
  EXPECT_EQ(list.Count(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Items(i), nullptr);
  EXPECT_EQ(list.Get(3), nullptr);
  EXPECT_EQ(list.Get(5), five);
  for (int id : {0, -1, 6}) EXPECT_EQ(list.Get(id), nullptr) << id;
  // An existing ID returns the existing point, coordinates untouched.
  EXPECT_EQ(list.Add(5, 9, 9, 9), five);
  EXPECT_EQ(five->Coord(), (TVrkPointRec{1, 2, 3}));
  // Out of order filling still indexes directly.
  list.Add(2, 0, 0, 0);
  EXPECT_EQ(list.Get(2)->ID(), 2);
  EXPECT_EQ(list.Count(), 5);
}

TEST(StressPointListTest, AddRefusesBadIDs) {
  TStressPointList list;
  list.SetIDLimit(100);
  for (int id : {0, -1, 101, std::numeric_limits<int>::max()}) {
    try {
      list.Add(id, 0, 0, 0);
      FAIL() << id;
    } catch (const EModelError& error) {
      EXPECT_NE(std::string(error.what()).find(std::to_string(id)), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(list.Count(), 0);
  EXPECT_NE(list.Add(100, 0, 0, 0), nullptr);
  EXPECT_THROW(list.SetIDLimit(0), EModelError);
  // Without a limit set by the owner the default still stops a corrupt ID.
  TStressPointList fresh;
  EXPECT_THROW(fresh.Add(TStressPointList::kDefaultIDLimit + 1, 0, 0, 0), EModelError);
}

TEST(StressPointListTest, StructureStressPoints) {
  TStressPointList list;
  TStructureStressPoint* point = list.AddStructureStressPoint(2, 0, 0, 0);
  EXPECT_FALSE(list.Get(2)->OriginatesFromSoil());
  EXPECT_EQ(list.AddStructureStressPoint(2, 1, 1, 1), point);
  list.Add(1, 0, 0, 0);
  EXPECT_THROW(list.AddStructureStressPoint(1, 0, 0, 0), EModelError);
}

TEST(StressPointListTest, ConvertCoord) {
  TStressPointList list;
  TStressPoint* a = list.Add(1, 10, 20, 30);
  a->SetUpdatedCoord({10, 20, 31});
  TStressPoint* b = list.Add(3, 1, 1, 1);
  list.ConvertCoord(1 + 1e-13);
  EXPECT_EQ(a->Coord().X, 10);
  list.ConvertCoord(2);
  EXPECT_EQ(a->Coord(), (TVrkPointRec{20, 40, 60}));
  EXPECT_EQ(a->UpdatedCoord(), (TVrkPointRec{20, 40, 62}));
  EXPECT_FALSE(b->HasUpdatedCoord());
}

TEST(StressPointListTest, ReservedPointsTakeTheirPlacesFromThreadsAtOnce) {
  // Points added on several threads into a reserved list: the positions a
  // list filled one by one has, with the points' own IDs and positions.
  constexpr int kCount = 40000;
  TStressPointList reserved;
  reserved.SetIDLimit(kCount + 10);
  reserved.ReserveSoilPoints(kCount);
  EXPECT_EQ(reserved.Count(), kCount);
  EXPECT_EQ(reserved.Get(kCount), nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&reserved, t] {
      // Every third ID is left out; the threads interleave their IDs.
      for (int id = kCount - t; id >= 1; id -= 4)
        if (id % 3 != 0) reserved.Add(id, id, -id, 0.5 * id);
    });
  for (std::thread& thread : threads) thread.join();
  TStressPointList serial;
  for (int id = 1; id <= kCount; ++id)
    if (id % 3 != 0) serial.Add(id, id, -id, 0.5 * id);
  ASSERT_EQ(reserved.Count(), kCount);
  for (int id = 1; id <= kCount; ++id) {
    const TStressPoint* point = reserved.Get(id);
    const TStressPoint* expected = serial.Get(id);
    ASSERT_EQ(point == nullptr, expected == nullptr) << id;
    if (point == nullptr) continue;
    EXPECT_EQ(point->ID(), id);
    EXPECT_EQ(point->Coord(), expected->Coord());
  }
  // An existing ID answers its point; beyond the reserved IDs the list grows
  // as before, and a structure point may take an empty reserved position.
  EXPECT_EQ(reserved.Add(1, 9, 9, 9)->Coord(), (TVrkPointRec{1, -1, 0.5}));
  EXPECT_EQ(reserved.Add(kCount + 2, 1, 2, 3)->ID(), kCount + 2);
  EXPECT_EQ(reserved.Count(), kCount + 2);
  EXPECT_FALSE(reserved.AddStructureStressPoint(3, 0, 0, 0)->OriginatesFromSoil());
  reserved.Get(2)->SetUpdatedCoord({5, 5, 5});  // freed with the point
  // Only an empty list can be reserved, up to its ID limit.
  EXPECT_THROW(reserved.ReserveSoilPoints(10), EModelError);
  TStressPointList small;
  EXPECT_THROW(small.ReserveSoilPoints(TStressPointList::kDefaultIDLimit + 1), EModelError);
  reserved.Clear();
  EXPECT_EQ(reserved.Count(), 0);
  reserved.ReserveSoilPoints(2);
  EXPECT_EQ(reserved.Add(2, 0, 0, 0)->ID(), 2);
}

TEST(StressPointListTest, PointsInReservedPlacesKeepTheirPlasticStateInTheListsArrays) {
  // A point made in its reserved place reads and writes its code and
  // history in the list's arrays (as a step's passes write them there);
  // points beyond the reserved IDs, a structure point in a reserved place
  // and a point of a list that reserved nothing keep their own.
  TStressPointList list;
  list.ReserveSoilPoints(6);
  for (int id : {1, 2, 4, 6}) list.Add(id, 0, 0, 0);
  list.AddStructureStressPoint(5, 0, 0, 0);
  list.Add(8, 0, 0, 0);
  ASSERT_EQ(list.PlasticCodes().size(), 6u);
  ASSERT_EQ(list.PlasticHistories().size(), 6u);
  TStressPointList plain;
  plain.Add(1, 0, 0, 0);
  TPlasticPointSet history;
  history.Include(static_cast<TPlasticPointType>(5));
  for (int position = 0; position < list.Count(); ++position) {
    TStressPoint* point = list.Items(position);
    if (point == nullptr) {
      EXPECT_FALSE(list.InReservedPlace(static_cast<std::size_t>(position))) << position;
      continue;
    }
    EXPECT_EQ(point->GetIPL(), 0) << position;
    EXPECT_TRUE(point->IPLHistory().IsEmpty()) << position;
    point->SetIPL(-(position + 11));
    point->SetIPLHistory(history);
    EXPECT_EQ(point->GetIPL(), position + 11);
    EXPECT_EQ(point->InaccuratePasticPoint(), position + 11 <= 15);
    EXPECT_EQ(point->IPLHistory(), history);
    const bool inPlace = position < 6 && point->OriginatesFromSoil();
    EXPECT_EQ(list.InReservedPlace(static_cast<std::size_t>(position)), inPlace) << position;
    if (inPlace) {
      EXPECT_EQ(list.PlasticCodes()[static_cast<std::size_t>(position)], position + 11);
      EXPECT_EQ(list.PlasticHistories()[static_cast<std::size_t>(position)], history);
      // What a pass writes into the arrays is what the point reads.
      list.PlasticCodes()[static_cast<std::size_t>(position)] = TStressPoint::PlasticCode(-(256 + position));
      list.PlasticHistories()[static_cast<std::size_t>(position)] = {};
      EXPECT_EQ(point->GetIPL(), position);
      EXPECT_TRUE(point->IPLHistory().IsEmpty());
    }
  }
  // The structure point's own state left the arrays as they were.
  EXPECT_EQ(list.PlasticCodes()[4], 0);
  EXPECT_TRUE(list.PlasticHistories()[4].IsEmpty());
  plain.Items(0)->SetIPL(7);
  EXPECT_EQ(plain.Items(0)->GetIPL(), 7);
  EXPECT_TRUE(plain.PlasticCodes().empty());
  // A list reserved again starts from zero.
  list.Clear();
  EXPECT_TRUE(list.PlasticCodes().empty());
  list.ReserveSoilPoints(3);
  EXPECT_EQ(list.Add(2, 0, 0, 0)->GetIPL(), 0);
  EXPECT_EQ(list.PlasticCodes()[1], 0);
}

TEST(StressPointListTest, ReservedPositionsOfAMeshSizeReadNullUntilPlaced) {
  // A list of a mesh's size keeps its positions in memory mapped for it
  // (more than 2 MB of them): the positions nobody placed a point in read
  // null, also after the list grows beyond them and after it is cleared and
  // reserved again over the memory it held.
  constexpr int kCount = 300000;
  TStressPointList list;
  list.SetIDLimit(2 * kCount);
  for (int round = 0; round < 2; ++round) {
    list.ReserveSoilPoints(kCount);
    for (int id = 1 + round; id <= kCount; id += 7) list.Add(id, id, 0, 0);
    list.Add(kCount + 5, 1, 2, 3);
    ASSERT_EQ(list.Count(), kCount + 5);
    const std::span<TStressPoint* const> positions = list.Positions();
    int placed = 0;
    for (int position = 0; position < list.Count(); ++position) {
      const int id = position + 1;
      const bool expected = (id <= kCount && (id - 1 - round) % 7 == 0 && id > round) || id == kCount + 5;
      ASSERT_EQ(positions[static_cast<std::size_t>(position)] != nullptr, expected) << round << " " << id;
      if (expected) {
        EXPECT_EQ(positions[static_cast<std::size_t>(position)]->ID(), id);
        ++placed;
      }
    }
    EXPECT_EQ(placed, (kCount - round + 6) / 7 + 1);
    list.Clear();
  }
}

TEST(StressPointListTest, IDsKnownByPlaceAreThoseOfTheirPoints) {
  // FoundID and IDAt, which know a point made in its reserved place by
  // that place, answer what Get and Items answer: reserved points made and
  // not made, a structure point in a reserved place, points beyond the
  // reserved IDs, a gap there, and a list that reserved nothing.
  TStressPointList reserved;
  reserved.ReserveSoilPoints(6);
  for (int id : {1, 2, 4, 6}) reserved.Add(id, id, 0, 0);
  reserved.AddStructureStressPoint(5, 0, 0, 0);
  reserved.Add(9, 0, 0, 0);
  reserved.AddStructureStressPoint(8, 0, 0, 0);
  TStressPointList plain;
  for (int id : {2, 3, 5}) plain.Add(id, 0, 0, 0);
  for (const TStressPointList* list : {&reserved, &plain}) {
    for (int id = -1; id <= list->Count() + 2; ++id) {
      const TStressPoint* point = list->Get(id);
      EXPECT_EQ(list->FoundID(id), point != nullptr ? point->ID() : 0) << id;
    }
    for (int position = 0; position < list->Count(); ++position) {
      const TStressPoint* point = list->Items(position);
      EXPECT_EQ(list->IDAt(static_cast<std::size_t>(position)), point != nullptr ? point->ID() : 0) << position;
    }
  }
  EXPECT_EQ(reserved.FoundID(3), 0);
  EXPECT_EQ(reserved.FoundID(5), 5);
  EXPECT_EQ(reserved.IDAt(8), 9);
}

}  // namespace
}  // namespace vrk::model
