#pragma once
// Loads bytes as a 2D input file or a 2D mesh file through TINPLoader and
// TMshLoader. A loader must answer true or false with its messages; a
// crash, a sanitizer report, an exception that leaves Load or an unbounded
// allocation is a fault. Shared by the libFuzzer targets and the test that
// replays their corpora.
//
// The input exercise reads a small fixed mesh after the fuzzed input file,
// so that fuzzed counts meet real mesh blocks. The mesh exercise takes the
// counts the mesh file's own blocks imply (as a matching input file would
// give them), so that fuzzed values get past the size checks.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/inp_loader.h"
#include "results/loaders/msh_loader.h"
#include "runtime/errors.h"

namespace vrk::results::fuzz {

inline void WriteFuzzBytes(const std::uint8_t* data, std::size_t size, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Two 6-node triangles on nine nodes, the blocks every mesh reader needs.
inline void WriteFuzzCompanionMesh(const std::string& file) {
  files::TBinaryFile mesh;
  auto ints = [&](const char* name, std::vector<std::int32_t> values) {
    auto& block = dynamic_cast<files::TIntegerBlock&>(mesh.GetOrCreateDataBlock(name, files::btInteger, true));
    block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  };
  auto doubles = [&](const char* name, std::vector<double> values) {
    auto& block = dynamic_cast<files::TDoubleBlock&>(mesh.GetOrCreateDataBlock(name, files::btDouble, true));
    block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  };
  doubles("NODECOO", {0, 0, 1, 0, 2, 0, 0, 1, 1, 1, 2, 1, 0, 2, 1, 2, 2, 2});
  ints("CLUSTER", {3, 2, -1, 1, 3, 9});
  ints("CONTOUR", {1, 2, 3});
  ints("SOILELM", {0, 1, 3, 9, 2, 6, 5, 1, 9, 7, 5, 8, 4});
  doubles("SOILELM", {4, 4});
  doubles("GPOINTS", {1.5, 1.2, 1.8, 0.5, 0.2, 0.8, 0.5, 0.2, 0.8, 1.5, 1.2, 1.8});
  for (const char* name : {"INTCHAI", "INTFACE", "MINBEAM", "TEXTILE", "NODANCH", "FIXANCH"}) ints(name, {});
  ints("NFORCES", {0, 0});
  doubles("NFORCES", {});
  ints("TRALOAD", {-1, -1, -1});
  doubles("TRALOAD", {});
  mesh.SaveAsBinary(file);
}

// "scratchFolder" must exist; the exercise writes data.inp and data.msh
// there.
inline void ExerciseInputFile(const std::uint8_t* data, std::size_t size, const std::string& scratchFolder) {
  const std::string input = scratchFolder + "/data.inp";
  const std::string mesh = scratchFolder + "/data.msh";
  WriteFuzzBytes(data, size, input);
  static bool meshWritten = false;
  if (!meshWritten || !std::ifstream(mesh).good()) {
    WriteFuzzCompanionMesh(mesh);
    meshWritten = true;
  }
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  TINPLoader inputLoader(input, model);
  const bool loaded = inputLoader.Load();
  (void)inputLoader.ErrorText();
  // Only counts that cannot ask for absurd amounts of memory go on to the
  // mesh: the input file alone does not bound them.
  const model::TGenInfo& info = model.GenInfo();
  if (loaded && info.NrNodes >= 0 && info.NrNodes < 100000 && info.NrSoilElements >= 0 &&
      info.NrSoilElements < 100000 && info.NrStressPointsPerElement >= 0 && info.NrStressPointsPerElement < 64) {
    TMshLoader meshLoader(mesh, model);
    (void)meshLoader.Load();
  }
}

inline void ExerciseMeshFile(const std::uint8_t* data, std::size_t size, const std::string& scratchFolder) {
  const std::string mesh = scratchFolder + "/data.msh";
  WriteFuzzBytes(data, size, mesh);
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  model::TGenInfo& info = model.GenInfo();
  try {
    files::TBinaryFile file(mesh, files::cmInMemory);
    auto count = [&](const char* name, files::TBlockType type) {
      files::TVirtualBlock* block = file.GetByName(name, type);
      return block != nullptr ? block->Count() : 0;
    };
    info.NrNodes = count("NODECOO", files::btDouble) / 2;
    info.NrSoilElements = count("SOILELM", files::btDouble);
    info.NrNodesPerElement =
        info.NrSoilElements > 0 ? (count("SOILELM", files::btInteger) - 1) / info.NrSoilElements : 6;
    info.NrStressPointsPerElement =
        info.NrSoilElements > 0 ? count("GPOINTS", files::btDouble) / (2 * info.NrSoilElements) : 3;
    info.NrSideNodes = info.NrNodesPerElement == 15 ? 5 : 3;
    info.NumIntEl = count("INTCHAI", files::btInteger);
  } catch (const runtime::EVrkError&) {
    // The loader meets the same damage and reports it.
  }
  TMshLoader loader(mesh, model);
  (void)loader.Load();
  (void)loader.ErrorText();
}

}  // namespace vrk::results::fuzz
