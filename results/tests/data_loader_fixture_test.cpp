// The data loaders end to end on the reference projects (written by an
// independent implementation): a calculation-results Load at the step an
// opened project starts with, the materials of expected.json, a Reload to
// every saved step with its step settings, the phase-results table (with
// what each phase of wall2d enables), the stresses of wall2d's interface
// stress points at every step, and when the material file is read again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/binary_file.h"
#include "files/project/phase_results.h"
#include "materials/base/material.h"
#include "materials/kinds/material_types.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "model/structures/structure.h"
#include "results/store/result_data.h"
#include "results/tests/data_loader_support.h"
#include "results/tests/expect_relative.h"

namespace vrk::results {
namespace {

using data_loader_testing::TOpenedProjectCopy;
using data_loader_testing::TProjectFiles;

class DataLoaderReferenceProject : public ::testing::TestWithParam<TProjectFiles> {};

void CheckStepSettings(TDataModel& model, const nlohmann::json& step) {
  EXPECT_EQ(model.CalcInfo().KernelVersion, step["kernel_version"].get<std::string>());
  EXPECT_EQ(model.LFile(), step["load_file_number"].get<int>());
  EXPECT_EQ(model.WFile(), step["water_file_number"].get<int>());
  EXPECT_EQ(model.CalcInfo().UpdatedMesh, step["updated_mesh"].get<bool>());
}

TEST_P(DataLoaderReferenceProject, LoadsTheOpenedStepThenReloadsEverySavedStep) {
  TOpenedProjectCopy project(GetParam(), model::TCallType::CalculationResults);
  const auto before = files::testing::FolderSnapshot(project.Folder());
  const nlohmann::json& opened = project.Expected["opened_without_step"];
  ASSERT_EQ(opened["call_type"].get<int>(), 5);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(opened["step"], opened["phase"])) << loader->LoadProblems();
  EXPECT_EQ(loader->LoadProblems(), "");

  const nlohmann::json& materials = project.Expected["materials"];
  ASSERT_EQ(project.MaterialList->Count(), static_cast<int>(materials.size()));
  for (std::size_t i = 0; i < materials.size(); ++i) {
    const materials::TVrkMaterial& material = *project.MaterialList->GetMaterial(static_cast<int>(i));
    EXPECT_EQ(material.GetNumber(), materials[i]["number"].get<int>());
    EXPECT_EQ(material.GetName(), materials[i]["name"].get<std::string>());
    EXPECT_EQ(material.GetIdentification(), materials[i]["identification"].get<std::string>());
    using namespace vrk::materials;  // NOLINT(google-build-using-namespace): the parameter kinds
    for (const auto& [key, kind] : {std::pair{"gamma_unsat", ppGammaUnsat},
                                    {"gamma_sat", ppGammaSat},
                                    {"E", ppERef},
                                    {"nu", ppNu},
                                    {"c", ppCRef},
                                    {"phi", ppPhi}}) {
      const double expected = materials[i][key].get<double>();
      EXPECT_NEAR(material.GetParameterValue(kind), expected, 1e-9 * std::max(1.0, std::abs(expected))) << key;
    }
  }

  for (const nlohmann::json& step : project.Expected["steps"]) {
    SCOPED_TRACE(step["step"].get<int>());
    ASSERT_TRUE(loader->Reload(step["step"], step["phase"])) << loader->LoadProblems();
    EXPECT_EQ(project.Model->Step(), step["step"].get<int>());
    CheckStepSettings(*project.Model, step);
  }

  files::TPhaseResults table(&project.Phases, *project.Dir, false);
  ASSERT_TRUE(loader->LoadPhaseResults(table)) << loader->LoadProblems();
  for (const nlohmann::json& step : project.Expected["steps"]) {
    const files::TStepResult* result = table.GetStepResults(step["step"]);
    ASSERT_NE(result, nullptr);
    EXPECT_NEAR(result->Reached()->ExtraPol, step["extrapolation_factor"].get<double>(), 1e-9);
    EXPECT_NEAR(result->CalcInfo()->FacPre, step["prestress_factor"].get<double>(), 1e-9);
  }
  // The viewer reads; it never writes into the project folder.
  EXPECT_EQ(files::testing::FolderSnapshot(project.Folder()), before);
}

TEST(DataLoaderWall2D, PhaseResultsRecordWhatEachPhaseEnables) {
  // Opened at its last step (phase 2): the model shows phase 2's activity,
  // the phase results each phase's own, after the reference's set numbers
  // per phase (per chain, or per interface; a positive set enables).
  TOpenedProjectCopy project(TProjectFiles{"wall2d", "wall2d.v2dx", "wall2d.v2dxdat", false},
                             model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(3, 2)) << loader->LoadProblems();
  files::TPhaseResults table(&project.Phases, *project.Dir, false);
  ASSERT_TRUE(loader->LoadPhaseResults(table)) << loader->LoadProblems();
  const nlohmann::json& structures = project.Expected["structures"];
  const std::pair<const char*, model::TStructureType> kinds[] = {{"plates", model::fsPlate2D},
                                                                 {"geogrids", model::fsGeoGrid2D},
                                                                 {"fixed_anchors", model::fsFixedAnchor},
                                                                 {"interfaces", model::fsInterface}};
  ASSERT_EQ(table.Phases().Count(), 3);
  for (int p = 0; p < 3; ++p) {
    auto* phase = static_cast<files::TPhaseResult*>(table.Phases().GetObject(p));
    for (const auto& [key, type] : kinds) {
      const nlohmann::json& sets = structures[key]["sets_by_phase"][std::to_string(p)];
      const model::TStructureList& list = project.Model->GetStructureTypeList(type);
      std::vector<std::int32_t> expected;
      for (int i = 0; i < list.Count(); ++i) {
        const std::size_t at = type == model::fsInterface ? static_cast<std::size_t>(i)
                                                          : static_cast<std::size_t>(list.Items(i)->ChainNo() - 1);
        if (sets.at(at).get<int>() > 0) expected.push_back(i + 1);
      }
      EXPECT_EQ(phase->GetEnabledStructures(type).Values(), expected) << key << " in phase " << p;
    }
  }
  // Phase 2 keeps the four top left interfaces out, phase 1 has them.
  auto* wallPhase = static_cast<files::TPhaseResult*>(table.Phases().GetObject(1));
  auto* excavation = static_cast<files::TPhaseResult*>(table.Phases().GetObject(2));
  EXPECT_EQ(wallPhase->GetEnabledStructures(model::fsInterface).Count(), 20);
  EXPECT_EQ(excavation->GetEnabledStructures(model::fsInterface).Count(), 16);
}

// Each node pair of a 2D interface has a stress point of its own (numbered
// within the interface from 0); what is asked there is what the step's
// interface block holds for the pair. wall2d reloaded into one model in the
// order 3, 1, 0, 2: the normal and shear stress asked at the 60 stress
// points sum, plain and weighted by block position + 1, to the checksums of
// expected.json, its named points have their values, and every interface
// stress quantity asked at a stress point is the one asked at its node
// pair (the views draw and list those). Step 0 is an initial step whose
// interface stresses block is emptied here: it holds none, and the stress
// points keep nothing of step 1.
TEST(DataLoaderWall2D, InterfaceStressPointsHoldTheirNodePairsStresses) {
  TOpenedProjectCopy project(TProjectFiles{"wall2d", "wall2d.v2dx", "wall2d.v2dxdat", false},
                             model::TCallType::CalculationResults);
  {
    files::TBinaryFile initial((project.Data() / "data.000").string(), true);
    initial.GetOrCreateDataBlock("INTSTPR", files::btDouble, true);
    ASSERT_EQ(initial.GetByName("INTSTPR", files::btDouble)->Count(), 0);
    initial.SaveAsBinary((project.Data() / "data.000").string());
  }
  const nlohmann::json& expected = project.Expected["structures"]["interfaces"];
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  TResultData& store = project.Model->ResultData();
  const model::TStructureList& interfaces = project.Model->GetStructureTypeList(model::fsInterface);
  const auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
  };
  bool loaded = false;
  for (const int step : {3, 1, 0, 2}) {
    const std::string key = std::to_string(step);
    SCOPED_TRACE("step " + key);
    const int phase = project.Expected["steps"][static_cast<std::size_t>(step)]["phase"].get<int>();
    ASSERT_TRUE(loaded ? loader->Reload(step, phase) : loader->Load(step, phase)) << loader->LoadProblems();
    loaded = true;
    ASSERT_EQ(interfaces.Count(), expected["count"].get<int>());
    double normal = 0, normalWeighted = 0, shear = 0, shearWeighted = 0;
    for (int i = 0; i < interfaces.Count(); ++i) {
      model::TStructure* interface = interfaces.Items(i);
      ASSERT_EQ(interface->NrStressPoints(), 3);
      for (int j = 0; j < 3; ++j) {
        model::TStressPoint* point = interface->GetStressPoints(j);
        EXPECT_EQ(point->ID(), j);
        const double sn = store.GetScalarData(model::ctInterfaceEffectiveNormalStress, interface, point);
        const double tau = store.GetScalarData(model::ctInterfaceShearStress, interface, point);
        const int position = 3 * i + j;
        normal += sn;
        normalWeighted += (position + 1) * sn;
        shear += tau;
        shearWeighted += (position + 1) * tau;
        for (const model::TContourType quantity :
             {model::ctInterfaceEffectiveNormalStress, model::ctInterfaceShearStress, model::ctInterfaceShearStress2,
              model::ctInterfaceRelativeShearStress, model::ctInterfaceTauMax}) {
          const double atPoint = store.GetScalarData(quantity, interface, point);
          const double atNode =
              store.GetScalarData(quantity, interface, interface->Nodes()[static_cast<std::size_t>(j)], stNoSmoothing);
          EXPECT_TRUE(same(atPoint, atNode)) << "interface " << interface->ID() << ", stress point " << j << ": "
                                             << model::ContourTypeIdentifiers()[quantity] << " " << atPoint
                                             << " at the stress point, " << atNode << " at its node";
        }
      }
    }
    const nlohmann::json& sums = expected["by_step"][key]["checksums"];
    ExpectRelative(normal, sums["normal"]["sum"].get<double>(), "sum of the normal stresses");
    ExpectRelative(normalWeighted, sums["normal"]["id_weighted_sum"].get<double>(), "weighted normal stresses");
    ExpectRelative(shear, sums["shear"]["sum"].get<double>(), "sum of the shear stresses");
    ExpectRelative(shearWeighted, sums["shear"]["id_weighted_sum"].get<double>(), "weighted shear stresses");
    for (const auto& [name, point] : expected["named_points"].items()) {
      model::TStructure* interface = interfaces.FindElement(model::fsInterface, point["structure"].get<int>());
      ASSERT_NE(interface, nullptr) << name;
      model::TStressPoint* stressPoint = interface->GetStressPoints(point["local_node"].get<int>());
      const nlohmann::json& values = point["by_step"][key];
      ExpectRelative(store.GetScalarData(model::ctInterfaceEffectiveNormalStress, interface, stressPoint),
                     values["normal"].get<double>(), name + " normal");
      ExpectRelative(store.GetScalarData(model::ctInterfaceShearStress, interface, stressPoint),
                     values["shear"].get<double>(), name + " shear");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Projects, DataLoaderReferenceProject,
                         ::testing::Values(data_loader_testing::kFooting2D, data_loader_testing::kFooting2DText,
                                           data_loader_testing::kFooting3D),
                         [](const auto& info) {
                           return info.param.Name == "footing2d-15text" ? std::string("Footing2DText")
                                  : info.param.Name == "footing2d"      ? std::string("Footing2D")
                                                                        : std::string("Footing3D");
                         });

}  // namespace
}  // namespace vrk::results
