/*
 * Reads the model, load, step and phase tables of a calculated footing project and compares
 * headers, cell texts, units and row hints with known values. A test that needs a project opens
 * its own, makes a table on it and asks the numbered sub-tables for their columns. Cell texts are
 * read after the sub-table has been prepared, while headers come straight from the column list.
 * The load tests first add three loads to the data model, and the last test has Python read an
 * exported file back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "runtime/hidden_toggle_query.h"
#include "tables/model/load_tables.h"
#include "tables/model/model_tables.h"
#include "tables/model/step_tables.h"
#include "tables/tests/footing_project.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables {
namespace {

using testing::TFootingProject;

// The texts of one column (by header) of a prepared sub-table, in display
// order.
std::vector<std::string> ColumnTexts(TTabelDataModel& table, int subTable, const std::string& header) {
  table.PrepareTable(subTable);
  TTableManager& manager = table.TableManager(subTable);
  std::vector<std::string> texts;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) {
    // Here c is a display position that the manager maps to a column, whereas Headers below lists
    // the columns in stored order.
    TColumn* column = manager.GetMappedColumn(c);
    if (column->Header() != header) continue;
    for (int r = 0; r < manager.GetRowCount(); ++r) {
      manager.SetColumnFormatterValue(c, r);
      // The formatter is given display positions but GetAsString wants the data row, so r is
      // mapped only here. A header that no column has leaves the list empty.
      texts.push_back(column->GetAsString(manager.GetMappedRowIndex(r)));
    }
  }
  return texts;
}

std::vector<std::string> Headers(TTabelDataModel& table, int subTable) {
  std::vector<std::string> headers;
  TTableManager& manager = table.TableManager(subTable);
  for (int c = 0; c < manager.ColumnList().Count(); ++c) headers.push_back(manager.ColumnList().Items(c)->Header());
  return headers;
}

TEST(ModelTablesTest, NodeFixitiesOfTheFooting) {
  TFootingProject project(2, 1);
  auto table = TTabelDataModel::Make<TTableDataNodeFixities>(project);
  EXPECT_EQ(table->Caption(), "Node fixities, Phase (1/2)");
  EXPECT_EQ(Headers(*table, 0), (std::vector<std::string>{"Node", "Fixity_x#", "Fixity_y#"}))
      << "2D and no rotation fixity: no z and no rotation column";
  EXPECT_EQ(table->GetRowHint(0), 61);
  const std::vector<std::string> fixedY = ColumnTexts(*table, 0, "Fixity_y#");
  // Of the 61 rows the hint announces, 21 are fixed in y; the other 40 are listed for another
  // direction.
  EXPECT_EQ(std::count(fixedY.begin(), fixedY.end(), "X"), 21);
  EXPECT_EQ(ColumnTexts(*table, 0, "Node").front(), "1");
}

TEST(ModelTablesTest, StepAndPhaseTablesOfTheFooting) {
  TFootingProject project(2, 1);
  auto steps = TTabelDataModel::Make<TTableDataStepResultsAll>(project);
  EXPECT_EQ(steps->Caption(), "Calculation information");
  ASSERT_EQ(steps->NrTabels(), 7);
  EXPECT_EQ(ColumnTexts(*steps, 0, "Step"), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(ColumnTexts(*steps, 0, "Phase"), (std::vector<std::string>{"0", "1", "1", "2", "2"}));
  // 2D: the two displacement multiplier sums, which no step stores.
  EXPECT_EQ(Headers(*steps, 1)[2], "\xCE\xA3M_DispX#");
  // The bytes CE A3 are the UTF-8 form of the capital sigma, and the escape ends at M because M is
  // no hexadecimal digit.
  EXPECT_EQ(ColumnTexts(*steps, 1, "\xCE\xA3M_DispX#").front(), "N/A");
  EXPECT_EQ(ColumnTexts(*steps, 0, "Step type").front(), "K0 procedure");

  auto phases = TTabelDataModel::Make<TTableDataPhaseResultsAll>(project);
  EXPECT_EQ(phases->GetRowHint(0), 3);
  EXPECT_EQ(ColumnTexts(*phases, 0, "Loading input").front(), "N/A");
  EXPECT_EQ(ColumnTexts(*phases, 0, "Start from").front(), "N/A");
  // Agrees with the step table above: phase 1 holds steps 1 and 2 and phase 2 holds steps 3 and 4,
  // so the last steps are 0, 2 and 4.
  EXPECT_EQ(ColumnTexts(*phases, 0, "Last step"), (std::vector<std::string>{"0", "2", "4"}));

  auto iterations = TTabelDataModel::Make<TTableDataStepInfo>(project);
  const std::vector<std::string> numbers = ColumnTexts(*iterations, 0, "Iter.");
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], std::to_string(i + 1));
  EXPECT_EQ(Headers(*iterations, 0).size(), 9u);
}

TEST(ModelTablesTest, IterationValuesThatAreNoIntegersShowNotAvailable) {
  model::TIterInfo record;
  record.Data[1] = std::numeric_limits<double>::quiet_NaN();
  // Far beyond the largest 32-bit integer, 2147483647, so it cannot be shown as a count although
  // it is a finite number.
  record.Data[2] = 1e12;
  record.Data[13] = 2;
  record.Data[14] = 3.4;
  EXPECT_EQ(TColumnDataAdaptorStepInfo(siiPlasPts).AsString(&record), "N/A");
  EXPECT_EQ(TColumnDataAdaptorStepInfo(siiInaccPoints).AsString(&record), "N/A");
  // Drawn from the two entries 2 and 3.4, whose sum 5.4 is shown as a whole number.
  EXPECT_EQ(TColumnDataAdaptorStepInfo(siiPlasCap).AsString(&record), "5");
  EXPECT_EQ(TColumnDataAdaptorStepInfo(siiInaccPoints).AsInteger(&record), 0) << "no raise while drawing";
  EXPECT_EQ(TColumnDataAdaptorStepInfo(siiGlobalError).DataUnit(nullptr), " ");
}

TEST(ModelTablesTest, ClusterVolumesAndDeconfinement) {
  TFootingProject project(2, 1);
  model::TCluster& cluster = project.DataModel()->Clusters().Items(0);
  cluster.SetVolume(10);
  cluster.SetdVolume(0.02);
  cluster.SetddVolume(0.01);
  auto table = TTabelDataModel::Make<TTableDataClusterVolumes>(project);
  TTableManager& manager = table->TableManager(0);
  ASSERT_EQ(manager.ColumnList().Count(), 6);
  std::vector<double> row;
  for (int c = 1; c < 6; ++c) row.push_back(manager.ColumnList().Items(c)->GetAsDouble(0));
  // The 0.02 is a fraction of the volume 10, shown as 2 percent and as the absolute change 0.2; in
  // the same way 0.01 gives 1 and 0.1. The values are compared exactly, without a tolerance.
  EXPECT_EQ(row, (std::vector<double>{10, 2, 0.2, 1, 0.1}));
  EXPECT_EQ(manager.ColumnList().Items(2)->DataUnit(), "%");
  EXPECT_EQ(manager.ColumnList().Items(1)->DataUnit(), "m^2#");

  // Every cluster of the footing is active: no deconfinement rows, so the
  // menu does not show the table.
  auto deconfinement = TTabelDataModel::Make<TTableDataDeconfinement>(project);
  EXPECT_FALSE(deconfinement->HasData());
}

// A project with three loads added to the footing: a line load of three
// nodes, a water load of the same three nodes and a prescribed
// displacement free in x.
class ModelTablesLoadsTest : public ::testing::Test {
 protected:
  ModelTablesLoadsTest() : Project(2, 1) {
    results::TDataModel& dataModel = *Project.DataModel();
    // The structure list takes ownership, and the returned plain pointer lets the constructor set
    // load values afterwards. Forces() is indexed only once CreateForces has run. The three loads
    // share nodes 421 to 423 and chain number 1.
    auto addLoad = [&](std::unique_ptr<model::TStructure> structure) {
      for (int k = 0; k < 3; ++k) structure->SetNode(k, dataModel.Nodes().Get(421 + k));
      structure->CreateForces();
      structure->SetChainNo(1);
      return dataModel.StructureList().Add(std::move(structure));
    };
    model::TStructure* line = addLoad(std::make_unique<model::TStructureLineLoad>(1, 3));
    // Gives 0, -10 and -20 along the line. The first product is a negative zero, which the test
    // expects to read as 0.000 without a sign.
    for (int k = 0; k < 3; ++k) line->Forces()[k].SetResultVector(model::TStructureForces::rtvLoad, {0, -10.0 * k, 0});
    model::TStructure* water = addLoad(std::make_unique<model::TStructureWDistLoad2d>(2, 3));
    water->Forces()[1].SetResultVector(model::TStructureForces::rtvWaterLoad, {0, -5, 0});
    auto prescribed = std::make_unique<model::TStructurePrescribedDispl>(3, 3);
    // Set before the load is handed over, because addLoad moves the pointer away and returns only
    // the base type.
    prescribed->SetXFree(true);
    addLoad(std::move(prescribed));
    // Runs after the last load has been added, so that it sees all three.
    dataModel.FillStructureTypeList();
  }
  TFootingProject Project;
};

TEST_F(ModelTablesLoadsTest, LineLoadIdsRunWaterLoadsShareOne) {
  auto loads = TTabelDataModel::Make<TTableDataLoads>(Project);
  ASSERT_EQ(loads->NrTabels(), 3);
  EXPECT_FALSE(loads->HasData(0));
  EXPECT_TRUE(loads->HasData(1));
  EXPECT_EQ(ColumnTexts(*loads, 1, "ID"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(ColumnTexts(*loads, 1, "Local node"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(ColumnTexts(*loads, 1, "Node"), (std::vector<std::string>{"421", "422", "423"}));
  EXPECT_EQ(ColumnTexts(*loads, 1, "q_y#"), (std::vector<std::string>{"0.000", "-10.000", "-20.000"}));
  // 2D: the point-load table ends with the one moment column.
  EXPECT_EQ(Headers(*loads, 0).back(), "M");
  EXPECT_EQ(Headers(*loads, 1),
            (std::vector<std::string>{"ID", "Node", "Local node", "X", "Y", "q_x#", "q_y#", "q_a,x#", "q_a,y#"}));

  auto water = TTabelDataModel::Make<TTableDataWaterLoads>(Project);
  // The rows of one water load repeat a single ID, unlike the line load above, whose three rows
  // count 1, 2, 3.
  EXPECT_EQ(ColumnTexts(*water, 0, "ID"), (std::vector<std::string>{"1", "1", "1"}));

  auto displacements = TTabelDataModel::Make<TTableDataDisplacements>(Project);
  EXPECT_EQ(ColumnTexts(*displacements, 0, "U_x#"), (std::vector<std::string>{"Free", "Free", "Free"}));
  EXPECT_EQ(ColumnTexts(*displacements, 0, "U_y#").front(), "0.000");
  EXPECT_EQ(Headers(*displacements, 0).size(), 7u) << "no reaction forces without the hidden toggle";
  // The toggle query is global, so it is set just for the making of one table and taken away
  // before other tests can see it. The nine headers are read after that, which shows that the
  // columns are decided when the table is made.
  runtime::SetHiddenToggleQuery([](std::string_view name) { return name == "OUTPUT_REACTION_FORCES"; });
  auto withReactions = TTabelDataModel::Make<TTableDataDisplacements>(Project);
  runtime::SetHiddenToggleQuery(nullptr);
  EXPECT_EQ(Headers(*withReactions, 0).size(), 9u);

  // An adaptor made without saying which load value it stands for raises on both calls instead of
  // returning a number. The row passed in exists because ColumnTexts prepared sub-table 1 above.
  TColumnDataAdaptorLoadInfo none;
  EXPECT_THROW(none.AsDouble(loads->SubTable(1).Rows()[0]), runtime::ERuntimeError);
  EXPECT_THROW(none.DataUnit(Project.DataModel()), runtime::ERuntimeError);
}

TEST_F(ModelTablesLoadsTest, ExportsOfATableNeverShownAndItsReportChapter) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  auto loads = TTabelDataModel::Make<TTableDataLoads>(Project);
  const std::string file = ::testing::TempDir() + "loads.txt";
  // Nothing has prepared sub-table 1 at this point, so the export itself has to bring in the rows.
  loads->SaveToFile(1, file);
  reports::TReportResultData report;
  report.SetWorkingDirectory(::testing::TempDir());
  // Sub-table 0 has no rows in this project and still produces a chapter and its file.
  loads->AddTableToReport(report, 0, "4.2", true);
  const std::string chapter = ::testing::TempDir() + "4.2 Point load.TXT";
  ASSERT_TRUE(std::filesystem::exists(chapter));
  ASSERT_EQ(report.Chapters().size(), 1u);
  EXPECT_EQ(report.Chapters()[0].Description, "4.2 Point load");
  bool ok = false;
  // The script demands the UTF-8 byte order mark and cuts it off before decoding. It then prints
  // the row count, header plus three nodes, the heading of column 6, which is q_y, and the value
  // of the third node.
  const std::string output = testing::RunPython(R"(
import csv, io
data = open(')" + file + R"(', 'rb').read()
assert data.startswith(b'\xef\xbb\xbf')
text = data[3:].decode('utf-8')
rows = list(csv.reader(io.StringIO(text.replace('\r\n', '\n')), delimiter='\t'))
print(len(rows), rows[0][6].strip(), float(rows[3][6]))
)",
                                                &ok);
  ASSERT_TRUE(ok) << output;
  EXPECT_EQ(output, "4 q_y [" + Project.DataModel()->GenInfo().UnitTypeToString(model::utLineLoad) + "] -20.0\n");
}

}  // namespace
}  // namespace vrk::tables
