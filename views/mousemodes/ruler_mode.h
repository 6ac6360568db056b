#pragma once
// The interactive ruler: while the pointer moves over a node, stress
// point, soil element or structural element, a scale bar is drawn from the
// picked point along the normal the view's visualization gives there, in
// the view's result scale, with its end values and the picked point's
// value as labels. Drags still pan and rotate.

#include <string>

#include "plot/system_colors.h"
#include "views/mousemodes/camera_modes.h"
#include "views/mousemodes/hit_picking.h"

namespace vrk::visualization {
class TDisplayManager;
}

namespace vrk::views {

// How the ruler's labels look: the screen's hint font, bold, the text and
// background colours of the view's colour slots.
struct TRulerLabelStyle {
  std::string FontName = "Tahoma";
  int FontSize = 8;
  plot::TColorValue TextColor = 0;
  plot::TColorValue BackgroundColor = 0xE1FFFF;
};

class IRulerTarget : public IHitPickingTarget {
 public:
  // The view's display manager: displayed range, result scale and report.
  virtual const visualization::TDisplayManager& DisplayManager() = 0;
  // The value of the report's main quantity at the hit (the hit is
  // completed again first).
  virtual double MainValueAtHit(visualization::THitData& hit) = 0;
  // The display symbol of the unit of the report's main quantity.
  virtual std::string UnitText() = 0;
  virtual TRulerLabelStyle LabelStyle() = 0;
};

class TManipulatorIRuler : public TManipulatorPanRotate {
 public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  static constexpr int kCursor = 412;
  int GetImageIndex() const override { return 21; }
  std::string GetHintDescription() const override;

  // Null: the mode only pans and rotates.
  void SetTarget(IRulerTarget* target) { FTarget = target; }

  void Activate() override;
  void DeActivate() override;
  void MouseMove(int x, int y) override;
  void Paint() override;

  const visualization::THitData& HitData() const { return FHitData; }

 private:
  IRulerTarget* FTarget = nullptr;
  visualization::THitData FHitData;
};

}  // namespace vrk::views
