/*
 * MouseMove picks the record under the pointer, stores the result in FHitData and asks for a
 * redraw; Paint then builds the bar and its three labels from that stored hit. Paint does no
 * picking of its own, so the bar stays at the last hit until the pointer moves again.
 */
#include "views/mousemodes/ruler_mode.h"

#include "plot/plot_data.h"
#include "plot/plot_rec_symbols.h"
#include "reports/rich_text_conversions.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/ruler_scale.h"
#include "visualization/display_manager.h"

namespace vrk::views {

std::string TManipulatorIRuler::GetHintDescription() const {
  return JoinHintLines({"Interactive ruler", "Move mouse over structure or crossection"});
}

void TManipulatorIRuler::Activate() {
  TManipulatorPanRotate::Activate();
  DoCameraChanged();
  if (FView) FView->SetScreenCursor(kCursor);
}

void TManipulatorIRuler::DeActivate() {
  TManipulatorPanRotate::DeActivate();
  if (FView) FView->SetScreenCursor(0);
}

void TManipulatorIRuler::MouseMove(int x, int y) {
  // A repeated event at the same position keeps the current hit and costs neither a pick nor a
  // redraw.
  if (x == FPreviousX && y == FPreviousY) return;
  TManipulatorPanRotate::MouseMove(x, y);
  // Cleared before the early return and the new pick, so nothing of the previous position
  // survives.
  FHitData = {};
  plot::TRenderer* renderer = FView ? FView->Renderer() : nullptr;
  if (!renderer || !FTarget) return;
  {
    std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(x, y, 1);
    FillHitData(FHitData, plot::FindDescribedPlotRec(&picked), x, y, *renderer, *FTarget, THitLocation::hlOnPlotRec);
  }
  DoCameraChanged();
}

void TManipulatorIRuler::Paint() {
  if (!IsActive() || FHitData.ComponentType == model::esNone || !FTarget || !FView) return;
  plot::TRenderer* renderer = FView->Renderer();
  if (!renderer || !renderer->PlotData()) return;
  plot::TPlotData& data = *renderer->PlotData();
  const visualization::TDisplayManager& display = FTarget->DisplayManager();
  const geometry::TVrkPointRec location = FHitData.Location;
  const geometry::TVrkPointRec normal = FHitData.Normal;
  // Maps a result value to a world point on the bar; value 0 lies at the picked point itself.
  const auto at = [&](double value) { return location + display.ScaleValue(value) * normal; };

  // For a displayed range of 0 to 100, 1.2 times 100 gives step 200 and tick 40, with indices 0 to
  // 4: five segments from 0 to 200. A range of -100 to 100 starts at -5 and gives ten segments.
  const TRulerScale scale = RulerScale(display.MinDisplayedValue(), display.MaxDisplayedValue());
  for (int i = scale.First; i <= scale.Last; ++i) {
    // Negative odd indices leave remainder -1, not 0, so the colours alternate below zero too.
    const plot::TColorValue color = (i % 2 == 0) ? 0xFFFFFF : 0;
    if (plot::TPlotRec* pipe =
            data.AddPipe(at(i * scale.Tick), at((i + 1) * scale.Tick), color, 1.25, plot::layerInteraction))
      pipe->SetIsDepthSensitive(false);
  }

  const bool horizontal = normal.X > normal.Z;
  const plot::TAlignment endAlign = horizontal ? plot::TAlignment::taCenter : plot::TAlignment::taRightJustify;
  const plot::TVerticalAlignment endVertical =
      horizontal ? plot::TVerticalAlignment::taAlignTop : plot::TVerticalAlignment::taVerticalCenter;
  // Justified opposite to the end labels, which puts the value on the other side of the bar.
  const plot::TAlignment valueAlign = horizontal ? plot::TAlignment::taCenter : plot::TAlignment::taLeftJustify;
  const plot::TVerticalAlignment valueVertical =
      horizontal ? plot::TVerticalAlignment::taAlignBottom : plot::TVerticalAlignment::taVerticalCenter;
  const std::string unit = FTarget->UnitText();
  const TRulerLabelStyle style = FTarget->LabelStyle();
  const auto label = [&](double value, plot::TAlignment align, plot::TVerticalAlignment vertical) {
    if (plot::TPlotRec* text = data.AddText(at(value), reports::FloatToRichText(value, 4) + " " + unit, align, vertical,
                                            0, style.FontName, style.FontSize, plot::fsBold, style.TextColor,
                                            style.BackgroundColor, false, plot::layerInteraction))
      text->SetIsDepthSensitive(false);
  };
  label(scale.First * scale.Tick, endAlign, endVertical);
  // Segment i ends at tick i + 1, so the bar ends one tick past Last: (4 + 1) * 40 = 200 in the
  // example above.
  label((scale.Last + 1) * scale.Tick, endAlign, endVertical);
  // The hit is passed by non-const reference and may be changed by the call; location and normal
  // were copied before it.
  label(FTarget->MainValueAtHit(FHitData), valueAlign, valueVertical);
}

}  // namespace vrk::views
