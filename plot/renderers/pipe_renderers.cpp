/*
 * Draws pipes as capped cylinders and draws them again in picking colours to find the one under
 * the cursor. The lower levels issue a cylinder per pipe, while levels 3 and 5 turn the whole list
 * into one triangle array, from client memory or buffer objects, and draw it in a single call.
 * That geometry is built on first use and kept until Clear; picking colours follow the same vertex
 * layout and depend on it. Two further renderers handle selected pipes, pulled forward in depth,
 * and soft-cluster pipes, drawn only where they form the outline seen from the camera.
 */
#include "plot/renderers/pipe_renderers.h"

#include <GL/glext.h>

#include <cmath>

#include "plot/renderers/renderer_creators.h"
#include "plot/renderers/tessellation.h"

namespace vrk::plot::renderers {

namespace {
// Right angle in radians, the limit between facing the camera and facing away in IsSilhouette.
constexpr double kHalfPi = 1.57079632679489661923;
}

// ---- level 1 ----

bool TPlotRecPipeRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  // The first record in the list sets the side kind for the batch, and an empty list accepts
  // nothing. Level 3 relies on this when it checks just the front record before a picking pass.
  return dynamic_cast<const TPlotRecPipe*>(&plotRec) && !FPlotRecList.empty() &&
         plotRec.GetSideKind() == FPlotRecList.front()->GetSideKind();
}

void TPlotRecPipeRenderer1::DrawGluPipe(const TPlotRecPipe& pipe, int endStyle) const {
  DrawCylinder(pipe.StartPoint(), pipe.EndPoint(), PipeRadius(pipe), endStyle);
}

void TPlotRecPipeRenderer1::RenderNormal() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecPipe& pipe = Pipe(i);
    ApplyRenderState(pipe);
    SetGLColour(pipe.Color(), pipe.GetIsTransparent());
    DrawGluPipe(pipe, ViewEndStyle());
  }
}

void TPlotRecPipeRenderer1::RenderSelect(bool firstTime) {
  TPickingStateGuard guard;
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    // Pipes without an element side cannot be picked. Skipping them leaves gaps but does not shift
    // the others, since i remains the position in the list.
    if (!FPlotRecList[i]->ElemSide()) continue;
    SetPickingColourFor(firstTime, *FPlotRecList[i], static_cast<int>(i));
    DrawGluPipe(Pipe(i), ViewEndStyle());
  }
}

// ---- level 2 ----

void TPlotRecPipeRenderer2::RenderQuick() {
  FCallListQuick.Replay([this] { TPlotRecPipeRenderer1::RenderQuick(); });
}

void TPlotRecPipeRenderer2::Clear() {
  TListedLevel::Clear();
  // The quick list belongs to this class and is released in addition to what the base clears;
  // otherwise the quick pass would replay old pipes.
  FCallListQuick.Release();
}

// ---- level 3 ----

bool TPlotRecPipeRenderer3::AcceptPlotRec(const TPlotRec& plotRec) const {
  // The batch is drawn with one colour, that of the front record, so a pipe of another colour has
  // to go to another renderer.
  return TPlotRecPipeRenderer1::AcceptPlotRec(plotRec) && plotRec.Color() == FPlotRecList.front()->Color();
}

void TPlotRecPipeRenderer3::TessellatePipe(std::size_t offset, const TVrkPointRec& start, const TVrkPointRec& end,
                                           double radius, int endStyle) {
  TVrkPointRec d = end - start;
  // A pipe this short has no usable direction to normalise. Its slots stay zero, which gives
  // triangles without area, and the pipes after it keep their offsets.
  if (d.GetVectorLength() < 1e-5) return;
  d.Normalize();
  const std::size_t n = static_cast<std::size_t>(FCircleSize);
  const std::vector<TVrkPointRec> ring = RingDirections(d, FCircleSize);
  PutTubeSide(FVectors, FNormals, offset, start, end, radius, ring);
  // End style 1 gives flat caps; any other style moves the cap's tip outward by a fifth of the
  // radius, making a shallow cone. For radius 5 the tip lies 1 beyond the end.
  const TVrkPointRec apexA = endStyle == 1 ? start : start - 0.2 * radius * d;
  const TVrkPointRec apexB = endStyle == 1 ? end : end + 0.2 * radius * d;
  // The side takes 18 floats per segment (two triangles) and each cap 9 (one triangle). With 8
  // segments the side fills 0 to 143, the start cap 144 to 215 and the end cap 216 to 287.
  PutRingCap(FVectors, FNormals, offset + 18 * n, start, apexA, -1 * d, radius, ring, false);
  PutRingCap(FVectors, FNormals, offset + 27 * n, end, apexB, d, radius, ring, true);
}

void TPlotRecPipeRenderer3::BuildPipeGeometry() {
  if (FCount != 0) return;
  // The precision is fixed here for the life of the arrays. Later steps use FCircleSize, so their
  // vertex counts still fit if the setting changes.
  FCircleSize = FPrimitiveQuadricPrecision;
  const int pipes = static_cast<int>(FPlotRecList.size());
  const std::int32_t perPipe = CheckedSize(36, FCircleSize, "pipe arrays");
  const std::int32_t values = CheckedSize(perPipe, pipes, "pipe arrays");
  FVectors.assign(static_cast<std::size_t>(values), 0.0f);
  FNormals.assign(static_cast<std::size_t>(values), 0.0f);
  for (int k = 0; k < pipes; ++k) {
    const TPlotRecPipe& pipe = Pipe(k);
    TessellatePipe(static_cast<std::size_t>(perPipe) * k, pipe.StartPoint(), pipe.EndPoint(), PipeRadius(pipe),
                   ViewEndStyle());
  }
  // Set last, because a nonzero count marks the geometry as complete. If an allocation throws
  // earlier, the next call starts again.
  FCount = pipes;
}

void TPlotRecPipeRenderer3::BuildSelectColors() {
  // Comes first because it sets FCircleSize and FCount, from which the colour array is sized.
  BuildPipeGeometry();
  if (!FSelectColors.empty()) return;
  const std::size_t vertices = 12 * static_cast<std::size_t>(FCircleSize);
  // 12 vertices per segment with 4 bytes each make 48 bytes. With 8 segments a pipe has 96
  // vertices and takes 384 bytes.
  FSelectColors.assign(static_cast<std::size_t>(CheckedSize(48LL * FCircleSize, FCount, "pipe picking colours")), 0);
  for (int k = 0; k < FCount; ++k) {
    SetPickingColourFor(true, *FPlotRecList[k], k);
    // Read directly after SetPickingColourFor, which moves the table on to this pipe. All the
    // pipe's vertices get this colour, so a hit on its side or caps gives the same pipe.
    const TColorValue color = FColorPlotRecRefList.CurrentColor();
    for (std::size_t v = 0; v < vertices; ++v) {
      std::uint8_t* p = &FSelectColors[(k * vertices + v) * 4];
      // The lowest byte goes to red: 0x332211 is stored as 0x11, 0x22, 0x33, followed by full
      // opacity.
      p[0] = color & 0xFF;
      p[1] = (color >> 8) & 0xFF;
      p[2] = (color >> 16) & 0xFF;
      p[3] = 255;
    }
  }
}

void TPlotRecPipeRenderer3::RenderNormal() {
  // The front record is used below for state and colour, so an empty list must leave here.
  if (FPlotRecList.empty()) return;
  BuildPipeGeometry();
  ApplyRenderState(*FPlotRecList.front());
  SetGLColour(FPlotRecList.front()->Color(), FPlotRecList.front()->GetIsTransparent());
  DrawLitTriangles(VertexCount(), FVectors.data(), FNormals.data());
}

void TPlotRecPipeRenderer3::RenderSelect(bool) {
  if (FPlotRecList.empty() || FPlotRecList.front()->GetSideKind() == model::esNone) return;
  TPickingStateGuard guard;
  BuildSelectColors();
  ApplyRenderState(*FPlotRecList.front());
  TClientStates states{GL_VERTEX_ARRAY, GL_COLOR_ARRAY};
  glVertexPointer(3, GL_FLOAT, 0, FVectors.data());
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, FSelectColors.data());
  glDrawArrays(GL_TRIANGLES, 0, VertexCount());
}

void TPlotRecPipeRenderer3::Clear() {
  TPlotRecPipeRenderer1::Clear();
  FCount = 0;
  FVectors.clear();
  FNormals.clear();
  // Picking colours go as well, since they are laid out for the vertices just dropped.
  FSelectColors.clear();
}

void TPlotRecPipeRenderer3::ClearSelection() {
  TPlotRecPipeRenderer1::ClearSelection();
  // The geometry stays, so a new selection only has to assign colours again.
  FSelectColors.clear();
}

// ---- level 5 ----

void TPlotRecPipeRenderer5::BuildPipeBuffers() {
  BuildPipeGeometry();
  // The vertex buffer's name stands for both buffers, which are uploaded and released together.
  if (FVBOVertex.Name() != 0) return;
  const std::size_t bytes = FVectors.size() * sizeof(float);
  FVBOVertex.Upload(GL_ARRAY_BUFFER, FVectors.data(), bytes);
  FVBONormal.Upload(GL_ARRAY_BUFFER, FNormals.data(), bytes);
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPlotRecPipeRenderer5::BuildSelectColors() {
  // Must be worked out before the base call, which fills FSelectColors and would make the test
  // false. An upload is needed when the colours are new or when the buffer is gone.
  const bool rebuilt = FSelectColors.empty() || FVBOSelectVertex.Name() == 0;
  TPlotRecPipeRenderer3::BuildSelectColors();
  if (!rebuilt) return;
  FVBOSelectVertex.Upload(GL_ARRAY_BUFFER, FVectors.data(), FVectors.size() * sizeof(float));
  FVBOSelectColors.Upload(GL_ARRAY_BUFFER, FSelectColors.data(), FSelectColors.size());
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPlotRecPipeRenderer5::RenderNormal() {
  if (FPlotRecList.empty()) return;
  BuildPipeBuffers();
  ApplyRenderState(*FPlotRecList.front());
  SetGLColour(FPlotRecList.front()->Color(), FPlotRecList.front()->GetIsTransparent());
  DrawLitTriangles(VertexCount(), nullptr, nullptr, &FVBOVertex, &FVBONormal);
}

void TPlotRecPipeRenderer5::RenderSelect(bool) {
  if (FPlotRecList.empty() || FPlotRecList.front()->GetSideKind() == model::esNone) return;
  TPickingStateGuard guard;
  BuildSelectColors();
  TClientStates states{GL_VERTEX_ARRAY, GL_COLOR_ARRAY};
  FVBOSelectVertex.Bind(GL_ARRAY_BUFFER);
  // The null pointers are offsets into the buffer bound just before. Each pointer call keeps that
  // binding, so the two buffers can be bound in turn.
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  FVBOSelectColors.Bind(GL_ARRAY_BUFFER);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
  glDrawArrays(GL_TRIANGLES, 0, VertexCount());
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPlotRecPipeRenderer5::Clear() {
  // This also empties FSelectColors, so the next picking pass uploads its buffers again from the
  // new geometry even though they are not released here.
  TPlotRecPipeRenderer3::Clear();
  FVBOVertex.Release();
  FVBONormal.Release();
}

void TPlotRecPipeRenderer5::ClearSelection() {
  TPlotRecPipeRenderer3::ClearSelection();
  FVBOSelectColors.Release();
  FVBOSelectVertex.Release();
}

// ---- selected and soft-cluster pipes ----

bool TPlotRecSelectedPipeRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  return dynamic_cast<const TPlotRecPipeSelected*>(&plotRec) != nullptr;
}

void TPlotRecSelectedPipeRenderer1::RenderNormal() {
  FOpenGLRuntimeSettings->SetPolygonOffset(true);
  // A negative offset brings the selected pipe slightly nearer in depth, so it wins over a normal
  // pipe at the same place. It is switched off after the loop to keep it from affecting other
  // renderers.
  FOpenGLRuntimeSettings->SetPolygonOffsetValue(-1);
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecPipe& pipe = Pipe(i);
    ApplyRenderState(pipe);
    SetGLColour(pipe.Color(), pipe.GetIsTransparent());
    DrawGluPipe(pipe, 2);
  }
  FOpenGLRuntimeSettings->SetPolygonOffset(false);
}

bool TPlotRecSoftClusterPipeRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  return dynamic_cast<const TPlotRecSoftClusterPipe*>(&plotRec) && !FPlotRecList.empty() &&
         plotRec.GetSideKind() == FPlotRecList.front()->GetSideKind();
}

bool TPlotRecSoftClusterPipeRenderer1::IsSilhouette(const TVrkPointRec& toCamera, const TVrkPointRec& n1,
                                                    const TVrkPointRec& n2) {
  const double a1 = TVrkPointRec::Angle(toCamera, n1), a2 = TVrkPointRec::Angle(toCamera, n2);
  // True unless both faces point towards the camera or both away. Angles of 60 and 120 degrees
  // give an outline edge, 60 and 80 do not. An angle of exactly 90 degrees fails both strict tests
  // and counts as an outline.
  return !((a1 < kHalfPi && a2 < kHalfPi) || (a1 > kHalfPi && a2 > kHalfPi));
}

void TPlotRecSoftClusterPipeRenderer1::RenderNormal() {
  const TPlotWorld* camera = FRenderer.PlotWorld();
  if (!camera) return;
  // One direction serves for all the pipes, taken from the look-at point to the camera. The
  // outline changes with the view, so the test is repeated on each call.
  const TVrkPointRec toCamera = (camera->CamPosition() - camera->LookAtPoint(1)).Normalized();
  for (TPlotRec* rec : FPlotRecList) {
    const auto& pipe = static_cast<const TPlotRecSoftClusterPipe&>(*rec);
    if (!IsSilhouette(toCamera, pipe.Normal1(), pipe.Normal2())) continue;
    ApplyRenderState(pipe);
    SetGLColour(pipe.Color(), pipe.GetIsTransparent());
    // The radius is a tenth of the line width times the draw factor: width 3 at factor 2 gives
    // 0.6.
    DrawCylinder(pipe.StartPoint(), pipe.EndPoint(), FSymbolDrawFactor * 0.1 * pipe.LineWidth(), 2);
  }
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecPipeRenderer1)
VRK_RENDERER_CREATOR(TPlotRecPipeRenderer2)
VRK_RENDERER_CREATOR(TPlotRecPipeRenderer3)
VRK_RENDERER_CREATOR(TPlotRecPipeRenderer4)
VRK_RENDERER_CREATOR(TPlotRecPipeRenderer5)
VRK_RENDERER_CREATOR(TPlotRecSelectedPipeRenderer1)
VRK_RENDERER_CREATOR(TPlotRecSoftClusterPipeRenderer1)

}  // namespace vrk::plot::renderers
