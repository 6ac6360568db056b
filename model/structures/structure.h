#pragma once
// TStructure, the shared base of every structural element of a loaded
// project (beams, plates, geogrids, anchors, piles, drains, wells, loads,
// interfaces, connections, rigid bodies); the line bases TLinearStructure and
// T2DLinearStructure; and TStructureList, the project's list of structures.
//
// A structure refers to its nodes without owning them (the node list of the
// data model keeps them alive) and owns its stress points, its result
// records (one per node, raw and smoothed, and one per stress point) and its
// local coordinate system. Every structural result query ends at a
// structure, one of its nodes or one of its stress points; the geometric
// operations here map a global point onto local coordinates and give the
// interpolation weights there.
//
// Everything runs on the thread that loads or shows the project.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "geometry/shapes.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/structure_coord_system.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_forces.h"

namespace vrk::model {

class TNode;

// The groups that the data model's grouping assigns to structures derive
// from this; structures only hold them.
class TStructureGroupBase {
 public:
  virtual ~TStructureGroupBase() = default;
};

class TStructure {
 public:
  TStructure(std::int32_t no, TStructureType strID);
  virtual ~TStructure();
  TStructure(const TStructure&) = delete;
  TStructure& operator=(const TStructure&) = delete;

  // ---- identity and state ----
  std::int32_t ID() const { return FID; }
  std::int32_t GlobalID() const { return FGlobalID; }
  void SetGlobalID(std::int32_t value) { FGlobalID = value; }
  TStructureType StructureType() const { return FStructureType; }
  void SetStructureType(TStructureType value) { FStructureType = value; }
  void SetEnabled(bool value) { FIsEnabled = value; }
  std::int32_t MaterialID() const { return FMatSet; }
  void SetMaterialID(std::int32_t value) { FMatSet = value; }
  // Below 1: no chain.
  std::int32_t ChainNo() const { return FChainNo; }
  void SetChainNo(std::int32_t value) { FChainNo = value; }
  std::int32_t LocalNumber() const { return FLocalNumber; }
  void SetLocalNumber(std::int32_t value) { FLocalNumber = value; }
  double AnchorLength() const { return FAnchorLength; }
  void SetAnchorLength(double value) { FAnchorLength = value; }
  double PreStress() const { return FPreStress; }
  void SetPreStress(double value) { FPreStress = value; }
  bool IsCurved() const { return FIsCurved; }

  // ---- nodes ----
  // The nodes in the kernel's order; entries are null until the data model
  // fills them.
  const std::vector<TNode*>& Nodes() const { return FNodes; }
  int NodeCount() const { return static_cast<int>(FNodes.size()); }
  // Entry "index" of Nodes; raises runtime::EIndexOutOfBounds.
  TNode* GetNode(int index) const;
  void SetNode(int index, TNode* node);
  TNode* FirstNode() const { return FNodes.empty() ? nullptr : FNodes.front(); }
  TNode* LastNode() const { return FNodes.empty() ? nullptr : FNodes.back(); }
  TNode* FirstChainNode() const { return FFirstChainNode; }
  void SetFirstChainNode(TNode* value) { FFirstChainNode = value; }
  TNode* LastChainNode() const { return FLastChainNode; }
  void SetLastChainNode(TNode* value) { FLastChainNode = value; }
  // Index of the first node with the same ID, -1 when none.
  int GetLocalNodeIndex(const TNode* node) const;
  // The decimal node IDs concatenated in list order.
  std::string GetNodeHash() const;
  // The box of the undeformed node positions (impossible when no nodes).
  geometry::TDoubleAABB BoundingBox() const;

  // ---- positions and axes ----
  const geometry::TVrkPointRec& MP() const { return FMP; }
  void SetMP(const geometry::TVrkPointRec& value) { FMP = value; }
  const geometry::TVrkPointRec& MPChain() const { return FMPChain; }
  void SetMPChain(const geometry::TVrkPointRec& value) { FMPChain = value; }
  TStructureCoordSystem& LocalCoords() { return FLocalCoords; }
  const TStructureCoordSystem& LocalCoords() const { return FLocalCoords; }
  // UpdateIsCurved, CalculateLocalAxes, then normalise and test the axes.
  void InitializeLocalCoords();
  // Takes the nine axis values of element "elementNr" from "localAxes" when
  // the array holds them and they are valid (then only UpdateIsCurved runs);
  // otherwise computes the axes as above.
  void InitializeLocalCoords(int elementNr, std::span<const double> localAxes);

  // ---- groups ----
  TStructureGroupBase* SmallGroup() const { return FSmallGroup; }
  void SetSmallGroup(TStructureGroupBase* value) { FSmallGroup = value; }
  TStructureGroupBase* LargeGroup() const { return FLargeGroup; }
  void SetLargeGroup(TStructureGroupBase* value) { FLargeGroup = value; }
  TStructureGroupBase* CurvedGroup() const { return FCurvedGroup; }
  void SetCurvedGroup(TStructureGroupBase* value) { FCurvedGroup = value; }

  // ---- results ----
  TStructureForcesList& Forces() { return FForces; }
  const TStructureForcesList& Forces() const { return FForces; }
  TStructureForcesList& SmoothedForces() { return FSmoothedForces; }
  const TStructureForcesList& SmoothedForces() const { return FSmoothedForces; }
  TStructureForcesList& SmoothedForcesIgnoringDiscontinuities() { return FSmoothedForcesIgnoringDiscontinuities; }
  // One node record per node with its ID, one stress-point record per
  // stress point with its zero-based index as ID. The smoothed lists, made
  // from the forces of the step before, go with them (a structure the next
  // smoothing leaves out, being inactive there, must not show them).
  void CreateForces();

  // ---- stress points ----
  int NrStressPoints() const { return static_cast<int>(FStressPoints.size()); }
  // Raise runtime::EIndexOutOfBounds outside 0 .. NrStressPoints - 1.
  TStructureStressPoint* GetStressPoints(int index) const;
  TStructureForces& GetSPForces(int index);
  // Appends an owned stress point.
  TStructureStressPoint* AddStressPoint(std::int32_t id, const geometry::TVrkPointRec& coord);
  void ClearStressPoints();
  // Index of the first stress point with the same ID, -1 when none.
  int GetLocalStressPointIndex(const TStressPoint* stressPoint) const;
  // Whether that very object is one of this structure's stress points.
  bool UseStressPoint(const TStressPoint* stressPoint) const;
  // The record of that very stress point, null when it is not this one's.
  TStructureForces* GetSPForce(const TStressPoint* stressPoint);

  // ---- derived ----
  TModelComponentType GetElementType() const;
  // Whether GetPointFactors finds the position on the structure; then the
  // nearest node (the first of equal distances).
  bool FindClosestNode(const geometry::TVrkPointRec& position, TNode*& node);
  // "<ID>_<type caption>", CR LF, LocalCoords.ToString().
  std::string ToString() const;

  // ---- kind-dependent operations ----
  virtual bool Enabled() const { return FIsEnabled; }
  virtual std::int32_t GetConnec(int index) const;
  virtual std::int32_t GetConnecS(int index) const { return 0; }
  virtual std::int32_t GetConnecW(int index) const { return 0; }
  // New entries are null.
  virtual void SetNrNodes(int count);
  virtual double PSForce() const { return 0; }
  virtual void SetPSForce(double) {}
  // Shared shape data (never owned by the structure), or null.
  virtual const TShapeData* ShapeData() const { return nullptr; }
  virtual TNode* GetNodesW(int index) const { return GetNode(index); }
  virtual void SetNodesW(int, TNode*) {}
  virtual void CalculateLocalAxes() {}
  virtual void UpdateIsCurved() {}
  virtual void PostProcess() {}
  virtual void InitializeUpdatedStressPoints() {}
  virtual double GetAreaLength() const { return 0; }
  // "includingIndirectNodes" matters only to double-sided structures.
  virtual bool UseNode(std::int32_t nodeID, bool includingIndirectNodes) const;
  virtual TNode* GetNodeOtherSide(TNode* node) const { return node; }
  virtual geometry::TVrkPointRec GetNodeNormal() const { return FLocalCoords.Axis3; }
  virtual void GetLinkNodes(std::int32_t& n1, std::int32_t& n2, std::int32_t& n3, std::int32_t& n4) const;
  // The local coordinates of "p" and whether it lies on the structure.
  virtual bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const = 0;
  // The same over given node positions ("deformPositions" by local node
  // index), for the deformed mesh.
  virtual bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions,
                                       const geometry::TVrkPointRec& p, double& xi, double& eta,
                                       double& zeta) const = 0;
  virtual TShapeArray GetShapeArray(double xi, double eta, double zeta) const = 0;
  virtual geometry::TVrkPointRec GetNormalAt(double xi, double eta, double zeta) const;
  // The normal at the node's shape location; (0, 0, 1) when the node object
  // is not one of this structure's.
  virtual geometry::TVrkPointRec GetNormalAtNode(const TNode* node) const;
  // Triangle qualities of structures with 6-node shape data: 0 (SICN -1)
  // for other shapes.
  virtual double GetLengthQuality(bool isUpdatedMesh) const;
  virtual double GetAngleQuality(bool isUpdatedMesh) const;
  virtual double GetQQuality(bool isUpdatedMesh) const;
  virtual double GetQualitySICN(bool isUpdatedMesh) const;

 protected:
  void SetIsCurved(bool value) { FIsCurved = value; }
  std::vector<TNode*>& MutableNodes() { return FNodes; }

  // Surface point factors over the faces of ShapeData, from the node
  // positions or from given ones. False when no face holds the point (or
  // there is no shape data).
  bool CalcPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const;
  bool CalcPointFactorsInCoords(std::span<const geometry::TVrkPointRec> coords, const geometry::TVrkPointRec& p,
                                double& xi, double& eta, double& zeta) const;
  // Line point factors along consecutive nodes.
  bool CalcLinePointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const;
  bool CalcLinePointFactorsInCoords(std::span<const geometry::TVrkPointRec> coords, const geometry::TVrkPointRec& p,
                                    double& xi, double& eta, double& zeta) const;
  // Piecewise-linear functions over equally spaced nodes, X from 0 to 1.
  // More than 15 nodes raise EModelError.
  TShapeArray GetLineShapeArray(double x) const;

 private:
  struct TNodeCoordBuffer {
    std::array<geometry::TVrkPointRec, 16> Small;
    std::vector<geometry::TVrkPointRec> Large;
  };
  // The undeformed node positions, in "buffer".
  std::span<const geometry::TVrkPointRec> NodeCoords(TNodeCoordBuffer& buffer) const;
  bool CornerSides(bool isUpdatedMesh, geometry::TVrkPointRec corners[3]) const;

  std::int32_t FID;
  std::int32_t FGlobalID = 0;
  TStructureType FStructureType;
  bool FIsEnabled = true;
  bool FIsCurved = false;
  std::int32_t FMatSet = 0;
  std::int32_t FChainNo = 0;
  std::int32_t FLocalNumber = 1;
  std::vector<TNode*> FNodes;
  TNode* FFirstChainNode = nullptr;
  TNode* FLastChainNode = nullptr;
  geometry::TVrkPointRec FMP;
  geometry::TVrkPointRec FMPChain;
  TStructureForcesList FForces;
  TStructureForcesList FSmoothedForces;
  TStructureForcesList FSmoothedForcesIgnoringDiscontinuities;
  TStructureGroupBase* FSmallGroup = nullptr;
  TStructureGroupBase* FLargeGroup = nullptr;
  TStructureGroupBase* FCurvedGroup = nullptr;
  double FAnchorLength = 0;
  double FPreStress = 0;
  TStructureCoordSystem FLocalCoords;
  std::vector<std::unique_ptr<TStructureStressPoint>> FStressPoints;
  TStructureForcesList FSPForces;
};

// The shape arrays shared by the structure kinds.
// The 6-node soil triangle's functions at (xi, eta, 1 - xi - eta), in the
// soil element's node order.
TShapeArray GetTriangle6ElementShapeArray(double xi, double eta);
// The same values in the order corner, middle, corner, middle, corner,
// middle of structures numbered along their outline.
TShapeArray GetTriangle6ShapeArray(double xi, double eta);
// 1 for the first node, 0 elsewhere.
TShapeArray GetPointShapeArray();

// The shared one-dimensional shape data by node count: 3 and 5 nodes their
// own, any other count the 2-node data.
const TShapeData& LineShapeDataFor(int nodeCount);

// A structure along a line of nodes.
class TLinearStructure : public TStructure {
 public:
  TLinearStructure(std::int32_t no, int nrNodes, TStructureType strID);

  double Length() const { return FLength; }
  void SetLength(double value) { FLength = value; }
  // The sum of the distances between consecutive nodes.
  void CalculateLength();
  // Two Gauss stress points of a three-node line whose node 1 is the middle
  // node, at 1/sqrt(3) of the half length from it.
  void CreateBeamStressPoints();
  // Axes from P1 towards P2 with a horizontal or vertical second axis.
  void SetLocalAxesFromPoints(const geometry::TVrkPointRec& p1, const geometry::TVrkPointRec& p2);

  const TShapeData* ShapeData() const override { return &LineShapeDataFor(NodeCount()); }
  void CalculateLocalAxes() override;
  void InitializeUpdatedStressPoints() override;
  double GetAreaLength() const override { return FLength; }
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return CalcLinePointFactors(p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return CalcLinePointFactorsInCoords(deformPositions, p, xi, eta, zeta);
  }
  TShapeArray GetShapeArray(double xi, double, double) const override { return GetLineShapeArray(xi); }

 private:
  double FLength = 0;
};

// A line structure of a 2D project: its normal lies in the XY plane, or
// points radially on a curved one.
class T2DLinearStructure : public TLinearStructure {
 public:
  using TLinearStructure::TLinearStructure;
  void CalculateLocalAxes() override;
  geometry::TVrkPointRec GetNormalAt(double xi, double eta, double zeta) const override;
};

// A list of structures; the data model's list owns them, per-type and query
// lists do not.
class TStructureList {
 public:
  explicit TStructureList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
  ~TStructureList();
  TStructureList(const TStructureList&) = delete;
  TStructureList& operator=(const TStructureList&) = delete;
  TStructureList(TStructureList&& other) noexcept;

  // Changes with every change of the items (adding, clearing, removing) and
  // is never the same for two lists: while a list answers the same version,
  // it holds the same structure objects in the same order.
  std::uint64_t Version() const { return FVersion; }
  int Count() const { return static_cast<int>(FItems.size()); }
  bool OwnsObjects() const { return FOwnsObjects; }
  // Raises runtime::EIndexOutOfBounds outside 0 .. Count - 1.
  TStructure* Items(int index) const;
  // Appends; an owning list takes ownership.
  TStructure* Add(TStructure* structure);
  TStructure* Add(std::unique_ptr<TStructure> structure) { return Add(structure.release()); }
  void Clear();

  // The first structure of that type and ID, or null.
  TStructure* FindElement(TStructureType structureType, std::int32_t structureNr) const;
  TStructure* GetStructuresUsingStressPoint(const TStressPoint* stressPoint) const;
  // A new non-owning list of the structures using the node.
  TStructureList CreateStructureListUsingNode(std::int32_t nodeID) const;
  // Removes (and, when owning, frees) every structure of that type.
  void RemoveFromList(TStructureType elementType);
  bool HasVisibleStructures() const;
  // The highest chain number, at least 0.
  std::int32_t GetNrChains() const;
  // For structures with chain numbers 1 .. size: Enabled = (value == 1).
  void EnableByChain(std::span<const std::int32_t> chainEnabled);
  void SetMatByChain(std::span<const std::int32_t> chainMat);
  // MaterialID = |value|, Enabled = value > 0: a negative material number
  // marks a disabled chain.
  void SetEnableMatByChain(std::span<const std::int32_t> chainMat);
  void CreateForces();
  // Chain number -> the structures of that chain in list order (also chain
  // numbers below 1).
  std::map<std::int32_t, std::vector<TStructure*>> CreateChainDictionary() const;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  static std::uint64_t NextVersion();

  std::vector<TStructure*> FItems;
  bool FOwnsObjects;
  std::uint64_t FVersion = NextVersion();
};

// The first structure of that type and ID in "list", or null.
TStructure* FindStructure(std::span<TStructure* const> list, TStructureType structureType, std::int32_t id);

}  // namespace vrk::model
