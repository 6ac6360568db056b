#include "plot/renderers/arrow_renderers.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "plot/renderers/tessellation.h"

namespace vrk::plot::renderers {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TArrowGeometry ArrowGeometry(const TPlotRecArrow& arrow, double sigma) {
  TArrowGeometry g;
  g.S = arrow.StartPoint();
  g.D = arrow.EndPoint() - arrow.StartPoint();
  if (arrow.UseSymbolSize()) g.D = 20 * sigma * g.D;
  g.T = g.S + g.D;
  g.L = g.D.GetVectorLength();
  g.Independent = arrow.FIndependentRadius;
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
    g.b = g.L < 1e-12 ? 0 : 1 - 2 * g.R / g.L;
  }
  g.H = g.S + g.b * g.D;
  return g;
}

// ---- 13D, 23D ----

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
    if (arrow.FLineActive) DrawCylinder(g.S, g.ImmediateShaftEnd(), g.r, 1);
    if (arrow.FArrowHeadActive) DrawCone(g.H, g.T, g.R, 0, 1);
    CheckGLError("DrawArrow");
  }
}

void TPlotRecArrowRenderer23D::RenderNormal() {
  FCallListNormal.Replay([this] { TPlotRecArrowRenderer13D::RenderNormal(); });
}

void TPlotRecArrowRenderer23D::Clear() {
  TPlotRecArrowRenderer13D::Clear();
  FCallListNormal.Release();
}

// ---- 33D ----

void TPlotRecArrowRenderer33D::AddCylinderToArrays(std::size_t first, const TVrkPointRec& start,
                                                   const TVrkPointRec& end, double radius) {
  const TVrkPointRec axis = end - start;
  if (axis.GetVectorLength() < 0.00001) return;
  const TVrkPointRec a = axis.Normalized();
  const int n = FCircleSize;
  const std::vector<TVrkPointRec> c = RingDirections(a, n);
  auto put = [&](std::size_t at, const TVrkPointRec& p, const TVrkPointRec& normal) {
    PutFloats(FVectors, at, p);
    PutFloats(FNormals, at, normal);
  };
  for (int j = 0; j < n; ++j) {
    const TVrkPointRec aj = start + radius * c[j], aj1 = start + radius * c[j + 1];
    const TVrkPointRec bj = end + radius * c[j], bj1 = end + radius * c[j + 1];
    const std::size_t at = first + 18 * static_cast<std::size_t>(j);
    put(at, aj, c[j]);
    put(at + 3, bj1, c[j + 1]);
    put(at + 6, aj1, c[j + 1]);
    put(at + 9, bj1, c[j + 1]);
    put(at + 12, aj, c[j]);
    put(at + 15, bj, c[j]);
    const std::size_t cap = first + 18 * static_cast<std::size_t>(n) + 9 * static_cast<std::size_t>(j);
    put(cap, aj, c[j]);
    put(cap + 3, aj1, c[j + 1]);
    put(cap + 6, start, -1 * a);
  }
}

void TPlotRecArrowRenderer33D::AddConeToArrays(std::size_t first, const TVrkPointRec& tip, const TVrkPointRec& base,
                                               double radius) {
  const TVrkPointRec axis = base - tip;
  if (axis.GetVectorLength() < 0.00001) return;
  const TVrkPointRec a = axis.Normalized();
  const int n = FCircleSize;
  const std::vector<TVrkPointRec> c = RingDirections(a, n);
  auto put = [&](std::size_t at, const TVrkPointRec& p, const TVrkPointRec& normal) {
    PutFloats(FVectors, at, p);
    PutFloats(FNormals, at, normal);
  };
  for (int j = 0; j < n; ++j) {
    const TVrkPointRec gj = base + radius * c[j], gj1 = base + radius * c[j + 1];
    const std::size_t side = first + 9 * static_cast<std::size_t>(j);
    put(side, tip, (c[j] + c[j + 1]).Normalized());
    put(side + 3, gj, c[j]);
    put(side + 6, gj1, c[j + 1]);
    const std::size_t bottom = first + 9 * static_cast<std::size_t>(n) + 9 * static_cast<std::size_t>(j);
    put(bottom, gj, a);
    put(bottom + 3, base, a);
    put(bottom + 6, gj1, a);
  }
}

void TPlotRecArrowRenderer33D::PrepareArrays() {
  if (FCount != 0) return;
  FCircleSize = FPrimitiveQuadricPrecision;
  const int arrows = static_cast<int>(FPlotRecList.size());
  const std::int32_t perArrow = CheckedSize(45, FCircleSize, "arrow arrays");
  const std::int32_t values = CheckedSize(perArrow, arrows, "arrow arrays");
  FVectors.assign(static_cast<std::size_t>(values), 0.0f);
  FNormals.assign(static_cast<std::size_t>(values), 0.0f);
  for (int k = 0; k < arrows; ++k) {
    const TPlotRecArrow& arrow = Arrow(k);
    const TArrowGeometry g = ArrowGeometry(arrow, FSymbolDrawFactor);
    if (g.Skipped()) continue;
    const std::size_t first = static_cast<std::size_t>(perArrow) * k;
    AddCylinderToArrays(first, g.S, g.ArrayShaftEnd(), arrow.FLineActive ? g.r : 0);
    AddConeToArrays(first + 27 * static_cast<std::size_t>(FCircleSize), g.T, g.H, arrow.FArrowHeadActive ? g.R : 0);
  }
  FCount = arrows;
}

void TPlotRecArrowRenderer33D::DrawFromPointers(const void* vertices, const void* normals) {
  ApplyRenderState(*FPlotRecList.front());
  SetGLColour(FPlotRecList.front()->Color(), FPlotRecList.front()->GetIsTransparent());
  TClientStates states{GL_VERTEX_ARRAY, GL_NORMAL_ARRAY};
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glNormalPointer(GL_FLOAT, 0, normals);
  glDrawArrays(GL_TRIANGLES, 0, VertexCount());
}

void TPlotRecArrowRenderer33D::RenderNormal() {
  if (FPlotRecList.empty()) return;
  PrepareArrays();
  DrawFromPointers(FVectors.data(), FNormals.data());
}

void TPlotRecArrowRenderer33D::Clear() {
  TPlotRecArrowRenderer13D::Clear();
  FCount = 0;
  FVectors.clear();
  FNormals.clear();
}

// ---- 43D, 53D ----

void TPlotRecArrowRenderer43D::RenderNormal() {
  FCallListNormal.Replay([this] { TPlotRecArrowRenderer33D::RenderNormal(); });
}

void TPlotRecArrowRenderer43D::Clear() {
  TPlotRecArrowRenderer33D::Clear();
  FCallListNormal.Release();
}

void TPlotRecArrowRenderer53D::PrepareArrays() {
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
  ApplyRenderState(*FPlotRecList.front());
  SetGLColour(FPlotRecList.front()->Color(), FPlotRecList.front()->GetIsTransparent());
  TClientStates states{GL_VERTEX_ARRAY, GL_NORMAL_ARRAY};
  FVBOVertex.Bind(GL_ARRAY_BUFFER);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  FVBONormal.Bind(GL_ARRAY_BUFFER);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  glDrawArrays(GL_TRIANGLES, 0, VertexCount());
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPlotRecArrowRenderer53D::Clear() {
  TPlotRecArrowRenderer33D::Clear();
  FVBOVertex.Release();
  FVBONormal.Release();
}

// ---- 2D ----

double TPlotRecArrowRenderer12D::LineWidthFor(const TPlotRecArrow& arrow) const {
  const double length = (arrow.EndPoint() - arrow.StartPoint()).GetVectorLength();
  double w = FScreenFactor * 0.5 * length / FPixelSize;
  if (arrow.UseSymbolSize()) w *= FSymbolDrawFactor;
  w = std::max(w, 1.0);
  const int resolution = FOpenGLRenderSettings ? FOpenGLRenderSettings->FFontResolution : 96;
  return std::min(w, std::nearbyint(resolution * 4.0 / 96));
}

void TPlotRecArrowRenderer12D::DrawArrow(const TPlotRecArrow& arrow) const {
  const TVrkPointRec s = arrow.StartPoint(), e = arrow.EndPoint();
  const TVrkPointRec dv = e - s;
  const double h = 0.2 * dv.GetVectorLength();
  const TVrkPointRec d = dv.Normalized();
  glLineWidth(static_cast<GLfloat>(LineWidthFor(arrow)));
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
    SetPickingColourFor(firstTime, *FPlotRecList[i], static_cast<int>(i));
    DrawArrow(static_cast<const TPlotRecArrow&>(*FPlotRecList[i]));
  }
}

void TPlotRecArrowRenderer22D::RenderNormal() {
  FCallListNormal.Replay([this] { TPlotRecArrowRenderer12D::RenderNormal(); });
}

void TPlotRecArrowRenderer22D::RenderSelect(bool firstTime) {
  FCallListSelect.Replay([this, firstTime] { TPlotRecArrowRenderer12D::RenderSelect(firstTime); });
}

void TPlotRecArrowRenderer22D::Clear() {
  TPlotRecArrowRenderer12D::Clear();
  FCallListNormal.Release();
}

void TPlotRecArrowRenderer22D::ClearSelection() {
  TPlotRecArrowRenderer12D::ClearSelection();
  FCallListSelect.Release();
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
    glLineWidth(static_cast<GLfloat>(std::nearbyint(arrow.LineWidth() * resolution / 96)));
    const double px = arrow.Position().X(), py = arrow.Position().Y();
    auto point = [&](int k, double& x, double& y) {
      const double a = k * 1.5 * kPi / 21;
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
    point(21, x0, y0);
    glVertex3d(x0 - sigma, y0 - 0.5 * sigma, 0);
    glVertex3d(x0, y0 + 0.5 * sigma, 0);
    glVertex3d(x0, y0 + 0.5 * sigma, 0);
    glVertex3d(x0 + sigma, y0 - 0.5 * sigma, 0);
    glEnd();
  }
  glEnable(GL_LIGHTING);
}

void TPlotRecRotationArrowRenderer2::RenderNormal() {
  FCallListNormal.Replay([this] { TPlotRecRotationArrowRenderer1::RenderNormal(); });
}

void TPlotRecRotationArrowRenderer2::Clear() {
  TPlotRecRotationArrowRenderer1::Clear();
  FCallListNormal.Release();
}

}  // namespace vrk::plot::renderers
