// The project's stored views as a user reaches them, in the real main
// window on a copy of the 2D reference project whose data folder holds a
// stored-views file ("data.SVS") the test writes: a Table of results'
// View > "Show saved views" lists them in the modal "Stored views" dialog,
// and "Open view" (enabled once a view is chosen) opens the chosen ones as
// views of the window, in list order, each with its title, the step box
// and its result menus, at the project's step (the dialog says so). A damaged
// file is told once and keeps the views read before the fault; a missing
// one says nothing and the dialog lists nothing.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "reports/report_registration.h"
#include "runtime/message_box.h"
#include "tables/gui/result_table_form.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/stored_views_form.h"
#include "views/stored_views.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {
namespace stored_views_window {

namespace fs = std::filesystem;

// One stored view of the file as the program reads it: the stored view's
// attributes, its description and its view data's kind and XML.
struct TStoredViewRecord {
  std::string Attributes;
  std::string Description;
  int Kind = visualization::kModelViewKind;
  std::string Data;
};

// A model view of a report of the catalogue with the display manager's
// "DisplayType" alone: the rest of the view keeps its defaults.
std::string ModelViewOfReport(int report) {
  return "<DisplayManager><DisplayType>" + std::to_string(report) + "</DisplayType></DisplayManager>";
}

// The view's own XML, as its view data write it into their stored view's
// "VisualizationData" element.
std::string StoredFormOf(const views::TMDIViewBase& view) {
  pugi::xml_document document;
  pugi::xml_node data = document.append_child("VisualizationData");
  view.VisualizationData()->SaveToXML(data);
  std::ostringstream text;
  for (const pugi::xml_node child : data.children()) child.print(text, "", pugi::format_raw);
  return text.str();
}

void WriteStoredViews(const fs::path& file, const std::vector<TStoredViewRecord>& views) {
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StoredViews>";
  for (const TStoredViewRecord& view : views)
    out << "<StoredView " << view.Attributes << "><Description>" << view.Description
        << "</Description><VisualizationData ID=\"" << view.Kind << "\">" << view.Data
        << "</VisualizationData></StoredView>";
  out << "</StoredViews>\n";
}

QAction* MenuBarEntry(const QMainWindow& window, const char* name) {
  std::vector<QMenu*> menus;
  for (QAction* top : window.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible()) menus.push_back(top->menu());
  for (std::size_t i = 0; i < menus.size(); ++i)
    for (QAction* action : menus[i]->actions()) {
      if (action->objectName() == name) return action;
      if (action->menu() != nullptr) menus.push_back(action->menu());
    }
  return nullptr;
}

// The visible report entries of the visible menus of the menu bar.
int VisibleReportEntries(const QMainWindow& window, const char* menuName) {
  for (QAction* top : window.menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (menu == nullptr || !top->isVisible() || menu->objectName() != menuName) continue;
    int count = 0;
    std::vector<QMenu*> below{menu};
    for (std::size_t i = 0; i < below.size(); ++i)
      for (QAction* action : below[i]->actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        if (action->menu() != nullptr)
          below.push_back(action->menu());
        else
          ++count;
      }
    return count;
  }
  return 0;
}

// What the user saw in the dialog and what was chosen.
struct TDialogVisit {
  bool Seen = false;
  QString Title;
  std::vector<std::string> Entries;
  bool OpenShown = false;
  bool CloseShown = false;
  bool OthersHidden = false;
  // "Open view" before and after the rows were chosen, and its tool-tip
  // before.
  bool OpenEnabledUnchosen = true;
  bool OpenEnabledChosen = false;
  std::string OpenToolTipUnchosen;
  // The dialog's note under the list, when shown.
  std::string Note;
};

// Answers the "Stored views" dialog once it is up: selects "rows", presses
// "Open view" (when rows are given), keeps a picture, then "Close".
void AnswerStoredViewsDialog(TDialogVisit& visit, std::vector<int> rows, const std::string& picture) {
  QTimer::singleShot(100, [&visit, rows, picture] {
    auto* dialog = qobject_cast<views::gui::TStoredViewsForm*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      AnswerStoredViewsDialog(visit, rows, picture);
      return;
    }
    visit.Seen = true;
    visit.Title = dialog->windowTitle();
    for (int i = 0; i < dialog->lbViews()->count(); ++i)
      visit.Entries.push_back(dialog->lbViews()->item(i)->text().toStdString());
    visit.OpenShown = dialog->btnRestore()->isVisible();
    visit.CloseShown = dialog->btnCancel()->isVisible();
    visit.OthersHidden =
        !dialog->btnSave()->isVisible() && !dialog->btnLoad()->isVisible() && !dialog->btnDelete()->isVisible();
    visit.OpenEnabledUnchosen = dialog->btnRestore()->isEnabled();
    visit.OpenToolTipUnchosen = dialog->btnRestore()->toolTip().toStdString();
    if (dialog->lblStepNote()->isVisible()) visit.Note = dialog->lblStepNote()->text().toStdString();
    for (int row : rows)
      if (QListWidgetItem* item = dialog->lbViews()->item(row)) item->setSelected(true);
    visit.OpenEnabledChosen = dialog->btnRestore()->isEnabled();
    dialog->grab().save(QString::fromStdString(gui_testing::TestPictureFile(picture).string()));
    if (!rows.empty()) QTest::mouseClick(dialog->btnRestore(), Qt::LeftButton);
    QTest::mouseClick(dialog->btnCancel(), Qt::LeftButton);
  });
}

class StoredViewsWindow : public ::testing::Test {
 protected:
  fs::path StoredViewsFile() const { return FOpened.Footing.Data("data.SVS"); }
  TQovOutMainForm& Window() { return *FOpened.Window; }

  // Opens the project (the messages while it opens go to FBoxes), then a
  // Table of results from the main window's "Table" button.
  tables::gui::TFrmResultTable* OpenProjectAndTable() {
    if (!FOpened.Open()) return nullptr;
    gui_testing::Settle(400);
    FModelTitle = Window().MdiArea()->currentSubWindow() != nullptr
                      ? Window().MdiArea()->currentSubWindow()->windowTitle()
                      : QString();
    FStepText = Window().StepsToolBar()->StepsCombo()->currentText();
    if (!Window().Menus().btnTable->isEnabled()) return nullptr;
    Window().Menus().btnTable->trigger();
    gui_testing::Settle(300);
    return dynamic_cast<tables::gui::TFrmResultTable*>(Window().MdiArea()->currentSubWindow());
  }
  // View > "Show saved views" of the active table, answered by "rows".
  TDialogVisit ShowSavedViews(std::vector<int> rows, const std::string& picture) {
    TDialogVisit visit;
    QAction* entry = MenuBarEntry(Window(), "mnuShowSaveViews");
    EXPECT_NE(entry, nullptr) << "the table's View menu offers Show saved views";
    if (entry == nullptr) return visit;
    EXPECT_TRUE(entry->isVisible() && entry->isEnabled());
    AnswerStoredViewsDialog(visit, std::move(rows), picture);
    entry->trigger();
    gui_testing::Settle(400);
    return visit;
  }

  gui_testing::TOpenedMainWindow FOpened{files::pt2DX, "footing2d", "footing2d.v2dx"};
  // After the window's program set-up, which installs the boxes of its own.
  runtime::TMessageBoxRecorder FBoxes;
  QString FModelTitle;
  QString FStepText;
};

TEST_F(StoredViewsWindow, OpenViewReopensTheChosenStoredViewsAsViewsOfTheWindow) {
  // The views a user had, in the form their view data write: the deformed
  // mesh the project opens with, then the total displacements chosen in
  // its menu.
  ASSERT_TRUE(FOpened.Open());
  gui_testing::Settle(400);
  views::gui::TFrmVisualization* had = Window().ActivePlotForm();
  ASSERT_NE(had, nullptr);
  const std::string deformed = StoredFormOf(*had);
  const reports::TReportInformationList& catalogue = reports::OutputReportInfoManager()->ReportInformationList();
  ASSERT_GE(catalogue.IndexOfID(views::kReportTotalDisplacements), 0);
  had->ReportMenuClick(catalogue.Items(catalogue.IndexOfID(views::kReportTotalDisplacements)), 0);
  gui_testing::Settle(300);
  const std::string total = StoredFormOf(*had);
  ASSERT_NE(total, deformed);
  Window().RemoveProject(Window().Project(0));
  gui_testing::Settle(200);
  WriteStoredViews(
      StoredViewsFile(),
      {{"Step=\"2\" Phase=\"1\"", "Setzung unter dem Fundament – Phase 1", visualization::kModelViewKind, total},
       {"Step=\"4\" Phase=\"2\"", "Deformed mesh", visualization::kModelViewKind, deformed}});

  tables::gui::TFrmResultTable* table = OpenProjectAndTable();
  ASSERT_NE(table, nullptr) << "a Table of results is the active view";
  EXPECT_TRUE(FBoxes.Entries().empty());
  TOutputProjectManager* project = Window().GetActiveProject();
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->StoredViewList().Count(), 2) << "read when the project opened";
  EXPECT_EQ(project->StoredViewList().StoredViews(0).StepPhaseDescription(), "Step 2 (phase 1)");
  // "Save view" does nothing in this program: it is not offered.
  QAction* save = MenuBarEntry(Window(), "mnuStoreView");
  EXPECT_TRUE(save == nullptr || (!save->isVisible() && !save->isEnabled()));

  const int viewsBefore = static_cast<int>(Window().MdiArea()->subWindowList().size());
  const TDialogVisit visit = ShowSavedViews({0, 1}, "stored_views_dialog.png");
  ASSERT_TRUE(visit.Seen);
  EXPECT_EQ(visit.Title, "Stored views");
  EXPECT_EQ(visit.Entries, (std::vector<std::string>{"Setzung unter dem Fundament – Phase 1", "Deformed mesh"}));
  EXPECT_TRUE(visit.OpenShown && visit.CloseShown && visit.OthersHidden);
  EXPECT_TRUE(FBoxes.Entries().empty());
  // A view listed at step 2 opens at the project's step: the dialog says
  // so, and "Open view" waits for a choice.
  EXPECT_EQ(visit.Note, "A view opens at the project's current step, whatever step it lists.");
  EXPECT_FALSE(visit.OpenEnabledUnchosen) << "nothing chosen yet";
  EXPECT_EQ(visit.OpenToolTipUnchosen, "Choose the views to open in the list");
  EXPECT_TRUE(visit.OpenEnabledChosen);

  // Two new model views, in list order; the last one opened is active.
  const QList<QMdiSubWindow*> windows = Window().MdiArea()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(static_cast<int>(windows.size()), viewsBefore + 2);
  auto* first = dynamic_cast<views::gui::TFrmVisualizationModel*>(windows[viewsBefore]);
  auto* second = dynamic_cast<views::gui::TFrmVisualizationModel*>(windows[viewsBefore + 1]);
  ASSERT_TRUE(first != nullptr && second != nullptr) << "model views, as stored";
  EXPECT_EQ(Window().MdiArea()->currentSubWindow(), second);
  const auto reportOf = [](views::gui::TFrmVisualizationModel& view) {
    auto& data = dynamic_cast<visualization::TVisualizationDataModel&>(*view.VisualizationData());
    return data.DisplayManager().DisplayType() != nullptr ? data.DisplayManager().DisplayType()->ID() : -1;
  };
  EXPECT_EQ(reportOf(*first), views::kReportTotalDisplacements);
  EXPECT_EQ(reportOf(*second), views::kReportDeformedMesh);
  // Each shows what was stored: its view data write it as they were.
  EXPECT_EQ(StoredFormOf(*first), total);
  EXPECT_EQ(StoredFormOf(*second), deformed);
  EXPECT_EQ(project->ViewList().ViewList()->IndexOfView(first) >= 0, true) << "a view of the project";
  // Titled as the model view the project opened with ("footing2d - Model"),
  // told apart from it and from each other by their numbers.
  EXPECT_NE(FModelTitle.indexOf(QString::fromStdString(project->ProjectName())), -1) << FModelTitle.toStdString();
  EXPECT_EQ(first->windowTitle(), FModelTitle + " (2)");
  EXPECT_EQ(second->windowTitle(), FModelTitle + " (3)");
  // The step box follows the view (the project's step), and its result
  // menus are the main window's.
  EXPECT_TRUE(Window().StepsToolBar()->StepsCombo()->isEnabled());
  EXPECT_EQ(Window().StepsToolBar()->StepsCombo()->currentText(), FStepText);
  EXPECT_EQ(project->GetStep(), 4) << "the step the project opened at, not the stored view's 2";
  EXPECT_GT(VisibleReportEntries(Window(), "mnuDeformations"), 3);
  EXPECT_GT(VisibleReportEntries(Window(), "mnuMainStresses"), 3);
  EXPECT_NE(MenuBarEntry(Window(), "mnuTable"), nullptr) << "its Tools > Table";
  EXPECT_EQ(MenuBarEntry(Window(), "mnuShowSaveViews"), nullptr) << "the table's menus left with it";
  Window().grab().save(QString::fromStdString(gui_testing::TestPictureFile("stored_view_reopened.png").string()));

  // The first view active: the table's dialog again, nothing chosen.
  Window().MdiArea()->setActiveSubWindow(table);
  gui_testing::Settle(200);
  const TDialogVisit none = ShowSavedViews({}, "stored_views_dialog_none.png");
  ASSERT_TRUE(none.Seen);
  EXPECT_FALSE(none.OpenEnabledUnchosen);
  EXPECT_FALSE(none.OpenEnabledChosen);
  EXPECT_EQ(static_cast<int>(Window().MdiArea()->subWindowList().size()), viewsBefore + 2);
}

// A stored view whose step is not a whole number: the message once while
// the project opens; the view before it is listed and opens, those after
// it are not read.
TEST_F(StoredViewsWindow, ADamagedFileIsToldAndKeepsTheViewsBeforeTheFault) {
  WriteStoredViews(StoredViewsFile(),
                   {{"Step=\"4\" Phase=\"2\"", "Before", 1, ModelViewOfReport(views::kReportDeformedMesh)},
                    {"Step=\"four\" Phase=\"2\"", "Damaged", 1, ModelViewOfReport(views::kReportDeformedMesh)},
                    {"Step=\"4\" Phase=\"2\"", "After", 1, ModelViewOfReport(views::kReportDeformedMesh)}});
  tables::gui::TFrmResultTable* table = OpenProjectAndTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(FBoxes.Entries().size(), 1u);
  EXPECT_EQ(FBoxes.Entries()[0].Text, "Unable to load the view setting");
  EXPECT_EQ(FBoxes.Entries()[0].Caption, "View settings");
  const int viewsBefore = static_cast<int>(Window().MdiArea()->subWindowList().size());
  const TDialogVisit visit = ShowSavedViews({0}, "stored_views_dialog_damaged.png");
  ASSERT_TRUE(visit.Seen);
  EXPECT_EQ(visit.Entries, (std::vector<std::string>{"Before"}));
  EXPECT_EQ(static_cast<int>(Window().MdiArea()->subWindowList().size()), viewsBefore + 1);
  EXPECT_NE(dynamic_cast<views::gui::TFrmVisualizationModel*>(Window().MdiArea()->currentSubWindow()), nullptr);
  EXPECT_EQ(FBoxes.Entries().size(), 1u);
}

// A model view whose view data nest 400,000 levels deep (a damaged file of
// 2.8 MB), between two sound ones: the project opens, the user is told
// once which view was not read and why, and the other two are listed and
// open. A stored-views file of 400 MB is not read at all: the project
// opens with the message and lists nothing.
TEST_F(StoredViewsWindow, ViewsAndFilesPastTheirBoundsAreToldAndTheProjectOpens) {
  std::string deep = "<DisplayManager>";
  for (int i = 0; i < 400000; ++i) deep += "<Level>";
  for (int i = 0; i < 400000; ++i) deep += "</Level>";
  deep += "</DisplayManager>";
  WriteStoredViews(StoredViewsFile(),
                   {{"Step=\"4\" Phase=\"2\"", "Before", 1, ModelViewOfReport(views::kReportDeformedMesh)},
                    {"Step=\"4\" Phase=\"2\"", "Deep", 1, deep},
                    {"Step=\"4\" Phase=\"2\"", "After", 1, ModelViewOfReport(views::kReportDeformedMesh)}});
  tables::gui::TFrmResultTable* table = OpenProjectAndTable();
  ASSERT_NE(table, nullptr) << "the project opened";
  ASSERT_EQ(FBoxes.Entries().size(), 1u);
  EXPECT_EQ(FBoxes.Entries()[0].Text,
            "Unable to load the view setting\nNot read, nested deeper than 1000 levels: stored view 2 (\"Deep\").");
  EXPECT_EQ(FBoxes.Entries()[0].Caption, "View settings");
  const int viewsBefore = static_cast<int>(Window().MdiArea()->subWindowList().size());
  const TDialogVisit visit = ShowSavedViews({0, 1}, "stored_views_dialog_deep.png");
  ASSERT_TRUE(visit.Seen);
  EXPECT_EQ(visit.Entries, (std::vector<std::string>{"Before", "After"}));
  EXPECT_EQ(static_cast<int>(Window().MdiArea()->subWindowList().size()), viewsBefore + 2);
  EXPECT_EQ(FBoxes.Entries().size(), 1u);
  Window().RemoveProject(Window().Project(0));
  gui_testing::Settle(200);

  // A sparse file: its size is on the disk, its bytes are not.
  std::ofstream(StoredViewsFile(), std::ios::trunc) << "<StoredViews>";
  fs::resize_file(StoredViewsFile(), std::uintmax_t{400} << 20);
  FBoxes.Clear();
  ASSERT_NE(OpenProjectAndTable(), nullptr) << "the project opened";
  ASSERT_EQ(FBoxes.Entries().size(), 1u);
  EXPECT_EQ(FBoxes.Entries()[0].Text,
            "Unable to load the view setting\ndata.SVS holds 419430400 bytes; at most 33554432 are read.");
  EXPECT_EQ(Window().GetActiveProject()->StoredViewList().Count(), 0);
  const TDialogVisit none = ShowSavedViews({}, "stored_views_dialog_too_large.png");
  ASSERT_TRUE(none.Seen);
  EXPECT_TRUE(none.Entries.empty());
}

TEST_F(StoredViewsWindow, WithoutAFileNothingIsToldAndNothingListed) {
  ASSERT_FALSE(fs::exists(StoredViewsFile()));
  tables::gui::TFrmResultTable* table = OpenProjectAndTable();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(FBoxes.Entries().empty());
  const int viewsBefore = static_cast<int>(Window().MdiArea()->subWindowList().size());
  const TDialogVisit visit = ShowSavedViews({0}, "stored_views_dialog_empty.png");
  ASSERT_TRUE(visit.Seen);
  EXPECT_TRUE(visit.Entries.empty());
  // Nothing to choose: "Open view" is disabled and says why.
  EXPECT_FALSE(visit.OpenEnabledUnchosen);
  EXPECT_FALSE(visit.OpenEnabledChosen);
  EXPECT_EQ(visit.OpenToolTipUnchosen, "The project has no stored views");
  EXPECT_EQ(static_cast<int>(Window().MdiArea()->subWindowList().size()), viewsBefore);
  EXPECT_TRUE(FBoxes.Entries().empty());
  // Nothing was written or copied for the stored views.
  EXPECT_FALSE(fs::exists(StoredViewsFile()));
}

}  // namespace stored_views_window
}  // namespace vrk::app
