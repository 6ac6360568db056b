/*
 * Draws a plot with fixed-function OpenGL into a window or a bitmap, and finds the records under a
 * pixel by drawing them in identifying colours and reading those back. Work on OpenGL objects is
 * bracketed by MakeCurrent and ReleaseContext, with the output type choosing between the window's
 * context and an own EGL one. A frame clears the buffers, sets up the view, lets TRenderer draw
 * the records and, for bitmaps, copies the result out. Picking follows the same path with the
 * quality switched to rqPicking and keeps its hits in a cache that Prepare drops when records
 * change. The coordinate conversions set up the same view again before they read its matrices.
 */
#include "plot/opengl/opengl_renderer.h"

#include <GL/glu.h>
#include <numbers>

#include <algorithm>
#include <cmath>

#include "plot/plot_errors.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_symbols.h"
#include "runtime/logging.h"

namespace vrk::plot::opengl {

namespace {

// Shared by the renderers of the process: HandleGLError raises it, and DoPlotRecsAt gives up
// picking once it exceeds 5.
int gOutOfMemoryCount = 0;

// Every record gets a renderer that draws nothing.
class TNullFactory : public TPlotRecRendererFactoryAbs {
 public:
  std::unique_ptr<TBasePlotRecRenderer> GetRenderer(const TPlotRec&) override {
    return std::make_unique<TNullPlotRecRenderer>();
  }
};

// Red sits in the lowest byte: 0x336699 gives r 0x99, g 0x66 and b 0x33.
void ColorBytes(TColorValue color, GLubyte& r, GLubyte& g, GLubyte& b) {
  r = static_cast<GLubyte>(color & 0xFF);
  g = static_cast<GLubyte>((color >> 8) & 0xFF);
  b = static_cast<GLubyte>((color >> 16) & 0xFF);
}

// The point where the line p + t d meets the plane through a, b, c; false
// when they are parallel.
bool IntersectPlane(const TVrkPointRec& p, const TVrkPointRec& d, const TVrkPointRec& a, const TVrkPointRec& b,
                    const TVrkPointRec& c, TVrkPointRec& result) {
  // The normal needs no unit length, as its scale cancels in t. From p (0,0,5) along d (0,0,-1) to
  // the plane z = 0 with n (0,0,1), denom is -1, n·(a-p) is -5, t is 5 and the result is the
  // origin. Three points on one line give a zero normal and count as parallel. A negative t is
  // accepted, so the point may lie behind p.
  const TVrkPointRec n = TVrkPointRec::Cross(b - a, c - a);
  const double denom = TVrkPointRec::Dot(n, d);
  if (std::fabs(denom) < 1e-300) return false;
  const double t = TVrkPointRec::Dot(n, a - p) / denom;
  result = p + t * d;
  return true;
}

}  // namespace

// OpenGL can hold several error flags, and glGetError clears one per call. The bound of ten ends
// the loop where a lost or absent context keeps reporting errors.
void DrainGLErrors() {
  for (int i = 0; i < 10 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

int OutOfMemoryErrorCount() { return gOutOfMemoryCount; }
void ResetOutOfMemoryErrorCount() { gOutOfMemoryCount = 0; }

void CheckGLError(const std::string& caller) { HandleGLError(glGetError(), caller); }

void HandleGLError(unsigned error, const std::string& caller) {
  if (error == GL_NO_ERROR) return;
  const char* text = reinterpret_cast<const char*>(gluErrorString(error));
  const std::string message = "GL error " + std::to_string(error) + ": " + (text ? text : "") + "; caller=" + caller;
  // The counter rises for out-of-memory errors alone, thanks to the short circuit. The first four
  // since the last reset are logged and tolerated; the fifth throws like any other error.
  if (error == GL_OUT_OF_MEMORY && ++gOutOfMemoryCount < 5) {
    // Tolerated, but never silently: a driver running out of memory
    // explains later failures.
    runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning, message);
    DrainGLErrors();
    return;
  }
  throw EPlotError(message);
}

TOpenGLRenderer::TOpenGLRenderer(TColorManager* colorManager,
                                 const std::vector<TVisualizationItem*>* visualizationItems,
                                 TOpenGLRenderSettings* renderSettings, const TOpenGLSupport& support)
    : TRenderer(renderSettings, colorManager, visualizationItems),
      FSupport(support),
      FFBORenderingHelper(std::make_unique<TFBORenderingHelper>(support)) {
  // The base class was handed the null pointer, so its settings are redirected to a default object
  // owned here.
  if (!renderSettings) {
    FDefaultSettings = std::make_unique<TOpenGLRenderSettings>();
    FRenderSettings = FDefaultSettings.get();
  }
}

TOpenGLRenderer::~TOpenGLRenderer() {
  // Primitive renderers free their OpenGL objects in this context.
  bool current = false;
  // MakeCurrent may throw, and an exception must not leave a destructor. Without a current context
  // the members are still destroyed, but the frame-buffer cleanup is skipped.
  try {
    current = HasContext() && MakeCurrent();
  } catch (const EPlotError&) {
  }
  FMPMRenderer.reset();
  FPickCacheList.reset();
  FVisualizationItemRenderers.clear();
  FPlotRecRendererList.clear();
  if (current) {
    FFBORenderingHelper->SelectionCleanup();
    FFBORenderingHelper->NormalCleanup();
    DrainGLErrors();
  }
  // The switch cache goes after the primitive renderers, which were given it when they were made,
  // and the context goes last of all.
  FOpenGLRuntimeSettings.reset();
  if (current) ReleaseContext();
  FContext.reset();
}

// The old context's objects are released before FOutputObject and FOutputType change, because
// MakeCurrent uses these two to find that context. Going from one bitmap to another keeps the
// objects, as both are drawn in FContext.
void TOpenGLRenderer::SetOutputObject(TRenderOutput* value) {
  if (value == FOutputObject) return;
  auto* window = dynamic_cast<TWindowOutput*>(value);
  const bool wasWindow = FOutputType == TOutputType::otWinControl;
  // Objects of one context mean nothing in another.
  if (wasWindow || (FContext && window)) ReleaseContextObjects();
  FOutputObject = value;
  FOutputType = TOutputType::otNone;
  if (!value) return;
  if (window) {
    FOutputType = TOutputType::otWinControl;
    return;
  }
  if (dynamic_cast<TBitmapOutput*>(value)) {
    // Without a plot world the width is unknown and the plain bitmap type is chosen. The choice is
    // made here once and is not revisited if the drawing width changes later.
    const bool fbo = FPlotWorld && FPlotWorld->DrawingWidth() <= kMaxFBOWidth && FSupport.SupportFBO();
    FOutputType = fbo ? TOutputType::otFBO : TOutputType::otBitmap;
    return;
  }
  // The output type is already otNone, so a rejected output leaves the renderer without any output
  // rather than with the previous one.
  FOutputObject = nullptr;
  throw EPlotError("TOpenGLRenderer does not allow drawing on a " + value->ClassName());
}

// Empties the primitive renderers but keeps them in their lists. The colour table and the pick
// cache go too, and the zeroed selection size makes the next pick set up its buffer again.
void TOpenGLRenderer::ReleaseContextObjects() {
  if (FOutputType == TOutputType::otNone || !MakeCurrent()) return;
  for (auto& renderer : FPlotRecRendererList) {
    renderer->Clear();
    renderer->ClearSelection();
  }
  for (auto& [item, list] : FVisualizationItemRenderers)
    for (auto& renderer : list) {
      renderer->Clear();
      renderer->ClearSelection();
    }
  FColorPlotRecRefList.Clear();
  FPickCacheList.reset();
  FFBORenderingHelper->SelectionCleanup();
  FFBORenderingHelper->NormalCleanup();
  FSelectionWidth = FSelectionHeight = 0;
  DrainGLErrors();
  ReleaseContext();
}

// Once the flag is off, DoRender, DoPlotRecsAt and ClientToWorld return at once. A window's
// context is left alone here.
void TOpenGLRenderer::Disable() {
  FEnabled = false;
  if (FContext && FContext->MakeCurrent()) {
    DrainGLErrors();
    FContext->Release();
  }
}

// Symbols scale with the mesh: a size of 0.04 on a mesh with diagonal 10 gives 0.4, and without a
// plot world the factor is 0.
double TOpenGLRenderer::GetSymbolDrawFactor() const {
  return FRenderSettings->FSymbolSize * (FPlotWorld ? FPlotWorld->MeshDiag() : 0);
}

int TOpenGLRenderer::PrimitiveQuadricPrecision() const {
  if (FRenderSettings->FRenderQuality == TRenderQuality::rqBetter) return 20;
  const int count = std::max(PlotRecCount(), 1);
  // Fewer slices for more records: with a draw factor of 0.4, 8000 records get 40000 / 8000 = 5
  // slices, 1000 records would get 40 and are held to 8, and 20000 would get 2 and are raised to
  // 4. The minimum count of 1 avoids a division by zero.
  const long slices = std::lround(GetSymbolDrawFactor() * 100000 / count);
  return static_cast<int>(std::clamp<long>(slices, 4, 8));
}

TAAModes TOpenGLRenderer::FrameAAMode() const {
  return FOutputType == TOutputType::otFBO ? FRenderSettings->AAMode() : TAAModes::aaNone;
}

// Returns false when there is no output, but throws EPlotError when a context cannot be made or
// bound, so callers have two kinds of failure to handle. The EGL context is created at first need
// and kept for later calls.
bool TOpenGLRenderer::MakeCurrent() {
  if (FOutputType == TOutputType::otNone) return false;
  if (FOutputType == TOutputType::otWinControl) {
    if (!static_cast<TWindowOutput*>(FOutputObject)->MakeCurrent())
      throw EPlotError("OpenGL error: the window has no context; caller=Enable Rendering Context");
  } else if (!FContext) {
    std::string error;
    FContext = TEglContext::Create(error);
    if (!FContext) throw EPlotError("OpenGL error: " + error + "; caller=Enable Rendering Context");
  }
  if (FOutputType != TOutputType::otWinControl && !FContext->MakeCurrent())
    throw EPlotError("OpenGL error: no current context; caller=Enable Rendering Context");
  // glGetError also reports flags left by earlier calls in this context, so an old error can
  // surface here.
  CheckGLError("Enable Rendering Context");
  if (!FOpenGLRuntimeSettings) FOpenGLRuntimeSettings = std::make_unique<TOpenGLRuntimeSettings>();
  // The context may have been changed by others since the last use, so the cached switches are not
  // carried over.
  FOpenGLRuntimeSettings->Reset();
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glDisable(GL_DITHER);
  const TAAModes mode = FRenderSettings->AAMode();
  if ((mode == TAAModes::aa2q || mode == TAAModes::aa4q) && FSupport.NVMultiSample()) {
    glEnable(GL_MULTISAMPLE);
    glHint(0x8534 /* GL_MULTISAMPLE_FILTER_HINT_NV */, GL_NICEST);
  }
  return PrepareContext();
}

// The output type must still be the one MakeCurrent saw, since it selects the context to let go.
// Nesting is not counted here.
void TOpenGLRenderer::ReleaseContext() {
  if (FOutputType == TOutputType::otWinControl)
    static_cast<TWindowOutput*>(FOutputObject)->DoneCurrent();
  else if (FContext)
    FContext->Release();
}

void TOpenGLRenderer::ClearBuffers() {
  const bool picking = FRenderSettings->FRenderQuality == TRenderQuality::rqPicking;
  TColorValue background = 0xFFFFFF;
  if (FColorManager && FPlotOutputSettings)
    background = FColorManager->GetColor(FPlotOutputSettings->BackgroundColorIndex);
  else if (FColorManager)
    background = FColorManager->GetColor(0);
  GLubyte r = 0, g = 0, b = 0;
  // Picking keeps black, so a pixel that no record covers reads back as colour 0.
  if (!picking) ColorBytes(background, r, g, b);
  glMatrixMode(GL_MODELVIEW);
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
  // glClear obeys the depth mask; with writing switched off, the old depth values would survive.
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  if (picking) return;
  const int w = FPlotWorld->DrawingWidth(), h = FPlotWorld->DrawingHeight();
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // This projection puts (0,0) at the top left with y running down, so the background quad needs
  // no knowledge of the camera.
  glOrtho(0, 1, 1, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glShadeModel(GL_SMOOTH);
  // The background writes no depth and is not tested against it, so it can never hide a record
  // drawn later.
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  // Moves a channel halfway to white: 0 becomes 255 - 127 = 128, 200 becomes 228, and 255 stays.
  // The picture thus runs from the background colour at the top to its paler shade at the bottom.
  auto pale = [](GLubyte c) { return static_cast<GLubyte>(255 - static_cast<int>((255 - c) * 0.5)); };
  glBegin(GL_QUADS);
  // The colours sit on the centres of the top and bottom pixel rows, so
  // those rows get them exactly; counter-clockwise on the screen, so
  // culling of back faces keeps the quad.
  const double half = 0.5 / h;
  glColor3ub(r, g, b);
  glVertex2d(0, half);
  glColor3ub(pale(r), pale(g), pale(b));
  glVertex2d(0, 1 - half);
  glVertex2d(1, 1 - half);
  glColor3ub(r, g, b);
  glVertex2d(1, half);
  glEnd();
  // Fills the two half-row strips that the gradient leaves out. The first takes the colour still
  // current from the last vertex above.
  glBegin(GL_QUADS);
  glVertex2d(0, 0);
  glVertex2d(0, half);
  glVertex2d(1, half);
  glVertex2d(1, 0);
  glColor3ub(pale(r), pale(g), pale(b));
  glVertex2d(0, 1 - half);
  glVertex2d(0, 1);
  glVertex2d(1, 1);
  glVertex2d(1, 1 - half);
  glEnd();
  // The direct calls above went past the switch cache, so depth test and mask are brought back to
  // what the cache holds.
  if (FOpenGLRuntimeSettings->DepthTest()) glEnable(GL_DEPTH_TEST);
  glDepthMask(FOpenGLRuntimeSettings->DepthMask() ? GL_TRUE : GL_FALSE);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Expects the projection matrix to be selected and set to identity, because gluPerspective
// multiplies onto it. It leaves the model-view matrix selected with the camera in place.
void TOpenGLRenderer::SetupProjection() {
  const double aspect = static_cast<double>(FPlotWorld->DrawingWidth()) / FPlotWorld->DrawingHeight();
  double fovX, fovY, clipNear, clipFar;
  FPlotWorld->FOV(aspect, fovX, fovY);
  const TVrkPointRec look = FPlotWorld->LookAtPoint(aspect);
  FPlotWorld->GetClipPlanes(clipNear, clipFar);
  // The angle is in radians and zooming narrows it: 0.8 at a zoom factor of 2 becomes 0.4, about
  // 22.9 degrees.
  gluPerspective(fovY / FPlotWorld->ZoomInfo().Factor() * 180 / std::numbers::pi, aspect, clipNear, clipFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const TVrkPointRec eye = FPlotWorld->CamPosition(), up = FPlotWorld->VUV();
  gluLookAt(eye.X, eye.Y, eye.Z, look.X, look.Y, look.Z, up.X, up.Y, up.Z);
}

void TOpenGLRenderer::SetupLights() {
  if (FRenderSettings->FRenderQuality == TRenderQuality::rqPicking) {
    // Shading or lighting would alter the colours that identify records, so picking draws them
    // flat and unlit.
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    return;
  }
  glShadeModel(GL_SMOOTH);
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  const float d = static_cast<float>(FRenderSettings->FDiffuseFactor);
  // The factor has to lie between 0 and 1, as a negative base gives NaN. At 1 the light is purely
  // diffuse, at 0 purely ambient, and at 0.5 both parts are about 0.57.
  const float ambient = std::pow(1 - d, 0.8f), diffuse = std::pow(d, 0.8f);
  const GLfloat modelAmbient[] = {ambient, ambient, ambient, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
  const GLfloat diffuse0[] = {diffuse, diffuse, diffuse, 1}, black[] = {0, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse0);
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  // The fourth component stays 0, which makes this a directional light: the three values give a
  // direction, not a place.
  GLfloat p0[4] = {0, 0, 0, 0};
  FPlotWorld->GetLightPosition(0, p0[0], p0[1], p0[2]);
  glLightfv(GL_LIGHT0, GL_POSITION, p0);
  glEnable(GL_COLOR_MATERIAL);
  // From here on glColor sets the ambient and diffuse material, so records need no material calls
  // for their colours.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_LIGHT0);
  if (FRenderSettings->FRenderQuality == TRenderQuality::rqBetter) {
    const GLfloat white[] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, black);
    glLightfv(GL_LIGHT1, GL_AMBIENT, black);
    glLightfv(GL_LIGHT1, GL_SPECULAR, white);
    // Here the fourth component is 1, so the light has a position. It is a narrow spot that adds
    // highlights alone, as its diffuse and ambient parts are black.
    GLfloat p1[4] = {0, 0, 0, 1}, dir[3];
    FPlotWorld->GetLightPosition(1, p1[0], p1[1], p1[2]);
    FPlotWorld->GetLightPosition(2, dir[0], dir[1], dir[2]);
    glLightfv(GL_LIGHT1, GL_POSITION, p1);
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, dir);
    glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 20);
    glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 100);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, diffuse0);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 1);
    glEnable(GL_LIGHT1);
  }
}

// Unprojects three viewport corners at window depth 0.5: lower left, lower right and upper left.
// The differences give the world vectors that span the width and height of the view. SetupView
// starts the viewport at 0,0, so for 800 pixels the second corner is at x = 800. If a matrix
// cannot be inverted, the previous vectors stay.
void TOpenGLRenderer::UpdateScreenVectors() {
  GLdouble model[16], proj[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, vp);
  TVrkPointRec o, x, y;
  if (gluUnProject(vp[0], vp[1], 0.5, model, proj, vp, &o.X, &o.Y, &o.Z) != GL_TRUE) return;
  if (gluUnProject(vp[2] - vp[0], vp[1], 0.5, model, proj, vp, &x.X, &x.Y, &x.Z) != GL_TRUE) return;
  if (gluUnProject(vp[0], vp[3] - vp[1], 0.5, model, proj, vp, &y.X, &y.Y, &y.Z) != GL_TRUE) return;
  FPlotWorld->SetScreenVectors(o, x - o, y - o);
}

// The order matters: OpenGL transforms light positions by the model-view matrix current at the
// call, so the camera comes before the lights, and the screen vectors are computed from the
// finished matrices.
void TOpenGLRenderer::SetupView() {
  glViewport(0, 0, FPlotWorld->DrawingWidth(), FPlotWorld->DrawingHeight());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  SetupProjection();
  SetupLights();
  UpdateScreenVectors();
}

void TOpenGLRenderer::DoRender() {
  if (!FEnabled || FOutputType == TOutputType::otNone || !FPlotWorld) return;
  DrainGLErrors();
  MakeCurrent();
  // Releases the context on each way out, including an exception thrown while records are drawn.
  struct TRelease {
    TOpenGLRenderer* R;
    ~TRelease() { R->ReleaseContext(); }
  } release{this};
  if (FOutputType == TOutputType::otWinControl) {
    // A pick may have left the selection buffer bound, so the window's own buffer is bound again.
    TFBORenderingHelper::BindFrameBuffer(static_cast<TWindowOutput*>(FOutputObject)->FrameBuffer());
    ClearBuffers();
    SetupView();
    if (FProgressFuncs) FProgressFuncs->StartProgress(0, "Preparing for drawing ...");
    // ClearBuffers and SetupView call OpenGL directly, past the switch cache; the reset keeps
    // records from relying on stale entries.
    FOpenGLRuntimeSettings->Reset();
    TRenderer::DoRender();
    glFinish();
    if (FProgressFuncs) FProgressFuncs->EndProgress();
    CheckGLError("DoRender");
    return;
  }
  auto& bitmap = static_cast<TBitmapOutput&>(*FOutputObject);
  FFBORenderingHelper->DrawingWidth = FPlotWorld->DrawingWidth();
  FFBORenderingHelper->DrawingHeight = FPlotWorld->DrawingHeight();
  // Each frame gets fresh frame buffers of the current drawing size, so a
  // bound image can be drawn again and again.
  if (!FFBORenderingHelper->NormalSetup(FrameAAMode()) && !FFBORenderingHelper->NormalSetup(TAAModes::aaNone))
    throw EPlotError("OpenGL error: no frame buffer of " + std::to_string(FPlotWorld->DrawingWidth()) + " x " +
                     std::to_string(FPlotWorld->DrawingHeight()) + " pixels; caller=DoRender");
  const bool progress = FOutputType != TOutputType::otFBO && FProgressFuncs;
  ClearBuffers();
  SetupView();
  if (progress) FProgressFuncs->StartProgress(0, "Preparing for drawing ...");
  FOpenGLRuntimeSettings->Reset();
  TRenderer::DoRender();
  glFinish();
  // The pixels have to be copied before the cleanup gives up the frame buffer that holds them.
  FFBORenderingHelper->NormalCopytoBitmap(bitmap);
  FFBORenderingHelper->NormalCleanup();
  if (progress) FProgressFuncs->EndProgress();
  CheckGLError("DoRender");
}

// Appends the records around a client point to result, nearest pixel first. It draws the scene in
// picking colours, reads back a small square and looks the colours up. A point outside the
// drawing, the lowest quality or too many memory errors give no hits.
void TOpenGLRenderer::DoPlotRecsAt(int x, int y, int pickSize, std::vector<TPlotRec*>& result) {
  if (!HasContext() || !FPlotWorld || !FEnabled) return;
  const int w = FPlotWorld->DrawingWidth(), h = FPlotWorld->DrawingHeight();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  if (FRenderSettings->FRenderQuality == TRenderQuality::rqLower || gOutOfMemoryCount > 5) return;
  // Repeating the same point and size on an unchanged world is answered without drawing.
  if (!FPlotWorld->Changed() && FPickCacheList && x == FPickCacheX && y == FPickCacheY && pickSize == FPickCacheSize) {
    for (const TSortPlotRec& hit : *FPickCacheList) result.push_back(hit.PlotRec);
    return;
  }
  FPickCacheList = std::make_unique<std::vector<TSortPlotRec>>();
  FPickCacheX = x;
  FPickCacheY = y;
  FPickCacheSize = pickSize;
  const TRenderQuality saved = FRenderSettings->FRenderQuality;
  // ClearBuffers and SetupLights look at this setting to choose the unlit black-background pass.
  // The caller's quality comes back through the destructor, even after an exception.
  FRenderSettings->FRenderQuality = TRenderQuality::rqPicking;
  struct TRestore {
    TOpenGLRenderer* R;
    TRenderQuality Q;
    ~TRestore() {
      R->FRenderSettings->FRenderQuality = Q;
      R->ReleaseContext();
    }
  } restore{this, saved};
  MakeCurrent();
  // Picking always draws into its own single-sampled buffer so that
  // multisampling cannot blend picking colours; when that buffer cannot be
  // made, a plain drawing buffer serves.
  bool drawingBuffer = false;
  // The selection buffer outlives the pick and is made anew just when the drawing size changes or
  // none exists.
  if (FSelectionWidth != w || FSelectionHeight != h || !FFBORenderingHelper->SelectionFrameBuffer()) {
    FFBORenderingHelper->DrawingWidth = w;
    FFBORenderingHelper->DrawingHeight = h;
    if (FFBORenderingHelper->SelectionSetup()) {
      FSelectionWidth = w;
      FSelectionHeight = h;
    } else {
      FSelectionWidth = FSelectionHeight = 0;
    }
  }
  if (FFBORenderingHelper->SelectionFrameBuffer()) {
    FFBORenderingHelper->BindSelection();
  } else {
    if (FOutputType == TOutputType::otWinControl) {
      // The window's own buffer serves: picking draws into it before the
      // next frame replaces the picture.
      TFBORenderingHelper::BindFrameBuffer(static_cast<TWindowOutput*>(FOutputObject)->FrameBuffer());
    } else {
      FFBORenderingHelper->DrawingWidth = w;
      FFBORenderingHelper->DrawingHeight = h;
      if (!FFBORenderingHelper->NormalSetup(TAAModes::aaNone)) return;
      drawingBuffer = true;
    }
  }
  // The square is cut off at the drawing's edges: x = 5 with size 2 covers columns 3 to 7, while x
  // = 0 covers 0 to 2, three columns instead of five.
  const int x0 = x - pickSize < 1 ? 0 : x - pickSize, x1 = std::min(x + pickSize, w - 1);
  const int y0 = y - pickSize < 1 ? 0 : y - pickSize, y1 = std::min(y + pickSize, h - 1);
  const int cols = x1 - x0 + 1, rows = y1 - y0 + 1;
  // Only the pixels around the point are read back: the pass clears and
  // fills no others (a pass over the whole view per pointer move cost a
  // full frame's fill each time).
  struct TScissor {
    // The scissor also limits glClear. Client rows count from the top and OpenGL rows from the
    // bottom, hence the flipped start: with h = 100 and y1 = 7 the lowest row is 92.
    TScissor(int left, int bottom, int width, int height) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(left, bottom, width, height);
    }
    ~TScissor() { glDisable(GL_SCISSOR_TEST); }
  } scissor(x0, h - y1 - 1, cols, rows);
  FOpenGLRuntimeSettings->Reset();
  ClearBuffers();
  SetupView();
  if (FProgressFuncs) FProgressFuncs->StartProgress(0, "Preparing selection [1/2]...");
  TRenderer::DoRender();
  if (FProgressFuncs) {
    FProgressFuncs->StartProgress(2, "Preparing selection [2/2]...");
    FProgressFuncs->UpdateProgress(1);
    FProgressFuncs->EndProgress();
  }
  glFinish();
  std::vector<GLubyte> pixels(static_cast<std::size_t>(cols) * rows * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads exactly the scissored rectangle, four bytes per pixel. This precedes the cleanup, which
  // would take the drawing buffer away.
  glReadPixels(x0, h - y1 - 1, cols, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (drawingBuffer) FFBORenderingHelper->NormalCleanup();
  CheckGLError("PlotRecsAt");
  for (int i = x0; i <= x1; ++i)
    for (int j = y0; j <= y1; ++j) {
      // Image rows run from client row y1 up to client row y0.
      const GLubyte* p = &pixels[(static_cast<std::size_t>(y1 - j) * cols + (i - x0)) * 4];
      const TColorValue color = p[0] | (p[1] << 8) | (p[2] << 16);
      // This is the distance on the screen in pixel steps, not a depth in the scene: 0 at the
      // point itself, 2 at a diagonal neighbour.
      const auto depth = static_cast<std::uint32_t>(std::abs(i - x) + std::abs(j - y));
      if (FMPMRenderer && color >= static_cast<TColorValue>(kFirstMPMPickColor) &&
          color <= static_cast<TColorValue>(kLastMPMPickColor)) {
        if (const std::uint64_t id = FindMaterialPoint(color, x, y)) {
          // Material points have no record of their own, so one is made here and owned by the
          // cache entry. The bare pointer handed to the caller is therefore good only while that
          // cache list lives.
          auto point = std::make_shared<TPlotRecSymbol_MPMPoint>(id);
          double px = 0, py = 0, pz = 0;
          if (FMPMResults) FMPMResults->GetMaterialPointCoordinates(id, px, py, pz);
          point->Position().SetPoint(px, py, pz);
          FPickCacheList->push_back({point.get(), depth, point});
        }
      }
      // A record that covers several pixels of the square is entered once for each of them.
      if (TPlotRec* rec = FColorPlotRecRefList.FindByColor(color)) FPickCacheList->push_back({rec, depth, nullptr});
    }
  // Stable sorting keeps hits at equal distance in scan order, column by column.
  std::stable_sort(FPickCacheList->begin(), FPickCacheList->end(),
                   [](const TSortPlotRec& a, const TSortPlotRec& b) { return a.Depth < b.Depth; });
  for (const TSortPlotRec& hit : *FPickCacheList) result.push_back(hit.PlotRec);
}

// Both interfaces are held as plain pointers and have to outlive their use here. A second call
// keeps the existing wrapper and ignores the new factory.
void TOpenGLRenderer::SetupMPMVisualization(IMPMResults* results, IMPMPickIndex* pickIndex,
                                            TMPMRendererFactory factory) {
  FMPMResults = results;
  FMPMPickIndex = pickIndex;
  if (FMPMRenderer)
    FMPMRenderer->SetResults(results);
  else
    FMPMRenderer = std::make_unique<TMPMRendererWrapper>(results, std::move(factory));
}

void TOpenGLRenderer::SetMPMParameters(std::uint32_t resultIndex, int plotType, int tensorMode,
                                       const TColorMap& colorMap, double legendMin, double legendMax,
                                       double arrowScale) {
  // Settings made before SetupMPMVisualization are dropped, not remembered.
  if (!FMPMRenderer) return;
  FMPMRenderer->SetResultIdx(resultIndex);
  FMPMRenderer->SetPlotType(plotType);
  FMPMRenderer->SetTensorVisualizationMode(tensorMode);
  FMPMRenderer->SetLegendColorMap(colorMap, legendMin, legendMax);
  FMPMRenderer->SetArrowScale(arrowScale);
  // A symbol size of 0.04 corresponds to a point size of 1, and 0.02 to 0.5.
  FMPMRenderer->SetPointSize(FRenderSettings->FSymbolSize / 0.04);
}

void TOpenGLRenderer::SetVisibleClustersForMPMRenderer(const std::vector<TMPMClusterColor>& clusters) {
  if (FMPMRenderer) FMPMRenderer->SetVisibleClusters(clusters);
}

void TOpenGLRenderer::RenderMPM(bool forPicking) {
  if (!FMPMRenderer || !FMPMRenderer->CheckOpenGLVersion()) return;
  // Clears older errors so that the check after drawing blames the cluster drawing alone.
  DrainGLErrors();
  FMPMRenderer->Render(forPicking);
  CheckGLError("MPMRenderer: Render clusters");
}

// Returns 0 for no point. The caller has checked that FMPMRenderer exists and that the colour lies
// in the range for material points, so the subtraction cannot wrap. A pick index given at setup
// takes precedence over the renderer's own.
std::uint64_t TOpenGLRenderer::FindMaterialPoint(TColorValue color, int x, int y) {
  IMPMPickIndex* table = FMPMPickIndex ? FMPMPickIndex : FMPMRenderer->Renderer().PickIndex();
  if (!table) return 0;
  const auto index = static_cast<std::uint32_t>(color - static_cast<TColorValue>(kFirstMPMPickColor));
  std::uint64_t count = 0;
  if (table->GetPickCount(index, count) < 0 || count == 0) return 0;
  std::uint64_t best = 0;
  if (count == 1) {
    table->GetPickID(index, 0, best);
    return best;
  }
  // Several points under one colour: the one nearest to the camera among
  // those whose disc covers the pixel.
  const bool discs = FMPMRenderer->PlotType() == mpmrptNoResult || FMPMRenderer->PlotType() == mpmrptScalar;
  double bestDistance = HUGE_VAL;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t id = 0;
    if (table->GetPickID(index, i, id) < 0) continue;
    TVrkPointRec p;
    if (FMPMResults) FMPMResults->GetMaterialPointCoordinates(id, p.X, p.Y, p.Z);
    if (discs) {
      int cx, cy;
      WorldToClient(p, cx, cy);
      // With a point size of 10 pixels, centres up to 5 pixels from the pointer count. Other plot
      // types skip this test, and distance to the camera alone decides.
      if (std::hypot(cx - x, cy - y) > FMPMRenderer->PointSizeInPixels() / 2.0) continue;
    }
    const double d = TVrkPointRec::Distance(p, FPlotWorld->CamPosition());
    if (d < bestDistance) {
      bestDistance = d;
      best = id;
    }
  }
  return best;
}

void TOpenGLRenderer::Prepare(TVisChangeModesSet set) {
  // The base class may work on primitive renderers, whose OpenGL objects belong to this context.
  // Without a context the preparation still runs.
  const bool current = HasContext() && MakeCurrent();
  TRenderer::Prepare(set);
  const TVisChangeModesSet records = VisChange(vcmAllChanged) | VisChange(vcmCrossSectionChanged) |
                                     VisChange(vcmSelectionChanged) | VisChange(vcmInteractionChanged);
  // Both lists hold pointers to records, which these changes can make stale. Other changes leave
  // them, and cached hits, in place.
  if ((set & records) != 0 || AnyItemChanged()) {
    FColorPlotRecRefList.Clear();
    FPickCacheList.reset();
  }
  if (current) ReleaseContext();
}

std::unique_ptr<TPlotRecRendererFactoryAbs> TOpenGLRenderer::CreateRendererFactory() {
  // Primitive renderers take the switch cache when they are made.
  if (!FOpenGLRuntimeSettings && MakeCurrent()) ReleaseContext();
  if (FFactoryMaker) return FFactoryMaker(*this);
  // Without a factory maker, records are accepted but nothing of them is drawn.
  return std::make_unique<TNullFactory>();
}

void TOpenGLRenderer::ClearLayer(TPlotRecLayer layer) {
  // Renderers free their objects in the base call, so the context has to be current around it. The
  // three methods below follow the same pattern.
  const bool current = HasContext() && MakeCurrent();
  TRenderer::ClearLayer(layer);
  if (current) ReleaseContext();
}

void TOpenGLRenderer::ClearItem(TVisualizationItem* item) {
  const bool current = HasContext() && MakeCurrent();
  TRenderer::ClearItem(item);
  if (current) ReleaseContext();
}

void TOpenGLRenderer::ClearLayerSelection(TPlotRecLayer layer) {
  const bool current = HasContext() && MakeCurrent();
  TRenderer::ClearLayerSelection(layer);
  if (current) ReleaseContext();
}

void TOpenGLRenderer::ClearItemSelection(TVisualizationItem* item) {
  const bool current = HasContext() && MakeCurrent();
  TRenderer::ClearItemSelection(item);
  if (current) ReleaseContext();
}

// Returns the world point under a pixel at window depth 0.5, with no regard to what is drawn
// there. The value (0,0,1) stands for failure, and ViewRay tests for it.
TVrkPointRec TOpenGLRenderer::ClientToWorldNoHit(int x, int y) {
  TFloatingPointMask mask;
  if (!FPlotWorld || !MakeCurrent()) return {0, 0, 1};
  SetupView();
  GLdouble model[16], proj[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, vp);
  TVrkPointRec p;
  // Flips the client row for OpenGL: in a viewport 600 high, row 0 becomes 599.
  const bool ok = gluUnProject(x, vp[1] + vp[3] - y - 1, 0.5, model, proj, vp, &p.X, &p.Y, &p.Z) == GL_TRUE;
  ReleaseContext();
  return ok ? p : TVrkPointRec{0, 0, 1};
}

// The ray runs from the camera to the unprojected point and is not normalised, so callers must not
// read its length as a distance.
TVrkPointRec TOpenGLRenderer::ViewRay(int x, int y) {
  const TVrkPointRec p = ClientToWorldNoHit(x, y);
  if (p == TVrkPointRec{0, 0, 1}) return p;
  return p - FPlotWorld->CamPosition();
}

bool TOpenGLRenderer::ClientToWorldFromPlotRec(int x, int y, const TPlotRec& plotRec, TVrkPointRec& pointRec) {
  // The triangle's whole plane is used; whether the point lies inside the edges is not tested.
  if (const auto* tri = dynamic_cast<const TPlotRecTriangle*>(&plotRec))
    return IntersectPlane(FPlotWorld->CamPosition(), ViewRay(x, y), tri->P1(), tri->P2(), tri->P3(), pointRec);
  if (const auto* pipe = dynamic_cast<const TPlotRecPipe*>(&plotRec)) {
    // The point of the pipe's axis closest to the view ray.
    const TVrkPointRec p = pipe->StartPoint(), u = pipe->EndPoint() - pipe->StartPoint();
    const TVrkPointRec q = FPlotWorld->CamPosition(), v = ViewRay(x, y), r = p - q;
    // Solves for the closest points of two lines. For an axis from the origin along (1,0,0), a
    // camera at (0.5,0,5) and a ray (0,0,-1), a = c = 1, b = 0, d = -0.5 and e = 5, which gives
    // 0.5 along the axis. denom vanishes when the ray runs along the pipe or the pipe has no
    // length. The result is not limited to the pipe's ends.
    const double a = TVrkPointRec::Dot(u, u), b = TVrkPointRec::Dot(u, v), c = TVrkPointRec::Dot(v, v);
    const double d = TVrkPointRec::Dot(u, r), e = TVrkPointRec::Dot(v, r);
    const double denom = a * c - b * b;
    if (std::fabs(denom) < 1e-300) return false;
    pointRec = p + ((b * e - c * d) / denom) * u;
    return true;
  }
  if (const auto* symbol = dynamic_cast<const TPlotRecSymbol*>(&plotRec)) {
    pointRec = symbol->Position().AsRec();
    return true;
  }
  return false;
}

// Tries the records in the 3 x 3 pixels around the point, nearest first, and takes the first that
// yields a position. Failing that, the view ray is cut with the hit plane, and a ray parallel to
// it gives a default point.
TVrkPointRec TOpenGLRenderer::ClientToWorld(int x, int y) {
  if (!FEnabled || FOutputType == TOutputType::otNone || !FPlotWorld) return {};
  for (TPlotRec* rec : PlotRecsAt(x, y, 1)) {
    TVrkPointRec p;
    if (ClientToWorldFromPlotRec(x, y, *rec, p)) return p;
  }
  TVrkPointRec p;
  // The conditional yields a temporary, which the const reference keeps alive to the end of the
  // function.
  const THitPlane& plane = FPlotData ? FPlotData->HitPlane() : THitPlane();
  if (IntersectPlane(FPlotWorld->CamPosition(), ViewRay(x, y), plane.P1(), plane.P2(), plane.P3(), p)) return p;
  return {};
}

// The outputs start at 0,0 and stay so when there is no world, no output or no valid projection,
// which a caller cannot tell from a real corner hit.
void TOpenGLRenderer::WorldToClient(const TVrkPointRec& worldPoint, int& x, int& y) {
  x = y = 0;
  if (!FPlotWorld || !MakeCurrent()) return;
  SetupView();
  GLdouble model[16], proj[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, vp);
  GLdouble wx, wy, wz;
  if (gluProject(worldPoint.X, worldPoint.Y, worldPoint.Z, model, proj, vp, &wx, &wy, &wz) == GL_TRUE) {
    x = static_cast<int>(std::lround(wx));
    // OpenGL measures from the bottom: in a viewport 600 high, a window y of 450 becomes client
    // row 150.
    y = static_cast<int>(std::lround(vp[1] + vp[3] - wy));
  }
  ReleaseContext();
}

}  // namespace vrk::plot::opengl
