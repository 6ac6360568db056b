// The JSON export of a 2D model, read back by Python's json: node IDs and
// colours, a cluster's outline pairs and its area against its elements',
// the structures' colours, and the extremes of a model without results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "export/export_errors.h"
#include "export/json_exporter.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/structures/structure_lines_2d.h"
#include "plot/color_table.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "results/tests/step2d_grid_model.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::exports {
namespace {

namespace fs = std::filesystem;

// Fixture with a small step grid of 2 x 1 unit squares, each cut into two six-node triangles, and
// no results added. The tests change Model first and ask for an exporter afterwards.
class JsonExport : public ::testing::Test {
 protected:
  JsonExport() : Model(nullptr, nullptr) {
    model::InitializeDataModelTexts();
    plot::InitColorTable();
    reports::InitializeOutputReports();
    Model.SetCallType(model::TCallType::CalculationResults);
    results::testing::BuildStep2DGrid(Model, 2, 1);
    Model.GenInfo().NrSideNodes = 3;
  }
  // Undoes InitializeOutputReports of the constructor. The body runs before the members are
  // destroyed, so Model still exists while the reports are finalized.
  ~JsonExport() override { reports::FinalizeOutputReports(); }
  TJSONExporter Exporter() {
    // The report list comes from the manager that the constructor initialized, so an exporter
    // belongs inside the lifetime of the fixture.
    return TJSONExporter(Model, Colours, ProjectData, reports::OutputReportInfoManager()->ReportInformationList());
  }
  results::TDataModel Model;
  plot::TColorManager Colours;
  visualization::TDisplayManProjectData ProjectData{model::pt2DKindA, model::TCallType::CalculationResults, 1.0};
};

TEST_F(JsonExport, ColoursAreHashAndSixUpperCaseDigitsRedFirst) {
  // The low byte of the number is red and the third byte blue, so the text has the bytes in
  // reverse: 0x00AB12 has red 12, green AB and blue 00. The last case checks that single-digit and
  // zero bytes keep both digits.
  EXPECT_EQ(JsonColourText(0x0000FF), "#FF0000");
  EXPECT_EQ(JsonColourText(0x00AB12), "#12AB00");
  EXPECT_EQ(JsonColourText(0x0C0000), "#00000C");
}

TEST_F(JsonExport, PythonReadsNodesElementsClustersAndTheDefaultsOfAModelWithoutResults) {
  // The cluster's outline: a repeated node gives no pair, IDs of no node
  // and IDs <= 0 are skipped.
  model::TCluster& cluster = Model.Clusters().Items(0);
  // Neighbours in this list are paired: 1-3, 3-3, 3-5, 5-15, 15-99, 99-13, 13-11, 11-0, 0-1. The
  // grid's IDs end at 15, so 99 names no node and both pairs that touch it drop out, as do both
  // that touch 0.
  for (const int id : {1, 3, 3, 5, 15, 99, 13, 11, 0, 1}) cluster.AddConnectivity(id);
  std::string pattern = ::testing::TempDir() + "json_export_XXXXXX";
  const fs::path folder = ::mkdtemp(pattern.data());
  const fs::path file = folder / "grid.json";
  Exporter().Export(file);

  // The script prints numbers alone, which come back as one flat list in print order. The shoelace
  // takes the absolute value, so the direction of an outline does not matter, and an element's
  // area uses its first three nodes, the corners.
  const std::optional<std::vector<double>> result = test_support::RunNumpy(R"(
import json, re
doc = json.load(open(r""")" + file.string() + R"("""))
ids = sorted(int(k) for k in doc['nodes'])
colours = [e['color'] for e in doc['soil'].values()] + [c['color'] for c in doc['clusters'].values()]
colours_ok = all(re.fullmatch(r'#[0-9A-F]{6}', c) for c in colours)
def shoelace(points):
    return 0.5 * abs(sum(p['x'] * q['y'] - q['x'] * p['y'] for p, q in zip(points, points[1:] + points[:1])))
cluster = doc['clusters']['0']
area = sum(shoelace(p['points']) for p in cluster['area']['polygons'])
elements = 0.0
for e in doc['soil'].values():
    corners = [doc['nodes'][str(n)] for n in e['nodes'][:3]]
    elements += shoelace(corners)
print(len(ids), ids[0], ids[-1], 1 if colours_ok else 0, len(doc['soil']), area, elements,
      len(cluster['area']['polygons']), *cluster['nodes'])
m = doc['resultsareas']
for q in ('ctUtot', 'ctUx', 'ctUy'):
    mm = m[q]['minmax']
    print(mm['minvalue'], mm['maxvalue'], mm['minnode'], mm['maxnode'], mm['minelement'], mm['maxelement'])
print(doc['project']['nodesPerSoilElement'], doc['project']['nodesPerSide'])
)");
  // Removed before the first statement that can leave the test, so neither a skip nor a failed
  // ASSERT leaves the folder behind.
  fs::remove_all(folder);
  if (!result) VRK_SKIP_UNLESS_CI() << "python3 with numpy is needed";
  const std::vector<double>& r = *result;
  // 8 single numbers, 8 node IDs of four pairs, 3 quantities with 6 numbers each, and 2 project
  // numbers. The fixed indices below, up to 35, rely on this count.
  ASSERT_EQ(r.size(), 8u + 8u + 18u + 2u);
  EXPECT_EQ(r[0], 15);  // 5 x 3 nodes
  EXPECT_EQ(r[1], 1);
  // With 15 different IDs from 1 to 15 there is no gap in the numbering.
  EXPECT_EQ(r[2], 15);
  EXPECT_EQ(r[3], 1) << "every colour #RRGGBB";
  EXPECT_EQ(r[4], 4) << "every active element";
  // Four triangles of area 0.5 each.
  EXPECT_NEAR(r[5], 2.0, 1e-6) << "the joined area of the cluster";
  EXPECT_NEAR(r[5], r[6], 1e-6) << "the cluster's area is its elements'";
  EXPECT_EQ(r[7], 1) << "one outline";
  // 1 3 | 3 5 | 5 15 | 13 11: the repeat 3 3 and the IDs 99 and 0 give no
  // pair.
  EXPECT_EQ(std::vector<double>(r.begin() + 8, r.begin() + 16), (std::vector<double>{1, 3, 3, 5, 5, 15, 13, 11}));
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    // Quantity q takes r[16 + 6q] up to but not including r[22 + 6q]; the last one ends at 34,
    // where the project numbers begin.
    const std::vector<double> minmax(r.begin() + 16 + 6 * q, r.begin() + 22 + 6 * q);
    EXPECT_EQ(minmax, (std::vector<double>{1e100, -1e100, -1, -1, 0, 0})) << "no finite value";
  }
  EXPECT_EQ(r[34], 6);
  EXPECT_EQ(r[35], 3);
}

TEST_F(JsonExport, DisabledStructuresTakeSlotThirtyAndAFolderThatIsNotThereIsNamed) {
  for (const int no : {1, 2}) {
    auto plate = std::make_unique<model::TStructurePlate2D>(no, 3);
    // The grid has 5 nodes in a row and Nodes() counts from 0, so plate 2 gets indices 10, 11 and
    // 12, which are the IDs 11, 12 and 13 expected below.
    for (int k = 0; k < 3; ++k) plate->SetNode(k, &Model.Nodes()[no * 5 + k]);
    plate->SetEnabled(no == 1);
    Model.StructureList().Add(std::move(plate));
  }
  Model.FillStructureTypeList();  // numbers the structures 0, 1
  const nlohmann::json document = Exporter().Document();
  const nlohmann::json& structures = document.at("structures");
  ASSERT_EQ(structures.size(), 2u) << structures.dump();
  // These checks stop the test before the lookups below: operator[] on a const json object must
  // not be given a key that is absent.
  ASSERT_TRUE(structures.contains("0") && structures.contains("1")) << structures.dump();
  EXPECT_EQ(structures["0"]["type"], "Plate");
  // Plate 1 was added first and is enabled, so it is structure 0 and takes its colour from slot
  // 107.
  EXPECT_EQ(structures["0"]["color"], JsonColourText(static_cast<std::int32_t>(plot::DefaultSlotColor(107))));
  EXPECT_EQ(structures["1"]["color"], JsonColourText(static_cast<std::int32_t>(plot::DefaultSlotColor(30))))
      << "not enabled";
  EXPECT_EQ(structures["1"]["nodes"], nlohmann::json::parse("[11, 12, 13]"));
  EXPECT_THROW(Exporter().Export("/nonexistent-folder/grid.json"), EExportError);
}

}  // namespace
}  // namespace vrk::exports
