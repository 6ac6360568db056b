// The forward transform against numpy.fft.fft on the same complex signal,
// in one run: a power of two (2^16), a 3^4 5^4 length (50625) and a prime
// near 1e5 (99991, the chirp-z route). Each side is timed best of
// VRK_BENCH_REPEAT (default 20) calls on a fresh copy of the input.
// Counters: cpp_s (our best time), numpy_s, numpy_over_cpp (above 1 means
// faster than numpy) and max_error (largest |X - X_numpy| over max |X|).
// Goals: not slower than numpy at 2^16 and 50625; within 20x at the prime.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "curves/spectra/fft_pack.h"
#include "results/bench/bench_environment.h"
#include "results/bench/numpy_bench_runner.h"

namespace vrk::curves {
namespace {

// Input: the signal as interleaved doubles. Output: numpy's best time, then
// its transform interleaved.
constexpr const char* kNumpyFftScript = R"(
import sys, time
import numpy as np
x = np.fromfile(sys.argv[1], dtype=np.float64).view(np.complex128)
repeats = int(sys.argv[3])
best = float('inf')
for _ in range(repeats):
    y = x.copy()
    t = time.perf_counter()
    X = np.fft.fft(y)
    best = min(best, time.perf_counter() - t)
np.concatenate(([best], X.view(np.float64))).tofile(sys.argv[2])
)";

void BM_FFTAgainstNumpy(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const int repeats = results::EnvInt("VRK_BENCH_REPEAT", 20);
  std::mt19937_64 generator(12345);
  std::uniform_real_distribution<double> value(-1, 1);
  TArrayComplex signal(static_cast<std::size_t>(n));
  for (TComplex& c : signal) c = TComplex(value(generator), 0);
  TArrayComplex work;
  double best = 1e30;
  for (auto _ : state) {
    for (int r = 0; r < repeats; ++r) {
      work = signal;
      const auto start = std::chrono::steady_clock::now();
      FFTForwardInPlace(work.data(), n);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      benchmark::DoNotOptimize(work.data());
    }
  }
  state.counters["cpp_s"] = best;
  std::vector<double> input(2 * signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    input[2 * i] = signal[i].Re;
    input[2 * i + 1] = signal[i].Im;
  }
  const auto numpy = results::bench::RunNumpyBenchScript(kNumpyFftScript, input, repeats);
  if (!numpy || numpy->size() != 1 + input.size()) {
    state.SkipWithError("numpy run failed");
    return;
  }
  const double numpySeconds = (*numpy)[0];
  double maxMagnitude = 0, maxError = 0;
  for (std::size_t k = 0; k < work.size(); ++k) {
    const double re = (*numpy)[1 + 2 * k], im = (*numpy)[2 + 2 * k];
    maxMagnitude = std::max(maxMagnitude, std::hypot(re, im));
    maxError = std::max(maxError, std::hypot(work[k].Re - re, work[k].Im - im));
  }
  state.counters["numpy_s"] = numpySeconds;
  state.counters["numpy_over_cpp"] = numpySeconds / best;
  state.counters["max_error"] = maxError / maxMagnitude;
  std::printf("N = %d%s: ours %.3f ms, numpy %.3f ms, numpy / ours = %.2f, error %.1e of max |X|\n", n,
              FFTUsesChirpZ(n) ? " (chirp-z)" : "", best * 1e3, numpySeconds * 1e3, numpySeconds / best,
              maxError / maxMagnitude);
}

BENCHMARK(BM_FFTAgainstNumpy)->Arg(65536)->Arg(50625)->Arg(99991)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::curves
