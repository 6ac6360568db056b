#pragma once
// Structure groups: connected structural elements of compatible type and
// material set whose forces are smoothed together. Three groupings are kept
// on every element: the small group (connected, same local axes), the large
// group (connected) and the curved group (connected within the angle that
// curvature allows, or by material set when discontinuities are ignored).
//
// The caller owns the group list and so the groups; the structures only
// refer to their groups, which stay valid while the list holds them. The
// smoothing strategy decides which nodes are one node and must outlive a
// build.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "model/definitions/structure_coord_system.h"
#include "model/structures/structure.h"
#include "results/buffers/smoothing_strategy.h"

namespace vrk::results {

class TStructureGroup : public model::TStructureGroupBase {
 public:
  // A group of that one structure, with its type, material set and a copy
  // of its local system.
  explicit TStructureGroup(model::TStructure& structure);

  // The first is the structure the group was made for.
  const std::vector<model::TStructure*>& StructureList() const { return FStructureList; }
  model::TStructureType StructureType() const { return FStructureType; }
  std::int32_t MatSet() const { return FMatSet; }
  const model::TStructureCoordSystem& StructureCoordSystem() const { return FStructureCoordSystem; }

  // Appends the other group's structures; type, material set and local
  // system stay this group's.
  void MergeStructureGroup(const TStructureGroup& other);
  // The local system's Location becomes the mean of the distinct nodes of
  // the group's structures; nothing for a circle.
  void CalculateGroupCenter();
  // Equal local systems, or interfaces whose Axis3 agree within 1e-10.
  bool SameAxes(const TStructureGroup& other) const;
  // Equal types, or a node-to-node anchor with a grout body.
  bool CompatibleStructureType(const TStructureGroup& other) const;
  // Equal material sets; anchors and grout bodies match any.
  bool CompatibleMaterialSet(const TStructureGroup& other) const;

 private:
  std::map<std::int32_t, const model::TNode*> FNodes;
  std::vector<model::TStructure*> FStructureList;
  model::TStructureType FStructureType;
  std::int32_t FMatSet;
  model::TStructureCoordSystem FStructureCoordSystem;
};

using TStructureGroupList = std::vector<std::unique_ptr<TStructureGroup>>;

// One grouping run over a set of structures; the kind of group it assigns
// is the subclass's. Structures of the types that are never grouped (loads,
// point supports, prescribed displacements, rigid bodies) get no group.
class TStructureGroupBuilderTool {
 public:
  // "strategy" and the structures must outlive the tool; the surviving
  // groups are appended to "resultList".
  TStructureGroupBuilderTool(const TSmoothingStrategy& strategy, TStructureGroupList& resultList,
                             std::span<model::TStructure* const> structures, bool is3D);
  virtual ~TStructureGroupBuilderTool() = default;

  void GroupStructures();

 protected:
  virtual void AssignGroup(model::TStructure& structure, TStructureGroup& group) = 0;
  virtual bool CanMerge(const TStructureGroup& group, const TStructureGroup& other) const;
  virtual bool AreConnected(const model::TStructure& structure, const model::TStructure& other) const;

  const TSmoothingStrategy& FSmoothingStrategy;
  bool FIs3D;

 private:
  void GroupPass(std::span<const model::TStructureType> types);

  TStructureGroupList& FResultStructureGroupList;
  std::span<model::TStructure* const> FStructures;
};

// Same local axes; moves each structure's Location (and MPChain) to the
// group centre unless the group is a circle.
class TStructureGroupBuilderToolSmall final : public TStructureGroupBuilderTool {
 public:
  using TStructureGroupBuilderTool::TStructureGroupBuilderTool;

 protected:
  void AssignGroup(model::TStructure& structure, TStructureGroup& group) override;
  bool CanMerge(const TStructureGroup& group, const TStructureGroup& other) const override;
};

class TStructureGroupBuilderToolLarge final : public TStructureGroupBuilderTool {
 public:
  using TStructureGroupBuilderTool::TStructureGroupBuilderTool;

 protected:
  void AssignGroup(model::TStructure& structure, TStructureGroup& group) override;
};

// Connection by the strategy's filter: in 3D the grouping axes within 16
// degrees plus 8 per curved structure, in 2D equal local systems; or the
// same material set. An unknown filter raises runtime::ERuntimeError
// "Fatal error: connection filter type <n> is unimplemented".
class TStructureGroupBuilderToolCurved final : public TStructureGroupBuilderTool {
 public:
  using TStructureGroupBuilderTool::TStructureGroupBuilderTool;

 protected:
  void AssignGroup(model::TStructure& structure, TStructureGroup& group) override;
  bool AreConnected(const model::TStructure& structure, const model::TStructure& other) const override;
};

// Empties the list, then groups small and then large into it: the small
// groups come first.
void BuildSmallAndLargeStructureGroups(const TSmoothingStrategy& strategy,
                                       std::span<model::TStructure* const> structures, bool is3D,
                                       TStructureGroupList& list);
void BuildCurvedStructureGroups(const TSmoothingStrategy& strategy, std::span<model::TStructure* const> structures,
                                bool is3D, TStructureGroupList& list);

}  // namespace vrk::results
