// The developer menu of a plot view on the real main window, the 2D sample
// and the 3D reference project opened as the command line names them, on a
// private X server: its entries and separators in order, shown in a beta
// build only; the entries that do not apply are disabled and do nothing;
// the clipboard tables of the quantities; the grid dialog cancelled changes
// nothing; the dialogs open and close; the exception reaches an error box;
// the files written beside the project (structures, STL) and in the
// current folder (the density dump).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/beta_build.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "export/gui/develop_menus.h"
#include "model/definitions/contour_type_tables.h"
#include "reports/report_information.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "test_support/private_xserver.h"
#include "test_support/requirements.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/view_factory.h"
#include "visualization/display_manager.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

using gui_testing::TOpenedMainWindow;

// Looks an entry up by object name instead of by caption. An unknown name fails the test, yet the
// caller still gets a real action belonging to no menu, because callers dereference the result at
// once and a null would end the process before the remaining checks.
QAction* Entry(QMenu& menu, const char* name) {
  for (QAction* action : menu.actions())
    if (action->objectName() == name) return action;
  ADD_FAILURE() << "no entry " << name;
  static QAction none;
  return &none;
}

// Runs "act" while a timer closes every modal dialog it opens (rejected);
// answers the object names of the dialogs closed.
std::vector<std::string> ClosingModalDialogs(const std::function<void()>& act) {
  // The dialogs run their own event loop inside "act", and the timer ticks in that loop, so a call
  // that would otherwise wait for a user returns. A rejected dialog is no longer the active modal
  // widget at the next tick, so it is recorded once. If no modal dialog opens, the list stays
  // empty and a comparison with an expected name fails.
  std::vector<std::string> closed;
  QTimer closer;
  closer.setInterval(30);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // The cast lets through dialogs only; a modal widget of another kind is neither recorded nor
    // closed.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      closed.push_back(dialog->objectName().toStdString());
      dialog->reject();
    }
  });
  closer.start();
  act();
  closer.stop();
  return closed;
}

std::vector<std::string> ClipboardLines() {
  std::vector<std::string> lines;
  // The text is split at the line feed, so each line still ends in its carriage return, which is
  // checked and then removed. A final line ending in CR LF adds no empty line after it, so the
  // number of lines equals the number of table rows.
  std::istringstream in(QGuiApplication::clipboard()->text().toStdString());
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "a line without CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string FileText(const fs::path& path) {
  // Binary mode keeps CR LF and the byte order mark as they are on disk. A file that does not
  // exist reads as an empty string, so callers prove its existence by checking its size or its
  // content.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The current folder for the life of the object.
class TCurrentFolder {
 public:
  // The old folder is taken in the initializer, before the body changes it. The current folder
  // belongs to the whole process, so the object is kept in a short block, or declared after the
  // temporary folder it enters, so that the process leaves that folder before it is destroyed.
  explicit TCurrentFolder(const fs::path& folder) : FBefore(fs::current_path()) { fs::current_path(folder); }
  ~TCurrentFolder() { fs::current_path(FBefore); }

 private:
  fs::path FBefore;
};

// povray draws the scene: the picture (kept as "pictureName" where the
// test pictures go) is not one colour.
void ExpectPovrayDrawsTheScene(const fs::path& sceneFile, const std::string& pictureName) {
  if (!VRK_AVAILABLE(fs::exists("/usr/bin/povray") && fs::exists("/usr/share/povray-3.7/include/transforms.inc"),
                     "povray and its include files (povray, povray-includes)"))
    return;
  const fs::path picture = gui_testing::TestPictureFile(pictureName);
  // Paths are quoted for the shell, and both output streams go to a log beside the picture, whose
  // text is shown when the command fails. The -D switch keeps povray from opening a display
  // window.
  const std::string command = "povray +I'" + sceneFile.string() + "' +O'" + picture.string() +
                              "' +W320 +H240 -D -V +L/usr/share/povray-3.7/include >'" + picture.string() +
                              ".log' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << FileText(picture.string() + ".log");
  // A picture that cannot be read has height 0, so no colour is collected and the check below
  // fails as it would for a blank one. Every third pixel of 320 by 240 gives 107 x 80 = 8560
  // samples, among which at least four colours must occur.
  const QImage drawn(QString::fromStdString(picture.string()));
  std::set<QRgb> colours;
  for (int y = 0; y < drawn.height(); y += 3)
    for (int x = 0; x < drawn.width(); x += 3) colours.insert(drawn.pixel(x, y));
  EXPECT_GT(colours.size(), 3u) << "povray drew a uniform picture";
}

void CheckTheSampleInTwoD() {
  // The function is reached through a static accessor, so it is set for the whole process and not
  // for this window alone. A fixed text here lets the clipboard be compared exactly after
  // "mnuResultUsedInUnittests"; the last line of this method clears it again.
  exports::gui::TDevelopMenus::TestCoverageText() = [] { return std::string("coverage of the self-checks\r\n"); };
  TOpenedMainWindow opened(files::pt2DX, "footing2d", "footing2d.v2dx");
  // Nothing clears this recorder during the method, so its count runs on: it must still be 0 after
  // all quantities were loaded, and must grow by exactly one when the exception entry is
  // triggered.
  runtime::TMessageBoxRecorder boxes;
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  views::gui::TFrmVisualization* form = opened.ActiveForm();
  ASSERT_NE(form, nullptr);
  QMenu* develop = form->DevelopMenu();
  ASSERT_NE(develop, nullptr);
  EXPECT_EQ(develop->menuAction()->isVisible(), IsBetaBuild()) << "shown in a beta build only";
  EXPECT_EQ(develop->title().toStdString(), "&Develop");

  // ---- entries and separators, in order; hidden: not built ----
  struct TExpected {
    const char* Caption;
    bool Visible;
  };
  // A dash stands for a separator, whose own text is not compared. The position counts: index 0 is
  // a separator, index 4 the next one and index 5 "Export POV", so an entry added to the menu
  // needs its row at the same place here.
  const TExpected expected[] = {{"-", true},
                                {"Display view", true},
                                {"Grid size", true},
                                {"Exception", true},
                                {"-", true},
                                {"Export POV", true},
                                {"Export JSON", true},
                                {"Export STL", true},
                                {"Dump raw", true},
                                {"Dump df3", true},
                                {"Code export", true},
                                {"-", true},
                                {"Structure to text", true},
                                {"Inspect secondary cross sections", true},
                                {"Contour in Menu", true},
                                {"Contour options", true},
                                {"Test prepare countourtype", true},
                                {"-", true},
                                {"Histogram", true},
                                {"Corner node influences histogram", true},
                                {"Mid node influences histogram", true},
                                {"Result used in unittests", true},
                                {"Phase tree", true},
                                {"test mat", true},
                                {"-", true},
                                {"Export visible contours", true}};
  const QList<QAction*> actions = develop->actions();
  // This must stop the test, because the loop below uses the same index for the table and for the
  // actions.
  ASSERT_EQ(actions.size(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string caption = actions[i]->isSeparator() ? "-" : actions[i]->text().toStdString();
    EXPECT_EQ(caption, expected[i].Caption);
    EXPECT_EQ(actions[i]->isVisible(), expected[i].Visible) << caption;
    EXPECT_TRUE(actions[i]->shortcut().isEmpty()) << caption;
  }

  // ---- what does not apply in 2D is disabled and does nothing ----
  emit develop->aboutToShow();
  const fs::path projectFolder = fs::path(opened.Footing.ProjectFile()).parent_path();
  files::testing::TTempFolder current;
  {
    const TCurrentFolder inside(current.Path());
    for (const char* name : {"mnuExportSTL", "mnuDumpRaw", "mnuDumpDf3"}) {
      // Triggering a disabled action emits no signal in Qt, so the handler does not run. The check
      // that the current folder is still empty confirms it for the files these entries would write
      // there.
      EXPECT_FALSE(Entry(*develop, name)->isEnabled()) << name;
      Entry(*develop, name)->trigger();
    }
    EXPECT_FALSE(Entry(*develop, "mnuTestMat")->isEnabled()) << "an entry without effect";
    // A model view has no structural-forces centre lines.
    EXPECT_FALSE(Entry(*develop, "mnuInspectSecondaryCrossSections")->isEnabled());
  }
  EXPECT_TRUE(fs::is_empty(current.Path()));
  // The POV-Ray scene of the view into the current folder.
  {
    const TCurrentFolder inside(current.Path());
    Entry(*develop, "mnuExportPOV")->trigger();
  }
  // The export names the scene after the project and writes it to the folder that was current when
  // the entry was triggered. The block around the trigger has already put the old folder back, so
  // the file is read by its full path.
  const std::string scene = FileText(current.Path() / (opened.Window->GetActiveProject()->ProjectName() + ".pov"));
  EXPECT_EQ(scene.rfind("#include \"colors.inc\"\r\n", 0), 0u) << "no scene in the current folder";
  EXPECT_NE(scene.find("triangle{"), std::string::npos) << "the view's soil";
  const fs::path sceneFile = current.Path() / (opened.Window->GetActiveProject()->ProjectName() + ".pov");
  ExpectPovrayDrawsTheScene(sceneFile, "develop_menu_scene_2d.png");
  // The temporary folder is used again for the next export, so each step takes away what it left.
  fs::remove(sceneFile);
  // The visible mesh into the current folder: every node, the outline of
  // the shown soil.
  {
    const TCurrentFolder inside(current.Path());
    Entry(*develop, "mnuExportVisibleContours")->trigger();
  }
  const std::string nodes = FileText(current.Path() / "nodes.txt");
  int nodeCount = 0;
  // Each node takes one line, so the CR LF pairs are counted, moving on by the two characters of
  // each pair. Text after the last pair would not count as a node.
  for (std::size_t at = nodes.find("\r\n"); at != std::string::npos; at = nodes.find("\r\n", at + 2)) ++nodeCount;
  EXPECT_EQ(nodeCount, opened.Window->GetActiveProject()->DataModel()->Nodes().Count());
  for (const char* name : {"faces.txt", "elements.txt", "finitemesh.txt", "contour.txt"})
    EXPECT_GT(FileText(current.Path() / name).size(), 0u) << name << ": the sample's soil is shown";
  for (const char* name : {"nodes.txt", "faces.txt", "elements.txt", "finitemesh.txt", "contour.txt"})
    fs::remove(current.Path() / name);
  // The STL export writes beside the project, not into the current folder, so the empty temporary
  // folder above says nothing about it and the project's folder is searched as well.
  for (const fs::directory_entry& file : fs::directory_iterator(projectFolder))
    EXPECT_NE(file.path().extension(), ".stl") << file.path();

  // ---- the JSON document beside the project ----
  EXPECT_TRUE(Entry(*develop, "mnuExportJSON")->isEnabled());
  Entry(*develop, "mnuExportJSON")->trigger();
  const std::string json = FileText(projectFolder / "footing2d.json");
  EXPECT_NE(json.find("\"resultsareas\""), std::string::npos) << "no JSON beside the project";

  // ---- the clipboard tables of every quantity ----
  const model::TGenInfo& genInfo = opened.Window->GetActiveProject()->DataModel()->GenInfo();
  Entry(*develop, "mnuContourOptions")->trigger();
  std::vector<std::string> lines = ClipboardLines();
  // One line for each quantity and no heading makes the line index equal to the quantity's number,
  // so lines[7] is the row of quantity 7. The size has to be right before that row is read.
  ASSERT_EQ(lines.size(), model::kContourTypeCount);
  EXPECT_EQ(lines[7], "| 7 | ctUtot | %% " + model::ContourTypeCaptions()[7] + " %% | %% " +
                          genInfo.UnitTypeToString(model::ContourTypeUnitTypes()[7]) +
                          " %% | no min | no max | yes | yes |abs(max) = red | 1E-10 |");
  Entry(*develop, "mnuContourInMenu")->trigger();
  lines = ClipboardLines();
  // The quantities in order, each followed by the reports that show it.
  int next = 0;
  // The table mixes two kinds of lines: a quantity starts with its number and a tab, a report
  // below it with four spaces and its number. "next" is the number the following quantity must
  // have, so a report line belongs to quantity next - 1. After the line of quantity 7, next is 8
  // and the report lines go into the set; after quantity 8, next is 9 and they no longer do.
  std::set<int> reportsOfUtot;
  int current7 = -1;
  for (const std::string& line : lines) {
    if (line.rfind("    ", 0) == 0) {
      ASSERT_GT(next, 0) << "a report line before the first quantity";
      if (current7 == next - 1) reportsOfUtot.insert(std::stoi(line.substr(4)));
      EXPECT_EQ(line.back(), '\t') << line;
      continue;
    }
    // Comparing with the running number shows a quantity that is left out, repeated or out of
    // order at the line where it happens; the count after the loop catches a table that ends
    // early.
    ASSERT_EQ(line.rfind(std::to_string(next) + "\t", 0), 0u) << line;
    if (next == 7) {
      current7 = 7;
      EXPECT_EQ(line, "7\t" + model::ContourTypeCaptions()[7] + "\t" + model::ContourTypeColumnHeaders()[7] + "\t" +
                          genInfo.UnitTypeToString(model::ContourTypeUnitTypes()[7]));
    }
    ++next;
  }
  EXPECT_EQ(next, static_cast<int>(model::kContourTypeCount));
  EXPECT_TRUE(reportsOfUtot.count(views::kReportTotalDisplacements)) << "the plot of |u| under ctUtot";
  Entry(*develop, "mnuResultUsedInUnittests")->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "coverage of the self-checks\r\n");

  // ---- the results of every quantity load, one at a time ----
  Entry(*develop, "mnuTestPrepareContourType")->trigger();
  EXPECT_EQ(boxes.Entries().size(), 0u) << "no quantity fails to load";

  // ---- the grid dialog cancelled changes nothing ----
  visualization::TDisplayManager& display = opened.ActiveData().DisplayManager();
  // X and Y get different values, so swapped axes would show too. The steps 0.5 and 0.25 are exact
  // in binary, which allows the plain comparison after the dialog was rejected.
  display.SetResultGridOffSet({1, 2, 0});
  display.SetResultGridStep({0.5, 0.25, 0});
  EXPECT_EQ(ClosingModalDialogs([&] { Entry(*develop, "mnuGridSize")->trigger(); }),
            std::vector<std::string>{"GridResultSizeForm"});
  EXPECT_EQ(display.ResultGridOffSet().X, 1);
  EXPECT_EQ(display.ResultGridOffSet().Y, 2);
  EXPECT_EQ(display.ResultGridStep().X, 0.5);
  EXPECT_EQ(display.ResultGridStep().Y, 0.25);

  // ---- around the grid dialog the floating dialogs (a forces view's
  // settings) go and come back ----
  {
    QAction* forcesView = form->MenuItem("mnuForcesView");
    ASSERT_NE(forcesView, nullptr);
    ASSERT_TRUE(forcesView->isEnabled());
    forcesView->trigger();
    gui_testing::Settle(800);
    auto* forces = dynamic_cast<views::gui::TFrmVisualizationForces*>(opened.ActiveForm());
    ASSERT_NE(forces, nullptr);
    ASSERT_NE(forces->ForceSettingsDialog(), nullptr);
    ASSERT_TRUE(forces->ForceSettingsDialog()->isVisible());
    QMenu* forcesDevelop = forces->DevelopMenu();
    ASSERT_NE(forcesDevelop, nullptr) << "every plot view has the developer menu";
    // Starts as true so that the test fails if the timer below never runs.
    bool shownDuring = true;
    // The zero timer waits for the next event loop, which is the one the grid dialog runs. It
    // therefore looks while that dialog is open and before the closing timer, whose first tick
    // comes after 30 ms, rejects it.
    QTimer::singleShot(0, [&] { shownDuring = forces->ForceSettingsDialog()->isVisible(); });
    EXPECT_EQ(ClosingModalDialogs([&] { Entry(*forcesDevelop, "mnuGridSize")->trigger(); }),
              std::vector<std::string>{"GridResultSizeForm"});
    EXPECT_FALSE(shownDuring) << "the settings dialog is hidden while the grid dialog is open";
    EXPECT_TRUE(forces->ForceSettingsDialog()->isVisible()) << "and comes back after it";
    forces->close();
    gui_testing::Settle(200);
  }

  // ---- the other dialogs ----
  for (const auto& [name, dialog] :
       {std::pair{"mnuHistogram", "FormHistogram"}, std::pair{"mnuCornerNodeInfluences", "FormHistogram"},
        std::pair{"mnuMidNodeInfluences", "FormHistogram"}, std::pair{"mnuPhaseTree", "PhaseTreeForm"}}) {
    EXPECT_TRUE(Entry(*develop, name)->isEnabled()) << name;
    // The name is copied into the lambda by an explicit capture because a structured binding
    // cannot be captured by default before C++20. Three of the four entries open a form with the
    // same object name, so for them the check tells that a histogram opens, not which one.
    EXPECT_EQ(ClosingModalDialogs([&, name = name] { Entry(*develop, name)->trigger(); }),
              std::vector<std::string>{dialog})
        << name;
  }
  // This form is not modal: the trigger returns while it stays open, so it is looked up among the
  // view's children and closed here instead of through ClosingModalDialogs.
  Entry(*develop, "mnuDisplayView")->trigger();
  QTest::qWait(50);
  auto* displayForm = form->findChild<QDialog*>("DisplayManForm");
  ASSERT_NE(displayForm, nullptr) << "the display-state form belongs to the view";
  EXPECT_TRUE(displayForm->isVisible());
  displayForm->close();

  // ---- the exception reaches an error box ----
  const std::size_t boxesBefore = boxes.Entries().size();
  Entry(*develop, "mnuException")->trigger();
  ASSERT_EQ(boxes.Entries().size(), boxesBefore + 1);
  EXPECT_EQ(boxes.Entries().back().Text, "Test if exception handling works");

  // ---- the structures beside the project ----
  Entry(*develop, "mnuStructureToText")->trigger();
  // The file must begin with the three bytes of the UTF-8 byte order mark. A project without
  // structures would give just those bytes, which still satisfies the size check; the full
  // comparison below then expects one CR LF line for each structure in list order.
  const std::string structures = FileText(projectFolder / "structures.txt");
  ASSERT_GE(structures.size(), 3u);
  EXPECT_EQ(structures.substr(0, 3), "\xEF\xBB\xBF");
  const model::TStructureList& list = opened.Window->GetActiveProject()->DataModel()->StructureList();
  std::string expectedStructures = "\xEF\xBB\xBF";
  for (int i = 0; i < list.Count(); ++i) expectedStructures += list.Items(i)->ToString() + "\r\n";
  EXPECT_EQ(structures, expectedStructures);

  // ---- the source text beside the project ----
  Entry(*develop, "mnuCodeExport")->trigger();
  const std::string code = FileText(projectFolder / (opened.Window->GetActiveProject()->ProjectName() + ".pas"));
  EXPECT_EQ(code.rfind("\xEF\xBB\xBFunit ", 0), 0u) << "no source text beside the project";
  int nodeLines = 0;
  // The generated source adds each node with its own call, so counting the calls compares the text
  // with the model without fixing the format of the coordinates.
  for (std::size_t at = code.find("Nodes.Add("); at != std::string::npos; at = code.find("Nodes.Add(", at + 1))
    ++nodeLines;
  EXPECT_EQ(nodeLines, opened.Window->GetActiveProject()->DataModel()->Nodes().Count());

  // ---- the menu drawn where a developer sees it ----
  if (develop->menuAction()->isVisible()) {
    // popup returns at once, unlike exec, so the wait gives the menu time to be drawn before it is
    // grabbed.
    develop->popup(form->mapToGlobal(QPoint(20, 20)));
    QTest::qWait(100);
    const QImage picture = develop->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
      for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 2u) << "a blank menu";
    picture.save(QString::fromStdString(gui_testing::TestPictureFile("develop_menu.png").string()));
    develop->hide();
  }
  exports::gui::TDevelopMenus::TestCoverageText() = nullptr;
}

void CheckTheProjectInThreeD() {
  TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  ASSERT_TRUE(opened.Open());
  gui_testing::Settle(200);
  views::gui::TFrmVisualization* form = opened.ActiveForm();
  ASSERT_NE(form, nullptr);
  QMenu* develop = form->DevelopMenu();
  ASSERT_NE(develop, nullptr);
  // The menu is not popped up in this method, so the signal Qt sends before showing a menu is
  // emitted by hand, ahead of the first look at whether entries are enabled.
  emit develop->aboutToShow();
  const fs::path projectFolder = fs::path(opened.Footing.ProjectFile()).parent_path();
  const std::string name = opened.Window->GetActiveProject()->ProjectName();
  ASSERT_TRUE(Entry(*develop, "mnuExportSTL")->isEnabled());
  Entry(*develop, "mnuExportSTL")->trigger();
  const std::string binary = FileText(projectFolder / (name + ".stl"));
  // A binary STL file has a header of 80 bytes and a count of 4 bytes, so it needs at least 84
  // bytes before the count can be read.
  ASSERT_GE(binary.size(), 84u) << "no STL beside the project";
  // The count is stored with its lowest byte first, at offsets 80 to 83. The cast to unsigned char
  // keeps a byte of 128 or more from turning negative and setting the higher bits. Each facet
  // takes 50 bytes, so 12 facets must give a file of 84 + 600 = 684 bytes.
  std::uint32_t facets = 0;
  for (int i = 0; i < 4; ++i)
    facets |= static_cast<std::uint32_t>(static_cast<unsigned char>(binary[80 + i])) << (8 * i);
  EXPECT_GT(facets, 0u);
  EXPECT_EQ(binary.size(), 84u + 50u * facets);
  EXPECT_EQ(FileText(projectFolder / (name + ".stla")).rfind("solid", 0), 0u);

  const reports::TReportInformation* report = opened.ActiveData().DisplayManager().DisplayType();
  ASSERT_NE(report, nullptr);
  // The density dump needs a quantity to write, so this is checked first; otherwise a disabled
  // entry below would look like an error of the menu.
  ASSERT_TRUE(report->HasScalar()) << "the first view of the 3D project shows a quantity";
  files::testing::TTempFolder current;
  // Stays in force to the end of the method, so the dumps and the scene below all land in the
  // temporary folder. Being declared after that folder, it is destroyed first and the process
  // leaves the folder in time.
  const TCurrentFolder inside(current.Path());
  ASSERT_TRUE(Entry(*develop, "mnuDumpDf3")->isEnabled());
  Entry(*develop, "mnuDumpDf3")->trigger();
  const std::string density = FileText(current.Path() / (name + ".df3x"));
  ASSERT_GE(density.size(), 6u) << "no density dump in the current folder";
  // Reads one 16-bit size stored with its high byte first: the bytes 1 and 44 give 256 + 44 = 300.
  // The three sizes lie at offsets 0, 2 and 4.
  const auto size = [&](int at) {
    return (static_cast<unsigned char>(density[at]) << 8) | static_cast<unsigned char>(density[at + 1]);
  };
  // After the 6 bytes of sizes comes one byte for each cell, so a grid of 64 x 64 x 32 must give 6
  // + 131072 = 131078 bytes. The cast on the first factor makes the whole product a size_t, since
  // three 16-bit sizes can exceed an int.
  EXPECT_EQ(density.size(), 6u + static_cast<std::size_t>(size(0)) * size(2) * size(4));
  // A report without a quantity (the mesh): the dumps are disabled and
  // write nothing.
  visualization::TDisplayManager& display = opened.ActiveData().DisplayManager();
  const reports::TReportInformationList& catalogue = reports::OutputReportInfoManager()->ReportInformationList();
  const reports::TReportInformation* mesh = nullptr;
  // Takes the first image report without a scalar quantity; the test on "mesh" in the loop
  // condition ends the search there.
  for (int i = 0; i < catalogue.Count() && mesh == nullptr; ++i)
    if (catalogue.Items(i)->OutputType() == reports::otImage && !catalogue.Items(i)->HasScalar())
      mesh = catalogue.Items(i);
  ASSERT_NE(mesh, nullptr);
  display.SetDisplayType(mesh);
  // The report was changed after the menu's last signal, so the signal is sent again before the
  // enabled states are read.
  emit develop->aboutToShow();
  // The dump written above has to go first, or the check for an empty folder would find it and not
  // a new file.
  fs::remove(current.Path() / (name + ".df3x"));
  for (const char* entry : {"mnuDumpRaw", "mnuDumpDf3"}) {
    EXPECT_FALSE(Entry(*develop, entry)->isEnabled()) << entry;
    Entry(*develop, entry)->trigger();
  }
  EXPECT_TRUE(fs::is_empty(current.Path()));

  // The scene of the 3D view, seen from its camera.
  Entry(*develop, "mnuExportPOV")->trigger();
  ASSERT_TRUE(fs::exists(current.Path() / (name + ".pov")));
  ExpectPovrayDrawsTheScene(current.Path() / (name + ".pov"), "develop_menu_scene_3d.png");
  // JSON is for 2D projects: disabled, and nothing written.
  EXPECT_FALSE(Entry(*develop, "mnuExportJSON")->isEnabled());
  Entry(*develop, "mnuExportJSON")->trigger();
  EXPECT_FALSE(fs::exists(projectFolder / (name + ".json")));
}

// GoogleTest passes over names starting with DISABLED_ in an ordinary run, so the checks do not
// run on the caller's own display. TwoD and ThreeD below start them by their full names, which
// must be changed together with these.
TEST(DevelopMenuWindow, DISABLED_TwoDInChild) { CheckTheSampleInTwoD(); }
TEST(DevelopMenuWindow, DISABLED_ThreeDInChild) { CheckTheProjectInThreeD(); }

// Each in a process of its own (a process serves one product), on a
// private X server.
TEST(DevelopMenuWindow, TwoD) {
  test_support::RunInPrivateXServer("DevelopMenuWindow.DISABLED_TwoDInChild", "1280x900x24");
}
TEST(DevelopMenuWindow, ThreeD) {
  test_support::RunInPrivateXServer("DevelopMenuWindow.DISABLED_ThreeDInChild", "1280x900x24");
}

}  // namespace
}  // namespace vrk::app
