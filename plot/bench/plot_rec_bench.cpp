// Filling a triangle batch with one million triangles and its colour bytes
// (growing from the initial capacity, or sized beforehand), against writing
// the same floats and bytes into arrays allocated and touched before the
// timing, and into arrays allocated afresh in every round: the price of
// growing, element sides and the record's layout, and what recycling the
// written pages of earlier batches saves.

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "plot/plot_rec_batches.h"

namespace vrk::plot {
namespace {

constexpr int kTriangles = 1000000;

struct TInput {
  TVrkPointRec P1, P2, P3;
  std::int32_t Color;
};

const std::vector<TInput>& Inputs() {
  static const std::vector<TInput> inputs = [] {
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> coordinate(-100, 100);
    std::uniform_int_distribution<std::int32_t> color(0, 0xFFFFFF);
    std::vector<TInput> t(kTriangles);
    for (TInput& in : t) {
      in.P1 = {coordinate(rng), coordinate(rng), coordinate(rng)};
      in.P2 = {coordinate(rng), coordinate(rng), coordinate(rng)};
      in.P3 = {coordinate(rng), coordinate(rng), coordinate(rng)};
      in.Color = color(rng);
    }
    return t;
  }();
  return inputs;
}

void BM_FillTriangleBatch(benchmark::State& state) {
  const std::vector<TInput>& inputs = Inputs();
  for (auto _ : state) {
    TPlotRecTris tris(false, false, false);
    for (const TInput& in : inputs) tris.AddTri(in.P1, in.P2, in.P3, in.Color, nullptr);
    benchmark::DoNotOptimize(tris.GetColourPointer());
    benchmark::DoNotOptimize(tris.GetVectorPointer());
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}

// The same with the capacity set beforehand, as a builder that knows its
// triangle count can do.
void BM_FillTriangleBatchSized(benchmark::State& state) {
  const std::vector<TInput>& inputs = Inputs();
  for (auto _ : state) {
    TPlotRecTris tris(false, false, false);
    tris.SetCapacity(kTriangles);
    for (const TInput& in : inputs) tris.AddTri(in.P1, in.P2, in.P3, in.Color, nullptr);
    benchmark::DoNotOptimize(tris.GetColourPointer());
    benchmark::DoNotOptimize(tris.GetVectorPointer());
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}

inline void Put(float* out, const TVrkPointRec& p) {
  out[0] = static_cast<float>(p.X);
  out[1] = static_cast<float>(p.Y);
  out[2] = static_cast<float>(p.Z);
}

inline void PutBytes(std::uint8_t* out, std::int32_t c) {
  out[0] = static_cast<std::uint8_t>(c & 0xFF);
  out[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
  out[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
  out[3] = 255;
}

// The same vertices (reversed), face normals and colour bytes written
// straight into arrays of the final size: allocated and touched once before
// the timing ("preallocated"), or allocated afresh in every round, as a
// batch must be.
void WriteArrays(benchmark::State& state, bool fresh) {
  const std::vector<TInput>& inputs = Inputs();
  std::vector<float> vertices(9 * std::size_t(kTriangles)), normals(9 * std::size_t(kTriangles));
  std::vector<std::uint8_t> colours(12 * std::size_t(kTriangles));
  for (auto _ : state) {
    if (fresh) {
      std::vector<float>().swap(vertices);
      std::vector<float>().swap(normals);
      std::vector<std::uint8_t>().swap(colours);
      vertices.reserve(9 * std::size_t(kTriangles));
      normals.reserve(9 * std::size_t(kTriangles));
      colours.reserve(12 * std::size_t(kTriangles));
    }
    float* v = vertices.data();
    float* n = normals.data();
    std::uint8_t* c = colours.data();
    for (const TInput& in : inputs) {
      Put(v, in.P3);
      Put(v + 3, in.P2);
      Put(v + 6, in.P1);
      const TVrkPointRec normal = TVrkPointRec::TriNormal(in.P1, in.P2, in.P3);
      Put(n, normal);
      Put(n + 3, normal);
      Put(n + 6, normal);
      PutBytes(c, in.Color);
      PutBytes(c + 4, in.Color);
      PutBytes(c + 8, in.Color);
      v += 9;
      n += 9;
      c += 12;
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(colours.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}

void BM_WritePreallocatedArrays(benchmark::State& state) { WriteArrays(state, false); }
void BM_WriteFreshArrays(benchmark::State& state) { WriteArrays(state, true); }

BENCHMARK(BM_FillTriangleBatch)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FillTriangleBatchSized)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WritePreallocatedArrays)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteFreshArrays)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace vrk::plot
