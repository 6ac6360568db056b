// Cross-section tables on the calculated footing2d: the point table of a
// vertical line against the closed-form displacement of step 2 (u_y =
// -0.01 (y / 10)^2, quadratic and so exact in the 6-node triangles), the
// envelope columns by what the result store holds, a principal-stress plot
// report turned into its stress-point table, empty cuts, and the stored
// form read by Python's xml.etree and back.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "model/definitions/contour_type_tables.h"
#include "model/mesh/soil_element.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "tables/results/cross_section_tables.h"
#include "tables/tests/footing_project.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables {
namespace cross_section_tables_test {

using geometry::TVrkPointRec;
using results::TCrossSectionPoints;
using results::data_loader_testing::kFooting2D;
using testing::TFootingProject;

constexpr int kUyPlot = 43;                   // Uy with UyMin and UyMax (plot)
constexpr int kEffectivePrincipalPlot = 244;  // principal directions (plot)

class CrossSectionTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }

  static const reports::TReportInformation& Report(int id) {
    const reports::TReportInformation* report = FindReportByID(id);
    EXPECT_NE(report, nullptr) << id;
    return *report;
  }
};

// The vertical line x = 5 through the whole block.
TCrossSectionPoints VerticalLine(double x = 5) {
  return TCrossSectionPoints::Create2DCSPoints(TVrkPointRec{x, 10, 0}, TVrkPointRec{x, 0, 0}, false);
}

std::vector<std::string> Headers(const TTableManager& manager) {
  std::vector<std::string> headers;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) headers.push_back(manager.ColumnList().Items(c)->Header());
  return headers;
}

TColumn* ColumnOf(TTableManager& manager, const std::string& header) {
  for (int c = 0; c < manager.ColumnList().Count(); ++c)
    if (manager.ColumnList().Items(c)->Header() == header) return manager.ColumnList().Items(c);
  return nullptr;
}

std::string CellText(TTableManager& manager, TColumn* column, int row) {
  manager.SetColumnFormatterValue(manager.DisplayColumnOf(column), row);
  return column->GetAsString(manager.GetMappedRowIndex(row));
}

double Cell(TTableManager& manager, TColumn* column, int row) {
  return column->GetAsDouble(manager.GetMappedRowIndex(row));
}

std::string XmlOf(const visualization::TVisualizationDataBase& data) {
  pugi::xml_document document;
  data.SaveToXML(document.append_child("View"));
  std::ostringstream out;
  document.save(out);
  return out.str();
}

TEST_F(CrossSectionTablesTest, PointTableOfAVerticalLineAgainstTheClosedFormDisplacement) {
  TFootingProject project(2, 1, kFooting2D, model::TCallType::CalculationResults, {model::ctUy});
  // The store holds neither envelope quantity: one value column.
  const model::TContourType envelope[] = {model::ctUyMin, model::ctUyMax};
  project.DataModel()->ResultData().SetContourTypeNotPresent(envelope);
  TTableDataCrossSection table(project, &Report(kUyPlot), 0, 0, VerticalLine());
  EXPECT_EQ(table.TableType().ID(), kUyPlot) << "a plot report is kept";
  EXPECT_TRUE(table.IsCrossection());
  EXPECT_EQ(table.CrossSectionType(), model::cst2D);
  TTableManager manager;
  table.Fill(manager, nullptr);

  const std::string uy = model::ContourTypeColumnHeaders()[model::ctUy];
  EXPECT_EQ(Headers(manager), (std::vector<std::string>{"Soil element", "Material", "Cluster", "Local number",
                                                        model::ContourTypeColumnHeaders()[model::ctX],
                                                        model::ContourTypeColumnHeaders()[model::ctY], uy}))
      << "no Z in 2D, no envelope columns";
  EXPECT_EQ(manager.ColumnList().Items(1)->Width(), 0);
  EXPECT_EQ(manager.ColumnList().Items(2)->Width(), 0);
  EXPECT_EQ(manager.DefaultSearchColumn(), manager.ColumnList().Items(0));
  EXPECT_EQ(manager.Caption(),
            "Calculation results, cross section A-A*, Phase (1/2), " + table.TableType().DescriptionWithUnits());

  // The line crosses the ten rows of rectangles, one or two triangles each.
  const int rows = manager.GetRowCount();
  ASSERT_GE(rows, 20);
  TColumn* element = ColumnOf(manager, "Soil element");
  TColumn* local = ColumnOf(manager, "Local number");
  TColumn* x = ColumnOf(manager, model::ContourTypeColumnHeaders()[model::ctX]);
  TColumn* y = ColumnOf(manager, model::ContourTypeColumnHeaders()[model::ctY]);
  TColumn* value = ColumnOf(manager, uy);
  std::set<std::string> elements;
  int groups = 0;
  for (int r = 0; r < rows; ++r) {
    const double py = Cell(manager, y, r);
    EXPECT_NEAR(Cell(manager, x, r), 5.0, 1e-9) << r;
    EXPECT_GE(py, -1e-9);
    EXPECT_LE(py, 10 + 1e-9);
    const double expected = -0.01 * (py / 10) * (py / 10);
    EXPECT_NEAR(Cell(manager, value, r), expected, 1e-9 * std::max(1e-3, std::fabs(expected))) << "row " << r;
    if (Cell(manager, local, r) == 1) {
      ++groups;
      const std::string name = CellText(manager, element, r);
      EXPECT_EQ(name.rfind("Clus. ", 0), 0u) << name;
      elements.insert(name);
    } else {
      EXPECT_EQ(Cell(manager, local, r), Cell(manager, local, r - 1) + 1) << "numbers from 1 within a polygon";
    }
  }
  EXPECT_EQ(CellText(manager, local, 0), "1");
  EXPECT_EQ(groups, static_cast<int>(elements.size())) << "one group per cut element";
  auto section = results::TBaseCrossSection::CreateFromCSPoints(*project.DataModel(), 0, VerticalLine(),
                                                                results::csdmSoil, nullptr);
  section->BuildCrossSectionList(1e-12);
  EXPECT_EQ(groups, section->CrossSectionSoilElemList().Count());
}

TEST_F(CrossSectionTablesTest, EnvelopeColumnsOnlyForTheQuantitiesTheStoreHolds) {
  struct TCase {
    std::vector<model::TContourType> NotPresent;
    std::vector<model::TContourType> Columns;
  };
  const TCase cases[] = {
      {{model::ctUyMin, model::ctUyMax}, {model::ctUy}},
      {{model::ctUyMin}, {model::ctUy, model::ctUyMax}},
      {{model::ctUyMax}, {model::ctUy, model::ctUyMin}},
      {{}, {model::ctUy, model::ctUyMin, model::ctUyMax}},
  };
  for (const TCase& test : cases) {
    TFootingProject project(2, 1, kFooting2D, model::TCallType::CalculationResults, {model::ctUy});
    // footing2d saves no extremes: the store, reset, holds every quantity
    // but the case's absent ones (the headers are checked, not values).
    project.DataModel()->ResultData().Reset();
    project.DataModel()->ResultData().SetContourTypeNotPresent(test.NotPresent);
    TTableDataCrossSection table(project, &Report(kUyPlot), 1, 0, VerticalLine(7));
    TTableManager manager;
    table.Fill(manager, nullptr);
    const std::vector<std::string> headers = Headers(manager);
    ASSERT_GE(headers.size(), 6u);
    std::vector<std::string> expected;
    for (model::TContourType type : test.Columns) expected.push_back(model::ContourTypeColumnHeaders()[type]);
    EXPECT_EQ(std::vector<std::string>(headers.begin() + 6, headers.end()), expected) << test.NotPresent.size();
    EXPECT_NE(manager.Caption().find("cross section B-B*"), std::string::npos) << "section number 1";
    EXPECT_GT(manager.GetRowCount(), 0);
  }
}

TEST_F(CrossSectionTablesTest, APrincipalStressPlotBecomesTheStressPointTableOfTheCutElements) {
  TFootingProject project(0, 0, kFooting2D, model::TCallType::CalculationResults, {model::ctSigxxE});
  TTableDataCrossSection table(project, &Report(kEffectivePrincipalPlot), 0, 0, VerticalLine());
  EXPECT_EQ(table.TableType().OutputType(), reports::otImage);
  TTableManager manager;
  table.Fill(manager, nullptr);
  EXPECT_EQ(table.TableType().OutputType(), reports::otTable) << "the related table report";
  EXPECT_TRUE(table.TableType().NSPMPTypeSet().Contains(model::nspmpStressPoint));

  // The independent cut: the same section built here.
  auto section = results::TBaseCrossSection::CreateFromCSPoints(*project.DataModel(), 0, VerticalLine(),
                                                                results::csdmSoil, nullptr);
  section->BuildCrossSectionList(1e-12);
  const int cut = section->CrossSectionSoilElemList().Count();
  ASSERT_GT(cut, 0);
  ASSERT_EQ(manager.GetRowCount(), 3 * cut) << "three stress points per cut element";
  TColumn* element = ColumnOf(manager, "Soil element");
  TColumn* point = ColumnOf(manager, "Stress point");
  ASSERT_NE(point, nullptr);
  for (int i = 0; i < cut; ++i) {
    const model::TSoilElem* soil = section->CrossSectionSoilElemList()[i].SoilElem();
    const int e = soil->GlobalID().AsOneBasedIndex();
    EXPECT_EQ(CellText(manager, element, 3 * i),
              "Clus. " + std::to_string(soil->ClusterID()) + " - El. " + std::to_string(e))
        << "cut order";
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(CellText(manager, point, 3 * i + k), std::to_string(3 * (e - 1) + k + 1)) << "README's numbering";
  }
  EXPECT_NE(manager.Caption().find("cross section A-A*"), std::string::npos);
}

TEST_F(CrossSectionTablesTest, ACutThatMissesTheMeshListsNothing) {
  TFootingProject project(0, 0, kFooting2D, model::TCallType::CalculationResults, {model::ctSigxxE});
  // A line beside the block: no element is cut. The stress-point form
  // must not fall back on every element of the mesh.
  const TCrossSectionPoints beside = VerticalLine(30);
  for (int id : {kUyPlot, kEffectivePrincipalPlot}) {
    TTableDataCrossSection table(project, &Report(id), 0, 0, beside);
    TTableManager manager;
    table.Fill(manager, nullptr);
    EXPECT_EQ(manager.GetRowCount(), 0) << id;
    EXPECT_GT(manager.ColumnList().Count(), 0) << id;
  }
}

TEST_F(CrossSectionTablesTest, StoredTablesReadByPythonAndBack) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  TFootingProject project(2, 1, kFooting2D, model::TCallType::CalculationResults, {model::ctUy});
  const TCrossSectionPoints points =
      TCrossSectionPoints::Create2DCSPoints(TVrkPointRec{1.5, 9.5, 0}, TVrkPointRec{18.25, 0.5, 0}, true);
  TTableDataCrossSection table(project, &Report(kUyPlot), 0, 0, points);
  const std::string xml = XmlOf(table);
  bool ok = false;
  const std::string output = testing::RunPython(R"(
import xml.etree.ElementTree as ET
root = ET.fromstring()" + testing::PythonBytes(xml) +
                                                    R"()
cs = root.find('CSPoints')
p = lambda n: [float(cs.find(n).find(a).text) for a in 'XYZ']
print(root.find('TableType').text, root.find('DisplayType').text, [c.tag for c in cs], cs.find('CSType').text, p('Point1'), p('Point2'), cs.find('IsInfinite').text)
)",
                                                &ok);
  ASSERT_TRUE(ok) << output;
  EXPECT_EQ(output, "43 " + std::to_string(static_cast<int>(model::tdElementNodes)) +
                        " ['CSType', 'Point1', 'Point2', 'Point3', 'IsInfinite'] " +
                        std::to_string(static_cast<int>(model::cst2D)) + " [1.5, 9.5, 0.0] [18.25, 0.5, 0.0] true\n");

  // Back: the same stored form, and the same table.
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(xml.c_str()));
  TTableDataCrossSection read(project);
  read.LoadFromXML(document.child("View"));
  EXPECT_EQ(XmlOf(read), xml);
  EXPECT_EQ(read.CrossSectionPoints(), points);
  TTableManager original, restored;
  table.Fill(original, nullptr);
  read.Fill(restored, nullptr);
  EXPECT_EQ(restored.GetRowCount(), original.GetRowCount());
  EXPECT_GT(restored.GetRowCount(), 0);
  EXPECT_EQ(XmlOf(*table.Clone()), xml);

  // Without "IsInfinite" the section is infinite; without "CSPoints" the
  // section stays; an unknown report is an error.
  struct TCase {
    const char* Change;
    bool Infinite;
  };
  for (const TCase& test : {TCase{"IsInfinite", true}, TCase{"CSPoints", true}}) {
    pugi::xml_document changed;
    ASSERT_TRUE(changed.load_string(xml.c_str()));
    pugi::xml_node cs = changed.child("View").child("CSPoints");
    if (std::string(test.Change) == "IsInfinite") {
      cs.remove_child("IsInfinite");
    } else {
      changed.child("View").remove_child(cs);
    }
    TTableDataCrossSection other(project, &Report(kUyPlot), 0, 0, VerticalLine());
    other.LoadFromXML(changed.child("View"));
    if (std::string(test.Change) == "IsInfinite") {
      EXPECT_TRUE(other.CrossSectionPoints().IsInfinite);
      EXPECT_EQ(other.CrossSectionPoints().P2.X, 18.25);
    } else {
      EXPECT_EQ(other.CrossSectionPoints(), VerticalLine()) << "the constructor's section kept";
    }
  }
  pugi::xml_node type = document.child("View").child("TableType");
  type.text().set(999999);
  try {
    read.LoadFromXML(document.child("View"));
    ADD_FAILURE() << "no error";
  } catch (const runtime::ERuntimeError& error) {
    EXPECT_STREQ(error.what(), "Unable to find TableType");
  }
}

}  // namespace cross_section_tables_test
}  // namespace vrk::tables
