#pragma once
// TClusterBorderBuilder3D: the edges that outline the soil of a 3D model,
// where the border surface folds. A border face is a side of an active,
// unfiltered soil element across which lies no active element of the same
// material (the outer surface of the active soil and the faces between
// materials). Where two border faces meet at more than 60 degrees the edge
// becomes a hard line, at more than 1 degree a soft line with both normals.
// A curved element's edge is stored as two pieces through its middle node.
//
// Reads the model's soil elements (which must outlive the builder) and
// writes the border it is given. The elements are read on every core.

#include <cstdint>
#include <vector>

#include "model/phases/boundary_conditions.h"
#include "runtime/unfilled_vector.h"

namespace vrk::model {
class TSoilElemList;
class TSoilElem;
}  // namespace vrk::model

namespace vrk::results {

// A state per element, made without being filled first: the pass on all
// cores that finds them writes every one.
using TElementStates = runtime::TUnfilledVector<std::uintptr_t>;

class TClusterBorderBuilder3D {
 public:
  TClusterBorderBuilder3D(const model::TSoilElemList& soilElements, model::TClusterBorder3D& border)
      : FSoilElements(soilElements), FBorder(border) {}

  // Empties the border and fills it (the faces found on every core); with
  // "states", also what ElementStates gives, from the same pass.
  void Execute(TElementStates* states = nullptr);

  // What the border depends on besides the mesh, element by element in list
  // order: its material and whether it is active and filtered. The same
  // states of the same mesh give the same border. Read on every core.
  static TElementStates ElementStates(const model::TSoilElemList& soilElements);
  // Makes "states" what ElementStates gives, in the same pass on every core
  // that compares them with what "states" held: whether any differed (or
  // the count did).
  static bool RefreshElementStates(const model::TSoilElemList& soilElements, TElementStates& states);

 private:
  struct TPieces;
  void ProcessFace(const model::TSoilElem& element, int side, TPieces& pieces) const;

  const model::TSoilElemList& FSoilElements;
  model::TClusterBorder3D& FBorder;
};

}  // namespace vrk::results
