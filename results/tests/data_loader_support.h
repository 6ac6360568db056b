/*
 * Copies a reference project into a scratch folder and opens it far enough for a data loader to
 * run on it. Construction parses the expected values, reads the phases and builds a data model
 * with its dimension, call type and material service set; materials and step results arrive only
 * when a test calls the loader from NewLoader. The loader, the model and the material service work
 * on objects the copy owns, so the copy must outlive them.
 */
#pragma once
// A copy of one reference project of results/tests/data opened for the data
// loaders: its project folder, phases, data model, material list (with the
// cluster-material service the soil test needs) and the call type's loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "files/tests/test_support.h"
#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/material_services.h"
#include "model/phases/phase_data.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/data_loader.h"

namespace vrk::results::data_loader_testing {

// The soil materials of the list by number, as the project's material
// layer hands them to the clusters.
class TListClusterMaterials final : public model::IClusterMaterials, public IStateParameterMaterials {
 public:
  // Keeps a reference, not a snapshot: materials read into the list later are found too, and the
  // list must outlive this object.
  explicit TListClusterMaterials(const materials::TVrkMaterialList& list) : FList(list) {}
  model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const override {
    // Numbers count from 1 and list positions from 0: number 2 gives position 1, while 0 or
    // Count() + 1 gives null.
    if (number < 1 || number > FList.Count()) return nullptr;
    return FList.GetMaterial(number - 1);
  }
  std::int32_t GetColor(const model::TVrkMaterial&) const override { return 0; }
  std::shared_ptr<const model::TMaterialProperties> ReadSettings(const model::TVrkMaterial*) const override {
    return nullptr;
  }
  int SoilMaterialCount() const override { return FList.Count(); }
  std::string MaterialName(const model::TVrkMaterial& material) const override { return material.GetName(); }
  // The reference projects use no user-defined soil model.
  std::string GetUserDefinedModelKey(const model::TVrkMaterial&) const override { return {}; }
  std::string GetUserDefinedModelName(const model::TVrkMaterial&) const override { return {}; }
  int GetUserDefinedStateVariableCount(const model::TVrkMaterial&) const override { return 0; }
  void GetUserDefinedStateVariableNameAndUnit(const model::TVrkMaterial&, int, std::string&,
                                              std::string&) const override {}
  model::TUnitType GetUnitTypeFromString(const std::string&) const override { return model::TUnitType{}; }

 private:
  const materials::TVrkMaterialList& FList;
};

struct TProjectFiles {
  std::string Name;         // folder of results/tests/data
  std::string ProjectFile;  // "footing2d.v2dx"
  std::string DataFolder;   // "footing2d.v2dxdat"
  bool Is3D;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the folder name for a
// parameter instead of its raw bytes.
inline void PrintTo(const TProjectFiles& files, std::ostream* os) { *os << files.Name; }

inline const TProjectFiles kFooting2D{"footing2d", "footing2d.v2dx", "footing2d.v2dxdat", false};
// Shares its file names with kFooting2D; only the folder differs, so Name is what tells the two
// apart.
inline const TProjectFiles kFooting2DText{"footing2d-15text", "footing2d.v2dx", "footing2d.v2dxdat", false};
inline const TProjectFiles kFooting3D{"footing3d", "footing3d.v3d", "footing3d.v3ddat", true};

class TOpenedProjectCopy {
 public:
  TOpenedProjectCopy(const TProjectFiles& files, model::TCallType callType) : FFiles(files) {
    model::InitializeDataModelTexts();
    materials::RegisterSoilMaterialClass();
    // The contents land directly in the scratch folder, without a level for Name; the recursive
    // option is needed to bring the data folder along.
    std::filesystem::copy(std::filesystem::path(VRK_TEST_DATA_DIR) / files.Name, FFolder.Path(),
                          std::filesystem::copy_options::recursive);
    std::ifstream in(FFolder.Path() / "expected.json");
    // Throws if expected.json is absent or malformed, which fails the test before a loader is
    // made.
    Expected = nlohmann::json::parse(in);
    Dir = std::make_unique<files::TProjectDir>(FFolder.File(files.ProjectFile), FTemp.Path().string(), files::omNormal);
    // With no project loader, or when its Load fails, no phases are read and construction still
    // goes on.
    if (auto projectLoader = files::TProjectLoaderDispencer::GetProjectLoader(*Dir)) {
      if (projectLoader->Load()) projectLoader->LoadPhases(Phases);
    }
    Model = std::make_unique<TDataModel>(&Phases, nullptr);
    Model->SetIs3D(files.Is3D);
    Model->SetCallType(callType);
    Model->SetMaterials(&ClusterMaterials, &ClusterMaterials);
  }
  // Runs before the members are destroyed, so the material list still exists during this call.
  ~TOpenedProjectCopy() { materials::FreeMaterialClient(); }

  std::unique_ptr<TDataLoader> NewLoader() {
    // The call type is already set on the model here; a test that changes other model settings,
    // such as the project type, does so before this call.
    std::unique_ptr<TDataLoader> loader = TDataLoader::GetDataLoader(*Model, *Dir);
    // Passes a plain pointer, ownership stays here; a later SetMaterialList can point the loader
    // at another list.
    loader->SetMaterialList(MaterialList.get());
    return loader;
  }
  std::filesystem::path Data() const { return FFolder.Path() / FFiles.DataFolder; }
  std::filesystem::path Folder() const { return FFolder.Path(); }

  nlohmann::json Expected;
  model::TPhaseDataList Phases;
  // Declaration order matters from here on: the manager takes the register's address, the list is
  // created with the manager, and ClusterMaterials dereferences the list. Destruction runs in
  // reverse, so the model goes before the phases and materials it was given.
  objectmodel::TUniqueIDRegister Register;
  objectmodel::TVrkObjectManager Manager{&Register};
  objectmodel::TVrkOwned<materials::TVrkMaterialList> MaterialList{
      objectmodel::VrkNew<materials::TVrkMaterialList>(&Manager, true)};
  TListClusterMaterials ClusterMaterials{*MaterialList};
  std::unique_ptr<files::TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;

 private:
  TProjectFiles FFiles;
  files::testing::TTempFolder FFolder;
  files::testing::TTempFolder FTemp;
};

}  // namespace vrk::results::data_loader_testing
