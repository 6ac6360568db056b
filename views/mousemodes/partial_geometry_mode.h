#pragma once
// The partial-geometry (toggle visibility) mode: a left click with
// modifier keys hides soil elements, clusters, structures or groups, shows
// the neighbour across a clicked face, or keeps only the elements around a
// clicked node; plain clicks and drags pan and rotate. The visibility
// changes go to the view's model data through IPartialGeometryTarget.
//
// A plain left drag that picks up a modifier on the way ends at its
// release like any other drag.

#include "model/elem_side.h"
#include "views/mousemodes/camera_modes.h"

namespace vrk::views {

// What the mode asks of the model view data; the element side is the
// clicked face or structural element.
class IPartialGeometryTarget {
 public:
  virtual ~IPartialGeometryTarget() = default;
  virtual void DeleteSoilElementClusterGroup(const model::T3DElemSide& side) = 0;
  virtual void DeleteSoilElementCluster(const model::T3DElemSide& side) = 0;
  virtual void AddAdjacentSoilElement(const model::T3DElemSide& side) = 0;
  virtual void DeleteSoilElement(const model::T3DElemSide& side) = 0;
  virtual void DeleteSoilElementClusterException(const model::T3DElemSide& side) = 0;
  virtual void DeleteStructureGroup(const model::T3DElemSide& side) = 0;
  virtual void DeleteStructure(const model::T3DElemSide& side) = 0;
  virtual void DeleteSoilElementExceptNode(int nodeNumber) = 0;
};

// The structural components a click selects or a rectangle takes.
bool IsSelectableStructureComponent(model::TElemSideKind kind);
bool IsSoilSideComponent(model::TElemSideKind kind);

class TManipulatorPartialGeometry : public TManipulatorPanRotate {
 public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  int GetImageIndex() const override { return 7; }
  std::string GetHintDescription() const override;

  // Null: modified clicks do nothing (a view without model data).
  void SetTarget(IPartialGeometryTarget* target) { FTarget = target; }

  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseDoubleClick(plot::TManMouseButton, plot::TShiftState, int, int) override {}

 private:
  IPartialGeometryTarget* FTarget = nullptr;
};

}  // namespace vrk::views
