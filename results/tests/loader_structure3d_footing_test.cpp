// The structure readers of a 3D step over the footing3d reference project:
// the project has no structures, so what they give back are the fixities of
// the load files; every reader runs over every saved step without a message.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/result3d_structure_reader.h"
#include "results/loaders/zin_loader.h"
#include "results/loaders/zms_loader.h"

namespace vrk::results::structure3d_footing_test {

// VRK_SOURCE_DIR has to come from the build as a path to the source root, so the tests find their
// data whatever the working directory is.
const std::filesystem::path kFootingFolder = std::filesystem::path(VRK_SOURCE_DIR) / "results/tests/data/footing3d";
const std::filesystem::path kFootingData = kFootingFolder / "footing3d.v3ddat";

// Bare loader that holds the files and collects the messages for one reader; the tests fill in the
// files they need and leave the others unset.
class TFootingStepLoader : public TBaseResultLoader {
 public:
  using TBaseResultLoader::TBaseResultLoader;
  int GetCoordinateCount() const override { return 3; }
  // Stays null unless a test sets it. The readers reach it through the callback given to their
  // constructor, not through the base class.
  std::unique_ptr<files::TBinaryFile> Water;
};

std::unique_ptr<files::TBinaryFile> OpenFootingFile(const std::string& name) {
  // Blocks may be edited freely after this call: the edits stay in memory as long as nobody calls
  // Save, so the reference project on disk keeps its values.
  return std::make_unique<files::TBinaryFile>((kFootingData / name).string(), files::cmInMemory);
}

// Every structure reader in the order the step loader runs them.
void RunAllStructureReaders(TResult3DStructureReader& reader, TDataModel& model) {
  reader.ReadFlowBoundaries();
  reader.ReadConnections();
  // The per-type lists are built from the structure list, so this follows the flow boundaries and
  // connections and precedes the readers of results per structure type.
  model.FillStructureTypeList();
  reader.ReadTunnelContraction();
  reader.ReadFixities();
  reader.ReadBeamPlasticPoints();
  reader.ReadEmbeddedBeamPlasticPoints();
  reader.ReadPlatePlasticPoints();
  reader.ReadInterfacePlasticHistory();
  // Creates the empty force records per node and stress point that the load and force readers
  // below fill in, so it has to stay ahead of them.
  model.StructureList().CreateForces();
  reader.ReadWaterLoads();
  reader.ReadPointLoads();
  reader.ReadLineLoads();
  reader.ReadDistributedLoads();
  reader.ReadPrescribedDisplacements();
  reader.ReadMovingLoadCoordinates();
  reader.ReadBeamForces();
  reader.ReadBeamForceEnvelopes();
  reader.ReadBeamTorsion();
  reader.ReadBeamRotations();
  reader.ReadPlateForces();
  reader.ReadPlateForceEnvelopes();
  reader.ReadPlateStressPointForces();
  reader.ReadPlateRotations();
  reader.ReadGeogridForces();
  reader.ReadInterfaceTractions();
  reader.ReadInterfaceValues();
  reader.ReadFixedEndAnchors();
  reader.ReadNodeToNodeAnchors();
  reader.ReadPreStress(model::fsPointSupport, "PRSTRFE");
  reader.ReadPreStress(model::fsNodeToNodeAnchor, "PRSTRNN");
  reader.ReadEmbeddedBeamForces();
  reader.ReadEmbeddedBeamFootForces();
  reader.ReadEmbeddedBeamForceEnvelopes();
  reader.ReadEmbeddedBeamTorsion();
  reader.ReadEmbeddedBeamRotations();
  reader.ReadWellDischarges();
  reader.ReadDrainHeads();
  reader.ReadSurfaceDrainHeads();
  reader.ReadWellTotalDischarges();
  reader.ReadDrainDischarges();
  reader.ReadRigidBodies();
  reader.ReadInterfaceWaterFlow();
}

class Structure3DFooting : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(kFootingFolder / "expected.json");
    // A missing or empty expected.json makes parse throw, which fails the test here instead of in
    // a later comparison.
    FExpected = nlohmann::json::parse(in);
    FModel = std::make_unique<TDataModel>(nullptr, nullptr);
    FModel->SetIs3D(true);
    FModel->SetCallType(model::TCallType::CalculationResults);
    TZinLoader input((kFootingData / "data.zin").string(), *FModel);
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs on a half-loaded
    // model.
    ASSERT_TRUE(input.Load()) << input.ErrorText();
    TZmsLoader mesh((kFootingData / "data.zms").string(), *FModel);
    ASSERT_TRUE(mesh.Load()) << mesh.ErrorText();
  }

  // Compares the three fixity lists with expected.json in two ways: the sizes catch surplus,
  // missing or duplicate entries over the whole mesh, and the sample nodes catch a list of the
  // right length that holds the wrong nodes. The text in what tells which read failed.
  void ExpectFixities(const std::string& what) {
    const nlohmann::json& m = FExpected["model"];
    EXPECT_EQ(FModel->FixationsX().size(), m["fixed_x_count"].get<std::size_t>()) << what;
    EXPECT_EQ(FModel->FixationsY().size(), m["fixed_y_count"].get<std::size_t>()) << what;
    EXPECT_EQ(FModel->FixationsZ().size(), m["fixed_z_count"].get<std::size_t>()) << what;
    auto listed = [](const std::vector<std::int32_t>& list, int id) {
      return std::find(list.begin(), list.end(), id) != list.end();
    };
    for (const auto& [name, node] : FExpected["nodes"].items()) {
      const int id = node["id"].get<int>();
      EXPECT_EQ(listed(FModel->FixationsX(), id), node["fixed_x"].get<bool>()) << what << " " << name;
      EXPECT_EQ(listed(FModel->FixationsY(), id), node["fixed_y"].get<bool>()) << what << " " << name;
      EXPECT_EQ(listed(FModel->FixationsZ(), id), node["fixed_z"].get<bool>()) << what << " " << name;
    }
  }

  nlohmann::json FExpected;
  std::unique_ptr<TDataModel> FModel;
};

TEST_F(Structure3DFooting, EveryStepGivesTheFixitiesOfItsLoadFileAndNoMessage) {
  for (const nlohmann::json& step : FExpected["steps"]) {
    const std::string what = "step " + std::to_string(step["step"].get<int>());
    // The model is shared by all steps of the loop. Without clearing, fixities left by the
    // previous step could satisfy the checks even if this step's load file gave none.
    FModel->FixationsX().clear();
    FModel->FixationsY().clear();
    FModel->FixationsZ().clear();
    TFootingStepLoader loader(*FModel);
    char number[8];
    // Two digits with a leading zero: load file number 1 gives "01" and so data.l01, while 12
    // gives data.l12.
    std::snprintf(number, sizeof number, "%02d", step["load_file_number"].get<int>());
    loader.SetStepFile(OpenFootingFile(step["file"].get<std::string>()));
    loader.SetLoadFile(OpenFootingFile(std::string("data.l") + number));
    // The buffer can be reused because the load file name was already copied into a string. The
    // water file has its own number, which may differ from that of the load file.
    std::snprintf(number, sizeof number, "%02d", step["water_file_number"].get<int>());
    loader.Water = OpenFootingFile(std::string("data.w") + number);
    // The callback looks up Water when it is called. It refers to the loader, which is declared
    // before the reader and therefore outlives it.
    TResult3DStructureReader reader(loader, [&loader] { return loader.Water.get(); });
    RunAllStructureReaders(reader, *FModel);
    EXPECT_FALSE(loader.HasErrors()) << what << ": " << loader.ErrorText();
    ExpectFixities(what);
    EXPECT_EQ(FModel->StructureList().Count(), 0) << what;
  }
}

TEST_F(Structure3DFooting, TheGeneratedMeshReadsTheH00FileAndAShortDisplacBlockIsRefused) {
  FModel->SetCallType(model::TCallType::GeneratedMesh);
  TFootingStepLoader loader(*FModel);
  loader.SetLoadFile(OpenFootingFile("data.h00"));
  // No step file and no water callback here: the readers must pass over what is absent without
  // leaving a message.
  TResult3DStructureReader reader(loader);
  RunAllStructureReaders(reader, *FModel);
  EXPECT_FALSE(loader.HasErrors()) << loader.ErrorText();
  ExpectFixities("h00");

  // One value short: the message names the block, the lists stay as read.
  auto& block = dynamic_cast<files::TDoubleBlock&>(*loader.LoadFile()->GetByName("DISPLAC", files::btDouble));
  block.Delete(block.Count() - 1);
  reader.ReadFixities();
  // The comparison is exact, including the line break, so a second message would fail it too.
  EXPECT_EQ(loader.ErrorText(), "Wrong size of LXX.DISPLACR\r\n");
  // The lists were not cleared before the refused read, so this shows that it neither emptied them
  // nor added to them.
  ExpectFixities("after the short block");
}

// A load file read from disk again (the next step of its phase) gives the
// same fixities, kept from the first read; once the file is written anew, or
// a file held in memory is changed, the fixities follow its new values.
TEST_F(Structure3DFooting, ALoadFileReadAgainGivesItsFixitiesUntilItChanges) {
  // The test rewrites the load file, so it works on a copy in a temporary folder.
  files::testing::TTempFolder folder;
  const std::string copy = folder.File("data.l01");
  std::filesystem::copy_file(kFootingData / "data.l01", copy);
  // Builds a new loader and reader per call, so whatever is kept between two reads must live
  // outside both. The lists are emptied first, so kept fixities still have to be put back into the
  // model.
  const auto readFixities = [&](std::unique_ptr<files::TBinaryFile> file) {
    FModel->FixationsX().clear();
    FModel->FixationsY().clear();
    FModel->FixationsZ().clear();
    TFootingStepLoader loader(*FModel);
    loader.SetLoadFile(std::move(file));
    TResult3DStructureReader reader(loader);
    reader.ReadFixities();
    EXPECT_FALSE(loader.HasErrors()) << loader.ErrorText();
  };
  const auto zFixed = [&](int id) {
    return std::find(FModel->FixationsZ().begin(), FModel->FixationsZ().end(), id) != FModel->FixationsZ().end();
  };
  for (const char* what : {"first read", "read again"}) {
    readFixities(std::make_unique<files::TBinaryFile>(copy, files::cmCacheOnDemand));
    ExpectFixities(what);
  }

  // Node 1, fixed in every direction, free in z: written to the file.
  {
    files::TBinaryFile file(copy, files::cmInMemory);
    // The block holds x, y, z per node, so index 2 is the z value of node 1; that of node 2 would
    // be index 5. The value 1.0 marks the direction as free.
    dynamic_cast<files::TDoubleBlock&>(*file.GetByName("DISPLAC", files::btDouble)).SetValue(2, 1.0);
    file.Save();
  }
  readFixities(std::make_unique<files::TBinaryFile>(copy, files::cmCacheOnDemand));
  const std::size_t zCount = FExpected["model"]["fixed_z_count"].get<std::size_t>();
  // Exactly one z fixity disappears, and the x count below shows that the other directions are
  // untouched.
  EXPECT_EQ(FModel->FixationsZ().size(), zCount - 1);
  EXPECT_FALSE(zFixed(1));
  EXPECT_EQ(FModel->FixationsX().size(), FExpected["model"]["fixed_x_count"].get<std::size_t>());

  // The same change in a file held in memory after it was read once.
  auto inMemory = OpenFootingFile("data.l01");
  // Taken before the move: the file object stays where it is when its owner changes, so the
  // reference holds while the loader keeps the file.
  files::TBinaryFile& held = *inMemory;
  {
    TFootingStepLoader loader(*FModel);
    loader.SetLoadFile(std::move(inMemory));
    TResult3DStructureReader reader(loader);
    reader.ReadFixities();
    // The z list still had zCount - 1 entries from the previous read and was not cleared, so the
    // full count shows that a read replaces the list instead of appending.
    EXPECT_EQ(FModel->FixationsZ().size(), zCount);
    dynamic_cast<files::TDoubleBlock&>(*held.GetByName("DISPLAC", files::btDouble)).SetValue(2, 1.0);
    // Same reader, same file object and no Save, so the change can be noticed only from the block
    // in memory, not from the file on disk.
    reader.ReadFixities();
    EXPECT_EQ(FModel->FixationsZ().size(), zCount - 1);
    EXPECT_FALSE(zFixed(1));
  }
}

}  // namespace vrk::results::structure3d_footing_test
