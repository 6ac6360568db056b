// The visible-mesh dumps: golden files of a 2D grid of triangles with one
// element hidden and of a box of six tetrahedra, every element hidden, and
// the index lists cut into lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/export_errors.h"
#include "export/visible_mesh_dump.h"
#include "model/definitions/data_model_texts.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/soil_side_linker.h"
#include "results/tests/step2d_grid_model.h"
#include "results/tests/tetra_box_model.h"

namespace vrk::exports {
namespace {

namespace fs = std::filesystem;

std::string DumpText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TDumpScratch {
  TDumpScratch() {
    std::string pattern = ::testing::TempDir() + "visible_mesh_XXXXXX";
    Path = ::mkdtemp(pattern.data());
  }
  ~TDumpScratch() { fs::remove_all(Path); }
  fs::path Path;
};

// The five files against the golden ones of "folder" in the test data;
// those that differ are kept in VRK_GOLDEN_OUT (when set) to be looked at.
void ExpectGoldenDumps(const fs::path& written, const std::string& folder) {
  for (const char* name : kVisibleMeshFiles) {
    const fs::path golden = fs::path(VRK_TEST_DATA_DIR) / folder / name;
    if (DumpText(written / name) == DumpText(golden) && fs::exists(golden)) continue;
    ADD_FAILURE() << name << " differs from " << golden;
    if (const char* out = std::getenv("VRK_GOLDEN_OUT")) {
      fs::create_directories(fs::path(out) / folder);
      fs::copy_file(written / name, fs::path(out) / folder / name, fs::copy_options::overwrite_existing);
    }
  }
}

void LinkNeighbours(results::TDataModel& model) {
  results::TSoilSideLinker(model.Clusters(), model.SoilElementList(), model.StructureList(), model.SoilStructureLink())
      .Build(false);
}

TEST(VisibleMeshDump, GoldenFilesOfATwoDAndAThreeDModel) {
  model::InitializeDataModelTexts();
  {
    // 2 x 1 squares of two triangles each; element 4 hidden. Its two
    // neighbours' sides towards it become outer sides.
    results::TDataModel plane(nullptr, nullptr);
    results::testing::BuildStep2DGrid(plane, 2, 1);
    LinkNeighbours(plane);
    TDumpScratch scratch;
    DumpVisibleMesh(
        plane, [](const model::TSoilElem& element) { return element.GlobalID().AsZeroBasedIndex() != 3; }, false,
        scratch.Path);
    ExpectGoldenDumps(scratch.Path, "visible_mesh_2d");
  }
  {
    results::TDataModel box(nullptr, nullptr);
    results::testing::BuildTetraBox(box, 1, 1, 1, {1, 2, 4});
    TDumpScratch scratch;
    DumpVisibleMesh(
        box, [](const model::TSoilElem&) { return true; }, true, scratch.Path);
    ExpectGoldenDumps(scratch.Path, "visible_mesh_3d");
  }
}

TEST(VisibleMeshDump, EveryElementHiddenLeavesOnlyTheNodes) {
  results::TDataModel box(nullptr, nullptr);
  results::testing::BuildTetraBox(box, 1, 1, 1, {1, 1, 1});
  TDumpScratch scratch;
  DumpVisibleMesh(
      box, [](const model::TSoilElem&) { return false; }, true, scratch.Path);
  const std::string nodes = DumpText(scratch.Path / "nodes.txt");
  int lines = 0;
  for (std::size_t at = nodes.find("\r\n"); at != std::string::npos; at = nodes.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, box.Nodes().Count());
  EXPECT_EQ(nodes.rfind("0 0 0\r\n", 0), 0u);
  for (const char* name : {"faces.txt", "elements.txt", "finitemesh.txt", "contour.txt"}) {
    EXPECT_TRUE(fs::exists(scratch.Path / name)) << name;
    EXPECT_EQ(fs::file_size(scratch.Path / name), 0u) << name;
  }
  EXPECT_THROW(DumpVisibleMesh(
                   box, [](const model::TSoilElem&) { return true; }, true, scratch.Path / "missing"),
               EExportError);
}

// Ten indices: two lines of four (3D mesh), three of three (3D contour);
// what is left over is not written.
TEST(VisibleMeshDump, IndexListsInGroupsDropTheRest) {
  const std::vector<std::int32_t> indices = {12, 7, 30, 5, 1, 2, 3, 4, 8, 9};
  EXPECT_EQ(IndexGroupLines(indices, 4), (std::vector<std::string>{"-1 12 7 30 5", "-1 1 2 3 4"}));
  EXPECT_EQ(IndexGroupLines(indices, 3), (std::vector<std::string>{"-1 12 7 30", "-1 5 1 2", "-1 3 4 8"}));
  EXPECT_EQ(IndexGroupLines(indices, 2).size(), 5u);
  EXPECT_TRUE(IndexGroupLines({}, 3).empty());
}

}  // namespace
}  // namespace vrk::exports
