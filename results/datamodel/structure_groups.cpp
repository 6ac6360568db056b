/*
 * Joins structures that meet at nodes into groups for smoothing and hands each structure the group
 * it ends up in. A pass makes one group per structure, looks up the groups registered at its nodes
 * and merges those that pass AreConnected and CanMerge, while mergedSet records which group
 * absorbed which. The result list takes over the surviving groups and structures get plain
 * pointers to them, so the list must outlive their use.
 */
#include "results/datamodel/structure_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "model/mesh/node.h"
#include "runtime/errors.h"

namespace vrk::results {

using model::TStructure;
using model::TStructureType;

namespace {

// Types that never smooth with neighbours.
bool IsNeverGrouped(TStructureType type) {
  // GroupStructures skips these types, so they get no group here, while a structure of another
  // type without neighbours still gets a group of one.
  switch (type) {
    case model::fsDistLoad:
    case model::fsLineLoad:
    case model::fsPointLoad:
    case model::fsPointSupport:
    case model::fsWDistLoad:
    case model::fsPrediscDispl:
    case model::fsRigidBody: return true;
    default: return false;
  }
}

bool IsAnchorOrGroutBody(TStructureType type) {
  return type == model::fsNodeToNodeAnchor || type == model::fsAnchorGroutBody;
}

bool EqualWithin(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b, double tolerance) {
  return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance && std::abs(a.Z - b.Z) <= tolerance;
}

// The axis along which a 3D structure's neighbours must lie to smooth with
// it: the bar axis of line structures, the normal of surfaces.
geometry::TVrkPointRec GroupingAxis(const TStructure& structure) {
  // Types not listed give the zero vector, which AreConnected reads as no axis, so in the 3D plane
  // test they join nothing.
  switch (structure.StructureType()) {
    case model::fsBeam:
    case model::fsWell:
    case model::fsDrain:
    case model::fsEmbeddedPile:
    case model::fsVolumePile:
    case model::fsFixedAnchor:
    case model::fsNodeToNodeAnchor:
    case model::fsAnchorGroutBody:
    case model::fsHingePoint:
    case model::fsSurfaceDrain: return structure.LocalCoords().Axis1;
    case model::fsPlate:
    case model::fsInterface:
    case model::fsGeoGrid: return structure.LocalCoords().Axis3;
    default: return {0, 0, 0};
  }
}

constexpr double kStraightLimit = 0.2792526803190927;     // 16 degrees
constexpr double kCurvedAllowance = 0.13962634015954636;  // 8 degrees per curved structure

}  // namespace

// ---- TStructureGroup ----

TStructureGroup::TStructureGroup(TStructure& structure)
    : FStructureList{&structure}, FStructureType(structure.StructureType()), FMatSet(structure.MaterialID()) {
  FStructureCoordSystem.Assign(structure.LocalCoords());
}

// Copies the members and leaves the other group's list whole: GroupPass still reads the front of
// an absorbed group to find the structure it was made for. Type, material and axes stay those of
// the absorbing group.
void TStructureGroup::MergeStructureGroup(const TStructureGroup& other) {
  FStructureList.insert(FStructureList.end(), other.FStructureList.begin(), other.FStructureList.end());
}

void TStructureGroup::CalculateGroupCenter() {
  if (FStructureCoordSystem.IsCircle) return;
  FNodes.clear();
  // Keyed by node ID, so a node shared by members weighs once: two three-node lines meeting at one
  // node give a mean over 5 nodes, not 6.
  for (const TStructure* structure : FStructureList)
    for (const model::TNode* node : structure->Nodes())
      if (node != nullptr) FNodes.emplace(node->ID(), node);
  if (FNodes.empty()) return;
  geometry::TVrkPointRec sum{0, 0, 0};
  for (const auto& [id, node] : FNodes) sum = sum + node->Coord();
  FStructureCoordSystem.Location = (1.0 / static_cast<double>(FNodes.size())) * sum;
}

bool TStructureGroup::SameAxes(const TStructureGroup& other) const {
  if (FStructureCoordSystem.IsEqual(other.FStructureCoordSystem)) return true;
  // For interfaces an equal third axis is enough, whatever the other two do. Its sign counts:
  // (0,0,1) and (0,0,-1) differ by 2 in Z and do not match here.
  return FStructureType == model::fsInterface &&
         EqualWithin(FStructureCoordSystem.Axis3, other.FStructureCoordSystem.Axis3, 1e-10);
}

bool TStructureGroup::CompatibleStructureType(const TStructureGroup& other) const {
  if (FStructureType == other.FStructureType) return true;
  return IsAnchorOrGroutBody(FStructureType) && IsAnchorOrGroutBody(other.FStructureType);
}

bool TStructureGroup::CompatibleMaterialSet(const TStructureGroup& other) const {
  // Looking at this group's type alone is enough because CanMerge asks for compatible types first:
  // the other is then an anchor or grout body too, and their materials may differ.
  return FMatSet == other.FMatSet || IsAnchorOrGroutBody(FStructureType);
}

// ---- the builder tools ----

TStructureGroupBuilderTool::TStructureGroupBuilderTool(const TSmoothingStrategy& strategy,
                                                       TStructureGroupList& resultList,
                                                       std::span<TStructure* const> structures, bool is3D)
    : FSmoothingStrategy(strategy), FIs3D(is3D), FResultStructureGroupList(resultList), FStructures(structures) {}

bool TStructureGroupBuilderTool::CanMerge(const TStructureGroup& group, const TStructureGroup& other) const {
  return group.CompatibleStructureType(other) && group.CompatibleMaterialSet(other);
}

bool TStructureGroupBuilderTool::AreConnected(const TStructure&, const TStructure&) const { return true; }

void TStructureGroupBuilderTool::GroupStructures() {
  // Anchors and their grout bodies smooth together, so they share a pass.
  static constexpr std::array<TStructureType, 2> kAnchors{model::fsNodeToNodeAnchor, model::fsAnchorGroutBody};
  GroupPass(kAnchors);
  for (int t = 0; t < model::kStructureTypeCount; ++t) {
    const auto type = static_cast<TStructureType>(t);
    if (IsNeverGrouped(type) || IsAnchorOrGroutBody(type)) continue;
    GroupPass(std::span<const TStructureType>(&type, 1));
  }
}

void TStructureGroupBuilderTool::GroupPass(std::span<const TStructureType> types) {
  // One object serves as both hash and equality, so nodes it calls equal must also hash alike, or
  // neighbours would be missed.
  const TNodeEqualityComparer comparer = FSmoothingStrategy.GetNodeEqualityComparer();
  std::unordered_map<const model::TNode*, std::vector<TStructureGroup*>, TNodeEqualityComparer, TNodeEqualityComparer>
      groupHash(16, comparer, comparer);
  std::unordered_map<TStructureGroup*, TStructureGroup*> mergedSet;
  // The group made for each structure, in the order of the structures.
  std::vector<std::pair<TStructure*, std::unique_ptr<TStructureGroup>>> structureGroups;

  for (TStructure* structure : FStructures) {
    if (structure == nullptr || std::find(types.begin(), types.end(), structure->StructureType()) == types.end())
      continue;
    auto group = std::make_unique<TStructureGroup>(*structure);
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      // Registration here and the search below must both go through GetLookupNode, or structures
      // would not find their neighbours.
      std::vector<TStructureGroup*>& atNode = groupHash[FSmoothingStrategy.GetLookupNode(node)];
      if (std::find(atNode.begin(), atNode.end(), group.get()) == atNode.end()) atNode.push_back(group.get());
    }
    // Only the owning pointer moves, so the group addresses held in groupHash stay valid as the
    // vector grows.
    structureGroups.emplace_back(structure, std::move(group));
  }

  // Follows the absorptions to the survivor and shortens the path: with A in B and B in C, asking
  // for A gives C and rewrites A's entry to C.
  const auto representative = [&mergedSet](TStructureGroup* group) {
    TStructureGroup* current = group;
    for (auto found = mergedSet.find(current); found != mergedSet.end(); found = mergedSet.find(current))
      current = found->second;
    if (current != group) mergedSet[group] = current;
    return current;
  };

  for (auto& [structure, ownGroup] : structureGroups) {
    TStructureGroup* group = representative(ownGroup.get());
    std::vector<TStructureGroup*> candidates;
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      const auto atNode = groupHash.find(FSmoothingStrategy.GetLookupNode(node));
      if (atNode == groupHash.end()) continue;
      for (TStructureGroup* other : atNode->second) {
        // Merging appends, so the front is still the structure this group was made for. The test
        // is thus between two structures that meet, not whole groups, and a chain can bend further
        // than one joint may: two joints of 15 degrees can put 30 between its ends.
        TStructure& first = *other->StructureList().front();
        if (&first == structure || !AreConnected(*structure, first)) continue;
        TStructureGroup* candidate = representative(other);
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
          candidates.push_back(candidate);
      }
    }
    for (TStructureGroup* candidate : candidates) {
      if (candidate == group || !CanMerge(*group, *candidate)) continue;
      // The smaller group goes into the larger, which copies fewer members; on a tie the candidate
      // absorbs. The variable then follows the survivor, so that later candidates are tried
      // against it.
      if (candidate->StructureList().size() < group->StructureList().size()) {
        group->MergeStructureGroup(*candidate);
        mergedSet[candidate] = group;
      } else {
        candidate->MergeStructureGroup(*group);
        mergedSet[group] = candidate;
        group = candidate;
      }
    }
  }

  // The survivors go to the result list; the absorbed groups die with the
  // pass.
  for (auto& [structure, group] : structureGroups) {
    if (mergedSet.contains(group.get())) continue;
    // The centre must be known before AssignGroup, because the small tool copies it into the
    // members.
    group->CalculateGroupCenter();
    for (TStructure* member : group->StructureList()) AssignGroup(*member, *group);
    FResultStructureGroupList.push_back(std::move(group));
  }
}

void TStructureGroupBuilderToolSmall::AssignGroup(TStructure& structure, TStructureGroup& group) {
  structure.SetSmallGroup(&group);
  // Members take over the group's centre, except in a circular system, where each keeps its own
  // location. SetMPChain has to follow, since it is given the location as it stands after this
  // step.
  if (!group.StructureCoordSystem().IsCircle) structure.LocalCoords().Location = group.StructureCoordSystem().Location;
  structure.SetMPChain(structure.LocalCoords().Location);
}

bool TStructureGroupBuilderToolSmall::CanMerge(const TStructureGroup& group, const TStructureGroup& other) const {
  return TStructureGroupBuilderTool::CanMerge(group, other) && group.SameAxes(other);
}

void TStructureGroupBuilderToolLarge::AssignGroup(TStructure& structure, TStructureGroup& group) {
  structure.SetLargeGroup(&group);
}

void TStructureGroupBuilderToolCurved::AssignGroup(TStructure& structure, TStructureGroup& group) {
  structure.SetCurvedGroup(&group);
}

bool TStructureGroupBuilderToolCurved::AreConnected(const TStructure& structure, const TStructure& other) const {
  const TConnectionFilterType filter = FSmoothingStrategy.GetStructureConnectionFilterType();
  switch (filter) {
    case cftOnTheSamePlane: {
      if (!FIs3D) return structure.LocalCoords().IsEqual(other.LocalCoords());
      const geometry::TVrkPointRec a = GroupingAxis(structure), b = GroupingAxis(other);
      // An axis this short has no usable direction for an angle, so such structures are not
      // connected.
      if (a.GetVectorLength() < 1e-5 || b.GetVectorLength() < 1e-5) return false;
      // Two straight structures may differ by 16 degrees, a curved and a straight one by 24, two
      // curved ones by 32.
      const double limit = kStraightLimit + (structure.IsCurved() ? kCurvedAllowance : 0.0) +
                           (other.IsCurved() ? kCurvedAllowance : 0.0);
      return geometry::TVrkPointRec::Angle(a, b) <= limit;
    }
    // GroupPass asks this before CanMerge, so under this filter anchors of different materials
    // stay apart although CompatibleMaterialSet would let them merge.
    case cftMaterialId: return structure.MaterialID() == other.MaterialID();
  }
  throw runtime::ERuntimeError("Fatal error: connection filter type " + std::to_string(static_cast<int>(filter)) +
                               " is unimplemented");
}

void BuildSmallAndLargeStructureGroups(const TSmoothingStrategy& strategy, std::span<TStructure* const> structures,
                                       bool is3D, TStructureGroupList& list) {
  // Drops the groups of an earlier build, so pointers to them must not be used afterwards. Both
  // passes then append to this one list.
  list.clear();
  TStructureGroupBuilderToolSmall(strategy, list, structures, is3D).GroupStructures();
  TStructureGroupBuilderToolLarge(strategy, list, structures, is3D).GroupStructures();
}

void BuildCurvedStructureGroups(const TSmoothingStrategy& strategy, std::span<TStructure* const> structures, bool is3D,
                                TStructureGroupList& list) {
  // Pass a different list from the one holding the small and large groups if those are to live on.
  list.clear();
  TStructureGroupBuilderToolCurved(strategy, list, structures, is3D).GroupStructures();
}

}  // namespace vrk::results
