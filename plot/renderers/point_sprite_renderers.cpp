/*
 * Draws node collections as squares textured with a white disc that the node colour tints, and
 * draws them in picking colours for selection. The levels move from immediate mode to display
 * lists, client arrays and buffer objects, and higher ones reuse drawing code of lower ones.
 * Normal and picking passes have separate textures, lists and buffers. A texture has to exist
 * before a list that binds it is compiled, and PrepareCollection has to run before a collection's
 * arrays are read. Clear and ClearSelection drop cached data, which a later pass builds again.
 */
#include "plot/renderers/point_sprite_renderers.h"

#include <cstdint>
#include <vector>

#include "plot/opengl/opengl_runtime_settings.h"
#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite1)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite2)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite3)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite4)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite5)
VRK_RENDERER_CREATOR(TPlotRecNodeCollectionRendererPointSprite6)

bool DiscTexelIsOpaque(int column, int row) {
  // Inside or on a circle of radius 128 around texel (128, 128), 16384 being 128 squared: column 0
  // of row 128 is just inside, while corner (0, 0) gives 32768 and stays transparent.
  return (128 - column) * (128 - column) + (128 - row) * (128 - row) <= 16384;
}

namespace {

// Unlit, blended, textured with the disc for as long as it lives.
class TSpriteState {
 public:
  explicit TSpriteState(GLuint texture) {
    // Saves the enable flags but not the texture binding, so the destructor unbinds the texture
    // itself. The blend function is whatever is in force.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  ~TSpriteState() {
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
  }
  // A copy would pop the attribute stack a second time.
  TSpriteState(const TSpriteState&) = delete;
  TSpriteState& operator=(const TSpriteState&) = delete;
};

// A vertex has two coordinates, two shorts of texture coordinates and three colour bytes.
// IndexCount is used as the number of vertices, four to a square.
void DrawQuadArrays(const TPlotRecNodeCollectionPointSprite& sprites, const std::uint8_t* colours) {
  TClientArrays arrays;
  arrays.Vertices(sprites.GetVectorPointer(), 0, 2);
  arrays.TexCoords(sprites.GetTexCoordPointer(), GL_SHORT, 2);
  arrays.Colours(colours, 0, 3);
  glDrawArrays(GL_QUADS, 0, sprites.IndexCount());
}

}  // namespace

// ---- level 1 ----

TPlotRecNodeCollectionRendererPointSprite1::~TPlotRecNodeCollectionRendererPointSprite1() { DeleteTextures(); }

void TPlotRecNodeCollectionRendererPointSprite1::MakeDiscTexture(GLuint& texture) {
  if (texture != 0) return;
  // The texels start as transparent black; those of the disc become opaque white.
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(kDiscTextureSize) * kDiscTextureSize * 4, 0);
  for (int row = 0; row < kDiscTextureSize; ++row)
    for (int column = 0; column < kDiscTextureSize; ++column)
      if (DiscTexelIsOpaque(column, row))
        for (int k = 0; k < 4; ++k) texels[(static_cast<std::size_t>(row) * kDiscTextureSize + column) * 4 + k] = 255;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kDiscTextureSize, kDiscTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  // No mipmaps are loaded, so the default minifying filter would leave the texture incomplete.
  // Nearest sampling also keeps alpha at 0 or 255, so filtering makes no half-transparent rim.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  // Modulate multiplies the white disc by the current colour, so one texture serves nodes of every
  // colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void TPlotRecNodeCollectionRendererPointSprite1::DeleteTextures() {
  for (GLuint* texture : {&FSymbolTextureID, &FSelectionMaskTextureID}) {
    // The handle goes back to 0, which lets MakeDiscTexture build the texture again.
    if (*texture != 0) glDeleteTextures(1, texture);
    *texture = 0;
  }
}

void TPlotRecNodeCollectionRendererPointSprite1::DrawSymbol(const TPlotRecSymbolNode& node) {
  // The square is as wide as the draw factor: a factor of 0.5 around node (2, 3) spans 1.75 to
  // 2.25 in x and 2.75 to 3.25 in y. The caller must have opened glBegin(GL_QUADS).
  const double h = 0.5 * FSymbolDrawFactor;
  const double x = node.Position().X(), y = node.Position().Y();
  glTexCoord2i(0, 1);
  glVertex3d(x - h, y + h, 0);
  glTexCoord2i(0, 0);
  glVertex3d(x - h, y - h, 0);
  glTexCoord2i(1, 0);
  glVertex3d(x + h, y - h, 0);
  glTexCoord2i(1, 1);
  glVertex3d(x + h, y + h, 0);
}

void TPlotRecNodeCollectionRendererPointSprite1::DrawSymbols() {
  // Comes before the sprite state, because MakeDiscTexture ends with texture 0 bound when it
  // builds one.
  MakeDiscTexture(FSymbolTextureID);
  TSpriteState state(FSymbolTextureID);
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    TPlotRecNodeCollection& collection = Collection(c);
    if (collection.Count() == 0) continue;
    // Applied once per collection, ahead of glBegin; inside the batch only the colour changes from
    // node to node.
    ApplyRenderState(collection);
    glBegin(GL_QUADS);
    for (int i = 0; i < collection.Count(); ++i) {
      const TPlotRecSymbolNode& node = collection.GetSymbolNode(i);
      SetGLColour(node.Color(), node.GetIsTransparent());
      DrawSymbol(node);
    }
    glEnd();
  }
}

void TPlotRecNodeCollectionRendererPointSprite1::RenderSelect(bool firstTime) {
  MakeDiscTexture(FSelectionMaskTextureID);
  TSpriteState state(FSelectionMaskTextureID);
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    TPlotRecNodeCollection& collection = Collection(c);
    if (collection.Count() == 0) continue;
    // The picking colour is set per node, outside the quad batch: applying
    // a record's state inside glBegin/glEnd is not allowed.
    for (int i = 0; i < collection.Count(); ++i) {
      TPlotRecSymbolNode& node = collection.GetSymbolNode(i);
      SetPickingColourFor(firstTime, node, i);
      glBegin(GL_QUADS);
      DrawSymbol(node);
      glEnd();
    }
  }
}

void TPlotRecNodeCollectionRendererPointSprite1::Clear() {
  TPlotRecNodeCollectionRenderer1::Clear();
  DeleteTextures();
}

// ---- level 2 ----

TPlotRecNodeCollectionRendererPointSprite2::~TPlotRecNodeCollectionRendererPointSprite2() {
  DeleteList(FCallListNodes);
  DeleteList(FCallListText);
  DeleteList(FCallListSelect);
}

void TPlotRecNodeCollectionRendererPointSprite2::RenderNormal() {
  // The textures are made outside the lists, which only bind them.
  MakeDiscTexture(FSymbolTextureID);
  // DrawSymbols calls MakeDiscTexture again, which returns at once because the texture exists;
  // otherwise the upload would be recorded in the list.
  CompileOrCallList(FCallListNodes, [this] { DrawSymbols(); });
  CompileOrCallList(FCallListText, [this] { DrawLabels(); });
}

void TPlotRecNodeCollectionRendererPointSprite2::RenderSelect(bool firstTime) {
  MakeDiscTexture(FSelectionMaskTextureID);
  // firstTime counts only while the list is compiled. A replay repeats the recorded picking
  // colours until ClearSelection deletes the list.
  CompileOrCallList(FCallListSelect,
                    [this, firstTime] { TPlotRecNodeCollectionRendererPointSprite1::RenderSelect(firstTime); });
}

// The textures stay, because the picking list, which is left to ClearSelection, binds one of them
// by its id.
void TPlotRecNodeCollectionRendererPointSprite2::Clear() {
  DeleteList(FCallListText);
  DeleteList(FCallListNodes);
}

void TPlotRecNodeCollectionRendererPointSprite2::ClearSelection() {
  TPlotRecNodeCollectionRendererPointSprite1::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 3 ----

TPlotRecNodeCollectionRendererPointSprite3::~TPlotRecNodeCollectionRendererPointSprite3() { DeleteList(FCallListText); }

void TPlotRecNodeCollectionRendererPointSprite3::PrepareCollection(TPlotRecNodeCollection& collection) const {
  // An index count below 1 marks a collection that is not prepared yet, so later passes reuse the
  // arrays and the draw factor they were built with.
  if (collection.IndexCount() < 1)
    collection.Prepare(FSymbolDrawFactor / 2, NodeSphereSlices(FPrimitiveQuadricPrecision),
                       NodeSphereStacks(FPrimitiveQuadricPrecision));
}

void TPlotRecNodeCollectionRendererPointSprite3::PreparePicking(TPlotRecNodeCollection& collection) {
  // The collection is added before CurrentColor is read, otherwise it would get the colour current
  // before its own entry. The whole collection is one entry, whereas level 1 sets a picking colour
  // for each node.
  FColorPlotRecRefList.Add(&collection);
  collection.PreparePickingColour(static_cast<std::int32_t>(FColorPlotRecRefList.CurrentColor()));
  FPickingPrepared = true;
}

void TPlotRecNodeCollectionRendererPointSprite3::DrawArrays() {
  MakeDiscTexture(FSymbolTextureID);
  TSpriteState state(FSymbolTextureID);
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    auto& sprites = static_cast<TPlotRecNodeCollectionPointSprite&>(Collection(c));
    if (sprites.Count() == 0) continue;
    PrepareCollection(sprites);
    DrawQuadArrays(sprites, sprites.GetColourPointer());
  }
}

void TPlotRecNodeCollectionRendererPointSprite3::CallLabelList() {
  CompileOrCallList(FCallListText, [this] { DrawLabels(); });
}

void TPlotRecNodeCollectionRendererPointSprite3::RenderNormal() {
  DrawArrays();
  CallLabelList();
}

void TPlotRecNodeCollectionRendererPointSprite3::RenderSelect(bool firstTime) {
  MakeDiscTexture(FSelectionMaskTextureID);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, FSelectionMaskTextureID);
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) {
    auto& sprites = static_cast<TPlotRecNodeCollectionPointSprite&>(Collection(c));
    if (sprites.Count() == 0) continue;
    PrepareCollection(sprites);
    // A first pass assigns new picking colours to each collection that has nodes.
    if (firstTime || !FPickingPrepared) PreparePicking(sprites);
    DrawQuadArrays(sprites, sprites.GetPickingColourPointer());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

void TPlotRecNodeCollectionRendererPointSprite3::Clear() {
  TPlotRecNodeCollectionRendererPointSprite1::Clear();
  // The arrays depend on the draw factor and precision, so they are given up here for
  // PrepareCollection to build anew.
  for (std::size_t c = 0; c < FPlotRecList.size(); ++c) Collection(c).UnPrepare();
  DeleteList(FCallListText);
}

// ---- level 4 ----

TPlotRecNodeCollectionRendererPointSprite4::~TPlotRecNodeCollectionRendererPointSprite4() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecNodeCollectionRendererPointSprite4::RenderNormal() {
  MakeDiscTexture(FSymbolTextureID);
  // glDrawArrays copies the vertex data into the list while it is compiled, so a replay does not
  // read the client arrays. The label list is made outside, since one display list cannot be
  // compiled inside another.
  CompileOrCallList(FCallListNormal, [this] { DrawArrays(); });
  CallLabelList();
}

void TPlotRecNodeCollectionRendererPointSprite4::RenderSelect(bool firstTime) {
  MakeDiscTexture(FSelectionMaskTextureID);
  CompileOrCallList(FCallListSelect,
                    [this, firstTime] { TPlotRecNodeCollectionRendererPointSprite3::RenderSelect(firstTime); });
}

void TPlotRecNodeCollectionRendererPointSprite4::Clear() {
  TPlotRecNodeCollectionRendererPointSprite3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecNodeCollectionRendererPointSprite4::ClearSelection() {
  TPlotRecNodeCollectionRendererPointSprite3::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 5 ----

TPlotRecNodeCollectionRendererPointSprite5::~TPlotRecNodeCollectionRendererPointSprite5() {
  for (GLuint* buffer :
       {&FVBOVertex, &FVBOTexCoord, &FVBOColors, &FVBOSelectVertex, &FVBOSelectTexCoord, &FVBOSelectColors})
    DeleteBuffer(*buffer);
}

void TPlotRecNodeCollectionRendererPointSprite5::Setup() {
  TPlotRecNodeCollection* collection = FirstWithNodes();
  // The buffers hold the first collection with nodes; a nonzero FVBOVertex means they are loaded.
  if (!collection || FVBOVertex != 0) return;
  auto& sprites = static_cast<TPlotRecNodeCollectionPointSprite&>(*collection);
  PrepareCollection(sprites);
  const auto n = static_cast<std::size_t>(sprites.NodeCount());
  // Bytes per vertex are 8 for two floats, 4 for two shorts and 3 for the colour, as DrawFrom
  // declares them: 100 vertices take 800, 400 and 300 bytes.
  FVBOVertex = UploadArrayBuffer(sprites.GetVectorPointer(), n * 8);
  FVBOTexCoord = UploadArrayBuffer(sprites.GetTexCoordPointer(), n * 4);
  FVBOColors = UploadArrayBuffer(sprites.GetColourPointer(), n * 3);
}

void TPlotRecNodeCollectionRendererPointSprite5::SetupSelect() {
  TPlotRecNodeCollection* collection = FirstWithNodes();
  if (!collection || FVBOSelectVertex != 0) return;
  auto& sprites = static_cast<TPlotRecNodeCollectionPointSprite&>(*collection);
  PrepareCollection(sprites);
  // Has to come before the upload, which copies the picking colours prepared here.
  PreparePicking(sprites);
  const auto n = static_cast<std::size_t>(sprites.NodeCount());
  // Positions and texture coordinates are loaded a second time, so Clear can free the drawing
  // buffers without touching those for picking.
  FVBOSelectVertex = UploadArrayBuffer(sprites.GetVectorPointer(), n * 8);
  FVBOSelectTexCoord = UploadArrayBuffer(sprites.GetTexCoordPointer(), n * 4);
  FVBOSelectColors = UploadArrayBuffer(sprites.GetPickingColourPointer(), n * 3);
}

void TPlotRecNodeCollectionRendererPointSprite5::DrawFrom(GLuint vertex, GLuint texCoord, GLuint colours) {
  // Callers have checked that there is a collection with nodes. The null pointers below are
  // offsets of 0 into the buffers passed beside them.
  TPlotRecNodeCollection* collection = FirstWithNodes();
  TClientArrays arrays;
  arrays.Vertices(nullptr, vertex, 2);
  arrays.TexCoords(nullptr, GL_SHORT, 2, texCoord);
  arrays.Colours(nullptr, colours, 3);
  // The array pointers already refer to their buffers, so unbinding does not affect the draw, and
  // later client arrays are not taken for buffer offsets.
  opengl::GLBindBuffer(GL_ARRAY_BUFFER, 0);
  glDrawArrays(GL_QUADS, 0, collection->IndexCount());
}

void TPlotRecNodeCollectionRendererPointSprite5::RenderNormal() {
  Setup();
  if (TPlotRecNodeCollection* collection = FirstWithNodes()) {
    MakeDiscTexture(FSymbolTextureID);
    TSpriteState state(FSymbolTextureID);
    const TPlotRecSymbolNode& first = collection->GetSymbolNode(0);
    SetGLColour(first.Color(), first.GetIsTransparent());
    DrawFrom(FVBOVertex, FVBOTexCoord, FVBOColors);
  }
  CallLabelList();
}

// The parameter is not needed: picking colours are assigned when SetupSelect loads the buffers and
// last until ClearSelection.
void TPlotRecNodeCollectionRendererPointSprite5::RenderSelect(bool) {
  SetupSelect();
  if (!FirstWithNodes()) return;
  MakeDiscTexture(FSelectionMaskTextureID);
  TSpriteState state(FSelectionMaskTextureID);
  DrawFrom(FVBOSelectVertex, FVBOSelectTexCoord, FVBOSelectColors);
}

void TPlotRecNodeCollectionRendererPointSprite5::Clear() {
  TPlotRecNodeCollectionRendererPointSprite3::Clear();
  // Setup loads only while FVBOVertex is 0, so the buffers must go together with the arrays they
  // were copied from.
  for (GLuint* buffer : {&FVBOVertex, &FVBOTexCoord, &FVBOColors}) DeleteBuffer(*buffer);
}

void TPlotRecNodeCollectionRendererPointSprite5::ClearSelection() {
  TPlotRecNodeCollectionRendererPointSprite3::ClearSelection();
  for (GLuint* buffer : {&FVBOSelectVertex, &FVBOSelectTexCoord, &FVBOSelectColors}) DeleteBuffer(*buffer);
}

}  // namespace vrk::plot::renderers
