// The node results of a 2D step: displacements, velocities, accelerations
// and their extremes, and the quantities a step cannot offer.

#include <array>
#include <cmath>
#include <initializer_list>

#include "files/binary_file.h"
#include "files/virtual_block.h"
#include "model/mesh/node.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "results/buffers/extreme_buffer.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result_2d_loader.h"
#include "results/store/result_data.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

using model::TContourType;

// Ties one step-file block to the contour types that have nothing to show when that block holds no
// values. MarkAbsentResults walks the table of these rows.
struct TAbsentList {
  const char* Block;
  files::TBlockType Type;
  // A view on a static array, so a row that names kVelocityExtremes shares its elements instead of
  // copying them. This holds because the lists and the table all live as long as the program.
  std::initializer_list<TContourType> ContourTypes;
};

// Named because two rows use it: these types are dropped when VEXTRCA has no values and also when
// VELACC1 has none.
constexpr std::initializer_list<TContourType> kVelocityExtremes = {
    model::ctVxMin, model::ctVxMax, model::ctVyMin, model::ctVyMax, model::ctVzMin, model::ctVzMax, model::ctVtotMax};
constexpr std::initializer_list<TContourType> kAccelerationExtremes = {
    model::ctAxMin,  model::ctAxMax,   model::ctAyMin,  model::ctAyMax,   model::ctAzMin,
    model::ctAzMax,  model::ctAtotMax, model::ctAgxMin, model::ctAgxMax,  model::ctAgyMin,
    model::ctAgyMax, model::ctAgzMin,  model::ctAgzMax, model::ctAgtotMax};

// Each row is judged by itself. A block may have several rows (VELACC1 has four) and a contour
// type may stand under two blocks; one of them without values is then enough to mark it. The type
// must be the one the block is looked up with: IPLHIST is the integer block here, the others hold
// doubles.
const TAbsentList kAbsentLists[] = {
    {"UTOTPH_", files::btDouble, {model::ctSPUx, model::ctSPUy, model::ctSPUz, model::ctSPUtot}},
    {"UEXTRCA",
     files::btDouble,
     {model::ctUxMin, model::ctUxMax, model::ctUyMin, model::ctUyMax, model::ctUzMin, model::ctUzMax,
      model::ctUtotMax}},
    {"VEXTRCA", files::btDouble, kVelocityExtremes},
    {"AEXTRCA", files::btDouble, kAccelerationExtremes},
    {"UEXTRPH",
     files::btDouble,
     {model::ctPUxMin, model::ctPUxMax, model::ctPUyMin, model::ctPUyMax, model::ctPUzMin, model::ctPUzMax,
      model::ctPUtotMax}},
    {"VEXTRPH",
     files::btDouble,
     {model::ctPVxMin, model::ctPVxMax, model::ctPVyMin, model::ctPVyMax, model::ctPVzMin, model::ctPVzMax,
      model::ctPVtotMax}},
    {"AEXTRPH",
     files::btDouble,
     {model::ctPAxMin, model::ctPAxMax, model::ctPAyMin, model::ctPAyMax, model::ctPAzMin, model::ctPAzMax,
      model::ctPAtotMax, model::ctPAgxMin, model::ctPAgxMax, model::ctPAgyMin, model::ctPAgyMax, model::ctPAgzMin,
      model::ctPAgzMax, model::ctPAgtotMax}},
    {"VELACC1", files::btDouble, {model::ctVx, model::ctVy, model::ctVz, model::ctVtot}},
    {"VELACC1", files::btDouble, kVelocityExtremes},
    {"VELACC1",
     files::btDouble,
     {model::ctAx, model::ctAy, model::ctAz, model::ctAtot, model::ctAgx, model::ctAgy, model::ctAgz, model::ctAgtot}},
    {"VELACC1", files::btDouble, kAccelerationExtremes},
    {"EPPEXTR", files::btDouble, {model::ctPExcessTotalMin, model::ctPExcessTotalMax}},
    {"EPPEXTP", files::btDouble, {model::ctPExcessPhaseMin, model::ctPExcessPhaseMax}},
    {"PHWPACT", files::btDouble, {model::ctPActivePhase}},
    {"FLOWEPP", files::btDouble, {model::ctQEPP, model::ctQEPPx, model::ctQEPPy, model::ctQEPPz}},
    {"FOURIER", files::btDouble, {model::ctQtx, model::ctQty, model::ctQtz, model::ctQtTot}},
    {"ACTIVET", files::btDouble, {model::ctTemperature}},
    {"VAPOFLX",
     files::btDouble,
     {model::ctVapourFluxX, model::ctVapourFluxY, model::ctVapourFluxZ, model::ctVapourFluxTot}},
    {"IPLHIST",
     files::btInteger,
     {model::ctPlasticPointHistoryMohrCoulomb, model::ctPlasticPointHistoryTensionCutOff,
      model::ctPlasticPointHistoryCap, model::ctPlasticPointHistoryHardening, model::ctPlasticPointHistoryCapHardening,
      model::ctPlasticPointHistoryLiquefaction}},
};

// The number of values of a block without reading them; 0 when missing.
int BlockValueCount(files::TBinaryFile& file, const char* name, files::TBlockType type) {
  files::TVirtualBlock* block = file.GetByName(name, type);
  return block == nullptr ? 0 : block->Count();
}

}  // namespace

// Tells the store which contour types this step cannot offer, from the value counts of the blocks
// alone. The types in kAlways are marked for every step: the extreme blocks that ReadExtremes
// takes apart hold minima and maxima of x and y but only a maximum of the total.
void TResult2DLoader::MarkAbsentResults() {
  static constexpr TContourType kAlways[] = {model::ctUtotMin,  model::ctVtotMin,  model::ctAtotMin,
                                             model::ctAgtotMin, model::ctPUtotMin, model::ctPVtotMin,
                                             model::ctPAtotMin, model::ctPAgtotMin};
  FResultData.SetContourTypeNotPresent(kAlways);
  for (const TAbsentList& list : kAbsentLists) {
    // Stays true without a step file, so every row is then marked.
    bool absent = true;
    if (StepFile()) {
      // Touching a lazily read file can raise on damage. The message is recorded, "absent" keeps
      // its true because the assignment was never reached, and the loop goes on with the next row.
      try {
        absent = BlockValueCount(*StepFile(), list.Block, list.Type) == 0;
      } catch (const runtime::EVrkError& error) {
        AddError(error.what());
      }
    }
    if (absent) {
      const std::vector<TContourType> types(list.ContourTypes);
      FResultData.SetContourTypeNotPresent(types);
    }
  }
}

// Works in two passes, so that a block that is too short or a node beyond the buffer leaves the
// buffer untouched. The node with ID i takes the values at base + 2 x (i - 1) and the one after
// it: with base 200, node 3 reads 204 and 205. Without filtered nodes nothing is stored and the
// answer is true.
bool TResult2DLoader::CopyNodeVectors(const TDblBlockView& values, std::int64_t base, TBufNodeVectorData& buffer) {
  // The buffer keeps three components a node and is addressed by the node ID itself, so the ID
  // must be below this count: 303 numbers give 101 and accept IDs up to 100. A buffer without
  // storage gives 0 and refuses every node.
  const std::int64_t capacity = static_cast<std::int64_t>(buffer.NodeBuffer().size() / 3);
  bool fits = true;
  std::int32_t offending = 0;
  FDataModel.ForEachFilteredNode([&](const model::TNode& node) {
    const std::int64_t index = static_cast<std::int64_t>(node.ID()) - 1;
    if (index < 0 || base + 2 * index + 1 >= values.Count() || node.ID() >= capacity) {
      // The visit cannot be stopped from here, so only the first offending node is kept for the
      // message.
      if (fits) offending = node.ID();
      fits = false;
    }
  });
  if (!fits) {
    // A node that fits neither the buffer nor the block is reported as an invalid node; the size
    // message is for nodes the buffer could take.
    if (offending >= capacity)
      AddError(InvalidNodeText(offending, values.QualifiedName()));
    else
      AddWrongSize(values.QualifiedName());
    return false;
  }
  const double* v = values.Values().data();
  FDataModel.ForEachFilteredNode([&](const model::TNode& node) {
    const std::int64_t at = base + 2 * (static_cast<std::int64_t>(node.ID()) - 1);
    buffer.SetVector(node.ID(), v[at], v[at + 1], 0.0);
  });
  return true;
}

void TResult2DLoader::ReadTotalDisplacements() {
  if (!StepFile() || HasErrors()) return;
  // A block without values is no block: the step's displacements are then
  // those of UTOT___, or told missing (never zeros).
  if (!Fetch(StepFile(), "XXX", "DISPE0T", FDoubles) || !FDoubles.HasValues()) {
    // Fetch answers false for a missing block and for a damaged one; only the error list tells
    // them apart. A damaged DISPE0T must not be replaced by UTOT___.
    if (HasErrors()) return;
    ReadPlainTotalDisplacements();
  } else {
    // The first 4L values are the initial positions of the node list.
    const std::int64_t l = FDataModel.Nodes().Count();
    // The size is checked only by the positions the nodes need. With L = 100 the copy starts at
    // 400, node 100 reads 598 and 599, and so 600 values are enough.
    CopyNodeVectors(FDoubles, 4 * l, FResultData.GetVectorContourBuffer(model::ctUtot));
  }
  UpdateNodeCoordinates();
}

// The fallback of ReadTotalDisplacements, which has already tested the step file. The block must
// hold exactly x and y for each node of the model.
void TResult2DLoader::ReadPlainTotalDisplacements() {
  const bool present = Fetch(StepFile(), "XXX", "UTOT___", FDoubles);
  if (HasErrors()) return;
  if (!FDoubles.HasValues()) {
    // Every step of a deformation calculation writes its displacements;
    // an initial step and a flow step may have none, which are then not
    // there to show (never zeros, nor the last step's).
    if (FDataModel.GenInfo().NrNodes <= 0) return;
    // The quiet branch only marks the result group as lacking; the other one also records a
    // message, which names the block that was empty or both blocks that were looked for.
    if (StepMayLackDeformationResults())
      MarkStepLacks({rgTotalDisplacements});
    else
      ReportStepLacks("total displacements", present ? "UTOT___" : "DISPE0T or UTOT___", {rgTotalDisplacements});
    return;
  }
  if (FDoubles.Count() != 2LL * FDataModel.GenInfo().NrNodes) AddWrongSize(FDoubles.QualifiedName());
  if (!HasErrors()) CopyNodeVectors(FDoubles, 0, FResultData.GetVectorContourBuffer(model::ctUtot));
}

// A step without this block, or with an empty one, leaves the buffer as it was and gives no
// message, unlike ReadZeroedNodeVectors.
void TResult2DLoader::ReadIncrementalDisplacements() {
  if (!StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "DUTOT__", FDoubles) || !FDoubles.HasValues()) return;
  if (FDoubles.Count() != 2LL * FDataModel.GenInfo().NrNodes) AddWrongSize(FDoubles.QualifiedName());
  if (!HasErrors()) CopyNodeVectors(FDoubles, 0, FResultData.GetVectorContourBuffer(model::ctdUtot));
}

// Unlike the plain readers this one has no exact size rule: a block longer than the nodes need is
// accepted. Damage returns before the buffer is changed.
void TResult2DLoader::ReadZeroedNodeVectors(std::string_view name, model::TContourType contourType) {
  if (!StepFile() || HasErrors()) return;
  TBufNodeVectorData& buffer = FResultData.GetVectorContourBuffer(contourType);
  const bool present = Fetch(StepFile(), "XXX", name, FDoubles);
  if (HasErrors()) return;
  // A step without these values has none: zeros, not the last step's.
  if (!present || !FDoubles.HasValues())
    buffer.ZeroValues();
  else
    CopyNodeVectors(FDoubles, 0, buffer);
}

void TResult2DLoader::ReadPhaseDisplacements() { ReadZeroedNodeVectors("DUTOTPH", model::ctPUtot); }

// Without values UTOTPH_ gives zeros here, and MarkAbsentResults marks its contour types as not
// present; DUTOTPH has no row in that table.
void TResult2DLoader::ReadSumPhaseDisplacements() { ReadZeroedNodeVectors("UTOTPH_", model::ctSPUtot); }

// VELACC1 holds x, y of the velocities for L nodes and then x, y of the accelerations, 4L values
// in all. An empty block is not skipped: with nodes in the model it is a wrong size.
void TResult2DLoader::ReadVelocities() {
  if (!StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "VELACC1", FDoubles)) return;
  if (FDoubles.Count() != 4LL * FDataModel.Nodes().Count()) AddWrongSize(FDoubles.QualifiedName());
  if (!HasErrors()) CopyNodeVectors(FDoubles, 0, FResultData.GetVectorContourBuffer(model::ctVtot));
}

void TResult2DLoader::ReadAccelerations() {
  if (!StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "VELACC1", FDoubles)) return;
  const std::int64_t l = FDataModel.Nodes().Count();
  if (FDoubles.Count() != 4 * l) AddWrongSize(FDoubles.QualifiedName());
  // The second half of the block. With L = 100, node 3 has its velocity at 4 and 5 and its
  // acceleration at 204 and 205.
  if (!HasErrors()) CopyNodeVectors(FDoubles, 2 * l, FResultData.GetVectorContourBuffer(model::ctAtot));
}

// Each node has five values in a row: minimum and maximum of x, minimum and maximum of y, maximum
// of the total. A missing or empty block is passed over silently.
void TResult2DLoader::ReadExtremes(std::string_view name, int group) {
  if (!StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", name, FDoubles) || !FDoubles.HasValues()) return;
  const std::int64_t n = FDataModel.Nodes().Count();
  if (FDoubles.Count() != 5 * n) {
    AddWrongSize(FDoubles.QualifiedName());
    return;
  }
  TBufExtremeData& buffer = FResultData.GetExtremeContourBuffer(static_cast<TContourExtremeGroup>(group));
  // The store sizes the buffer for the model's node count. Every node is
  // checked before the first write: the reader stores all or nothing.
  const std::int64_t capacity = buffer.Available() ? FDataModel.GenInfo().NrNodes + 1LL : 0;
  bool fits = true;
  std::int32_t offending = 0;
  FDataModel.ForEachFilteredNode([&](const model::TNode& node) {
    // The first two tests keep the node inside the block, whose size is exactly 5n by now; the
    // last keeps it inside the buffer, where an unavailable one has capacity 0.
    if (node.ID() < 1 || node.ID() > n || node.ID() >= capacity) {
      if (fits) offending = node.ID();
      fits = false;
    }
  });
  if (!fits) {
    AddError(InvalidNodeText(offending, FDoubles.QualifiedName()));
    return;
  }
  const double* v = FDoubles.Values().data();
  FDataModel.ForEachFilteredNode([&](const model::TNode& node) {
    // Node 3 starts at 10 and takes the values 10 to 14.
    const std::int64_t at = 5 * (static_cast<std::int64_t>(node.ID()) - 1);
    buffer.SetMinX(node.ID(), v[at]);
    buffer.SetMaxX(node.ID(), v[at + 1]);
    buffer.SetMinY(node.ID(), v[at + 2]);
    buffer.SetMaxY(node.ID(), v[at + 3]);
    buffer.SetMaxTot(node.ID(), v[at + 4]);
  });
}

}  // namespace vrk::results
