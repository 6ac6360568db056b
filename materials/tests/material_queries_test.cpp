/*
 * Builds a small material list and checks the queries made on it: numbered lookup by soil or
 * structure type, soil model flags, parameter values, the record that gathers them, and the data
 * of user-defined models. The fixture creates the list under an object manager, and the order in
 * which Add creates materials decides the numbers the queries give back. Two tests need no list:
 * one walks the structure types, the other the process-wide client settings. The user model lookup
 * and the client settings outlive a test, so the tests that change them clear or restore them at
 * the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/base/material_client_settings.h"
#include "materials/base/material_declarations.h"
#include "materials/base/material_list.h"
#include "materials/base/material_queries.h"
#include "materials/tests/material_test_classes.h"
#include "materials/tests/query_test_classes.h"

namespace vrk::materials {
namespace {

using namespace testing;  // NOLINT: the stand-in classes
using objectmodel::VrkNew;

// The order of construction matters. TMaterialTestBase saves the registered class roles before the
// constructor body calls RegisterQueryClasses, and puts them back afterwards. FList belongs to the
// derived class, so it is destroyed before the Manager it was created with.
class MaterialQueries : public ::testing::Test, public TMaterialTestBase {
 protected:
  MaterialQueries() : FList(VrkNew<TVrkMaterialList>(&Manager, true)) { RegisterQueryClasses(); }
  // T must be the exact class wanted: its descriptor tells the list what to create, and the result
  // is cast without a check. An empty name leaves the material with the name it got at creation.
  template <class T>
  T* Add(const std::string& name = "") {
    auto* material = static_cast<T*>(FList->CreateMaterial(&T::StaticClass(), true, smNone0));
    if (!name.empty()) material->SetName(name);
    return material;
  }
  objectmodel::TVrkOwned<TVrkMaterialList> FList;
};

// Numbers are 1-based and skip materials that are not soils. The list holds Wall, Sand, an anchor
// and Clay, so Sand is number 1 and Clay number 2, although Clay is fourth in the list.
TEST_F(MaterialQueries, SoilMaterialsByNumberAndName) {
  Add<TQueryPlate2D>("Wall");
  auto* sand = Add<TQuerySoil>("Sand");
  Add<TQueryAnchor>();
  auto* clay = Add<TQuerySoil>("Clay");
  clay->SetIdentification("Sand");  // identifications are not what is looked up
  EXPECT_EQ(CountSoilMaterials(*FList), 2);
  EXPECT_EQ(GetSoilMaterialByNumber(*FList, 1), sand);
  EXPECT_EQ(GetSoilMaterialByNumber(*FList, 2), clay);
  // A number below 1 or past the count of two gives null rather than an error.
  for (int number : {0, -1, 3}) EXPECT_EQ(GetSoilMaterialByNumber(*FList, number), nullptr) << number;
  // The result is a soil number that GetSoilMaterialByNumber accepts, with 0 for not found. Clay
  // is still found by its name although its identification now reads "Sand".
  EXPECT_EQ(FindMaterialByIdentification(*FList, "Clay"), 2);
  EXPECT_EQ(FindMaterialByIdentification(*FList, "Sand"), 1);
  EXPECT_EQ(FindMaterialByIdentification(*FList, "clay"), 0);  // case-sensitive
  EXPECT_EQ(FindMaterialByIdentification(*FList, "Wall"), 0);  // soil materials only
}

// Creation order matters here as well: the two anchors are numbered 1 and 2 even though a soil
// stands between them. Lookup and count follow different rules for some types, so a count of 0
// does not mean that lookup number 1 gives null.
TEST_F(MaterialQueries, StructureMaterialsByType) {
  auto* grid = Add<TQueryGeoGrid>();
  auto* firstAnchor = Add<TQueryAnchor>();
  auto* soil = Add<TQuerySoil>();
  auto* secondAnchor = Add<TQueryAnchor2D>();
  auto* row = Add<TQueryEmbeddedPile2D>();
  // Without springs a point support takes the anchors, but counts none.
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsPointSupport, 2), secondAnchor);
  EXPECT_EQ(CountStructureMaterials(*FList, model::fsPointSupport), 0);
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsNodeToNodeAnchor, 1), firstAnchor);
  // Both anchor classes count, so the 2D anchor is the second of the two.
  EXPECT_EQ(CountStructureMaterials(*FList, model::fsFixedAnchor), 2);
  // The count for the 2D geogrid type is 0, while the next line still gets the grid as its number
  // 1.
  EXPECT_EQ(CountStructureMaterials(*FList, model::fsGeoGrid2D), 0);
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsGeoGrid2D, 1), grid);
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsInterface, 1), soil);
  EXPECT_EQ(CountStructureMaterials(*FList, model::fsVolumePile), 1);
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsEmbeddedPileRow, 1), row);
  EXPECT_EQ(CountStructureMaterials(*FList, model::fsEmbeddedPile), 1);  // the row is an embedded pile
  // One grid exists, so 0 and 2 are the nearest numbers outside the range on either side.
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsGeoGrid, 0), nullptr);
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsGeoGrid, 2), nullptr);
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsWall, 1), nullptr);
  EXPECT_EQ(CountStructureMaterials(*FList, model::fsRigidBody), 0);

  // A single spring ends the fallback to anchors. Springs replace the anchors instead of being put
  // in front of them: number 2, which was the second anchor above, is now null.
  auto* spring = Add<TQuerySpring>();
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsPointSupport, 1), spring);
  EXPECT_EQ(GetStructureMaterialByNumber(*FList, model::fsPointSupport, 2), nullptr);
  EXPECT_EQ(CountStructureMaterials(*FList, model::fsPointSupport), 1);
}

TEST(MaterialQueryTypes, StructureTypesWithMaterial) {
  // Types listed here must answer false; a type left out is expected to have a material.
  const std::vector<model::TStructureType> without = {model::fsNone,         model::fsSoil,        model::fsDistLoad,
                                                      model::fsLineLoad,     model::fsPointLoad,   model::fsWDistLoad,
                                                      model::fsPrediscDispl, model::fsWell,        model::fsDrain,
                                                      model::fsHeatpipe,     model::fsSurfaceDrain};
  int withMaterial = 0;
  for (int type = 0; type < model::kStructureTypeCount; ++type) {
    const auto structureType = static_cast<model::TStructureType>(type);
    const bool expected = std::find(without.begin(), without.end(), structureType) == without.end();
    EXPECT_EQ(StructureTypeHasMaterial(structureType), expected) << type;
    withMaterial += expected ? 1 : 0;
  }
  // The fixed total guards the list above. A newly added structure type is expected to have a
  // material by default, which would make this 18 and fail until someone has decided where the
  // type belongs.
  EXPECT_EQ(withMaterial, 17);
}

TEST_F(MaterialQueries, SoilModelFlags) {
  auto* soil = Add<TQuerySoil>();
  // True holds the queries that must answer true for Value. The loop below expects false from the
  // other queries in the list called all, so a case also states what the model is not.
  struct TCase {
    int Value;
    std::vector<bool (*)(const TVrkMaterial*)> True;
  };
  // The values 2, 15 and 50 match no query at all. Values 3 and 4 differ in the Hssmall flag
  // alone, and the user-defined model 100 also counts as softening.
  const TCase cases[] = {
      {1, {IsMaterialElastic}},
      {2, {}},
      {3, {IsMaterialIsotropic, IsMaterialSoftening}},
      {4, {IsMaterialIsotropic, IsMaterialSoftening, IsMaterialHssmall}},
      {5, {IsMaterialIsotropic, IsMaterialCamClay}},
      {6, {IsMaterialIsotropic, IsMaterialCamClay}},
      {7, {IsMaterialJointedRock}},
      {8, {IsMaterialIsotropic, IsMaterialCamClay, IsMaterialModifiedCamClay}},
      {9, {IsMaterialSoftening, IsMaterialASS}},
      {10, {IsMaterialHoekBrown}},
      {11, {IsMaterialIsotropic, IsMaterialSekiguchiOhta}},
      {12, {IsMaterialIsotropic, IsMaterialSekiguchiOhta}},
      {13, {IsMaterialIsotropic, IsMaterialConcrete}},
      {14, {IsMaterialUBC3DQLM}},
      {15, {}},
      {100, {IsMaterialUserDefined, IsMaterialSoftening}},
      {50, {}},
  };
  // A query missing from this list is never called by the loop, so a new flag query has to be
  // added here as well as to the cases.
  const std::vector<bool (*)(const TVrkMaterial*)> all = {
      IsMaterialElastic,         IsMaterialIsotropic,   IsMaterialUserDefined,   IsMaterialCamClay,
      IsMaterialModifiedCamClay, IsMaterialSoftening,   IsMaterialHssmall,       IsMaterialASS,
      IsMaterialHoekBrown,       IsMaterialJointedRock, IsMaterialSekiguchiOhta, IsMaterialConcrete,
      IsMaterialUBC3DQLM};
  for (const TCase& c : cases) {
    soil->SetSoilModel(c.Value);
    EXPECT_EQ(GetMaterialSoilModel(*soil), c.Value);
    for (std::size_t i = 0; i < all.size(); ++i) {
      // Queries are compared by function address, which is why both lists hold plain function
      // pointers.
      const bool expected = std::find(c.True.begin(), c.True.end(), all[i]) != c.True.end();
      EXPECT_EQ(all[i](soil), expected) << "value " << c.Value << ", test " << i;
      EXPECT_FALSE(all[i](nullptr));
    }
  }
  // A new soil is not nonporous before its drainage is set.
  EXPECT_FALSE(IsMaterialNonporous(soil));
  soil->SetDrainage(dsNonPorous);
  EXPECT_TRUE(IsMaterialNonporous(soil));
  soil->SetDrainage(dsUndrainedC);
  EXPECT_TRUE(IsMaterialUnDrainedC(soil));
  EXPECT_FALSE(IsMaterialNonporous(nullptr));
  EXPECT_FALSE(IsMaterialUnDrainedC(nullptr));
  // A beam answers 0, which is none of the model values in the cases above.
  EXPECT_EQ(GetMaterialSoilModel(*Add<TQueryBeam>()), 0);
}

TEST_F(MaterialQueries, ElasticStructureReadsTheElasticitySetting) {
  auto* plate = Add<TQueryPlate2D>();
  EXPECT_TRUE(IsMaterialElasticStructure(plate));
  plate->SetElasticity(esElastoPlastic);
  EXPECT_FALSE(IsMaterialElasticStructure(plate));
  plate->SetElasticity(esElastoPlasticMK);
  EXPECT_FALSE(IsMaterialElasticStructure(plate));
  plate->SetElasticity(esElastic);
  EXPECT_TRUE(IsMaterialElasticStructure(plate));
  // Null counts as elastic here, unlike the soil flags, which answer false for null.
  EXPECT_TRUE(IsMaterialElasticStructure(nullptr));
  EXPECT_TRUE(IsMaterialElasticStructure(Add<TQueryBeam>()));  // no elasticity at all
}

TEST_F(MaterialQueries, ParameterValues) {
  auto* soil = Add<TQuerySoil>();
  // The void ratio follows from the porosity n as n / (1 - n): 0.5 / 0.5 gives 1. At n = 1 the
  // divisor would be zero, so the query answers 1e100, as it does for null.
  soil->SetParameterValue(ppNinit, 0.5);
  EXPECT_DOUBLE_EQ(MaterialInitialVoidRatio(soil), 1.0);
  soil->SetParameterValue(ppNinit, 1.0);
  EXPECT_EQ(MaterialInitialVoidRatio(soil), 1e100);
  EXPECT_EQ(MaterialInitialVoidRatio(nullptr), 1e100);
  // The angle is stored in degrees; the sine of 30 degrees is 0.5.
  soil->SetParameterValue(ppPhi, 30.0);
  EXPECT_NEAR(MaterialSinPhi(soil), 0.5, 1e-12);
  soil->SetParameterValue(ppGammaSat, 20.0);
  EXPECT_DOUBLE_EQ(MaterialGammaSat(soil), 20.0);
  EXPECT_EQ(MaterialD(soil), 0.0);  // no such parameter

  // One weight query serves both plate classes although they keep the weight under different
  // parameters, ppW2d and ppW3d. A beam gives 0.
  auto* plate2D = Add<TQueryPlate2D>();
  plate2D->SetParameterValue(ppW2d, 8.0);
  EXPECT_DOUBLE_EQ(MaterialWeight(plate2D), 8.0);
  auto* plate3D = Add<TQueryPlate3D>();
  plate3D->SetParameterValue(ppW3d, 5.0);
  EXPECT_DOUBLE_EQ(MaterialWeight(plate3D), 5.0);
  EXPECT_EQ(MaterialWeight(Add<TQueryBeam>()), 0.0);

  // These queries answer 0 for null. MaterialInitialVoidRatio is left out because its answer for
  // null is 1e100.
  for (double (*query)(const TVrkMaterial*) :
       {MaterialGammaSat, MaterialGammaUnsat,  MaterialWeight,      MaterialGamma07, MaterialD,
        MaterialA,        MaterialNp,          MaterialMp,          MaterialM,       MaterialCRef,
        MaterialCIncr,    MaterialVerticalRef, MaterialLSpacing,    MaterialRInter,  MaterialSigCi,
        MaterialMi,       MaterialGSI,         MaterialDisturbance, MaterialK0Nc,    MaterialSinPhi})
    EXPECT_EQ(query(nullptr), 0.0);
}

// ReadSettings takes flags and numbers from one soil in a single call. The inputs are chosen so
// that a derived field differs from the parameter behind it.
TEST_F(MaterialQueries, MaterialPropertiesRecord) {
  auto* soil = Add<TQuerySoil>();
  soil->SetSoilModel(1);
  soil->SetDrainage(dsUndrainedC);
  soil->SetParameterValue(ppPhi, 30.0);
  soil->SetParameterValue(ppNinit, 0.2);
  soil->SetParameterValue(ppK0Nc, 0.6);
  soil->SetParameterValue(ppM, 1.2);
  soil->SetParameterValue(ppCRef, 5.0);

  TMaterialProperties properties;
  properties.ReadSettings(soil);
  EXPECT_EQ(properties.Material, soil);
  EXPECT_TRUE(properties.IsMaterialElastic);
  for (bool flag : {properties.IsMaterialIsotropic, properties.IsMaterialUserDefined, properties.IsMaterialCamClay,
                    properties.IsMaterialModiefiedCamClay, properties.IsMaterialSoftening, properties.IsMaterialHssmall,
                    properties.IsMaterialASS, properties.IsMaterialHoekBrown, properties.IsMaterialSekiguchiOhta,
                    properties.IsMaterialConcrete, properties.IsMaterialUBC3DQLM, properties.IsMaterialNonporous})
    EXPECT_FALSE(flag);
  EXPECT_TRUE(properties.IsMaterialUnDrainedC);
  EXPECT_NEAR(properties.SoilPropSinPhi, 0.5, 1e-12);
  // The record keeps the angle in radians, with its sine and cosine: 30 degrees gives pi / 6, 0.5
  // and the square root of 1 - 0.25.
  EXPECT_NEAR(properties.SoilPropCosPhi, std::sqrt(0.75), 1e-12);
  EXPECT_NEAR(properties.SoilPropPhi, M_PI / 6.0, 1e-12);
  // A porosity of 0.2 gives 0.2 / 0.8 = 0.25.
  EXPECT_NEAR(properties.SoilPropInitialVoidRatio, 0.25, 1e-12);
  EXPECT_DOUBLE_EQ(properties.SoilPropK0nc, 0.6);
  // This field is filled from ppM.
  EXPECT_DOUBLE_EQ(properties.SoilProLay31, 1.2);
  EXPECT_DOUBLE_EQ(properties.SoilPropCRef, 5.0);

  // Clearing resets every field, the drainage flag and K0nc included.
  properties.Clear();
  EXPECT_EQ(properties.Material, nullptr);
  EXPECT_FALSE(properties.IsMaterialElastic);
  EXPECT_FALSE(properties.IsMaterialUnDrainedC);
  EXPECT_EQ(properties.SoilPropK0nc, 0.0);
  // A cleared record holds 0 here, not the 1e100 that the query gives for null.
  EXPECT_EQ(properties.SoilPropInitialVoidRatio, 0.0);

  properties.ReadSettings(soil);
  // Reading null must not leave values of the soil read just before, so it has to reset the record
  // too.
  properties.ReadSettings(nullptr);
  EXPECT_FALSE(properties.IsMaterialUnDrainedC);
  EXPECT_EQ(properties.SoilPropK0nc, 0.0);

  properties.ReadSettings(soil);
  // Only flags change: the material and the numbers read before stay as they were.
  properties.SetAllToTrue();
  EXPECT_TRUE(properties.IsMaterialHoekBrown);
  EXPECT_TRUE(properties.IsMaterialNonporous);
  EXPECT_TRUE(properties.IsMaterialUnDrainedC);
  EXPECT_EQ(properties.Material, soil);
  EXPECT_DOUBLE_EQ(properties.SoilPropK0nc, 0.6);
}

TEST_F(MaterialQueries, UserDefinedModels) {
  auto* soil = Add<TQuerySoil>();
  soil->SetText(ppUserDLLName, "udsm.so");
  soil->SetText(ppUserModel, "Creep");
  // The two models share a name but have two and three state variables, so a result shows which
  // one was used. The count comes from the registered model, the names and units from the model
  // held by the soil.
  TUserModel current{"1", "Creep", {}, {{"eps_cr", "%"}, {"age", "T"}}};
  TUserModel registered{"1", "Creep", {}, {{"a", ""}, {"b", ""}, {"c", ""}}};
  soil->Model = &current;
  std::vector<std::string> asked;
  SetUserModelLookup([&](const std::string& library, const std::string& model) -> const TUserModel* {
    asked.push_back(library + "|" + model);
    return model == "Creep" ? &registered : nullptr;
  });
  // The strings start non-empty so that a query that leaves them untouched would be noticed.
  std::string name = "x";
  std::string unit = "y";

  // Not the user-defined strategy: nothing.
  EXPECT_EQ(GetUserDefinedModelDLLName(soil), "");
  EXPECT_EQ(GetUserDefinedStateVariableCount(soil), 0);
  GetUserDefinedStateVariableNameAndUnit(soil, 0, name, unit);
  EXPECT_EQ(name + unit, "");

  soil->Strategy = &TQueryUserStrategy::StaticClass();
  EXPECT_EQ(GetUserDefinedModelDLLName(soil), "udsm.so");
  EXPECT_EQ(GetUserDefinedModelName(soil), "Creep");
  EXPECT_EQ(GetUserDefinedModelKey(soil), "udsm.soCreep");
  EXPECT_EQ(GetUserDefinedStateVariableCount(soil), 3);
  // The lookup has run once, for the count just above. The library name, model name and key are
  // read without it, and the calls made before the strategy was set did not reach it either.
  EXPECT_EQ(asked, std::vector<std::string>{"udsm.so|Creep"});
  GetUserDefinedStateVariableNameAndUnit(soil, 1, name, unit);
  EXPECT_EQ(name, "age");
  EXPECT_EQ(unit, "T");
  // Index 2 would exist among the three registered variables, but the soil's own model has two, so
  // both strings are emptied.
  for (int index : {-1, 2}) {
    GetUserDefinedStateVariableNameAndUnit(soil, index, name, unit);
    EXPECT_EQ(name + unit, "") << index;
  }
  // The lookup returns null for this model, which gives a count of 0.
  soil->SetText(ppUserModel, "Other");
  EXPECT_EQ(GetUserDefinedStateVariableCount(soil), 0);
  EXPECT_EQ(GetUserDefinedModelKey(nullptr), "");
  EXPECT_EQ(GetUserDefinedStateVariableCount(nullptr), 0);
  // The lookup refers to local variables of this test, so it must be gone before they are.
  SetUserModelLookup(nullptr);
}

}  // namespace
}  // namespace vrk::materials

namespace vrk::materials {
namespace {

TEST(MaterialClientSettings, SettersOfTheDataLoader) {
  // The settings are one shared object returned by reference, so a copy is needed to restore them.
  const TMaterialClientSettings saved = MaterialClientSettings();
  // One call sets both the dimensions and the vertical axis: Z in 3D, Y in 2D.
  SetMaterialClientIs3D(true);
  EXPECT_TRUE(MaterialClientSettings().Is3D());
  EXPECT_EQ(MaterialClientSettings().VerticalAxis, caZAxis);
  SetMaterialClientIs3D(false);
  EXPECT_EQ(MaterialClientSettings().WorldDimensions, wd2D);
  EXPECT_EQ(MaterialClientSettings().VerticalAxis, caYAxis);
  SetMaterialClientAllowFlow(true);
  EXPECT_TRUE(MaterialClientSettings().AllowFlow);
  // Allowing flow switches this second flag on along with the first.
  EXPECT_TRUE(MaterialClientSettings().AllowFlowLinearUserDefined);
  SetMaterialClientAllowMultipleMaterials(true);
  EXPECT_TRUE(MaterialClientSettings().AllowMultipleMaterials);
  EXPECT_FALSE(IsThermalProject());
  MaterialClientSettings().Thermal = true;
  EXPECT_TRUE(IsThermalProject());
  MaterialClientSettings() = saved;
}

}  // namespace
}  // namespace vrk::materials
