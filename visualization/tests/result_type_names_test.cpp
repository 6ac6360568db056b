// The names the result-type tree gives quantities and kinds of structure.
#include "visualization/result_type_names.h"

#include <gtest/gtest.h>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/data_model_texts.h"

namespace vrk::visualization {
namespace {

using namespace model;

class ResultTypeNames : public ::testing::Test {
 protected:
  void SetUp() override { InitializeDataModelTexts(); }
};

TEST_F(ResultTypeNames, CleanContourCodes) {
  const struct {
    TContourType Type;
    const char* Code;
  } cases[] = {
      {ctUtot, "Utot"},
      {ctX, "X"},
      {ctRBXRef, "XRef"},  // rigid body: "ctRB" dropped
      {ct2DNx, "Nx2D"},    // leading dimension moved to the end
      {ct2DQ, "Q2D"},
      {ctLinearStructureN, "N"},  // structure prefix removed
      {ctLinearStructureM2, "M2"},
      {ctPlaneStructureQ13, "Q13"},
      {ctPlaneStructureN11, "N11"},
      {ctStateParameter, "StateParameter"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCleanContourCode(c.Type), c.Code) << static_cast<int>(c.Type);
}

TEST_F(ResultTypeNames, CleanStructureCodes) {
  const struct {
    TStructureType Type;
    const char* Code3D;
    const char* Code2D;
  } cases[] = {
      {fsSoil, "Soil", "Soil"},
      {fsBeam, "Beam", "Beam"},
      {fsPlate, "Plate", "Plate"},
      {fsPlate2D, "Plate", "Plate"},
      {fsInterface, "Interface", "Interface"},
      {fsGeoGrid, "GeoGrid", "GeoGrid"},
      {fsGeoGrid2D, "GeoGrid", "GeoGrid"},
      {fsDistLoad, "SurfaceLoad", "SurfaceLoad"},
      {fsLineLoad, "LineLoad", "LineLoad"},
      {fsPointLoad, "PointLoad", "PointLoad"},
      {fsPointSupport, "FixedEndAnchor", "FixedEndAnchor"},
      {fsFixedAnchor, "FixedEndAnchor", "FixedEndAnchor"},
      {fsWDistLoad, "WaterLoad", "WaterLoad"},
      {fsPrediscDispl, "PrescribedDisplacement", "PrescribedDisplacement"},
      {fsWell, "Well", "Well"},
      {fsDrain, "LineDrain", "Drain"},
      {fsEmbeddedPile, "EmbeddedBeam", "EmbeddedBeam"},
      {fsNodeToNodeAnchor, "NodeToNodeAnchor", "NodeToNodeAnchor"},
      {fsHingePoint, "Connection", "Connection"},
      {fsSurfaceDrain, "SurfaceDrain", "SurfaceDrain"},
      {fsEmbeddedPileRow, "EmbeddedBeamRow", "EmbeddedBeamRow"},
      {fsRigidBody, "RigidBody", "RigidBody"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetCleanStructureCode(c.Type, true), c.Code3D) << static_cast<int>(c.Type);
    EXPECT_EQ(GetCleanStructureCode(c.Type, false), c.Code2D) << static_cast<int>(c.Type);
  }
}

TEST_F(ResultTypeNames, EnvelopeOfNodeNames) {
  EXPECT_EQ(ResultTypeNameWithEnvelope("Plate"), "RT_Plate");
  EXPECT_EQ(ResultTypeNameWithEnvelope("RT_Plate"), "RT_Plate");
  EXPECT_EQ(ResultTypeNameWithEnvelope("xRT_y"), "xRT_y");
  EXPECT_EQ(ResultTypeNameWithoutEnvelope("  RT_Plate RT_ "), "Plate");
  EXPECT_EQ(ResultTypeNameWithoutEnvelope("rt_Plate"), "rt_Plate");  // case-sensitive
}

TEST_F(ResultTypeNames, IgnoredQuantitiesFollowTheDimension) {
  EXPECT_TRUE(IsIgnoredContourType(ctStateParameter, true));
  EXPECT_TRUE(IsIgnoredContourType(ctStateParameter, false));
  EXPECT_FALSE(IsIgnoredContourType(ctUtot, true));
  EXPECT_FALSE(IsIgnoredContourType(ctUtot, false));
  for (int i = 1; i < static_cast<int>(kContourTypeCount); ++i) {
    const auto type = static_cast<TContourType>(i);
    if (type == ctStateParameter) continue;
    EXPECT_EQ(IsIgnoredContourType(type, true), IsContourTypeOnlyFor2D(type)) << i;
    EXPECT_EQ(IsIgnoredContourType(type, false), IsContourTypeIgnoredIn2D(type)) << i;
  }
}

}  // namespace
}  // namespace vrk::visualization
