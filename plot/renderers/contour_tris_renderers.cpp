/*
 * Draws the triangles of a contour record coloured by value: the colour map becomes a 1D texture
 * and each corner's value its texture coordinate. The levels differ in how the triangles reach
 * OpenGL: immediate mode, client arrays, display lists around either, or buffer objects. Textures,
 * lists, pick colours and buffers are made in the first pass that needs them and then reused.
 * Clear drops what the normal pass built and ClearSelection what the pick pass built, so changed
 * records show only after these calls.
 */
#include "plot/renderers/contour_tris_renderers.h"

#include <algorithm>

#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecContourTrisRenderer1)
VRK_RENDERER_CREATOR(TPlotRecContourTrisRenderer2)
VRK_RENDERER_CREATOR(TPlotRecContourTrisRenderer3)
VRK_RENDERER_CREATOR(TPlotRecContourTrisRenderer4)
VRK_RENDERER_CREATOR(TPlotRecContourTrisRenderer5)

namespace {

constexpr const char* kCaller = "DrawContourTris";
constexpr int kMaxContourTextureWidth = 8192;

void RecordNormal(const TPlotRecContourTris& tris) {
  const TVrkPointRec& n = tris.Normal();
  glNormal3d(n.X, n.Y, n.Z);
}

// Normals are stored as nine floats per triangle, three for each corner. Only the first corner's
// is sent, so immediate mode shades a triangle with one normal; triangle 2 reads floats 18 to 20.
void FirstCornerNormal(const TPlotRecContourTris& tris, int i) {
  glNormal3f(tris.GetNormalValueAt(9 * i), tris.GetNormalValueAt(9 * i + 1), tris.GetNormalValueAt(9 * i + 2));
}

// Two-sided records: culling off and, when drawn lit, two-sided lighting.
class TSidedness {
 public:
  TSidedness(opengl::TOpenGLRuntimeSettings& settings, bool twoSided) : FSettings(settings), FTwoSided(twoSided) {
    if (FTwoSided) SetTwoSidedFaces(FSettings, true);
  }
  // Runs for one-sided records too, so each drawing scope ends in the one-sided state whatever
  // came before.
  ~TSidedness() { SetTwoSidedFaces(FSettings, false); }
  // A copy would switch the faces back when it is destroyed, while the first object is still in
  // use.
  TSidedness(const TSidedness&) = delete;
  TSidedness& operator=(const TSidedness&) = delete;

 private:
  opengl::TOpenGLRuntimeSettings& FSettings;
  bool FTwoSided;
};

}  // namespace

// A limit of 4096 is used as it is, while 16384 is cut to 8192 texels, 32 KiB of RGBA.
int ContourTextureWidth(int maxTextureSize) { return std::min(maxTextureSize, kMaxContourTextureWidth); }

// ---- level 1 ----

TPlotRecContourTrisRenderer1::~TPlotRecContourTrisRenderer1() {
  if (FContourTextureIndex != 0) glDeleteTextures(1, &FContourTextureIndex);
}

// Only the first record is drawn. An empty list and a record without triangles both give null, so
// callers need one test before they touch OpenGL.
TPlotRecContourTris* TPlotRecContourTrisRenderer1::Record() const {
  if (FPlotRecList.empty()) return nullptr;
  auto* tris = static_cast<TPlotRecContourTris*>(FPlotRecList.front());
  return tris->Count() > 0 ? tris : nullptr;
}

void TPlotRecContourTrisRenderer1::PrepareBeforeRendering(const TPlotRecContourTris& tris) {
  // The texture name doubles as the "built" mark, so the map is read from the record once and
  // again only after Clear.
  if (FContourTextureIndex != 0) return;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const int width = ContourTextureWidth(maxSize);
  const TColorMap map = tris.GetContourMap(width);
  glEnable(GL_TEXTURE_1D);
  glGenTextures(1, &FContourTextureIndex);
  glBindTexture(GL_TEXTURE_1D, FContourTextureIndex);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, width, 0, GL_RGBA, GL_UNSIGNED_BYTE, map.data());
  // Nearest filtering keeps the bands sharp instead of blending neighbouring colours. The default
  // minifying filter expects mipmaps, and without them the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Values beyond 0..1 take the colour at that end of the map instead of wrapping round to the
  // other end.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  const GLfloat border[4] = {0, 0, 0, 1};
  glTexParameterfv(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, border);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_TEXTURE_1D);
  CheckGLError("PrepareBeforeRendering");
}

void TPlotRecContourTrisRenderer1::DrawContourTris() {
  TPlotRecContourTris* tris = Record();
  if (!tris) return;
  PrepareBeforeRendering(*tris);
  {
    TSidedness sides(*FOpenGLRuntimeSettings, tris->IsTwoSided());
    glEnable(GL_TEXTURE_1D);
    glBindTexture(GL_TEXTURE_1D, FContourTextureIndex);
    ApplyRenderState(*tris);
    // The texture is multiplied by the current colour, so white leaves the map's colours
    // unchanged.
    glColor3ub(255, 255, 255);
    if (tris->OneNormal()) RecordNormal(*tris);
    for (int i = 0; i < tris->Count(); ++i) {
      if (!tris->OneNormal()) FirstCornerNormal(*tris, i);
      const float* v = tris->GetVectorPointer() + 9 * i;
      glBegin(GL_TRIANGLES);
      for (int k = 0; k < 3; ++k) {
        // The value is interpolated across the triangle and looked up per pixel, so band edges cut
        // through triangles where the value changes band. With 8192 texels a value of 0.5 reads
        // texel 4096.
        glTexCoord1f(tris->GetValueAt(3 * i + k));
        glVertex3fv(v + 3 * k);
      }
      glEnd();
      CheckGLError(kCaller);
    }
  }
  glDisable(GL_TEXTURE_1D);
  CheckGLError(kCaller);
}

void TPlotRecContourTrisRenderer1::RenderSelect(bool firstTime) {
  TPlotRecContourTris* tris = Record();
  if (!tris) return;
  // Back faces of a two-sided record must be drawn here too, or they could not be picked.
  if (tris->IsTwoSided()) FOpenGLRuntimeSettings->SetCull(false);
  SetPickingColourFor(firstTime, *tris, 0);
  if (tris->OneNormal()) RecordNormal(*tris);
  for (int i = 0; i < tris->Count(); ++i) {
    if (!tris->GetElementSide(i)) continue;
    // The sub-item number is the triangle's own index, so hidden triangles leave gaps and the
    // others keep their numbers.
    SetColour(FColorPlotRecRefList.SetSubItem(i));
    if (!tris->OneNormal()) FirstCornerNormal(*tris, i);
    const float* v = tris->GetVectorPointer() + 9 * i;
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k) glVertex3fv(v + 3 * k);
    glEnd();
    CheckGLError(kCaller);
  }
  SetTwoSidedFaces(*FOpenGLRuntimeSettings, false);
  glDisable(GL_TEXTURE_1D);
  CheckGLError(kCaller);
}

void TPlotRecContourTrisRenderer1::Clear() {
  if (FContourTextureIndex != 0) glDeleteTextures(1, &FContourTextureIndex);
  FContourTextureIndex = 0;
}

void TPlotRecContourTrisRenderer1::BuildPickColours(const TPlotRecContourTris& tris) {
  const std::size_t bytes = static_cast<std::size_t>(tris.Count()) * 12;
  // The size serves as the "built" mark: 3 corners of 4 bytes make 12 per triangle. The buffer
  // must be emptied before new colours are taken for the same number of triangles.
  if (FColourBuffer.size() == bytes) return;
  FColourBuffer.resize(bytes);
  for (int i = 0; i < tris.Count(); ++i) {
    const TColorValue color = FColorPlotRecRefList.SetSubItem(i);
    for (int k = 0; k < 3; ++k) {
      std::uint8_t* p = &FColourBuffer[static_cast<std::size_t>(i) * 12 + 4 * k];
      // The lowest byte goes first, so 0x030201 is stored as 1, 2, 3, 255. All three corners get
      // the same bytes, which keeps the colour constant over the triangle.
      p[0] = static_cast<std::uint8_t>(color & 0xFF);
      p[1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
      p[2] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
      p[3] = 255;
    }
  }
}

void TPlotRecContourTrisRenderer1::DrawTextured(const TPlotRecContourTris& tris, GLuint vertexBuffer,
                                                GLuint normalBuffer, GLuint valueBuffer) {
  {
    // The texture must exist by now, so callers run PrepareBeforeRendering first. Level 3 passes 0
    // for the buffers to draw from the record's own arrays, and level 5 passes buffer names. With
    // a single normal the normal buffer is not used.
    TSidedness sides(*FOpenGLRuntimeSettings, tris.IsTwoSided());
    ApplyRenderState(tris);
    glEnable(GL_TEXTURE_1D);
    glBindTexture(GL_TEXTURE_1D, FContourTextureIndex);
    glColor3ub(255, 255, 255);
    TClientArrays arrays;
    if (tris.OneNormal())
      RecordNormal(tris);
    else
      arrays.Normals(tris.GetNormalPointer(), normalBuffer);
    arrays.Vertices(tris.GetVectorPointer(), vertexBuffer);
    arrays.TexCoords(tris.GetValuesPointer(), GL_FLOAT, 1, valueBuffer);
    glDrawArrays(GL_TRIANGLES, 0, 3 * tris.Count());
  }
  glDisable(GL_TEXTURE_1D);
  CheckGLError(kCaller);
}

void TPlotRecContourTrisRenderer1::DrawPicking(const TPlotRecContourTris& tris, GLuint vertexBuffer,
                                               GLuint normalBuffer, GLuint colourBuffer) {
  {
    // No texture is enabled in this pass, because multiplying by it would alter the colours that
    // identify the triangles. Without a colour buffer, FColourBuffer must already be filled.
    TSidedness sides(*FOpenGLRuntimeSettings, tris.IsTwoSided());
    TClientArrays arrays;
    if (tris.OneNormal())
      RecordNormal(tris);
    else
      arrays.Normals(tris.GetNormalPointer(), normalBuffer);
    arrays.Vertices(tris.GetVectorPointer(), vertexBuffer);
    arrays.Colours(FColourBuffer.data(), colourBuffer);
    glDrawArrays(GL_TRIANGLES, 0, 3 * tris.Count());
  }
  CheckGLError(kCaller);
}

// ---- level 2 ----

TPlotRecContourTrisRenderer2::~TPlotRecContourTrisRenderer2() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecContourTrisRenderer2::RenderNormal() {
  CompileOrCallList(FCallListNormal, [this] { DrawContourTris(); });
}

void TPlotRecContourTrisRenderer2::RenderSelect(bool firstTime) {
  // The pick colours become part of the list, so firstTime matters only in the pass that compiles
  // it.
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecContourTrisRenderer1::RenderSelect(firstTime); });
}

void TPlotRecContourTrisRenderer2::Clear() {
  TPlotRecContourTrisRenderer1::Clear();
  // The list binds the texture by name, and that texture has just been deleted, so the list has to
  // go with it.
  DeleteList(FCallListNormal);
}

void TPlotRecContourTrisRenderer2::ClearSelection() {
  TPlotRecContourTrisRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 3 ----

void TPlotRecContourTrisRenderer3::RenderNormal() {
  TPlotRecContourTris* tris = Record();
  if (!tris) return;
  PrepareBeforeRendering(*tris);
  DrawTextured(*tris, 0, 0, 0);
}

void TPlotRecContourTrisRenderer3::RenderSelect(bool firstTime) {
  TPlotRecContourTris* tris = Record();
  if (!tris) return;
  // Colours released by ClearSelection are taken anew in any later pass.
  if (firstTime || FColourBuffer.empty()) {
    // True is passed even in a later pass, since the colours are being taken anew there.
    SetPickingColourFor(true, *tris, 0);
    BuildPickColours(*tris);
  }
  DrawPicking(*tris, 0, 0, 0);
}

void TPlotRecContourTrisRenderer3::Clear() {
  TPlotRecContourTrisRenderer1::Clear();
  FColourBuffer.clear();
}

void TPlotRecContourTrisRenderer3::ClearSelection() {
  TPlotRecContourTrisRenderer1::ClearSelection();
  FColourBuffer.clear();
}

// ---- level 4 ----

TPlotRecContourTrisRenderer4::~TPlotRecContourTrisRenderer4() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecContourTrisRenderer4::RenderNormal() {
  // Compiling copies the client arrays into the list, so later changes to the record's data do not
  // show until Clear deletes it.
  CompileOrCallList(FCallListNormal, [this] { TPlotRecContourTrisRenderer3::RenderNormal(); });
}

void TPlotRecContourTrisRenderer4::RenderSelect(bool firstTime) {
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecContourTrisRenderer3::RenderSelect(firstTime); });
}

void TPlotRecContourTrisRenderer4::Clear() {
  TPlotRecContourTrisRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecContourTrisRenderer4::ClearSelection() {
  TPlotRecContourTrisRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 5 ----

TPlotRecContourTrisRenderer5::~TPlotRecContourTrisRenderer5() {
  for (GLuint* buffer :
       {&FVBOVertex, &FVBONormal, &FVBOTextureValue, &FVBOSelectVertex, &FVBOSelectNormal, &FVBOSelectColors})
    DeleteBuffer(*buffer);
}

void TPlotRecContourTrisRenderer5::CreateBuffers(const TPlotRecContourTris& tris) {
  // The vertex buffer marks the whole set as made. A triangle takes 36 bytes of positions (9
  // floats) and 12 of values (3 floats), so 10 triangles take 360 and 120. With a single normal
  // FVBONormal stays 0.
  if (FVBOVertex != 0) return;
  const std::size_t n = static_cast<std::size_t>(tris.Count());
  FVBOVertex = UploadArrayBuffer(tris.GetVectorPointer(), n * 36);
  if (!tris.OneNormal()) FVBONormal = UploadArrayBuffer(tris.GetNormalPointer(), n * 36);
  FVBOTextureValue = UploadArrayBuffer(tris.GetValuesPointer(), n * 12);
}

void TPlotRecContourTrisRenderer5::RenderNormal() {
  TPlotRecContourTris* tris = Record();
  if (!tris) return;
  PrepareBeforeRendering(*tris);
  CreateBuffers(*tris);
  DrawTextured(*tris, FVBOVertex, FVBONormal, FVBOTextureValue);
}

void TPlotRecContourTrisRenderer5::BuildPickBuffers(const TPlotRecContourTris& tris) {
  // The pick pass has its own copy of the positions and normals, so Clear and ClearSelection can
  // each free their set without disturbing the other.
  if (FVBOSelectVertex != 0) return;
  BuildPickColours(tris);
  const std::size_t n = static_cast<std::size_t>(tris.Count());
  FVBOSelectColors = UploadArrayBuffer(FColourBuffer.data(), n * 12);
  FVBOSelectVertex = UploadArrayBuffer(tris.GetVectorPointer(), n * 36);
  if (!tris.OneNormal()) FVBOSelectNormal = UploadArrayBuffer(tris.GetNormalPointer(), n * 36);
}

void TPlotRecContourTrisRenderer5::RenderSelect(bool firstTime) {
  TPlotRecContourTris* tris = Record();
  if (!tris) return;
  if (firstTime || FVBOSelectVertex == 0) {
    SetPickingColourFor(true, *tris, 0);
    BuildPickBuffers(*tris);
  }
  DrawPicking(*tris, FVBOSelectVertex, FVBOSelectNormal, FVBOSelectColors);
}

void TPlotRecContourTrisRenderer5::Clear() {
  TPlotRecContourTrisRenderer1::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
  DeleteBuffer(FVBOTextureValue);
}

void TPlotRecContourTrisRenderer5::ClearSelection() {
  TPlotRecContourTrisRenderer1::ClearSelection();
  // BuildPickColours keeps a buffer of matching size, so without this the next pick pass would
  // upload the old colours again.
  FColourBuffer.clear();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectColors);
}

}  // namespace vrk::plot::renderers
