/*
 * Exercises the vector list and the smaller distance and integer lists: ordering, duplicates,
 * polygon queries, sorting into outlines, transformations and binary streams. Helpers build short
 * lists from literals and hand out their items, so most results are compared exactly and in order.
 * Empty lists and bad arguments are tried beside the normal cases, because the methods answer them
 * differently: some return a fixed value and others throw.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "geometry/geometry_errors.h"
#include "geometry/matrix.h"
#include "geometry/tests/test_helpers.h"
#include "geometry/vector3d_list.h"

namespace vrk::geometry {
namespace {

using testing::Near3;

TVector3dList ListOf(std::initializer_list<TVector3d> items) {
  TVector3dList list;
  for (const TVector3d& v : items) list.Add(v);
  return list;
}

// Returns a copy, so the items remain usable when the list passed in is a temporary.
std::vector<TVector3d> ItemsOf(const TVector3dList& l) { return l.Items(); }

// Counter-clockwise, with edge i from corner i to the next: edge 0 is the bottom and edge 3 the
// left side.
TVector3dList UnitSquare() { return ListOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}); }

TEST(Vector3dList, CompareSortAndDuplicates) {
  const TVector3dList two = ListOf({{0, 0, 0}, {1, 0, 0}});
  const TVector3dList three = ListOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // When the shared items are equal, the longer list comes first, so the shorter one compares as
  // greater.
  EXPECT_EQ(two.CompareTo(three, 1e-9), 1);
  EXPECT_EQ(three.CompareTo(two, 1e-9), -1);
  EXPECT_EQ(two.CompareTo(ListOf({{0, 0, 1e-10}, {1, 0, 0}}), 1e-9), 0);
  EXPECT_TRUE(two.HasIdenticalContentsAs(ListOf({{0, 0, 1e-10}, {1, 0, 0}}), 1e-9));
  // x is equal, so y decides with 0 before 2. In the next line x and y are equal and z decides.
  EXPECT_EQ(TVector3dList::CompareXYZ({1, 0, 0}, {1, 2, 0}, 1e-6), -1);
  EXPECT_EQ(TVector3dList::CompareXYZ({1, 0, 5}, {1, 0, 2}, 1e-6), 1);

  TVector3dList s = ListOf({{1, 0, 0}, {0, 5, 0}, {0, 1, 0}});
  s.SortXYZ(1e-6);
  EXPECT_EQ(ItemsOf(s), ItemsOf(ListOf({{0, 1, 0}, {0, 5, 0}, {1, 0, 0}})));

  // The third item is 0.05 from the first, within the tolerance but not next to it. The earlier
  // item stays and the later one goes.
  TVector3dList d = ListOf({{0, 0, 0}, {1, 0, 0}, {0.05, 0, 0}});
  EXPECT_TRUE(d.HasDuplicates(0.1));
  d.RemoveDuplicates(0.1);
  EXPECT_EQ(ItemsOf(d), ItemsOf(ListOf({{0, 0, 0}, {1, 0, 0}})));
  EXPECT_FALSE(d.HasDuplicates(0.1));
  // 1.01 is close enough to item 1, so its index is returned and nothing is added. The point at 3
  // matches nothing and is appended as index 2.
  EXPECT_EQ(d.FindOrAddUnique({1.01, 0, 0}, 0.1), 1);
  EXPECT_EQ(d.FindOrAddUnique({3, 0, 0}, 0.1), 2);
  EXPECT_EQ(d.FindClosest({2.4, 0, 0}), 2);
  EXPECT_EQ(TVector3dList().FindClosest({0, 0, 0}), -1);
}

TEST(Vector3dList, RemoveSequentialDuplicatesKeepsIndicesInStep) {
  // As a closed ring the last point also neighbours the first and is removed as well; the open
  // list below keeps it.
  TVector3dList circular = ListOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0.01, 0, 0}});
  circular.RemoveSequentialDuplicates(0.1, true, nullptr);
  EXPECT_EQ(ItemsOf(circular), ItemsOf(ListOf({{0, 0, 0}, {1, 0, 0}})));

  TVector3dList open = ListOf({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0.01, 0, 0}});
  TIntegerList indices;
  // Index 3 has to drop to 2, because one point before it is removed.
  indices.Add(0, 2, 3);
  open.RemoveSequentialDuplicates(0.1, false, &indices);
  EXPECT_EQ(ItemsOf(open), ItemsOf(ListOf({{0, 0, 0}, {1, 0, 0}, {0.01, 0, 0}})));
  // Index 2 pointed at the removed copy and now names its first point.
  EXPECT_EQ(indices.Items(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(Vector3dList, PolygonTests) {
  const TVector3dList square = UnitSquare();
  EXPECT_TRUE(square.PointInPolygon({0.5, 0.5, 0}));
  EXPECT_FALSE(square.PointInPolygon({1.5, 0.5, 0}));
  EXPECT_TRUE(square.PointOnPolygonBoundary({1, 0.5, 0}));
  EXPECT_TRUE(square.PointOnPolygonBoundary({0.5, 0, 7}));  // XY only
  EXPECT_FALSE(square.PointOnPolygonBoundary({0.5, 0.5, 0}));
  // Two points enclose nothing, so even a point between them is not inside.
  EXPECT_FALSE(ListOf({{0, 0, 0}, {1, 0, 0}}).PointInPolygon({0.5, 0, 0}));

  // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5), with no need for the closing edge.
  EXPECT_TRUE(ListOf({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}).HasCrossedLines(false));
  EXPECT_FALSE(square.HasCrossedLines(false));
  EXPECT_FALSE(square.HasCrossedLines(true));
  // Only the closing edge (0,1)-(0,0)... of this bow tie crosses an edge.
  const TVector3dList bow = ListOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  // The flag adds the edge from the last point back to the first. Here that is (1,1)-(0,0), which
  // crosses (1,0)-(0,1) in the middle.
  EXPECT_FALSE(bow.HasCrossedLines(false));
  EXPECT_TRUE(bow.HasCrossedLines(true));

  // A segment through the inside of edge 0, one ending on it, one along it.
  EXPECT_TRUE(square.CrossesBoundary({0.5, -1, 0}, {0.5, 1, 0}, 0, 0));
  EXPECT_TRUE(square.CrossesBoundary({0.5, -1, 0}, {0.5, 0, 0}, 0, 0));
  EXPECT_TRUE(square.CrossesBoundary({0.2, 0, 0}, {0.7, 0, 0}, 0, 0));
  // The segment meets the square only at the corner (1, 0), where its own end lies, and sharing an
  // end does not count as crossing.
  EXPECT_FALSE(square.CrossesBoundary({1, 0, 0}, {2, -1, 0}, 0, 3));  // end-to-end only
  EXPECT_FALSE(square.CrossesBoundary({0.5, -1, 0}, {0.5, 1, 0}, 1, 0));
}

TEST(Vector3dList, SortConvex) {
  TVector3dList a = UnitSquare();
  a.Add(0.5, 0.5, 0);
  // The return value is the number of points on the outline. They come first in the list, and
  // inner points follow them.
  EXPECT_EQ(a.SortConvex(true, false, IdentityHmgMatrix), 4);
  EXPECT_TRUE(Near3(a[4], {0.5, 0.5, 0}));
  EXPECT_TRUE(a.PointInPolygon({0.5, 0.5, 0}));

  TVector3dList b = UnitSquare();
  b.Add(0.5, 0.5, 0);
  b.Add(0.5, 0, 0);
  // The point (0.5, 0, 0) lies on the bottom side and counts as part of the outline, so five
  // points are returned and only the centre comes after them.
  EXPECT_EQ(b.SortConvex(false, false, IdentityHmgMatrix), 5);
  EXPECT_TRUE(Near3(b[3], {1, 0, 0}));
  EXPECT_TRUE(Near3(b[4], {0.5, 0, 0}));
  EXPECT_TRUE(Near3(b[5], {0.5, 0.5, 0}));

  // With preprocessing, duplicates go and the inverse transformation is
  // applied to the result.
  TVector3dList c = UnitSquare();
  c.Add(1, 1, 0);
  // The second (1, 1, 0) is dropped, leaving four points. The matrix moves by +10, so its inverse
  // takes the corner (0, 0, 0) to x = -10.
  EXPECT_EQ(c.SortConvex(true, true, TranslationMatrix({10, 0, 0})), 4);
  EXPECT_EQ(c.Count(), 4);
  EXPECT_TRUE(Near3(c[0], {-10, 0, 0}));
}

TEST(Vector3dList, SortConcaveMakesASimplePolygon) {
  TVector3dList l = ListOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {2, 3, 0}, {2, 1, 0}});
  // (2, 3) and (2, 1) lie inside the outer square, so no convex outline holds all six points and
  // the result is false. All the points are kept and must form a closed loop without crossings. A
  // plain square gives true.
  EXPECT_FALSE(l.SortConcave(false, IdentityHmgMatrix));
  EXPECT_EQ(l.Count(), 6);
  EXPECT_FALSE(l.HasCrossedLines(true));
  TVector3dList square = UnitSquare();
  EXPECT_TRUE(square.SortConcave(false, IdentityHmgMatrix));
}

TEST(Vector3dList, SplitScaleAndBoundingBox) {
  TVector3dList l = ListOf({{3, 0, 0}, {7, 0, 0}, {5, 0, 0}});
  // Opens a gap at x = 5: smaller values move down by 1, larger ones up by 1, and a point exactly
  // at 5 stays.
  l.Split(0, 5, 1);
  EXPECT_EQ(ItemsOf(l), ItemsOf(ListOf({{2, 0, 0}, {8, 0, 0}, {5, 0, 0}})));
  // Axis 3 does not exist and throws, but an empty list accepts it without an error.
  EXPECT_THROW(l.Split(3, 0, 1), EGeometryRangeError);
  EXPECT_NO_THROW(TVector3dList().Split(3, 0, 1));
  l.Scale({1, 2, 3});
  l.Translate({0, 1, 0});
  TVector3d mn, mx;
  l.CalculateBoundingBox(mn, mx);
  EXPECT_TRUE(Near3(mn, {2, 1, 0}));
  EXPECT_TRUE(Near3(mx, {8, 1, 0}));
  // With no items the box comes out inverted, minimum above maximum, so callers can recognise it
  // as empty.
  TVector3dList().CalculateBoundingBox(mn, mx);
  EXPECT_EQ(mn[0], 1e300);
  EXPECT_EQ(mx[0], -1e300);
  ASSERT_TRUE(l.Average().has_value());
  EXPECT_TRUE(Near3(*l.Average(), {5, 1, 0}));
  EXPECT_FALSE(TVector3dList().Average().has_value());
  EXPECT_EQ(ListOf({{1, 0.5, 0}}).AsText(), "(1; 0.5; 0)\r\n");
}

TEST(Vector3dList, StretchToReadable) {
  // The pair 0.001 apart is pulled to 10/3 and 5, while the first and last points stay at 0 and 10
  // and the order is kept.
  TVector3dList l = ListOf({{0, 0, 0}, {1, 0, 0}, {1.001, 0, 0}, {10, 0, 0}});
  l.StretchToReadable(1e-9);
  const double expected[] = {0, 10.0 / 3, 5, 10};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(l[i][0], expected[i], 1e-14) << i;
  EXPECT_EQ(l[3][1], 0);
  TVector3dList empty;
  EXPECT_NO_THROW(empty.StretchToReadable(1e-9));
  TDistanceList distances;
  distances.InitializeWithSortedValues({});
  EXPECT_EQ(distances.Count(), 0);
  // A single value has no neighbours to move away from and keeps its position.
  distances.InitializeWithSortedValues({4});
  ASSERT_EQ(distances.Count(), 1);
  EXPECT_EQ(distances[0].FNewPosition, 4);
}

// Builds raw input in the byte order of the machine: 4-byte integers for the header, then 8-byte
// filler doubles 0.5, 1.5 and so on.
std::string StreamBytes(std::initializer_list<std::int32_t> ints, int doubles) {
  std::string bytes;
  for (std::int32_t v : ints) bytes.append(reinterpret_cast<const char*>(&v), 4);
  for (int i = 0; i < doubles; ++i) {
    const double d = i + 0.5;
    bytes.append(reinterpret_cast<const char*>(&d), 8);
  }
  return bytes;
}

TEST(Vector3dList, StreamRoundTripAndBadInput) {
  const TVector3dList original = ListOf({{1, 2, 3}, {-4.5, 1e-300, 6}});
  std::stringstream stream;
  original.SaveToStream(stream);
  // The header takes 8 bytes, version 0 and then the count; each vector takes three doubles, 24
  // bytes.
  EXPECT_EQ(stream.str().size(), 8u + 2 * 24);
  EXPECT_EQ(stream.str().substr(0, 8), StreamBytes({0, 2}, 0));
  TVector3dList loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(ItemsOf(loaded), ItemsOf(original));

  // Two vectors need 48 bytes, but five doubles supply 40. The last count needs 48000000000 bytes,
  // more than 32 bits can hold, and must be refused with the exact size in the message.
  struct Case {
    std::string Bytes;
    std::string Message;
  } cases[] = {
      {StreamBytes({1, 0}, 0), "TVector3dList.LoadFromStream failed (Unsupported version: 1)"},
      {StreamBytes({0, -3}, 0), "TVector3dList.LoadFromStream failed (Count = -3)"},
      {StreamBytes({0, 2}, 5), "TVector3dList.LoadFromStream failed (Count = 2 needs 48 bytes, 40 left)"},
      {StreamBytes({0, 2000000000}, 0),
       "TVector3dList.LoadFromStream failed (Count = 2000000000 needs 48000000000 bytes, 0 left)"},
  };
  for (const Case& c : cases) {
    std::stringstream in(c.Bytes);
    // The list starts with contents, so that a failed load can be seen to leave them alone.
    TVector3dList kept = original;
    try {
      kept.LoadFromStream(in);
      ADD_FAILURE() << c.Message;
    } catch (const EVectorListStreamError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
    EXPECT_EQ(ItemsOf(kept), ItemsOf(original));  // nothing lost
  }
  // The stream ends after the version, before the count can be read, and only the general error
  // type is required.
  std::stringstream truncated(StreamBytes({0}, 0));
  EXPECT_THROW(loaded.LoadFromStream(truncated), runtime::EVrkError);
}

TEST(IntegerList, StackAndSetOperations) {
  TIntegerList l;
  // An empty list answers 0 here instead of throwing, so callers cannot tell it from a stored 0.
  EXPECT_EQ(l.Pop(), 0);
  EXPECT_EQ(l.MaxInteger(), 0);
  l.Add(5, -2, 5);
  l.Push(9);
  EXPECT_EQ(l.MaxInteger(), 9);
  EXPECT_EQ(l.Pop(), 9);
  l.SortAndRemoveDuplicates();
  EXPECT_EQ(l.Items(), (std::vector<std::int32_t>{-2, 5}));
  l.Offset(10);
  EXPECT_EQ(l.Items(), (std::vector<std::int32_t>{8, 15}));
  // Adding 10 would pass the 32-bit limit 2147483647. The items are shifted in order, so 8 and 15
  // have become 18 and 25 when the third throws, and that one keeps its value.
  l.Add(2147483640);
  EXPECT_THROW(l.Offset(10), runtime::EMathError);
  EXPECT_EQ(l.Items(), (std::vector<std::int32_t>{18, 25, 2147483640}));  // earlier items changed
  EXPECT_THROW(l[3], runtime::EIndexOutOfBounds);
  TIntegerList copy;
  copy.Add(1);
  // Assign replaces the contents: the 1 added before is gone afterwards.
  copy.Assign(l);
  EXPECT_EQ(copy.Items(), l.Items());
}

}  // namespace
}  // namespace vrk::geometry
