#pragma once
// A calculated 3D project written by the tests of the 3D step-result loader:
// a project file beside its data folder, a data model with a small mesh of
// 10-node tetrahedra, and helpers that write the step, load and water files
// from lists of blocks.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"
#include "results/tests/buffer_test_mesh.h"

namespace vrk::results::loader3d_testing {

// One block to write: doubles or integers; "Empty" writes it without values.
struct TTestBlock {
  std::string Name;
  std::vector<double> Doubles;
  std::vector<std::int32_t> Integers;
  bool IsInteger = false;
};

inline TTestBlock Dbl(std::string name, std::vector<double> values) {
  return {std::move(name), std::move(values), {}, false};
}
inline TTestBlock Int(std::string name, std::vector<std::int32_t> values) {
  return {std::move(name), {}, std::move(values), true};
}

// Values start, start + 1, ... (distinct, so that a value read from the
// wrong place shows).
inline std::vector<double> Ramp(std::size_t count, double start = 1.0) {
  std::vector<double> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = start + static_cast<double>(i);
  return values;
}

// The six stress components of a step, "points" values each: SIG_XX0 from
// "start", each further component 1000 higher.
inline std::vector<TTestBlock> SixStresses(std::size_t points, double start = 1.0) {
  std::vector<TTestBlock> blocks;
  for (const char* name : {"SIG_XX0", "SIG_YY0", "SIG_ZZ0", "SIG_XY0", "SIG_YZ0", "SIG_ZX0"}) {
    blocks.push_back(Dbl(name, Ramp(points, start)));
    start += 1000;
  }
  return blocks;
}

// "blocks" followed by "more".
inline std::vector<TTestBlock> With(std::vector<TTestBlock> blocks, const std::vector<TTestBlock>& more) {
  blocks.insert(blocks.end(), more.begin(), more.end());
  return blocks;
}

inline void WriteBlockFile(const std::string& path, const std::vector<TTestBlock>& blocks,
                           const std::string& header = "PLAS step") {
  files::TBinaryFile file;
  file.SetHeader(header);
  for (const TTestBlock& block : blocks) {
    if (block.IsInteger) {
      auto& target = dynamic_cast<files::TIntegerBlock&>(file.Add(block.Name, files::btInteger));
      for (std::int32_t v : block.Integers) target.Add(v);
    } else {
      auto& target = dynamic_cast<files::TDoubleBlock&>(file.Add(block.Name, files::btDouble));
      for (double v : block.Doubles) target.Add(v);
    }
  }
  file.SaveAsBinary(path);
}

class TTestProject3D {
 public:
  // nx x ny x nz cubes of six tetrahedra each.
  explicit TTestProject3D(int nx = 1, int ny = 1, int nz = 1) {
    std::filesystem::create_directories(FFolder.Path() / "t.v3ddat");
    std::ofstream(FFolder.File("t.v3d")) << "project";
    // The data folder holds the project file under the name of its files.
    std::ofstream((FFolder.Path() / "t.v3ddat" / "data.v3d").string()) << "project";
    Model.SetIs3D(true);
    Model.SetCallType(model::TCallType::CalculationResults);
    Model.SetStep(1);
    Model.SetLFile(1);
    Model.SetWFile(1);
    if (nx > 0) Mesh.BuildTetrahedra(nx, ny, nz, 1.0);
    UpdateCounts(4, 10);
    Dir = std::make_unique<files::TProjectDir>(FFolder.File("t.v3d"), "", files::omNormal);
    WriteBlockFile(Data("l01"), {});
  }

  // The general information as the mesh loader leaves it.
  void UpdateCounts(int stressPointsPerElement, int nodesPerElement) {
    model::TGenInfo& info = Model.GenInfo();
    info.NrNodes = Model.Nodes().Count();
    info.NrSoilElements = Model.SoilElementList().Count();
    info.NrStressPointsPerElement = stressPointsPerElement;
    info.NrNodesPerElement = nodesPerElement;
  }

  std::string Data(const std::string& extension) const {
    return (FFolder.Path() / "t.v3ddat" / ("data." + extension)).string();
  }
  void WriteStep(const std::vector<TTestBlock>& blocks, const std::string& header = "PLAS step") {
    WriteBlockFile(Data("001"), blocks, header);
  }
  // Loads the groups into the store (sizing their buffers) and runs Load;
  // the messages are kept one a line.
  bool Load(TResultGroupSet groups, std::string* errors = nullptr) {
    Model.SetLoadedResultGroups(groups);
    TResult3DLoader loader(*Dir, Model);
    const bool ok = loader.Load();
    LastErrors.clear();
    for (const std::string& line : loader.Errors().Lines()) LastErrors += line + "\n";
    if (errors != nullptr) *errors = LastErrors;
    return ok;
  }
  const std::filesystem::path& Folder() const { return FFolder.Path(); }

 private:
  files::testing::TTempFolder FFolder;

 public:
  TDataModel Model{nullptr, nullptr};
  testing::TTestMesh Mesh{&Model.Nodes(), &Model.StressPoints(), &Model.SoilElementList()};
  std::unique_ptr<files::TProjectDir> Dir;
  std::string LastErrors;
};

}  // namespace vrk::results::loader3d_testing
