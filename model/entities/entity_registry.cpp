/*
 * Keeps the entities of one build under one running index: soil elements, nodes and stress points
 * first, then structures, then the remaining entities, so that an index splits into a kind's base
 * plus a position. Mesh entities start as mere counts; an adapter is made when one is asked for by
 * index or object, and is kept in FMeshAdapters until the next Clear. The mesh kinds have to be
 * declared in order before anything is filed, and structures before the other entities, or the
 * index arithmetic no longer holds. Parents of mesh entities are recorded in tables per kind and
 * copied into adapters as these are made. What was learnt by walking the mesh stays in FMeshMemo
 * across builds while the mesh version, lists and counts are the same.
 */
#include "model/entities/entity_registry.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <typeinfo>

#include "model/entities/entity_adapters.h"
#include "model/entities/entity_data_model.h"
#include "model/entities/json_entities.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"

namespace vrk::model {

namespace {

// Indexed by the numeric value of TMeshEntityKind, so the names must stay in the order of that
// enumeration.
const char* const kMeshKindNames[kMeshEntityKindCount] = {"soil element", "node", "stress point"};

// Passes over the mesh run on every core in blocks of this many entities.
constexpr int kMeshBlock = 1 << 15;

// body(block, first, last) for the blocks of 0 .. count - 1.
template <class TBody>
void ForMeshBlocks(std::int64_t count, const TBody& body) {
  // Rounds up: 70000 entities give (70000 + 32767) / 32768 = 3 blocks, the last covering 65536 to
  // 69999. A count of 0 gives no block, so the body is not called.
  const auto blocks = static_cast<int>((count + kMeshBlock - 1) / kMeshBlock);
  runtime::ExecuteClaimedBlocks("Mesh entities", blocks, [&](int block) {
    // Computed in 64 bits, because first + kMeshBlock can pass the 32-bit range in the last block;
    // the result is narrowed after it was cut to count.
    const std::int64_t first = std::int64_t{block} * kMeshBlock;
    body(block, static_cast<std::int32_t>(first), static_cast<std::int32_t>(std::min(count, first + kMeshBlock)));
  });
}

[[noreturn]] void FailNoEntity(const char* kind, std::int64_t position, std::int64_t count) {
  throw runtime::EIndexOutOfBounds(std::string("No entity for the ") + kind + " at position " +
                                   std::to_string(position) + " (" + std::to_string(count) + " entities)");
}

[[noreturn]] void FailOtherObject(const char* kind, std::int64_t position) {
  throw EModelError(std::string("The entity at position ") + std::to_string(position) + " wraps another " + kind +
                    " than the one asked for.");
}

// The position an object's ID gives, checked against what lies there.
template <class T, class TAt>
std::int32_t CheckedPosition(std::int64_t position, std::int64_t count, const T& object, const TAt& at,
                             const char* kind) {
  // The range is tested first, since "at" reads its list unchecked. The second test catches an
  // object of another list, or one renumbered since, whose ID happens to lie in the range.
  if (position < 0 || position >= count) FailNoEntity(kind, position, count);
  if (at(static_cast<std::int32_t>(position)) != &object) FailOtherObject(kind, position);
  return static_cast<std::int32_t>(position);
}

// Pre-order over "root" and what lies below it, once per path; "visitMesh"
// sees the mesh children no adapter was made for, after their collection.
void VisitPreOrder(TEntity& root, const auto& visit, const auto& visitMesh) {
  // An explicit stack takes the place of recursion, so a deep tree does not use up the call stack.
  // Children are pushed last to first: for children A and B, A is popped first and its whole
  // subtree is visited before B. No visited set is kept, so an entity with two parents is seen
  // twice and a cycle would not end.
  std::vector<TEntity*> pending{&root};
  while (!pending.empty()) {
    TEntity* entity = pending.back();
    pending.pop_back();
    visit(*entity);
    if (const TMeshChildren* mesh = entity->UnmadeMeshChildren()) visitMesh(*mesh);
    const TEntityList& children = entity->GetChildrenExceptMesh();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

}  // namespace

// "shared" is still being constructed when it passes itself in, so the constructor may store its
// address but must not use it. FObjectEnumerable keeps the addresses of the two member lists,
// which ties it to this very object.
TEntityRegistry::TEntityRegistry(const IEntityDataModel& dataModel, TSharedEntityData& shared)
    : FDataModel(&dataModel), FShared(&shared), FObjectEnumerable{&FEntitiesStructures, &FEntities} {
  Clear();
  // Before the first build there is no previous generation.
  FPrevIdxCaches.reset();
}

TEntityRegistry::~TEntityRegistry() { FreeAll(); }

// Frees the filed entities and the mesh adapters, and with them the mesh numbering and parent
// tables. The name and material dictionaries still point at the freed entities afterwards, so a
// caller that goes on using the registry must clear them too. FMeshMemo is kept on purpose: it
// describes the mesh, not the entities.
void TEntityRegistry::FreeAll() {
  for (auto* list : {&FEntitiesStructures, &FEntities}) {
    for (TEntity* entity : *list) delete entity;
    list->clear();
  }
  FSoilElements = nullptr;
  FNodes = nullptr;
  FStressPoints = nullptr;
  FMeshAdapters.clear();
  // FirstParent and MoreParents hold indices into FMeshParentSlots, so the kinds and the slots
  // have to be emptied together.
  for (TMeshKind& kind : FMesh) kind = TMeshKind();
  FMeshParentSlots.clear();
  FStructureStressPoints.clear();
  FStructureSeats.clear();
}

// Moves the index caches on by one generation: those of the last build become the previous ones
// and an empty set is started. Whatever was the previous generation is dropped, so two calls with
// no build in between lose the indices of the last build.
void TEntityRegistry::Clear() {
  FPrevIdxCaches = std::move(FNextIdxCaches);
  FNextIdxCaches = std::make_unique<TIdxCaches>();
  FreeAll();
  FNamedEntities.clear();
  FMaterialToEntitiesDictionary.clear();
}

// Undoes the generation step of Clear after a failed build. With A the caches of the last good
// build, Clear made A the previous set; here A goes back to the next set, and the Clear of the
// following build makes it the previous one again. Without this the half-filled caches of the
// failed build would take its place.
void TEntityRegistry::AbandonBuild() {
  FreeAll();
  FNamedEntities.clear();
  FMaterialToEntitiesDictionary.clear();
  // The next Clear moves this back into the previous generation.
  FNextIdxCaches = FPrevIdxCaches ? std::move(FPrevIdxCaches) : std::make_unique<TIdxCaches>();
}

// The bases add up from kind to kind, so the end of the last kind is the number of mesh entities,
// whether or not their adapters were made.
std::int32_t TEntityRegistry::MeshEntityTotal() const {
  const TMeshKind& last = FMesh[kMeshEntityKindCount - 1];
  return last.Base + last.Count;
}

// Summed in 64 bits, so that a total beyond the 32-bit index range raises instead of wrapping
// round.
std::int32_t TEntityRegistry::EntityCount() const {
  const std::int64_t sum = std::int64_t{MeshEntityTotal()} + static_cast<std::int64_t>(FEntitiesStructures.size()) +
                           static_cast<std::int64_t>(FEntities.size());
  if (sum > std::numeric_limits<std::int32_t>::max()) throw runtime::EMathError("Entity count overflow");
  return static_cast<std::int32_t>(sum);
}

void TEntityRegistry::File(TEntity* entity, std::vector<TEntity*>& list) {
  // Owned from here on, even when a later step raises.
  list.push_back(entity);
  // The entity is in its list already, so its index is the count less one. With 100 mesh entities
  // and 2 structures filed, the next structure gets 102, and EntityAt(102) finds it at 102 - 100 =
  // 2. This holds for structures as long as FEntities is still empty.
  entity->SetIdx(EntityCount() - 1);
  if (entity->GetIsLeaf()) entity->UpdateIdxInPreviousPhase();
  // Soil clusters and structure chains are listed under the material they have at this moment. A
  // material assigned later does not move them, which is why a change of a structure's material
  // has to lead to a new build.
  if (&list == &FEntities &&
      (dynamic_cast<TSoilClusterEntity*>(entity) != nullptr || dynamic_cast<TStructureChainEntity*>(entity) != nullptr))
    FMaterialToEntitiesDictionary[entity->GetMaterial()].push_back(entity);
}

void TEntityRegistry::AddEntity(TEntity* entity) { File(entity, FEntities); }

// Structures must be filed in the order of their GlobalID, counted from 0, because the look-ups
// use that ID as the position in FEntitiesStructures. The seats run parallel to that list; if File
// raises, the lengths differ and ReseatStructures refuses.
void TEntityRegistry::AddInternalEntity(const TStructure& structure, TEntityAdapter<TStructure>* entity) {
  File(entity, FEntitiesStructures);
  // Named while the structure is there: a reseat compares with it after
  // the structure is gone.
  FStructureSeats.push_back({std::type_index(typeid(*entity)), entity->Name(), structure.NrStressPoints(),
                             structure.StructureType(), structure.ChainNo()});
}

// Works in two passes: the first only compares, the second moves the adapters to the new
// structures. A false result therefore leaves the registry as it was, and the caller can still
// choose a full build.
bool TEntityRegistry::ReseatStructures() {
  const TStructureList& structures = FDataModel->Structures();
  if (static_cast<std::size_t>(structures.Count()) != FEntitiesStructures.size() ||
      FStructureSeats.size() != FEntitiesStructures.size())
    return false;
  for (int i = 0; i < structures.Count(); ++i) {
    TStructure* structure = structures.Items(i);
    const TStructureSeat& seat = FStructureSeats[static_cast<std::size_t>(i)];
    if (structure->NrStressPoints() != seat.StressPoints || structure->StructureType() != seat.Type ||
        structure->ChainNo() != seat.Chain)
      return false;
    // Made only to learn which class and name the structure would get now, and freed at the end of
    // the round. The stored seat stands for the old structure, which may be gone and must not be
    // read.
    const std::unique_ptr<TEntityAdapter<TStructure>> fresh = NewStructureAdapter(structure, *FShared);
    if (std::type_index(typeid(*fresh)) != seat.Class || fresh->Name() != seat.Name) return false;
  }
  for (int i = 0; i < structures.Count(); ++i)
    static_cast<TEntityAdapter<TStructure>*>(FEntitiesStructures[static_cast<std::size_t>(i)])
        ->Reseat(structures.Items(i));
  // The stress points of the structures, at the positions they had.
  const std::int32_t soilPoints = FMeshMemo.SoilPointCount;
  // The entries point at the old structures and are made anew. The seats guaranteed equal stress
  // point counts in equal order, so the first positions come out as before, and the Base and Count
  // of the kind need no change.
  FStructureStressPoints.clear();
  bool inOrder = FMeshMemo.SoilPointsInOrder;
  std::int64_t count = soilPoints;
  for (const TStructure* structure : structures) {
    if (structure->NrStressPoints() <= 0) continue;
    FStructureStressPoints.emplace_back(static_cast<std::int32_t>(count), structure);
    for (int i = 0; i < structure->NrStressPoints(); ++i)
      inOrder = inOrder && structure->GetStressPoints(i)->GlobalID() - 1 == count + i;
    count += structure->NrStressPoints();
  }
  TMeshKind& points = FMesh[static_cast<int>(TMeshEntityKind::mekStressPoint)];
  points.InOrder = inOrder;
  // Adapters already handed out keep their address and index and get the new structure and point.
  // The look-ups by position read FStructureStressPoints, so this must come after the loop that
  // refills it. Positions below soilPoints belong to the soil, which a reseat does not touch.
  for (auto& [idx, adapter] : FMeshAdapters) {
    const std::int32_t position = idx - points.Base;
    if (position < soilPoints || position >= points.Count) continue;
    if (auto* made = dynamic_cast<TStructureStressPointEntityAdapter*>(adapter.get()))
      made->Reseat(StressPointStructureAt(position), const_cast<TStressPoint*>(StressPointAt(position)));
  }
  return true;
}

// Gives one mesh kind its range of indices without making an adapter. With 1000 soil elements and
// 5000 nodes the nodes start at 1000 and the stress points at 6000. A kind that follows takes its
// base from the ones before it, hence the two checks on order.
void TEntityRegistry::AddMeshEntities(TMeshEntityKind kind, bool firstBuild) {
  const int k = static_cast<int>(kind);
  if (!FEntitiesStructures.empty() || !FEntities.empty())
    throw EModelError(std::string("The ") + kMeshKindNames[k] + " entities come before every other entity");
  for (int later = k; later < kMeshEntityKindCount; ++later)
    if (FMesh[later].Count > 0)
      throw EModelError(std::string("The ") + kMeshKindNames[k] + " entities are numbered once, in kind order");
  // Read by MakeMeshEntity later on: after the first build a mesh entity reports its own index as
  // that of the previous phase, in the first build -1.
  FMeshKeepsIndices = !firstBuild;
  // Has to run before the memo is read below, otherwise the order flags and soil points of another
  // mesh could be taken over.
  CheckMeshMemo();
  std::int64_t count = 0;
  switch (kind) {
    case TMeshEntityKind::mekSoilElement:
      FSoilElements = &FDataModel->SoilElements();
      count = FSoilElements->Count();
      FMesh[k].InOrder = true;
      break;
    case TMeshEntityKind::mekNode: {
      FNodes = &FDataModel->Nodes();
      count = FNodes->Count();
      if (!FMeshMemo.NodesKnown) {
        // Atomic because blocks on several threads may clear it. IDs count from 1, so position 0
        // expects ID 1. The return ends only the block that met a mismatch; the others run on, and
        // the flag is never set back to true.
        std::atomic<bool> inOrder{true};
        ForMeshBlocks(count, [&](int, std::int32_t first, std::int32_t last) {
          auto node = FNodes->begin() + first;
          for (std::int32_t position = first; position < last; ++position, ++node)
            if (node->ID() - 1 != position) {
              inOrder = false;
              return;
            }
        });
        FMeshMemo.NodesInOrder = inOrder;
        FMeshMemo.NodesKnown = true;
      }
      FMesh[k].InOrder = FMeshMemo.NodesInOrder;
      break;
    }
    // Returns before the bases are moved on, as stress points are the last kind and no later base
    // depends on their count.
    case TMeshEntityKind::mekStressPoint: DeclareStressPoints(); return;
  }
  // Later kinds start after this one.
  const std::int64_t base = std::int64_t{FMesh[k].Base};
  // Tested before the count is narrowed, so that no base or count is stored that would wrap the
  // indices behind it.
  if (base + count > std::numeric_limits<std::int32_t>::max()) throw runtime::EMathError("Entity count overflow");
  FMesh[k].Count = static_cast<std::int32_t>(count);
  for (int later = k + 1; later < kMeshEntityKindCount; ++later)
    FMesh[later].Base = FMesh[later - 1].Base + FMesh[later - 1].Count;
}

// Throws the memo away unless version, list addresses and counts all match. Version 0 matches
// nothing, so such a mesh is walked again for each kind that is declared.
void TEntityRegistry::CheckMeshMemo() {
  const std::uint64_t version = FDataModel->MeshVersion();
  const void* lists[kMeshEntityKindCount] = {&FDataModel->SoilElements(), &FDataModel->Nodes(),
                                             &FDataModel->StressPoints()};
  const std::int32_t counts[kMeshEntityKindCount] = {FDataModel->SoilElements().Count(), FDataModel->Nodes().Count(),
                                                     FDataModel->StressPoints().Count()};
  bool same = version != 0 && version == FMeshMemo.Version;
  for (int k = 0; k < kMeshEntityKindCount; ++k)
    same = same && lists[k] == FMeshMemo.Lists[k] && counts[k] == FMeshMemo.Counts[k];
  if (same) return;
  // The cluster positions go as well: they are found by the address of an element list, which says
  // nothing about its content once the mesh has changed.
  FMeshMemo = TMeshMemo();
  FMeshMemo.Version = version;
  for (int k = 0; k < kMeshEntityKindCount; ++k) {
    FMeshMemo.Lists[k] = lists[k];
    FMeshMemo.Counts[k] = counts[k];
  }
}

void TEntityRegistry::DeclareSoilStressPoints() {
  // The soil stress points in list order. They usually fill the list's
  // first positions in that order: then the list itself says what lies at
  // a position.
  const TStressPointList& list = *FStressPoints;
  const auto isSoil = [](const TStressPoint* point) { return point != nullptr && point->OriginatesFromSoil(); };
  // Per block of the list: its soil points, the last of them, the first
  // other entry, and whether each soil point's GlobalID - 1 is its index.
  struct TBlockCount {
    std::int32_t Soil = 0;
    std::int32_t LastSoil = -1;
    std::int32_t FirstOther = std::numeric_limits<std::int32_t>::max();
    bool AtIndex = true;
  };
  // One slot per block, written by the thread that runs the block and merged afterwards, so the
  // counting needs no lock or atomic.
  std::vector<TBlockCount> counts(static_cast<std::size_t>((list.Count() + kMeshBlock - 1) / kMeshBlock));
  ForMeshBlocks(list.Count(), [&](int block, std::int32_t first, std::int32_t last) {
    TBlockCount& count = counts[static_cast<std::size_t>(block)];
    for (std::int32_t i = first; i < last; ++i) {
      const TStressPoint* point = list.Items(i);
      if (!isSoil(point)) {
        count.FirstOther = std::min(count.FirstOther, i);
        continue;
      }
      ++count.Soil;
      count.LastSoil = i;
      count.AtIndex = count.AtIndex && point->GlobalID() - 1 == i;
    }
  });
  std::int32_t soilCount = 0;
  std::int32_t lastSoil = -1;
  std::int32_t firstOther = std::numeric_limits<std::int32_t>::max();
  bool atIndex = true;
  for (const TBlockCount& count : counts) {
    soilCount += count.Soil;
    lastSoil = std::max(lastSoil, count.LastSoil);
    firstOther = std::min(firstOther, count.FirstOther);
    atIndex = atIndex && count.AtIndex;
  }
  // In place: no other entry before the last soil point, so that the k-th
  // soil point lies at index k.
  const bool inPlace = lastSoil < firstOther;
  bool inOrder = inPlace && atIndex;
  std::vector<const TStressPoint*> table;
  if (!inPlace) {
    table.reserve(static_cast<std::size_t>(soilCount));
    inOrder = true;
    for (int i = 0; i < list.Count(); ++i)
      if (const TStressPoint* point = list.Items(i); isSoil(point)) {
        // Compares with the position in the table, not the index in the list. With IDs 1 and 2 at
        // list indices 0 and 2 the points still count as in order, since they lie at table
        // positions 0 and 1.
        inOrder = inOrder && point->GlobalID() - 1 == static_cast<std::int32_t>(table.size());
        table.push_back(point);
      }
  }
  FMeshMemo.SoilPoints = std::move(table);
  FMeshMemo.SoilPointCount = soilCount;
  FMeshMemo.SoilPointsInOrder = inOrder;
  FMeshMemo.SoilPointsKnown = true;
}

void TEntityRegistry::DeclareStressPoints() {
  // Soil stress points in list order, then those of each structure (which
  // can change from step to step).
  FStressPoints = &FDataModel->StressPoints();
  if (!FMeshMemo.SoilPointsKnown) DeclareSoilStressPoints();
  bool inOrder = FMeshMemo.SoilPointsInOrder;
  std::int64_t count = FMeshMemo.SoilPointCount;
  // Records for each structure with stress points the position of its first one. After 100 soil
  // points, structures with 12, 0 and 8 points give the entries 100 and 112 and a count of 120.
  // Leaving out the empty one keeps the first positions strictly rising, as the binary search in
  // StressPointAt needs.
  for (const TStructure* structure : FDataModel->Structures()) {
    if (structure->NrStressPoints() <= 0) continue;
    FStructureStressPoints.emplace_back(static_cast<std::int32_t>(count), structure);
    for (int i = 0; i < structure->NrStressPoints(); ++i)
      inOrder = inOrder && structure->GetStressPoints(i)->GlobalID() - 1 == count + i;
    count += structure->NrStressPoints();
  }
  const int k = static_cast<int>(TMeshEntityKind::mekStressPoint);
  FMesh[k].InOrder = inOrder;
  if (std::int64_t{FMesh[k].Base} + count > std::numeric_limits<std::int32_t>::max())
    throw runtime::EMathError("Entity count overflow");
  FMesh[k].Count = static_cast<std::int32_t>(count);
}

// The positions are checked by the callers.
const TSoilElem* TEntityRegistry::SoilElementAt(std::int32_t position) const {
  return *(FSoilElements->begin() + position);
}

const TNode* TEntityRegistry::NodeAt(std::int32_t position) const { return &*(FNodes->begin() + position); }

const TStressPoint* TEntityRegistry::StressPointAt(std::int32_t position) const {
  // An empty table means that the list is in place: when it is not, at least one soil point lies
  // behind another entry, and the table holds it.
  if (position < FMeshMemo.SoilPointCount)
    return FMeshMemo.SoilPoints.empty() ? FStressPoints->Items(position)
                                        : FMeshMemo.SoilPoints[static_cast<std::size_t>(position)];
  // Finds the first entry that starts after the position; the one before it owns the point. With
  // entries at 100 and 112, position 115 finds the end, steps back to 112 and reads the
  // structure's point 3.
  const auto it = std::upper_bound(FStructureStressPoints.begin(), FStructureStressPoints.end(), position,
                                   [](std::int32_t p, const auto& entry) { return p < entry.first; });
  if (it == FStructureStressPoints.begin()) return nullptr;
  const auto& [first, structure] = *(it - 1);
  return structure->GetStressPoints(position - first);
}

// Null for a soil stress point. NewMeshAdapter and MeshEntityName rely on this to tell the two
// sorts of stress point apart.
const TStructure* TEntityRegistry::StressPointStructureAt(std::int32_t position) const {
  if (position < FMeshMemo.SoilPointCount) return nullptr;
  const auto it = std::upper_bound(FStructureStressPoints.begin(), FStructureStressPoints.end(), position,
                                   [](std::int32_t p, const auto& entry) { return p < entry.first; });
  return it == FStructureStressPoints.begin() ? nullptr : (it - 1)->second;
}

// Mesh IDs count from 1, positions from 0. This overload and the two below raise when the object
// is not the one at its position, while FindIdx answers the same case with -1.
std::int32_t TEntityRegistry::MeshPositionOf(const TSoilElem& soilElem) const {
  return CheckedPosition(
      std::int64_t{soilElem.GlobalID().AsOneBasedIndex()} - 1, MeshEntityCount(TMeshEntityKind::mekSoilElement),
      soilElem, [this](std::int32_t p) { return SoilElementAt(p); }, "soil element");
}

std::int32_t TEntityRegistry::MeshPositionOf(const TNode& node) const {
  return CheckedPosition(
      std::int64_t{node.ID()} - 1, MeshEntityCount(TMeshEntityKind::mekNode), node,
      [this](std::int32_t p) { return NodeAt(p); }, "node");
}

std::int32_t TEntityRegistry::MeshPositionOf(const TStressPoint& stressPoint) const {
  return CheckedPosition(
      std::int64_t{stressPoint.GlobalID()} - 1, MeshEntityCount(TMeshEntityKind::mekStressPoint), stressPoint,
      [this](std::int32_t p) { return StressPointAt(p); }, "stress point");
}

// Turns an element list into mesh positions and keeps the result in the memo under the list's
// address, so later builds on the same mesh share it. Null elements are left out: elements with
// IDs 5, null and 2 become 4, -1, 1 and then 4, 1. An index into the result is therefore not
// always an index into the list.
std::shared_ptr<const std::vector<std::int32_t>> TEntityRegistry::SoilElementPositions(
    const TSoilElemList& elements) const {
  if (const auto kept = FMeshMemo.ClusterPositions.find(&elements); kept != FMeshMemo.ClusterPositions.end())
    return kept->second;
  constexpr std::int32_t kNone = -1;
  constexpr std::int32_t kWrong = -2;
  std::vector<std::int32_t> positions(static_cast<std::size_t>(elements.Count()), kNone);
  const std::int32_t count = MeshEntityCount(TMeshEntityKind::mekSoilElement);
  // Misses are only marked inside the parallel loop. The look-up that raises runs afterwards in
  // list order, so the error names the first wrong element no matter how the threads were timed.
  std::atomic<bool> wrong{false};
  ForMeshBlocks(elements.Count(), [&](int, std::int32_t first, std::int32_t last) {
    auto element = elements.begin() + first;
    for (std::int32_t i = first; i < last; ++i, ++element) {
      if (*element == nullptr) continue;
      const std::int64_t position = std::int64_t{(*element)->GlobalID().AsOneBasedIndex()} - 1;
      const bool found =
          position >= 0 && position < count && SoilElementAt(static_cast<std::int32_t>(position)) == *element;
      positions[static_cast<std::size_t>(i)] = found ? static_cast<std::int32_t>(position) : kWrong;
      if (!found) wrong = true;
    }
  });
  // The first element without its entity raises as its look-up does.
  for (std::size_t i = 0; wrong && i < positions.size(); ++i)
    if (positions[i] == kWrong) positions[i] = MeshPositionOf(*elements.Items(static_cast<int>(i)));
  std::erase(positions, kNone);
  // Stored only after the checks, so a list with a wrong element is not remembered and raises
  // again at the next call.
  auto made = std::make_shared<const std::vector<std::int32_t>>(std::move(positions));
  FMeshMemo.ClusterPositions.emplace(&elements, made);
  return made;
}

namespace {
// The counterpart of CheckedPosition that does not raise: -1 says the object has no entity here,
// otherwise the base of the kind is added to give the index. No adapter is made.
template <class T, class TAt>
std::int32_t FoundIdx(std::int64_t position, std::int32_t count, std::int32_t base, const T& object, const TAt& at) {
  if (position < 0 || position >= count || at(static_cast<std::int32_t>(position)) != &object) return -1;
  return base + static_cast<std::int32_t>(position);
}
}  // namespace

std::int32_t TEntityRegistry::FindIdx(const TSoilElem& soilElem) const {
  constexpr auto kind = TMeshEntityKind::mekSoilElement;
  return FoundIdx(std::int64_t{soilElem.GlobalID().AsOneBasedIndex()} - 1, MeshEntityCount(kind), MeshEntityBase(kind),
                  soilElem, [this](std::int32_t p) { return SoilElementAt(p); });
}

std::int32_t TEntityRegistry::FindIdx(const TNode& node) const {
  constexpr auto kind = TMeshEntityKind::mekNode;
  return FoundIdx(std::int64_t{node.ID()} - 1, MeshEntityCount(kind), MeshEntityBase(kind), node,
                  [this](std::int32_t p) { return NodeAt(p); });
}

std::int32_t TEntityRegistry::FindIdx(const TStressPoint& stressPoint) const {
  constexpr auto kind = TMeshEntityKind::mekStressPoint;
  return FoundIdx(std::int64_t{stressPoint.GlobalID()} - 1, MeshEntityCount(kind), MeshEntityBase(kind), stressPoint,
                  [this](std::int32_t p) { return StressPointAt(p); });
}

// Unlike mesh IDs, the GlobalID of a structure is used as a position without subtracting 1. The
// comparison of the adaptee turns away a structure that has the same ID but is not the one the
// entity stands for.
std::int32_t TEntityRegistry::FindIdx(const TStructure& structure) const {
  const std::int64_t position = structure.GlobalID();
  if (position < 0 || position >= static_cast<std::int64_t>(FEntitiesStructures.size())) return -1;
  TEntity* entity = FEntitiesStructures[static_cast<std::size_t>(position)];
  // Structure lists are filled only through the typed AddInternalEntity.
  if (static_cast<TEntityAdapter<TStructure>*>(entity)->Adaptee() != &structure) return -1;
  return entity->Idx();
}

// The ranges are half open and follow each other, so an index fits one kind at most, and a kind
// without entities matches nothing. For a negative index or that of a structure it returns false
// and leaves both outputs untouched.
bool TEntityRegistry::MeshKindOf(std::int32_t idx, TMeshEntityKind& kind, std::int32_t& position) const {
  for (int k = 0; k < kMeshEntityKindCount; ++k)
    if (idx >= FMesh[k].Base && idx < FMesh[k].Base + FMesh[k].Count) {
      kind = static_cast<TMeshEntityKind>(k);
      position = idx - FMesh[k].Base;
      return true;
    }
  return false;
}

TEntity* TEntityRegistry::MadeMeshEntity(std::int32_t idx) const {
  const auto it = FMeshAdapters.find(idx);
  return it == FMeshAdapters.end() ? nullptr : it->second.get();
}

std::unique_ptr<TEntity> TEntityRegistry::NewMeshAdapter(TMeshEntityKind kind, std::int32_t position) const {
  // Adapters point at the data model's objects, which it keeps in place.
  std::unique_ptr<TEntity> adapter;
  switch (kind) {
    case TMeshEntityKind::mekSoilElement:
      adapter = std::make_unique<TSoilElemEntityAdapter>(const_cast<TSoilElem*>(SoilElementAt(position)), *FShared);
      break;
    case TMeshEntityKind::mekNode:
      adapter = std::make_unique<TNodeEntityAdapter>(const_cast<TNode*>(NodeAt(position)), *FShared);
      break;
    case TMeshEntityKind::mekStressPoint: {
      auto* point = const_cast<TStressPoint*>(StressPointAt(position));
      // The structure's own adapter class is needed here for more than the name: ReseatStructures
      // looks for it by dynamic_cast to move the adapter to a new structure.
      if (const TStructure* structure = StressPointStructureAt(position))
        adapter = std::make_unique<TStructureStressPointEntityAdapter>(structure, point, *FShared);
      else
        adapter = std::make_unique<TStressPointEntityAdapter>(point, *FShared);
      break;
    }
  }
  return adapter;
}

// Sets the indices and the parents recorded so far before the adapter is handed out; parents
// recorded later reach it through RecordMeshParent. To be called only when MadeMeshEntity found
// nothing for the index, as FMeshAdapters holds one adapter per index and owns it.
TEntity* TEntityRegistry::MakeMeshEntity(TMeshEntityKind kind, std::int32_t position) const {
  std::unique_ptr<TEntity> adapter = NewMeshAdapter(kind, position);
  const std::int32_t idx = MeshEntityBase(kind) + position;
  adapter->SetIdx(idx);
  adapter->SetIdxInPreviousPhase(FMeshKeepsIndices ? idx : -1);
  std::vector<TEntityCollection*> parents;
  AppendParentsOf(kind, position, parents);
  for (TEntityCollection* parent : parents) adapter->AddRecordedParent(parent);
  TEntity* made = adapter.get();
  FMeshAdapters.emplace(idx, std::move(adapter));
  return made;
}

// Repeated requests give the same pointer until the entities are freed, so entities can be
// compared by address within a build.
TEntity* TEntityRegistry::MeshEntityAt(TMeshEntityKind kind, std::int32_t position) const {
  const std::int32_t count = MeshEntityCount(kind);
  if (position < 0 || position >= count) FailNoEntity(kMeshKindNames[static_cast<int>(kind)], position, count);
  if (TEntity* made = MadeMeshEntity(MeshEntityBase(kind) + position)) return made;
  return MakeMeshEntity(kind, position);
}

// Takes the ranges off one after the other. With 120 mesh entities and 3 structures, index 121 is
// structure 1 and index 125 is FEntities[125 - 120 - 3], thus 2. Asking for a mesh index makes its
// adapter; a negative index fails both range tests and raises.
TEntity* TEntityRegistry::EntityAt(std::int32_t idx) const {
  TMeshEntityKind kind{};
  std::int32_t position = 0;
  if (MeshKindOf(idx, kind, position)) return MeshEntityAt(kind, position);
  std::int64_t at = std::int64_t{idx} - MeshEntityTotal();
  if (at >= 0 && at < static_cast<std::int64_t>(FEntitiesStructures.size()))
    return FEntitiesStructures[static_cast<std::size_t>(at)];
  at -= static_cast<std::int64_t>(FEntitiesStructures.size());
  if (at >= 0 && at < static_cast<std::int64_t>(FEntities.size())) return FEntities[static_cast<std::size_t>(at)];
  throw runtime::EIndexOutOfBounds("Entity index " + std::to_string(idx) + " out of bounds (" +
                                   std::to_string(EntityCount()) + " entities)");
}

// Writes one byte for each of "count" consecutive mesh indices without making adapters; "active"
// must have room for them.
void TEntityRegistry::GetMeshActivity(std::int32_t idx, std::int32_t count, std::uint8_t* active) const {
  TMeshEntityKind kind{};
  std::int32_t position = 0;
  while (count > 0) {
    if (!MeshKindOf(idx, kind, position))
      throw runtime::EIndexOutOfBounds("Entity index " + std::to_string(idx) + " is no mesh entity's");
    // Cuts the request at the end of the kind. With 100 soil elements, index 90 and count 30 give
    // a run of 10 elements and then one of 20 nodes. If the request reaches past the mesh, the
    // runs before that point are written already when it raises.
    const std::int32_t run = std::min(count, MeshEntityCount(kind) - position);
    if (kind == TMeshEntityKind::mekSoilElement) {
      // From the list's activity array where it keeps one: no element read.
      const std::span<const bool> bound = FSoilElements->Activity();
      if (!bound.empty()) {
        for (std::int32_t i = 0; i < run; ++i) active[i] = bound[static_cast<std::size_t>(position + i)] ? 1 : 0;
      } else {
        auto element = FSoilElements->begin() + position;
        for (std::int32_t i = 0; i < run; ++i, ++element) active[i] = (*element)->IsActive() ? 1 : 0;
      }
    } else {
      // Nodes and stress points are always active.
      std::fill(active, active + run, std::uint8_t{1});
    }
    idx += run;
    active += run;
    count -= run;
  }
}

// Asks an adapter that exists, and otherwise forms the name from the mesh object, so that listing
// names does not fill the registry with adapters. An index outside the mesh gives an empty string.
std::string TEntityRegistry::MeshEntityName(std::int32_t idx) const {
  TMeshEntityKind kind{};
  std::int32_t position = 0;
  if (!MeshKindOf(idx, kind, position)) return {};
  if (const TEntity* made = MadeMeshEntity(idx)) return made->Name();
  switch (kind) {
    case TMeshEntityKind::mekSoilElement: return SoilElemEntityName(*SoilElementAt(position));
    case TMeshEntityKind::mekNode: return NodeEntityName(*NodeAt(position));
    case TMeshEntityKind::mekStressPoint:
      return StressPointEntityName(*StressPointAt(position), StressPointStructureAt(position));
  }
  return {};
}

// FirstParent is empty until a collection adopts a list of this kind, and holds -1 where a
// position has no such parent. MoreParents gets entries only for positions whose first parent is
// taken, so the early returns lose nothing. A collection that lists a position twice appears
// twice.
void TEntityRegistry::AppendParentsOf(TMeshEntityKind kind, std::int32_t position,
                                      std::vector<TEntityCollection*>& parents) const {
  const TMeshKind& mesh = FMesh[static_cast<int>(kind)];
  parents.insert(parents.end(), mesh.AllParents.begin(), mesh.AllParents.end());
  if (mesh.FirstParent.empty()) return;
  const std::int32_t first = mesh.FirstParent[static_cast<std::size_t>(position)];
  if (first < 0) return;
  parents.push_back(FMeshParentSlots[static_cast<std::size_t>(first)]);
  const auto [from, to] = mesh.MoreParents.equal_range(position);
  for (auto it = from; it != to; ++it) parents.push_back(FMeshParentSlots[static_cast<std::size_t>(it->second)]);
}

void TEntityRegistry::GetMeshEntityParents(std::int32_t idx, std::vector<TEntityCollection*>& parents) const {
  parents.clear();
  if (const TEntity* made = MadeMeshEntity(idx)) {
    parents = made->GetParents();
    return;
  }
  TMeshEntityKind kind{};
  std::int32_t position = 0;
  if (MeshKindOf(idx, kind, position)) AppendParentsOf(kind, position, parents);
}

namespace {
// Lists of positions from this length on are recorded on every core.
constexpr std::int32_t kParallelPositions = 1 << 16;
// A quarter of the length at which recording goes parallel, so such a list has at least 65536 /
// 16384 = 4 blocks to share out.
constexpr std::int32_t kPositionBlock = 1 << 14;
}  // namespace

// Notes "parent" as a parent of the given mesh entities in three places: the tables of the kind,
// the IsSubTree state of the collections above shared entities, and the adapters already made. A
// collection that holds the whole kind costs one entry in AllParents; a list costs one slot number
// per position.
void TEntityRegistry::RecordMeshParent(TEntityCollection& parent, const TMeshChildren& children) {
  TMeshKind& mesh = FMesh[static_cast<int>(children.Kind)];
  // The parents of every adopted entity that had a parent already, each
  // once: IsSubTree goes above all of them, as a second parent of each of
  // those entities clears it (clearing is the same in any order, and the
  // ancestors cleared once are not walked again).
  std::vector<char> slotAbove;
  bool anyAbove = false;
  const auto markAbove = [&](std::int32_t slot) {
    // Sized at the first mark, so a parent's own slot has to be appended to FMeshParentSlots
    // before anything is marked, and no slot may be added after that.
    if (slotAbove.empty()) slotAbove.assign(FMeshParentSlots.size(), 0);
    slotAbove[static_cast<std::size_t>(slot)] = 1;
    anyAbove = true;
  };
  const auto markParentsOf = [&](std::int32_t position) {
    // Set even if the position has no parent from a list, because the collections in AllParents
    // are its parents too and invalidateAbove adds them itself.
    anyAbove = true;
    if (mesh.FirstParent.empty()) return;
    const std::int32_t first = mesh.FirstParent[static_cast<std::size_t>(position)];
    if (first < 0) return;
    markAbove(first);
    const auto [from, to] = mesh.MoreParents.equal_range(position);
    for (auto it = from; it != to; ++it) markAbove(it->second);
  };
  const auto invalidateAbove = [&] {
    // Without a shared entity no IsSubTree changes, and the walk over the ancestors is saved. This
    // is the usual course when clusters split the mesh between them.
    if (!anyAbove) return;
    std::vector<TEntityCollection*> parents(mesh.AllParents);
    for (std::size_t slot = 0; slot < slotAbove.size(); ++slot)
      if (slotAbove[slot] != 0) parents.push_back(FMeshParentSlots[slot]);
    TEntity::InvalidateAbove(parents);
  };
  const std::int32_t base = mesh.Base;
  const std::int32_t count = mesh.Count;
  // The adapters made so far of the kind, each with how often "parent"
  // adopts it; the mesh positions themselves are walked only where they
  // have to be.
  const auto recordInMade = [&](const auto& timesAdopted) {
    for (const auto& [idx, made] : FMeshAdapters)
      if (idx >= base && idx < base + count)
        for (int n = timesAdopted(idx - base); n > 0; --n) made->AddRecordedParent(&parent);
  };
  if (children.All) {
    const bool hadAll = !mesh.AllParents.empty();
    mesh.AllParents.push_back(&parent);
    if (!mesh.FirstParent.empty()) {
      // Every position that has a parent of a list had one before.
      for (std::int32_t p = 0; p < count; ++p) {
        const std::int32_t first = mesh.FirstParent[static_cast<std::size_t>(p)];
        if (first >= 0) markAbove(first);
      }
      for (const auto& [position, slot] : mesh.MoreParents) markAbove(slot);
    }
    // Two collections over the whole kind share its entities, provided there are any. The new
    // parent is in AllParents by now, so it is invalidated along with the older ones.
    if (hadAll && count > 0) anyAbove = true;
    invalidateAbove();
    recordInMade([](std::int32_t) { return 1; });
    return;
  }
  if (children.Positions == nullptr || children.Positions->empty()) return;
  const auto slot = static_cast<std::int32_t>(FMeshParentSlots.size());
  FMeshParentSlots.push_back(&parent);
  // Allocated at the first list, so a kind held only as a whole needs no table. The positions
  // index it unchecked and must lie between 0 and count - 1.
  if (mesh.FirstParent.empty()) mesh.FirstParent.assign(static_cast<std::size_t>(count), -1);
  const std::vector<std::int32_t>& positions = *children.Positions;
  // Each position this parent is not the first parent of (it had one, or
  // the list holds it twice) becomes a later parent, in list order.
  const auto addLater = [&](std::int32_t p) {
    mesh.MoreParents.emplace(p, slot);
    markParentsOf(p);
  };
  // With parents of every entity, each entity has one before this.
  if (!mesh.AllParents.empty()) markAbove(slot);
  const auto size = static_cast<std::int32_t>(positions.size());
  if (size < kParallelPositions) {
    for (const std::int32_t p : positions) {
      // For positions 4, 7, 4 and slot 2, the first 4 and the 7 store 2 as first parent, and the
      // second 4 goes to MoreParents as another entry for slot 2.
      std::int32_t& first = mesh.FirstParent[static_cast<std::size_t>(p)];
      if (first < 0)
        first = slot;
      else
        addLater(p);
    }
  } else {
    // A position takes the slot as its first parent where it has none; the
    // claims of a position listed twice meet on it, and one loses.
    const int blocks = (size + kPositionBlock - 1) / kPositionBlock;
    // The threads collect the later parents per block because MoreParents and the marks cannot be
    // changed from several threads at once.
    std::vector<std::vector<std::int32_t>> later(static_cast<std::size_t>(blocks));
    std::int32_t* firstParents = mesh.FirstParent.data();
    // A list in rising order (a cluster's elements as the mesh numbers
    // them) holds each position once, so no two blocks meet on one and the
    // claims are plain stores; another list claims by compare-and-swap.
    std::vector<std::uint8_t> rising(static_cast<std::size_t>(blocks), 0);
    runtime::ExecuteClaimedBlocks("Mesh parents order", blocks, [&](int block) {
      // Block 0 starts at 1, having no element before it. The others compare their first element
      // with the last of the block before, so the joins between blocks are tested too. Equal
      // neighbours count as not rising, which is what rules out duplicates.
      const std::int32_t from = std::max(1, block * kPositionBlock);
      const std::int32_t to = std::min(size, block * kPositionBlock + kPositionBlock);
      bool inOrder = true;
      for (std::int32_t i = from; i < to; ++i)
        inOrder &= positions[static_cast<std::size_t>(i - 1)] < positions[static_cast<std::size_t>(i)];
      rising[static_cast<std::size_t>(block)] = inOrder ? 1 : 0;
    });
    const bool inOrder = std::all_of(rising.begin(), rising.end(), [](std::uint8_t flag) { return flag != 0; });
    runtime::ExecuteClaimedBlocks("Mesh parents", blocks, [&](int block) {
      const std::int32_t from = block * kPositionBlock;
      const std::int32_t to = std::min(size, from + kPositionBlock);
      std::vector<std::int32_t>& claimedBefore = later[static_cast<std::size_t>(block)];
      if (inOrder) {
        for (std::int32_t i = from; i < to; ++i) {
          const std::int32_t p = positions[static_cast<std::size_t>(i)];
          if (firstParents[p] < 0)
            firstParents[p] = slot;
          else
            claimedBefore.push_back(p);
        }
        return;
      }
      for (std::int32_t i = from; i < to; ++i) {
        const std::int32_t p = positions[static_cast<std::size_t>(i)];
        std::int32_t none = -1;
        // Succeeds only while the position still holds -1, so of two claims one stores the slot
        // and the other is noted. Relaxed order is enough, as no other data is passed on through
        // this value.
        if (!std::atomic_ref<std::int32_t>(firstParents[p])
                 .compare_exchange_strong(none, slot, std::memory_order_relaxed))
          claimedBefore.push_back(p);
      }
    });
    // Back on one thread, the blocks are merged in order. Which of two equal positions lost its
    // claim can vary, but the entry it leaves, position and slot, is the same either way.
    for (const std::vector<std::int32_t>& list : later)
      for (const std::int32_t p : list) addLater(p);
  }
  invalidateAbove();
  if (FMeshAdapters.empty()) return;
  recordInMade([&](std::int32_t position) {
    // Counts how often this parent adopted the position: 4, 7, 4 gives 2 for position 4 and 1 for
    // 7. A made adapter thus holds the same parents as AppendParentsOf would give a new one.
    int times = mesh.FirstParent[static_cast<std::size_t>(position)] == slot ? 1 : 0;
    const auto [from, to] = mesh.MoreParents.equal_range(position);
    for (auto it = from; it != to; ++it)
      if (it->second == slot) ++times;
    return times;
  });
}

// Makes the adapter if this is the first request for the element, and raises where FindIdx would
// give -1.
TEntity* TEntityRegistry::GetInternalEntity(const TSoilElem& soilElem) const {
  return MeshEntityAt(TMeshEntityKind::mekSoilElement, MeshPositionOf(soilElem));
}
TEntity* TEntityRegistry::GetInternalEntity(const TNode& node) const {
  return MeshEntityAt(TMeshEntityKind::mekNode, MeshPositionOf(node));
}
TEntity* TEntityRegistry::GetInternalEntity(const TStressPoint& stressPoint) const {
  return MeshEntityAt(TMeshEntityKind::mekStressPoint, MeshPositionOf(stressPoint));
}
TEntity* TEntityRegistry::GetInternalEntity(const TStructure& structure) const {
  const std::int64_t position = structure.GlobalID();
  const auto count = static_cast<std::int64_t>(FEntitiesStructures.size());
  if (position < 0 || position >= count) FailNoEntity("structure", position, count);
  TEntity* entity = FEntitiesStructures[static_cast<std::size_t>(position)];
  // Internal lists are filled only through the typed AddInternalEntity.
  if (static_cast<TEntityAdapter<TStructure>*>(entity)->Adaptee() != &structure) FailOtherObject("structure", position);
  return entity;
}

// A name already taken keeps its first entity, as emplace replaces nothing, and the call raises.
// The dictionary does not own the entities.
void TEntityRegistry::SetNamedEntity(const std::string& name, TEntity* entity) {
  if (!FNamedEntities.emplace(name, entity).second) throw EEntityNameError("Duplicates not allowed", name);
}

TEntity* TEntityRegistry::GetNamedEntity(const std::string& name) const {
  auto it = FNamedEntities.find(name);
  if (it == FNamedEntities.end()) throw EEntityNameError("Item not found", name);
  return it->second;
}

// Null means that no soil cluster or structure chain was filed with the material. The list belongs
// to the dictionary and is gone after the next Clear.
const TEntityList* TEntityRegistry::GetEntitiesForMaterial(const materials::TVrkMaterial* material) const {
  auto it = FMaterialToEntitiesDictionary.find(material);
  return it == FMaterialToEntitiesDictionary.end() ? nullptr : &it->second;
}

// Gathers elements from two sources: adapters met in the tree and mesh children known only by
// position, for which no adapter is made. An element below "root" on two paths is listed twice.
std::vector<TSoilElem*> TEntityRegistry::CreateSoilElementListForEntity(TEntity& root) const {
  std::vector<TSoilElem*> result;
  VisitPreOrder(
      root,
      [&](TEntity& entity) {
        if (auto* adapter = dynamic_cast<TEntityAdapter<TSoilElem>*>(&entity)) result.push_back(adapter->Adaptee());
      },
      [&](const TMeshChildren& mesh) {
        if (mesh.Kind != TMeshEntityKind::mekSoilElement) return;
        const auto add = [&](std::int32_t p) { result.push_back(const_cast<TSoilElem*>(SoilElementAt(p))); };
        const std::int32_t count = mesh.Count(MeshEntityCount(mesh.Kind));
        for (std::int32_t i = 0; i < count; ++i) add(mesh.PositionAt(i));
      });
  return result;
}

// In pre-order, a structure reached on two paths being listed twice.
std::vector<TStructure*> TEntityRegistry::CreateStructureListForEntity(TEntity& root) const {
  std::vector<TStructure*> result;
  // Mesh entities are no structures.
  VisitPreOrder(
      root,
      [&](TEntity& entity) {
        if (auto* adapter = dynamic_cast<TEntityAdapter<TStructure>*>(&entity)) result.push_back(adapter->Adaptee());
      },
      [](const TMeshChildren&) {});
  return result;
}

std::vector<TStructure*> TEntityRegistry::CreateStructureListForEntity(TEntity& root,
                                                                       TStructureType structureType) const {
  std::vector<TStructure*> result = CreateStructureListForEntity(root);
  std::erase_if(result, [&](const TStructure* structure) { return structure->StructureType() != structureType; });
  return result;
}

// Returns the first type other than fsNone, looking at the entity itself and then depth first at
// its children. The place in FEntitiesStructures is used as index into the data model's list,
// which requires both to be in the same order. A structure of type fsNone does not end the search;
// its children are still asked.
TStructureType TEntityRegistry::GetStructureTypeForEntity(TEntity& entity) const {
  for (std::size_t i = 0; i < FEntitiesStructures.size(); ++i) {
    if (FEntitiesStructures[i] != &entity) continue;
    const TStructureList& structures = FDataModel->Structures();
    if (static_cast<int>(i) < structures.Count()) {
      const TStructureType type = structures.Items(static_cast<int>(i))->StructureType();
      if (type != fsNone) return type;
    }
    break;
  }
  // Mesh children have no structure type.
  for (TEntity* child : entity.GetChildrenExceptMesh()) {
    const TStructureType type = GetStructureTypeForEntity(*child);
    if (type != fsNone) return type;
  }
  return fsNone;
}

TSharedEntityData::TSharedEntityData(const IEntityDataModel& dataModel)
    : FDataModel(&dataModel), FEntityRegistry(dataModel, *this) {}

// Runs while the members are still alive, so the destructors of the unregistered entities find the
// registry in place.
TSharedEntityData::~TSharedEntityData() { FreeUnregistered(); }

// The pointers are copied and the set emptied before the first delete, so that a destructor
// reaching back to the set cannot disturb the loop.
void TSharedEntityData::FreeUnregistered() {
  std::vector<TEntity*> pending(FUnregistered.begin(), FUnregistered.end());
  FUnregistered.clear();
  for (TEntity* entity : pending) delete entity;
}

// Keeps the place the reference has among the children: with two children present the index is 2,
// where the next child would go.
void TSharedEntityData::AddRefEntity(const std::string& name, TEntityCollection& parent) {
  const auto index = static_cast<std::int32_t>(parent.GetChildCount());
  FRefEntities.push_back({name, &parent, index});
}

// A parent is entered once, however often it is passed in, and the order of first entry is kept.
void TSharedEntityData::AddDeferredEntity(TEntityCollection& parent) {
  for (TEntityCollection* entry : FDeferredEntities)
    if (entry == &parent) return;
  FDeferredEntities.push_back(&parent);
}

}  // namespace vrk::model
