#pragma once
// TStructureBuilder turns the structural arrays that the loaders read from
// the calculation files into the structure objects of the data model:
// beams, plates, geogrids, interfaces, anchors and grout bodies, embedded
// and volume piles, point supports, connections, rigid bodies, loads,
// prescribed displacements, drains and wells.
//
// The builder owns no structure: everything it makes is appended to the
// structure list it was given (which owns its items), in building order.
// It refers to (does not own) the node list, the structure list and the
// error list; all three must outlive it. Loaders either copy arrays into it
// with the Set operations and later call a parameterless build, or call a
// build that takes its arrays as arguments.
//
// Node numbers are the mesh's one-based node IDs. A number that names no
// node leaves an empty node slot (the structure's geometric set-up is then
// skipped), except where a structure cannot exist without its node (point
// supports, fixed-end and node-to-node anchors, point loads, the node
// records of 2D loads): such a structure is left out and reported to the
// error list. Arrays shorter than their counts announce raise
// runtime::EIndexOutOfBounds naming the array; structures built before that
// stay in the list. Runs on the project-load thread; takes no locks.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "model/mesh/soil_element.h"

namespace vrk::model {

class TNode;
class TNodeList;
class TRigidBodyInfo;
class TStructure;
class TStructureList;

// An embedded pile (or an anchor's grout body): 3 node numbers per element,
// element after element, and per element the soil element it lies in.
struct TMshEmbeddedStructure {
  std::vector<std::int32_t> Nodes;
  std::vector<TSoilElem::TGlobalID> SoilElem;
};

// The loader's error list, to which the builder adds what it refused or
// left out (texts for the user, already translated).
class IStructureBuildErrors {
 public:
  virtual ~IStructureBuildErrors() = default;
  virtual void AddError(const std::string& text) = 0;
};

// Per rigid-body number, the node numbers of the body.
using TRigidBodyNodeIds = std::map<std::int32_t, std::vector<std::int32_t>>;

class TStructureBuilder {
 public:
  TStructureBuilder(TNodeList& nodes, TStructureList& structureList, IStructureBuildErrors& errors);
  TStructureBuilder(const TStructureBuilder&) = delete;
  TStructureBuilder& operator=(const TStructureBuilder&) = delete;

  // Empties the beam, plate, interface and point-support arrays (with their
  // chain numbers and the interface thicknesses) and the no-grout-bodies
  // flag. Every other array keeps its content until it is set again.
  void Clear();
  void EmptyMshVolumePiles() { FMshVolumePiles.clear(); }
  // When set, every embedded-structure record is a pile (none is an
  // anchor's grout body).
  void SetNoGroutBodies(bool value) { FNoGroutBodies = value; }

  // ---- copies of the loaders' arrays (nothing is checked here) ----
  void SetPointSupports(std::span<const std::int32_t> values) { Copy(FPointSupports, values); }
  void SetPointSupportChainNumbers(std::span<const std::int32_t> values) { Copy(FPointSupportChainNumbers, values); }
  // Chained arrays: per chain a header -n, then n elements of 3 (beams) or
  // 6 (plates, geogrids) node numbers. Local axes: 9 values per element.
  void SetBeams(std::span<const std::int32_t> values) { Copy(FBeams, values); }
  void SetBeamChainNumbers(std::span<const std::int32_t> values) { Copy(FBeamChainNumbers, values); }
  void SetBeamLocalAxes(std::span<const double> values) { Copy(FBeamLocalAxes, values); }
  void SetPlates(std::span<const std::int32_t> values) { Copy(FPlates, values); }
  void SetPlateChainNumbers(std::span<const std::int32_t> values) { Copy(FPlateChainNumbers, values); }
  void SetPlateLocalAxes(std::span<const double> values) { Copy(FPlateLocalAxes, values); }
  void SetGeoGrids(std::span<const std::int32_t> values) { Copy(FGeoGrids, values); }
  void SetGeoGridChainNumbers(std::span<const std::int32_t> values) { Copy(FGeoGridChainNumbers, values); }
  void SetGeoGridLocalAxes(std::span<const double> values) { Copy(FGeoGridLocalAxes, values); }
  // Node pairs (second side, then first side) of the 3D interfaces.
  void SetInterfaces(std::span<const std::int32_t> values) { Copy(FInterfaceConn, values); }
  void SetInterfaceChainNumbers(std::span<const std::int32_t> values) { Copy(FInterfaceChainNumbers, values); }
  void SetInterfaceVThickness(std::span<const double> values) { Copy(FInterfaceElemVThicknes, values); }
  void SetInterfaceLocalAxes(std::span<const double> values) { Copy(FInterfaceLocalAxes, values); }
  // The whole 2D block of interface clusters: a count, then one cluster
  // number per interface element.
  void Set2dInterfaceClusters(std::span<const std::int32_t> values) { Copy(FInterfaceClusters, values); }
  void SetAnchors(std::span<const TMshNodeToNodeAnchorConnectivities> values) {
    FMshAnchors.assign(values.begin(), values.end());
  }
  // Angle, then equivalent length, per 2D fixed-end anchor.
  void SetFixedAnchorData(std::span<const double> values) { Copy(FFixedAnchorData, values); }
  // The embedded piles, followed by the grout bodies of the anchors.
  void SetEmbeddedPilesAndAnchorGroutBodies(std::span<const TMshEmbeddedStructure> values) {
    FMshEmbeddedPiles.assign(values.begin(), values.end());
  }
  void SetEmbeddedPileLocalAxes(std::span<const double> values) { Copy(FEmbeddedPileLocalAxes, values); }
  // Also empties the volume-pile materials: set those afterwards.
  void SetVolumePiles(std::span<const TMshVolumePile> values) {
    FMshVolumePiles.assign(values.begin(), values.end());
    FVolumePileMat.clear();
  }
  void SetVolumePileMat(std::span<const std::int32_t> values) { Copy(FVolumePileMat, values); }
  void SetPointLoads(std::span<const std::int32_t> values) { Copy(FPointLoads, values); }
  void SetLineLoads(std::span<const std::int32_t> values) { Copy(FLineLoads, values); }
  // Per load: a header -m and m triangles of 6 node numbers, then a header
  // -q and q quadrilaterals of 8; a positive header counts as 0 elements.
  void SetDistLoads(std::span<const std::int32_t> values) { Copy(FDistLoads, values); }
  void SetWDistLoads(std::span<const std::int32_t> values) { Copy(FWDistLoads, values); }

  // ---- beams, plates and geogrids of a 3D mesh ----
  // True when the array is valid and not empty. Invalid data builds nothing
  // and adds "Unable to load beams." (plates., geogrids.) to the error list.
  bool BuildBeams();
  bool BuildPlates();
  bool BuildGeoGrids();

  // ---- anchors, piles, point supports, rigid bodies ----
  // Node pairs; always true. An odd last value is ignored.
  bool Build2DNodeToNodeAnchors(std::span<const std::int32_t> nodeToNodes);
  // False, with nothing built, unless the fixed-anchor data holds two values
  // per node.
  bool Build2DFixedAnchors(std::span<const std::int32_t> fixedNodes);
  bool BuildAnchers();
  // True when at least one record is an embedded pile (grout bodies alone
  // are built but give false).
  bool BuildEmbeddedPileAndAnchorGroutBodys();
  bool BuildVolumePiles();
  bool BuildPointSupportElements();
  // Replaces the rigid bodies. "entityMappings" holds pairs (chain number,
  // rigid-body number). A body number without node list, configuration or
  // result leaves no rigid body at all and gives false.
  bool BuildRigidBodies(const TRigidBodyNodeIds* nodeIdsPerRigidBody, const std::vector<std::int32_t>* entityMappings,
                        const TRigidBodyInfo& rigidBodyInfo);

  // ---- interfaces and connections ----
  // Six node pairs per element ("nrNodes" must be 6; another count builds
  // nothing and is reported). True when an element was built.
  bool BuildInterfaces(int nrNodes);
  bool Build2DInterface(std::span<const std::int32_t> interfaceNodes, std::span<const std::int32_t> chainArray,
                        std::span<const std::int32_t> interfaceConnData, std::span<const double> interfaceThickness,
                        std::span<const double> interfaceSPCoord);
  // Replace the connections. 3 values per connection in "connectionData",
  // 6 freedoms and 18 parameters when those arrays are not empty.
  bool BuildConnections(std::span<const std::int32_t> connectionData, std::span<const std::int32_t> connectionFreedom,
                        std::span<const double> connectionParameters);
  // 4 values per connection, 3 freedoms, 3 parameters, 6 rotations and 1
  // bending moment; the last two arrays may be absent.
  bool BuildConnections2D(std::span<const std::int32_t> connectionData, std::span<const std::int32_t> connectionFreedom,
                          std::span<const double> connectionParameters,
                          std::optional<std::span<const double>> connectionRotations,
                          std::optional<std::span<const double>> connectionBendingMoments);

  // ---- loads and prescribed displacements ----
  // Each replaces the loads of its type.
  bool BuildPointLoads();
  bool BuildLineLoads();
  bool BuildDistLoads();
  bool BuildWDistLoads();
  // One node per load; X, Y per load in "loadDir".
  bool BuildPointLoads2D(TLoadType loadType, std::span<const std::int32_t> loadNodes, std::span<const double> loadDir);
  // "nodeCount" nodes per element; X, Y per node.
  bool BuildLineLoads2D(TLoadType loadType, int nodeCount, std::span<const std::int32_t> loadChain,
                        std::span<const std::int32_t> loadNodes, std::span<const double> loadDir);
  // Replaces the water loads; one pressure per node.
  bool BuildWaterLoads2D(int nodeCount, std::span<const std::int32_t> loadChain,
                         std::span<const std::int32_t> loadNodes, std::span<const double> loadForce);
  bool Build2DPrescibedDispl(int nodeCount, std::span<const std::int32_t> predChain,
                             std::span<const std::int32_t> predNodes, std::span<const double> predDir);

  // ---- 2D line structures, drains and wells ----
  bool Build2DPlate(int nodeCount, std::span<const std::int32_t> plateChain, std::span<const std::int32_t> plateNodes);
  bool Build2DGeoTextile(int nodeCount, std::span<const std::int32_t> geoTextileChain,
                         std::span<const std::int32_t> geoTextileNodes);
  // Pairs (beam node, soil-side node) per node of an element.
  bool BuildEmbeddedBeams(int nrSideNodes, std::span<const std::int32_t> chainIds, std::span<const std::int32_t> nodes);
  bool BuildDrains(int nodeCount, std::span<const std::int32_t> drainChain, std::span<const std::int32_t> drainNodes);
  // Numbered on from the drains (wells) already in the list.
  bool BuildNewDrains(int nodeCount, std::int32_t chainNr, std::span<const std::int32_t> drainNodes, double head);
  bool BuildWells(int nodeCount, std::span<const std::int32_t> wells);
  bool BuildNewWells(int nodeCount, std::int32_t chainNr, std::span<const std::int32_t> wellNodes, double qWell,
                     double head);
  // Chained arrays of "nrSideNodes" (surface drains 6) node numbers per
  // element. A last chain that does not fit ends the build quietly; a
  // header that is not a negative count ends it with a reported error.
  bool Build3DLineDrains(std::span<const std::int32_t> drains3D, int nrSideNodes);
  bool Build3DWells(std::span<const std::int32_t> wells3D, int nrSideNodes);
  bool Build3DSurfaceDrains(std::span<const std::int32_t> drains3D);

 private:
  template <typename T>
  static void Copy(std::vector<T>& field, std::span<const T> values) {
    field.assign(values.begin(), values.end());
  }
  // Node lookup: null for numbers that name no node.
  TNode* LookupNode(std::int32_t nodeNumber) const;
  TStructure* Append(std::unique_ptr<TStructure> structure);
  void Report(const std::string& text);

  bool IsValidChainedData(std::span<const std::int32_t> values, int nodesPerElement, bool allowEmptyChain) const;
  void SetChainMiddlePoints(TStructureType type, int firstIndex);
  template <typename TSurface>
  bool BuildSurfaces(std::span<const std::int32_t> values, std::span<const std::int32_t> chainNumbers,
                     std::span<const double> localAxes, const char* failureText);
  template <typename TLine>
  bool BuildElementByElement(const char* what, int nodeCount, std::span<const std::int32_t> chain,
                             std::span<const std::int32_t> nodes);
  template <typename TMake>
  bool BuildChained3D(const char* what, std::span<const std::int32_t> values, int nodesPerElement, TMake make);
  template <typename TWell>
  bool BuildNewLine(const char* what, TStructureType type, int nodeCount, std::int32_t chainNr,
                    std::span<const std::int32_t> nodes, double qWell, double head);

  TNodeList& FNodes;
  TStructureList& FStructureList;
  IStructureBuildErrors& FErrors;
  std::vector<std::int32_t> FPointSupports;
  std::vector<std::int32_t> FPointSupportChainNumbers;
  std::vector<std::int32_t> FBeams;
  std::vector<std::int32_t> FBeamChainNumbers;
  std::vector<double> FBeamLocalAxes;
  std::vector<std::int32_t> FPlates;
  std::vector<std::int32_t> FPlateChainNumbers;
  std::vector<double> FPlateLocalAxes;
  std::vector<std::int32_t> FGeoGrids;
  std::vector<std::int32_t> FGeoGridChainNumbers;
  std::vector<double> FGeoGridLocalAxes;
  std::vector<std::int32_t> FInterfaceConn;
  std::vector<std::int32_t> FInterfaceChainNumbers;
  std::vector<double> FInterfaceElemVThicknes;
  std::vector<double> FInterfaceLocalAxes;
  std::vector<std::int32_t> FInterfaceClusters;
  std::vector<TMshNodeToNodeAnchorConnectivities> FMshAnchors;
  std::vector<double> FFixedAnchorData;
  std::vector<TMshEmbeddedStructure> FMshEmbeddedPiles;
  std::vector<double> FEmbeddedPileLocalAxes;
  std::vector<TMshVolumePile> FMshVolumePiles;
  std::vector<std::int32_t> FVolumePileMat;
  std::vector<std::int32_t> FDistLoads;
  std::vector<std::int32_t> FLineLoads;
  std::vector<std::int32_t> FPointLoads;
  std::vector<std::int32_t> FWDistLoads;
  bool FNoGroutBodies = false;
};

// ---- binding a structure to nodes (also used by the step-result loaders
// to re-bind structures after each step load) ----

// Sets the NodeID of entry "index" of each of the three force lists that
// has such an entry.
void SetForcesNodeID(TStructure& structure, int index, const TNode& node);
// Point supports and fixed-end anchors only (nothing for other types):
// node 0, its force records, MP and the local axes follow the node. False,
// with nothing changed, when "node" is null. One that ClearSingleNode left
// without a node gets its node and a force record for it again.
bool SetSingleNode(TStructure& structure, TNode* node);
// Point supports and fixed-end anchors only (nothing for other types): the
// structure without a node, for a step that names none for it. Its node
// list and force lists become empty, so that nothing that walks its nodes
// or records meets an unset node; MP and the axes keep their values.
void ClearSingleNode(TStructure& structure);
// Two-node structures only: the chain end nodes, nodes 0 and 1, their
// force records and the local axes. False, with nothing changed, when either
// node is null.
bool SetChainEndNodes(TStructure& structure, TNode* first, TNode* last);
// Node-to-node anchors only (nothing for other types): the chain ends a
// step names, either of which may be none (null). The node list holds the
// ends there are, in their order: both (nodes 0 and 1), one (node 0) or
// none, so that nothing that walks the nodes meets an unset one;
// FirstChainNode and LastChainNode are the two ends, null for one without a
// node. The force records follow the node list (made afresh, empty, when
// its length changes). The local axes follow when both ends have a node and
// keep their values otherwise. An anchor left with fewer ends gets them
// back from a later call that names them.
void SetChainEnds(TStructure& structure, TNode* first, TNode* last);

}  // namespace vrk::model
