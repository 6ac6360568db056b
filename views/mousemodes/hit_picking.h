#pragma once
// Picking the model item under a client point for the modes that read
// values there (hint box, interactive ruler): the first plot record that
// stands for a model entity, turned into a hit record of node, stress
// point, soil element, structure or material point, completed by the
// view's visualization. IHitPickingTarget is what those modes ask of the
// view.

#include "model/elem_side.h"
#include "plot/renderer.h"
#include "visualization/visualization_base.h"

namespace vrk::views {

class IHitPickingTarget {
 public:
  virtual ~IHitPickingTarget() = default;
  // The visualization's completion of the hit (normal, local coordinates,
  // soil element or structure of a node).
  virtual void ProcessHitData(visualization::THitData& hit) = 0;
  // The soil element or structure an element side stands for; null when
  // none.
  virtual const model::TSoilElem* SoilElemOfSide(const model::T3DElemSide& side) = 0;
  virtual const model::TStructure* StructureOfSide(const model::T3DElemSide& side) = 0;
};

// How the hit location of a soil element or structure is found: the
// world point under the mouse, or the point on the picked record (false
// when the record is not under the point).
enum class THitLocation { hlMouseWorldPoint, hlOnPlotRec };

// Fills "hit" from the record "rec" picked at (x, y); leaves it cleared
// (ComponentType esNone) when the record stands for nothing the modes
// read. Returns whether a rule filled it; then ProcessHitData has run.
bool FillHitData(visualization::THitData& hit, const plot::TPlotRec* rec, int x, int y, plot::TRenderer& renderer,
                 IHitPickingTarget& target, THitLocation location);

}  // namespace vrk::views
