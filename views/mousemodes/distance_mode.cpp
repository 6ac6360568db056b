/*
 * Runs a pick in two steps: FFirstPoint tells whether the next hit is the first or the second
 * point, and Paint draws the line only while it is false. A press that hits no node or stress
 * point goes to the pan and rotate base class with its own button. The second hit reports both
 * picks through OnMeasurement and then ends the mode.
 */
#include "views/mousemodes/distance_mode.h"

#include "plot/plot_data.h"
#include "plot/plot_rec_symbols.h"
#include "runtime/translation.h"

namespace vrk::views {

namespace {

// A node or stress-point symbol names its point; anything else none.
bool ReadPoint(const plot::TPlotRec* rec, TDistancePick& pick) {
  // Cleared first, so a failed read leaves Number at -1 and the kind at esNone instead of an
  // earlier pick.
  pick = {};
  if (const auto* node = dynamic_cast<const plot::TPlotRecSymbolNode*>(rec)) {
    pick = {node->GetID(), node->GetSideKind()};
    return true;
  }
  if (const auto* point = dynamic_cast<const plot::TPlotRecSymbolStressPoint*>(rec)) {
    pick = {point->GetID(), point->GetSideKind()};
    return true;
  }
  return false;
}

}  // namespace

std::string TManipulatorDistanceMes::GetHintDescription() const {
  return runtime::TranslateUiText("Distance measurement");
}

void TManipulatorDistanceMes::Activate() {
  TManipulatorPanRotate::Activate();
  FWorldStartPoint = {};
  FFirstPoint = true;
  if (FView) FView->SetScreenCursor(kCursor);
}

void TManipulatorDistanceMes::DeActivate() {
  FMouseButton = plot::TManMouseButton::mmbNone;
  // Set before DoCameraChanged, so a repaint it causes finds Paint returning early and the line
  // disappears.
  FFirstPoint = true;
  TManipulatorPanRotate::DeActivate();
  DoCameraChanged();
  if (FView) FView->SetScreenCursor(0);
}

void TManipulatorDistanceMes::MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  if (FView) FView->SetScreenCursor(kCursor);
  plot::TRenderer* renderer = FView ? FView->Renderer() : nullptr;
  plot::TPlotRec* rec = nullptr;
  std::vector<plot::TPlotRec*> picked;
  if (renderer) {
    picked = renderer->PlotRecsAt(x, y, 1);
    rec = plot::FindDescribedPlotRec(&picked);
  }
  // Without a renderer or a record the kind is esNone, which fails the test below. That is why the
  // branch can use renderer without checking it again.
  const model::TElemSideKind kind = rec ? rec->GetSideKind() : model::esNone;
  if (button == plot::TManMouseButton::mmbLeft && (kind == model::esNode || kind == model::esStressPoint)) {
    if (FFirstPoint) {
      // A record that has a point kind but is neither symbol type leaves FFirstPoint true, so the
      // next press still looks for the first point.
      if (ReadPoint(rec, FDistancePoint1)) {
        FFirstPoint = false;
        FWorldStartPoint = renderer->ClientToWorld(x, y);
      }
      // No drag starts from a picked point.
      TManipulatorPanRotate::MouseDown(plot::TManMouseButton::mmbNone, shift, x, y);
      return;
    }
    ReadPoint(rec, FDistancePoint2);
    TManipulatorPanRotate::MouseDown(plot::TManMouseButton::mmbNone, shift, x, y);
    if (OnMeasurement) OnMeasurement(FDistancePoint1, FDistancePoint2);
    DoFinished(nullptr);
    return;
  }
  TManipulatorPanRotate::MouseDown(button, shift, x, y);
}

void TManipulatorDistanceMes::MouseMove(int x, int y) {
  TManipulatorPanRotate::MouseMove(x, y);
  // The line's free end follows the pointer, so once the first point is set a move needs a
  // repaint.
  if (!FFirstPoint) DoCameraChanged();
}

void TManipulatorDistanceMes::MouseUp(int x, int y) {
  TManipulatorPanRotate::MouseUp(x, y);
  if (FView) FView->SetScreenCursor(kCursor);
}

void TManipulatorDistanceMes::MouseDoubleClick(plot::TManMouseButton, plot::TShiftState, int, int) {
  if (FView) DoFinished(nullptr);
}

void TManipulatorDistanceMes::Paint() {
  if (FFirstPoint || !FView || !FView->Renderer() || !FView->Renderer()->PlotData()) return;
  plot::TRenderer& renderer = *FView->Renderer();
  plot::TPlotRec* pipe = renderer.PlotData()->AddPipe(FWorldStartPoint, renderer.ClientToWorld(FPreviousX, FPreviousY),
                                                      0, 1.25, plot::layerInteraction);
  if (pipe) pipe->SetIsDepthSensitive(false);
}

}  // namespace vrk::views
