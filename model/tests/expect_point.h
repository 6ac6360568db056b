#pragma once
// Comparing points coordinate by coordinate, naming the case on a failure.

#include <gtest/gtest.h>

#include <string>

#include "geometry/point.h"

namespace vrk::model {

inline void ExpectPoint(const geometry::TVrkPointRec& actual, const geometry::TVrkPointRec& expected, double tolerance,
                        const std::string& what = "") {
  EXPECT_NEAR(actual.X, expected.X, tolerance) << what;
  EXPECT_NEAR(actual.Y, expected.Y, tolerance) << what;
  EXPECT_NEAR(actual.Z, expected.Z, tolerance) << what;
}

}  // namespace vrk::model
