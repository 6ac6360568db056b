/*
 * Draws disks as short cylinders in 3D or as line circles in 2D, and spheres as they are. The
 * normal, picking and highlight passes of a disk share one shape method, DrawCoin or
 * DrawCircleOutline, and differ in the colour and state set before it. Level 2 wraps the level 1
 * passes in two display lists, one for normal drawing and one for picking, with separate
 * lifetimes.
 */
#include "plot/renderers/disk_renderers.h"

#include <cmath>
#include <numbers>

#include "plot/plot_rec_symbols.h"
#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecDiskRenderer1)
VRK_RENDERER_CREATOR(TPlotRecDiskRenderer2)
VRK_RENDERER_CREATOR(TPlotRecSelectedDiskRenderer1)
VRK_RENDERER_CREATOR(TPlotRecDiskRenderer12D)
VRK_RENDERER_CREATOR(TPlotRecSelectedDiskRenderer12D)
VRK_RENDERER_CREATOR(TPlotRecSphereRenderer1)

namespace {

// Polygon offset -1 around a highlight, so it wins against the surface at
// the same place.
template <class TDraw>
void WithHighlightOffset(opengl::TOpenGLRuntimeSettings& settings, TDraw draw) {
  // The previous settings are not saved: afterwards the offset is off and its value is 1, whatever
  // they were before.
  settings.SetPolygonOffset(true);
  settings.SetPolygonOffsetValue(-1);
  draw();
  settings.SetPolygonOffsetValue(1);
  settings.SetPolygonOffset(false);
}

}  // namespace

int DiskOutlineSegments(int m, bool asSymbol, double drawFactor) {
  // A symbol keeps its size on screen, so its base count is enough at every zoom.
  if (asSymbol) return m;
  // A world-sized circle needs more segments as the view zooms in; at
  // least its base count however far out, and never without bound.
  if (!(drawFactor > 0)) return kMaxOutlineSegments;
  // With m = 20, a factor of 0.1 gives 200 segments before the cap; a factor of 4 rounds to 0 and
  // the maximum with 1 keeps 20. The negated test above also catches NaN.
  const double perUnit = std::nearbyint(1 / drawFactor);
  const double segments = m * std::max(1.0, perUnit);
  // The cap is compared as a double, before the cast, because converting a value too large for int
  // is undefined.
  return segments >= kMaxOutlineSegments ? kMaxOutlineSegments : static_cast<int>(segments);
}

// ---- 3D coins ----

void TDiskCoinRenderer::DrawCoin(const TPlotRecDisk& disk) const {
  DrawCylinder(disk.StartPoint().AsRec(), disk.EndPoint().AsRec(), 0.5 * disk.Radius() * FSymbolDrawFactor, 1);
}

void TDiskCoinRenderer::DrawAllCoins() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecDisk& disk = Disk(i);
    ApplyRenderState(disk);
    SetGLColour(disk.Color(), disk.GetIsTransparent());
    DrawCoin(disk);
  }
}

void TPlotRecDiskRenderer1::RenderSelect(bool firstTime) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    SetPickingColourFor(firstTime, Disk(i), static_cast<int>(i));
    DrawCoin(Disk(i));
  }
}

TPlotRecDiskRenderer2::~TPlotRecDiskRenderer2() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecDiskRenderer2::RenderNormal() {
  CompileOrCallList(FCallListNormal, [this] { TPlotRecDiskRenderer1::RenderNormal(); });
}

void TPlotRecDiskRenderer2::RenderSelect(bool firstTime) {
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecDiskRenderer1::RenderSelect(firstTime); });
}

// The picking list stays; ClearSelection deletes it.
void TPlotRecDiskRenderer2::Clear() { DeleteList(FCallListNormal); }

void TPlotRecDiskRenderer2::ClearSelection() {
  TPlotRecDiskRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

void TPlotRecSelectedDiskRenderer1::RenderNormal() {
  WithHighlightOffset(*FOpenGLRuntimeSettings, [this] { DrawAllCoins(); });
}

// ---- 2D outlines ----

void TDiskOutlineRenderer::DrawCircleOutline(const TPlotRecDisk& disk, int m) const {
  const double a = disk.AsSymbol() ? disk.Radius() * FSymbolDrawFactor : disk.Radius();
  const int n = DiskOutlineSegments(m, disk.AsSymbol(), FSymbolDrawFactor);
  const TVrkPointRec& c = disk.CenterPoint();
  // Point 0 is at the top, and the circle lies in the plane of constant Z.
  auto point = [&](int i) {
    const double t = 2 * std::numbers::pi * i / n;
    return TVrkPointRec{c.X + a * std::sin(t), c.Y + a * std::cos(t), c.Z};
  };
  // The last segment ends at index 0 instead of n, so rounding cannot leave a gap.
  for (int i = 0; i < n; ++i) DrawLine(point(i), point(i + 1 == n ? 0 : i + 1));
}

void TDiskOutlineRenderer::DrawAllOutlines(int m) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecDisk& disk = Disk(i);
    ApplyRenderState(disk);
    SetGLColour(disk.Color(), disk.GetIsTransparent());
    DrawCircleOutline(disk, m);
  }
}

void TPlotRecDiskRenderer12D::RenderSelect(bool firstTime) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    SetPickingColourFor(firstTime, Disk(i), static_cast<int>(i));
    DrawCircleOutline(Disk(i), 20);
  }
}

void TPlotRecSelectedDiskRenderer12D::RenderNormal() {
  WithHighlightOffset(*FOpenGLRuntimeSettings, [this] { DrawAllOutlines(20); });
}

// ---- spheres ----

bool TPlotRecSphereRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  // Derived sphere classes are accepted too, and the static_cast in RenderNormal relies on every
  // held record being a TPlotRecSphere.
  return dynamic_cast<const TPlotRecSphere*>(&plotRec) != nullptr;
}

void TPlotRecSphereRenderer1::RenderNormal() {
  for (TPlotRec* rec : FPlotRecList) {
    const auto& sphere = static_cast<const TPlotRecSphere&>(*rec);
    const double radius = sphere.UseSymbolSize() ? sphere.Radius() * FSymbolDrawFactor : sphere.Radius();
    ApplyRenderState(sphere);
    SetGLColour(sphere.Color(), sphere.GetIsTransparent());
    DrawSphere(sphere.P(), radius);
  }
}

}  // namespace vrk::plot::renderers
