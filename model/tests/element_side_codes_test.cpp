/*
 * Checks the side code of every structure type against a table, with 0 expected for a type the
 * table leaves out.
 */
#include "model/elements/element_side_codes.h"

#include <gtest/gtest.h>

#include <map>

namespace vrk::model {
namespace {

TEST(ElementSideCodesTest, EveryStructureType) {
  // Several types may share a code, as fsPlate, fsPlate2D and fsFloor do with 19. A type added to
  // the enumeration without a row here is expected to give 0, so one with a side code needs its
  // row.
  const std::map<TStructureType, int> drawn = {{fsBeam, 17},
                                               {fsPlate, 19},
                                               {fsPlate2D, 19},
                                               {fsFloor, 19},
                                               {fsPointSupport, 20},
                                               {fsInterface, 21},
                                               {fsGeoGrid, 22},
                                               {fsGeoGrid2D, 22},
                                               {fsEmbeddedPile, 24},
                                               {fsVolumePile, 25},
                                               {fsFixedAnchor, 26},
                                               {fsNodeToNodeAnchor, 27},
                                               {fsAnchorGroutBody, 28},
                                               {fsDrain, 31},
                                               {fsSurfaceDrain, 31},
                                               {fsWell, 32},
                                               {fsHingePoint, 36},
                                               {fsEmbeddedPileRow, 37}};
  for (int type = 0; type < kStructureTypeCount; ++type) {
    const auto found = drawn.find(static_cast<TStructureType>(type));
    EXPECT_EQ(StructureTypeSideCode(static_cast<TStructureType>(type)), found == drawn.end() ? 0 : found->second)
        << "structure type " << type;
  }
  // kStructureTypeCount is one past the last type; an ordinal outside the enumeration has to give
  // esNone.
  EXPECT_EQ(StructureTypeSideCode(static_cast<TStructureType>(kStructureTypeCount)), esNone);
  // ModelComponentIdentifiers has an empty text at this ordinal, 38.
  EXPECT_EQ(static_cast<int>(kGenericLinkSide), 38);
}

}  // namespace
}  // namespace vrk::model
