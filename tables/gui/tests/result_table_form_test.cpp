// The "Table of results" view on the reference projects: the fill (by a
// task), the status bar's row count and zoom box, the point-kind entries
// per report, the structure tables' View entries, and a fill that runs out
// of memory.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <new>
#include <vector>

#include "reports/report_registration.h"
#include "runtime/message_box.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/result_table_views.h"
#include "tables/results/cross_section_tables.h"
#include "tables/results/soil_tables.h"
#include "tables/tests/footing_project.h"
#include "views/output_view_list.h"
#include "visualization/tests/visualization_base_fakes.h"

namespace vrk::tables::gui {
namespace {

using testing::TFootingProject;
// The project whose interfaces fill the structure table in StructureTablesViewEntries.
const results::data_loader_testing::TProjectFiles kWall2D{"wall2d", "wall2d.v2dx", "wall2d.v2dxdat", false};

// The reports are registered once for the whole suite, before the first test. Report()
// dereferences the lookup at once, so its id must be a registered one, and its result may be used
// only until the suite is torn down.
class ResultTableFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
  static const reports::TReportInformation& Report(int id) { return *FindReportByID(id); }
};

TEST_F(ResultTableFormTest, FillRowCountZoomAndPointKinds) {
  TFootingProject project(0, 0, results::data_loader_testing::kFooting2D, model::TCallType::CalculationResults,
                          {model::ctSigxxE, model::ctUx});
  // Cartesian effective stresses: stress points (material points in
  // material-point projects), no nodes.
  TFrmResultTable form(std::make_unique<TTableDataModel>(project, &Report(99)), nullptr);
  // Fills the table. The manager, the row count and the description are read only after this has
  // succeeded.
  ASSERT_TRUE(form.InitializeTable());
  ASSERT_NE(form.TableManager(), nullptr);
  EXPECT_EQ(form.TableManager()->GetRowCount(), 600);
  EXPECT_EQ(form.RowCountPanel()->text(), "600 rows");
  EXPECT_EQ(form.GetDescription(), form.TableManager()->Caption());
  EXPECT_EQ(form.TableGrid()->TableManagerIfAny(), form.TableManager());

  // The box takes a percentage as text and the grid a factor: "63%" becomes 0.63 and "300%"
  // becomes 3.0.
  form.ViewFactorBox()->setCurrentText("63%");
  EXPECT_DOUBLE_EQ(form.TableGrid()->ViewFactor(), 0.63);
  form.ViewFactorBox()->setCurrentText("300%");
  EXPECT_DOUBLE_EQ(form.TableGrid()->ViewFactor(), 3.0);

  const reports::TReportInformation& stresses = Report(99);
  QAction* nodes = form.MenuItem("mnuNodes");
  QAction* points = form.MenuItem("mnuStressPoints");
  QAction* material = form.MenuItem("mnuMaterialPoints");
  ASSERT_TRUE(nodes && points && material);
  EXPECT_FALSE(material->isVisible()) << "no material points in the project";
  EXPECT_TRUE(points->isChecked());
  // The entry for nodes is a choice only when the report offers nodes and stress points alike. The
  // expected value is computed from the report's own set, so it follows the registration.
  const model::TNSPMPTypeSet offered = stresses.NSPMPTypeSet();
  EXPECT_EQ(nodes->isEnabled(), offered.Contains(model::nspmpNode) && offered.Contains(model::nspmpStressPoint));
  // Choosing the kind that is shown does not refill: the same manager.
  const TTableManager* before = form.TableManager();
  // This entry is already checked. A refill would show as a different manager, hence the
  // comparison of pointers.
  points->trigger();
  EXPECT_EQ(form.TableManager(), before);

  // Total displacements: nodes, and a node table when asked for nodes.
  form.ReportClicked(Report(225), 0);
  EXPECT_EQ(form.TableData().DisplayType(), model::tdElementNodes);
  EXPECT_EQ(form.TableManager()->GetRowCount(), 1200);
  EXPECT_EQ(form.RowCountPanel()->text(), "1200 rows");
  // What the report offers decides which branch applies: either the switch to stress points brings
  // back 600 rows, or the entry has to be disabled.
  if (Report(225).NSPMPTypeSet().Contains(model::nspmpStressPoint)) {
    form.MenuItem("mnuStressPoints")->trigger();
    EXPECT_EQ(form.TableManager()->GetRowCount(), 600);
  } else {
    EXPECT_FALSE(form.MenuItem("mnuStressPoints")->isEnabled()) << "a report of nodes only";
  }
  // Smoothing reaches the table data and refills.
  QAction* smoothing = form.MenuItem("mnuUseResultSmoothing");
  ASSERT_NE(smoothing, nullptr);
  smoothing->trigger();
  EXPECT_TRUE(form.TableData().Smoothed());

  // A table without rows.
  std::vector<const model::TSoilElem*> none;
  // An empty list of elements yields no rows. That is not a failure: InitializeTable still returns
  // true and the panel says "0 rows".
  auto empty = std::make_unique<TTableDataModel>(project, &Report(225), none);
  empty->SetDisplayType(model::tdtUndefined);
  TFrmResultTable emptyForm(std::move(empty), nullptr);
  ASSERT_TRUE(emptyForm.InitializeTable());
  EXPECT_EQ(emptyForm.RowCountPanel()->text(), "0 rows");
}

// "Save view" stays hidden (views are not stored); "Show saved views" shows
// once the program gives it, is enabled for calculation results only, and
// calls the program's dialog.
TEST_F(ResultTableFormTest, SavedViewsEntries) {
  for (const model::TCallType call :
       {model::TCallType::CalculationResults, model::TCallType::PreviewIntermediateResults}) {
    SCOPED_TRACE(static_cast<int>(call));
    TFootingProject project(2, 2, results::data_loader_testing::kFooting2D, call, {model::ctUx});
    TFrmResultTable form(std::make_unique<TTableDataModel>(project, &Report(225)), nullptr);
    ASSERT_TRUE(form.InitializeTable());
    QAction* save = form.MenuItem("mnuStoreView");
    QAction* show = form.MenuItem("mnuShowSaveViews");
    QAction* separator = form.MenuItem("mnuStoreViewSep");
    ASSERT_TRUE(save && show && separator);
    EXPECT_EQ(save->text(), "Save view");
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(show->text(), "Show saved views");
    // The state of the entries is read after FormActivate, which is therefore called again once
    // the callback has been set.
    form.FormActivate();
    // The condition is negated as a whole, so the entry must be neither visible nor enabled.
    EXPECT_FALSE(save->isVisible() || save->isEnabled()) << "storing a view does nothing";
    EXPECT_FALSE(show->isVisible()) << "no dialog given";
    EXPECT_FALSE(separator->isVisible());

    int shown = 0;
    form.SetOnShowStoredViews([&shown] { ++shown; });
    form.FormActivate();
    const bool results = call == model::TCallType::CalculationResults;
    EXPECT_TRUE(show->isVisible());
    EXPECT_TRUE(separator->isVisible());
    EXPECT_EQ(show->isEnabled(), results);
    EXPECT_FALSE(save->isVisible() || save->isEnabled());
    // Triggering a disabled QAction emits nothing, so for the preview call type the callback does
    // not run and the count stays 0.
    show->trigger();
    EXPECT_EQ(shown, results ? 1 : 0);
  }
}

// The path of indices from "menu" to the entry of the report "id", or
// empty.
std::vector<int> PathToReport(const reports::TVrkMenuItem& menu, int id) {
  // Searches depth first and stops at the first match. Only a visible entry without children
  // counts, so a hidden report gives an empty path; whether the submenus above it are visible is
  // not looked at.
  for (int i = 0; i < menu.Count(); ++i) {
    const reports::TVrkMenuItem& item = *menu.Items(i);
    const auto* report = dynamic_cast<const reports::TReportMenuItem*>(&item);
    if (report != nullptr && item.Count() == 0 && item.Visible() && report->ReportInformation() != nullptr &&
        report->ReportInformation()->ID() == id)
      return {i};
    if (std::vector<int> below = PathToReport(item, id); !below.empty()) {
      // Each level puts its own index in front on the way back: an entry found as {3} in submenu 1
      // of category 0 becomes {1, 3} and then {0, 1, 3}.
      below.insert(below.begin(), i);
      return below;
    }
  }
  return {};
}

// Report submenus that still hold exactly one visible entry.
int SingleEntrySubmenus(const reports::TVrkMenuItem& menu) {
  // Counts over the whole tree below the menu: found sums the results of the deeper levels, while
  // visible covers the direct entries alone, without separators.
  int found = 0;
  int visible = 0;
  for (int i = 0; i < menu.Count(); ++i) {
    const reports::TVrkMenuItem& item = *menu.Items(i);
    found += SingleEntrySubmenus(item);
    visible += item.Visible() && !item.IsSeparator();
  }
  // The menu itself adds one only if it is a report item. Other kinds of menu item may hold a
  // single entry without being counted.
  return found + (dynamic_cast<const reports::TReportMenuItem*>(&menu) != nullptr && visible == 1);
}

TEST_F(ResultTableFormTest, ReportCategoriesChooseTheTable) {
  TFootingProject project(2, 2, results::data_loader_testing::kFooting2D, model::TCallType::CalculationResults,
                          {model::ctSigxxE, model::ctUx});
  TFrmResultTable form(std::make_unique<TTableDataModel>(project, &Report(99)), nullptr);
  ASSERT_TRUE(form.InitializeTable());

  // A soil table of a plane-strain project offers deformations (stresses
  // need the project's materials); the menus come in the view's order,
  // categories the catalogue adds (loads) before "Tool".
  QStringList names;
  // Compares object names, which do not depend on the captions shown to the user.
  for (QMenu* menu : form.Menus()) names << menu->objectName();
  // Seven names are compared from the front and one from the back, so fewer than eight menus would
  // make the two checks overlap.
  ASSERT_GE(names.size(), 8);
  EXPECT_EQ(names.mid(0, 7), QStringList({"mnuView", "mnuModel", "mnuMainMesh", "mnuMainDeformations",
                                          "mnuMainInterfaceStresses", "mnuMainForces", "mnuMainStresses"}));
  EXPECT_EQ(names.back(), "mnuTool");
  QAction* deformations = form.MenuItem("mnuMainDeformations");
  ASSERT_NE(deformations, nullptr);
  EXPECT_TRUE(deformations->isVisible() && deformations->isEnabled());
  EXPECT_FALSE(form.MenuItem("mnuMainInterfaceStresses")->isVisible()) << "no interfaces in a soil table";
  // A category shows exactly when one of its entries does.
  for (int i = 0; i < form.ReportMenu().Count(); ++i) {
    const reports::TVrkMenuItem& category = *form.ReportMenu().Items(i);
    bool anyVisible = false;
    for (int k = 0; k < category.Count(); ++k)
      anyVisible |= category.Items(k)->Visible() && !category.Items(k)->IsSeparator();
    // Holds in both directions: a category with nothing to show must be hidden, and one with a
    // visible entry must not be.
    EXPECT_EQ(category.Visible(), anyVisible) << category.Name();
  }
  EXPECT_EQ(SingleEntrySubmenus(form.ReportMenu()), 0) << "one-entry submenus become their entry";

  // Choosing total displacements in the window's menu turns the view into
  // the node table of that report.
  const std::vector<int> path = PathToReport(form.ReportMenu(), 225);
  ASSERT_FALSE(path.empty()) << "total displacements offered";
  // The window's first two menus, "mnuView" and "mnuModel", are not part of the report menu, hence
  // the offset of 2. A path starting with 1 leads to Menus()[3], "mnuMainDeformations".
  QMenu* menu = form.Menus()[2 + path[0]];
  // Walks the indices between the category and the entry; a path of two has none. The indices fit
  // only while the window's menus hold an action for each report item, hidden ones included.
  for (std::size_t level = 1; level + 1 < path.size(); ++level) {
    menu = menu->actions()[path[level]]->menu();
    ASSERT_NE(menu, nullptr);
  }
  QAction* entry = menu->actions()[path.back()];
  ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
  // Goes through the real menu action, so the link from the window's menu to the report is tested
  // along with the change of table.
  entry->trigger();
  EXPECT_EQ(form.TableData().TableType().ID(), 225);
  EXPECT_EQ(form.TableManager()->GetRowCount(), 1200);
  EXPECT_EQ(form.RowCountPanel()->text(), "1200 rows");
}

// A table whose fill runs out of memory.
class TExhaustingTable : public TTableDataModel {
 public:
  using TTableDataModel::TTableDataModel;
  // Throws the exception a failed allocation would raise, before a single row is made, so the test
  // needs no real shortage of memory.
  std::unique_ptr<TTableConstructorReport> Build(TTableManager&, const TTableProgress&) override {
    throw std::bad_alloc();
  }
};

TEST_F(ResultTableFormTest, AFillWithoutMemoryTellsAndClosesTheView) {
  TFootingProject project(0, 0);
  // Registry and project are declared before the view list, so they outlive the list and the view
  // in it.
  runtime::TUserRegistry registry(::testing::TempDir() + "result_table_registry");
  visualization::base_test::TFakeProject viewsProject(registry);
  project.Visualization = &viewsProject;
  runtime::TMessageBoxRecorder boxes;
  views::TOutputViewList list(&viewsProject);
  auto form =
      std::make_unique<TFrmResultTable>(std::make_unique<TExhaustingTable>(project, &Report(225)), &viewsProject);
  // AddView takes over the form, so this plain pointer is kept for the call below. It must not be
  // used once the view has closed.
  TFrmResultTable* view = form.get();
  ASSERT_TRUE(list.AddView(std::move(form)));
  // The exception must not leave InitializeTable: it has to come back as false, together with
  // exactly one message box.
  EXPECT_FALSE(view->InitializeTable());
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "Not enough memory for filling the table.");
  EXPECT_EQ(boxes.Entries()[0].Caption, "Error");
  // An override cursor left set would stay on for the whole application, so it has to be removed
  // when the fill fails too.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is back";
  // Lets the event loop run for 20 milliseconds, so that a close that was put off can take place
  // before the list is counted.
  QTest::qWait(20);
  EXPECT_EQ(list.Count(), 0) << "the view closed";
}

TEST_F(ResultTableFormTest, StructureTablesViewEntries) {
  TFootingProject project(2, 2, kWall2D, model::TCallType::CalculationResults, {model::ctUx});
  // Limits the table to interfaces, so the row counts below are those of interfaces alone.
  auto data = std::make_unique<TTableDataStructures>(project, &Report(225),
                                                     model::TModelComponentSet{model::esInterface}, nullptr);
  TFrmTableStructures form(std::move(data), nullptr);
  ASSERT_TRUE(form.InitializeTable());
  EXPECT_EQ(form.RowCountPanel()->text(), "120 rows");
  QAction* disabled = form.MenuItem("mnuDisabledStructures");
  QAction* discontinuities = form.MenuItem("mnuIgnoreDiscontinuities");
  ASSERT_TRUE(disabled && discontinuities);
  // Disabled structures are shown at first, so the trigger below switches them off. The count then
  // drops from 120 to 96, which leaves 24 rows for the inactive interfaces.
  EXPECT_TRUE(disabled->isChecked());
  EXPECT_FALSE(form.MenuItem("mnuNodes")->isEnabled()) << "no point kinds for structures";
  disabled->trigger();
  EXPECT_FALSE(form.StructuresData().ShowDisabledStructures());
  EXPECT_EQ(form.RowCountPanel()->text(), "96 rows") << "the inactive interfaces left out";
  // Only the setting is checked here: it must reach the table data, whatever it does to the rows.
  discontinuities->trigger();
  EXPECT_TRUE(form.StructuresData().IgnoreDiscontinuities());
}

TEST_F(ResultTableFormTest, CrossSectionTableOpensAndOffersPlotReports) {
  TFootingProject project(2, 1, results::data_loader_testing::kFooting2D, model::TCallType::CalculationResults,
                          {model::ctUx, model::ctUy});
  // The section is a vertical line at x = 5, from y = 10 down to y = 0.
  const results::TCrossSectionPoints line = results::TCrossSectionPoints::Create2DCSPoints(
      geometry::TVrkPointRec{5, 10, 0}, geometry::TVrkPointRec{5, 0, 0}, false);

  // The opener receives the table the cross-section view asks for.
  std::unique_ptr<TTableDataBase> opened;
  // Catches the table instead of opening a view for it, and returns true as an opener that
  // succeeded would.
  SetAddTableView([&opened](ITableProject&, std::unique_ptr<TTableDataBase> data) {
    opened = std::move(data);
    return true;
  });
  ASSERT_TRUE(AddCrossSectionTableView(project, Report(43), 0, 2, line));
  // The opener refers to a local variable of this test, so it is taken out again before that
  // variable is moved from or destroyed.
  SetAddTableView(nullptr);
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(opened->IsCrossection());
  EXPECT_EQ(opened->TableType().ID(), 43) << "the plot report kept";

  TFrmResultTable form(std::move(opened), nullptr);
  ASSERT_TRUE(form.InitializeTable());
  // The count is taken from the table itself, not fixed in the test. It is needed again at the
  // end, where the other report must give as many rows for the same points.
  const int rows = form.TableManager()->GetRowCount();
  ASSERT_GT(rows, 0);
  EXPECT_EQ(form.RowCountPanel()->text(), QString("%1 rows").arg(rows));
  EXPECT_EQ(form.GetDescription(), form.TableManager()->Caption());
  EXPECT_NE(form.GetDescription().find("cross section C-C*"), std::string::npos) << form.GetDescription();

  // The menus offer plot reports: horizontal displacements turn the view
  // into the section's table of u_x, the same points.
  const std::vector<int> path = PathToReport(form.ReportMenu(), 42);
  ASSERT_FALSE(path.empty()) << "u_x plot offered";
  // A section offers plot reports only, so the report that the soil table's menu did offer must
  // not be found here.
  EXPECT_TRUE(PathToReport(form.ReportMenu(), 225).empty()) << "no table reports";
  QMenu* menu = form.Menus()[2 + path[0]];
  for (std::size_t level = 1; level + 1 < path.size(); ++level) {
    menu = menu->actions()[path[level]]->menu();
    ASSERT_NE(menu, nullptr);
  }
  QAction* entry = menu->actions()[path.back()];
  ASSERT_TRUE(entry->isVisible() && entry->isEnabled());
  // Changes the report of the open view, with the section kept: the ID becomes 42 and the row
  // count stays as it was.
  entry->trigger();
  EXPECT_EQ(form.TableData().TableType().ID(), 42);
  EXPECT_EQ(form.TableManager()->GetRowCount(), rows);
}

}  // namespace
}  // namespace vrk::tables::gui
