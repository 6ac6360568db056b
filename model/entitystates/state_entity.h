#pragma once
// What the entity state manager and the entity proxies read of the
// project's entity tree: IStateEntity is one entity (a leaf or a
// collection), IStateModel the tree with its registry. The entity tree
// implements both; neither the state manager nor a proxy owns an entity.
//
// An entity's "class" is its dynamic type (typeid of the object): class-wide
// operations (state by class, leaf-tracker constructors) match it exactly,
// never a base class.
//
// A model may answer its first entities in bulk (DenseLeafCount): leaves
// the manager keeps by index without asking for their objects, such as the
// mesh entities of the project's tree. Such a leaf has phase-dependent
// states, is no water load, takes the default leaf tracker when new, and
// Entity gives its object only when someone asks for that one.

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/entities/entity_idx_runs.h"

namespace vrk::objectmodel {
class TVrkObject;
}

namespace vrk::model {

class TNode;
class TSoilElem;
class TStressPoint;
class TStructure;

class IStateEntity {
 public:
  virtual ~IStateEntity() = default;
  // Position in the model's entity list and in the previous phase's list
  // (-1 when the entity did not exist there).
  virtual int Idx() const = 0;
  virtual int IdxInPreviousPhase() const = 0;
  virtual int ChildCount() const = 0;
  virtual IStateEntity* Child(int index) const = 0;
  // The children's indices in child order, appended to "runs"; the default
  // asks Child for each.
  virtual void AppendChildIdxRuns(std::vector<TIdxRun>& runs) const {
    for (int c = 0; c < ChildCount(); ++c) runs.push_back({Child(c)->Idx(), 1, nullptr});
  }
  // An entity may lie in several collections.
  virtual std::vector<IStateEntity*> GetParents() const = 0;
  // "parent" is a parent at any depth.
  virtual bool HasParent(const IStateEntity* parent) const = 0;
  virtual bool IsLeaf() const = 0;
  virtual bool IsActive() const = 0;
  // A state change may stop at this entity (else it goes to the children).
  virtual bool IsSubTree() const = 0;
  // The class's states depend on the phase (else they are carried across
  // steps by identity).
  virtual bool HasPhaseDependentState() const = 0;
  // A text that identifies the entity across phases.
  virtual std::string GetUniqueStringIdentification() const = 0;
  // The entity adapts a water load (of any water-load adapter class).
  virtual bool IsWaterLoadEntity() const = 0;
  virtual std::string Description() const = 0;
  virtual std::string Name() const = 0;
  // The entity's material object; null when it has none.
  virtual objectmodel::TVrkObject* Material() const = 0;
  // The entity's class is exactly one of those that show their material
  // (structure chains, soil clusters, structure and soil element adapters;
  // not their subclasses).
  virtual bool IsMaterialCarrier() const = 0;
  // Through the registry: the structure type of the entity, and new lists
  // of the structures under it (all, or of one type).
  virtual TStructureType StructureType() const = 0;
  virtual std::vector<TStructure*> CreateStructureList() const = 0;
  virtual std::vector<TStructure*> CreateStructureListOfType(TStructureType structureType) const = 0;
};

class IStateModel {
 public:
  virtual ~IStateModel() = default;
  // The tree's root, built first when it is out of date.
  virtual IStateEntity* Root() = 0;
  // All entities: every collection after all of its children.
  virtual int EntityCount() const = 0;
  virtual IStateEntity* Entity(int index) const = 0;
  // Null when the model has none.
  virtual IStateEntity* WaterloadsGroupEntity() const = 0;
  // The entity the registry keeps for a mesh object; null when none.
  virtual IStateEntity* GetInternalEntity(const TSoilElem* soilElem) const = 0;
  virtual IStateEntity* GetInternalEntity(const TStructure* structure) const = 0;
  virtual IStateEntity* GetInternalEntity(const TNode* node) const = 0;
  virtual IStateEntity* GetInternalEntity(const TStressPoint* stressPoint) const = 0;
  // The registry's entity of the node, stress point or soil element at that
  // index of the data model's lists; null when none.
  virtual IStateEntity* GetNodeEntity(int index) const = 0;
  virtual IStateEntity* GetStressPointEntity(int index) const = 0;
  virtual IStateEntity* GetSoilElementEntity(int index) const = 0;
  // The registered entities of exactly that class.
  virtual std::vector<IStateEntity*> CreateEntityEnumerableByType(std::type_index entityClass) const = 0;
  // The build of the tree the entities belong to (after Root): while the
  // model answers the same value other than 0, its entities, their indices,
  // children and parents are those it had before; only their activity may
  // differ. 0 when the model does not tell.
  virtual std::uint64_t Generation() const { return 0; }

  // ---- the leaves answered in bulk ----
  // Entities 0 .. DenseLeafCount - 1 are such leaves; none by default.
  virtual int DenseLeafCount() const { return 0; }
  // Whether the leaves idx .. idx + count - 1 are active, one byte each (1
  // active). May be called from several threads at once.
  virtual void GetDenseLeafActivity(int idx, int count, std::uint8_t* active) const {}
  // Whether each of them has its own index in the previous build (else
  // none: they are new).
  virtual bool DenseLeavesKeepIndices() const { return false; }
  // The indices of the parents of such a leaf, in adoption order.
  virtual void GetDenseLeafParents(int idx, std::vector<int>& parents) const { parents.clear(); }
  // The index of the mesh object's entity, -1 when it has none; the
  // default asks GetInternalEntity. May be called from several threads.
  virtual int FindInternalIdx(const TSoilElem* soilElem) const { return IdxOf(GetInternalEntity(soilElem)); }
  virtual int FindInternalIdx(const TStructure* structure) const { return IdxOf(GetInternalEntity(structure)); }
  virtual int FindInternalIdx(const TNode* node) const { return IdxOf(GetInternalEntity(node)); }
  virtual int FindInternalIdx(const TStressPoint* stressPoint) const { return IdxOf(GetInternalEntity(stressPoint)); }

 private:
  static int IdxOf(const IStateEntity* entity) { return entity != nullptr ? entity->Idx() : -1; }
};

}  // namespace vrk::model
