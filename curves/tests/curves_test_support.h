#pragma once
// Shared helpers of the curves tests: a private copy of a calculated
// reference project (those the results tests keep in results/tests/data),
// its expected values, and the material classes its loaders need.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "runtime/message_box.h"

namespace vrk::curves::testing {

inline std::filesystem::path ReferenceProject(const std::string& folder) {
  return std::filesystem::path(VRK_SOURCE_DIR) / "results/tests/data" / folder;
}

inline std::filesystem::path SampleProjects() { return std::filesystem::path(VRK_SOURCE_DIR) / "samples"; }

class TReferenceProjectCopy {
 public:
  // "footing2d" with "footing2d.v2dx", or "footing3d" with "footing3d.v3d";
  // a sample of samples/ ("wall3d", "wall3d.v3d") from "root"
  // SampleProjects(), which keeps no expected values.
  TReferenceProjectCopy(const std::string& folder, const std::string& projectFile,
                        const std::filesystem::path& root = ReferenceProject(""))
      : FProjectFile(projectFile) {
    model::InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
    std::filesystem::copy(root / folder, FFolder.Path(), std::filesystem::copy_options::recursive);
    if (std::ifstream in(FFolder.Path() / "expected.json"); in) Expected = nlohmann::json::parse(in);
    Dir = std::make_unique<files::TProjectDir>(ProjectFile(), FTemp.Path().string(), files::omNormal);
  }
  ~TReferenceProjectCopy() { materials::FreeMaterialClient(); }
  TReferenceProjectCopy(const TReferenceProjectCopy&) = delete;
  TReferenceProjectCopy& operator=(const TReferenceProjectCopy&) = delete;

  std::string ProjectFile() const { return (FFolder.Path() / FProjectFile).string(); }
  std::filesystem::path Data(const std::string& name = {}) const {
    return FFolder.Path() / (FProjectFile + "dat") / name;
  }
  std::filesystem::path Folder() const { return FFolder.Path(); }

  nlohmann::json Expected;
  runtime::TMessageBoxRecorder Boxes;
  std::unique_ptr<files::TProjectDir> Dir;

 private:
  std::string FProjectFile;
  files::testing::TTempFolder FFolder;
  files::testing::TTempFolder FTemp;
};

}  // namespace vrk::curves::testing
