#pragma once
// The entity visibility of the result views of one opened project.
//
// TProjectStateModel is the project's entity model (model::TModel, built
// from the phase's entity file and the data model's mesh and structures)
// as the entity state manager reads it: one state entity per registered
// entity, at the entity's index. The mesh entities (soil elements, nodes,
// stress points) are answered in bulk by index, from the registry and the
// data model; the state entity of one is made when it is asked for. The
// tree is built again on the first question after a change of step; the
// state entities follow. A build that fails leaves no state entity (none
// may point into the freed tree): Root raises, and the lookups of single
// entities answer null without building again until the phase or step
// changes, so that a drawing does not try the build once per node.
//
// TProjectVisibilityStates is what one view keeps of it: an entity state
// manager over the project's state model, answering the view's visibility
// record and telling the view's builder which soil elements, structures,
// nodes and stress points are hidden.
//
// The data model and project folder must outlive the state model, and the
// state model every view's states. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/entities/entity_data_model.h"
#include "model/entitystates/state_entity.h"
#include "model/entitystates/state_manager.h"
#include "plot/visibility_manager.h"
#include "visualization/visualization_sources.h"

namespace vrk::files {
class TProjectDir;
}

namespace vrk::results {
class TDataModel;
}  // namespace vrk::results

namespace vrk::model {
class TEntity;
class TModel;
}  // namespace vrk::model

namespace vrk::app {

class TProjectStateEntity;

class TProjectStateModel final : public model::IStateModel {
 public:
  // "entities" is the project's entity model over "dataModel"; both must
  // outlive this object.
  TProjectStateModel(results::TDataModel& dataModel, model::TModel& entities);
  ~TProjectStateModel() override;
  TProjectStateModel(const TProjectStateModel&) = delete;
  TProjectStateModel& operator=(const TProjectStateModel&) = delete;

  model::TModel& EntityModel() { return FModel; }
  // Brings the state entities up to the model's tree without raising;
  // false when the tree cannot be built for the current phase and step
  // (tried once per phase and step).
  bool EnsureBuilt();
  // The state entity of an entity of the current tree; null for none.
  model::IStateEntity* StateEntityOf(const model::TEntity* entity) const;
  // The name of the entity at an index, and whether it is a leaf, without
  // making its state entity; raises runtime::EIndexOutOfBounds outside
  // 0 .. EntityCount - 1.
  std::string EntityNameAt(int index) const;
  bool EntityIsLeafAt(int index) const;

  // model::IStateModel
  model::IStateEntity* Root() override;
  int EntityCount() const override { return FEntityCount; }
  model::IStateEntity* Entity(int index) const override;
  model::IStateEntity* WaterloadsGroupEntity() const override;
  model::IStateEntity* GetInternalEntity(const model::TSoilElem* soilElem) const override;
  model::IStateEntity* GetInternalEntity(const model::TStructure* structure) const override;
  model::IStateEntity* GetInternalEntity(const model::TNode* node) const override;
  model::IStateEntity* GetInternalEntity(const model::TStressPoint* stressPoint) const override;
  model::IStateEntity* GetNodeEntity(int index) const override;
  model::IStateEntity* GetStressPointEntity(int index) const override;
  model::IStateEntity* GetSoilElementEntity(int index) const override;
  int SoilElementCount() const;
  // The data model's soil elements.
  const model::TSoilElemList& SoilElements() const;
  std::vector<model::IStateEntity*> CreateEntityEnumerableByType(std::type_index entityClass) const override;
  // New with every build of the state entities, and never the same for two
  // models (one made where another was answers another).
  std::uint64_t Generation() const override { return FBuiltRoot != nullptr ? FGeneration : 0; }
  int DenseLeafCount() const override { return FDenseCount; }
  void GetDenseLeafActivity(int idx, int count, std::uint8_t* active) const override;
  bool DenseLeavesKeepIndices() const override;
  void GetDenseLeafParents(int idx, std::vector<int>& parents) const override;
  int FindInternalIdx(const model::TSoilElem* soilElem) const override;
  int FindInternalIdx(const model::TStructure* structure) const override;
  int FindInternalIdx(const model::TNode* node) const override;
  int FindInternalIdx(const model::TStressPoint* stressPoint) const override;

 private:
  friend class TProjectStateEntity;
  void RebuildStateEntities();
  void Forget();
  template <class T>
  int InternalIdx(const T* object) const;
  void CheckIndex(int index) const;

  results::TDataModel& FDataModel;
  model::TModel& FModel;
  model::TEntity* FBuiltRoot = nullptr;
  // The entity model's build the state entities were made from.
  std::uint64_t FBuiltCount = 0;
  std::uint64_t FGeneration = 0;
  // Entities 0 .. FDenseCount - 1 are the mesh entities; FObjects holds the
  // state entities of the others, from FDenseCount on.
  int FDenseCount = 0;
  int FEntityCount = 0;
  std::vector<std::unique_ptr<TProjectStateEntity>> FObjects;
  // The state entities of mesh entities made so far, by index.
  mutable std::unordered_map<int, std::unique_ptr<TProjectStateEntity>> FMeshEntities;
  // The phase and step whose build failed last; -2 when none failed.
  int FFailedPhase = -2;
  int FFailedStep = -2;
};

// The project's entity behind a state entity of a TProjectStateModel; null
// for any other state entity. Valid as long as the state entity.
model::TEntity* ProjectEntityOf(const model::IStateEntity* stateEntity);

class TProjectVisibilityStates final : public plot::IVisibilityStates,
                                       public visualization::IEntityVisibility,
                                       public visualization::IEntityVisibilityEditor,
                                       public visualization::IEntityFilterEditor {
 public:
  // A manager over "model" with every entity in its initial state.
  explicit TProjectVisibilityStates(TProjectStateModel& model);
  ~TProjectVisibilityStates() override;

  model::TStateManager& StateManager() { return FStates; }

  // plot::IVisibilityStates
  int EntityCount() const override;
  std::string EntityName(int entity) const override;
  bool EntityIsLeaf(int entity) const override;
  plot::TTriState GetTriState(int entity) const override;
  void SetVisibility(int entity, bool visible) override;
  void SetVisibilityOfLeaves(bool visible) override;
  void BeginUpdate() override { FStates.BeginUpdate(); }
  void EndUpdate(bool notify) override { FStates.EndUpdate(notify); }
  // visualization::IEntityVisibilityEditor: objects without an entity are
  // left alone.
  void SetVisible(const model::TSoilElem& soilElem, bool visible) override {
    FStates.Visibilities().SetState(&soilElem, visible);
  }
  void SetVisible(const model::TStructure& structure, bool visible) override {
    FStates.Visibilities().SetState(&structure, visible);
  }
  std::unique_ptr<plot::IVisibilityStates> Clone() const override;
  void SetAutomaticStateOf(plot::TGlobalEntityKind kind, bool state) override;
  void SetVisibilityOf(plot::TGlobalEntityKind kind, bool visible) override;
  // The visibility of the kind's entities together: sTrue or sFalse when
  // all agree, else sMixed; sTrue when the kind has none.
  plot::TTriState TriStateOf(plot::TGlobalEntityKind kind) const;
  runtime::TMulticastEvent<plot::TVisibilityStateChanged>* OnStateChanged() override {
    return &FStates.OnStateChanged();
  }
  // Every soil element of the step shown or hidden, in one update (all
  // soil visible, no soil visible).
  void SetSoilVisible(bool visible);
  void BeforeStepChange(int newStep, int newPhase) override;
  void StepChanged(int step, int phase) override;

  // visualization::IEntityVisibility: an object without an entity counts as
  // visible.
  bool IsVisible(const model::TStructure& structure) const override;
  bool IsVisible(const model::TSoilElem& soilElem) const override;
  bool IsVisible(const model::TStressPoint& stressPoint) const override;
  bool IsVisible(const model::TNode& node) const override;
  bool PassesFilter(const model::TStressPoint& stressPoint) const override;
  bool PassesFilter(const model::TNode& node) const override;
  // visualization::IEntityFilterEditor: the filter states of nodes and
  // stress points; objects without an entity are left alone (and pass).
  void SetFilterState(const model::TNode& node, bool passes) override;
  void SetFilterState(const model::TStressPoint& stressPoint, bool passes) override;
  bool AreReactionForcesVisible() const override;

 private:
  // The entities a program-wide switch governs.
  std::vector<model::IStateEntity*> EntitiesOf(plot::TGlobalEntityKind kind) const;
  bool Visible(const model::IStateEntity* entity) const;
  // The entity at that index is visible; -1 (no entity) counts as visible.
  bool VisibleAt(int idx) const;

  TProjectStateModel& FModel;
  mutable model::TStateManager FStates;
};

}  // namespace vrk::app
