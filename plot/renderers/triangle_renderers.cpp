/*
 * Draws single triangles at five levels that differ in what they keep between passes. Levels 1 and
 * 2 walk the records one by one in DrawImmediate, level 2 recording the result in a list. Levels 3
 * to 5 first flatten the records into float and byte arrays in PrepareArrays and draw them with
 * one call in DrawArrays. Normal and picking data are held apart, so that a new selection need not
 * rebuild the drawing data. SameBatch decides which triangles may share a renderer, and the single
 * draw call depends on it.
 */
#include "plot/renderers/triangle_renderers.h"

#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecTriangleRenderer1)
VRK_RENDERER_CREATOR(TPlotRecTriangleRenderer2)
VRK_RENDERER_CREATOR(TPlotRecTriangleRenderer3)
VRK_RENDERER_CREATOR(TPlotRecTriangleRenderer4)
VRK_RENDERER_CREATOR(TPlotRecTriangleRenderer5)
VRK_RENDERER_CREATOR(TPlotRecSelectedTriangleRenderer1)

bool IsPlainTriangle(const TPlotRec& plotRec) {
  // A cast to a base class also succeeds for classes derived from it, so the two text records have
  // to be ruled out by name.
  return dynamic_cast<const TPlotRecTriangle*>(&plotRec) && !dynamic_cast<const TPlotRecTriText*>(&plotRec) &&
         !dynamic_cast<const TPlotRecQuadText*>(&plotRec);
}

namespace {

// The first triangle of a renderer's list decides the batch.
bool SameBatch(const std::vector<TPlotRec*>& list, const TPlotRec& plotRec, bool sameTransparency) {
  // An empty list has no first triangle to compare with, so nothing is accepted until one record
  // has been put in the list.
  if (list.empty() || !IsPlainTriangle(plotRec)) return false;
  const TPlotRec& first = *list.front();
  return first.GetSideKind() == plotRec.GetSideKind() && first.IsTwoSided() == plotRec.IsTwoSided() &&
         (!sameTransparency || first.GetIsTransparent() == plotRec.GetIsTransparent());
}

void PutFloats(float* out, const TVrkPointRec& p) {
  out[0] = static_cast<float>(p.X);
  out[1] = static_cast<float>(p.Y);
  out[2] = static_cast<float>(p.Z);
}

// Writes one colour for the three corners of a triangle, 12 bytes in all. The lowest byte of the
// colour value is red, so 0x0000FF becomes 255, 0, 0 and the alpha, three times over.
void PutColour(std::uint8_t* out, TColorValue color, std::uint8_t alpha) {
  for (int k = 0; k < 3; ++k) {
    out[4 * k] = static_cast<std::uint8_t>(color & 0xFF);
    out[4 * k + 1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    out[4 * k + 2] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    out[4 * k + 3] = alpha;
  }
}

}  // namespace

// ---- level 1 ----

bool TPlotRecTriangleRenderer1::MatchesFirst(const TPlotRec& plotRec, bool sameTransparency) const {
  return SameBatch(FPlotRecList, plotRec, sameTransparency);
}

bool TPlotRecTriangleRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const { return MatchesFirst(plotRec, true); }

const TPlotRecTriangle& TPlotRecTriangleRenderer1::Triangle(std::size_t index) const {
  return static_cast<const TPlotRecTriangle&>(*FPlotRecList[index]);
}

void TPlotRecTriangleRenderer1::DrawOne(const TPlotRecTriangle& triangle) {
  const bool twoSided = triangle.IsTwoSided();
  // Sidedness is switched on before the face and off again after it, so a one-sided triangle drawn
  // next does not inherit it.
  if (twoSided) SetTwoSidedFaces(*FOpenGLRuntimeSettings, true);
  ApplyRenderState(triangle);
  SetGLColour(triangle.Color(), triangle.GetIsTransparent());
  DrawTriangle(triangle.P1(), triangle.P2(), triangle.P3());
  if (twoSided) SetTwoSidedFaces(*FOpenGLRuntimeSettings, false);
}

void TPlotRecTriangleRenderer1::DrawImmediate(bool skipTextOnly) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecTriangle& triangle = Triangle(i);
    // A face that shows only its text has no filled area in the normal pass. The highlight
    // renderer passes false, so such a face can still be shown as selected.
    if (skipTextOnly && triangle.AreaFormat() == TAreaFormat::afTextOnly) continue;
    DrawOne(triangle);
  }
}

void TPlotRecTriangleRenderer1::RenderNormal() { DrawImmediate(true); }

void TPlotRecTriangleRenderer1::RenderSelect(bool firstTime) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    auto& triangle = static_cast<TPlotRecTriangle&>(*FPlotRecList[i]);
    if (!triangle.ElemSide()) continue;
    const bool twoSided = triangle.IsTwoSided();
    // Culling is off for this one face so that it can also be picked from behind.
    if (twoSided) FOpenGLRuntimeSettings->SetCull(false);
    SetPickingColourFor(firstTime, triangle, static_cast<int>(i));
    DrawTriangle(triangle.P1(), triangle.P2(), triangle.P3());
    if (twoSided) FOpenGLRuntimeSettings->SetCull(true);
  }
}

// ---- level 2 ----

TPlotRecTriangleRenderer2::~TPlotRecTriangleRenderer2() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecTriangleRenderer2::RenderNormal() {
  CompileOrCallList(FCallListNormal, [this] { TPlotRecTriangleRenderer1::RenderNormal(); });
}

void TPlotRecTriangleRenderer2::RenderSelect(bool firstTime) {
  // The picking colours are taken while the list is being compiled, so a replay uses the colours
  // of that pass whatever firstTime says. Only ClearSelection makes the next pass take new ones.
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecTriangleRenderer1::RenderSelect(firstTime); });
}

void TPlotRecTriangleRenderer2::Clear() { DeleteList(FCallListNormal); }

void TPlotRecTriangleRenderer2::ClearSelection() {
  TPlotRecTriangleRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 3 ----

bool TPlotRecTriangleRenderer3::AcceptPlotRec(const TPlotRec& plotRec) const {
  // Transparency may differ within a batch here, because each triangle carries its own alpha in
  // the colour array.
  return SameBatch(FPlotRecList, plotRec, false);
}

void TPlotRecTriangleRenderer3::PrepareArrays() {
  // FCount doubles as the "prepared" mark. While it is non-zero the arrays stand as they are, even
  // if the record list has grown since.
  if (FCount != 0) return;
  FCount = static_cast<int>(FPlotRecList.size());
  // Each triangle takes 3 corners of 3 floats and 3 colours of 4 bytes, so 2 triangles need 18
  // floats in each of the first two arrays and 24 bytes in the third.
  FVectors.resize(static_cast<std::size_t>(FCount) * 9);
  FNormals.resize(static_cast<std::size_t>(FCount) * 9);
  FColours.resize(static_cast<std::size_t>(FCount) * 12);
  for (int i = 0; i < FCount; ++i) {
    const auto& triangle = static_cast<const TPlotRecTriangle&>(*FPlotRecList[i]);
    float* v = &FVectors[static_cast<std::size_t>(i) * 9];
    float* n = &FNormals[static_cast<std::size_t>(i) * 9];
    PutFloats(v, triangle.P1());
    PutFloats(v + 3, triangle.P2());
    PutFloats(v + 6, triangle.P3());
    const TVrkPointRec normal = TriangleNormal(triangle.P1(), triangle.P2(), triangle.P3());
    // The same face normal goes to all three corners, which gives the triangle flat shading.
    for (int k = 0; k < 3; ++k) PutFloats(n + 3 * k, normal);
    PutColour(&FColours[static_cast<std::size_t>(i) * 12], triangle.Color(),
              triangle.GetIsTransparent() ? opengl::kTransparentAlpha : 255);
  }
}

void TPlotRecTriangleRenderer3::DrawArrays(const std::uint8_t* colours, GLuint vertexBuffer, GLuint normalBuffer,
                                           GLuint colourBuffer) {
  if (FCount == 0) return;
  // One draw call has one render state, so the first record speaks for the batch. Its sidedness
  // holds for the others because AcceptPlotRec compares it.
  const TPlotRec& first = *FPlotRecList.front();
  const bool twoSided = first.IsTwoSided();
  if (twoSided) SetTwoSidedFaces(*FOpenGLRuntimeSettings, true);
  ApplyRenderState(first);
  {
    // The block destroys the TClientArrays object before the sidedness is switched back.
    TClientArrays arrays;
    arrays.Vertices(FVectors.data(), vertexBuffer);
    arrays.Normals(FNormals.data(), normalBuffer);
    arrays.Colours(colours, colourBuffer);
    glDrawArrays(GL_TRIANGLES, 0, 3 * FCount);
  }
  if (twoSided) SetTwoSidedFaces(*FOpenGLRuntimeSettings, false);
}

void TPlotRecTriangleRenderer3::RenderNormal() {
  PrepareArrays();
  DrawArraysNormal();
}

void TPlotRecTriangleRenderer3::PrepareSelectColours() {
  // Must come first, since FCount sizes the colour array and bounds the loop below.
  PrepareArrays();
  if (!FSelectColours.empty()) return;
  FSelectColours.resize(static_cast<std::size_t>(FCount) * 12);
  for (int i = 0; i < FCount; ++i) {
    // The colour is stored as bytes for later passes, so it is requested as for a first pass
    // whenever the array is missing. Alpha 255 keeps it opaque.
    const TColorValue color = SetPickingColour(true, *FPlotRecList[i], i);
    PutColour(&FSelectColours[static_cast<std::size_t>(i) * 12], color, 255);
  }
}

void TPlotRecTriangleRenderer3::RenderSelect(bool) {
  PrepareSelectColours();
  DrawArrays(FSelectColours.data(), 0, 0, 0);
}

void TPlotRecTriangleRenderer3::Clear() {
  FCount = 0;
  FVectors.clear();
  FNormals.clear();
  FColours.clear();
  // The picking colours go as well, because they were sized for the old FCount. A larger count
  // after the next preparation would make glDrawArrays read past their end.
  FSelectColours.clear();
}

void TPlotRecTriangleRenderer3::ClearSelection() {
  TPlotRecOpenGlRenderer::ClearSelection();
  FSelectColours.clear();
}

// ---- level 4 ----

TPlotRecTriangleRenderer4::~TPlotRecTriangleRenderer4() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecTriangleRenderer4::RenderNormal() {
  // OpenGL copies client array data into a list when glDrawArrays is compiled, so a replay no
  // longer reads the vectors.
  CompileOrCallList(FCallListNormal, [this] { TPlotRecTriangleRenderer3::RenderNormal(); });
}

void TPlotRecTriangleRenderer4::RenderSelect(bool firstTime) {
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecTriangleRenderer3::RenderSelect(firstTime); });
}

void TPlotRecTriangleRenderer4::Clear() {
  TPlotRecTriangleRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecTriangleRenderer4::ClearSelection() {
  TPlotRecTriangleRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 5 ----

TPlotRecTriangleRenderer5::~TPlotRecTriangleRenderer5() {
  for (GLuint* buffer :
       {&FVBOVertex, &FVBONormal, &FVBOColors, &FVBOSelectVertex, &FVBOSelectNormal, &FVBOSelectColors})
    DeleteBuffer(*buffer);
}

void TPlotRecTriangleRenderer5::PrepareBuffers() {
  PrepareArrays();
  // The vertex buffer stands for all three: they are created together here and deleted together in
  // Clear. An empty batch creates none.
  if (FVBOVertex != 0 || FCount == 0) return;
  const std::size_t n = static_cast<std::size_t>(FCount);
  // Nine floats of 4 bytes make 36 bytes per triangle, so 10 triangles take 360 bytes for
  // vertices, 360 for normals and 120 for colours.
  FVBOVertex = UploadArrayBuffer(FVectors.data(), n * 36);
  FVBONormal = UploadArrayBuffer(FNormals.data(), n * 36);
  FVBOColors = UploadArrayBuffer(FColours.data(), n * 12);
}

void TPlotRecTriangleRenderer5::RenderNormal() {
  PrepareBuffers();
  // With a buffer bound, OpenGL reads an array pointer as a byte offset, so null means the start
  // of the colour buffer.
  DrawArrays(nullptr, FVBOVertex, FVBONormal, FVBOColors);
}

void TPlotRecTriangleRenderer5::PrepareSelectColours() {
  TPlotRecTriangleRenderer3::PrepareSelectColours();
  if (FVBOSelectVertex != 0 || FCount == 0) return;
  const std::size_t n = static_cast<std::size_t>(FCount);
  // The picking pass has its own copies of vertices and normals, so Clear can delete the drawing
  // buffers without touching those used for picking.
  FVBOSelectVertex = UploadArrayBuffer(FVectors.data(), n * 36);
  FVBOSelectNormal = UploadArrayBuffer(FNormals.data(), n * 36);
  FVBOSelectColors = UploadArrayBuffer(FSelectColours.data(), n * 12);
}

void TPlotRecTriangleRenderer5::RenderSelect(bool) {
  PrepareSelectColours();
  DrawArrays(nullptr, FVBOSelectVertex, FVBOSelectNormal, FVBOSelectColors);
}

void TPlotRecTriangleRenderer5::Clear() {
  TPlotRecTriangleRenderer3::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
  DeleteBuffer(FVBOColors);
}

void TPlotRecTriangleRenderer5::ClearSelection() {
  TPlotRecTriangleRenderer3::ClearSelection();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectColors);
}

// ---- selected ----

bool TPlotRecSelectedTriangleRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  // Only sidedness has to agree with the first record; side code and transparency may vary, as
  // every highlight is drawn on its own with its own state.
  return !FPlotRecList.empty() && dynamic_cast<const TPlotRecTriangleSelected*>(&plotRec) &&
         FPlotRecList.front()->IsTwoSided() == plotRec.IsTwoSided();
}

void TPlotRecSelectedTriangleRenderer1::RenderNormal() {
  FOpenGLRuntimeSettings->SetPolygonOffset(true);
  // A negative offset pulls the highlight towards the viewer, so it wins the depth test against
  // the face in the same plane. The value goes back to 1 afterwards, so whoever next enables the
  // offset does not find -1.
  FOpenGLRuntimeSettings->SetPolygonOffsetValue(-1);
  DrawImmediate(false);
  FOpenGLRuntimeSettings->SetPolygonOffsetValue(1);
  FOpenGLRuntimeSettings->SetPolygonOffset(false);
}

}  // namespace vrk::plot::renderers
