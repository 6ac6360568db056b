#pragma once
// The mode that picks curve points ("Select points for curves"): a click on
// a node, stress point or material point toggles it in the project's curve
// points; a click on anything else, and every drag, pans or rotates. While
// the mode is active the view shows its nodes and stress points. A double
// click hands the world point under the mouse to OnCoordSelected. The view
// answers through INodeSelectorTarget, which must outlive the mode.

#include <functional>
#include <string>

#include "geometry/point.h"
#include "model/mesh/curve_points.h"
#include "views/mousemodes/camera_modes.h"

namespace vrk::views {

class INodeSelectorTarget {
 public:
  virtual ~INodeSelectorTarget() = default;
  // Toggles the point in the project's curve points (the selection
  // manager's TogglePoint with the components of the view).
  virtual void TogglePoint(const model::TPointVariant& point) = 0;
  // The curve points changed: the view redraws its selection.
  virtual void SelectionChanged() = 0;
  // Whether the view shows its node groups and stress-point groups (in part
  // counts as shown); showing both, and hiding those asked for, each in one
  // visibility update.
  virtual bool NodeGroupsVisible() = 0;
  virtual bool StressPointGroupsVisible() = 0;
  virtual void ShowPointGroups() = 0;
  virtual void HidePointGroups(bool nodes, bool stressPoints) = 0;
};

class TManipulatorNodeStressPointSelector : public TManipulatorPanRotate {
 public:
  static constexpr int kCursor = 410;

  TManipulatorNodeStressPointSelector(plot::IManipulatorView* view, INodeSelectorTarget* target)
      : TManipulatorPanRotate(view), FTarget(target) {}
  int GetImageIndex() const override { return 10; }
  std::string GetHintDescription() const override;

  // Neither runs the common (de)activation: the active flag and the
  // recorded button stay as they are.
  void Activate() override;
  void DeActivate() override;
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseUp(int x, int y) override;
  void MouseDoubleClick(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;

  std::function<void(const geometry::TVrkPointRec& worldPoint)> OnCoordSelected;

 private:
  INodeSelectorTarget* FTarget;
  bool FNodesVisible = false;
  bool FStressPointsVisible = false;
  bool FVisibilitiesChecked = false;
};

}  // namespace vrk::views
