#pragma once
// Loads a copy of the wall2d reference project (plates, interfaces, a
// geogrid and an anchor) under one call type after one structure block of
// its mesh file was damaged as the input says; then reloads another step
// where the call type has steps. Input: byte 0 the call type (1, 2, 3, 4 or
// 5), byte 1 the block, byte 2 the damage (0: values at positions, 1:
// the block cut to a length, 2: the block replaced), then little-endian
// 32-bit words (0: position, value pairs; 1: the length; 2: the values).
// Byte 0 from 5 to 9 damages a block of step 1's file instead (the blocks
// that bind structures of a step: anchor nodes, structure sets, interface
// histories), from 10 to 14 one of its structure results (forces,
// envelopes, rotations, interface stresses; the words as 32-bit floats, so
// that a value may be no number), under the results call type: the project
// opens at the sound step 3, changes to step 1 and, when that is refused,
// goes back to step 3, as the opened project does.
// Whatever the bytes, the loader answers with problem lines, a model it
// loads has every node of every structure set, and the way back to a sound
// step opens it: an exception, a crash, a sanitizer report, a structure with
// an unset node or a sound step refused after a damaged one is a fault.
// Shared by the fuzz target and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "files/project/project_loader.h"
#include "materials/base/material_list.h"
#include "materials/client/material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/phases/phase_data.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/data_loader.h"

namespace vrk::results::fuzz {

// VRK_SOURCE_DIR is the repository's root (the test build and build.sh
// define it).
inline std::filesystem::path StructureReferencesFixture() {
  return std::filesystem::path(VRK_SOURCE_DIR) / "results" / "tests" / "data" / "wall2d";
}

// The integer blocks of the mesh file that name structure nodes.
inline constexpr const char* kStructureReferenceBlocks[] = {"MINBEAM", "TEXTILE", "INTFACE",
                                                            "INTCHAI", "FIXANCH", "NODANCH"};
// The integer blocks of a step file that bind the structures of the step.
inline constexpr const char* kStepStructureBlocks[] = {"FIXANCH", "FEANSET", "PLATSET",
                                                       "GEOTSET", "INTFSET", "IPLIHIS"};
// The double blocks of a step file that hold its structures' results.
inline constexpr const char* kStepStructureResultBlocks[] = {"BEAMFST", "BMFORMX", "ROTTOT_", "DROTTOT", "GEOTEXF",
                                                             "GTFORMX", "INTSTPR", "SATEFFI", "ANCHRFO", "ANFORMX"};

inline std::vector<std::int32_t> StructureReferenceWords(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int32_t> words(size / 4);
  for (std::size_t i = 0; i < words.size(); ++i) std::memcpy(&words[i], data + 4 * i, 4);
  return words;
}

// A 32-bit word as the float of its bits: any value, infinities and NaN
// among them.
inline double WordAsFloat(std::int32_t word) {
  float value = 0;
  std::memcpy(&value, &word, 4);
  return value;
}

// Damages the block "name" of "file" (an integer block: TBlock
// files::TIntegerBlock, a double block: files::TDoubleBlock): values at
// positions, the block cut to a length (0 leaves it without values), or
// replaced; "valueOf" makes a value of a word.
template <class TBlock, class TValueOf>
void DamageBlock(files::TBinaryFile& file, const char* name, files::TBlockType type, int damage,
                 const std::vector<std::int32_t>& words, TValueOf valueOf) {
  auto* block = dynamic_cast<TBlock*>(file.GetByName(name, type));
  switch (damage % 3) {
    case 0:
      if (block == nullptr || block->Count() == 0) return;
      for (std::size_t i = 0; i + 1 < words.size(); i += 2)
        block->SetValue(static_cast<int>(static_cast<std::uint32_t>(words[i]) % block->Count()), valueOf(words[i + 1]));
      return;
    case 1: {
      if (block == nullptr || words.empty()) return;
      const int length = static_cast<int>(static_cast<std::uint32_t>(words[0]) % (block->Count() + 1));
      while (block->Count() > length) block->Delete(block->Count() - 1);
      return;
    }
    default: {
      file.Delete(name, type);
      auto& replaced = dynamic_cast<TBlock&>(file.GetOrCreateDataBlock(name, type, true));
      for (std::size_t i = 0; i < words.size() && i < 4096; ++i) replaced.Add(valueOf(words[i]));
    }
  }
}

inline void DamageStructureBlock(files::TBinaryFile& mesh, const char* name, int damage,
                                 const std::vector<std::int32_t>& words) {
  DamageBlock<files::TIntegerBlock>(mesh, name, files::btInteger, damage, words, [](std::int32_t w) { return w; });
}

// The same damages for a double block of the step file, the words taken as
// floats.
inline void DamageResultBlock(files::TBinaryFile& step, const char* name, int damage,
                              const std::vector<std::int32_t>& words) {
  DamageBlock<files::TDoubleBlock>(step, name, files::btDouble, damage, words, WordAsFloat);
}

// "scratchFolder" receives the project copy (made once, its mesh restored
// after every input); it must exist.
inline void ExerciseStructureReferences(const std::uint8_t* data, std::size_t size, const std::string& scratchFolder) {
  namespace fs = std::filesystem;
  if (size < 3) return;
  static constexpr int kCallTypes[] = {1, 2, 3, 4, 5};
  // 0: a mesh block, 1: a binding block of step 1, 2: a result block of it.
  const int target = data[0] / std::size(kCallTypes) % 3;
  const bool stepDamage = target != 0;
  const int callType = stepDamage ? 5 : kCallTypes[data[0] % std::size(kCallTypes)];
  const char* block = target == 2  ? kStepStructureResultBlocks[data[1] % std::size(kStepStructureResultBlocks)]
                      : stepDamage ? kStepStructureBlocks[data[1] % std::size(kStepStructureBlocks)]
                                   : kStructureReferenceBlocks[data[1] % std::size(kStructureReferenceBlocks)];
  const fs::path project = fs::path(scratchFolder) / "wall2d";
  const fs::path damaged = project / "wall2d.v2dxdat" / (stepDamage ? "data.001" : "data.msh");
  if (!fs::exists(project)) fs::copy(StructureReferencesFixture(), project, fs::copy_options::recursive);
  {
    files::TBinaryFile file(damaged.string(), true);
    if (target == 2)
      DamageResultBlock(file, block, data[2], StructureReferenceWords(data + 3, size - 3));
    else
      DamageStructureBlock(file, block, data[2], StructureReferenceWords(data + 3, size - 3));
    file.SaveAsBinary(damaged.string());
  }
  model::InitializeDataModelTexts();
  materials::RegisterSoilMaterialClass();
  {
    files::TProjectDir dir((project / "wall2d.v2dx").string(), scratchFolder, files::omNormal);
    model::TPhaseDataList phases;
    if (auto projectLoader = files::TProjectLoaderDispencer::GetProjectLoader(dir)) {
      if (projectLoader->Load()) projectLoader->LoadPhases(phases);
    }
    TDataModel model(&phases, nullptr);
    model.SetCallType(static_cast<model::TCallType>(callType));
    std::unique_ptr<TDataLoader> loader = TDataLoader::GetDataLoader(model, dir);
    // The data model's own list, which its clusters take their materials
    // from, as the opened project gives it.
    loader->SetMaterialList(&model.MaterialList());
    const bool results = callType == 5;
    const bool preview = callType == 3 || callType == 4;
    if (loader->Load(results ? 3 : -1, results || preview ? 2 : 0)) {
      const auto everyNodeSet = [&model] {
        const model::TStructureList& structures = model.StructureList();
        double sum = 0;
        for (int s = 0; s < structures.Count(); ++s)
          for (const model::TNode* node : structures.Items(s)->Nodes()) {
            if (node == nullptr) std::abort();
            sum += node->Coord().X;
          }
        return sum;
      };
      (void)everyNodeSet();
      if (stepDamage) {
        if (loader->Reload(1, 1)) (void)everyNodeSet();
        // Back to the sound step, read again in full as the opened project
        // returns to the step it showed.
        model.SetStep(-1);
        if (!loader->Reload(3, 2)) std::abort();
        (void)everyNodeSet();
      } else if ((results && loader->Reload(2, 2)) || (preview && loader->Reload(-1, 1))) {
        (void)everyNodeSet();
      }
    } else if (stepDamage) {
      // Step 3 and the mesh are sound.
      std::abort();
    }
    (void)loader->LoadProblems();
    loader.reset();
    materials::FreeMaterialClient();
  }
  fs::copy_file(StructureReferencesFixture() / "wall2d.v2dxdat" / damaged.filename(), damaged,
                fs::copy_options::overwrite_existing);
}

}  // namespace vrk::results::fuzz
