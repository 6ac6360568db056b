// The developer menu's texts and figures: the row of every quantity in the
// options table, the neighbour counts of the node influence histograms,
// and the text files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "export/develop_texts.h"
#include "export/export_errors.h"
#include "model/definitions/data_model_texts.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "model/phases/gen_info.h"

namespace vrk::exports {
namespace {

namespace fs = std::filesystem;

TEST(DevelopTexts, ContourOptionsHaveOneRowPerQuantityWithDoublePercentSigns) {
  model::InitializeDataModelTexts();
  model::TGenInfo genInfo(nullptr);
  const std::string text = ContourOptionsText(genInfo);
  std::istringstream in(text);
  // Ordinals without a quantity have empty texts.
  const std::regex row(
      R"(\| (\d+) \| (ct\w+|) \| %% (.*) %% \| %% (.*) %% \| no min \| no max \| yes \| yes \|abs\(max\) = red \| 1E-10 \|\r)");
  int next = 0;
  for (std::string line; std::getline(in, line); ++next) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, row)) << line;
    EXPECT_EQ(std::stoi(match[1]), next);
    if (next == 7) {
      EXPECT_EQ(match[2], "ctUtot");
      EXPECT_EQ(match[4], "m") << "the length unit of a new project";
    }
  }
  EXPECT_EQ(next, 654);
}

// Two 10-node tetrahedra sharing a face (three corners, three mid-side
// nodes) and one node of no element: a node sees the ten nodes of its
// element, a shared node fourteen.
TEST(DevelopTexts, NodeInfluencesCountTheNodesSharingAnElement) {
  model::TNodeList nodes;
  for (int i = 0; i < 18; ++i) nodes.Add(i, 0, 0);
  const auto node = [&](int id) { return &nodes[id - 1]; };
  model::TSoilElemList elements(true);
  // Corners 1-4, mid-sides 5-10 (edges 01 12 20 03 13 23); the second
  // element has the corners 2 3 4 17, its mid-sides on 23 34 42 the first's
  // 6, 10, 9.
  const std::vector<std::vector<int>> ids = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 3, 4, 17, 6, 10, 9, 11, 12, 13}};
  for (std::size_t e = 0; e < ids.size(); ++e) {
    auto element = std::make_unique<model::TSoilElem3DTetra>(
        model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(static_cast<int>(e) + 1));
    std::vector<model::TNode*> list;
    for (const int id : ids[e]) list.push_back(node(id));
    element->SetNodes(list);
    elements.Add(element.release());
  }
  const TNodeInfluences counts = NodeInfluenceCounts(elements, 17, true);
  // Corners in node order: 1 (10), 2, 3, 4 (14 each), 17 (10).
  EXPECT_EQ(counts.Corner, (std::vector<double>{10, 14, 14, 14, 10}));
  // The others in node order: 5 (10), 6 (14), 7, 8 (10), 9, 10 (14),
  // 11, 12, 13 (10), 14, 15, 16 (no element: 0), 18 (0).
  EXPECT_EQ(counts.Mid, (std::vector<double>{10, 14, 10, 10, 14, 14, 10, 10, 10, 0, 0, 0, 0}));
  // In 2D the first three positions are the corners.
  const TNodeInfluences flat = NodeInfluenceCounts(elements, 17, false);
  EXPECT_EQ(flat.Corner.size(), 4u);  // nodes 1, 2, 3 and 4 (a corner of the second)
}

TEST(DevelopTexts, TextLinesEndInCrLfAndAnUnwritableFileIsNamed) {
  std::string pattern = ::testing::TempDir() + "develop_texts_XXXXXX";
  const fs::path folder = ::mkdtemp(pattern.data());
  const fs::path file = folder / "structures.txt";
  WriteTextLines(file, {"1_Plate", "", "2_Geogrid"}, true);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "\xEF\xBB\xBF"
            "1_Plate\r\n\r\n2_Geogrid\r\n");
  try {
    WriteTextLines(folder / "no such folder" / "nodes.txt", {"1 2 3"}, false);
    ADD_FAILURE() << "no error";
  } catch (const EExportError& error) {
    EXPECT_NE(std::string(error.what()).find("no such folder/nodes.txt"), std::string::npos) << error.what();
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vrk::exports
