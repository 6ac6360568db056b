#pragma once
// TForceData: the free-body force model of one forces view. The body is the
// soil visible in the view, cut free from the rest of the model; the model
// holds
//
//   - the boundary of the body as sides (element sides, interface faces or
//     structure faces, TSFSide, six-node TSFSide3D in 3D), each with one
//     force record (TSFForces) per side node, linked into loops (2D) and
//     grouped into straight parts (TEQSFSideList) that carry resultants;
//   - the forces structures apply to the body and the groups of line loads
//     with their equivalent forces (TStructureInformation);
//   - the weight of the body, its centre of gravity and gravity force;
//   - the totals of water and soil forces.
//
// The 2D and 3D builders (force_data_builder.h) clear and refill it; the
// plot builders and the forces table read it. Everything of an earlier
// build is gone after Clear. The maxima and TotalResult are derived from
// the content on every read.
//
// Nodes, soil elements and structures belong to the project's data model;
// the force model only refers to them, so it must not outlive a change of
// step. Sides are owned by SideStructure().SideList(); straight parts and
// load groups refer to them. Main thread only.
//
// Indexed access outside the range raises runtime::EIndexOutOfBounds naming
// the array and the index.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::model {
class TNode;
class TSoilElem;
class TStructure;
class TStructureGroupBase;
}  // namespace vrk::model

namespace vrk::visualization {

using geometry::TVrkPointRec;

// The force record of one side node.
struct TSFForces {
  TVrkPointRec WaterForce;
  TVrkPointRec SoilStressForce;
  // The water pressure, the normal stress and the shear stresses along the
  // first and (3D only) second tangent of the side at the node.
  double WaterLoadValue = 0;
  double SoilStressNormalLoadValue = 0;
  double SoilStressShearLoadSValue = 0;
  double SoilStressShearLoadTValue = 0;

  double SoilStressShearLoadValue() const { return SoilStressShearLoadSValue; }
  void SetSoilStressShearLoadValue(double value) { SoilStressShearLoadSValue = value; }
};

// One side of the boundary: its nodes in order (first corner, mid nodes,
// last corner), the same positions as the element outside sees them, and a
// force record per node. Links and the straight part it belongs to are set
// by the side lists.
class TSFSide {
 public:
  explicit TSFSide(int nodeCount);
  virtual ~TSFSide() = default;
  TSFSide(const TSFSide&) = delete;
  TSFSide& operator=(const TSFSide&) = delete;

  int NodeCount() const { return static_cast<int>(FNodes.size()); }
  model::TNode* Nodes(int index) const;
  // Sets node "index" and the outside node at the same index.
  void SetNodes(int index, model::TNode* value);
  model::TNode* OutSideNodes(int index) const;
  void SetOutSideNodes(int index, model::TNode* value);
  TSFForces& Forces(int index);
  const TSFForces& Forces(int index) const;
  model::TNode* FirstNode() const { return FNodes.empty() ? nullptr : FNodes.front(); }
  model::TNode* LastNode() const { return FNodes.empty() ? nullptr : FNodes.back(); }
  // The sum of the distances of consecutive nodes.
  double Length() const;
  // The unit normal. 2D: the direction from the first to the last node
  // turned by -90 degrees, so reversing the side flips it; a side whose
  // ends coincide has the zero vector.
  virtual TVrkPointRec Normal() const;
  // The tributary length (2D) or area (3D) of node "part"; the sizes of all
  // nodes add up to the side's length (area).
  virtual double PartSize(int part) const;
  // Reverses the order of the nodes and of the outside nodes; the force
  // records stay where they are.
  void Reverse();

  model::TStructureType OutSideType() const { return FOutSideType; }
  void SetOutSideType(model::TStructureType value) { FOutSideType = value; }
  model::TSoilElem* OutSideSoil() const { return FOutSideSoil; }
  void SetOutSideSoil(model::TSoilElem* value) { FOutSideSoil = value; }
  model::TStructure* OutSideStructure() const { return FOutSideStructure; }
  void SetOutSideStructure(model::TStructure* value) { FOutSideStructure = value; }
  model::TSoilElem* InsideSoil() const { return FInsideSoil; }
  void SetInsideSoil(model::TSoilElem* value) { FInsideSoil = value; }
  // The side code of InsideSoil along which the side lies (0: none).
  std::uint8_t InsideSide() const { return FInsideSide; }
  void SetInsideSide(std::uint8_t value) { FInsideSide = value; }
  int Index() const { return FIndex; }
  void SetIndex(int value) { FIndex = value; }
  bool IsCircle() const { return FIsCircle; }
  void SetIsCircle(bool value) { FIsCircle = value; }
  const TVrkPointRec& CircleCenter() const { return FCircleCenter; }
  void SetCircleCenter(const TVrkPointRec& value) { FCircleCenter = value; }
  TSFSide* Previous() const { return FPrevious; }
  void SetPrevious(TSFSide* value) { FPrevious = value; }
  TSFSide* Next() const { return FNext; }
  void SetNext(TSFSide* value) { FNext = value; }

 protected:
  const TVrkPointRec& NodeCoord(int index) const;

 private:
  std::vector<model::TNode*> FNodes;
  std::vector<model::TNode*> FOutSideNodes;
  std::vector<TSFForces> FForces;
  model::TSoilElem* FOutSideSoil = nullptr;
  TSFSide* FPrevious = nullptr;
  TSFSide* FNext = nullptr;
  int FIndex = 0;
  model::TStructure* FOutSideStructure = nullptr;
  model::TStructureType FOutSideType = model::fsNone;
  model::TSoilElem* FInsideSoil = nullptr;
  bool FIsCircle = false;
  TVrkPointRec FCircleCenter;
  std::uint8_t FInsideSide = 0;
};

// A face of a tetrahedron or of a 3D structure: corners 0, 1, 2 and the
// mid nodes 3 (between 0 and 1), 4 (1 and 2) and 5 (2 and 0).
class TSFSide3D : public TSFSide {
 public:
  static constexpr int kNodeCount = 6;
  explicit TSFSide3D(int nodeCount = kNodeCount) : TSFSide(nodeCount) {}
  // unit((P2 - P0) x (P1 - P0)) of the first three nodes.
  TVrkPointRec Normal() const override;
  // The share of node "part" (0 to 5) of the face area: the four
  // sub-triangles split by the mid nodes, each divided among its corners
  // by its edge midpoints and centroid. Another part raises
  // EVisualizationError "TSFSide3D.PartLength with unexpected part nr: <n>".
  double PartSize(int part) const override;
};

// A list of sides, owning them or referring to sides owned elsewhere.
class TSFSideList {
 public:
  explicit TSFSideList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
  virtual ~TSFSideList();
  TSFSideList(const TSFSideList&) = delete;
  TSFSideList& operator=(const TSFSideList&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TSFSide& operator[](int index) const;
  // Appends the side (owned from now on by an owning list) and sets its
  // Index to its position.
  TSFSide& AddSide(std::unique_ptr<TSFSide> newSide);
  // Appends a side owned elsewhere (non-owning lists only).
  virtual void Add(TSFSide& side);
  // Empties the list, freeing the sides of an owning list.
  void Clear();
  // Sets Next and Previous of the sides that have none: for each side, the
  // candidate whose first node coincides with the side's last node (or
  // whose last node coincides with its first) with the sharpest turn to
  // the right; the first of equal candidates wins. Nodes coincide when
  // they are one object or closer than 1e-10.
  void LinkSides();

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  std::vector<TSFSide*> FItems;

 private:
  bool FOwnsObjects;
};

// A straight (2D) or plane (3D) part of the boundary, read from its first
// side, with the resultants the builders write.
class TEQSFSideList : public TSFSideList {
 public:
  TEQSFSideList() : TSFSideList(false) {}
  void Add(TSFSide& side) override;
  bool Contains(const TSFSide& side) const { return FSides.contains(&side); }
  // A node object of "side" is one of a side of the list.
  bool ShareNodesWith(const TSFSide& side) const;

  // The normal of the first side, the coordinates of its first node and
  // the unit vector from its first to its last node.
  TVrkPointRec Normal() const;
  TVrkPointRec StartPoint() const;
  TVrkPointRec Direction() const;
  // In-plane axes: S starts as (0, 0, 1), or (1, 0, 0) when that lies
  // within 1e-5 of the normal or its opposite; T = unit(S x N), then
  // S = unit(N x T).
  TVrkPointRec S_Axis() const;
  TVrkPointRec T_Axis() const;

  TVrkPointRec WaterPressureForce;
  TVrkPointRec WaterPressureLocation;
  TVrkPointRec SoilStressForce;
  TVrkPointRec SoilStressLocation;

 private:
  void Axes(TVrkPointRec& s, TVrkPointRec& t) const;
  std::unordered_set<const TSFSide*> FSides;
  std::unordered_set<const model::TNode*> FNodes;
};

// The straight parts of the boundary (owning).
class TSFSideListList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TEQSFSideList& operator[](int index) const;
  // A new empty part, appended.
  TEQSFSideList& NewList();
  // The side is in one of the parts.
  bool AlreadyUsed(const TSFSide& side) const;
  void Clear() { FItems.clear(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TEQSFSideList>> FItems;
};

// The boundary of the body: every side, and the straight parts.
class TSFSideStructure {
 public:
  TSFSideList& SideList() { return FSideList; }
  const TSFSideList& SideList() const { return FSideList; }
  TSFSideListList& StraightSides() { return FStraightSides; }
  const TSFSideListList& StraightSides() const { return FStraightSides; }

  // Bridges the small gaps of the boundary: a side (not a gap side) without
  // Previous whose first node lies closer than 1e-5 to the last node of a
  // side without Next (another node object) gets a two-node side from that
  // last node to its first node. The new sides are not linked.
  void AddNodeSides();
  // 2D: each side whose normal differs from its Previous's (or that has no
  // Previous) starts a part that follows Next while the normals stay equal
  // (within 0.001). A side without Next ends its part; a link is followed
  // at most once round a loop. A loop of equal normals gives no part.
  void BuildStraightSides();
  // 3D: every side not yet in a part seeds one, which takes the later sides
  // of the seed's normal (within 0.001) that share a node object with it,
  // in passes until a pass adds nothing.
  void BuildStraightSides3D();
  void Clear();

 private:
  TSFSideList FSideList{true};
  TSFSideListList FStraightSides;
};

// A force a structure applies to the body at a point, with a moment.
struct TStructuresForce {
  explicit TStructuresForce(model::TStructure* structure) : Structure(structure) {}
  model::TStructure* Structure;
  TVrkPointRec Force;
  TVrkPointRec Location;
  double Moment = 0;
};

// A group of load structures of one type and small group, with their
// equivalent force.
class TEQStructureSideList {
 public:
  std::vector<model::TStructure*> Structures;
  TVrkPointRec EQForce;
  TVrkPointRec EQForceLocation;

  // Of the first structure; fsNone and null without structures.
  model::TStructureType StructureType() const;
  model::TStructureGroupBase* Group() const;
  // Half the distances to the neighbouring nodes of node "nodeIndex" along
  // the structure's nodes.
  static double SideLength(const model::TStructure& structure, int nodeIndex);
  // X of the structure's node "nodeIndex".
  static double SideAvgX(const model::TStructure& structure, int nodeIndex);
};

class TStructureInformation {
 public:
  // Line loads, prescribed displacements and (3D) distributed loads acting
  // on the body.
  std::vector<model::TStructure*> LoadStructures;
  // Point loads and, in 2D, anchor forces, end forces of connected plates
  // and support reactions.
  std::vector<TStructuresForce> StructuresForces;
  // The groups of LoadStructures (2D).
  std::vector<TEQStructureSideList> EQStructureSideListList;

  // The index of the first group of that type and group; -1 for none.
  int Find(model::TStructureType structureType, const model::TStructureGroupBase* group) const;
  // Groups LoadStructures by type and small group, in order of first
  // appearance.
  void BuildStraightSides();
  void Clear();
};

class TForceData {
 public:
  TForceData() = default;
  TForceData(const TForceData&) = delete;
  TForceData& operator=(const TForceData&) = delete;

  const TVrkPointRec& GravityPoint() const { return FGravityPoint; }
  void SetGravityPoint(const TVrkPointRec& value) { FGravityPoint = value; }
  // (0, -Weight, 0) in 2D, (0, 0, -Weight) in 3D (the builders set it).
  const TVrkPointRec& GravityForce() const { return FGravityForce; }
  void SetGravityForce(const TVrkPointRec& value) { FGravityForce = value; }
  double Weight() const { return FWeight; }
  void SetWeight(double value) { FWeight = value; }
  const TVrkPointRec& TotalWaterPressure() const { return FTotalWaterPressure; }
  void SetTotalWaterPressure(const TVrkPointRec& value) { FTotalWaterPressure = value; }
  const TVrkPointRec& TotalSoilStress() const { return FTotalSoilStress; }
  void SetTotalSoilStress(const TVrkPointRec& value) { FTotalSoilStress = value; }
  // GravityForce + TotalWaterPressure + TotalSoilStress.
  TVrkPointRec TotalResult() const;
  TSFSideStructure& SideStructure() { return FSideStructure; }
  const TSFSideStructure& SideStructure() const { return FSideStructure; }
  TStructureInformation& StructureInformation() { return FStructureInformation; }
  const TStructureInformation& StructureInformation() const { return FStructureInformation; }

  // The largest force: gravity, then the water and soil resultants of the
  // straight parts, the load groups and the structure forces, the first of
  // equal magnitudes winning; its translated kind ("Gravity", "Water
  // pressure", "Soil stress", "Load", "Prescribed displacement",
  // "Plates", "Geogrids").
  double MaxForce() const;
  std::string MaxForceType() const;
  // The largest absolute nodal water pressure or normal stress over the
  // sides, with its node's ID and translated kind ("Water pressure", "Soil
  // stress"); 0, 0 and empty without sides.
  double MaxStress() const;
  int MaxStressNode() const;
  std::string MaxStressType() const;

  // Empties the model: no sides, no structure forces, points at the
  // origin, weight 0.
  void Clear();

 private:
  struct TMaxForce {
    double Value = 0;
    const char* Type = "";
  };
  struct TMaxStress {
    double Value = 0;
    int Node = 0;
    const char* Type = "";
  };
  TMaxForce UpdateMaxForce() const;
  TMaxStress UpdateMaxStress() const;

  TVrkPointRec FGravityPoint;
  TVrkPointRec FGravityForce;
  double FWeight = 0;
  TVrkPointRec FTotalWaterPressure;
  TVrkPointRec FTotalSoilStress;
  TSFSideStructure FSideStructure;
  TStructureInformation FStructureInformation;
};

}  // namespace vrk::visualization
