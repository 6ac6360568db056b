#include "reports/flag_manager.h"

#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "runtime/user_registry.h"

namespace vrk::reports {
namespace {

TGeometryFlagSet FlagsOf(std::initializer_list<int> flags) { return TGeometryFlagSet(flags); }

// Points the per-user store at an empty file of a temporary folder for the
// duration of a test.
class Flags : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder =
        std::filesystem::temp_directory_path() / ("vrk_flags_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
    FOldFile = runtime::TUserRegistry::DefaultFile();
    runtime::TUserRegistry::SetDefaultFile(FFolder / "registry.json");
  }
  void TearDown() override {
    runtime::TUserRegistry::SetDefaultFile(FOldFile);
    std::filesystem::remove_all(FFolder);
  }
  std::filesystem::path FFolder;
  std::filesystem::path FOldFile;
};

TEST(FlagTable, HoldsTheFlagsWithTheirTexts) {
  EXPECT_EQ(StorableGeometryFlags().Count(), 82);
  for (int flag : {11, 13, 22, 25, 29, 38, 39, 70, 71, 91}) {
    EXPECT_FALSE(StorableGeometryFlags().Contains(flag)) << flag;
    EXPECT_FALSE(GeometryFlagTable(flag).IsAvailableForMPM) << flag;
  }
  EXPECT_EQ(GeometryFlagTable(14).StorageName, "CrossSectionSoilBoundries");
  EXPECT_EQ(GeometryFlagTable(68).Name, "Structures in cross section ");
  EXPECT_EQ(GeometryFlagTable(92).StorageName, "PlasticPointsLiquefaction");
  EXPECT_FALSE(GeometryFlagTable(4).IsAvailableForMPM);
  EXPECT_TRUE(GeometryFlagTable(5).IsAvailableForMPM);
  EXPECT_THROW(GeometryFlagTable(93), EFlagError);
  EXPECT_EQ(ViewFlagCaption(vfModelExplorer), "Model explorer");
  EXPECT_EQ(ViewFlagStorageName(vfCommandLine), "CommandLine");
}

TEST(FlagTable, NamesAreLookedUpWithoutRegardToCaseAndUnknownNamesAreRefused) {
  EXPECT_EQ(StrToGeometryFlag("phreaticlevel"), 4);
  EXPECT_EQ(StrToGeometryFlag("GFFORCESLOADSLOAD"), 46);
  EXPECT_EQ(StrToViewFlag("VFLEGEND"), vfLegend);
  try {
    StrToGeometryFlag("PhreaticLevl");
    FAIL();
  } catch (const EFlagError& error) {
    EXPECT_STREQ(error.what(), "Unknown geometry flag: \"PhreaticLevl\"");
  }
  EXPECT_THROW(StrToViewFlag("Legend"), EFlagError);
  EXPECT_THROW(StrToGeometryFlag(""), EFlagError);
}

TEST_F(Flags, DefaultsFollowTheCallTypeAndTheKind) {
  struct TCase {
    std::uint8_t CallType;
    bool Is3D;
    std::function<std::unique_ptr<TFlagManager>(std::uint8_t, bool)> Make;
    TGeometryFlagSet Expected;
  };
  const auto model = [](std::uint8_t c, bool d) -> std::unique_ptr<TFlagManager> {
    return TFlagManager::Create<TFlagManagerModel>(c, d);
  };
  const auto structures = [](std::uint8_t c, bool d) -> std::unique_ptr<TFlagManager> {
    return TFlagManager::Create<TFlagManagerStructures>(c, d);
  };
  const TCase cases[] = {
      {5, false, model, FlagsOf({1, 3, 15, 18, 74, 75, 87})},
      {11, true, model, FlagsOf({1, 3, 15, 18, 74, 75, 87})},
      {1, false, model, FlagsOf({1, 3, 15, 18, 74, 75})},
      {9, true, model, FlagsOf({1, 3, 15, 18, 74, 75})},
      {2, true, model, FlagsOf({1, 15, 18, 74, 75})},
      {2, false, model, FlagsOf({1, 3, 15, 18, 74, 75})},
      {2, true, structures, FlagsOf({1, 3, 15, 18, 74, 75})},
      {3, false, model, FlagsOf({1, 3, 4, 10, 15, 18, 74, 75})},
      {4, true, structures, FlagsOf({1, 3, 4, 10, 15, 18, 74, 75})},
      {6, false, model, FlagsOf({18, 75})},
  };
  for (const TCase& c : cases) {
    auto manager = c.Make(c.CallType, c.Is3D);
    EXPECT_EQ(manager->GeometryFlags(), c.Expected) << int(c.CallType);
    EXPECT_EQ(manager->ViewFlags(), kAllViewFlags);
    EXPECT_TRUE(manager->Changed());
  }
  for (int callType : {0, 7, 8, 12}) {
    try {
      TFlagManager::Create<TFlagManagerModel>(static_cast<std::uint8_t>(callType), false);
      ADD_FAILURE() << callType;
    } catch (const EFlagError& error) {
      EXPECT_EQ(std::string(error.what()), "Unexpected CallType: " + std::to_string(callType));
    }
  }
}

TEST_F(Flags, ChangesRaiseOneEventOnlyWhenSomethingChanges) {
  auto manager = TFlagManager::Create<TFlagManagerModel>(5, false);
  int events = 0;
  manager->OnChange = [&](TFlagManager& sender) {
    EXPECT_EQ(&sender, manager.get());
    ++events;
  };
  manager->SetChanged(false);
  manager->AddGeometryFlag(3);     // already on
  manager->RemoveGeometryFlag(4);  // already off
  manager->RemoveViewFlag(vfAxes);
  manager->RemoveViewFlag(vfAxes);
  EXPECT_EQ(events, 1);
  manager->SwitchGeometryFlag(4);
  manager->SwitchGeometryFlag(4);
  manager->AddGeometryFlag("phreaticlevel");
  EXPECT_EQ(events, 4);
  EXPECT_TRUE(manager->IsGeometryFlagSet(4));
  EXPECT_TRUE(manager->Changed());
  // A misspelt name changes nothing.
  const TGeometryFlagSet before = manager->GeometryFlags();
  EXPECT_THROW(manager->RemoveGeometryFlag("ElementContour"), EFlagError);
  EXPECT_THROW(manager->AddViewFlag("vfAxe"), EFlagError);
  EXPECT_THROW(manager->AddGeometryFlag(0), EFlagError);
  EXPECT_EQ(manager->GeometryFlags(), before);
  EXPECT_FALSE(manager->IsViewFlagSet(vfAxes));
  EXPECT_EQ(events, 4);
}

TEST_F(Flags, HidingAllPanelsKeepsTheirBits) {
  auto manager = TFlagManager::Create<TFlagManagerModel>(5, false);
  manager->SetHideAllPanels(true);
  EXPECT_FALSE(manager->IsViewFlagSet(vfLegend));
  EXPECT_FALSE(manager->IsViewFlagEnabled(vfLegend));
  EXPECT_TRUE(manager->IsViewFlagSet(vfAxes));
  EXPECT_TRUE(manager->IsViewFlagEnabled(vfAxes));
  manager->RemoveViewFlag(vfTitle);
  EXPECT_TRUE(manager->HideAllPanels());  // removing leaves the switch alone
  manager->RemoveViewFlag(vfLegend);
  manager->AddViewFlag(vfLegend);
  EXPECT_FALSE(manager->HideAllPanels());
  EXPECT_TRUE(manager->IsViewFlagSet(vfRulers));
  manager->SetHideAllPanels(true);
  manager->SwitchViewFlag(vfTitle);  // on again
  EXPECT_FALSE(manager->HideAllPanels());
}

TEST_F(Flags, MaterialInfoTextNeedsMaterialsAndTakesTheFirstNumbering) {
  struct TCase {
    TGeometryFlagSet Flags;
    TMaterialInfoText Expected;
  };
  const TCase cases[] = {
      {FlagsOf({3, 20, 21}), mitChain},
      {FlagsOf({20, 21}), mitNone},
      {FlagsOf({3, 20, 24}), mitElement},
      {FlagsOf({3, 24, 23}), mitClusterSubCluster},
      {FlagsOf({3, 23, 26}), mitCluster},
      {FlagsOf({3, 26}), mitMaterial},
      {FlagsOf({3}), mitNone},
  };
  auto manager = TFlagManager::Create<TFlagManager>(6, false);
  for (const TCase& c : cases) {
    manager->SetGeometryFlags(c.Flags);
    EXPECT_EQ(manager->GetMaterialInfoText(), c.Expected);
  }
}

TEST_F(Flags, ForceFlagsAndAssignTakeOnlyWhatTheSourceApplies) {
  auto forces = TFlagManager::Create<TFlagManagerForces>(5, false);
  forces->SetForceFlags(FlagsOf({45, 60, 3, 70}));
  EXPECT_TRUE(forces->IsGeometryFlagSet(45));
  EXPECT_TRUE(forces->IsGeometryFlagSet(3));  // kept from the defaults
  EXPECT_FALSE(forces->IsGeometryFlagSet(70));
  forces->SetHideAllPanels(true);
  int events = 0;
  forces->OnChange = [&](TFlagManager&) { ++events; };

  auto model = TFlagManager::Create<TFlagManagerModel>(5, false);
  model->SetGeometryFlags(FlagsOf({46, 1}));
  model->SetChanged(false);
  model->Assign(*forces);
  EXPECT_TRUE(model->IsGeometryFlagSet(45));
  EXPECT_FALSE(model->IsGeometryFlagSet(46));
  EXPECT_TRUE(model->IsGeometryFlagSet(1));             // not a force flag: kept
  EXPECT_FALSE(model->ViewFlags().Contains(vfLegend));  // arrives as the source reads it
  EXPECT_TRUE(model->HideAllPanels());
  EXPECT_TRUE(model->Changed());
  EXPECT_EQ(events, 0);
  model->AddGeometryFlag(50);
  EXPECT_EQ(events, 1);  // the handler came along
}

TEST_F(Flags, RegistryRoundTripOverridesDefaultsButNotTheAlwaysOnFlags) {
  auto first = TFlagManager::Create<TFlagManagerModel>(5, false);
  first->RemoveGeometryFlag(3);
  first->AddGeometryFlag(4);
  first->RemoveGeometryFlag(18);
  first->RemoveViewFlag(vfRulers);
  first->SetHideAllPanels(true);
  first->WriteToRegistry();
  runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  EXPECT_EQ(registry.ReadInteger(kGeometrySettingsKey, "Materials"), 0);
  EXPECT_EQ(registry.ReadInteger(kGeometrySettingsKey, "PhreaticLevel"), 1);
  EXPECT_FALSE(registry.ValueExists(kGeometrySettingsKey, "ShowEquivalentForces"));  // not a model flag
  EXPECT_EQ(registry.ReadInteger(kViewSettingsKey, "HideAllPanels"), 1);

  auto second = TFlagManager::Create<TFlagManagerModel>(5, false);
  EXPECT_FALSE(second->IsGeometryFlagSet(3));
  EXPECT_TRUE(second->IsGeometryFlagSet(4));
  EXPECT_TRUE(second->IsGeometryFlagSet(18));
  EXPECT_TRUE(second->IsGeometryFlagSet(87));  // a default nobody stored
  EXPECT_FALSE(second->ViewFlags().Contains(vfRulers));
  EXPECT_TRUE(second->HideAllPanels());

  // Values of another kind of view reach this one too; structures store no
  // view flags but the panel switch.
  registry.DeleteKey(kViewSettingsKey);
  auto structures = TFlagManager::Create<TFlagManagerStructures>(5, false);
  structures->WriteToRegistry();
  EXPECT_FALSE(registry.ValueExists(kViewSettingsKey, "Axes"));
  EXPECT_TRUE(registry.ValueExists(kViewSettingsKey, "HideAllPanels"));
}

TEST_F(Flags, ValuesThatAreNoBooleanAreSkipped) {
  runtime::TUserRegistry::Default().WriteString(kGeometrySettingsKey, "Materials", "yes");
  EXPECT_TRUE(TFlagManager::Create<TFlagManagerModel>(5, false)->IsGeometryFlagSet(3));
}

TEST_F(Flags, AStoreThatCannotBeWrittenReportsItsError) {
  auto manager = TFlagManager::Create<TFlagManagerModel>(5, false);
  // A folder where the store file should be makes every write fail.
  std::filesystem::create_directories(FFolder / "blocked.json");
  runtime::TUserRegistry::SetDefaultFile(FFolder / "blocked.json");
  EXPECT_THROW(manager->WriteToRegistry(), runtime::ERegistryError);
}

TEST_F(Flags, XmlOfTheForcesKindHoldsTwentyFourBooleans) {
  auto forces = TFlagManager::Create<TFlagManagerForces>(5, false);
  forces->SetForceFlags(FlagsOf({45, 52, 60}));
  pugi::xml_document document;
  pugi::xml_node view = document.append_child("View");
  forces->SaveToXML(view);
  const std::filesystem::path file = FFolder / "forces.xml";
  ASSERT_TRUE(document.save_file(file.c_str()));

  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "f = E.parse(sys.argv[1]).getroot().find('Flags')\n"
      "c = list(f)\n"
      "assert len(c) == 24, len(c)\n"
      "assert all(e.text in ('true', 'false') for e in c)\n"
      "assert [e.tag for e in c][:2] == ['GravityForce', 'gfForcesLoadsLoad']\n"
      "assert [e.tag for e in c][16:] == ['Axes', 'ModelContour', 'Rulers', 'Legend', 'Title', 'CommandLine',"
      " 'ModelExplorer', 'HideAllPanels']\n"
      "assert f.find('GravityForce').text == 'true' and f.find('NormalSoilStress').text == 'false'\n";
  const std::filesystem::path scriptFile = FFolder / "check.py";
  std::ofstream(scriptFile) << script;
  if (std::system("python3 -c 'import xml.etree.ElementTree' 2>/dev/null") != 0) VRK_SKIP_UNLESS_CI() << "no python3";
  EXPECT_EQ(std::system(("python3 " + scriptFile.string() + " " + file.string()).c_str()), 0);

  // Loading it into a model kind: only the flags that hold true, in any
  // case of the names, anywhere below the root.
  auto model = TFlagManager::Create<TFlagManagerModel>(5, false);
  pugi::xml_document wrapped;
  wrapped.append_child("Outer").append_copy(view);
  for (pugi::xml_node element : wrapped.child("Outer").child("View").child("Flags").children())
    if (std::string(element.name()) == "ForcesAsLoads") element.set_name("FORCESASLOADS");
  model->SetChanged(false);
  model->LoadFromXML(wrapped.child("Outer"));
  EXPECT_EQ(model->GeometryFlags(), FlagsOf({45, 52, 60}));
  EXPECT_EQ(model->ViewFlags(), kAllViewFlags);
  EXPECT_FALSE(model->Changed());
  // Without "Flags" nothing changes.
  pugi::xml_document empty;
  model->LoadFromXML(empty.append_child("View"));
  EXPECT_EQ(model->GeometryFlags(), FlagsOf({45, 52, 60}));
}

}  // namespace
}  // namespace vrk::reports
