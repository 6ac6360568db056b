// The program's material client, the grouping of material sets by soil
// model and material kind, and the enumerator over a material list.

#include <gtest/gtest.h>

#include <filesystem>

#include "materials/client/materials_group.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/user_defined_strategy.h"
#include "materials/soil/udsm/user_dlls.h"
#include "materials/structures/plate_materials.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/errors.h"

namespace vrk::materials {
namespace {

// Owns one material list to which the tests add soils and plates; group lists are then built from
// it.
class MaterialGroups : public ::testing::Test, public testing::TMaterialTestBase {
 protected:
  MaterialGroups() : FList(objectmodel::VrkNew<TVrkMaterialList>(&Manager, true)) { RegisterSoilMaterialClass(); }
  // Frees the list and the sets it owns while the base class with Manager still exists.
  ~MaterialGroups() override { FList.reset(); }

  TVrkMaterial* AddSoil(TSoilModelType model) { return FList->CreateMaterial(&TMatSoil::StaticClass(), true, model); }
  TVrkMaterial* AddPlate() { return FList->CreateMaterial(&TMatPlate2D::StaticClass(), true, smNone0); }

  objectmodel::TVrkOwned<TVrkMaterialList> FList;
};

TEST_F(MaterialGroups, SoilSetsGroupByModelAndOthersByKindInOrderOfFirstSet) {
  // The elements of a braced list are evaluated from left to right, so soils has the same order as
  // the material list.
  std::vector<TVrkMaterial*> soils = {AddSoil(smMC), AddSoil(smMC), AddSoil(smMC)};
  TVrkMaterial* plate = AddPlate();
  soils.push_back(AddSoil(smMC));
  soils.push_back(AddSoil(smMC));
  // The plate sits between the third and fourth soil but does not split their group: the five
  // soils form group 0 and the plate group 1, in the order in which each name first appears.
  const TMaterialsGroupList groups(*FList);
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups.Group(0).FullyQualifiedName(), "Soil - Mohr-Coulomb");
  ASSERT_EQ(groups.Group(0).ModelsCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(groups.Group(0).GetModel(i), soils[static_cast<std::size_t>(i)]);
  EXPECT_EQ(groups.Group(1).FullyQualifiedName(), "Plate");
  ASSERT_EQ(groups.Group(1).ModelsCount(), 1);
  EXPECT_EQ(groups.Group(1).ModelsList().GetMaterial(0), plate);
  // GetModel casts to a soil set and throws for the plate; ModelsList, used above, gives the set
  // without that cast.
  EXPECT_THROW(groups.Group(1).GetModel(0), objectmodel::EInvalidCast);
  // The groups do not own the sets.
  EXPECT_EQ(FList->Count(), 6);
}

TEST_F(MaterialGroups, LookupIgnoresCaseAndEmptyListGivesNoGroups) {
  AddSoil(smLE);
  TMaterialsGroupList groups(*FList);
  ASSERT_NE(groups.GetByFullyQualifiedName("soil - LINEAR ELASTIC"), nullptr);
  EXPECT_EQ(groups.GetByFullyQualifiedName("Soil - Mohr-Coulomb"), nullptr);
  // The new soil also enters FList, but the groups change through this call alone. The name
  // differs only in letter case, so the set joins the existing group and no second one appears.
  groups.AddToMaterialsGroup("SOIL - linear elastic", AddSoil(smLE));
  EXPECT_EQ(groups.Count(), 1);
  EXPECT_EQ(groups.Group(0).ModelsCount(), 2);
  auto empty = objectmodel::VrkNew<TVrkMaterialList>(&Manager, true);
  EXPECT_EQ(TMaterialsGroupList(*empty).Count(), 0);
}

TEST_F(MaterialGroups, UserDefinedSetsGroupPerLibraryAndModel) {
  const TUserDLLs libraries{std::filesystem::path(VRK_UDSM_TEST_FOLDER)};
  // The global pointer refers to a local object, so it has to be taken back before this test
  // returns.
  SetUserDLLs(&libraries);
  const auto userSoil = [&](const char* model) {
    auto* soil = dynamic_cast<TMatSoil*>(AddSoil(smUD1));
    // The model smUD1 is what gives the soil the user-defined strategy that this cast expects.
    auto* strategy = dynamic_cast<TMatSoilUserDefinedStrategy*>(soil->Strategy());
    strategy->SetDLLName("bare64.so");
    strategy->SetUserModelName(model);
    return soil;
  };
  userSoil("<Model 1>");
  userSoil("<Model 2>");
  userSoil("<Model 1>");
  const TMaterialsGroupList groups(*FList);
  // The group names are already built, so the libraries are no longer needed. Resetting before the
  // ASSERT matters, since a failing ASSERT returns at once and would leave the pointer to a
  // destroyed object.
  SetUserDLLs(nullptr);
  // The group name joins library and model, so three sets from one library form two groups, with
  // two sets of the first model and one of the second.
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups.Group(0).FullyQualifiedName(), "Soil - bare64.so - <Model 1>");
  EXPECT_EQ(groups.Group(0).ModelsCount(), 2);
  EXPECT_EQ(groups.Group(1).FullyQualifiedName(), "Soil - bare64.so - <Model 2>");
}

TEST_F(MaterialGroups, EnumeratorStopsAtTheEndAndStaysThere) {
  TMaterialEnumerator enumerator = EnumerateMaterials(*FList);
  EXPECT_FALSE(enumerator.MoveNext());
  EXPECT_FALSE(enumerator.MoveNext());
  // The position stayed at 0: with one set now, the next step passes it.
  AddPlate();
  EXPECT_FALSE(enumerator.MoveNext());
  // A fresh enumerator starts before the first set, so its first step lands on index 0, whereas
  // the used one had already reached that position on the empty list.
  TMaterialEnumerator fresh = EnumerateMaterials(*FList);
  ASSERT_TRUE(fresh.MoveNext());
  EXPECT_EQ(fresh.GetCurrent(), FList->GetMaterial(0));
  EXPECT_FALSE(fresh.MoveNext());
}

// No fixture cleans up here, so the test frees the global client itself at the end.
TEST(OutputMaterialClient, BecomesTheGlobalClientWithAxisAndDimension) {
  TOutputMaterialClient* client = CreateOutputMaterialClient(false, true);
  EXPECT_EQ(MaterialClient(), client);
  EXPECT_EQ(client->VerticalAxis(), caZAxis);
  EXPECT_TRUE(client->Is3D());
  EXPECT_TRUE(client->MaterialIPConfigurerArray().empty());
  // Creating the second client replaces the first as global client, so the pointer to the first is
  // not used after this line.
  TOutputMaterialClient* second = CreateOutputMaterialClient(true, false);
  EXPECT_EQ(MaterialClient(), second);
  EXPECT_EQ(second->VerticalAxis(), caYAxis);
  EXPECT_EQ(second->WorldDimensions(), wd2D);
  FreeMaterialClient();
}

}  // namespace
}  // namespace vrk::materials
