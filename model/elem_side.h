#pragma once
// The identity of a drawn or picked mesh item (a soil element side, a
// structure, a node, a stress point, a phreatic side, a cluster border or a
// generic link): plot records keep one per face or segment, picking and
// selection compare them.
//
// This is the small form the plot library needs. The soil element and the
// structure are referenced, never owned; until their classes are in the tree
// the side keeps, beside each reference, the few numbers it reads of them
// (set together with the reference), so its getters answer as the full
// identity will: -1 for every number whose object is missing.

#include <cstdint>
#include <memory>
#include <string>

#include "model/definitions/data_model_enums.h"

namespace vrk::model {

class TSoilElem;
class TStructure;

// The byte-sized kind of a drawn item; the model-component kinds with their
// fixed ordinals. 38 (no identifier) marks a generic link, 39 (no
// identifier) a material point.
using TElemSideKind = TModelComponentType;
inline constexpr TElemSideKind kElemSideGenericLink = static_cast<TElemSideKind>(38);
inline constexpr TElemSideKind kElemSideMaterialPoint = static_cast<TElemSideKind>(39);

class T3DElemSide {
 public:
  T3DElemSide() = default;
  T3DElemSide(TElemSideKind side, std::int32_t elem) : FElem(elem), FSide(side) {}

  // A new side of kind 38 linking to "item" (not owned); the caller owns it.
  static std::unique_ptr<T3DElemSide> CreateGenericLink(const void* item);

  // Binds a soil element with its one-based global ID and cluster ID.
  void SetSoilElem(const TSoilElem* soilElem, std::int32_t globalId, std::int32_t clusterId);
  // Binds a structure with its ID, chain number and its two group objects
  // (either may be null).
  void SetStructure(const TStructure* structure, std::int32_t id, std::int32_t chainNo,
                    const void* largeGroup = nullptr, const void* smallGroup = nullptr);

  const TSoilElem* SoilElem() const { return FSoilElem; }
  const TStructure* Structure() const { return FStructure; }
  const void* LinkedItem() const { return FLinkedItem; }

  // The soil element's global ID, else the structure's ID, else -1.
  std::int32_t GetElemNo() const;
  // The structure's chain number; -1 without structure.
  std::int32_t GetChainNo() const { return FStructure ? FStructureChainNo : -1; }
  // The soil element's cluster ID; -1 without soil element.
  std::int32_t GetClusterID() const { return FSoilElem ? FSoilElemClusterID : -1; }
  // The structure's group objects; null without structure.
  const void* StructureLargeGroup() const { return FStructure ? FLargeGroup : nullptr; }
  const void* StructureSmallGroup() const { return FStructure ? FSmallGroup : nullptr; }

  const void* FLinkedItem = nullptr;
  std::int32_t FElem = 0;  // element, node, stress-point or list number, by kind
  TElemSideKind FSide = esNone;

 private:
  const TStructure* FStructure = nullptr;
  const TSoilElem* FSoilElem = nullptr;
  std::int32_t FSoilElemGlobalID = -1;
  std::int32_t FSoilElemClusterID = -1;
  std::int32_t FStructureID = -1;
  std::int32_t FStructureChainNo = -1;
  const void* FLargeGroup = nullptr;
  const void* FSmallGroup = nullptr;
};

}  // namespace vrk::model
