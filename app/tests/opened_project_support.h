#pragma once
// A private copy of the calculated 2D reference project (the copy kept in
// results/tests/data) for tests that open it as a project, with a fresh
// cache folder for the files the project changes, recorded message boxes
// and the material classes the loaders need.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/output_project_manager.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "runtime/message_box.h"

namespace vrk::app::opened_project_testing {

// A reference project of results/tests/data, or a sample of samples/
// ("wall3d") when no reference project has that name.
inline std::filesystem::path FootingSource(const std::string& folder = "footing2d") {
  const std::filesystem::path reference = std::filesystem::path(VRK_SOURCE_DIR) / "results/tests/data" / folder;
  if (std::filesystem::exists(reference)) return reference;
  return std::filesystem::path(VRK_SOURCE_DIR) / "samples" / folder;
}

class TFootingCopy {
 public:
  // The 2D reference project by default; "footing3d", "footing3d.v3d" for
  // the 3D one, "wall3d", "wall3d.v3d" for the 3D sample with a wall.
  explicit TFootingCopy(const std::string& folder = "footing2d", const std::string& projectFile = "footing2d.v2dx")
      : FProjectFile(projectFile) {
    model::InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
    std::filesystem::copy(FootingSource(folder), FFolder.Path(), std::filesystem::copy_options::recursive);
    // The samples come without the reference projects' expected values.
    if (std::ifstream in(FFolder.Path() / "expected.json"); in) Expected = nlohmann::json::parse(in);
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) FFormerCache = cache;
    ::setenv("XDG_CACHE_HOME", FCache.Path().c_str(), 1);
  }
  ~TFootingCopy() {
    if (FFormerCache)
      ::setenv("XDG_CACHE_HOME", FFormerCache->c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
    materials::FreeMaterialClient();
  }
  TFootingCopy(const TFootingCopy&) = delete;
  TFootingCopy& operator=(const TFootingCopy&) = delete;

  std::string ProjectFile() const { return (FFolder.Path() / FProjectFile).string(); }
  std::filesystem::path Data(const std::string& name = {}) const {
    return FFolder.Path() / (FProjectFile + "dat") / name;
  }
  std::filesystem::path Folder() const { return FFolder.Path(); }
  std::map<std::string, std::string> Snapshot() const { return files::testing::FolderSnapshot(FFolder.Path()); }
  void Remove(const std::string& name) const { std::filesystem::remove(Data(name)); }

  std::unique_ptr<TOutputProjectManager> NewProject(model::TCallType callType) const {
    return std::make_unique<TOutputProjectManager>(nullptr, "tester", ProjectFile(), callType, smStandalone, nsmNone);
  }
  std::unique_ptr<TOutputProjectManager> Open(model::TCallType callType, int stepOrPhase) const {
    std::unique_ptr<TOutputProjectManager> project = NewProject(callType);
    EXPECT_TRUE(project->InitializeProject(stepOrPhase));
    return project;
  }

  nlohmann::json Expected;
  runtime::TMessageBoxRecorder Boxes;

 private:
  std::string FProjectFile;
  std::optional<std::string> FFormerCache;
  files::testing::TTempFolder FFolder;
  files::testing::TTempFolder FCache;
};

inline model::TCallType CallType(int value) { return static_cast<model::TCallType>(value); }

}  // namespace vrk::app::opened_project_testing
