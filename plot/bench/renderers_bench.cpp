// The batched-triangle renderers on a coloured grid of about one million
// triangles, drawn off-screen at 1920 x 1080 through the scene renderer
// (llvmpipe under EGL) at levels 5, 3 and 6, against a reference in the
// same scene renderer, frame buffer and read-back: the same triangles in
// one buffer object drawn by the simplest program with one glDrawArrays.
// Also picking latency: a pick after the camera moved (a full picking
// pass) and a repeated pick answered from the cache.
//
// Reported per benchmark: steady frames (the timed loop), the first frame
// (counter first_frame_ms, which includes building lists, buffers and
// programs) and the pixels the first frame changed against a frame without
// records (drawn_pixels); a frame that does not show the grid is not timed.
// The grid frames print their ratio to the reference, drawn in the same run.

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/elements/soil_elem_2d.h"
#include "plot/bench/bench_registry.h"
#include "plot/opengl/egl_context.h"
#include "plot/opengl/opengl_renderer.h"
#include "plot/opengl/opengl_runtime_settings.h"
#include "plot/opengl/plot_rec_opengl_renderer.h"
#include "plot/plot_rec_batches.h"
#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_factory.h"

namespace vrk::plot::renderers {
namespace {

constexpr int kCells = 708;  // 2 x 708^2 = 1,002,528 triangles
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

runtime::TUserRegistry& BenchRegistry() { return bench_registry::BenchRegistry(); }

TVrkPointRec GridCorner(int i, int j) { return {-1 + 2.0 * i / kCells, -1 + 2.0 * j / kCells, 0}; }
std::int32_t GridColour(int i, int j) { return (i * 5 % 256) | ((j * 3 % 256) << 8) | (((i + j) % 256) << 16); }

// The same triangles as plain arrays, for the reference draw.
class TReferenceRec : public TPlotRec {
 public:
  TReferenceRec() {
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j) {
        const std::int32_t c = GridColour(i, j);
        for (const TVrkPointRec& p : {GridCorner(i, j), GridCorner(i + 1, j), GridCorner(i + 1, j + 1),
                                      GridCorner(i, j), GridCorner(i + 1, j + 1), GridCorner(i, j + 1)}) {
          Vertices.insert(Vertices.end(), {float(p.X), float(p.Y), float(p.Z)});
          Colours.insert(Colours.end(), {std::uint8_t(c & 0xFF), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 255});
        }
      }
  }
  void DoExpandBoundingBox(TBox& box) const override {
    box.ExpandToContain(GridCorner(0, 0));
    box.ExpandToContain(GridCorner(kCells, kCells));
  }
  std::vector<float> Vertices;
  std::vector<std::uint8_t> Colours;
};

// One buffer object per array, one pass-through program, one glDrawArrays.
class TReferenceRenderer : public TBasePlotRecRenderer {
 public:
  ~TReferenceRenderer() override {
    DeleteBuffer(FVertices);
    DeleteBuffer(FColours);
    DeleteProgram(FProgram);
  }
  void RenderNormal() override {
    const auto& rec = static_cast<const TReferenceRec&>(*FPlotRecList.front());
    if (FProgram == 0) {
      FProgram = opengl::TPlotRecOpenGlRenderer::CreateShaderProgram(
          "#version 130\nvoid main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n",
          "#version 130\nvoid main() { gl_FragColor = gl_Color; }\n");
      FVertices = UploadArrayBuffer(rec.Vertices.data(), rec.Vertices.size() * sizeof(float));
      FColours = UploadArrayBuffer(rec.Colours.data(), rec.Colours.size());
    }
    UseProgram(FProgram);
    {
      TClientArrays arrays;
      arrays.Vertices(nullptr, FVertices);
      arrays.Colours(nullptr, FColours);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(rec.Vertices.size() / 3));
    }
    UseProgram(0);
  }

 private:
  GLuint FProgram = 0, FVertices = 0, FColours = 0;
};

class TBenchFactory : public TPlotRecRendererFactoryOpenGL {
 public:
  using TPlotRecRendererFactoryOpenGL::TPlotRecRendererFactoryOpenGL;
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec& plotRec) override {
    if (dynamic_cast<const TReferenceRec*>(&plotRec)) return std::make_unique<TReferenceRenderer>();
    return TPlotRecRendererFactoryOpenGL::GetRenderer(plotRec);
  }
};

// A scene of one record at 1920 x 1080 without anti-aliasing.
struct TBenchScene {
  explicit TBenchScene(int level) : Settings(GetOpenGLSupport(), BenchRegistry()) {
    Settings.SetAAMode(TAAModes::aaNone);
    Settings.SetHardwareMode(level);
    Camera.SetDrawingWidth(kWidth);
    Camera.SetDrawingHeight(kHeight);
    TBox box;
    box.ExpandToContain(TVrkPointRec{-1, -1, -1});
    box.ExpandToContain(TVrkPointRec{1, 1, 1});
    Camera.SetBoundingBox(box);
    Camera.TopView();
    Renderer = std::make_unique<opengl::TOpenGLRenderer>(nullptr, nullptr, &Settings);
    Renderer->SetRendererFactoryMaker([](opengl::TOpenGLRenderer& r) { return std::make_unique<TBenchFactory>(r); });
    Renderer->SetPlotData(&Data);
    Renderer->SetPlotWorld(&Camera);
    Renderer->SetOutputObject(&Frame);
  }
  // The grid as one batch; soil faces, so level 6 lays its texture on.
  void AddGrid() {
    auto tris = std::make_unique<TPlotRecTris>(false, false, false);
    tris->SetCapacity(2 * kCells * kCells);
    Side.SetSoilElem(&Soil, 1, 1);
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j)
        tris->AddQuad(GridCorner(i, j), GridCorner(i, j + 1), GridCorner(i + 1, j + 1), GridCorner(i + 1, j),
                      GridColour(i, j), &Side);
    Data.Append(std::move(tris), layerMain);
  }
  // Pixels of the last frame that differ from "empty" (a frame of the same
  // size without records).
  std::size_t ChangedPixels(const std::vector<std::uint8_t>& empty) const {
    if (empty.size() != Frame.Pixels.size()) return 0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < empty.size(); i += 4)
      changed +=
          empty[i] != Frame.Pixels[i] || empty[i + 1] != Frame.Pixels[i + 1] || empty[i + 2] != Frame.Pixels[i + 2];
    return changed;
  }
  // Milliseconds of the first frame.
  double FirstFrame() {
    const auto start = std::chrono::steady_clock::now();
    Renderer->Render();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  TOpenGLRenderSettings Settings;
  TPlotWorldGimbleLockZTop Camera;
  TPlotData Data;
  opengl::TBitmapOutput Frame;
  model::TSoilElem2D6Node Soil{model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(0)};
  model::T3DElemSide Side{model::esSoil_Tr_Front, 1};
  std::unique_ptr<opengl::TOpenGLRenderer> Renderer;
};

// The frame of a scene without records at "level".
std::vector<std::uint8_t> EmptyFrame(int level) {
  TBenchScene empty(level);
  empty.Renderer->Render();
  return empty.Frame.Pixels;
}

// The camera fits the bounding box's sphere (radius sqrt 3) into the
// frame's height: the grid covers about 624 x 624 pixels (the reference
// changes 389 376). A frame that changes fewer than half of them drew (most
// of) the grid not at all, and its time says nothing.
constexpr std::size_t kGridPixels = 389'376 / 2;

bool DrewTheGrid(benchmark::State& state, const TBenchScene& scene, int level) {
  const std::size_t drawn = scene.ChangedPixels(EmptyFrame(level));
  state.counters["drawn_pixels"] = static_cast<double>(drawn);
  if (drawn >= kGridPixels) return true;
  const std::string error = "the frame does not show the grid (" + std::to_string(drawn) + " pixels of " +
                            std::to_string(scene.Frame.Pixels.size() / 4) + " changed)";
  state.SkipWithError(error.c_str());
  return false;
}

bool HasContext(benchmark::State& state) {
  if (GetOpenGLSupport().Facts().ContextCreated) return true;
  state.SkipWithError("no EGL context");
  return false;
}

// Milliseconds a steady frame of "scene" takes, the best of a few.
double SteadyFrame(TBenchScene& scene) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) best = std::min(best, scene.FirstFrame());
  return best;
}

void TrisGridFrame(benchmark::State& state) {
  if (!HasContext(state)) return;
  TBenchScene scene(static_cast<int>(state.range(0)));
  scene.AddGrid();
  state.counters["first_frame_ms"] = scene.FirstFrame();
  state.counters["level"] = scene.Settings.HardwareMode();
  if (!DrewTheGrid(state, scene, static_cast<int>(state.range(0)))) return;
  for (auto _ : state) scene.Renderer->Render();
  // The reference in the same run: the ratio of the best steady frames.
  TBenchScene reference(5);
  reference.Data.Append(std::make_unique<TReferenceRec>(), layerMain);
  reference.Renderer->Render();
  const double ours = SteadyFrame(scene);
  const double plain = SteadyFrame(reference);
  state.counters["reference_ms"] = plain;
  state.counters["ratio_to_reference"] = ours / plain;
  std::printf("level %d: grid frame %.2f ms, plain buffer draw %.2f ms, ratio %.2f\n", static_cast<int>(state.range(0)),
              ours, plain, ours / plain);
}
BENCHMARK(TrisGridFrame)->Arg(5)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReferenceGridFrame(benchmark::State& state) {
  if (!HasContext(state)) return;
  TBenchScene scene(5);
  scene.Data.Append(std::make_unique<TReferenceRec>(), layerMain);
  state.counters["first_frame_ms"] = scene.FirstFrame();
  if (!DrewTheGrid(state, scene, 5)) return;
  for (auto _ : state) scene.Renderer->Render();
}
BENCHMARK(ReferenceGridFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pick at a new point (as after a camera move) draws the whole picking
// pass; the same point again is answered from the cache.
void TrisGridPick(benchmark::State& state) {
  if (!HasContext(state)) return;
  const bool cached = state.range(1) != 0;
  TBenchScene scene(static_cast<int>(state.range(0)));
  scene.AddGrid();
  scene.Renderer->Render();
  int x = kWidth / 2;
  // Both picked points lie on the grid: a pick that finds nothing timed an
  // empty picking pass.
  for (const int at : {kWidth / 2, kWidth / 2 + 7})
    if (scene.Renderer->PlotRecsAt(at, kHeight / 2, 0).empty()) {
      state.SkipWithError("the pick finds no grid");
      return;
    }
  benchmark::DoNotOptimize(scene.Renderer->PlotRecsAt(x, kHeight / 2, 0).size());
  for (auto _ : state) {
    if (!cached) x = x == kWidth / 2 ? kWidth / 2 + 7 : kWidth / 2;
    benchmark::DoNotOptimize(scene.Renderer->PlotRecsAt(x, kHeight / 2, 0).size());
  }
}
BENCHMARK(TrisGridPick)->Args({5, 0})->Args({5, 1})->Args({3, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vrk::plot::renderers
