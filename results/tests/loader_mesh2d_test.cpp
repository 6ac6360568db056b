// The 2D input and mesh loaders: the reference projects against their
// expected.json, the layouts and rules of the blocks over small files, and
// damaged files.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "files/binary_file.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/cluster.h"
#include "model/mesh/mesh_interface.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/inp_loader.h"
#include "results/loaders/msh_loader.h"
#include "results/rodkin/rodkin_library.h"
#include "results/tests/expect_relative.h"
#include "results/tests/loader_2d_files.h"

namespace vrk::results {
namespace {

namespace fs = std::filesystem;
using testing2d::TBlockSet;
using testing2d::TDblValues;
using testing2d::TIntValues;
using testing2d::TLoader2DFolder;

// Checks the 2D input and mesh loaders in three ways: reference projects against their expected
// values, small block files built in memory, and reference files with one block damaged. In each
// case the input loader runs first and the mesh loader follows on the same model, because the mesh
// blocks are judged by counts from the input file. Failures are compared by message, mostly as the
// exact text. This function supports the check that loading leaves a folder alone: it maps each
// relative path to the file's bytes, or to a marker for a folder.
std::map<std::string, std::string> Mesh2DFolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string bytes = "<folder>";
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    files[fs::relative(entry.path(), folder).string()] = bytes;
  }
  return files;
}

std::vector<std::int32_t> Mesh2DConnectivity(const model::TCluster& cluster) {
  std::vector<std::int32_t> values;
  for (int k = 0; k < cluster.GetConnectivity().Count(); ++k) values.push_back(cluster.GetConnectivity().Get(k));
  return values;
}

// ---- reference projects ----

class Mesh2DFixtureTest : public ::testing::TestWithParam<const char*> {
 protected:
  // The project is copied to a scratch folder and loaded from there, so that a loader that did
  // write something could not alter the reference data. The expected values are read from the copy
  // as well.
  void SetUp() override {
    model::InitializeDataModelTexts();
    const fs::path source = fs::path(VRK_TEST_DATA_DIR) / GetParam();
    fs::copy(source, FFolder.Path(), fs::copy_options::recursive);
    std::ifstream in(FFolder.Path() / "expected.json");
    FExpected = nlohmann::json::parse(in);
    FData = FFolder.Path() / "footing2d.v2dxdat";
    FModel.SetCallType(model::TCallType::CalculationResults);
  }

  TLoader2DFolder FFolder;
  fs::path FData;
  nlohmann::json FExpected;
  TDataModel FModel{nullptr, nullptr};
};

// Both loaders fill the same model, input file first. The byte snapshot is taken before the first
// one and compared after the second, so it covers the two together.
TEST_P(Mesh2DFixtureTest, InputAndMeshGiveTheExpectedModel) {
  const auto before = Mesh2DFolderBytes(FFolder.Path());
  TINPLoader input((FData / "data.inp").string(), FModel);
  ASSERT_TRUE(input.Load()) << input.ErrorText();
  TMshLoader mesh((FData / "data.msh").string(), FModel);
  ASSERT_TRUE(mesh.Load()) << mesh.ErrorText();
  EXPECT_EQ(Mesh2DFolderBytes(FFolder.Path()), before) << "the project folder was written";

  const nlohmann::json& m = FExpected["model"];
  const model::TGenInfo& info = FModel.GenInfo();
  EXPECT_EQ(FModel.Nodes().Count(), m["node_count"].get<int>());
  EXPECT_EQ(info.NrNodes, m["node_count"].get<int>());
  EXPECT_EQ(FModel.SoilElementList().Count(), m["soil_element_count"].get<int>());
  EXPECT_EQ(FModel.SoilSetUp().StressPointCount(), m["stress_point_count"].get<int>());
  EXPECT_EQ(info.NrNodesPerElement, m["nodes_per_element"].get<int>());
  EXPECT_EQ(info.NrStressPointsPerElement, m["stress_points_per_element"].get<int>());
  EXPECT_EQ(info.NrSideNodes, m["side_nodes"].get<int>());
  EXPECT_EQ(info.NrSideStressPoints, m["side_stress_points"].get<int>());
  EXPECT_EQ(info.NumIntEl, m["interface_elements"].get<int>());
  EXPECT_EQ(m["analysis_type"].get<std::string>(), "plane strain");
  EXPECT_EQ(info.AnalysisType, model::atPlaneStrain);
  ExpectRelative(info.GravityAngle, m["gravity_angle"].get<double>(), "gravity angle");
  ExpectRelative(info.Gravity, m["gravity"].get<double>(), "gravity");
  ExpectRelative(info.WWater, m["water_weight"].get<double>(), "water weight");
  ExpectRelative(info.SmallestElem, m["smallest_element_size"].get<double>(), "smallest element");
  EXPECT_EQ(FModel.Clusters().Count(), m["cluster_count"].get<int>());
  EXPECT_EQ(static_cast<int>(FModel.FixationsX().size()), m["fixed_x_count"].get<int>());
  EXPECT_EQ(static_cast<int>(FModel.FixationsY().size()), m["fixed_y_count"].get<int>());
  // The contour is a flat list with NrSideNodes numbers for a side. With 3 side nodes, 120 numbers
  // would make 40 sides.
  EXPECT_EQ(static_cast<int>(FModel.Contour().size()) / info.NrSideNodes, m["contour_sides"].get<int>());
  // The index lies one past the number of nodes: a mesh of 9 nodes would give 10.
  EXPECT_EQ(FModel.LastMeshNodeIndex(), FModel.Nodes().Count() + 1);

  for (const nlohmann::json& c : FExpected["clusters"]) {
    const model::TCluster& cluster = FModel.Clusters().GetClusterByID(c["id"].get<int>());
    EXPECT_EQ(cluster.Nel(), c["element_count"].get<int>());
    EXPECT_EQ(cluster.SoilElemList().Count(), c["element_count"].get<int>());
    EXPECT_EQ(cluster.SoilElemList().Items(0)->GlobalID().AsOneBasedIndex(), c["first_element"].get<int>());
  }

  for (const auto& [name, n] : FExpected["nodes"].items()) {
    const model::TNode* node = FModel.Nodes().Get(n["id"].get<int>());
    ASSERT_NE(node, nullptr) << name;
    ExpectRelative(node->Coord().X, n["x"].get<double>(), name + " x");
    ExpectRelative(node->Coord().Y, n["y"].get<double>(), name + " y");
    EXPECT_TRUE(node->IsSoilNode()) << name;
    const auto listed = [&](const std::vector<std::int32_t>& list) {
      return std::find(list.begin(), list.end(), node->ID()) != list.end();
    };
    EXPECT_EQ(listed(FModel.FixationsX()), n["fixed_x"].get<bool>()) << name;
    EXPECT_EQ(listed(FModel.FixationsY()), n["fixed_y"].get<bool>()) << name;
  }

  for (const auto& [name, p] : FExpected["stress_points"].items()) {
    // Elements are numbered from one in the expected file, so the ID goes through the one-based
    // factory. The node list is then compared in order, not as a set.
    const model::TSoilElem* element =
        FModel.SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(p["element"].get<int>()));
    ASSERT_NE(element, nullptr) << name;
    EXPECT_EQ(element->ClusterID(), p["cluster"].get<int>()) << name;
    std::vector<int> nodes;
    for (const model::TNode* node : element->Nodes()) nodes.push_back(node->ID());
    EXPECT_EQ(nodes, p["element_nodes"].get<std::vector<int>>()) << name;
    const model::TStressPoint* point = element->GetStressPoint(p["local_index"].get<int>());
    ASSERT_NE(point, nullptr) << name;
    EXPECT_EQ(point->ID(), p["id"].get<int>()) << name;
    ExpectRelative(point->Coord().X, p["x"].get<double>(), name + " x");
    ExpectRelative(point->Coord().Y, p["y"].get<double>(), name + " y");
  }
}

// Runs the fixture once for each of the two projects. The generator turns '-' into '_' because
// GoogleTest refuses a dash in a parameter name: "footing2d-15text" becomes "footing2d_15text".
INSTANTIATE_TEST_SUITE_P(Projects, Mesh2DFixtureTest, ::testing::Values("footing2d", "footing2d-15text"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// ---- small files ----

class Mesh2DSmallTest : public ::testing::Test {
 protected:
  // The call type matters to the tests below: with CurveResults instead, the fixity blocks are
  // skipped. FInput and FMesh start as sound small blocks for every test, and a test changes just
  // the blocks it is about.
  void SetUp() override {
    model::InitializeDataModelTexts();
    FModel.SetCallType(model::TCallType::CalculationResults);
  }

  // Writes the input blocks and "mesh" and loads both into "model"; false
  // with the messages of the first loader that failed.
  bool LoadInto(TDataModel& model, const TBlockSet& mesh, std::string* errors = nullptr,
                const std::string& meshHeader = "") {
    // The input blocks come from FInput even when the caller passes its own model and mesh. Both
    // files are rewritten on every call, so a test may change a block and load again in the same
    // folder.
    testing2d::WriteSmallBlockFile(FFolder.File("data.inp"), FInput);
    testing2d::WriteSmallBlockFile(FFolder.File("data.msh"), mesh, meshHeader);
    TINPLoader input(FFolder.File("data.inp"), model);
    if (!input.Load()) {
      if (errors) *errors = input.ErrorText();
      return false;
    }
    TMshLoader loader(FFolder.File("data.msh"), model);
    const bool loaded = loader.Load();
    // Set on success too, so a text left from an earlier load is overwritten and a caller can
    // expect an empty string after a good one.
    if (errors) *errors = loader.ErrorText();
    return loaded;
  }
  bool LoadBoth(std::string* errors = nullptr, const std::string& meshHeader = "") {
    return LoadInto(FModel, FMesh, errors, meshHeader);
  }

  // Collects the structures of one type in list order. The pointers are borrowed from FModel, so
  // this helper does not serve tests that load into a model of their own.
  std::vector<model::TStructure*> Structures(model::TStructureType type) {
    std::vector<model::TStructure*> result;
    for (int i = 0; i < FModel.StructureList().Count(); ++i)
      if (FModel.StructureList().Items(i)->StructureType() == type) result.push_back(FModel.StructureList().Items(i));
    return result;
  }

  TLoader2DFolder FFolder;
  TDataModel FModel{nullptr, nullptr};
  TBlockSet FInput = testing2d::SmallInputBlocks();
  TBlockSet FMesh = testing2d::SmallMeshBlocks();
};

// GENERALI holds the nodes per element at position 0, the analysis code at 1 and the stress points
// per element at 3. The number of nodes picks the side counts: 6 nodes give 3 side nodes and 4
// side stress points, 15 give 5 and 8, 3 give 2 and 4.
TEST_F(Mesh2DSmallTest, GeneralBlocksGiveTheElementFamilyAndAnalysis) {
  struct Case {
    TIntValues General;
    model::TAnalysisType Analysis;
    int SideNodes, SideStressPoints;
  };
  // The codes in these rows map 4 to axisymmetric and 3 to plane strain. Code 5 gives the
  // undefined type and is no error: the load still has to succeed.
  for (const Case& c :
       {Case{{6, 4, 0, 3}, model::atAxisymmetric, 3, 4}, Case{{15, 3, 0, 12}, model::atPlaneStrain, 5, 8},
        Case{{6, 5, 0, 3}, model::atUndefined, 3, 4}, Case{{3, 3, 0, 1}, model::atPlaneStrain, 2, 4}}) {
    TDataModel model(nullptr, nullptr);
    FInput["GENERALI"] = c.General;
    testing2d::WriteSmallBlockFile(FFolder.File("data.inp"), FInput);
    TINPLoader loader(FFolder.File("data.inp"), model);
    ASSERT_TRUE(loader.Load()) << loader.ErrorText();
    EXPECT_EQ(model.GenInfo().NrNodesPerElement, c.General[0]);
    EXPECT_EQ(model.GenInfo().NrStressPointsPerElement, c.General[3]);
    EXPECT_EQ(model.GenInfo().AnalysisType, c.Analysis) << c.General[1];
    EXPECT_EQ(model.GenInfo().NrSideNodes, c.SideNodes);
    EXPECT_EQ(model.GenInfo().NrSideStressPoints, c.SideStressPoints);
    EXPECT_EQ(model.GenInfo().NrMaterialPointsPerElement, -1);
    EXPECT_EQ(model.GenInfo().NumSeg, 1);
  }
}

// INTERFAI begins with the number of values that follow: {2, 1, 2} is complete, {3, 1, 2}
// announces one more than it has. The other rows are one or more values away from the size their
// block must have.
TEST_F(Mesh2DSmallTest, InputBlockChecksAndTheFirstFailureStopsTheFile) {
  struct Case {
    const char* Block;
    testing2d::TBlockValues Values;
    const char* Errors;  // empty: loads
  };
  const Case cases[] = {
      {"INTERFAI", TIntValues{3, 1, 2}, "Wrong size of INP.INTERFAI\r\n"},
      {"INTERFAI", TIntValues{2, 1, 2}, ""},
      {"COUNTERI", TIntValues{2, 9, 0, 9, 0, 0}, "Wrong size of INP.COUNTERI\r\n"},
      {"GENERALR", TDblValues{-90}, "Wrong size of INP.GENERALR\r\n"},
      {"ADDITIOR", TDblValues(9, 0.0), "Wrong size of INP.ADDITIOR\r\n"},
      {"INTFACER", TDblValues{0.1}, "Wrong size of INP.INTFACER\r\n"},  // NumIntEl is 0
      // GENVALU stops the loader before a bad INTERFA is looked at.
      {"GENVALUR", TDblValues(9, 0.0), "Wrong size of INP.GENVALUR\r\n"},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh set of blocks, so a damaged one does not carry over into the
    // next case.
    TBlockSet blocks = testing2d::SmallInputBlocks();
    blocks[c.Block] = c.Values;
    // A second bad block is planted for this case. INTERFAI announces 5 values and has none, which
    // would give a message of its own if the loader went on after GENVALUR.
    if (std::string(c.Block) == "GENVALUR") blocks["INTERFAI"] = TIntValues{5};
    testing2d::WriteSmallBlockFile(FFolder.File("data.inp"), blocks);
    TDataModel model(nullptr, nullptr);
    TINPLoader loader(FFolder.File("data.inp"), model);
    EXPECT_EQ(loader.Load(), std::string(c.Errors).empty()) << c.Block;
    EXPECT_EQ(loader.ErrorText(), c.Errors) << c.Block;
  }

  // All three general blocks are named when all are missing.
  testing2d::WriteSmallBlockFile(FFolder.File("data.inp"), {{"GRAVITYR", TDblValues{9.81}}});
  // The file holds a gravity block and nothing else. The general blocks are the exception to
  // stopping at the first failure: their messages are collected and come out together, in this
  // order.
  TINPLoader empty(FFolder.File("data.inp"), FModel);
  EXPECT_FALSE(empty.Load());
  EXPECT_EQ(empty.ErrorText(),
            "Unable to find INP.COUNTERI\r\nUnable to find INP.GENERALI\r\n"
            "Unable to find INP.GENERALR\r\n");
}

// Three optional blocks are added to the small input file. ACCEL__R gives the x and y acceleration
// in that order, and the first of the ten values in ADDITIOR becomes the declination. The
// remaining numbers come from the small blocks unchanged.
TEST_F(Mesh2DSmallTest, InputValuesReachTheGeneralInformation) {
  FInput["ACCEL__R"] = TDblValues{0.25, -0.5};
  FInput["ADDITIOR"] = TDblValues{12.5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  FInput["GENVALUR"] = TDblValues(10, 0.0);
  ASSERT_TRUE(LoadBoth());
  const model::TGenInfo& info = FModel.GenInfo();
  EXPECT_EQ(info.NrSoilElements, 2);
  EXPECT_EQ(info.NrNodes, 9);
  EXPECT_EQ(info.NTot2D, 9);
  EXPECT_EQ(info.GravityAngle, -90.0);
  EXPECT_EQ(info.WWater, 10.0);
  EXPECT_EQ(info.Gravity, 9.81);
  EXPECT_EQ(info.AccelerationX, 0.25);
  EXPECT_EQ(info.AccelerationY, -0.5);
  EXPECT_EQ(info.Declination, 12.5);
}

// The block starts with pairs of point count and element count up to the -1: (4, 2) and (3, 0).
// The outlines follow without separators and are cut by the point counts, four numbers for the
// first cluster and three for the second. A cluster with no elements is kept.
TEST_F(Mesh2DSmallTest, ClusterHeaderAndConnectivity) {
  FMesh["CLUSTERI"] = TIntValues{4, 2, 3, 0, -1, 10, 11, 12, 13, 20, 21, 22};
  ASSERT_TRUE(LoadBoth());
  ASSERT_EQ(FModel.Clusters().Count(), 2);
  const model::TCluster& first = FModel.Clusters().Items(0);
  const model::TCluster& second = FModel.Clusters().Items(1);
  EXPECT_EQ(first.NPts(), 4);
  EXPECT_EQ(first.Nel(), 2);
  EXPECT_EQ(Mesh2DConnectivity(first), (std::vector<std::int32_t>{10, 11, 12, 13}));
  EXPECT_EQ(second.NPts(), 3);
  EXPECT_EQ(Mesh2DConnectivity(second), (std::vector<std::int32_t>{20, 21, 22}));
}

TEST_F(Mesh2DSmallTest, ClusterDamage) {
  struct Case {
    TIntValues Values;
    const char* Errors;
  };
  // In the first row the outlines need 4 + 3 = 7 numbers and 6 are there. In the second the point
  // count is negative. The third is sound in itself, but asks for 3 elements where the small mesh
  // has rows for 2, so the blame falls on the element block.
  for (const Case& c : {Case{{4, 2, 3, 0, -1, 10, 11, 12, 13, 20, 21}, "Read past end of MSH.CLUSTERI\r\n"},
                        Case{{-4, 2, 3, 0, -1, 10}, "Wrong size of MSH.CLUSTERI\r\n"},
                        // The clusters ask for more elements than the blocks hold.
                        Case{{3, 3, -1, 1, 3, 9}, "Wrong size of MSH.SOILELMI\r\n"}}) {
    TDataModel model(nullptr, nullptr);
    FMesh["CLUSTERI"] = c.Values;
    std::string errors;
    EXPECT_FALSE(LoadInto(model, FMesh, &errors));
    EXPECT_EQ(errors, c.Errors);
    EXPECT_EQ(model.SoilElementList().Count(), 0);
  }
}

// Each -1 switches to the other direction and back: 3 and 4 go to x, 5 to y, and 6 to x again.
// FIXROTAI has no such marks and is taken as a plain list.
TEST_F(Mesh2DSmallTest, FixityBlocks) {
  FMesh["FIXATIOI"] = TIntValues{3, 4, -1, 5, -1, 6};
  FMesh["FIXROTAI"] = TIntValues{7, 8};
  ASSERT_TRUE(LoadBoth());
  EXPECT_EQ(FModel.FixationsX(), (std::vector<std::int32_t>{3, 4, 6}));
  EXPECT_EQ(FModel.FixationsY(), (std::vector<std::int32_t>{5}));
  EXPECT_EQ(FModel.RotFix(), (std::vector<std::int32_t>{7, 8}));
}

// A triple is a node number, its x displacement and its y displacement. Zero means fixed in that
// direction; 0.5 or a huge value such as 1e12 does not. Once the block exists it replaces what
// FIXATIOI gave, even when it is empty.
TEST_F(Mesh2DSmallTest, PrescribedDisplacementTriplesReplaceTheFixities) {
  struct Case {
    TDblValues Triples;
    std::vector<std::int32_t> X, Y;
  };
  // In the fourth row 6.5 is cut to node 6, which is free in x and fixed in y. Node 2 is fixed
  // both ways, and the single 9 at the end is no whole triple and is left out.
  for (const Case& c : {Case{{7, 0, 1e12}, {7}, {}}, Case{{7, 0, 0}, {7}, {7}}, Case{{7, 0, 0.5}, {}, {}},
                        Case{{6.5, 1e11, 0, 2, 0, 0, 9}, {2}, {6, 2}}, Case{{}, {}, {}}}) {
    TDataModel model(nullptr, nullptr);
    TBlockSet mesh = testing2d::SmallMeshBlocks();
    mesh["FIXATIOI"] = TIntValues{3, -1, 4};
    mesh["DISPLA2R"] = c.Triples;
    std::string errors;
    ASSERT_TRUE(LoadInto(model, mesh, &errors)) << errors;
    EXPECT_EQ(model.FixationsX(), c.X) << c.Triples.size();
    EXPECT_EQ(model.FixationsY(), c.Y) << c.Triples.size();
  }
}

// The small mesh has nodes 1 to 9, so 10 is out of range. In the SOILELMI row the leading 0 stands
// before the first element and is no node; the refused 0 is the last node of the second element.
TEST_F(Mesh2DSmallTest, NodeNumbersThatNameNoNodeAreReportedByBlock) {
  struct Case {
    const char* Block;
    testing2d::TBlockValues Values;
    const char* Errors;
  };
  const Case cases[] = {
      {"FIXATIOI", TIntValues{3, 10}, "Invalid node number 10 in MSH.FIXATIOI\r\n"},
      {"DISPLA2R", TDblValues{std::nan(""), 0, 0}, "Invalid node number NAN in MSH.DISPLA2R\r\n"},
      {"SOILELMI", TIntValues{0, 1, 3, 9, 2, 6, 5, 1, 9, 7, 5, 8, 0}, "Invalid node number 0 in MSH.SOILELMI\r\n"},
  };
  for (const Case& c : cases) {
    TDataModel model(nullptr, nullptr);
    TBlockSet mesh = testing2d::SmallMeshBlocks();
    mesh[c.Block] = c.Values;
    std::string errors;
    EXPECT_FALSE(LoadInto(model, mesh, &errors)) << c.Block;
    EXPECT_EQ(errors, c.Errors);
    // A refused block leaves nothing behind: node 3 stands before the bad 10 in FIXATIOI and is
    // still not kept.
    EXPECT_TRUE(model.FixationsX().empty()) << c.Block;
    EXPECT_EQ(model.SoilElementList().Count(), 0) << c.Block;
  }
}

// SIGNODEI is walked from position 1, so 99 is passed over although no such node exists. Then 9 is
// kept, 0 is kept, 12 is dropped for lying where 9 lies, and the second 9 is dropped as a repeat.
// That leaves {9, 0}.
TEST_F(Mesh2DSmallTest, DuplicateInputNodesAreDroppedButNotTheFirstOrZeros) {
  // Nodes 9 and 12 share a position: position 0 of SIGNODE is not read.
  TDblValues coordinates = std::get<TDblValues>(FMesh["NODECOOR"]);
  coordinates.insert(coordinates.end(), {0, 0, 0, 0, 2, 2});  // nodes 10, 11, 12
  FMesh["NODECOOR"] = coordinates;
  // Both node counts go from 9 to 12 to agree with the three nodes added to the coordinate block.
  FInput["COUNTERI"] = TIntValues{2, 12, 0, 12, 0, 0, 0};
  FMesh["SIGNODEI"] = TIntValues{99, 9, 0, 12, 9};
  ASSERT_TRUE(LoadBoth());
  EXPECT_EQ(FModel.InputNodes(), (std::vector<std::int32_t>{9, 0}));
}

// Both fixity blocks hold a valid node, 3 in one and 4 in the other, so the empty list shows that
// neither was used for this call type.
TEST_F(Mesh2DSmallTest, CurveCallsSkipTheFixities) {
  FModel.SetCallType(model::TCallType::CurveResults);
  FMesh["FIXATIOI"] = TIntValues{3};
  FMesh["DISPLA2R"] = TDblValues{4, 0, 0};
  ASSERT_TRUE(LoadBoth());
  EXPECT_TRUE(FModel.FixationsX().empty());
}

// The header text decides which blocks are looked at. The contour and stress point blocks may then
// be absent, and the bad MINBEAMI brings no message because it is not read.
TEST_F(Mesh2DSmallTest, VersionSevenMeshReadsOnlyNodesClustersElementsAndInterfaces) {
  FMesh["FIXATIOI"] = TIntValues{3};
  FMesh.erase("CONTOURI");
  FMesh.erase("GPOINTSR");
  FMesh["MINBEAMI"] = TIntValues{1};  // would be a wrong size
  std::string errors;
  ASSERT_TRUE(LoadBoth(&errors, "MSH2D 7 mesh")) << errors;
  EXPECT_EQ(FModel.SoilElementList().Count(), 2);
  EXPECT_TRUE(FModel.FixationsX().empty());
  EXPECT_EQ(FModel.SoilSetUp().StressPointCount(), 0);
}

// The size of an element is sqrt(|det|) / 2: the determinant 4 gives 1 and -1 gives 0.5, so the
// smallest is 0.5. The sign is kept in the element itself.
TEST_F(Mesh2DSmallTest, ElementsStressPointsAndSmallestElement) {
  FMesh["SOILELMR"] = TDblValues{4, -1};
  ASSERT_TRUE(LoadBoth());
  ASSERT_EQ(FModel.SoilElementList().Count(), 2);
  const model::TSoilElem& second = *FModel.SoilElementList().Items(1);
  EXPECT_EQ(second.GlobalID().AsOneBasedIndex(), 2);
  EXPECT_EQ(second.GetConnectivity(0), 1);
  EXPECT_EQ(second.GetConnectivity(5), 4);
  EXPECT_EQ(second.Det(), -1.0);
  EXPECT_EQ(FModel.GenInfo().SmallestElem, 0.5);
  EXPECT_EQ(FModel.SoilSetUp().StressPointCount(), 6);
  // Stress point numbers run on through the elements. With 3 points each, local index 2 of the
  // second element is number 3 + 2 + 1 = 6.
  const model::TStressPoint* point = second.GetStressPoint(2);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->ID(), 6);
  EXPECT_EQ(point->Coord().X, 0.8);
  EXPECT_EQ(point->Coord().Y, 1.8);
}

TEST_F(Mesh2DSmallTest, StressPointsOfAnotherCountThanTheElementsHaveAreRefused) {
  // 6-node elements have 3 stress points; GENERAL claims 4 and GPOINTS fits
  // that claim. The input file already refuses the claim, naming its block.
  FInput["GENERALI"] = TIntValues{6, 3, 0, 4};
  // 16 values are 2 elements times 4 points times 2 coordinates, so a size check against the
  // claimed count would pass. The refusal has to come from the fixed pairing of 6 nodes with 3
  // stress points.
  FMesh["GPOINTSR"] = TDblValues(16, 0.5);
  std::string errors;
  EXPECT_FALSE(LoadBoth(&errors));
  EXPECT_EQ(errors, "Invalid value 4 at position 3 of INP.GENERALI: elements of 6 nodes have 3 stress points\r\n");
  EXPECT_EQ(FModel.SoilSetUp().StressPointCount(), 0);
}

// A case damages either the general block or one coordinate. Bad counts are refused by the input
// loader, so the mesh file is not reached; bad coordinates leave the general block sound and are
// refused by the mesh loader.
TEST_F(Mesh2DSmallTest, CountsAndCoordinatesNoModelCanHaveAreRefusedNamingTheirBlock) {
  struct TCase {
    const char* Name;
    TIntValues General;
    // Position in the coordinate block, which has two values to a node. Position 4 is the x of
    // node 3, and position 17 is 17 / 2 = 8 with rest 1, the y of node 9.
    int Coordinate;  // -1: none damaged
    double Value;
    std::string Errors;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<TCase> cases = {
      {"negative stress points",
       {6, 3, 0, -3},
       -1,
       0,
       "Invalid value -3 at position 3 of INP.GENERALI: elements of 6 nodes have 3 stress points\r\n"},
      {"15-node stress points",
       {15, 3, 0, 3},
       -1,
       0,
       "Invalid value 3 at position 3 of INP.GENERALI: elements of 15 nodes have 12 stress points\r\n"},
      {"not a number",
       {6, 3, 0, 3},
       4,
       std::nan(""),
       "Coordinate NAN of node 3 in MSH.NODECOOR is not a finite number\r\n"},
      {"infinite", {6, 3, 0, 3}, 17, inf, "Coordinate INF of node 9 in MSH.NODECOOR is not a finite number\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDataModel model(nullptr, nullptr);
    model.SetCallType(model::TCallType::CalculationResults);
    // Written in every round, also by the coordinate cases, because FInput is shared by the loop
    // and would otherwise keep the bad counts of an earlier case.
    FInput["GENERALI"] = c.General;
    TBlockSet mesh = testing2d::SmallMeshBlocks();
    if (c.Coordinate >= 0) std::get<TDblValues>(mesh["NODECOOR"])[static_cast<std::size_t>(c.Coordinate)] = c.Value;
    std::string errors;
    EXPECT_FALSE(LoadInto(model, mesh, &errors));
    EXPECT_EQ(errors, c.Errors);
    EXPECT_EQ(model.SoilElementList().Count(), 0);
  }
}

// The middle row begins with node 1 twice, which makes its corners coincide, and it is left out of
// the model. The third row then becomes element 2 and not 3, in the model's list, in the lookup by
// ID and in the cluster's own list.
TEST_F(Mesh2DSmallTest, AFilteredElementLeavesNoGapInTheNumbering) {
  // Three elements in one cluster; the middle one has two equal corners.
  FInput["COUNTERI"] = TIntValues{3, 9, 0, 9, 0, 0, 0};
  // One cluster with 3 outline points and 3 elements. The count includes the row that is filtered,
  // since it has to match the rows in the element block.
  FMesh["CLUSTERI"] = TIntValues{3, 3, -1, 1, 3, 9};
  FMesh["SOILELMI"] = TIntValues{0, 1, 3, 9, 2, 6, 5, 1, 1, 9, 5, 5, 5, 1, 9, 7, 5, 8, 4};
  FMesh["SOILELMR"] = TDblValues{4, 9, 4};
  // These are the stress points of the two-element mesh. They are enough here because the filtered
  // row has none of its own in the block.
  FMesh["GPOINTSR"] = std::get<TDblValues>(testing2d::SmallMeshBlocks()["GPOINTSR"]);
  std::string errors;
  ASSERT_TRUE(LoadBoth(&errors)) << errors;
  ASSERT_EQ(FModel.SoilElementList().Count(), 2);
  const model::TSoilElem& last = *FModel.SoilElementList().Items(1);
  EXPECT_EQ(last.GlobalID().AsOneBasedIndex(), 2);
  EXPECT_EQ(last.GetConnectivity(2), 7);
  EXPECT_EQ(FModel.SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(2)), &last);
  const model::TSoilElemList& own = FModel.Clusters().Items(0).SoilElemList();
  ASSERT_EQ(own.Count(), 2);
  EXPECT_EQ(own.Items(1), &last);
  // The filtered row still counts for the smallest element: sqrt(4) / 2.
  EXPECT_EQ(FModel.GenInfo().SmallestElem, 1.0);
}

// Two blocks are bad, the missing coordinates and a MINBEAMI of the wrong size, but one message is
// expected. The empty clusters, contour and structures show that reading ended at the coordinates
// and did not go on with the rest.
TEST_F(Mesh2DSmallTest, AfterTheFirstFailingReaderNothingElseIsReadOrReported) {
  FMesh.erase("NODECOOR");
  FMesh["MINBEAMI"] = TIntValues{1};  // would be a wrong size
  std::string errors;
  EXPECT_FALSE(LoadBoth(&errors));
  EXPECT_EQ(errors, "Unable to find MSH.NODECOOR\r\n");
  EXPECT_EQ(FModel.Clusters().Count(), 0);
  EXPECT_TRUE(FModel.Contour().empty());
  EXPECT_EQ(FModel.StructureList().Count(), 0);
}

// The 0 and the -1 are passed over and the node numbers around them are kept in order. Here the -1
// does not end the list, since 7 comes after it.
TEST_F(Mesh2DSmallTest, ContractionNodes) {
  FMesh["CONTRACI"] = TIntValues{0, 5, -1, 7};
  ASSERT_TRUE(LoadBoth());
  EXPECT_EQ(FModel.ContractionNodes(), (std::vector<std::int32_t>{5, 7}));
}

// The node count of 9 comes from the input file, while the model holds no node at all. The missing
// coordinate block would make an ordinary load fail, so success proves that the mesh file was left
// unread.
TEST_F(Mesh2DSmallTest, WithTheLibraryMeshTheMeshFileIsNotReadButTheInputFileIs) {
  // The mesh readers never ask the library's mesh: an interface without a
  // library stands for it.
  FModel.SetRodkinMesh(std::make_shared<rodkin::TRodkinMeshInterface>(nullptr, nullptr));
  FMesh.erase("NODECOOR");  // no reader looks for it
  FMesh["CONTRACI"] = TIntValues{5};
  std::string errors;
  ASSERT_TRUE(LoadBoth(&errors)) << errors;
  EXPECT_EQ(FModel.GenInfo().NrNodes, 9);
  EXPECT_EQ(FModel.Nodes().Count(), 0);
  EXPECT_EQ(FModel.Clusters().Count(), 0);
  EXPECT_TRUE(FModel.ContractionNodes().empty());
}

// ---- structures and loads ----

TEST_F(Mesh2DSmallTest, LineLoadLayouts) {
  struct Case {
    TIntValues Traload;
    std::vector<std::int32_t> ChainsA, ChainsB;
  };
  // The first row is system A, then B: chains 7 and 8, a -1, three nodes for each of them, a -1,
  // chain 9, a -1 and its three nodes. In the last row A is empty, the 0 stands where the -1
  // between the systems stood, and chain 5 belongs to B.
  const Case cases[] = {
      {{7, 8, -1, 1, 2, 3, 3, 6, 9, -1, 9, -1, 7, 8, 9}, {7, 8}, {9}},
      {{-1, -1, -1}, {}, {}},
      // No -1 at all: system A is empty and system B runs from position 2 to the end.
      {{0, 0, 4, 1, 2, 3}, {}, {}},
      {{-1, 0, 5, -1, 1, 2, 3}, {}, {5}},
  };
  for (const Case& c : cases) {
    TDataModel model(nullptr, nullptr);
    TBlockSet mesh = testing2d::SmallMeshBlocks();
    mesh["TRALOADI"] = c.Traload;
    const std::size_t loads = c.ChainsA.size() + c.ChainsB.size();
    TDblValues components;
    // A line load takes two components for each of its three nodes, six values in all. The three
    // loads of the first row need 18, and rows without loads get an empty block.
    for (std::size_t k = 0; k < 2 * 3 * loads; ++k) components.push_back(static_cast<double>(k));
    mesh["TRALOADR"] = components;
    std::string errors;
    ASSERT_TRUE(LoadInto(model, mesh, &errors)) << errors;
    std::vector<std::int32_t> chainsA, chainsB;
    for (int i = 0; i < model.StructureList().Count(); ++i) {
      const auto* load = dynamic_cast<const model::TStructureLoad*>(model.StructureList().Items(i));
      // The list may hold structures of other kinds. A failed pointer cast gives null and is
      // skipped, and point loads, which share the class, are sorted out by type.
      if (load == nullptr || load->StructureType() != model::fsLineLoad) continue;
      (load->LoadType() == model::LoadTypeA ? chainsA : chainsB).push_back(load->ChainNo());
    }
    EXPECT_EQ(chainsA, c.ChainsA) << c.Traload.size();
    EXPECT_EQ(chainsB, c.ChainsB) << c.Traload.size();
  }
}

// The row {2, 0, 42} of NFORCESI announces two loads in system A and names one node; {-1, 0} has a
// negative count. A lone {1} lacks the second count. The value blocks are refused when they hold
// fewer numbers than the integer blocks ask for.
TEST_F(Mesh2DSmallTest, LoadBlocksThatPointPastTheirEndAreRefused) {
  struct Case {
    const char* Block;
    testing2d::TBlockValues Values;
    const char* Errors;
  };
  const Case cases[] = {
      {"TRALOADI", TIntValues{7, -1}, "Wrong size of MSH.TRALOADI\r\n"},
      // Chain 7 needs three nodes after the -1.
      {"TRALOADI", TIntValues{7, -1, 1, 2}, "Wrong size of MSH.TRALOADI\r\n"},
      {"TRALOADR", TDblValues{1}, "Wrong size of MSH.TRALOADR\r\n"},
      {"NFORCESI", TIntValues{1}, "Wrong size of MSH.NFORCESI\r\n"},
      {"NFORCESI", TIntValues{2, 0, 42}, "Wrong size of MSH.NFORCESI\r\n"},
      {"NFORCESI", TIntValues{-1, 0}, "Wrong size of MSH.NFORCESI\r\n"},
      {"NFORCESR", TDblValues{}, "Wrong size of MSH.NFORCESR\r\n"},
  };
  for (const Case& c : cases) {
    TDataModel model(nullptr, nullptr);
    TBlockSet mesh = testing2d::SmallMeshBlocks();
    // A sound set to start from: line load chain 7 on nodes 1, 2 and 3 with its six components,
    // and one point load on node 5 with two. The case then replaces one of the four blocks, so the
    // message can be traced to that block.
    mesh["TRALOADI"] = TIntValues{7, -1, 1, 2, 3, -1, -1};
    mesh["TRALOADR"] = TDblValues(6, 1.0);
    mesh["NFORCESI"] = TIntValues{1, 0, 5};
    mesh["NFORCESR"] = TDblValues{5, -3};
    mesh[c.Block] = c.Values;
    std::string errors;
    EXPECT_FALSE(LoadInto(model, mesh, &errors));
    EXPECT_EQ(errors, c.Errors) << c.Block;
  }
}

// NFORCESI begins with the load counts of systems A and B, here 1 and 2, and the nodes follow. In
// NFORCESR a system lists its x values first and then its y values: B has 1, 2 and then 10, 20, so
// node 7 gets (1, 10) and node 8 gets (2, 20).
TEST_F(Mesh2DSmallTest, PointLoadsOfBothSystems) {
  FMesh["NFORCESI"] = TIntValues{1, 2, 5, 7, 8};
  FMesh["NFORCESR"] = TDblValues{5, -3, 1, 2, 10, 20};
  ASSERT_TRUE(LoadBoth());
  std::vector<std::tuple<int, int, double, double>> loads;  // system, node, x, y
  for (model::TStructure* s : Structures(model::fsPointLoad)) {
    const auto& load = dynamic_cast<const model::TStructureLoad&>(*s);
    const geometry::TVrkPointRec f = s->Forces()[0].GetResultVector(model::TStructureForces::rtvLoad);
    loads.emplace_back(load.LoadType(), s->GetNode(0)->ID(), f.X, f.Y);
  }
  EXPECT_EQ(loads, (std::vector<std::tuple<int, int, double, double>>{
                       {model::LoadTypeA, 5, 5, -3}, {model::LoadTypeB, 7, 1, 10}, {model::LoadTypeB, 8, 2, 20}}));
}

// With structures switched off, a sound plate block builds nothing and a bad interface block
// causes no error. The point load still has to appear, so loads do not depend on this switch.
TEST_F(Mesh2DSmallTest, WithoutStructuresOnlyLoadsAndTunnelNumbersAreRead) {
  FModel.SetShouldReadStructures(false);
  FMesh["MINBEAMI"] = TIntValues{1, 1, 2, 3};  // read only with structures
  FMesh["INTCHAII"] = TIntValues{1};           // a wrong size nobody looks at
  FMesh["NFORCESI"] = TIntValues{1, 0, 5};
  FMesh["NFORCESR"] = TDblValues{5, -3};
  FMesh["CIRBEAMI"] = TIntValues{1};
  std::string errors;
  ASSERT_TRUE(LoadBoth(&errors)) << errors;
  EXPECT_TRUE(Structures(model::fsPlate2D).empty());
  EXPECT_EQ(Structures(model::fsPointLoad).size(), 1u);
}

// Position 2 of COUNTERI announces one interface, and the chain, node and stress point blocks must
// then fit that number. The chain number 4 from INTCHAII ends up on the structure.
TEST_F(Mesh2DSmallTest, InterfaceBlocks) {
  FInput["COUNTERI"] = TIntValues{2, 9, 1, 9, 0, 0, 0};
  FMesh["INTCHAII"] = TIntValues{4};
  FMesh["INTFACEI"] = TIntValues{1, 2, 3, 4, 5, 6, 1, 2};
  FMesh["INTFACER"] = TDblValues{0.1, 99};
  FMesh["INTFGPOR"] = TDblValues{0.5, 1, 1.5, 0, 0, 0};
  std::string errors;
  ASSERT_TRUE(LoadBoth(&errors)) << errors;
  const auto interfaces = Structures(model::fsInterface);
  ASSERT_EQ(interfaces.size(), 1u);
  EXPECT_EQ(interfaces[0]->ChainNo(), 4);

  // Stress-point coordinates of another count build nothing.
  TDataModel model(nullptr, nullptr);
  // Five values instead of six. The load must be refused before a structure is built, hence the
  // empty list in the second model.
  FMesh["INTFGPOR"] = TDblValues{0.5, 1, 1.5, 0, 0};
  EXPECT_FALSE(LoadInto(model, FMesh, &errors));
  EXPECT_EQ(errors, "Wrong size of MSH.INTFGPOR\r\n");
  EXPECT_EQ(model.StructureList().Count(), 0);
}

// The plate block names chains 4 and 6 first and then three nodes for each. A tunnel number is the
// one-based place of the chain in CIRBEAMI: in {6, 5, 4} chain 6 is at place 1 and chain 4 at
// place 3. Chain 5 matches no plate and does no harm.
TEST_F(Mesh2DSmallTest, PlatesTakeTheirTunnelNumbers) {
  FMesh["MINBEAMI"] = TIntValues{4, 6, 1, 2, 3, 3, 6, 9};
  FMesh["CIRBEAMI"] = TIntValues{6, 5, 4};
  ASSERT_TRUE(LoadBoth());
  const auto plates = Structures(model::fsPlate2D);
  ASSERT_EQ(plates.size(), 2u);
  for (model::TStructure* plate : plates)
    EXPECT_EQ(dynamic_cast<model::TStructurePlate2D&>(*plate).TunnelID(), plate->ChainNo() == 6 ? 1 : 3);
}

TEST_F(Mesh2DSmallTest, StructureBlockChecks) {
  struct Case {
    const char* Block;
    testing2d::TBlockValues Values;
    const char* Errors;
  };
  // Some blocks are checked in two steps, and the paired rows show it: with a wrong length the
  // block itself is refused, and with a right one the complaint moves to the companion it needs,
  // PRESDISR or EMBBECHI. BCDRAIII without its companion loads without a message.
  const Case cases[] = {
      {"INTCHAII", TIntValues{1}, "Wrong size of MSH.INTCHAII\r\n"},
      {"MINBEAMI", TIntValues{1, 1, 2}, "Wrong size of MSH.MINBEAMI\r\n"},
      {"TEXTILEI", TIntValues{1, 1, 2}, "Wrong size of MSH.TEXTILEI\r\n"},
      {"PRESDISI", TIntValues{1, 1, 2}, "Wrong size of MSH.PRESDISI\r\n"},
      {"PRESDISI", TIntValues{1, 1, 2, 3}, "Unable to find MSH.PRESDISR\r\n"},
      {"EMBBEAMI", TIntValues{1, 2, 3, 4, 5}, "Wrong size of MSH.EMBBEAMI\r\n"},
      {"EMBBEAMI", TIntValues{1, 2, 3, 4, 5, 6}, "Unable to find MSH.EMBBECHI\r\n"},
      {"NDRAINSI", TIntValues{1, 2}, "Wrong size of MSH.NDRAINSI\r\n"},
      {"NODWELLI", TIntValues{1, 2}, "Wrong size of MSH.NODWELLI\r\n"},
      {"BCDRAIII", TIntValues{3}, ""},
  };
  for (const Case& c : cases) {
    TDataModel model(nullptr, nullptr);
    TBlockSet mesh = testing2d::SmallMeshBlocks();
    mesh[c.Block] = c.Values;
    std::string errors;
    EXPECT_EQ(LoadInto(model, mesh, &errors), std::string(c.Errors).empty()) << c.Block;
    EXPECT_EQ(errors, c.Errors) << c.Block;
  }

  // Both blocks are present now, but six numbers in EMBBEAMI do not go with two chains in
  // EMBBECHI. This message names both blocks and has a blank before its line end, which the
  // comparison includes.
  FMesh["EMBBEAMI"] = TIntValues{1, 2, 3, 4, 5, 6};
  FMesh["EMBBECHI"] = TIntValues{1, 2};
  std::string errors;
  EXPECT_FALSE(LoadBoth(&errors));
  EXPECT_EQ(errors, "Wrong size of MSH.EMBBEAMI, EMBBECHI.Count \r\n");
}

// The older NDRAINSI block is accepted when its size is right, but it gives no drain structure.
// Drains come from the pair BCDRAIII and BCDRAICI, the first holding node counts and the second
// the nodes.
TEST_F(Mesh2DSmallTest, BoundaryConditionDrainsReplaceTheOlderDrains) {
  FMesh["NDRAINSI"] = TIntValues{1, 1, 2, 3};
  std::string errors;
  ASSERT_TRUE(LoadBoth(&errors)) << errors;
  EXPECT_TRUE(Structures(model::fsDrain).empty());

  TDataModel model(nullptr, nullptr);
  FMesh["BCDRAIII"] = TIntValues{2, 3};
  // Counts 2 and 3 split the five nodes into {1, 2} and {4, 5, 6}. The well block below asks for
  // two nodes and has one, so the load fails at the wells, after the drains were built; they stay
  // in the model.
  FMesh["BCDRAICI"] = TIntValues{1, 2, 4, 5, 6};
  FMesh["BCWELLII"] = TIntValues{2};
  FMesh["BCWELLCI"] = TIntValues{7};  // one node short
  EXPECT_FALSE(LoadInto(model, FMesh, &errors));
  EXPECT_EQ(errors, "Wrong size of MSH.BCWELLCI\r\n");
  std::vector<int> drainNodes;
  for (int i = 0; i < model.StructureList().Count(); ++i)
    if (model.StructureList().Items(i)->StructureType() == model::fsDrain)
      drainNodes.push_back(model.StructureList().Items(i)->NodeCount());
  EXPECT_EQ(drainNodes, (std::vector<int>{2, 3}));
}

// ---- damage over the reference projects ----

enum class TMesh2DDamage { Removed, OneShort, OtherType };

// Block is the full name of eight characters, seven for the name and a last one for the type
// letter. DamageBlockFile relies on that length when it splits the two.
struct TMesh2DDamageCase {
  const char* File;   // "inp" or "msh"
  const char* Block;  // full name
  TMesh2DDamage Damage;
};

// The texts are picked by the numeric value of the damage, so they must stay in the order of
// TMesh2DDamage. The result becomes part of a test name and is limited to letters, digits and
// underscores.
std::string DamageName(const TMesh2DDamageCase& c) {
  static const char* names[] = {"removed", "short", "retyped"};
  return std::string(c.File) + "_" + c.Block + "_" + names[static_cast<int>(c.Damage)];
}

// Rewrites "path" with one block damaged.
void DamageBlockFile(const std::string& path, const std::string& target, const TMesh2DDamageCase& c) {
  // The fatal checks in this helper leave the helper and not the test that called it. In that case
  // the target is not written, and the test goes on and fails on the path it then tries to load.
  files::TBinaryFile file(path, files::cmInMemory);
  const std::string name = std::string(c.Block).substr(0, 7);
  files::TBlockType type{};
  ASSERT_TRUE(files::LetterToBlockType(c.Block[7], type));
  auto* block = dynamic_cast<files::TDataBlock*>(file.GetByName(name, type));
  ASSERT_NE(block, nullptr) << c.Block;
  switch (c.Damage) {
    case TMesh2DDamage::Removed: file.Delete(name, type); break;
    case TMesh2DDamage::OneShort:
      ASSERT_GT(block->Count(), 0) << c.Block;
      block->Delete(block->Count() - 1);
      break;
    case TMesh2DDamage::OtherType: {
      const files::TBlockType other = type == files::btInteger ? files::btDouble : files::btInteger;
      // A block of the same name may already exist with the other type, as with GENERALI and
      // GENERALR. It is deleted first, so that the retyped block holds exactly the values added
      // below.
      if (file.GetByName(name, other) != nullptr) file.Delete(name, other);
      auto& copy = file.GetOrCreateDataBlock(name, other, true);
      // The count is kept and the values become zeros, since the loader has to miss the block by
      // its type. The original is deleted after the loop because the loop still asks it for its
      // count.
      for (int k = 0; k < block->Count(); ++k) copy.Add("0");
      file.Delete(name, type);
      break;
    }
  }
  file.SaveAsBinary(target);
}

class Mesh2DDamageTest : public ::testing::TestWithParam<std::tuple<const char*, TMesh2DDamageCase>> {};

// Damages one of the two files of a project and loads the pair, the other file coming straight
// from the reference data. The load must fail with a message that contains label and block name,
// such as "MSH.CLUSTERI"; the rest of the text is left open.
TEST_P(Mesh2DDamageTest, LoadAnswersFalseNamingLabelAndBlock) {
  model::InitializeDataModelTexts();
  const auto& [project, c] = GetParam();
  const fs::path data = fs::path(VRK_TEST_DATA_DIR) / project / "footing2d.v2dxdat";
  TLoader2DFolder folder;
  std::string inp = (data / "data.inp").string();
  std::string msh = (data / "data.msh").string();
  // A reference to one of the two path strings. It first gives the source to damage, and assigning
  // the target to it redirects just that loader to the damaged copy.
  std::string& damaged = std::string(c.File) == "inp" ? inp : msh;
  const std::string target = folder.File(std::string("damaged.") + c.File);
  DamageBlockFile(damaged, target, c);
  damaged = target;

  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  TINPLoader input(inp, model);
  const bool inputLoaded = input.Load();
  std::string errors = input.ErrorText();
  bool loaded = inputLoaded;
  // The mesh loader runs only after a good input file. For a damaged input file the errors are
  // therefore those of the input loader, and for a damaged mesh file they are replaced by those of
  // the mesh loader.
  if (inputLoaded) {
    TMshLoader mesh(msh, model);
    loaded = mesh.Load();
    errors = mesh.ErrorText();
  }
  EXPECT_FALSE(loaded);
  const std::string label = std::string(c.File) == "inp" ? "INP." : "MSH.";
  EXPECT_NE(errors.find(label + c.Block), std::string::npos) << errors;
}

// Lists damages that must make a load fail, so a block whose loss is tolerated does not belong
// here. There are 3 x 3 + 2 cases for the input file and 6 x 3 + 10 x 2 + 1 for the mesh file, 50
// together.
std::vector<TMesh2DDamageCase> Mesh2DDamageCases() {
  std::vector<TMesh2DDamageCase> cases;
  for (const char* block : {"COUNTERI", "GENERALI", "GENERALR"})
    for (TMesh2DDamage d : {TMesh2DDamage::Removed, TMesh2DDamage::OneShort, TMesh2DDamage::OtherType})
      cases.push_back({"inp", block, d});
  for (const char* block : {"GENVALUR", "ADDITIOR"}) cases.push_back({"inp", block, TMesh2DDamage::OneShort});
  for (const char* block : {"NODECOOR", "SOILELMI", "SOILELMR", "GPOINTSR", "NFORCESI", "TRALOADI"})
    for (TMesh2DDamage d : {TMesh2DDamage::Removed, TMesh2DDamage::OneShort, TMesh2DDamage::OtherType})
      cases.push_back({"msh", block, d});
  for (const char* block : {"CLUSTERI", "CONTOURI", "INTCHAII", "INTFACEI", "MINBEAMI", "TEXTILEI", "NODANCHI",
                            "FIXANCHI", "NFORCESR", "TRALOADR"})
    for (TMesh2DDamage d : {TMesh2DDamage::Removed, TMesh2DDamage::OtherType}) cases.push_back({"msh", block, d});
  cases.push_back({"msh", "CLUSTERI", TMesh2DDamage::OneShort});
  return cases;
}

// Combines the 50 cases with both projects into 100 tests. A name joins project, file, block and
// damage, for example "footing2d_15text_msh_CLUSTERI_short", and must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Blocks, Mesh2DDamageTest,
                         ::testing::Combine(::testing::Values("footing2d", "footing2d-15text"),
                                            ::testing::ValuesIn(Mesh2DDamageCases())),
                         [](const auto& info) {
                           std::string project = std::get<0>(info.param);
                           std::replace(project.begin(), project.end(), '-', '_');
                           return project + "_" + DamageName(std::get<1>(info.param));
                         });

// A missing file is reported with its full path and the usual line end. For a file that is no
// block file, the test asks just that the message mentions the file name.
TEST(Mesh2DFiles, MissingOrBrokenFilesGiveTheBlockFilesMessage) {
  model::InitializeDataModelTexts();
  TLoader2DFolder folder;
  TDataModel model(nullptr, nullptr);
  TINPLoader missing(folder.File("data.inp"), model);
  EXPECT_FALSE(missing.Load());
  EXPECT_EQ(missing.ErrorText(), "File not found: " + folder.File("data.inp") + "\r\n");

  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the loader opens the file.
  std::ofstream(folder.File("data.msh")) << "not a block file\n";
  TMshLoader broken(folder.File("data.msh"), model);
  EXPECT_FALSE(broken.Load());
  EXPECT_NE(broken.ErrorText().find("data.msh"), std::string::npos) << broken.ErrorText();
}

}  // namespace
}  // namespace vrk::results
