/*
 * Draws three coloured arrows with letters in a small square viewport, using its own projection
 * and an eye at a fixed distance that takes only direction and up vector from the main camera. The
 * pass saves both matrices, replaces them and the viewport, and restores all three at the end, so
 * nothing may return between the pushes and the pops.
 */
#include "plot/renderers/model_axes_renderer.h"

#include <GL/glu.h>

#include <cmath>

#include "plot/renderers/hint_label.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecModelAxis3DRenderer1)

namespace {

constexpr int kAxesColorSlots[3] = {125, 126, 127};
constexpr const char* kAxesFontName = "Tahoma";

}  // namespace

// 96 dpi gives 150 and 144 dpi gives 225; 100 dpi gives 156.25, rounded to 156.
int ModelAxesSquareSize(int fontResolution) { return static_cast<int>(std::nearbyint(fontResolution * 150.0 / 96.0)); }

void TPlotRecModelAxis3DRenderer1::RenderNormal() {
  const TPlotWorld* camera = FRenderer.PlotWorld();
  if (!camera) return;
  const int width = camera->DrawingWidth(), height = camera->DrawingHeight();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  const int s = ModelAxesSquareSize(FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontResolution : 96);
  // Viewports start at the lower left, so with a width of 800 and s = 150 the square begins at x =
  // 650.
  glViewport(width - s, 0, s, s);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The eye is 50 from the origin, so the planes at 30 and 70 leave 20 on either side, enough for
  // letters 12 out.
  gluPerspective(35, 1, 30, 70);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const TVrkPointRec d = camera->CamPosition() - camera->LookAtPoint(height > 0 ? double(width) / height : 1);
  const double length = std::sqrt(TVrkPointRec::Dot(d, d));
  // Rescaling to length 50 removes the zoom: (0, 0, 200) becomes (0, 0, 50). A zero vector cannot
  // be scaled, so it falls back to the z axis.
  const TVrkPointRec eye = length > 0 ? (50 / length) * d : TVrkPointRec{0, 0, 50};
  const TVrkPointRec up = camera->VUV();
  gluLookAt(eye.X, eye.Y, eye.Z, 0, 0, 0, up.X, up.Y, up.Z);
  FOpenGLRuntimeSettings->SetDepthTest(false);
  const TVrkPointRec ends[3] = {{10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
  for (int axis = 0; axis < 3; ++axis) {
    SetGLColour(FColorManager ? FColorManager->GetColor(kAxesColorSlots[axis]) : 0, false);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The shaft ends at 8 and the head starts at 7.5, so they overlap and leave no gap.
    DrawCylinder({0, 0, 0}, 0.8 * ends[axis], 0.175, 1);
    DrawCone(0.75 * ends[axis], ends[axis], 0.7, 0, 1);
  }
  glEnable(GL_BLEND);
  const TColorValue pen = FColorManager ? FColorManager->GetColor(kPenColorSlot) : 0;
  const char* letters[3] = {"Z", "Y", "X"};
  const TVrkPointRec at[3] = {{0, 0, 12}, {0, 12, 0}, {12, 0, 0}};
  for (int k = 0; k < 3; ++k)
    DrawHighResLabelText(at[k], letters[k], TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, kAxesFontName,
                         3.0, pen);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glViewport(0, 0, width, height);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

}  // namespace vrk::plot::renderers
