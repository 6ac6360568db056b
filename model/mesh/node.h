#pragma once
// TNode, one node of the finite-element mesh, and TNodeList, the nodes of the
// model in ID order.
//
// A node knows its one-based ID, its undeformed position and, while the
// loaded step moved it by at least 1e-12, its position in the updated mesh.
// Elements, clusters, structures and curve points refer to nodes by pointer
// without owning them: a TNodeList never moves a node once added, so those
// pointers stay valid for the list's lifetime.
//
// Memory: a node is 40 bytes; the updated position is a separate 24-byte
// record that exists only for nodes that moved. The list allocates nodes in
// chunks, not one by one.

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "geometry/point.h"

namespace vrk::model {

class TNode {
 public:
  TNode(std::int32_t id, double x, double y, double z) : FID(id), FCoord{x, y, z} {}
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;
  TNode(TNode&&) noexcept = default;
  TNode& operator=(TNode&&) noexcept = default;

  std::int32_t ID() const { return FID; }
  // ID - 1. Raises runtime::EMathError for the one ID whose index overflows.
  std::int32_t Idx() const;

  bool SoilMiddleNode() const { return FSoilMiddleNode; }
  void SetSoilMiddleNode(bool value) { FSoilMiddleNode = value; }
  bool IsSoilNode() const { return FIsSoilNode; }
  void SetIsSoilNode(bool value) {
    if (!value && FIsSoilNode) CountSoilFlagClear();
    FIsSoilNode = value;
  }
  // How often any node's soil flag was cleared: a note that a set of nodes
  // is marked holds as long as the count stays.
  static std::uint64_t SoilFlagClearCount() { return FSoilFlagClears.load(std::memory_order_relaxed); }
  // SetIsSoilNode(true) for passes on all cores, where the elements sharing
  // the node may mark it at the same time.
  void MarkSoilNodeShared() {
    std::atomic_ref<bool> flag(FIsSoilNode);
    if (!flag.load(std::memory_order_relaxed)) flag.store(true, std::memory_order_relaxed);
  }

  const geometry::TVrkPointRec& Coord() const { return FCoord; }
  void SetCoord(const geometry::TVrkPointRec& value) { FCoord = value; }
  // The stored updated position, or Coord when none is stored.
  const geometry::TVrkPointRec& UpdatedCoord() const { return FUpdatedCoord ? *FUpdatedCoord : FCoord; }
  // Stores "value" as the updated position, or drops the stored one when
  // "value" lies closer than 1e-12 to Coord.
  void SetUpdatedCoord(const geometry::TVrkPointRec& value);
  bool HasUpdatedCoord() const { return static_cast<bool>(FUpdatedCoord); }
  // Whether any node of the process stores an updated position. While none
  // does, every node's UpdatedCoord is its Coord, and a pass that sets each
  // node's updated position to its Coord changes nothing.
  static bool AnyUpdatedCoordStored() { return FStoredUpdatedCoords.load(std::memory_order_relaxed) != 0; }

  // Copies ID, Coord and both flags; the updated position stays as it was.
  void Assign(const TNode& node);
  // Only IsSoilNode becomes false.
  void Reset() { SetIsSoilNode(false); }
  // Scales Coord and a stored updated position by "factor".
  void Scale(double factor);

  // The translated word "Node", a blank and the ID: "Node 17".
  std::string Name() const;
  // Name, a blank and the updated position: "Node 1 (1.0000, 2.0000, 3.0000)".
  std::string ToString() const;

 private:
  std::int32_t FID;
  bool FSoilMiddleNode = false;
  bool FIsSoilNode = false;
  static void CountSoilFlagClear() { FSoilFlagClears.fetch_add(1, std::memory_order_relaxed); }
  static inline std::atomic<std::uint64_t> FSoilFlagClears{0};
  // The stored updated positions of all nodes.
  static inline std::atomic<std::int64_t> FStoredUpdatedCoords{0};
  // An updated position, counted in FStoredUpdatedCoords while it is
  // stored: where one is made or dropped, with its node or on its own (a
  // moved one goes along with its node and leaves none behind).
  class TStoredCoord {
   public:
    TStoredCoord() = default;
    TStoredCoord(TStoredCoord&&) noexcept = default;
    TStoredCoord& operator=(TStoredCoord&& other) noexcept {
      if (this != &other) {
        Drop();
        FPoint = std::move(other.FPoint);
      }
      return *this;
    }
    ~TStoredCoord() { Drop(); }
    explicit operator bool() const { return FPoint != nullptr; }
    geometry::TVrkPointRec& operator*() const { return *FPoint; }
    void Store(const geometry::TVrkPointRec& value) {
      if (FPoint) {
        *FPoint = value;
      } else {
        FPoint = std::make_unique<geometry::TVrkPointRec>(value);
        FStoredUpdatedCoords.fetch_add(1, std::memory_order_relaxed);
      }
    }
    void Drop() {
      if (FPoint) {
        FPoint.reset();
        FStoredUpdatedCoords.fetch_sub(1, std::memory_order_relaxed);
      }
    }

   private:
    std::unique_ptr<geometry::TVrkPointRec> FPoint;
  };
  TStoredCoord FUpdatedCoord;
  geometry::TVrkPointRec FCoord;
};

// An owning list of nodes. Filled by Add, the node with ID k stands at
// position k - 1, so Get is constant time; lists filled another way (AddNode
// with IDs out of order) still answer Get correctly through a scan. Nodes
// never move once added: they lie in chunks of kChunkNodes, a few hundred
// allocations for a mesh's nodes instead of one per dozen. A chunk stays
// below the size from which the heap maps fresh memory for it, so that it
// can take memory freed before.
class TNodeList {
  template <bool IsConst>
  class TIterator;

 public:
  using iterator = TIterator<false>;
  using const_iterator = TIterator<true>;

  TNodeList() = default;
  ~TNodeList();
  TNodeList(const TNodeList&) = delete;
  TNodeList& operator=(const TNodeList&) = delete;

  int Count() const { return static_cast<int>(FCount); }
  // The node at "index" (0 .. Count - 1); raises runtime::EIndexOutOfBounds.
  TNode& operator[](int index);
  const TNode& operator[](int index) const;

  // A new node with ID Count + 1 at (x, y, z).
  TNode& Add(double x, double y, double z);
  // Appends a node with the given ID, whatever its position.
  TNode& AddNode(std::int32_t id, double x, double y, double z);
  // Appends xyz.size() / 3 nodes as Add does, one after the other, node k
  // at (xyz[3k], xyz[3k + 1], xyz[3k + 2]), each a soil node when
  // "soilNodes": their memory is taken first, then they are made on all
  // cores. A trailing value short of a node is ignored.
  void AddNodes(std::span<const double> xyz, bool soilNodes);
  // Null when "nodeNum" is not in 1 .. Count; the node at nodeNum - 1 when
  // its ID matches, else GetNodeByID.
  TNode* Get(std::int32_t nodeNum);
  const TNode* Get(std::int32_t nodeNum) const;
  // The first node in list order with that ID, or null (a linear scan).
  TNode* GetNodeByID(std::int32_t id);
  const TNode* GetNodeByID(std::int32_t id) const;
  // Scales every position by a length factor; nothing when the factor is 1
  // (relative tolerance 1e-12). Nodes without an updated position keep none.
  void ConvertCoord(double coordFactor);
  // Destroys every node and lets go of their memory.
  void Clear();

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, FCount); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, FCount); }

 private:
  // 2048 nodes of 40 bytes: 80 KB.
  static constexpr int kChunkShift = 11;
  static constexpr std::size_t kChunkNodes = std::size_t{1} << kChunkShift;

  // The place of the node at "position" (below FCount, or the next one to
  // be made when its chunk is there).
  TNode* Slot(std::size_t position) const { return FChunks[position >> kChunkShift] + (position & (kChunkNodes - 1)); }
  // The end of the chunk that holds "position", so that a walk steps
  // through it as through an array.
  TNode* RunEnd(std::size_t position) const { return FChunks[position >> kChunkShift] + kChunkNodes; }

  // Positions in order: random access, as a walk over one array within
  // each chunk.
  template <bool IsConst>
  class TIterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TNode;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<IsConst, const TNode*, TNode*>;
    using reference = std::conditional_t<IsConst, const TNode&, TNode&>;

    TIterator() = default;
    // A list's iterator turns into its const one.
    operator TIterator<true>() const { return TIterator<true>(FList, FPosition); }

    reference operator*() const { return *FAt; }
    pointer operator->() const { return FAt; }
    reference operator[](difference_type n) const { return *(*this + n); }

    TIterator& operator++() {
      ++FPosition;
      if (++FAt == FRunEnd) Locate();
      return *this;
    }
    TIterator operator++(int) {
      TIterator before = *this;
      ++*this;
      return before;
    }
    TIterator& operator--() { return *this -= 1; }
    TIterator operator--(int) {
      TIterator before = *this;
      --*this;
      return before;
    }
    TIterator& operator+=(difference_type n) {
      FPosition = static_cast<std::size_t>(static_cast<difference_type>(FPosition) + n);
      Locate();
      return *this;
    }
    TIterator& operator-=(difference_type n) { return *this += -n; }
    friend TIterator operator+(TIterator it, difference_type n) { return it += n; }
    friend TIterator operator+(difference_type n, TIterator it) { return it += n; }
    friend TIterator operator-(TIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const TIterator& a, const TIterator& b) {
      return static_cast<difference_type>(a.FPosition) - static_cast<difference_type>(b.FPosition);
    }
    friend bool operator==(const TIterator& a, const TIterator& b) { return a.FPosition == b.FPosition; }
    friend auto operator<=>(const TIterator& a, const TIterator& b) { return a.FPosition <=> b.FPosition; }

   private:
    friend class TNodeList;
    friend class TIterator<!IsConst>;
    TIterator(const TNodeList* list, std::size_t position) : FList(list), FPosition(position) { Locate(); }
    // The place of FPosition and the end of its run; none at the end.
    void Locate() {
      if (FList == nullptr || FPosition >= FList->FCount) {
        FAt = FRunEnd = nullptr;
        return;
      }
      FAt = FList->Slot(FPosition);
      FRunEnd = FList->RunEnd(FPosition);
    }

    const TNodeList* FList = nullptr;
    std::size_t FPosition = 0;
    TNode* FAt = nullptr;
    TNode* FRunEnd = nullptr;
  };

  // The place for the next node, with a chunk made for it when needed.
  TNode* NextSlot();

  std::vector<TNode*> FChunks;
  std::size_t FCount = 0;
};

// Whether "factor" is 1 within a relative tolerance of 1e-12: length-unit
// conversions skip the work then.
bool IsUnitFactor(double factor);

}  // namespace vrk::model
