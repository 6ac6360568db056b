#pragma once
// The OpenGL scene renderer of every 3D view (and the base of the 2D one):
// owns a windowless EGL context (compatibility profile), sets up
// projection, camera and lights for each frame, draws the primitive
// renderers into an off-screen image through frame-buffer objects, answers
// picking by colour and converts between client pixels and world points.
//
// The context lives as long as the renderer; it is made current at the
// start of every operation that draws, reads or frees OpenGL objects and
// released at its end, so several renderers take turns on one thread.
// Primitive renderers draw with plain OpenGL into whatever this renderer
// made current.
//
// Not thread-safe: the user-interface thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/color_plot_rec_ref_list.h"
#include "plot/opengl/egl_context.h"
#include "plot/opengl/fbo_rendering_helper.h"
#include "plot/opengl/mpm_renderer_wrapper.h"
#include "plot/opengl/opengl_runtime_settings.h"
#include "plot/opengl/render_output.h"
#include "plot/renderer.h"

namespace vrk::plot::opengl {

enum class TOutputType { otNone, otBitmap, otWinControl, otCanvas, otFBO };

// Frames up to this width go through the anti-aliased frame buffer.
inline constexpr int kMaxFBOWidth = 2000;

// Raises EPlotError "GL error <n>: <text>; caller=<caller>" for a pending
// error. Out-of-memory errors are logged, drained and tolerated while fewer
// than five have happened in the process; the fifth and later raise.
void CheckGLError(const std::string& caller);
// The same for an error code already read (GL_NO_ERROR does nothing).
void HandleGLError(unsigned error, const std::string& caller);
// Reads and drops at most ten pending errors.
void DrainGLErrors();
// The process-wide count of out-of-memory errors seen.
int OutOfMemoryErrorCount();
void ResetOutOfMemoryErrorCount();

// One hit of a pick: the record and its distance |dx| + |dy| in pixels.
struct TSortPlotRec {
  TPlotRec* PlotRec = nullptr;
  std::uint32_t Depth = 0;
  // Records made for the pick itself (material points) are owned here.
  std::shared_ptr<TPlotRec> Owned;
};

class TOpenGLRenderer : public TRenderer {
 public:
  using TFactoryMaker = std::function<std::unique_ptr<TPlotRecRendererFactoryAbs>(TOpenGLRenderer&)>;

  // "renderSettings" null: the renderer owns default settings. "support"
  // must outlive the renderer.
  TOpenGLRenderer(TColorManager* colorManager, const std::vector<TVisualizationItem*>* visualizationItems,
                  TOpenGLRenderSettings* renderSettings = nullptr, const TOpenGLSupport& support = GetOpenGLSupport());
  ~TOpenGLRenderer() override;

  // Binds an output (not owned; it must outlive the binding). The same
  // output again does nothing; null unbinds. A bitmap at most 2000 pixels
  // wide (the camera's drawing width) is drawn through the anti-aliased
  // frame buffer, a wider one without anti-aliasing; a window is drawn with
  // its own context. Moving between the windowless context and a window's
  // context makes every primitive renderer prepare anew. Any other kind of
  // output raises "TOpenGLRenderer does not allow drawing on a <class>".
  virtual void SetOutputObject(TRenderOutput* value);
  TRenderOutput* OutputObject() const { return FOutputObject; }
  TOutputType OutputType() const { return FOutputType; }

  // Where new primitive renderers come from (the renderer families of the
  // program, a test renderer in tests). Without one every record gets a
  // null renderer.
  void SetRendererFactoryMaker(TFactoryMaker maker) { FFactoryMaker = std::move(maker); }

  TColorPlotRecRefList& ColorPlotRecRefList() { return FColorPlotRecRefList; }
  // Null until the context was first made current.
  TOpenGLRuntimeSettings* OpenGLRuntimeSettings() { return FOpenGLRuntimeSettings.get(); }
  const TOpenGLSupport& Support() const { return FSupport; }
  bool HasContext() const { return FContext != nullptr || FOutputType == TOutputType::otWinControl; }

  void Disable() override;
  void Enable() override { FEnabled = true; }
  bool Enabled() const { return FEnabled; }
  // SymbolSize x the camera's MeshDiag.
  double GetSymbolDrawFactor() const override;
  // Slices of spheres, cylinders and discs: 20 for export, else 4..8.
  virtual int PrimitiveQuadricPrecision() const;
  void Prepare(TVisChangeModesSet set) override;

  TVrkPointRec ClientToWorld(int x, int y) override;
  bool ClientToWorldFromPlotRec(int x, int y, const TPlotRec& plotRec, TVrkPointRec& pointRec) override;
  // (0, 0, 1) when the point cannot be unprojected.
  TVrkPointRec ClientToWorldNoHit(int x, int y) override;
  void WorldToClient(const TVrkPointRec& worldPoint, int& x, int& y) override;

  // Material points: keeps the results (and the picking-index table, when
  // given; else the renderer object's own), creating the wrapper on first
  // use. Neither is owned.
  void SetupMPMVisualization(IMPMResults* results, IMPMPickIndex* pickIndex = nullptr,
                             TMPMRendererFactory factory = CreateMPMPointRenderer);
  // Each setting in order, then the point size from SymbolSize / 0.04.
  void SetMPMParameters(std::uint32_t resultIndex, int plotType, int tensorMode, const TColorMap& colorMap,
                        double legendMin, double legendMax, double arrowScale);
  void SetVisibleClustersForMPMRenderer(const std::vector<TMPMClusterColor>& clusters);
  TMPMRendererWrapper* MPMRenderer() const { return FMPMRenderer.get(); }
  // Draws the material points with "wrapper" (a copy of another renderer's,
  // for a second rendering of the same view) over its results.
  void SetMPMRenderer(std::unique_ptr<TMPMRendererWrapper> wrapper) {
    FMPMRenderer = std::move(wrapper);
    FMPMResults = FMPMRenderer ? FMPMRenderer->Results() : nullptr;
  }

  void ClearLayer(TPlotRecLayer layer) override;
  void ClearItem(TVisualizationItem* item) override;
  void ClearLayerSelection(TPlotRecLayer layer) override;
  void ClearItemSelection(TVisualizationItem* item) override;

 protected:
  void DoRender() override;
  void RenderMPM(bool forPicking) override;
  // The material point drawn in a picking colour at (x, y); 0 for none.
  std::uint64_t FindMaterialPoint(TColorValue color, int x, int y);
  void DoPlotRecsAt(int x, int y, int pickSize, std::vector<TPlotRec*>& result) override;
  std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override;
  bool IsFirstSelectPass() const override { return FColorPlotRecRefList.IsEmpty(); }

  // Loads the projection and the camera transform.
  virtual void SetupProjection();
  // Makes the context current (creating it on first use); false when no
  // output is bound.
  bool MakeCurrent();
  void ReleaseContext();
  // Frees what the current context holds for this renderer (primitive
  // renderers' data, picking buffer and colours).
  void ReleaseContextObjects();
  // Called each time the context was made current and the switch cache
  // reset; the 2D renderer turns depth off here.
  virtual bool PrepareContext() { return true; }
  // Clears to the background (black when picking) and, except when
  // picking, draws the vertical gradient towards white.
  void ClearBuffers();
  // Viewport, projection, lights, screen vectors.
  void SetupView();
  void SetupLights();
  void UpdateScreenVectors();
  // The view ray through a client point, from the camera position.
  TVrkPointRec ViewRay(int x, int y);
  TAAModes FrameAAMode() const;

  TOutputType FOutputType = TOutputType::otNone;
  TColorPlotRecRefList FColorPlotRecRefList;
  std::unique_ptr<std::vector<TSortPlotRec>> FPickCacheList;
  int FPickCacheX = -1;
  int FPickCacheY = -1;
  int FPickCacheSize = -1;
  bool FEnabled = true;
  const TOpenGLSupport& FSupport;
  std::unique_ptr<TEglContext> FContext;
  std::unique_ptr<TFBORenderingHelper> FFBORenderingHelper;
  std::unique_ptr<TOpenGLRuntimeSettings> FOpenGLRuntimeSettings;
  TRenderOutput* FOutputObject = nullptr;
  TFactoryMaker FFactoryMaker;
  // Size of the picking frame buffer; 0 when none is set up.
  int FSelectionWidth = 0;
  int FSelectionHeight = 0;
  std::unique_ptr<TOpenGLRenderSettings> FDefaultSettings;
  std::unique_ptr<TMPMRendererWrapper> FMPMRenderer;
  IMPMResults* FMPMResults = nullptr;
  IMPMPickIndex* FMPMPickIndex = nullptr;
};

}  // namespace vrk::plot::opengl
