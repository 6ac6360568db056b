#pragma once
// The identity of a drawn or picked mesh item (a soil element side, a
// structure, a node, a stress point, a phreatic side, a cluster border or a
// generic link): plot records keep one per face or segment, picking and
// selection compare them, exports and structure views read its numbers.
//
// The soil element and the structure are referenced, never owned. Beside
// each reference the side keeps the few numbers it reports of it (element
// and cluster numbers, material, chain, groups), taken when the reference is
// bound, so a side stays comparable without touching its objects; every
// number whose object is missing reads -1. The Create* functions bind real
// objects; SetSoilElem and SetStructure bind a reference with numbers given
// by the caller (the plot library binds its records that way).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/data_model_enums.h"

namespace vrk::model {

class TNode;
class TSoilElem;
class TStressPoint;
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

  // ---- constructors of the kinds; the caller owns the new side ----
  // A copy of every field (references, numbers, side, linked item).
  static std::unique_ptr<T3DElemSide> Create(const T3DElemSide& elementSide);
  // Side "sideCode" of a soil element: FElem is the element's global ID.
  static std::unique_ptr<T3DElemSide> CreateDummySoilSide(const TSoilElem& soilElem, TElemSideKind sideCode);
  // A structural element at "listIndex" of its list: FElem is the index,
  // the side the code of its structure type (0 for loads and the like).
  static std::unique_ptr<T3DElemSide> CreateDummyStructuralElementSide(const TStructure& structuralElement,
                                                                       std::int32_t listIndex);
  static std::unique_ptr<T3DElemSide> CreateDummyNode(const TNode& node);
  static std::unique_ptr<T3DElemSide> CreateDummyStressPoint(const TStressPoint& stressPoint);
  static std::unique_ptr<T3DElemSide> CreatePhreaticSide();
  static std::unique_ptr<T3DElemSide> CreateClusterBorderSide();
  // A new side of kind 38 linking to "item" (not owned).
  static std::unique_ptr<T3DElemSide> CreateGenericLink(const void* item);

  // Binds a soil element with its one-based global ID, cluster ID and,
  // when known, cluster number and material ID (-1: not known).
  void SetSoilElem(const TSoilElem* soilElem, std::int32_t globalId, std::int32_t clusterId,
                   std::int32_t clusterNo = -1, std::int32_t matNo = -1);
  // Binds a structure with its ID, chain number, its two group objects
  // (either may be null) and, when known, its material set (-1: not known).
  void SetStructure(const TStructure* structure, std::int32_t id, std::int32_t chainNo,
                    const void* largeGroup = nullptr, const void* smallGroup = nullptr, std::int32_t matNo = -1);

  const TSoilElem* SoilElem() const { return FSoilElem; }
  const TStructure* Structure() const { return FStructure; }
  const void* LinkedItem() const { return FLinkedItem; }
  std::int32_t Elem() const { return FElem; }

  // The soil element's global ID, else the structure's ID, else -1.
  std::int32_t GetElemNo() const;
  // The soil element's material ID, else the structure's material set,
  // else -1.
  std::int32_t GetMatNo() const;
  // The structure's chain number; -1 without structure.
  std::int32_t GetChainNo() const { return FStructure ? FStructureChainNo : -1; }
  // The soil element's cluster ID and cluster number; -1 without soil
  // element.
  std::int32_t GetClusterID() const { return FSoilElem ? FSoilElemClusterID : -1; }
  std::int32_t GetClusterNo() const { return FSoilElem ? FSoilElemClusterNo : -1; }
  // The structure's group objects; null without structure.
  const void* StructureLargeGroup() const { return FStructure ? FLargeGroup : nullptr; }
  const void* StructureSmallGroup() const { return FStructure ? FSmallGroup : nullptr; }

  // Same kind, item number (FElem), element, chain, cluster ID and number,
  // and the same linked object; false for null. The item number keeps two
  // nodes or two stress points apart, which have no element number.
  bool IsIdenticalTo(const T3DElemSide* elementSide) const;
  // Same kind, element number and chain number.
  bool IsIdenticalTo(TElemSideKind side, std::int32_t elemNo, std::int32_t chainNo) const;

  const void* FLinkedItem = nullptr;
  std::int32_t FElem = 0;  // element, node, stress-point or list number, by kind
  TElemSideKind FSide = esNone;

 private:
  const TStructure* FStructure = nullptr;
  const TSoilElem* FSoilElem = nullptr;
  std::int32_t FSoilElemGlobalID = -1;
  std::int32_t FSoilElemClusterID = -1;
  std::int32_t FSoilElemClusterNo = -1;
  std::int32_t FSoilElemMatNo = -1;
  std::int32_t FStructureID = -1;
  std::int32_t FStructureChainNo = -1;
  std::int32_t FStructureMatNo = -1;
  const void* FLargeGroup = nullptr;
  const void* FSmallGroup = nullptr;
};

// An owning list of element sides.
using T3DElemSideList = std::vector<std::unique_ptr<T3DElemSide>>;

}  // namespace vrk::model
