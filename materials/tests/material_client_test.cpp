/*
 * Checks TMaterialClient, which runs a list of configurers over a material, both through direct
 * calls to ConfigureMaterial and through the hook that fires while a material is constructed. Two
 * helpers feed the tests: a soil whose enumeration starts at a value the material point configurer
 * disables, and a configurer that returns a fixed answer and counts its calls. The global client
 * and the hook are state shared between tests, so the fixture frees the client when a test ends.
 * The later tests cover the handover of that global state: replacement, handing in the same client
 * twice, and clients that are destroyed in different orders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "materials/base/material_configuration.h"
#include "materials/base/material_declarations.h"
#include "materials/client/material_client.h"
#include "materials/structures/plate_materials.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/hidden_toggles.h"

namespace vrk::materials {
namespace {

using objectmodel::VrkNew;

// A soil material with a small soil-model enumeration whose new sets start
// at value 3 (hardening soil), so that the configurer has something to move.
class TClientTestSoil : public TMatSoil_Virtual {
  VRK_CLASS(TClientTestSoil)
 public:
  using TMatSoil_Virtual::TMatSoil_Virtual;
  double CalcDefaultK0() override { return 0.5; }
  void InitializeMaterialProps() override {
    TMatSoil_Virtual::InitializeMaterialProps();
    SetSoilModel(3);
  }
  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
    // A value is the position of its text in this list, so 3 is "Hardening soil" and 4 is "HS
    // small"; inserting a text shifts the numbers that the tests use.
    AddMaterialEnumerationIntrinsicPropertyDeclaration(
        list, ppSoilModel, TIPSoilModelEnumerationValue::StaticClass(),
        {"None", "Linear elastic", "Mohr-Coulomb", "Hardening soil", "HS small"}, {});
  }
  objectmodel::TIPEnumeration& SoilModel() const {
    // The declaration passes the kind ppSoilModel and no name; the lookup and the dereference rely
    // on that kind giving the name "SoilModel" and on the property being an enumeration.
    return *dynamic_cast<objectmodel::TIPEnumeration*>(GetIntrinsicPropertyByName("SoilModel"));
  }
};

// Reports a fixed answer and counts its calls.
class TFixedConfigurer : public TMaterialIPConfigurer {
 public:
  // The counter is borrowed and must outlive the configurer, so the tests declare it before the
  // client that holds the configurer.
  TFixedConfigurer(bool answer, int* calls) : FAnswer(answer), FCalls(calls) {}
  void Configure(TVrkMaterial&, bool, bool& hasChanged) override {
    ++*FCalls;
    // The answer overwrites the flag instead of being or-ed into it, so the client has to combine
    // the answers of several configurers itself.
    hasChanged = FAnswer;
  }

 private:
  bool FAnswer;
  int* FCalls;
};

class MaterialClientTest : public ::testing::Test, public testing::TMaterialTestBase {
 protected:
  // This body runs before the base classes are destroyed, so the client goes while Manager still
  // exists and is not left over for the next test.
  ~MaterialClientTest() override { FreeMaterialClient(); }
};

TEST_F(MaterialClientTest, DefaultsAndDimension) {
  TMaterialClient client;
  EXPECT_TRUE(client.Dynamics());
  EXPECT_TRUE(client.TransientFlow());
  EXPECT_TRUE(client.Thermal());
  EXPECT_DOUBLE_EQ(client.GravityInSI(), 9.81);
  EXPECT_DOUBLE_EQ(client.GroundWaterWeight(), 10.0);
  EXPECT_FALSE(client.Validate());
  EXPECT_FALSE(client.ReadOnly());
  EXPECT_EQ(client.ObjectManager(), nullptr);
  EXPECT_TRUE(client.AllowAdvancedTests());
  EXPECT_TRUE(client.AllowFlow());
  EXPECT_EQ(client.WorldDimensions(), wd3D);
  EXPECT_EQ(client.VerticalAxis(), caYAxis);
  EXPECT_FALSE(client.AllowFlowLinearUserDefined());
  EXPECT_FALSE(client.AllowMultipleMaterials());
  EXPECT_FALSE(client.IsMPM());
  client.SetIs3D(false);
  EXPECT_EQ(client.WorldDimensions(), wd2D);
  EXPECT_FALSE(client.Is3D());
}

TEST_F(MaterialClientTest, MaterialPointConfigurerLimitsSoilModels) {
  std::vector<std::unique_ptr<TMaterialIPConfigurer>> configurers;
  configurers.push_back(TMaterialIPCExcludeSoilModel::GetMPMSoilMaterialsConfigurer());
  SetMaterialClient(std::make_unique<TMaterialClient>(std::move(configurers)));

  // The client must be installed before this line: construction runs the hook, and that is what
  // disables the values 3 and 4.
  auto soil = VrkNew<TClientTestSoil>(&Manager);
  objectmodel::TIPEnumeration& soilModel = soil->SoilModel();
  for (int value : {0, 1, 2}) EXPECT_FALSE(soilModel.IsDisabledIntValue(value)) << value;
  for (int value : {3, 4}) EXPECT_TRUE(soilModel.IsDisabledIntValue(value)) << value;
  // Construction allows no changes: the disabled value stays.
  EXPECT_EQ(soilModel.IntValue(), 3);

  bool changed = false;
  // With changes allowed, the disabled 3 is moved to 0. The second call finds an enabled value,
  // has nothing to move, and must overwrite the true left in the flag with false.
  MaterialClient()->ConfigureMaterial(*soil, true, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(soilModel.IntValue(), 0);
  MaterialClient()->ConfigureMaterial(*soil, true, changed);
  EXPECT_FALSE(changed);
}

TEST_F(MaterialClientTest, ConfigurerLeavesStructureMaterialsAlone) {
  auto configurer = TMaterialIPCExcludeSoilModel::GetMPMSoilMaterialsConfigurer();
  auto plate = VrkNew<TMatPlate2D>(&Manager);
  // Starting at true shows that the configurer writes the flag itself, even for a material it does
  // not touch.
  bool changed = true;
  configurer->Configure(*plate, true, changed);
  EXPECT_FALSE(changed);
}

TEST_F(MaterialClientTest, AnyReportedChangeIsReportedOnce) {
  int calls = 0;
  TMaterialClient client;
  client.AddConfigurer(std::make_unique<TFixedConfigurer>(true, &calls));
  client.AddConfigurer(std::make_unique<TFixedConfigurer>(false, &calls));
  client.AddConfigurer(std::make_unique<TFixedConfigurer>(true, &calls));
  auto plate = VrkNew<TMatPlate2D>(&Manager);  // runs the hook once
  EXPECT_EQ(calls, 3);
  bool changed = false;
  // The second configurer answers false after the first answered true, and the result must still
  // be true. The configurers run regardless of earlier answers, so the count goes from 3 to 3 + 3
  // = 6.
  client.ConfigureMaterial(*plate, true, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(calls, 6);
}

TEST_F(MaterialClientTest, GlobalClientReplacementAndHook) {
  auto owned = std::make_unique<TMaterialClient>();
  // The raw pointer is taken before the move, because owned is null afterwards.
  TMaterialClient* client = owned.get();
  SetMaterialClient(std::move(owned));
  EXPECT_EQ(MaterialClient(), client);
  EXPECT_EQ(MaterialConfigurationHook(), client);
  // Handing in the current client again keeps it alive.
  SetMaterialClient(std::unique_ptr<TMaterialClient>(client));
  EXPECT_EQ(MaterialClient(), client);
  // Reading a member goes through the pointer, so a client deleted by the repeated handover would
  // be touched here and not merely compared by address.
  EXPECT_TRUE(MaterialClient()->Thermal());
}

// Freeing the client must take it out of the hook: ASan reports the use of
// a freed client otherwise.
TEST_F(MaterialClientTest, FreedClientsLeaveNoDanglingHook) {
  int calls = 0;
  SetMaterialClient(std::make_unique<TMaterialClient>());
  MaterialClient()->AddConfigurer(std::make_unique<TFixedConfigurer>(true, &calls));
  // Passing null destroys the current client together with its configurer, so the plate built
  // below must leave the counter at 0.
  SetMaterialClient(nullptr);
  EXPECT_EQ(MaterialConfigurationHook(), nullptr);
  auto plate = VrkNew<TMatPlate2D>(&Manager);
  EXPECT_EQ(calls, 0);

  // A client freed without ever becoming global.
  { TMaterialClient local; }
  EXPECT_EQ(MaterialConfigurationHook(), nullptr);
  auto soil = VrkNew<TClientTestSoil>(&Manager);
  EXPECT_EQ(soil->SoilModel().IntValue(), 3);

  // A newer client stays installed when an older one goes.
  auto older = std::make_unique<TMaterialClient>();
  // The newer client takes over the hook on construction. Destroying the older one may clear the
  // hook only if it still points to the older one, which is no longer so here.
  TMaterialClient newer;
  older.reset();
  EXPECT_EQ(MaterialConfigurationHook(), &newer);
}

TEST_F(MaterialClientTest, StartupSwitchesAreFixedWhenRead) {
  objectmodel::SetHiddenSetting("MPM_MODE", true);
  ReadMaterialClientStartupSwitches();
  // The setting is gone before the mode is queried, so a true answer can only come from the value
  // stored by the read above; the second read then picks up the cleared setting.
  objectmodel::ClearHiddenSetting("MPM_MODE");
  EXPECT_TRUE(IsMPMMode());
  ReadMaterialClientStartupSwitches();
  EXPECT_FALSE(IsMPMMode());
  objectmodel::ClearHiddenSetting("USE_NEW_MESHER");
  objectmodel::ClearHiddenSetting("USE_CLASSIC_MESHER");
}

}  // namespace
}  // namespace vrk::materials
