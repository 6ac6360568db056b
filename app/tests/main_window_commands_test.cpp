// The main window's text commands: opening projects and routing commands to
// the active view and project by the start of their first word.

#include "app/main_window_commands.h"

#include <gtest/gtest.h>

#include "app/tests/fake_main_window_host.h"
#include "app/tests/opened_project_support.h"
#include "model/definitions/data_model_texts.h"

namespace vrk::app {
namespace {

using testing::TFakeMainWindowHost;
using testing::TFakePlotView;

TEST(MainWindowCommands, OpenProjectTakesFileCallTypeAndStep) {
  model::InitializeDataModelTexts();
  struct TCase {
    std::string Command;
    std::string File;
    int Step;
    model::TCallType CallType;
  };
  const TCase cases[] = {
      {"openproject /p/a.v2dx CalculationResults 7", "/p/a.v2dx", 7, model::TCallType::CalculationResults},
      {"OPENPROJECT \"/p/with blank.v2dx\" GeneratedMesh 0", "/p/with blank.v2dx", 0, model::TCallType::GeneratedMesh},
      {"OpenProject /p/a.v2dx Preview x", "/p/a.v2dx", 0, model::TCallType::Preview},  // no number: step 0
      {"OPENPROJECT /p/a.v2dx Preview -3 extra", "/p/a.v2dx", -3, model::TCallType::Preview},
  };
  for (const TCase& c : cases) {
    TFakeMainWindowHost host;
    EXPECT_EQ(HandleMainWindowCommand(host, c.Command), "") << c.Command;
    ASSERT_EQ(host.Opened.size(), 1u) << c.Command;
    EXPECT_EQ(host.Opened[0].File, c.File);
    EXPECT_EQ(host.Opened[0].Step, c.Step);
    EXPECT_EQ(host.Opened[0].CallType, c.CallType);
  }
}

TEST(MainWindowCommands, OpenProjectErrors) {
  model::InitializeDataModelTexts();
  TFakeMainWindowHost host;
  // Under four words: an error text instead of an index error.
  for (const char* command : {"OPENPROJECT", "OPENPROJECT /p/a.v2dx", "openproject /p/a.v2dx CalculationResults"}) {
    const std::string answer = HandleMainWindowCommand(host, command);
    EXPECT_NE(answer, "") << command;
    EXPECT_NE(answer.find("OPENPROJECT"), std::string::npos) << answer;
  }
  EXPECT_TRUE(host.Opened.empty());
  // A call type word that is no identifier asks for call type 0, which the
  // main window refuses.
  EXPECT_THROW(HandleMainWindowCommand(host, "OPENPROJECT /p/a.v2dx NoSuchType 1"), std::runtime_error);
  ASSERT_EQ(host.Opened.size(), 1u);
  EXPECT_EQ(host.Opened[0].CallType, model::TCallType::Undefined);
}

TEST(MainWindowCommands, UnknownCommands) {
  TFakeMainWindowHost host;
  for (const char* command : {"", "   ", "CLOSE", "ADDMODELVIEW", "\"OPEN PROJECT\" a b c"})
    EXPECT_EQ(HandleMainWindowCommand(host, command), "Unknown command") << command;
}

TEST(MainWindowCommands, RoutingByTheStartOfTheFirstWord) {
  struct TCase {
    std::string Command;
    bool PlotView;
    bool Project;
    std::string Answer;
  };
  // The fake view answers "view:" and the text it got; the project answers
  // "Unknown Command" for anything but its own commands.
  const TCase cases[] = {
      {"ACTIVEPROJECT.ACTIVEVIEW.Zoom 1 2", true, true, "view:Zoom 1 2"},
      {"activeproject.activeview.zoom 1", true, false, "view:zoom 1"},
      {"ACTIVEVIEW.Scale 2", true, true, "view:Scale 2"},
      {"ActiveView.scale 2", true, false, "view:scale 2"},
      // A table view is active: the view prefix alone reaches nobody.
      {"ACTIVEVIEW.Scale 2", false, true, ""},
      // No plot view: the project gets the command without its own prefix.
      {"ACTIVEPROJECT.ACTIVEVIEW.Zoom", false, true, "Unknown Command"},
      {"ACTIVEPROJECT.ADDMODELVIEW", false, true, ""},
      {"ACTIVEPROJECT.ADDMODELVIEW", false, false, ""},
      // Containing a prefix is not enough: it must start the word.
      {"X.ACTIVEVIEW.Scale 2", true, true, ""},
      {"MY.ACTIVEPROJECT.ADDMODELVIEW", true, true, ""},
      {"OTHER.THING", true, true, ""},
  };
  for (const TCase& c : cases) {
    opened_project_testing::TFootingCopy copy;
    TFakeMainWindowHost host;
    TFakePlotView view;
    if (c.PlotView) host.PlotView = &view;
    if (c.Project) host.Add(copy.NewProject(model::TCallType::CalculationResults));
    EXPECT_EQ(HandleMainWindowCommand(host, c.Command), c.Answer) << c.Command;
    if (!c.PlotView || c.Answer.rfind("view:", 0) != 0) {
      EXPECT_TRUE(view.Commands.empty()) << c.Command;
    }
  }
}

TEST(MainWindowCommands, ProjectReceivesTheRestWithoutItsPrefix) {
  // A project without a view factory accepts ADDMODELVIEW; an unknown verb
  // shows that the prefix was cut where it ends.
  opened_project_testing::TFootingCopy copy;
  TFakeMainWindowHost host;
  host.Add(copy.NewProject(model::TCallType::CalculationResults));
  EXPECT_EQ(HandleMainWindowCommand(host, "  activeproject.addModelView"), "");
  EXPECT_EQ(HandleMainWindowCommand(host, "ACTIVEPROJECT.ADDCROSSSECTIONVIEW"),
            "ADDCROSSSECTIONVIEW needs the cross-section points");
}

}  // namespace
}  // namespace vrk::app
