/*
 * Checks the force and stress tables that TTableDataForceStress builds from a hand-filled
 * TForceData, for a 2D and a 3D footing. Both tests set gravity, one structure force and one side
 * first, then make the model and read cell texts back through ForceColumn. Sub-table 0 holds the
 * forces with their shares and a total line, sub-table 1 the load items per side node.
 */
#include "tables/model/force_tables.h"

#include <gtest/gtest.h>

#include "model/mesh/node.h"
#include "results/datamodel/data_model.h"
#include "tables/tests/footing_project.h"
#include "visualization/force_data.h"

namespace vrk::tables {
namespace {

// Display row r is used in two numberings: the formatter is set by display row, while the text is
// asked by the mapped row index. The table is prepared first, and the result follows the current
// sorting.
std::vector<std::string> ForceColumn(TTabelDataModel& table, int subTable, int column) {
  table.PrepareTable(subTable);
  TTableManager& manager = table.TableManager(subTable);
  std::vector<std::string> texts;
  for (int r = 0; r < manager.GetRowCount(); ++r) {
    manager.SetColumnFormatterValue(column, r);
    texts.push_back(manager.GetMappedColumn(column)->GetAsString(manager.GetMappedRowIndex(r)));
  }
  return texts;
}

TEST(ForceTablesTest, SharesTotalsAndStressItems) {
  testing::TFootingProject project(2, 1);
  visualization::TForceData forces;
  forces.SetGravityPoint({10, 5, 0});
  forces.SetGravityForce({3, -10, 0});
  forces.StructureInformation().StructuresForces.emplace_back(nullptr);
  forces.StructureInformation().StructuresForces.back().Force = {-1, 2, 0};
  forces.StructureInformation().StructuresForces.back().Location = {11, 5, 0};
  auto& side = forces.SideStructure().SideList().AddSide(std::make_unique<visualization::TSFSide>(3));
  for (int k = 0; k < 3; ++k) side.SetNodes(k, project.DataModel()->Nodes().Get(421 + k));
  // The third side node, model node 423, alone gets a water load, which ties the value to row 2 of
  // the stress table.
  side.Forces(2).WaterLoadValue = -7.5;

  auto table = TTabelDataModel::Make<TTableDataForceStress>(project, forces);
  EXPECT_EQ(table->Caption(), "Forces");
  ASSERT_EQ(table->NrTabels(), 2);
  TTableManager& manager = table->TableManager(0);
  std::vector<std::string> headers;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) headers.push_back(manager.ColumnList().Items(c)->Header());
  // A value and its share carry the same header, so the tests address columns by number: 4 is F_x
  // itself, 5 its share in percent.
  EXPECT_EQ(headers, (std::vector<std::string>{"Index", "Type", "X", "Y", "F_x#", "F_x#", "F_y#", "F_y#", "|F|", "|F|",
                                               "M", "M"}))
      << "2D: no Z columns";
  // X components 3 and -1: shares 300 / 4 = 75 and -25, the total 50.
  EXPECT_EQ(ForceColumn(*table, 0, 5), (std::vector<std::string>{"75.000", "-25.000", "50.000"}));
  EXPECT_EQ(ForceColumn(*table, 0, 1), (std::vector<std::string>{"Gravity", "Structure", "Total"}));
  EXPECT_EQ(ForceColumn(*table, 0, 0), (std::vector<std::string>{"1", "2", ""}));
  EXPECT_EQ(ForceColumn(*table, 0, 2).back(), "") << "no location on the total line";
  // The structure's moment about the centre of gravity: (11 - 10) * 2.
  EXPECT_EQ(manager.ColumnList().Items(10)->GetAsDouble(1), 2);

  // Sorting by any column keeps the total last; it is bold and framed.
  manager.AddSortColumn(manager.ColumnList().Items(4));
  // Adding the column already sorted on flips its direction. Two calls leave F_x descending, 3
  // before -1; the third call below makes it ascending. Plain sorting would put the total, 2,
  // between them both times.
  manager.AddSortColumn(manager.ColumnList().Items(4));
  manager.Resort();
  EXPECT_EQ(ForceColumn(*table, 0, 1), (std::vector<std::string>{"Gravity", "Structure", "Total"}));
  manager.AddSortColumn(manager.ColumnList().Items(4));
  manager.Resort();
  EXPECT_EQ(ForceColumn(*table, 0, 1), (std::vector<std::string>{"Structure", "Gravity", "Total"}));
  manager.SetColumnFormatterValue(4, 2);
  // The column has one formatter, which takes on the look of the row last set; the same reference
  // is read for the total (2) and then for the row above it (1).
  TColumnFormatter& formatter = *manager.GetMappedColumn(4)->ColumnFormatter();
  EXPECT_TRUE(formatter.GetFont().Bold);
  EXPECT_EQ(formatter.GetCellBorders(), (TCellBorders{cbsNone, cbsFull, cbsFull, cbsFull}));
  manager.SetColumnFormatterValue(4, 1);
  EXPECT_FALSE(formatter.GetFont().Bold);
  EXPECT_EQ(formatter.GetCellBorders()[cbBottom], cbsFull);

  EXPECT_EQ(ForceColumn(*table, 1, 0), (std::vector<std::string>{"0 - 0", "0 - 1", "0 - 2"}));
  EXPECT_EQ(ForceColumn(*table, 1, 1), (std::vector<std::string>{"421", "422", "423"}));
  EXPECT_EQ(table->TableManager(1).ColumnList().Items(2)->GetAsDouble(2), -7.5);
}

TEST(ForceTablesTest, ThreeDimensionalColumnSetsAndZShares) {
  testing::TFootingProject project(2, 1, results::data_loader_testing::kFooting3D);
  visualization::TForceData forces;
  forces.SetGravityPoint({1, 1, 1});
  forces.SetGravityForce({0, 0, -10});
  forces.StructureInformation().StructuresForces.emplace_back(nullptr);
  forces.StructureInformation().StructuresForces.back().Force = {0, 0, 2};
  forces.StructureInformation().StructuresForces.back().Location = {2, 1, 1};
  auto& side = forces.SideStructure().SideList().AddSide(std::make_unique<visualization::TSFSide>(6));
  for (int k = 0; k < 6; ++k) side.SetNodes(k, project.DataModel()->Nodes().Get(1 + k));
  // Entry 5 is the last of six, so its value must come out in row 5, column 5, the second shear
  // stress that 2D leaves out.
  side.Forces(5).SoilStressShearLoadTValue = 4.25;

  auto table = TTabelDataModel::Make<TTableDataForceStress>(project, forces);
  const auto headersOf = [&](int index) {
    std::vector<std::string> headers;
    TTableManager& manager = table->TableManager(index);
    for (int c = 0; c < manager.ColumnList().Count(); ++c) headers.push_back(manager.ColumnList().Items(c)->Header());
    return headers;
  };
  // Z and F_z shift the later columns: the F_x share moves from 5 to 6, and the F_z share stands
  // at 10.
  EXPECT_EQ(headersOf(0), (std::vector<std::string>{"Index", "Type", "X", "Y", "Z", "F_x#", "F_x#", "F_y#", "F_y#",
                                                    "F_z#", "F_z#", "|F|", "|F|", "M", "M"}));
  EXPECT_EQ(headersOf(1).size(), 6u) << "3D: the second shear stress too";
  EXPECT_EQ(headersOf(1).back(), "\xCF\x84_t#");
  // Z components -10 and 2: shares -1000 / 12 and 200 / 12; the X shares
  // of forces without X components are all 0, the total's too.
  EXPECT_EQ(ForceColumn(*table, 0, 10), (std::vector<std::string>{"-83.333", "16.667", "-66.667"}));
  // The absolute X components add up to 0 here, so a plain division would give no number; the
  // shares must still read as zero.
  EXPECT_EQ(ForceColumn(*table, 0, 6), (std::vector<std::string>{"0.000", "0.000", "0.000"}));
  EXPECT_EQ(ForceColumn(*table, 0, 4), (std::vector<std::string>{"1.000", "1.000", ""}));
  EXPECT_EQ(ForceColumn(*table, 1, 0).size(), 6u);
  EXPECT_EQ(table->TableManager(1).ColumnList().Items(5)->GetAsDouble(5), 4.25);
}

}  // namespace
}  // namespace vrk::tables
