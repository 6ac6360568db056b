#pragma once
// TIterInfo: the values the calculation kernel logged for one iteration of a
// calculation step. The step-result loaders create one per iteration and
// append it to the calculation information's iteration list, which owns
// them.
//
// Slots shown in the step information: 3 the iteration number, 0 the global
// error, 1 the plastic points, 2 the inaccurate plastic points, 7 the plastic
// interface points, 8 the inaccurate interface points, 5 + 9 the apex and
// tension points, 6 + 10 the inaccurate apex points, 13 + 14 the cap and
// hardening points; 4, 11 and 12 are not shown. The global error reached by
// a step is slot 0 of its last iteration.

#include <array>

namespace vrk::model {

struct TIterInfo {
  static constexpr int kValueCount = 15;
  std::array<double, kValueCount> Data{};  // all 0 until a loader fills them
};

}  // namespace vrk::model
