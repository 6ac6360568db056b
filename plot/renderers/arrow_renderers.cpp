/*
 * Draws arrow records with OpenGL, as solid cylinder-and-cone arrows in 3D and as flat lines and
 * triangles in 2D. The solid arrows take their measurements from ArrowGeometry, whether drawn one
 * by one or tessellated into arrays. The array renderer builds a batch once, with FCount marking
 * it as built, and the buffer renderer uploads those arrays behind a check of its own. Clear
 * resets both marks, so it has to run before changed records show up there.
 */
#include "plot/renderers/arrow_renderers.h"

#include <GL/glext.h>
#include <numbers>

#include <algorithm>
#include <cmath>

#include "plot/renderers/renderer_creators.h"
#include "plot/renderers/tessellation.h"

namespace vrk::plot::renderers {

namespace {}

// With symbol size in use the vector is first scaled by 20 sigma and L is measured afterwards, so
// radii derived from L scale with it. S stays fixed and only the tip moves.
TArrowGeometry ArrowGeometry(const TPlotRecArrow& arrow, double sigma) {
  TArrowGeometry g;
  g.S = arrow.StartPoint();
  g.D = arrow.EndPoint() - arrow.StartPoint();
  if (arrow.UseSymbolSize()) g.D = 20 * sigma * g.D;
  g.T = g.S + g.D;
  g.L = g.D.GetVectorLength();
  g.Independent = arrow.FIndependentRadius;
  // Dependent thickness follows the length: L = 10 gives r = 0.175 and R = 0.7, with the head on
  // the last quarter of D. With symbol size the line width counts too, and a width of 20 gives the
  // same r because 0.05 * 20 = 1.
  if (!g.Independent) {
    g.r = 0.0175 * g.L;
    g.R = 4 * g.r;
    if (arrow.UseSymbolSize()) {
      g.r = 0.0175 * g.L * 0.05 * arrow.LineWidth();
      g.R = 3 * g.r;
    }
    g.b = 0.75;
  } else {
    g.r = 0.1 * arrow.LineWidth() * (arrow.UseSymbolSize() ? sigma : 1);
    g.R = 2 * g.r;
    // The head is 2R long whatever the arrow's length: R = 0.2 and L = 2 put its base at b = 1 -
    // 0.4 / 2 = 0.8. The test keeps a zero length out of the division.
    g.b = g.L < 1e-12 ? 0 : 1 - 2 * g.R / g.L;
  }
  g.H = g.S + g.b * g.D;
  return g;
}

// ---- 13D ----

bool TPlotRecArrowRenderer13D::AcceptPlotRec(const TPlotRec& plotRec) const {
  return dynamic_cast<const TPlotRecArrow*>(&plotRec) && !FPlotRecList.empty() &&
         plotRec.Color() == FPlotRecList.front()->Color();
}

void TPlotRecArrowRenderer13D::RenderNormal() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecArrow& arrow = Arrow(i);
    ApplyRenderState(arrow);
    SetGLColour(arrow.Color(), arrow.GetIsTransparent());
    const TArrowGeometry g = ArrowGeometry(arrow, FSymbolDrawFactor);
    if (g.Skipped()) continue;
    // A dependent shaft runs to 0.85 of D while the head starts at 0.75, so the two solids overlap
    // and no gap shows at the joint.
    if (arrow.FLineActive) DrawCylinder(g.S, g.ImmediateShaftEnd(), g.r, 1);
    if (arrow.FArrowHeadActive) DrawCone(g.H, g.T, g.R, 0, 1);
    CheckGLError("DrawArrow");
  }
}

// ---- 33D ----

void TPlotRecArrowRenderer33D::AddCylinderToArrays(std::size_t first, const TVrkPointRec& start,
                                                   const TVrkPointRec& end, double radius) {
  const TVrkPointRec axis = end - start;
  // A shaft too short to have a direction writes nothing and leaves the zeros filled in by
  // PrepareArrays, which are triangles without area.
  if (axis.GetVectorLength() < 0.00001) return;
  const TVrkPointRec a = axis.Normalized();
  const std::vector<TVrkPointRec> ring = RingDirections(a, FCircleSize);
  PutTubeSide(FVectors, FNormals, first, start, end, radius, ring);
  // The side takes two triangles per segment, 2 * 3 * 3 = 18 floats, so the cap begins 18 N floats
  // after "first", which counts floats and not vertices.
  PutRingCap(FVectors, FNormals, first + 18 * static_cast<std::size_t>(FCircleSize), start, start, -1 * a, radius, ring,
             false);
}

void TPlotRecArrowRenderer33D::AddConeToArrays(std::size_t first, const TVrkPointRec& tip, const TVrkPointRec& base,
                                               double radius) {
  const TVrkPointRec axis = base - tip;
  if (axis.GetVectorLength() < 0.00001) return;
  const TVrkPointRec a = axis.Normalized();
  const int n = FCircleSize;
  const std::vector<TVrkPointRec> c = RingDirections(a, n);
  // The last step reads c[N], so the ring must hold N + 1 directions, the extra one closing the
  // circle.
  for (int j = 0; j < n; ++j) {
    const TVrkPointRec gj = base + radius * c[j], gj1 = base + radius * c[j + 1];
    const std::size_t side = first + 9 * static_cast<std::size_t>(j);
    PutVertex(FVectors, FNormals, side, tip, (c[j] + c[j + 1]).Normalized());
    PutVertex(FVectors, FNormals, side + 3, gj, c[j]);
    PutVertex(FVectors, FNormals, side + 6, gj1, c[j + 1]);
    const std::size_t bottom = first + 9 * static_cast<std::size_t>(n) + 9 * static_cast<std::size_t>(j);
    PutVertex(FVectors, FNormals, bottom, gj, a);
    PutVertex(FVectors, FNormals, bottom + 3, base, a);
    PutVertex(FVectors, FNormals, bottom + 6, gj1, a);
  }
}

void TPlotRecArrowRenderer33D::PrepareArrays() {
  if (FCount != 0) return;
  FCircleSize = FPrimitiveQuadricPrecision;
  const int arrows = static_cast<int>(FPlotRecList.size());
  // The 45 floats per segment are 27 for the shaft and 18 for the head. With N = 12 an arrow takes
  // 540 floats and its head starts at float 324.
  const std::int32_t perArrow = CheckedSize(45, FCircleSize, "arrow arrays");
  const std::int32_t values = CheckedSize(perArrow, arrows, "arrow arrays");
  FVectors.assign(static_cast<std::size_t>(values), 0.0f);
  FNormals.assign(static_cast<std::size_t>(values), 0.0f);
  for (int k = 0; k < arrows; ++k) {
    const TPlotRecArrow& arrow = Arrow(k);
    const TArrowGeometry g = ArrowGeometry(arrow, FSymbolDrawFactor);
    // A skipped arrow keeps its zero-filled slot, so the arrows after it still start at k *
    // perArrow.
    if (g.Skipped()) continue;
    const std::size_t first = static_cast<std::size_t>(perArrow) * k;
    AddCylinderToArrays(first, g.S, g.ArrayShaftEnd(), arrow.FLineActive ? g.r : 0);
    AddConeToArrays(first + 27 * static_cast<std::size_t>(FCircleSize), g.T, g.H, arrow.FArrowHeadActive ? g.R : 0);
  }
  FCount = arrows;
}

void TPlotRecArrowRenderer33D::DrawBatch(const TBufferObject* vertexBuffer, const TBufferObject* normalBuffer) {
  ApplyRenderState(*FPlotRecList.front());
  SetGLColour(FPlotRecList.front()->Color(), FPlotRecList.front()->GetIsTransparent());
  DrawLitTriangles(VertexCount(), FVectors.data(), FNormals.data(), vertexBuffer, normalBuffer);
}

void TPlotRecArrowRenderer33D::RenderNormal() {
  if (FPlotRecList.empty()) return;
  PrepareArrays();
  DrawBatch(nullptr, nullptr);
}

void TPlotRecArrowRenderer33D::Clear() {
  TPlotRecArrowRenderer13D::Clear();
  FCount = 0;
  FVectors.clear();
  FNormals.clear();
}

// ---- 53D ----

void TPlotRecArrowRenderer53D::PrepareArrays() {
  // The upload below reads the arrays this call builds, so it has to come first.
  TPlotRecArrowRenderer33D::PrepareArrays();
  if (FVBOVertex.Name() != 0) return;
  const std::size_t bytes = FVectors.size() * sizeof(float);
  FVBOVertex.Upload(GL_ARRAY_BUFFER, FVectors.data(), bytes);
  FVBONormal.Upload(GL_ARRAY_BUFFER, FNormals.data(), bytes);
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPlotRecArrowRenderer53D::RenderNormal() {
  if (FPlotRecList.empty()) return;
  PrepareArrays();
  DrawBatch(&FVBOVertex, &FVBONormal);
}

void TPlotRecArrowRenderer53D::Clear() {
  TPlotRecArrowRenderer33D::Clear();
  // PrepareArrays uploads only while FVBOVertex has no name, so a buffer kept here would go on
  // showing the old arrows.
  FVBOVertex.Release();
  FVBONormal.Release();
}

// ---- 2D ----

double TPlotRecArrowRenderer12D::LineWidthFor(const TPlotRecArrow& arrow) const {
  const double length = (arrow.EndPoint() - arrow.StartPoint()).GetVectorLength();
  double w = FScreenFactor * 0.5 * length / FPixelSize;
  if (arrow.UseSymbolSize()) w *= FSymbolDrawFactor;
  w = std::max(w, 1.0);
  // Without settings 96 per inch is assumed. The upper limit comes to 4 at 96, to 12 at 300 (12.5
  // rounds to even) and to 1 at 10.
  const int resolution = FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontResolution : 96;
  // 4 pixels at 96 per inch; at a few pixels per inch (small exported
  // pictures) still a pixel: OpenGL refuses a width of 0.
  return std::min(w, std::max(1.0, std::nearbyint(resolution * 4.0 / 96)));
}

void TPlotRecArrowRenderer12D::DrawArrow(const TPlotRecArrow& arrow) const {
  const TVrkPointRec s = arrow.StartPoint(), e = arrow.EndPoint();
  const TVrkPointRec dv = e - s;
  const double h = 0.2 * dv.GetVectorLength();
  const TVrkPointRec d = dv.Normalized();
  glLineWidth(static_cast<GLfloat>(LineWidthFor(arrow)));
  // The head is 0.2 long with its tip at 0.99, so its base lies at 0.79 and the shaft, ending at
  // 0.8, reaches just inside it.
  const TVrkPointRec f = s + 0.8 * dv, t = s + 0.99 * dv;
  if (arrow.FLineActive) DrawLine(s, f);
  if (arrow.FArrowHeadActive) {
    glBegin(GL_TRIANGLES);
    glVertex3d(t.X, t.Y, 0);
    glVertex3d(t.X - h * d.X - 0.4 * h * d.Y, t.Y - h * d.Y + 0.4 * h * d.X, 0);
    glVertex3d(t.X - h * d.X + 0.4 * h * d.Y, t.Y - h * d.Y - 0.4 * h * d.X, 0);
    glEnd();
  }
  CheckGLError("DrawArrow");
}

void TPlotRecArrowRenderer12D::RenderNormal() {
  glDisable(GL_LIGHTING);
  for (TPlotRec* rec : FPlotRecList) {
    ApplyRenderState(*rec);
    SetGLColour(rec->Color(), rec->GetIsTransparent());
    FOpenGLRuntimeSettings->SetBlend(true);
    DrawArrow(static_cast<const TPlotRecArrow&>(*rec));
  }
  glEnable(GL_LIGHTING);
}

void TPlotRecArrowRenderer12D::RenderSelect(bool firstTime) {
  TPickingStateGuard guard;
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    if (!FPlotRecList[i]->ElemSide()) continue;
    // The list index goes into the picking colour, so records passed over do not shift the numbers
    // of later ones.
    SetPickingColourFor(firstTime, *FPlotRecList[i], static_cast<int>(i));
    DrawArrow(static_cast<const TPlotRecArrow&>(*FPlotRecList[i]));
  }
}

// ---- rotation arrows ----

bool TPlotRecRotationArrowRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  return dynamic_cast<const TPlotRecRotationArrow*>(&plotRec) != nullptr;
}

void TPlotRecRotationArrowRenderer1::RenderNormal() {
  glDisable(GL_LIGHTING);
  const int resolution = FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontResolution : 96;
  const double sigma = FSymbolDrawFactor;
  for (TPlotRec* rec : FPlotRecList) {
    const auto& arrow = static_cast<const TPlotRecRotationArrow&>(*rec);
    ApplyRenderState(arrow);
    SetGLColour(arrow.Color(), arrow.GetIsTransparent());
    FOpenGLRuntimeSettings->SetLineStipple(false);
    glLineWidth(static_cast<GLfloat>(std::max(1.0, std::nearbyint(arrow.LineWidth() * resolution / 96))));
    const double px = arrow.Position().X(), py = arrow.Position().Y();
    // Takes k = 0..21 over 270 degrees from the top of the circle, clockwise with y upwards. A
    // negative value mirrors x about the centre and so reverses the turn; zero is drawn like a
    // positive value.
    auto point = [&](int k, double& x, double& y) {
      const double a = k * 1.5 * std::numbers::pi / 21;
      x = px + 2 * sigma * std::sin(a);
      y = py + 2 * sigma * std::cos(a);
      if (arrow.Value() < 0) x = 2 * px - x;
    };
    glBegin(GL_LINES);
    double x0, y0, x1, y1;
    for (int k = 0; k <= 20; ++k) {
      point(k, x0, y0);
      point(k + 1, x1, y1);
      glVertex3d(x0, y0, 0);
      glVertex3d(x1, y1, 0);
    }
    // The arc ends level with the centre, at px - 2 sigma or, mirrored, at px + 2 sigma. It runs
    // upwards there in both cases, so one upward head serves both.
    point(21, x0, y0);
    glVertex3d(x0 - sigma, y0 - 0.5 * sigma, 0);
    glVertex3d(x0, y0 + 0.5 * sigma, 0);
    glVertex3d(x0, y0 + 0.5 * sigma, 0);
    glVertex3d(x0 + sigma, y0 - 0.5 * sigma, 0);
    glEnd();
  }
  glEnable(GL_LIGHTING);
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecArrowRenderer13D)
VRK_RENDERER_CREATOR(TPlotRecArrowRenderer23D)
VRK_RENDERER_CREATOR(TPlotRecArrowRenderer33D)
VRK_RENDERER_CREATOR(TPlotRecArrowRenderer43D)
VRK_RENDERER_CREATOR(TPlotRecArrowRenderer53D)
VRK_RENDERER_CREATOR(TPlotRecArrowRenderer12D)
VRK_RENDERER_CREATOR(TPlotRecArrowRenderer22D)
VRK_RENDERER_CREATOR(TPlotRecRotationArrowRenderer1)
VRK_RENDERER_CREATOR(TPlotRecRotationArrowRenderer2)

}  // namespace vrk::plot::renderers
