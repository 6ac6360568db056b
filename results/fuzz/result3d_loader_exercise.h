#pragma once
// Hands bytes to the 3D step-result loader as the step file (and the water
// file) of a tiny calculated project: two 10-node tetrahedra with one
// structure of each kind whose results the step holds (a plate, a geogrid
// and an interface on a face of the first, a beam, an embedded beam and a
// node-to-node anchor on its edges) and two point supports, every result
// group loaded. Load, LoadResultGroups, LoadPhaseSettings and
// LoadStepResults must answer with messages, never raise, crash, read past
// a block or write past a buffer, and never leave a structure holding an
// unset node. Then the way back: a sound step read after them must load and
// bind the supports and the anchor to the nodes it names. Shared by the
// fuzz target and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/phase_results.h"
#include "files/project/project_dir.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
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

// On the first tetrahedron: a plate, a geogrid and an interface on its
// first face, a beam and an embedded beam along an edge of that face, a
// node-to-node anchor between the edge's corners.
inline void AddOneStructureOfEachKind(TDataModel& model) {
  model::TSoilElem* element = model.SoilElementList().Items(0);
  const model::TShapeData& shape = element->ShapeData();
  // The element's node halfway between two of its corners.
  const auto middle = [element](const model::TNode* a, const model::TNode* b) {
    const geometry::TVrkPointRec halfway = 0.5 * (a->Coord() + b->Coord());
    for (model::TNode* node : element->Nodes())
      if ((node->Coord() - halfway).GetVectorLength() < 1e-9) return node;
    return const_cast<model::TNode*>(a);
  };
  // The first face along its outline: corner, middle, corner, ...
  model::TNode* corners[3];
  for (int k = 0; k < 3; ++k) corners[k] = element->Nodes()[shape.GetFaceNode(0, k)];
  std::vector<model::TNode*> face;
  for (int k = 0; k < 3; ++k) {
    face.push_back(corners[k]);
    face.push_back(middle(corners[k], corners[(k + 1) % 3]));
  }
  model::TNode* first = corners[0];
  model::TNode* last = corners[1];
  const auto add = [&model](auto structure, const std::vector<model::TNode*>& nodes) {
    structure->SetNrNodes(static_cast<int>(nodes.size()));
    for (std::size_t i = 0; i < nodes.size(); ++i) structure->SetNode(static_cast<int>(i), nodes[i]);
    auto* added = structure.get();
    model.StructureList().Add(std::move(structure));
    return added;
  };
  add(std::make_unique<model::TStructurePlate>(1), face)->CreateStressPoints();
  add(std::make_unique<model::TStructureGeoGrid>(1), face)->CreateStressPoints();
  model::TStructureWallInterface6* interface = add(std::make_unique<model::TStructureWallInterface6>(1), face);
  for (int j = 0; j < 6; ++j) interface->SetNodesW(j, interface->GetNode(j));
  interface->CreateStressPoints();
  add(std::make_unique<model::TStructureBeam>(1), {first, face[1], last});
  add(std::make_unique<model::TStructureEmbeddedPile>(1), {first, face[1], last});
  add(std::make_unique<model::TStructureAnchor>(1), {first, last});
  model.FillStructureTypeList();
  model.GenInfo().NrSideNodes = 3;
}

// The point supports on nodes 3 and 13 (nodes 1 to 10 are the first
// tetrahedron's, 11 to 20 the second's).
inline constexpr std::int32_t kExerciseSupportNodes[] = {3, 13};

inline void AddPointSupports(TDataModel& model) {
  for (int i = 0; i < 2; ++i) {
    auto support = std::make_unique<model::TStructureFixedAnchor3D>(i + 1);
    model::SetSingleNode(*support, model.Nodes().Get(kExerciseSupportNodes[i]));
    model.StructureList().Add(std::move(support));
  }
  model.FillStructureTypeList();
}

// Ends the run when a structure holds an unset node.
inline void RequireEveryStructureNode(TDataModel& model) {
  for (const model::TStructure* structure : model.StructureList())
    for (const model::TNode* node : structure->Nodes())
      if (node == nullptr) std::abort();
}

// A sound step 1 binding the supports to nodes 4 and 14 and the anchor to
// 2 and 12, with its force.
inline constexpr std::int32_t kSoundAnchorEnds[] = {2, 12};
inline void WriteSoundStep(const std::filesystem::path& file) {
  files::TBinaryFile step;
  step.SetHeader("STEP3D PLAS s0001 p01");
  const auto ints = [&step](const char* name, std::initializer_list<std::int32_t> values) {
    auto& block = dynamic_cast<files::TIntegerBlock&>(step.GetOrCreateDataBlock(name, files::btInteger, true));
    for (const std::int32_t value : values) block.Add(value);
  };
  const auto doubles = [&step](const char* name, int count, double first, double increment) {
    auto& block = dynamic_cast<files::TDoubleBlock&>(step.GetOrCreateDataBlock(name, files::btDouble, true));
    for (int k = 0; k < count; ++k) block.Add(first + k * increment);
  };
  ints("LXXFILE", {1});
  ints("FSSUP1S", {1, 1});
  ints("FSSUP1C", {kExerciseSupportNodes[0] + 1, kExerciseSupportNodes[1] + 1});
  ints("FSANCHC", {kSoundAnchorEnds[0], kSoundAnchorEnds[1]});
  doubles("LINEFOR", 1, -7.5, 0);
  doubles("UTOT___", 60, 0, 0.001);
  for (const char* name : {"SIG_XX0", "SIG_YY0", "SIG_ZZ0", "SIG_XY0", "SIG_YZ0", "SIG_ZX0"}) doubles(name, 8, -10, -1);
  step.SaveAsBinary(file.string());
}

// Whether the model shows the sound step's bindings.
inline bool HoldsTheSoundStep(TDataModel& model) {
  const model::TStructureList& supports = model.GetStructureTypeList(model::fsPointSupport);
  const model::TStructureList& anchors = model.GetStructureTypeList(model::fsNodeToNodeAnchor);
  if (supports.Count() != 2 || anchors.Count() != 1) return false;
  for (int i = 0; i < 2; ++i) {
    const model::TStructure& support = *supports.Items(i);
    if (support.NodeCount() != 1 || support.GetNode(0)->ID() != kExerciseSupportNodes[i] + 1) return false;
  }
  const model::TStructure& anchor = *anchors.Items(0);
  if (anchor.NodeCount() != 2 || anchor.Forces().Count() != 2) return false;
  for (int j = 0; j < 2; ++j)
    if (anchor.GetNode(j)->ID() != kSoundAnchorEnds[j] ||
        anchor.Forces()[j].GetResult(model::TStructureForces::rtN) != -7.5)
      return false;
  return true;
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
  AddOneStructureOfEachKind(model);
  AddPointSupports(model);
  TResultGroupSet all;
  for (int group = 1; group <= kMaxResultGroup; ++group)
    if (group != 7 && group != 9 && group != 19) all.Include(static_cast<TResultGroup>(group));
  model.SetLoadedResultGroups(all);
  {
    TResult3DLoader loader(dir, model);
    (void)loader.Load();
    (void)loader.ErrorText();
  }
  RequireEveryStructureNode(model);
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
  RequireEveryStructureNode(model);
  // Back to a sound step, as the opened project returns to the step it
  // showed: it loads and binds the structures to its own nodes.
  WriteSoundStep(dataFolder / "data.001");
  files::TBinaryFile().SaveAsBinary((dataFolder / "data.w01").string());
  model.SetStep(1);
  model.SetLFile(1);
  model.SetWFile(1);
  model.SetLoadedResultGroups(TResultGroupSet{});
  {
    TResult3DLoader loader(dir, model);
    if (!loader.Load() || !HoldsTheSoundStep(model)) std::abort();
  }
}

}  // namespace vrk::results::fuzz
