#pragma once
// "Draw cross section": the mouse mode of a model view that draws the line
// of a new cross section. In a 2D view the line runs from where the left
// button goes down to where it comes up (a drag), or between two clicks;
// with Shift held the second point keeps the first one's height or its x
// (the poly line's snapping). In a 3D view the mode looks at the model from
// above and the two points give a vertical section through them in plan;
// leaving the mode puts the camera back. The finished line goes to OnLine,
// first point (A) first, and the view returns to its default mode; what
// the line makes is the view's business.

#include <functional>
#include <optional>
#include <string>

#include "geometry/point.h"
#include "plot/plot_data.h"
#include "views/mousemodes/scanline_modes.h"

namespace vrk::views {

class TManipulatorCrossSectionLine : public TManipulatorPolyLine {
 public:
  explicit TManipulatorCrossSectionLine(plot::IManipulatorView* view);
  static constexpr int kImageIndex = 27;
  int GetImageIndex() const override { return kImageIndex; }
  std::string GetHintDescription() const override;

  void Activate() override;
  void DeActivate() override;
  // A release where the button went down is the end of a click, not a
  // second point (in 3D the world point under it may be the rubber line's).
  void MouseUp(int x, int y) override;
  void Finish() override;

  // The two world points of the finished line.
  std::function<void(const geometry::TVrkPointRec& first, const geometry::TVrkPointRec& second)> OnLine;

 private:
  // The view's hit plane while the mode is active in 3D (the top of the
  // model, where the points are clicked), and the one it had before.
  std::optional<plot::THitPlane> FHitPlaneBefore;
};

}  // namespace vrk::views
