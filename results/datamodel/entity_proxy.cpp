#include "results/datamodel/entity_proxy.h"

#include <cctype>
#include <charconv>

#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/unique_id.h"

namespace vrk::results {

using objectmodel::TVrkObjectManager;
using objectmodel::TVrkOwned;

namespace {

bool IsInteger(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string ToPascalCase(const std::string& text) {
  std::string result;
  bool startOfWord = true;
  for (char c : text) {
    if (c == '-' || c == ' ') {
      startOfWord = true;
      continue;
    }
    result += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    startOfWord = false;
  }
  return result;
}

// Runs "make" inside an undo snapshot of the manager (when there is one).
template <typename F>
TVrkOwned<TEntityProxy> InManagerSnapshot(TVrkObjectManager* manager, F&& make) {
  if (!manager) return make();
  manager->UndoBeginSnapshot("");
  try {
    TVrkOwned<TEntityProxy> proxy = make();
    manager->UndoEndSnapshot();
    return proxy;
  } catch (...) {
    manager->UndoEndSnapshotWithRollback();
    throw;
  }
}

}  // namespace

std::string GetEntityProxyName(const model::IStateEntity& entity) {
  const std::string description = entity.Description();
  const auto lastSpace = description.rfind(' ');
  std::string name;
  const std::vector<model::IStateEntity*> parents = entity.GetParents();
  if (lastSpace != std::string::npos && IsInteger(std::string_view(description).substr(lastSpace + 1)) &&
      !parents.empty() && parents.front()) {
    std::string joined = description;
    for (char& c : joined)
      if (c == ' ') c = '_';
    name = GetEntityProxyName(*parents.front()) + "_" + joined;
  } else {
    name = ToPascalCase(description);
  }
  if (!objectmodel::IsValidObjectName(name)) name = objectmodel::MakeValidObjectName(name, 1);
  return name;
}

TEntityProxy* FindEntityProxy(std::span<TEntityProxy* const> proxies, const model::IStateEntity* entity) {
  for (TEntityProxy* proxy : proxies)
    if (proxy && proxy->Entity() == entity) return proxy;
  return nullptr;
}

// ---- TEntityProxy ----

TEntityProxy::TEntityProxy(TVrkObjectManager* objectManager, model::IStateEntity* entity)
    : TEntityProxyBase(objectManager), FEntity(entity) {}

void TEntityProxy::AfterConstruction() {
  TEntityProxyBase::AfterConstruction();
  if (!FEntity) return;
  try {
    SetUniqueID(objectmodel::TUniqueID::FromText(FEntity->Name()));
  } catch (const objectmodel::EUniqueIDFormatError&) {
    // Not a GUID: the proxy keeps the identity it was made with.
  }
  std::string name = GetEntityProxyName(*FEntity);
  TVrkObjectManager* manager = GetObjectManager();
  if (manager && manager->ObjectRegistry()) {
    const objectmodel::TVrkObject* holder = manager->ObjectRegistry()->GetObject(name);
    if (holder && holder != this) name = manager->ObjectRegistry()->GetUniqueName(name, -1);
  }
  TLockGuard lock(*this);
  BeginUpdate();
  try {
    SetName(name);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TEntityProxy::Count() const { return FEntity ? FEntity->ChildCount() : 0; }

TEntityProxy* TEntityProxy::GetEntity(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  if (const auto cached = FCreatedProxies.find(index); cached != FCreatedProxies.end()) return cached->second.get();
  model::IStateEntity* child = FEntity->Child(index);
  TVrkObjectManager* manager = GetObjectManager();
  if (manager && manager->ObjectRegistry()) {
    // Only a proxy is taken over; an unrelated object of the same name is
    // never treated as one.
    if (auto* existing = dynamic_cast<TEntityProxy*>(manager->ObjectRegistry()->GetObject(GetEntityProxyName(*child))))
      return existing;
  }
  auto& slot = FCreatedProxies[index];
  slot = InManagerSnapshot(manager, [&] { return objectmodel::VrkNew<TEntityProxy>(manager, child); });
  return slot.get();
}

std::vector<model::TStructure*> TEntityProxy::CreateStructureList() const {
  return FEntity ? FEntity->CreateStructureList() : std::vector<model::TStructure*>{};
}

std::vector<model::TStructure*> TEntityProxy::CreateStructureListOfType(model::TStructureType structureType) const {
  return FEntity ? FEntity->CreateStructureListOfType(structureType) : std::vector<model::TStructure*>{};
}

model::TStructureType TEntityProxy::StructureType() const { return FEntity ? FEntity->StructureType() : model::fsNone; }

// ---- TEntityProxyWithMaterial ----

TVrkOwned<TEntityProxy> TEntityProxyWithMaterial::CreateWithOrWithoutMaterial(TVrkObjectManager* objectManager,
                                                                              model::IStateEntity* entity) {
  if (entity && entity->IsMaterialCarrier())
    return objectmodel::VrkNew<TEntityProxyWithMaterial>(objectManager, entity);
  return objectmodel::VrkNew<TEntityProxy>(objectManager, entity);
}

void TEntityProxyWithMaterial::InitializeNewObject() {
  TEntityProxy::InitializeNewObject();
  if (Entity()) Set(Material, Entity()->Material());
}

// ---- TEntityCollectionProxy ----

TEntityCollectionProxy::TEntityCollectionProxy(TVrkObjectManager* objectManager, model::IStateEntity* entityCollection,
                                               const IEntityProxyDataModel* dataModel, const model::IStateModel* model)
    : TEntityProxyBase(objectManager), FEntity(entityCollection), FDataModel(dataModel), FModel(model) {}

TEntityProxy* TEntityCollectionProxy::GetEntity(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  if (const auto cached = FCreatedProxies.find(index); cached != FCreatedProxies.end()) return cached->second.get();
  model::IStateEntity* entity = GetEntityAt(index);
  if (!entity) return nullptr;
  TVrkObjectManager* manager = GetObjectManager();
  auto& slot = FCreatedProxies[index];
  slot = InManagerSnapshot(manager,
                           [&] { return TEntityProxyWithMaterial::CreateWithOrWithoutMaterial(manager, entity); });
  return slot.get();
}

}  // namespace vrk::results
