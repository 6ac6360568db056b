#include "model/entities/entity_model.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "model/entities/entity_adapters.h"
#include "model/entities/entity_data_model.h"
#include "model/entities/json_entities.h"
#include "model/structures/structure.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/json_release.h"

namespace vrk::model {

namespace {

// A document whose release allocates nothing: the last holder of it may
// let it go anywhere, in a clean-up that cannot be refused.
TJsonHandle HoldDocument(nlohmann::json&& document) {
  // A handle that cannot be made frees the document itself.
  return TJsonHandle(new nlohmann::json(std::move(document)), [](const nlohmann::json* freed) noexcept {
    auto* owned = const_cast<nlohmann::json*>(freed);  // made mutable here
    runtime::EmptyJsonFromTheLeaves(*owned);
    delete owned;
  });
}

}  // namespace

TJsonHandle ReadEntityDocument(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::exists(fileName, error))
    return HoldDocument(nlohmann::json{{"uid", "{00000000-0000-0000-0000-000000000000}"}});
  // A folder or device in the file's place opens as a stream on some
  // systems; it is refused as any file that cannot be read.
  if (!std::filesystem::is_regular_file(fileName, error)) FailEntityHierarchy(fileName + " is not a file");
  std::ifstream stream(fileName, std::ios::binary);
  if (!stream) FailEntityHierarchy("cannot open " + fileName);
  try {
    return HoldDocument(nlohmann::json::parse(stream));
  } catch (const nlohmann::json::exception& parseError) {
    FailEntityHierarchy(fileName + " is not valid JSON: " + parseError.what());
  } catch (const std::ios_base::failure& readError) {
    FailEntityHierarchy("cannot read " + fileName + ": " + readError.what());
  }
}

TModel::TModel(const IEntityDataModel& dataModel, const IEntityFileSource& projectDir)
    : FProjectDir(&projectDir), FSharedEntityData(std::make_unique<TSharedEntityData>(dataModel)) {}

TModel::~TModel() = default;

namespace {
// The hidden toggles a build reads, one bit each.
std::uint8_t BuildToggles() {
  std::uint8_t bits = 0;
  int bit = 0;
  for (const char* name : {"MPM_MODE", "USE_NEW_KERNEL", "OUTPUT_REACTION_FORCES"}) {
    if (objectmodel::HiddenSettingEnabled(name)) bits |= static_cast<std::uint8_t>(1u << bit);
    ++bit;
  }
  return bits;
}
}  // namespace

TModel::TBuildSource TModel::CurrentSource() const {
  const IEntityDataModel& dataModel = FSharedEntityData->DataModel();
  TBuildSource source;
  source.MeshVersion = dataModel.MeshVersion();
  const TStructureList& structures = dataModel.Structures();
  source.StructuresVersion = structures.Version();
  source.StructureMaterials.reserve(static_cast<std::size_t>(structures.Count()));
  for (const TStructure* structure : structures)
    source.StructureMaterials.push_back(dataModel.GetStructureMaterial(*structure));
  source.Materials.reserve(static_cast<std::size_t>(std::max(dataModel.MaterialCount(), 0)));
  for (int i = 0; i < dataModel.MaterialCount(); ++i) {
    const materials::TVrkMaterial* material = dataModel.GetMaterial(i);
    source.Materials.push_back(material);
    source.MaterialNames.push_back(material != nullptr ? dataModel.GetMaterialName(*material) : std::string());
  }
  source.Mesh = dataModel.Mesh();
  source.EntityFile = runtime::StampOf(FProjectDir->GetEntityFileName(dataModel.Phase()));
  source.Toggles = BuildToggles();
  return source;
}

bool TModel::KeepsTree() const {
  const TBuildSource& built = FBuiltSource;
  // A mesh that does not tell its version, or an entity file too fresh for
  // its stamp to show a next write, is built again.
  if (built.MeshVersion == 0 || built.Mesh != nullptr || (built.EntityFile.Exists && !built.EntityFile.Settled))
    return false;
  TBuildSource now = CurrentSource();
  if (now.MeshVersion != built.MeshVersion || now.StructureMaterials != built.StructureMaterials ||
      now.Materials != built.Materials || now.MaterialNames != built.MaterialNames || now.Mesh != built.Mesh ||
      now.EntityFile != built.EntityFile || now.Toggles != built.Toggles)
    return false;
  if (now.StructuresVersion == built.StructuresVersion) return true;
  // A step's read makes the structures again: the entities move over to
  // them when they are the same ones.
  if (!FSharedEntityData->EntityRegistry().ReseatStructures()) return false;
  FBuiltSource = std::move(now);
  return true;
}

bool TModel::IsOutOfDate() const {
  const IEntityDataModel& dataModel = FSharedEntityData->DataModel();
  if (FRoot == nullptr || dataModel.Phase() != FPhaseID) return true;
  if (dataModel.Step() == FStepID) return false;
  if (!KeepsTree()) return true;
  // The tree stands for this step too: the next question needs no look.
  FStepID = dataModel.Step();
  return false;
}

TEntity* TModel::Root() {
  if (IsOutOfDate()) {
    FRoot = Rebuild();
    FOnModelChanged.Notify()(this);
  }
  return FRoot;
}

TEntityRegistry& TModel::EntityRegistry() {
  Root();
  return FSharedEntityData->EntityRegistry();
}

const TEntityRegistry& TModel::CurrentRegistry() const { return FSharedEntityData->EntityRegistry(); }

TEntityRegistry::TEntityRange TModel::Entities() const { return FSharedEntityData->EntityRegistry().Entities(); }

std::int32_t TModel::EntityCount() const { return FSharedEntityData->EntityRegistry().EntityCount(); }

std::string TModel::RootName() {
  if (!IsOutOfDate()) return FRoot->Name();
  // Only the root object is read: no entity is made, so the registry and
  // the indices the next build carries over stay as they are.
  TJsonHandle document = ReadEntityDocument(FProjectDir->GetEntityFileName(FSharedEntityData->DataModel().Phase()));
  if (!document->is_object()) FailEntityHierarchy("the root is not a JSON object");
  for (const char* key : {"uid", "description"}) {
    auto it = document->find(key);
    if (it != document->end()) return JsonText(*it);
  }
  return {};
}

void TModel::ResetGroups() {
  FRoot = nullptr;
  FWaterloadsGroupEntity = FReactionForces = FNodesEntity = FStressPointsEntity = FMaterialsEntity =
      FMaterialPointsEntity = nullptr;
}

TEntity* TModel::Rebuild() {
  TSharedEntityData& shared = *FSharedEntityData;
  const bool firstBuild = FRoot == nullptr;
  // The entities of the last build go now, whether this one succeeds.
  ++FBuildCount;
  ResetGroups();
  shared.RefEntities().clear();
  shared.EntityRegistry().Clear();
  shared.SetFirstTimeConstruction(firstBuild);
  try {
    CreateSoilElementEntities(shared);
    CreateNodeEntities(shared);
    CreateStressPointEntities(shared);
    CreateStructureEntities(shared);
    // Taken before the document is read: a write while the tree is built
    // makes the next step change build again.
    TBuildSource source = CurrentSource();
    TEntity* root = BuildEntityTree();
    FPhaseID = shared.DataModel().Phase();
    FStepID = shared.DataModel().Step();
    FBuiltSource = std::move(source);
    return root;
  } catch (...) {
    ResetGroups();
    shared.DeferredEntities().clear();
    shared.RefEntities().clear();
    // Nothing of the partial tree stays: a registered leaf would keep
    // pointers to parents freed here.
    shared.FreeUnregistered();
    shared.EntityRegistry().AbandonBuild();
    throw;
  }
}

TJsonHandle TModel::EntityDocument(const std::string& fileName) {
  // Only a regular file is kept: a missing one or something else in its
  // place is answered (or refused) as ReadEntityDocument does, every time.
  // So is a file written too recently for its stamp to show a next write.
  const runtime::TFileStamp stamp = runtime::StampOf(fileName);
  std::error_code error;
  if (!stamp.Exists || !std::filesystem::is_regular_file(fileName, error) || error || !stamp.Settled) {
    FDocument.reset();
    return ReadEntityDocument(fileName);
  }
  if (FDocument != nullptr && fileName == FDocumentName && stamp == FDocumentStamp) return FDocument;
  // Dropped first: a read that fails keeps nothing.
  FDocument.reset();
  // The document is shared read-only by the entities parsed from it.
  TJsonHandle document = ReadEntityDocument(fileName);
  FDocument = document;
  FDocumentName = fileName;
  FDocumentStamp = stamp;
  return document;
}

TEntity* TModel::CreateRootFromFile() {
  TSharedEntityData& shared = *FSharedEntityData;
  TJsonHandle document = EntityDocument(FProjectDir->GetEntityFileName(shared.DataModel().Phase()));
  TEntity* root = TJSONEntity::Parse(document, shared, nullptr, 0);
  if (root == nullptr) throw EModelException("Could not build the entity-hierarchy.");
  return root;
}

TEntity* TModel::BuildEntityTree() {
  TSharedEntityData& shared = *FSharedEntityData;
  shared.DeferredEntities().clear();
  auto* root = static_cast<TEntityCollection*>(CreateRootFromFile());
  CreatePrescribedDisplacementsGroup(*root);
  FWaterloadsGroupEntity = CreateWaterLoadsGroup(*root);
  FReactionForces = CreateReactionForcesEntity(*root);
  FNodesEntity = new TNodeGroupEntity(*root);
  FStressPointsEntity = new TStressPointGroupEntity(*root);
  FMaterialsEntity = new TMaterialGroupEntity(*root);
  if (objectmodel::HiddenSettingEnabled("MPM_MODE")) FMaterialPointsEntity = new TMPMClusterGroupEntity(*root);
  RegisterEntities(*root);
  ResolveRefEntities();
  // Post-processing may defer nothing new; the list is walked as it stands.
  for (std::size_t i = 0; i < shared.DeferredEntities().size(); ++i)
    shared.DeferredEntities()[i]->PostProcessChildren();
  return root;
}

void TModel::RegisterEntities(TEntity& root) {
  TEntityRegistry& registry = FSharedEntityData->EntityRegistry();
  std::vector<TEntity*> collections;
  // Depth-first with an explicit stack; a collection is appended after its
  // children (post-order). Entities reached twice are walked once. Mesh
  // children are numbered already.
  struct TFrame {
    TEntity* Entity;
    std::size_t Next;
  };
  std::unordered_set<TEntity*> entered;
  std::vector<TFrame> stack;
  auto enter = [&](TEntity* entity) {
    if (!entity->GetIsLeaf()) {
      if (entered.insert(entity).second) stack.push_back({entity, 0});
    } else if (entity->Idx() == kEntityUnregistered) {
      registry.AddEntity(entity);
    }
  };
  enter(&root);
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const TEntityList& children = frame.Entity->GetChildrenExceptMesh();
    if (frame.Next < children.size()) {
      TEntity* child = children[frame.Next++];
      enter(child);
      continue;
    }
    collections.push_back(frame.Entity);
    stack.pop_back();
  }
  for (TEntity* collection : collections)
    if (collection->Idx() == kEntityUnregistered) registry.AddEntity(collection);
}

void TModel::ResolveRefEntities() {
  TSharedEntityData& shared = *FSharedEntityData;
  std::unordered_map<TEntityCollection*, std::int32_t> inserted;
  std::unordered_set<TEntityCollection*> deferred;
  for (const TRefEntityRec& record : shared.RefEntities()) {
    const std::int32_t offset = inserted[record.Parent];
    TEntity* child = shared.EntityRegistry().GetNamedEntity(record.Name);
    record.Parent->InsertChild(record.Index + offset, child);
    if (HasCycle(*child)) {
      record.Parent->RemoveChild(child);
      continue;
    }
    inserted[record.Parent] = offset + 1;
    if (deferred.insert(record.Parent).second) shared.AddDeferredEntity(*record.Parent);
  }
}

bool TModel::HasCycle(TEntity& entity, std::size_t* walked) {
  // White: not met; grey: on the current path; black: walked, no cycle
  // below. A black entity is never walked again, so shared references cost
  // one visit each.
  enum TColour : std::uint8_t { cGrey, cBlack };
  std::unordered_map<TEntity*, TColour> colour;
  struct TFrame {
    TEntity* Entity;
    std::size_t Next;
  };
  std::vector<TFrame> stack{{&entity, 0}};
  colour[&entity] = cGrey;
  if (walked != nullptr) *walked = 1;
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    const TEntityList& children = frame.Entity->GetChildrenExceptMesh();
    if (frame.Next < children.size()) {
      TEntity* child = children[frame.Next++];
      auto [it, isNew] = colour.try_emplace(child, cGrey);
      if (isNew) {
        stack.push_back({child, 0});
        if (walked != nullptr) ++*walked;
      } else if (it->second == cGrey) {
        return true;
      }
      continue;
    }
    colour[frame.Entity] = cBlack;
    stack.pop_back();
  }
  return false;
}

}  // namespace vrk::model
