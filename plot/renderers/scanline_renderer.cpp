/*
 * Draws the scan line from the record's point list, in which entry 0 is passed over and entries 1
 * and 2 are the ends of the line. RenderNormal takes the first record and hands it to Draw2D or
 * Draw3D. Both draw the line, then the balls, then the labels, and change the depth test between
 * these steps, so the order matters. IsMarkedScanPoint is the common filter that keeps balls and
 * labels on the same points.
 */
#include "plot/renderers/scanline_renderer.h"

#include "plot/renderers/hint_label.h"
#include "plot/renderers/renderer_creators.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::plot::renderers {

VRK_RENDERER_CREATOR(TPlotRecScanlineRenderer1)

namespace {

constexpr int kScanlineColorSlot = 49;
// The special ids are negative, which keeps them apart from ids 0 and up, which ScanPointLabel can
// turn into letters.
constexpr std::int32_t kPlaneID = -1, kMinID = -2, kMaxID = -3, kUserID = -4, kDistanceID = -5;

}  // namespace

// Min and max ids pass the test, as do the ids of ordinary crossings.
bool IsMarkedScanPoint(int index, std::int32_t id) {
  return index >= 1 && id != kPlaneID && id != kUserID && id != kDistanceID;
}

std::string ScanPointLabel(const model::TDataPoint& point, bool scanlineLabel) {
  // The special ids have to be handled before the letter: -3 added to 'A' would give '>', while id
  // 2 gives 'C' as meant.
  if (point.ID == kMaxID) return runtime::TranslateUiText("Max");
  if (point.ID == kMinID) return runtime::TranslateUiText("Min");
  if (scanlineLabel) return std::string(1, static_cast<char>('A' + point.ID));
  return runtime::FormatEngineeringNumber(point.Value, 3);
}

void TPlotRecScanlineRenderer1::DrawLabel(const TVrkPointRec& at, const std::string& text, TAlignment alignment,
                                          TVerticalAlignment vertical, bool transparent) const {
  // Without a colour manager the label falls back to colour 0 on white.
  const TColorValue pen = FColorManager ? FColorManager->GetColor(kPenColorSlot) : 0;
  const TColorValue back = FColorManager ? FColorManager->GetColor(kHintBoxBgSlot) : 0xFFFFFF;
  DrawLabelTextAt(at, text, alignment, vertical, 0, kHintLabelFontName, kHintLabelFontSize, false, pen, back,
                  transparent, true);
}

void TPlotRecScanlineRenderer1::DrawBalls(const TPlotRecScanline& scanline) const {
  const model::TDataPointList& list = scanline.ScanList();
  for (int i = 1; i < list.Count(); ++i) {
    const model::TDataPoint& p = list.GetItems(i);
    if (!IsMarkedScanPoint(i, p.ID)) continue;
    const bool end = p.ID == kMinID || p.ID == kMaxID;
    // Min and max balls are larger than crossings: with a draw factor of 10 the sizes are 10 and
    // 7.
    DrawSphere(p.AsRec(), end ? FSymbolDrawFactor : 0.7 * FSymbolDrawFactor);
  }
}

void TPlotRecScanlineRenderer1::Draw2D(const TPlotRecScanline& scanline) {
  const model::TDataPointList& list = scanline.ScanList();
  // Saved so that the closing lines can put back the depth state the caller had.
  const bool depthTest = FOpenGLRuntimeSettings->DepthTest(), depthMask = FOpenGLRuntimeSettings->DepthMask();
  SetColour(FColorManager ? FColorManager->GetColor(kScanlineColorSlot) : 0x008000);
  // Three entries are needed because indices 1 and 2 are read.
  if (list.Count() >= 3) DrawLine(list.GetItems(1).AsRec(), list.GetItems(2).AsRec());
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  FOpenGLRuntimeSettings->SetDepthMask(true);
  FOpenGLRuntimeSettings->SetDepthTest(true);
  DrawBalls(scanline);
  // Labels are drawn without the depth test so that balls already drawn cannot hide them.
  FOpenGLRuntimeSettings->SetDepthTest(false);
  for (int i = 1; i < list.Count(); ++i) {
    const model::TDataPoint& p = list.GetItems(i);
    if (!IsMarkedScanPoint(i, p.ID)) continue;
    // The label starts one draw factor to the right of its point: with factor 2, a point at x = 10
    // has its label at x = 12.
    DrawLabel(p.AsRec() + TVrkPointRec{FSymbolDrawFactor, 0, 0}, ScanPointLabel(p, scanline.ScanlineLabel()),
              TAlignment::taLeftJustify, TVerticalAlignment::taAlignBottom, true);
  }
  FOpenGLRuntimeSettings->SetDepthTest(depthTest);
  FOpenGLRuntimeSettings->SetDepthMask(depthMask);
  CheckGLError("DrawScanline");
}

void TPlotRecScanlineRenderer1::Draw3D(const TPlotRecScanline& scanline) {
  const model::TDataPointList& list = scanline.ScanList();
  const bool position = scanline.ScanLineType() == TScanLineType::sltPosition;
  FOpenGLRuntimeSettings->SetBlend(false);
  FOpenGLRuntimeSettings->SetDepthMask(true);
  FOpenGLRuntimeSettings->SetDepthTest(true);
  SetColour(FColorManager ? FColorManager->GetColor(kScanlineColorSlot) : 0x008000);
  if (list.Count() >= 3) DrawLine(list.GetItems(1).AsRec(), list.GetItems(2).AsRec());
  DrawBalls(scanline);
  // Position labels may hide behind the model; the others always show.
  if (!position) FOpenGLRuntimeSettings->SetDepthTest(false);
  const std::vector<TVrkPointRec>& normals = scanline.ScanPointNormals();
  for (int i = 1; i < list.Count(); ++i) {
    const model::TDataPoint& p = list.GetItems(i);
    if (!IsMarkedScanPoint(i, p.ID)) continue;
    const std::string text = ScanPointLabel(p, scanline.ScanlineLabel());
    if (position) {
      // The normals may be fewer than the points. A missing one counts as zero, which puts the
      // label on the point itself.
      const TVrkPointRec normal = i < static_cast<int>(normals.size()) ? normals[i] : TVrkPointRec{};
      // With factor 2 and a normal of length 1 the label stands 10 units off the point, joined to
      // it by the line drawn below.
      const TVrkPointRec at = p.AsRec() + (5 * FSymbolDrawFactor) * normal;
      glLineWidth(1);
      SetColour(0);
      DrawLine(p.AsRec(), at);
      DrawLabel(at, text, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, false);
    } else {
      DrawLabel(p.AsRec(), text, TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, true);
    }
  }
  // Turns the test back on after labels drawn without it. Unlike Draw2D, this sets a fixed state
  // and does not restore the caller's.
  FOpenGLRuntimeSettings->SetDepthTest(true);
  CheckGLError("DrawScanline");
}

void TPlotRecScanlineRenderer1::RenderNormal() {
  // front() on an empty list would be undefined.
  if (FPlotRecList.empty()) return;
  // The cast is unchecked, so the list must hold scan-line records, as the factory's row for this
  // class provides. Records after the first are not drawn.
  const auto& scanline = static_cast<const TPlotRecScanline&>(*FPlotRecList.front());
  if (scanline.ScanLineType() == TScanLineType::sltOFF || scanline.ScanList().Count() == 0) return;
  if (FIs3D)
    Draw3D(scanline);
  else
    Draw2D(scanline);
}

}  // namespace vrk::plot::renderers
