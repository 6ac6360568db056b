#pragma once
// The hint mode: while the mouse moves over a result view, the item under
// the cursor (node, stress point, soil element, structure or material
// point) is picked, completed by the view's visualization and handed to
// the hint box; a double click freezes the shown values, and drags still
// pan and rotate. What the mode needs of the view, its data model and the
// box comes through IHintModeTarget, which the view's Qt side implements.
//
// A node that belongs to no soil element and no structure is shown with
// its own rows: nothing raised from a mouse move can reach the event loop.

#include <span>
#include <vector>

#include "model/definitions/contour_type.h"
#include "views/mousemodes/camera_modes.h"
#include "views/mousemodes/hit_picking.h"
#include "visualization/visualization_base.h"

namespace vrk::views {

class IHintModeTarget : public IHitPickingTarget {
 public:
  // Loads the result groups of the quantities (the project manager).
  virtual void PrepareResultData(std::span<const model::TContourType> contourTypes) = 0;
  // The quantities of the shown display type (for calculated parameters,
  // those of the display manager's state-parameter index).
  virtual std::vector<model::TContourType> DisplayQuantities() = 0;
  // The structure a node belongs to; null when none.
  virtual const model::TStructure* NodeStructure(const model::TNode& node) = 0;
  // The hint box: show what was hit (also when nothing was), and show or
  // hide the box window.
  virtual void ShowHitInformation(const visualization::THitData& hit) = 0;
  virtual void ShowHintBox() = 0;
  virtual void HideHintBox() = 0;
};

class TManipulatorHint : public TManipulatorPanRotate {
 public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  int GetImageIndex() const override { return 16; }
  std::string GetHintDescription() const override;

  // Null: the mode only pans and rotates.
  void SetTarget(IHintModeTarget* target) { FTarget = target; }

  void Activate() override;
  void DeActivate() override;
  void MouseMove(int x, int y) override;
  void MouseDoubleClick(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;

  // The hint box was closed by its user: the mode ends.
  void HintBoxClosed() { DoFinished(nullptr); }

  bool StopUpdating() const { return FStopUpdating; }
  const visualization::THitData& HitData() const { return FHitData; }

 private:
  void PickHitData(int x, int y);

  IHintModeTarget* FTarget = nullptr;
  visualization::THitData FHitData;
  bool FStopUpdating = false;
};

}  // namespace vrk::views
