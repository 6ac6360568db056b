/*
 * Presents the soil elements, nodes, stress points, structures and materials of the data model as
 * entities, and fills the generated groups with them. The Create functions register the mesh kinds
 * as a whole, without adapters, and give each structure an adapter chosen by its class or type.
 * Groups fill themselves at the first access to their children, except where they need entities
 * registered elsewhere: those are added in PostProcessChildren. Entities whose index can shift
 * between builds find their earlier index through an identity stored in the registry's caches, one
 * set read from the previous build and one written for the next.
 */
#include "model/entities/entity_adapters.h"

#include <tuple>
#include <typeindex>
#include <unordered_set>

#include "model/definitions/data_model_texts.h"
#include "model/entities/entity_data_model.h"
#include "model/entities/entity_registry.h"
#include "model/mesh/cluster.h"
#include "model/mesh/mesh_interface.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure.h"
#include "model/structures/structure_connection.h"
#include "model/structures/structure_loads.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/translation.h"

namespace vrk::model {

using runtime::TranslateUiText;

namespace {

const IEntityDataModel& DataModelOf(const TEntity& entity) { return entity.SharedData().DataModel(); }

// The cache protocol of an adapter whose place can change between builds:
// the index of the previous build under the same identity, then this
// build's record.
template <class TKey>
void CarryIdxByIdentity(TEntity& entity, const TKey& identity) {
  TEntityRegistry& registry = entity.SharedData().EntityRegistry();
  // The typeid of a reference to a polymorphic object is its actual class, so equal identities in
  // two adapter classes land in different caches.
  const std::type_index entityClass(typeid(entity));
  // Without caches of a previous build, the value set by TEntity::UpdateIdxInPreviousPhase stands,
  // which is why the overrides call that first.
  if (TIdxCaches* previous = registry.PrevIdxCaches()) {
    auto& cache = previous->Cache<TKey>(entityClass);
    auto it = cache.find(identity);
    // An entity that had index 12 in the previous build and has 15 now gets 12 here; an identity
    // not met before gets -1.
    entity.SetIdxInPreviousPhase(it == cache.end() ? -1 : it->second);
  }
  // Needs the Idx of this build, so it must run after SetIdx. When two entities of one class share
  // an identity, the later one replaces the record of the earlier.
  registry.NextIdxCaches().Cache<TKey>(entityClass)[identity] = entity.Idx();
}

}  // namespace

// --- soil elements, nodes, stress points ---

std::string TSoilElemEntityAdapter::GetRef() const { return std::to_string(Adaptee()->GlobalID().AsOneBasedIndex()); }
std::string TSoilElemEntityAdapter::GetDescription() const { return TranslateUiText("Soil element") + " " + GetRef(); }
std::string TSoilElemEntityAdapter::ComputeName() const { return SoilElemEntityName(*Adaptee()); }
materials::TVrkMaterial* TSoilElemEntityAdapter::GetMaterial() const {
  // An element without a cluster has no material, so callers must expect null.
  return Adaptee()->Cluster() != nullptr ? Adaptee()->Cluster()->Material() : nullptr;
}
bool TSoilElemEntityAdapter::GetIsActive() const { return Adaptee()->IsActive(); }

std::string TNodeEntityAdapter::GetRef() const { return std::to_string(Adaptee()->ID()); }

std::string TStressPointEntityAdapter::GetRef() const { return std::to_string(Adaptee()->ID()); }
std::string TStressPointEntityAdapter::GetDescription() const {
  return TranslateUiText("Stress point") + " " + GetRef();
}

std::string TStructureStressPointEntityAdapter::GetDescription() const {
  return TranslateUiText("Structure stress point") + " " + GetRef();
}
std::string TStructureStressPointEntityAdapter::ComputeName() const {
  // The structure is part of the name, so point 3 of structure 7 and point 3 of structure 8 stay
  // distinct.
  return StressPointEntityName(*Adaptee(), FStructure);
}

std::string SoilElemEntityName(const TSoilElem& soilElem) {
  // Names are built from fixed text, unlike the descriptions, which go through TranslateUiText and
  // follow the language of the user interface.
  return "Soil element-" + std::to_string(soilElem.GlobalID().AsOneBasedIndex());
}
std::string NodeEntityName(const TNode& node) { return "Node-" + std::to_string(node.ID()); }
std::string StressPointEntityName(const TStressPoint& stressPoint, const TStructure* structure) {
  // A null structure selects the form for soil points, such as "Stress point-3"; with structure 7
  // the same point is "Structure stress point-7-3".
  if (structure == nullptr) return "Stress point-" + std::to_string(stressPoint.ID());
  return "Structure stress point-" + std::to_string(structure->GlobalID()) + "-" + std::to_string(stressPoint.ID());
}

// --- structures ---

std::string TStructureEntityAdapter::GetDescription() const {
  return StructureTypeCaptions()[Adaptee()->StructureType()] + " " + std::to_string(Adaptee()->ID());
}
std::string TStructureEntityAdapter::GetRef() const { return std::to_string(Adaptee()->ID()); }
std::string TStructureEntityAdapter::ComputeName() const {
  // Uses the global ID, while the description and the reference show ID(). The two numbers are not
  // interchangeable when looking an entity up by name.
  return EntityType() + "-" + std::to_string(Adaptee()->GlobalID());
}
materials::TVrkMaterial* TStructureEntityAdapter::GetMaterial() const {
  return DataModelOf(*this).GetStructureMaterial(*Adaptee());
}
bool TStructureEntityAdapter::GetIsActive() const { return Adaptee()->Enabled(); }

std::string TWaterLoadEntityAdapter::ComputeName() const {
  std::string name = "WaterLoad";
  // Node IDs follow in list order with 0 for a missing node, and the counter comes last to
  // separate loads on the same nodes. Nodes 4, none and 9 with counter 2 give "WaterLoad-4-0-9-2".
  for (const TNode* node : Adaptee()->Nodes()) name += "-" + std::to_string(node != nullptr ? node->ID() : 0);
  const auto* load = dynamic_cast<const TStructureWDistLoad*>(Adaptee());
  return name + "-" + std::to_string(load != nullptr ? load->UniqueCounter() : 0);
}

void TWaterLoadEntityAdapter::UpdateIdxInPreviousPhase() {
  // Sets the default first: each early return below keeps it and leaves no record in the caches
  // for the next build.
  TEntity::UpdateIdxInPreviousPhase();
  const TSoilStructureLink* link = DataModelOf(*this).SoilStructureLink();
  if (link == nullptr) return;
  TSoilElem* soil = nullptr;
  int side = 0;
  // Fills "soil" and "side"; a null element or side 0 is taken as a load that is not linked to
  // soil.
  link->GetLinkedSoil(Adaptee(), soil, side);
  if (soil == nullptr || side == 0) return;
  // (element ID, element is soil, side or load orientation)
  std::tuple<std::int32_t, bool, std::uint8_t> identity;
  // A structure on that side of the soil identifies the load together with its orientation;
  // otherwise the soil element and the side do. The bool keeps the two numberings apart: structure
  // 12 and soil element 12 would otherwise share an identity when the last value matches.
  if (const TStructure* carrier = link->GetLinkedNonInterface(soil, side)) {
    const auto* load = dynamic_cast<const TStructureLoad*>(Adaptee());
    identity = {carrier->GlobalID(), false,
                static_cast<std::uint8_t>(load != nullptr ? load->LoadOrientation() : loPositiveSide)};
  } else {
    identity = {soil->GlobalID().AsOneBasedIndex(), true, static_cast<std::uint8_t>(side)};
  }
  CarryIdxByIdentity(*this, identity);
}

std::string TStructureConnection2DAdapter::GetDescription() const { return TranslateUiText("Connection"); }

void TStructureConnectionEntityAdapter::UpdateIdxInPreviousPhase() {
  TEntity::UpdateIdxInPreviousPhase();
  const auto* connection = dynamic_cast<const TStructureConnection*>(Adaptee());
  // A missing connection or part counts as type fsNone with chain 0, so the identity is always
  // complete. Connections between the same two chains share one identity, and the one updated last
  // is the one recorded.
  const TStructure* reference = connection != nullptr ? connection->GetReferencePart() : nullptr;
  const TStructure* custom = connection != nullptr ? connection->GetCustomPart() : nullptr;
  // (reference type, reference chain, custom type, custom chain)
  const std::tuple<int, std::int32_t, int, std::int32_t> identity{
      reference != nullptr ? reference->StructureType() : fsNone, reference != nullptr ? reference->ChainNo() : 0,
      custom != nullptr ? custom->StructureType() : fsNone, custom != nullptr ? custom->ChainNo() : 0};
  CarryIdxByIdentity(*this, identity);
}

void TStructurePreScribedDisplEntityAdapter::UpdateIdxInPreviousPhase() {
  TEntity::UpdateIdxInPreviousPhase();
  const TNode* first = Adaptee()->FirstNode();
  // The first node alone is the identity, with 0 when there is none. Entities of this class that
  // start at the same node therefore share one cache entry.
  CarryIdxByIdentity(*this, first != nullptr ? first->ID() : 0);
}

// --- materials ---

std::string TMaterialEntityAdapter::GetRef() const { return DataModelOf(*this).GetMaterialName(*Adaptee()); }
std::string TMaterialEntityAdapter::GetDescription() const { return TranslateUiText("Material") + " " + GetRef(); }
std::string TMaterialEntityAdapter::ComputeName() const {
  return DataModelOf(*this).GetMaterialTypeName(*Adaptee()) + "-" + GetRef();
}

void TMaterialEntityAdapter::PostProcessChildren() {
  // No list means nothing was registered for this material. The loop walks a copy, so it does not
  // depend on the registry's list staying unchanged while children are added. An entity that
  // already has a parent gets this one as a further parent, which clears IsSubTree above it.
  if (const TEntityList* entities = SharedData().EntityRegistry().GetEntitiesForMaterial(Adaptee()))
    for (TEntity* entity : TEntityList(*entities)) AddChild(entity);
}

// --- groups ---

namespace {

// The positions as the children of that kind: every entity of the kind when
// they are that, in order (no list of positions is kept then).
TMeshChildren AllWhenInOrder(TMeshEntityKind kind, std::vector<std::int32_t> positions,
                             const TEntityRegistry& registry) {
  // The size is compared first and the loop stops at the first mismatch. With four entities of the
  // kind, positions 0, 1, 2, 3 become "All", while 0, 2, 1, 3 stay a list because the order of the
  // children matters. No positions for a kind without entities also count as "All".
  bool all = static_cast<std::int32_t>(positions.size()) == registry.MeshEntityCount(kind);
  for (std::size_t i = 0; all && i < positions.size(); ++i) all = positions[i] == static_cast<std::int32_t>(i);
  if (all) return {kind, true, nullptr};
  return {kind, false, std::make_shared<const std::vector<std::int32_t>>(std::move(positions))};
}

// The soil stress points of the list, in list order.
template <class F>
void ForEachSoilStressPoint(const TStressPointList& list, F&& visit) {
  for (int i = 0; i < list.Count(); ++i) {
    // The list may hold null entries. Points that do not originate from soil are skipped, as the
    // caller adds those through their structures.
    TStressPoint* point = list.Items(i);
    if (point != nullptr && point->OriginatesFromSoil()) visit(*point);
  }
}

}  // namespace

TNodeGroupEntity::TNodeGroupEntity(TEntityCollection& parent) : TGroupEntity(parent, TranslateUiText("Nodes")) {}

void TNodeGroupEntity::CreateChildren() {
  const TEntityRegistry& registry = SharedData().EntityRegistry();
  // When the registry already has the nodes in order, the list of positions and the look-up of
  // each node are saved.
  if (registry.MeshEntitiesInOrder(TMeshEntityKind::mekNode)) {
    AdoptMeshEntities({TMeshEntityKind::mekNode, true, nullptr});
    return;
  }
  // Each node where its ID says, or the failure of the look-up.
  std::vector<std::int32_t> positions;
  for (const TNode& node : DataModelOf(*this).Nodes()) positions.push_back(registry.MeshPositionOf(node));
  // The positions can still turn out to be the complete ordered range, in which case the list is
  // dropped here.
  AdoptMeshEntities(AllWhenInOrder(TMeshEntityKind::mekNode, std::move(positions), registry));
}

TStressPointGroupEntity::TStressPointGroupEntity(TEntityCollection& parent)
    : TGroupEntity(parent, TranslateUiText("Stress points")) {}

void TStressPointGroupEntity::CreateChildren() {
  // The soil stress points in list order, then those of each structure.
  const TEntityRegistry& registry = SharedData().EntityRegistry();
  if (registry.MeshEntitiesInOrder(TMeshEntityKind::mekStressPoint)) {
    AdoptMeshEntities({TMeshEntityKind::mekStressPoint, true, nullptr});
    return;
  }
  std::vector<std::int32_t> positions;
  const IEntityDataModel& dataModel = DataModelOf(*this);
  // Appends the registry position of a point, so the order of the calls below becomes the order of
  // the children.
  const auto add = [&](const TStressPoint& point) { positions.push_back(registry.MeshPositionOf(point)); };
  ForEachSoilStressPoint(dataModel.StressPoints(), add);
  // Follows the order of the structures in the data model and of the points within each. Each
  // structure must return a point for every index below NrStressPoints, since the result is
  // dereferenced unchecked.
  for (TStructure* structure : dataModel.Structures())
    for (int i = 0; i < structure->NrStressPoints(); ++i) add(*structure->GetStressPoints(i));
  AdoptMeshEntities(AllWhenInOrder(TMeshEntityKind::mekStressPoint, std::move(positions), registry));
}

TMaterialGroupEntity::TMaterialGroupEntity(TEntityCollection& parent)
    : TGroupEntity(parent, TranslateUiText("Materials")) {}

void TMaterialGroupEntity::CreateChildren() {
  const IEntityDataModel& dataModel = DataModelOf(*this);
  // The adapters are collections, which the shared data tracks from their constructor until they
  // are registered, so a build that fails in this loop can still free them. Their own children
  // follow later, in TMaterialEntityAdapter::PostProcessChildren.
  for (int i = 0; i < dataModel.MaterialCount(); ++i)
    AddChild(new TMaterialEntityAdapter(dataModel.GetMaterial(i), SharedData()));
}

TMPMClusterGroupEntity::TMPMClusterGroupEntity(TEntityCollection& parent)
    : TGroupEntity(parent, TranslateUiText("Clusters with material points")) {}

// Runs after the references are resolved because it picks from cluster entities that must already
// be in the registry. Without a mesh the group stays empty.
void TMPMClusterGroupEntity::PostProcessChildren() {
  IMesh* mesh = DataModelOf(*this).Mesh();
  if (mesh == nullptr) return;
  const auto clusters = SharedData().EntityRegistry().CreateEntityEnumerableByType<TSoilClusterEntity>();
  for (TEntity* entity : *clusters) {
    // The cast is unchecked and relies on the enumeration giving only entities of type
    // TSoilClusterEntity.
    const std::int32_t index = static_cast<TSoilClusterEntity*>(entity)->SoilClusterIndex();
    // Tested before the conversion to unsigned below, which would turn -1 into
    // 18446744073709551615.
    if (index < 0) throw runtime::EIndexOutOfBounds("Cluster index " + std::to_string(index) + " out of range");
    std::uint64_t count = 0;
    // The result of the call is checked before "count" is used, so a failed query is not mistaken
    // for a cluster without points.
    CheckMeshResult(mesh->GetClusterMaterialPointCount(static_cast<std::uint64_t>(index), count),
                    "GetClusterMaterialPointCount");
    // The cluster entity itself is added, not a copy, so it keeps its earlier parents and gains
    // this group.
    if (count > 0) AddChild(entity);
  }
}

TStructureChainEntityLegacy::TStructureChainEntityLegacy(TSharedEntityData& sharedData, std::string name,
                                                         std::string description, std::string ref, std::string type)
    : TStructureChainEntity(sharedData),
      FName(std::move(name)),
      FDescription(std::move(description)),
      FRef(std::move(ref)),
      FType(std::move(type)) {}

// The base constructor puts this group into the parent's child list before the fields below are
// set. Its children cannot be created until construction is complete, as CreateChildren reads
// those fields.
TStructureGroupEntity::TStructureGroupEntity(TEntityCollection& parent, TStructureType structureType,
                                             std::string structureEntityType, std::string description)
    : TEntityCollection(parent),
      FStructureType(structureType),
      FStructureEntityType(std::move(structureEntityType)),
      FDescription(std::move(description)) {}

// Looks only at the data model, so it can be asked before a group exists and creates no entity.
bool TStructureGroupEntity::HasStructures(const TEntityCollection& parent, TStructureType structureType) {
  return !DataModelOf(parent).GetStructureTypeList(structureType).empty();
}

void TStructureGroupEntity::CreateChildren() {
  std::unordered_set<std::int32_t> seen;
  for (const TStructure* structure : DataModelOf(*this).GetStructureTypeList(FStructureType)) {
    const std::int32_t chain = structure->ChainNo();
    // One child for each chain, in order of first appearance: structures with chain numbers 2, 2,
    // 5, 2 give the chains 2 and 5.
    if (!seen.insert(chain).second) continue;
    const std::string number = std::to_string(chain);
    // The arguments are name, description, reference and type. Chain 5 gets a name ending in
    // "Chain5" and the reference "5", and only the description is translated.
    AddChild(new TStructureChainEntityLegacy(SharedData(), Name() + "Chain" + number,
                                             TranslateUiText("Chain") + " " + number, number, FStructureEntityType));
  }
}

// --- creation ---

void CreateSoilElementEntities(TSharedEntityData& sharedData) {
  // Numbers the soil elements as a whole, without an object each. The flag passed along is the one
  // that decides the previous index of an entity in TEntity::UpdateIdxInPreviousPhase.
  sharedData.EntityRegistry().AddMeshEntities(TMeshEntityKind::mekSoilElement, sharedData.FirstTimeConstruction());
}

void CreateNodeEntities(TSharedEntityData& sharedData) {
  sharedData.EntityRegistry().AddMeshEntities(TMeshEntityKind::mekNode, sharedData.FirstTimeConstruction());
}

void CreateStressPointEntities(TSharedEntityData& sharedData) {
  sharedData.EntityRegistry().AddMeshEntities(TMeshEntityKind::mekStressPoint, sharedData.FirstTimeConstruction());
}

namespace {

TEntityAdapter<TStructure>* CreateStructureAdapter(TStructure* structure, TSharedEntityData& sharedData) {
  // The first match decides, so the order of the tests matters. A structure that is both a
  // TStructureWDistLoad and a TStructureLoad must be caught here, or it would get the general load
  // adapter and lose the naming and index matching of water loads.
  if (dynamic_cast<TStructureWDistLoad*>(structure) != nullptr)
    return new TWaterLoadEntityAdapter(structure, sharedData);
  if (dynamic_cast<TStructureConnection2D*>(structure) != nullptr)
    return new TStructureConnection2DAdapter(structure, sharedData);
  if (dynamic_cast<TStructureConnection3D*>(structure) != nullptr)
    return new TStructureConnectionEntityAdapter(structure, sharedData);
  // Kinds without a class of their own in the model are told by their type.
  switch (structure->StructureType()) {
    case fsWell: return new TStructureWellEntityAdapter(structure, sharedData);
    case fsDrain: return new TStructureDrainEntityAdapter(structure, sharedData);
    case fsBeam: return new TStructureBeamEntityAdapter(structure, sharedData);
    case fsEmbeddedPileRow: return new TStructureEmbeddedPileRowEntityAdapter(structure, sharedData);
    case fsPlate: return new TStructurePlateEntityAdapter(structure, sharedData);
    case fsPlate2D: return new TStructurePlate2DEntityAdapter(structure, sharedData);
    case fsEmbeddedPile: return new TStructureEmbeddedPileEntityAdapter(structure, sharedData);
    case fsVolumePile: return new TStructureVolumePileEntityAdapter(structure, sharedData);
    case fsPointSupport: return new TStructureFixedAnchor3DEntityAdapter(structure, sharedData);
    case fsNodeToNodeAnchor: return new TStructureNodeToNodeAnchorEntityAdapter(structure, sharedData);
    case fsFixedAnchor: return new TStructureFixedAnchorEntityAdapter(structure, sharedData);
    case fsAnchorGroutBody: return new TStructureAnchorGroutBodyEntityAdapter(structure, sharedData);
    case fsGeoGrid: return new TStructureGeoGridEntityAdapter(structure, sharedData);
    case fsGeoGrid2D: return new TStructureGeoTextile2DEntityAdapter(structure, sharedData);
    case fsPrediscDispl: return new TStructurePreScribedDisplEntityAdapter(structure, sharedData);
    // Other types go on to the tests below, which end in the general adapter, so the result is
    // never null.
    default: break;
  }
  // Comes before the interface and rigid body tests, so a load object gets the load adapter even
  // if its type is one of those.
  if (dynamic_cast<TStructureLoad*>(structure) != nullptr)
    return new TStructureLoadEntityAdapter(structure, sharedData);
  if (structure->StructureType() == fsInterface) return new TStructureInterfaceEntityAdapter(structure, sharedData);
  if (structure->StructureType() == fsRigidBody) return new TStructureRigidBodyEntityAdapter(structure, sharedData);
  return new TStructureEntityAdapter(structure, sharedData);
}

}  // namespace

std::unique_ptr<TEntityAdapter<TStructure>> NewStructureAdapter(TStructure* structure, TSharedEntityData& sharedData) {
  // The adapter is not registered here; the caller owns it, whereas CreateStructureEntities passes
  // each one to the registry.
  return std::unique_ptr<TEntityAdapter<TStructure>>(CreateStructureAdapter(structure, sharedData));
}

void CreateStructureEntities(TSharedEntityData& sharedData) {
  TEntityRegistry& registry = sharedData.EntityRegistry();
  // One adapter for each structure, in the order of the data model. The entries must not be null,
  // as they are dereferenced for the registration.
  for (TStructure* structure : sharedData.DataModel().Structures())
    registry.AddInternalEntity(*structure, CreateStructureAdapter(structure, sharedData));
}

TEntity* CreatePrescribedDisplacementsGroup(TEntityCollection& parent) {
  return TStructureGroupEntity::CreateIfNonEmpty(parent, fsPrediscDispl, "PointDisplacement",
                                                 TranslateUiText("Prescribed displacements"));
}

TEntity* CreateWaterLoadsGroup(TEntityCollection& parent) {
  return TStructureGroupEntity::CreateIfNonEmpty<TWaterloadGroupEntity>(parent, fsWDistLoad, "WaterLoad",
                                                                        TranslateUiText("Water loads"));
}

TEntity* CreateReactionForcesEntity(TEntityCollection& parent) {
  // Both conditions are tested before the entity is made, because its constructor adds it to the
  // parent at once. Callers get null when the setting is off or the model has no structures of
  // type fsPrediscDispl.
  if (!objectmodel::HiddenSettingEnabled("OUTPUT_REACTION_FORCES")) return nullptr;
  if (DataModelOf(parent).GetStructureTypeList(fsPrediscDispl).empty()) return nullptr;
  // The returned pointer does not pass ownership: the leaf is already a child of "parent" and is
  // tracked by the shared data until registered.
  return new TLeafEntity(parent, TranslateUiText("Reaction forces"));
}

}  // namespace vrk::model
