// The view data of cross-section structure views: the stored section read
// back by Python's xml.etree and loaded again, refused kinds, the
// description with and without phase and step, the discharge through the
// shown cut interfaces found by their global numbers, and moving the
// section (a move that leaves the shown structures is taken back).

#include "visualization/visualization_data_cs_structures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/definitions/data_model_texts.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_surfaces.h"
#include "results/datamodel/data_model.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/tests/cs_structure_view_project.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization::structure_test {
namespace {

using results::TCrossSectionPoints;

// Each test gets a new fixture, so plates added to the project or a cleared phase and step do not
// reach the next test, while texts and reports are set up once for the whole suite. A test builds
// a view over the fixture's project and then works on it through the file format, the description,
// the discharge or a move. The view and the test share that project: a plate has to be in the
// model before the view cuts it, and a later change to the project is expected to show in the
// view's answers.
class CSStructureViewData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model::InitializeDataModelTexts();
    reports::InitializeOutputReports();
  }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }

  model::TStructurePlate& AddPlate() { return AddCutPlate(Project.DataModel); }
  // The tests pass the numbers as a temporary list, which lives only until the calling statement
  // ends.
  std::unique_ptr<TVisualizationDataCSStructures> View(const std::vector<std::int32_t>& numbers,
                                                       const TCrossSectionPoints& points,
                                                       model::TModelComponentSet types = {model::esPlate}) {
    return std::make_unique<TVisualizationDataCSStructures>(Project, nullptr, types, &numbers, 2, points);
  }

  // Views are locals of the test bodies, so they are destroyed before the project they refer to.
  TCSStructureViewProject Project;
};

TEST_F(CSStructureViewData, TheStoredSectionReadByXmlEtreeAndLoadedBack) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "cs_structure_views";
  std::filesystem::create_directories(folder);
  const TCrossSectionPoints vertical = TCrossSectionPoints::CreateVerticalCSPoints({1, 2, 0}, {3, 4.5, 0}, true);
  // Unsorted and with a repeat, so that sorting or merging the numbers on the way would show.
  auto view = View({2, 0, 2}, vertical);
  EXPECT_FALSE(view->CanDisplayScanline());
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  view->SaveToXML(root);
  const std::string path = (folder / "view.xml").string();
  ASSERT_TRUE(document.save_file(path.c_str()));
  // The script prints one flat row: kind, infinite flag, nine coordinates, then the structure
  // numbers.
  const auto read = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "root = ET.parse('" +
      path +
      "').getroot()\n"
      "cs = root.find('CSPoints')\n"
      "p = [float(cs.find('Point%d' % i).find(c).text) for i in (1, 2, 3) for c in 'XYZ']\n"
      "inf = 1 if cs.find('IsInfinite').text == 'true' else 0\n"
      "ids = [int(e.text) for e in root.find('Structures').findall('StrId')]\n"
      "print(int(cs.find('CSType').text), inf, *p, *ids)\n");
  // Without a result the test has to end here, since the next line dereferences it.
  if (!read) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
  // Kind 2, infinite 1, the points (1, 2, 0), (3, 4.5, 0) and an unused third at zero, then the
  // numbers 2, 0, 2.
  EXPECT_EQ(*read, (std::vector<double>{2, 1, 1, 2, 0, 3, 4.5, 0, 0, 0, 0, 2, 0, 2}));

  TVisualizationDataCSStructures loaded(&Project);
  EXPECT_EQ(loaded.CrossSectionType(), model::cstHorizontal) << "an empty view has a horizontal section";
  EXPECT_TRUE(loaded.StructureIndices().empty());
  // Loads from the node still in memory; the file on disk serves only the Python check.
  loaded.LoadFromXML(root);
  EXPECT_EQ(loaded.CrossSectionData().GetCSPoints(), vertical);
  EXPECT_EQ(loaded.CrossSectionData().CrossSectionNumber(), 0);
  EXPECT_EQ(loaded.StructureIndices(), (std::vector<std::int32_t>{2, 0, 2}));
  ASSERT_NE(loaded.CSVisualization(), nullptr);
  EXPECT_EQ(&loaded.CSVisualization()->CrossSectionData()->DataModel(), &Project.DataModel);

  // Without "CSPoints" the section stays; "Structures" without "StrId"
  // shows nothing.
  pugi::xml_document bare;
  pugi::xml_node bareRoot = bare.append_child("View");
  bareRoot.append_child("Structures");
  // Reuses the loaded view on purpose: its section is vertical by now, so a reset to the
  // horizontal default would be noticed.
  loaded.LoadFromXML(bareRoot);
  EXPECT_EQ(loaded.CrossSectionData().GetCSPoints(), vertical);
  EXPECT_TRUE(loaded.StructureIndices().empty());
  // A kind outside 1 to 5 is refused, naming the stored text.
  for (const char* kind : {"9", "0", "x"}) {
    pugi::xml_document bad;
    pugi::xml_node badRoot = bad.append_child("View");
    badRoot.append_child("CSPoints").append_child("CSType").text().set(kind);
    try {
      loaded.LoadFromXML(badRoot);
      ADD_FAILURE() << "CSType " << kind << " was accepted";
    } catch (const EVisualizationError& error) {
      // The quotes belong to the search, so a stray digit elsewhere in the message does not match;
      // for "x" the raw text must appear, not a number parsed from it.
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + kind + "\""), std::string::npos) << error.what();
    }
  }
}

TEST_F(CSStructureViewData, DescriptionHasFourPartsWithAPhaseAndStepAndThreeWithout) {
  auto view = View({}, TCrossSectionPoints::CreateHorizontalCSPoints(1));
  const std::string title = view->DisplayManager().GetTitle();
  EXPECT_EQ(view->GetDescription(), "Calculation results, " + view->GetStructureNames() +
                                        " cross section, Phase_2 [Phase_2], Step 3, " + title);
  // Cleared after the view was built, so the description must ask the project each time and drop
  // the separator along with the part.
  Project.PhaseStep.clear();
  EXPECT_EQ(view->GetDescription(), "Calculation results, " + view->GetStructureNames() + " cross section, " + title);
}

TEST_F(CSStructureViewData, TotalDischargeSumsTheShownCutInterfacesByTheirGlobalNumbers) {
  // Two interfaces whose IDs and global numbers are crossed: the view
  // shows global number 5, the interface of ID 1.
  model::TStructureWallInterface6 shown(1), other(5);
  // Selecting by ID instead would pick the other interface and give 200; counting both would give
  // 206.
  shown.SetGlobalID(5);
  other.SetGlobalID(1);
  auto view = View({5}, TCrossSectionPoints::CreateHorizontalCSPoints(0.5), {model::esInterface});
  results::TBaseCrossSection& section = view->CrossSectionData();
  const auto cut = [&](model::TStructure& structure, double q0, double q1) {
    auto chain = std::make_unique<results::TCrossSectionStructure>(&structure, 3);
    // An L-shaped chain with two legs of length 1; the middle value is the mean of the ends, which
    // keeps the quantity linear along it.
    const TVrkPointRec points[3] = {{0, 0, 0.5}, {0, 1, 0.5}, {1, 1, 0.5}};
    const double q[3] = {q0, 0.5 * (q0 + q1), q1};
    for (int i = 0; i < 3; ++i) {
      chain->GetPoint(i).Coord = points[i];
      chain->GetPoint(i).StructureResults[model::ctQn] = q[i];
    }
    section.CrossSectionStructureList().Add(std::move(chain));
  };
  // By legs: (2 + 3) / 2 + (3 + 4) / 2 = 2.5 + 3.5 = 6.
  cut(shown, 2, 4);
  cut(other, 100, 100);
  // ctQn linear along the chain of length 2 from 2 to 4: integral 6.
  EXPECT_NEAR(view->CalculateTotalDischarge(), 6, 1e-9);
}

TEST_F(CSStructureViewData, AMoveThatLeavesTheShownStructuresIsTakenBack) {
  AddPlate();
  // The plane z = 1 lies within the plate's height of 0.4 to 1.8.
  auto view = View({0}, TCrossSectionPoints::CreateHorizontalCSPoints(1));
  view->Initialize();
  ASSERT_TRUE(view->CSVisualization()->HasCorrectData());
  const double diagonal = Project.DataModel.MeshDiag();
  // Guards the refused move below: with a diagonal above 3 it would reach more than 1 + 0.03 + 0.9
  // = 1.93, past the plate's top at 1.8.
  ASSERT_GT(diagonal, 3);
  // The distance is a fraction of the mesh diagonal, not a length.
  EXPECT_TRUE(view->MoveCrossSection(0.01));
  EXPECT_NEAR(view->CrossSectionData().HeightValue(), 1 + 0.01 * diagonal, 1e-12);
  // A third of the diagonal up is above the plate: taken back.
  EXPECT_FALSE(view->MoveCrossSection(0.3));
  EXPECT_NEAR(view->CrossSectionData().HeightValue(), 1 + 0.01 * diagonal, 1e-12);
  EXPECT_TRUE(view->CSVisualization()->HasCorrectData());
  // Starts from the restored height, hence 0.01 - 0.001 = 0.009 diagonals above 1; a leftover of
  // the refused move would show here.
  EXPECT_TRUE(view->MoveCrossSection(-0.001));
  EXPECT_NEAR(view->CrossSectionData().HeightValue(), 1 + 0.009 * diagonal, 1e-12);
}

}  // namespace
}  // namespace vrk::visualization::structure_test
