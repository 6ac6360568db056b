/*
 * Draws single plot symbols with their number labels, and the highlighted symbols of a selection.
 * The normal and quick passes walk FPlotRecList, apply the record's render state and colour, and
 * pass the record to DrawRecord, which picks the shape by dynamic type. The picking pass makes its
 * own choice by type, because it sets a picking colour before the shape and leaves the labels out.
 * Colour is shared state: a shape takes the colour set before it, and a leader line turns that
 * colour black, so a label has to follow its shape. The selection renderer reuses the same shapes
 * under a polygon offset.
 */
#include "plot/renderers/symbol_renderers.h"

#include <cstdlib>
#include <typeinfo>

#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

namespace {

const TVrkPointRec kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// The current colour becomes black for a leader line, so it is drawn
// before the record's own colour is needed again.
void DrawLeader(const TVrkPointRec& from, const TVrkPointRec& to) {
  glLineWidth(1);
  TPlotRecOpenGlRenderer::SetColour(0);
  TPlotRecOpenGlRenderer::DrawLine(from, to);
}

}  // namespace

void DrawOctahedron(const TVrkPointRec& p, double h) {
  const TVrkPointRec xm = p - h * kX, xp = p + h * kX, ym = p - h * kY, yp = p + h * kY, zm = p - h * kZ,
                     zp = p + h * kZ;
  // The corners of a face run counterclockwise seen from outside, which OpenGL takes as the front
  // by default; swapping two of them would turn that face inwards. The first four faces meet at
  // the low y tip, the last four at the high one.
  TPlotRecOpenGlRenderer::DrawTriangle(xm, zm, ym);
  TPlotRecOpenGlRenderer::DrawTriangle(zp, xm, ym);
  TPlotRecOpenGlRenderer::DrawTriangle(xp, zp, ym);
  TPlotRecOpenGlRenderer::DrawTriangle(zm, xp, ym);
  TPlotRecOpenGlRenderer::DrawTriangle(zm, xm, yp);
  TPlotRecOpenGlRenderer::DrawTriangle(xm, zp, yp);
  TPlotRecOpenGlRenderer::DrawTriangle(zp, xp, yp);
  TPlotRecOpenGlRenderer::DrawTriangle(xp, zm, yp);
}

void DrawPyramid(const TVrkPointRec& p, double h) {
  const TVrkPointRec xm = p - h * kX, xp = p + h * kX, ym = p - h * kY, yp = p + h * kY, apex = p + h * kZ;
  // Four sloping faces and no base, so the shape is open from below. With p at the origin and h =
  // 2, the rim has corners at 2 and -2 on the x and y axes and the apex is (0, 0, 2).
  TPlotRecOpenGlRenderer::DrawTriangle(ym, apex, xm);
  TPlotRecOpenGlRenderer::DrawTriangle(xm, apex, yp);
  TPlotRecOpenGlRenderer::DrawTriangle(yp, apex, xp);
  TPlotRecOpenGlRenderer::DrawTriangle(xp, apex, ym);
}

void DrawStressPointMark(const TVrkPointRec& p, double h, bool is3D) {
  if (is3D)
    DrawOctahedron(p, h);
  else
    DrawPyramid(p, h);
}

std::string SymbolLabelText(const TPlotRecSymbol& symbol, std::int64_t number) {
  if (!symbol.Text() && symbol.Script().empty()) return {};
  // This test comes before the script is used, so a script alone does not bring up a label. With
  // number 12 an empty script gives "12" if Text is on, and the script "A" gives "A"; with number
  // 0 both give an empty string.
  if (number <= 0) return {};
  return symbol.Script().empty() ? std::to_string(std::llabs(number)) : symbol.Script();
}

void DrawSymbolLabel(const TPlotRecOpenGlRenderer& renderer, const TColorManager* colors, const TVrkPointRec& from,
                     const TVrkPointRec& at, bool leader, const std::string& text, TVerticalAlignment vertical) {
  // Tested before the leader, so that a symbol without a label does not get a line that leads to
  // nothing.
  if (text.empty()) return;
  if (leader) DrawLeader(from, at);
  DrawHintLabel(renderer, colors, at, text, vertical, true);
}

// ---- level 1 ----

bool TPlotRecSymbolRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  // The test is on the exact type, so a derived class is refused too. An empty list accepts
  // nothing, which means the first record has to be added without this test.
  return !FPlotRecList.empty() && typeid(plotRec) == typeid(*FPlotRecList.front());
}

void TPlotRecSymbolRenderer1::DrawNodeSymbol(const TPlotRecSymbolNode& rec) const {
  DrawSphere(rec.Position().AsRec(), 0.5 * SymbolSize(rec));
}

void TPlotRecSymbolRenderer1::DrawNodeLabel(const TPlotRecSymbolNode& rec) const {
  const double s = SymbolSize(rec);
  const TVrkPointRec p = rec.Position().AsRec();
  if (!FIs3D) {
    // Without its node a 2D label has no number to show.
    if (!rec.Node()) return;
    DrawSymbolLabel(*this, FColorManager, p, p + 0.5 * s * kY, false, SymbolLabelText(rec, rec.ID()),
                    TVerticalAlignment::taAlignBottom);
    return;
  }
  std::string text;
  // In 3D a record without its node still gets a label when one is asked for, the script or "0".
  // The zero is written here because SymbolLabelText returns nothing for a number that is not
  // positive.
  if (rec.Node())
    text = SymbolLabelText(rec, rec.ID());
  else if (rec.Text() || !rec.Script().empty())
    text = rec.Script().empty() ? "0" : rec.Script();
  DrawSymbolLabel(*this, FColorManager, p, p + 3 * s * rec.Normal().AsRec(), true, text,
                  TVerticalAlignment::taVerticalCenter);
}

void TPlotRecSymbolRenderer1::DrawPipeSymbol(const TPlotRecSymbolPipe& rec) const {
  const double s = SymbolSize(rec);
  const TVrkPointRec p = rec.Position().AsRec(), n = rec.Normal().AsRec();
  // The cylinder is centred on the position and runs s to either side along the normal. With s = 4
  // it is 8 long for a unit normal.
  DrawCylinder(p + s * n, p - s * n, 0.25 * s, 1);
}

void TPlotRecSymbolRenderer1::DrawStressPointSymbol(const TPlotRecSymbolStressPoint& rec) const {
  // RelativeSize plays no part here, unlike in the shapes that go through SymbolSize.
  // DrawStressPointLabel uses the same 0.5 factor to put its text level with the top corner of the
  // mark, so change both together.
  DrawStressPointMark(rec.Position().AsRec(), 0.5 * FSymbolDrawFactor, FIs3D);
}

void TPlotRecSymbolRenderer1::DrawStressPointLabel(const TPlotRecSymbolStressPoint& rec) const {
  // A label needs its stress point for its number.
  if (!rec.StressPoint()) return;
  const TVrkPointRec p = rec.Position().AsRec();
  DrawSymbolLabel(*this, FColorManager, p, p + 0.5 * FSymbolDrawFactor * kY, FIs3D, SymbolLabelText(rec, rec.ID()),
                  TVerticalAlignment::taAlignBottom);
}

void TPlotRecSymbolRenderer1::DrawPointSupportSymbol(const TPlotRecSymbolPointSupport& rec) const {
  DrawOctahedron(rec.Position().AsRec(), 0.75 * SymbolSize(rec));
}

void TPlotRecSymbolRenderer1::DrawPointSupportLabel(const TPlotRecSymbolPointSupport& rec) const {
  const TVrkPointRec p = rec.Position().AsRec();
  // The leader is drawn in 2D as well as 3D. With s = 2 the octahedron reaches 1.5 from the
  // position and the label stands 6 above it, so most of the line shows.
  DrawSymbolLabel(*this, FColorManager, p, p + 3 * SymbolSize(rec) * kY, true, SymbolLabelText(rec, rec.ID()),
                  TVerticalAlignment::taVerticalCenter);
}

void TPlotRecSymbolRenderer1::DrawAnchorSymbol(const TPlotRecSymbolAnchor& rec) const {
  const double s = SymbolSize(rec);
  const TVrkPointRec p = rec.Position().AsRec(), n = rec.Normal().AsRec();
  const TVrkPointRec e = p + 4 * s * n;
  // This is the normal turned a quarter turn in the xy plane, the direction of the crossbar at the
  // far end of the stem. For a normal of (1, 0, 0) it is (0, -1, 0); with s = 2 the stem is then 8
  // long and each arm reaches 4 sideways.
  const TVrkPointRec q{n.Y, -n.X, 0};
  DrawCylinder(p, e, 0.25 * s, 1);
  DrawCylinder(e + 2 * s * q, e, 0.25 * s, 1);
  DrawCylinder(e - 2 * s * q, e, 0.25 * s, 1);
}

void TPlotRecSymbolRenderer1::DrawFixitySymbol(const TPlotRecSymbolFixation& rec) const {
  const double s = SymbolSize(rec);
  const TVrkPointRec p = rec.Position().AsRec();
  auto cone = [&](const TVrkPointRec& d) { DrawCone(p, p + s * d, 0, 0.3 * s, 1); };
  // The lines carry no normals of their own, so they are drawn unlit in the record's plain colour.
  // Lighting is on afterwards, whatever it was before.
  auto twoLines = [&](const TVrkPointRec& a1, const TVrkPointRec& b1, const TVrkPointRec& a2, const TVrkPointRec& b2) {
    glDisable(GL_LIGHTING);
    glLineWidth(1);
    SetColour(rec.Color());
    DrawLine(p + s * a1, p + s * b1);
    DrawLine(p + s * a2, p + s * b2);
    glEnable(GL_LIGHTING);
  };
  const TVrkPointRec mx = -1 * kX, my = -1 * kY, mz = -1 * kZ;
  switch (rec.FixityType()) {
    case TFixityType::ftX:
      if (FIs3D) {
        cone(mx);
        cone(kX);
      } else {
        // In 2D a fixity in both senses of x is a pair of upright lines. With s = 10 they stand 6
        // to the left and right of the position and reach 9.5 above and below it. The y case is
        // the same pair turned on its side, so both at one point form a grid.
        twoLines({0.6, 0.95, 0}, {0.6, -0.95, 0}, {-0.6, 0.95, 0}, {-0.6, -0.95, 0});
      }
      break;
    case TFixityType::ftXPos: cone(kX); break;
    case TFixityType::ftXNeg: cone(mx); break;
    case TFixityType::ftY:
      if (FIs3D) {
        cone(my);
        cone(kY);
      } else {
        twoLines({0.95, 0.6, 0}, {-0.95, 0.6, 0}, {0.95, -0.6, 0}, {-0.95, -0.6, 0});
      }
      break;
    case TFixityType::ftYPos: cone(kY); break;
    case TFixityType::ftYNeg: cone(my); break;
    case TFixityType::ftZ:
      // A fixity in both senses of z lies along the line of sight in 2D, and nothing is drawn for
      // it there.
      if (FIs3D) {
        cone(mz);
        cone(kZ);
      }
      break;
    case TFixityType::ftZPos: cone(kZ); break;
    case TFixityType::ftZNeg: cone(mz); break;
  }
}

void TPlotRecSymbolRenderer1::DrawRotationFixitySymbol(const TPlotRecSymbolRotationFixation& rec) const {
  const double s = SymbolSize(rec);
  const TVrkPointRec p = rec.Position().AsRec();
  if (!FIs3D) {
    glDisable(GL_LIGHTING);
    glLineWidth(1.5f);
    SetColour(rec.Color());
    const double a = 1.2 * s;
    DrawLine(p + TVrkPointRec{-a, a, 0}, p + TVrkPointRec{a, a, 0});
    DrawLine(p + TVrkPointRec{-a, -a, 0}, p + TVrkPointRec{a, -a, 0});
    DrawLine(p + TVrkPointRec{a, a, 0}, p + TVrkPointRec{a, -a, 0});
    DrawLine(p + TVrkPointRec{-a, a, 0}, p + TVrkPointRec{-a, -a, 0});
    glEnable(GL_LIGHTING);
    return;
  }
  FOpenGLRuntimeSettings->SetLineStipple(false);
  glLineWidth(1);
  SetColour(rec.Color());
  // The twelve cube edges: corners differing in one sign.
  for (int corner = 0; corner < 8; ++corner)
    for (int axis = 0; axis < 3; ++axis) {
      // Bits 0, 1 and 2 of a corner number stand for x, y and z, a set bit meaning the positive
      // side. Starting only from corners whose bit is clear draws an edge once instead of twice:
      // corner 5 has just y clear and gives the single edge from 5 to 7.
      if (corner & (1 << axis)) continue;
      auto at = [&](int c) { return p + s * TVrkPointRec{c & 1 ? 1.0 : -1.0, c & 2 ? 1.0 : -1.0, c & 4 ? 1.0 : -1.0}; };
      DrawLine(at(corner), at(corner | (1 << axis)));
    }
}

void TPlotRecSymbolRenderer1::DrawRecord(const TPlotRec& rec, bool quick) const {
  // The first cast that fits decides, so a class derived from another one in this chain has to be
  // tested before its base. A record of some other kind draws nothing.
  if (const auto* pipe = dynamic_cast<const TPlotRecSymbolPipe*>(&rec)) {
    if (!quick) DrawPipeSymbol(*pipe);
  } else if (const auto* sp = dynamic_cast<const TPlotRecSymbolStressPoint*>(&rec)) {
    if (quick) return;
    DrawStressPointSymbol(*sp);
    DrawStressPointLabel(*sp);
  } else if (const auto* anchor = dynamic_cast<const TPlotRecSymbolAnchor*>(&rec)) {
    DrawAnchorSymbol(*anchor);
  } else if (const auto* support = dynamic_cast<const TPlotRecSymbolPointSupport*>(&rec)) {
    DrawPointSupportSymbol(*support);
    DrawPointSupportLabel(*support);
  } else if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(&rec)) {
    if (quick) return;
    DrawNodeSymbol(*node);
    DrawNodeLabel(*node);
  } else if (const auto* fixation = dynamic_cast<const TPlotRecSymbolFixation*>(&rec)) {
    if (!quick) DrawFixitySymbol(*fixation);
  } else if (const auto* rotation = dynamic_cast<const TPlotRecSymbolRotationFixation*>(&rec)) {
    if (!quick) DrawRotationFixitySymbol(*rotation);
  }
}

void TPlotRecSymbolRenderer1::RenderNormal() {
  FDrawSelection = false;
  for (TPlotRec* rec : FPlotRecList) {
    ApplyRenderState(*rec);
    // Set again for every record, since a leader line of the record before may have left black as
    // the current colour.
    SetGLColour(rec->Color(), rec->GetIsTransparent());
    DrawRecord(*rec, false);
  }
}

void TPlotRecSymbolRenderer1::RenderQuick() {
  FDrawSelection = false;
  for (TPlotRec* rec : FPlotRecList) {
    ApplyRenderState(*rec);
    SetGLColour(rec->Color(), rec->GetIsTransparent());
    DrawRecord(*rec, true);
  }
}

void TPlotRecSymbolRenderer1::RenderSelect(bool firstTime) {
  FDrawSelection = true;
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    TPlotRec& rec = *FPlotRecList[i];
    // The key is the position in FPlotRecList, not a running count of drawn shapes. A skipped
    // record leaves its number unused, and the later keys still match their records. Fixities have
    // no branch here and get no picking colour.
    const int key = static_cast<int>(i);
    if (const auto* pipe = dynamic_cast<const TPlotRecSymbolPipe*>(&rec)) {
      SetPickingColourFor(firstTime, rec, key);
      DrawPipeSymbol(*pipe);
    } else if (const auto* sp = dynamic_cast<const TPlotRecSymbolStressPoint*>(&rec)) {
      SetPickingColourFor(firstTime, rec, key);
      DrawStressPointSymbol(*sp);
    } else if (const auto* anchor = dynamic_cast<const TPlotRecSymbolAnchor*>(&rec)) {
      SetPickingColourFor(firstTime, rec, key);
      DrawAnchorSymbol(*anchor);
    } else if (const auto* support = dynamic_cast<const TPlotRecSymbolPointSupport*>(&rec)) {
      SetPickingColourFor(firstTime, rec, key);
      DrawPointSupportSymbol(*support);
    } else if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(&rec)) {
      // A node symbol without its node is drawn in the normal pass but cannot be picked.
      if (!node->Node()) continue;
      SetPickingColourFor(firstTime, rec, key);
      DrawNodeSymbol(*node);
    }
  }
}

// ---- selected symbols ----

void TPlotRecSelectedSymbolRenderer1::RenderNormal() {
  FOpenGLRuntimeSettings->SetPolygonOffset(true);
  FOpenGLRuntimeSettings->SetPolygonOffsetValue(-1);
  for (TPlotRec* rec : FPlotRecList) {
    ApplyRenderState(*rec);
    // Switched on again after ApplyRenderState, so the highlight keeps its offset whatever state
    // that call leaves behind.
    FOpenGLRuntimeSettings->SetPolygonOffset(true);
    SetGLColour(rec->Color(), rec->GetIsTransparent());
    // Stress points and nodes must be of their selected classes to be drawn here, whereas an
    // anchor is matched by its ordinary class and has no label.
    if (const auto* sp = dynamic_cast<const TPlotRecSymbolStressPointSelected*>(rec)) {
      DrawStressPointSymbol(*sp);
      DrawStressPointLabel(*sp);
    } else if (const auto* node = dynamic_cast<const TPlotRecSymbolNodeSelected*>(rec)) {
      DrawNodeSymbol(*node);
      DrawNodeLabel(*node);
    } else if (const auto* anchor = dynamic_cast<const TPlotRecSymbolAnchor*>(rec)) {
      DrawAnchorSymbol(*anchor);
    }
  }
  // The offset is shared runtime state; left on, it would also shift what is drawn next.
  FOpenGLRuntimeSettings->SetPolygonOffset(false);
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecSymbolRenderer1)
VRK_RENDERER_CREATOR(TPlotRecSymbolRenderer2)
VRK_RENDERER_CREATOR(TPlotRecSelectedSymbolRenderer1)

}  // namespace vrk::plot::renderers
