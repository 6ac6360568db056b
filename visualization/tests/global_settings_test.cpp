// The program-wide display switches and their place in the per-user store,
// read back by Python's json as an independent reader of the store file.
#include "visualization/global_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::visualization {
namespace {

// Gives each test a folder of its own, named after the process id and the test, so that runs side
// by side and earlier tests cannot share a store file.
class GlobalSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder =
        std::filesystem::temp_directory_path() / ("vrk_global_settings_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a broken-off run with the same process id may have left; an old store file would
    // defeat the test that expects no key at all.
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  std::filesystem::path StoreFile() const { return FFolder / "registry.json"; }
  // The stream is a temporary, so the text is flushed and the file closed when the statement ends,
  // before a registry opens it. A second call replaces the former content.
  void WriteStore(const std::string& json) const { std::ofstream(StoreFile()) << json; }
  std::filesystem::path FFolder;
};

TEST_F(GlobalSettings, WithoutTheKeyTheDefaultsHoldUnchanged) {
  runtime::TUserRegistry registry(StoreFile());
  TGlobalSettings settings(registry);
  EXPECT_FALSE(settings.ReadFromRegistry());
  EXPECT_TRUE(settings.DisplayClusterBorder());
  EXPECT_TRUE(settings.StressForNonporus());
  EXPECT_FALSE(settings.DisplayNodes());
  EXPECT_FALSE(settings.DisplayStressPoints());
  EXPECT_FALSE(settings.DisplayDisabledStructures());
  EXPECT_FALSE(settings.DisplayReactionForces());
  EXPECT_FALSE(settings.DisplayClusterBorderChanged() || settings.StressForNonporusChanged() ||
               settings.DisplayNodesChanged() || settings.DisplayStressPointsChanged() ||
               settings.DisplayDisabledStructuresChanged() || settings.DisplayReactionForcesChanged());
}

TEST_F(GlobalSettings, ASetterMarksOnlyARealChange) {
  runtime::TUserRegistry registry(StoreFile());
  TGlobalSettings settings(registry);
  // The default is already true, so setting true again is no change.
  settings.SetDisplayClusterBorder(true);
  EXPECT_FALSE(settings.DisplayClusterBorderChanged());
  settings.SetDisplayNodes(true);
  EXPECT_TRUE(settings.DisplayNodesChanged());
  EXPECT_TRUE(settings.DisplayNodes());
  settings.SetDisplayNodes(false);  // back to the stored value: still changed since the last read
  EXPECT_TRUE(settings.DisplayNodesChanged());
}

TEST_F(GlobalSettings, WritesTheSixSwitchesUnderTheirKey) {
  {
    // This scope destroys the settings and the registry before Python opens the file, so the
    // script checks the file and no live object.
    runtime::TUserRegistry registry(StoreFile());
    TGlobalSettings settings(registry);
    settings.SetDisplayNodes(true);
    settings.SetStressForNonporus(false);
    settings.SetDisplayReactionForces(true);
    settings.WriteToRegistry();
    // Writing clears the change marks but keeps the values.
    EXPECT_FALSE(settings.DisplayNodesChanged() || settings.StressForNonporusChanged() ||
                 settings.DisplayReactionForcesChanged());
    EXPECT_TRUE(settings.DisplayNodes());
  }
  // The key is compared without outer backslashes and in lower case, yet exactly one may match.
  // The type check rejects 0 and 1 stored as numbers; the switches are printed as integers only
  // because the result comes back as doubles.
  const auto values = test_support::RunNumpy(
      "import json\n"
      "store = json.load(open('" +
      StoreFile().string() +
      "'))\n"
      "keys = [k for k in store if k.strip('\\\\').lower() == 'software\\\\gorvan\\\\output\\\\settingsglobal']\n"
      "assert len(keys) == 1, keys\n"
      "values = store[keys[0]]\n"
      "names = ['DisplayClusterBorder', 'StressForNonporus', 'DisplayNodes', 'DisplayStressPoints',\n"
      "         'DisplayDisabledStructures', 'DisplayReactionForces']\n"
      "assert sorted(values) == sorted(names), values\n"
      "assert all(isinstance(values[n], bool) for n in names)\n"
      "print(' '.join(str(int(values[n])) for n in names))\n");
  // Without Python the test ends here, so the reread below is not run either.
  if (!VRK_AVAILABLE(values.has_value(), "python3 with numpy")) return;
  EXPECT_EQ(*values, (std::vector<double>{1, 0, 1, 0, 0, 1}));

  runtime::TUserRegistry registry(StoreFile());
  // No read is called here: the constructor itself must load the store. The three switches checked
  // were all set against their defaults, so defaults alone cannot pass.
  TGlobalSettings reread(registry);
  EXPECT_FALSE(reread.StressForNonporus());
  EXPECT_TRUE(reread.DisplayNodes());
  EXPECT_TRUE(reread.DisplayReactionForces());
}

TEST_F(GlobalSettings, ReadsWhatTheKeyHoldsAndStopsAtAValueOfAnotherType) {
  // A key with one switch is still a successful read; the absent ones keep their defaults, true
  // for the cluster border and false for the stress points.
  WriteStore(R"({"software\\gorvan\\output\\settingsglobal": {"DisplayNodes": true}})");
  {
    runtime::TUserRegistry registry(StoreFile());
    TGlobalSettings settings(registry);
    EXPECT_TRUE(settings.ReadFromRegistry());
    EXPECT_TRUE(settings.DisplayNodes());
    EXPECT_TRUE(settings.DisplayClusterBorder());
    EXPECT_FALSE(settings.DisplayStressPoints());
  }
  // "DisplayNodes" holds a text: the two switches before it are read, the
  // ones after it keep their defaults.
  WriteStore(R"({"software\\gorvan\\output\\settingsglobal": {"DisplayClusterBorder": false,
      "StressForNonporus": false, "DisplayNodes": "yes", "DisplayStressPoints": true}})");
  runtime::TUserRegistry registry(StoreFile());
  TGlobalSettings settings(registry);
  EXPECT_FALSE(settings.ReadFromRegistry());
  EXPECT_FALSE(settings.DisplayClusterBorder());
  EXPECT_FALSE(settings.StressForNonporus());
  EXPECT_FALSE(settings.DisplayNodes());
  // The store says true here, but reading ended at the text before it, so the default false stays.
  EXPECT_FALSE(settings.DisplayStressPoints());
}

}  // namespace
}  // namespace vrk::visualization
