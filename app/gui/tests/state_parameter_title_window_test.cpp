// A plot of a state parameter of a user-defined soil model, as a user
// reaches it in the main window under a private X server: footing2d with its
// clay made a user-defined model of two state parameters offers one menu
// entry per parameter; choosing one titles the plot by that parameter's name
// (line 0 of the title block) and Export to file proposes a file name that
// names it; choosing the other parameter renames both.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/modal_answer.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "model/definitions/contour_type.h"
#include "reports/proposed_file_name.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace {
namespace state_parameter_title {

using gui_testing::TOpenedMainWindow;

// Makes the copy's clay a user-defined soil model ("ClayModel") with two
// state parameters at every stress point.
const std::string& StateParameterScript() {
  static const std::string script = std::string(VRK_SOURCE_DIR) + "/results/tests/data/footing2d_state_parameters.py";
  return script;
}

struct TEntry {
  QAction* Action;
  std::string Path;
};

// The shown and enabled entries of the menu bar whose caption starts with
// "prefix", at any depth, with their menu paths.
void CollectEntries(QMenu& menu, const std::string& path, const QString& prefix, std::vector<TEntry>& entries) {
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
    const std::string caption = path + " > " + action->text().toStdString();
    if (action->menu() != nullptr)
      CollectEntries(*action->menu(), caption, prefix, entries);
    else if (action->text().startsWith(prefix))
      entries.push_back({action, caption});
  }
}

std::vector<TEntry> Entries(QMenuBar& bar, const QString& prefix) {
  std::vector<TEntry> entries;
  for (QAction* top : bar.actions())
    if (top->isVisible() && top->menu() != nullptr)
      CollectEntries(*top->menu(), top->text().toStdString(), prefix, entries);
  return entries;
}

// The file name Export to file proposes; the dialog is cancelled.
std::string ProposedExportFile(TQovOutMainForm& window) {
  std::string proposal = "<no dialog>";
  EXPECT_TRUE(gui_testing::AnswerModal<QFileDialog>([&] { window.Menus().ExportToFile->trigger(); },
                                                    [&](QFileDialog& dialog) {
                                                      if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
                                                        proposal = name->text().toStdString();
                                                      dialog.reject();
                                                    }));
  return proposal;
}

void StateParameterTitles() {
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  const std::string command = "/usr/bin/python3 " + StateParameterScript() + " write " + opened.Footing.Data().string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  ASSERT_NE(opened.ActiveForm(), nullptr);
  TOutputProjectManager& project = *opened.Window->Project(0);

  const QString prefix = QStringLiteral("[ClayModel] ");
  std::vector<TEntry> entries = Entries(*opened.Window->menuBar(), prefix);
  ASSERT_EQ(entries.size(), 2u) << "one entry per state parameter";
  // Beside the other stresses, one menu holds both.
  EXPECT_EQ(entries[0].Path.substr(0, entries[0].Path.rfind(" > ")),
            entries[1].Path.substr(0, entries[1].Path.rfind(" > ")));

  struct TCase {
    std::string Name;
    int Index;
  };
  // The second first: a title that stayed the report's, or the first
  // parameter's, cannot pass.
  const TCase cases[] = {{"[ClayModel] State parameter 2", 1}, {"[ClayModel] State parameter 1", 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The menus are made anew as the view changes: look the entry up again.
    entries = Entries(*opened.Window->menuBar(), prefix);
    QAction* entry = nullptr;
    for (const TEntry& e : entries)
      if (e.Action->text().toStdString() == c.Name) entry = e.Action;
    ASSERT_NE(entry, nullptr) << "no menu entry";
    entry->trigger();
    gui_testing::Settle(300);

    visualization::TVisualizationData& data = opened.ActiveData();
    EXPECT_EQ(data.DisplayManager().MainContourType(), model::ctStateParameter);
    EXPECT_EQ(data.DisplayManager().StateParameterIndex(), c.Index);
    const std::string line0 = data.TitleDrawer().TitleText()[0];
    EXPECT_EQ(line0.rfind(c.Name, 0), 0u) << line0;
    // Values of the parameter, not a uniform or empty plot.
    EXPECT_TRUE(data.DisplayManager().HasMinMax());
    EXPECT_LT(data.DisplayManager().MinDisplayedValue(), data.DisplayManager().MaxDisplayedValue());

    // The description the picture's file is proposed by: call type, phase
    // and step, and the parameter's name, without the characters a file
    // name does without.
    const std::string description =
        project.GetCallTypeName() + ", " + project.GetPhaseStepDescription() + ", " + c.Name;
    EXPECT_EQ(ProposedExportFile(*opened.Window), reports::ProposedFileName(description, ".PNG"));

    opened.ViewPicture().save(QString::fromStdString(
        gui_testing::TestPictureFile("state_parameter_title_" + std::to_string(c.Index + 1) + ".png").string()));
  }
}

TEST(StateParameterTitleWindow, DISABLED_InChild) { StateParameterTitles(); }

// In a process of its own, on a private X server.
TEST(StateParameterTitleWindow, APlotOfAStateParameterIsTitledByItsName) {
  test_support::RunInPrivateXServer("StateParameterTitleWindow.DISABLED_InChild", "1280x900x24");
}

}  // namespace state_parameter_title
}  // namespace
}  // namespace vrk::app
