#pragma once
// The drawing modes of a result view. TManipulatorScanline drags a straight
// line across a 2D view and stores it, left end first, as the view's user
// scan line. TManipulatorPolyLine collects the points of a poly line, one
// per click (optionally snapped to horizontal or vertical steps with
// Shift), draws the line while it grows and restores the camera when it is
// left; a subclass decides what a finished line does (Finish).
//
// The view (and the display manager handed to the scan-line mode) must
// outlive the modes.

#include <functional>
#include <memory>
#include <vector>

#include "geometry/point.h"
#include "plot/manipulator_user_io.h"
#include "plot/plot_world.h"
#include "views/mousemodes/camera_modes.h"

namespace vrk::visualization {
class TDisplayManager;
}

namespace vrk::views {

class TManipulatorScanline : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  static constexpr int kCursor = 408;
  int GetImageIndex() const override { return 6; }
  std::string GetHintDescription() const override;

  // Where a finished line goes: the display manager's user scan line, and
  // the request to rebuild the whole view. Without a display manager a
  // release stores nothing (the mode still finishes).
  void SetScanlineTarget(visualization::TDisplayManager* displayManager, std::function<void()> invalidateAll) {
    FDisplayManager = displayManager;
    FInvalidateAll = std::move(invalidateAll);
  }

  void DeActivate() override;
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  // While the left button is down: the green rubber line.
  void Paint() override;

 private:
  visualization::TDisplayManager* FDisplayManager = nullptr;
  std::function<void()> FInvalidateAll;
};

// One point of a poly line: the world point, the plot record under the
// click (not owned, may be null) and the client position (x, y, 0).
struct TPolyLinePoint {
  geometry::TVrkPointRec Point;
  const plot::TPlotRec* PlotRec = nullptr;
  geometry::TVrkPointRec ScreenPoint;
};

class TManipulatorPolyLine : public TManipulatorPanRotate {
 public:
  explicit TManipulatorPolyLine(plot::IManipulatorView* view) : TManipulatorPanRotate(view) {}

  void Activate() override;
  void DeActivate() override;
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  // While active: the segments and the rubber segment to the pointer.
  void Paint() override;

  // Called when the line reaches MaxPoints points.
  virtual void Finish() = 0;

  bool MakePointsOnMouseUp() const { return FMakePointsOnMouseUp; }
  void SetMakePointsOnMouseUp(bool value) { FMakePointsOnMouseUp = value; }
  bool EnableSnapping() const { return FEnableSnapping; }
  void SetEnableSnapping(bool value) { FEnableSnapping = value; }
  int MaxPoints() const { return FMaxPoints; }
  // -1: no limit.
  void SetMaxPoints(int value) { FMaxPoints = value; }
  const std::vector<TPolyLinePoint>& Points() const { return FPoints; }
  bool IsValid() const { return FPoints.size() > 1; }

  // The client point (x, y) moved onto the horizontal or the vertical line
  // through "last": horizontal when the step is flatter than 45 degrees,
  // vertical otherwise (and for a step with dx = 0).
  static void SnapToLast(int lastX, int lastY, int& x, int& y);

 protected:
  // Adds the point at the client position (x, y) by the recorded button
  // and shift state.
  void AddPoint(int x, int y);
  // Snaps (x, y) to the last point's client position, when there is one.
  void SnapToLastPoint(int& x, int& y);

  std::vector<TPolyLinePoint> FPoints;

 private:
  std::unique_ptr<plot::TPlotWorld> FBackupPlotWorld;
  bool FMakePointsOnMouseUp = false;
  bool FEnableSnapping = false;
  int FMaxPoints = -1;
};

}  // namespace vrk::views
