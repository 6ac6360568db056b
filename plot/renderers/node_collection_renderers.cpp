/*
 * Draws mesh nodes as small spheres with optional labels, and draws them again in picking colours,
 * at six levels that build on one another. Level 1 issues the spheres one by one, level 2 wraps
 * those calls in display lists, and levels 3 to 6 draw triangle arrays prepared inside the
 * collection. Normal and picking passes keep separate lists, buffers and programs: Clear drops the
 * former, ClearSelection the latter. A zero handle or an index count below one means "not built",
 * so drawing builds what it needs on first use.
 */
#include "plot/renderers/node_collection_renderers.h"

#include <GL/glext.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "plot/pixel_rounding.h"
#include "plot/renderers/gl_objects.h"
#include "plot/renderers/hint_label.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer1)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer2)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer3)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer4)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer5)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRenderer6)

int NodeSphereSlices(int precision) { return RoundHalfEven(1.5 * precision); }
// Half as many stacks as slices before rounding. Precision 10 gives 15 slices and 7.5, rounded to
// 8 stacks; precision 6 gives 9 slices and 4.5, rounded to 4, because ties go to the even number.
int NodeSphereStacks(int precision) { return RoundHalfEven(0.75 * precision); }

// ---- level 1 ----

TPlotRecNodeCollection* TPlotRecNodeCollectionRenderer1::FirstWithNodes() const {
  // Looks no further than entry 0: if that collection is empty the result is null even when a
  // later one has nodes. Levels 5 and 6 draw through this method, so they rely on one collection
  // per renderer.
  if (FPlotRecList.empty()) return nullptr;
  TPlotRecNodeCollection& collection = Collection(0);
  return collection.Count() > 0 ? &collection : nullptr;
}

void TPlotRecNodeCollectionRenderer1::DrawSymbol(const TPlotRecSymbolNode& node) {
  // The draw factor is the sphere's diameter, hence the half. PrepareCollection uses the same
  // radius, so levels 1 and 3 show equal sizes.
  DrawSphere(node.Position().AsRec(), 0.5 * FSymbolDrawFactor);
}

void TPlotRecNodeCollectionRenderer1::DrawSymbols() {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    TPlotRecNodeCollection& collection = Collection(c);
    // The first node is read below for the colour, so an empty collection has to be skipped before
    // that.
    if (collection.Count() == 0) continue;
    ApplyRenderState(collection);
    const TPlotRecSymbolNode& first = collection.GetSymbolNode(0);
    // One colour and transparency, taken from node 0, serves the whole collection here; the array
    // levels take a colour per vertex instead.
    SetGLColour(first.Color(), first.GetIsTransparent());
    for (int i = 0; i < collection.Count(); ++i) DrawSymbol(collection.GetSymbolNode(i));
  }
}

void TPlotRecNodeCollectionRenderer1::DrawLabel(const TPlotRecSymbolNode& node) {
  // A script text is enough to ask for a label even when Text() is off. It replaces the number as
  // the text shown, but the node must still exist and have a positive number.
  if (!node.Text() && node.Script().empty()) return;
  const std::int32_t number = node.ID();
  if (!node.Node() || number <= 0) return;
  const std::string text = node.Script().empty() ? std::to_string(std::abs(number)) : node.Script();
  const TVrkPointRec p = node.Position().AsRec();
  TVrkPointRec at;
  TVerticalAlignment vertical;
  if (FIs3D) {
    // In 3D the label stands off along the node's normal, joined to the centre by a leader line.
    // With a draw factor of 2 the sphere's radius is 1 and the leader is 6 long for a unit normal,
    // so the text clears the sphere.
    at = p + (3 * FSymbolDrawFactor) * node.Normal().AsRec();
    glLineWidth(1);
    SetColour(0);
    DrawLine(p, at);
    vertical = TVerticalAlignment::taVerticalCenter;
  } else {
    // In 2D the label sits on the top edge of the symbol, one radius above the centre, and needs
    // no leader.
    at = p + TVrkPointRec{0, 0.5 * FSymbolDrawFactor, 0};
    vertical = TVerticalAlignment::taAlignBottom;
  }
  DrawHintLabel(*this, FColorManager, at, text, vertical, true);
}

void TPlotRecNodeCollectionRenderer1::DrawLabels() {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    TPlotRecNodeCollection& collection = Collection(c);
    for (int i = 0; i < collection.Count(); ++i) DrawLabel(collection.GetSymbolNode(i));
  }
}

void TPlotRecNodeCollectionRenderer1::RenderNormal() {
  DrawSymbols();
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer1::RenderExport() {
  // Levels 2 to 5 inherit this method, so their export issues the symbols directly and uses none
  // of their lists, arrays or buffers.
  DrawSymbols();
  DrawLabels();
}

void TPlotRecNodeCollectionRenderer1::RenderSelect(bool firstTime) {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    TPlotRecNodeCollection& collection = Collection(c);
    for (int i = 0; i < collection.Count(); ++i) {
      TPlotRecSymbolNode& node = collection.GetSymbolNode(i);
      // The colour must be set before the sphere is drawn, as it is what identifies the node under
      // the cursor. Labels are left out of this pass, so a number cannot be picked.
      SetPickingColourFor(firstTime, node, i);
      DrawSymbol(node);
    }
  }
}

// ---- level 2 ----

TPlotRecNodeCollectionRenderer2::~TPlotRecNodeCollectionRenderer2() {
  DeleteList(FCallListNodes);
  DeleteList(FCallListText);
  DeleteList(FCallListSelect);
}

void TPlotRecNodeCollectionRenderer2::RenderNormal() {
  // Symbols and labels are recorded in two lists, both dropped by Clear, because both positions
  // and sizes depend on the draw factor.
  CompileOrCallList(FCallListNodes, [this] { DrawSymbols(); });
  CompileOrCallList(FCallListText, [this] { DrawLabels(); });
}

void TPlotRecNodeCollectionRenderer2::RenderSelect(bool firstTime) {
  // The recorded list contains the picking colours of the pass that compiled it. Replaying it
  // repeats those colours and takes no account of firstTime, until ClearSelection deletes the
  // list.
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecNodeCollectionRenderer1::RenderSelect(firstTime); });
}

void TPlotRecNodeCollectionRenderer2::Clear() {
  DeleteList(FCallListText);
  DeleteList(FCallListNodes);
}

void TPlotRecNodeCollectionRenderer2::ClearSelection() {
  TPlotRecNodeCollectionRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 3 ----

TPlotRecNodeCollectionRenderer3::~TPlotRecNodeCollectionRenderer3() { DeleteList(FCallListText); }

void TPlotRecNodeCollectionRenderer3::PrepareCollection(TPlotRecNodeCollection& collection) const {
  // The index count tells whether the arrays exist. A changed draw factor is not noticed here, so
  // the arrays have to be dropped through Clear before they can be rebuilt at another size.
  if (collection.IndexCount() < 1)
    collection.Prepare(FSymbolDrawFactor / 2, NodeSphereSlices(FPrimitiveQuadricPrecision),
                       NodeSphereStacks(FPrimitiveQuadricPrecision));
}

void TPlotRecNodeCollectionRenderer3::PreparePicking(TPlotRecNodeCollection& collection) {
  // The collection is entered first, since CurrentColor is read straight afterwards as the
  // starting colour for its nodes.
  FColorPlotRecRefList.Add(&collection);
  collection.PreparePickingColour(static_cast<std::int32_t>(FColorPlotRecRefList.CurrentColor()));
  FPickingPrepared = true;
}

void TPlotRecNodeCollectionRenderer3::DrawArrays() {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    TPlotRecNodeCollection& collection = Collection(c);
    if (collection.Count() == 0) continue;
    PrepareCollection(collection);
    glColor3ub(255, 255, 255);
    // The pointers lead into arrays owned by the collection, which must stay prepared until the
    // draw call has read them. Positions and normals are read from memory here; the 0 passed with
    // the colours means no buffer object, and the 3 is the number of colour bytes per vertex.
    TClientArrays arrays;
    arrays.Vertices(collection.GetVectorPointer());
    arrays.Normals(collection.GetNormalPointer());
    arrays.Colours(collection.GetColourPointer(), 0, 3);
    glDrawElements(GL_TRIANGLES, collection.IndexCount(), GL_UNSIGNED_INT, collection.GetIndexPointer());
  }
}

void TPlotRecNodeCollectionRenderer3::CallLabelList() {
  // Levels 3 to 6 share this list for labels, which are drawn the level 1 way whatever the spheres
  // use.
  CompileOrCallList(FCallListText, [this] { DrawLabels(); });
}

void TPlotRecNodeCollectionRenderer3::RenderNormal() {
  DrawArrays();
  CallLabelList();
}

void TPlotRecNodeCollectionRenderer3::RenderSelect(bool firstTime) {
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    TPlotRecNodeCollection& collection = Collection(c);
    if (collection.Count() == 0) continue;
    // Selection can run before any normal pass, so the spheres are prepared here too. It also has
    // to come before PreparePicking, which colours the prepared nodes.
    PrepareCollection(collection);
    // A pass that finds no colours of this renderer takes them, whatever
    // its argument: the picking array would be empty otherwise.
    if (firstTime || !FPickingPrepared) PreparePicking(collection);
    glColor3ub(255, 0, 0);
    TClientArrays arrays;
    arrays.Vertices(collection.GetVectorPointer());
    arrays.Normals(collection.GetNormalPointer());
    arrays.Colours(collection.GetPickingColourPointer(), 0, 3);
    glDrawElements(GL_TRIANGLES, collection.IndexCount(), GL_UNSIGNED_INT, collection.GetIndexPointer());
  }
}

void TPlotRecNodeCollectionRenderer3::Clear() {
  TPlotRecNodeCollectionRenderer1::Clear();
  // Without UnPrepare the index count would stay positive and PrepareCollection would keep spheres
  // of the old size after a 2D zoom.
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) Collection(c).UnPrepare();
  DeleteList(FCallListText);
}

// ---- level 4 ----

TPlotRecNodeCollectionRenderer4::~TPlotRecNodeCollectionRenderer4() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecNodeCollectionRenderer4::RenderNormal() {
  // OpenGL reads client arrays while a list is being compiled, so the list holds its own copy of
  // the vertices. Later changes to the arrays show up only after Clear has deleted it.
  CompileOrCallList(FCallListNormal, [this] { DrawArrays(); });
  CallLabelList();
}

void TPlotRecNodeCollectionRenderer4::RenderSelect(bool firstTime) {
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecNodeCollectionRenderer3::RenderSelect(firstTime); });
}

void TPlotRecNodeCollectionRenderer4::Clear() {
  TPlotRecNodeCollectionRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecNodeCollectionRenderer4::ClearSelection() {
  // Picking colours are baked into the list, so it must go together with the selection data.
  TPlotRecNodeCollectionRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 5 ----

TPlotRecNodeCollectionRenderer5::~TPlotRecNodeCollectionRenderer5() {
  for (GLuint* buffer : {&FVBOVertex, &FVBONormal, &FVBOColors, &FVBOIndex, &FVBOSelectVertex, &FVBOSelectNormal,
                         &FVBOSelectIndex, &FVBOSelectColors})
    DeleteBuffer(*buffer);
}

int TPlotRecNodeCollectionRenderer5::MaxIndices() const {
  // An override wins over the driver's value, including one that is zero or negative.
  return FMaxIndicesOverride ? *FMaxIndicesOverride : FRenderer.Support().MaxIndices();
}

namespace {

GLuint UploadIndices(const TPlotRecNodeCollection& collection) {
  GLuint buffer = 0;
  opengl::GLGenBuffers(1, &buffer);
  opengl::GLBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  // Each index is a 32-bit value, hence 4 bytes. Widening before the multiplication matters for
  // big meshes: 600 million indices need 2.4 billion bytes, more than an int can hold.
  opengl::GLBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<std::ptrdiff_t>(collection.IndexCount()) * 4,
                       collection.GetIndexPointer(), GL_STATIC_DRAW);
  // Unbinding matters because a bound index buffer would make a later glDrawElements treat its
  // client pointer as a buffer offset.
  opengl::GLBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  return buffer;
}

}  // namespace

void TPlotRecNodeCollectionRenderer5::Setup() {
  TPlotRecNodeCollection* collection = FirstWithNodes();
  // The vertex buffer stands for the whole set: once it exists nothing is uploaded again until
  // Clear. Clear must therefore leave its name at zero.
  if (!collection || FVBOVertex != 0) return;
  PrepareCollection(*collection);
  const auto n = static_cast<std::size_t>(collection->NodeCount());
  // A position or normal is three floats, 12 bytes, and a colour three bytes. For 1000 entries
  // that makes 12000, 12000 and 3000 bytes.
  FVBOVertex = UploadArrayBuffer(collection->GetVectorPointer(), n * 12);
  FVBONormal = UploadArrayBuffer(collection->GetNormalPointer(), n * 12);
  FVBOColors = UploadArrayBuffer(collection->GetColourPointer(), n * 3);
  // The test is on the driver's limit, not on the size of this mesh. At exactly 100000 the indices
  // stay in client memory; at 100001 they get a buffer.
  if (MaxIndices() > kIndexBufferThreshold) FVBOIndex = UploadIndices(*collection);
}

void TPlotRecNodeCollectionRenderer5::SetupSelect() {
  TPlotRecNodeCollection* collection = FirstWithNodes();
  if (!collection || FVBOSelectVertex != 0) return;
  PrepareCollection(*collection);
  // Has to precede the colour upload below, which copies the picking array as it is at that
  // moment.
  PreparePicking(*collection);
  const auto n = static_cast<std::size_t>(collection->NodeCount());
  FVBOSelectVertex = UploadArrayBuffer(collection->GetVectorPointer(), n * 12);
  FVBOSelectNormal = UploadArrayBuffer(collection->GetNormalPointer(), n * 12);
  FVBOSelectColors = UploadArrayBuffer(collection->GetPickingColourPointer(), n * 3);
  if (MaxIndices() > kIndexBufferThreshold) FVBOSelectIndex = UploadIndices(*collection);
}

void TPlotRecNodeCollectionRenderer5::DrawFrom(GLuint vertex, GLuint normal, GLuint colours, GLuint index) {
  TPlotRecNodeCollection* collection = FirstWithNodes();
  if (!collection) return;
  TClientArrays arrays;
  // With a buffer bound, a null pointer means offset 0 in it. Each pointer call remembers its
  // buffer, so the array binding can be released before drawing.
  arrays.Vertices(nullptr, vertex);
  arrays.Normals(nullptr, normal);
  arrays.Colours(nullptr, colours, 3);
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
  // Index 0 means no index buffer was made and the indices come from the collection. The count
  // comes from the collection in both branches, so it must be prepared even when every array is in
  // a buffer.
  if (index != 0) {
    opengl::GLBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index);
    glDrawElements(GL_TRIANGLES, collection->IndexCount(), GL_UNSIGNED_INT, nullptr);
    opengl::GLBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  } else {
    glDrawElements(GL_TRIANGLES, collection->IndexCount(), GL_UNSIGNED_INT, collection->GetIndexPointer());
  }
}

void TPlotRecNodeCollectionRenderer5::DrawBuffers() {
  Setup();
  if (!FirstWithNodes()) return;
  glColor3ub(255, 255, 255);
  DrawFrom(FVBOVertex, FVBONormal, FVBOColors, FVBOIndex);
}

void TPlotRecNodeCollectionRenderer5::RenderNormal() {
  DrawBuffers();
  CallLabelList();
}

void TPlotRecNodeCollectionRenderer5::RenderSelect(bool) {
  // The argument is ignored: picking colours are assigned when the select buffers are made and
  // reused until ClearSelection.
  SetupSelect();
  if (!FirstWithNodes()) return;
  glColor3ub(255, 255, 255);
  DrawFrom(FVBOSelectVertex, FVBOSelectNormal, FVBOSelectColors, FVBOSelectIndex);
}

void TPlotRecNodeCollectionRenderer5::Clear() {
  TPlotRecNodeCollectionRenderer3::Clear();
  for (GLuint* buffer : {&FVBOVertex, &FVBONormal, &FVBOColors, &FVBOIndex}) DeleteBuffer(*buffer);
}

void TPlotRecNodeCollectionRenderer5::ClearSelection() {
  TPlotRecNodeCollectionRenderer3::ClearSelection();
  for (GLuint* buffer : {&FVBOSelectVertex, &FVBOSelectNormal, &FVBOSelectIndex, &FVBOSelectColors})
    DeleteBuffer(*buffer);
}

// ---- level 6 ----

TPlotRecNodeCollectionRenderer6::~TPlotRecNodeCollectionRenderer6() {
  DeleteProgram(FNormalShaderHandle);
  DeleteProgram(FSelectShaderHandle);
}

void TPlotRecNodeCollectionRenderer6::UseWithScale(GLuint program) {
  // The program must be current first, since a uniform is set on the current program.
  UseProgram(program);
  const GLint scale = UniformLocation(program, "scale");
  // The spheres were built with this renderer's own draw factor; the shader adds the difference to
  // the current one. Built at 2 and now drawn at 3, scale is 1.5 - 1 = 0.5, which grows a radius
  // of 1 to 1.5. The 3D vertex shader has no such uniform, so the location is negative and the
  // step is skipped.
  if (scale >= 0) SetUniform1f(scale, static_cast<float>(FRenderer.GetSymbolDrawFactor() / 2 - FSymbolDrawFactor / 2));
}

void TPlotRecNodeCollectionRenderer6::RenderNormal() {
  if (FNormalShaderHandle == 0)
    FNormalShaderHandle =
        CreateShaderProgram(FIs3D ? NodeLitVertexShader() : NodeScaledVertexShader(), NodePhongFragmentShader());
  UseWithScale(FNormalShaderHandle);
  try {
    DrawBuffers();
  } catch (...) {
    UseProgram(0);
    throw;
  }
  // The labels must not go through the sphere shader, so the program is released before the list
  // is called. The catch block does the same for a failed draw, which would otherwise leave the
  // program active for whatever is drawn next.
  UseProgram(0);
  CallLabelList();
}

void TPlotRecNodeCollectionRenderer6::RenderSelect(bool firstTime) {
  if (!FirstWithNodes()) return;
  if (FSelectShaderHandle == 0)
    FSelectShaderHandle =
        CreateShaderProgram(FIs3D ? NodeLitVertexShader() : NodeScaledVertexShader(), NodeFlatFragmentShader());
  // The vertex shader is chosen as in the normal pass, so the pickable outline has the same size
  // as the visible sphere.
  UseWithScale(FSelectShaderHandle);
  try {
    TPlotRecNodeCollectionRenderer5::RenderSelect(firstTime);
  } catch (...) {
    UseProgram(0);
    throw;
  }
  UseProgram(0);
}

void TPlotRecNodeCollectionRenderer6::Clear() {
  TPlotRecNodeCollectionRenderer5::Clear();
  DeleteProgram(FNormalShaderHandle);
}

void TPlotRecNodeCollectionRenderer6::ClearSelection() {
  TPlotRecNodeCollectionRenderer5::ClearSelection();
  DeleteProgram(FSelectShaderHandle);
}

// ---- shaders ----

const std::string& NodeLitVertexShader() {
  // Works in eye space, where the camera is at the origin; the vector to the viewer is therefore
  // the negated vertex position.
  static const std::string source = R"(uniform vec4 light;
varying vec3 normal;
varying vec3 lightDir;
varying vec3 eyeVec;
void main() {
  normal = gl_NormalMatrix * gl_Normal;
  vec3 eye = vec3(gl_ModelViewMatrix * gl_Vertex);
  lightDir = vec3(gl_LightSource[0].position.xyz - eye);
  eyeVec = -eye;
  gl_FrontColor = gl_Color;
  gl_Position = ftransform();
}
)";
  return source;
}

const std::string& NodeScaledVertexShader() {
  // Moves each vertex along its normal by scale, which changes the radius exactly by that amount
  // when normals have unit length. The position is multiplied out by hand because ftransform would
  // use the unmoved vertex. The viewing direction is the constant z axis, so highlights look alike
  // across the 2D view.
  static const std::string source = R"(uniform vec4 light;
uniform float scale;
varying vec3 normal;
varying vec3 lightDir;
varying vec3 eyeVec;
void main() {
  vec4 v = gl_Vertex + scale * vec4(gl_Normal, 0.0);
  normal = gl_NormalMatrix * gl_Normal;
  vec3 eye = vec3(gl_ModelViewMatrix * v);
  lightDir = vec3(gl_LightSource[0].position.xyz - eye);
  eyeVec = vec3(0.0, 0.0, 1.0);
  gl_FrontColor = gl_Color;
  gl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * v;
}
)";
  return source;
}

const std::string& NodePhongFragmentShader() {
  // Interpolation shortens vectors, so they are normalised again per fragment. Surfaces turned
  // away from the light get the ambient part alone; without the lambda test they could still show
  // a highlight. Where normal, light and viewer line up, the highlight adds its full 0.6 to each
  // colour channel.
  static const std::string source = R"(varying vec3 normal;
varying vec3 lightDir;
varying vec3 eyeVec;
void main() {
  vec4 c = gl_LightSource[0].ambient * gl_Color;
  vec3 N = normalize(normal);
  vec3 L = normalize(lightDir);
  float lambda = dot(N, L);
  if (lambda > 0.0) {
    c += gl_LightSource[0].diffuse * gl_Color * lambda;
    vec3 E = normalize(eyeVec);
    vec3 R = reflect(-L, N);
    c += vec4(0.6, 0.6, 0.6, 1.0) * pow(max(dot(R, E), 0.0), 6.0);
  }
  gl_FragColor = c;
}
)";
  return source;
}

const std::string& NodeFlatFragmentShader() {
  // Lighting is left out on purpose of picking: a shaded colour would no longer match the one
  // entered in the table.
  static const std::string source = "void main() { gl_FragColor = gl_Color; }\n";
  return source;
}

}  // namespace vrk::plot::renderers
