#pragma once
// Stress points: the integration points of elements, where the kernel stores
// stresses, strains, state variables and the plastic-point code.
//
// TStressPoint is one of a soil element, TStructureStressPoint one of a
// structural element that also stores its stress tensor. TStressPointList
// keeps the stress point with ID k at position k - 1 (empty positions hold
// null) so that a stress point is found by ID in constant time, whatever
// order the points were added in.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/data_model_types.h"
#include "model/mesh/stress_rec.h"
#include "runtime/zeroed_vector.h"

namespace vrk::model {

// Not polymorphic: a mesh has a million of these or more, and a table of
// virtual functions would add 8 bytes to each. Whether a point is a
// structure's is a flag; TStructureStressPoint objects are owned and
// destroyed as what they are.
class TStressPoint {
 public:
  TStressPoint(std::int32_t id, double x, double y, double z) : FID(id), FGlobalID(id), FCoord{x, y, z} {}
  TStressPoint(const TStressPoint&) = delete;
  TStressPoint& operator=(const TStressPoint&) = delete;

  // True for soil stress points, false for those of structures.
  bool OriginatesFromSoil() const { return FFromSoil; }

  std::int32_t ID() const { return FID; }
  std::int32_t GlobalID() const { return FGlobalID; }
  void SetGlobalID(std::int32_t value) { FGlobalID = value; }

  std::uint8_t GetIPL() const { return FStateInBlock ? BlockState().Codes[FID - 1] : FIPL; }
  // Stores the low eight bits of |code|: a negative kernel code and its
  // positive counterpart give the same code. The smallest 32-bit integer,
  // which has no positive counterpart, raises runtime::EMathError.
  void SetIPL(std::int32_t code);
  // The code SetIPL stores for a kernel code (the low eight bits of its
  // absolute value). Worked out in unsigned arithmetic, so that a check of
  // many codes can convert first and refuse the smallest integer after it.
  static std::uint8_t PlasticCode(std::int32_t code) {
    const auto bits = static_cast<std::uint32_t>(code);
    return static_cast<std::uint8_t>((code < 0 ? 0u - bits : bits) & 0xFFu);
  }
  // The codes 11 to 15 mark inaccurate plastic points.
  bool InaccuratePasticPoint() const {
    const std::uint8_t code = GetIPL();
    return code >= 11 && code <= 15;
  }
  TPlasticPointSet IPLHistory() const { return FStateInBlock ? BlockState().Histories[FID - 1] : FIPLHistory; }
  // Stored only when it changes: a step sets every point's history, and a
  // point left as it was stays out of the memory traffic of writing back.
  void SetIPLHistory(TPlasticPointSet value) {
    TPlasticPointSet& history = FStateInBlock ? BlockState().Histories[FID - 1] : FIPLHistory;
    if (!(history == value)) history = value;
  }

  const geometry::TVrkPointRec& Coord() const { return FCoord; }
  void SetCoord(const geometry::TVrkPointRec& value) { FCoord = value; }
  const geometry::TVrkPointRec& UpdatedCoord() const { return FUpdatedCoord ? *FUpdatedCoord : FCoord; }
  // As for nodes: a value closer than 1e-12 to Coord drops the stored one.
  void SetUpdatedCoord(const geometry::TVrkPointRec& value);
  bool HasUpdatedCoord() const { return FUpdatedCoord != nullptr; }
  // Scales Coord and a stored updated position by "factor".
  void Scale(double factor);
  // Scales Coord only.
  void ScaleCoord(double factor) { FCoord = factor * FCoord; }

  // The translated words "Stress point", a blank and the ID.
  std::string Name() const;
  // Name, a blank and the updated position "(%.4f, %.4f, %.4f)".
  std::string ToString() const;

 protected:
  // A structure's stress point.
  struct TOfStructure {};
  TStressPoint(TOfStructure, std::int32_t id, double x, double y, double z) : TStressPoint(id, x, y, z) {
    FFromSoil = false;
  }

 private:
  friend class TStressPointList;
  // A soil point made in its place of a list's reserved block (see
  // TStressPointList::ReserveSoilPoints): its plastic code and history
  // live in the list's arrays, which a header just before the block names.
  struct TInBlock {};
  TStressPoint(TInBlock, std::int32_t id, double x, double y, double z) : TStressPoint(id, x, y, z) {
    FStateInBlock = true;
  }
  struct TBlockState {
    std::uint8_t* Codes;
    TPlasticPointSet* Histories;
  };
  static constexpr std::size_t kBlockHeader = 64;
  // The header of the block: the point with ID k lies in its place k - 1.
  TBlockState& BlockState() const {
    const TStressPoint* first = this - (FID - 1);
    return *reinterpret_cast<TBlockState*>(
        const_cast<std::byte*>(reinterpret_cast<const std::byte*>(first) - kBlockHeader));
  }

  std::int32_t FID;
  std::int32_t FGlobalID;
  std::uint8_t FIPL = 0;
  bool FFromSoil = true;
  bool FStateInBlock = false;
  // Unused while FStateInBlock.
  TPlasticPointSet FIPLHistory;
  std::unique_ptr<geometry::TVrkPointRec> FUpdatedCoord;
  geometry::TVrkPointRec FCoord;
};

class TStructureStressPoint : public TStressPoint {
 public:
  TStructureStressPoint(std::int32_t id, double x, double y, double z) : TStressPoint(TOfStructure{}, id, x, y, z) {}
  const TStressRec& Stress() const { return FStress; }
  void SetStress(const TStressRec& value) { FStress = value; }

 private:
  TStressRec FStress;
};

// An owning list of stress points indexed by ID. The points live in chunked
// pools that never move them (no allocation per point; 48 bytes a point plus
// 8 for the index). The list refuses IDs that
// would make it grow beyond its ID limit, so that a corrupt ID in a file
// cannot allocate gigabytes; the owner sets the limit from the mesh counts
// (elements times stress points per element).
class TStressPointList {
 public:
  // 2^24 IDs (a 128 MB index) until the owner sets a limit of its own.
  static constexpr std::int32_t kDefaultIDLimit = 1 << 24;

  TStressPointList() = default;
  ~TStressPointList();
  TStressPointList(const TStressPointList&) = delete;
  TStressPointList& operator=(const TStressPointList&) = delete;

  // Number of positions, empty ones included.
  int Count() const { return static_cast<int>(FItems.size()); }
  // The entry at a position (null for an empty one); raises
  // runtime::EIndexOutOfBounds outside 0 .. Count - 1.
  TStressPoint* Items(int index) const;
  // Every position at once (entry ID - 1 holds the point with that ID, or
  // null); valid until the list grows or is cleared.
  std::span<TStressPoint* const> Positions() const { return FItems; }

  std::int32_t IDLimit() const { return FIDLimit; }
  // The largest ID that Add accepts. Must be positive.
  void SetIDLimit(std::int32_t value);

  // Null for IDs outside 1 .. Count and for empty positions; the entry at
  // ID - 1 when its ID matches, else the first stress point with that ID.
  TStressPoint* Get(std::int32_t stressPointID) const;
  // The ID when Get finds a point with it, else 0; a point made in its
  // place of the reserved block (see ReserveSoilPoints) is known by its
  // place, without reading it.
  std::int32_t FoundID(std::int32_t stressPointID) const {
    if (stressPointID > 0 && stressPointID <= FReservedCount &&
        FItems[static_cast<std::size_t>(stressPointID - 1)] == FReserved + (stressPointID - 1))
      return stressPointID;
    return Get(stressPointID) != nullptr ? stressPointID : 0;
  }
  // The ID of the point at a position (0 .. Count - 1), 0 for an empty
  // one; known by its place, as FoundID, where it can be.
  std::int32_t IDAt(std::size_t position) const {
    const TStressPoint* point = FItems[position];
    if (position < static_cast<std::size_t>(FReservedCount) && point == FReserved + position)
      return static_cast<std::int32_t>(position + 1);
    return point != nullptr ? point->ID() : 0;
  }
  // The existing stress point with that ID unchanged, or a new soil stress
  // point stored at position ID - 1 (the list grows, new positions empty).
  // An ID <= 0 or above IDLimit raises EModelError naming the ID.
  TStressPoint* Add(std::int32_t stressPointID, double x, double y, double z);
  // Makes room for the soil stress points with IDs 1 .. count on an empty
  // list: the positions (all empty) and one block that holds the point
  // with ID k in its place k - 1. Adding soil points with distinct IDs in
  // that range may then run on several threads at once, since each one
  // writes only its own places. Raises EModelError when the list is not
  // empty or count exceeds IDLimit.
  void ReserveSoilPoints(std::int32_t count);
  // The plastic codes and histories of the points made in their places of
  // the reserved block, at position ID - 1 (a point whose position is
  // InReservedPlace keeps them here and nowhere else; zero until set): a
  // pass over every point of a mesh sets them here without reading the
  // points. Empty without a reserved block. A code is stored as
  // TStressPoint::PlasticCode gives it.
  std::span<std::uint8_t> PlasticCodes() const { return {FPlasticCodes.data(), FPlasticCodes.size()}; }
  std::span<TPlasticPointSet> PlasticHistories() const { return {FPlasticHistories.data(), FPlasticHistories.size()}; }
  // Whether the point at a position (0 .. Count - 1) was made in its place
  // of the reserved block.
  bool InReservedPlace(std::size_t position) const {
    return position < static_cast<std::size_t>(FReservedCount) && FItems[position] == FReserved + position;
  }
  // The first place of the reserved block (the point with ID 1), null
  // without one.
  const TStressPoint* ReservedBlock() const { return FReserved; }
  // The same for a structure stress point.
  TStructureStressPoint* AddStructureStressPoint(std::int32_t stressPointID, double x, double y, double z);
  // Scales every position by a length factor; nothing when it is 1 (relative
  // tolerance 1e-12).
  void ConvertCoord(double coordFactor);
  void Clear();

 private:
  void CheckNewID(std::int32_t id) const;
  void Place(TStressPoint* point);

  // Soil points in chunks of kSoilChunk, each reserved whole so that its
  // points never move: a few large allocations for a mesh's points instead
  // of one per nine.
  static constexpr std::size_t kSoilChunk = 16384;
  class TSoilChunk {
   public:
    TSoilChunk();
    ~TSoilChunk();
    TSoilChunk(const TSoilChunk&) = delete;
    TSoilChunk& operator=(const TSoilChunk&) = delete;
    bool Full() const { return FCount == kSoilChunk; }
    TStressPoint& Emplace(std::int32_t stressPointID, double x, double y, double z);

   private:
    TStressPoint* FPoints;
    std::size_t FCount = 0;
  };
  TStressPoint& NewSoilPoint(std::int32_t stressPointID, double x, double y, double z);

  void ReleaseReserved();

  // Positions that read as null without a write: a reserved list's pages are
  // made by the threads that place its points, not by one thread zeroing
  // them beforehand.
  runtime::TZeroedVector<TStressPoint*> FItems;
  // ReserveSoilPoints' block: a point is made in it when its position
  // points into it.
  TStressPoint* FReserved = nullptr;
  std::int32_t FReservedCount = 0;
  // The arrays the reserved block's header names (mutable: a point's
  // setters reach them through the header whatever the list's constness).
  mutable runtime::TZeroedVector<std::uint8_t> FPlasticCodes;
  mutable runtime::TZeroedVector<TPlasticPointSet> FPlasticHistories;
  std::vector<std::unique_ptr<TSoilChunk>> FSoilPoints;
  std::deque<TStructureStressPoint> FStructurePoints;
  std::int32_t FIDLimit = kDefaultIDLimit;
};

}  // namespace vrk::model
