#pragma once
// The entities of a phase's entity file: one TJSONEntity per JSON object of
// the file, its class chosen by the object's "type" through the entity type
// registry. Typed entities take their children from the data model (a soil
// cluster adopts its elements' adapters, a structure chain the adapters of
// its structures); the others take the objects of "objects".
//
// Each entity holds a shared handle into the parsed document, so the
// document lives as long as its last entity. Faults of the file's shape (a
// value that is not an object, "objects" that is not an array, nesting
// deeper than kMaxEntityDepth, a connection whose children are not chains
// with structures) raise EModelException "Could not build the
// entity-hierarchy." after logging what was wrong.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "model/entities/entity.h"

namespace vrk::model {

using TJsonHandle = std::shared_ptr<const nlohmann::json>;

// Objects nested deeper than this in an entity file are refused.
inline constexpr int kMaxEntityDepth = 256;

// Logs "detail" and raises EModelException "Could not build the
// entity-hierarchy.".
[[noreturn]] void FailEntityHierarchy(const std::string& detail);

// The text of a JSON value as the file reader gives it: a string as it
// stands, a number as its decimal text.
std::string JsonText(const nlohmann::json& value);
// A decimal integer text; raises EModelError naming the text otherwise.
std::int32_t StrToEntityInt(const std::string& text);

class TJSONEntity : public TEntityCollection {
 public:
  // Keeps the object, computes the name and registers it with the registry
  // (EEntityNameError for a name already there).
  TJSONEntity(TJsonHandle json, TSharedEntityData& sharedData, int depth);
  // Without a JSON object and without a name entry.
  explicit TJSONEntity(TSharedEntityData& sharedData) : TEntityCollection(sharedData) {}

  // The entity of one JSON object, or null for a reference object (which is
  // recorded with the shared data against "parent"). The result is not yet
  // a child of "parent"; "depth" is the object's nesting depth.
  static TEntity* Parse(const TJsonHandle& json, TSharedEntityData& sharedData, TEntityCollection* parent, int depth);

  void UpdateIdxInPreviousPhase() override { SetIdxInPreviousPhase(-1); }
  std::string GetDescription() const override;
  std::string GetRef() const override;
  bool GetIsLeaf() override;
  const nlohmann::json* Json() const { return FJSON.get(); }

 protected:
  std::string ComputeName() const override;
  std::string ComputeEntityType() const override;
  void CreateChildren() override;
  // The text of a key, or empty without it.
  std::string Text(const char* key) const;
  bool Has(const char* key) const;

 private:
  TJsonHandle FJSON;
  int FDepth = 0;
};

class TPhaseEntity : public TJSONEntity {
 public:
  using TJSONEntity::TJSONEntity;
};

class TSoilClusterEntity : public TJSONEntity {
 public:
  using TJSONEntity::TJSONEntity;
  // Zero-based; from "ref" (or, in new-kernel and material-point modes,
  // from the results library's mesh by the first parent's description).
  std::int32_t SoilClusterIndex() const;
  std::int32_t SoilClusterID() const { return SoilClusterIndex() + 1; }
  std::string SoilClusterName() const { return Text("description"); }
  // The cluster's material; runtime::EIndexOutOfBounds for an ID that is no
  // cluster of the data model.
  materials::TVrkMaterial* GetMaterial() const override;
  const TEntityList& GetChildrenForModelExplorer() override;

 protected:
  void CreateChildren() override;

 private:
  bool IsKnownCluster() const;
};

class TMPMClusterEntity : public TSoilClusterEntity {
 public:
  using TSoilClusterEntity::TSoilClusterEntity;
};

class TStructureChainEntity : public TJSONEntity {
 public:
  using TJSONEntity::TJSONEntity;
  // The chain number ("ref"), parsed once.
  virtual std::int32_t GetChainID();
  // Null for a leaf, else the material of the first child.
  materials::TVrkMaterial* GetMaterial() const override;

 protected:
  void CreateChildren() override;

 private:
  std::int32_t FCachedChainID = -2147483647;
};

class TConnectionEntity : public TJSONEntity {
 public:
  using TJSONEntity::TJSONEntity;
  // Replaces the two referenced chains by the adapter of the connection
  // that joins them.
  void PostProcessChildren() override;
};

class TStructureRigidBodyEntity : public TJSONEntity {
 public:
  using TJSONEntity::TJSONEntity;

 protected:
  void CreateChildren() override;
};

// The structure type a chain of that entity type selects; fsNone for none.
TStructureType StructureTypeOfChain(const std::string& entityType, bool is3D);

// The entity type registry: "type" text (case-sensitive) -> class factory.
using TJSONEntityFactory = std::function<TJSONEntity*(TJsonHandle, TSharedEntityData&, int)>;
// Raises EModelError for a name registered twice.
void RegisterEntityType(const std::string& name, TJSONEntityFactory factory);
// Null when the name is not registered.
const TJSONEntityFactory* FindEntityType(const std::string& name);

}  // namespace vrk::model
