// The source text of a loaded model: golden texts of a model without
// clusters and of one with a filtered element, the coordinates read back
// from the "Nodes.Add" lines by Python, and texts with apostrophes and
// control characters that read back as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "export/code_exporter.h"
#include "export/export_errors.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::exports {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the byte order mark and the CR LF line ends, which the tests compare too.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder per test, so that file names, which become part of the exported text, can be chosen
// freely.
struct TCodeScratch {
  TCodeScratch() {
    std::string pattern = ::testing::TempDir() + "code_export_XXXXXX";
    Path = ::mkdtemp(pattern.data());
  }
  ~TCodeScratch() { fs::remove_all(Path); }
  fs::path Path;
};

// A 2D model of 6-node triangles: "elements" lists each element's six node
// IDs (1-based) and whether it is filtered.
struct TCodeModel {
  // Builds the model in memory with fixed units and sizes, so that the exported text is the same
  // on every run. Without a cluster it holds only nodes, and AddElement is used only on models
  // built with one.
  explicit TCodeModel(bool withCluster) : Model(nullptr, nullptr) {
    model::InitializeDataModelTexts();
    Model.SetCallType(model::TCallType::CalculationResults);
    Model.SetIs3D(false);
    Model.GenInfo().NrNodesPerElement = 6;
    Model.GenInfo().NrStressPointsPerElement = 3;
    Model.GenInfo().NrSideNodes = 3;
    Model.GenInfo().SmallestElem = 0.125;
    Model.GenInfo().Gravity = 9.81;
    Model.GenInfo().SetUnitF("kN");
    Model.GenInfo().SetUnitL("m");
    Model.GenInfo().SetUnitT("day");
    // Corners of two triangles and their mid-sides; coordinates that need
    // all their digits.
    const double points[][2] = {{0, 0},       {2, 0},       {2, 1.0 / 3}, {1, 0},       {2, 1.0 / 6},
                                {1, 1.0 / 6}, {0, 1.0 / 3}, {1, 1.0 / 3}, {0, 1.0 / 6}, {-1e-7, 12345.678901234567}};
    // The ten nodes get their IDs in this order. Nodes 1 to 9 carry the two triangles, which share
    // the side from 1 to 3 with its middle node 6; the tenth belongs to no element and is there
    // for its digits, a tiny negative and a long number.
    for (const auto& p : points) Model.Nodes().Add(p[0], p[1], 0);
    if (withCluster) Cluster = &Model.SoilSetUp().AddCluster(1);
  }
  // The new element takes the next free ID, the count plus one, so elements are numbered in the
  // order of the calls.
  model::TSoilElem* AddElement(const std::vector<int>& ids, bool filtered) {
    model::TSoilElem* element = Model.SoilSetUp().CreateNewSoilElement(
        model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(Model.SoilElementList().Count() + 1), Cluster, false, -1,
        false);
    std::vector<model::TNode*> nodes;
    // IDs count from 1 and the list from 0: ID 6 is Nodes()[5].
    for (const int id : ids) nodes.push_back(&Model.Nodes()[id - 1]);
    element->SetNodes(nodes);
    element->SetIsActive(true);
    element->SetIsFiltered(filtered);
    // Filtered elements get stress points as well, so that leaving them out of the text is the
    // exporter's doing and not a gap in the model.
    element->CreateStressPoints(Model.StressPoints());
    return element;
  }
  results::TDataModel Model;
  // Points into Model and stays null for a model without clusters.
  model::TCluster* Cluster = nullptr;
};

// All values but the title are fixed, since they may show up in the golden texts.
TCodeExportProject Project(const std::string& title) {
  TCodeExportProject project;
  project.SavedByUserName = "tester";
  project.Step = 4;
  project.ProjectType = 2;
  project.Title = title;
  return project;
}

// The written file against the golden text of the same name in the test
// data; when they differ, the text written is kept in the folder
// VRK_GOLDEN_OUT names (else the test's temporary folder) to be looked at.
void ExpectGolden(const fs::path& written, const std::string& golden) {
  const std::string actual = ReadFile(written);
  const std::string expected = ReadFile(fs::path(VRK_TEST_DATA_DIR) / golden);
  // The comparison is byte for byte, so a change of line ends or of the number format also counts
  // as a difference.
  if (actual != expected) {
    const char* out = std::getenv("VRK_GOLDEN_OUT");
    const fs::path kept = fs::path(out != nullptr ? out : ::testing::TempDir()) / golden;
    // The written file lies in a scratch folder that goes with the test, hence the copy. Without
    // overwrite_existing the copy would fail when one from an earlier run is there.
    fs::copy_file(written, kept, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << "differs from " << golden << "; written: " << kept;
  }
}

TEST(CodeExport, GoldenTextsOfAModelWithoutClustersAndOfAFilteredElement) {
  TCodeScratch scratch;
  {
    TCodeModel model(false);
    // The blank in the name is one of the characters that cannot stand in a unit name and become
    // underscores.
    const fs::path file = scratch.Path / "no clusters.pas";
    TCodeExporter().Export(file, Project("Nodes only"), model.Model);
    ExpectGolden(file, "code_export_no_clusters.pas");
  }
  {
    // The first element is written; the second is filtered: it and the
    // third are left out of the elements, stress points and node results.
    TCodeModel model(true);
    model.Cluster->SetNel(3);
    // A negative and a very small value put the sign and the exponent into the golden text.
    model.Cluster->SetdVolume(-0.25);
    model.Cluster->SetddVolume(1e-20);
    model.AddElement({1, 2, 3, 4, 5, 6}, false);
    model.AddElement({1, 3, 7, 6, 8, 9}, true);
    model.AddElement({1, 3, 7, 6, 8, 9}, false);
    // The model's own line has two points and the cluster's one, so that the two cannot be
    // mistaken for each other in the text.
    model.Model.IPhreaticLine().Add(0, 0.25, 0);
    model.Model.IPhreaticLine().Add(2, 0.125, 0);
    model.Cluster->PhreaticLine().Add(0, 0.5, 0);
    model.Model.CalcInfo().UpdatedMesh = true;
    // With three stress points per element, point 2 belongs to the first element, the only one
    // whose points are written.
    model.Model.StressPoints().Get(2)->SetIPL(3);
    const fs::path file = scratch.Path / "2D footing.pas";
    TCodeExporter().Export(file, Project("Footing"), model.Model);
    ExpectGolden(file, "code_export_2d_footing.pas");
  }
}

TEST(CodeExport, AFilteredFirstElementLeavesOnlyTheHeadsOfTheElementSections) {
  TCodeModel model(true);
  model.AddElement({1, 2, 3, 4, 5, 6}, true);
  model.AddElement({1, 3, 7, 6, 8, 9}, false);
  // Lines returns the text without making a file; the name is needed only for the text itself.
  const std::vector<std::string> lines = TCodeExporter().Lines("a.pas", Project("x"), model.Model);
  // Collects the lines from the head up to, but not including, the first "end;". A missing head is
  // reported and gives an empty list.
  const auto section = [&](const std::string& head) {
    std::vector<std::string> body;
    auto it = std::find(lines.begin(), lines.end(), head);
    EXPECT_NE(it, lines.end()) << head;
    for (; it != lines.end() && *it != "end;"; ++it) body.push_back(*it);
    return body;
  };
  // The second element is not filtered and still does not appear: the loop stops at the first
  // filtered one. The 6 is the number of nodes per element.
  EXPECT_EQ(section("procedure TCodeProject.FillSoil;"),
            (std::vector<std::string>{"procedure TCodeProject.FillSoil;", "var", "  Cluster: TCluster;",
                                      "  NodeArray: array of TNode;", "  Soil: TSoilElem;", "begin",
                                      "  SetLength(NodeArray, 6);"}));
  // The counts include the line with the procedure's name.
  EXPECT_EQ(section("procedure TCodeProject.FillStressPoints;").size(), 6u) << "the head only";
  EXPECT_EQ(section("procedure TCodeProject.FillNodeResults;").size(), 4u) << "the head only";
  // Stopping early in a section does not cut the text short: the unit is still closed.
  EXPECT_EQ(lines.back(), "end.");
}

// Python reads the coordinates back from the "Nodes.Add" lines, and the
// title and user name from their quoted strings, apostrophes undoubled.
TEST(CodeExport, PythonReadsTheNodesAndTheTextsBack) {
  TCodeScratch scratch;
  TCodeModel model(true);
  model.AddElement({1, 2, 3, 4, 5, 6}, false);
  // Holds an apostrophe inside and one at the end, double quotes, and two control characters (0x01
  // and tab) that must be gone in the text.
  TCodeExportProject project = Project("Dam's \"footing\"\x01\t'");
  project.SavedByUserName = "O'Brien";
  const fs::path file = scratch.Path / "Dam's model.pas";
  TCodeExporter().Export(file, project, model.Model);
  const std::string text = ReadFile(file);
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  // The size is unsigned; with fewer than 6 bytes the subtraction below would wrap around.
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), "end.\r\n");
  // The 3 skips the byte order mark and the 19 is the length of the expected line with its CR LF.
  EXPECT_EQ(text.substr(3, 19), "unit Dam_s_model;\r\n") << "the file's name made an identifier";
  std::string expected = "expected = [";
  // 17 significant digits bring a double back exactly, so the list given to Python adds no error
  // of its own.
  for (int i = 0; i < model.Model.Nodes().Count(); ++i) {
    const model::TNode& node = model.Model.Nodes()[i];
    expected +=
        runtime::FormatDot("(%d, %.17g, %.17g, %.17g), ", {node.ID(), node.Coord().X, node.Coord().Y, node.Coord().Z});
  }
  expected += "]";
  // newline='' stops Python from turning CR LF into LF, on which the split relies, and utf-8-sig
  // drops the byte order mark. A coordinate of 0 must match exactly, as its tolerance is 1e-14 *
  // 0. The script prints four numbers, which the checks below take in that order.
  const std::optional<std::vector<double>> result = test_support::RunNumpy(expected + R"(
import re
text = open(r""")" + file.string() + R"(""", encoding='utf-8-sig', newline='').read()
lines = text.split('\r\n')
nodes = [re.match(r'  Node := FDataModel\.Nodes\.Add\((\d+), ([^,]+), ([^,]+), ([^,]+)\);$', l) for l in lines]
nodes = [(int(m[1]), float(m[2]), float(m[3]), float(m[4])) for m in nodes if m]
ok = len(nodes) == len(expected)
for got, want in zip(nodes, expected):
    ok = ok and got[0] == want[0]
    for a, b in zip(got[1:], want[1:]):
        ok = ok and (a == b or abs(a - b) <= 1e-14 * abs(b))
def quoted(prefix):
    line = next(l for l in lines if l.startswith(prefix))
    m = re.match(re.escape(prefix) + r"'((?:[^']|'')*)'", line)
    return m[1].replace("''", "'")
title_ok = quoted('  FDescription := ') == 'Dam\'s "footing"\''
user_ok = quoted('  FProjectManager := TOutputProjectManager.Create(Application.MainForm,') == "O'Brien"
print(1 if ok else 0, len(nodes), 1 if title_ok else 0, 1 if user_ok else 0)
)");
  if (!result) VRK_SKIP_UNLESS_CI() << "python3 with numpy is needed";
  ASSERT_EQ(result->size(), 4u);
  EXPECT_EQ((*result)[0], 1) << "coordinates read back within 1e-14";
  // All ten nodes are expected, although the one element uses only six of them.
  EXPECT_EQ((*result)[1], model.Model.Nodes().Count());
  EXPECT_EQ((*result)[2], 1) << "the title with its apostrophes, without control characters";
  EXPECT_EQ((*result)[3], 1) << "the user name";
  // The folder and the last extension are dropped, the hyphen and the inner dot become
  // underscores, and one more goes in front because a name cannot start with a digit.
  EXPECT_EQ(CodeUnitName("7 models/3D-Dam.v3d.pas"), "_3D_Dam_v3d");
  // The replacement works on bytes: the first letter takes two bytes in UTF-8 and so gives two
  // underscores.
  EXPECT_EQ(CodeUnitName("über.pas"), "__ber");
}

TEST(CodeExport, AFolderThatCannotBeWrittenIsNamed) {
  TCodeModel model(false);
  // Unlike the AVI writer, which returns a text when its file cannot be opened, the code exporter
  // throws.
  EXPECT_THROW(TCodeExporter().Export("/nonexistent-folder/x.pas", Project("x"), model.Model), EExportError);
}

}  // namespace
}  // namespace vrk::exports
