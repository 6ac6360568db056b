#pragma once
// TSoilElem, the abstract base of every soil (volume) element of the loaded
// mesh, and TSoilElemList, a list of elements with an index by global ID.
//
// An element holds its nodes in local order (the pointers in the element's
// own storage, the nodes not owned), its global ID, its
// cluster (not owned) and its state flags, and finds its stress points in the
// model's shared stress-point list: element z (zero-based) with n stress
// points owns the IDs z * n + 1 to z * n + n. Everything that depends on the
// kind of element is a virtual operation; the concrete kinds (the 6-node and
// 15-node triangles and the 10-node tetrahedron) override them.

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "geometry/shapes.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "model/mesh/material_services.h"
#include "model/mesh/shape_functions.h"
#include "objectmodel/id_list.h"
#include "runtime/unfilled_vector.h"

namespace vrk::model {

class IMesh;
class TCluster;
class TNode;
class TShapeData;
class TStressPoint;
class TStressPointList;

// The colour of an element without a cluster (red 159, green 226, blue 232;
// red in the low byte).
constexpr std::int32_t kDefaultSoilColor = 15262367;

// The nodes of an element in local order: a light view of the element's
// storage with the reading side of a vector (at raises std::out_of_range as
// a vector's does). Valid while the element lives and keeps its nodes.
class TSoilElemNodes {
 public:
  using value_type = TNode*;
  using size_type = std::size_t;
  using const_iterator = TNode* const*;
  using iterator = const_iterator;

  constexpr TSoilElemNodes() = default;
  constexpr TSoilElemNodes(TNode* const* nodes, std::size_t count) : FNodes(nodes), FCount(count) {}

  constexpr std::size_t size() const { return FCount; }
  constexpr bool empty() const { return FCount == 0; }
  constexpr TNode* operator[](std::size_t index) const { return FNodes[index]; }
  TNode* at(std::size_t index) const {
    if (index >= FCount)
      throw std::out_of_range("Node " + std::to_string(index) + " of a soil element of " + std::to_string(FCount) +
                              " nodes");
    return FNodes[index];
  }
  constexpr TNode* front() const { return FNodes[0]; }
  constexpr TNode* back() const { return FNodes[FCount - 1]; }
  constexpr TNode* const* data() const { return FNodes; }
  constexpr const_iterator begin() const { return FNodes; }
  constexpr const_iterator end() const { return FNodes + FCount; }
  constexpr operator std::span<TNode* const>() const { return {FNodes, FCount}; }

 private:
  TNode* const* FNodes = nullptr;
  std::size_t FCount = 0;
};

enum TSoilElemOptionItems : std::uint8_t { seoIsInMPMCluster = 0 };
using TSoilElemOptions = TEnumSet<TSoilElemOptionItems, std::uint8_t>;

class TSoilElem {
 public:
  // The element's one-based global number as a value type.
  class TGlobalID {
   public:
    constexpr TGlobalID() = default;
    static constexpr TGlobalID CreateFromZeroBasedIndex(std::int32_t index) { return TGlobalID(index + 1); }
    static constexpr TGlobalID CreateFromOneBasedIndex(std::int32_t index) { return TGlobalID(index); }
    // Value - 1; raises runtime::EMathError when that overflows.
    std::int32_t AsZeroBasedIndex() const;
    constexpr std::int32_t AsOneBasedIndex() const { return FValue; }
    constexpr auto operator<=>(const TGlobalID&) const = default;
    // No element (value 0); real elements have 1 or more.
    static const TGlobalID None;

   private:
    constexpr explicit TGlobalID(std::int32_t value) : FValue(value) {}
    std::int32_t FValue = 0;
  };

  // An element of "nodeCount" nodes (all null) in storage of its own.
  TSoilElem(TGlobalID globalID, int nodeCount, TSoilElemOptions options = {});
  virtual ~TSoilElem() = default;
  TSoilElem(const TSoilElem&) = delete;
  TSoilElem& operator=(const TSoilElem&) = delete;

  // ---- state ----
  // The nodes in local order: a view of the element's storage, valid
  // until the next SetNodes.
  TSoilElemNodes Nodes() const { return {FNodes, FNodeCount}; }
  TGlobalID GlobalID() const { return FGlobalID; }
  void SetGlobalID(TGlobalID value) {
    if (value == FGlobalID) return;
    FGlobalID = value;
    CountBoundChange(FRecordChanges);
  }
  bool IsFiltered() const { return FIsFiltered; }
  void SetIsFiltered(bool value) {
    if (value == FIsFiltered) return;
    FIsFiltered = value;
    FFilterChanges.fetch_add(1, std::memory_order_relaxed);
  }
  // How often the filter flag of any element changed: a copy of the flags
  // taken at one count holds as long as the count stays.
  static std::uint64_t FilterChangeCount() { return FFilterChanges.load(std::memory_order_relaxed); }
  bool Degenerated() const { return FDegenerated; }
  void SetDegenerated(bool value) { FDegenerated = value; }
  // Kept in the element, or in the owning list's activity array while the
  // list has it bound there (TSoilElemList::BindActivity).
  bool IsActive() const { return *FActive; }
  // Written only when it changes: the passes of a step set it for every
  // element, and an element left as it was is not written back to memory.
  void SetIsActive(bool value) {
    if (*FActive != value) *FActive = value;
  }
  bool IsCurved() const { return FIsCurved; }
  bool IsMPM() const { return FOptions.Contains(seoIsInMPMCluster); }
  TCluster* Cluster() const { return FCluster; }
  void SetCluster(TCluster* value) {
    if (value == FCluster) return;
    FCluster = value;
    CountBoundChange(FClusterChanges);
  }
  // How often an element of a list with bound activity (see
  // TSoilElemList::BindActivity) was given other nodes; what a list keeps
  // of its elements' nodes holds as long as the count stays. (Only bound
  // elements count: the elements of a mesh made on all cores share no
  // counter.)
  static std::uint64_t NodeChangeCount() { return FNodeChanges.load(std::memory_order_relaxed); }
  // The same for another cluster.
  static std::uint64_t ClusterChangeCount() { return FClusterChanges.load(std::memory_order_relaxed); }
  // The same for another determinant or global ID.
  static std::uint64_t RecordChangeCount() { return FRecordChanges.load(std::memory_order_relaxed); }
  double Det() const { return FDet; }
  void SetDet(double value) {
    // Compared by bits: a NaN written again is no change, -0.0 for 0.0 is.
    if (std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(FDet)) return;
    FDet = value;
    CountBoundChange(FRecordChanges);
  }

  // ---- derived from the cluster ----
  // The cluster's ID; 0 without a cluster.
  std::int32_t ClusterID() const;
  // The cluster's No - 1; 0 without a cluster.
  std::int32_t ClusterNo() const;
  // The cluster's SoilMatNo; 0 without a cluster.
  std::int32_t MaterialID() const;
  TVrkMaterial* Material() const;
  // The cluster's SoilMatColor; kDefaultSoilColor without a cluster.
  std::int32_t MatColor() const;
  // The box of the undeformed node positions.
  geometry::TDoubleAABB BoundingBox() const;

  // ---- kind-dependent operations ----
  virtual bool CalculatePointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta,
                                     bool skipTestingPointInElem, bool useUpdatedMesh);
  virtual TSoilElem* GetAdjacentElement(TModelComponentType sideType) const = 0;
  virtual void SetAdjacentElement(TModelComponentType sideType, TSoilElem* element) = 0;
  // The ID of local node "index".
  virtual std::int32_t GetConnectivity(int index) const;
  virtual int NrStressPoints() const = 0;
  virtual int NrSides() const = 0;
  virtual const TShapeData& ShapeData() const = 0;
  virtual const TShapeData& GetSideShapeData(TModelComponentType sideType) const;
  // The corner nodes; the base raises EModelError "Unimplemented".
  virtual std::vector<TNode*> CreateCornerNodeList() const;
  virtual TSoilElemType SoilElemType() const { return set3DTetra10Nodes; }
  // Replaces the node list by "nodes" in order (any count: a list longer
  // than the storage the element has moves to storage of its own).
  virtual void SetNodes(std::span<TNode* const> nodes);
  // Binds the shared stress-point list; the kinds then add their points.
  virtual void CreateStressPoints(TStressPointList& stressPointList);
  virtual TModelComponentSet SupportedSideTypes() const { return {}; }
  // Returns the element and its cluster to the unloaded state: the
  // cluster's DoDraw true and SoilMatNo 0 (when there is a cluster), and
  // IsActive false. The same for every kind (the list's ResetSoilData does
  // it for all its elements at once).
  void ResetSoilData();
  virtual int GetNrSideNodesForLinking() const { return 1; }
  virtual void GetNodeIds(std::span<const int> nodeIndices, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
                          std::int32_t& n4) const;
  virtual void GetLinkSideNodeIndices(TModelComponentType sideType, std::vector<int>& nodeIndices) const {}
  virtual void TestFilter() = 0;
  virtual void TestDegenerated() {}
  virtual bool IsInsideOut() const { return false; }
  virtual double ExtrapolateStressPointValuetoNode(std::span<const double> stressPointData, int node) const {
    return 0;
  }
  virtual double InterpolateNodeValuetoStressPoint(std::span<const double> nodeData, int stressPoint) const {
    return 0;
  }
  virtual TShapeArray GetShapeArray(double xi, double eta, double zeta) const { return {}; }
  virtual const TVrkShapeFunctions& GetShapeFunctions() const = 0;
  virtual TStressPoint* GetStressPointForNode(int node) const { return nullptr; }
  virtual bool ContainsPoint(const geometry::TVrkPointRec& p, bool useUpdatedMesh) { return false; }
  virtual bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> deformPositions,
                                       const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) {
    return false;
  }
  // The mean of the undeformed node positions.
  virtual geometry::TVrkPointRec GetCenterPoint() const;
  virtual void CalculateDet() { SetDet(1.0); }
  virtual double GetLengthQuality(bool isUpdatedMesh) const { return 1.0; }
  virtual double GetAreaQuality(bool isUpdatedMesh) const { return 1.0; }
  virtual double GetAngleQuality(bool isUpdatedMesh) const { return 1.0; }
  virtual double GetQQuality(bool isUpdatedMesh) const { return 1.0; }
  virtual double GetVolumeQQuality(bool isUpdatedMesh) const { return 1.0; }
  virtual double GetQualitySICN(bool isUpdatedMesh) const { return 1.0; }
  virtual double GetDet(bool isUpdatedMesh) const { return FDet; }
  virtual void TestCurved() { FIsCurved = false; }
  virtual double MaxCurve() const { return 0; }

  // ---- common operations ----
  // The shared list's stress point with ID z * n + index + 1, or null.
  TStressPoint* GetStressPoint(int index) const;
  // The ID of GetStressPoint(index), 0 when there is none, found without
  // reading the point where the list knows it (TStressPointList::FoundID).
  std::int32_t GetStressPointID(int index) const;
  // GetStressPointID(k) for k = 0 .. ids.size() - 1 into "ids", the count
  // of points asked for once.
  void GetStressPointIDs(std::span<std::int32_t> ids) const;
  // Adds a stress point to the shared list (see TStressPointList::Add).
  TStressPoint* AddStressPoint(std::int32_t stressPointID, double x, double y, double z);
  bool SupportsSideType(int sideType) const;
  // The last soil side type (4 to 12) across which "element" is this
  // element's neighbour; 0 when none.
  int IsAdjacentSoil(const TSoilElem* element) const;
  // The local index of the first node with that ID, -1 when none.
  int GetNodeIndex(std::int32_t nodeID) const;
  // The position in the shared list of the stress point found for that ID;
  // -1 when there is none.
  int GetStressPointIndex(std::int32_t stressPointID) const;
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta,
                       bool skipTestingPointInElem, bool useUpdatedMesh) {
    return CalculatePointFactors(p, xi, eta, zeta, skipTestingPointInElem, useUpdatedMesh);
  }
  // How many of the two front-to-rear edge pairs of a rectangular side of a
  // wedge have collapsed (equal node IDs): 0, 1 or 2; 0 for other sides.
  int CheckSoilElementSideIsDegenerated(TModelComponentType sideType) const;
  // Scales the undeformed position of each of the element's stress points.
  void ConvertCoord(double coordFactor);
  // The mean extent of the node box: (dX + dY + dZ) / 3, or (dX + dY) / 2
  // when dZ is 0.
  double GetApproximateSize() const;
  // Distances between distinct corner nodes: a triangle (0,2), (0,1), (1,2);
  // a tetrahedron (0,3), (0,2), (0,1), (1,3), (1,2), (2,3).
  std::vector<double> CreateEdgeLengthsList() const;
  // 0 without a mesh; otherwise the count the mesh reports. A negative
  // element index or a count above 2147483647 raises runtime::ERangeError.
  std::int32_t GetNrMaterialPoints(IMesh* mesh) const;
  std::uint64_t GetMaterialPointID(std::int32_t localMaterialPointIdx, IMesh& mesh) const;

 protected:
  // An element of "nodeCount" nodes kept in "nodeStorage", which the kind
  // provides (a member array of that many pointers, null-initialised): the
  // elements of a mesh made in one block then hold their nodes in it too.
  // The storage is not touched here (the kind's members are not made yet).
  TSoilElem(TGlobalID globalID, TNode** nodeStorage, int nodeCount, TSoilElemOptions options = {});
  void SetIsCurved(bool value) { FIsCurved = value; }
  std::span<TNode*> MutableNodes() {
    CountBoundChange(FNodeChanges);
    return {FNodes, FNodeCount};
  }
  TStressPointList* StressPointList() const { return FStressPointList; }
  // Finds the points of every element by position, as GetStressPoint would.
  friend class TSoilStressPointTable;

 private:
  TNode** FNodes = nullptr;
  // The storage when the kind provides none or the nodes outgrew it.
  std::unique_ptr<TNode*[]> FOwnNodes;
  TStressPointList* FStressPointList = nullptr;
  TGlobalID FGlobalID;
  std::uint16_t FNodeCount = 0;
  std::uint16_t FNodeCapacity = 0;
  bool FIsFiltered = false;
  bool FDegenerated = false;
  bool FIsActive = false;
  bool FIsCurved = false;
  TSoilElemOptions FOptions;
  TCluster* FCluster = nullptr;
  double FDet = 1.0;
  // Where the activity is kept: FIsActive, or the place of the element in
  // its owning list's activity array.
  bool* FActive = &FIsActive;
  static inline std::atomic<std::uint64_t> FFilterChanges{0};
  static inline std::atomic<std::uint64_t> FClusterChanges{0};
  static inline std::atomic<std::uint64_t> FNodeChanges{0};
  static inline std::atomic<std::uint64_t> FRecordChanges{0};
  void CountBoundChange(std::atomic<std::uint64_t>& changes) const {
    if (FActive != &FIsActive) changes.fetch_add(1, std::memory_order_relaxed);
  }
  friend class TSoilElemList;
};

// A list of elements with a sorted index by global ID. The model's list owns
// its elements, a cluster's list does not. Positions may hold null while a
// cluster's list is being filled by AddAt. Every element is expected to have
// an ID of its own: a second element filed under an ID already filed is
// kept in the list but not in the index, so Get answers the first.
class TSoilElemList {
 public:
  explicit TSoilElemList(bool ownsObjects);
  ~TSoilElemList();
  TSoilElemList(const TSoilElemList&) = delete;
  TSoilElemList& operator=(const TSoilElemList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool OwnsObjects() const { return FOwnsObjects; }
  // The element at a position (may be null); raises
  // runtime::EIndexOutOfBounds outside 0 .. Count - 1.
  TSoilElem* Items(int index) const;
  // Grows the list to "count" positions (null) when it is shorter.
  void Grow(int count);
  // Makes room for "count" elements, so that adding up to that many
  // allocates nothing more.
  void Reserve(int count);
  // Memory for "count" elements of "size" bytes each, in one block that
  // the list keeps until Clear or its end (an owning list only; another
  // raises EModelError). The caller makes element i at the block's start
  // + i * size with placement new and adds it; the list then destroys such
  // elements in place instead of freeing them one by one.
  std::byte* AllocateElementBlock(std::size_t count, std::size_t size);

  // Appends and files the element under its global ID; returns the position.
  int Add(TSoilElem* soilElem);
  // Appends the elements in their order, as Add of each would.
  void AddAll(std::span<TSoilElem* const> soilElems);
  // Stores the element at an existing position; the index follows at the
  // next Resort. An owning list frees the element it replaces.
  void AddAt(int index, TSoilElem* soilElem);
  // The element filed under that ID, or null.
  TSoilElem* Get(TSoilElem::TGlobalID globalID) const;
  // Unfiles and removes the element at a position (freeing it when owned).
  void Delete(int index);
  void Clear();
  // Gives the element filed under "oldNumber" the ID "newNumber" and
  // re-files it; nothing when no element is filed under "oldNumber".
  void Renumber(std::int32_t oldNumber, std::int32_t newNumber);
  // Rebuilds the index from the list (one sort).
  void Resort();
  // Between these two, filing appends and look-ups scan; the end sorts once.
  void StartLargeAdd();
  void EndLargeAdd();
  // ResetSoilData of every element: the elements on all cores, then their
  // clusters in list order. An owning list binds the activity first (see
  // BindActivity) and takes the clusters from KeptClusters while they hold,
  // without reading the elements.
  void ResetSoilData();
  // An owning list keeps the activity of its elements in one array by
  // position, and the elements read and write their activity there: a pass
  // over the mesh's activity streams through a byte per element instead of
  // a line of each. Any change of the list (adding, replacing, deleting an
  // element, Grow, Clear) hands every element its activity back; nothing
  // for a list that does not own its elements or is bound already.
  void BindActivity();
  // The bound activity by position (empty when not bound).
  std::span<const bool> Activity() const { return {FActivity.get(), FActivity ? FItems.size() : 0}; }
  // The same for a pass that sets the activity of every element at once.
  std::span<bool> BoundActivity() { return {FActivity.get(), FActivity ? FItems.size() : 0}; }
  // While bound: the cluster of every position (null for an empty one) as
  // the binding or a later reset read them, while no bound element's
  // cluster has changed since; empty otherwise.
  std::span<TCluster* const> KeptClusters() const;
  // While bound: the determinant and the one-based global ID of every
  // position (0 and 0 for an empty one) as the binding read them, while no
  // bound element's determinant, ID or nodes have changed since; empty
  // otherwise. A pass that needs no more of the elements than these, their
  // clusters, filter flags, activity and node IDs reads no element object.
  std::span<const double> KeptDets() const;
  std::span<const std::int32_t> KeptGlobalIDs() const;
  // The same arrays, shared (null where the spans above are empty): a table
  // made from them may hold them longer than the list. A later binding
  // makes new arrays; these are never written again.
  std::shared_ptr<const runtime::TUnfilledVector<double>> SharedKeptDets() const;
  std::shared_ptr<const runtime::TUnfilledVector<std::int32_t>> SharedKeptGlobalIDs() const;
  // While bound: per position, 1 once a pass has marked the element's nodes
  // as soil nodes (TNode::MarkSoilNodeShared), for as long as no element
  // was given other nodes and no node's soil flag was cleared; all 0 when
  // that no longer holds (and empty when not bound). A later pass skips the
  // nodes of an element marked here.
  std::span<std::uint8_t> NodesMarked();
  // While the kept clusters and the kept filter flags hold (see
  // KeptClusters, KeptUnfiltered): every cluster of an unfiltered position
  // once, in the order of its first such position, with its last such
  // position. A cluster takes what its last element says, so a pass over
  // the mesh's activity reads no cluster by position. Null when not kept or
  // when either has changed since.
  struct TClusterLast {
    TCluster* Cluster;
    int Last;
  };
  struct TClusterLasts {
    // By first position.
    std::vector<TClusterLast> Items;
    // The indices of Items by their last position.
    std::vector<int> ByLast;
    // The clusters of Items by address, to tell the clusters without one.
    std::vector<const TCluster*> Sorted;
  };
  const TClusterLasts* KeptClusterLasts() const;
  // Kept for the kept clusters and filter flags as they are now.
  void KeepClusterLasts(TClusterLasts lasts);
  // One line per element: its ID and the IDs of its neighbours by side.
  std::string OutputAdjacencies() const;

  // The node IDs of every position in rows of "width" (-1 for no node and
  // for the whole row of an empty position), as a pass over the elements
  // and their nodes read them: a later pass over the same mesh takes them
  // from here instead of following the node pointers again. The owner of
  // the mesh forgets them when it gives elements other nodes (a new mesh);
  // adding, replacing or deleting an element, Grow and Clear drop them too.
  using TNodeIDRows = runtime::TUnfilledVector<std::int32_t>;
  // What the pass may find along with the rows: per block of kNodeIDBlock
  // positions, the smallest and the largest node ID (not below 0) of its
  // rows, INT32_MAX and -1 for a block without one.
  static constexpr int kNodeIDBlock = 256;
  struct TNodeIDBounds {
    std::vector<std::int32_t> Min, Max;
  };
  void KeepNodeIDs(TNodeIDRows ids, int width, TNodeIDBounds bounds = {});
  // The rows kept at that width for the present count; null otherwise.
  // Shared: a table made from them may hold them longer than the list.
  std::shared_ptr<const TNodeIDRows> KeptNodeIDs(int width) const;
  // The bounds given with the rows KeptNodeIDs answers, one entry per
  // block of the present count; empty when none were given.
  const TNodeIDBounds& KeptNodeIDBounds() const;
  void ForgetNodeIDs() { DropNodeIDs(); }
  // 1 for every position whose element is not filtered out, 0 for the
  // others and for empty positions, as a pass over the elements read them
  // when the elements' filter flags had changed "filterChangeCount" times
  // (TSoilElem::FilterChangeCount): a later pass takes them from here
  // while no flag has changed since, instead of visiting every element.
  // Dropped as the node IDs are.
  using TFlags = std::vector<std::uint8_t, runtime::TUnfilledAllocator<std::uint8_t>>;
  void KeepUnfiltered(TFlags flags, std::uint64_t filterChangeCount);
  // The flags kept, when they still hold for the present count; empty
  // otherwise.
  std::span<const std::uint8_t> KeptUnfiltered() const;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  struct TElementBlock {
    std::byte* Memory = nullptr;
    std::size_t Bytes = 0;
  };
  // Destroys an owned element: in place when it lies in one of the blocks.
  void Dispose(TSoilElem* element);
  void FreeBlocks();

  // Files every element of the list in FSortList, from then on kept
  // there (nothing when it is already).
  void IndexAll();

  std::vector<TSoilElem*> FItems;
  // The elements by ID. A list whose elements were added with rising IDs
  // and no empty positions (as a loaded mesh's) needs no index: a look-up
  // searches the list itself. FSortList is filled only once the list
  // leaves that order (FIndexed), so a mesh's lists save 16 bytes an
  // element.
  objectmodel::TVrkIntegerList FSortList;
  bool FIndexed = false;
  bool FLargeAdd = false;
  std::vector<TElementBlock> FBlocks;
  bool FOwnsObjects;
  std::shared_ptr<const TNodeIDRows> FKeptNodeIDs;
  TNodeIDBounds FKeptNodeIDBounds;
  int FKeptNodeWidth = 0;
  TFlags FKeptUnfiltered;
  std::uint64_t FKeptFilterChanges = 0;
  bool FHasKeptUnfiltered = false;
  void DropNodeIDs() {
    if (FKeptNodeWidth == 0) return;
    FKeptNodeIDs.reset();
    FKeptNodeIDBounds = {};
    FKeptNodeWidth = 0;
  }
  // The bound activity array, one entry per position.
  std::unique_ptr<bool[]> FActivity;
  // While bound: the clusters by position, as the binding or the last reset
  // that read the elements found them, for as long as no bound element's
  // cluster changes ("FKeptClusterChanges").
  std::vector<TCluster*> FClusterOf;
  std::uint64_t FKeptClusterChanges = 0;
  bool FHasKeptClusters = false;
  // The clusters of FClusterOf, a run of positions of one cluster once, in
  // order, as a reset that takes the kept clusters found them; dropped
  // whenever FClusterOf is written.
  std::vector<TCluster*> FResetClusters;
  bool FHasResetClusters = false;
  // Made from FClusterOf and FKeptUnfiltered: dropped where a reset reads
  // the clusters from the elements and where flags are kept. Every other
  // write of either (a binding, the drop of the kept arrays) follows a
  // DropKept, which drops the kept flags, so no lasts are answered before
  // the next KeepUnfiltered drops them.
  TClusterLasts FClusterLasts;
  bool FHasClusterLasts = false;
  void DropClusterLasts() {
    if (!FHasClusterLasts) return;
    FClusterLasts = {};
    FHasClusterLasts = false;
  }
  // While bound: the determinants and global IDs by position, as the
  // binding read them, for as long as no bound element's determinant, ID
  // ("FKeptRecordChanges") or nodes ("FKeptRecordNodeChanges") change.
  std::shared_ptr<const runtime::TUnfilledVector<double>> FDetOf;
  std::shared_ptr<const runtime::TUnfilledVector<std::int32_t>> FGlobalIDOf;
  bool KeepsRecords() const;
  std::uint64_t FKeptRecordChanges = 0;
  std::uint64_t FKeptRecordNodeChanges = 0;
  std::unique_ptr<std::uint8_t[]> FNodesMarked;
  std::uint64_t FNodesMarkedNodeChanges = 0;
  std::uint64_t FNodesMarkedFlagClears = 0;
  void UnbindActivity();
  void DropKept() {
    UnbindActivity();
    DropNodeIDs();
    if (!FHasKeptUnfiltered) return;
    FKeptUnfiltered = {};
    FHasKeptUnfiltered = false;
  }
};

}  // namespace vrk::model
