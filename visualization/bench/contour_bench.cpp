// Contouring 100000 triangle faces into one batched triangle record (the
// per-redraw work of a contour plot, 20 legend intervals) and the contour
// surfaces of 100000 tetrahedra, with random linear fields over the range.

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "reports/flag_manager.h"
#include "visualization/contour_tetra.h"
#include "visualization/contour_triangle.h"

namespace vrk::visualization {
namespace {

constexpr int kCells = 100000;

struct TCorner {
  geometry::TVrkPointRec P;
  double Value;
};

const std::vector<TCorner>& Corners() {
  static const std::vector<TCorner> corners = [] {
    std::mt19937_64 rng(123);
    std::uniform_real_distribution<double> coordinate(0, 1), value(0, 100);
    std::vector<TCorner> c(4 * kCells);
    for (TCorner& corner : c) corner = {{coordinate(rng), coordinate(rng), coordinate(rng)}, value(rng)};
    return c;
  }();
  return corners;
}

std::unique_ptr<TDisplayManager> MakeDisplay() {
  auto display = std::make_unique<TDisplayManager>(nullptr, TDisplayManProjectData{},
                                                   reports::TFlagManager::Create<reports::TFlagManager>(5, false));
  plot::TLegendData& legend = display->LegendData();
  legend.SetMinMaxValues(0, 100);
  legend.SetAutoScale(false);
  legend.SetNumberIntervals(20);
  legend.SetMinValue(0);
  legend.SetMaxValue(100);
  return display;
}

// Writes the "cornerCount" corners of cell "cell" into "contour".
template <class TContour>
void SetCorners(TContour& contour, int cell, int cornerCount) {
  const std::vector<TCorner>& corners = Corners();
  for (int i = 0; i < cornerCount; ++i) {
    const TCorner& corner = corners[static_cast<std::size_t>(4 * cell + i)];
    model::TDataPoint& p = contour.GetDataPoint(i);
    p.SetPoint(corner.P);
    p.Value = corner.Value;
  }
}

// One redraw: every face contoured into a fresh record; the record's count.
int TrianglePass(TContourTriangle& contour) {
  plot::TPlotRecTris record(false, true, false);
  record.SetCapacity(25 * kCells);
  contour.PlotRecTris = &record;
  for (int f = 0; f < kCells; ++f) {
    SetCorners(contour, f, 3);
    contour.GenerateContourFaces(nullptr, nullptr, 0);
  }
  contour.PlotRecTris = nullptr;
  return record.Count();
}

void BM_ContourTriangleBatched(benchmark::State& state) {
  auto display = MakeDisplay();
  plot::TColorManager colors;
  TContourTriangle contour(*display, colors);
  // The first pass pays the first touch of the record's pages by the
  // operating system, which later redraws reuse.
  TrianglePass(contour);
  for (auto _ : state) {
    const int count = TrianglePass(contour);
    benchmark::DoNotOptimize(count);
    state.counters["triangles"] = count;
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ContourTriangleBatched)->Unit(benchmark::kMillisecond);

int TetraPass(TContourTetra& contour) {
  plot::TPlotRecTris record(false, true, false);
  record.SetCapacity(20 * kCells);
  contour.PlotRecTris = &record;
  for (int t = 0; t < kCells; ++t) {
    SetCorners(contour, t, 4);
    contour.GenerateContourFaces(nullptr, nullptr);
  }
  contour.PlotRecTris = nullptr;
  return record.Count();
}

void BM_ContourTetraBatched(benchmark::State& state) {
  auto display = MakeDisplay();
  plot::TColorManager colors;
  TContourTetra contour(*display, colors, 1e-7 * 100);
  TetraPass(contour);
  for (auto _ : state) {
    const int count = TetraPass(contour);
    benchmark::DoNotOptimize(count);
    state.counters["triangles"] = count;
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ContourTetraBatched)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::visualization
