/*
 * Compares vectors and point records component by component within an absolute tolerance and names
 * both operands on a mismatch. The record form converts both records and leaves the comparison to
 * the vector form.
 */
#pragma once
// Shared matchers of the geometry tests.

#include <gtest/gtest.h>

#include "geometry/point.h"
#include "geometry/vector_types.h"

namespace vrk::geometry::testing {

inline ::testing::AssertionResult Near3(const TVector3d& actual, const TVector3d& expected, double tol = 1e-12) {
  // Negating "<=" instead of writing ">" makes a NaN component fail.
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(actual[i] - expected[i]) <= tol))
      return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") != ("
                                           << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult NearRec(const TVrkPointRec& a, const TVrkPointRec& e, double tol = 1e-12) {
  return Near3(a.AsVector3d(), e.AsVector3d(), tol);
}

}  // namespace vrk::geometry::testing
