// The user's formulas as the main window reads them at its start: the file
// "GlobalCalcDB.XML" in the user's settings folder ($XDG_CONFIG_HOME/Gorvan/
// Output), read under the hidden toggle FORMULA_EDITOR only, a damaged file
// or one over the size bound giving no formula at all and told once the
// window runs, and the list emptied when the window goes.
#include <gtest/gtest.h>

#include <QCoreApplication>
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
#include "runtime/message_box.h"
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
  // The two formulas followed by blank lines: one byte over the bound, and
  // up to it.
  const std::size_t bound = std::size_t{32} << 20;
  const std::string overBound = full + std::string(bound + 1 - full.size(), '\n');
  const std::string atBound = full + std::string(bound - full.size(), '\n');
  const std::string cut = full.substr(0, full.find("<CalculatedResult>", full.find("</CalculatedResult>")));
  const std::string noXML = "GlobalCalcDB";
  const std::string file = (FFolder.Path() / "Gorvan/Output/GlobalCalcDB.XML").string();
  const struct {
    const char* Name;
    bool Toggle;
    const std::string& File;
    int Expected;
    std::string Told;
  } cases[] = {
      {"toggle and file", true, full, 2, ""},
      {"no toggle", false, full, 0, ""},
      {"damaged file", true, cut, 0, file + ": Start-end tags mismatch"},
      {"not XML at all", true, noXML, 0, file + ": No document element found"},
      {"a file over the size bound", true, overBound, 0, file + ": it holds 33554433 bytes; at most 33554432 are read"},
      {"a file up to the size bound", true, atBound, 2, ""},
      {"a file over the size bound without the toggle", false, overBound, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    objectmodel::SetHiddenSetting("FORMULA_EDITOR", c.Toggle);
    WriteFormulas(c.File);
    // A list left from before the start is replaced, not added to.
    files::GlobalCalculatedResults().Add(std::make_unique<files::TCalculatedResult>());
    runtime::TMessageBoxRecorder boxes;
    auto window = std::make_unique<TQovOutMainForm>();
    const files::TCalculatedResults& formulas = files::GlobalCalculatedResults();
    ASSERT_EQ(formulas.Count(), c.Expected);
    // Told once the window runs, in one box naming the file and why.
    QCoreApplication::processEvents();
    if (c.Told.empty()) {
      EXPECT_TRUE(boxes.Entries().empty()) << boxes.Entries()[0].Text;
    } else {
      ASSERT_EQ(boxes.Entries().size(), 1u);
      EXPECT_EQ(boxes.Entries()[0].Caption, "User formulas");
      EXPECT_EQ(boxes.Entries()[0].Text.rfind("The user formulas were not read.\n" + c.Told, 0), 0u)
          << boxes.Entries()[0].Text;
    }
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
  EXPECT_TRUE(files::testing::ReadFileBytes(file) == overBound);
}

}  // namespace
}  // namespace vrk::app
