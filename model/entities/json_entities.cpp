/*
 * Builds the entity tree from nested JSON objects. TJSONEntity::Parse looks up an object's "type"
 * in a table of factories and makes the entity, and CreateChildren calls Parse again, one level
 * deeper, for the items of "objects". Soil clusters and structure chains take their children from
 * the data model instead, through the registry, so mesh entities and structures must be registered
 * before those children are made. A connection starts out with chains as children, and
 * PostProcessChildren swaps them for the connecting structure, which needs references to those
 * chains resolved first.
 */
#include "model/entities/json_entities.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

#include "model/entities/entity_data_model.h"
#include "model/entities/entity_registry.h"
#include "model/mesh/cluster.h"
#include "model/mesh/mesh_interface.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "model/structures/structure_connection.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/errors.h"
#include "runtime/logging.h"

namespace vrk::model {

using nlohmann::json;

// Does not return: callers dereference the pointer they have just tested right after the call. The
// detail goes to the log only; the exception carries a fixed text.
void FailEntityHierarchy(const std::string& detail) {
  runtime::LogToLogger(runtime::GlobalLogger(), runtime::llError, "Entity file: " + detail);
  throw EModelException("Could not build the entity-hierarchy.");
}

// A string comes back without quotes and other values as their JSON text, so "ref": 12 and "ref":
// "12" both give 12.
std::string JsonText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// The whole text must be one decimal number that fits 32 bits: "+7" gives 7, while "", "+", " 7",
// "7a" and "3000000000" raise EModelError.
std::int32_t StrToEntityInt(const std::string& text) {
  std::int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last)
    throw EModelError("'" + text + "' is not a valid integer value");
  return value;
}

namespace {

using TEntityTypeRegistry = std::map<std::string, TJSONEntityFactory, std::less<>>;

// Wraps the constructor of T as a table entry. The caller owns the entity returned.
template <class T>
TJSONEntityFactory FactoryOf() {
  return [](TJsonHandle handle, TSharedEntityData& shared, int depth) -> TJSONEntity* {
    return new T(std::move(handle), shared, depth);
  };
}

// The table is filled on the first call, so the built-in types are present before a lookup or
// registration, whatever the order of static initialisation.
TEntityTypeRegistry& TypeRegistry() {
  static TEntityTypeRegistry registry = [] {
    TEntityTypeRegistry table;
    table.emplace("Phase", FactoryOf<TPhaseEntity>());
    table.emplace("MPMSoil", FactoryOf<TMPMClusterEntity>());
    table.emplace("Soil", FactoryOf<TSoilClusterEntity>());
    // These types share one class; the type text is read again in StructureTypeOfChain to choose
    // which structures the chain collects. A name added here needs a row there too, or its chain
    // stays empty.
    for (const char* chainType : {"FixedEndAnchor",
                                  "PointLoad",
                                  "LineLoad",
                                  "Beam",
                                  "EmbeddedBeamRow",
                                  "EmbeddedPileRow",
                                  "EmbeddedBeam",
                                  "EmbeddedPile",
                                  "LineDrain",
                                  "Well",
                                  "Drain",
                                  "NodeToNodeAnchor",
                                  "Plate",
                                  "Geogrid",
                                  "PositiveInterface",
                                  "NegativeInterface",
                                  "SurfaceDrain",
                                  "SurfaceLoad",
                                  "WaterLoad",
                                  "Connection2D"})
      table.emplace(chainType, FactoryOf<TStructureChainEntity>());
    table.emplace("Connection", FactoryOf<TConnectionEntity>());
    table.emplace("RigidBody", FactoryOf<TStructureRigidBodyEntity>());
    return table;
  }();
  return registry;
}

// Null means the key is absent. A key whose value is JSON null still gives a pointer, so Has() is
// true for it.
const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

// Built-in names count as taken too; emplace leaves the existing factory in place when it refuses
// a duplicate.
void RegisterEntityType(const std::string& name, TJSONEntityFactory factory) {
  if (!TypeRegistry().emplace(name, std::move(factory)).second) throw EEntityNameError("Duplicates not allowed", name);
}

// The pointer stays valid while further types are registered, because std::map does not move its
// nodes.
const TJSONEntityFactory* FindEntityType(const std::string& name) {
  const TEntityTypeRegistry& registry = TypeRegistry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : &it->second;
}

// --- TJSONEntity ---

TJSONEntity::TJSONEntity(TJsonHandle json, TSharedEntityData& sharedData, int depth)
    : TEntityCollection(sharedData), FJSON(std::move(json)), FDepth(depth) {
  // Runs after FJSON is set, since the name is read from the JSON. A name already registered
  // raises here, so the entity is never completed.
  sharedData.EntityRegistry().SetNamedEntity(Name(), this);
}

// Returns a new entity, or null when the object was a reference and has only been recorded for
// later.
TEntity* TJSONEntity::Parse(const TJsonHandle& handle, TSharedEntityData& sharedData, TEntityCollection* parent,
                            int depth) {
  const json& object = *handle;
  if (!object.is_object()) FailEntityHierarchy("an entity is not a JSON object: " + object.dump().substr(0, 80));
  // Bounds the recursion through CreateChildren, which passes its own depth plus one.
  if (depth > kMaxEntityDepth)
    FailEntityHierarchy("entities nested deeper than " + std::to_string(kMaxEntityDepth) + " levels");
  const json* type = Member(object, "type");
  // Only an object without "type" is a reference. Soil clusters and chains carry both keys, and
  // there "ref" holds their number.
  if (const json* ref = Member(object, "ref"); ref != nullptr && type == nullptr) {
    if (parent == nullptr) FailEntityHierarchy("the root object is a reference to \"" + JsonText(*ref) + "\"");
    sharedData.AddRefEntity(JsonText(*ref), *parent);
    return nullptr;
  }
  // A missing or unknown type still gives a plain TJSONEntity, so its "objects" are kept in the
  // tree.
  const TJSONEntityFactory* factory = type != nullptr ? FindEntityType(JsonText(*type)) : nullptr;
  // A constructor that raises (a duplicate name) leaves nothing behind.
  return factory != nullptr ? (*factory)(handle, sharedData, depth) : new TJSONEntity(handle, sharedData, depth);
}

bool TJSONEntity::Has(const char* key) const { return FJSON != nullptr && Member(*FJSON, key) != nullptr; }

std::string TJSONEntity::Text(const char* key) const {
  if (FJSON == nullptr) return {};
  const json* value = Member(*FJSON, key);
  return value == nullptr ? std::string() : JsonText(*value);
}

std::string TJSONEntity::GetDescription() const { return Has("description") ? Text("description") : Name(); }
std::string TJSONEntity::GetRef() const { return Text("ref"); }
std::string TJSONEntity::ComputeEntityType() const { return Text("type"); }

// "uid" wins over "description" because the name is the key in the registry, where duplicates are
// refused.
std::string TJSONEntity::ComputeName() const {
  if (Has("uid")) return Text("uid");
  if (Has("description")) return Text("description");
  return {};
}

void TJSONEntity::CreateChildren() {
  if (FJSON == nullptr) return;
  const json* objects = Member(*FJSON, "objects");
  if (objects == nullptr) return;
  if (!objects->is_array()) FailEntityHierarchy("\"objects\" of \"" + Name() + "\" is not an array");
  for (const json& item : *objects) {
    // The child handle points at the item but shares ownership with FJSON, so the document lives
    // as long as an entity refers to part of it.
    TJsonHandle child(FJSON, &item);
    // Each child is added before the next item is parsed, because a reference records the current
    // child count as its position. For items A, ref B, C, the reference gets index 1, and C sits
    // there until B is inserted.
    if (TEntity* entity = Parse(child, SharedData(), this, FDepth + 1)) AddChild(entity);
  }
}

// Existing children decide first, then the JSON. A non-empty "objects" array means no leaf, even
// if it holds only references not yet resolved.
bool TJSONEntity::GetIsLeaf() {
  if (GetChildCount() != 0) return false;
  if (FJSON == nullptr) return true;
  const json* objects = Member(*FJSON, "objects");
  return objects == nullptr || !objects->is_array() || objects->empty();
}

// --- TSoilClusterEntity ---

std::int32_t TSoilClusterEntity::SoilClusterIndex() const {
  // In these modes the cluster is found in the mesh by the parent's description; otherwise "ref"
  // holds its 1-based number, so "3" gives index 2.
  if (objectmodel::HiddenSettingEnabled("USE_NEW_KERNEL") || objectmodel::HiddenSettingEnabled("MPM_MODE")) {
    const std::string name = GetParentDescription(*this);
    IMesh* mesh = SharedData().DataModel().Mesh();
    // Starting at -1 lets a null mesh end in the same error as a negative index from the mesh.
    std::int32_t index = -1;
    if (mesh != nullptr) CheckMeshResult(mesh->GetClusterIndex(name, index), "GetClusterIndex");
    if (index < 0) throw EModelError("Unknown cluster " + name);
    return index;
  }
  const std::int32_t number = StrToEntityInt(Text("ref"));
  // Subtracting 1 from the smallest 32-bit value would overflow, which is undefined for signed
  // integers.
  if (number == std::numeric_limits<std::int32_t>::min()) throw runtime::EMathError("Cluster number overflow");
  return number - 1;
}

// IDs run from 1 to the cluster count: with 4 clusters, 4 is known, while 0 and 5 are not.
bool TSoilClusterEntity::IsKnownCluster() const {
  const std::int32_t id = SoilClusterID();
  return id > 0 && id <= SharedData().DataModel().Clusters().Count();
}

materials::TVrkMaterial* TSoilClusterEntity::GetMaterial() const {
  return SharedData().DataModel().Clusters().GetClusterByID(SoilClusterID()).Material();
}

// Elements are adopted by position, so no adapter is made for them here. An unknown cluster simply
// gets no children.
void TSoilClusterEntity::CreateChildren() {
  if (!IsKnownCluster()) return;
  const TEntityRegistry& registry = SharedData().EntityRegistry();
  AdoptMeshEntities({TMeshEntityKind::mekSoilElement, false,
                     registry.SoilElementPositions(
                         SharedData().DataModel().Clusters().GetClusterByID(SoilClusterID()).SoilElemList())});
}

const TEntityList& TSoilClusterEntity::GetChildrenForModelExplorer() {
  if (IsKnownCluster()) {
    const TSoilElemList& elements = SharedData().DataModel().Clusters().GetClusterByID(SoilClusterID()).SoilElemList();
    // The first element speaks for the whole cluster. An MPM cluster shows no children in the
    // explorer, though GetChildren still has them.
    if (elements.Count() > 0 && elements.Items(0) != nullptr && elements.Items(0)->IsMPM())
      return SharedEmptyChildren();
  }
  return GetChildren();
}

// --- structure chains ---

TStructureType StructureTypeOfChain(const std::string& type, bool is3D) {
  // Each pair holds the 3D type, then the 2D one: "Plate" gives fsPlate in 3D and fsPlate2D
  // otherwise. "EmbeddedBeam" has no 2D form, so fsNone leaves such a chain empty.
  static const std::map<std::string, std::pair<TStructureType, TStructureType>, std::less<>> kTable = {
      {"Beam", {fsBeam, fsBeam}},
      {"Plate", {fsPlate, fsPlate2D}},
      {"PositiveInterface", {fsInterface, fsInterface}},
      {"NegativeInterface", {fsInterface, fsInterface}},
      {"Geogrid", {fsGeoGrid, fsGeoGrid2D}},
      {"SurfaceLoad", {fsDistLoad, fsDistLoad}},
      {"LineLoad", {fsLineLoad, fsLineLoad}},
      {"PointLoad", {fsPointLoad, fsPointLoad}},
      {"WaterLoad", {fsWDistLoad, fsWDistLoad}},
      {"PointDisplacement", {fsPrediscDispl, fsPrediscDispl}},
      {"Well", {fsWell, fsWell}},
      {"EmbeddedBeam", {fsEmbeddedPile, fsNone}},
      {"EmbeddedPile", {fsEmbeddedPile, fsNone}},
      {"EmbeddedBeamRow", {fsEmbeddedPileRow, fsEmbeddedPileRow}},
      {"EmbeddedPileRow", {fsEmbeddedPileRow, fsEmbeddedPileRow}},
      {"FixedEndAnchor", {fsPointSupport, fsFixedAnchor}},
      {"NodeToNodeAnchor", {fsNodeToNodeAnchor, fsNodeToNodeAnchor}},
      {"Connection2D", {fsHingePoint, fsHingePoint}},
      {"LineDrain", {fsDrain, fsDrain}},
      {"Drain", {fsDrain, fsDrain}},
      {"SurfaceDrain", {fsSurfaceDrain, fsSurfaceDrain}},
  };
  auto it = kTable.find(type);
  if (it == kTable.end()) return fsNone;
  return is3D ? it->second.first : it->second.second;
}

namespace {

// Adds the adapters of the structures of one type and chain; stops at the
// first structure without an adapter.
void AddChainStructures(TEntityCollection& chain, TStructureType type, std::int32_t chainID) {
  const TSharedEntityData& shared = chain.SharedData();
  // Only the out-of-bounds error is absorbed: if the second of three matching structures has no
  // entity, just the first becomes a child. An EModelError about an entity wrapping another object
  // is not meant to be caught here.
  try {
    for (TStructure* structure : shared.DataModel().GetStructureTypeList(type))
      if (structure->ChainNo() == chainID) chain.AddChild(shared.EntityRegistry().GetInternalEntity(*structure));
  } catch (const runtime::EIndexOutOfBounds&) {
    // A structure without adapter ends the chain; those found so far stay.
  }
}

}  // namespace

std::int32_t TStructureChainEntity::GetChainID() {
  // The constant marks an ID not yet read. A "ref" with that very value would merely be parsed
  // again on each call.
  if (FCachedChainID == -2147483647) FCachedChainID = StrToEntityInt(GetRef());
  return FCachedChainID;
}

void TStructureChainEntity::CreateChildren() {
  const TStructureType type = StructureTypeOfChain(EntityType(), SharedData().DataModel().Is3D());
  // Tested before GetChainID, so "ref" is not parsed for a type without structures.
  if (type == fsNone) return;
  AddChainStructures(*this, type, GetChainID());
}

materials::TVrkMaterial* TStructureChainEntity::GetMaterial() const {
  // GetIsLeaf and GetChildren are not const, hence the cast. The first structure's material stands
  // for the chain.
  auto* self = const_cast<TStructureChainEntity*>(this);
  if (self->GetIsLeaf()) return nullptr;
  return self->GetChildren().front()->GetMaterial();
}

void TStructureRigidBodyEntity::CreateChildren() {
  // Structures come before the JSON objects, and this order shifts recorded positions: with one
  // structure, a reference listed first in "objects" gets index 1.
  AddChainStructures(*this, fsRigidBody, StrToEntityInt(GetRef()));
  TJSONEntity::CreateChildren();
}

// --- connections ---

namespace {

TStructure* FirstStructureOfChain(TEntity* child, const std::string& connection) {
  auto* chain = dynamic_cast<TStructureChainEntity*>(child);
  if (chain == nullptr)
    FailEntityHierarchy("connection \"" + connection + "\" refers to \"" + child->Name() +
                        "\", which is not a structure chain");
  const TEntityList& structures = chain->GetChildren();
  auto* adapter = structures.empty() ? nullptr : dynamic_cast<TEntityAdapter<TStructure>*>(structures.front());
  if (adapter == nullptr)
    FailEntityHierarchy("connection \"" + connection + "\" refers to chain \"" + chain->Name() +
                        "\", which has no structure");
  return adapter->Adaptee();
}

// Compares class and chain number instead of pointers, because a connection may join any structure
// of a chain, not just its first. A null part matches nothing; "other" must not be null.
bool SamePart(const TStructure* part, const TStructure* other) {
  return part != nullptr && typeid(*part) == typeid(*other) && part->ChainNo() == other->ChainNo();
}

}  // namespace

void TConnectionEntity::PostProcessChildren() {
  const TEntityList& children = GetChildren();
  if (children.size() < 2)
    FailEntityHierarchy("connection \"" + Name() + "\" joins " + std::to_string(children.size()) +
                        " chains, 2 expected");
  // Both structures are fetched before the chains are removed, as they are reached through the
  // child list.
  TStructure* a = FirstStructureOfChain(children.front(), Name());
  TStructure* b = FirstStructureOfChain(children.back(), Name());
  // After the first removal the next child moves to the front, so the same call removes it.
  RemoveChild(GetChildren().front());
  RemoveChild(GetChildren().front());
  for (TStructure* structure : SharedData().DataModel().GetStructureTypeList(fsHingePoint)) {
    auto* connection = dynamic_cast<TStructureConnection*>(structure);
    if (connection == nullptr) continue;
    TStructure* reference = connection->GetReferencePart();
    TStructure* custom = connection->GetCustomPart();
    // The parts may be listed in either order: a connection between chains 3 and 5 matches
    // children 3, 5 as well as 5, 3.
    if ((SamePart(reference, a) && SamePart(custom, b)) || (SamePart(reference, b) && SamePart(custom, a))) {
      // The first match takes the front position and ends the search; with no match, nothing
      // replaces the removed chains.
      InsertChild(0, SharedData().EntityRegistry().GetInternalEntity(*structure));
      return;
    }
  }
}

}  // namespace vrk::model
