// The JSON export of the 2D sample with its results, read back by Python's
// json: for each of the three quantities the areas of the legend
// intervals add up to the area of the active soil, the extremes are the
// loaded ones, the colours are #RRGGBB.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "export/json_exporter.h"
#include "model/definitions/contour_type.h"
#include "plot/color_table.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// Exports an opened sample project to JSON and lets a Python script reduce the file to a flat list
// of numbers, which the test then compares with the model and with each other. The colour table
// and the reports are set up first, and the result groups are prepared before the exporter runs.
// The script does the geometry on its own, so the areas are checked independently of the exporter.
TEST(JsonExportOfTheSample, IntervalAreasAddUpToTheActiveSoilForEveryQuantity) {
  plot::InitColorTable();
  reports::InitializeOutputReports();
  TFootingCopy copy("footing2d", "footing2d.v2dx");
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  // As the developer menu does: the groups of the displacements.
  const model::TContourType groups[] = {model::ctUx, model::ctdUx, model::ctPUx};
  project->PrepareResultData(groups);
  TOutputVisualizationProject adapter(*project);
  const fs::path file = copy.Folder() / "footing2d.json";
  // The exporter is handed the list held by the report manager, so it has to run between
  // InitializeOutputReports and FinalizeOutputReports.
  exports::TJSONExporter(*project->DataModel(), adapter.ColorManager(), adapter.DisplayProjectData(),
                         reports::OutputReportInfoManager()->ReportInformationList())
      .Export(file);
  // The raw string is interrupted to insert the file's path. Areas use the shoelace formula, where
  // abs makes the direction of the outline irrelevant: (0,0), (2,0), (0,2) give 0.5 * 4 = 2. For
  // the soil only the first three nodes of an element count. Colours must use capital hex digits.
  const std::optional<std::vector<double>> result = test_support::RunNumpy(R"(
import json, re, math
doc = json.load(open(r""")" + file.string() + R"("""))
def shoelace(points):
    return 0.5 * abs(sum(p['x'] * q['y'] - q['x'] * p['y'] for p, q in zip(points, points[1:] + points[:1])))
active = sum(shoelace([doc['nodes'][str(n)] for n in e['nodes'][:3]]) for e in doc['soil'].values())
print(active, len(doc['nodes']), len(doc['soil']))
for q in ('ctUtot', 'ctUx', 'ctUy'):
    r = doc['resultsareas'][q]
    total = sum(shoelace(p['points']) for c in r['contours'] for p in c['Area']['polygons'])
    ok = all(re.fullmatch(r'#[0-9A-F]{6}', c['color']) for c in r['contours'])
    ordered = all(c['low'] <= c['high'] for c in r['contours'])
    mm = r['minmax']
    print(total, len(r['contours']), 1 if ok and ordered else 0, mm['minvalue'], mm['maxvalue'],
          1 if mm['minnode'] > 0 and mm['maxnode'] > 0 and mm['minelement'] > 0 else 0)
)");
  // Comes before the skip and the assertions, since either may leave the test early.
  reports::FinalizeOutputReports();
  if (!result) VRK_SKIP_UNLESS_CI() << "python3 with numpy is needed";
  const std::vector<double>& r = *result;
  // Three totals and six numbers for each of three quantities make 21; the pointer arithmetic
  // below relies on that.
  ASSERT_EQ(r.size(), 3u + 3u * 6u);
  const double active = r[0];
  EXPECT_GT(active, 0);
  EXPECT_EQ(r[1], project->DataModel()->Nodes().Count());
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    // The rows follow the three totals, so quantity 1 starts at r[9].
    const double* row = &r[3 + 6 * q];
    // A gap between intervals makes the sum too small and an overlap too large; the tolerance
    // scales with the area.
    EXPECT_NEAR(row[0], active, 1e-6 * active) << "the intervals cover the active soil once";
    EXPECT_GT(row[1], 1) << "intervals";
    EXPECT_EQ(row[2], 1) << "colours #RRGGBB, low <= high";
    // A NaN fails here too, because it compares false with everything.
    EXPECT_LT(row[3], 1e99) << "a finite minimum";
    EXPECT_GT(row[4], -1e99) << "a finite maximum";
    EXPECT_LE(row[3], row[4]);
    EXPECT_EQ(row[5], 1) << "the extremes name their nodes and elements";
  }
}

}  // namespace
}  // namespace vrk::app
