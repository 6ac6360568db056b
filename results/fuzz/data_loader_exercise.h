#pragma once
// Loads a copy of the footing2d reference project through the
// calculation-results data loader after one file of its data folder,
// chosen by the first input byte (its position in the sorted listing),
// was replaced by the rest of the input; then reloads a step of another
// phase. Whatever the bytes, the loader must answer with problem lines: an
// exception, a crash or a sanitizer report is a fault. Shared by the fuzz
// target and the test that replays its corpus.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "materials/base/material_list.h"
#include "materials/client/material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "model/phases/phase_data.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/data_loader.h"

namespace vrk::results::fuzz {

// VRK_SOURCE_DIR is the repository's root (the test build and build.sh
// define it).
inline std::filesystem::path DataLoaderFuzzFixture() {
  return std::filesystem::path(VRK_SOURCE_DIR) / "results" / "tests" / "data" / "footing2d";
}

// "scratchFolder" receives the project copy (made once, restored after
// every input); it must exist.
inline void ExerciseDataLoader(const std::uint8_t* data, std::size_t size, const std::string& scratchFolder) {
  namespace fs = std::filesystem;
  if (size == 0) return;
  const fs::path project = fs::path(scratchFolder) / "footing2d";
  const fs::path dataFolder = project / "footing2d.v2dxdat";
  if (!fs::exists(project)) fs::copy(DataLoaderFuzzFixture(), project, fs::copy_options::recursive);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dataFolder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) return;
  const fs::path target = files[data[0] % files.size()];
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  model::InitializeDataModelTexts();
  materials::RegisterSoilMaterialClass();
  {
    files::TProjectDir dir((project / "footing2d.v2dx").string(), scratchFolder, files::omNormal);
    model::TPhaseDataList phases;
    if (auto projectLoader = files::TProjectLoaderDispencer::GetProjectLoader(dir)) {
      if (projectLoader->Load()) projectLoader->LoadPhases(phases);
    }
    objectmodel::TUniqueIDRegister idRegister;
    objectmodel::TVrkObjectManager manager(&idRegister);
    objectmodel::TVrkOwned<materials::TVrkMaterialList> list(
        objectmodel::VrkNew<materials::TVrkMaterialList>(&manager, true));
    TDataModel model(&phases, nullptr);
    model.SetCallType(model::TCallType::CalculationResults);
    std::unique_ptr<TDataLoader> loader = TDataLoader::GetDataLoader(model, dir);
    loader->SetMaterialList(list.get());
    if (loader->Load(4, 2)) (void)loader->Reload(2, 1);
    (void)loader->LoadProblems();
    list.reset();
    materials::FreeMaterialClient();
  }
  fs::copy_file(DataLoaderFuzzFixture() / "footing2d.v2dxdat" / target.filename(), target,
                fs::copy_options::overwrite_existing);
}

}  // namespace vrk::results::fuzz
