/*
 * Maps a structure type to the side code of its drawn element through a table filled at compile
 * time.
 */
#include "model/elements/element_side_codes.h"

#include <array>

namespace vrk::model {

namespace {

constexpr std::array<TModelComponentType, kStructureTypeCount> MakeTable() {
  // Value-initialised, so a type without a line below gives 0, and so does a new structure type
  // until it gets one.
  std::array<TModelComponentType, kStructureTypeCount> table{};
  table[fsBeam] = esBeam;
  table[fsPlate] = esPlate;
  // Several types share a code, so the table cannot be inverted: esPlate may stand for fsPlate,
  // fsPlate2D or fsFloor.
  table[fsPlate2D] = esPlate;
  table[fsFloor] = esPlate;
  table[fsPointSupport] = esPointSupport;
  table[fsInterface] = esInterface;
  table[fsGeoGrid] = esGeoGrid;
  table[fsGeoGrid2D] = esGeoGrid;
  table[fsEmbeddedPile] = esEmbeddedPile;
  table[fsVolumePile] = esVolumePile;
  table[fsFixedAnchor] = esFixedNodeAnchor;
  table[fsNodeToNodeAnchor] = esNodeToNodeAnchor;
  table[fsAnchorGroutBody] = esAnchorGroutBody;
  table[fsDrain] = esDrain;
  table[fsSurfaceDrain] = esDrain;
  table[fsWell] = esWell;
  table[fsHingePoint] = esHingePoint;
  table[fsEmbeddedPileRow] = esEmbeddedPileRow;
  return table;
}

constexpr auto kSideCodes = MakeTable();

}  // namespace

TModelComponentType StructureTypeSideCode(TStructureType structureType) {
  const auto index = static_cast<std::size_t>(structureType);
  // One comparison is enough, because a negative value would wrap to a large unsigned index and
  // fail it too.
  return index < kSideCodes.size() ? kSideCodes[index] : esNone;
}

}  // namespace vrk::model
