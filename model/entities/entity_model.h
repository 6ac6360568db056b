#pragma once
// TModel: the entity model of one opened project, the tree of entities of
// the data model's current phase. It is built from the phase's entity file
// and from the mesh entities, structures and materials of the data model
// the first time Root or EntityRegistry is asked for after a change of
// phase or step (never at the change itself), and OnModelChanged fires
// after every build. A build frees the previous tree: entities must not be
// kept across a phase change, nor across a step change that builds again.
//
// A step change within the phase keeps the tree (no build, BuildCount
// unchanged) when nothing it was built from changed: the same mesh version
// (other than 0), the same material for each structure, the same entity
// file on disk and the same hidden toggles, the same materials (objects
// and names), no results library's mesh, and the same structure list
// version, or structures made again as they were (the same count, adapter
// classes, names and stress point counts: the entities are then seated on
// the new objects). Activity is no part of it: the entities read it from
// the data model when asked.
//
// A build that fails (an entity file of the wrong shape, a duplicate name,
// a reference to no entity) raises; the model then holds no root and no
// entities, its group fields are null, and the next access builds again.
//
// The model keeps references to the data model and the file source, which
// must outlive it. One model is used from one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/entities/entity.h"
#include "model/entities/entity_registry.h"
#include "model/entities/json_entities.h"
#include "runtime/file_stamp.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::model {

class IEntityDataModel;
class IEntityFileSource;
class TModel;

using TModelChangedEvent = runtime::TMethod<TModel*>;
using TCurvePointsChangedEvent = runtime::TMethod<>;

class TModel {
 public:
  TModel(const IEntityDataModel& dataModel, const IEntityFileSource& projectDir);
  ~TModel();
  TModel(const TModel&) = delete;
  TModel& operator=(const TModel&) = delete;

  // Builds first when out of date.
  TEntity* Root();
  TEntityRegistry& EntityRegistry();
  // Without building. Iterating makes the adapters of the mesh entities.
  TEntityRegistry::TEntityRange Entities() const;
  // The registry as the last build left it (empty after a failed one),
  // without building: for holders of entities of that build, which a build
  // would free.
  const TEntityRegistry& CurrentRegistry() const;
  std::int32_t EntityCount() const;
  // The name of the current phase's root entity. Out of date, it is read
  // from the phase's file alone (uid, else description), leaving the
  // current tree and registry untouched.
  std::string RootName();
  bool IsOutOfDate() const;
  // How many builds were started: a new build frees the entities of the
  // last, and its tree may come at the addresses the old one had, so
  // holders of entities compare this rather than the root.
  std::uint64_t BuildCount() const { return FBuildCount; }

  // Valid until the next build; null when the group was not created.
  TEntity* WaterloadsGroupEntity() const { return FWaterloadsGroupEntity; }
  TEntity* ReactionForces() const { return FReactionForces; }
  TEntity* NodesEntity() const { return FNodesEntity; }
  TEntity* StressPointsEntity() const { return FStressPointsEntity; }
  TEntity* MaterialsEntity() const { return FMaterialsEntity; }
  TEntity* MaterialPointsEntity() const { return FMaterialPointsEntity; }

  runtime::TMulticastEvent<TModelChangedEvent>& OnModelChanged() { return FOnModelChanged; }
  runtime::TMulticastEvent<TCurvePointsChangedEvent>& OnCurvePointsChanged() { return FOnCurvePointsChanged; }

  // Whether following children from "entity" can come back to an entity
  // already on the path (three-colour search; each entity walked once).
  // "walked", when given, receives the number of entities entered; mesh
  // entities whose adapters were not made, leaves that close no cycle, are
  // not entered.
  static bool HasCycle(TEntity& entity, std::size_t* walked = nullptr);

 private:
  TEntity* Rebuild();
  // What the tree is built from, as it stands now.
  struct TBuildSource {
    std::uint64_t MeshVersion = 0;
    std::uint64_t StructuresVersion = 0;
    std::vector<const void*> StructureMaterials;
    // The project's materials and their names, in list order: the
    // materials group adapts them.
    std::vector<const void*> Materials;
    std::vector<std::string> MaterialNames;
    // The results library's mesh: a tree over one is built again.
    const void* Mesh = nullptr;
    runtime::TFileStamp EntityFile;
    std::uint8_t Toggles = 0;
  };
  TBuildSource CurrentSource() const;
  // The tree of the last build stands for the current step of its phase.
  bool KeepsTree() const;
  TEntity* BuildEntityTree();
  TEntity* CreateRootFromFile();
  void RegisterEntities(TEntity& root);
  void ResolveRefEntities();
  void ResetGroups();
  // The phase's entity document, parsed again unless the file under that
  // name has the stamp (identity, size, times) of the one read last.
  TJsonHandle EntityDocument(const std::string& fileName);

  const IEntityFileSource* FProjectDir;
  std::string FDocumentName;
  runtime::TFileStamp FDocumentStamp;
  TJsonHandle FDocument;
  std::int32_t FPhaseID = -1;
  // The step the tree stands for; moved on by IsOutOfDate when a step
  // change keeps it.
  mutable std::int32_t FStepID = -1;
  // What the tree was built from; a reseat of the structures moves it on.
  mutable TBuildSource FBuiltSource;
  TEntity* FRoot = nullptr;
  std::uint64_t FBuildCount = 0;
  runtime::TMulticastEvent<TModelChangedEvent> FOnModelChanged;
  runtime::TMulticastEvent<TCurvePointsChangedEvent> FOnCurvePointsChanged;
  TEntity* FWaterloadsGroupEntity = nullptr;
  TEntity* FReactionForces = nullptr;
  TEntity* FNodesEntity = nullptr;
  TEntity* FStressPointsEntity = nullptr;
  TEntity* FMaterialsEntity = nullptr;
  TEntity* FMaterialPointsEntity = nullptr;
  std::unique_ptr<TSharedEntityData> FSharedEntityData;
};

// The parsed entity document of a file: {"uid": "{000...}"} when the file
// does not exist; EModelException (detail logged) when it is not JSON.
TJsonHandle ReadEntityDocument(const std::string& fileName);

}  // namespace vrk::model
