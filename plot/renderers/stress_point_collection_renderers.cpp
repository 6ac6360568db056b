/*
 * Draws stress-point marks and their number labels in six ways, from direct drawing through call
 * lists and vertex arrays to buffer objects and shaders, with higher levels reusing the steps of
 * lower ones. The normal pass draws marks before labels; the selection pass draws the marks alone,
 * in picking colours. What a level prepares is kept between frames: Clear drops the data of the
 * normal pass and ClearSelection that of the selection pass. Levels 5 and 6 draw collection 0 from
 * buffers, while the lower levels loop over the collections.
 */
#include "plot/renderers/stress_point_collection_renderers.h"

#include <GL/glext.h>

#include "plot/renderers/node_collection_renderers.h"
#include "plot/renderers/renderer_creators.h"
#include "plot/renderers/symbol_renderers.h"

namespace vrk::plot::renderers {

namespace {

// Used in 3D. It passes the normal, light direction and eye vector on in eye space and leaves each
// vertex where the buffer has it, since it has no scale.
const char* const kLitVertexShader = R"(uniform vec4 light;
varying vec3 normal;
varying vec3 lightDir;
varying vec3 eyeVec;
void main() {
  normal = gl_NormalMatrix * gl_Normal;
  vec3 eyeVertex = vec3(gl_ModelViewMatrix * gl_Vertex);
  lightDir = vec3(gl_LightSource[0].position.xyz - eyeVertex);
  eyeVec = -eyeVertex;
  gl_FrontColor = gl_Color;
  gl_Position = ftransform();
}
)";

// Used in 2D. Each vertex moves by "scale" along the direction stored in its texture coordinate,
// so marks can change size without a new vertex buffer. The 0.0 in the fourth component leaves the
// vertex's w as it was.
const char* const kScaledVertexShader = R"(uniform vec4 light;
uniform float scale;
varying vec3 normal;
varying vec3 lightDir;
varying vec3 eyeVec;
void main() {
  vec4 v = gl_Vertex + scale * vec4(gl_MultiTexCoord0.xyz, 0.0);
  normal = gl_NormalMatrix * gl_Normal;
  lightDir = vec3(gl_LightSource[0].position.xyz - vec3(gl_ModelViewMatrix * v));
  eyeVec = vec3(0.0, 0.0, 1.0);
  gl_FrontColor = gl_Color;
  gl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * v;
}
)";

const TVrkPointRec kUp{0, 1, 0};

}  // namespace

// ---- level 1 ----

void TPlotRecStressPointCollectionRenderer1::DrawSymbol(const TPlotRecSymbolStressPoint& symbol) const {
  // Half the draw factor is also what PrepareCollection passes on, which keeps the mark size equal
  // between the direct and the array levels.
  DrawStressPointMark(symbol.Position().AsRec(), 0.5 * FSymbolDrawFactor, FIs3D);
}

void TPlotRecStressPointCollectionRenderer1::DrawLabel(const TPlotRecSymbolStressPoint& symbol) const {
  // Without its stress point a mark has no number to show.
  if (!symbol.StressPoint()) return;
  const TVrkPointRec p = symbol.Position().AsRec();
  // The label is anchored half a draw factor above the point: with factor 4 and a point at y = 10,
  // at y = 12.
  DrawSymbolLabel(*this, FColorManager, p, p + 0.5 * FSymbolDrawFactor * kUp, FIs3D,
                  SymbolLabelText(symbol, symbol.ID()), TVerticalAlignment::taAlignBottom);
}

void TPlotRecStressPointCollectionRenderer1::DrawSymbols() {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    const TPlotRecStressPointCollection& collection = Collection(c);
    // An empty collection is passed over before its render state is applied.
    if (collection.Count() == 0) continue;
    ApplyRenderState(collection);
    for (int i = 0; i < collection.Count(); ++i) {
      const TPlotRecSymbolStressPoint& sp = collection.GetStressPoint(i);
      // Colour and transparency are set per mark, since marks of one collection may differ.
      SetGLColour(sp.Color(), sp.GetIsTransparent());
      DrawSymbol(sp);
    }
  }
}

void TPlotRecStressPointCollectionRenderer1::DrawLabels() {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    const TPlotRecStressPointCollection& collection = Collection(c);
    for (int i = 0; i < collection.Count(); ++i) DrawLabel(collection.GetStressPoint(i));
  }
}

void TPlotRecStressPointCollectionRenderer1::RenderNormal() {
  // Marks come first so that labels are drawn over a finished set of marks.
  DrawSymbols();
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer1::RenderSelect(bool firstTime) {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    const TPlotRecStressPointCollection& collection = Collection(c);
    for (int i = 0; i < collection.Count(); ++i) {
      TPlotRecSymbolStressPoint& sp = collection.GetStressPoint(i);
      // The colour is set before the mark is drawn and goes with index i, so a pick can lead to a
      // single point. Labels are left out, so they cannot be picked.
      SetPickingColourFor(firstTime, sp, i);
      DrawSymbol(sp);
    }
  }
}

// ---- level 2 ----

void TPlotRecStressPointCollectionRenderer2::RenderNormal() {
  // Marks and labels have a list each, and both are released in Clear.
  FCallListNodes.Replay([this] { DrawSymbols(); });
  FCallListText.Replay([this] { DrawLabels(); });
}

void TPlotRecStressPointCollectionRenderer2::RenderSelect(bool firstTime) {
  // The qualified call reaches the level 1 drawing; a plain RenderSelect would call this override
  // again.
  FCallListSelect.Replay([this, firstTime] { TPlotRecStressPointCollectionRenderer1::RenderSelect(firstTime); });
}

void TPlotRecStressPointCollectionRenderer2::Clear() {
  TPlotRecStressPointCollectionRenderer1::Clear();
  FCallListText.Release();
  FCallListNodes.Release();
}

// The selection list has its own life: Clear leaves it alone, and this leaves the lists of the
// normal pass alone.
void TPlotRecStressPointCollectionRenderer2::ClearSelection() {
  TPlotRecStressPointCollectionRenderer1::ClearSelection();
  FCallListSelect.Release();
}

// ---- level 3 ----

void TPlotRecStressPointCollectionRenderer3::PrepareCollection(TPlotRecStressPointCollection& collection) {
  if (FListPrepared) return;
  collection.Prepare(FSymbolDrawFactor / 2);
  FListPrepared = true;
}

// A mark is an eight-sided solid. Face k of all marks shares one normal and one index array, so a
// collection takes eight draw calls whatever its count.
void TPlotRecStressPointCollectionRenderer3::DrawFaces(const TPlotRecStressPointCollection& collection) {
  // One triangle per mark and face: 100 marks give 300 indices in each call.
  const GLsizei indices = CheckedSize(3, collection.Count(), "stress-point indices");
  for (int k = 0; k < 8; ++k) {
    const TVrkPointRec n = collection.GetNormal(k);
    glNormal3f(static_cast<float>(n.X), static_cast<float>(n.Y), static_cast<float>(n.Z));
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, collection.GetIndexPointer(k));
  }
}

void TPlotRecStressPointCollectionRenderer3::DrawSymbols() {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    TPlotRecStressPointCollection& collection = Collection(c);
    if (collection.Count() == 0) continue;
    glColor3ub(255, 0, 0);
    ApplyRenderState(collection);
    // With culling off, faces show whichever way their corners run.
    FOpenGLRuntimeSettings->SetCull(false);
    // Has to come before the pointers below are fetched, since it builds the arrays they refer to.
    PrepareCollection(collection);
    TClientStates states{GL_VERTEX_ARRAY, GL_COLOR_ARRAY};
    glVertexPointer(3, GL_FLOAT, 0, collection.GetVectorPointer());
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, collection.GetColourPointer());
    DrawFaces(collection);
  }
  CheckGLError("DrawStressPointCollection");
}

void TPlotRecStressPointCollectionRenderer3::DrawLabels() {
  // Only the labels go through a list at this level; the marks are drawn from the arrays each
  // time.
  FCallListText.Replay([this] { TPlotRecStressPointCollectionRenderer1::DrawLabels(); });
}

void TPlotRecStressPointCollectionRenderer3::RenderNormal() {
  DrawSymbols();
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer3::RenderSelect(bool firstTime) {
  if (FPlotRecList.empty()) return;
  {
    TClientStates states{GL_VERTEX_ARRAY, GL_COLOR_ARRAY};
    for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
      TPlotRecStressPointCollection& collection = Collection(c);
      if (collection.Count() == 0) continue;
      PrepareCollection(collection);
      if (firstTime) {
        // The collection must be added before CurrentColor is read, so that the colour belongs to
        // this entry. Later passes reuse the picking colours prepared here.
        FColorPlotRecRefList.Add(&collection);
        collection.PreparePickingColour(FColorPlotRecRefList.CurrentColor());
      }
      glColor3ub(255, 0, 0);
      glVertexPointer(3, GL_FLOAT, 0, collection.GetVectorPointer());
      glColorPointer(3, GL_UNSIGNED_BYTE, 0, collection.GetPickingColourPointer());
      DrawFaces(collection);
    }
  }
  CheckGLError("DrawStressPointCollection");
}

void TPlotRecStressPointCollectionRenderer3::Clear() {
  TPlotRecStressPointCollectionRenderer1::Clear();
  // Makes the next draw prepare the arrays again, with the draw factor that holds then.
  FListPrepared = false;
  FCallListText.Release();
}

// ---- level 4 ----

void TPlotRecStressPointCollectionRenderer4::RenderNormal() {
  // Puts the array drawing of level 3 in a list. Labels stay outside because DrawLabels has a list
  // of its own.
  FCallListNormal.Replay([this] { TPlotRecStressPointCollectionRenderer3::DrawSymbols(); });
  DrawLabels();
}

// ---- level 5 ----

void TPlotRecStressPointCollectionRenderer5::Setup() {
  if (!HasStressPoints()) return;
  TPlotRecStressPointCollection& collection = Collection(0);
  PrepareCollection(collection);
  // A non-zero name means the buffers exist. Testing one is enough, as vertices and colours are
  // uploaded and released together.
  if (FVBOVertex.Name() != 0) return;
  const int n = collection.Count();
  // A mark has 6 corners of 3 floats at 4 bytes each, so 72 bytes: 10 marks take 720.
  FVBOVertex.Upload(GL_ARRAY_BUFFER, collection.GetVectorPointer(), CheckedSize(72, n, "stress-point buffer"));
  FVBOColors.Upload(GL_ARRAY_BUFFER, collection.GetColourPointer(), CheckedSize(54, n, "stress-point buffer"));
  // With a buffer still bound, the client-memory pointers used by level 3 would be read as offsets
  // into it.
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPlotRecStressPointCollectionRenderer5::SetupSelect() {
  // The check also keeps the collection from being added to the picking list again on each pass.
  if (!HasStressPoints() || FVBOSelectColors.Name() != 0) return;
  TPlotRecStressPointCollection& collection = Collection(0);
  PrepareCollection(collection);
  FColorPlotRecRefList.Add(&collection);
  collection.PreparePickingColour(FColorPlotRecRefList.CurrentColor());
  const int n = collection.Count();
  FVBOSelectColors.Upload(GL_ARRAY_BUFFER, collection.GetPickingColourPointer(),
                          CheckedSize(54, n, "stress-point buffer"));
  FVBOSelectVertex.Upload(GL_ARRAY_BUFFER, collection.GetVectorPointer(), CheckedSize(72, n, "stress-point buffer"));
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPlotRecStressPointCollectionRenderer5::DrawBuffers(const TBufferObject& vertices, const TBufferObject& colours,
                                                         const TBufferObject& textures) {
  // The render state of the array level, so that both draw the same pixels.
  ApplyRenderState(Collection(0));
  FOpenGLRuntimeSettings->SetCull(false);
  {
    TClientStates states{GL_VERTEX_ARRAY, GL_COLOR_ARRAY};
    glColor3ub(255, 0, 0);
    vertices.Bind(GL_ARRAY_BUFFER);
    // With a buffer bound, the null pointer means offset 0 in that buffer.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    colours.Bind(GL_ARRAY_BUFFER);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, nullptr);
    // Level 5 never fills the texture buffers, so this part runs for level 6, which keeps its
    // corner directions there.
    if (textures.Name() != 0) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      textures.Bind(GL_ARRAY_BUFFER);
      glTexCoordPointer(3, GL_FLOAT, 0, nullptr);
    }
    // The pointer calls above have already recorded their buffers, so unbinding here does not
    // affect the draw.
    opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
    DrawFaces(Collection(0));
    // This state is not in the list given to "states", so it is switched off by hand.
    if (textures.Name() != 0) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  CheckGLError("DrawStressPointCollection");
}

void TPlotRecStressPointCollectionRenderer5::RenderNormal() {
  if (HasStressPoints()) {
    Setup();
    DrawBuffers(FVBOVertex, FVBOColors, FVBOTextures);
  }
  DrawLabels();
}

// The first-time flag is not needed, because SetupSelect goes by whether its buffer exists.
void TPlotRecStressPointCollectionRenderer5::RenderSelect(bool) {
  if (!HasStressPoints()) return;
  SetupSelect();
  DrawBuffers(FVBOSelectVertex, FVBOSelectColors, FVBOSelectTextures);
}

void TPlotRecStressPointCollectionRenderer5::Clear() {
  TPlotRecStressPointCollectionRenderer3::Clear();
  FVBOVertex.Release();
  FVBOColors.Release();
}

void TPlotRecStressPointCollectionRenderer5::ClearSelection() {
  TPlotRecStressPointCollectionRenderer3::ClearSelection();
  FVBOSelectVertex.Release();
  // Once this name is back to 0, the next SetupSelect registers the collection again and prepares
  // new picking colours.
  FVBOSelectColors.Release();
}

// ---- level 6 ----

void TPlotRecStressPointCollectionRenderer6::UploadDirections(TBufferObject& buffer) const {
  const int n = Collection(0).Count();
  // One unit vector per corner, 6 times 3 floats. Their order must match the corner order of the
  // vertex buffer, or scaling would pull corners the wrong way.
  static const float kDirections[18] = {0, 1, 0, 0, -1, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, -1};
  std::vector<float> directions(static_cast<std::size_t>(CheckedSize(18, n, "stress-point directions")));
  // Repeats the six vectors for each mark; mark 2 fills floats 36 to 53.
  for (int i = 0; i < n; ++i) std::copy(kDirections, kDirections + 18, directions.begin() + 18 * i);
  buffer.Upload(GL_ARRAY_BUFFER, directions.data(), directions.size() * sizeof(float));
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TPlotRecStressPointCollectionRenderer6::Setup() {
  TPlotRecStressPointCollectionRenderer5::Setup();
  // Has a check of its own, since the base Setup returns early once the vertex buffer exists.
  if (HasStressPoints() && FVBOTextures.Name() == 0) UploadDirections(FVBOTextures);
}

void TPlotRecStressPointCollectionRenderer6::SetupSelect() {
  TPlotRecStressPointCollectionRenderer5::SetupSelect();
  if (HasStressPoints() && FVBOSelectTextures.Name() == 0) UploadDirections(FVBOSelectTextures);
}

// The gap between the renderer's present mark size and the size in the buffer. With factors 3 and
// 2 it is 0.5, so corners stored 1 from the centre move out to 1.5; with equal factors it is 0.
float TPlotRecStressPointCollectionRenderer6::ZoomScale() const {
  return static_cast<float>(FRenderer.GetSymbolDrawFactor() / 2 - FSymbolDrawFactor / 2);
}

void TPlotRecStressPointCollectionRenderer6::RenderNormal() {
  FNormalShaderHandle.Use(FIs3D ? kLitVertexShader : kScaledVertexShader, NodePhongFragmentShader().c_str());
  // Uniforms go to the program in use, so this has to follow Use.
  FNormalShaderHandle.SetUniform("scale", ZoomScale());
  if (HasStressPoints()) {
    Setup();
    DrawBuffers(FVBOVertex, FVBOColors, FVBOTextures);
  }
  // The program is switched off before the labels, which would otherwise be drawn through the mark
  // shaders.
  TShaderProgram::UseNone();
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer6::RenderSelect(bool firstTime) {
  if (!HasStressPoints()) return;
  // Picking colours must reach the pixels unchanged, so this pass has a fragment shader other than
  // the normal one.
  FSelectShaderHandle.Use(FIs3D ? kLitVertexShader : kScaledVertexShader, NodeFlatFragmentShader().c_str());
  FSelectShaderHandle.SetUniform("scale", ZoomScale());
  TPlotRecStressPointCollectionRenderer5::RenderSelect(firstTime);
  TShaderProgram::UseNone();
}

// The normal pass's program goes together with its buffers; the selection program stays until
// ClearSelection.
void TPlotRecStressPointCollectionRenderer6::Clear() {
  TPlotRecStressPointCollectionRenderer5::Clear();
  FVBOTextures.Release();
  FNormalShaderHandle.Release();
}

void TPlotRecStressPointCollectionRenderer6::ClearSelection() {
  TPlotRecStressPointCollectionRenderer5::ClearSelection();
  FVBOSelectTextures.Release();
  FSelectShaderHandle.Release();
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer1)
VRK_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer2)
VRK_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer3)
VRK_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer4)
VRK_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer5)
VRK_RENDERER_CREATOR(TPlotRecStressPointCollectionRenderer6)

}  // namespace vrk::plot::renderers
