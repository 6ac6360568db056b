#pragma once
// TModel: the entity model of one opened project, the tree of entities of
// the data model's current phase. It is built from the phase's entity file
// and from the mesh entities, structures and materials of the data model
// the first time Root or EntityRegistry is asked for after a change of
// phase or step (never at the change itself), and OnModelChanged fires
// after every build. A build frees the previous tree: entities must not be
// kept across a phase or step change.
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
  std::int32_t FStepID = -1;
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
