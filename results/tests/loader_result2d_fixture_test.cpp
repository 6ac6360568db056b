// The 2D step-result loader on the reference projects: every saved step of
// footing2d (binary) and footing2d-15text (text form) against the values of
// expected.json, written by an independent implementation; then the step
// files damaged one block at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/phase_results.h"
#include "files/tests/test_support.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/buffers/sp_buffers.h"
#include "results/buffers/stress_buffer.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/inp_loader.h"
#include "results/loaders/msh_loader.h"
#include "results/loaders/result_2d_loader.h"
#include "results/store/result_data.h"
#include "results/tests/loader_2d_files.h"

namespace vrk::results {
namespace {

namespace fs = std::filesystem;

// The tolerance is relative above a magnitude of 1 and absolute below it: an expected 2500 allows
// 2.5e-6, an expected 0.003 allows 1e-9. Without the floor of 1, an expected 0 would demand exact
// equality.
void ExpectClose2D(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// The file names of a reference project's data folder ("data.003").
class TFixtureStepNames final : public IStepFileNames {
 public:
  explicit TFixtureStepNames(fs::path data) : FData(std::move(data)) {}
  std::string GetXXX(int step) override { return Numbered("", step); }
  std::string GetNXX(int step) override { return Numbered("N", step); }
  std::string GetWXX(int phase) override { return Numbered("w", phase); }
  std::string GetLXX(int phase) override { return Numbered("l", phase); }
  std::string GetH00() override { return (FData / "data.h00").string(); }

 private:
  // An empty kind pads the number to three digits, a letter to two: 3 becomes "data.003", or
  // "data.N03" with kind "N". The width is a minimum, so 123 with "N" gives "data.N123".
  std::string Numbered(const char* kind, int number) const {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%0*d", *kind == 0 ? 3 : 2, number);
    return (FData / (std::string("data.") + kind + digits)).string();
  }
  fs::path FData;
};

// MeshModel sets these groups on the model before a load, and two tests also pass them to
// LoadResultGroups. A group whose buffer the tests read has to be listed here.
constexpr TResultGroupSet kFixtureGroups = {rgTotalDisplacements, rgIncrementalDisplacements,
                                            rgPhaseDisplacements, rgStresses,
                                            rgSteadyPorePressure, rgExcessPorePressure,
                                            rgSaturation,         rgEffectiveSaturation,
                                            rgStiffness,          rgCohesion};

// The parameter is a project folder below VRK_TEST_DATA_DIR. Googletest builds a new fixture
// object for each test, so each one works on its own copy and may overwrite files in it.
class Result2DFixtureTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    // The copy has to be recursive, because the data folder is a subdirectory of the project and
    // would otherwise be left out.
    fs::copy(fs::path(VRK_TEST_DATA_DIR) / GetParam(), FFolder.Path(), fs::copy_options::recursive);
    std::ifstream in(FFolder.Path() / "expected.json");
    // parse throws on a missing or malformed file, which fails the test here, before its body
    // runs.
    FExpected = nlohmann::json::parse(in);
    // Both projects use this same data folder name, whatever their own folder is called.
    FData = FFolder.Path() / "footing2d.v2dxdat";
  }

  // A model with the project's input and mesh, at "step".
  std::unique_ptr<TDataModel> MeshModel(int step) {
    auto model = std::make_unique<TDataModel>(nullptr, nullptr);
    model->SetCallType(model::TCallType::CalculationResults);
    TINPLoader input((FData / "data.inp").string(), *model);
    // EXPECT and not ASSERT, since the ASSERT macros return without a value and so can't be used
    // in a function that returns one. A failed load is recorded and the test goes on.
    EXPECT_TRUE(input.Load()) << input.ErrorText();
    TMshLoader mesh((FData / "data.msh").string(), *model);
    EXPECT_TRUE(mesh.Load()) << mesh.ErrorText();
    // The result loader's Load takes no step argument, so the step has to be in the model before a
    // test calls it.
    model->SetStep(step);
    model->SetLoadedResultGroups(kFixtureGroups);
    return model;
  }

  testing2d::TLoader2DFolder FFolder;
  fs::path FData;
  nlohmann::json FExpected;
};

// Each step gets a new model and loader, so a value left over from an earlier step can't make a
// later one pass.
TEST_P(Result2DFixtureTest, EverySavedStepGivesTheExpectedValues) {
  for (const nlohmann::json& s : FExpected["steps"]) {
    const int step = s["step"].get<int>();
    SCOPED_TRACE("step " + std::to_string(step));
    std::unique_ptr<TDataModel> model = MeshModel(step);
    // The loader owns the file names but only refers to the model, which is declared first and
    // therefore outlives it.
    TResult2DLoader loader(std::make_unique<TFixtureStepNames>(FData), *model);
    ASSERT_TRUE(loader.Load()) << loader.ErrorText();
    const model::TCalcInfo& info = model->CalcInfo();
    const model::TReached& reached = model->Reached();
    EXPECT_EQ(model->LFile(), s["load_file_number"].get<int>());
    EXPECT_EQ(model->WFile(), s["water_file_number"].get<int>());
    EXPECT_EQ(model->NStep(), s["flow_file_number"].get<int>());
    EXPECT_EQ(info.UpdatedMesh, s["updated_mesh"].get<bool>());
    EXPECT_EQ(info.KernelVersion, s["kernel_version"].get<std::string>());
    EXPECT_EQ(info.CalcMode2D(), model::cmClassic);
    // The line before compares with a fixed mode, so this makes sure the expected data describe
    // that same mode.
    ASSERT_EQ(s["calculation_mode"].get<std::string>(), "classic");
    ExpectClose2D(reached.ExtraPol, s["extrapolation_factor"].get<double>(), "extrapolation factor");
    ExpectClose2D(info.FacPre, s["prestress_factor"].get<double>(), "prestress factor");
    ExpectClose2D(reached.RelStiff, s["relative_stiffness"].get<double>(), "relative stiffness");
    ExpectClose2D(reached.GlobalError, s["global_error"].get<double>(), "global error");
    EXPECT_EQ(static_cast<int>(info.IterInfo().size()), s["iteration_records"].get<int>());

    const TResultData& store = model->ResultData();
    // JSON object keys are strings, so step 3 is looked up as "3". The entries below are const,
    // and operator[] on a const object requires the key to exist: each named node and point needs
    // an entry for each step listed.
    const std::string key = std::to_string(step);
    for (const auto& [name, n] : FExpected["nodes"].items()) {
      const int id = n["id"].get<int>();
      const std::pair<const char*, model::TContourType> vectors[] = {
          {"total", model::ctUtot}, {"incremental", model::ctdUtot}, {"phase", model::ctPUtot}};
      for (const auto& [field, contourType] : vectors) {
        const std::vector<double> expected = n["by_step"][key][field].get<std::vector<double>>();
        const geometry::TVrkPointRec v = store.GetVectorContourBuffer(contourType).GetVector(id);
        ExpectClose2D(v.X, expected[0], name + " " + field + " x");
        ExpectClose2D(v.Y, expected[1], name + " " + field + " y");
        ExpectClose2D(v.Z, expected[2], name + " " + field + " z");
      }
    }
    for (const auto& [name, p] : FExpected["stress_points"].items()) {
      const int id = p["id"].get<int>();
      const nlohmann::json& e = p["by_step"][key];
      const TStressRec& stress = store.StressData().StressPointStress(id);
      ExpectClose2D(stress.Sxx, e["stress"]["Sxx"].get<double>(), name + " Sxx");
      ExpectClose2D(stress.Syy, e["stress"]["Syy"].get<double>(), name + " Syy");
      ExpectClose2D(stress.Szz, e["stress"]["Szz"].get<double>(), name + " Szz");
      ExpectClose2D(stress.Sxy, e["stress"]["Sxy"].get<double>(), name + " Sxy");
      ExpectClose2D(store.PSteadyWithSuction().StressPointValue(id), e["steady_pore_pressure"].get<double>(),
                    name + " steady");
      ExpectClose2D(store.PExcess().StressPointValue(id), e["excess_pore_pressure"].get<double>(), name + " excess");
      ExpectClose2D(store.SPValueBuffer(rgSaturation).StressPointValue(id), e["saturation"].get<double>(),
                    name + " saturation");
      ExpectClose2D(store.SPValueBuffer(rgEffectiveSaturation).StressPointValue(id),
                    e["effective_saturation"].get<double>(), name + " effective saturation");
      ExpectClose2D(store.SPValueBuffer(rgStiffness).StressPointValue(id), e["stiffness"].get<double>(),
                    name + " stiffness");
      ExpectClose2D(store.SPValueBuffer(rgCohesion).StressPointValue(id), e["cohesion"].get<double>(),
                    name + " cohesion");
      const model::TStressPoint* point = model->StressPoints().Get(id);
      ASSERT_NE(point, nullptr);
      EXPECT_EQ(point->GetIPL(), e["plastic_indicator"].get<int>()) << name;
      // The history is compared as a whole set, so an extra member in the loaded point fails just
      // as a missing one does.
      model::TPlasticPointSet history;
      for (int member : e["plastic_history_members"].get<std::vector<int>>())
        history.Include(static_cast<model::TPlasticPointType>(member));
      EXPECT_TRUE(point->IPLHistory() == history) << name;
    }

    // Sums over every node and stress point check each value and its place.
    const nlohmann::json& sums = FExpected["step_checksums"][key];
    // The plain sum can't notice values that changed places, the sum weighted by ID can. With 1.0
    // at ID 2 and 3.0 at ID 5 the sums are 4 and 17; swapped, they are 4 and 11.
    auto expectSum = [&](const char* what, double sum, double weighted) {
      ExpectClose2D(sum, sums[what]["sum"].get<double>(), std::string(what) + " sum");
      // Weighted terms of opposite sign can cancel to a small total that still carries their
      // rounding. The added term leaves room for it and grows with the mesh: 1000 nodes add 1e-9.
      EXPECT_NEAR(
          weighted, sums[what]["id_weighted_sum"].get<double>(),
          1e-9 * std::max(1.0, std::fabs(sums[what]["id_weighted_sum"].get<double>())) + 1e-12 * model->Nodes().Count())
          << what;
    };
    const std::pair<const char*, model::TContourType> nodeSums[] = {{"total_displacement", model::ctUtot},
                                                                    {"incremental_displacement", model::ctdUtot},
                                                                    {"phase_displacement", model::ctPUtot}};
    for (const auto& [what, contourType] : nodeSums) {
      double sx = 0, sy = 0, wx = 0, wy = 0;
      for (const model::TNode& node : model->Nodes()) {
        const geometry::TVrkPointRec v = store.GetVectorContourBuffer(contourType).GetVector(node.ID());
        sx += v.X, sy += v.Y, wx += node.ID() * v.X, wy += node.ID() * v.Y;
      }
      // The temporary string lives until the call ends, so the pointer stays valid while expectSum
      // uses it.
      expectSum((std::string(what) + "_x").c_str(), sx, wx);
      expectSum((std::string(what) + "_y").c_str(), sy, wy);
    }
    // Holds the plain sum first and the ID-weighted sum second, under the names used in the
    // checksums. A new entry starts with both at zero.
    std::map<std::string, std::pair<double, double>> pointSums;
    std::map<int, int> plasticCounts;
    for (const model::TSoilElem* element : model->SoilElementList())
      for (int i = 0; i < element->NrStressPoints(); ++i) {
        const model::TStressPoint* point = element->GetStressPoint(i);
        const int id = point->ID();
        const TStressRec& stress = store.StressData().StressPointStress(id);
        const std::pair<const char*, double> values[] = {
            {"stress_Sxx", stress.Sxx},
            {"stress_Syy", stress.Syy},
            {"stress_Szz", stress.Szz},
            {"stress_Sxy", stress.Sxy},
            {"steady_pore_pressure", store.PSteadyWithSuction().StressPointValue(id)},
            {"excess_pore_pressure", store.PExcess().StressPointValue(id)},
            {"plastic_indicator", static_cast<double>(point->GetIPL())}};
        for (const auto& [what, value] : values) {
          pointSums[what].first += value;
          pointSums[what].second += id * value;
        }
        // Code 0 is left out of the counts, so the expected table must not list it either. Points
        // with codes 0, 1, 1, 0, 2 give {1: 2, 2: 1}.
        if (point->GetIPL() != 0) ++plasticCounts[point->GetIPL()];
      }
    for (const auto& [what, sum] : pointSums) expectSum(what.c_str(), sum.first, sum.second);
    std::map<int, int> expectedCounts;
    for (const auto& [code, count] : sums["plastic_point_counts"].items()) expectedCounts[std::stoi(code)] = count;
    // Comparing whole maps also catches a code that occurs on one side only.
    EXPECT_EQ(plasticCounts, expectedCounts);
  }
}

// One loader serves all steps here: the step comes from the record, while the model stays at step
// 4.
TEST_P(Result2DFixtureTest, StepResultsOfThePhaseTable) {
  std::unique_ptr<TDataModel> model = MeshModel(4);
  TResult2DLoader loader(std::make_unique<TFixtureStepNames>(FData), *model);
  for (const nlohmann::json& s : FExpected["steps"]) {
    const int step = s["step"].get<int>();
    files::TStepResult record(nullptr, step);
    ASSERT_TRUE(loader.LoadStepResults(record)) << loader.ErrorText();
    ExpectClose2D(record.Reached()->ExtraPol, s["extrapolation_factor"].get<double>(), "extrapolation factor");
    ExpectClose2D(record.CalcInfo()->FacPre, s["prestress_factor"].get<double>(), "prestress factor");
    // The initial step gets only the calculation information block.
    EXPECT_EQ(static_cast<int>(record.CalcInfo()->IterInfo().size()), step == 0 ? 0 : s["iteration_records"].get<int>())
        << step;
    // Step 0 is left out for the same reason as its iteration records; its two factors are still
    // compared above.
    if (step != 0) ExpectClose2D(record.Reached()->GlobalError, s["global_error"].get<double>(), "global error");
  }
}

TEST_P(Result2DFixtureTest, NothingInTheProjectFolderIsWritten) {
  // Taken before MeshModel, so the input and mesh loaders are covered as well as the result
  // loader.
  const auto before = files::testing::FolderSnapshot(FFolder.Path());
  std::unique_ptr<TDataModel> model = MeshModel(3);
  TResult2DLoader loader(std::make_unique<TFixtureStepNames>(FData), *model);
  // EXPECT lets the test go on after a failed load, so the folder is compared in that case too.
  EXPECT_TRUE(loader.Load()) << loader.ErrorText();
  EXPECT_TRUE(loader.LoadResultGroups(kFixtureGroups)) << loader.ErrorText();
  EXPECT_EQ(files::testing::FolderSnapshot(FFolder.Path()), before);
}

// Step 3 damaged one block at a time: removed, one value short, stored
// with the other type letter. A load that fails names the block; the
// blocks every step needs must fail.
TEST_P(Result2DFixtureTest, DamagedStepBlocks) {
  const fs::path stepFile = FData / "data.003";
  // Kept to put the step file back after each round, in its own form, text or binary.
  const std::string original = files::testing::ReadFileBytes(stepFile);
  // Each damaged file starts from the binary form of the step file, which
  // reads far faster than its text form.
  const fs::path binaryCopy = FData.parent_path() / "data.003.binary";
  std::vector<std::pair<std::string, files::TBlockType>> blocks;
  {
    files::TBinaryFile file(stepFile.string(), true);
    for (int i = 0; i < file.Count(); ++i)
      if (file.Get(i).BlockType() == files::btInteger || file.Get(i).BlockType() == files::btDouble)
        blocks.emplace_back(file.Get(i).Name(), file.Get(i).BlockType());
    file.SaveAsBinary(binaryCopy.string());
  }
  // With an empty list the loop below would check nothing and still pass.
  ASSERT_GT(blocks.size(), 10U);
  const std::vector<std::string> mustFail = {"LXXFILE", "SOILSTP", "PLASGPS", "DISPE0T"};
  for (const auto& [name, type] : blocks) {
    for (const char* damage : {"removed", "short", "retyped"}) {
      SCOPED_TRACE(name + " " + damage);
      {
        files::TBinaryFile file(binaryCopy.string(), true);
        auto& block = dynamic_cast<files::TNumericalBlock&>(*file.GetByName(name, type));
        // An empty block can't lose a value. This leaves the round before the step file is
        // overwritten, so there is nothing to restore.
        if (std::string(damage) == "short" && block.Count() == 0) continue;
        const int count = block.Count();
        const int itemSize = block.ItemSize();
        std::vector<char> bytes(static_cast<std::size_t>(count) * itemSize);
        // The values are copied out first, because the reference to the block must not be used
        // after Delete.
        block.CopyValuesToBuffer(bytes.data(), 0, count);
        file.Delete(name, type);
        if (std::string(damage) == "short") {
          auto& shorter = dynamic_cast<files::TNumericalBlock&>(file.GetOrCreateDataBlock(name, type, true));
          // A block of 10 values is written back with its first 9.
          shorter.CopyValuesFromBuffer(bytes.data(), count - 1, -1);
        } else if (std::string(damage) == "retyped") {
          // The same count of values under the other type letter.
          const files::TBlockType other = type == files::btDouble ? files::btInteger : files::btDouble;
          auto& retyped = dynamic_cast<files::TNumericalBlock&>(file.GetOrCreateDataBlock(name, other, true));
          // The new block holds zeros, not converted values: 12 doubles become 12 integer zeros.
          // Only the type letter and the count matter for this damage.
          for (int k = 0; k < count; ++k) retyped.InsertZero(k);
        }
        // The damaged file is binary for the text project too. It's saved before the loader below
        // opens it.
        file.SaveAsBinary(stepFile.string());
      }
      std::unique_ptr<TDataModel> model = MeshModel(3);
      TResult2DLoader loader(std::make_unique<TFixtureStepNames>(FData), *model);
      // The groups are loaded only if Load succeeded, so ErrorText below belongs to the call that
      // failed.
      const bool loaded = loader.Load() && loader.LoadResultGroups(kFixtureGroups);
      if (!loaded) {
        // By its qualified name, or (a block the step must hold) by its
        // name with the step file's.
        const std::string& text = loader.ErrorText();
        EXPECT_TRUE(
            text.find("XXX." + name) != std::string::npos ||
            (text.find("data.003 holds no") != std::string::npos && text.find(name.substr(0, 7)) != std::string::npos))
            << text;
      }
      // A shortened block may load or fail, even one of the required ones; if it fails, the
      // message has been checked above.
      if (std::string(damage) != "short" && std::find(mustFail.begin(), mustFail.end(), name) != mustFail.end()) {
        EXPECT_FALSE(loaded);
      }
      // The checks above are all EXPECT, so a failed one doesn't skip this restore and the
      // remaining rounds still run.
      files::testing::WriteFileBytes(stepFile, original);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Projects, Result2DFixtureTest, ::testing::Values("footing2d", "footing2d-15text"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Googletest accepts only letters, digits and underscores in a
                           // parameter name, so "footing2d-15text" becomes "footing2d_15text".
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace vrk::results
