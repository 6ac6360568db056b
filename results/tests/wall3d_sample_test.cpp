// The sample samples/wall3d: its files are what its writer makes of
// samples/footing3d, and the loaders give back the wall of two plates with
// its forces of every saved step, at the nodes and at the stress points,
// inactive in the initial phase and active from phase 1 on; its cylinder
// definitions name two soil volumes of the project's phases.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "results/centerlines/center_line_definitions.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"
#include "results/loaders/zin_loader.h"
#include "results/loaders/zms_loader.h"
#include "results/tests/wall3d_sample_writer.h"

namespace vrk::results::wall3d_sample {
namespace {

namespace fs = std::filesystem;

const fs::path kSamples = fs::path(VRK_SOURCE_DIR) / "samples";

// The files the writer makes, by their names below the sample's folder.
std::map<std::string, std::string> WrittenFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != "README.txt")
      files[fs::relative(entry.path(), folder).string()] = files::testing::ReadFileBytes(entry.path());
  return files;
}

TEST(Wall3DSample, TheCommittedSampleIsWhatItsWriterMakes) {
  files::testing::TTempFolder first, second;
  WriteWallSample(kSamples / "footing3d", first.Path());
  WriteWallSample(kSamples / "footing3d", second.Path());
  const auto written = WrittenFiles(first.Path());
  EXPECT_EQ(written, WrittenFiles(second.Path())) << "the same bytes at every run";
  const auto committed = WrittenFiles(kSamples / "wall3d");
  ASSERT_EQ(committed.size(), written.size());
  for (const auto& [name, bytes] : written) {
    const auto found = committed.find(name);
    ASSERT_NE(found, committed.end()) << name;
    EXPECT_TRUE(found->second == bytes) << name << " differs from what the writer makes";
  }
  std::uintmax_t size = 0;
  for (const auto& [name, bytes] : committed) size += bytes.size();
  EXPECT_LT(size, 3'000'000u) << "a small sample";
}

// Writes the sample into the repository (see wall3d_sample_writer.h).
TEST(Wall3DSample, DISABLED_WriteTheSampleIntoTheRepository) {
  WriteWallSample(kSamples / "footing3d", kSamples / "wall3d");
}

const TResultGroupSet kWallGroups{rgTotalDisplacements};

// Input, mesh and one step of the sample, as the data loader runs them.
std::unique_ptr<TDataModel> LoadWallStep(const fs::path& project, int step, std::string& errors) {
  auto model = std::make_unique<TDataModel>(nullptr, nullptr);
  model->SetIs3D(true);
  model->SetCallType(model::TCallType::CalculationResults);
  const fs::path data = project / "wall3d.v3ddat";
  TZinLoader input((data / "data.zin").string(), *model);
  TZmsLoader mesh((data / "data.zms").string(), *model);
  if (!input.Load() || !mesh.Load()) {
    errors = input.ErrorText() + mesh.ErrorText();
    return nullptr;
  }
  model->SoilSetUp().InitializeStressPoints();
  model->InitializeStructuralElements();
  model->SetStep(step);
  model->SetLoadedResultGroups(kWallGroups);
  files::TProjectDir dir((project / "wall3d.v3d").string(), "", files::omNormal);
  TResult3DLoader loader(dir, *model);
  if (!loader.Load()) {
    errors = loader.ErrorText();
    return nullptr;
  }
  return model;
}

// The forces written, stated once more: at (x, z) of the wall and step s,
// with f = (s + 1) / 5 from step 1 on (the wall is installed in phase 1)
// and f = 0 at step 0: N1 = 5 f z, N2 = 2 f (x - 5), Q12 = f (x - 5),
// Q13 = f (3 + z), Q23 = f (x - 5) / 2, M11 = f (5 + x + 4 z), M22 = f (x - 3),
// M12 = f (x + z) / 5.
void ExpectWallForces(const model::TStructureForces& record, double x, double z, int step, const std::string& where) {
  using F = model::TStructureForces;
  const double f = step == 0 ? 0.0 : (step + 1) / 5.0;
  const std::pair<F::TResultType, double> expected[] = {
      {F::rtNxx, 5 * f * z},   {F::rtNyy, 2 * f * (x - 5)}, {F::rtQxy, f * (x - 5)},
      {F::rtQxz, f * (3 + z)}, {F::rtQyz, f * (x - 5) / 2}, {F::rtMxx, f * (5 + x + 4 * z)},
      {F::rtMyy, f * (x - 3)}, {F::rtMxy, f * (x + z) / 5},
  };
  for (const auto& [type, value] : expected)
    EXPECT_NEAR(record.GetResult(type), value, 1e-12) << where << " result " << static_cast<int>(type);
}

TEST(Wall3DSample, EveryStepGivesTheWallAndItsForces) {
  files::testing::TTempFolder copy;
  fs::copy(kSamples / "wall3d", copy.Path(), fs::copy_options::recursive);
  for (int step = 0; step <= 4; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::string errors;
    const std::unique_ptr<TDataModel> model = LoadWallStep(copy.Path(), step, errors);
    ASSERT_NE(model, nullptr) << errors;
    EXPECT_EQ(model->Nodes().Count(), 1331) << "the footing's mesh";
    model::TStructureList& plates = model->GetStructureTypeList(model::fsPlate);
    ASSERT_EQ(plates.Count(), 2);
    ASSERT_EQ(model->StructureList().Count(), 2) << "nothing but the wall";
    for (int p = 0; p < 2; ++p) {
      model::TStructure& plate = *plates.Items(p);
      ASSERT_EQ(plate.NodeCount(), 6);
      ASSERT_EQ(plate.Forces().Count(), 6);
      EXPECT_EQ(plate.ChainNo(), 1);
      // Inactive in the initial phase, active from phase 1 on; material
      // set 1 either way.
      EXPECT_EQ(plate.Enabled(), step >= 1);
      EXPECT_EQ(plate.MaterialID(), 1);
      const model::TStructureCoordSystem& axes = plate.LocalCoords();
      EXPECT_NEAR(axes.Axis1.X, 1, 1e-12);
      EXPECT_NEAR(axes.Axis2.Z, 1, 1e-12);
      EXPECT_NEAR(axes.Axis3.Y, -1, 1e-12);
      for (int j = 0; j < 6; ++j) {
        const geometry::TVrkPointRec c = plate.GetNode(j)->Coord();
        EXPECT_NEAR(c.Y, 5, 1e-12);
        EXPECT_TRUE(c.X >= 3 - 1e-12 && c.X <= 7 + 1e-12 && c.Z >= -3 - 1e-12 && c.Z <= 1e-12) << c.X << " " << c.Z;
        ExpectWallForces(plate.Forces()[j], c.X, c.Z, step,
                         "plate " + std::to_string(p) + " node " + std::to_string(j));
      }
      ASSERT_EQ(plate.NrStressPoints(), 3);
      for (int k = 0; k < 3; ++k) {
        const geometry::TVrkPointRec c = plate.GetStressPoints(k)->Coord();
        ExpectWallForces(plate.GetSPForces(k), c.X, c.Z, step,
                         "plate " + std::to_string(p) + " stress point " + std::to_string(k));
      }
    }
  }
}

// The volumes of one phase's entity file (data.e00 ...), by identity text
// and name, read with a JSON reader of its own.
std::map<std::string, std::string> EntityVolumes(const fs::path& file) {
  std::map<std::string, std::string> volumes;
  const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& entity) {
    if (entity.contains("uid") && entity.contains("description"))
      volumes[entity["uid"].get<std::string>()] = entity["description"].get<std::string>();
    if (entity.contains("objects"))
      for (const nlohmann::json& child : entity["objects"]) walk(child);
  };
  std::ifstream in(file);
  walk(nlohmann::json::parse(in));
  return volumes;
}

// Each cylinder names a volume of every phase (the piles view offers a
// cylinder at any step), along a vertical axis inside the soil box.
TEST(Wall3DSample, ItsCylinderDefinitionsAreVolumesOfEveryPhase) {
  const fs::path data = kSamples / "wall3d" / "wall3d.v3ddat";
  const TCylinderDefinitions read = ReadCylinderDefinitions((data / "data.centerlines").string());
  EXPECT_TRUE(read.FileFound);
  EXPECT_EQ(read.Errors, "");
  ASSERT_EQ(read.Cylinders.size(), 2u);
  for (const char* phase : {"data.e00", "data.e01", "data.e02"}) {
    const std::map<std::string, std::string> volumes = EntityVolumes(data / phase);
    for (const auto& cylinder : read.Cylinders) {
      SCOPED_TRACE(std::string(phase) + " " + cylinder->SourceName());
      const auto volume = volumes.find(cylinder->SourceID().AsText());
      ASSERT_NE(volume, volumes.end()) << "a volume of the phase";
      EXPECT_EQ(volume->second, cylinder->SourceName());
    }
  }
  for (const auto& cylinder : read.Cylinders) {
    const geometry::TVrkPointRec o = cylinder->Origin(), e = cylinder->EndPoint();
    EXPECT_EQ(o.X, e.X);
    EXPECT_EQ(o.Y, e.Y);
    EXPECT_TRUE(o.Z < 0 && e.Z < o.Z && e.Z > -5) << o.Z << " " << e.Z;
    EXPECT_EQ(cylinder->Axis1().Z, -1);
  }
}

}  // namespace
}  // namespace vrk::results::wall3d_sample
