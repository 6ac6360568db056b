#pragma once
// Bytes as a 3D input, mesh or frame file, read by its loader into a fresh
// 3D data model: the shared body of the libFuzzer targets of TZinLoader,
// TZmsLoader and TFsdLoader and of the test that replays their corpora.
// Every input must load or be refused with message lines; a crash, a
// sanitizer report, an escaping exception or an allocation beyond what the
// input holds is a fault of the loader.
//
// The mesh exercise first reads the same bytes as an input file, so the
// counts that size the mesh blocks (elements, nodes per element) come from
// the input as well; without them it assumes 10-node tetrahedra whose count
// the connectivity block gives.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "results/datamodel/data_model.h"
#include "results/loaders/fsd_loader.h"
#include "results/loaders/zin_loader.h"
#include "results/loaders/zms_loader.h"

namespace vrk::results::fuzz {

inline void WriteLoaderScratchFile(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void ExerciseZinLoader(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  WriteLoaderScratchFile(data, size, scratchFile);
  for (const bool is3D : {true, false}) {
    TDataModel model(nullptr, nullptr);
    model.SetIs3D(is3D);
    TZinLoader loader(scratchFile, model);
    if (!loader.Load()) (void)loader.ErrorText();
  }
}

inline void ExerciseZmsLoader(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  WriteLoaderScratchFile(data, size, scratchFile);
  for (const model::TCallType callType : {model::TCallType::GeneratedMesh, model::TCallType::CalculationResults}) {
    TDataModel model(nullptr, nullptr);
    model.SetIs3D(true);
    model.SetCallType(callType);
    TZinLoader input(scratchFile, model);
    if (!input.Load()) {
      model.GenInfo().NrSoilElements = 0;
      model.GenInfo().NrNodesPerElement = 10;
      model.GenInfo().NrSideNodes = 3;
    }
    TZmsLoader mesh(scratchFile, model);
    if (!mesh.Load()) (void)mesh.ErrorText();
  }
}

inline void ExerciseFsdLoader(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  WriteLoaderScratchFile(data, size, scratchFile);
  TDataModel model(nullptr, nullptr);
  model.SetIs3D(true);
  TFsdLoader loader(scratchFile, model);
  if (!loader.Load()) (void)loader.ErrorText();
}

}  // namespace vrk::results::fuzz
