// Throughput of the text services on the paths that run per value: numbers
// to and from text (files, tables, legends), UTF-7 names of block files, and
// filling a sorted double list (legend and histogram values).

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/double_list.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/text_utils.h"

namespace vrk::runtime {
namespace {

// Builds the input that the number benchmarks share. The generator has a fixed seed, so every call
// returns the same sequence and the benchmarks convert the same values.
std::vector<double> SampleValues() {
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-12, 12);
  // The count must stay a power of two: the loops below wrap their index with "& 4095", so another
  // size needs another mask there.
  std::vector<double> values(4096);
  // Drawing the exponent separately spreads the values evenly over the decades, with both signs
  // and magnitudes up to 1e13; one uniform range would give almost only large numbers.
  for (double& v : values) v = mantissa(random) * std::pow(10.0, exponent(random));
  return values;
}

void BM_FloatToStrDot(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  std::size_t i = 0;
  // The mask wraps without a division: i = 4095 reads the last value, i = 4096 the first again.
  for (auto _ : state) benchmark::DoNotOptimize(FloatToStrDot(values[i++ & 4095]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStrDot);

void BM_FloatToStrFullDot(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FloatToStrFullDot(values[i++ & 4095]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStrFullDot);

void BM_StrToFloatDot(benchmark::State& state) {
  std::vector<std::string> texts;
  // The texts are made before the timed loop, so only the parsing is measured.
  for (double v : SampleValues()) texts.push_back(FloatToStrFullDot(v));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(StrToFloatDot(texts[i++ & 4095]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToFloatDot);

void BM_FormatEngineeringNumber(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatEngineeringNumberWithSettings(values[i++ & 4095], 4, DotFormatSettings()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatEngineeringNumber);

void BM_FormatDot(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FormatDot("%7d | %d | %s %.3f", {1234, 5, "text", 2.5}));
  // One item is a whole call with its four conversions.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDot);

void BM_Utf7RoundTrip(benchmark::State& state) {
  const std::string name = "Plate_12 \u00E9l\u00E9ment (Phase 3) \u65E5\u672C";
  for (auto _ : state) benchmark::DoNotOptimize(DecodeUTF7(EncodeUTF7(name)));
  // Counts the bytes of the unencoded name, once per round trip, not the length of its UTF-7 form.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(name.size()));
}
BENCHMARK(BM_Utf7RoundTrip);

void BM_SortedDoubleListAdd(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  for (auto _ : state) {
    // A new list per iteration, so its growth from empty is part of the time.
    TDoubleListCom list;
    list.SetSorted(true);
    list.SetDuplicates(TDuplicates::dupAccept);
    // Adding i keeps reused samples apart: with 10000 items, i = 0 and i = 4096 both read
    // values[0] but add 0 and 4096 to it.
    for (int i = 0; i < state.range(0); ++i) list.Add(values[static_cast<std::size_t>(i) & 4095] + i);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedDoubleListAdd)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace vrk::runtime
