/*
 * Keeps a two-way index between soil elements and the structures on their sides. AddLink writes
 * both directions; queries start either from an element, whose side slots name the structures, or
 * from a structure, whose two links lead back to elements and are then scanned for the side. The
 * structure links hold plain pointers to soil links owned by the other map, which stay valid when
 * that map grows because each soil link is allocated on its own.
 */
#include "model/structures/soil_structure_link.h"

#include <string>

#include "geometry/lookup3.h"
#include "model/model_errors.h"
#include "model/structures/structure.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_loads.h"
#include "runtime/errors.h"

namespace vrk::model {

namespace {

void CheckSide(int side) {
  if (side < kFirstSoilSide || side > kLastSoilSide)
    throw EModelError("Soil side code " + std::to_string(side) + " is outside 4 to 12");
}

bool IsWaterLoad(const TStructure* structure) { return dynamic_cast<const TStructureWDistLoad*>(structure) != nullptr; }

// Compares addresses, whereas the structure map compares type, ID and GlobalID. Passing
// kWaterLoadSlot as the count leaves the water load out of the search; kSideSlotCount includes it.
bool Holds(const std::array<TStructure*, kSideSlotCount>& slots, const TStructure* structure, int slotCount) {
  for (int i = 0; i < slotCount; ++i)
    if (slots[i] == structure) return true;
  return false;
}

}  // namespace

std::array<TStructure*, kSideSlotCount>& TSoilLink::Side(int side) {
  // Must come before the subtraction, which would otherwise index outside the array. Side 4 maps
  // to index 0 and side 12 to index 8.
  CheckSide(side);
  return Structures[static_cast<std::size_t>(side - kFirstSoilSide)];
}

const std::array<TStructure*, kSideSlotCount>& TSoilLink::Side(int side) const {
  CheckSide(side);
  return Structures[static_cast<std::size_t>(side - kFirstSoilSide)];
}

TSoilLink* TStructureLink::GetSoilLink(int index) const {
  if (index < 0 || index > 1)
    throw runtime::EIndexOutOfBounds("Soil link index " + std::to_string(index) + " is outside 0 to 1");
  return FSoilLinks[static_cast<std::size_t>(index)];
}

void TStructureLink::SetSoilLink(int index, TSoilLink* value) {
  if (index < 0 || index > 1)
    throw runtime::EIndexOutOfBounds("Soil link index " + std::to_string(index) + " is outside 0 to 1");
  FSoilLinks[static_cast<std::size_t>(index)] = value;
}

// Reads through the key pointer, so a structure must be alive whenever it is looked up, and its
// type and ID must not change while it is a key. The hash of the type byte seeds the hash of the
// ID.
std::size_t TSoilStructureLink::TStructureKeyHash::operator()(const TStructure* structure) const {
  const std::uint8_t type = structure->StructureType();
  const std::int32_t id = structure->ID();
  const std::uint32_t seed = geometry::HashLittle(&type, 1, 0);
  return geometry::HashLittle(&id, sizeof id, seed);
}

bool TSoilStructureLink::TStructureKeyEqual::operator()(const TStructure* left, const TStructure* right) const {
  return left->StructureType() == right->StructureType() && left->ID() == right->ID() &&
         left->GlobalID() == right->GlobalID();
}

TSoilStructureLink::~TSoilStructureLink() {
  // The structure links point into the soil links, so they go first and are never left pointing at
  // freed ones.
  FStructureLinks.clear();
  FSoilLinks.clear();
}

void TSoilStructureLink::AddLink(TSoilElem* soilElem, int side, TStructure* structure) {
  // Both checks run before either map is touched, so a rejected call leaves no empty entry behind.
  CheckSide(side);
  if (structure == nullptr) throw EModelError("No structure given for a soil link");
  std::unique_ptr<TSoilLink>& soilLink = FSoilLinks[soilElem];
  if (!soilLink) {
    soilLink = std::make_unique<TSoilLink>();
    soilLink->SoilElem = soilElem;
  }
  auto& slots = soilLink->Side(side);
  if (IsWaterLoad(structure)) {
    slots[kWaterLoadSlot] = structure;
  } else if (slots[0] == nullptr) {
    slots[0] = structure;
  } else if (slots[1] == nullptr) {
    slots[1] = structure;
  } else {
    slots[2] = structure;
  }
  std::unique_ptr<TStructureLink>& structureLink = FStructureLinks[structure];
  if (!structureLink) structureLink = std::make_unique<TStructureLink>(structure->StructureType());
  // Once index 0 is taken, each further call writes index 1: linking from elements A, B and C in
  // turn leaves A and C. Linking one element on two sides stores the same soil link at both
  // indices.
  structureLink->SetSoilLink(structureLink->GetSoilLink(0) == nullptr ? 0 : 1, soilLink.get());
}

const TSoilLink* TSoilStructureLink::FindSoilLink(const TSoilElem* soilElem) const {
  const auto found = FSoilLinks.find(soilElem);
  return found == FSoilLinks.end() ? nullptr : found->second.get();
}

const TStructureLink* TSoilStructureLink::FindStructureLink(const TStructure* structure) const {
  // Has to be tested here, because hashing the key would dereference it.
  if (structure == nullptr) return nullptr;
  const auto found = FStructureLinks.find(structure);
  return found == FStructureLinks.end() ? nullptr : found->second.get();
}

TStructure* TSoilStructureLink::GetLinkedStructure(const TSoilElem* soilElem, int side, int index) const {
  // The side and index are checked before the lookup, so a bad code throws even for an element
  // without links.
  CheckSide(side);
  if (index < 0 || index >= kSideSlotCount)
    throw runtime::EIndexOutOfBounds("Side slot " + std::to_string(index) + " is outside 0 to 3");
  const TSoilLink* link = FindSoilLink(soilElem);
  return link == nullptr ? nullptr : link->Side(side)[static_cast<std::size_t>(index)];
}

TStructure* TSoilStructureLink::GetLinkedWaterLoad(const TSoilElem* soilElem, int side) const {
  return GetLinkedStructure(soilElem, side, kWaterLoadSlot);
}

TStructureInterface* TSoilStructureLink::GetLinkedInterface(const TSoilElem* soilElem, int side) const {
  CheckSide(side);
  const TSoilLink* link = FindSoilLink(soilElem);
  if (link == nullptr) return nullptr;
  TStructureInterface* result = nullptr;
  for (int i = 0; i < kWaterLoadSlot; ++i) {
    TStructureInterface* candidate = AsStructureInterface(link->Side(side)[i]);
    // The slots may also hold an interface that names another soil element; it is passed over.
    if (candidate != nullptr && candidate->SoilElem() == soilElem) result = candidate;
  }
  return result;
}

TStructure* TSoilStructureLink::GetLinkedNonInterface(const TSoilElem* soilElem, int side) const {
  CheckSide(side);
  const TSoilLink* link = FindSoilLink(soilElem);
  if (link == nullptr) return nullptr;
  TStructure* result = nullptr;
  for (int i = 0; i < kWaterLoadSlot; ++i) {
    TStructure* candidate = link->Side(side)[i];
    if (candidate != nullptr && candidate->StructureType() != fsInterface) result = candidate;
  }
  return result;
}

void TSoilStructureLink::GetLinkedSoil(const TStructure* structure, TSoilElem*& soil1, TSoilElem*& soil2, int& side1,
                                       int& side2) const {
  // Cleared first, so an unknown structure gives null elements and side 0 rather than the caller's
  // old values.
  soil1 = soil2 = nullptr;
  side1 = side2 = 0;
  const TStructureLink* link = FindStructureLink(structure);
  if (link == nullptr) return;
  TSoilElem** soils[2] = {&soil1, &soil2};
  int* sides[2] = {&side1, &side2};
  for (int k = 0; k < 2; ++k) {
    const TSoilLink* soilLink = link->GetSoilLink(k);
    if (soilLink == nullptr) continue;
    *soils[k] = soilLink->SoilElem;
    // All four slots are searched, so this works for water loads too. The loop runs on after a
    // match, which is why the highest side wins.
    for (int side = kFirstSoilSide; side <= kLastSoilSide; ++side)
      if (Holds(soilLink->Side(side), structure, kSideSlotCount)) *sides[k] = side;
  }
}

void TSoilStructureLink::GetLinkedSoil(const TStructure* structure, TSoilElem*& soil, int& side) const {
  TSoilElem* soil2 = nullptr;
  int side2 = 0;
  GetLinkedSoil(structure, soil, soil2, side, side2);
}

// Goes from the element to the structure in slot 0, then back to that structure's two elements.
// With a structure on side 5 of A and side 7 of B, asking for A and 5 gives B and 7. On false,
// otherSide keeps the caller's value.
bool TSoilStructureLink::GetSoilOtherSide(const TSoilElem* soilElem, int side, TSoilElem*& otherSoil,
                                          int& otherSide) const {
  otherSoil = nullptr;
  const TStructure* structure = GetLinkedStructure(soilElem, side, 0);
  if (structure == nullptr) return false;
  TSoilElem *soil1, *soil2;
  int side1, side2;
  GetLinkedSoil(structure, soil1, soil2, side1, side2);
  if (soilElem == soil1) {
    otherSoil = soil2;
    otherSide = side2;
    return true;
  }
  if (soilElem == soil2) {
    otherSoil = soil1;
    otherSide = side1;
    return true;
  }
  return false;
}

std::pair<TStructureInterface*, TStructureInterface*> TSoilStructureLink::GetLinkedInterfacePair(
    const TSoilElem* soilElem, int side) const {
  TStructureInterface* first = GetLinkedInterface(soilElem, side);
  TStructureInterface* partner = nullptr;
  TSoilElem* otherSoil = nullptr;
  int otherSide = 0;
  // A structure linked twice to one element reports that element as its own other side; the last
  // test keeps such an element from being paired with itself.
  if (first != nullptr && GetSoilOtherSide(soilElem, side, otherSoil, otherSide) && otherSoil != nullptr &&
      otherSoil != soilElem)
    partner = GetLinkedInterface(otherSoil, otherSide);
  return {first, partner};
}

bool TSoilStructureLink::GetStructureLinkedInterfaces(const TStructure* structure, TStructureInterface*& interface1,
                                                      TStructureInterface*& interface2) const {
  interface1 = interface2 = nullptr;
  bool result = false;
  const TStructureLink* link = FindStructureLink(structure);
  if (link == nullptr) return false;
  for (int k = 0; k < 2; ++k) {
    const TSoilLink* soilLink = link->GetSoilLink(k);
    if (soilLink == nullptr) continue;
    for (int side = kFirstSoilSide; side <= kLastSoilSide; ++side) {
      const auto& slots = soilLink->Side(side);
      // Only the first side holding the structure is used for each element, unlike GetLinkedSoil,
      // which reports the last. The structure itself is among the candidates, since it lies in
      // these slots.
      if (!Holds(slots, structure, kWaterLoadSlot)) continue;
      for (int i = 0; i < kWaterLoadSlot; ++i) {
        TStructureInterface* candidate = AsStructureInterface(slots[i]);
        if (candidate == nullptr) continue;
        if (interface1 == nullptr) {
          interface1 = candidate;
          result = true;
        } else if (interface2 == nullptr && candidate != interface1) {
          interface2 = candidate;
        }
      }
      break;
    }
  }
  return result;
}

void TSoilStructureLink::RemoveWaterLoads() {
  // Both directions are cleared together, so no structure link remains for a load whose slots are
  // gone. Soil links stay, even when all their slots are now empty.
  for (auto& [element, link] : FSoilLinks)
    for (auto& slots : link->Structures) slots[kWaterLoadSlot] = nullptr;
  std::erase_if(FStructureLinks, [](const auto& entry) { return entry.second->StructureType() == fsWDistLoad; });
}

}  // namespace vrk::model
