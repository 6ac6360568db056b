#pragma once
// The identity (tool-bar picture and hint) of the interactive mouse modes
// that a view's mode list holds besides the camera and zoom modes, with the
// behaviour they share: a press that picks nothing of their kind pans or
// rotates as the pan/rotate mode does, and the rectangle modes drag a
// rubber rectangle. What each mode does with a picked entity (selecting,
// hiding, measuring, drawing scan lines, showing hints) needs the view's
// visualization and state manager and is added to these classes as those
// arrive; until then a press pans or rotates and a rectangle selects
// nothing.

#include <string>

#include "plot/manipulator_user_io.h"
#include "plot/system_colors.h"
#include "views/mousemodes/camera_modes.h"

namespace vrk::views {

// Joins translated lines with the line break the hints use.
std::string JoinHintLines(std::initializer_list<const char*> lines);

// Clicks select structure elements through the view's selection manager:
// plain the curved group, Shift the small group, Ctrl the element, Alt the
// large group (each toggling), Shift+Ctrl every visible structure of the
// clicked kind. Other presses pan or rotate.
class TManipulatorStructureSelection : public TManipulatorPanRotate {
 public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  int GetImageIndex() const override { return Is2D() ? 17 : 8; }
  std::string GetHintDescription() const override;
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
};

// The common base of the rectangle modes: a rubber rectangle from the
// press point while the left button is down, drawn over the model.
class TManipulatorSelectRect : public plot::TManipulatorUserIO {
 public:
  TManipulatorSelectRect(plot::IManipulatorView* view, plot::TColorValue color)
      : plot::TManipulatorUserIO(view), FRectangleColor(color) {}
  void MouseMove(int x, int y) override;
  void Paint() override;
  // At least 2 pixels in both directions.
  static bool IsRectangleLargeEnough(const plot::TClientRect& rect);
  plot::TClientRect GetNormalizedRect(int x, int y) const;

 protected:
  plot::TColorValue FRectangleColor;
};

class TManipulatorSoilSelectRect : public TManipulatorSelectRect {
 public:
  explicit TManipulatorSoilSelectRect(plot::IManipulatorView* view) : TManipulatorSelectRect(view, 0x008000) {}
  int GetImageIndex() const override { return 19; }
  std::string GetHintDescription() const override;
  void MouseUp(int x, int y) override;
};

class TManipulatorStructureSelectRect : public TManipulatorSelectRect {
 public:
  explicit TManipulatorStructureSelectRect(plot::IManipulatorView* view) : TManipulatorSelectRect(view, 0x0000FF) {}
  int GetImageIndex() const override { return 20; }
  std::string GetHintDescription() const override;
  void MouseUp(int x, int y) override;
};

// The center-line modes of the structural-forces views.
class TManipulatorAutomaticCenterLine : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  int GetImageIndex() const override { return 33; }
  std::string GetHintDescription() const override { return {}; }
};

class TManipulatorEditRadii : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  int GetImageIndex() const override { return 26; }
  std::string GetHintDescription() const override { return {}; }
};

}  // namespace vrk::views
