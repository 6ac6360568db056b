#include "results/datamodel/soil_side_linker.h"

#include <algorithm>
#include <string>
#include <utility>

#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure.h"
#include "model/structures/structure_interface.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/logging.h"

namespace vrk::results {

using model::TSoilElem;
using model::TStructure;

namespace {

constexpr int kSideCodeCount = 40;
// Elements a block of the parallel side search takes.
constexpr int kElementBlock = 4096;

TSoilSideLinker::TLinkKey StructureKey(const TStructure& structure) {
  TSoilSideLinker::TLinkKey key;
  structure.GetLinkNodes(key.N1, key.N2, key.N3, key.N4);
  key.Normalise();
  return key;
}

TSoilSideLinker::TLinkKey WallKey(const model::TStructureInterface& structure) {
  TSoilSideLinker::TLinkKey key;
  structure.GetWallLinkNodes(key.N1, key.N2, key.N3, key.N4);
  key.Normalise();
  return key;
}

}  // namespace

void TSoilSideLinker::TLinkKey::Normalise() {
  // Three selection passes: the largest into N1, the largest of the rest
  // into N2, the larger of the last two into N3.
  if (N2 > N1) std::swap(N1, N2);
  if (N3 > N1) std::swap(N1, N3);
  if (N4 > N1) std::swap(N1, N4);
  if (N3 > N2) std::swap(N2, N3);
  if (N4 > N2) std::swap(N2, N4);
  if (N4 > N3) std::swap(N3, N4);
}

std::size_t TSoilSideLinker::TLinkKeyHash::operator()(const TLinkKey& key) const {
  std::uint64_t h = 1469598103934665603ull;
  for (std::int32_t n : {key.N1, key.N2, key.N3, key.N4}) {
    h ^= static_cast<std::uint32_t>(n);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}

bool TSoilSideLinker::TSoilElemSides::Add(const TSoilElemSide& soilElemSide) {
  if (FCount == 2) return false;
  FSoilElemSides[FCount++] = soilElemSide;
  return true;
}

const TSoilSideLinker::TSoilElemSide& TSoilSideLinker::TSoilElemSides::GetItems(int index) const {
  if (index < 0 || index > 1)
    throw runtime::EIndexOutOfBounds("soil element side entry " + std::to_string(index) +
                                     " does not exist (0 or 1 expected)");
  return FSoilElemSides[index];
}

TSoilSideLinker::TSoilSideLinker(model::TClusterList& clusters, model::TSoilElemList& soilElements,
                                 const model::TStructureList& structures, model::TSoilStructureLink& soilStructureLink)
    : FClusters(clusters),
      FSoilElements(soilElements),
      FStructures(structures),
      FSoilStructureLink(soilStructureLink) {}

void TSoilSideLinker::CollectSides(bool onlyUpdate) {
  const TSoilElem* first = nullptr;
  for (const TSoilElem* element : FSoilElements)
    if (element) {
      first = element;
      break;
    }
  if (!first) return;
  // All elements of a mesh are of one kind: the first tells the sides.
  std::vector<model::TModelComponentType> sides;
  std::vector<std::vector<int>> sideNodes;
  const model::TModelComponentSet supported = first->SupportedSideTypes();
  for (int code = 0; code < kSideCodeCount; ++code) {
    const auto side = static_cast<model::TModelComponentType>(code);
    if (!supported.Contains(side)) continue;
    sides.push_back(side);
    sideNodes.emplace_back();
    first->GetLinkSideNodeIndices(side, sideNodes.back());
  }
  if (!onlyUpdate) {
    FSoilLinks.reserve(static_cast<std::size_t>(FSoilElements.Count()) * sides.size());
    CollectFrom(FSoilElements, false, sides, sideNodes);
    return;
  }
  for (const auto& cluster : FClusters)
    if (cluster->IsActive()) CollectFrom(cluster->SoilElemList(), true, sides, sideNodes);
}

void TSoilSideLinker::AddSide(TSoilElem* element, model::TModelComponentType side, const TLinkKey& key,
                              bool onlyUpdate) {
  auto& entry = FSoilLinks[key];
  if (!entry) entry = std::make_unique<TSoilElemSides>();
  if (!entry->Add({element, side})) {
    ++FSurplusSides;
    return;
  }
  if (!onlyUpdate && entry->GetCount() == 2) {
    const TSoilElemSide& a = entry->GetItems(0);
    const TSoilElemSide& b = entry->GetItems(1);
    a.SoilElem->SetAdjacentElement(a.Side, b.SoilElem);
    b.SoilElem->SetAdjacentElement(b.Side, a.SoilElem);
  }
}

void TSoilSideLinker::CollectFrom(const model::TSoilElemList& elements, bool onlyUpdate,
                                  const std::vector<model::TModelComponentType>& sides,
                                  const std::vector<std::vector<int>>& sideNodes) {
  if (!onlyUpdate) {
    for (TSoilElem* element : elements) {
      if (!element) continue;
      for (std::size_t s = 0; s < sides.size(); ++s) {
        TLinkKey key;
        element->GetNodeIds(sideNodes[s], key.N1, key.N2, key.N3, key.N4);
        key.Normalise();
        AddSide(element, sides[s], key, false);
      }
    }
    return;
  }
  // An update links the free sides only: a few of a large mesh, found by
  // asking every side's neighbour, and the neighbours lie all over the
  // heap. They are found on all cores, block by block, and the map takes
  // them in list order, so that the first two sides of a key are still the
  // ones kept.
  struct TFreeSide {
    TSoilElem* SoilElem;
    std::size_t Side;
    TLinkKey Key;
  };
  const int count = elements.Count();
  TSoilElem* const* items = count > 0 ? &*elements.begin() : nullptr;
  const int blocks = (count + kElementBlock - 1) / kElementBlock;
  std::vector<std::vector<TFreeSide>> found(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Free soil sides", blocks, [&](int b) {
    std::vector<TFreeSide>& own = found[static_cast<std::size_t>(b)];
    for (int i = b * kElementBlock; i < std::min(count, (b + 1) * kElementBlock); ++i) {
      TSoilElem* element = items[i];
      if (!element) continue;
      for (std::size_t s = 0; s < sides.size(); ++s) {
        const TSoilElem* adjacent = element->GetAdjacentElement(sides[s]);
        if (adjacent && adjacent->IsActive()) continue;  // an inner side
        TFreeSide side{element, s, {}};
        element->GetNodeIds(sideNodes[s], side.Key.N1, side.Key.N2, side.Key.N3, side.Key.N4);
        side.Key.Normalise();
        own.push_back(side);
      }
    }
  });
  std::size_t total = FSoilLinks.size();
  for (const std::vector<TFreeSide>& own : found) total += own.size();
  FSoilLinks.reserve(total);
  for (const std::vector<TFreeSide>& own : found)
    for (const TFreeSide& side : own) AddSide(side.SoilElem, sides[side.Side], side.Key, true);
}

const TSoilSideLinker::TSoilElemSides* TSoilSideLinker::FindSides(const TLinkKey& key) const {
  const auto found = FSoilLinks.find(key);
  return found == FSoilLinks.end() ? nullptr : found->second.get();
}

void TSoilSideLinker::RegisterInterfaces() {
  for (TStructure* structure : FStructures) {
    if (structure->StructureType() != model::fsInterface) continue;
    if (auto* interface = dynamic_cast<model::TStructureInterface*>(structure))
      FInterfaceLinks[WallKey(*interface)] = interface;
  }
}

void TSoilSideLinker::LinkInterfaces() {
  for (TStructure* structure : FStructures) {
    if (structure->StructureType() != model::fsInterface) continue;
    auto* interface = dynamic_cast<model::TStructureInterface*>(structure);
    const TSoilElemSides* own = interface ? FindSides(StructureKey(*interface)) : nullptr;
    if (!own) {
      ++FUnmatchedStructures;
      continue;
    }
    const TSoilElemSide& soil = own->GetItems(0);
    FSoilStructureLink.AddLink(soil.SoilElem, soil.Side, interface);
    interface->SetSoilElem(soil.SoilElem);
    interface->SetSoilSide(soil.Side);
    const TLinkKey wallKey = WallKey(*interface);
    const auto other = FInterfaceLinks.find(wallKey);
    if (other != FInterfaceLinks.end()) {
      // Another interface on the same wall face (the two faces of a plate):
      // each one is linked to the soil of the other as well.
      TSoilElem* otherSoil = nullptr;
      int otherSide = 0;
      FSoilStructureLink.GetLinkedSoil(other->second, otherSoil, otherSide);
      if (otherSoil) FSoilStructureLink.AddLink(otherSoil, otherSide, interface);
      FSoilStructureLink.AddLink(soil.SoilElem, soil.Side, other->second);
      continue;
    }
    FInterfaceLinks[wallKey] = interface;
    if (const TSoilElemSides* wall = FindSides(wallKey))
      FSoilStructureLink.AddLink(wall->GetItems(0).SoilElem, wall->GetItems(0).Side, interface);
  }
}

void TSoilSideLinker::LinkStructures(std::initializer_list<model::TStructureType> types, bool countUnmatched) {
  for (TStructure* structure : FStructures) {
    bool wanted = false;
    for (model::TStructureType type : types) wanted = wanted || structure->StructureType() == type;
    if (!wanted) continue;
    const TLinkKey key = StructureKey(*structure);
    TSoilElem* soil1 = nullptr;
    TSoilElem* soil2 = nullptr;
    int side1 = 0, side2 = 0;
    if (const auto interface = FInterfaceLinks.find(key); interface != FInterfaceLinks.end()) {
      FSoilStructureLink.GetLinkedSoil(interface->second, soil1, soil2, side1, side2);
    } else if (const TSoilElemSides* sides = FindSides(key)) {
      soil1 = sides->GetItems(0).SoilElem;
      side1 = sides->GetItems(0).Side;
      if (sides->GetCount() == 2) {
        soil2 = sides->GetItems(1).SoilElem;
        side2 = sides->GetItems(1).Side;
      }
    } else {
      if (countUnmatched) ++FUnmatchedStructures;
      continue;
    }
    if (soil1) FSoilStructureLink.AddLink(soil1, side1, structure);
    if (soil2) FSoilStructureLink.AddLink(soil2, side2, structure);
  }
}

void TSoilSideLinker::Build(bool onlyUpdate) {
  FSurplusSides = 0;
  FUnmatchedStructures = 0;
  CollectSides(onlyUpdate);
  if (onlyUpdate) {
    RegisterInterfaces();
  } else {
    LinkInterfaces();
    LinkStructures({model::fsPlate, model::fsPlate2D, model::fsGeoGrid, model::fsGeoGrid2D, model::fsSurfaceDrain,
                    model::fsEmbeddedPileRow},
                   true);
  }
  if (onlyUpdate) FSoilStructureLink.RemoveWaterLoads();
  // After an update, water loads on the sides of excavated soil have no
  // side to lie on: that is the point of the update, not a fault.
  LinkStructures({model::fsWDistLoad}, !onlyUpdate);
  ReportFaults();
}

void TSoilSideLinker::ReportFaults() const {
  if (FSurplusSides > 0)
    runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning,
                         "Soil side linking: " + std::to_string(FSurplusSides) +
                             " element sides share a side with two others and were not linked");
  if (FUnmatchedStructures > 0)
    runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning,
                         "Soil side linking: " + std::to_string(FUnmatchedStructures) +
                             " structures lie on no soil element side and were not linked");
}

}  // namespace vrk::results
