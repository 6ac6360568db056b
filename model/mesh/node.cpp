/*
 * Implements mesh nodes and the chunked list that owns them. The list takes raw memory for 2048
 * nodes at a time and constructs nodes in place, so a node's address stays fixed while the table
 * of chunks grows. FCount separates constructed nodes from raw slots; adding, look-up and clearing
 * all rely on it. Nodes may hold a separate updated position, which is counted process-wide while
 * stored.
 */
#include "model/mesh/node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::model {

namespace {
// An absolute distance in the model's current length unit; a distance of exactly this value still
// counts as moved.
constexpr double kSamePositionDistance = 1e-12;
}  // namespace

std::int32_t TNode::Idx() const {
  // Subtracting 1 from the smallest 32-bit integer would overflow, which is undefined for signed
  // numbers.
  if (FID == std::numeric_limits<std::int32_t>::min())
    throw runtime::EMathError("Node ID " + std::to_string(FID) + " has no index");
  return FID - 1;
}

// The comparison uses the Coord of this moment; a later SetCoord does not repeat it.
void TNode::SetUpdatedCoord(const geometry::TVrkPointRec& value) {
  if (geometry::TVrkPointRec::Distance(FCoord, value) < kSamePositionDistance) {
    // A node without an updated position is not written.
    FUpdatedCoord.Drop();
  } else {
    FUpdatedCoord.Store(value);
  }
}

void TNode::Assign(const TNode& node) {
  FID = node.FID;
  FCoord = node.FCoord;
  FSoilMiddleNode = node.FSoilMiddleNode;
  FIsSoilNode = node.FIsSoilNode;
}

void TNode::Scale(double factor) {
  FCoord = factor * FCoord;
  // Written in place, so the 1e-12 test is not repeated and a stored position stays stored even
  // when the factor is tiny.
  if (FUpdatedCoord) *FUpdatedCoord = factor * *FUpdatedCoord;
}

std::string TNode::Name() const { return runtime::TranslateUiText("Node") + " " + std::to_string(FID); }

std::string TNode::ToString() const { return Name() + " " + UpdatedCoord().AsString(); }

// Below the heap's default threshold (128 KB) from which it maps each
// block fresh.
static_assert(sizeof(TNode) * (std::size_t{1} << 11) <= 128 * 1024);

TNodeList::~TNodeList() { Clear(); }

// Pointers to the list's nodes end here. The chunks are raw memory, so destructors are run by
// hand, and only below FCount, where nodes exist. Each destructor also takes its stored updated
// position out of the process-wide count.
void TNodeList::Clear() {
  for (std::size_t position = 0; position < FCount; ++position) Slot(position)->~TNode();
  FCount = 0;
  for (TNode* chunk : FChunks) ::operator delete(chunk);
  FChunks.clear();
}

TNode* TNodeList::NextSlot() {
  if ((FCount >> kChunkShift) >= FChunks.size()) {
    // Room in the table is made before the chunk is allocated, so push_back cannot throw and lose
    // the new chunk.
    if (FChunks.size() == FChunks.capacity()) FChunks.reserve(std::max<std::size_t>(8, 2 * FChunks.size()));
    FChunks.push_back(static_cast<TNode*>(::operator new(sizeof(TNode) * kChunkNodes)));
  }
  return Slot(FCount);
}

TNode& TNodeList::operator[](int index) {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Node list index out of bounds (" + std::to_string(index) + ")");
  return *Slot(static_cast<std::size_t>(index));
}

const TNode& TNodeList::operator[](int index) const { return const_cast<TNodeList&>(*this)[index]; }

TNode& TNodeList::Add(double x, double y, double z) { return AddNode(Count() + 1, x, y, z); }

TNode& TNodeList::AddNode(std::int32_t id, double x, double y, double z) {
  TNode* node = new (NextSlot()) TNode(id, x, y, z);
  // Counted only after construction, so Clear never destroys a slot without a node.
  ++FCount;
  return *node;
}

void TNodeList::AddNodes(std::span<const double> xyz, bool soilNodes) {
  const std::size_t added = xyz.size() / 3;
  if (added == 0) return;
  const std::size_t first = FCount;
  const std::size_t end = first + added;
  // With 2000 nodes present and 3000 added, end is 5000 and (4999 >> 11) + 1 gives 3 chunks.
  const std::size_t chunksNeeded = ((end - 1) >> kChunkShift) + 1;
  if (FChunks.size() < chunksNeeded) {
    FChunks.reserve(chunksNeeded);
    while (FChunks.size() < chunksNeeded)
      FChunks.push_back(static_cast<TNode*>(::operator new(sizeof(TNode) * kChunkNodes)));
  }
  // One block per chunk (the first and last may be partial): the first
  // touch of a chunk's pages, most of the work, is spread over the cores.
  const std::size_t firstChunk = first >> kChunkShift;
  const int blocks = static_cast<int>(chunksNeeded - firstChunk);
  // In that example the blocks fill positions 2000 to 2047, 2048 to 4095 and 4096 to 4999. The
  // ranges do not overlap and the chunk table no longer changes, so the blocks need no lock.
  runtime::ExecuteClaimedBlocks("Nodes", blocks, [&](int block) {
    const std::size_t chunkStart = (firstChunk + static_cast<std::size_t>(block)) << kChunkShift;
    const std::size_t from = std::max(first, chunkStart);
    const std::size_t to = std::min(end, chunkStart + kChunkNodes);
    for (std::size_t position = from; position < to; ++position) {
      const double* at = xyz.data() + 3 * (position - first);
      TNode* node = new (Slot(position)) TNode(static_cast<std::int32_t>(position + 1), at[0], at[1], at[2]);
      if (soilNodes) node->SetIsSoilNode(true);
    }
  });
  // Raised once, after the blocks; until then the new nodes are outside Count and iteration.
  FCount = end;
}

TNode* TNodeList::Get(std::int32_t nodeNum) {
  if (nodeNum <= 0 || nodeNum > Count()) return nullptr;
  TNode& node = *Slot(static_cast<std::size_t>(nodeNum - 1));
  // Falls back to the scan when IDs are out of order. An ID above Count has already given null, so
  // a node added as ID 500 to a short list is found by GetNodeByID only.
  return node.ID() == nodeNum ? &node : GetNodeByID(nodeNum);
}

const TNode* TNodeList::Get(std::int32_t nodeNum) const { return const_cast<TNodeList*>(this)->Get(nodeNum); }

TNode* TNodeList::GetNodeByID(std::int32_t id) {
  for (TNode& node : *this)
    if (node.ID() == id) return &node;
  return nullptr;
}

const TNode* TNodeList::GetNodeByID(std::int32_t id) const { return const_cast<TNodeList*>(this)->GetNodeByID(id); }

void TNodeList::ConvertCoord(double coordFactor) {
  if (IsUnitFactor(coordFactor)) return;
  for (TNode& node : *this) node.Scale(coordFactor);
}

// Around 1 the absolute and the relative difference agree, so no division is needed.
bool IsUnitFactor(double factor) { return std::fabs(factor - 1.0) <= 1e-12; }

}  // namespace vrk::model
