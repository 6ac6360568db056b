// The open dialog, its phase list and its preview pane on copies of the
// calculated 2D reference project.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <vector>

#include "app/gui/project_file_dialog.h"
#include "app/tests/project_copy.h"

namespace vrk::app {
namespace {

using testing::TProjectCopy;

// A project directory with its loader. The directory is declared first because the loader is made
// from it, and the loader is destroyed first.
struct TLoadedProject {
  explicit TLoadedProject(const TProjectCopy& copy)
      : Directory(copy.ProjectFile(), "", files::omNormal),
        Loader(files::TProjectLoaderDispencer::GetProjectLoader(Directory)) {}
  files::TProjectDir Directory;
  std::unique_ptr<files::TProjectLoaderAbs> Loader;
};

// Reads the displayed text of any column in the row, whichever column the index itself names.
QString Cell(TFrmProjectListView& list, const QModelIndex& row, int column) {
  return row.siblingAtColumn(column).data().toString();
}

// Sets the current row as a click would; the chosen step and the preview follow from it.
void Focus(TFrmProjectListView& list, const QModelIndex& row) { list.VirtualStringTree->setCurrentIndex(row); }

TEST(ProjectListView, PhasesAndStepsOnExpansion) {
  TProjectCopy project("list");
  TLoadedProject loaded(project);
  TFrmProjectListView list(nullptr, true);
  list.show();
  list.LoadList(loaded.Loader.get());
  ASSERT_EQ(list.Model->rowCount(), 3);
  const QModelIndex phase2 = list.PhaseRow(2);
  EXPECT_EQ(Cell(list, phase2, TFrmProjectListView::colPhase), "Footing load [Phase_2]");
  EXPECT_EQ(Cell(list, phase2, TFrmProjectListView::colStartsFrom), "1");
  EXPECT_EQ(Cell(list, phase2, TFrmProjectListView::colCalcType), "Plastic");
  EXPECT_EQ(Cell(list, phase2, TFrmProjectListView::colLoadInput), "Staged construction");
  EXPECT_EQ(Cell(list, phase2, TFrmProjectListView::colFirstStep), "3");
  EXPECT_EQ(Cell(list, phase2, TFrmProjectListView::colLastStep), "4");
  // Phase 0 starts from no other phase, so the column has no number to show.
  EXPECT_EQ(Cell(list, list.PhaseRow(0), TFrmProjectListView::colStartsFrom), "N/A");
  EXPECT_EQ(Cell(list, list.PhaseRow(0), TFrmProjectListView::colCalcType), "K0 procedure");
  EXPECT_EQ(list.VirtualStringTree->currentIndex().row(), 2);  // the last phase with results
  // With a phase row focused, the answer is the phase's last step: 4 out of 3 to 4.
  EXPECT_EQ(list.Step(), "4");
  EXPECT_TRUE(list.VirtualStringTree->isColumnHidden(TFrmProjectListView::colSteps));

  list.VirtualStringTree->expand(phase2);
  // One row for each step from the first to the last: 3 and 4.
  ASSERT_EQ(list.Model->rowCount(phase2), 2);
  EXPECT_EQ(list.Model->index(0, TFrmProjectListView::colPhase, phase2).data().toString(), "Step 3");
  EXPECT_EQ(list.Model->index(1, TFrmProjectListView::colPhase, phase2).data().toString(), "Step 4");
  // A step row answers its own number instead of the last step of its phase.
  Focus(list, list.Model->index(0, 0, phase2));
  EXPECT_EQ(list.Step(), "3");
  list.grab().save(QString(::testing::TempDir().c_str()) + "phase_list.png");

  // Without its data file step 3 is no longer offered, though the phase still covers steps 3 to 4.
  project.Remove("data.003");
  list.LoadList(loaded.Loader.get());
  // The row is asked for again, because an index taken before the list was reloaded must not be
  // used any more.
  list.VirtualStringTree->expand(list.PhaseRow(2));
  ASSERT_EQ(list.Model->rowCount(list.PhaseRow(2)), 1);
  EXPECT_EQ(list.Model->index(0, TFrmProjectListView::colPhase, list.PhaseRow(2)).data().toString(), "Step 4");
}

TEST(ProjectListView, WithoutStepsTheStepCountShows) {
  TProjectCopy project("list-nosteps");
  TLoadedProject loaded(project);
  // False turns the step rows off: the list then shows a step count in place of the first and last
  // step and the expand column.
  TFrmProjectListView list(nullptr, false);
  list.show();
  list.LoadList(loaded.Loader.get());
  QTreeView& tree = *list.VirtualStringTree;
  EXPECT_FALSE(tree.isColumnHidden(TFrmProjectListView::colSteps));
  EXPECT_TRUE(tree.isColumnHidden(TFrmProjectListView::colFirstStep));
  EXPECT_TRUE(tree.isColumnHidden(TFrmProjectListView::colLastStep));
  EXPECT_TRUE(tree.isColumnHidden(TFrmProjectListView::colExpand));
  // No phase may have child rows in this mode, so a single step cannot be chosen.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(list.Model->rowCount(list.PhaseRow(row)), 0);
  EXPECT_EQ(Cell(list, list.PhaseRow(1), TFrmProjectListView::colSteps), "2");
  EXPECT_EQ(Cell(list, list.PhaseRow(0), TFrmProjectListView::colSteps), "N/A");
}

TEST(ProjectListView, DoubleClickOnTheExpandColumnIsNoOk) {
  TProjectCopy project("list-dblclick");
  TLoadedProject loaded(project);
  TFrmProjectListView list(nullptr, true);
  // A fixed size keeps the x positions used below within the intended columns.
  list.resize(700, 200);
  list.show();
  list.LoadList(loaded.Loader.get());
  int oks = 0;
  list.SetOnDoubleClickOk([&] { ++oks; });
  QWidget* viewport = list.VirtualStringTree->viewport();
  // The height comes from the row's own rectangle, so it holds for any font or style.
  const int y = list.VirtualStringTree->visualRect(list.PhaseRow(1)).center().y();
  // The count runs on over the three points: 5 and 15 lie in the expand column and leave it at 0,
  // then 120 lies beyond it and makes it 1. Another order would need other expected numbers.
  for (auto [x, expected] : {std::pair{5, 0}, std::pair{15, 0}, std::pair{120, 1}}) {
    const QPointF point(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, point, viewport->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, point, viewport->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // A double click arrives after a complete press and release, so all three events are sent in
    // that order.
    QMouseEvent twice(QEvent::MouseButtonDblClick, point, viewport->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
    QApplication::sendEvent(viewport, &twice);
    EXPECT_EQ(oks, expected) << x;
  }
}

TEST(ProjectPreview, NearestPictureUpTheChain) {
  TProjectCopy project("preview");
  // Only phase 1 gets a picture, so phase 2 has to find it through the phase it starts from.
  project.AddPicture(".stage1.png", 0x3080c0ff);
  TLoadedProject loaded(project);
  TFrmProjectPreview preview;
  TFrmProjectListView list(nullptr, true);
  // Attached before the list is loaded, because loading focuses a phase and the preview must hear
  // of that.
  list.SetPreviewViewer(&preview);
  preview.InitializePreview();
  EXPECT_EQ(preview.PanelCaption(), "Not a Gorvan project file");
  list.LoadList(loaded.Loader.get());  // focuses phase 2, which shows phase 1's picture
  EXPECT_TRUE(preview.IsPictureShown());
  EXPECT_EQ(preview.PreviewCaption(), "Settlement [Phase_1]:");
  EXPECT_EQ(preview.PreviewImage->Picture().size(), QSize(60, 40));

  // Phase 0 has no phase before it to borrow from, and the project has no picture of its own yet.
  Focus(list, list.PhaseRow(0));
  EXPECT_FALSE(preview.IsPictureShown());
  EXPECT_EQ(preview.PanelCaption(), "No preview available");
  EXPECT_EQ(preview.PreviewCaption(), "");

  project.AddPicture(".geometry.png", 0x20a040ff, 30, 30);
  // The focus goes away and back, since setting the row that is already current signals no change
  // and the new picture would not be looked for.
  Focus(list, list.PhaseRow(1));
  Focus(list, list.PhaseRow(0));
  EXPECT_TRUE(preview.IsPictureShown());
  // The project's own picture is the last resort; its size of 30 by 30 tells it apart from the 60
  // by 40 of phase 1.
  EXPECT_EQ(preview.PreviewCaption(), "Project preview");
  EXPECT_EQ(preview.PreviewImage->Picture().size(), QSize(30, 30));
}

class ProjectFileDialogTest : public ::testing::Test {
 protected:
  // The hook is static and the tests' lambdas refer to their local variables, so it must be
  // cleared before a later dialog could call it.
  void TearDown() override { TProjectFileDialog::SetOnDialogShown({}); }
};

TEST_F(ProjectFileDialogTest, SizeFollowsTheScreen) {
  TFileRequester requester;
  TProjectFileDialog dialog(nullptr, "", faOpen, requester);
  // The size is 200 less than the screen each way: 900 by 700 gives 700 by 500. A large screen
  // stops at 800 by 600, as the second dialog shows.
  dialog.EnlargeDialog(QSize(900, 700));
  EXPECT_EQ(dialog.size(), QSize(700, 500));
  dialog.EnlargeDialog(QSize(2000, 1500));  // once only
  EXPECT_EQ(dialog.size(), QSize(700, 500));
  TProjectFileDialog large(nullptr, "", faOpen, requester);
  large.EnlargeDialog(QSize(2560, 1440));
  EXPECT_EQ(large.size(), QSize(800, 600));
}

TEST_F(ProjectFileDialogTest, OkOnAStepRowAnswersProjectAndStep) {
  TProjectCopy project("dialog-step");
  TFileRequester requester;
  requester.AddFileReader(std::make_unique<T2DXFileReader>());
  requester.AddFileReader(std::make_unique<TV3DFileReader>());
  const QString folder = QString::fromStdString(std::filesystem::path(project.ProjectFile()).parent_path().string());
  int phases = -1;
  // The hook must be set before the requester runs, as it plays the user while the dialog is open
  // and ends it with accept or reject.
  TProjectFileDialog::SetOnDialogShown([&](TProjectFileDialog* dialog) {
    dialog->setDirectory(folder);
    dialog->selectFile("footing2d.v2dx");
    // Called directly in place of a click in the file list; this fills the phase list that the
    // next lines use.
    dialog->SelectionChanged(folder + "/footing2d.v2dx");
    TFrmProjectListView* list = dialog->ListViewer();
    phases = list->Model->rowCount();
    list->VirtualStringTree->expand(list->PhaseRow(2));
    // Row 0 below phase 2 is step 3, not the step 4 that would be taken by default.
    list->VirtualStringTree->setCurrentIndex(list->Model->index(0, 0, list->PhaseRow(2)));
    dialog->grab().save(QString(::testing::TempDir().c_str()) + "open_dialog.png");
    dialog->accept();
  });
  ASSERT_TRUE(ExecuteFileRequester(requester));
  EXPECT_EQ(phases, 3);
  // The answer joins project file and step with a bar, here "|3" at the end.
  EXPECT_EQ(requester.Filename(), project.ProjectFile() + "|3");
  EXPECT_EQ(requester.Step(), "3");
}

TEST_F(ProjectFileDialogTest, SelectionFollowsTheUser) {
  TProjectCopy project("dialog-follow");
  TFileRequester requester;
  requester.AddFileReader(std::make_unique<T2DXFileReader>());
  const QString folder = QString::fromStdString(std::filesystem::path(project.ProjectFile()).parent_path().string());
  TProjectFileDialog::SetOnDialogShown([&](TProjectFileDialog* dialog) {
    dialog->setDirectory(folder);
    dialog->SelectionChanged(folder + "/footing2d.v2dx");
    EXPECT_EQ(dialog->ListViewer()->Model->rowCount(), 3);
    // The project was recognised but has no picture; a file that no reader takes gets the other
    // caption below.
    EXPECT_EQ(dialog->PreviewViewer()->PanelCaption(), "No preview available");
    EXPECT_EQ(dialog->SelectedFile(), "footing2d.v2dx");

    dialog->SelectionChanged(folder + "/footing2d.v2dxdat");  // a folder: no reader
    EXPECT_EQ(dialog->ListViewer()->Model->rowCount(), 0);
    EXPECT_EQ(dialog->PreviewViewer()->PanelCaption(), "Not a Gorvan project file");

    dialog->SelectionChanged(folder + "/footing2d.v2dx");
    dialog->selectNameFilter(dialog->nameFilters().value(1));
    // Selecting a filter in code does not send the signal that a user's choice sends, so it is
    // sent by hand.
    emit dialog->filterSelected(dialog->nameFilters().value(1));
    // Changing the filter drops the selection, so neither phases nor a picture of the earlier file
    // may remain.
    EXPECT_EQ(dialog->ListViewer()->Model->rowCount(), 0);
    EXPECT_FALSE(dialog->PreviewViewer()->IsPictureShown());
    dialog->reject();
  });
  EXPECT_FALSE(ExecuteFileRequester(requester));
}

TEST_F(ProjectFileDialogTest, WithoutAChosenStepTheLastOneIsTaken) {
  TProjectCopy project("dialog-nostep");
  TFileRequester requester;
  requester.AddFileReader(std::make_unique<T2DXFileReader>());
  // Without the phase list there is no place to choose a step, and the requester must find one
  // itself.
  requester.SetListviewerIsVisible(false);
  const QString folder = QString::fromStdString(std::filesystem::path(project.ProjectFile()).parent_path().string());
  TProjectFileDialog::SetOnDialogShown([&](TProjectFileDialog* dialog) {
    EXPECT_EQ(dialog->ListViewer(), nullptr);
    dialog->setDirectory(folder);
    dialog->selectFile("footing2d.v2dx");  // typed, no selection change seen
    dialog->accept();
  });
  ASSERT_TRUE(ExecuteFileRequester(requester));
  // Step 4 is the last step of the last phase in this project.
  EXPECT_EQ(requester.Filename(), project.ProjectFile() + "|4");

  TProjectFileDialog::SetOnDialogShown([](TProjectFileDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(ExecuteFileRequester(requester));
  // The same requester was used before: cancelling must also clear the earlier answer, or a caller
  // could open the old project.
  EXPECT_EQ(requester.Filename(), "");
  EXPECT_EQ(requester.Step(), "");
}

// The file list's room shared with the preview, and whether every shown
// column of the file list is as wide as its texts.
struct TFileListLayout {
  int ListWidth = 0;
  int PreviewWidth = 0;
  std::vector<int> ClippedColumns;
};

TFileListLayout MeasureFileList(TProjectFileDialog& dialog) {
  TFileListLayout layout;
  auto* splitter = dialog.findChild<QSplitter*>("splitter");
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  // Without the expected parts the widths stay 0, which the check for more than 200 then reports.
  // The preview is the third part of the splitter, hence the count.
  if (splitter == nullptr || tree == nullptr || splitter->count() < 3) return layout;
  layout.ListWidth = splitter->widget(1)->width();
  layout.PreviewWidth = splitter->widget(2)->width();
  QHeaderView* header = tree->header();
  // The base class is used because QTreeView makes this size hint protected, while
  // QAbstractItemView offers it publicly.
  const QAbstractItemView* view = tree;  // the width the view's rows need
  for (int column = 0; column < header->count(); ++column)
    if (!header->isSectionHidden(column) &&
        header->sectionSize(column) < std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column)))
      layout.ClippedColumns.push_back(column);
  return layout;
}

// The user's first open dialog (no file-dialog state saved yet): the preview
// has half of the file list's room, and the list's columns show their names,
// sizes, types and dates in full. From then on the column widths the user
// chose are kept, and the preview still has half.
TEST_F(ProjectFileDialogTest, OnFirstUseThePreviewHasHalfTheRoomAndTheColumnsTheirTexts) {
  // Qt keeps the dialog's state in the user's settings; widths left by an earlier run would
  // otherwise be restored and this would be no first use.
  QSettings(QSettings::UserScope, "QtProject").remove("FileDialog");
  TProjectCopy project("dialog-first-use");
  TFileRequester requester;
  requester.AddFileReader(std::make_unique<T2DXFileReader>());
  const QString folder = QString::fromStdString(std::filesystem::path(project.ProjectFile()).parent_path().string());
  TFileListLayout first;
  TProjectFileDialog::SetOnDialogShown([&](TProjectFileDialog* dialog) {
    dialog->setDirectory(folder);
    auto* tree = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    // The folder's entries come in from a background reader.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 2; }, 10000));
    // Lets the events that follow the arrival of the rows run, so that the column widths are
    // settled before they are measured.
    QTest::qWait(50);
    // Measured before the resize below, which would change the result.
    first = MeasureFileList(*dialog);
    tree->header()->resizeSection(1, 177);  // the user's choice, saved with the dialog
    dialog->grab().save(QString(::testing::TempDir().c_str()) + "open_dialog_first_use.png");
    dialog->reject();
  });
  EXPECT_FALSE(ExecuteFileRequester(requester));
  EXPECT_GT(first.ListWidth, 200);
  EXPECT_NEAR(first.PreviewWidth, first.ListWidth, 2);
  // The message is only built when the check fails, so front() is not reached with an empty list.
  EXPECT_TRUE(first.ClippedColumns.empty()) << "first clipped column: " << first.ClippedColumns.front();

  TFileListLayout again;
  int savedWidth = 0;
  // Replaces the first hook; this second dialog starts from the state that the first one saved on
  // closing.
  TProjectFileDialog::SetOnDialogShown([&](TProjectFileDialog* dialog) {
    dialog->setDirectory(folder);
    auto* tree = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 2; }, 10000));
    QTest::qWait(50);
    again = MeasureFileList(*dialog);
    savedWidth = tree->header()->sectionSize(1);
    dialog->reject();
  });
  EXPECT_FALSE(ExecuteFileRequester(requester));
  EXPECT_EQ(savedWidth, 177);
  // Clipped columns are not checked this time, since a width chosen by the user need not fit the
  // texts.
  EXPECT_NEAR(again.PreviewWidth, again.ListWidth, 2);
}

}  // namespace
}  // namespace vrk::app
