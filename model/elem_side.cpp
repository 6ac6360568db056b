#include "model/elem_side.h"

namespace vrk::model {

std::unique_ptr<T3DElemSide> T3DElemSide::CreateGenericLink(const void* item) {
  auto side = std::make_unique<T3DElemSide>(kElemSideGenericLink, 0);
  side->FLinkedItem = item;
  return side;
}

void T3DElemSide::SetSoilElem(const TSoilElem* soilElem, std::int32_t globalId,
                              std::int32_t clusterId) {
  FSoilElem = soilElem;
  FSoilElemGlobalID = globalId;
  FSoilElemClusterID = clusterId;
}

void T3DElemSide::SetStructure(const TStructure* structure, std::int32_t id, std::int32_t chainNo,
                               const void* largeGroup, const void* smallGroup) {
  FStructure = structure;
  FStructureID = id;
  FStructureChainNo = chainNo;
  FLargeGroup = largeGroup;
  FSmallGroup = smallGroup;
}

std::int32_t T3DElemSide::GetElemNo() const {
  if (FSoilElem) return FSoilElemGlobalID;
  if (FStructure) return FStructureID;
  return -1;
}

}  // namespace vrk::model
