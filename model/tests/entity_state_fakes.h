/*
 * Builds entity trees in memory and serves them through the interfaces the state manager reads. A
 * test creates entities with Add, links them with AddChild and calls Finish, which walks the tree
 * from the root and sets the indices; linking more entities afterwards needs another Finish. The
 * model owns the entities, while the links between them are plain pointers in both directions.
 * Public fields such as Active or PreviousIndex are set directly by the tests.
 */
#pragma once
// A small entity tree for the tests of the entity state manager and the
// leaf-tracker factory: named entities with children, several parents,
// activity and the class flags the manager reads.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/entitystates/state_entity.h"

namespace vrk::model::testing {

class TFakeEntity : public IStateEntity {
 public:
  explicit TFakeEntity(std::string name, bool leaf = true) : FName(std::move(name)), FLeaf(leaf) {}
  TFakeEntity(std::string name, std::string description, bool leaf)
      : FName(std::move(name)), FDescription(std::move(description)), FLeaf(leaf) {}

  // Links both ways, because the tree is walked down through the children and up through
  // GetParents and HasParent. Calling it for a second parent gives the child two parents.
  void AddChild(TFakeEntity& child) {
    FChildren.push_back(&child);
    child.FParents.push_back(this);
  }

  // Shifts the existing children back, so after the next Finish they get other indices than
  // before.
  void AddFirstChild(TFakeEntity& child) {
    FChildren.insert(FChildren.begin(), &child);
    child.FParents.push_back(this);
  }

  int Idx() const override { return Index; }
  int IdxInPreviousPhase() const override { return PreviousIndex; }
  int ChildCount() const override { return static_cast<int>(FChildren.size()); }
  IStateEntity* Child(int index) const override { return FChildren[static_cast<std::size_t>(index)]; }
  std::vector<IStateEntity*> GetParents() const override { return {FParents.begin(), FParents.end()}; }
  // Searches all ancestors, not just the direct parents, and follows every parent of a shared
  // entity. An entity does not count as its own parent. The recursion ends only if the links form
  // no cycle.
  bool HasParent(const IStateEntity* parent) const override {
    for (const TFakeEntity* p : FParents)
      if (p == parent || p->HasParent(parent)) return true;
    return false;
  }
  bool IsLeaf() const override { return FLeaf; }
  bool IsActive() const override { return Active; }
  bool IsSubTree() const override { return SubTree; }
  bool HasPhaseDependentState() const override { return PhaseDependent; }
  std::string GetUniqueStringIdentification() const override { return FName; }
  bool IsWaterLoadEntity() const override { return false; }
  std::string Description() const override { return FDescription.empty() ? FName : FDescription; }
  std::string Name() const override { return FName; }
  objectmodel::TVrkObject* Material() const override { return MaterialObject; }
  bool IsMaterialCarrier() const override { return MaterialCarrier; }
  TStructureType StructureType() const override { return Type; }
  std::vector<TStructure*> CreateStructureList() const override { return Structures; }
  std::vector<TStructure*> CreateStructureListOfType(TStructureType structureType) const override {
    return structureType == Type ? Structures : std::vector<TStructure*>{};
  }

  // Stays -1 until Finish reaches the entity.
  int Index = -1;
  // The value -1 means that the entity has no counterpart in the previous phase.
  int PreviousIndex = -1;
  bool Active = true;
  bool SubTree = true;
  bool PhaseDependent = true;
  objectmodel::TVrkObject* MaterialObject = nullptr;
  bool MaterialCarrier = false;
  TStructureType Type = fsNone;
  std::vector<TStructure*> Structures;

 private:
  std::string FName;
  std::string FDescription;
  bool FLeaf;
  std::vector<TFakeEntity*> FChildren;
  std::vector<TFakeEntity*> FParents;
};

class TFakeWaterLoadEntity : public TFakeEntity {
 public:
  using TFakeEntity::TFakeEntity;
  bool IsWaterLoadEntity() const override { return true; }
};

// Adds no behaviour; its purpose is a distinct typeid, since lookups by exact class must tell it
// from its base.
class TFakeDerivedWaterLoadEntity : public TFakeWaterLoadEntity {
 public:
  using TFakeWaterLoadEntity::TFakeWaterLoadEntity;
};

// Owns its entities; Finish lists them children first and numbers them.
class TFakeStateModel : public IStateModel {
 public:
  template <typename T = TFakeEntity, typename... TArgs>
  T& Add(TArgs&&... args) {
    // The entity lives on the heap, so the returned reference stays valid when FOwned grows. It is
    // not part of the tree until it is linked and Finish has run.
    auto entity = std::make_unique<T>(std::forward<TArgs>(args)...);
    T& result = *entity;
    FOwned.push_back(std::move(entity));
    return result;
  }
  // Can be called again after the tree has grown; the list is rebuilt and all reachable entities
  // are renumbered. For a root with one collection of two leaves the leaves get 0 and 1, the
  // collection 2 and the root 3.
  void Finish(TFakeEntity& root) {
    FRoot = &root;
    FEntities.clear();
    Visit(root);
    for (std::size_t i = 0; i < FEntities.size(); ++i) FEntities[i]->Index = static_cast<int>(i);
  }

  IStateEntity* Root() override { return FRoot; }
  int EntityCount() const override { return static_cast<int>(FEntities.size()); }
  // Unchecked, unlike the node, stress point and soil element lookups, which answer null out of
  // range.
  IStateEntity* Entity(int index) const override { return FEntities[static_cast<std::size_t>(index)]; }
  IStateEntity* WaterloadsGroupEntity() const override { return WaterLoads; }
  IStateEntity* GetInternalEntity(const TSoilElem* soilElem) const override { return Find(soilElem); }
  IStateEntity* GetInternalEntity(const TStructure* structure) const override { return Find(structure); }
  IStateEntity* GetInternalEntity(const TNode* node) const override { return Find(node); }
  IStateEntity* GetInternalEntity(const TStressPoint* stressPoint) const override { return Find(stressPoint); }
  IStateEntity* GetNodeEntity(int index) const override { return At(NodeEntities, index); }
  IStateEntity* GetStressPointEntity(int index) const override { return At(StressPointEntities, index); }
  IStateEntity* GetSoilElementEntity(int index) const override { return At(SoilElementEntities, index); }
  // Compares the dynamic type exactly: asking for TFakeWaterLoadEntity does not return a
  // TFakeDerivedWaterLoadEntity.
  std::vector<IStateEntity*> CreateEntityEnumerableByType(std::type_index entityClass) const override {
    std::vector<IStateEntity*> result;
    for (TFakeEntity* entity : FEntities)
      if (std::type_index(typeid(*entity)) == entityClass) result.push_back(entity);
    return result;
  }

  std::uint64_t Generation() const override { return GenerationNo; }

  TFakeEntity* WaterLoads = nullptr;
  // What Generation answers (0: the model does not tell).
  std::uint64_t GenerationNo = 0;
  std::map<const void*, TFakeEntity*> Internal;  // mesh object -> entity
  std::vector<TFakeEntity*> NodeEntities, StressPointEntities, SoilElementEntities;

 private:
  void Visit(TFakeEntity& entity) {
    // An entity with several parents is reached more than once but must have one index, so later
    // visits are dropped.
    if (std::find(FEntities.begin(), FEntities.end(), &entity) != FEntities.end()) return;
    for (int c = 0; c < entity.ChildCount(); ++c) Visit(static_cast<TFakeEntity&>(*entity.Child(c)));
    FEntities.push_back(&entity);
  }
  static IStateEntity* At(const std::vector<TFakeEntity*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
  }
  // The address serves purely as a key and is never dereferenced here, which lets a test use the
  // address of any variable as a mesh object.
  IStateEntity* Find(const void* object) const {
    const auto found = Internal.find(object);
    return found == Internal.end() ? nullptr : found->second;
  }

  std::vector<std::unique_ptr<TFakeEntity>> FOwned;
  std::vector<TFakeEntity*> FEntities;
  TFakeEntity* FRoot = nullptr;
};

}  // namespace vrk::model::testing
