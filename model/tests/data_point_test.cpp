/*
 * Moves, compares and stores data points: the setters take a point through changes of place, value
 * and ID, the comparison demands that all of them match, and the list takes over points and guards
 * its indices.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/data_point.h"
#include "model/model_errors.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

TEST(DataPointTest, SettersKeepOrResetValueAndID) {
  TDataPoint p(0, 0, 0, 5, 7);
  // The three-argument form starts the point afresh: the value 5 and ID 7 from the constructor
  // both become 0.
  p.SetPoint(1, 2, 3);
  EXPECT_EQ(p.Value, 0);
  EXPECT_EQ(p.ID, 0);
  p.SetPoint(1, 2, 3, 5, 7);
  // Moving the point by another point object or record keeps value and ID.
  p.SetPoint(geometry::TVrkPointRec{4, 5, 6});
  EXPECT_EQ(p.Z(), 6);
  EXPECT_EQ(p.Value, 5);
  p.SetPoint(geometry::TVrkPoint(7, 8, 9));
  EXPECT_EQ(p.X(), 7);
  EXPECT_EQ(p.ID, 7);
  p.Add(1, 1, 1);
  EXPECT_EQ(p.X(), 8);
  EXPECT_EQ(p.Value, 5);
  TDataPoint q;
  q.SetPoint(p);
  EXPECT_TRUE(q.IsIdenticalTo(p));
}

TEST(DataPointTest, IdentityNeedsPlaceValueAndID) {
  const TDataPoint p(1, 2, 3, 4, 5);
  EXPECT_TRUE(TDataPoint(p).IsIdenticalTo(p));
  EXPECT_FALSE(TDataPoint(1, 2, 3, 4, 6).IsIdenticalTo(p));
  EXPECT_FALSE(TDataPoint(1, 2, 3, 4.5, 5).IsIdenticalTo(p));
  EXPECT_FALSE(TDataPoint(1, 2, 3.1, 4, 5).IsIdenticalTo(p));
}

TEST(DataPointTest, ListOwnsReplacesAndChecksIndices) {
  TDataPointList list;
  list.Add(TDataPoint(1, 0, 0, 1, 1));
  list.Add(TDataPoint(2, 0, 0, 2, 2));
  list.SetItems(0, std::make_unique<TDataPoint>(3, 0, 0, 3, 3));
  EXPECT_EQ(list.GetItems(0).ID, 3);
  EXPECT_THROW(list.SetItems(0, nullptr), EModelError);
  // Later points move down: the one with ID 2 goes from index 1 to 0, which leaves 1, equal to
  // Count(), out of range.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetItems(0).ID, 2);
  EXPECT_THROW(list.GetItems(1), runtime::EIndexOutOfBounds);
  EXPECT_THROW(list.Delete(-1), runtime::EIndexOutOfBounds);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace vrk::model
