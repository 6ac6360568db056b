/*
 * Drives the table grid with real Qt events (clicks, keys, wheel, modal dialogs, a printer writing
 * PDF) and checks what the grid, its frozen view, the manager and the exported text hold
 * afterwards. A TTableManager is filled, closed with FinishTable and then handed to the grid by
 * pointer, so it has to outlive the grid. Sorting, filters, view factors and column moves made
 * through the grid are read back from the manager, because both share that state. Modal dialogs
 * block their caller, so their steps are queued with a zero timer beforehand. Printed pages are
 * read back as text by external tools.
 */
#include "tables/gui/table_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "runtime/message_box.h"
#include "tables/gui/filter_form.h"
#include "tables/gui/table_search_form.h"
#include "tables/tests/table_test_support.h"
#include "test_support/private_xserver.h"
#include "test_support/requirements.h"

namespace vrk::tables::gui {
namespace {

using testing::AddDoubleColumn;
using testing::AddStringColumn;

// A table of 30 rows: a fixed "Nr" column, three number columns and a text
// column, shown in a grid window of 640 x 300.
class TableGridTest : public ::testing::Test {
 protected:
  // The window is shown and exposed before Initialize(true), because column widths are measured
  // from the header and the visible rows. A grid without a window uses a width of 100 instead, as
  // the zero-row test shows.
  void SetUp() override {
    std::vector<std::string> numbers, names;
    std::vector<double> x, y, z;
    // 7 and 11 share no factor with 30, so both products modulo 30 run through 0 to 29 once, out
    // of order. u_x thus takes 0 to 14.5 and N takes 1000 to 30000 without duplicates, and sorts,
    // maxima and filters have one right answer. Row 1, for example, has u_x = 3.5 and N = 12000.
    for (int i = 0; i < 30; ++i) {
      numbers.push_back(std::to_string(i + 1));
      names.push_back(i % 2 ? "plate" : "anchor");
      x.push_back((i * 7) % 30 * 0.5);
      y.push_back(1000.0 * ((i * 11) % 30 + 1));
      z.push_back(-0.25 * i);
    }
    // The column numbers in the tests follow this order: 0 Nr, 1 u_x, 2 N, 3 M, 4 Name. A column
    // added in between shifts the ones behind it.
    nr = AddStringColumn(manager, "Nr", numbers, true);
    ux = AddDoubleColumn(manager, "u_x", x, "m");
    force = AddDoubleColumn(manager, "N", y, "kN/m");
    AddDoubleColumn(manager, "M", z, "kNm/m");
    name = AddStringColumn(manager, "Name", names);
    // The dump's name is derived from this one: project.p2dx leads to project.$ss in the same
    // folder.
    manager.SetProjectFileName(::testing::TempDir() + "project.p2dx");
    testing::FinishTable(manager);
    grid = std::make_unique<TTableGrid>();
    grid->resize(640, 300);
    grid->SetTableManager(&manager);
    grid->show();
    // A fatal failure in SetUp keeps the test body from running, so no click goes to a window that
    // never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    grid->Initialize(true);
    QApplication::processEvents();
  }

  // The centre of the sort-arrow square of a header section.
  QPoint ArrowPoint(TTableHeaderView* header, int section) const {
    // The position is in viewport coordinates, which is what mouseClick on the header's viewport
    // expects.
    const int left = header->sectionViewportPosition(section);
    // The square comes from the same SortArrowRect with the current view factor, so the click
    // point follows the zoom and the header's height.
    const plot::TCanvasRect arrow =
        SortArrowRect({left, 0, left + header->sectionSize(section), header->height()}, grid->ViewFactor());
    return {(arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2};
  }
  // Eight pixels in from the left and bottom edges, which is outside the arrow square, so a click
  // here selects instead of sorting.
  QPoint HeaderCaptionPoint(TTableHeaderView* header, int section) const {
    return {header->sectionViewportPosition(section) + 8, header->height() - 8};
  }
  // Packs the first selection range as x = column and y = row, both ends included: columns 2 to 3
  // over all rows become (2, 0) to (3, 29). Further ranges are not looked at, and an empty
  // selection gives a null rectangle.
  QRect Selection() const {
    const QItemSelection selection = grid->selectionModel()->selection();
    if (selection.isEmpty()) return {};
    return QRect(QPoint(selection.first().left(), selection.first().top()),
                 QPoint(selection.first().right(), selection.first().bottom()));
  }
  // Reads through the model, so row and col are display positions and the text is formatted:
  // sorting, filtering and the view factor all show in it.
  std::string CellText(int row, int col) const {
    return grid->model()->data(grid->model()->index(row, col)).toString().toStdString();
  }

  // Declared before the grid so that it is destroyed after it; members are destroyed in reverse
  // order and the grid holds a pointer to this object.
  TTableManager manager;
  // Borrowed pointers to columns that the manager owns. Sorting and moving columns leave them
  // valid, since those change the order in which the columns are shown and not the columns.
  TStringContainerColumn* nr = nullptr;
  TDoubleContainerColumn* ux = nullptr;
  TDoubleContainerColumn* force = nullptr;
  TStringContainerColumn* name = nullptr;
  std::unique_ptr<TTableGrid> grid;
};

TEST_F(TableGridTest, InitializeShowsTheFixedColumnsFrozenAndFocusesTheFirstDataCell) {
  EXPECT_EQ(grid->FixedColumnCount(), 1);
  // 30 data rows and the header: grid rows count the header as row 0, model rows do not.
  EXPECT_EQ(grid->GridRowCount(), 31);
  EXPECT_TRUE(grid->FrozenView()->isVisible());
  // The frozen view keeps the grid's column numbers and hides the data columns, so column 1 exists
  // there without being shown.
  EXPECT_FALSE(grid->FrozenView()->isColumnHidden(0));
  EXPECT_TRUE(grid->FrozenView()->isColumnHidden(1));
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
  EXPECT_EQ(grid->Header()->height(), 2 * grid->RowHeight());
  EXPECT_GT(ux->Width(), 36) << "measured from the header and the visible rows";
  // Row 0 holds N = 1000, which reads 1.000 because the column carries an exponent of 3.
  EXPECT_EQ(CellText(0, 2), "1.000");
  EXPECT_EQ(force->ColumnFormatter()->GetDoubleExpFactor(), 3);
}

TEST_F(TableGridTest, ArrowClickSortsOtherHeaderClicksSelect) {
  QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, ArrowPoint(grid->Header(), 1));
  ASSERT_NE(manager.ColumnSortRecList(), nullptr);
  EXPECT_EQ(manager.ColumnSortRecList()->Items(0).Column(), ux);
  // Ascending after the first click: the smallest value, 0, is on top and the largest, 29 * 0.5 =
  // 14.5, is in the last row.
  EXPECT_EQ(CellText(0, 1), "0.000");
  EXPECT_EQ(CellText(29, 1), "14.500");
  // A second click on the same arrow reverses the order.
  QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, ArrowPoint(grid->Header(), 1));
  EXPECT_EQ(CellText(0, 1), "14.500");

  QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, HeaderCaptionPoint(grid->Header(), 2));
  EXPECT_EQ(Selection(), QRect(QPoint(2, 0), QPoint(2, 29)));
  QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    HeaderCaptionPoint(grid->Header(), 3));
  EXPECT_EQ(Selection(), QRect(QPoint(2, 0), QPoint(3, 29)));
  // The selection grows to take in the new column and does not pivot on the first one clicked:
  // from columns 2 to 3, Shift and column 1 give 1 to 3, not 1 to 2.
  QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    HeaderCaptionPoint(grid->Header(), 1));
  EXPECT_EQ(Selection(), QRect(QPoint(1, 0), QPoint(3, 29)));
  // A fixed column's header selects nothing outside its arrow.
  QTest::mouseClick(grid->FrozenView()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    HeaderCaptionPoint(static_cast<TTableHeaderView*>(grid->FrozenView()->horizontalHeader()), 0));
  EXPECT_EQ(Selection(), QRect(QPoint(1, 0), QPoint(3, 29)));
}

TEST_F(TableGridTest, FixedCellSelectsItsRow) {
  QTableView* frozen = grid->FrozenView();
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(3, 0)).center());
  // Columns 1 to 4: the fixed column that takes the click is not part of the selection.
  EXPECT_EQ(Selection(), QRect(QPoint(1, 3), QPoint(4, 3)));
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                    frozen->visualRect(frozen->model()->index(5, 0)).center());
  EXPECT_EQ(Selection(), QRect(QPoint(1, 3), QPoint(4, 5)));
}

// The frozen view holds the rows on screen only and follows the grid's
// scrolling: its rows are the grid's rows from the top one on.
TEST_F(TableGridTest, FixedColumnsFollowTheScrolledRows) {
  QTableView* frozen = grid->FrozenView();
  const auto frozenText = [frozen](int row) {
    return frozen->model()->data(frozen->model()->index(row, 0)).toString().toStdString();
  };
  // Integer division counts the rows that fit completely. The frozen model may hold up to two
  // more, which leaves room for rows cut at the top and bottom edges.
  const int onScreen = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
  EXPECT_GE(frozen->model()->rowCount(), onScreen);
  EXPECT_LE(frozen->model()->rowCount(), onScreen + 2);
  EXPECT_EQ(frozenText(0), "1");
  grid->verticalScrollBar()->setValue(7);
  QApplication::processEvents();
  // At scroll value 7 the top row is row 7, so frozen row r stands for grid row 7 + r. The
  // assertion stops the test here if that does not hold, since the comparisons below build on it.
  const int top = grid->rowAt(0);
  ASSERT_EQ(top, 7);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(frozenText(row), CellText(top + row, 0));
  // Each fixed cell on screen sits beside its row.
  const QRect fixedCell = frozen->visualRect(frozen->model()->index(2, 0));
  // Each viewport has its own origin, so both points are mapped to the grid before their heights
  // are compared.
  EXPECT_EQ(frozen->viewport()->mapTo(grid.get(), fixedCell.topLeft()).y(),
            grid->viewport()->mapTo(grid.get(), grid->visualRect(grid->model()->index(top + 2, 1)).topLeft()).y());
  // A click on one selects that row; the last rows of the table are there
  // when scrolled to the end.
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, fixedCell.center());
  EXPECT_EQ(Selection(), QRect(QPoint(1, top + 2), QPoint(4, top + 2)));
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  QApplication::processEvents();
  // The frozen model holds just the rows on screen, so its last row has to be asked for after
  // scrolling; row 29 would be the grid's number, not the frozen view's.
  const int last = frozen->model()->rowCount() - 1;
  ASSERT_GE(last, 0);
  EXPECT_EQ(frozenText(last), "30");
  // There the top row is cut; the fixed cells stay beside their rows.
  const QRect lastFixed = frozen->visualRect(frozen->model()->index(last, 0));
  EXPECT_EQ(frozen->viewport()->mapTo(grid.get(), lastFixed.topLeft()).y(),
            grid->viewport()->mapTo(grid.get(), grid->visualRect(grid->model()->index(29, 1)).topLeft()).y());
  // A refill keeps the two in step.
  grid->Initialize(false);
  QApplication::processEvents();
  EXPECT_EQ(frozenText(0), CellText(grid->rowAt(0), 0));
  // No processEvents follows here: the frozen view has to have the new rows as soon as the scroll
  // call returns.
  grid->verticalScrollBar()->setValue(0);
  EXPECT_EQ(frozenText(0), "1");
}

TEST_F(TableGridTest, KeysForMaximumMinimumAndSearch) {
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, 2));
  // The maximum of N is 30000 in row 19, as 19 * 11 = 209 and 209 % 30 = 29; with the exponent 3
  // it reads 30.000.
  QTest::keyClick(grid.get(), Qt::Key_M, Qt::ControlModifier);
  const int maximumRow = grid->currentIndex().row();
  EXPECT_EQ(CellText(maximumRow, 2), "30.000");
  // Back to row 0, so that the second key press has to move the current cell again to pass.
  grid->setCurrentIndex(grid->model()->index(0, 2));
  QTest::keyClick(grid.get(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(grid->currentIndex().row(), maximumRow) << "the maximum is cached";
  QTest::keyClick(grid.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(CellText(grid->currentIndex().row(), 2), "1.000");

  // F3 before any search does nothing.
  const QModelIndex before = grid->currentIndex();
  QTest::keyClick(grid.get(), Qt::Key_F3);
  EXPECT_EQ(grid->currentIndex(), before);

  // Ctrl+F in the text column: "plate" first appears in row 1.
  grid->setCurrentIndex(grid->model()->index(0, 4));
  // Ctrl+F opens a modal dialog and keyClick does not return until that is closed, so the dialog's
  // steps are queued first and run inside its event loop. A failed ASSERT in the lambda leaves the
  // lambda, not the test.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TTableSearchForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->edtSearch->setText("PLATE");
    form->btnSearch->click();
  });
  QTest::keyClick(grid.get(), Qt::Key_F, Qt::ControlModifier);
  // Odd rows hold "plate", so row 1 is the first hit from row 0; capital letters in the search
  // text match as well.
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(name->SearchData().SearchString, "PLATE");
  // F3 repeats it from the current row.
  QTest::keyClick(grid.get(), Qt::Key_F3);
  // The repeated search begins behind the current row: from row 1 it reaches row 3 instead of
  // finding row 1 again.
  EXPECT_EQ(grid->currentIndex().row(), 3);

  // A text that is nowhere leaves the last search text alone.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TTableSearchForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->edtSearch->setText("beam");
    form->btnSearch->click();
  });
  QTest::keyClick(grid.get(), Qt::Key_F, Qt::ControlModifier);
  // A search without a hit leaves the current cell where it was, too.
  EXPECT_EQ(grid->currentIndex().row(), 3);
  EXPECT_EQ(name->SearchData().SearchString, "PLATE");
}

TEST_F(TableGridTest, WheelMovesTheCurrentCellOrTheSelection) {
  grid->setCurrentIndex(grid->model()->index(4, 2));
  // Qt reports 120 units per notch of a common wheel, so -240 means two notches down and the
  // current cell goes from row 4 to row 6.
  QWheelEvent down(QPointF(50, 80), grid->viewport()->mapToGlobal(QPointF(50, 80)), QPoint(), QPoint(0, -240),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid->viewport(), &down);
  EXPECT_EQ(grid->currentIndex().row(), 6) << "one row per notch";
  // A column of -1 takes the whole row, here with the fixed column 0 included, unlike a click on a
  // fixed cell, which selects from column 1 on.
  grid->SelectCells(-1, 8);  // grid row 8: display row 7
  EXPECT_EQ(Selection(), QRect(QPoint(0, 7), QPoint(4, 7)));
  QWheelEvent up(QPointF(50, 80), grid->viewport()->mapToGlobal(QPointF(50, 80)), QPoint(), QPoint(0, 120),
                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // One notch up moves the selected row as a whole from 7 to 6; its columns stay the same.
  QApplication::sendEvent(grid->viewport(), &up);
  EXPECT_EQ(Selection(), QRect(QPoint(0, 6), QPoint(4, 6)));
}

TEST_F(TableGridTest, PopupMenusOfNumberAndTextColumns) {
  // Separators have no text and come out as empty strings, so they count in the action indexes
  // used below: action 6 is "View factor".
  auto captions = [](QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* action : menu->actions()) texts.push_back(action->text().toStdString());
    return texts;
  };
  std::unique_ptr<QMenu> menu = grid->BuildPopupMenu(2, 1);
  const std::vector<std::string> numberItems = captions(menu.get());
  EXPECT_EQ(numberItems,
            (std::vector<std::string>{"Align", "", "Decimal", "Scientific", "Decimal digits", "", "View factor", "",
                                      "Find value", "", "Filter", "", "Print...", "Save whole table"}));
  QMenu* factors = menu->actions()[6]->menu();
  ASSERT_NE(factors, nullptr);
  EXPECT_EQ(captions(factors), (std::vector<std::string>{"10E-3", "(none)", "10E3", "10E6", "10E9"}));
  // The exponent of 3 that N starts with belongs to entry 2, "10E3".
  EXPECT_TRUE(factors->actions()[2]->isChecked());
  factors->actions()[1]->trigger();  // "(none)"
  EXPECT_EQ(force->ColumnFormatter()->GetDoubleExpFactor(), 0);
  // Row 1 holds 1000 * (11 + 1) = 12000, shown unscaled now that the exponent is 0.
  EXPECT_EQ(CellText(1, 2), "12000.000");

  // The assignment destroys the previous menu, so pointers taken from it, such as factors, must
  // not be used from here on.
  menu = grid->BuildPopupMenu(4, 1);
  EXPECT_EQ(captions(menu.get()),
            (std::vector<std::string>{"Align", "", "Find value", "", "Filter", "", "Print...", "Save whole table"}));
  QMenu* align = menu->actions()[0]->menu();
  align->actions()[2]->trigger();  // "Right"
  EXPECT_EQ(name->ColumnFormatter()->GetJustify(), jfRight);

  // Scientific: the view factor is offered but disabled.
  force->ColumnFormatter()->SetDoubleFormat(dfScientific);
  // A new menu is built after the change of format, so that its entries reflect the new state.
  menu = grid->BuildPopupMenu(2, 0);
  EXPECT_FALSE(menu->actions()[6]->isEnabled());
}

TEST_F(TableGridTest, MovedColumnsKeepTheFixedColumnInFront) {
  // M is dropped in front of Nr, yet the fixed column keeps place 0 and M lands at 1, the first
  // place behind it.
  grid->Header()->moveSection(3, 0);
  EXPECT_EQ(manager.GetMappedColumn(0), nr);
  EXPECT_EQ(manager.GetMappedColumn(1)->Header(), "M");
  EXPECT_EQ(grid->Header()->visualIndex(3), 3) << "the header keeps its order; the column map moves";
  const std::vector<std::string> lines = manager.GetAllContentAsFormattedText();
  // Cuts the header line before its second tab, which leaves the first two fields.
  EXPECT_EQ(lines[0].substr(0, lines[0].find('\t', lines[0].find('\t') + 1)), "Nr\tM [kNm/m]")
      << "exports follow the grid";
}

TEST_F(TableGridTest, DumpAndClipboardAreTheExport) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  // The save dialog's proposal taken as it stands.
  grid->SetDumpFileChooser([](const std::string& proposal) { return proposal; });
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier);
  const std::string dump = ::testing::TempDir() + "project.$ss";
  ASSERT_TRUE(std::filesystem::exists(dump));
  // A row of -1 takes the whole of column 2, the N column.
  grid->SelectCells(2, -1);
  grid->CopyToClipboard(true);
  const std::string clip = QApplication::clipboard()->text().toStdString();
  const std::string path = ::testing::TempDir() + "clip.txt";
  // The temporary stream is closed at the end of this statement, so the text is fully on disk
  // before Python opens the file. Binary mode keeps the clipboard's line ends as they are.
  std::ofstream(path, std::ios::binary) << clip;
  const std::string exported = ::testing::TempDir() + "export.txt";
  ASSERT_TRUE(grid->ExportToFile(true, exported));
  bool ok = false;
  // The script is put together from raw strings around the three paths and stays at the left
  // margin, because Python rejects unexpected indentation. It tests the byte order mark and the
  // \r\n line ends of the dump, requires the exported file to be the mark plus the copied text,
  // and prints one line each for the dump and the copy.
  const std::string output = testing::RunPython(R"(
import csv, io
dump = open(')" + dump + R"(', 'rb').read()
assert dump.startswith(b'\xef\xbb\xbf')
text = dump[3:].decode('utf-8')
assert text.endswith('\r\n') and '\n' not in text.replace('\r\n', '')
rows = list(csv.reader(io.StringIO(text.replace('\r\n', '\n')), delimiter='\t'))
print(len(rows), len(rows[0]), rows[0][1].strip(), float(rows[2][1]))
clip = open(')" + path + R"(', 'rb').read()
exported = open(')" + exported + R"(', 'rb').read()
assert exported == b'\xef\xbb\xbf' + clip
lines = clip.decode('utf-8').split('\r\n')
print(len(lines) - 1, [f.strip() for f in lines[0].split('\t')], lines[2].split('\t')[1].strip())
)",
                                                &ok);
  // Index 2 is the second data row (i = 1), as index 0 is the header. The dump has u_x = 7 * 0.5 =
  // 3.5 there, and the copy has N = 12000, written as 12.000 under the unit 10^3 kN/m. Both counts
  // of 31 are 30 rows plus the header; the empty piece behind the copy's last \r\n is subtracted.
  ASSERT_TRUE(ok) << output;
  // The dump: every row at full precision; the copy: the fixed column and
  // the selected column as shown.
  EXPECT_EQ(output, "31 5 u_x [m] 3.5\n31 ['Nr', 'N [10^3 kN/m]'] 12.000\n");
}

TEST_F(TableGridTest, TheDumpHasAKeyADesktopPassesOnAndAPopupEntryThatNamesIt) {
  const std::filesystem::path dump = ::testing::TempDir() + "project.$ss";
  std::vector<std::string> proposed;
  // The chooser's return value is the file to write, and an empty string means cancelled.
  // Recording the proposals shows later that each way of saving asked once.
  grid->SetDumpFileChooser([&proposed](const std::string& proposal) {
    proposed.push_back(proposal);
    return proposal;
  });
  // The popup names the second key and saves the dump too.
  std::unique_ptr<QMenu> popup = grid->BuildPopupMenu(1, 1);
  // The entry belongs to popup, which therefore has to stay alive until the last trigger() below.
  QAction* entry = popup->findChild<QAction*>("mnuSaveWholeTable");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+Shift+F11"));
  EXPECT_TRUE(entry->isEnabled());
  const struct {
    const char* Name;
    std::function<void()> Save;
  } roads[] = {
      {"Ctrl+Alt+F11", [this] { QTest::keyClick(grid.get(), Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier); }},
      {"Ctrl+Shift+F11", [this] { QTest::keyClick(grid.get(), Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier); }},
      {"the popup entry", [entry] { entry->trigger(); }}};
  for (const auto& road : roads) {
    // Removed before each round, so that a file found afterwards was written by this round and not
    // by the one before.
    std::filesystem::remove(dump);
    grid->setFocus();
    road.Save();
    EXPECT_TRUE(std::filesystem::exists(dump)) << road.Name;
  }
  EXPECT_EQ(proposed, std::vector<std::string>(3, dump.string())) << "each asks, proposing the project's name";
  // Cancelled: nothing is written.
  std::filesystem::remove(dump);
  grid->SetDumpFileChooser([](const std::string&) { return std::string(); });
  // The entry itself stays enabled; it is the empty answer of the chooser that stops the save.
  entry->trigger();
  EXPECT_FALSE(std::filesystem::exists(dump));
  // Without a project file the entry is there but cannot act.
  manager.SetProjectFileName("");
  // The temporary menu lives until the end of the full expression, long enough to ask its entry
  // for the state.
  EXPECT_FALSE(grid->BuildPopupMenu(1, 1)->findChild<QAction*>("mnuSaveWholeTable")->isEnabled());
}

TEST_F(TableGridTest, DumpWithoutProjectFileWritesNothing) {
  // Has to exist before the key press so that the message box raised by it ends up in Entries().
  runtime::TMessageBoxRecorder boxes;
  manager.SetProjectFileName("");
  // With an empty project name, a name derived from it would be a bare ".$ss" in the current
  // folder. The test works in the temporary folder, where such a file would be noticed, and goes
  // back afterwards, because the current folder belongs to the whole process. The check in between
  // is an EXPECT, so the way back is taken even if it fails.
  const std::filesystem::path current = std::filesystem::current_path();
  std::filesystem::current_path(::testing::TempDir());
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(std::filesystem::exists(".$ss"));
  std::filesystem::current_path(current);
  // Fatal, because the next line reads the first entry.
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_NE(boxes.Entries()[0].Text.find("no project file"), std::string::npos);
}

TEST_F(TableGridTest, FilterDialogFramesAndApply) {
  std::vector<int> progress;
  // Keeps the percentages of the running stage and drops calls for other stages, so that front()
  // and back() are the first and last real percentages.
  grid->SetOnProgress([&](TTableGrid*, TProgressStage stage, int percent, const std::string&) {
    if (stage == TProgressStage::psRunning) progress.push_back(percent);
  });
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TFilterForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // One tab per number column (text columns have none); the clicked
    // column's is active.
    ASSERT_EQ(form->tcMain->count(), 3);
    // The tabs are 0 u_x, 1 N and 2 M. Grid column 2 becomes tab 1 because the text column Nr in
    // front of it has no tab.
    EXPECT_EQ(form->tcMain->tabText(1).toStdString(), "N");
    EXPECT_EQ(form->ActiveIndex(), 1);
    EXPECT_TRUE(form->btnEnableAll->isVisible());
    auto* frame = dynamic_cast<TFilterColumnFrame*>(form->FilterAt(1).FilterFrame());
    ASSERT_NE(frame, nullptr);
    // The dialog works with unscaled values: 1000 kN/m here is the cell that the grid shows as
    // 1.000. The compare value below is therefore 20000 and not 20.
    EXPECT_EQ(frame->lblMinValue->Text(), "1000 kN/m");
    std::vector<std::string> items;
    for (int i = 0; i < frame->cbCompare->count(); ++i) items.push_back(frame->cbCompare->itemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"<", "=", "<>", ">"}));
    frame->cbCompare->setCurrentIndex(3);  // ">"
    frame->edtCompareValue->SetValue(20000);
    frame->rbDisable->setChecked(true);
    form->btnApply->click();
  });
  // Returns after the dialog has closed, so the result can be checked right away. N runs from 1000
  // to 30000 in steps of 1000, and 20000 itself is not above the limit, which leaves 20 rows.
  grid->ShowFilterDialog(2);
  // Disabled: every row above 20000 (N = 21000 .. 30000).
  EXPECT_EQ(manager.GetRowCount(), 20);
  EXPECT_EQ(grid->model()->rowCount(), 20);
  EXPECT_EQ(progress.front(), 10);
  EXPECT_EQ(progress.back(), 100);

  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TFilterForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->btnEnableAll->click();
  });
  // Starts from the filtered table: enabling everything has to bring back the ten hidden rows.
  grid->ShowFilterDialog(2);
  EXPECT_EQ(grid->model()->rowCount(), 30);
}

// ---- printing ----

// What a program prints to standard output, and whether it ran.
std::string RunProgram(const std::string& command, bool& ok) {
  std::string output;
  // Stays false if the pipe cannot be opened; otherwise it becomes true for an exit status of 0.
  ok = false;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    // Appends by length rather than as a C string, so zero bytes in the output do not cut it. The
    // loop reads to the end of the output before pclose waits for the program.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ok = ::pclose(pipe) == 0;
  }
  return output;
}

// Asks both tools for their version and throws the output away. The shell's && gives a non-zero
// status as soon as either tool is missing or fails.
bool HavePdfTools() { return std::system("pdftotext -v >/dev/null 2>&1 && pdfinfo -v >/dev/null 2>&1") == 0; }

// The pages of a PDF file as pdftotext reads them (layout kept).
std::vector<std::string> PdfPages(const std::string& file) {
  bool ok = false;
  // The closing "-" makes pdftotext write to standard output, where RunProgram collects it.
  const std::string text = RunProgram("pdftotext -layout '" + file + "' -", ok);
  EXPECT_TRUE(ok) << "pdftotext failed on " << file;
  std::vector<std::string> pages;
  std::size_t start = 0;
  // pdftotext puts a form feed behind each page: "a\fb\f" becomes the pages "a" and "b", and start
  // then equals the text's size.
  for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
    pages.push_back(text.substr(start, end - start));
  // Text behind the last form feed counts as a page unless it is just blanks and line ends.
  if (start < text.size() && text.find_first_not_of(" \n", start) != std::string::npos)
    pages.push_back(text.substr(start));
  return pages;
}

// The rows "<number> <value with three decimals>" of a page, in order.
std::vector<std::pair<int, std::string>> PrintedRows(const std::string& page) {
  std::vector<std::pair<int, std::string>> rows;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string number, value, rest;
    // Keeps lines of exactly two words. "Frame of page 1" has too many, and an empty line has too
    // few.
    if (!(words >> number >> value) || (words >> rest)) continue;
    if (number.find_first_not_of("0123456789") != std::string::npos) continue;
    // The dot has to stand fourth from the end: "0.500" has five characters and its dot at index
    // 1. The length is tested first, which keeps the index in range and asks for a character in
    // front of the dot.
    if (value.size() < 5 || value[value.size() - 4] != '.') continue;
    rows.emplace_back(std::stoi(number), value);
  }
  return rows;
}

// A table of 150 rows, "Nr" fixed and "Depth [m]" = 0.5 Nr, in a shown grid.
class TableGridPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> numbers;
    std::vector<double> depths;
    for (int i = 1; i <= kRows; ++i) {
      numbers.push_back(std::to_string(i));
      depths.push_back(0.5 * i);
    }
    AddStringColumn(manager, "Nr", numbers, true);
    AddDoubleColumn(manager, "Depth", depths, "m");
    manager.SetCaption("Depths");
    testing::FinishTable(manager);
    grid.resize(400, 300);
    grid.SetTableManager(&manager);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  std::string Pdf(const char* name) const { return ::testing::TempDir() + name; }
  // Every row once, in display order, over all pages.
  void ExpectAllRows(const std::vector<std::string>& pages) const {
    // Rows are collected in page order, so a row lost or repeated at a page break changes the
    // count, and a swapped one fails the comparison below.
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string& page : pages)
      for (const auto& row : PrintedRows(page)) rows.push_back(row);
    // Fatal, so that the loop below cannot index past the end. It ends this helper, not the test
    // that called it.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows));
    for (int i = 1; i <= kRows; ++i) {
      char value[32];
      // Formatted with three decimals like the printed column: row 1 gives "0.500" and row 150
      // gives "75.000".
      std::snprintf(value, sizeof value, "%.3f", 0.5 * i);
      EXPECT_EQ(rows[static_cast<std::size_t>(i - 1)], std::make_pair(i, std::string(value)));
    }
  }

  static constexpr int kRows = 150;
  TTableManager manager;
  TTableGrid grid;
};

TEST_F(TableGridPrintTest, PagesCarryTheHeaderAndEveryRowOnce) {
  if (!HavePdfTools()) VRK_SKIP_UNLESS_CI() << "pdftotext and pdfinfo (poppler-utils) are not installed";
  const std::string file = Pdf("grid_pages.pdf");
  // Removes a file left by an earlier run, which could otherwise pass for this one's output.
  std::filesystem::remove(file);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  printer.setPageSize(QPageSize(QPageSize::A4));
  // The page procedure frames each page and keeps its top quarter.
  std::vector<int> framed;
  // Called for each page with its number, counted from 1. What the procedure leaves in content is
  // the room for the table, so moving its top down keeps the table clear of the frame text.
  grid.OutputToPrinter(printer, [&](const QRect& bounds, QPainter& painter, int page, QRect& content) {
    framed.push_back(page);
    // drawText takes the baseline, so the ascent is added to keep the letters below the top edge
    // of the page.
    painter.drawText(bounds.left(), bounds.top() + painter.fontMetrics().ascent(),
                     QString("Frame of page %1").arg(page));
    content.setTop(bounds.top() + bounds.height() / 4);
  });
  const std::vector<std::string> pages = PdfPages(file);
  ASSERT_GE(pages.size(), 2U) << "150 rows do not fit one page";
  ASSERT_EQ(framed.size(), pages.size());
  bool ok = false;
  const std::string info = RunProgram("pdfinfo '" + file + "'", ok);
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  // "Pages:" has six characters, and stoi skips the blanks behind it.
  EXPECT_EQ(std::stoi(info.substr(info.find("Pages:") + 6)), static_cast<int>(pages.size())) << info;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    EXPECT_EQ(framed[p], static_cast<int>(p + 1));
    const std::string& page = pages[p];
    EXPECT_NE(page.find("Frame of page " + std::to_string(p + 1)), std::string::npos);
    // The two-line header on every page, below the frame's text.
    const std::size_t header = page.find("Depth");
    ASSERT_NE(header, std::string::npos);
    // pdftotext with -layout writes a page from top to bottom, so a larger offset in the text
    // means further down on the paper.
    EXPECT_GT(header, page.find("Frame of page"));
    EXPECT_NE(page.find("[m]"), std::string::npos);
    EXPECT_NE(page.find("Nr"), std::string::npos);
  }
  ExpectAllRows(pages);
}

TEST_F(TableGridPrintTest, PrintFromThePopupMenu) {
  if (!HavePdfTools()) VRK_SKIP_UNLESS_CI() << "pdftotext and pdfinfo (poppler-utils) are not installed";
  const std::string file = Pdf("grid_popup.pdf");
  std::filesystem::remove(file);
  int asked = 0;
  bool accept = false;
  // Stands in for the printer dialog: its result decides whether printing goes ahead. It captures
  // accept by reference, so the second round can say yes without a new chooser. The document name
  // is already set from the table's caption when it is called.
  grid.SetPrinterChooser([&](QPrinter& printer) {
    ++asked;
    EXPECT_EQ(printer.docName().toStdString(), "Depths");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    return accept;
  });
  // Builds a new menu for each call and finds the entry by its text. It returns right after
  // trigger(), which also ends the walk over the menu's actions. The file is checked straight
  // after the call, so printing has to be finished when trigger() returns.
  const auto printItem = [this] {
    std::unique_ptr<QMenu> menu = grid.BuildPopupMenu(1, 3);
    for (QAction* action : menu->actions())
      if (action->text() == "Print...") {
        action->trigger();
        return true;
      }
    return false;
  };
  // Cancelled: nothing is written.
  ASSERT_TRUE(printItem());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  accept = true;
  ASSERT_TRUE(printItem());
  EXPECT_EQ(asked, 2);
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::vector<std::string> pages = PdfPages(file);
  ASSERT_GE(pages.size(), 2U);
  for (std::size_t p = 0; p < pages.size(); ++p)
    EXPECT_NE(pages[p].find("Page " + std::to_string(p + 1)), std::string::npos) << "page " << p + 1;
  // The "Page n" text does not disturb the count of rows, since PrintedRows wants a number as the
  // first word of a line.
  ExpectAllRows(pages);
}

// A table of 60 rows, "Nr" fixed and ten number columns "c1" .. "c10"
// (c = Nr + k / 1000), on A6 paper: too wide for one page even printed
// smaller, it goes onto pages side by side, and each shows every row of its
// band of rows under the fixed column; at the screen's zoom of 200 % or on
// landscape A4 the same columns are printed.
TEST(TableGridWideTablePrintTest, EveryColumnOnPagesSideBySideUnderTheFixedColumn) {
  if (!HavePdfTools()) VRK_SKIP_UNLESS_CI() << "pdftotext and pdfinfo (poppler-utils) are not installed";
  constexpr int kRows = 60;
  constexpr int kColumns = 10;
  TTableManager manager;
  std::vector<std::string> numbers;
  for (int i = 1; i <= kRows; ++i) numbers.push_back(std::to_string(i));
  AddStringColumn(manager, "Nr", numbers, true);
  for (int k = 1; k <= kColumns; ++k) {
    std::vector<double> values;
    // The digits before the dot give the row and those behind it the column: row 5 of c3 is 5.003.
    // A cell printed in the wrong place thus tells where it came from.
    for (int i = 1; i <= kRows; ++i) values.push_back(i + 0.001 * k);
    AddDoubleColumn(manager, "c" + std::to_string(k), values, "kN");
  }
  testing::FinishTable(manager);
  TTableGrid grid;
  grid.resize(600, 300);
  grid.SetTableManager(&manager);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.Initialize(false);

  // Across says whether the columns are expected to need more than one page side by side.
  struct TCase {
    const char* What;
    QPageSize::PageSizeId Paper;
    QPageLayout::Orientation Orientation;
    double Zoom;
    bool Across;
  };
  for (const TCase& c : {TCase{"A6 portrait", QPageSize::A6, QPageLayout::Portrait, 1.0, true},
                         TCase{"A6 portrait at a zoom of 200 %", QPageSize::A6, QPageLayout::Portrait, 2.0, true},
                         TCase{"A4 landscape", QPageSize::A4, QPageLayout::Landscape, 1.0, false}}) {
    SCOPED_TRACE(c.What);
    // The second case differs from the first in this factor alone and expects the same result, so
    // the zoom on screen must not reach the paper.
    grid.SetViewFactor(c.Zoom);
    // Paper, orientation and zoom keep the three files apart; the two A6 cases differ in the last
    // number.
    const std::string file = ::testing::TempDir() + "grid_wide_" + std::to_string(c.Paper) + "_" +
                             std::to_string(c.Orientation) + "_" + std::to_string(static_cast<int>(c.Zoom)) + ".pdf";
    std::filesystem::remove(file);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPageSize(QPageSize(c.Paper));
    printer.setPageOrientation(c.Orientation);
    // An empty page procedure: no frame is drawn, so the lines that begin with a number are table
    // rows.
    ASSERT_TRUE(grid.OutputToPrinter(printer, {}));
    const std::vector<std::string> pages = PdfPages(file);
    ASSERT_FALSE(pages.empty());
    // The columns of each page, and the rows of each page.
    std::vector<std::set<int>> columnsOn(pages.size());
    std::vector<std::set<int>> rowsOn(pages.size());
    std::map<int, int> pagesOfColumn;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      EXPECT_NE(pages[p].find("Nr"), std::string::npos) << "page " << p + 1;
      // The name needs a blank in front and a blank or line end behind it, so that c1 is not found
      // inside c10. The last condition covers a page whose text begins with the name.
      for (int k = 1; k <= kColumns; ++k)
        if (pages[p].find(" c" + std::to_string(k) + " ") != std::string::npos ||
            pages[p].find(" c" + std::to_string(k) + "\n") != std::string::npos ||
            pages[p].find("c" + std::to_string(k) + " ") == 0) {
          columnsOn[p].insert(k);
          ++pagesOfColumn[k];
        }
      std::istringstream lines(pages[p]);
      for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        // Skips the caption and unit lines: a row line begins with a whole number from the fixed
        // column, and a value such as 5.003 is ruled out by its dot.
        if (!(words >> first) || first.find_first_not_of("0123456789") != std::string::npos) continue;
        const int row = std::stoi(first);
        rowsOn[p].insert(row);
        // The cells beside the row's number are those of the page's columns:
        // Nr + k / 1000 with three decimals.
        std::vector<std::string> cells;
        for (std::string cell; words >> cell;) cells.push_back(cell);
        std::vector<std::string> expected;
        // The set is sorted, so the expected cells come in ascending column order. Comparing the
        // whole vectors also catches missing, additional or swapped cells.
        for (int k : columnsOn[p]) {
          char text[32];
          std::snprintf(text, sizeof text, "%.3f", row + 0.001 * k);
          expected.push_back(text);
        }
        EXPECT_EQ(cells, expected) << "page " << p + 1 << ", row " << row;
      }
    }
    // Every column on as many pages as there are bands of rows: once in
    // each; the pages of one band of rows list the same rows.
    std::set<int> allRows;
    for (const std::set<int>& rows : rowsOn) allRows.insert(rows.begin(), rows.end());
    EXPECT_EQ(allRows.size(), static_cast<std::size_t>(kRows));
    // Fatal, since the next line reads the first entry of the map. A column that was never printed
    // has no entry and shows up here.
    ASSERT_EQ(pagesOfColumn.size(), static_cast<std::size_t>(kColumns)) << pages.front();
    const int bandsOfRows = pagesOfColumn.begin()->second;
    for (const auto& [k, count] : pagesOfColumn) EXPECT_EQ(count, bandsOfRows) << "c" << k;
    // Four pages in two bands of rows, for example, are two pages across. The product below has to
    // give the page count again, so a remainder fails.
    const std::size_t across = pages.size() / static_cast<std::size_t>(bandsOfRows);
    EXPECT_EQ(across * static_cast<std::size_t>(bandsOfRows), pages.size());
    EXPECT_EQ(across > 1, c.Across) << across << " pages across";
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // The pages of one band follow each other from left to right, and p - p % across is the
      // index of the band's first page: with two across, page index 3 is compared with index 2.
      EXPECT_EQ(rowsOn[p], rowsOn[p - p % across]) << "page " << p + 1;
      if (p % across > 0) {
        // The last column of the page to the left has to come before the first one of this page,
        // so no column is repeated or out of order within a band.
        EXPECT_LT(*columnsOn[p - 1].rbegin(), *columnsOn[p].begin()) << "pages left to right, page " << p + 1;
      }
    }
  }
}

TEST(TableGridSmallTest, OneColumnFilterProgressAndZeroRows) {
  TTableManager manager;
  AddDoubleColumn(manager, "only", {});
  testing::FinishTable(manager);
  TTableGrid grid;
  grid.SetTableManager(&manager);
  EXPECT_EQ(grid.GridRowCount(), 1) << "0 rows: only the header";
  EXPECT_EQ(manager.GetMappedColumn(0)->Width(), 100) << "without a window: width 100";
  std::vector<int> progress;
  grid.SetOnProgress([&](TTableGrid*, TProgressStage stage, int percent, const std::string&) {
    if (stage == TProgressStage::psRunning) progress.push_back(percent);
  });
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TFilterForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->btnClose->click();
  });
  grid.ShowFilterDialog(0);
  // One column gives a single report of 100. The dialog is closed here without applying a filter,
  // so the reports belong to opening it and not to filtering.
  EXPECT_EQ(progress, (std::vector<int>{100}));
  grid.SelectAll();
  grid.CopyToClipboard(true);
  // Without rows the copy is the header line alone, and a column without a unit gets no brackets.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "only\r\n");
}

// Lets a test give a column the always-sorted property; the rest of the user interface keeps its
// defaults.
class TAlwaysSorted : public TDefaultColumnUserInterface {
 public:
  bool GetIsAlwaysSorted() const override { return true; }
};

TEST(TableGridSmallTest, DeferredCommands) {
  TTableManager manager;
  // Built by hand instead of with AddDoubleColumn, so that the column gets the always-sorted user
  // interface.
  auto* group = manager.ColumnList().Add(std::make_unique<TDoubleContainerColumn>(
      std::make_unique<TDefaultColumnFormatter>(), std::make_unique<TAlwaysSorted>()));
  for (double v : {2, 1}) group->Add(v);
  AddDoubleColumn(manager, "v", {5, 7});
  testing::FinishTable(manager);
  QWidget window;
  // Owned by window, which deletes it; window is declared after the manager and so goes first.
  auto* grid = new TTableGrid(&window);
  grid->SetTableManager(&manager);
  // Posted commands wait in the event queue until processEvents runs them in this order. The first
  // one leaves the grid disabled, and the sorting and the selection behind it still take place. A
  // -1 means descending for PostSortColumn and the whole column for PostSelectCells.
  grid->PostGridCommand(2);
  grid->PostSortColumn(0, -1);  // always sorted: no key to set
  grid->PostSortColumn(1, -1);
  grid->PostSelectCells(1, -1);
  QApplication::processEvents();
  EXPECT_FALSE(grid->isEnabled());
  ASSERT_NE(manager.ColumnSortRecList(), nullptr);
  // One key, for column 1: the request for the always-sorted column 0 added none.
  EXPECT_EQ(manager.ColumnSortRecList()->Count(), 1);
  EXPECT_FALSE(manager.ColumnSortRecList()->Items(0).Ascending());
  // The group holds 2 in row 0 and 1 in row 1, so its ascending order is row 1, row 0; v
  // descending, 7 before 5, gives the same order.
  EXPECT_EQ(testing::RowMapOf(manager), (std::vector<int>{1, 0})) << "the always-sorted column first";
  EXPECT_EQ(grid->selectionModel()->selection().first().left(), 1);
  EXPECT_EQ(grid->selectionModel()->selection().first().bottom(), 1);
}

TEST(FilterFormTest, FrameMappingsAndUnknownFilters) {
  TTableManager manager;
  auto* column = AddDoubleColumn(manager, "Nr", {1, 2, 3}, "-");
  for (TFilterCompareType compare : {fctLess, fctEqual, fctUnEqual, fctLarger}) {
    // The fields are set while the test still holds the filter; after std::move the pointer is
    // empty and the filter is reached through entry.
    auto filter = std::make_unique<TIntegerColumnFilter>(column);
    filter->Initialize(nullptr);
    filter->CompareType = compare;
    filter->WholeorOne = fwoWhole;
    TFilter entry(std::move(filter), nullptr);
    // FillFrame carries the filter's values into the controls and ReadFrame carries them back. The
    // test changes two controls in between and leaves the comparison alone, so that both changed
    // and untouched values are seen to make the round trip.
    entry.FillFrame();
    auto* frame = dynamic_cast<TFilterValueFrame*>(entry.FilterFrame());
    ASSERT_NE(frame, nullptr);
    // Indexed by the enum's value, where ">" comes before "<>". The filter dialog's box lists "<>"
    // before ">", so an enum value must not be taken for a box index.
    const char* expected[] = {"<", "=", ">", "<>"};
    EXPECT_EQ(frame->cbCompare->currentText().toStdString(), expected[compare]);
    EXPECT_EQ(frame->edtCompareValue->Precision(), 0) << "an integer filter edits whole numbers";
    EXPECT_TRUE(frame->rbDisable->isChecked());
    EXPECT_TRUE(frame->cbWholeItem->isChecked());
    frame->rbEnable->setChecked(true);
    frame->cbWholeItem->setChecked(false);
    entry.ReadFrame();
    // A cast to a reference throws if the filter has another type, so no null check is needed.
    const auto& read = dynamic_cast<const TValueFilter&>(entry.Filter());
    EXPECT_EQ(read.CompareType, compare);
    EXPECT_EQ(read.EnableDisable, fedEnable);
    EXPECT_EQ(read.WholeorOne, fwoOne);
  }

  // A flat box of 20 by 10: the two sizes differ, so the text for Y cannot be mistaken for that of
  // X.
  geometry::TBox bounds;
  bounds.ExpandToContain(geometry::TVrkPointRec{0, 0, 0});
  bounds.ExpandToContain(geometry::TVrkPointRec{20, 10, 0});
  auto coordinates = std::make_unique<TCoordinatesFilter>(bounds, false);
  coordinates->MinValueText = "m";
  TFilter entry(std::move(coordinates), nullptr);
  EXPECT_EQ(entry.FilterFrame()->Caption(), "Coordinates");
  entry.FillFrame();
  auto* frame = dynamic_cast<TFilterCoordinatesFrame*>(entry.FilterFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->cbCoordinates->count(), 2) << "2D: X and Y";
  frame->cbCoordinates->setCurrentIndex(1);
  // Index 1 is Y, whose largest value is 10; the text set as MinValueText follows the number.
  EXPECT_EQ(frame->lbMaxValue->Text(), "10.00 m");
  entry.ReadFrame();
  EXPECT_EQ(dynamic_cast<const TCoordinatesFilter&>(entry.Filter()).UsedContourType(), 2);

  TFilter values(std::make_unique<TValueFilter>(), nullptr);
  EXPECT_EQ(values.FilterFrame()->Caption(), "Values");
  try {
    TFilter unknown(std::make_unique<TBaseFilter>(), nullptr);
    // Reached if the constructor accepts the bare base class; without it the test would pass when
    // nothing is thrown.
    ADD_FAILURE() << "no raise";
  } catch (const runtime::ERuntimeError& e) {
    EXPECT_STREQ(e.what(), "Unknown filter: TBaseFilter");
  }

  TFilterForm form;
  EXPECT_FALSE(form.CanShow());
  // The form is not shown, so isVisible() would be false in either case. isVisibleTo tells whether
  // the button would appear together with the form.
  EXPECT_FALSE(form.btnEnableAll->isVisibleTo(&form)) << "no show-all handler: no button";
}

// On a private X server: a filled grid scrolled to the right still shows
// the frame, both header lines and the fixed column in front.
TEST(TableGridWindowTest, DISABLED_GridScrolledRightInChild) {
  TTableManager manager;
  std::vector<std::string> numbers;
  for (int i = 0; i < 200; ++i) numbers.push_back(std::to_string(i + 1));
  AddStringColumn(manager, "Element", numbers, true);
  for (int c = 0; c < 12; ++c) {
    std::vector<double> values;
    for (int i = 0; i < 200; ++i) values.push_back(1000.0 * (i + c) + 0.5);
    AddDoubleColumn(manager, "F_" + std::to_string(c), values, "kN/m");
  }
  testing::FinishTable(manager);
  TTableGrid grid;
  grid.resize(600, 400);
  // Here the empty grid is shown first and gets its table afterwards, the reverse of the other
  // fixtures' order.
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.SetTableManager(&manager);
  grid.Initialize(true);
  QApplication::processEvents();
  grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
  // Gives the window time to repaint after scrolling, before its picture is taken.
  QTest::qWait(50);
  // Fails if the columns fit into the window, as there would then be nothing scrolled to look at.
  ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
  const QImage image = grid.grab().toImage();
  image.save(QString::fromStdString(::testing::TempDir() + "grid_scrolled.png"));
  // Non-blank: more than a handful of colours.
  std::set<QRgb> colours;
  // Every third pixel in both directions is enough to tell a drawn grid from a blank one.
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 4u);
  // The fixed column in front: its header at the left edge, black frame on
  // its left and top.
  const QRect frozen = grid.FrozenView()->geometry();
  ASSERT_GT(frozen.width(), 20);
  const QPoint topLeft = grid.FrozenView()->mapTo(&grid, QPoint(0, 0));
  // One point on the left edge and one on the top edge, each five pixels away from the corner.
  EXPECT_EQ(image.pixelColor(topLeft + QPoint(0, 5)), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(topLeft + QPoint(5, 0)), QColor(Qt::black));
  // Both header lines of the last column hold text (dark pixels above and
  // below the middle of the header).
  const int last = manager.ColumnList().Count() - 1;
  // Section positions count from the header's own origin, so its place in the grid is added to get
  // coordinates in the grabbed picture.
  const QRect section(grid.Header()->sectionViewportPosition(last) + grid.Header()->mapTo(&grid, QPoint(0, 0)).x(),
                      grid.Header()->mapTo(&grid, QPoint(0, 0)).y(), grid.Header()->sectionSize(last),
                      grid.Header()->height());
  // Counts pixels with a grey value below 100 between two heights. Margins at all sides of the
  // section are left out, so that lines along its edges do not count as text.
  auto darkPixels = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top + 2; y < bottom - 2; ++y)
      for (int x = section.left() + 2; x < section.right() - 18; ++x) dark += qGray(image.pixel(x, y)) < 100;
    return dark;
  };
  const int middle = section.top() + section.height() / 2;
  EXPECT_GT(darkPixels(section.top(), middle), 5) << "caption line";
  EXPECT_GT(darkPixels(middle, section.bottom()), 5) << "unit line";
  // The fixed column's first data cell shows "1", not a scrolled number.
  EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0)).toString(), "1");
}

TEST(TableGridWindowTest, GridScrolledRight) {
  // The DISABLED_ prefix keeps the drawing test out of ordinary runs; it is started from here by
  // its full name, with a screen large enough for the 600 x 400 window.
  test_support::RunInPrivateXServer("TableGridWindowTest.DISABLED_GridScrolledRightInChild", "800x600x24");
}

}  // namespace
}  // namespace vrk::tables::gui
