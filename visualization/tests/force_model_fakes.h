#pragma once
// What the tests of the force builders hand them: a visibility that hides
// soil elements by a predicate and structures by set, a force model over a
// data model loaded from a reference project, and the statics the tests
// check (moments of the model's forces).

#include <functional>
#include <set>

#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "visualization/force_data.h"
#include "visualization/visualization_sources.h"

namespace vrk::visualization::force_test {

class TSoilVisibility : public IEntityVisibility {
 public:
  bool IsVisible(const model::TStructure& structure) const override { return !HiddenStructures.contains(&structure); }
  bool IsVisible(const model::TSoilElem& soilElem) const override { return !SoilVisible || SoilVisible(soilElem); }
  bool IsVisible(const model::TStressPoint&) const override { return true; }
  bool IsVisible(const model::TNode&) const override { return true; }
  bool PassesFilter(const model::TStressPoint&) const override { return true; }
  bool AreReactionForcesVisible() const override { return true; }

  // Empty: every element is visible.
  std::function<bool(const model::TSoilElem&)> SoilVisible;
  std::set<const model::TStructure*> HiddenStructures;
};

// The moment about the origin of a force acting at a point (3D vector).
inline TVrkPointRec MomentAboutOrigin(const TVrkPointRec& location, const TVrkPointRec& force) {
  return TVrkPointRec::Cross(location, force);
}

// The moment of gravity and every straight-part resultant about the
// origin.
inline TVrkPointRec ResultantMoment(const TForceData& data) {
  TVrkPointRec sum = MomentAboutOrigin(data.GravityPoint(), data.GravityForce());
  for (const auto& list : data.SideStructure().StraightSides()) {
    sum = sum + MomentAboutOrigin(list->WaterPressureLocation, list->WaterPressureForce);
    sum = sum + MomentAboutOrigin(list->SoilStressLocation, list->SoilStressForce);
  }
  return sum;
}

}  // namespace vrk::visualization::force_test
