/*
 * Builds identity records for mesh items and compares them by stored numbers. Each factory sets a
 * kind and an item number; those for soil elements and structures also bind the object through
 * SetSoilElem or SetStructure, which keep copies of its numbers beside the pointer. The getters
 * use the pointer only to test whether an object is bound and then return the copies, so a
 * comparison never dereferences it. The copies do not follow later changes of the object; it has
 * to be bound again.
 */
#include "model/elem_side.h"

#include "model/elements/element_side_codes.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"

namespace vrk::model {

std::unique_ptr<T3DElemSide> T3DElemSide::Create(const T3DElemSide& elementSide) {
  return std::make_unique<T3DElemSide>(elementSide);
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateDummySoilSide(const TSoilElem& soilElem, TElemSideKind sideCode) {
  // The same ID serves as item number and as element number, so Elem() and GetElemNo() agree for a
  // side made here.
  const std::int32_t id = soilElem.GlobalID().AsOneBasedIndex();
  auto side = std::make_unique<T3DElemSide>(sideCode, id);
  side->SetSoilElem(&soilElem, id, soilElem.ClusterID(), soilElem.ClusterNo(), soilElem.MaterialID());
  return side;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateDummyStructuralElementSide(const TStructure& structuralElement,
                                                                           std::int32_t listIndex) {
  // Here the two numbers differ: a structure with ID 12 at list index 4 gives Elem() 4 and
  // GetElemNo() 12.
  auto side = std::make_unique<T3DElemSide>(StructureTypeSideCode(structuralElement.StructureType()), listIndex);
  side->SetStructure(&structuralElement, structuralElement.ID(), structuralElement.ChainNo(),
                     structuralElement.LargeGroup(), structuralElement.SmallGroup(), structuralElement.MaterialID());
  return side;
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateDummyNode(const TNode& node) {
  // The node is read for its ID only; no pointer to it is kept.
  return std::make_unique<T3DElemSide>(esNode, node.ID());
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateDummyStressPoint(const TStressPoint& stressPoint) {
  return std::make_unique<T3DElemSide>(esStressPoint, stressPoint.ID());
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreatePhreaticSide() {
  // The constant item number makes any two sides created here identical to each other; cluster
  // borders below behave the same way.
  return std::make_unique<T3DElemSide>(esPhreaticSurface, 0);
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateClusterBorderSide() {
  return std::make_unique<T3DElemSide>(esClusterBorder, 0);
}

std::unique_ptr<T3DElemSide> T3DElemSide::CreateGenericLink(const void* item) {
  auto side = std::make_unique<T3DElemSide>(kElemSideGenericLink, 0);
  // The pointer is what tells two links apart, since their kind and item number are equal.
  side->FLinkedItem = item;
  return side;
}

void T3DElemSide::SetSoilElem(const TSoilElem* soilElem, std::int32_t globalId, std::int32_t clusterId,
                              std::int32_t clusterNo, std::int32_t matNo) {
  // A structure bound earlier stays bound. With both present, GetElemNo and GetMatNo report the
  // soil element, while GetChainNo still reports the structure.
  FSoilElem = soilElem;
  FSoilElemGlobalID = globalId;
  FSoilElemClusterID = clusterId;
  FSoilElemClusterNo = clusterNo;
  FSoilElemMatNo = matNo;
}

void T3DElemSide::SetStructure(const TStructure* structure, std::int32_t id, std::int32_t chainNo,
                               const void* largeGroup, const void* smallGroup, std::int32_t matNo) {
  // Binding null makes the getters read -1 or null again, whatever numbers are passed along with
  // it.
  FStructure = structure;
  FStructureID = id;
  FStructureChainNo = chainNo;
  FLargeGroup = largeGroup;
  FSmallGroup = smallGroup;
  FStructureMatNo = matNo;
}

std::int32_t T3DElemSide::GetElemNo() const {
  if (FSoilElem) return FSoilElemGlobalID;
  if (FStructure) return FStructureID;
  return -1;
}

std::int32_t T3DElemSide::GetMatNo() const {
  if (FSoilElem) return FSoilElemMatNo;
  if (FStructure) return FStructureMatNo;
  return -1;
}

bool T3DElemSide::IsIdenticalTo(const T3DElemSide* elementSide) const {
  if (!elementSide) return false;
  // Material and groups are left out, so sides that differ only in those count as identical. The
  // bound objects are compared through their numbers, not their addresses.
  return FSide == elementSide->FSide && FElem == elementSide->FElem && GetElemNo() == elementSide->GetElemNo() &&
         GetChainNo() == elementSide->GetChainNo() && GetClusterID() == elementSide->GetClusterID() &&
         GetClusterNo() == elementSide->GetClusterNo() && FLinkedItem == elementSide->FLinkedItem;
}

bool T3DElemSide::IsIdenticalTo(TElemSideKind side, std::int32_t elemNo, std::int32_t chainNo) const {
  // FElem, clusters and the linked item are ignored: a query for esNode, -1, -1 matches every side
  // from CreateDummyNode.
  return FSide == side && GetElemNo() == elemNo && GetChainNo() == chainNo;
}

}  // namespace vrk::model
