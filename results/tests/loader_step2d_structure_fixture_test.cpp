// The 2D structure reader over the reference projects: every saved step's
// file numbers, calculation type, kernel flag and reached multipliers come
// back as expected.json states them, the soil material sets and the
// phreatic line match the case, and the readers of the full sequence that
// are not about soil record nothing on these files. The project folder is
// left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "files/binary_file.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/cluster.h"
#include "results/loaders/inp_loader.h"
#include "results/loaders/msh_loader.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/loader_2d_files.h"
#include "results/tests/loader_step2d_structure_support.h"

namespace vrk::results::loader_step2d_structure_fixture_test {

namespace fs = std::filesystem;
using testing::TStructureReaderHost;

// Maps each path below the folder, relative to it, to the full content of the file there. Two such
// maps are equal only if the same names exist with the same bytes, so one comparison finds a
// changed, added or removed file. Folders get the fixed text "<folder>", which makes a new empty
// folder show as well. Times and permissions are not compared.
std::map<std::string, std::string> StructureFixtureBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string bytes = "<folder>";
    if (entry.is_regular_file()) {
      // Binary mode keeps line ends untranslated on Windows, so the comparison is byte for byte.
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    files[fs::relative(entry.path(), folder).string()] = bytes;
  }
  return files;
}

// "data.004", "data.l01": the file of a kind and number in the data folder.
std::string StructureFixtureFile(const char* format, int number) {
  // The format must hold exactly one int conversion. "data.%03d" with 4 gives "data.004"; 3 is a
  // minimum width, so a larger number is written in full. Text beyond 31 characters would be cut
  // off by snprintf, not written past the buffer.
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// The texts must match those under "calculation_type" in expected.json. A type not listed here
// becomes "other", so it fails the comparison with a listed name.
const char* CalculationTypeName(model::TCalculationType type) {
  switch (type) {
    case model::calInitial: return "calInitial";
    case model::calPlastic: return "calPlastic";
    case model::calUpdatedMesh: return "calUpdatedMesh";
    case model::calConsolidation: return "calConsolidation";
    case model::calDynamic: return "calDynamic";
    default: return "other";
  }
}

// The parameter is the name of a project folder under VRK_TEST_DATA_DIR. Each test works on its
// own temporary copy, so whatever a test does to the files cannot reach the reference data.
class Step2DStructureFixtureTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    // The recursive option is needed because the data folder is a subfolder; without it only the
    // files directly in the project folder would be copied.
    fs::copy(fs::path(VRK_TEST_DATA_DIR) / GetParam(), FFolder.Path(), fs::copy_options::recursive);
    std::ifstream in(FFolder.Path() / "expected.json");
    FExpected = nlohmann::json::parse(in);
    // The data folder has this same name for every parameter, so a further project must keep it.
    FData = FFolder.Path() / "footing2d.v2dxdat";
  }

  // Input and mesh of the project into the host's model.
  void LoadMesh(TStructureReaderHost& host) {
    // The model is given the address of the fixture's materials. The hosts are locals of the tests
    // and go away before the fixture does.
    host.DataModel().SetMaterials(&FMaterials, nullptr);
    TINPLoader input((FData / "data.inp").string(), host.DataModel());
    ASSERT_TRUE(input.Load()) << input.ErrorText();
    TMshLoader mesh((FData / "data.msh").string(), host.DataModel());
    ASSERT_TRUE(mesh.Load()) << mesh.ErrorText();
  }
  // Gives nullptr for a file that does not exist, which lets a test state the presence of a file
  // as its own assertion.
  std::unique_ptr<files::TBinaryFile> Open(const std::string& name) {
    const fs::path path = FData / name;
    if (!fs::exists(path)) return nullptr;
    return std::make_unique<files::TBinaryFile>(path.string(), files::cmInMemory);
  }

  testing2d::TLoader2DFolder FFolder;
  fs::path FData;
  nlohmann::json FExpected;
  testing::TTestMaterials FMaterials{2};
};

TEST_P(Step2DStructureFixtureTest, EveryStepGivesItsSettingsAndDrawsNothingElse) {
  // Taken before the first file is opened, so the comparison at the end covers the mesh loading
  // too.
  const auto before = StructureFixtureBytes(FFolder.Path());
  for (const nlohmann::json& expected : FExpected["steps"]) {
    const int stepNr = expected["step"].get<int>();
    SCOPED_TRACE("step " + std::to_string(stepNr));
    // A new host and model for each step: a value left from the step before cannot stand in for
    // one that a reader failed to set.
    TStructureReaderHost host;
    LoadMesh(host);
    TDataModel& model = host.DataModel();
    TResult2DStructureReader& reader = host.Reader;
    host.SetStepFile(Open(StructureFixtureFile("data.%03d", stepNr)));
    ASSERT_NE(host.StepFile(), nullptr);

    // These three take their numbers from the step file, so it has to be set first. The load and
    // water files can only be opened afterwards, as their names are built from the numbers: load
    // file number 2 leads to "data.l02".
    reader.ReadLoadFileNumber();
    reader.ReadWaterFileNumber();
    reader.ReadFlowFileNumber();
    EXPECT_EQ(model.LFile(), expected["load_file_number"].get<int>());
    EXPECT_EQ(model.WFile(), expected["water_file_number"].get<int>());
    EXPECT_EQ(model.NStep(), expected["flow_file_number"].get<int>());
    host.SetLoadFile(Open(StructureFixtureFile("data.l%02d", model.LFile())));
    host.Water = Open(StructureFixtureFile("data.w%02d", model.WFile()));
    ASSERT_NE(host.LoadFile(), nullptr);
    ASSERT_NE(host.Water, nullptr);

    reader.ReadCalculationType(model.CalcInfo());
    reader.Read64BitFlag();
    EXPECT_EQ(CalculationTypeName(model.CalcInfo().CalculationType), expected["calculation_type"].get<std::string>());
    EXPECT_EQ(model.CalcInfo().UpdatedMesh, expected["updated_mesh"].get<bool>());
    EXPECT_EQ(model.CalcInfo().Is64Bits, expected["is_64_bit"].get<bool>());

    // The factor is taken from the expected values and set before ReadMultipliers, which is handed
    // the same CalcInfo.
    model.CalcInfo().FacPre = expected["prestress_factor"].get<double>();
    reader.ReadMultipliers(model.CalcInfo(), model.Reached());
    const nlohmann::json& reached = expected["reached"];
    // MDynTime and MTime are kept in CalcInfo, the other multipliers in Reached. The keys are
    // looked up by name in the "reached" object of expected.json, so each must exist there with
    // the same spelling.
    const std::map<std::string, double> actual = {
        {"MArea", model.Reached().MArea},       {"MDynTime", model.CalcInfo().MDynTime},
        {"MSf", model.Reached().MSf},           {"MStage", model.Reached().MStage},
        {"MTime", model.CalcInfo().MTime},      {"PPMax", model.Reached().PPMax},
        {"SumMArea", model.Reached().SumMArea}, {"SumMDynTime", model.Reached().SumMDynTime},
        {"SumMSf", model.Reached().SumMSf},     {"SumMStage", model.Reached().SumMStage},
        {"SumMTime", model.Reached().SumMTime}, {"SumMWeight", model.Reached().SumMWeight}};
    for (const auto& [key, value] : actual) {
      const double want = reached[key].get<double>();
      // The tolerance is relative for values above 1 and absolute below: an expected 250 allows
      // 2.5e-7, an expected 0 still allows 1e-9, where a purely relative one would demand exact
      // equality.
      EXPECT_NEAR(value, want, 1e-9 * std::max(1.0, std::fabs(want))) << key;
    }

    // The readers of the full sequence that are not about soil, in the
    // driver's order.
    reader.ReadCutoffSettings();
    reader.ReadSoilMaterialSets();
    reader.ReadPrescribedFixities();
    reader.ReadRotationFixities();
    reader.ReadInterfacePlasticHistory();
    reader.ReadFlowBoundaryNodes();
    reader.ReadConsolidationNodes();
    reader.ReadWaterLoads();
    reader.ReadPhreaticLevels();
    reader.ReadSeepageBoundaries();
    reader.ReadClosedBoundaries();
    reader.ReadInfiltrationBoundaries();
    reader.ReadHeadBoundaries();
    reader.ReadPlateForces();
    reader.ReadPlateRotations();
    reader.ReadPlateTemperatures();
    reader.ReadGeogridForces();
    reader.ReadGeogridTemperatures();
    reader.ReadInterfaceResults();
    reader.ReadInterfaceSteadyPorePressure();
    reader.ReadNodeToNodeAnchorForces();
    reader.ReadNodeToNodeAnchorTemperatures();
    reader.ReadEmbeddedPileForces();
    reader.ReadEmbeddedPileFootForces();
    reader.ReadFixedAnchorNodes();
    reader.ReadFixedAnchorGeometry();
    reader.ReadFixedAnchorForces();
    reader.ReadAnchorPrestress();
    reader.ReadConnections();
    reader.ReadTunnelContraction();
    reader.ReadInterfaceTemperatures();
    reader.ReadWellDischarges();
    reader.ReadDrainHeads();
    reader.ReadGroundwaterFlowBoundaries();
    reader.ReadWellDischarge();
    reader.ReadDrainDischarges();
    reader.ReadPointLoads();
    reader.ReadLineLoads();
    reader.ReadPrescribedDisplacements();
    reader.ReadViscousBoundaries();
    reader.ReadPointLoadNodes();
    reader.ReadNodeToNodeAnchorNodes();
    // One check after the whole sequence is enough, since the host gathers the readers' messages
    // in one text.
    EXPECT_EQ(host.Messages(), "");

    // Clusters are found by their ID, so the order in expected.json does not matter.
    for (const nlohmann::json& cluster : FExpected["clusters"])
      EXPECT_EQ(model.Clusters().GetClusterByID(cluster["id"].get<int>()).SoilMatNo(),
                cluster["material_number"].get<int>());
    EXPECT_FALSE(model.CalcInfo().UseTensionCutoff);
    // The water table lies 2 m below the surface at y = 10, across the
    // 20 m wide block: one segment at y = 8.
    ASSERT_EQ(model.IPhreaticLine().Count(), 2);
    EXPECT_DOUBLE_EQ(model.IPhreaticLine()[0].Coord().X, 0);
    EXPECT_DOUBLE_EQ(model.IPhreaticLine()[1].Coord().X, 20);
    EXPECT_DOUBLE_EQ(model.IPhreaticLine()[1].Coord().Y, 8);
    // The mesh's fixities stay: the step files carry no prescribed ones.
    EXPECT_EQ(static_cast<int>(model.FixationsX().size()), FExpected["model"]["fixed_x_count"].get<int>());
  }
  // The hosts with their open files are destroyed at the end of each pass of the loop, so a write
  // made while closing a file would show here as well.
  EXPECT_EQ(StructureFixtureBytes(FFolder.Path()), before);
}

// One block of a step at a time: removed, one value short, or stored with
// the other type letter. Each damage is named with its file's label and the
// block; a damage the readers can live with records nothing.
TEST_P(Step2DStructureFixtureTest, DamagedBlocksAreNamed) {
  // dmRemoved deletes the block, dmShort takes away its last value, and dmOtherType replaces it by
  // as many zeros under the other type.
  enum TDamage { dmRemoved, dmShort, dmOtherType };
  struct TCase {
    char File;  // 'X' step, 'L' load, 'W' water
    const char* Name;
    bool IsInteger;
    TDamage Damage;
    const char* Message;
  };
  const TCase cases[] = {
      {'X', "LXXFILE", true, dmRemoved, "Step -1 of phase 0: data.004 holds no load file number (LXXFILE)"},
      {'X', "LXXFILE", true, dmOtherType, "Step -1 of phase 0: data.004 holds no load file number (LXXFILE)"},
      // Its one value taken away: an empty block is a missing one.
      {'X', "LXXFILE", true, dmShort, "Step -1 of phase 0: data.004 holds no load file number (LXXFILE)"},
      {'X', "MULTIPN", false, dmRemoved, "Unable to find XXX.MULTIPNR"},
      {'X', "MULTIPN", false, dmShort, "Wrong size of XXX.MULTIPNR"},
      {'X', "MULTIPN", false, dmOtherType, "Unable to find XXX.MULTIPNR"},
      {'X', "SOILSET", true, dmRemoved, "Unable to find XXX.SOILSETI"},
      {'X', "SOILSET", true, dmOtherType, "Unable to find XXX.SOILSETI"},
      {'X', "SOILSET", true, dmShort, ""},  // the last element's value is not needed
      {'L', "TRALOAD", false, dmRemoved, "Unable to find LXX.TRALOADR"},
      {'L', "TRALOAD", false, dmOtherType, "Unable to find LXX.TRALOADR"},
      {'L', "NFORCES", false, dmRemoved, "Unable to find LXX.NFORCESR"},
      {'W', "PHREAT_", true, dmShort, "Wrong size of WXX.PHREAT_I"},
      {'W', "PHREAT_", false, dmShort, "Wrong size of WXX.PHREAT_R"},
      {'W', "PHREAT_", true, dmRemoved, ""},  // no phreatic level is read then
  };
  const auto before = StructureFixtureBytes(FFolder.Path());
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.File) + " " + c.Name + " damage " + std::to_string(c.Damage));
    // The files are opened afresh for each case, so damages do not add up and each message belongs
    // to one damage.
    TStructureReaderHost host;
    LoadMesh(host);
    host.SetStepFile(Open("data.004"));
    host.SetLoadFile(Open("data.l02"));
    host.Water = Open("data.w02");
    files::TBinaryFile& file = c.File == 'X' ? *host.StepFile() : c.File == 'L' ? *host.LoadFile() : *host.Water;
    const files::TBlockType type = c.IsInteger ? files::btInteger : files::btDouble;
    auto* block = dynamic_cast<files::TDataBlock*>(file.GetByName(c.Name, type));
    // The block must be there before it is damaged; otherwise a misspelt name in the table could
    // pass for a removed block.
    ASSERT_NE(block, nullptr);
    switch (c.Damage) {
      case dmRemoved: file.Delete(c.Name, type); break;
      // Needs at least one value. For LXXFILE, with its single value, the index is 0 and the block
      // stays in the file without values.
      case dmShort: block->Delete(block->Count() - 1); break;
      case dmOtherType: {
        // The count is read while the block is still in the file; the pointer is not used after
        // Delete.
        const int count = block->Count();
        file.Delete(c.Name, type);
        // With the same name and number of values, the type is what sets this block apart, so a
        // reader cannot complain about its size instead.
        auto& other = file.GetOrCreateDataBlock(c.Name, c.IsInteger ? files::btDouble : files::btInteger, true);
        for (int k = 0; k < count; ++k) other.AddZero();
        break;
      }
    }
    TResult2DStructureReader& reader = host.Reader;
    TDataModel& model = host.DataModel();
    // Only the readers of the damaged blocks run. The load file is already open under a fixed
    // name, so a lost load file number does not keep the later readers from working.
    reader.ReadLoadFileNumber();
    model.CalcInfo().FacPre = 1;
    reader.ReadMultipliers(model.CalcInfo(), model.Reached());
    reader.ReadSoilMaterialSets();
    reader.ReadPhreaticLevels();
    reader.ReadPointLoads();
    reader.ReadLineLoads();
    // Each message ends with a line break, and an empty Message expects no text at all. The
    // comparison is exact, so a second message following from the same damage fails the case too.
    const std::string expected = *c.Message == 0 ? std::string() : std::string(c.Message) + "\n";
    EXPECT_EQ(host.Messages(), expected);
  }
  EXPECT_EQ(StructureFixtureBytes(FFolder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Projects, Step2DStructureFixtureTest, ::testing::Values("footing2d", "footing2d-15text"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "footing2d-15text" becomes "footing2d_15text". The names
                           // must stay distinct after the replacement.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace vrk::results::loader_step2d_structure_fixture_test
