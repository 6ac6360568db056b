// The user's formulas as the main window reads them at its start: the file
// "GlobalCalcDB.XML" in the user's settings folder ($XDG_CONFIG_HOME/Gorvan/
// Output), read under the hidden toggle FORMULA_EDITOR only, a damaged file
// giving no formula at all, and the list emptied when the window goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/start_handler.h"
#include "files/calculated_results.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/user_registry.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// Two formulas as a user's editor would have kept them.
constexpr const char* kTwoFormulas = R"(<?xml version="1.0" encoding="UTF-8"?>
<CalculatedResults>
  <CalculatedResult>
    <Description>Twice the total displacement</Description>
    <Units>m</Units>
    <Formula>2*A</Formula>
    <Variables>
      <Variable><ContourType>7</ContourType><Index>0</Index></Variable>
    </Variables>
  </CalculatedResult>
  <CalculatedResult>
    <Description>One</Description>
    <Units></Units>
    <Formula>1</Formula>
    <Variables/>
  </CalculatedResult>
</CalculatedResults>
)";

class UserFormulasWindowTest : public ::testing::Test {
 protected:
  UserFormulasWindowTest() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) FFormerConfig = config;
    ::setenv("XDG_CONFIG_HOME", FFolder.Path().c_str(), 1);
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
    gui_testing::PrepareTestProgram();
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
  }
  ~UserFormulasWindowTest() override {
    objectmodel::ClearHiddenSetting("FORMULA_EDITOR");
    files::GlobalCalculatedResults().Clear();
    materials::FreeMaterialClient();
    if (FFormerConfig)
      ::setenv("XDG_CONFIG_HOME", FFormerConfig->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  void WriteFormulas(const std::string& bytes) const {
    fs::create_directories(FFolder.Path() / "Gorvan/Output");
    files::testing::WriteFileBytes(FFolder.Path() / "Gorvan/Output/GlobalCalcDB.XML", bytes);
  }

  files::testing::TTempFolder FFolder;
  std::optional<std::string> FFormerConfig;
};

TEST_F(UserFormulasWindowTest, TheWindowReadsTheUsersFormulasUnderTheToggleOnly) {
  const std::string full(kTwoFormulas);
  const struct {
    const char* Name;
    bool Toggle;
    std::string File;
    int Expected;
  } cases[] = {
      {"toggle and file", true, full, 2},
      {"no toggle", false, full, 0},
      {"damaged file", true, full.substr(0, full.find("<CalculatedResult>", full.find("</CalculatedResult>"))), 0},
      {"not XML at all", true, "GlobalCalcDB", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    objectmodel::SetHiddenSetting("FORMULA_EDITOR", c.Toggle);
    WriteFormulas(c.File);
    // A list left from before the start is replaced, not added to.
    files::GlobalCalculatedResults().Add(std::make_unique<files::TCalculatedResult>());
    auto window = std::make_unique<TQovOutMainForm>();
    const files::TCalculatedResults& formulas = files::GlobalCalculatedResults();
    ASSERT_EQ(formulas.Count(), c.Expected);
    if (c.Expected == 2) {
      EXPECT_EQ(formulas[0].Description, "Twice the total displacement");
      EXPECT_EQ(formulas[0].Units, "m");
      EXPECT_EQ(formulas[0].Formula, "2*A");
      EXPECT_FALSE(formulas[0].Enabled) << "a formula read starts disabled";
      ASSERT_EQ(formulas[0].Variables.Count(), 1);
      EXPECT_EQ(static_cast<int>(formulas[0].Variables[0].ContourType), 7);
      EXPECT_EQ(formulas[1].Formula, "1");
      EXPECT_EQ(formulas[1].Variables.Count(), 0);
    }
    // The end of the run frees the list.
    window.reset();
    EXPECT_EQ(files::GlobalCalculatedResults().Count(), 0);
  }
  // The file itself is only read.
  EXPECT_EQ(files::testing::ReadFileBytes(FFolder.Path() / "Gorvan/Output/GlobalCalcDB.XML"), "GlobalCalcDB");
}

}  // namespace
}  // namespace vrk::app
