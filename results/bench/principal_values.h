#pragma once
// The three principal stresses of one stress point, as the benchmarks
// collect them.

namespace vrk::results {

struct TPrincipal {
  double S1, S2, S3;
};

}  // namespace vrk::results
