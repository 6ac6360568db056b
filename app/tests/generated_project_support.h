#pragma once
// A generated calculated 3D project (bench/generate_3d_project.py) in a
// folder of the test, with a cache folder of its own for what the opened
// project writes for the user.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/output_project_manager.h"
#include "files/tests/test_support.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"

namespace vrk::app::generated_project_testing {

class TGeneratedProject {
 public:
  // nx x ny x nz boxes of six tetrahedra; Written tells whether the
  // generator succeeded.
  TGeneratedProject(int nx, int ny, int nz) {
    model::InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
    materials::CreateOutputMaterialClient(true, false)->SetThermal(true);
    const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR + "/bench/generate_3d_project.py " +
                                FFolder.Path().string() + " " + std::to_string(nx) + " " + std::to_string(ny) + " " +
                                std::to_string(nz) + " > /dev/null";
    Written = std::system(command.c_str()) == 0;
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) FFormerCache = cache;
    ::setenv("XDG_CACHE_HOME", FCache.Path().c_str(), 1);
  }
  ~TGeneratedProject() {
    if (!FFormerCache.empty())
      ::setenv("XDG_CACHE_HOME", FFormerCache.c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
    materials::FreeMaterialClient();
  }
  TGeneratedProject(const TGeneratedProject&) = delete;
  TGeneratedProject& operator=(const TGeneratedProject&) = delete;

  // The project opened at "step".
  std::unique_ptr<TOutputProjectManager> Open(int step) const {
    auto project = std::make_unique<TOutputProjectManager>(nullptr, "tester", ProjectFile().string(),
                                                           model::TCallType::CalculationResults, smStandalone, nsmNone);
    EXPECT_TRUE(project->InitializeProject(step));
    return project;
  }
  std::filesystem::path ProjectFile() const { return FFolder.Path() / "generated3d.v3d"; }
  // The folder of the project's block files.
  std::filesystem::path DataFolder() const { return FFolder.Path() / "generated3d.v3ddat"; }

  bool Written = false;

 private:
  files::testing::TTempFolder FFolder;
  files::testing::TTempFolder FCache;
  std::string FFormerCache;
};

}  // namespace vrk::app::generated_project_testing
