// The name tables of the data-model enumerations, their lookups and the
// mapping of model components to structure types.
#include <gtest/gtest.h>

#include <string>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/curve_point_types.h"
#include "model/definitions/data_model_texts.h"
#include "model/definitions/model_components.h"
#include "model/model_errors.h"
#include "model/tests/model_test_environment.h"

namespace vrk::model {
namespace {

// The identifier stored for a constant need not match its spelling in code: fsDistLoad goes by
// fsSurfaceLoad, so deriving one from the other gives the wrong text. Captions are not unique
// either, as fsPointSupport and fsFixedAnchor share theirs.
TEST(DataModelTextsTest, StructureTypesNamedDifferentlyInFiles) {
  const struct {
    TStructureType Type;
    const char* Identifier;
    const char* Caption;
  } cases[] = {
      {fsNone, "fsNone", "None"},
      {fsDistLoad, "fsSurfaceLoad", "Surface load"},
      {fsPointSupport, "fsFixedEndAnchor", "Fixed-end anchor"},
      {fsWDistLoad, "fsWaterLoad", "Water load"},
      {fsPrediscDispl, "fsPrescribedDisplacement", "Prescribed displacements"},
      {fsDrain, "fsLineDrain", "Drain"},
      {fsEmbeddedPile, "fsEmbeddedBeam", "Embedded beam"},
      {fsFixedAnchor, "fsFixedEndAnchor2D", "Fixed-end anchor"},
      {fsHingePoint, "fsConnection", "Connection"},
      {fsEmbeddedPileRow, "fsEmbeddedBeamRow", "Embedded beam row"},
      {fsPlate2D, "fsPlate2D", "Plate"},
      {fsRigidBody, "fsRigidBody", "Rigid body"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StructureTypeIdentifiers()[c.Type], c.Identifier) << int(c.Type);
    EXPECT_EQ(StructureTypeCaptions()[c.Type], c.Caption) << int(c.Type);
  }
  EXPECT_EQ(ModelComponentCaptions()[esPointSupport], StructureTypeCaptions()[fsPointSupport]);
}

TEST(DataModelTextsTest, ComponentsWithoutIdentifier) {
  // These ordinals are valid indices whose texts are empty, so callers have to reckon with an
  // empty entry. An empty name does not make an ordinal meaningless: 18 still maps to fsWall in
  // GetStructureTypeOfComponent.
  for (int ordinal : {18, 33, 38, 39}) {
    EXPECT_EQ(ModelComponentIdentifiers()[ordinal], "") << ordinal;
    EXPECT_EQ(ModelComponentCaptions()[ordinal], "") << ordinal;
  }
  EXPECT_EQ(ModelComponentIdentifiers()[esSoil_Triangle_2D], "esSoil_Triangle_2D");
  EXPECT_EQ(ModelComponentCaptions()[esHingePoint], "Hinge point");
  EXPECT_EQ(ModelComponentIdentifiers()[esEmbeddedPileRow], "esEmbeddedPileRow");
}

TEST(DataModelTextsTest, CallTypeTexts) {
  EXPECT_EQ(CallTypeCaptions()[0], "");
  EXPECT_EQ(CallTypeCaptions()[2], "Select nodes and stress points");
  // Values 7 and 8 share one caption, so a caption cannot be turned back into a value. Value 8
  // still has an identifier of its own, GeneratedMeshQOV2D.
  EXPECT_EQ(CallTypeCaptions()[7], "*** NO LONGER SUPPORTED ***");
  EXPECT_EQ(CallTypeCaptions()[8], "*** NO LONGER SUPPORTED ***");
  EXPECT_EQ(CallTypeCaptions()[9], "");
  EXPECT_EQ(CallTypeCaptions()[11], "Preview intermediate results");
  EXPECT_EQ(CallTypeIdentifiers()[8], "GeneratedMeshQOV2D");
  EXPECT_EQ(CallTypeIdentifiers()[10], "");
}

TEST(DataModelTextsTest, PlasticPointCaptions) {
  // The position in this list is the ordinal. Ordinals 7 to 10 are gaps with empty captions, and a
  // starred caption sits ten places after its plain form: Failure is 1 and Failure * is 11.
  // Dropping one of the empty strings would shift the rest.
  const std::string expected[kPlasticPointTypeCount] = {
      "Elastic",
      "Failure",
      "Tension cut-off",
      "Cap",
      "Cap + hardening",
      "Hardening",
      "Liquefied",
      "",
      "",
      "",
      "",
      "Failure *",
      "Tension cut-off *",
      "Cap *",
      testing::Translated("Cap + Hardening *", "Kappe + Verfestigung *"),
      "Hardening *",
      "Plasticity in local 1 direction only",
      "Plasticity in local 2 direction only",
      "Plasticity in local 1 and 2 directions"};
  for (int i = 0; i < kPlasticPointTypeCount; ++i) EXPECT_EQ(PlasticPointCaptions()[i], expected[i]) << i;
}

TEST(DataModelTextsTest, OtherTables) {
  EXPECT_EQ(AnalysisTypeCaptions()[atPlaneStrain], testing::Translated("Plane strain", "Ebener Verzerrungszustand"));
  EXPECT_EQ(AnalysisTypeCaptions()[atAxisymmetric], "Axisymmetric");
  EXPECT_EQ(AnalysisTypeCaptions()[atUndefined], "");
  EXPECT_EQ(CalculationTypeNames()[calUndefined], "");
  EXPECT_EQ(CalculationTypeNames()[calInitial], "Initial stage calculation");
  EXPECT_EQ(CalculationTypeNames()[calSteadyState], "Steady state");
  EXPECT_EQ(CrossSectionTypeIdentifiers()[cst3DLine], "cst3DLine");
  EXPECT_EQ(ScaleGroupIdentifiers()[sgAccelerationInG], "sgAccelerationInG");
  EXPECT_EQ(ScaleGroupCaptions()[sgAccelerationInG], "Acceleration in 'g'");
  EXPECT_EQ(ScaleGroupCaptions()[sgLocalAxes], "Local axes");
}

TEST(DataModelTextsTest, CalculationTypeNamesRegisteredOnce) {
  InitializeDataModelTexts();  // a second call does nothing
  const auto& registrations = testing::FillRecord().Registrations;
  // A repeated fill that registered again would make this 2. The assertion ends the test there,
  // since registrations[0] is read next.
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].TypeName, "TCalculationType");
  // LastIndex is the highest ordinal, one less than the number of names: 12 names give 11.
  EXPECT_EQ(registrations[0].LastIndex, 11);
  ASSERT_EQ(registrations[0].Names.size(), 12u);
  EXPECT_EQ(registrations[0].Names[0], "");
  EXPECT_EQ(registrations[0].Names[9], "Coupled analysis");
}

TEST(DataModelTextsTest, SecondFillChangesNothing) {
  // Plain auto takes the tables by value, before the repeated call. Held by reference, a table
  // could end up compared with itself, and the test would pass whatever the call had changed.
  const auto captions = ContourTypeCaptions();
  const auto callTypes = CallTypeCaptions();
  InitializeDataModelTexts();
  EXPECT_EQ(ContourTypeCaptions(), captions);
  EXPECT_EQ(CallTypeCaptions(), callTypes);
}

// The lookup ignores case and compares whole identifiers: "Preview " with its blank matches
// nothing and falls back to Undefined. The empty text is no failure here: it equals the empty
// identifiers, of which the later one, 10, wins. A lookup that stopped at the first match from the
// front would give another value.
TEST(DataModelTextsTest, CallTypeLookup) {
  const struct {
    const char* Text;
    TCallType Expected;
  } cases[] = {
      {"calculationresults", TCallType::CalculationResults},
      {"CALCULATIONRESULTS", TCallType::CalculationResults},
      {"GeneratedMesh", TCallType::GeneratedMesh},
      {"PreviewIntermediateResults", TCallType::PreviewIntermediateResults},
      {"Surface", TCallType::Surface},
      {"nonsense", TCallType::Undefined},
      {"Undefined", TCallType::Undefined},
      {"", static_cast<TCallType>(10)},  // the last of the two values without identifier
      {"Preview ", TCallType::Undefined},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCallTypeFromString(c.Text), c.Expected) << '"' << c.Text << '"';
}

// Unlike the call type lookup, an empty text gives the same cstNone as an unknown one. Case is
// ignored here too.
TEST(DataModelTextsTest, CrossSectionLookup) {
  const struct {
    const char* Text;
    TCrossSectionType Expected;
  } cases[] = {{"CST2D", cst2D},         {"cst2d", cst2D},      {"cstFree", cstFree},
               {"cst3dline", cst3DLine}, {"nonsense", cstNone}, {"", cstNone}};
  for (const auto& c : cases) EXPECT_EQ(GetCrossSectionTypeFromString(c.Text), c.Expected) << '"' << c.Text << '"';
}

// The first argument is true for a 3D model and picks between paired types such as fsPlate and
// fsPlate2D. A component without a counterpart gives fsNone, as esEmbeddedPileRow does in 3D,
// while ordinal 18 gives fsWall in both.
TEST(ModelComponentsTest, StructureTypeOfComponent) {
  EXPECT_EQ(GetStructureTypeOfComponent(false, esPlate), fsPlate2D);
  EXPECT_EQ(GetStructureTypeOfComponent(true, esPlate), fsPlate);
  EXPECT_EQ(GetStructureTypeOfComponent(true, esEmbeddedPileRow), fsNone);
  EXPECT_EQ(GetStructureTypeOfComponent(false, esEmbeddedPileRow), fsEmbeddedPileRow);
  EXPECT_EQ(GetStructureTypeOfComponent(true, static_cast<TModelComponentType>(18)), fsWall);
  EXPECT_EQ(GetStructureTypeOfComponent(false, static_cast<TModelComponentType>(18)), fsWall);
  EXPECT_EQ(GetStructureTypeOfComponent(false, esGeoGrid), fsGeoGrid2D);
  EXPECT_EQ(GetStructureTypeOfComponent(true, esHingePoint), fsHingePoint);
}

TEST(ModelComponentsTest, ComponentsToStructureTypes) {
  // Components that stand for no structure are not dropped: esNode puts fsNone into the result.
  // That keeps a set holding just esNode distinct from the empty set, which yields an empty
  // result.
  EXPECT_EQ(ComponentsToStructureTypes(false, {esGeoGrid, esPlate, esNode}),
            (TStructureTypeSet{fsPlate2D, fsGeoGrid2D, fsNone}));
  EXPECT_EQ(ComponentsToStructureTypes(true, {esGeoGrid, esPlate, esNode}),
            (TStructureTypeSet{fsPlate, fsGeoGrid, fsNone}));
  EXPECT_TRUE(ComponentsToStructureTypes(true, {}).IsEmpty());
  // A component of bit 39 is part of the 40-bit set.
  EXPECT_EQ(ComponentsToStructureTypes(true, {static_cast<TModelComponentType>(39)}), TStructureTypeSet{fsNone});
}

// The whole set has to reduce to one type. esSoil_Tr_Front and esSoil_TSide_1 both give fsSoil, so
// they agree, and an empty set gives fsNone. esNone is passed over, so {esNone, esBeam} is fsBeam,
// but esNode counts as fsNone, so {esBeam, esNode} holds two types and throws.
TEST(ModelComponentsTest, StructureTypeForComponents) {
  const struct {
    TModelComponentSet Components;
    TStructureType Expected;
  } cases[] = {
      {{esBeam}, fsBeam}, {{esSoil_Tr_Front, esSoil_TSide_1}, fsSoil}, {{esNone, esBeam}, fsBeam},
      {{}, fsNone},       {{esNode, esStressPoint}, fsNone},           {{esPlate}, fsPlate},
  };
  for (const auto& c : cases) EXPECT_EQ(GetStructureTypeForComponents(true, c.Components), c.Expected);

  for (const TModelComponentSet& ambiguous :
       {TModelComponentSet{esBeam, esNode}, TModelComponentSet{esPlate, esBeam}}) {
    try {
      GetStructureTypeForComponents(true, ambiguous);
      ADD_FAILURE() << "no exception";
    } catch (const EModelError& error) {
      EXPECT_STREQ(error.what(), "Structure type ambiguous.");
    }
  }
}

// The 3D flag is the second argument here, whereas the component functions above take it first.
// Paired types show in their own dimension alone: fsGeoGrid in 3D, fsGeoGrid2D in 2D.
TEST(ModelComponentsTest, StructureTypeInResultTree) {
  const struct {
    TStructureType Type;
    bool In3D;
    bool In2D;
  } cases[] = {
      {fsPlate, true, false},        {fsGeoGrid, true, false},
      {fsPointSupport, true, false}, {fsEmbeddedPile, true, false},
      {fsPlate2D, false, true},      {fsFixedAnchor, false, true},
      {fsGeoGrid2D, false, true},    {fsEmbeddedPileRow, false, true},
      {fsBeam, true, false},         {fsDistLoad, true, false},
      {fsSurfaceDrain, true, false}, {fsRigidBody, true, false},
      {fsWall, true, true},          {fsSoil, true, true},
      {fsNone, true, true},          {fsLineLoad, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsStructureTypeInResultTree(c.Type, true), c.In3D) << int(c.Type);
    EXPECT_EQ(IsStructureTypeInResultTree(c.Type, false), c.In2D) << int(c.Type);
  }
}

TEST(CurvePointTypesTest, KindsMapToCurvePoints) {
  // The structure variants of nodes and stress points fold into the plain kinds. Material points
  // differ: the soil one maps to cptMaterialPoint and the structure one throws.
  EXPECT_EQ(NSPMPTypeToCurvePointType(nspmpNode), cptNode);
  EXPECT_EQ(NSPMPTypeToCurvePointType(nspmpStructureNode), cptNode);
  EXPECT_EQ(NSPMPTypeToCurvePointType(nspmpStressPoint), cptStressPoint);
  EXPECT_EQ(NSPMPTypeToCurvePointType(nspmpStructureStressPoint), cptStressPoint);
  EXPECT_EQ(NSPMPTypeToCurvePointType(nspmpSoilMaterialPoint), cptMaterialPoint);
  const struct {
    TNSPMPType Kind;
    // The message ends in the ordinal of the refused kind, so inserting or moving a value in
    // TNSPMPType changes these texts.
    const char* Message;
  } failures[] = {{nspmpSoilElement, "Unsupported NSPMP type encountered: 4"},
                  {nspmpStructureElement, "Unsupported NSPMP type encountered: 5"},
                  {nspmpStructureMaterialPoint, "Unsupported NSPMP type encountered: 7"}};
  for (const auto& f : failures) {
    try {
      NSPMPTypeToCurvePointType(f.Kind);
      ADD_FAILURE() << "no exception for " << int(f.Kind);
    } catch (const EModelError& error) {
      EXPECT_STREQ(error.what(), f.Message);
    }
  }
}

}  // namespace
}  // namespace vrk::model
