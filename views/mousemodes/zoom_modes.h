#pragma once
// The zoom members of every view's mode list: the zoom window (drag a
// rectangle of the drawing's aspect ratio, zoom to it, end the mode) and
// the one-shot zoom-out and reset-view tools, which do their work inside
// Activate and hand the view straight back to its default mode through
// OnFinished. The view must outlive them.

#include "plot/manipulator_user_io.h"

namespace vrk::views {

inline constexpr int kCursorZoomRect = 403;

class TManipulatorZoomWindow : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  int GetImageIndex() const override { return 2; }
  std::string GetHintDescription() const override;

  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void KeyDown(void*, std::uint16_t&, plot::TShiftState) override {}
  void KeyUp(void*, std::uint16_t&, plot::TShiftState) override {}
  // While the left button is down: the rectangle from the press point to
  // the last move, as an outline and a transparent quad over the model.
  void Paint() override;
};

class TManipulatorZoomOut : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  int GetImageIndex() const override { return 11; }
  std::string GetHintDescription() const override;
  // Back one step in the camera's zoom history; no cursor, no OnActivate.
  void Activate() override;
};

class TManipulatorZoomReset : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  int GetImageIndex() const override { return 12; }
  std::string GetHintDescription() const override;
  void Activate() override;
};

}  // namespace vrk::views
