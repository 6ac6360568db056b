// The scene renderer's hot paths: handing 100000 records to primitive
// renderers through the window of three (records that batch, and records
// of four interleaved kinds), the picking table (hand out and look up one
// million colours), the camera's projection of one million points, and
// one off-screen frame with read-back through EGL (empty scene, 512 x 512,
// with and without 4x anti-aliasing).

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "plot/bench/bench_registry.h"
#include "plot/color_plot_rec_ref_list.h"
#include "plot/opengl/opengl_renderer.h"

namespace vrk::plot {
namespace {

// Takes a record by colour alone, so the colour plays the part of the record's kind. It overrides
// no drawing method, which keeps the benchmark to the cost of assigning records.
class TKindRenderer : public TBasePlotRecRenderer {
 public:
  explicit TKindRenderer(TColorValue kind) : FKind(kind) {}
  bool AcceptPlotRec(const TPlotRec& rec) const override { return rec.Color() == FKind; }

 private:
  TColorValue FKind;
};

// Gives each new renderer the colour of the record it was asked for, so that renderer accepts the
// record and later ones of the same colour.
class TKindFactory : public TPlotRecRendererFactoryAbs {
 public:
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec& rec) override {
    return std::make_unique<TKindRenderer>(rec.Color());
  }
};

// The smallest concrete scene renderer: picking finds nothing, the symbol factor is fixed at 1,
// and the factory supplies the colour-matching renderers.
class TBenchRenderer : public TRenderer {
 public:
  using TRenderer::TRenderer;
  double GetSymbolDrawFactor() const override { return 1; }

 protected:
  void DoPlotRecsAt(int, int, int, std::vector<TPlotRec*>&) override {}
  std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override {
    return std::make_unique<TKindFactory>();
  }
};

runtime::TUserRegistry& Registry() { return bench_registry::BenchRegistry(); }

void AssignRecords(benchmark::State& state) {
  const int kinds = static_cast<int>(state.range(0));
  TOpenGLSupport support;
  TOpenGLRenderSettings settings(support, Registry());
  TPlotData data;
  // With four kinds the colours run 0, 1, 2, 3, 0, ..., so the last record of the same colour lies
  // four back, one beyond the window of three. With one kind every colour is 0 and the records can
  // batch.
  for (int i = 0; i < 100000; ++i) data.AddArrow({0, 0, 0}, {1, 0, 0}, 0, 1, layerMain)->SetColor(i % kinds);
  for (auto _ : state) {
    // A new renderer in every round starts without renderers from the round before, so each round
    // does the whole assignment again.
    TBenchRenderer renderer(&settings, nullptr, nullptr);
    renderer.SetPlotData(&data);
    renderer.Render();
    benchmark::DoNotOptimize(renderer.PlotRecRendererList().size());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(AssignRecords)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void PickingTable(benchmark::State& state) {
  std::vector<TPlotRec2DModelAxis> records(1000000);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(0, 999999);
  for (auto _ : state) {
    // Building the table anew puts the growth of its entry vector into the timing.
    TColorPlotRecRefList table;
    for (auto& rec : records) table.Add(&rec);
    TPlotRec* found = nullptr;
    // Drawing the random number is timed along with the lookup. At one entry per record the
    // colours end at $800001 + 999999, well below $FFFFFF.
    for (int i = 0; i < 1000000; ++i) found = table.FindByColor(kFirstPickColor + pick(rng));
    benchmark::DoNotOptimize(found);
  }
  // One item here stands for an addition and a lookup together.
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(PickingTable)->Unit(benchmark::kMillisecond);

void ProjectOnClientRect(benchmark::State& state) {
  TPlotWorldGimbleLockZTop camera;
  TBox box;
  box.ExpandToContain(TVrkPointRec{-10, -10, -10});
  box.ExpandToContain(TVrkPointRec{10, 10, 10});
  camera.SetBoundingBox(box);
  std::vector<TVrkPointRec> points(1000000);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> c(-10, 10);
  for (auto& p : points) p = {c(rng), c(rng), c(rng)};
  for (auto _ : state) {
    // Summing X gives every projection a used result, so the loop cannot be optimised away.
    double sum = 0;
    for (const auto& p : points) sum += camera.ProjectOnClientRect(p).X;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(ProjectOnClientRect)->Unit(benchmark::kMillisecond);

void OffScreenFrame(benchmark::State& state) {
  if (!GetOpenGLSupport().Facts().ContextCreated) {
    state.SkipWithError("no EGL context");
    return;
  }
  TOpenGLRenderSettings settings(GetOpenGLSupport(), Registry());
  settings.SetAAMode(state.range(0) ? TAAModes::aa4x : TAAModes::aaNone);
  TPlotData data;
  TPlotWorldGimbleLockZTop camera;
  camera.SetDrawingWidth(512);
  camera.SetDrawingHeight(512);
  // Locals are destroyed in reverse order, so the frame, camera, data and settings outlive the
  // renderer that was given their addresses.
  opengl::TBitmapOutput frame;
  opengl::TOpenGLRenderer renderer(nullptr, nullptr, &settings);
  renderer.SetPlotData(&data);
  renderer.SetPlotWorld(&camera);
  renderer.SetOutputObject(&frame);
  // No frame is drawn beforehand, so one-time set-up in the first Render falls into the timing.
  for (auto _ : state) renderer.Render();
}
BENCHMARK(OffScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::plot
