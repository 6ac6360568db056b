#pragma once
// TSoilStructureLink: which structures lie on which side of which soil
// element, and which soil elements (with their sides) a structure touches.
//
// The data model's soil-side linker fills it with AddLink while it builds the
// structures; force diagrams, cross sections, curve points and interface
// results only query it. Per side an element has three slots for structures
// other than water loads and one slot for its water load. Nothing here owns
// a soil element or a structure; they must outlive the links or be removed
// (RemoveWaterLoads) before they go.
//
// Side codes are the soil-side component types 4 (esSoil_Tr_Front) to 12
// (esSoil_TSide_4); another code raises EModelError naming it.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace vrk::model {

class TSoilElem;
class TStructure;
class TStructureInterface;

constexpr int kFirstSoilSide = 4;
constexpr int kLastSoilSide = 12;
constexpr int kSoilSideCount = kLastSoilSide - kFirstSoilSide + 1;
// Slots 0 to 2 hold structures other than water loads, slot 3 the water load.
constexpr int kSideSlotCount = 4;
constexpr int kWaterLoadSlot = 3;

struct TSoilLink {
  TSoilElem* SoilElem = nullptr;
  std::array<std::array<TStructure*, kSideSlotCount>, kSoilSideCount> Structures{};

  std::array<TStructure*, kSideSlotCount>& Side(int side);
  const std::array<TStructure*, kSideSlotCount>& Side(int side) const;
};

class TStructureLink {
 public:
  explicit TStructureLink(std::uint8_t structureType) : FStructureType(structureType) {}
  std::uint8_t StructureType() const { return FStructureType; }
  // Index 0 or 1; others raise runtime::EIndexOutOfBounds.
  TSoilLink* GetSoilLink(int index) const;
  void SetSoilLink(int index, TSoilLink* value);

 private:
  std::uint8_t FStructureType;
  std::array<TSoilLink*, 2> FSoilLinks{};
};

class TSoilStructureLink {
 public:
  TSoilStructureLink() = default;
  ~TSoilStructureLink();
  TSoilStructureLink(const TSoilStructureLink&) = delete;
  TSoilStructureLink& operator=(const TSoilStructureLink&) = delete;

  // Records that "structure" lies on "side" of "soilElem": a water load in
  // the side's water-load slot (replacing), another structure in the first
  // empty slot of 0 to 2 (replacing slot 2 when all are full). The element
  // becomes the structure's first soil link, or else its second.
  void AddLink(TSoilElem* soilElem, int side, TStructure* structure);

  // Slot "index" (0 to 3) of a side; null when the element has no links.
  TStructure* GetLinkedStructure(const TSoilElem* soilElem, int side, int index) const;
  TStructure* GetLinkedWaterLoad(const TSoilElem* soilElem, int side) const;
  // Of slots 0 to 2, the last interface lying on this very element.
  TStructureInterface* GetLinkedInterface(const TSoilElem* soilElem, int side) const;
  // Of slots 0 to 2, the last structure that is not an interface.
  TStructure* GetLinkedNonInterface(const TSoilElem* soilElem, int side) const;

  // The elements on the structure's two sides (null when absent) and, per
  // element, the highest side code that holds the structure (0 when none).
  void GetLinkedSoil(const TStructure* structure, TSoilElem*& soil1, TSoilElem*& soil2, int& side1, int& side2) const;
  void GetLinkedSoil(const TStructure* structure, TSoilElem*& soil, int& side) const;
  // The element and side across the structure in slot 0 of the side. False
  // when the slot is empty or the structure does not know the element; true
  // with a null element for a structure linked on one side only.
  bool GetSoilOtherSide(const TSoilElem* soilElem, int side, TSoilElem*& otherSoil, int& otherSide) const;
  // The interface on the side and the one on the other side of it.
  std::pair<TStructureInterface*, TStructureInterface*> GetLinkedInterfacePair(const TSoilElem* soilElem,
                                                                               int side) const;
  // Up to two distinct interfaces lying beside the structure; true when one
  // was found.
  bool GetStructureLinkedInterfaces(const TStructure* structure, TStructureInterface*& interface1,
                                    TStructureInterface*& interface2) const;
  // Forgets every water load: their slots and their structure links.
  void RemoveWaterLoads();

 private:
  // Keys stand for structures: equal type, ID and GlobalID. The hash reads
  // type and ID only, so structures that differ by GlobalID share a bucket
  // but not a link.
  struct TStructureKeyHash {
    std::size_t operator()(const TStructure* structure) const;
  };
  struct TStructureKeyEqual {
    bool operator()(const TStructure* left, const TStructure* right) const;
  };
  using TStructureLinks =
      std::unordered_map<const TStructure*, std::unique_ptr<TStructureLink>, TStructureKeyHash, TStructureKeyEqual>;

  const TSoilLink* FindSoilLink(const TSoilElem* soilElem) const;
  const TStructureLink* FindStructureLink(const TStructure* structure) const;

  std::unordered_map<const TSoilElem*, std::unique_ptr<TSoilLink>> FSoilLinks;
  TStructureLinks FStructureLinks;
};

}  // namespace vrk::model
