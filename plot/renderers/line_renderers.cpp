/*
 * Draws batches of single lines, and draws them again in picking colours so that a line can be
 * identified. Level 1 sets width and style line by line, while the array and buffer levels apply
 * the first line's attributes to the whole batch, which is why they accept fewer lines. Normal and
 * picking data are prepared on first use and cached separately: Clear drops the first kind and
 * ClearSelection the second. Index i in FPlotRecList ties a line to its vertices and its picking
 * colour.
 */
#include "plot/renderers/line_renderers.h"

#include "plot/renderers/gl_objects.h"
#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecLineRenderer1)
VRK_RENDERER_CREATOR(TPlotRecLineRenderer2)
VRK_RENDERER_CREATOR(TPlotRecLineRenderer3)
VRK_RENDERER_CREATOR(TPlotRecLineRenderer4)
VRK_RENDERER_CREATOR(TPlotRecLineRenderer5)

namespace {

constexpr TElemSideKind kClusterBorder = static_cast<TElemSideKind>(35);

// OpenGL reports an error for a width of 0 or less, hence the fallback to one pixel.
void LineWidth(double width) { glLineWidth(width > 0 ? static_cast<GLfloat>(width) : 1.0f); }

// Colour values keep red in the lowest byte, so 0x030201 is written as 1, 2, 3, 255, repeated for
// each vertex.
void PutPickColour(std::uint8_t* out, TColorValue color, int vertices) {
  for (int k = 0; k < vertices; ++k) {
    out[4 * k] = static_cast<std::uint8_t>(color & 0xFF);
    out[4 * k + 1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    out[4 * k + 2] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    out[4 * k + 3] = 255;
  }
}

// The picking pass keeps its enable switches to itself.
class TPickingState {
 public:
  TPickingState() {
    // This group holds the glEnable switches, so the pop brings lighting back as it was before the
    // pass instead of forcing it on. Line width is not part of it, so the passes still call
    // EndPass.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
  }
  ~TPickingState() { glPopAttrib(); }
  // A copy would pop the attribute stack a second time.
  TPickingState(const TPickingState&) = delete;
  TPickingState& operator=(const TPickingState&) = delete;
};

}  // namespace

// ---- level 1 ----

bool TPlotRecLineRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  // An empty batch answers false before front() is reached.
  return dynamic_cast<const TPlotRecLine*>(&plotRec) && !FPlotRecList.empty() &&
         FPlotRecList.front()->Color() == plotRec.Color();
}

void TPlotRecLineRenderer1::RenderQuick() {
  if (FIs3D || FPlotRecList.empty() || FPlotRecList.front()->GetSideKind() != kClusterBorder) return;
  // The call is virtual, so a list or buffer level draws from its own prepared data here.
  RenderNormal();
}

void TPlotRecLineRenderer1::DrawLineRec(const TPlotRecLine& line) {
  FOpenGLRuntimeSettings->SetDepthMask(true);
  FOpenGLRuntimeSettings->SetDepthTest(true);
  // Width and stipple may not change between glBegin and glEnd, so they are set first.
  LineWidth(line.LineWidth());
  SetLineStyle(line.LineStyle());
  glBegin(GL_LINES);
  Vertex(line.StartPoint());
  Vertex(line.EndPoint());
  glEnd();
  CheckGLError("DrawLine");
}

void TPlotRecLineRenderer1::EndPass() {
  glLineWidth(1);
  SetLineStyle(TPenStyle::psSolid);
}

void TPlotRecLineRenderer1::RenderNormal() {
  glDisable(GL_LIGHTING);
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    const TPlotRecLine& line = Line(i);
    ApplyRenderState(line);
    SetGLColour(line.Color(), line.GetIsTransparent());
    DrawLineRec(line);
  }
  glEnable(GL_LIGHTING);
  EndPass();
}

void TPlotRecLineRenderer1::RenderSelect(bool firstTime) {
  {
    TPickingState state;
    for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
      TPlotRecLine& line = Line(i);
      // A skipped line still uses up its index, so the i passed on for picking stays its position
      // in FPlotRecList.
      if (!line.ElemSide()) continue;
      // A dashed line is picked along its whole length.
      const TPenStyle style = line.LineStyle();
      // DrawLineRec reads the style from the record, so the record itself is switched to solid and
      // put back after drawing.
      line.SetLineStyle(TPenStyle::psSolid);
      SetPickingColourFor(firstTime, line, static_cast<int>(i));
      DrawLineRec(line);
      line.SetLineStyle(style);
    }
    EndPass();
  }
}

// ---- level 2 ----

TPlotRecLineRenderer2::~TPlotRecLineRenderer2() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecLineRenderer2::RenderNormal() {
  CompileOrCallList(FCallListNormal, [this] { TPlotRecLineRenderer1::RenderNormal(); });
}

void TPlotRecLineRenderer2::RenderSelect(bool firstTime) {
  // The flag reaches only the pass being recorded; it has no effect when an existing list is
  // replayed.
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecLineRenderer1::RenderSelect(firstTime); });
}

void TPlotRecLineRenderer2::Clear() { DeleteList(FCallListNormal); }

void TPlotRecLineRenderer2::ClearSelection() {
  TPlotRecLineRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 3 ----

bool TPlotRecLineRenderer3::AcceptPlotRec(const TPlotRec& plotRec) const {
  // Has to come first: a true answer proves that the list is not empty and that the record is a
  // line, which front() and the static casts rely on.
  if (!TPlotRecLineRenderer1::AcceptPlotRec(plotRec)) return false;
  const auto& first = static_cast<const TPlotRecLine&>(*FPlotRecList.front());
  const auto& line = static_cast<const TPlotRecLine&>(plotRec);
  // BeginBatch applies one style and one width to the whole batch, so a line that differed would
  // be drawn with the wrong ones.
  return first.LineStyle() == line.LineStyle() && first.LineWidth() == line.LineWidth();
}

void TPlotRecLineRenderer3::BuildVertexArray() {
  // A non-zero FCount doubles as the built mark: lines added later stay out until Clear resets it.
  // With an empty list it stays 0, and the next call tries again.
  if (FCount != 0) return;
  FCount = static_cast<int>(FPlotRecList.size());
  FVectors.resize(static_cast<std::size_t>(FCount) * 6);
  for (int i = 0; i < FCount; ++i) {
    const TPlotRecLine& line = Line(i);
    float* v = &FVectors[static_cast<std::size_t>(i) * 6];
    const TVrkPointRec* points[2] = {&line.StartPoint(), &line.EndPoint()};
    for (int k = 0; k < 2; ++k) {
      v[3 * k] = static_cast<float>(points[k]->X);
      v[3 * k + 1] = static_cast<float>(points[k]->Y);
      v[3 * k + 2] = static_cast<float>(points[k]->Z);
    }
  }
}

void TPlotRecLineRenderer3::BuildSelectColors() {
  // The vertices come first because this step sets FCount, which sizes the colours.
  BuildVertexArray();
  if (!FSelectColors.empty()) return;
  FSelectColors.resize(static_cast<std::size_t>(FCount) * 8);
  for (int i = 0; i < FCount; ++i)
    PutPickColour(&FSelectColors[static_cast<std::size_t>(i) * 8], SetPickingColour(true, Line(i), i), 2);
}

void TPlotRecLineRenderer3::BeginBatch(bool picking) {
  const TPlotRecLine& first = Line(0);
  glDisable(GL_LIGHTING);
  ApplyRenderState(first);
  // When picking, the colour array supplies the colours instead.
  if (!picking) SetGLColour(first.Color(), first.GetIsTransparent());
  LineWidth(first.LineWidth());
  FOpenGLRuntimeSettings->SetDepthMask(true);
  FOpenGLRuntimeSettings->SetDepthTest(true);
  SetLineStyle(picking ? TPenStyle::psSolid : first.LineStyle());
}

void TPlotRecLineRenderer3::DrawBatch(GLuint vertexBuffer, const std::uint8_t* colours, GLuint colourBuffer,
                                      int vertexCount) {
  TClientArrays arrays;
  arrays.Vertices(FVectors.data(), vertexBuffer);
  // With neither colour argument the array stays off, and the current colour set by BeginBatch
  // holds for the batch.
  if (colours || colourBuffer) arrays.Colours(colours, colourBuffer);
  glDrawArrays(GL_LINES, 0, vertexCount);
}

void TPlotRecLineRenderer3::RenderNormal() {
  BuildVertexArray();
  if (FCount == 0) return;
  BeginBatch(false);
  DrawBatch(0, nullptr, 0, 2 * FCount);
  glEnable(GL_LIGHTING);
  EndPass();
}

void TPlotRecLineRenderer3::RenderSelect(bool) {
  if (FPlotRecList.empty() || !FPlotRecList.front()->ElemSide()) return;
  TPickingState state;
  BuildSelectColors();
  BeginBatch(true);
  DrawBatch(0, FSelectColors.data(), 0, 2 * FCount);
  EndPass();
}

void TPlotRecLineRenderer3::Clear() {
  FVectors.clear();
  FCount = 0;
}

void TPlotRecLineRenderer3::ClearSelection() {
  TPlotRecLineRenderer1::ClearSelection();
  FSelectColors.clear();
}

// ---- level 4 ----

TPlotRecLineRenderer4::~TPlotRecLineRenderer4() {
  DeleteList(FCallListNormal);
  DeleteList(FCallListSelect);
}

void TPlotRecLineRenderer4::RenderNormal() {
  CompileOrCallList(FCallListNormal, [this] { TPlotRecLineRenderer3::RenderNormal(); });
}

void TPlotRecLineRenderer4::RenderSelect(bool firstTime) {
  CompileOrCallList(FCallListSelect, [this, firstTime] { TPlotRecLineRenderer3::RenderSelect(firstTime); });
}

void TPlotRecLineRenderer4::Clear() {
  // Arrays and list go together; a surviving list would keep replaying the old lines.
  TPlotRecLineRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecLineRenderer4::ClearSelection() {
  TPlotRecLineRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// ---- level 5 ----

TPlotRecLineRenderer5::~TPlotRecLineRenderer5() {
  // Buffer names belong to a GL context, so the destructor must run while that context is current.
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectColors);
}

void TPlotRecLineRenderer5::BuildVertexBuffer() {
  if (FVBOVertex != 0) return;
  BuildVertexArray();
  if (FCount == 0) return;
  // A line takes 24 bytes, two ends of three 4-byte floats.
  FVBOVertex = UploadArrayBuffer(FVectors.data(), static_cast<std::size_t>(FCount) * 24);
}

void TPlotRecLineRenderer5::RenderNormal() {
  BuildVertexBuffer();
  if (FCount == 0) return;
  BeginBatch(false);
  DrawBatch(FVBOVertex, nullptr, 0, 2 * FCount);
  glEnable(GL_LIGHTING);
  EndPass();
}

void TPlotRecLineRenderer5::BuildSelectColors() {
  // The level 3 step fills the vectors and colours in client memory, which the uploads below copy.
  TPlotRecLineRenderer3::BuildSelectColors();
  if (FVBOSelectVertex != 0 || FCount == 0) return;
  // Picking has its own vertex buffer, so it works before any normal pass has run, and Clear can
  // delete the normal buffer without touching it.
  FVBOSelectVertex = UploadArrayBuffer(FVectors.data(), static_cast<std::size_t>(FCount) * 24);
  FVBOSelectColors = UploadArrayBuffer(FSelectColors.data(), static_cast<std::size_t>(FCount) * 8);
}

void TPlotRecLineRenderer5::RenderSelect(bool) {
  if (FPlotRecList.empty() || !FPlotRecList.front()->ElemSide()) return;
  TPickingState state;
  BuildSelectColors();
  BeginBatch(true);
  // The buffers hold the lines prepared first; later records wait for Clear.
  DrawBatch(FVBOSelectVertex, nullptr, FVBOSelectColors, 2 * FCount);
  EndPass();
}

void TPlotRecLineRenderer5::Clear() {
  TPlotRecLineRenderer3::Clear();
  DeleteBuffer(FVBOVertex);
}

void TPlotRecLineRenderer5::ClearSelection() {
  TPlotRecLineRenderer3::ClearSelection();
  DeleteBuffer(FVBOSelectColors);
  DeleteBuffer(FVBOSelectVertex);
}

}  // namespace vrk::plot::renderers
