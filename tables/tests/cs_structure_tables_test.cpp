// Tables of structures along a cross section. No reference project holds a
// 3D structure (and the line sections of 2D projects cut none), so the
// calculated footing3d is given a wall of two plates on its own soil nodes
// in y = 5 (x 3..7, z -3..0): the wall's cut by the horizontal section at
// the node level z = -1.5 lists the closed-form settlement of step 2 at
// the cut nodes (README.txt of the project: u_z = -0.01 g (1 + 0.02 x +
// 0.01 y), g = ((z + 5) / 5)^2); disabled, unrecorded and missed
// structures give no rows; the stored form is read by Python's xml.etree
// and back, also through the stored-view kind 33.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/model_components.h"
#include "model/mesh/node.h"
#include "model/structures/structure_surfaces.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "tables/results/cs_structure_tables.h"
#include "tables/results/result_table_kinds.h"
#include "tables/tests/footing_project.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::tables {
namespace cs_structure_tables_test {

using geometry::TVrkPointRec;
using results::TCrossSectionPoints;
using results::data_loader_testing::kFooting3D;
using testing::TFootingProject;

constexpr int kUzPlot = 44;  // Uz with its envelope (plot)

// The closed-form settlement of footing3d at step 2.
double Settlement(double x, double y, double z) {
  const double g = (z + 5) / 5 * ((z + 5) / 5);
  return -0.01 * g * (1 + 0.02 * x + 0.01 * y);
}

// The soil node of footing3d at (x, y, z) (1 m in x and y, 0.5 m in z).
model::TNode* FootingNode(results::TDataModel& data, double x, double y, double z) {
  const int i = static_cast<int>(std::lround(x)), j = static_cast<int>(std::lround(y)),
            k = static_cast<int>(std::lround((z + 5) * 2));
  model::TNode* node = data.Nodes().GetNodeByID(1 + i + 11 * (j + 11 * k));
  EXPECT_NE(node, nullptr);
  if (node != nullptr) {
    EXPECT_LT(TVrkPointRec::Distance(node->Coord(), {x, y, z}), 1e-9);
  }
  return node;
}

// Two six-node plates in y = 5 from x = 3 to 7 and z = -3 to 0; their
// global numbers.
std::vector<std::int32_t> AddFootingWall(results::TDataModel& data) {
  const TVrkPointRec triangles[2][3] = {{{3, 5, -3}, {7, 5, -3}, {7, 5, 0}}, {{3, 5, -3}, {7, 5, 0}, {3, 5, 0}}};
  std::vector<std::int32_t> numbers;
  for (int t = 0; t < 2; ++t) {
    auto plate = std::make_unique<model::TStructurePlate>(t + 1);
    for (int c = 0; c < 3; ++c) {
      const TVrkPointRec p = triangles[t][c], q = triangles[t][(c + 1) % 3];
      plate->SetNode(2 * c, FootingNode(data, p.X, p.Y, p.Z));
      const TVrkPointRec m = 0.5 * (p + q);
      plate->SetNode(2 * c + 1, FootingNode(data, m.X, m.Y, m.Z));
    }
    model::TStructureCoordSystem& axes = plate->LocalCoords();
    axes.Location = triangles[t][0];
    axes.Axis1 = {1, 0, 0};
    axes.Axis2 = {0, 0, 1};
    axes.Axis3 = {0, -1, 0};
    plate->SetGlobalID(data.StructureList().Count());
    numbers.push_back(plate->GlobalID());
    data.StructureList().Add(std::move(plate));
  }
  return numbers;
}

class CSStructureTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }

  static const reports::TReportInformation& Report(int id) {
    const reports::TReportInformation* report = FindReportByID(id);
    EXPECT_NE(report, nullptr) << id;
    return *report;
  }
  static std::unique_ptr<TFootingProject> OpenFooting() {
    return std::make_unique<TFootingProject>(2, 1, kFooting3D, model::TCallType::CalculationResults,
                                             std::initializer_list<model::TContourType>{model::ctUz});
  }
};

std::vector<std::string> HeadersOf(const TTableManager& manager) {
  std::vector<std::string> headers;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) headers.push_back(manager.ColumnList().Items(c)->Header());
  return headers;
}

std::string XmlOf(const visualization::TVisualizationDataBase& data) {
  pugi::xml_document document;
  data.SaveToXML(document.append_child("View"));
  std::ostringstream out;
  document.save(out);
  return out.str();
}

// The cell of a column in data row "row".
double CellOf(TTableManager& manager, int column, int row) {
  return manager.ColumnList().Items(column)->GetAsDouble(manager.GetMappedRowIndex(row));
}

TEST_F(CSStructureTablesTest, TheWallsCutAgainstTheClosedFormSettlement) {
  auto project = OpenFooting();
  const std::vector<std::int32_t> wall = AddFootingWall(*project->DataModel());
  TTableDataCSStructures table(*project, &Report(kUzPlot), {model::esPlate}, wall, 0,
                               TCrossSectionPoints::CreateHorizontalCSPoints(-1.5));
  EXPECT_EQ(table.TableType().ID(), kUzPlot) << "a plot report is kept";
  EXPECT_TRUE(table.IsCrossection());
  EXPECT_EQ(table.CrossSectionType(), model::cstHorizontal);
  TTableManager manager;
  table.Fill(manager, nullptr);
  const auto& headers = model::ContourTypeColumnHeaders();
  EXPECT_EQ(HeadersOf(manager), (std::vector<std::string>{"Structural element", "Number", headers[model::ctUz],
                                                          headers[model::ctUzMin], headers[model::ctUzMax]}))
      << "the report's quantities in its order";
  EXPECT_EQ(manager.DefaultSearchColumn(), manager.ColumnList().Items(0));
  EXPECT_EQ(manager.Caption(), "Calculation results, " + std::string(model::ModelComponentCaptions()[model::esPlate]) +
                                   " cross section, Phase (1/2), " + table.TableType().DescriptionWithUnits());

  // The section runs through the plates' nodes at x = 3, 5 and 7: every
  // cut point is one of them, and each shows up.
  const int rows = manager.GetRowCount();
  ASSERT_GE(rows, 3);
  // A cut through the nodes comes in pieces, each numbered from 1.
  std::set<int> plates, nodes;
  int previousPlate = 0;
  for (int r = 0; r < rows; ++r) {
    const int plate = static_cast<int>(CellOf(manager, 0, r));
    plates.insert(plate);
    const double number = CellOf(manager, 1, r);
    if (plate != previousPlate) {
      EXPECT_EQ(number, 1) << "row " << r;
    } else if (number != 1) {
      EXPECT_EQ(number, CellOf(manager, 1, r - 1) + 1) << "row " << r;
    }
    previousPlate = plate;
    const double uz = CellOf(manager, 2, r);
    int matched = 0;
    for (int x : {3, 5, 7})
      if (std::fabs(uz - Settlement(x, 5, -1.5)) <= 1e-9 * std::fabs(uz)) {
        nodes.insert(x);
        ++matched;
      }
    EXPECT_EQ(matched, 1) << "row " << r << ": " << uz;
  }
  EXPECT_EQ(plates, (std::set<int>{1, 2}));
  EXPECT_EQ(nodes, (std::set<int>{3, 5, 7}));
}

TEST_F(CSStructureTablesTest, DisabledUnrecordedAndMissedStructuresGiveNoRows) {
  struct TCase {
    const char* Name;
    double Height;
    bool SecondEnabled;
    bool RecordBoth;
    std::set<int> Plates;
  };
  for (const TCase& test :
       {TCase{"the whole wall", -1.3, true, true, {1, 2}}, TCase{"above the wall", 0.5, true, true, {}},
        TCase{"the second plate disabled", -1.3, false, true, {1}},
        TCase{"only the first recorded", -1.3, true, false, {1}}}) {
    SCOPED_TRACE(test.Name);
    auto project = OpenFooting();
    std::vector<std::int32_t> wall = AddFootingWall(*project->DataModel());
    project->DataModel()->StructureList().Items(wall[1])->SetEnabled(test.SecondEnabled);
    if (!test.RecordBoth) wall.pop_back();
    TTableDataCSStructures table(*project, &Report(kUzPlot), {model::esPlate}, wall, 0,
                                 TCrossSectionPoints::CreateHorizontalCSPoints(test.Height));
    TTableManager manager;
    table.Fill(manager, nullptr);
    std::set<int> plates;
    for (int r = 0; r < manager.GetRowCount(); ++r) plates.insert(static_cast<int>(CellOf(manager, 0, r)));
    EXPECT_EQ(plates, test.Plates);
    EXPECT_EQ(manager.ColumnList().Count(), 5) << "the columns stay";
  }
}

TEST_F(CSStructureTablesTest, StoredTablesReadByPythonAndBack) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  auto project = OpenFooting();
  std::vector<std::int32_t> wall = AddFootingWall(*project->DataModel());
  wall.push_back(wall.front());  // order and repeats stay
  const TCrossSectionPoints points =
      TCrossSectionPoints::CreateVerticalCSPoints(TVrkPointRec{2.5, 4, 0}, TVrkPointRec{6.25, 6, 0}, false);
  TTableDataCSStructures table(*project, &Report(kUzPlot), {model::esPlate}, wall, 0, points);
  const std::string xml = XmlOf(table);
  bool ok = false;
  const std::string output = testing::RunPython(R"(
import xml.etree.ElementTree as ET
root = ET.fromstring()" + testing::PythonBytes(xml) +
                                                    R"()
s = root.find('Structures')
cs = root.find('CSPoints')
p = lambda n: [float(cs.find(n).find(a).text) for a in 'XYZ']
print([c.tag for c in root], [c.tag for c in s if c.tag != 'StrId'], [int(c.text) for c in s.findall('StrId')])
print(root.find('TableType').text, [c.tag for c in cs], cs.find('CSType').text, p('Point1'), p('Point2'), cs.find('IsInfinite').text)
)",
                                                &ok);
  ASSERT_TRUE(ok) << output;
  std::string numbers;
  for (std::int32_t number : wall) numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
  EXPECT_EQ(output, "['Structures', 'TableType', 'DisplayType', 'CSPoints'] ['esPlate'] [" + numbers + "]\n" +
                        std::to_string(kUzPlot) + " ['CSType', 'Point1', 'Point2', 'Point3', 'IsInfinite'] " +
                        std::to_string(static_cast<int>(model::cstVertical)) +
                        " [2.5, 4.0, 0.0] [6.25, 6.0, 0.0] false\n");

  // Back: the same stored form and the same rows.
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(xml.c_str()));
  TTableDataCSStructures read(*project);
  read.LoadFromXML(document.child("View"));
  EXPECT_EQ(XmlOf(read), xml);
  EXPECT_EQ(read.CrossSectionPoints(), points);
  EXPECT_EQ(XmlOf(*table.Clone()), xml);
  TTableManager original, restored;
  table.Fill(original, nullptr);
  read.Fill(restored, nullptr);
  ASSERT_GT(original.GetRowCount(), 0);
  ASSERT_EQ(restored.GetRowCount(), original.GetRowCount());
  for (int r = 0; r < original.GetRowCount(); ++r) EXPECT_EQ(CellOf(restored, 2, r), CellOf(original, 2, r));

  // A stored view of kind 33 is read into an empty table of this kind.
  RegisterResultTableKinds();
  EXPECT_EQ(visualization::TVisualizationDataManager::GetIdentifier(table), kCSStructureTableKind);
  SetTableProjectResolver(
      [&project](visualization::IVisualizationProject*) -> ITableProject* { return project.get(); });
  const visualization::TVisualizationDataClass* kind =
      visualization::TVisualizationDataManager::GetVisualizationDataBaseClass(kCSStructureTableKind);
  ASSERT_NE(kind, nullptr);
  std::unique_ptr<visualization::TVisualizationDataBase> empty = kind->CreateEmpty(nullptr);
  SetTableProjectResolver({});
  auto* stored = dynamic_cast<TTableDataCSStructures*>(empty.get());
  ASSERT_NE(stored, nullptr);
  stored->LoadFromXML(document.child("View"));
  EXPECT_EQ(XmlOf(*stored), xml);

  // A stored "IsInfinite" is read; without it the section is finite;
  // without "CSPoints" it is the one the table had.
  pugi::xml_node cs = document.child("View").child("CSPoints");
  cs.child("IsInfinite").text().set(true);
  read.LoadFromXML(document.child("View"));
  EXPECT_TRUE(read.CrossSectionPoints().IsInfinite);
  cs.remove_child("IsInfinite");
  read.LoadFromXML(document.child("View"));
  EXPECT_FALSE(read.CrossSectionPoints().IsInfinite);
  document.child("View").remove_child("CSPoints");
  const TCrossSectionPoints kept = TCrossSectionPoints::CreateHorizontalCSPoints(-2);
  TTableDataCSStructures other(*project, &Report(kUzPlot), {model::esPlate}, wall, 0, kept);
  other.LoadFromXML(document.child("View"));
  EXPECT_EQ(other.CrossSectionPoints(), kept);
  // An unknown report is an error that says so.
  document.child("View").child("TableType").text().set(999999);
  try {
    read.LoadFromXML(document.child("View"));
    ADD_FAILURE() << "no error";
  } catch (const runtime::ERuntimeError& error) {
    EXPECT_STREQ(error.what(), "Unable to find TableType");
  }
}

}  // namespace cs_structure_tables_test
}  // namespace vrk::tables
