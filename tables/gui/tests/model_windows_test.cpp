/*
 * Checks the windows that show model tables and information trees, the menus that offer them, and
 * the printed form of a tree. Table windows are fed by a small table class with chosen row counts.
 * Requests to open a structure table are caught by a callback, and message boxes by a recorder, so
 * the tests compare what was asked for. The tree tests read pixels from a window that must first
 * be exposed, while the print tests write a PDF into the temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "tables/gui/model_table_form.h"
#include "tables/gui/project_tables.h"
#include "tables/gui/tree_data_form.h"
#include "tables/info/info_tables.h"
#include "tables/info/project_info.h"
#include "tables/tests/footing_project.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables::gui {
namespace {

using testing::TFootingProject;

// Three sub-tables whose row counts the test chooses.
class TThreeTables : public TTabelDataModel {
 public:
  // The length of rows sets the number of sub-tables and each value the rows in one of them: {0,
  // 3, 0} gives three sub-tables, with rows in the second alone.
  TThreeTables(ITableProject& project, std::vector<int> rows) : TTabelDataModel(project), FRows(std::move(rows)) {}

 protected:
  // Captions count from 1 while sub-table indices count from 0, so index 1 is "Table 2".
  void CreateTables() override {
    SetCaption("Three tables");
    for (std::size_t i = 0; i < FRows.size(); ++i) AddSubTable("Table " + std::to_string(i + 1));
  }
  // Loops over NrTabels(), so the sub-tables must have been added before this runs. Each gets a
  // single column of doubles.
  void CreateColumns() override {
    for (int i = 0; i < NrTabels(); ++i)
      AddColumn(i, std::make_unique<TDefaultColumnFormatter>(), std::make_unique<TDefaultColumnUserInterface>(),
                std::make_unique<TColumnDataAdaptorDouble>(), "Value");
  }
  // Each row is a double owned by its sub-table, with the values 0.5, 1.5, 2.5 and so on. A count
  // of 0 leaves the sub-table without rows.
  void CreateRows() override {
    for (int i = 0; i < NrTabels(); ++i)
      for (int r = 0; r < FRows[static_cast<std::size_t>(i)]; ++r)
        SubTable(i).AddOwnedRow(std::make_unique<double>(r + 0.5));
  }

 private:
  std::vector<int> FRows;
};

// The test framework constructs the fixture anew for each test, so structures that one test adds
// to its Project are not handed on through this member.
class ModelWindowsTest : public ::testing::Test {
 protected:
  ModelWindowsTest() : Project(2, 1) {}
  TFootingProject Project;
};

// Lists the tabs in their order. A sub-table that got no tab is absent from the list, which is how
// the tests see that it was left out.
std::vector<std::string> TabTexts(const TFrmModelTable& form) {
  std::vector<std::string> texts;
  for (int i = 0; i < form.MainPageControl->count(); ++i)
    texts.push_back(form.MainPageControl->tabText(i).toStdString());
  return texts;
}

// Three cases of the choice between a bare grid and tabs: a single sub-table, several of which one
// has rows, and several without rows.
TEST_F(ModelWindowsTest, ModelTableWindowTabs) {
  {
    TFrmModelTable one(nullptr, TTabelDataModel::Make<TThreeTables>(Project, std::vector<int>{4}));
    EXPECT_TRUE(one.MainPageControl->isHidden());
    EXPECT_FALSE(one.pnlGrid->isHidden());
    EXPECT_EQ(one.windowTitle().toStdString(), "Table 1") << "one sub-table: its own caption";
    ASSERT_EQ(one.Grids().size(), 1u);
    EXPECT_EQ(one.Grids()[0]->model()->rowCount(), 4);
  }
  {
    // One sub-table has rows here too, but there are three in all, so the tabs stay and the title
    // is that of the whole table. The empty first and third get no tab.
    TFrmModelTable second(nullptr, TTabelDataModel::Make<TThreeTables>(Project, std::vector<int>{0, 3, 0}));
    EXPECT_TRUE(second.pnlGrid->isHidden());
    EXPECT_EQ(TabTexts(second), (std::vector<std::string>{"Table 2"}));
    EXPECT_EQ(second.windowTitle().toStdString(), "Three tables");
  }
  // When no sub-table has rows, leaving out the empty ones would leave nothing, so each keeps its
  // tab.
  TFrmModelTable none(nullptr, TTabelDataModel::Make<TThreeTables>(Project, std::vector<int>{0, 0, 0}));
  EXPECT_EQ(TabTexts(none), (std::vector<std::string>{"Table 1", "Table 2", "Table 3"}));
  // Nothing is asserted after the click: the step passes when closing is handled without a crash.
  // The form is on the stack, so closing must not delete it.
  QTest::mouseClick(none.btnClose, Qt::LeftButton);
}

// Asking for a row hint makes a grid for that sub-table, and asking again replaces it. The test
// follows the ownership of such grids and of a grid supplied from outside.
TEST_F(ModelWindowsTest, GridsMadeForRowHintsAreFreedOnce) {
  auto table = TTabelDataModel::Make<TThreeTables>(Project, std::vector<int>{2, 5, 1});
  TModelTableGrids grids(*table);
  EXPECT_EQ(grids.GetRowHint(1), 5);
  // QPointer turns null when its object is deleted, so it can be tested after the second
  // GetRowHint, where a plain pointer would dangle.
  const QPointer<TTableGrid> first = grids.Grid(1);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(grids.GetRowHint(1), 5);
  EXPECT_TRUE(first.isNull()) << "the first grid was freed when replaced";
  // A grid handed in stays its owner's.
  TTableGrid own;
  // This grid is on the stack, so deleting it like the grids made for hints would be undefined
  // behaviour. After the second call, which passes no grid, it must still exist and still be tied
  // to the manager of sub-table 0.
  grids.Initialize(&own, 0);
  grids.Initialize(nullptr, 0);
  EXPECT_EQ(own.TableManagerIfAny(), &table->TableManager(0));
}

TEST_F(ModelWindowsTest, EmptyTablesAreNotShown) {
  // Collects the boxes raised from here on. Entries accumulate over the whole test, so the later
  // count of 3 is the first box plus one for each of the two structure calls.
  runtime::TMessageBoxRecorder boxes;
  QWidget owner;
  TProjectTables tables(&owner, Project);
  tables.ShowModelTable(TTabelDataModel::Make<TThreeTables>(Project, std::vector<int>{0}), "Moving Load information");
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "There is no information to show");
  EXPECT_EQ(boxes.Entries()[0].Caption, "Moving Load information");

  // No drains: the warning, not an empty table.
  int opened = 0;
  // Counts requests to open a table. It must stay at 0, since both calls below have to stop at the
  // warning.
  tables.OpenStructuresTable = [&](int, const std::vector<int>&, const std::vector<std::int32_t>&) { ++opened; };
  tables.ShowDrains(false);
  tables.ShowFixedAnchors(true);
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(boxes.Entries().size(), 3u);
  EXPECT_EQ(boxes.Entries()[1].Text, "There are no structures to show");
  EXPECT_EQ(boxes.Entries()[1].Caption, "Drains");
}

TEST_F(ModelWindowsTest, StructureTableReportsOpenTheirKindAllOrSelected) {
  // One structure of each kind the structure tables show, and a second
  // drain; the selection holds the second drain and the anchor.
  results::TDataModel& dataModel = *Project.DataModel();
  // The structure list takes ownership; the plain pointer returned is kept for comparing addresses
  // and reading GlobalID.
  const auto add = [&](std::unique_ptr<model::TStructure> structure) {
    return dataModel.StructureList().Add(std::move(structure));
  };
  model::TStructure* drain = add(std::make_unique<model::TStructureDrain>(1, 2));
  model::TStructure* secondDrain = add(std::make_unique<model::TStructureDrain>(2, 2));
  model::TStructure* well = add(std::make_unique<model::TStructureWell>(1, 2));
  model::TStructure* anchor = add(std::make_unique<model::TStructureAnchor>(1));
  model::TStructure* fixed = add(std::make_unique<model::TStructureFixedAnchor>(1));
  model::TStructure* support = add(std::make_unique<model::TStructureFixedAnchor3D>(1));
  // Follows the last Add, so that the list of types covers the structures just added.
  dataModel.FillStructureTypeList();
  runtime::TMessageBoxRecorder boxes;
  QWidget owner;
  TProjectTables tables(&owner, Project);
  struct TOpened {
    int Report;
    std::vector<int> Components;
    std::vector<std::int32_t> Structures;
    // Compares the vectors element by element, so the order of the IDs counts too: the first drain
    // has to come before the second.
    bool operator==(const TOpened&) const = default;
  };
  std::vector<TOpened> opened;
  // Records the request instead of opening a window. The report stored is the one passed on, which
  // may differ from the one asked for, as in the node-to-node anchor case.
  tables.OpenStructuresTable = [&](int report, const std::vector<int>& components,
                                   const std::vector<std::int32_t>& structures) {
    opened.push_back({report, components, structures});
  };
  // Selection goes by address, not by kind or number. Of the two drains only the second passes,
  // and no well does.
  tables.IsStructureSelected = [&](const model::TStructure& structure) {
    return &structure == secondDrain || &structure == anchor;
  };
  struct TCase {
    int Report;
    bool SelectionOnly;
    std::optional<TOpened> Expected;  // none: the warning
  };
  // The first two rows show the filter at work: all drains give two IDs, the selection leaves one.
  // For wells the selection leaves none, so the expected result is empty and the warning takes the
  // table's place.
  const TCase cases[] = {
      {kReportDrains, false, TOpened{kReportDrains, {31}, {drain->GlobalID(), secondDrain->GlobalID()}}},
      {kReportDrains, true, TOpened{kReportDrains, {31}, {secondDrain->GlobalID()}}},
      {kReportWells, false, TOpened{kReportWells, {32}, {well->GlobalID()}}},
      {kReportWells, true, std::nullopt},
      // A 2D project: the 2D table of node-to-node anchors, whichever is
      // asked for.
      {kReportNodeToNodeAnchors3D, true, TOpened{kReportNodeToNodeAnchors2D, {27}, {anchor->GlobalID()}}},
      {kReportFixedAnchors, false, TOpened{kReportFixedAnchors, {26}, {fixed->GlobalID()}}},
      {kReportSpringForces, false, TOpened{kReportSpringForces, {20}, {support->GlobalID()}}},
  };
  for (const TCase& c : cases) {
    opened.clear();
    // The recorder is not emptied between cases, so each one is measured against the count it
    // starts with.
    const std::size_t warnings = boxes.Entries().size();
    // True means that the report is one of the structure kinds, not that a table opened: the wells
    // case returns true with a warning alone.
    EXPECT_TRUE(tables.ShowStructureTableReport(c.Report, c.SelectionOnly)) << c.Report;
    if (c.Expected) {
      ASSERT_EQ(opened.size(), 1u) << c.Report;
      EXPECT_EQ(opened[0], *c.Expected) << c.Report << " " << c.SelectionOnly;
      EXPECT_EQ(boxes.Entries().size(), warnings);
    } else {
      EXPECT_TRUE(opened.empty());
      ASSERT_EQ(boxes.Entries().size(), warnings + 1);
      EXPECT_EQ(boxes.Entries().back().Text, "There are no structures to show");
      // The caption is fixed because wells are the one case that expects the warning. Another such
      // case needs its own caption in the table.
      EXPECT_EQ(boxes.Entries().back().Caption, "Wells");
    }
  }
  // Any other report is not a structure table of these kinds.
  opened.clear();
  // False leaves the report to the caller: no table is requested.
  EXPECT_FALSE(tables.ShowStructureTableReport(41, false));
  EXPECT_FALSE(tables.ShowStructureTableReport(kReportVirtualInterfaceThickness, false));
  EXPECT_TRUE(opened.empty());
}

// Reads each action's own visible setting, so the menu need not be open. Items that are visible
// but disabled are included, and the captions keep the menu's order.
std::vector<std::string> VisibleCaptions(const QMenu& menu) {
  std::vector<std::string> captions;
  for (QAction* action : menu.actions())
    if (action->isVisible() && !action->isSeparator()) captions.push_back(action->text().toStdString());
  return captions;
}

// The call type and dimension a menu is filled for.
class TCallProject : public TFootingProject {
 public:
  // The base always loads the same footing; only the answers of CallType() and Is3D() change.
  // During the base constructor the overrides are not yet in force, so they affect what is asked
  // afterwards.
  TCallProject(model::TCallType call, bool is3D) : TFootingProject(2, 1), FCall(call), FIs3D(is3D) {}
  model::TCallType CallType() const override { return FCall; }
  bool Is3D() const override { return FIs3D; }

 private:
  model::TCallType FCall;
  bool FIs3D;
};

TEST(ProjectTablesMenuTest, ModelMenusPerCallTypeAndDimension) {
  struct TCase {
    model::TCallType Call;
    bool Is3D;
    std::vector<std::string> Captions;
  };
  const std::string all = "Material information (all load cases)";
  const std::string current = "Material information (current load case)";
  // In these cases "Input nodes" and "Deconfinement table" appear for the 2D projects only, and
  // the calculation items for the two call types with results. The comparison is exact, so a new
  // or moved menu item has to be entered here as well.
  const std::vector<TCase> cases = {
      {model::TCallType::GeneratedMesh,
       false,
       {"Input nodes", "Volume information", all, current, "Deconfinement table", "General information"}},
      {model::TCallType::MeshPointSelection, true, {"Volume information", all, current, "General information"}},
      {model::TCallType::CalculationResults,
       false,
       {"Input nodes", "Node fixities", "Applied volume strain", "Volume information", all, current,
        "Deconfinement table", "General information", "Calculation information", "Calculation info per phase",
        "Calculation info per step", "Step info", "Structures per phase"}},
      {model::TCallType::PreviewIntermediateResults,
       true,
       {"Node fixities", "Volume information", all, current, "General information", "Calculation information",
        "Calculation info per phase", "Calculation info per step", "Step info", "Structures per phase"}},
  };
  // Project, tables and menu are made afresh for each case and destroyed in reverse order, so the
  // menu and the tables go before the project they refer to.
  for (const TCase& c : cases) {
    TCallProject project(c.Call, c.Is3D);
    QWidget owner;
    TProjectTables tables(&owner, project);
    QMenu menu;
    tables.FillModelMenus(&menu);
    EXPECT_EQ(VisibleCaptions(menu), c.Captions) << static_cast<int>(c.Call);
    // The footing has no loads, connections, safety or rigid bodies: those
    // items are hidden and disabled.
    if (tables.mnuLoadInformation != nullptr) {
      EXPECT_FALSE(tables.mnuLoadInformation->isVisible());
      EXPECT_FALSE(tables.mnuLoadInformation->isEnabled());
    }
    EXPECT_FALSE(tables.mnuConnectionsInformation->isEnabled());
  }

  // A line load appears: after Update "Load information" is offered.
  TCallProject project(model::TCallType::CalculationResults, false);
  QWidget owner;
  TProjectTables tables(&owner, project);
  QMenu menu;
  tables.FillModelMenus(&menu);
  auto load = std::make_unique<model::TStructureLineLoad>(1, 2);
  project.DataModel()->StructureList().Add(std::move(load));
  // The type list has to be refilled before Update(), which then changes the items already in the
  // menu; the menu is not filled a second time.
  project.DataModel()->FillStructureTypeList();
  tables.Update();
  EXPECT_TRUE(tables.mnuLoadInformation->isVisible());
  EXPECT_TRUE(tables.mnuLoadInformation->isEnabled());

  QMenu structures;
  tables.FillStructureMenus(&structures);
  // The project still holds the line load, yet "Load information" is not among the structure
  // menu's items. "Volume information" and "Calculation info per phase" are missing here too.
  EXPECT_EQ(VisibleCaptions(structures),
            (std::vector<std::string>{"Input nodes", all, current, "General information", "Calculation information",
                                      "Calculation info per step", "Step info", "Structures per phase"}));

  // The structure menus of a mesh: no "Structures per phase"; of a 3D
  // project: no "Input nodes".
  for (const auto& [call, is3D, captions] :
       {std::tuple{model::TCallType::GeneratedMesh, false,
                   std::vector<std::string>{"Input nodes", all, current, "General information"}},
        std::tuple{model::TCallType::CalculationResults, true,
                   std::vector<std::string>{all, current, "General information", "Calculation information",
                                            "Calculation info per step", "Step info", "Structures per phase"}}}) {
    TCallProject other(call, is3D);
    TProjectTables otherTables(&owner, other);
    QMenu otherMenu;
    otherTables.FillStructureMenus(&otherMenu);
    EXPECT_EQ(VisibleCaptions(otherMenu), captions) << static_cast<int>(call) << " " << is3D;
  }
}

TEST_F(ModelWindowsTest, TreeWindowDrawsGroupsAndStrips) {
  auto* form = new TTreeDataForm(nullptr, TAreaVolumeInfoBuilder::Build(Project));
  form->resize(600, 400);
  form->show();
  // Pixels can be compared only once the window is really on screen, so the grab waits for this.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  EXPECT_EQ(form->windowTitle().toStdString(), "Area information");
  EXPECT_TRUE(form->btnCopy->isVisible());
  const QImage image = form->TreeMain->viewport()->grab().toImage();
  const QColor green(187, 249, 199);
  // The first row is the group "Bounds": green across the whole width.
  const QRect group = form->TreeMain->visualRect(form->Model().index(0, 2));
  // Taken 2 pixels inside the right edge of the last column used, which shows that the fill
  // reaches that far.
  EXPECT_EQ(image.pixelColor(group.right() - 2, group.center().y()), green);
  // Its first child: a 24-pixel strip in column 0, white beyond it in the
  // value column.
  const QModelIndex child = form->Model().index(0, 0, form->Model().index(0, 0));
  const QRect row = form->TreeMain->visualRect(child);
  // Offset 3 lies within the 24-pixel strip and offset 40 beyond it, so the pair of checks
  // brackets the strip's edge.
  EXPECT_EQ(image.pixelColor(row.left() + 3, row.top() + 2), green);
  EXPECT_NE(image.pixelColor(row.left() + 40, row.top() + 2), green);
  const QRect value = form->TreeMain->visualRect(form->Model().index(0, 1, form->Model().index(0, 0)));
  // Rules out green without demanding a particular background colour.
  EXPECT_NE(image.pixelColor(value.center().x(), value.top() + 1), green);
  EXPECT_EQ(form->Model().data(child, Qt::DisplayRole).toString().toStdString(), "Min_x#");
  form->close();
}

TEST_F(ModelWindowsTest, GroupTextIsDrawnBoldOtherTextRegular) {
  // The same text in the value column of a group row and of its child: the
  // group's is drawn with heavier strokes.
  TInfoColumnList columns;
  columns.AddColumn("", 120);
  columns.AddColumn("Value", 220);
  auto root = std::make_unique<TInfoTableRootTreeNodeInfo>("Bold groups", &Project, columns);
  // AddChild returns the new node, so rows can be hung below it. The tree owns the node, and the
  // pointer serves only until the root is handed to the form.
  TTreeNodeInfo* group = root->AddChild({"Group", "MMMM WWWW"});
  group->AddChild({"Row", "MMMM WWWW"});
  auto* form = new TTreeDataForm(nullptr, std::move(root));
  form->resize(500, 300);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  const QImage image = form->TreeMain->viewport()->grab().toImage();
  // Counts the pixels of a cell darker than grey 110. The green of a group row (187, 249, 199) has
  // a grey value of 219, so the fill is not counted and only the strokes of the text remain.
  const auto darkPixels = [&](const QModelIndex& index) {
    const QRect cell = form->TreeMain->visualRect(index);
    int dark = 0;
    // QRect's bottom() and right() are the last pixels inside the cell, hence the inclusive
    // limits.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) dark += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    return dark;
  };
  const QModelIndex groupValue = form->Model().index(0, 1);
  const QModelIndex rowValue = form->Model().index(0, 1, form->Model().index(0, 0));
  const int bold = darkPixels(groupValue), regular = darkPixels(rowValue);
  // Guards the ratio below: with no dark pixels in the plain row the limit would be 0, and a
  // single dark pixel in the group would pass. With 100 plain pixels the group needs more than
  // 140.
  ASSERT_GT(regular, 20) << "the row's text is drawn";
  EXPECT_GT(bold, regular * 1.4) << bold << " dark pixels bold, " << regular << " regular";
  form->close();
}

TEST_F(ModelWindowsTest, PrintedTreeCarriesDescriptionAndPageNumbers) {
  if (::access("/usr/bin/pdftotext", X_OK) != 0) VRK_SKIP_UNLESS_CI() << "pdftotext is not installed";
  TInfoColumnList columns;
  columns.AddColumn("", 200);
  columns.AddColumn("Value", 150);
  TInfoTableRootTreeNodeInfo root("Long tree", &Project, columns);
  // Gives 4 groups of 31 lines, 124 in all, meant to run over more than one page; the page count
  // is asserted before the pages are examined.
  for (int g = 0; g < 4; ++g) {
    TTreeNodeInfo* group = root.AddChild({"Group " + std::to_string(g)});
    for (int r = 0; r < 30; ++r) group->AddChild({"Row " + std::to_string(r), std::to_string(r * 1.5)});
  }
  const std::string pdf = ::testing::TempDir() + "tree.pdf";
  {
    // The printer lives in a block of its own, so it is destroyed and has let go of the file
    // before pdftotext reads it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    PrintInfoTree(root, printer);
  }
  const std::string text = ::testing::TempDir() + "tree.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()), 0);
  std::ifstream file(text);
  std::stringstream content;
  content << file.rdbuf();
  std::vector<std::string> pages;
  std::string page;
  for (char c : content.str()) {
    // pdftotext ends each page with a form feed, so that character closes the page collected so
    // far.
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  // Keeps text that follows the last form feed. When the output ends with one, nothing is left
  // over and no empty page is added.
  if (!page.empty()) pages.push_back(page);
  ASSERT_GE(pages.size(), 2u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_NE(pages[p].find("Long tree"), std::string::npos) << "page " << p + 1;
    // Printed numbers start at 1 while p starts at 0, so the first page must carry "Page : 1".
    EXPECT_NE(pages[p].find("Page : " + std::to_string(p + 1)), std::string::npos) << "page " << p + 1;
  }
  EXPECT_NE(content.str().find("Row 29"), std::string::npos);
}

TEST_F(ModelWindowsTest, OneColumnTreePrintsWithoutAColumnOne) {
  // The safety information has one column: rows are measured on it.
  TInfoColumnList columns;
  columns.AddColumn("", 250);
  TInfoTableRootTreeNodeInfo root("Single", &Project, columns);
  // The group's child is a comment node with an empty first text, so the print has to cope with a
  // comment where there is no second column.
  root.AddChild({"Group"})->AddChild(std::make_unique<TCommentTreeNodeInfo>("", "a comment"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(::testing::TempDir() + "single.pdf"));
  PrintInfoTree(root, printer);
  // Checks that printing ran to its end and left a file; its content is not examined.
  EXPECT_TRUE(std::filesystem::exists(::testing::TempDir() + "single.pdf"));
}

}  // namespace
}  // namespace vrk::tables::gui
