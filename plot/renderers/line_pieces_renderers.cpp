/*
 * Draws records of many short coloured segments, with the higher levels reusing the steps of the
 * lower ones. Begin sets the shared GL state and End restores lighting and the depth function;
 * between them the pieces go out in immediate mode, from client arrays or from buffers. The list
 * levels wrap the whole normal pass of the level they derive from, while the buffer level uploads
 * its record once.
 */
#include "plot/renderers/line_pieces_renderers.h"

#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecLinePiecesRenderer1)
VRK_RENDERER_CREATOR(TPlotRecLinePiecesRenderer2)
VRK_RENDERER_CREATOR(TPlotRecLinePiecesRenderer3)
VRK_RENDERER_CREATOR(TPlotRecLinePiecesRenderer4)
VRK_RENDERER_CREATOR(TPlotRecLinePiecesRenderer5)

namespace {

constexpr const char* kLinePiecesCaller = "DrawLinePieces";

// A record without an element side counts as not phreatic.
bool OnPhreaticLevel(const TPlotRec& plotRec) {
  return plotRec.ElemSide() && plotRec.ElemSide()->FSide == model::esPhreaticSurface;
}

}  // namespace

// ---- level 1 ----

bool TPlotRecLinePiecesRenderer1::Begin(const TPlotRecLinePieces& pieces) {
  // Leaves before any state is touched, so a caller that gets false returns without calling End.
  if (pieces.Count() == 0) return false;
  // GL_LEQUAL also passes fragments at exactly the stored depth, which GL_LESS rejects, so pieces
  // lying in an already drawn surface can still show.
  glDepthFunc(OnPhreaticLevel(pieces) ? GL_LEQUAL : GL_LESS);
  glDisable(GL_LIGHTING);
  FOpenGLRuntimeSettings->SetDepthMask(true);
  FOpenGLRuntimeSettings->SetDepthTest(true);
  FOpenGLRuntimeSettings->SetLineStipple(false);
  glLineWidth(pieces.LineWidth() > 0 ? static_cast<GLfloat>(pieces.LineWidth()) : 1.0f);
  return true;
}

void TPlotRecLinePiecesRenderer1::End(const TPlotRecLinePieces& pieces, bool checkErrors) {
  glEnable(GL_LIGHTING);
  if (OnPhreaticLevel(pieces)) glDepthFunc(GL_LESS);
  if (checkErrors) CheckGLError(kLinePiecesCaller);
}

void TPlotRecLinePiecesRenderer1::DrawLinePiecesRec(TPlotRecLinePieces& pieces) {
  if (!Begin(pieces)) return;
  ApplyRenderState(pieces);
  const bool transparent = pieces.GetIsTransparent();
  for (int i = 0; i < pieces.Count(); ++i) {
    SetGLColour(static_cast<TColorValue>(pieces.GetColorAt(i)), transparent);
    glBegin(GL_LINES);
    // Piece i owns six floats, its start and then its end: piece 2 reads values 12 to 14 for k = 0
    // and 15 to 17 for k = 3.
    for (int k = 0; k < 6; k += 3)
      glVertex3f(pieces.GetVectorValueAt(6 * i + k), pieces.GetVectorValueAt(6 * i + k + 1),
                 pieces.GetVectorValueAt(6 * i + k + 2));
    glEnd();
    // GL errors may not be queried between glBegin and glEnd, so the check follows each piece, and
    // End is told to skip its own.
    CheckGLError(kLinePiecesCaller);
  }
  End(pieces, false);
}

void TPlotRecLinePiecesRenderer1::RenderNormal() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) DrawLinePiecesRec(Pieces(i));
}

// ---- level 2 ----

TPlotRecLinePiecesRenderer2::~TPlotRecLinePiecesRenderer2() { DeleteList(FCallListNormal); }

void TPlotRecLinePiecesRenderer2::RenderNormal() {
  // The qualified call records the level 1 pass; a plain RenderNormal would dispatch back here and
  // recurse.
  CompileOrCallList(FCallListNormal, [this] { TPlotRecLinePiecesRenderer1::RenderNormal(); });
}

void TPlotRecLinePiecesRenderer2::Clear() { DeleteList(FCallListNormal); }

// ---- level 3 ----

void TPlotRecLinePiecesRenderer3::DrawLinePiecesArrays(TPlotRecLinePieces& pieces) {
  if (!Begin(pieces)) return;
  {
    TClientArrays arrays;
    arrays.Vertices(pieces.GetVectorPointer());
    arrays.Colours(pieces.GetColourPointer());
    // The count is in vertices, two per piece, so 5 pieces draw 10.
    glDrawArrays(GL_LINES, 0, 2 * pieces.Count());
  }
  End(pieces, true);
}

void TPlotRecLinePiecesRenderer3::RenderNormal() {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) DrawLinePiecesArrays(Pieces(i));
}

// ---- level 4 ----

TPlotRecLinePiecesRenderer4::~TPlotRecLinePiecesRenderer4() { DeleteList(FCallListNormal); }

void TPlotRecLinePiecesRenderer4::RenderNormal() {
  CompileOrCallList(FCallListNormal, [this] { TPlotRecLinePiecesRenderer3::RenderNormal(); });
}

void TPlotRecLinePiecesRenderer4::Clear() { DeleteList(FCallListNormal); }

// ---- level 5 ----

TPlotRecLinePiecesRenderer5::~TPlotRecLinePiecesRenderer5() {
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBOColors);
}

void TPlotRecLinePiecesRenderer5::BuildBuffers(TPlotRecLinePieces& pieces) {
  // Testing the vertex buffer is enough, because both buffers are created and deleted together.
  if (FVBOVertex != 0) return;
  FBufferCount = pieces.Count();
  // A piece takes 24 bytes of position (2 ends of 3 floats) and 8 of colour (4 per end), so 100
  // pieces need 2400 and 800.
  FVBOVertex = UploadArrayBuffer(pieces.GetVectorPointer(), static_cast<std::size_t>(FBufferCount) * 24);
  FVBOColors = UploadArrayBuffer(pieces.GetColourPointer(), static_cast<std::size_t>(FBufferCount) * 8);
}

void TPlotRecLinePiecesRenderer5::RenderNormal() {
  if (FPlotRecList.empty()) return;
  TPlotRecLinePieces& pieces = Pieces(0);
  if (!Begin(pieces)) return;
  BuildBuffers(pieces);
  {
    TClientArrays arrays;
    arrays.Vertices(nullptr, FVBOVertex);
    arrays.Colours(nullptr, FVBOColors);
    // Uses the count taken at upload; a record that has grown since would otherwise be read past
    // the end of the buffers.
    glDrawArrays(GL_LINES, 0, 2 * FBufferCount);
  }
  End(pieces, true);
}

void TPlotRecLinePiecesRenderer5::Clear() {
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBOColors);
  FBufferCount = 0;
}

}  // namespace vrk::plot::renderers
