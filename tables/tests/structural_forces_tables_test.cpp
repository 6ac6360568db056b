// Tables of structural forces in volumes over footing2d at phase 0
// (geostatic, smoothing off), whose plate forces along y = 5.5 are known
// in closed form (N = -265, Q = 0, M = 43750 / 300 per metre; see the
// results' structural-forces tests): every row's N, Q and M equal the
// value the row's segment itself evaluates for that quantity; without
// centre lines the table has its columns and no rows; the stored form is
// read by Python's xml.etree and back, also through the stored-view kinds.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/structural_forces.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_groups.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "tables/results/result_table_kinds.h"
#include "tables/results/structural_forces_tables.h"
#include "tables/tests/footing_project.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::tables {
namespace structural_forces_tables_test {

using geometry::TVrkPointRec;
using results::data_loader_testing::kFooting2D;
using results::data_loader_testing::kFooting3D;
using results::data_loader_testing::TProjectFiles;
using testing::TFootingProject;

// What centre-line segments ask of the project below.
class TForcesOfProject : public results::IStructuralForcesProject {
 public:
  // Only a reference is kept, so the model passed in must outlive this object.
  explicit TForcesOfProject(results::TDataModel& model) : FModel(model) {}
  results::TDataModel& DataModel() override { return FModel; }
  // Nothing is prepared here: TForcesProject loads the result groups up front. The call is only
  // counted, and the plate test later requires at least one.
  void PrepareResultData(std::span<const model::TContourType>) override { ++Prepared; }
  // Hands out the address of a member, so the pointer is good only as long as this object lives.
  runtime::TMulticastEvent<results::TStructuralForcesStepChanged>* OnStepChanged() override { return &StepChanged; }

  runtime::TMulticastEvent<results::TStructuralForcesStepChanged> StepChanged;
  int Prepared = 0;

 private:
  results::TDataModel& FModel;
};

// A reference project at phase 0 with its stress and water groups, offering
// structural forces.
class TForcesProject : public TFootingProject {
 public:
  // The base class is constructed before the member Forces, which is why Copy.Model can already be
  // dereferenced in the initialiser list.
  explicit TForcesProject(const TProjectFiles& files) : TFootingProject(0, 0, files), Forces(*Copy.Model) {
    results::RegisterCenterLineTypeNames();
    const results::TResultGroupSet groups = {results::rgStresses, results::rgSteadyPorePressure,
                                             results::rgExcessPorePressure, results::rgSaturation,
                                             results::rgEffectiveSaturation};
    // The new groups are added to the set already marked as loaded instead of replacing it, so
    // what the base class marked stays marked.
    Copy.Model->SetLoadedResultGroups(Copy.Model->LoadedResultGroups() + groups);
    EXPECT_TRUE(Loader->LoadResultGroups(groups)) << Loader->LoadProblems();
  }
  results::IStructuralForcesProject* StructuralForcesProject() override { return &Forces; }

  // A line through the points, one segment per pair.
  void AddLine(const std::vector<TVrkPointRec>& points) {
    // Lines owns the plain centre line that the forces line is then built from. The vector may
    // reallocate on a later call, but that moves only the owners, not the lines they point to.
    Lines.push_back(results::TCenterLineHelper::PointsToCenterLine(points, &Copy.Manager,
                                                                   results::TCenterLineType::cltManual, false, 0));
    auto line = objectmodel::VrkNew<results::TStructuralForcesCenterLine>(&Copy.Manager, *Lines.back());
    // N points give N - 1 segments: the three points at x = 4, 10 and 16 give two, the count the
    // stored form is checked for further down. The segments get a pointer to Forces, so they
    // depend on this project object staying alive.
    line->GenerateSegments(*Lines.back(), &Forces, false, std::nullopt, nullptr, nullptr, false);
    // release() ends the local ownership, so the list holds the only pointer to the line from here
    // on.
    CenterLines.Add(line.release());
  }

  // Members are destroyed in reverse order, so CenterLines goes first, then the source Lines, then
  // Forces. Segments are generated with a pointer to Forces, so Forces has to stay declared before
  // the list.
  TForcesOfProject Forces;
  std::vector<objectmodel::TVrkOwned<results::TCenterLine>> Lines;
  results::TStructuralForcesCenterLinesList CenterLines;
};

// The reports are set up once for the whole suite and torn down after its last test, not per test,
// so the tests share that registration.
class StructuralForcesTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
};

// Headers are collected in column order, so comparing the result checks the position of the
// columns as well as their texts.
std::vector<std::string> ForcesHeadersOf(const TTableManager& manager) {
  std::vector<std::string> headers;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) headers.push_back(manager.ColumnList().Items(c)->Header());
  return headers;
}

// Writes the data below a root node named "View", the name the tests look up again when they load
// the text back. Equal strings from two tables therefore mean equal stored forms.
std::string ForcesXmlOf(const visualization::TVisualizationDataBase& data) {
  pugi::xml_document document;
  data.SaveToXML(document.append_child("View"));
  std::ostringstream out;
  document.save(out);
  return out.str();
}

// The row is a position in the table as shown and is mapped to the underlying row index before the
// column is asked. Passing it unmapped would read another row wherever the two orders differ.
double ForcesCellOf(TTableManager& manager, int column, int row) {
  return manager.ColumnList().Items(column)->GetAsDouble(manager.GetMappedRowIndex(row));
}

// Per row in table order: x, y and the value each segment evaluates for N,
// Q and M at that point.
std::vector<std::array<double, 5>> SegmentRows(results::TStructuralForcesCenterLinesList& lines) {
  std::vector<std::array<double, 5>> rows;
  const model::TContourType types[] = {model::ct2DNx, model::ct2DQ, model::ct2DM};
  // Each quantity walks all segments again, with row restarting at 0, so the same point meets the
  // same row in every pass. This needs the cuts and their visible points to come in the same order
  // each time; at() throws if a later pass meets more points than the first.
  for (int t = 0; t < 3; ++t) {
    std::size_t row = 0;
    lines.WalkSegments([&](results::TStructuralForcesSegment& segment) {
      // The quantity is set before the segment is invalidated, so the values read below belong to
      // the new type and not to the previous pass. After the last pass the segments are left on
      // ct2DM, the state in which a caller gets them back.
      segment.SampleEvaluator().SetContourType(types[t]);
      segment.Invalidate(false);
      for (const auto& cut : segment.GetCrossSection().CrossSectionSoilElemList())
        for (int k = 0; k < cut->NrVisiblePoints(); ++k, ++row) {
          // Only the first pass adds rows. The two coordinates fill slots 0 and 1, the other three
          // start at zero, and slot 2 + t then takes the value: N in 2, Q in 3, M in 4.
          if (t == 0) rows.push_back({cut->GetPoint(k).Coord().X, cut->GetPoint(k).Coord().Y});
          rows.at(row)[2 + t] = cut->GetPoint(k).GetValue(0);
        }
    });
  }
  return rows;
}

// The order here fixes the column numbers used by the tests: 0 to 3 describe the element, 4 and 5
// are x and y, and 6 to 8 are N, Q and M.
const std::vector<std::string> k2DHeaders() {
  const auto& headers = model::ContourTypeColumnHeaders();
  const auto& captions = model::ContourTypeCaptions();
  return {"Soil element",
          "Material",
          "Cluster",
          "Local number",
          headers[model::ctX],
          headers[model::ctY],
          captions[model::ct2DNx],
          captions[model::ct2DQ],
          captions[model::ct2DM]};
}

// Checks the rows in two ways: against SegmentRows, which asks the segments directly, and against
// the closed form for rows at y = 5.5. It then changes the list of lines and fills the same table
// again.
TEST_F(StructuralForcesTablesTest, PlateTableListsEverySegmentsOwnForces) {
  TForcesProject project(kFooting2D);
  project.AddLine({{4, 5.5, 0}, {10, 5.5, 0}, {16, 5.5, 0}});
  // A second line at another height gives rows to which the closed form is not applied, so the
  // table has to keep the lines apart.
  project.AddLine({{5, 6.5, 0}, {15, 6.5, 0}});
  TTableDataStructuralForces2D table(project, nullptr, &project.CenterLines);
  EXPECT_EQ(table.CenterLines().Count(), 2);
  EXPECT_EQ(table.TableType().ID(), 528);
  TTableManager manager;
  table.Fill(manager, nullptr);
  EXPECT_EQ(ForcesHeadersOf(manager), k2DHeaders());
  EXPECT_EQ(
      manager.Caption(),
      runtime::Format("%s, %s, %s", {model::CallTypeCaptions()[static_cast<int>(model::TCallType::CalculationResults)],
                                     "Structural forces in volume plates", "Phase (1/2)"}));
  EXPECT_GE(project.Forces.Prepared, 1);

  // The same lines evaluated on their own, quantity by quantity.
  const std::vector<std::array<double, 5>> expected = SegmentRows(project.CenterLines);
  // A lower bound keeps the comparison below from passing on an empty or nearly empty table. The
  // next check has to stop the test on failure, because the loop indexes expected by table row.
  ASSERT_GT(expected.size(), 24u);
  ASSERT_EQ(static_cast<std::size_t>(manager.GetRowCount()), expected.size());
  int onFirstLine = 0;
  for (int r = 0; r < manager.GetRowCount(); ++r) {
    SCOPED_TRACE(r);
    const auto& e = expected[static_cast<std::size_t>(r)];
    EXPECT_DOUBLE_EQ(ForcesCellOf(manager, 4, r), e[0]);
    EXPECT_DOUBLE_EQ(ForcesCellOf(manager, 5, r), e[1]);
    // Column 6 + q pairs with slot 2 + q: for q = 1 that is the Q column 7 against e[3].
    for (int q = 0; q < 3; ++q) EXPECT_DOUBLE_EQ(ForcesCellOf(manager, 6 + q, r), e[2 + q]) << "quantity " << q;
    // Rows are assigned to the first line by their y coordinate, not by their position, so the
    // check does not depend on which line is listed first.
    if (std::abs(e[1] - 5.5) < 1e-9) {
      // The closed-form plate forces along y = 5.5.
      ++onFirstLine;
      // The tolerance is absolute, 1e-9 * 300 = 3e-7, and is shared by all three quantities. A
      // relative one would not work for Q, whose expected value is 0.
      EXPECT_NEAR(ForcesCellOf(manager, 6, r), -265, 1e-9 * 300);
      EXPECT_NEAR(ForcesCellOf(manager, 7, r), 0, 1e-9 * 300);
      EXPECT_NEAR(ForcesCellOf(manager, 8, r), 43750.0 / 300, 1e-9 * 300);
    }
  }
  // Together the two bounds show that both lines contributed: more than 12 rows lie on y = 5.5,
  // but not all of them.
  EXPECT_GT(onFirstLine, 12);
  EXPECT_LT(onFirstLine, manager.GetRowCount());

  // A refill gives the same rows.
  const int collected = table.CrossSectionSoilElems().Count();
  // The manager and the table are both reused. If Fill appended to what it had collected before,
  // the count of elements and the number of rows would grow here.
  table.Fill(manager, nullptr);
  EXPECT_EQ(table.CrossSectionSoilElems().Count(), collected);
  EXPECT_EQ(static_cast<std::size_t>(manager.GetRowCount()), expected.size());

  // Without the first line the cuts meet other elements first: the rows
  // are those of the remaining line, each with its own values.
  table.CenterLines().Remove(table.CenterLines().Item(0));
  ASSERT_EQ(table.CenterLines().Count(), 1);
  table.Fill(manager, nullptr);
  // The expected rows are evaluated again from the remaining line, because the earlier ones still
  // include the removed line and no longer match by index.
  const std::vector<std::array<double, 5>> moved = SegmentRows(table.CenterLines());
  ASSERT_FALSE(moved.empty());
  // Fewer rows than before proves that the removal took effect; otherwise the comparison below
  // could pass with both lines still present.
  ASSERT_LT(moved.size(), expected.size());
  ASSERT_EQ(static_cast<std::size_t>(manager.GetRowCount()), moved.size());
  for (int r = 0; r < manager.GetRowCount(); ++r) {
    const auto& e = moved[static_cast<std::size_t>(r)];
    EXPECT_DOUBLE_EQ(ForcesCellOf(manager, 4, r), e[0]) << r;
    EXPECT_DOUBLE_EQ(ForcesCellOf(manager, 5, r), e[1]) << r;
    for (int q = 0; q < 3; ++q) EXPECT_DOUBLE_EQ(ForcesCellOf(manager, 6 + q, r), e[2 + q]) << r << " quantity " << q;
  }

  // Without centre lines: the columns and no rows.
  TTableDataStructuralForces2D empty(project);
  // A fresh manager makes sure the columns found come from this fill and are not left over from
  // the table above.
  TTableManager emptyManager;
  empty.Fill(emptyManager, nullptr);
  EXPECT_EQ(ForcesHeadersOf(emptyManager), k2DHeaders());
  EXPECT_EQ(emptyManager.GetRowCount(), 0);
}

TEST_F(StructuralForcesTablesTest, StoredTablesReadByPythonAndBack) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  // The kinds are registered before the manager is asked for an identifier or for a class by kind.
  RegisterResultTableKinds();
  TForcesProject project(kFooting2D);
  project.AddLine({{4, 5.5, 0}, {10, 5.5, 0}, {16, 5.5, 0}});
  TTableDataStructuralForces2D table(project, nullptr, &project.CenterLines);
  EXPECT_EQ(visualization::TVisualizationDataManager::GetIdentifier(table), kStructuralForces2DTableKind);
  const std::string xml = ForcesXmlOf(table);
  bool ok = false;
  // The script prints the child tags in document order, two texts, and the number of segments per
  // line, since len() of an element counts its children. One output string thus covers structure
  // and values.
  const std::string output = testing::RunPython(R"(
import xml.etree.ElementTree as ET
root = ET.fromstring()" + testing::PythonBytes(xml) +
                                                    R"()
lines = root.find('CenterLines')
print([c.tag for c in root], root.find('TableType').text, root.find('DisplayType').text,
      [len(l.find('CenterLineSegments')) for l in lines])
)",
                                                &ok);
  ASSERT_TRUE(ok) << output;
  EXPECT_EQ(output, "['TableType', 'DisplayType', 'CenterLines'] 528 " +
                        std::to_string(static_cast<int>(model::tdElementNodes)) + " [2]\n");
  EXPECT_EQ(ForcesXmlOf(*table.Clone()), xml);

  // Back through the stored-view kind: the same stored form and rows.
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(xml.c_str()));
  // The resolver returns this project whatever view project it is asked for, which lets
  // CreateEmpty be called with nullptr. It captures a local by reference, so it must not stay
  // installed after the test ends.
  SetTableProjectResolver([&project](visualization::IVisualizationProject*) -> ITableProject* { return &project; });
  std::unique_ptr<visualization::TVisualizationDataBase> stored =
      visualization::TVisualizationDataManager::GetVisualizationDataBaseClass(kStructuralForces2DTableKind)
          ->CreateEmpty(nullptr);
  // Cleared as soon as the table exists, so the loading and filling below run without a resolver.
  SetTableProjectResolver({});
  auto* read = dynamic_cast<TTableDataStructuralForces2D*>(stored.get());
  ASSERT_NE(read, nullptr);
  read->LoadFromXML(document.child("View"));
  EXPECT_EQ(ForcesXmlOf(*read), xml);
  TTableManager original, restored;
  table.Fill(original, nullptr);
  read->Fill(restored, nullptr);
  ASSERT_GT(original.GetRowCount(), 12);
  ASSERT_EQ(restored.GetRowCount(), original.GetRowCount());
  // Columns 4 to 8 hold the coordinates and the forces. They are compared exactly, without the few
  // units in the last place that EXPECT_DOUBLE_EQ allows, so the stored form may not lose any
  // digits that matter.
  for (int r = 0; r < original.GetRowCount(); ++r)
    for (int c = 4; c < 9; ++c) EXPECT_EQ(ForcesCellOf(restored, c, r), ForcesCellOf(original, c, r));

  // An unknown report is an error that says so.
  document.child("View").child("TableType").text().set(999999);
  try {
    read->LoadFromXML(document.child("View"));
    // Reached only if nothing was thrown; without it, a load that accepts the unknown number would
    // pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const runtime::ERuntimeError& error) {
    EXPECT_STREQ(error.what(), "Unable to find TableType");
  }
}

// No centre lines are added and no forces project is offered, so this test covers the columns, the
// title and the kind, with zero rows expected throughout.
TEST_F(StructuralForcesTablesTest, ThreeDimensionalKindsKeepTheirColumnsThroughCloneAndStoredForm) {
  RegisterResultTableKinds();
  TFootingProject project(0, 0, kFooting3D);
  const auto& headers = model::ContourTypeColumnHeaders();
  const auto& captions = model::ContourTypeCaptions();
  const std::vector<std::string> common = {"Soil element",      "Material",          "Cluster",          "Local number",
                                           headers[model::ctX], headers[model::ctY], headers[model::ctZ]};
  // Both lists start from the seven common columns, so the forces begin at index 7: eight more for
  // plates make 15 headers, five more for piles make 12.
  std::vector<std::string> plates = common, piles = common;
  for (model::TContourType type :
       {model::ctPlaneStructureN11, model::ctPlaneStructureN22, model::ctPlaneStructureQ12, model::ctPlaneStructureQ23,
        model::ctPlaneStructureQ13, model::ctPlaneStructureM11, model::ctPlaneStructureM22, model::ctPlaneStructureM12})
    plates.push_back(captions[type]);
  // The pile columns mix linear types for N and the moments with plane types for the shear forces,
  // and Q13 comes before Q23, the reverse of the plate order.
  for (model::TContourType type : {model::ctLinearStructureN, model::ctPlaneStructureQ13, model::ctPlaneStructureQ23,
                                   model::ctLinearStructureM2, model::ctLinearStructureM3})
    piles.push_back(captions[type]);
  // Pins one caption as literal text, since all other force headers are compared with the same
  // caption table.
  EXPECT_EQ(plates[7], "N_1#");

  const struct {
    int Kind;
    std::vector<std::string> Headers;
    const char* Title;
  } cases[] = {{kStructuralForces3DCrossSectionTableKind, plates, "Structural forces in volume plates"},
               {kStructuralForces3DTableKind, piles, "Structural forces in volume piles"}};
  // Stays installed for the whole loop, because every case calls CreateEmpty twice, and is cleared
  // after it since it refers to the local project.
  SetTableProjectResolver([&project](visualization::IVisualizationProject*) -> ITableProject* { return &project; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    std::unique_ptr<visualization::TVisualizationDataBase> made =
        visualization::TVisualizationDataManager::GetVisualizationDataBaseClass(c.Kind)->CreateEmpty(nullptr);
    auto* table = dynamic_cast<TTableDataStructuralForces*>(made.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Is3DCrossSection(), c.Kind == kStructuralForces3DCrossSectionTableKind);
    EXPECT_EQ(table->GetForcesTitle(), c.Title);
    table->SetSmoothed(true);
    std::unique_ptr<visualization::TVisualizationDataBase> clone = table->Clone();
    auto* cloned = dynamic_cast<TTableDataStructuralForces*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    // The clone is looked up by its own kind, which would differ if Clone produced a table of the
    // other 3D kind.
    EXPECT_EQ(visualization::TVisualizationDataManager::GetIdentifier(*cloned), c.Kind);
    EXPECT_TRUE(cloned->Smoothed());
    pugi::xml_document document;
    table->SaveToXML(document.append_child("View"));
    std::unique_ptr<visualization::TVisualizationDataBase> restored =
        visualization::TVisualizationDataManager::GetVisualizationDataBaseClass(c.Kind)->CreateEmpty(nullptr);
    restored->LoadFromXML(document.child("View"));
    // The created, the cloned and the reloaded table must all give the same columns, so a kind
    // lost on either path shows up as wrong headers.
    for (visualization::TVisualizationDataBase* data : {made.get(), clone.get(), restored.get()}) {
      TTableManager manager;
      static_cast<TTableDataStructuralForces*>(data)->Fill(manager, nullptr);
      EXPECT_EQ(ForcesHeadersOf(manager), c.Headers);
      EXPECT_EQ(manager.GetRowCount(), 0);
    }
  }
  SetTableProjectResolver({});
}

}  // namespace structural_forces_tables_test
}  // namespace vrk::tables
