// Result tables on the calculated reference projects: soil tables of
// footing2d against its expected.json, structure tables of wall2d against
// its expected.json (each saved step), the column rules (dimension,
// presence, state parameters, quantities that cannot be evaluated), the
// stored form read by Python's xml.etree and the exports read by Python's
// csv.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "results/rodkin/rodkin_abi.h"
#include "results/rodkin/rodkin_library.h"
#include "runtime/errors.h"
#include "tables/results/soil_tables.h"
#include "tables/results/structure_tables.h"
#include "tables/tests/footing_project.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables {
namespace {

using results::data_loader_testing::kFooting2D;
using results::data_loader_testing::TProjectFiles;
using testing::TFootingProject;

const TProjectFiles kWall2D{"wall2d", "wall2d.v2dx", "wall2d.v2dxdat", false};

// A saved step of wall2d: its step and phase numbers.
struct TSavedStep {
  int Step;
  int Phase;
};
// Steps 2 and 3 both belong to phase 2, so the phase cannot be derived from the step and is kept
// beside it.
constexpr TSavedStep kWallSteps[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}};

// The tolerance is relative for values above 1 in size and a fixed 1e-9 below that. An expected
// -250 allows 2.5e-7, while an expected 0.003 still allows 1e-9, so values near zero do not demand
// more digits than the calculation holds. A NaN on one side fails the check.
void ExpectRelative(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// The catalogue is built once for the tests of this file.
class ResultTablesTest : public ::testing::Test {
 protected:
  // GoogleTest calls this pair once per suite, so the catalogue is built for ResultTablesTest and
  // again for StructureTablesTest, which inherits both functions. A report obtained in one suite
  // must not be kept for the next.
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }

  // Hands out the catalogue's own report, not a copy. Tests pass its address on to tables, which
  // works as long as the catalogue stands; to change the quantities they go through ReportWith
  // instead.
  static const reports::TReportInformation& Report(int id) {
    const reports::TReportInformation* report = FindReportByID(id);
    EXPECT_NE(report, nullptr) << id;
    return *report;
  }
  // A copy of a report with other quantities.
  static std::unique_ptr<reports::TReportInformation> ReportWith(int id,
                                                                 std::initializer_list<model::TContourType> types) {
    auto report = std::make_unique<reports::TReportInformation>();
    // Assign comes first because it brings over the quantities of the source report too; the count
    // and the types set afterwards replace them. The count must be set before the types, which are
    // stored by index. An empty list leaves a report with no quantities.
    report->Assign(Report(id));
    report->SetContourCount(static_cast<int>(types.size()));
    int i = 0;
    for (model::TContourType type : types) report->SetContourType(i++, type);
    return report;
  }
};

// Returns the first match in stored order, or nullptr if the table has no such column. The pointer
// belongs to the manager's column list, so tests look it up again after another Fill.
TColumn* ColumnOf(TTableManager& manager, const std::string& header) {
  for (int c = 0; c < manager.ColumnList().Count(); ++c)
    if (manager.ColumnList().Items(c)->Header() == header) return manager.ColumnList().Items(c);
  return nullptr;
}

// A quantity is recognised by its header text alone, so this finds a column only if the table took
// the header from the same catalogue of headings.
TColumn* ColumnOf(TTableManager& manager, model::TContourType contourType) {
  return ColumnOf(manager, model::ContourTypeColumnHeaders()[contourType]);
}

std::vector<std::string> Headers(const TTableManager& manager) {
  std::vector<std::string> headers;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) headers.push_back(manager.ColumnList().Items(c)->Header());
  return headers;
}

// The text the grid draws in a cell of display row "row".
std::string CellText(TTableManager& manager, TColumn* column, int row) {
  // The text of a grouped cell depends on its place in the group: the first line of an element
  // shows its description, the second its material. The formatter must therefore know the display
  // row before the text is asked. The text itself is read by data row, hence the mapping.
  manager.SetColumnFormatterValue(manager.DisplayColumnOf(column), row);
  return column->GetAsString(manager.GetMappedRowIndex(row));
}

// The integer a report column reads from the row object of a data row.
std::int32_t RowInteger(TColumn* column, int dataRow) {
  // Goes past the formatter to the stored number, so it works for lines whose text is something
  // else or blank. It takes a data row, not a display row, and so needs no mapping.
  return column->ColumnDataAdaptor()->AsInteger(column->GetItems(dataRow));
}

// ---- soil tables of footing2d ----

TEST_F(ResultTablesTest, StressPointTableOfTheFootingAtStepZero) {
  TFootingProject project(0, 0, kFooting2D, model::TCallType::CalculationResults, {model::ctSigxxE});
  TTableDataModel table(project, &Report(99));
  EXPECT_EQ(table.DisplayType(), model::tdElementStressPoints);
  TTableManager manager;
  table.Fill(manager, nullptr);
  // Three stress points for each of 200 elements.
  ASSERT_EQ(manager.GetRowCount(), 600);
  EXPECT_EQ(table.GetRowHint(), 0) << "no recorded elements: the hint counts none";
  const std::vector<std::string> headers = Headers(manager);
  ASSERT_GE(headers.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(headers.begin(), headers.begin() + 5),
            (std::vector<std::string>{"Soil element", "Material", "Cluster", "Stress point", "Local number"}));
  EXPECT_EQ(manager.ColumnList().Items(1)->Width(), 0) << "Material hidden";
  EXPECT_EQ(manager.DefaultSearchColumn(), manager.ColumnList().Items(0));
  EXPECT_EQ(manager.Caption(), "Calculation results, Phase (1/2), " + table.TableType().DescriptionWithUnits());

  // Element 30's rows: its description over the first lines, local numbers
  // 1 to 3; the second is stress point 89.
  TColumn* element = ColumnOf(manager, "Soil element");
  TColumn* point = ColumnOf(manager, "Stress point");
  TColumn* local = ColumnOf(manager, "Local number");
  TColumn* sxx = ColumnOf(manager, model::ctSigxxE);
  ASSERT_NE(sxx, nullptr);
  int first = -1;
  // Stops at the first line of the group. The description appears as the text of one line only, so
  // the following rows are reached by adding to first.
  for (int r = 0; r < manager.GetRowCount() && first < 0; ++r)
    if (CellText(manager, element, r) == "Clus. 1 - El. 30") first = r;
  ASSERT_GE(first, 0);
  const nlohmann::json& expected = project.Copy.Expected["stress_points"]["sand_under_footing_edge"];
  EXPECT_FALSE(CellText(manager, element, first + 1).empty()) << "the material on the second line";
  for (int k = 0; k < 3; ++k) EXPECT_EQ(CellText(manager, local, first + k), std::to_string(k + 1));
  EXPECT_EQ(CellText(manager, point, first + 1), "89");
  // CellText maps the display row itself, but GetAsDouble is asked directly and needs the data
  // row.
  ExpectRelative(sxx->GetAsDouble(manager.GetMappedRowIndex(first + 1)),
                 expected["by_step"]["0"]["stress"]["Sxx"].get<double>(), "sigma_xx of stress point 89");
  EXPECT_EQ(CellText(manager, element, first + 3), "Clus. 1 - El. 31") << "the next element's group";
}

TEST_F(ResultTablesTest, NodeTableOfTheFootingAtStepTwoAndAnElementSelection) {
  TFootingProject project(2, 1, kFooting2D, model::TCallType::CalculationResults, {model::ctUx});
  TTableDataModel table(project, &Report(225));
  EXPECT_EQ(table.DisplayType(), model::tdElementNodes);
  TTableManager manager;
  table.Fill(manager, nullptr);
  // Six nodes for each of 200 elements; a node shared by several elements has a row in each of
  // them.
  ASSERT_EQ(manager.GetRowCount(), 1200);
  EXPECT_EQ(Headers(manager)[3], "Node");
  // Every row of node 431 shows its step-2 displacements.
  const nlohmann::json& total = project.Copy.Expected["nodes"]["surface_centre"]["by_step"]["2"]["total"];
  TColumn* node = ColumnOf(manager, "Node");
  TColumn* ux = ColumnOf(manager, model::ctUx);
  // The project was opened with u_x as the only named quantity, yet u_y has a column as well: the
  // columns follow the quantities of report 225.
  TColumn* uy = ColumnOf(manager, model::ctUy);
  ASSERT_TRUE(ux != nullptr && uy != nullptr);
  int rows = 0;
  // Walks the data rows, which both RowInteger and GetAsDouble take, so the display order plays no
  // part. Each row of the shared node must carry the same displacement, whichever element it is
  // listed under.
  for (int r = 0; r < manager.AllRowCount(); ++r) {
    if (RowInteger(node, r) != 431) continue;
    ++rows;
    ExpectRelative(ux->GetAsDouble(r), total[0].get<double>(), "u_x");
    ExpectRelative(uy->GetAsDouble(r), total[1].get<double>(), "u_y");
  }
  EXPECT_GE(rows, 2) << "node 431 belongs to several elements";

  // A table of two elements: 12 node rows, then 6 stress-point rows with the
  // same elements; the hint answers without a fill.
  results::TDataModel& model = *project.DataModel();
  std::vector<const model::TSoilElem*> two = {
      model.SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(30)),
      model.SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(7))};
  // Element 30 is deliberately given before element 7, so that a table sorted by number would be
  // told apart from one that keeps the given order.
  TTableDataModel selected(project, &Report(225), two);
  EXPECT_EQ(selected.GetRowHint(), 12);
  // The same manager is filled again and again below. Fill replaces what it held, so the counts go
  // 12, 6, 2 and do not add up.
  selected.Fill(manager, nullptr);
  EXPECT_EQ(manager.GetRowCount(), 12);
  EXPECT_EQ(CellText(manager, ColumnOf(manager, "Soil element"), 0), "Clus. 1 - El. 30") << "the given order";
  selected.SetDisplayType(model::tdElementStressPoints);
  EXPECT_EQ(selected.GetRowHint(), 6);
  selected.Fill(manager, nullptr);
  EXPECT_EQ(manager.GetRowCount(), 6);
  selected.SetDisplayType(model::tdSoilElements);
  selected.Fill(manager, nullptr);
  EXPECT_EQ(manager.GetRowCount(), 2);
  EXPECT_GT(manager.ColumnList().Items(1)->Width(), 0) << "the whole-element table shows the material";
  EXPECT_EQ(Headers(manager).back(), "Cluster");
  // A soil table knows the structure display types as values but cannot build them; setting one is
  // accepted and the error comes with Fill.
  selected.SetDisplayType(model::tdStructureMaterialPoints);
  EXPECT_THROW(selected.Fill(manager, nullptr), runtime::ERuntimeError);
}

TEST_F(ResultTablesTest, WholeElementTableListsEveryActiveElement) {
  TFootingProject project(2, 1, kFooting2D, model::TCallType::CalculationResults, {model::ctSigxxE});
  TTableDataModel table(project, &Report(99));
  table.SetDisplayType(model::tdSoilElements);
  TTableManager manager;
  table.Fill(manager, nullptr);
  // One row per element here, against 600 rows by stress point and 1200 by node.
  EXPECT_EQ(manager.GetRowCount(), 200);
  EXPECT_EQ(Headers(manager)[0], "Soil element");
  EXPECT_EQ(Headers(manager)[1], "Material");
}

TEST_F(ResultTablesTest, AQuantityThatCannotBeEvaluatedLosesOnlyItsColumn) {
  TFootingProject project(0, 0, kFooting2D, model::TCallType::CalculationResults, {model::ctSigxxE, model::ctUx});
  // Displacements are node quantities: asked at a stress point they raise.
  auto report = ReportWith(99, {model::ctSigxxE, model::ctUx, model::ctSigyyE});
  // The table receives a plain pointer to the report, so the report is declared first and
  // destroyed after the table.
  TTableDataModel table(project, report.get());
  TTableManager manager;
  table.Fill(manager, nullptr);
  const std::vector<std::string> headers = Headers(manager);
  // Five identification columns and three quantities would make eight; the displacement is
  // dropped, and the next quantity moves up from index 7 to 6.
  ASSERT_EQ(headers.size(), 7u);
  EXPECT_EQ(headers[5], model::ContourTypeColumnHeaders()[model::ctSigxxE]);
  EXPECT_EQ(headers[6], model::ContourTypeColumnHeaders()[model::ctSigyyE]);
  // The constructor's list of quantities shrinks along with the columns, so that the two stay in
  // step from index 5 on.
  EXPECT_EQ(table.TableConstructor()->ContourTypeList(),
            (std::vector<model::TContourType>{model::ctSigxxE, model::ctSigyyE}));
  const nlohmann::json& stress = project.Copy.Expected["stress_points"]["sand_under_footing_edge"]["by_step"]["0"];
  TColumn* point = ColumnOf(manager, "Stress point");
  // Comparing both remaining columns by position shows that each still reads its own quantity
  // after the one between them has gone.
  for (int r = 0; r < manager.AllRowCount(); ++r) {
    if (RowInteger(point, r) != 89) continue;
    ExpectRelative(manager.ColumnList().Items(5)->GetAsDouble(r), stress["stress"]["Sxx"].get<double>(), "Sxx");
    ExpectRelative(manager.ColumnList().Items(6)->GetAsDouble(r), stress["stress"]["Syy"].get<double>(), "Syy");
  }
}

TEST_F(ResultTablesTest, StateParametersGiveAColumnEach) {
  TFootingProject project(0, 0, kFooting2D);
  results::TDataModel& model = *project.DataModel();
  auto report = ReportWith(225, {model::ctStateParameter});
  TTableDataModel table(project, report.get());
  TTableManager manager;
  table.Fill(manager, nullptr);
  EXPECT_EQ(manager.ColumnList().Count(), 5) << "no state parameters: no column";
  // The parameters are added after the first fill, and the table object stays the same, so the
  // second Fill has to read them from the data model afresh.
  model.StateParameters().AddStateParameterData("kappa", "kPa", 1);
  model.StateParameters().AddStateParameterData("p_c", "m", 2);
  model.StateParameters().AddStateParameterData("e_0", "-", 3);
  table.Fill(manager, nullptr);
  const std::vector<std::string> headers = Headers(manager);
  // The single quantity ctStateParameter expands to one column per parameter: five identification
  // columns plus three.
  ASSERT_EQ(headers.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(headers.begin() + 5, headers.end()),
            (std::vector<std::string>{"kappa", "p_c", "e_0"}));
  EXPECT_EQ(manager.ColumnList().Items(5)->DataUnit(), "kPa");
  EXPECT_EQ(manager.ColumnList().Items(7)->DataUnit(), "-");
  // The material-point table has no state-parameter columns.
  table.SetDisplayType(model::tdSoilMaterialPoints);
  table.Fill(manager, nullptr);
  EXPECT_EQ(manager.ColumnList().Count(), 2);
}

// The in-house library's mesh of the footing: two material points per
// element, numbered from 2^32 on (2^32 + 2 * element + k), as a library
// with more than four billion points numbers them.
constexpr std::uint64_t kFirstWideMaterialPoint = std::uint64_t{1} << 32;
// Serves as both AddRef and Release. The mesh is a local variable of the test, so there is nothing
// to count or free, and a constant 1 reports it as still held.
std::uint32_t KeepWideMesh(TRodkinMesh*) { return 1; }
TRodkinStatus TwoWidePoints(TRodkinMesh*, std::uint64_t, std::uint64_t* count) {
  *count = 2;
  return 0;
}
// Elements and points count from zero here: element 3, point 1 gets 2^32 + 7 = 4294967303. Two
// numbers per element leave no gaps and no duplicates.
TRodkinStatus WidePointID(TRodkinMesh*, std::uint64_t element, std::uint64_t k, std::uint64_t* id) {
  *id = kFirstWideMaterialPoint + 2 * element + k;
  return 0;
}
const TRodkinMeshTable& WideMaterialPointMesh() {
  // A function-local static, so the table of functions outlives each mesh that points to it.
  static const TRodkinMeshTable table = [] {
    // The braces set every entry to null, and only the four functions assigned below can be called
    // through this table.
    TRodkinMeshTable t{};
    t.AddRef = KeepWideMesh;
    t.Release = KeepWideMesh;
    t.GetElementMaterialPointCount = TwoWidePoints;
    t.GetElementMaterialPointID = WidePointID;
    return t;
  }();
  return table;
}

TEST_F(ResultTablesTest, MaterialPointNumbersAbove32BitsAreShownWhole) {
  TFootingProject project(2, 2, kFooting2D);
  // The mesh lives on the stack and the data model gets an interface that refers to it by address,
  // so it has to be detached before the test ends.
  TRodkinMesh mesh{&WideMaterialPointMesh()};
  project.DataModel()->SetRodkinMesh(std::make_shared<results::rodkin::TRodkinMeshInterface>(nullptr, &mesh));
  TTableDataModel table(project, &Report(99));
  table.SetDisplayType(model::tdSoilMaterialPoints);
  TTableManager manager;
  table.Fill(manager, nullptr);
  const int elements = project.DataModel()->SoilElementList().Count();
  ASSERT_EQ(manager.GetRowCount(), 2 * elements);
  TColumn* number = ColumnOf(manager, "Material point");
  ASSERT_NE(number, nullptr);
  // Every number once, in full: text and value (exact below 2^53).
  std::set<std::string> expected, shown;
  // Both sides are collected as sets, so the row order does not matter. Equal sets together with
  // the row count of 2 * elements also rule out a number shown twice.
  for (int e = 0; e < elements; ++e)
    for (int k = 0; k < 2; ++k) expected.insert(std::to_string(kFirstWideMaterialPoint + 2 * e + k));
  for (int r = 0; r < manager.GetRowCount(); ++r) {
    const std::string text = number->GetAsString(r);
    shown.insert(text);
    EXPECT_EQ(number->GetAsDouble(r), std::stod(text)) << text;
  }
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(shown.contains("4294967296")) << "the first point is not 0";
  // "Find value" finds a point by its whole number.
  const std::string wanted = std::to_string(kFirstWideMaterialPoint + 2 * (elements - 1) + 1);
  const int found = number->SearchFor(0, wanted, nullptr);
  ASSERT_GE(found, 0);
  EXPECT_EQ(number->GetAsString(found), wanted);
  // Locals are destroyed in reverse order, so the mesh goes before the project. Without this line
  // the data model would still hold an interface to the mesh at that time.
  project.DataModel()->SetRodkinMesh(nullptr);
}

TEST_F(ResultTablesTest, TheDimensionAndPresenceRulesOfTheColumns) {
  // ct2DM only exists in 2D, ctUz only in 3D; ctEpszz is a 3D quantity
  // still shown in axisymmetry.
  ASSERT_TRUE(model::IsContourTypeOnlyFor2D(model::ct2DM));
  ASSERT_TRUE(model::IsContourTypeOnlyFor3D(model::ctUz) && !model::IsContourTypeForAxisymmetry(model::ctUz));
  ASSERT_TRUE(model::IsContourTypeOnlyFor3D(model::ctEpszz) && model::IsContourTypeForAxisymmetry(model::ctEpszz));
  TFootingProject project(3, 2, kWall2D, model::TCallType::CalculationResults, {model::ct2DM, model::ctUx});
  auto report = ReportWith(347, {model::ct2DM, model::ctUz, model::ctEpszz});
  // Builds a new table for each call, so the column rules are applied to the project as it stands
  // at that moment. The first four headers of a plate table identify the row and are cut off.
  const auto resultHeaders = [&]() {
    TTableDataStructures table(project, report.get(), {model::esPlate}, nullptr);
    TTableManager manager;
    table.Fill(manager, nullptr);
    std::vector<std::string> headers = Headers(manager);
    return std::vector<std::string>(headers.begin() + 4, headers.end());
  };
  const std::string m = model::ContourTypeColumnHeaders()[model::ct2DM];
  const std::string uz = model::ContourTypeColumnHeaders()[model::ctUz];
  const std::string epszz = model::ContourTypeColumnHeaders()[model::ctEpszz];
  EXPECT_EQ(resultHeaders(), std::vector<std::string>{m}) << "plane strain";
  // The changes to the project from here on add up: the analysis type stays axisymmetric while the
  // project type is overridden, and the last check runs with the 3D override still in place.
  project.DataModel()->GenInfo().AnalysisType = model::atAxisymmetric;
  EXPECT_EQ(resultHeaders(), (std::vector<std::string>{m, epszz})) << "axisymmetry";
  project.ProjectTypeOverride = model::pt2DKindC;
  EXPECT_EQ(resultHeaders(), (std::vector<std::string>{uz, epszz})) << "the one 2D kind with the 3D rules";
  project.ProjectTypeOverride = model::pt3DKindA;
  EXPECT_EQ(resultHeaders(), (std::vector<std::string>{uz, epszz})) << "3D";
  // In 3D both u_z and eps_zz pass the dimension rule, so the column that disappears now can only
  // have gone because the step does not hold its quantity.
  project.DataModel()->ResultData().SetContourTypeNotPresent(std::vector<model::TContourType>{model::ctUz});
  EXPECT_EQ(resultHeaders(), std::vector<std::string>{epszz}) << "not held by the step";
}

// ---- structure tables of wall2d ----

class StructureTablesTest : public ResultTablesTest {
 protected:
  static std::unique_ptr<TFootingProject> OpenWall(const TSavedStep& step) {
    // Names the quantities that the plate, anchor, geogrid and interface tests read, so the same
    // call serves all of them. The caller owns the project and must keep it for as long as a table
    // on it is used.
    return std::make_unique<TFootingProject>(
        step.Step, step.Phase, kWall2D, model::TCallType::CalculationResults,
        std::initializer_list<model::TContourType>{
            model::ct2DNx, model::ct2DNz, model::ct2DQ, model::ct2DM, model::ctLinearStructureN, model::ctUx,
            model::ctInterfaceEffectiveNormalStress, model::ctInterfaceShearStress});
  }

  // The data row of a structure's local node (zero-based), by the
  // identification columns.
  static int RowOf(TTableManager& manager, int structure, int localNode) {
    // The local node counts from zero, as in expected.json, while the column counts from one,
    // hence the + 1 below. Local node 2 of plate 5 is the row that reads 5 and 3. If several rows
    // match, the first is returned; if none does, -1.
    TColumn* element = ColumnOf(manager, "Structural element");
    TColumn* local = ColumnOf(manager, "Local number");
    for (int r = 0; r < manager.AllRowCount(); ++r)
      if (RowInteger(element, r) == structure && RowInteger(local, r) == localNode + 1) return r;
    return -1;
  }
};

TEST_F(StructureTablesTest, PlateForcesOfEverySavedStep) {
  const nlohmann::json* plates = nullptr;
  for (const TSavedStep& step : kWallSteps) {
    const std::string key = std::to_string(step.Step);
    SCOPED_TRACE("step " + key);
    auto project = OpenWall(step);
    // Points into the project of this round, which is closed at the end of it, so the pointer is
    // set anew for each step and not used after the loop.
    plates = &project->Copy.Expected["structures"]["plates"];
    TTableDataStructures table(*project, &Report(347), {model::esPlate}, nullptr);
    EXPECT_EQ(table.DisplayType(), model::tdStructureNodes);
    const nlohmann::json& flags = (*plates)["by_step"][key]["enabled"];
    // True only if no plate is disabled at this step. One disabled plate is enough to rule out the
    // checksums below.
    const bool enabled = std::all_of(flags.begin(), flags.end(), [](const nlohmann::json& f) { return f.get<bool>(); });
    TTableManager manager;
    table.Fill(manager, nullptr);
    // Ten plates of three nodes. Disabled plates keep their rows, so the count is the same at each
    // step.
    ASSERT_EQ(manager.GetRowCount(), 30);
    const std::vector<std::string> headers = Headers(manager);
    EXPECT_EQ(std::vector<std::string>(headers.begin(), headers.begin() + 4),
              (std::vector<std::string>{"Structural element", "Material", "Node", "Local number"}))
        << "no wall node column in a plate table";
    EXPECT_EQ(headers[4], "X") << "results from the fifth column (the report's coordinates first)";
    const struct {
      model::TContourType Type;
      const char* Key;
    } quantities[] = {{model::ct2DM, "M"}, {model::ct2DNx, "N"}, {model::ct2DQ, "Q"}};
    for (const auto& quantity : quantities) {
      TColumn* column = ColumnOf(manager, quantity.Type);
      ASSERT_NE(column, nullptr) << quantity.Key;
      // The named points are checked one by one, including the node number, so a wrong value can
      // be traced to a place on the wall and a swapped row is noticed even if its value happens to
      // fit.
      for (const auto& [name, point] : (*plates)["named_points"].items()) {
        const int row = RowOf(manager, point["structure"].get<int>(), point["local_node"].get<int>());
        ASSERT_GE(row, 0) << name;
        EXPECT_EQ(RowInteger(ColumnOf(manager, "Node"), row), point["node"].get<int>()) << name;
        if (point["by_step"][key]["enabled"].get<bool>())
          ExpectRelative(column->GetAsDouble(row), point["by_step"][key][quantity.Key].get<double>(),
                         name + " " + quantity.Key);
        else
          EXPECT_TRUE(std::isnan(column->GetAsDouble(row))) << "a disabled plate's node values: " << name;
      }
      // The rows of a disabled plate hold NaN, and a single NaN would turn both sums into NaN.
      if (!enabled) continue;
      // The whole block, plain and weighted by its place.
      double sum = 0, weighted = 0;
      for (int r = 0; r < manager.AllRowCount(); ++r) {
        sum += column->GetAsDouble(r);
        // The plain sum cannot see two rows changing places. With values 2 and 5 it is 7 either
        // way, but the weighted sum is 1 * 2 + 2 * 5 = 12 in the right order and 1 * 5 + 2 * 2 = 9
        // in the wrong one. The weight is the data row counted from one.
        weighted += (r + 1) * column->GetAsDouble(r);
      }
      const nlohmann::json& checksum = (*plates)["by_step"][key]["checksums"][quantity.Key];
      ExpectRelative(sum, checksum["sum"].get<double>(), std::string("sum of ") + quantity.Key);
      ExpectRelative(weighted, checksum["id_weighted_sum"].get<double>(), std::string("weighted ") + quantity.Key);
    }
  }
}

TEST_F(StructureTablesTest, AnchorGeogridAndInterfaceValuesOfEverySavedStep) {
  for (const TSavedStep& step : kWallSteps) {
    const std::string key = std::to_string(step.Step);
    SCOPED_TRACE("step " + key);
    auto project = OpenWall(step);
    const nlohmann::json& expected = project->Copy.Expected["structures"];
    // Shared by the three tables of a step. Each Fill replaces the columns of the one before, so
    // columns are looked up after the fill they belong to.
    TTableManager manager;

    auto anchorReport = ReportWith(154, {model::ctLinearStructureN});
    TTableDataStructures anchors(*project, anchorReport.get(), {model::esFixedNodeAnchor}, nullptr);
    anchors.Fill(manager, nullptr);
    // The project has a single fixed-end anchor, and it gives one row with one node, so the row
    // index 0 can be used without a search.
    ASSERT_EQ(manager.GetRowCount(), 1);
    const nlohmann::json& anchor = expected["fixed_anchors"]["named_points"]["anchor"];
    EXPECT_EQ(RowInteger(ColumnOf(manager, "Node"), 0), anchor["node"].get<int>());
    const double force = ColumnOf(manager, model::ctLinearStructureN)->GetAsDouble(0);
    if (anchor["by_step"][key]["enabled"].get<bool>())
      ExpectRelative(force, anchor["by_step"][key]["N"].get<double>(), "anchor N");
    else
      EXPECT_TRUE(std::isnan(force)) << "a disabled anchor's node values read as not a number";

    TTableDataStructures geogrids(*project, &Report(396), {model::esGeoGrid}, nullptr);
    geogrids.Fill(manager, nullptr);
    ASSERT_EQ(manager.GetRowCount(), 12);
    for (const auto& [name, point] : expected["geogrids"]["named_points"].items()) {
      const int row = RowOf(manager, point["structure"].get<int>(), point["local_node"].get<int>());
      ASSERT_GE(row, 0) << name;
      const double value = ColumnOf(manager, model::ct2DNx)->GetAsDouble(row);
      // Only enabled geogrids are compared; at the other steps the test merely requires that the
      // row exists.
      if (point["by_step"][key]["enabled"].get<bool>())
        ExpectRelative(value, point["by_step"][key]["N"].get<double>(), "geogrid " + name);
    }

    TTableDataStructures interfaces(*project, &Report(166), {model::esInterface}, nullptr);
    interfaces.Fill(manager, nullptr);
    ASSERT_EQ(manager.GetRowCount(), 60) << "a stress quantity last: every node once";
    // Interface tables have this extra identification column, which moves the local number and the
    // results one place to the right compared with plates.
    EXPECT_EQ(Headers(manager)[3], "Wall node");
    for (const auto& [name, point] : expected["interfaces"]["named_points"].items()) {
      // Skipped before the row is searched, so nothing is asked about an interface that is not
      // active at this step.
      if (!point["by_step"][key]["enabled"].get<bool>()) continue;
      const int row = RowOf(manager, point["structure"].get<int>(), point["local_node"].get<int>());
      ASSERT_GE(row, 0) << name;
      ExpectRelative(ColumnOf(manager, model::ctInterfaceEffectiveNormalStress)->GetAsDouble(row),
                     point["by_step"][key]["normal"].get<double>(), "normal " + name);
      ExpectRelative(ColumnOf(manager, model::ctInterfaceShearStress)->GetAsDouble(row),
                     point["by_step"][key]["shear"].get<double>(), "shear " + name);
    }
  }
}

TEST_F(StructureTablesTest, InterfaceNodesTwiceWhenTheLastQuantityMovesNodes) {
  auto project = OpenWall({2, 2});
  results::TDataModel& model = *project->DataModel();
  // States what the doubled rows depend on: the total displacement counts as a motion of nodes,
  // and an interface has a moving node on each of its two sides. With a stress quantity last the
  // same interfaces give 60 rows.
  ASSERT_TRUE(model::IsNodeMotionContourType(model::ctUtot));
  TTableDataStructures table(*project, &Report(225), {model::esInterface}, nullptr);
  TTableManager manager;
  table.Fill(manager, nullptr);
  ASSERT_EQ(manager.GetRowCount(), 120) << "20 interfaces, 3 node pairs, both sides";
  const std::vector<std::string> headers = Headers(manager);
  EXPECT_EQ(headers[3], "Wall node");
  EXPECT_EQ(headers[5], "X") << "results from the sixth column";
  TColumn* node = ColumnOf(manager, "Node");
  TColumn* wall = ColumnOf(manager, "Wall node");
  TColumn* ux = ColumnOf(manager, model::ctUx);
  // Interface 13 (the retained side, depth 2 to 3): its own nodes, then
  // the other side's. On the wall line the README's soil nodes move 0.8
  // times as far in x as the wall's copies (wall copies are 672 to 691).
  int first = -1;
  // Finds the first data row of the interface; its six rows follow one another from there.
  for (int r = 0; r < manager.AllRowCount() && first < 0; ++r)
    if (RowInteger(ColumnOf(manager, "Structural element"), r) == 13) first = r;
  ASSERT_GE(first, 0);
  const model::TStructure* interface = model.StructureList().FindElement(model::fsInterface, 13);
  ASSERT_NE(interface, nullptr);
  for (int k = 0; k < 3; ++k) {
    // The own side takes the first three rows and the opposite side the next three. For k = 1
    // these are first + 1 and first + 4, the two rows of one node pair.
    const int own = first + k, other = first + 3 + k;
    // The star marks the node of the pair whose values the row shows: in the Node column on the
    // interface's own side, in the Wall node column on the other side.
    EXPECT_EQ(node->GetAsString(own), std::to_string(interface->GetNode(k)->ID()) + " *");
    EXPECT_EQ(wall->GetAsString(own).find('*'), std::string::npos);
    EXPECT_EQ(node->GetAsString(other).find('*'), std::string::npos);
    EXPECT_EQ(wall->GetAsString(other), std::to_string(interface->GetNodesW(k)->ID()) + " *");
    // An interface may have the wall's copy on either of its sides, so the node number decides
    // which row is the wall. The check below makes sure that exactly one node of the pair is a
    // copy.
    const bool ownIsWall = interface->GetNode(k)->ID() >= 672;
    ASSERT_NE(ownIsWall, interface->GetNodesW(k)->ID() >= 672);
    const double wallUx = ux->GetAsDouble(ownIsWall ? own : other);
    const double soilUx = ux->GetAsDouble(ownIsWall ? other : own);
    // Rules out a pair that does not move, for which the ratio below would hold as 0 = 0.8 * 0.
    EXPECT_GT(std::fabs(wallUx), 1e-6);
    ExpectRelative(soilUx, 0.8 * wallUx, "soil and wall side of pair " + std::to_string(k));
  }
  // Without disabled structures the four left interfaces above the
  // excavation level go.
  table.SetShowDisabledStructures(false);
  table.Fill(manager, nullptr);
  // Four interfaces with six rows each are gone: 120 - 24 = 96.
  EXPECT_EQ(manager.GetRowCount(), 96);
}

TEST_F(StructureTablesTest, ElementAndStressPointTablesAndTheDisplayTypes) {
  auto project = OpenWall({3, 2});
  results::TDataModel& model = *project->DataModel();
  TTableManager manager;
  // The data model gives no value of a whole 2D structure for these
  // quantities: the element table keeps its rows and loses the columns
  // instead of failing the fill.
  auto anchorReport = ReportWith(154, {model::ctX, model::ctLinearStructureN});
  TTableDataStructures anchor(*project, anchorReport.get(), {model::esFixedNodeAnchor}, nullptr);
  anchor.SetDisplayType(model::tdStructureElements);
  anchor.Fill(manager, nullptr);
  EXPECT_EQ(manager.GetRowCount(), 1);
  EXPECT_EQ(Headers(manager), (std::vector<std::string>{"Structural element", "Material"}));
  // The list of quantities is emptied as well, in line with the columns that were dropped.
  EXPECT_TRUE(anchor.TableConstructor()->ContourTypeList().empty());
  TTableDataStructures table(*project, &Report(347), {model::esPlate}, nullptr);
  table.SetDisplayType(model::tdStructureElements);
  table.Fill(manager, nullptr);
  ASSERT_EQ(manager.GetRowCount(), 10);
  EXPECT_EQ(manager.ColumnList().Items(1)->Width(), 0);
  // The description of a plate element.
  TColumn* element = ColumnOf(manager, "Structural element");
  const std::string line = CellText(manager, element, 0);
  EXPECT_NE(line.find("(El. 1)"), std::string::npos) << line;

  table.SetDisplayType(model::tdStructureStressPoints);
  table.Fill(manager, nullptr);
  int points = 0;
  // The expected number is added up from the structures themselves, so the test does not fix how
  // many stress points a plate has.
  for (const model::TStructure* structure : model.GetStructureTypeList(model::fsPlate2D))
    points += structure->NrStressPoints();
  EXPECT_EQ(manager.GetRowCount(), points);
  EXPECT_EQ(Headers(manager)[2], "Local number");

  // The node table's description lines of plate 1.
  table.SetDisplayType(model::tdStructureNodes);
  table.Fill(manager, nullptr);
  // Looked up again because Fill has rebuilt the columns since the pointer above was taken.
  element = ColumnOf(manager, "Structural element");
  EXPECT_EQ(CellText(manager, element, 1), "Element 1-1 (" + model::StructureTypeCaptions()[model::fsPlate2D] + ")");
  // The harness hands no materials to the data model: the set number.
  EXPECT_EQ(CellText(manager, element, 2), "(Mat. Set: 1)");

  // The answer for a point kind comes without regard to whether this table can be built that way;
  // the refusal comes with Fill below. The soil table further down already refuses at the
  // question.
  EXPECT_EQ(table.GetDisplayTypeForPointKind(model::nspmpSoilMaterialPoint), model::tdSoilMaterialPoints);
  table.SetDisplayType(model::tdSoilMaterialPoints);
  EXPECT_THROW(table.Fill(manager, nullptr), runtime::ERuntimeError);
  table.SetDisplayType(model::tdStructureMaterialPoints);
  EXPECT_THROW(table.Fill(manager, nullptr), runtime::ERuntimeError);
  TTableDataModel soil(*project, &Report(99));
  EXPECT_THROW(soil.GetDisplayTypeForPointKind(model::nspmpStructureNode), runtime::ERuntimeError);

  // No structures of the components: columns and no rows.
  TTableDataStructures none(*project, &Report(347), {model::esEmbeddedPileRow}, nullptr);
  none.Fill(manager, nullptr);
  EXPECT_EQ(manager.GetRowCount(), 0);
  // More than the four identification columns of a plate table, so result columns are created even
  // when no row is there to evaluate them on.
  EXPECT_GT(manager.ColumnList().Count(), 4);
  // A report without quantities shows the total displacement.
  auto empty = ReportWith(347, {});
  TTableDataStructures displacement(*project, empty.get(), {model::esPlate}, nullptr);
  displacement.Fill(manager, nullptr);
  EXPECT_EQ(Headers(manager).back(), model::ContourTypeColumnHeaders()[model::ctUtot]);
}

// ---- sorting by a result column ----

// A row of its own number; its value is asked through the adaptor.
class TNumberedRow : public TElementColumnData {
 public:
  // The base class gets no data model or element, since the row answers each question from its
  // number alone.
  explicit TNumberedRow(int number) : TElementColumnData(nullptr, nullptr, rpiNone), FNumber(number) {}
  std::string AsWideString() const override { return {}; }
  std::int32_t Color() const override { return 0; }
  std::int32_t Number() const override { return FNumber; }
  std::int32_t ClusterNumber() const override { return 0; }
  std::int32_t ElementID() const override { return FNumber / 10; }
  std::int32_t MatNumber() const override { return 0; }
  // Orders by element only, so rows of one element compare as equal: 31 and 39 both belong to
  // element 3 and give 0, while 37 and 42 give -1. Subtracting two comparisons keeps the result
  // within -1, 0 and 1.
  int CompareTo(const TElementColumnData& other) const override {
    return (ElementID() > other.ElementID()) - (ElementID() < other.ElementID());
  }

 private:
  int FNumber;
};

class TCountingAdaptor : public TColumnDataAdaptorReport {
 public:
  TCountingAdaptor() : TColumnDataAdaptorReport(rpiData, nullptr) {}
  // Mutable because the values are asked through a const method, which still has to count.
  mutable int Asked = 0;

 protected:
  double DataValue(const TElementColumnData& row) const override {
    ++Asked;
    // The sine scatters the values, so the rows do not start out in order, yet the result is the
    // same on each run.
    return std::sin(row.Number() * 0.37);
  }
};

TEST(ResultTablesSortTest, SortingByAResultColumnAsksEachValueOnce) {
  std::vector<std::unique_ptr<TNumberedRow>> owned;
  std::vector<const void*> rows;
  for (int i = 0; i < 5000; ++i) {
    owned.push_back(std::make_unique<TNumberedRow>(i));
    // The column works on plain pointers to these rows. They stay valid while the owning vector
    // grows, as only the unique_ptrs move, and the vector is declared before the manager so that
    // it is destroyed after it.
    rows.push_back(owned.back().get());
  }
  TTableManager manager;
  auto adaptor = std::make_unique<TCountingAdaptor>();
  // Taken before the adaptor is moved into the column. The move hands over ownership but leaves
  // the object where it is, so the count can be read as long as the column lives.
  const TCountingAdaptor& counting = *adaptor;
  TColumn* column = manager.ColumnList().Add(
      std::make_unique<TReferrerColumn>(std::make_unique<TGroupedColumnFormatter>(),
                                        std::make_unique<TDefaultColumnUserInterface>(), std::move(adaptor), rows));
  manager.CreateColumnMap();
  // Anything asked while the column was being set up is left out of the count.
  counting.Asked = 0;
  manager.AddSortColumn(column);
  manager.Resort();
  // Sorting 5000 rows takes tens of thousands of comparisons with two values each, so exactly 5000
  // calls means that the values were fetched once and then kept. This is checked before the loop
  // below, which asks for values again.
  EXPECT_EQ(counting.Asked, 5000);
  for (int r = 1; r < manager.GetRowCount(); ++r)
    ASSERT_LE(column->GetAsDouble(manager.GetMappedRowIndex(r - 1)), column->GetAsDouble(manager.GetMappedRowIndex(r)));
}

// ---- progress, stored form, exports ----

class TProgressConstructor : public TTableConstructorReport {
 public:
  using TTableConstructorReport::TTableConstructorReport;
  // Both steps of building a table are left empty, so that ReportProgress can be called on its
  // own, without rows or columns.
  void FillRows() override {}
  void CreateColumns() override {}
};

TEST_F(ResultTablesTest, ProgressOverAThousandPositionsReportsEachPercentOnce) {
  TFootingProject project(0, 0);
  TProgressConstructor constructor(project);
  std::map<int, int> reported;
  constructor.OnProgress = [&](int percent, const std::string&) { ++reported[percent]; };
  for (int i = 0; i < 1000; ++i) constructor.ReportProgress(i, 1000);
  // The positions run from 0 to 999 and still have to reach 100 percent. A thousand calls thus
  // shrink to 101 reports, one for each whole percent from 0 to 100.
  ASSERT_EQ(reported.size(), 101u);
  for (const auto& [percent, count] : reported) EXPECT_EQ(count, 1) << percent;
  EXPECT_EQ(reported.begin()->first, 0);
  EXPECT_EQ(reported.rbegin()->first, 100);
}

std::string XmlOf(const visualization::TVisualizationDataBase& data) {
  pugi::xml_document document;
  // The node is called View because the loading tests look it up by that name. Having the whole
  // document as text also allows two tables to be compared by their stored form.
  data.SaveToXML(document.append_child("View"));
  std::ostringstream out;
  document.save(out);
  return out.str();
}

TEST_F(ResultTablesTest, StoredTablesReadByPythonAndBack) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  auto project = std::make_unique<TFootingProject>(3, 2, kWall2D);
  results::TDataModel& model = *project->DataModel();
  // The table selects structures by their global index in the list, not by the number within their
  // own type, so plates 2 and 5 are translated first.
  const std::vector<std::int32_t> indices = {model.StructureList().FindElement(model::fsPlate2D, 2)->GlobalID(),
                                             model.StructureList().FindElement(model::fsPlate2D, 5)->GlobalID()};
  TTableDataStructures plates(*project, &Report(347), {model::esPlate}, &indices);
  const std::string xml = XmlOf(plates);
  bool ok = false;
  const std::string output = testing::RunPython(R"(
import xml.etree.ElementTree as ET
root = ET.fromstring()" + testing::PythonBytes(xml) +
                                                    R"()
s = root.find('Structures')
print([c.tag for c in s], [int(c.text) for c in s.findall('StrId')], root.find('TableType').text, root.find('DisplayType').text)
)",
                                                &ok);
  ASSERT_TRUE(ok) << output;
  // The component is stored by name and the display type as a number, here 3 for structure nodes;
  // the soil table below stores 2 for element stress points.
  EXPECT_EQ(output, "['esPlate', 'StrId', 'StrId'] [" + std::to_string(indices[0]) + ", " + std::to_string(indices[1]) +
                        "] 347 3\n");

  // Read back: the component and both indices; a stored index outside the
  // list is skipped, not used.
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(xml.c_str()));
  pugi::xml_node structures = document.child("View").child("Structures");
  structures.append_child("StrId").text().set(-1);
  structures.append_child("StrId").text().set(100000);
  // Made with the project alone: the report, the components and the indices all have to come from
  // the stored form.
  TTableDataStructures read(*project);
  read.LoadFromXML(document.child("View"));
  EXPECT_EQ(read.StructureTypes(), model::TModelComponentSet{model::esPlate});
  // Loading keeps the two impossible indices in the list; they are passed over only when the rows
  // are filled.
  EXPECT_EQ(read.StructureIndices(), (std::vector<std::int32_t>{indices[0], indices[1], -1, 100000}));
  EXPECT_EQ(read.TableType().ID(), 347);
  EXPECT_EQ(read.ElementType(), model::esPlate);
  TTableManager manager;
  // With disabled structures shown, the row count depends on the indices alone and not on the
  // state of the two plates at this step.
  read.SetShowDisabledStructures(true);
  read.Fill(manager, nullptr);
  EXPECT_EQ(manager.GetRowCount(), 6) << "two plates of three nodes";
  // The older form: a bit set of components.
  pugi::xml_document older;
  pugi::xml_node view = older.append_child("View");
  view.append_child("TableType").text().set(347);
  // The position of the bit is the value of the component, so the number with only that bit set
  // stands for geogrids alone.
  view.append_child("StructureTypes").text().set(1u << model::esGeoGrid);
  read.LoadFromXML(view);
  // The object still held the plates from the first load, so this also shows that loading replaces
  // the set and does not add to it.
  EXPECT_EQ(read.StructureTypes(), model::TModelComponentSet{model::esGeoGrid});
  view.child("TableType").text().set(999999);
  EXPECT_THROW(
      {
        try {
          read.LoadFromXML(view);
        } catch (const runtime::ERuntimeError& error) {
          EXPECT_STREQ(error.what(), "Unable to find TableType");
          // Passed on after the message has been compared, so that EXPECT_THROW still sees the
          // exception and its type.
          throw;
        }
      },
      runtime::ERuntimeError);

  // The soil table's elements, one-based.
  const std::vector<const model::TSoilElem*> elements = {
      model.SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(130)),
      model.SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(212))};
  TTableDataModel soil(*project, &Report(99), elements);
  const std::string soilXml = XmlOf(soil);
  const std::string soilOutput = testing::RunPython(R"(
import xml.etree.ElementTree as ET
root = ET.fromstring()" + testing::PythonBytes(soilXml) +
                                                        R"()
print(root.find('TableType').text, root.find('DisplayType').text, [int(c.text) for c in root.find('SoilElements').findall('SoilId')])
)",
                                                    &ok);
  ASSERT_TRUE(ok) << soilOutput;
  // The stored numbers are the one-based element numbers that the table was made with.
  EXPECT_EQ(soilOutput, "99 2 [130, 212]\n");
  pugi::xml_document soilDocument;
  ASSERT_TRUE(soilDocument.load_string(soilXml.c_str()));
  TTableDataModel soilRead(*project);
  soilRead.LoadFromXML(soilDocument.child("View"));
  // Two elements of three stress points each, which shows that the elements and the display type
  // both came back.
  EXPECT_EQ(soilRead.GetRowHint(), 6);
  auto clone = soil.Clone();
  // Equal stored forms mean that the copy has the same report, display type and elements.
  EXPECT_EQ(XmlOf(*clone), soilXml);
}

TEST_F(ResultTablesTest, ExportsReadByPythonsCsv) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  TFootingProject project(0, 0, kFooting2D, model::TCallType::CalculationResults, {model::ctSigxxE});
  TTableDataModel table(project, &Report(99));
  TTableManager manager;
  table.Fill(manager, nullptr);
  const std::string file = ::testing::TempDir() + "stress_points.txt";
  table.SaveToFile(manager, file);
  reports::TReportResultData report;
  report.SetWorkingDirectory(::testing::TempDir());
  table.AddTableToReport(report, "5.1", false);
  ASSERT_EQ(report.Chapters().size(), 1u);
  const std::string title = "5.1 " + manager.Caption();
  // The chapter heading has its symbol escapes converted, whereas the file name below is made from
  // the unconverted title. The two must not be derived from each other.
  EXPECT_EQ(report.Chapters()[0].Description, reports::ConvertSymbolEscapes(title));
  const std::string chapter = ::testing::TempDir() + reports::MakeValidReportFileName(title + ".TXT");
  ASSERT_TRUE(std::filesystem::exists(chapter)) << chapter;

  // Asks the data model directly for stress point 89 of element 30, so the exported number is
  // compared with the source value and not with another text.
  const double sxx = project.DataModel()->GetSoilStressPointContourTypeData(
      model::ctSigxxE,
      project.DataModel()->SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(30)),
      project.DataModel()->StressPoints().Get(89), 0, 0);
  // The direct export and the report chapter must both pass, though the first was written from the
  // filled manager and the second by a call that was not given one.
  for (const std::string& path : {file, chapter}) {
    bool ok = false;
    // The stress point column is found by its heading, but the stress column by its display
    // position, which is worked out here and inserted into the script, because the file lists the
    // columns in display order. The cells are stripped since they may be padded.
    const std::string output = testing::RunPython(R"(
import csv, io
data = open(')" + path + R"(', 'rb').read()
assert data.startswith(b'\xef\xbb\xbf')
rows = list(csv.reader(io.StringIO(data[3:].decode('utf-8').replace('\r\n', '\n')), delimiter='\t'))
header = rows[0]
point = header.index('Stress point')
sxx = )" + std::to_string(manager.DisplayColumnOf(ColumnOf(manager, model::ctSigxxE))) +
                                                      R"(
row = [r for r in rows[1:] if r[point].strip() == '89'][0]
print(len(rows) - 1, repr(float(row[sxx])))
)",
                                                  &ok);
    ASSERT_TRUE(ok) << output;
    std::istringstream in(output);
    int rows = 0;
    double value = 0;
    in >> rows >> value;
    EXPECT_EQ(rows, 600) << path;
    // Rounding to 15 significant digits changes a value by at most 5e-15 of its size, which lies
    // within the 1e-14 allowed; a text with 14 digits could miss it. The size is taken as an
    // absolute value because the stress may be negative.
    EXPECT_NEAR(value, sxx, 1e-14 * std::fabs(sxx)) << path << ": 15 digits";
  }
}

}  // namespace
}  // namespace vrk::tables
