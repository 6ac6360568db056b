#include "model/entities/entity_registry.h"

#include <limits>

#include "model/entities/entity_data_model.h"
#include "model/entities/json_entities.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "runtime/errors.h"

namespace vrk::model {

namespace {

// The entity at position "id - 1" (or "id" for the zero-based structure
// positions) of an internal list; the adapter there must wrap "object".
template <class T>
TEntity* InternalEntityAt(const std::vector<TEntity*>& list, std::int64_t position, const T& object, const char* kind) {
  if (position < 0 || position >= static_cast<std::int64_t>(list.size()))
    throw runtime::EIndexOutOfBounds(std::string("No entity for the ") + kind + " at position " +
                                     std::to_string(position) + " (" + std::to_string(list.size()) + " entities)");
  TEntity* entity = list[static_cast<std::size_t>(position)];
  // Internal lists are filled only through the typed AddInternalEntity.
  if (static_cast<TEntityAdapter<T>*>(entity)->Adaptee() != &object)
    throw EModelError(std::string("The entity at position ") + std::to_string(position) + " wraps another " + kind +
                      " than the one asked for.");
  return entity;
}

void VisitPreOrder(TEntity& root, const auto& visit) {
  std::vector<TEntity*> pending{&root};
  while (!pending.empty()) {
    TEntity* entity = pending.back();
    pending.pop_back();
    visit(*entity);
    const TEntityList& children = entity->GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

}  // namespace

TEntityRegistry::TEntityRegistry(const IEntityDataModel& dataModel)
    : FDataModel(&dataModel),
      FEntityEnumerable{&FEntitiesSoilElements, &FEntitiesNodes, &FEntitiesStressPoints, &FEntitiesStructures,
                        &FEntities} {
  Clear();
  // Before the first build there is no previous generation.
  FPrevIdxCaches.reset();
}

TEntityRegistry::~TEntityRegistry() { FreeAll(); }

void TEntityRegistry::FreeAll() {
  for (auto* list :
       {&FEntitiesSoilElements, &FEntitiesNodes, &FEntitiesStressPoints, &FEntitiesStructures, &FEntities}) {
    for (TEntity* entity : *list) delete entity;
    list->clear();
  }
}

void TEntityRegistry::Clear() {
  FPrevIdxCaches = std::move(FNextIdxCaches);
  FNextIdxCaches = std::make_unique<TIdxCaches>();
  FreeAll();
  FNamedEntities.clear();
  FMaterialToEntitiesDictionary.clear();
  FEntitiesByType.clear();
}

void TEntityRegistry::AbandonBuild() {
  FreeAll();
  FNamedEntities.clear();
  FMaterialToEntitiesDictionary.clear();
  FEntitiesByType.clear();
  // The next Clear moves this back into the previous generation.
  FNextIdxCaches = FPrevIdxCaches ? std::move(FPrevIdxCaches) : std::make_unique<TIdxCaches>();
}

std::int32_t TEntityRegistry::EntityCount() const {
  std::int64_t sum = 0;
  for (const auto* list :
       {&FEntitiesSoilElements, &FEntitiesNodes, &FEntitiesStressPoints, &FEntitiesStructures, &FEntities})
    sum += static_cast<std::int64_t>(list->size());
  if (sum > std::numeric_limits<std::int32_t>::max()) throw runtime::EMathError("Entity count overflow");
  return static_cast<std::int32_t>(sum);
}

void TEntityRegistry::File(TEntity* entity, std::vector<TEntity*>& list) {
  // Owned from here on, even when a later step raises.
  list.push_back(entity);
  entity->SetIdx(EntityCount() - 1);
  if (entity->GetIsLeaf()) entity->UpdateIdxInPreviousPhase();
  if (dynamic_cast<TSoilClusterEntity*>(entity) != nullptr || dynamic_cast<TStructureChainEntity*>(entity) != nullptr)
    FMaterialToEntitiesDictionary[entity->GetMaterial()].push_back(entity);
  FEntitiesByType[std::type_index(typeid(*entity))].push_back(entity);
}

void TEntityRegistry::AddEntity(TEntity* entity) { File(entity, FEntities); }

void TEntityRegistry::AddInternalEntity(const TSoilElem&, TEntityAdapter<TSoilElem>* entity) {
  File(entity, FEntitiesSoilElements);
}
void TEntityRegistry::AddInternalEntity(const TNode&, TEntityAdapter<TNode>* entity) { File(entity, FEntitiesNodes); }
void TEntityRegistry::AddInternalEntity(const TStressPoint&, TEntityAdapter<TStressPoint>* entity) {
  File(entity, FEntitiesStressPoints);
}
void TEntityRegistry::AddInternalEntity(const TStructure&, TEntityAdapter<TStructure>* entity) {
  File(entity, FEntitiesStructures);
}

TEntity* TEntityRegistry::GetInternalEntity(const TSoilElem& soilElem) const {
  return InternalEntityAt(FEntitiesSoilElements, std::int64_t{soilElem.GlobalID().AsOneBasedIndex()} - 1, soilElem,
                          "soil element");
}
TEntity* TEntityRegistry::GetInternalEntity(const TNode& node) const {
  return InternalEntityAt(FEntitiesNodes, std::int64_t{node.ID()} - 1, node, "node");
}
TEntity* TEntityRegistry::GetInternalEntity(const TStressPoint& stressPoint) const {
  return InternalEntityAt(FEntitiesStressPoints, std::int64_t{stressPoint.GlobalID()} - 1, stressPoint, "stress point");
}
TEntity* TEntityRegistry::GetInternalEntity(const TStructure& structure) const {
  return InternalEntityAt(FEntitiesStructures, structure.GlobalID(), structure, "structure");
}

void TEntityRegistry::SetNamedEntity(const std::string& name, TEntity* entity) {
  if (!FNamedEntities.emplace(name, entity).second) throw EEntityNameError("Duplicates not allowed", name);
}

TEntity* TEntityRegistry::GetNamedEntity(const std::string& name) const {
  auto it = FNamedEntities.find(name);
  if (it == FNamedEntities.end()) throw EEntityNameError("Item not found", name);
  return it->second;
}

const TEntityList* TEntityRegistry::GetEntitiesForMaterial(const materials::TVrkMaterial* material) const {
  auto it = FMaterialToEntitiesDictionary.find(material);
  return it == FMaterialToEntitiesDictionary.end() ? nullptr : &it->second;
}

std::vector<TSoilElem*> TEntityRegistry::CreateSoilElementListForEntity(TEntity& root) const {
  std::vector<TSoilElem*> result;
  VisitPreOrder(root, [&](TEntity& entity) {
    if (auto* adapter = dynamic_cast<TEntityAdapter<TSoilElem>*>(&entity)) result.push_back(adapter->Adaptee());
  });
  return result;
}

std::vector<TStructure*> TEntityRegistry::CreateStructureListForEntity(TEntity& root) const {
  std::vector<TStructure*> result;
  VisitPreOrder(root, [&](TEntity& entity) {
    if (auto* adapter = dynamic_cast<TEntityAdapter<TStructure>*>(&entity)) result.push_back(adapter->Adaptee());
  });
  return result;
}

std::vector<TStructure*> TEntityRegistry::CreateStructureListForEntity(TEntity& root,
                                                                       TStructureType structureType) const {
  std::vector<TStructure*> result = CreateStructureListForEntity(root);
  std::erase_if(result, [&](const TStructure* structure) { return structure->StructureType() != structureType; });
  return result;
}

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
  for (TEntity* child : entity.GetChildren()) {
    const TStructureType type = GetStructureTypeForEntity(*child);
    if (type != fsNone) return type;
  }
  return fsNone;
}

TSharedEntityData::TSharedEntityData(const IEntityDataModel& dataModel)
    : FDataModel(&dataModel), FEntityRegistry(dataModel) {}

TSharedEntityData::~TSharedEntityData() { FreeUnregistered(); }

void TSharedEntityData::FreeUnregistered() {
  std::vector<TEntity*> pending(FUnregistered.begin(), FUnregistered.end());
  FUnregistered.clear();
  for (TEntity* entity : pending) delete entity;
}

void TSharedEntityData::AddRefEntity(const std::string& name, TEntityCollection& parent) {
  const auto index = static_cast<std::int32_t>(parent.GetChildren().size());
  FRefEntities.push_back({name, &parent, index});
}

void TSharedEntityData::AddDeferredEntity(TEntityCollection& parent) {
  for (TEntityCollection* entry : FDeferredEntities)
    if (entry == &parent) return;
  FDeferredEntities.push_back(&parent);
}

}  // namespace vrk::model
