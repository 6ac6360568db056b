// Lookups by identifier run for every quantity named in a command, a view
// setting or an export; the classification predicates run per table column
// and per plotted value.
#include <benchmark/benchmark.h>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"

namespace vrk::model {
namespace {

void BM_ContourTypeFromIdentifier(benchmark::State& state) {
  InitializeDataModelTexts();
  const char* const names[] = {"ctUx", "CTSIGXXE", "ctHydraulicGradientz", "no such name"};
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(GetContourTypeFromIdentifier(names[i++ % 4]));
}
BENCHMARK(BM_ContourTypeFromIdentifier);

void BM_ClassifyAllQuantities(benchmark::State& state) {
  for (auto _ : state) {
    int members = 0;
    for (std::size_t i = 0; i < kContourTypeCount; ++i) {
      const auto ct = static_cast<TContourType>(i);
      members += IsContourTypeOnlyFor3D(ct) + IsStructureNodeContourType(ct) + IsSignedContourType(ct);
    }
    benchmark::DoNotOptimize(members);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kContourTypeCount) * 3);
}
BENCHMARK(BM_ClassifyAllQuantities);

void BM_FixedMinimum(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    double bound = 0;
    benchmark::DoNotOptimize(GetContourTypeFixedMinimum(static_cast<TContourType>(i++ % kContourTypeCount), bound));
    benchmark::DoNotOptimize(bound);
  }
}
BENCHMARK(BM_FixedMinimum);

}  // namespace
}  // namespace vrk::model
