#include "materials/soil/strategies/user_defined_strategy.h"

#include <gtest/gtest.h>

#include "materials/base/material_client_settings.h"
#include "objectmodel/hidden_toggles.h"

#include <filesystem>
#include <vector>

#include "materials/base/material_classes.h"
#include "materials/base/material_declarations.h"
#include "materials/base/material_queries.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/soil_strategies.h"
#include "materials/soil/udsm/user_dlls.h"
#include "objectmodel/object_manager.h"

namespace vrk::materials {
namespace {

// The material layer's settings as a fresh project has them, flow allowed,
// and the drainage-type hint on.
void ResetUserDefinedTestSettings() {
  MaterialClientSettings() = TMaterialClientSettings{};
  MaterialClientSettings().AllowFlow = true;
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", false);
}

// The test libraries: full64.so has the model "Argile étendue" with three
// parameters, bare64.so ten default models.
class UserDefinedStrategy : public ::testing::Test {
 protected:
  UserDefinedStrategy() : Libraries(std::filesystem::path(VRK_UDSM_TEST_FOLDER)) {
    ResetUserDefinedTestSettings();
    SetStrategyClassForSoilModel(SoilStrategyClassForValue);
    // Other suites of this program clear the class roles when they end.
    RegisterMaterialClass(TMaterialClassRole::mcrSoilUserDefinedStrategy, TMatSoilUserDefinedStrategy::StaticClass());
    SetUserModelLookup(
        [this](const std::string& library, const std::string& model) { return Libraries.UserModel(library, model); });
    SetUserDLLs(&Libraries);
  }
  ~UserDefinedStrategy() override {
    SetUserDLLs(nullptr);
    SetUserModelLookup(nullptr);
    UnregisterMaterialClasses();
  }
  objectmodel::TVrkOwned<TMatSoil> NewUserDefinedSoil() {
    auto soil = TMatSoil::CreateSoil(&Manager, smUD1);
    Strategy = dynamic_cast<TMatSoilUserDefinedStrategy*>(soil->Strategy());
    return soil;
  }
  static int ShownUserParameters(const TMatSoil& soil) {
    int shown = 0;
    for (int i = 1; i <= 50; ++i) shown += soil.GetParameterWithID(ppUser, i)->Visible() ? 1 : 0;
    return shown;
  }

  TUserDLLs Libraries;
  objectmodel::TVrkObjectManager Manager;
  TMatSoilUserDefinedStrategy* Strategy = nullptr;
};

const char* const kFullModel = "Argile \xc3\xa9tendue";

TEST_F(UserDefinedStrategy, SelectingLibraryAndModel) {
  auto soil = NewUserDefinedSoil();
  ASSERT_NE(Strategy, nullptr);
  EXPECT_EQ(SoilStrategyClassForValue(100)->Class, &TMatSoilUserDefinedStrategy::StaticClass());
  auto* libraries = dynamic_cast<TIPTextFromList*>(
      Strategy->GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppUserDLLName).Description)));
  ASSERT_NE(libraries, nullptr);
  ASSERT_EQ(libraries->ListCount(), 2);
  EXPECT_EQ(libraries->GetListItem(1), "full64.so");
  EXPECT_EQ(ShownUserParameters(*soil), 0);

  Strategy->SetDLLName("full64.so");
  auto* models = dynamic_cast<TIPTextFromList*>(
      Strategy->GetIntrinsicPropertyByName(std::string(ParameterInfoOf(ppUserModel).Description)));
  ASSERT_EQ(models->ListCount(), 2);
  EXPECT_EQ(Strategy->UserModel(), nullptr);

  Strategy->SetUserModelName(kFullModel);
  ASSERT_NE(Strategy->UserModel(), nullptr);
  EXPECT_EQ(ShownUserParameters(*soil), 3);
  EXPECT_EQ(soil->GetParameterWithID(ppUser, 3)->GetCaption(), "phi");
  EXPECT_EQ(Strategy->FullyQualifiedUserModelName(), std::string("full64.so - ") + kFullModel);
  EXPECT_EQ(soil->GetChoice(ppUserDefinedIndex), 0);
  // The material queries find the names the strategy keeps.
  EXPECT_EQ(GetUserDefinedModelDLLName(soil.get()), "full64.so");
  EXPECT_EQ(GetUserDefinedModelName(soil.get()), kFullModel);
  EXPECT_EQ(GetUserDefinedStateVariableCount(soil.get()),
            static_cast<int>(Strategy->UserModel()->StateVariables.size()));

  // Another model clears the user parameters.
  soil->SetParameterWithIdValue(ppUser, 1, 5);
  Strategy->SetUserModelName("");
  Strategy->SetDLLName("bare64.so");
  Strategy->SetUserModelName("<Model 4>");
  EXPECT_EQ(ShownUserParameters(*soil), 50);
  EXPECT_EQ(soil->GetParameterWithIdValue(ppUser, 1), 0);
  EXPECT_EQ(soil->GetChoice(ppUserDefinedIndex), 3);

  std::vector<double> arr(90, 0);
  soil->SetParameterWithIdValue(ppUser, 50, 7);
  soil->SaveToArrayOfDoubles(arr, nullptr);
  EXPECT_DOUBLE_EQ(arr[79], 7);
}

TEST_F(UserDefinedStrategy, InterfaceStiffnessFromG) {
  auto soil = NewUserDefinedSoil();
  soil->SetSuspendUpdatingParameters(true);
  soil->SetValue(ppGRef, 1000);
  soil->SetSuspendUpdatingParameters(false);
  soil->UpdateParameters(ppInitialize);
  // 2 G (1 - 0.45)/(1 - 0.9) = 11 G.
  EXPECT_NEAR(soil->GetValue(ppEOedRef), 11000, 1e-9);
  soil->SetParameterValue(ppEOedRef, 22000);
  EXPECT_NEAR(soil->GetValue(ppGRef), 2000, 1e-9);
}

TEST_F(UserDefinedStrategy, ReadWithAnUnknownLibrary) {
  objectmodel::SetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT", true);
  auto soil = NewUserDefinedSoil();
  soil->SetIdentification("UD");
  soil->SetSuspendUpdatingParameters(true);
  Strategy->SetDLLName("gone.dll");
  Strategy->SetUserModelName("model");
  soil->SetValue(ppCRef, 1);
  soil->SetParameterWithIdValue(ppUser, 2, 4);
  soil->SetSuspendUpdatingParameters(false);
  soil->UpdateParameters(ppInitialize);
  EXPECT_EQ(Strategy->DLLName(), "gone.dll");
  EXPECT_EQ(Strategy->UserModelName(), "");
  EXPECT_EQ(Strategy->UserModel(), nullptr);
  EXPECT_EQ(ShownUserParameters(*soil), 0);
  EXPECT_EQ(soil->GetParameterWithIdValue(ppUser, 2), 4);

  std::vector<std::string> texts;
  bool continueValidating = true;
  EXPECT_FALSE(Strategy->Validate(
      [&](TValidateEventType, const std::string& text, TMatPropKind, int) {
        texts.push_back(text);
        return true;
      },
      continueValidating));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "User model not selected.");
}

}  // namespace
}  // namespace vrk::materials
