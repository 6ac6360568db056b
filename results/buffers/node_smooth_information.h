#pragma once
// TNodeSmoothInformation: how the values that every soil element gives at
// its own nodes are averaged into one value per mesh node.
//
// A node inside one material is averaged over all its elements; a node on a
// material boundary gets one average per material, so that the jump of a
// result across the boundary survives; a node of a plate or geogrid inside
// one material keeps each element's own value; a node of no element that
// takes part (unfiltered and active) gets no average. Averages are weighted
// by 1 / Det of each element. The water weights leave out the elements of
// dry clusters.
//
// Built once per loaded step (or taken back from the step before, see
// Build), read afterwards without a lock by the buffers
// (any thread) as long as nobody runs Build or Clear at the same time.
// Build reads the elements and makes the checks that can raise; the node
// links, the weights and each node's element nodes are worked out by the
// first call that needs them (from any thread, once), so that a step whose
// smoothed values nobody asks for never pays for them.
// Build and the gathers run node by node on all cores, in the order and
// with the bits of one pass over the elements.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "results/buffers/buffer_tasks.h"
#include "results/buffers/noted_node_rows.h"
#include "runtime/unfilled_vector.h"

namespace vrk::model {
class TNodeList;
class TSoilElem;
class TSoilElemList;
}  // namespace vrk::model

namespace vrk::results {

enum TNodeSmoothType : std::uint8_t {
  nstOneMaterial = 0,
  nstMultiMaterial = 1,
  nstElement = 2,
  nstIgnore = 3,
};

// What the smoothing needs to know of one structure of the step: the data
// model fills these from its structure list and its soil-structure link.
struct TSmoothStructureInfo {
  model::TStructureType StructureType = model::fsNone;
  bool Enabled = false;
  // True when the link reports an interface linked to the structure.
  bool HasLinkedInterfaces = false;
  // The soil elements on the two sides (null when a side has none).
  const model::TSoilElem* SoilSide1 = nullptr;
  const model::TSoilElem* SoilSide2 = nullptr;
  std::vector<std::int32_t> NodeIDs;
};

// For every smoothed entry (the one-material entries first, then the
// multi-material ones) the element nodes that add to it, in element list
// order: the order in which one pass over the elements would add them, so
// that a parallel sum per entry has the bits of that pass.
struct TSmoothGather {
  std::vector<std::int32_t> Offsets;  // entry t: Items[Offsets[t] .. Offsets[t + 1] - 1]
  std::vector<std::uint32_t> Items;   // element position << kLocalBits | local node
  std::vector<double> InvDet;         // per element position; 0 when it adds nothing
  std::vector<const model::TSoilElem*> Elements;
  // The stress-point IDs of each element position (StressPointsPerElement
  // each; -1 where the list has none).
  std::vector<std::int32_t> StressPointIDs;
  int StressPointsPerElement = 0;
  static constexpr int kLocalBits = 4;
};

// A column of a smoothing table: entries of its own, which the table's
// fill writes, or an array another keeps (the element list's), shared and
// only read. A copy has entries of its own where the column copied has,
// and shares what that one shares.
template <class T>
class TSmoothTableColumn {
 public:
  using TOwn = std::vector<T, buffer_detail::TMeshTableAllocator<T>>;
  TSmoothTableColumn() = default;
  TSmoothTableColumn(const TSmoothTableColumn& other) { *this = other; }
  TSmoothTableColumn& operator=(const TSmoothTableColumn& other) {
    if (this == &other) return *this;
    if (other.FWrite == nullptr) {
      FKeeper = other.FKeeper;
      FData = other.FData;
      FWrite = nullptr;
      FSize = other.FSize;
      return *this;
    }
    resize(other.FSize);
    std::copy(other.begin(), other.end(), FWrite);
    return *this;
  }
  TSmoothTableColumn(TSmoothTableColumn&& other) noexcept { *this = std::move(other); }
  TSmoothTableColumn& operator=(TSmoothTableColumn&& other) noexcept {
    if (this == &other) return *this;
    FKeeper = std::move(other.FKeeper);
    FData = std::exchange(other.FData, nullptr);
    FWrite = std::exchange(other.FWrite, nullptr);
    FSize = std::exchange(other.FSize, 0);
    return *this;
  }
  // "count" entries of its own, their values unset.
  void resize(std::size_t count) {
    auto own = std::make_shared<TOwn>(count);
    FWrite = own->data();
    FData = FWrite;
    FSize = count;
    FKeeper = std::move(own);
  }
  // The entries "keeper" holds (and keeps alive as long as the column).
  template <class TArray>
  void Share(std::shared_ptr<const TArray> keeper) {
    FData = keeper->data();
    FSize = keeper->size();
    FWrite = nullptr;
    FKeeper = std::move(keeper);
  }
  bool Shared() const { return FKeeper != nullptr && FWrite == nullptr; }
  // Entries of its own only.
  T& operator[](std::size_t at) { return FWrite[at]; }
  T* data() { return FWrite; }
  const T& operator[](std::size_t at) const { return FData[at]; }
  const T* data() const { return FData; }
  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  const T* begin() const { return FData; }
  const T* end() const { return FData + FSize; }
  friend bool operator==(const TSmoothTableColumn& a, const TSmoothTableColumn& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::shared_ptr<const void> FKeeper;
  const T* FData = nullptr;
  T* FWrite = nullptr;
  std::size_t FSize = 0;
};

// The elements' data that the passes read, copied once into flat arrays in
// parallel: the passes then run over contiguous memory instead of following
// element and node pointers again and again. Build's table also serves the
// buffers that smooth a node only when its value is asked for
// (TNodeSmoothInformation::NodeTable); they share it and keep it alive.
struct TSmoothElementTable {
  int NodesPerElement = 0;
  int StressPointsPerElement = 0;
  // Every entry written by the fill on all cores (no serial zeroing first).
  template <class T>
  using TArray = std::vector<T, buffer_detail::TMeshTableAllocator<T>>;
  TArray<std::int32_t> NodeIDs;  // -1 for no node; empty when the rows are shared
  // The rows the element list keeps for the mesh (TSoilElemList::
  // KeptNodeIDs), when the table reads those instead of NodeIDs.
  std::shared_ptr<const runtime::TUnfilledVector<std::int32_t>> SharedNodeRows;
  // The stress-point IDs of each position, StressPointsPerElement each (-1
  // for none); empty when StressPointsByPlace: then point k of position e
  // has the ID e * StressPointsPerElement + k + 1 (see StressPoints).
  TArray<std::int32_t> StressPointIDs;
  bool StressPointsByPlace = false;
  TArray<std::int32_t> Material;
  // One-based; 0 for no element. Shared with the element list while it
  // keeps the IDs and determinants of its positions (TSoilElemList::
  // SharedKeptGlobalIDs, SharedKeptDets) and the fill reads no element.
  TSmoothTableColumn<std::int32_t> GlobalIDs;
  TSmoothTableColumn<double> Det;
  TArray<std::uint8_t> TakesPart;
  TArray<std::uint8_t> Dry;
  // 1 for an element that is not filtered out (active or not).
  TArray<std::uint8_t> Unfiltered;
  // Made by Build: the element nodes (as the gather's items) of the elements
  // that take part, by node ID and in element order.
  std::vector<std::int32_t> NodeOffsets;
  TArray<std::uint32_t> NodeItems;

  // Found by the fill, over the elements that take part: the largest node
  // entry, the range of the material IDs of those whose Det exceeds 1e-10,
  // and the range of the stress-point entries; the checks of Build and of
  // the smoothing on request need no pass of their own when these are in
  // bounds (Summarized false: unknown).
  bool Summarized = false;
  std::int32_t MaxNodeID = -1;
  std::int32_t MinWeightedMaterial = INT32_MAX, MaxWeightedMaterial = INT32_MIN;
  std::int32_t MinStressPointID = INT32_MAX, MaxStressPointID = INT32_MIN;
  // Whether one of them whose Det exceeds 1e-10 lies in a dry cluster (its
  // weight leaves the water weights); true when unknown.
  bool DryWeighted = true;

  // Per block of kElementBlock positions, the range of the node IDs (not
  // below 0) of its elements that take part (INT32_MAX .. -1 for none):
  // a walk for a range of node IDs skips the blocks outside it.
  static constexpr int kElementBlock = 256;
  std::vector<std::int32_t> BlockMinNode, BlockMaxNode;

  int Count() const { return static_cast<int>(Det.size()); }
  // Every element's node row, NodesPerElement entries each.
  std::span<const std::int32_t> NodeRows() const {
    if (SharedNodeRows != nullptr) return *SharedNodeRows;
    return {NodeIDs.data(), NodeIDs.size()};
  }
  const std::int32_t* Nodes(int pos) const {
    return NodeRows().data() + static_cast<std::size_t>(pos) * NodesPerElement;
  }
  // The stress-point IDs of the element at "pos": its row of StressPointIDs,
  // or, by place, written to "scratch" (a table holds its points by place
  // only for at most kScratchPoints an element).
  static constexpr int kScratchPoints = 16;
  const std::int32_t* StressPoints(std::size_t pos, std::int32_t (&scratch)[kScratchPoints]) const {
    if (!StressPointsByPlace) return StressPointIDs.data() + pos * static_cast<std::size_t>(StressPointsPerElement);
    const std::int32_t first = FirstStressPointByPlace(pos);
    for (int k = 0; k < StressPointsPerElement && k < kScratchPoints; ++k) scratch[k] = first + k;
    return scratch;
  }
  // The ID of the first stress point of the element at "pos" of a mesh
  // whose points lie in their places.
  std::int32_t FirstStressPointByPlace(std::size_t pos) const {
    return static_cast<std::int32_t>(pos * static_cast<std::size_t>(StressPointsPerElement) + 1);
  }
};

class TNodeSmoothInformation {
 public:
  static constexpr std::int32_t kIgnoreLink = -1;
  static constexpr std::int32_t kElementLink = -16;  // not -2: both have bit 31 set

  TNodeSmoothInformation();
  ~TNodeSmoothInformation();
  TNodeSmoothInformation(const TNodeSmoothInformation&) = delete;
  TNodeSmoothInformation& operator=(const TNodeSmoothInformation&) = delete;

  // Empties the node links and the weights; NrMaterials becomes 0. What a
  // Build for a known mesh made (its table and gathers included) is set aside for
  // the next Build, which takes it back when nothing it was made from
  // changed.
  void Clear();
  // Classifies every node and sums the weights; nothing when already built.
  // "meshVersion" names the mesh of the lists (their elements, nodes and
  // stress points; 0: unknown). For a known mesh, a Build after Clear whose
  // elements keep their materials, activity, dry clusters and Det, with the
  // same node count, materials and structure nodes, takes back what was
  // set aside (the same bits) instead of building it again.
  // Raises runtime::EIndexOutOfBounds for a node ID outside 1 .. node count
  // or a material ID outside 1 .. nrMaterials at a multi-material node, and
  // runtime::EMathError when a count overflows 32 bits (or there are 2^27
  // elements or more; elements of more than 16 nodes raise
  // runtime::EIndexOutOfBounds). A plate or geogrid
  // that is enabled, has no linked interface and has active soil of one
  // material on both sides makes its nodes nstElement.
  // The checks that raise run in Build; what they leave to work out is
  // worked out on first need (see the file comment).
  // "stressPointsByPlace" n > 0 tells that every position e of the list
  // holds an element of n stress points whose point k has the ID e * n +
  // k + 1, all of them there (model::TSoilStressPointTable::PointsByPlace):
  // the table then takes the IDs without asking the elements.
  // "notedRows": what a pass over the same list noted of its elements
  // (TNotedNodeRows), the list and its elements unchanged since; the table
  // takes it over instead of reading every element (when the rows' width is
  // the one the table is made at and the list keeps no rows of its own; the
  // rows alone when a filter flag changed since), which leaves it empty.
  void Build(const model::TNodeList& nodeList, const model::TSoilElemList& soilElemList, int nrMaterials,
             std::span<const TSmoothStructureInfo> structures = {}, std::uint64_t meshVersion = 0,
             int stressPointsByPlace = 0, TNotedNodeRows* notedRows = nullptr);
  bool Built() const { return !FBuilt.NodeLinks.empty() || FPending != nullptr; }

  int GetOneMaterialSize() const {
    Complete();
    return static_cast<int>(FBuilt.OneMaterialWeights.size());
  }
  int GetMultiMaterialSize() const {
    Complete();
    return static_cast<int>(FBuilt.MultiMaterialWeights.size());
  }
  int NrMaterials() const {
    Complete();
    return FBuilt.NrMaterials;
  }
  // The entries at "index"; runtime::EIndexOutOfBounds outside the array.
  double GetOneMaterialWeight(int index) const;
  double GetMultiMaterialWeight(int index) const;
  double GetWaterOneMaterialWeight(int index) const;
  double GetWaterMultiMaterialWeight(int index) const;
  // The material of a multi-material entry.
  std::int32_t GetMultiMaterialMaterial(int index) const;
  // The weight arrays of all entries, for a pass over them that reads them
  // without a call per entry: Full[0] / Full[1] the one- / multi-material
  // weights and, with "water", Water[0] / Water[1] those the dry elements
  // leave (empty without). The spans stay valid until the next Build.
  struct TEntryWeightArrays {
    std::array<std::span<const double>, 2> Full, Water;
  };
  TEntryWeightArrays EntryWeightArrays(bool water) const;

  // How the node's value is formed seen from element "soil", and where its
  // smoothed value lies. At a multi-material node only the node's own block
  // is searched; when it holds no entry of the element's material (all of
  // that material's elements there are degenerate) the element shows its
  // own value: nstElement. A node ID outside the links raises
  // runtime::EIndexOutOfBounds.
  void GetNodeSmoothTypeAndIndex(std::int32_t nodeID, const model::TSoilElem& soil, TNodeSmoothType& nodeSmoothType,
                                 int& index) const;

  // The gather of the elements that take part (with "water", those of wet
  // clusters only) with Det above 1e-10. Made on the first request and kept,
  // so that the buffers smoothed after one Build share it, until
  // ReleaseSmoothGathers, Clear or the next Build (which also keeps a table
  // of the elements for the gathers until then). Not thread-safe: the
  // smoothing runs in the thread that loads the step. Raises
  // runtime::EMathError when the element count does not fit the items.
  const TSmoothGather& GetSmoothGather(const model::TSoilElemList& soilElemList, bool water) const;
  void ReleaseSmoothGathers() const;
  // Keeps the table of the elements and the gathers of a Build for a known
  // mesh, for a later Build to take back with the rest; the same as
  // ReleaseSmoothGathers otherwise.
  void ReleaseElementTable() const;

  // Build's table of the elements of "soilElemList" with each node's
  // element nodes in element order, for a smoothing node by node as the
  // values are asked for; null when there is none (no Build since the
  // last release, or another list). Shared: it stays alive with whoever
  // holds it after a release, Clear or the next Build.
  std::shared_ptr<const TSmoothElementTable> NodeTable(const model::TSoilElemList& soilElemList) const;
  // The table NodeTable answers once the rest of Build is worked out,
  // without working it out: its elements' data is there, each node's
  // element nodes only after the first call that needs them.
  std::shared_ptr<const TSmoothElementTable> ElementTable(const model::TSoilElemList& soilElemList) const;
  // Makes each node's element nodes in the table (NodeOffsets and
  // NodeItems, see NodeTable) if they are not made yet: a pass over the
  // elements needs only the links and weights, a smoothing node by node
  // these lists, which the first call that needs them makes (from any
  // thread, once). Works out the rest of Build first.
  void CompleteNodeLists() const {
    Complete();
    if (FNodeListsOpen.load(std::memory_order_acquire)) CompleteNodeListsLocked();
  }
  // The node IDs the links cover: 0 .. LinkCount() - 1.
  int LinkCount() const {
    Complete();
    return static_cast<int>(FBuilt.NodeLinks.size());
  }
  // The smoothed entries of node "nodeID" (ignored and element nodes have
  // none): its one-material entry (nstOneMaterial) or the entries of its
  // block of multi-material entries (nstMultiMaterial), indices first ..
  // last - 1. A node ID outside the links raises runtime::EIndexOutOfBounds.
  // Node ID 0 (no node of a mesh) has none: its lookup shows entry 0 of
  // the one-material entries, whose node FirstOneMaterialNode answers.
  void NodeEntries(std::int32_t nodeID, TNodeSmoothType& type, int& first, int& last) const;
  std::int32_t FirstOneMaterialNode() const;
  // The entry that the element nodes of material "materialID" at node
  // "nodeID" add to, counting the one-material entries first and then the
  // multi-material ones; -1 for none: node 0, an ignored or element node,
  // a multi-material node without an entry of that material (the entries
  // NodeEntries gives, each with the element nodes it averages). For a
  // pass over the element nodes: no check of the node ID, which must lie
  // in 0 .. LinkCount() - 1, and LinkCount() called before.
  std::int32_t EntryOfNode(std::int32_t nodeID, std::int32_t materialID) const {
    const std::int32_t link = FBuilt.NodeLinks[static_cast<std::size_t>(nodeID)];
    if (nodeID == 0 || link == kIgnoreLink || link == kElementLink) return -1;
    if (link >= 0) return link;
    const auto m = static_cast<std::size_t>(static_cast<std::uint32_t>(link) & 0x7fffffffu);
    const std::int32_t last = FBuilt.MultiMaterialBlockStart[m + 1];
    for (std::int32_t j = FBuilt.MultiMaterialBlockStart[m]; j < last; ++j)
      if (FBuilt.MultiMaterialMaterial[static_cast<std::size_t>(j)] == materialID)
        return static_cast<std::int32_t>(FBuilt.OneMaterialWeights.size()) + j;
    return -1;
  }

  // Bytes held by the arrays (capacity), the gathers not included.
  std::size_t MemoryBytes() const;

 private:
  // What Build leaves to work out, with what it needs for that.
  struct TPending {
    std::shared_ptr<TSmoothElementTable> Table;
    const model::TSoilElemList* List = nullptr;
    int NodeCount = 0;
    int NrMaterials = 0;
    std::vector<std::int32_t> ElementLinkNodes;
  };
  std::unique_ptr<TPending> FPending;
  // True while FPending is not worked out yet.
  mutable std::atomic<bool> FPendingOpen{false};
  mutable std::mutex FPendingMutex;
  void Complete() const {
    if (FPendingOpen.load(std::memory_order_acquire)) CompletePending();
  }
  void CompletePending() const;
  // True while the table's node lists are not made yet.
  mutable std::atomic<bool> FNodeListsOpen{false};
  mutable std::mutex FNodeListsMutex;
  void CompleteNodeListsLocked() const;
  static void MakeNodeLists(TSmoothElementTable& table, std::size_t linkCount);
  // The node links, weights and node element lists from "pending"'s table;
  // raises what Build documents.
  void BuildFromTable(const TPending& pending) const;

  // What Build makes, but the gathers.
  struct TBuilt {
    int NrMaterials = 0;
    std::vector<std::int32_t> NodeLinks;
    std::vector<double> OneMaterialWeights;
    std::vector<double> MultiMaterialWeights;
    std::vector<double> OneMaterialWaterWeights;
    std::vector<double> MultiMaterialWaterWeights;
    std::vector<std::int32_t> MultiMaterialMaterial;
    // A multi-material node's link holds its row m (bit 31 set); its
    // entries are MultiMaterialBlockStart[m] .. MultiMaterialBlockStart[m +
    // 1] - 1, so that a lookup never runs into the next node's block.
    std::vector<std::int32_t> MultiMaterialBlockStart;
  };
  // Written by Build, or by the first call that needs it (under
  // FPendingMutex, see Complete).
  mutable TBuilt FBuilt;
  // The elements as Build read them, kept for the gathers until they are
  // released.
  mutable std::shared_ptr<TSmoothElementTable> FElementTable;
  mutable const model::TSoilElemList* FElementTableList = nullptr;
  // Per water flag: the gather and the list it was made for.
  mutable std::unique_ptr<TSmoothGather> FGathers[2];
  mutable const model::TSoilElemList* FGatherLists[2] = {nullptr, nullptr};

  // What a Build was made from, beyond the mesh: per element position its
  // material, Det and whether it takes part and lies in a dry cluster.
  struct TBuildInputs {
    std::uint64_t MeshVersion = 0;
    const model::TSoilElemList* List = nullptr;
    int NodeCount = 0;
    int NrMaterials = 0;
    // Filled whole on all cores.
    TSmoothElementTable::TArray<std::int32_t> Material;
    TSmoothElementTable::TArray<std::uint64_t> Det;
    // Bit 0: takes part; bit 1: lies in a dry cluster; bit 2: not
    // filtered out.
    TSmoothElementTable::TArray<std::uint8_t> TakesPartAndDry;
    // The nodes the structures make nstElement, in the order set.
    std::vector<std::int32_t> ElementLinkNodes;
    // When set, the element part is this table's (its Material, Det,
    // TakesPart, Dry and Unfiltered) and the three arrays above are empty.
    std::shared_ptr<const TSmoothElementTable> Table;
  };
  // Whether "now", read from the elements, is what "before" was made from.
  static bool SameInputs(const TBuildInputs& now, const TBuildInputs& before);
  static TBuildInputs ReadBuildInputs(const model::TNodeList& nodeList, const model::TSoilElemList& soilElemList,
                                      int nrMaterials, std::span<const TSmoothStructureInfo> structures,
                                      std::uint64_t meshVersion, bool readElements);
  // What the last Build for a known mesh made, set aside by Clear.
  struct TSetAside {
    TBuilt Built;
    std::unique_ptr<TPending> Pending;
    bool PendingOpen = false;
    bool NodeListsOpen = false;
    std::unique_ptr<TSmoothGather> Gathers[2];
    const model::TSoilElemList* GatherLists[2] = {nullptr, nullptr};
    std::shared_ptr<TSmoothElementTable> ElementTable;
    const model::TSoilElemList* ElementTableList = nullptr;
  };
  std::unique_ptr<TSetAside> FSetAside;
  TBuildInputs FInputs;

  // The lookup of GetNodeSmoothTypeAndIndex with the element's material.
  void Classify(std::int32_t nodeID, std::int32_t materialID, TNodeSmoothType& nodeSmoothType, int& index) const;
};

}  // namespace vrk::results
