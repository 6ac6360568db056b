/*
 * Draws records that each hold many triangles with their own vertex, normal and colour arrays.
 * Levels 1 and 2 send the triangles one at a time, while levels 3 to 6 hand the record's arrays,
 * or buffers filled from them, to DrawRecord. TTrisState brackets each record's drawing and puts
 * the switches back at its end. For picking, the record is registered first and its triangles then
 * take sub-item colours, an order every level keeps. Phreatic surfaces are drawn but not picked,
 * and level 6 adds a shader for soil on top of level 5.
 */
#include "plot/renderers/tris_renderers.h"

#include "plot/renderers/cellular_texture.h"
#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecTrisRenderer1)
VRK_RENDERER_CREATOR(TPlotRecTrisRenderer2)
VRK_RENDERER_CREATOR(TPlotRecTrisRenderer3)
VRK_RENDERER_CREATOR(TPlotRecTrisRenderer4)
VRK_RENDERER_CREATOR(TPlotRecTrisRenderer5)
VRK_RENDERER_CREATOR(TPlotRecTrisRenderer6)

namespace {

constexpr const char* kTrisCaller = "DrawTriArea";

// The state switches every level puts around one record's drawing.
class TTrisState {
 public:
  // The object has to be created after ApplyRenderState, so that its switches are the last ones
  // set before drawing.
  TTrisState(opengl::TOpenGLRuntimeSettings& settings, const TPlotRecTris& tris, bool picking)
      : FSettings(settings),
        FTwoSided(tris.IsTwoSided()),
        FPhreatic(!picking && IsPhreaticLevel(tris)),
        FPicking(picking) {
    // With GL_LEQUAL a fragment at the same depth as one already drawn still passes, so a phreatic
    // surface lying in the plane of another face is not hidden by it.
    if (FPhreatic) glDepthFunc(GL_LEQUAL);
    if (!FTwoSided) return;
    if (FPicking)
      FSettings.SetCull(false);
    else
      SetTwoSidedFaces(FSettings, true);
  }
  // Runs on every way out of the drawing, an exception included. It sets fixed values, culling on
  // and GL_LESS, and does not bring back what was active before.
  ~TTrisState() {
    if (FTwoSided) {
      if (FPicking)
        FSettings.SetCull(true);
      else
        SetTwoSidedFaces(FSettings, false);
    }
    if (FPhreatic) glDepthFunc(GL_LESS);
  }
  // A copy would undo the switches a second time, possibly in the middle of another drawing.
  TTrisState(const TTrisState&) = delete;
  TTrisState& operator=(const TTrisState&) = delete;

 private:
  opengl::TOpenGLRuntimeSettings& FSettings;
  bool FTwoSided;
  bool FPhreatic;
  bool FPicking;
};

// Index 9 * i is the first of the nine normal components of triangle i, so triangle 2 uses values
// 18 to 20. The normal set here serves all three corners.
void FirstCornerNormal(const TPlotRecTris& tris, int i) {
  glNormal3f(tris.GetNormalValueAt(9 * i), tris.GetNormalValueAt(9 * i + 1), tris.GetNormalValueAt(9 * i + 2));
}

void OneNormal(const TPlotRecTris& tris) {
  const TVrkPointRec& n = tris.Normal();
  glNormal3d(n.X, n.Y, n.Z);
}

void TriangleVertices(const TPlotRecTris& tris, int i) {
  const float* v = tris.GetVectorPointer() + 9 * i;
  glBegin(GL_TRIANGLES);
  glVertex3fv(v);
  glVertex3fv(v + 3);
  glVertex3fv(v + 6);
  glEnd();
}

// The first record decides for the whole renderer: if it is empty or a phreatic surface, nothing
// in the list is drawn in the quick pass.
bool SkipQuick(const std::vector<TPlotRec*>& list) {
  if (list.empty()) return true;
  const auto& tris = static_cast<const TPlotRecTris&>(*list.front());
  return tris.Count() == 0 || IsPhreaticLevel(tris);
}

void ApplyPolygonOffset(opengl::TOpenGLRuntimeSettings& settings, const TPlotRec& plotRec) {
  const auto* tris = dynamic_cast<const TPlotRecTris*>(&plotRec);
  // Only switches the offset on. Both callers run the base ApplyRenderState first, so the record's
  // own offset has the last word.
  if (!tris || !tris->UsePolygonOffset()) return;
  settings.SetPolygonOffset(true);
  settings.SetPolygonOffsetValue(tris->PolygonOffsetValue());
}

void PutPickColour(std::uint8_t* out, TColorValue color) {
  for (int k = 0; k < 3; ++k) {
    out[4 * k] = static_cast<std::uint8_t>(color & 0xFF);
    out[4 * k + 1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    out[4 * k + 2] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    out[4 * k + 3] = 255;
  }
}

}  // namespace

// The side of the first triangle stands for the whole record. The count is checked first because
// an empty record has no triangle 0 to ask.
bool IsPhreaticLevel(const TPlotRecTris& tris) {
  if (tris.Count() == 0) return false;
  const T3DElemSide* side = tris.GetElementSide(0);
  return side && side->FSide == model::esPhreaticSurface;
}

// ---- level 1 ----

void TPlotRecTrisRenderer1::ApplyRenderState(const TPlotRec& plotRec) {
  TPlotRecOpenGlRenderer::ApplyRenderState(plotRec);
  ApplyPolygonOffset(*FOpenGLRuntimeSettings, plotRec);
}

void TPlotRecTrisRenderer1::DrawTriArea(TPlotRecTris& tris) {
  if (tris.Count() == 0) return;
  ApplyRenderState(tris);
  TTrisState state(*FOpenGLRuntimeSettings, tris, false);
  if (tris.OneNormal()) OneNormal(tris);
  const bool transparent = tris.GetIsTransparent();
  for (int i = 0; i < tris.Count(); ++i) {
    SetGLColour(static_cast<TColorValue>(tris.GetColorAt(i)), transparent);
    if (!tris.OneNormal()) FirstCornerNormal(tris, i);
    TriangleVertices(tris, i);
    // Checked after glEnd, because OpenGL does not allow glGetError between glBegin and glEnd.
    CheckGLError(kTrisCaller);
  }
}

void TPlotRecTrisRenderer1::DrawTriAreaSelect(bool firstTime, TPlotRecTris& tris, int pickKey) {
  if (tris.Count() == 0 || IsPhreaticLevel(tris)) return;
  TTrisState state(*FOpenGLRuntimeSettings, tris, true);
  if (tris.OneNormal()) OneNormal(tris);
  // Makes this record the current one before SetSubItem hands out colours for its triangles below.
  SetPickingColourFor(firstTime, tris, pickKey);
  for (int i = 0; i < tris.Count(); ++i) {
    if (!tris.GetElementSide(i)) continue;
    // The sub-item is the triangle's index in the record, not a running count of those drawn. If
    // triangle 1 of three has no element side, the sub-items used are 0 and 2.
    SetColour(FColorPlotRecRefList.SetSubItem(i));
    if (!tris.OneNormal()) FirstCornerNormal(tris, i);
    TriangleVertices(tris, i);
    CheckGLError(kTrisCaller);
  }
}

void TPlotRecTrisRenderer1::DrawAllImmediate() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) DrawTriArea(Tris(i));
}

void TPlotRecTrisRenderer1::DrawAllSelectImmediate(bool firstTime) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) DrawTriAreaSelect(firstTime, Tris(i), static_cast<int>(i));
}

void TPlotRecTrisRenderer1::RenderNormal() { DrawAllImmediate(); }
void TPlotRecTrisRenderer1::RenderExport() { DrawAllImmediate(); }
void TPlotRecTrisRenderer1::RenderSelect(bool firstTime) { DrawAllSelectImmediate(firstTime); }

void TPlotRecTrisRenderer1::RenderQuick() {
  // RenderNormal is virtual, so in level 2 the quick pass goes through the display list.
  if (!SkipQuick(FPlotRecList)) RenderNormal();
}

// ---- level 2 ----

TPlotRecTrisRenderer2::~TPlotRecTrisRenderer2() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecTrisRenderer2::RenderNormal() {
  CompileOrCallList(FCallListNormal, [this] { DrawAllImmediate(); });
}

void TPlotRecTrisRenderer2::RenderSelect(bool firstTime) {
  // SetPickingColourFor and SetSubItem run only while the list is compiled. Later passes replay
  // the recorded colours without calling them.
  CompileOrCallList(FCallListSelect, [this, firstTime] { DrawAllSelectImmediate(firstTime); });
}

void TPlotRecTrisRenderer2::Clear() { DeleteList(FCallListNormal); }

void TPlotRecTrisRenderer2::ClearSelection() {
  TPlotRecTrisRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 3 ----

void TPlotRecTrisRenderer3::ApplyRenderState(const TPlotRec& plotRec) {
  TPlotRecOpenGlRenderer::ApplyRenderState(plotRec);
  ApplyPolygonOffset(*FOpenGLRuntimeSettings, plotRec);
}

void TPlotRecTrisRenderer3::DrawRecord(TPlotRecTris& tris, bool picking, const std::uint8_t* colours,
                                       GLuint vertexBuffer, GLuint normalBuffer, GLuint colourBuffer) {
  // Picking leaves the record's render state and polygon offset out; only the sidedness is set, by
  // TTrisState.
  if (!picking) ApplyRenderState(tris);
  TTrisState state(*FOpenGLRuntimeSettings, tris, picking);
  {
    TClientArrays arrays;
    // A single normal is set as the current normal and no normal array is supplied, so it applies
    // to every vertex of the draw call.
    if (tris.OneNormal())
      OneNormal(tris);
    else
      arrays.Normals(tris.GetNormalPointer(), normalBuffer);
    arrays.Vertices(tris.GetVectorPointer(), vertexBuffer);
    arrays.Colours(colours, colourBuffer);
    glDrawArrays(GL_TRIANGLES, 0, 3 * tris.Count());
  }
  CheckGLError(kTrisCaller);
}

void TPlotRecTrisRenderer3::DrawRecordArrays(TPlotRecTris& tris) {
  if (tris.Count() == 0) return;
  DrawRecord(tris, false, tris.GetColourPointer(), 0, 0, 0);
}

void TPlotRecTrisRenderer3::RenderNormal() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) DrawRecordArrays(Tris(i));
}

void TPlotRecTrisRenderer3::RenderQuick() {
  if (!SkipQuick(FPlotRecList)) RenderNormal();
}

// Compares sizes, not just presence: 4 triangles need 48 bytes, so colours made for another
// triangle count are treated as missing.
bool TPlotRecTrisRenderer3::HasPickColours(std::size_t index, const TPlotRecTris& tris) const {
  return index < FColourBuffer.size() && FColourBuffer[index].size() == static_cast<std::size_t>(tris.Count()) * 12;
}

// The caller must have registered the record with SetPickingColourFor just before, since
// SetSubItem receives only the triangle index. Unlike level 1, triangles without an element side
// get a colour too, because the draw call covers the whole record.
void TPlotRecTrisRenderer3::BuildPickColours(std::size_t index, TPlotRecTris& tris) {
  // Resizing keeps the colours of records already handled in this pass and adds empty entries for
  // new ones, which the size test then finds missing.
  if (FColourBuffer.size() != FPlotRecList.size()) FColourBuffer.resize(FPlotRecList.size());
  if (HasPickColours(index, tris)) return;
  std::vector<std::uint8_t>& colours = FColourBuffer[index];
  colours.resize(static_cast<std::size_t>(tris.Count()) * 12);
  for (int i = 0; i < tris.Count(); ++i)
    PutPickColour(&colours[static_cast<std::size_t>(i) * 12], FColorPlotRecRefList.SetSubItem(i));
}

void TPlotRecTrisRenderer3::RenderSelect(bool firstTime) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    TPlotRecTris& tris = Tris(i);
    if (tris.Count() == 0 || IsPhreaticLevel(tris)) continue;
    // Colours released by ClearSelection are taken anew even in a later
    // picking pass; drawing without them would read an empty array.
    if (firstTime || !HasPickColours(i, tris)) {
      SetPickingColourFor(true, tris, static_cast<int>(i));
      BuildPickColours(i, tris);
    }
    DrawRecord(tris, true, FColourBuffer[i].data(), 0, 0, 0);
  }
}

void TPlotRecTrisRenderer3::Clear() { FColourBuffer.clear(); }

void TPlotRecTrisRenderer3::ClearSelection() {
  TPlotRecOpenGlRenderer::ClearSelection();
  FColourBuffer.clear();
}

// ---- level 4 ----

TPlotRecTrisRenderer4::~TPlotRecTrisRenderer4() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecTrisRenderer4::RenderNormal() {
  CompileOrCallList(FCallListNormal, [this] { TPlotRecTrisRenderer3::RenderNormal(); });
}

void TPlotRecTrisRenderer4::RenderSelect(bool firstTime) {
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecTrisRenderer3::RenderSelect(firstTime); });
}

// Only the drawing list goes. The picking list and its colours stay until ClearSelection.
void TPlotRecTrisRenderer4::Clear() { DeleteList(FCallListNormal); }

void TPlotRecTrisRenderer4::ClearSelection() {
  TPlotRecTrisRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 5 ----

TPlotRecTrisRenderer5::~TPlotRecTrisRenderer5() {
  DeleteDrawingBuffers();
  DeleteSelectBuffers();
}

void TPlotRecTrisRenderer5::DeleteDrawingBuffers() {
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
  DeleteBuffer(FVBOColors);
}

void TPlotRecTrisRenderer5::DeleteSelectBuffers() {
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectColors);
}

void TPlotRecTrisRenderer5::CreateBuffers(TPlotRecTris& tris) {
  // A non-zero vertex buffer means the set exists, so changed record data reaches the buffers only
  // after Clear.
  if (FVBOVertex != 0) return;
  const std::size_t n = static_cast<std::size_t>(tris.Count());
  FVBOVertex = UploadArrayBuffer(tris.GetVectorPointer(), n * 36);
  // A record with a single normal leaves this buffer at 0, which is harmless because DrawRecord
  // then sets the normal directly. The sizes are 36 bytes of floats and 12 bytes of colours per
  // triangle: 100 triangles take 3600 and 1200.
  if (!tris.OneNormal()) FVBONormal = UploadArrayBuffer(tris.GetNormalPointer(), n * 36);
  FVBOColors = UploadArrayBuffer(tris.GetColourPointer(), n * 12);
}

void TPlotRecTrisRenderer5::RenderNormal() {
  // One record per renderer: the buffers are that record's.
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    TPlotRecTris& tris = Tris(i);
    if (tris.Count() == 0) continue;
    CreateBuffers(tris);
    DrawRecord(tris, false, nullptr, FVBOVertex, FVBONormal, FVBOColors);
  }
}

void TPlotRecTrisRenderer5::BuildPickBuffers(std::size_t index, TPlotRecTris& tris) {
  if (FVBOSelectColors != 0) return;
  // The colours must exist in client memory before they can be uploaded, and they rely on the
  // registration done in RenderSelect.
  BuildPickColours(index, tris);
  const std::size_t n = static_cast<std::size_t>(tris.Count());
  FVBOSelectColors = UploadArrayBuffer(FColourBuffer[index].data(), n * 12);
  FVBOSelectVertex = UploadArrayBuffer(tris.GetVectorPointer(), n * 36);
  if (!tris.OneNormal()) FVBOSelectNormal = UploadArrayBuffer(tris.GetNormalPointer(), n * 36);
}

void TPlotRecTrisRenderer5::RenderSelect(bool firstTime) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    TPlotRecTris& tris = Tris(i);
    if (tris.Count() == 0 || IsPhreaticLevel(tris)) continue;
    // The select buffers are made whenever they are missing, so a later
    // pass never draws from buffer 0 with no client array behind it.
    if (firstTime || FVBOSelectColors == 0) {
      SetPickingColourFor(true, tris, static_cast<int>(i));
      BuildPickBuffers(i, tris);
    }
    DrawRecord(tris, true, nullptr, FVBOSelectVertex, FVBOSelectNormal, FVBOSelectColors);
  }
}

void TPlotRecTrisRenderer5::Clear() {
  // The base class drops the client-side picking colours, while the select buffers already
  // uploaded stay until ClearSelection.
  TPlotRecTrisRenderer3::Clear();
  DeleteDrawingBuffers();
}

void TPlotRecTrisRenderer5::ClearSelection() {
  TPlotRecTrisRenderer3::ClearSelection();
  DeleteSelectBuffers();
}

// ---- level 6 ----

TPlotRecTrisRenderer6::~TPlotRecTrisRenderer6() { DeleteProgram(FShaderHandle); }

// The shader is used only if the first triangle of the first record belongs to a soil element; in
// all other cases level 5 draws alone. That one test covers the whole list.
void TPlotRecTrisRenderer6::RenderNormal() {
  if (FPlotRecList.empty()) return TPlotRecTrisRenderer5::RenderNormal();
  const TPlotRecTris& tris = Tris(0);
  const T3DElemSide* side = tris.Count() > 0 ? tris.GetElementSide(0) : nullptr;
  if (!side || !side->SoilElem()) return TPlotRecTrisRenderer5::RenderNormal();
  // The program is built on first use and kept until Clear or destruction.
  if (FShaderHandle == 0) FShaderHandle = CreateShaderProgram(CellularVertexShader(), CellularFragmentShader());
  // Has to precede the uniforms, because glUniform calls write to the program in use.
  UseProgram(FShaderHandle);
  if (const TPlotWorld* camera = FRenderer.PlotWorld()) {
    const GLint light = UniformLocation(FShaderHandle, "light");
    // A location of -1 means the linked program has no active uniform of that name, so there is
    // nothing to set.
    if (light >= 0) {
      float x = 0, y = 0, z = 0;
      camera->GetLightPosition(0, x, y, z);
      SetUniform4f(light, x, y, z, 0);
    }
    const GLint factor = UniformLocation(FShaderHandle, "factor");
    const double diagonal = camera->BoundingBox().Diagonal();
    // The factor shrinks as the model grows: a diagonal of 140 gives 0.5 and one of 35 gives 2. A
    // diagonal of 0 would divide by zero, so the uniform then keeps its value.
    if (factor >= 0 && diagonal > 0) SetUniform1f(factor, static_cast<float>(70 / diagonal));
  }
  try {
    TPlotRecTrisRenderer5::RenderNormal();
  } catch (...) {
    // Drawing can throw, for instance from the OpenGL error check, and without this reset whatever
    // is drawn next would still run through the soil shader.
    UseProgram(0);
    throw;
  }
  UseProgram(0);
}

void TPlotRecTrisRenderer6::Clear() {
  TPlotRecTrisRenderer5::Clear();
  DeleteProgram(FShaderHandle);
}

}  // namespace vrk::plot::renderers
