// The Expert menu's command tools tried as a new user would: the program on
// the sample project, "Run commands...", a command typed and run, a
// misspelt one, a picture exported by command; macros run from their menu.
// The drawing needs a window system with OpenGL: those tests run under a
// private X server.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "app/center_lines_manager.h"
#include "app/command_macros.h"
#include "app/gui/command_macros_form.h"
#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/window_pictures.h"
#include "app/tests/opened_project_support.h"
#include "commands/gui/command_editors.h"
#include "commands/gui/run_commands_form.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "plot/gui/opengl_window_output.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/plot_pictures.h"
#include "views/observable_plot.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

class RunCommandsTest : public ::testing::Test {
 protected:
  RunCommandsTest() {
    runtime::TUserRegistry::SetDefaultFile(FFolder.Path() / "registry.json");
    // The macro library goes to the settings folder: a private one.
    ::setenv("XDG_CONFIG_HOME", (FFolder.Path() / "config").c_str(), 1);
    gui_testing::PrepareTestProgram();
    views::gui::RegisterPlotPictures();
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    Window->resize(800, 600);
  }
  ~RunCommandsTest() override { Window.reset(); }

  bool OpenSample() {
    std::string path = Footing.ProjectFile();
    int step = -1;
    int callType = 6;
    if (!files::TProjectDir::CanGetProjectFile(path, step, callType)) return false;
    if (!Window->CheckProjectBeforeOpen(path, step, callType)) return false;
    if (!Window->OpenSelectedProject(path, step, callType)) return false;
    Window->MdiArea()->setActiveSubWindow(Window->MdiArea()->subWindowList().front());
    return Window->GetActiveProject() != nullptr;
  }

  // The Expert menu's entry as the user finds it in the menu bar.
  QAction* ExpertEntry(const QString& caption) const {
    for (QAction* menu : Window->menuBar()->actions()) {
      if (menu->text().remove('&') != "Expert" || !menu->isVisible() || menu->menu() == nullptr) continue;
      for (QAction* entry : menu->menu()->actions())
        if (entry->text() == caption) return entry;
    }
    return nullptr;
  }

  QImage PlotImage() const {
    auto* canvas = Window->MdiArea()->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
    if (canvas == nullptr) return {};
    const QImage image = Window->grab().toImage();
    return image.copy(QRect(canvas->mapTo(Window.get(), QPoint(0, 0)), canvas->size()));
  }

  // Types the command into the form's editor and presses Run.
  void TypeAndRun(commands::gui::TfrmRunCommands& form, const char* command) {
    auto* editor = dynamic_cast<commands::gui::TScintillaCommandEditor*>(form.Editor());
    ASSERT_NE(editor, nullptr);
    editor->Edit()->selectAll();
    QTest::keyClick(editor->Edit(), Qt::Key_Delete);
    QTest::keyClicks(editor->Edit(), command);
    QTest::mouseClick(form.RunButton(), Qt::LeftButton);
    QTest::qWait(600);
  }

  files::testing::TTempFolder FFolder;
  opened_project_testing::TFootingCopy Footing;
  std::unique_ptr<TQovOutMainForm> Window;
};

using gui_testing::DifferingShare;

// Pixels of strongly saturated colour: the legend's colour bar (from red
// over yellow and green to blue); the mesh's soil colours are paler, and
// only the small axis arrows are saturated besides.
int LegendPixels(const QImage& plot) {
  int count = 0;
  for (int y = 0; y < plot.height(); ++y)
    for (int x = 0; x < plot.width(); ++x) {
      const QColor colour = plot.pixelColor(x, y);
      const int high = std::max({colour.red(), colour.green(), colour.blue()});
      const int low = std::min({colour.red(), colour.green(), colour.blue()});
      if (high - low >= 200) ++count;
    }
  return count;
}

// Screenshots go to VRK_SCREENSHOT_DIR when it is set (to look at them),
// else to the test's own temporary folder.
fs::path ShotFile(const char* name) {
  const char* folder = std::getenv("VRK_SCREENSHOT_DIR");
  return fs::path(folder != nullptr ? folder : ::testing::TempDir()) / name;
}
fs::path ExportFile() { return ShotFile("run_commands_export.png"); }

TEST_F(RunCommandsTest, TheExpertMenuOffersTheCommandTools) {
  Window->show();
  QAction* run = ExpertEntry("Run commands...");
  QAction* library = ExpertEntry("Macro library...");
  ASSERT_NE(run, nullptr);
  ASSERT_NE(library, nullptr);
  // Without a project there is nothing to run commands on.
  EXPECT_FALSE(run->isEnabled());
  ASSERT_TRUE(OpenSample());
  QTest::qWait(100);
  EXPECT_TRUE(run->isEnabled());
  EXPECT_TRUE(library->isEnabled());
  ASSERT_NE(library->menu(), nullptr);
  EXPECT_EQ(library->menu()->actions().front()->text(), "&Manage macro library...");
}

TEST_F(RunCommandsTest, AMacroRunsOnTheActiveProjectAndAFailureStopsIt) {
  Window->show();
  ASSERT_TRUE(OpenSample());
  TOutputProjectManager& project = *Window->GetActiveProject();
  auto* macro = objectmodel::VrkNew<TVrkCommandMacro>(nullptr).release();
  macro->SetDescription("Hide legend");
  macro->SetCode("set Plot_1.DrawLegend False\nset Plot_1.DrawTitle True");
  Window->CommandMacros().Add(macro);
  // The macro's menu entry came with it.
  QMenu* menu = Window->MacrosMenu();
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions()[2]->text(), "Hide legend");
  menu->actions()[2]->trigger();
  EXPECT_EQ(project.SuccessfulCommands().Texts(),
            (std::vector<std::string>{"set Plot_1.DrawLegend False", "set Plot_1.DrawTitle True"}));
  EXPECT_TRUE(fs::exists(FFolder.Path() / "config" / "Gorvan" / "GORVAN 2D" / "CommandMacros.xml"));

  // A macro whose second line fails: the third does not run, and the box
  // names the line.
  auto* failing = objectmodel::VrkNew<TVrkCommandMacro>(nullptr).release();
  failing->SetDescription("Broken");
  failing->SetCode("set Plot_1.DrawTitle False\nset Plot_1.DrawLegend 7\nset Plot_1.DrawLegend True");
  Window->CommandMacros().Add(failing);
  ASSERT_EQ(menu->actions().size(), 4);
  runtime::TMessageBoxRecorder boxes;
  menu->actions()[3]->trigger();
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Caption, "Macro");
  EXPECT_EQ(boxes.Entries()[0].Text.rfind("Line 2, column 23: No form of \"set\"", 0), 0u) << boxes.Entries()[0].Text;
  EXPECT_EQ(project.SuccessfulCommands().Texts().back(), "set Plot_1.DrawTitle False");
  EXPECT_EQ(project.AllCommands().Texts().back(), "set Plot_1.DrawLegend 7");
  views::TObservablePlot* plot = nullptr;
  for (objectmodel::TVrkObject* item : project.PlotsList()->Items()) plot = dynamic_cast<views::TObservablePlot*>(item);
  ASSERT_NE(plot, nullptr);
  EXPECT_FALSE(dynamic_cast<objectmodel::TIPBoolean&>(*plot->GetIntrinsicPropertyByName("DrawLegend")).Value());
}

// A new macro as a user writes it in the library: the editor shows its
// hint and holds no text, so that what is typed where the user clicks is
// the whole macro and runs from the menu; a macro that does not parse names
// the place.
TEST_F(RunCommandsTest, ANewMacroIsWhatTheUserTypesAndABrokenOneSaysWhere) {
  Window->show();
  ASSERT_TRUE(OpenSample());
  TOutputProjectManager& project = *Window->GetActiveProject();
  bool edited = false;
  QTimer::singleShot(0, [this, &edited] {
    auto* form = qobject_cast<gui::TfrmCommandMacrosManager*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    const auto write = [form](const char* description, const char* code) {
      form->actAdd()->trigger();
      auto* editor = dynamic_cast<commands::gui::TScintillaCommandEditor*>(form->CommandsEditor());
      ASSERT_NE(editor, nullptr);
      EXPECT_TRUE(editor->Text().isEmpty());
      auto* hint = editor->findChild<QLabel*>("lblPlaceholder");
      ASSERT_NE(hint, nullptr);
      EXPECT_TRUE(hint->isVisible());
      EXPECT_EQ(hint->text(), "# Your macro code here");
      form->edDescription()->setText(description);
      form->edDescriptionExit();
      // A click in the box, right of where any text would end, then typing.
      QWidget* area = editor->Edit()->viewport();
      QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 10, 8));
      QTest::keyClicks(editor->Edit(), code);
      EXPECT_FALSE(hint->isVisible()) << "the hint goes as the user types";
      form->HandleMacroChange();
    };
    write("Hide legend", "set Plot_1.DrawLegend False");
    write("Broken title", "set Plot_1.DrawTitle \"True");
    form->grab().save(QString::fromStdString(ShotFile("macro_library_typed.png").string()));
    edited = true;
    form->accept();
  });
  QMenu* menu = Window->MacrosMenu();
  ASSERT_EQ(menu->actions().front()->text(), "&Manage macro library...");
  menu->actions().front()->trigger();
  ASSERT_TRUE(edited);
  ASSERT_EQ(Window->CommandMacros().Count(), 2);
  EXPECT_EQ(Window->CommandMacros().GetMacro(0)->Code(), "set Plot_1.DrawLegend False");

  ASSERT_EQ(menu->actions().size(), 4);
  EXPECT_EQ(menu->actions()[2]->text(), "Hide legend");
  menu->actions()[2]->trigger();
  ASSERT_FALSE(project.SuccessfulCommands().Texts().empty());
  EXPECT_EQ(project.SuccessfulCommands().Texts().back(), "set Plot_1.DrawLegend False");

  runtime::TMessageBoxRecorder boxes;
  menu->actions()[3]->trigger();
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Caption, "Macro");
  // The text that is not closed begins in column 22.
  EXPECT_EQ(boxes.Entries()[0].Text.rfind("Line 1, column 22: ", 0), 0u) << boxes.Entries()[0].Text;
}

// The words the highlighting editor's completion list shows now (empty
// when it shows none).
std::vector<std::string> ShownCompletions() {
  std::vector<std::string> words;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* list = qobject_cast<QListWidget*>(widget);
    if (list == nullptr || !list->isVisible()) continue;
    for (int i = 0; i < list->count(); ++i) words.push_back(list->item(i)->text().toStdString());
  }
  return words;
}

// The command language found from the window as a new user finds it: the
// empty editor names "help"; "help" lists the commands and the project's
// objects in the answers pane; Ctrl+Space offers at each place only what
// may be typed there, the plot among the objects; a command of objects
// typed alone says which object it needs.
TEST_F(RunCommandsTest, TheCommandLanguageCanBeFoundFromItsWindow) {
  Window->show();
  ASSERT_TRUE(OpenSample());
  QAction* run = ExpertEntry("Run commands...");
  ASSERT_NE(run, nullptr);
  run->trigger();
  commands::gui::TfrmRunCommands* form = Window->RunCommandsForm();
  ASSERT_NE(form, nullptr);
  auto* editor = dynamic_cast<commands::gui::TScintillaCommandEditor*>(form->Editor());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->PlaceholderText().contains("\"help\""));
  QApplication::setActiveWindow(form);
  editor->setFocus();

  editor->SetText("help");
  ASSERT_TRUE(form->RunText());
  const std::string answers = form->Answers()->toPlainText().toStdString();
  // The names it lists, each alone between separators.
  std::set<std::string> listed;
  {
    const std::size_t from = answers.find("):");
    const std::size_t to = answers.find("help \"name\"");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << answers;
    std::string name;
    for (char c : answers.substr(from + 2, to - from - 2)) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        name += c;
      } else {
        if (!name.empty()) listed.insert(name);
        name.clear();
      }
    }
  }
  for (const char* word : {"zoom", "exportimage", "createlinecrosssectionplot", "set", "help", "Plot_1",
                           "PlotFactory_1", "Phase_2", "Step_4", "Phases", "Plots"})
    EXPECT_EQ(listed.count(word), 1u) << word << " in " << answers;
  // Nothing of the program's own: no command for its developers, no inner
  // list or helper that offers nothing.
  for (const std::string& name : listed) EXPECT_FALSE(name.starts_with("__")) << name;
  for (const char* inner : {"VrkObservableObjectList_1", "DataDumpHelper_1", "ExceptionHelper"})
    EXPECT_EQ(listed.count(inner), 0u) << inner;

  // The first word of a command: commands, none of which is unknown when
  // typed alone.
  editor->SetText("");
  QTest::keyClick(editor->Edit(), Qt::Key_Space, Qt::ControlModifier);
  const std::vector<std::string> commands = ShownCompletions();
  ASSERT_GT(commands.size(), 10u);
  EXPECT_EQ(std::find(commands.begin(), commands.end(), "Plot_1"), commands.end()) << "no object where a command goes";
  QTest::keyClick(editor->Edit(), Qt::Key_Escape);
  commands::TVrkInterpreter& interpreter = Window->GetActiveProject()->Interpreter();
  for (const std::string& command : commands) {
    if (command == "help") continue;  // runs
    interpreter.PredictExecuteMaySucceed(command);
    EXPECT_EQ(interpreter.LastPredictionFailure().find("Unknown command"), std::string::npos) << command;
  }
  // After "zoom": the plot the view made after the project was loaded.
  QTest::keyClicks(editor->Edit(), "zoom Pl");
  QTest::keyClick(editor->Edit(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(ShownCompletions(), (std::vector<std::string>{"Plot_1"}));
  QTest::keyClick(editor->Edit(), Qt::Key_Return);
  EXPECT_EQ(editor->Text().toStdString(), "zoom Plot_1");

  editor->SetText("zoom");
  EXPECT_FALSE(form->RunText());
  EXPECT_EQ(form->Feedback()->text().toStdString(),
            "Line 1, column 1: \"zoom\" needs the object it works on after it, as in \"zoom Plot_1\"");
  form->grab().save(QString::fromStdString(ShotFile("run_commands_answers.png").string()));
}

// Runs under the private X server (see the next test).
TEST_F(RunCommandsTest, DISABLED_ANewUserRunsCommandsInChild) {
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  ASSERT_TRUE(OpenSample());
  // The first view shows the deformed mesh without a legend; steady pore
  // pressures have one.
  auto* view = Window->MdiArea()->findChild<views::gui::TFrmVisualization*>();
  ASSERT_NE(view, nullptr);
  view->UpdateContourType(plot::TPlotContourChangeInfo(model::ctPSteady, -1));
  view->RefreshPanels();
  QTest::qWait(800);
  const QImage before = PlotImage();
  ASSERT_GT(before.width(), 100);
  const QImage windowBefore = Window->grab().toImage();
  windowBefore.save(QString::fromStdString(ShotFile("run_commands_before.png").string()));
  // The legend panel beside the plot shows its colour bar.
  EXPECT_GT(LegendPixels(windowBefore), 5000) << "no legend drawn before";

  QAction* run = ExpertEntry("Run commands...");
  ASSERT_NE(run, nullptr);
  run->trigger();
  commands::gui::TfrmRunCommands* form = Window->RunCommandsForm();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  TypeAndRun(*form, "set Plot_1.DrawLegend False");
  EXPECT_EQ(form->Feedback()->text().toStdString(), "OK");
  form->grab().save(QString::fromStdString(ShotFile("run_commands_form.png").string()));
  const QImage after = PlotImage();
  const QImage windowAfter = Window->grab().toImage();
  windowAfter.save(QString::fromStdString(ShotFile("run_commands_after.png").string()));
  EXPECT_GT(gui_testing::DistinctColourCount(after), 3u) << "the plot went blank";
  EXPECT_LT(LegendPixels(windowAfter), 1000) << "the legend is still drawn";

  // A misspelt property: its message shows, and nothing changes.
  TypeAndRun(*form, "set Plot_1.DrawLegnd True");
  EXPECT_EQ(form->Feedback()->text().toStdString(), "Line 1, column 5: \"Plot_1\" has no member \"DrawLegnd\"");
  form->grab().save(QString::fromStdString(ShotFile("run_commands_misspelt.png").string()));
  // The plot is drawn anew as the form's feedback changes: the software
  // rasteriser may smooth a glyph of the axis labels apart by a pixel or
  // two, nothing more.
  EXPECT_LT(DifferingShare(PlotImage(), after), 0.001);
  EXPECT_LT(LegendPixels(Window->grab().toImage()), 1000) << "the legend is back";

  // A picture of the plot, exported by command.
  fs::remove(ExportFile());
  const std::string exportCommand = "exportimage Plot_1 \"" + ExportFile().string() + "\" 640 400";
  TypeAndRun(*form, exportCommand.c_str());
  EXPECT_EQ(form->Feedback()->text().toStdString(), "OK");
  EXPECT_TRUE(fs::exists(ExportFile()));
  ASSERT_NE(Window->GetActiveProject(), nullptr);
  EXPECT_EQ(Window->GetActiveProject()->AllCommands().Count(), 3u);
  EXPECT_EQ(Window->GetActiveProject()->SuccessfulCommands().Count(), 2u);
}

TEST_F(RunCommandsTest, ANewUserRunsCommands) {
  test_support::RunInPrivateXServer("RunCommandsTest.DISABLED_ANewUserRunsCommandsInChild", "1000x800x24");
  if (HasFailure() || IsSkipped()) return;
  // The exported picture is a PNG of the asked size, as Python reads it.
  ASSERT_TRUE(fs::exists(ExportFile()));
  if (!VRK_AVAILABLE(fs::exists("/usr/bin/python3"), "python3")) return;
  const fs::path answer = fs::path(::testing::TempDir()) / "run_commands_export.txt";
  const std::string script =
      "import struct, sys, zlib\n"
      "data = open(sys.argv[1], 'rb').read()\n"
      "assert data[:8] == b'\\x89PNG\\r\\n\\x1a\\n', 'no PNG signature'\n"
      "pos, idat, size = 8, b'', None\n"
      "while pos < len(data):\n"
      "    length, kind = struct.unpack('>I4s', data[pos:pos + 8])\n"
      "    body = data[pos + 8:pos + 8 + length]\n"
      "    assert zlib.crc32(kind + body) == struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])[0]\n"
      "    if kind == b'IHDR': size = struct.unpack('>II', body[:8])\n"
      "    if kind == b'IDAT': idat += body\n"
      "    pos += 12 + length\n"
      "raw = zlib.decompress(idat)\n"
      "print(size[0], size[1], len(set(raw)) > 4)\n";
  const fs::path scriptFile = fs::path(::testing::TempDir()) / "read_png.py";
  std::ofstream(scriptFile) << script;
  const std::string command =
      "/usr/bin/python3 '" + scriptFile.string() + "' '" + ExportFile().string() + "' > '" + answer.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(answer);
  std::string width, height, varied;
  in >> width >> height >> varied;
  EXPECT_EQ(width, "640");
  EXPECT_EQ(height, "400");
  EXPECT_EQ(varied, "True");
}

// The centre lines of the sand layer, detected by command from the command
// window; a criteria object that does not exist is named in the message.
TEST_F(RunCommandsTest, DISABLED_ANewUserDetectsCentreLinesInChild) {
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  ASSERT_TRUE(OpenSample());
  QAction* run = ExpertEntry("Run commands...");
  ASSERT_NE(run, nullptr);
  run->trigger();
  commands::gui::TfrmRunCommands* form = Window->RunCommandsForm();
  ASSERT_NE(form, nullptr);
  TypeAndRun(*form, "centerlineconfig (Sand) (SandLayer)");
  EXPECT_EQ(form->Feedback()->text().toStdString(), "OK");
  TypeAndRun(*form, "generate Phase_2 CenterLineCriteriaObject_1");
  EXPECT_EQ(form->Feedback()->text().toStdString(), "OK: CenterLine_1");
  form->grab().save(QString::fromStdString(ShotFile("run_commands_generate.png").string()));
  TypeAndRun(*form, "generate Phase_2 CenterLineCriteriaObject_7");
  EXPECT_NE(form->Feedback()->text().toStdString().find("CenterLineCriteriaObject_7"), std::string::npos)
      << form->Feedback()->text().toStdString();
  TOutputProjectManager* project = Window->GetActiveProject();
  ASSERT_NE(project, nullptr);
  ASSERT_NE(project->CenterLines(), nullptr);
  ASSERT_EQ(project->CenterLines()->CenterLines().Count(), 1);
  EXPECT_EQ(project->CenterLines()->CenterLines().CenterLine(0)->CenterLineType(),
            results::TCenterLineType::cltAutomatic);
  EXPECT_EQ(project->SuccessfulCommands().Count(), 2u);
}

TEST_F(RunCommandsTest, ANewUserDetectsCentreLines) {
  test_support::RunInPrivateXServer("RunCommandsTest.DISABLED_ANewUserDetectsCentreLinesInChild", "1000x800x24");
}

}  // namespace
}  // namespace vrk::app
