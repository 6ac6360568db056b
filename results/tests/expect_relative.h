#pragma once
// Comparing a loaded value with the value a reference project lists, to a
// relative 1e-9 (absolute for values below 1).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vrk::results {

inline void ExpectRelative(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

}  // namespace vrk::results
