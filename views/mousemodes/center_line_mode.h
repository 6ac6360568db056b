#pragma once
// The manual center-line mode of the structural-forces views: the user
// clicks a poly line on the model (snapping on: every left press is a
// point, Shift keeps it horizontal or vertical to the previous one) or
// types points in the companion point dialog; Enter, a double click or
// the dialog's OK finish it, and the finish handler (OnFinished) receives
// the world points in order, NaN separators included, as a
// geometry::TVrkPointRecList. The handler splits them into center lines.
//
// The point dialog belongs to the view's Qt side; the mode reaches it
// through the hooks below.

#include <functional>

#include "views/mousemodes/scanline_modes.h"

namespace vrk::views {

class TManipulatorCenterLine : public TManipulatorPolyLine {
 public:
  explicit TManipulatorCenterLine(plot::IManipulatorView* view);
  int GetImageIndex() const override { return 25; }
  std::string GetHintDescription() const override;

  void Activate() override;
  void DeActivate() override;
  void KeyDown(void* sender, std::uint16_t& key, plot::TShiftState shift) override;
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseDoubleClick(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void Finish() override;

  // A point typed or imported in the dialog: no screen position, no plot
  // record. "updateCamera": the view repaints at once.
  void AddPointFromDialog(const geometry::TVrkPointRec& point, bool updateCamera);
  // The dialog's Cancel or close: the finish handler receives no points.
  void AbortDrawing();

  // The companion dialog: shown on activation, hidden on deactivation, and
  // told the number of points so far with the world point the next click
  // would add.
  std::function<void()> ShowPointDialog;
  std::function<void()> HidePointDialog;
  std::function<void(int pointCount, const geometry::TVrkPointRec& next)> UpdatePointDialog;

 private:
  void RefreshPointDialog();
};

}  // namespace vrk::views
