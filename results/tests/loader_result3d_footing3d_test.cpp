// Every saved step of the footing3d reference project (written by an
// independent implementation) through the 3D step-result loader, after
// its input and mesh: the step settings, the named nodes and stress points
// and the per-step checksums of expected.json (its "derived" entries belong
// to the result derivation). Loading leaves the project folder untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "files/virtual_block.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"
#include "results/loaders/zin_loader.h"
#include "results/loaders/zms_loader.h"

namespace vrk::results::footing3d_steps_test {

// The tests read this folder in the source tree itself, so nothing here may write to it: the first
// test compares its contents before and after, and the damage test works on a copy.
const std::filesystem::path kProject = std::filesystem::path(VRK_SOURCE_DIR) / "results/tests/data/footing3d";

// The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 2500 allows
// 2.5e-6, an expected 0.001 still allows 1e-9. Without the lower bound of 1 an expected 0 would
// demand an exact 0.
void ExpectClose(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::abs(expected))) << what;
}

// The result groups LoadStep asks for. A quantity added to CheckNamedPoints or CheckChecksums
// needs its group in this set, or its buffer is not filled.
const TResultGroupSet kGroups{rgTotalDisplacements, rgPhaseDisplacements, rgIncrementalDisplacements, rgStresses,
                              rgSteadyPorePressure, rgExcessPorePressure, rgEffectiveSaturation,      rgSaturation,
                              rgStiffness,          rgCohesion,           rgPlasticPointHistory};

// Input, mesh, then the step, as the data loader runs them.
struct TStepLoad {
  // Held by pointer, so that the struct can be returned from LoadStep while the model itself keeps
  // its address.
  std::unique_ptr<TDataModel> Model = std::make_unique<TDataModel>(nullptr, nullptr);
  // Stays false when the input or the mesh already failed, so a caller needs to test only this
  // flag.
  bool Loaded = false;
  std::string Errors;
};

// Builds a new model on each call, so a value left from an earlier step cannot stand in for one
// the loader failed to read.
TStepLoad LoadStep(int step, const std::filesystem::path& project = kProject) {
  TStepLoad load;
  TDataModel& model = *load.Model;
  model.SetIs3D(true);
  model.SetCallType(model::TCallType::CalculationResults);
  const std::filesystem::path data = project / "footing3d.v3ddat";
  TZinLoader input((data / "data.zin").string(), model);
  TZmsLoader mesh((data / "data.zms").string(), model);
  // The mesh is not tried when the input fails. Both error texts are joined, since either loader
  // may be the one that stopped.
  if (!input.Load() || !mesh.Load()) {
    load.Errors = input.ErrorText() + mesh.ErrorText();
    return load;
  }
  model.SoilSetUp().InitializeStressPoints();
  // Load takes neither the step nor the groups as arguments; both reach it through the model and
  // must be set before it runs.
  model.SetStep(step);
  model.SetLoadedResultGroups(kGroups);
  files::TProjectDir dir((project / "footing3d.v3d").string(), "", files::omNormal);
  TResult3DLoader loader(dir, model);
  load.Loaded = loader.Load();
  load.Errors = loader.ErrorText();
  return load;
}

// A missing or malformed file makes the parser throw, which ends the test as a failure instead of
// leaving it with nothing to compare.
nlohmann::json Expected() {
  std::ifstream in(kProject / "expected.json");
  return nlohmann::json::parse(in);
}

// Gives the names used in expected.json. A type without a case becomes "other", so a fixture step
// of a further type needs its case here before CheckSettings can match it.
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

// Compares with EXPECT only, so one run reports each setting that differs. The entry is a const
// json, whose operator[] does not add keys: each key read here must exist in the step's entry.
void CheckSettings(TDataModel& model, const nlohmann::json& s) {
  const model::TCalcInfo& calcInfo = model.CalcInfo();
  const model::TReached& reached = model.Reached();
  EXPECT_EQ(CalculationTypeName(calcInfo.CalculationType), s["calculation_type"].get<std::string>());
  EXPECT_EQ(calcInfo.UpdatedMesh, s["updated_mesh"].get<bool>());
  EXPECT_EQ(calcInfo.KernelVersion, s["kernel_version"].get<std::string>());
  EXPECT_EQ(model.LFile(), s["load_file_number"].get<int>());
  EXPECT_EQ(model.WFile(), s["water_file_number"].get<int>());
  EXPECT_EQ(calcInfo.Is64Bits, s["is_64_bit"].get<bool>());
  ExpectClose(reached.ExtraPol, s["extrapolation_factor"], "ExtraPol");
  ExpectClose(calcInfo.FacPre, s["prestress_factor"], "FacPre");
  ExpectClose(reached.RelStiff, s["relative_stiffness"], "RelStiff");
  ExpectClose(reached.GlobalError, s["global_error"], "GlobalError");
  // Only the number of iteration records is compared, not their contents.
  EXPECT_EQ(calcInfo.IterInfo().size(), s["iteration_records"].get<std::size_t>());
  const nlohmann::json& r = s["reached"];
  ExpectClose(reached.MArea, r["MArea"], "MArea");
  // MDynTime and MTime stand under "reached" in the JSON but live in the calculation info of the
  // model, unlike their neighbours.
  ExpectClose(calcInfo.MDynTime, r["MDynTime"], "MDynTime");
  ExpectClose(reached.MSf, r["MSf"], "MSf");
  ExpectClose(reached.MStage, r["MStage"], "MStage");
  ExpectClose(calcInfo.MTime, r["MTime"], "MTime");
  ExpectClose(reached.PPMax, r["PPMax"], "PPMax");
  ExpectClose(reached.SumMArea, r["SumMArea"], "SumMArea");
  ExpectClose(reached.SumMDynTime, r["SumMDynTime"], "SumMDynTime");
  ExpectClose(reached.SumMSf, r["SumMSf"], "SumMSf");
  ExpectClose(reached.SumMStage, r["SumMStage"], "SumMStage");
  ExpectClose(reached.SumMTime, r["SumMTime"], "SumMTime");
  ExpectClose(reached.SumMWeight, r["SumMWeight"], "SumMWeight");
  ExpectClose(reached.ForceX, s["reached_forces"][0], "ForceX");
  ExpectClose(reached.ForceY, s["reached_forces"][1], "ForceY");
  ExpectClose(reached.ForceZ, s["reached_forces"][2], "ForceZ");
  ExpectClose(reached.PseudoStaticAccelerationX, s["pseudo_static_acceleration"][0], "PseudoX");
  ExpectClose(reached.PseudoStaticAccelerationY, s["pseudo_static_acceleration"][1], "PseudoY");
  ExpectClose(reached.PseudoStaticAccelerationZ, s["pseudo_static_acceleration"][2], "PseudoZ");
  int active = 0;
  for (const model::TSoilElem* element : model.SoilElementList()) active += element->IsActive() ? 1 : 0;
  EXPECT_EQ(active, s["active_element_count"].get<int>());
}

// Lists the set bits in ascending order, as the vector comparison in CheckNamedPoints needs: bits
// 2 and 5 set (value 36) give {2, 5}, and a JSON list {5, 2} would not match.
std::vector<int> HistoryMembers(const model::TStressPoint& point) {
  std::vector<int> members;
  for (int bit = 0; bit < 32; ++bit)
    if ((point.IPLHistory().Bits() >> bit) & 1U) members.push_back(bit);
  return members;
}

// The step comes as text because it is a key of the "by_step" objects, and JSON keys are strings.
void CheckNamedPoints(TDataModel& model, const nlohmann::json& expected, const std::string& step) {
  const TResultData& store = model.ResultData();
  for (const auto& [name, n] : expected["nodes"].items()) {
    SCOPED_TRACE(name);
    const nlohmann::json& e = n["by_step"][step];
    const int id = n["id"];
    for (const auto& [key, type] :
         {std::pair{"total", model::ctUtot}, {"incremental", model::ctdUtot}, {"phase", model::ctPUtot}}) {
      const geometry::TVrkPointRec v = store.GetVectorContourBuffer(type).GetVector(id);
      ExpectClose(v.X, e[key][0], std::string(key) + " x");
      ExpectClose(v.Y, e[key][1], std::string(key) + " y");
      ExpectClose(v.Z, e[key][2], std::string(key) + " z");
    }
  }
  for (const auto& [name, p] : expected["stress_points"].items()) {
    SCOPED_TRACE(name);
    const nlohmann::json& e = p["by_step"][step];
    const int id = p["id"];
    const model::TStressPoint* point = model.StressPoints().Get(id);
    // The point is dereferenced below, so a missing one must stop here. The assertion leaves this
    // function only; the test goes on with CheckChecksums.
    ASSERT_NE(point, nullptr);
    const TStressRec& s = store.StressData().StressPointStress(id);
    ExpectClose(s.Sxx, e["stress"]["Sxx"], "Sxx");
    ExpectClose(s.Syy, e["stress"]["Syy"], "Syy");
    ExpectClose(s.Szz, e["stress"]["Szz"], "Szz");
    ExpectClose(s.Sxy, e["stress"]["Sxy"], "Sxy");
    ExpectClose(s.Syz, e["stress"]["Syz"], "Syz");
    ExpectClose(s.Szx, e["stress"]["Szx"], "Szx");
    ExpectClose(store.PSteadyWithSuction().StressPointValue(id), e["steady_pore_pressure"], "steady");
    ExpectClose(store.PExcess().StressPointValue(id), e["excess_pore_pressure"], "excess");
    EXPECT_EQ(point->GetIPL(), e["plastic_indicator"].get<int>());
    EXPECT_EQ(HistoryMembers(*point), e["plastic_history_members"].get<std::vector<int>>());
    ExpectClose(store.SPValueBuffer(rgEffectiveSaturation).StressPointValue(id), e["effective_saturation"],
                "effective saturation");
    ExpectClose(store.SPValueBuffer(rgSaturation).StressPointValue(id), e["saturation"], "saturation");
    ExpectClose(store.SPValueBuffer(rgStiffness).StressPointValue(id), e["stiffness"], "stiffness");
    ExpectClose(store.SPValueBuffer(rgCohesion).StressPointValue(id), e["cohesion"], "cohesion");
  }
}

// Sums plain and weighted by ID, as the checksums of expected.json.
struct TSums {
  // The plain sum misses values stored under each other's ID, the weighted one does not: 5 and 7
  // at IDs 1 and 2 sum to 12 either way, but weigh 19 in order and 17 when swapped.
  double Sum = 0;
  double Weighted = 0;
  void Add(int id, double value) {
    Sum += value;
    Weighted += id * value;
  }
};

void ExpectSums(const TSums& sums, const nlohmann::json& expected, const std::string& what) {
  ExpectClose(sums.Sum, expected["sum"], what + " sum");
  ExpectClose(sums.Weighted, expected["id_weighted_sum"], what + " weighted sum");
}

void CheckChecksums(TDataModel& model, const nlohmann::json& c) {
  const TResultData& store = model.ResultData();
  for (const auto& [key, type] : {std::pair{"total_displacement", model::ctUtot},
                                  {"incremental_displacement", model::ctdUtot},
                                  {"phase_displacement", model::ctPUtot}}) {
    // Declared inside the loop, so that each displacement kind starts again from zero.
    TSums x, y, z;
    for (int i = 0; i < model.Nodes().Count(); ++i) {
      // The weight and the buffer key are the node's ID, not its place i in the list.
      const int id = model.Nodes()[i].ID();
      const geometry::TVrkPointRec v = store.GetVectorContourBuffer(type).GetVector(id);
      x.Add(id, v.X);
      y.Add(id, v.Y);
      z.Add(id, v.Z);
    }
    ExpectSums(x, c[std::string(key) + "_x"], std::string(key) + "_x");
    ExpectSums(y, c[std::string(key) + "_y"], std::string(key) + "_y");
    ExpectSums(z, c[std::string(key) + "_z"], std::string(key) + "_z");
  }
  TSums sxx, syy, szz, sxy, syz, szx, steady, excess, indicator;
  std::map<int, int> plastic;
  // Reaches the points through their elements, so the sums cover exactly the stress points that
  // soil elements hold.
  for (const model::TSoilElem* element : model.SoilElementList())
    for (int k = 0; k < element->NrStressPoints(); ++k) {
      const model::TStressPoint* point = element->GetStressPoint(k);
      const int id = point->ID();
      const TStressRec& s = store.StressData().StressPointStress(id);
      sxx.Add(id, s.Sxx);
      syy.Add(id, s.Syy);
      szz.Add(id, s.Szz);
      sxy.Add(id, s.Sxy);
      syz.Add(id, s.Syz);
      szx.Add(id, s.Szx);
      steady.Add(id, store.PSteadyWithSuction().StressPointValue(id));
      excess.Add(id, store.PExcess().StressPointValue(id));
      indicator.Add(id, point->GetIPL());
      // Points with code 0 are left out. The maps are compared whole, so "plastic_point_counts"
      // must not list a "0" entry either.
      if (point->GetIPL() != 0) ++plastic[point->GetIPL()];
    }
  ExpectSums(sxx, c["stress_Sxx"], "Sxx");
  ExpectSums(syy, c["stress_Syy"], "Syy");
  ExpectSums(szz, c["stress_Szz"], "Szz");
  ExpectSums(sxy, c["stress_Sxy"], "Sxy");
  ExpectSums(syz, c["stress_Syz"], "Syz");
  ExpectSums(szx, c["stress_Szx"], "Szx");
  ExpectSums(steady, c["steady_pore_pressure"], "steady pore pressure");
  ExpectSums(excess, c["excess_pore_pressure"], "excess pore pressure");
  ExpectSums(indicator, c["plastic_indicator"], "plastic indicator");
  std::map<int, int> expectedCounts;
  for (const auto& [code, count] : c["plastic_point_counts"].items()) expectedCounts[std::stoi(code)] = count;
  EXPECT_EQ(plastic, expectedCounts);
}

TEST(Result3DLoaderFooting3D, EverySavedStepGivesTheExpectedValues) {
  const nlohmann::json expected = Expected();
  // Taken before the first load and compared after the last, so a write by the loading of any step
  // in between shows up.
  const auto before = files::testing::FolderSnapshot(kProject);
  for (const nlohmann::json& s : expected["steps"]) {
    const int step = s["step"];
    SCOPED_TRACE("step " + std::to_string(step));
    TStepLoad load = LoadStep(step);
    // The checks below read buffers that only a successful load fills, so a failed step ends the
    // test here.
    ASSERT_TRUE(load.Loaded) << load.Errors;
    // True means that the stresses came per stress point, not from the nodes of wedge elements.
    EXPECT_TRUE(load.Model->StressInStressPoints());
    CheckSettings(*load.Model, s);
    CheckNamedPoints(*load.Model, expected, std::to_string(step));
    CheckChecksums(*load.Model, expected["step_checksums"][std::to_string(step)]);
  }
  EXPECT_EQ(files::testing::FolderSnapshot(kProject), before);
}

// One block of a step file at a time: one value short, removed, or of the
// other type. Short blocks must fail naming the block; the other two may
// pass (the step's blocks are optional) but must not crash or read past an
// end, and a message they give names the block.
TEST(Result3DLoaderFooting3D, DamagedBlocksOfAStepAreNamed) {
  files::testing::TTempFolder copy;
  std::filesystem::copy(kProject, copy.Path(), std::filesystem::copy_options::recursive);
  // The copy can inherit read-only permissions from the source tree, which would stop the
  // rewriting of the step file below.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(copy.Path()))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  // This is the file of step 3, the step LoadStep is given below; the two numbers must change
  // together.
  const std::string stepFile = (copy.Path() / "footing3d.v3ddat" / "data.003").string();
  const std::string original = files::testing::ReadFileBytes(stepFile);
  std::vector<std::pair<std::string, files::TBlockType>> blocks;
  {
    files::TBinaryFile file(stepFile, true);
    for (int i = 0; i < file.Count(); ++i) blocks.emplace_back(file.Get(i).Name(), file.Get(i).BlockType());
  }
  // Guards against a nearly empty list, with which the loop below would pass without testing much.
  ASSERT_GT(blocks.size(), 20u);
  for (const auto& [name, type] : blocks) {
    // Rebuilds the name as the loader's messages spell it, type letter last: the integer block
    // PLASGPS becomes "XXX.PLASGPSI", a block of doubles ends in "R".
    const std::string qualified = "XXX." + name + (type == files::btInteger ? "I" : "R");
    for (const char* damage : {"short", "removed", "other type"}) {
      SCOPED_TRACE(qualified + " " + damage);
      {
        // Starts each case from the original bytes, so that exactly one block is damaged at a
        // time.
        files::testing::WriteFileBytes(stepFile, original);
        files::TBinaryFile file(stepFile, true);
        auto& block = dynamic_cast<files::TDataBlock&>(*file.GetByName(name, type));
        if (std::string(damage) == "short") {
          // An empty block cannot lose a value; the loop goes on with "removed".
          if (block.Count() == 0) continue;
          block.Delete(block.Count() - 1);
        } else {
          std::vector<std::string> values;
          // The values are taken out as text before the delete, after which the block must no
          // longer be used.
          for (int i = 0; i < block.Count(); ++i) values.push_back(block.GetAccurateStringValue(i));
          file.Delete(name, type);
          if (std::string(damage) == "other type") {
            auto& other = dynamic_cast<files::TDataBlock&>(
                file.Add(name, type == files::btInteger ? files::btDouble : files::btInteger));
            // Cuts the text at the decimal point or exponent so that it also reads as an integer:
            // "1.25e3" becomes "1". The changed size does not matter, as only the type and the
            // number of values are under test.
            for (const std::string& v : values) other.Add(v.substr(0, v.find_first_of(".eE")));
          }
        }
        // Saved within the inner scope, so the file object is gone before LoadStep opens the same
        // file.
        file.SaveAsBinary(stepFile);
      }
      const TStepLoad load = LoadStep(3, copy.Path());
      // Only the presence of the 64-bit flag is read.
      if (std::string(damage) == "short" && name != "64BVERS") {
        EXPECT_FALSE(load.Loaded);
        EXPECT_NE(load.Errors.find(qualified), std::string::npos) << load.Errors;
      } else if (!load.Loaded) {
        // Looks for the bare name, without prefix or type letter, so a message naming the block
        // under either type passes.
        EXPECT_NE(load.Errors.find(name), std::string::npos) << load.Errors;
      }
    }
  }
}

}  // namespace vrk::results::footing3d_steps_test
