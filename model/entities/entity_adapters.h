#pragma once
// The adapters that bring the data model's soil elements, nodes, stress
// points, structures and materials into the entity tree, and the groups the
// model adds that the entity file does not contain (nodes, stress points,
// materials, structure groups by chain, reaction forces, material-point
// clusters).
//
// Adapters hold only their adaptee and the entity fields; texts are made on
// demand and the name is cached. Names are persistent identities: stored
// views find entities by name, so they are the same in every session.

#include <cstdint>
#include <memory>
#include <string>

#include "model/entities/entity.h"
#include "model/entities/entity_registry.h"
#include "model/entities/json_entities.h"

namespace vrk::model {

class TNode;
class TSoilElem;
class TStressPoint;
class TStructure;

class TSoilElemEntityAdapter : public TEntityAdapter<TSoilElem> {
 public:
  using TEntityAdapter::TEntityAdapter;
  std::string GetDescription() const override;
  std::string GetRef() const override;
  materials::TVrkMaterial* GetMaterial() const override;
  bool GetIsActive() const override;

 protected:
  std::string ComputeName() const override;
  std::string ComputeEntityType() const override { return "Soil element"; }
};

class TNodeEntityAdapter : public TEntityAdapter<TNode> {
 public:
  using TEntityAdapter::TEntityAdapter;
  std::string GetDescription() const override { return "Node " + GetRef(); }
  std::string GetRef() const override;
  materials::TVrkMaterial* GetMaterial() const override { return nullptr; }

 protected:
  std::string ComputeName() const override { return EntityType() + "-" + GetRef(); }
  std::string ComputeEntityType() const override { return "Node"; }
};

class TStressPointEntityAdapter : public TEntityAdapter<TStressPoint> {
 public:
  using TEntityAdapter::TEntityAdapter;
  std::string GetDescription() const override;
  std::string GetRef() const override;
  materials::TVrkMaterial* GetMaterial() const override { return nullptr; }

 protected:
  std::string ComputeName() const override { return EntityType() + "-" + GetRef(); }
  std::string ComputeEntityType() const override { return "Stress point"; }
};

class TStructureStressPointEntityAdapter : public TStressPointEntityAdapter {
 public:
  // "structure" owns the stress point; neither is owned.
  TStructureStressPointEntityAdapter(const TStructure* structure, TStressPoint* stressPoint,
                                     TSharedEntityData& sharedData)
      : TStressPointEntityAdapter(stressPoint, sharedData), FStructure(structure) {}
  std::string GetDescription() const override;
  // The same stress point of a structure that replaced the former.
  void Reseat(const TStructure* structure, TStressPoint* stressPoint) {
    TStressPointEntityAdapter::Reseat(stressPoint);
    FStructure = structure;
  }

 protected:
  std::string ComputeName() const override;
  std::string ComputeEntityType() const override { return "Structure stress point"; }

 private:
  const TStructure* FStructure;
};

class TStructureEntityAdapter : public TEntityAdapter<TStructure> {
 public:
  using TEntityAdapter::TEntityAdapter;
  std::string GetDescription() const override;
  std::string GetRef() const override;
  materials::TVrkMaterial* GetMaterial() const override;
  bool GetIsActive() const override;

 protected:
  std::string ComputeName() const override;
  std::string ComputeEntityType() const override { return "Structural-element"; }
};

// The kind adapters: a class per kind of structure, so that consumers can
// select the entities of one kind by class.
template <TStructureType Kind>
class TStructureKindEntityAdapter : public TStructureEntityAdapter {
 public:
  using TStructureEntityAdapter::TStructureEntityAdapter;
};
using TStructureWellEntityAdapter = TStructureKindEntityAdapter<fsWell>;
using TStructureDrainEntityAdapter = TStructureKindEntityAdapter<fsDrain>;
using TStructureBeamEntityAdapter = TStructureKindEntityAdapter<fsBeam>;
using TStructureEmbeddedPileRowEntityAdapter = TStructureKindEntityAdapter<fsEmbeddedPileRow>;
using TStructurePlateEntityAdapter = TStructureKindEntityAdapter<fsPlate>;
using TStructurePlate2DEntityAdapter = TStructureKindEntityAdapter<fsPlate2D>;
using TStructureEmbeddedPileEntityAdapter = TStructureKindEntityAdapter<fsEmbeddedPile>;
using TStructureVolumePileEntityAdapter = TStructureKindEntityAdapter<fsVolumePile>;
using TStructureFixedAnchor3DEntityAdapter = TStructureKindEntityAdapter<fsPointSupport>;
using TStructureNodeToNodeAnchorEntityAdapter = TStructureKindEntityAdapter<fsNodeToNodeAnchor>;
using TStructureFixedAnchorEntityAdapter = TStructureKindEntityAdapter<fsFixedAnchor>;
using TStructureAnchorGroutBodyEntityAdapter = TStructureKindEntityAdapter<fsAnchorGroutBody>;
using TStructureGeoGridEntityAdapter = TStructureKindEntityAdapter<fsGeoGrid>;
using TStructureGeoTextile2DEntityAdapter = TStructureKindEntityAdapter<fsGeoGrid2D>;
using TStructureLoadEntityAdapter = TStructureKindEntityAdapter<fsDistLoad>;
using TStructureInterfaceEntityAdapter = TStructureKindEntityAdapter<fsInterface>;
using TStructureRigidBodyEntityAdapter = TStructureKindEntityAdapter<fsRigidBody>;

// A water load: named by its nodes and counter, identified across phases by
// that name; its index is carried by the soil side (or the structure on
// that side) it lies on.
class TWaterLoadEntityAdapter : public TStructureEntityAdapter {
 public:
  using TStructureEntityAdapter::TStructureEntityAdapter;
  void UpdateIdxInPreviousPhase() override;
  bool HasPhaseDependentState() const override { return false; }
  std::string GetUniqueStringIdentification() const override { return Name(); }

 protected:
  std::string ComputeName() const override;
};

class TStructureConnection2DAdapter : public TStructureEntityAdapter {
 public:
  using TStructureEntityAdapter::TStructureEntityAdapter;
  std::string GetDescription() const override;
};

// A 3D connection: carries its index by the kinds and chains it joins.
class TStructureConnectionEntityAdapter : public TStructureConnection2DAdapter {
 public:
  using TStructureConnection2DAdapter::TStructureConnection2DAdapter;
  void UpdateIdxInPreviousPhase() override;
};

// A prescribed displacement: carries its index by its first node.
class TStructurePreScribedDisplEntityAdapter : public TStructureEntityAdapter {
 public:
  using TStructureEntityAdapter::TStructureEntityAdapter;
  void UpdateIdxInPreviousPhase() override;
};

class TMaterialEntityAdapter : public TEntityCollectionAdapter<materials::TVrkMaterial> {
 public:
  using TEntityCollectionAdapter::TEntityCollectionAdapter;
  std::string GetDescription() const override;
  std::string GetRef() const override;
  materials::TVrkMaterial* GetMaterial() const override { return Adaptee(); }
  // Adopts the soil clusters and structure chains of the material.
  void PostProcessChildren() override;

 protected:
  std::string ComputeName() const override;
  std::string ComputeEntityType() const override { return "Material"; }
  void CreateChildren() override { SharedData().AddDeferredEntity(*this); }
};

// A group of the root with a fixed, translated description.
class TGroupEntity : public TEntityCollection {
 public:
  TGroupEntity(TEntityCollection& parent, std::string description)
      : TEntityCollection(parent), FDescription(std::move(description)) {}
  std::string GetDescription() const override { return FDescription; }

 private:
  std::string FDescription;
};

class TNodeGroupEntity : public TGroupEntity {
 public:
  explicit TNodeGroupEntity(TEntityCollection& parent);

 protected:
  void CreateChildren() override;
};

class TStressPointGroupEntity : public TGroupEntity {
 public:
  explicit TStressPointGroupEntity(TEntityCollection& parent);

 protected:
  void CreateChildren() override;
};

class TMaterialGroupEntity : public TGroupEntity {
 public:
  explicit TMaterialGroupEntity(TEntityCollection& parent);

 protected:
  void CreateChildren() override;
};

class TMPMClusterGroupEntity : public TGroupEntity {
 public:
  explicit TMPMClusterGroupEntity(TEntityCollection& parent);
  // Adopts every soil cluster entity whose cluster has material points;
  // stays empty when the project has no results-library mesh.
  void PostProcessChildren() override;

 protected:
  void CreateChildren() override { SharedData().AddDeferredEntity(*this); }
};

// A chain made by a structure group, without a JSON object.
class TStructureChainEntityLegacy : public TStructureChainEntity {
 public:
  TStructureChainEntityLegacy(TSharedEntityData& sharedData, std::string name, std::string description, std::string ref,
                              std::string type);
  std::int32_t GetChainID() override { return StrToEntityInt(FRef); }
  std::string GetDescription() const override { return FDescription; }
  std::string GetRef() const override { return FRef; }
  bool GetIsLeaf() override { return GetChildCount() == 0; }

 protected:
  std::string ComputeName() const override { return FName; }
  std::string ComputeEntityType() const override { return FType; }

 private:
  std::string FName, FDescription, FRef, FType;
};

// One legacy chain per chain number of a structure type.
class TStructureGroupEntity : public TEntityCollection {
 public:
  TStructureGroupEntity(TEntityCollection& parent, TStructureType structureType, std::string structureEntityType,
                        std::string description);
  std::string GetDescription() const override { return FDescription; }

  // A new group of class T under "parent" when the data model has
  // structures of that type; else null.
  template <class T = TStructureGroupEntity>
  static T* CreateIfNonEmpty(TEntityCollection& parent, TStructureType structureType,
                             const std::string& structureEntityType, const std::string& description) {
    if (!HasStructures(parent, structureType)) return nullptr;
    return new T(parent, structureType, structureEntityType, description);
  }

 protected:
  void CreateChildren() override;

 private:
  static bool HasStructures(const TEntityCollection& parent, TStructureType structureType);

  TStructureType FStructureType;
  std::string FStructureEntityType;
  std::string FDescription;
};

class TWaterloadGroupEntity : public TStructureGroupEntity {
 public:
  using TStructureGroupEntity::TStructureGroupEntity;
};

// The internal entities, registered in this order by the model: the mesh
// entities are numbered (their adapters are made on request), the
// structures get their adapters.
void CreateSoilElementEntities(TSharedEntityData& sharedData);
void CreateNodeEntities(TSharedEntityData& sharedData);
void CreateStressPointEntities(TSharedEntityData& sharedData);
void CreateStructureEntities(TSharedEntityData& sharedData);
// The adapter CreateStructureEntities makes for the structure (not
// registered).
std::unique_ptr<TEntityAdapter<TStructure>> NewStructureAdapter(TStructure* structure, TSharedEntityData& sharedData);

// The names the adapters of mesh entities have ("Soil element-12",
// "Node-3", "Stress point-7", "Structure stress point-2-7").
std::string SoilElemEntityName(const TSoilElem& soilElem);
std::string NodeEntityName(const TNode& node);
// "structure" is the owner of a structure stress point, null for a soil one.
std::string StressPointEntityName(const TStressPoint& stressPoint, const TStructure* structure);

// The generated groups; each returns null when it is not created.
TEntity* CreatePrescribedDisplacementsGroup(TEntityCollection& parent);
TEntity* CreateWaterLoadsGroup(TEntityCollection& parent);
TEntity* CreateReactionForcesEntity(TEntityCollection& parent);

}  // namespace vrk::model
