// Load structures of a 3D step: point, line, distributed and water loads,
// moved coordinates of moving loads, and the pre-stress of anchors.

#include <algorithm>
#include <cmath>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "model/structures/structure_loads.h"
#include "objectmodel/hidden_toggles.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/block_access.h"
#include "results/loaders/result3d_structure_reader.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TCallType;
using model::TStructure;
using model::TStructureForces;
using model::TStructureList;
using model::TStructureType;

namespace {

// Builds load structures from connectivity blocks and fills their node records with load vectors.
// Point, line and distributed loads share ReadLoadKind, which builds the structures if needed,
// then either reads their values or disables them. Water loads use the same guarded build but read
// their values themselves. Values are matched by position, so the per-type lists must be refreshed
// between building and reading. Moved coordinates go into the records made by the load readers,
// which clear them first, so ReadMovingLoadCoordinates has to run after those.
constexpr double kLoadActiveTolerance = 1e-5;

// The block class asked for also selects the block type in the lookup, so integer and double
// blocks of one name stay apart. A null file gives null, which lets callers ask a step file that
// may not be there.
template <typename TBlock>
TBlock* FindLoadBlock(files::TBinaryFile* file, std::string_view name) {
  if (file == nullptr) return nullptr;
  constexpr files::TBlockType kType = std::is_same_v<TBlock, files::TDoubleBlock> ? files::btDouble : files::btInteger;
  return dynamic_cast<TBlock*>(file->GetByName(name, kType));
}

// A checked view of a block handed in by the caller (absent for null).
template <typename T, typename TBlock>
TBlockView<T> ViewOf(TBlock* block, TLoadErrors& errors) {
  constexpr files::TBlockType kType = std::is_same_v<T, double> ? files::btDouble : files::btInteger;
  if (block == nullptr) return TBlockView<T>("", errors);
  // The view carries the full block name, so that size errors found later can name the block.
  return TBlockView<T>(files::FullBlockName(block->Name(), kType), errors, *block);
}

// In these calls line and distributed loads may be built from the load file, and load values may
// come from it when there is no step file.
bool IsLoadPreviewCall(TCallType callType) {
  return callType == TCallType::WaterPreview || callType == TCallType::Preview;
}

double Length(const geometry::TVrkPointRec& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

// A block without values counts as a zero vector. Otherwise q + 2 must lie inside the block, which
// ReadLoadValues ensures by comparing all block lengths before its loop.
geometry::TVrkPointRec TripleOrZero(const TDblBlockView& block, std::int64_t q) {
  if (!block.HasValues()) return {};
  return {block.Get(q), block.Get(q + 1), block.Get(q + 2)};
}

// The ID of node "index"; 0 for a slot the builder left empty (a node
// number that named no node), which the record then keeps as "no node".
std::int32_t NodeIDAt(const TStructure& structure, int index) {
  const model::TNode* node = structure.GetNode(index);
  return node == nullptr ? 0 : node->ID();
}

// Pairs the builder's setter with its matching build method, so that ReadLoadKind can run the same
// two steps for each kind of load. Both pointers must belong to the same kind, since the build
// works on the connectivity just set.
struct TLoadKindBuild {
  void (model::TStructureBuilder::*SetConnectivity)(std::span<const std::int32_t>);
  bool (model::TStructureBuilder::*Build)();
};

// Whatever is neither a point nor a line load falls to the distributed loads, so a further kind
// without a case of its own would be built as one of those.
TLoadKindBuild BuildOf(TStructureType structureType) {
  switch (structureType) {
    case model::fsPointLoad:
      return {&model::TStructureBuilder::SetPointLoads, &model::TStructureBuilder::BuildPointLoads};
    case model::fsLineLoad: return {&model::TStructureBuilder::SetLineLoads, &model::TStructureBuilder::BuildLineLoads};
    default: return {&model::TStructureBuilder::SetDistLoads, &model::TStructureBuilder::BuildDistLoads};
  }
}

}  // namespace

// The type lists are refilled last, after the main list has shrunk, so that TypeList no longer
// hands out the removed structures.
void TResult3DStructureReader::RemoveStructures(TStructureType structureType) {
  Model().StructureList().RemoveFromList(structureType);
  Model().SetStructureExists(structureType, false);
  Model().FillStructureTypeList();
}

void TResult3DStructureReader::DropStructures(TStructureType structureType, const std::string& qualifiedName) {
  RemoveStructures(structureType);
  AddWrongSize(qualifiedName);
}

bool TResult3DStructureReader::BuildStructures(TStructureType structureType, const std::string& qualifiedName,
                                               const std::function<bool()>& build) {
  // The function's result and "exists" mean different things. A build that finishes without making
  // any structure returns false, which is stored as "exists", yet this function still returns true
  // because nothing failed.
  bool exists = false;
  try {
    // Just the out-of-bounds error is turned into a wrong size message; other exceptions pass on
    // to the caller.
    exists = build();
  } catch (const runtime::EIndexOutOfBounds&) {
    // The array ended before its counts did: the structures built up to
    // there are dropped, so that a damaged block leaves none half made.
    DropStructures(structureType, qualifiedName);
    return false;
  }
  // A structure on a node number that names no node of the mesh: the
  // step's structures of the type go, told by the first of them, so that
  // none holds an unset node and the step is refused with nothing of them
  // left for the step shown before, which builds its own again.
  for (const TStructure* structure : Model().StructureList()) {
    if (structure->StructureType() != structureType) continue;
    // An empty text means that all nodes of the structure are set. The text is made before the
    // removal because it is taken from the structure, and the loop has to end after it because
    // RemoveStructures changes the list being walked.
    if (std::string unset = UnsetStructureNodeText(*structure); !unset.empty()) {
      RemoveStructures(structureType);
      FLoader.AddError(std::move(unset));
      return false;
    }
  }
  Model().SetStructureExists(structureType, exists);
  // The per-type lists must see the structures just built before values
  // are matched against them.
  Model().FillStructureTypeList();
  return true;
}

// The structures stay in the model and lose just their node records and enabled state, so a later
// step with load values can fill them again.
void TResult3DStructureReader::DisableStructures(TStructureType structureType) {
  for (TStructure* structure : Model().StructureList()) {
    if (structure->StructureType() != structureType) continue;
    structure->Forces().Clear();
    structure->SetEnabled(false);
  }
}

void TResult3DStructureReader::ReadLoadValues(TStructureType structureType, files::TDoubleBlock& loads,
                                              files::TDoubleBlock* applied, files::TDoubleBlock* dynamic,
                                              files::TDoubleBlock* previous, files::TIntegerBlock* movingPaths) {
  TStructureList& list = TypeList(structureType);
  std::int64_t n = 0;
  for (const TStructure* structure : list) n += structure->NodeCount();
  TLoadErrors& errors = FLoader.Errors();
  const TDblBlockView l = ViewOf<double>(&loads, errors);
  const TDblBlockView a = ViewOf<double>(applied, errors);
  const TDblBlockView d = ViewOf<double>(dynamic, errors);
  const TDblBlockView p = ViewOf<double>(previous, errors);
  const TIntBlockView m = ViewOf<std::int32_t>(movingPaths, errors);
  auto fail = [this](const char* message) { FLoader.AddError(runtime::TranslateUiText(message)); };
  // Three values per node are forces alone, six are forces and moments. For 4 nodes, 12 or 24
  // values are accepted. The test for n == 0 also guards the division that yields s.
  if (n == 0 || (l.Count() != 3 * n && l.Count() != 6 * n))
    return fail("The number of loads differs from the number of expected loads.");
  if (a.HasValues() && a.Count() != l.Count())
    return fail("The number of applied loads differs from the number of expected loads.");
  if (d.HasValues() && d.Count() != l.Count())
    return fail("The number of dynamic loads differs from the number of expected loads.");
  // The previous loads are tested with Present(), so a block that is there but empty fails the
  // length check. Empty applied or dynamic blocks are treated as absent instead.
  if (p.Present() && p.Count() != l.Count())
    return fail("The number of previous loads differs from the number of expected loads.");
  if (m.Present() && m.Count() != 2 * std::int64_t{list.Count()}) return fail("Wrong number of moving load paths.");
  const std::int64_t s = l.Count() / n;
  std::int64_t q = 0;
  std::int64_t r = 0;
  for (TStructure* structure : list) {
    // Each load starts out disabled and without records, and the node loop below enables it again
    // once it finds a vector that is long enough.
    structure->SetEnabled(false);
    structure->Forces().Clear();
    if (m.Present()) {
      // Each structure has two path numbers, and both must be 0 or more for a moving load: the
      // pair 2, 0 counts, the pair 2, -1 does not. The flag is set here but never taken back.
      if (m.Get(r) >= 0 && m.Get(r + 1) >= 0)
        if (auto* load = dynamic_cast<model::TStructureLoad*>(structure)) load->SetIsMovingLoad(true);
      r += 2;
    }
    for (int j = 0; j < structure->NodeCount(); ++j) {
      TStructureForces record(NodeIDAt(*structure, j));
      record.SetResultVector(TStructureForces::rtvLoad, TripleOrZero(l, q));
      record.SetResultVector(TStructureForces::rtvAppliedLoad, TripleOrZero(a, q));
      record.SetResultVector(TStructureForces::rtvPrevLoad, TripleOrZero(p, q));
      record.SetResultVector(TStructureForces::rtvDynamicLoad, TripleOrZero(d, q));
      // With six values per node, the second node has q = 6, its force at 6 to 8 and its moment at
      // 9 to 11. With three values the moment vectors are not set.
      if (s > 3) {
        record.SetResultVector(TStructureForces::rtvMoment, TripleOrZero(l, q + 3));
        record.SetResultVector(TStructureForces::rtvAppliedMoment, TripleOrZero(a, q + 3));
        record.SetResultVector(TStructureForces::rtvPrevMoment, TripleOrZero(p, q + 3));
        record.SetResultVector(TStructureForces::rtvDynamicMoment, TripleOrZero(d, q + 3));
      }
      q += s;
      // One vector above the tolerance at one node enables the whole load. A load that is zero now
      // but had a previous value of 5 is therefore still enabled, while one with nothing longer
      // than 0.000001 stays off.
      for (auto type :
           {TStructureForces::rtvLoad, TStructureForces::rtvMoment, TStructureForces::rtvAppliedLoad,
            TStructureForces::rtvPrevLoad, TStructureForces::rtvAppliedMoment, TStructureForces::rtvPrevMoment,
            TStructureForces::rtvDynamicLoad, TStructureForces::rtvDynamicMoment})
        if (Length(record.GetResultVector(type)) > kLoadActiveTolerance) structure->SetEnabled(true);
      structure->Forces().Add(record.NodeID()).Assign(record);
    }
  }
}

void TResult3DStructureReader::ReadLoadKind(TStructureType structureType, std::string_view connectivityName,
                                            std::string_view loadName, std::string_view appliedName,
                                            std::string_view previousName, std::string_view dynamicName,
                                            std::string_view movingPathsName) {
  // The load file must be readable even when the values come from the step file.
  if (!CanRead(FLoader.LoadFile())) return;
  files::TBinaryFile* step = FLoader.StepFile();
  files::TBinaryFile* load = FLoader.LoadFile();
  const TCallType callType = Model().CallType();
  const bool pointLoads = structureType == model::fsPointLoad;
  files::TIntegerBlock* connectivity = nullptr;
  // Point loads may have their own connectivity in the step, which goes before that of the load
  // file. The other kinds look in the load file alone.
  if (pointLoads) connectivity = FindLoadBlock<files::TIntegerBlock>(step, connectivityName);
  if (connectivity == nullptr) connectivity = FindLoadBlock<files::TIntegerBlock>(load, connectivityName);
  // Outside preview calls, line and distributed loads are not rebuilt, and the values are matched
  // against the structures already in the model.
  if (connectivity != nullptr && connectivity->Count() > 0 && (pointLoads || IsLoadPreviewCall(callType))) {
    const TIntBlockView values = ViewOf<std::int32_t>(connectivity, FLoader.Errors());
    const TLoadKindBuild build = BuildOf(structureType);
    model::TStructureBuilder& builder = Model().StructureBuilder();
    (builder.*build.SetConnectivity)(values.Values());
    if (!BuildStructures(structureType, values.QualifiedName(), [&] { return (builder.*build.Build)(); })) return;
  }
  files::TDoubleBlock* loads = nullptr;
  // Once there is a step file, its lack of a load block is final, and the load file is not used in
  // its place.
  if (step != nullptr)
    loads = FindLoadBlock<files::TDoubleBlock>(step, loadName);
  else if (IsLoadPreviewCall(callType))
    loads = FindLoadBlock<files::TDoubleBlock>(load, loadName);
  // Without load values the structures of this type are disabled, except for a generated mesh,
  // where they keep their state. In a preview without a step file the applied, dynamic and
  // previous blocks are null and count as zero.
  if (loads != nullptr && loads->Count() > 0) {
    ReadLoadValues(structureType, *loads, FindLoadBlock<files::TDoubleBlock>(step, appliedName),
                   FindLoadBlock<files::TDoubleBlock>(step, dynamicName),
                   FindLoadBlock<files::TDoubleBlock>(step, previousName),
                   movingPathsName.empty() ? nullptr : FindLoadBlock<files::TIntegerBlock>(load, movingPathsName));
  } else if (callType != TCallType::GeneratedMesh) {
    DisableStructures(structureType);
  }
}

void TResult3DStructureReader::ReadDistributedLoads() {
  // The empty last name means that distributed loads have no moving paths.
  ReadLoadKind(model::fsDistLoad, "FSDLOAC", "FSDLOAD", "APDLOAD", "FSDLOA0", "DYDLOAD", "");
}

void TResult3DStructureReader::ReadLineLoads() {
  ReadLoadKind(model::fsLineLoad, "FSLOA3C", "FSLOAD3", "APLOAD3", "FSLOA03", "DYLOAD3", "MVLOAD3");
}

void TResult3DStructureReader::ReadPointLoads() {
  // For these results the point loads are left as they are, neither built nor disabled.
  if (Model().ResultData().IsRodkin()) return;
  ReadLoadKind(model::fsPointLoad, "FSLOA1C", "FSLOAD1", "APLOAD1", "FSLOA01", "DYLOAD1", "MVLOAD1");
}

void TResult3DStructureReader::ReadMovingLoadCoordinates() {
  struct TMoving {
    const char* Block;
    TStructureType Type;
    int PerStructure;
  };
  static constexpr TResultTypeVector kMoved[] = {TStructureForces::rtvMovedCoordinate};
  // The last number is the count of nodes per structure in the block, one for a point load and
  // three for a line load.
  for (const TMoving& moving : {TMoving{"CODYNL1", model::fsPointLoad, 1}, TMoving{"CODYNL3", model::fsLineLoad, 3}}) {
    if (ReadStructureNodeResults(moving.Block, moving.Type, moving.PerStructure, {}, kMoved)) continue;
    for (TStructure* structure : TypeList(moving.Type)) {
      // Reached when the block gave no results: each enabled load then takes the plain coordinates
      // of its nodes as the moved ones. Disabled loads and empty node slots are passed over.
      if (!structure->Enabled()) continue;
      const int nodes = std::min(structure->NodeCount(), structure->Forces().Count());
      for (int j = 0; j < nodes; ++j)
        if (const model::TNode* node = structure->GetNode(j))
          structure->Forces()[j].SetResultVector(TStructureForces::rtvMovedCoordinate, node->Coord());
    }
  }
}

void TResult3DStructureReader::ReadWaterLoads() {
  if (Model().ResultData().IsRodkin() || FLoader.HasErrors()) return;
  auto unableToFind = [this](const std::string& name) { FLoader.AddError(UnableToFindText(name)); };
  // Both views start without a block, so the Present() tests below also hold when there is no step
  // file.
  TIntBlockView connectivity("", FLoader.Errors());
  TDblBlockView values("", FLoader.Errors());
  if (FLoader.StepFile() != nullptr) {
    connectivity = StepBlocks().Ints("FSEWPRC", TBlockNeed::Optional);
    values = StepBlocks().Doubles("FSEWPRS", TBlockNeed::Optional);
    // With the hidden setting on, the values may come from a double block that has the same name
    // as the integer connectivity block.
    if (!values.Present() && objectmodel::HiddenSettingEnabled("OUTPUT_READ_WATERLOADS_TRY_FSEWPRCR"))
      values = StepBlocks().Doubles("FSEWPRC", TBlockNeed::Optional);
    if (connectivity.Present() && !values.Present()) return unableToFind("XXX.FSEWPRSR");
  }
  // The water file is asked just when the step has no connectivity block at all; one that is
  // present but empty ends the read further down. Both views are replaced together, so
  // connectivity and values always come from the same file.
  if (!connectivity.Present() && WaterFile() != nullptr) {
    connectivity = WaterBlocks().Ints("FSEWPRC", TBlockNeed::Optional);
    values = WaterBlocks().Doubles("FSEWPRS", TBlockNeed::Optional);
    if (connectivity.Present() && !values.Present()) return unableToFind("WXX.FSEWPRSR");
  }
  if (!connectivity.HasValues()) return;
  model::TStructureBuilder& builder = Model().StructureBuilder();
  builder.SetWDistLoads(connectivity.Values());
  if (!BuildStructures(model::fsWDistLoad, connectivity.QualifiedName(), [&] { return builder.BuildWDistLoads(); }))
    return;
  // Counted after the build, since the node count comes from the structures just made. Two loads
  // of 8 nodes need 3 * 16 = 48 values.
  std::int64_t nodes = 0;
  for (const TStructure* structure : Model().StructureList())
    if (structure->StructureType() == model::fsWDistLoad) nodes += structure->NodeCount();
  // A value block too short for the loads just built leaves no water load
  // rather than loads without values.
  if (!HoldsValues(values, 3 * nodes)) return DropStructures(model::fsWDistLoad, values.QualifiedName());
  // Walks the same list with the same type filter as the count above, so q stays within the length
  // just checked.
  std::int64_t q = 0;
  for (TStructure* structure : Model().StructureList()) {
    if (structure->StructureType() != model::fsWDistLoad) continue;
    for (int j = 0; j < structure->NodeCount(); ++j) {
      TStructureForces& record = structure->Forces().Add(NodeIDAt(*structure, j));
      const geometry::TVrkPointRec load{values.Get(q), values.Get(q + 1), values.Get(q + 2)};
      // The raw and the normal water load start out equal.
      record.SetResultVector(TStructureForces::rtvWaterLoadRaw, load);
      record.SetResultVector(TStructureForces::rtvWaterLoad, load);
      q += 3;
    }
  }
}

void TResult3DStructureReader::ReadPreStress(TStructureType structureType, std::string_view blockName) {
  if (!CanRead(FLoader.LoadFile())) return;
  const TDblBlockView block = LoadBlocks().Doubles(blockName, TBlockNeed::Optional);
  if (!block.HasValues()) return;
  TStructureList& list = TypeList(structureType);
  // The size must match exactly, so values for an empty structure list are an error too.
  if (block.Count() != 2 * std::int64_t{list.Count()}) {
    FLoader.AddError(runtime::Format(runtime::TranslateUiText("Wrong size of %s.%s"),
                                     {"LXX", files::FullBlockName(blockName, files::btDouble)}));
    return;
  }
  // Each structure has a switch and a force. The pair 1, 250 sets a pre-stress of 250, while 0,
  // 250 sets 0 and so clears an earlier one.
  for (int i = 0; i < list.Count(); ++i)
    list.Items(i)->SetPreStress(block.Get(2 * std::int64_t{i}) > 0 ? block.Get(2 * std::int64_t{i} + 1) : 0.0);
}

}  // namespace vrk::results
