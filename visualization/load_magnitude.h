#pragma once
// The drawn size of a load, prescribed displacement, reaction force or
// moment arrow from its magnitude and the model's extents of that kind.

#include "model/definitions/data_model_enums.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

// The smallest and largest magnitude of one kind over the model.
struct TMagnitudeExtent {
  double Min = 0;
  double Max = 0;
};

// t = (|value| - min) / (max - min), clamped to 0..1, with min taken as 0
// when the extents are equal (within a relative 1e-12). A kind whose
// extents are both 0 gives 0: no arrow. For sgUndefined the result is t;
// otherwise t x max x 0.05 x "meshDiag" x the display's factor of the group.
double GetScaledMagnitude(double value, const TMagnitudeExtent& extent, model::TScaleGroup group,
                          const TDisplayManager& displayManager, double meshDiag);

}  // namespace vrk::visualization
