/*
 * Points are made in one of three stores: the reserved block, the soil chunks or the deque of
 * structure points. FItems refers to them all by ID and owns none. Add and AddStructureStressPoint
 * look the ID up first, then check it, construct the point and enter it through Place. A point in
 * the reserved block keeps its plastic code and history in the list's arrays, reached through the
 * header before the block, so block, header and arrays have to live and go together.
 * ReserveSoilPoints comes before any point is added, and Clear makes it possible again.
 */
#include "model/mesh/stress_point.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "model/mesh/node.h"
#include "model/model_errors.h"
#include "runtime/errors.h"
#include "runtime/large_blocks.h"
#include "runtime/translation.h"

namespace vrk::model {

// A mesh holds millions of these: no table of virtual functions, and the
// flags share the padding after the IDs.
static_assert(sizeof(TStressPoint) <= 48);

// Both 300 and -300 are stored as 44, the low eight bits of 300.
void TStressPoint::SetIPL(std::int32_t code) {
  if (code == std::numeric_limits<std::int32_t>::min())
    throw runtime::EMathError("Plastic-point code " + std::to_string(code) + " has no absolute value");
  // As the history: an unchanged code is not written again.
  const std::uint8_t value = PlasticCode(code);
  // The reference picks the one place where this point's code lives, so the comparison and the
  // write below serve both kinds of point.
  std::uint8_t& stored = FStateInBlock ? BlockState().Codes[FID - 1] : FIPL;
  if (stored != value) stored = value;
}

void TStressPoint::SetUpdatedCoord(const geometry::TVrkPointRec& value) {
  if (geometry::TVrkPointRec::Distance(FCoord, value) < 1e-12) {
    // Without a stored value UpdatedCoord falls back to Coord, so a point that has not moved costs
    // no allocation.
    FUpdatedCoord.reset();
  } else if (FUpdatedCoord) {
    *FUpdatedCoord = value;
  } else {
    FUpdatedCoord = std::make_unique<geometry::TVrkPointRec>(value);
  }
}

void TStressPoint::Scale(double factor) {
  FCoord = factor * FCoord;
  if (FUpdatedCoord) *FUpdatedCoord = factor * *FUpdatedCoord;
}

std::string TStressPoint::Name() const { return runtime::TranslateUiText("Stress point") + " " + std::to_string(FID); }

std::string TStressPoint::ToString() const { return Name() + " " + UpdatedCoord().AsString(); }

TStressPoint* TStressPointList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Stress point list index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)];
}

void TStressPointList::SetIDLimit(std::int32_t value) {
  if (value <= 0) throw EModelError("Stress point ID limit " + std::to_string(value) + " is not positive");
  FIDLimit = value;
}

TStressPoint* TStressPointList::Get(std::int32_t stressPointID) const {
  if (stressPointID <= 0 || stressPointID > Count()) return nullptr;
  TStressPoint* point = FItems[static_cast<std::size_t>(stressPointID - 1)];
  // An empty position ends the search at once; the scan below runs only when the position holds a
  // point with another ID.
  if (point == nullptr || point->ID() == stressPointID) return point;
  for (TStressPoint* item : FItems)
    if (item && item->ID() == stressPointID) return item;
  return nullptr;
}

void TStressPointList::CheckNewID(std::int32_t id) const {
  if (id <= 0 || id > FIDLimit)
    throw EModelError("Stress point ID " + std::to_string(id) + " is outside 1 to " + std::to_string(FIDLimit));
}

// Raw memory without constructed points: FCount tells how many at the front exist, and the
// destructor destroys just those.
TStressPointList::TSoilChunk::TSoilChunk()
    : FPoints(static_cast<TStressPoint*>(::operator new(sizeof(TStressPoint) * kSoilChunk))) {}

TStressPointList::TSoilChunk::~TSoilChunk() {
  for (std::size_t i = 0; i < FCount; ++i) FPoints[i].~TStressPoint();
  ::operator delete(FPoints);
}

TStressPoint& TStressPointList::TSoilChunk::Emplace(std::int32_t stressPointID, double x, double y, double z) {
  // The count goes up only after construction, so the destructor never meets an unmade point.
  TStressPoint* point = new (FPoints + FCount) TStressPoint(stressPointID, x, y, z);
  ++FCount;
  return *point;
}

TStressPoint& TStressPointList::NewSoilPoint(std::int32_t stressPointID, double x, double y, double z) {
  // Only the last chunk is filled. The vector may move its pointers as it grows, but the chunks'
  // points stay where they are.
  if (FSoilPoints.empty() || FSoilPoints.back()->Full()) FSoilPoints.push_back(std::make_unique<TSoilChunk>());
  return FSoilPoints.back()->Emplace(stressPointID, x, y, z);
}

void TStressPointList::Place(TStressPoint* point) {
  const auto position = static_cast<std::size_t>(point->ID() - 1);
  // ID 10 in a list of 4 positions grows it to 10, with positions 4 to 8 left null. Within a
  // reserved range nothing is resized, which is what lets several threads add points there.
  if (FItems.size() <= position) FItems.resize(position + 1, nullptr);
  FItems[position] = point;
}

TStressPointList::~TStressPointList() { ReleaseReserved(); }

// FItems is the only record of which places hold a constructed point, so this must run while it is
// still filled.
void TStressPointList::ReleaseReserved() {
  if (FReserved == nullptr) return;
  const std::size_t reserved = std::min(FItems.size(), static_cast<std::size_t>(FReservedCount));
  // A place counts as made only when its position points to it; a reserved ID may be unused or
  // belong to a structure point from the deque.
  for (std::size_t i = 0; i < reserved; ++i)
    if (FItems[i] == FReserved + i) FReserved[i].~TStressPoint();
  // FReserved lies kBlockHeader bytes into the allocation, so the start is found by stepping back
  // over the header.
  std::free(reinterpret_cast<std::byte*>(FReserved) - TStressPoint::kBlockHeader);
  FReserved = nullptr;
  FReservedCount = 0;
  FPlasticCodes = {};
  FPlasticHistories = {};
}

void TStressPointList::ReserveSoilPoints(std::int32_t count) {
  if (!FItems.empty() || FReserved != nullptr) throw EModelError("Stress points can be reserved on an empty list only");
  if (count <= 0) return;
  // The largest ID stands for the whole range, so a count above the limit is refused before
  // anything is allocated.
  CheckNewID(count);
  // Made with its size: every position null, as the fresh memory reads.
  FItems = runtime::TZeroedVector<TStressPoint*>(static_cast<std::size_t>(count));
  static_assert(alignof(TStressPoint) <= alignof(std::max_align_t));
  // The header names the points' plastic codes and histories (see
  // TStressPoint::BlockState): dense arrays that a step's passes stream
  // through instead of a line of every point.
  static_assert(sizeof(TStressPoint::TBlockState) <= TStressPoint::kBlockHeader);
  runtime::TZeroedVector<std::uint8_t> codes(static_cast<std::size_t>(count));
  runtime::TZeroedVector<TPlasticPointSet> histories(static_cast<std::size_t>(count));
  void* memory =
      runtime::AllocateLargeBlock(TStressPoint::kBlockHeader + sizeof(TStressPoint) * static_cast<std::size_t>(count));
  if (memory == nullptr) throw std::bad_alloc();
  // The header takes the arrays' addresses while they are still locals; the moves below must hand
  // over the same buffers, and the arrays must not be resized while the block exists.
  new (memory) TStressPoint::TBlockState{codes.data(), histories.data()};
  FReserved = reinterpret_cast<TStressPoint*>(static_cast<std::byte*>(memory) + TStressPoint::kBlockHeader);
  FReservedCount = count;
  FPlasticCodes = std::move(codes);
  FPlasticHistories = std::move(histories);
}

void TStressPointList::Clear() {
  // Has to come before FItems is cleared, or the points in the block would not be destroyed.
  ReleaseReserved();
  FItems.clear();
  FSoilPoints.clear();
  FStructurePoints.clear();
}

TStressPoint* TStressPointList::Add(std::int32_t stressPointID, double x, double y, double z) {
  if (TStressPoint* existing = Get(stressPointID)) return existing;
  CheckNewID(stressPointID);
  // With 100 places reserved, ID 100 is built in place 99 of the block and ID 101 goes to a chunk.
  TStressPoint* point = stressPointID <= FReservedCount
                            ? new (FReserved + (stressPointID - 1))
                                  TStressPoint(TStressPoint::TInBlock{}, stressPointID, x, y, z)
                            : &NewSoilPoint(stressPointID, x, y, z);
  Place(point);
  return point;
}

TStructureStressPoint* TStressPointList::AddStructureStressPoint(std::int32_t stressPointID, double x, double y,
                                                                 double z) {
  if (TStressPoint* existing = Get(stressPointID)) {
    // The cast holds because only the constructor used by TStructureStressPoint turns the soil
    // flag off.
    if (!existing->OriginatesFromSoil()) return static_cast<TStructureStressPoint*>(existing);
    throw EModelError("Stress point " + std::to_string(stressPointID) + " already exists as a soil stress point");
  }
  CheckNewID(stressPointID);
  // A deque does not move its elements when it grows at the end, so pointers in FItems stay valid.
  TStructureStressPoint* point = &FStructurePoints.emplace_back(stressPointID, x, y, z);
  Place(point);
  return point;
}

void TStressPointList::ConvertCoord(double coordFactor) {
  if (IsUnitFactor(coordFactor)) return;
  for (TStressPoint* item : FItems)
    if (item) item->Scale(coordFactor);
}

}  // namespace vrk::model
