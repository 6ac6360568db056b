#pragma once
// Hands bytes to the 3D step-result loader as the step file (and the water
// file) of a tiny calculated project: two 10-node tetrahedra, every result
// group loaded. Load, LoadResultGroups, LoadPhaseSettings and
// LoadStepResults must answer with messages, never raise, crash, read past
// a block or write past a buffer. Shared by the fuzz target and the test
// that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "files/binary_file.h"
#include "files/project/phase_results.h"
#include "files/project/project_dir.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/shape_data.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"

namespace vrk::results::fuzz {

// Two separate reference tetrahedra, the second moved by 2 along x.
inline void BuildTwoTetrahedra(TDataModel& model) {
  model::TNodeList& nodes = model.Nodes();
  model.StressPoints().SetIDLimit(1000);
  for (int e = 0; e < 2; ++e) {
    auto element =
        std::make_unique<model::TSoilElem3DTetra>(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(e + 1));
    const model::TShapeData& shape = element->ShapeData();
    std::vector<model::TNode*> elementNodes;
    for (int i = 0; i < 10; ++i) {
      const geometry::TVrkPointRec local = shape.GetShapeLocations(i);
      elementNodes.push_back(&nodes.Add(local.X + 2.0 * e, local.Y, local.Z));
    }
    element->SetNodes(elementNodes);
    element->CalculateDet();
    element->CreateStressPoints(model.StressPoints());
    element->SetIsActive(true);
    model.SoilElementList().Add(element.release());
  }
  model::TGenInfo& info = model.GenInfo();
  info.NrNodes = nodes.Count();
  info.NrSoilElements = 2;
  info.NrStressPointsPerElement = 4;
  info.NrNodesPerElement = 10;
}

inline void WriteScratchBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// "folder" must exist and be writable; the project is made inside it.
inline void ExerciseResult3DLoader(const std::uint8_t* data, std::size_t size, const std::string& folder) {
  const std::filesystem::path root(folder);
  const std::filesystem::path dataFolder = root / "f.v3ddat";
  std::filesystem::create_directories(dataFolder);
  if (!std::filesystem::exists(root / "f.v3d")) {
    std::ofstream(root / "f.v3d") << "project";
    std::ofstream(dataFolder / "data.v3d") << "project";
    files::TBinaryFile load;
    load.SaveAsBinary((dataFolder / "data.l01").string());
  }
  WriteScratchBytes(dataFolder / "data.001", data, size);
  WriteScratchBytes(dataFolder / "data.w01", data, size);

  files::TProjectDir dir((root / "f.v3d").string(), "", files::omNormal);
  TDataModel model(nullptr, nullptr);
  model.SetIs3D(true);
  model.SetCallType(model::TCallType::CalculationResults);
  model.SetStep(1);
  model.SetLFile(1);
  model.SetWFile(1);
  BuildTwoTetrahedra(model);
  TResultGroupSet all;
  for (int group = 1; group <= kMaxResultGroup; ++group)
    if (group != 7 && group != 9 && group != 19) all.Include(static_cast<TResultGroup>(group));
  model.SetLoadedResultGroups(all);
  {
    TResult3DLoader loader(dir, model);
    (void)loader.Load();
    (void)loader.ErrorText();
  }
  // The file numbers the step named may point elsewhere; back to the files
  // written above.
  model.SetLFile(1);
  model.SetWFile(1);
  {
    TResult3DLoader loader(dir, model);
    (void)loader.LoadResultGroups(all);
    loader.LoadPhaseSettings();
  }
  {
    TResult3DLoader loader(dir, model);
    files::TStepResult step(nullptr, 1);
    (void)loader.LoadStepResults(step);
  }
}

}  // namespace vrk::results::fuzz
