// The clamp runs once per derived scalar value of a quantity.
#include <benchmark/benchmark.h>

#include <vector>

#include "results/fixed_bound_clamp.h"

namespace vrk::results {
namespace {

void BM_ClampValues(benchmark::State& state) {
  const auto contourType = static_cast<model::TContourType>(state.range(0));
  std::vector<double> values(100000);
  // The inputs cycle through the whole numbers from -100 to 199 (i = 299 gives 199, i = 300 starts
  // again at -100), so the clamp meets negative, zero and positive values.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 300) - 100.0;
  for (auto _ : state) {
    double sum = 0;
    for (double value : values) sum += ClampToFixedBounds(contourType, value);
    // Using the sum keeps the compiler from dropping the clamp loop.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_ClampValues)->Arg(model::ctSaturation)->Arg(model::ctUx);

}  // namespace
}  // namespace vrk::results
