#pragma once
// The builders of the free-body force model (force_data.h) of a forces
// view. The body is the set of soil elements that are not filtered, are
// active and are visible in the view; TForceDataBuilder fills the model of
// a 2D project, TForceDataBuilder3D that of a 3D project. A build rewrites
// the whole force data; building again with the same visibility and step
// gives the same model.
//
// 2D (TForceDataBuilder::Build), in this order: the weight and centre of
// gravity of the body (soil by its wet and dry area with the saturated and
// unsaturated unit weights, and the selected 2D plates), the body's nodes,
// the structure forces (point loads, anchors) and the load groups with
// their equivalent forces, the boundary sides (element sides facing soil
// outside the body or the model boundary, interface faces, the faces of
// selected plates, geogrids and embedded beam rows), the end forces of
// plates continuing outside the body and the reactions of plates on
// supports, the topology (loops and straight parts), then per side node the
// water pressure and the soil stress with their nodal forces, corner
// merges, straight-part resultants and totals. In an axisymmetric model
// every nodal, water and structure force is multiplied by the radius X of
// its node.
//
// 3D (TForceDataBuilder3D::Build): weight (volumes; plates and beams), the
// body's nodes, point loads and load structures, the boundary faces, their
// straight parts (node-sharing faces of one normal), then water pressures
// and soil stresses resolved on each part's normal and in-plane axes, with
// resultants and totals. Faces are not linked and corners are not merged;
// gravity acts along -Z, the vertical axis of 3D models.
//
// Water pressures are read from the element outside a side whether that
// element is active or not (the body's weight counts the saturated unit
// weight of its wet part, so the buoyancy must come with it); a model
// boundary side takes its water pressure from a distributed water load on
// it, or, when its middle node is fixed, from the body element itself.
//
// The data model (IForceModel) and the visibility are borrowed for one
// build; a result value of NaN propagates into the forces. Main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "geometry/point.h"
#include "visualization/force_data.h"
#include "visualization/visualization_sources.h"

namespace vrk::visualization {

// The normal and shear stress of a 2D stress state on a side of unit
// normal n: sigma = n . S n and tau = (S n) . (ny, -nx), the shear along
// the direction from the side's last node towards its first.
struct TSideTraction {
  double Normal = 0;
  double Shear = 0;
};
TSideTraction ResolveTraction2D(double sigxx, double sigyy, double sigxy, const TVrkPointRec& n);

// The part of a triangle where the linearly interpolated pressure is
// negative (wet); pressures within 1e-12 of each other or of 0 count as
// equal or 0.
double GetWetTriangleArea(const std::array<TVrkPointRec, 3>& points, const std::array<double, 3>& pressures);
// The same for a tetrahedron, without tolerance.
double GetWetTetraVolume(const std::array<TVrkPointRec, 4>& points, const std::array<double, 4>& pressures);

class TForceDataBuilder {
 public:
  explicit TForceDataBuilder(IForceModel& model);
  void Build(TForceData& forceData, const IEntityVisibility& visibility);

  // The wet and dry area of a body element (times the mean X of its nodes
  // in an axisymmetric model).
  struct TWetDry {
    double Wet = 0;
    double Dry = 0;
  };
  TWetDry SplitWetDryArea(const model::TSoilElem& soilElem);

 private:
  bool IsVisible(const model::TSoilElem& soilElem) const;
  bool IsVisible(const model::TStructure& structure) const;
  bool IsBodyElement(const model::TSoilElem& soilElem) const;
  bool IsSelected(const model::TNode* node) const;
  model::TContourType PorePressureContourType() const;
  double NodeX(const model::TNode* node) const;
  int ClassifyWetness(const model::TSoilElem& soilElem);

  void BuildGravity();
  void FillSelectedNodes();
  void BuildStructureInformation();
  void BuildEquivalentLoadForces();
  void BuildSoilSides();
  void SetCircleSides();
  void BuildStructureSides();
  void AddConnectedStructureForces();
  void AddFixityForces();
  void BuildTopology();
  void BuildWaterPressures();
  void BuildSoilStresses();
  void MergeCornerForces(TVrkPointRec TSFForces::*force);
  TVrkPointRec SumForces(TVrkPointRec TSFForces::*force) const;
  void BuildWaterResultants();
  void BuildSoilStressResultants();

  std::unique_ptr<TSFSide> CreateSoilSide(model::TSoilElem& soilElem, int sideCode) const;
  std::unique_ptr<TSFSide> CreateStructureSide(const model::TStructure& structure) const;
  bool IsSideOnSelectedStructure(const model::TSoilElem& soilElem, int sideCode) const;
  bool IsSideFixed(const TSFSide& side) const;
  double GetWaterLoadPressure(const TSFSide& side, int index) const;
  // The axes (a, b) of a plate at one of its nodes.
  void PlateAxes(const model::TStructure& plate, const model::TNode& node, TVrkPointRec& a, TVrkPointRec& b) const;
  model::TStructure* FindConnectedStructure(const model::TStructure& plate, const model::TNode* node) const;
  TSideTraction SoilTraction(const model::TSoilElem& soilElem, const model::TNode* node, const TVrkPointRec& n);

  IForceModel& FModel;
  TForceData* FForceData = nullptr;
  const IEntityVisibility* FVisibility = nullptr;
  std::unordered_set<std::int32_t> FSelectedNodes;
  bool FIsAxiSymetric = false;
  // The enabled distributed water loads in list order, and their positions
  // there by their end nodes.
  std::vector<model::TStructure*> FWaterLoadList;
  std::unordered_multimap<const model::TNode*, std::size_t> FWaterLoads;
};

class TForceDataBuilder3D {
 public:
  explicit TForceDataBuilder3D(IForceModel& model);
  void Build(TForceData& forceData, const IEntityVisibility& visibility);

  struct TWetDry {
    double Wet = 0;
    double Dry = 0;
  };
  TWetDry SplitWetDryVolume(const model::TSoilElem& soilElem);

 private:
  bool IsVisible(const model::TSoilElem& soilElem) const;
  bool IsVisible(const model::TStructure& structure) const;
  bool IsBodyElement(const model::TSoilElem& soilElem) const;
  bool IsSelected(const model::TNode* node) const;

  void BuildGravity();
  void FillSelectedNodes();
  void BuildStructureInformation();
  void BuildSoilSides();
  void BuildStructureSides();
  void BuildWaterPressures();
  void BuildSoilStresses();

  std::unique_ptr<TSFSide> CreateSoilSide(model::TSoilElem& soilElem, int sideCode) const;
  std::unique_ptr<TSFSide> CreateStructureSide(const model::TStructure& structure) const;
  TVrkPointRec Traction(const model::TSoilElem& soilElem, const model::TNode* node, const TVrkPointRec& n);

  IForceModel& FModel;
  TForceData* FForceData = nullptr;
  const IEntityVisibility* FVisibility = nullptr;
  std::unordered_set<std::int32_t> FSelectedNodes;
};

}  // namespace vrk::visualization
