// The node values kept for the views' drawings: what a table keeps, which
// quantities get one, and how long a table lives.

#include "results/datamodel/kept_node_values.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vrk::results {
namespace {

using model::TContourType;

TEST(KeptNodeValues, EachNodeIsReadOnceAndOnlyWhatWasReadIsKept) {
  TKeptNodeValues kept;
  TKeptNodeValues::TTable* table = kept.Table(model::ctUtot, false, 9);
  ASSERT_NE(table, nullptr);
  int reads = 0;
  auto read = [&](double value) {
    return [&reads, value] {
      ++reads;
      return value;
    };
  };
  EXPECT_EQ(table->Get(3, read(0.25)), 0.25);
  EXPECT_EQ(table->Get(3, read(7.0)), 0.25);
  EXPECT_EQ(reads, 1);
  // Node IDs outside the table are asked every time.
  EXPECT_EQ(table->Get(10, read(1.0)), 1.0);
  EXPECT_EQ(table->Get(10, read(2.0)), 2.0);
  EXPECT_EQ(table->Get(-1, read(3.0)), 3.0);
  EXPECT_EQ(reads, 4);
  // A read that throws keeps nothing: the next one is asked again.
  EXPECT_THROW(table->Get(5, []() -> double { throw std::runtime_error("no buffer"); }), std::runtime_error);
  EXPECT_EQ(table->Get(5, read(4.0)), 4.0);
  EXPECT_EQ(reads, 5);
  // A missing result (NaN) is kept like any value.
  EXPECT_TRUE(std::isnan(table->Get(6, read(std::nan("")))));
  EXPECT_TRUE(std::isnan(table->Get(6, read(1.0))));
  EXPECT_EQ(reads, 6);
}

TEST(KeptNodeValues, TablesAreKeptPerQuantityAndSmoothingForNodeQuantitiesOnly) {
  TKeptNodeValues kept;
  TKeptNodeValues::TTable* utot = kept.Table(model::ctUtot, false, 9);
  ASSERT_NE(utot, nullptr);
  EXPECT_EQ(kept.Table(model::ctUtot, false, 9), utot);
  EXPECT_NE(kept.Table(model::ctUtot, true, 9), utot);
  EXPECT_NE(kept.Table(model::ctUz, false, 9), utot);
  EXPECT_NE(kept.Table(model::ctX, false, 9), nullptr);
  // Element-node quantities, the groundwater node quantities (read at each
  // element's nodes), the parameters a view picks and a model without
  // nodes get none.
  for (TContourType contourType : {model::ctSigzzE, model::ctPWater, model::ctPActive, model::ctGWHead,
                                   model::ctStateParameter, model::ctCalcParameter})
    EXPECT_EQ(kept.Table(contourType, false, 9), nullptr) << contourType;
  EXPECT_EQ(kept.Table(model::ctUtot, false, -1), nullptr);
}

TEST(KeptNodeValues, AStepChangeANewMeshAndTooManyQuantitiesForgetWhatWasKept) {
  TKeptNodeValues kept;
  auto keptValue = [&](TContourType contourType, std::int32_t highestID) {
    return kept.Table(contourType, false, highestID)->Get(2, [] { return -1.0; });
  };
  kept.Table(model::ctUtot, false, 9)->Get(2, [] { return 0.5; });
  EXPECT_EQ(keptValue(model::ctUtot, 9), 0.5);
  // A mesh with other nodes.
  EXPECT_EQ(keptValue(model::ctUtot, 12), -1.0);
  kept.Clear();
  kept.Table(model::ctUtot, false, 9)->Get(2, [] { return 0.5; });
  EXPECT_EQ(keptValue(model::ctUtot, 9), 0.5);
  // Four quantities are kept; the fifth pushes out the one asked for
  // longest ago.
  for (TContourType contourType : {model::ctUx, model::ctUy, model::ctUz}) keptValue(contourType, 9);
  EXPECT_EQ(keptValue(model::ctUtot, 9), 0.5);
  keptValue(model::ctdUtot, 9);
  EXPECT_EQ(keptValue(model::ctUtot, 9), 0.5);
  EXPECT_EQ(keptValue(model::ctUx, 9), -1.0);
}

TEST(KeptNodeValues, ThreadsAskingTheSameNodesGetOneValueEach) {
  TKeptNodeValues kept;
  constexpr int kNodes = 20000;
  TKeptNodeValues::TTable* table = kept.Table(model::ctUtot, false, kNodes - 1);
  std::atomic<int> reads{0};
  std::vector<std::vector<double>> seen(4, std::vector<double>(kNodes));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int id = 0; id < kNodes; ++id)
        seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(id)] = table->Get(id, [&] {
          reads.fetch_add(1, std::memory_order_relaxed);
          return id * 0.5;
        });
    });
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<double>& values : seen)
    for (int id = 0; id < kNodes; ++id) ASSERT_EQ(values[static_cast<std::size_t>(id)], id * 0.5);
  // Threads that reach a node at once may each read it.
  EXPECT_GE(reads.load(), kNodes);
  EXPECT_LE(reads.load(), 4 * kNodes);
}

}  // namespace
}  // namespace vrk::results
