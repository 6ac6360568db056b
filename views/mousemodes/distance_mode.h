#pragma once
// The distance measurement mode: two clicks on mesh points (nodes or
// stress points), a rubber line from the first click to the pointer while
// the second is sought, then the measurement goes to the view (which opens
// the information window) and the mode ends. Other presses pan or rotate;
// a double click ends the mode without a measurement.

#include <functional>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "views/mousemodes/camera_modes.h"

namespace vrk::views {

// A measured point: node number or stress-point identifier and its kind.
struct TDistancePick {
  int Number = -1;
  model::TElemSideKind Kind = model::esNone;
};

class TManipulatorDistanceMes : public TManipulatorPanRotate {
 public:
  static constexpr int kCursor = 409;
  using TManipulatorPanRotate::TManipulatorPanRotate;
  int GetImageIndex() const override { return 9; }
  std::string GetHintDescription() const override;

  void Activate() override;
  void DeActivate() override;
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void MouseDoubleClick(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  // After the first point: the rubber line to the pointer.
  void Paint() override;

  bool AwaitsFirstPoint() const { return FFirstPoint; }
  // Shows the measurement of the two points (the view's information window).
  std::function<void(const TDistancePick& first, const TDistancePick& second)> OnMeasurement;

 private:
  geometry::TVrkPointRec FWorldStartPoint;
  bool FFirstPoint = true;
  TDistancePick FDistancePoint1;
  TDistancePick FDistancePoint2;
};

}  // namespace vrk::views
