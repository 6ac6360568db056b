#pragma once
// What the tests of the force builders hand them: a visibility that hides
// soil elements by a predicate and structures by set, a force model over a
// data model loaded from a reference project, and the statics the tests
// check (moments of the model's forces).

#include <functional>
#include <map>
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

// A force model of hand-made meshes and structures: results are functions
// of the quantity, entity and node; the structure lists refer to structures
// owned elsewhere.
class TFakeForceModel : public IForceModel {
 public:
  bool Is3D() const override { return ThreeD; }
  bool IsAxisymmetric() const override { return Axisymmetric; }
  bool IsFullyCoupled() const override { return FullyCoupled; }
  const model::TSoilElemList& SoilElements() override { return *Elements; }
  const model::TStructureList& StructureList() override { return Structures; }
  const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) override {
    return ByType.try_emplace(structureType, false).first->second;
  }
  const model::TSoilStructureLink& SoilStructureLink() override { return Link; }
  bool IsFixed(TFixity fixity, std::int32_t nodeID) const override {
    return Fixed[static_cast<int>(fixity)].contains(nodeID);
  }
  double MeshDiag() const override { return Diag; }
  const geometry::TBox& GeometryBounds() const override { return Bounds; }
  double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                    const model::TNode& node) override {
    return SoilValue ? SoilValue(contourType, soilElem, node) : 0.0;
  }
  double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                         const model::TNode& node) override {
    return StructureValue ? StructureValue(contourType, structure, node) : 0.0;
  }
  TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType, const model::TStructure&,
                                                 const model::TNode&) override {
    return {};
  }
  bool IsResultFiltered(model::TContourType, const model::TSoilElem& soilElem) override {
    return Filtered.contains(&soilElem);
  }
  TSoilUnitWeights SoilUnitWeights(const model::TSoilElem&) override { return Weights; }
  TStructureWeights StructureWeights(const model::TStructure& structure) override {
    const auto found = StructureMaterials.find(&structure);
    return found == StructureMaterials.end() ? TStructureWeights{} : found->second;
  }

  // Lists the structure in the structure list (its global ID is its
  // position there) and in the list of its type.
  void AddStructure(model::TStructure& structure) {
    structure.SetGlobalID(Structures.Count());
    Structures.Add(&structure);
    ByType.try_emplace(structure.StructureType(), false).first->second.Add(&structure);
  }

  bool ThreeD = false;
  bool Axisymmetric = false;
  bool FullyCoupled = false;
  const model::TSoilElemList* Elements = nullptr;
  model::TStructureList Structures{false};
  std::map<model::TStructureType, model::TStructureList> ByType;
  model::TSoilStructureLink Link;
  std::set<std::int32_t> Fixed[4];
  double Diag = 1;
  geometry::TBox Bounds;
  std::function<double(model::TContourType, const model::TSoilElem&, const model::TNode&)> SoilValue;
  std::function<double(model::TContourType, const model::TStructure&, const model::TNode&)> StructureValue;
  TSoilUnitWeights Weights;
  std::map<const model::TStructure*, TStructureWeights> StructureMaterials;
  std::set<const model::TSoilElem*> Filtered;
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
