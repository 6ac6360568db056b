#pragma once
// TSoilSideLinker finds the soil element sides that coincide, by the node
// numbers of their linking nodes: it makes elements sharing a side each
// other's adjacent element, and fills the soil-structure link with the
// interfaces, plates, geogrids, surface drains, embedded beam rows and water
// loads that lie on soil sides.
//
// The sides are found by sorting, not hashing: every element side gets its
// key and its place (element position times side count plus side), and the
// sides are filed by their largest node in a start table per node (one
// slot per node number; a numbering with wide gaps shares a slot among
// neighbouring numbers). Each slot's few sides are put in order by key and
// place, and its runs of equal keys pair neighbours, all on all cores. A
// key's first two sides in place order are its sides, as if they had been
// filed one by one. The keys are counted into the table and then written
// into one list: the keys of a mesh's sides are worked out twice (from the
// node rows the element list keeps, where it keeps them) instead of being
// kept in a second list of every side.
//
// A full build runs once after the first load; an update (AOnlyUpdate) runs
// after each reload and links the water loads again to the free sides of the
// active clusters, relying on the adjacency of the full build. The linker
// lives for one build; it owns nothing of the model and leaves its results
// in the elements and the link.
//
// Faulty meshes: a side key shared by more than two element sides keeps the
// first two (the others are skipped), and interfaces or structures whose
// key matches no soil side are not linked. Both are counted and logged as a
// warning, one line per build.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "model/definitions/data_model_enums.h"

namespace vrk::model {
class TClusterList;
class TSoilElem;
class TSoilElemList;
class TSoilStructureLink;
class TStructure;
class TStructureList;
}  // namespace vrk::model

namespace vrk::results {

class TSoilSideLinker {
 public:
  // Node IDs of a side's linking nodes, normalised to N1 >= N2 >= N3 >= N4
  // so that the same nodes in any order give the same key.
  struct TLinkKey {
    std::int32_t N1 = 0, N2 = 0, N3 = 0, N4 = 0;
    bool operator==(const TLinkKey&) const = default;
    auto operator<=>(const TLinkKey&) const = default;
    void Normalise();
  };
  struct TLinkKeyHash {
    std::size_t operator()(const TLinkKey& key) const;
  };
  struct TSoilElemSide {
    model::TSoilElem* SoilElem = nullptr;
    model::TModelComponentType Side = model::esNone;
  };
  // At most two element sides share a key.
  class TSoilElemSides {
   public:
    int GetCount() const { return FCount; }
    // False (nothing stored) when two sides are stored already.
    bool Add(const TSoilElemSide& soilElemSide);
    // Entry 0 or 1; another index raises runtime::EIndexOutOfBounds.
    const TSoilElemSide& GetItems(int index) const;

   private:
    TSoilElemSide FSoilElemSides[2];
    int FCount = 0;
  };

  // All four are the model's and must outlive the linker.
  TSoilSideLinker(model::TClusterList& clusters, model::TSoilElemList& soilElements,
                  const model::TStructureList& structures, model::TSoilStructureLink& soilStructureLink);

  void Build(bool onlyUpdate);

  // Sides skipped because two others had their key, and structures left
  // unlinked because their key matched no soil side, in the last build.
  int SurplusSideCount() const { return FSurplusSides; }
  int UnmatchedStructureCount() const { return FUnmatchedStructures; }

 private:
  // A side by its key and its place: element position * side count + side.
  struct TSideEntry {
    TLinkKey Key;
    std::uint32_t Place;
  };
  // Sides in memory that is not cleared first (every entry is written
  // before it is read), a large list in huge pages where the system grants
  // them.
  class TSideList {
   public:
    // Room for "count" sides; the list's sides are gone.
    void Allocate(std::size_t count);
    void Clear() { Allocate(0); }
    // Keeps the first "count" sides.
    void Shorten(std::size_t count) { FCount = count < FCount ? count : FCount; }
    std::size_t size() const { return FCount; }
    TSideEntry* begin() const { return FMemory.get(); }
    TSideEntry* end() const { return FMemory.get() + FCount; }
    TSideEntry& operator[](std::size_t index) const { return FMemory.get()[index]; }

   private:
    struct TRelease {
      void operator()(TSideEntry* memory) const;
    };
    std::unique_ptr<TSideEntry, TRelease> FMemory;
    std::size_t FCount = 0;
  };

  void CollectSides(bool onlyUpdate);
  // The sides of FPlaces' elements; an update takes the free sides only.
  void CollectFrom(bool onlyUpdate);
  // Files the sides "source" gives block by block (source(b, emit) calls
  // emit(key, place) for each side of block b) in FSides by their table
  // slot. "rangeSource" (b, emit) tells bounds of block b's largest nodes
  // and its side count, calling emit for the sides it does not bound;
  // without it (an empty struct) the sides bound themselves.
  template <class TRangeSource, class TSource>
  void FileSides(int blocks, const TRangeSource& rangeSource, const TSource& source);
  std::size_t SlotOf(std::int32_t n1) const;
  // Puts every slot's sides in order by key and place, pairs the first two
  // sides of every key (neighbours in a full build) and counts the surplus
  // ones.
  void PairSides(bool onlyUpdate);
  void LinkInterfaces();
  void RegisterInterfaces();
  void LinkStructures(std::initializer_list<model::TStructureType> types, bool countUnmatched);
  // The first two sides filed under the key; false when there is none.
  bool FindSides(const TLinkKey& key, TSoilElemSides& found) const;
  TSoilElemSide SideAt(std::uint32_t place) const;
  void ReportFaults() const;

  model::TClusterList& FClusters;
  model::TSoilElemList& FSoilElements;
  const model::TStructureList& FStructures;
  model::TSoilStructureLink& FSoilStructureLink;
  // The elements the sides are taken from, by position, and the side
  // types with their linking nodes (all elements of a mesh are of one kind).
  std::span<model::TSoilElem* const> FPlaces;
  std::vector<model::TSoilElem*> FActivePlaces;
  std::vector<model::TModelComponentType> FSideTypes;
  std::vector<std::vector<int>> FSideNodes;
  // Every side collected, by table slot: the sides of slot k lie at
  // FSlotStarts[k] .. FSlotStarts[k + 1], sorted by key and place. A slot
  // holds the largest nodes from FLowestNode + k * FSpan / FSlotCount on.
  TSideList FSides;
  std::vector<std::uint32_t> FSlotStarts;
  std::int32_t FLowestNode = 0;
  std::uint64_t FSpan = 0;
  std::size_t FSlotCount = 0;
  std::unordered_map<TLinkKey, model::TStructure*, TLinkKeyHash> FInterfaceLinks;
  int FSurplusSides = 0;
  int FUnmatchedStructures = 0;
};

}  // namespace vrk::results
