/*
 * Checks the nested bucket lookup that leads from X through Y and Z to a list of integers.
 * BucketIndex turns the bucket chosen for a value into its position, so the tests can name buckets
 * by number.
 */
#include <gtest/gtest.h>

#include "geometry/geometry_errors.h"
#include "geometry/static_hash.h"

namespace vrk::geometry {
namespace {

// Compares addresses, so it finds the very bucket that GetHash returned. The hash must already
// have its bucket list.
int BucketIndex(const TStaticHash& h, double v) {
  const TStaticHash* bucket = h.GetHash(v);
  for (int i = 0; i < h.HashList()->Count(); ++i)
    if (h.HashList()->GetItems(i) == bucket) return i;
  return -1;
}

TEST(StaticHash, BucketsOfThePointHash) {
  // X runs from 0 to 100 in buckets of width 1. Values outside the range, and the upper limit
  // itself, go to the nearest end bucket.
  const TVrkPointHash hash(0, 100, 0, 10, 0, 1);
  struct Case {
    double V;
    int Bucket;
  } xs[] = {{0.5, 0}, {99.99, 99}, {100, 99}, {-5, 0}, {1 - 1e-12, 0}, {1, 1}, {1e9, 99}};
  for (const Case& c : xs) EXPECT_EQ(BucketIndex(hash, c.V), c.Bucket) << c.V;
  const TStaticHash* level1 = hash.GetHash(50);
  EXPECT_EQ(level1->HashList()->Count(), 10);
  EXPECT_EQ(BucketIndex(*level1, 5), 5);
  const TStaticHash* level2 = level1->GetHash(5);
  EXPECT_EQ(level2->HashList()->Count(), 100);
  EXPECT_EQ(BucketIndex(*level2, 0.999), 99);
  EXPECT_THROW(level2->GetHash(0.5)->GetHash(0), EGeometryError);  // a leaf

  // Neighbours across a bucket border never share a leaf.
  TIntegerList* left = hash.Leaf(1 - 1e-12, 5, 0.5);
  TIntegerList* right = hash.Leaf(1, 5, 0.5);
  ASSERT_NE(left, nullptr);
  EXPECT_NE(left, right);
  left->Add(7);
  // A different point in the same buckets (0, 5 and 50) reaches the same list and sees the 7.
  EXPECT_EQ(hash.Leaf(0.5, 5.5, 0.501)->Items(), (std::vector<std::int32_t>{7}));
}

TEST(StaticHash, FlatRangeMapsToTheFirstBucket) {
  // A 2D model is flat in Z.
  const TVrkPointHash hash(0, 10, 0, 10, 0, 0);
  TIntegerList* a = hash.Leaf(1, 1, 0);
  TIntegerList* b = hash.Leaf(1, 1, 5);
  EXPECT_EQ(a, b);
  // With no extent in Z, any height must land in bucket 0 without a division by zero.
  EXPECT_EQ(BucketIndex(*hash.GetHash(1)->GetHash(1), 123), 0);
}

TEST(StaticHash, RangeErrorsAndListReplacement) {
  TStaticHash h(0, 1);
  h.CreateHashList(4, 0, 0);
  // A value too large for a bucket index throws, as does NaN, whereas a moderate outlier such as
  // -1e6 is clamped.
  EXPECT_THROW(h.GetHash(1e300), EGeometryRangeError);
  EXPECT_THROW(h.GetHash(std::numeric_limits<double>::quiet_NaN()), EGeometryRangeError);
  EXPECT_EQ(BucketIndex(h, -1e6), 0);
  h.CreateHashList(2, 0, 0);
  EXPECT_EQ(h.HashList()->Count(), 2);
  // Two buckets over 0 to 1 put 0.75 in bucket 1; the replaced list of four would have given 3.
  EXPECT_EQ(BucketIndex(h, 0.75), 1);
  h.CreateIDList();
  h.IDList()->Add(3);
  h.CreateIDList();
  EXPECT_EQ(h.IDList()->Count(), 0);
}

}  // namespace
}  // namespace vrk::geometry
