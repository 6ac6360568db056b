#pragma once
// The keyboard shortcuts of a model view, as a decision on the key and the
// modifiers held: soil all visible or none, the forces view, exploding and
// imploding the 3D model, and selecting every visible structure of the kinds
// already selected. Rows are tested in order; "exactly" means no other
// modifier is held. Exploding needs a 3D project.

#include <cstdint>

#include "plot/manipulator_base.h"

namespace vrk::views {

enum class TModelViewKeyAction {
  mkaNone,
  mkaAllSoilVisible,
  mkaNoSoilVisible,
  mkaForcesView,
  mkaExplodeOut,
  mkaExplodeIn,
  mkaImplodeOut,
  mkaImplodeIn,
  mkaSelectAllOfSelectedKinds
};

// "key" is the upper-case letter of the key; "forcesViewVisible" whether the
// view offers its forces view.
TModelViewKeyAction ModelViewKeyAction(char key, plot::TShiftState shift, bool is3D, bool forcesViewVisible);

}  // namespace vrk::views
