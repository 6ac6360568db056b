#pragma once
// Loads bytes as the step file of a 2D project whose mesh has the counts of
// the footing2d reference project (441 nodes, 200 6-node elements, 600
// stress points) and one fixed-end anchor (on node 12), through both
// loading entry points of the 2D step-result loader: the full load (held in
// memory, and read from the file as curves read it) and the load of every
// result group. Whatever the bytes, the loader must answer with messages,
// and no structure is left holding an unset node: an exception, a crash, a
// sanitizer report or an unset structure node is a fault. Shared by the
// fuzz target and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result_2d_loader.h"
#include "results/tests/step2d_grid_model.h"

namespace vrk::results::fuzz {

// The step file is the scratch file; the project has no other files.
class TScratchStepNames final : public IStepFileNames {
 public:
  explicit TScratchStepNames(std::string stepFile) : FStepFile(std::move(stepFile)) {}
  std::string GetXXX(int) override { return FStepFile; }
  std::string GetNXX(int) override { return {}; }
  std::string GetWXX(int) override { return {}; }
  std::string GetLXX(int) override { return {}; }
  std::string GetH00() override { return {}; }

 private:
  std::string FStepFile;
};

// "scratchFolder" receives the step file; it must exist.
inline void ExerciseResult2DStep(const std::uint8_t* data, std::size_t size, const std::string& scratchFolder) {
  const std::string scratchFile = (std::filesystem::path(scratchFolder) / "data.001").string();
  {
    std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  model::InitializeDataModelTexts();
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  model.SetStep(1);
  testing::BuildStep2DGrid(model, 10, 10);
  {
    auto anchor = std::make_unique<model::TStructureFixedAnchor>(1);
    anchor->SetNode(0, model.Nodes().Get(12));
    anchor->CreateForces();
    model.StructureList().Add(std::move(anchor));
    model.FillStructureTypeList();
  }
  const auto everyNodeSet = [&model] {
    for (const model::TStructure* structure : model.StructureList())
      for (const model::TNode* node : structure->Nodes())
        if (node == nullptr) std::abort();
  };
  TResultGroupSet groups;
  for (int g = 1; g <= kMaxResultGroup; ++g) groups.Include(static_cast<TResultGroup>(g));
  model.SetLoadedResultGroups(groups);
  {
    TResult2DLoader loader(std::make_unique<TScratchStepNames>(scratchFile), model);
    (void)loader.Load();
    (void)loader.ErrorText();
  }
  everyNodeSet();
  {
    TResult2DLoader loader(std::make_unique<TScratchStepNames>(scratchFile), model);
    (void)loader.LoadResultGroups(groups);
  }
  everyNodeSet();
  // Curves read values straight from the file, where damage shows late.
  model.SetCallType(model::TCallType::CurveResults);
  TResult2DLoader loader(std::make_unique<TScratchStepNames>(scratchFile), model);
  (void)loader.Load();
  everyNodeSet();
  std::error_code error;
  std::filesystem::remove(scratchFile, error);
}

}  // namespace vrk::results::fuzz
