// Embedded beams (with their grout bodies) and the two kinds of anchors of a
// 3D step.

#include <algorithm>
#include <limits>

#include "files/binary_file.h"
#include "model/mesh/node.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/block_access.h"
#include "results/loaders/result3d_structure_reader.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TStructure;
using model::TStructureForces;
using model::TStructureList;

namespace {

// Fills the embedded beams, grout bodies and anchors already in the data model with the values of
// a step, matching values to structures and feet by their position in the block. The readers share
// one pattern: they open the block views, check sizes and node numbers, return on a refusal and
// only then write. That order keeps a refused block from leaving half of the structures changed.
// Envelopes, torsion, rotations and plastic points are passed on to the generic readers, while
// forces, foot data and anchors are matched here.
bool IsEmbedded(const TStructure& structure) {
  return structure.StructureType() == model::fsEmbeddedPile || structure.StructureType() == model::fsAnchorGroutBody;
}

}  // namespace

// Walks the structure list twice, first to count the nodes the blocks must cover and then to hand
// out the values. Each of the three blocks may be missing by itself; results of a missing block
// are not set. Both walks must use the same IsEmbedded filter and list order, or the values shift
// to other beams.
void TResult3DStructureReader::ReadEmbeddedBeamForces() {
  if (!CanRead(FLoader.StepFile())) return;
  const TDblBlockView forces = StepBlocks().Doubles("FSEPILF", TBlockNeed::Optional);
  const TDblBlockView tractions = StepBlocks().Doubles("TEMBED_", TBlockNeed::Optional);
  const TDblBlockView deformations = StepBlocks().Doubles("UEMBED_", TBlockNeed::Optional);
  if (!forces.Present() && !tractions.Present() && !deformations.Present()) return;
  // Beams and grout bodies share one run of nodes. With a beam of 5 nodes and a grout body of 3
  // the total is 8, so the forces need 40 values and the tractions and deformations 24 each. A
  // longer block is accepted and its tail is not read.
  std::int64_t nodes = 0;
  for (const TStructure* structure : Model().StructureList())
    if (IsEmbedded(*structure)) nodes += structure->NodeCount();
  // The loop goes on after a block that is too short, so each such block gets its message before
  // the reader returns.
  bool fits = true;
  const std::pair<const TDblBlockView*, int> layouts[] = {{&forces, 5}, {&tractions, 3}, {&deformations, 3}};
  for (const auto& [block, perNode] : layouts) {
    if (block->Present() && !HoldsValues(*block, perNode * nodes)) {
      block->ReportWrongSize();
      fits = false;
    }
  }
  if (!fits) return;
  // The order of this array is the order of the five values per node in the block; the two arrays
  // below do the same for their three values.
  static constexpr TResultType kForceTypes[] = {TStructureForces::rtN, TStructureForces::rtQy, TStructureForces::rtQz,
                                                TStructureForces::rtMyy, TStructureForces::rtMzz};
  static constexpr TResultType kTractionTypes[] = {TStructureForces::rtTractionN, TStructureForces::rtTractionS,
                                                   TStructureForces::rtTractionT};
  static constexpr TResultType kDeformationTypes[] = {
      TStructureForces::rtRelDeformationN, TStructureForces::rtRelDeformationS, TStructureForces::rtRelDeformationT};
  // Number of block nodes taken by the structures before the current one.
  std::int64_t a = 0;
  for (TStructure* structure : Model().StructureList()) {
    if (!IsEmbedded(*structure)) continue;
    // A structure can have fewer force records than nodes, so the loop is bounded by the smaller
    // count.
    const int count = std::min(structure->NodeCount(), structure->Forces().Count());
    for (int j = 0; j < count; ++j) {
      TStructureForces& record = structure->Forces()[j];
      // For the second structure after one of 5 nodes, j = 1 gives node 6: forces 30 to 34, and
      // tractions and deformations 18 to 20.
      const std::int64_t node = a + j;
      if (forces.Present())
        for (int k = 0; k < 5; ++k) record.SetResult(kForceTypes[k], forces.Get(5 * node + k));
      if (tractions.Present())
        for (int k = 0; k < 3; ++k) record.SetResult(kTractionTypes[k], tractions.Get(3 * node + k));
      if (deformations.Present())
        for (int k = 0; k < 3; ++k) record.SetResult(kDeformationTypes[k], deformations.Get(3 * node + k));
    }
    // Advances by the node count and not by "count": the block holds values for each node, also
    // for those without a record.
    a += structure->NodeCount();
  }
}

// The feet come from the integer block and their forces, if there are any, from a second block in
// the same order. Without feet the foot data in the store stays as it is.
void TResult3DStructureReader::ReadEmbeddedBeamFootForces() {
  if (!CanRead(FLoader.StepFile())) return;
  const TIntBlockView feet = StepBlocks().Ints("FOOTFOR", TBlockNeed::Optional);
  if (!feet.HasValues()) return;
  // Three values a foot; fewer would leave feet without theirs.
  const TDblBlockView forces = StepBlocks().Doubles("FSEPFOF", TBlockNeed::Optional);
  // False without a message for a missing block, and for one without values in an initial or
  // groundwater flow step; the feet are then still stored. In other steps a block without values
  // records an error, on which the next line stops.
  const bool withForces = HasResultValues(forces, "embedded beam foot forces");
  if (FLoader.HasErrors()) return;
  if (withForces && !HoldsValues(forces, 3 * std::int64_t{feet.Count()})) return forces.ReportWrongSize();
  std::vector<TStructureFootData> footData(feet.Values().size());
  for (std::size_t i = 0; i < footData.size(); ++i) {
    footData[i] = TStructureFootData{};
    footData[i].ChainNo = 0;
    footData[i].NodeNo = feet.Values()[i];
  }
  TResultData& store = Model().ResultData();
  store.InitializeEmbeddedPilesFootData(footData);
  // Without the force block the feet are known but their forces are not:
  // they show no value rather than a made-up zero.
  constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  // The forces are written into the store's own array, so it has to be initialized with the feet
  // first.
  TStructureFootDataArray& stored = store.EmbeddedPilesFootForces();
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // Foot 2 takes values 6, 7 and 8.
    const std::int64_t q = 3 * static_cast<std::int64_t>(i);
    stored[i].FNValue = withForces ? forces.Get(q) : kNoValue;
    stored[i].FSValue = withForces ? forces.Get(q + 1) : kNoValue;
    stored[i].FTValue = withForces ? forces.Get(q + 2) : kNoValue;
  }
}

void TResult3DStructureReader::ReadEmbeddedBeamForceEnvelopes() {
  ReadBeamKindEnvelopes("EP3FORX", model::fsEmbeddedPile, "embedded beam force envelopes");
}

void TResult3DStructureReader::ReadEmbeddedBeamTorsion() {
  ReadBeamKindTorsion("EP3TORS", model::fsEmbeddedPile, "embedded beam torsion moments");
}

void TResult3DStructureReader::ReadEmbeddedBeamRotations() {
  ReadStructureRotations("RTOT_B3", model::fsEmbeddedPile, TStructureForces::rtvRot, "embedded beam rotations");
}

void TResult3DStructureReader::ReadEmbeddedBeamPlasticPoints() {
  ReadStructurePlasticPoints("EMBEPLP", model::fsEmbeddedPile);
}

// Stops at the first negative number and records one message for it. Callers must have checked
// that the block holds "count" values. Zero and numbers above the node count pass, since the
// callers treat those as "no node".
bool TResult3DStructureReader::RefuseNegativeNodes(const TIntBlockView& nodes, std::int64_t count) {
  for (std::int64_t k = 0; k < count; ++k) {
    if (nodes.Get(k) >= 0) continue;
    const files::TBinaryFile* step = FLoader.StepFile();
    FLoader.AddError(
        FLoader.StepFileMessage(step != nullptr ? step->FileName() : std::string(),
                                runtime::Format(runtime::TranslateUiText("names the negative node number %d in %s"),
                                                {static_cast<long long>(nodes.Get(k)), nodes.QualifiedName()})));
    return true;
  }
  return false;
}

void TResult3DStructureReader::ReadNodeToNodeAnchors() {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& anchors = TypeList(model::fsNodeToNodeAnchor);
  if (anchors.Count() == 0) return;
  const TDblBlockView forces = StepBlocks().Doubles("LINEFOR", TBlockNeed::Optional);
  const TIntBlockView ends = StepBlocks().Ints("FSANCHC", TBlockNeed::Optional);
  const bool withForces = HasResultValues(forces, "node-to-node anchor forces");
  // A force block there without values refuses the step (told above).
  if (FLoader.HasErrors()) return;
  // The forces must match the anchor count exactly, one value per anchor, whereas the block of
  // ends may be longer than needed.
  if (withForces && forces.Count() != anchors.Count()) {
    AddWrongSize("XXX.LINEFOR");
    return;
  }
  // Two ends per anchor: 3 anchors need 6 values, and anchor 2 takes values 4 and 5.
  const std::int64_t endCount = 2 * std::int64_t{anchors.Count()};
  if (ends.Present() && !HoldsValues(ends, endCount)) {
    ends.ReportWrongSize();
    return;
  }
  // Everything is checked before any anchor changes: a refused step leaves
  // the anchors of the step before.
  if (ends.Present() && RefuseNegativeNodes(ends, endCount)) return;
  for (int i = 0; i < anchors.Count(); ++i) {
    TStructure& anchor = *anchors.Items(i);
    // The ends follow the step, also one without forces; an end numbered 0
    // or above the node count has no node.
    if (ends.Present())
      model::SetChainEnds(anchor, ends.OptionalNode(2 * std::int64_t{i}, Model().Nodes()),
                          ends.OptionalNode(2 * std::int64_t{i} + 1, Model().Nodes()));
    if (!withForces) continue;
    // An anchor has one normal force in the block, so each of its records gets the same value.
    for (TStructureForces& record : anchor.Forces()) record.SetResult(TStructureForces::rtN, forces.Get(i));
  }
}

// Needs the load file, which holds the directions and lengths; the step file may be absent. All
// sizes are checked before the loop, so several messages can be recorded at once and no anchor is
// changed when there is one.
void TResult3DStructureReader::ReadFixedEndAnchors() {
  if (!CanRead(FLoader.LoadFile())) return;
  TStructureList& anchors = TypeList(model::fsPointSupport);
  const std::int64_t n = anchors.Count();
  if (n == 0) return;
  files::TBinaryFile* step = FLoader.StepFile();
  // With a step file open the activity flags come from it alone; the load file's flags are not
  // used to fill in for a step without them.
  const TIntBlockView active = step != nullptr ? StepBlocks().Ints("FSSUP1S", TBlockNeed::Optional)
                                               : LoadBlocks().Ints("FSSUP1S", TBlockNeed::Optional);
  const TDblBlockView forces = StepBlocks().Doubles("FSSUP1F", TBlockNeed::Optional);
  const TIntBlockView nodes = StepBlocks().Ints("FSSUP1C", TBlockNeed::Optional);
  const TDblBlockView directions = LoadBlocks().Doubles("SPRIDIR", TBlockNeed::Optional);
  const TDblBlockView lengths = LoadBlocks().Doubles("FIXANCH", TBlockNeed::Optional);
  if (!active.HasValues()) return;
  if (active.Count() != n) AddWrongSize("XXX.FSSUP1SI");
  if (forces.Present() && forces.Count() != n) AddWrongSize("XXX.FSSUP1FR");
  if (directions.Present() && directions.Count() != 3 * n) AddWrongSize("XXX.SPRIDIRR");
  if (lengths.Present() && lengths.Count() != 2 * n) AddWrongSize("XXX.FIXANCHR");
  // The search for negative numbers reads n values, so it may run only once the block is known to
  // hold them.
  if (nodes.Present() && !HoldsValues(nodes, n))
    nodes.ReportWrongSize();
  else if (nodes.Present())
    RefuseNegativeNodes(nodes, n);
  if (FLoader.HasErrors()) return;
  for (std::int64_t i = 0; i < n; ++i) {
    TStructure& anchor = *anchors.Items(static_cast<int>(i));
    // The flags are integers, so this enables an anchor for 1 and above and disables it for 0 or
    // less.
    anchor.SetEnabled(active.Get(i) > 1e-5);
    if (forces.Present()) anchor.SetPSForce(forces.Get(i));
    // 0, or a number above the node count, is an anchor the step gives no
    // node: it stays without one (and without force records) until a step
    // names its node again.
    if (nodes.Present()) {
      // The node is settled before the spring force below, because clearing it takes away the
      // force records that the next block tests for.
      if (model::TNode* node = nodes.OptionalNode(i, Model().Nodes()))
        model::SetSingleNode(anchor, node);
      else
        model::ClearSingleNode(anchor);
    }
    if (directions.Present() && anchor.Forces().Count() > 0) {
      const geometry::TVrkPointRec d{directions.Get(3 * i), directions.Get(3 * i + 1), directions.Get(3 * i + 2)};
      // The direction is scaled by the anchor force: 50 along (0, 0, -1) is stored as (0, 0, -50).
      // Without a force block the bare direction is stored.
      anchor.Forces()[0].SetResultVector(TStructureForces::rtvSpringForce, forces.Present() ? forces.Get(i) * d : d);
    }
    // The block has two values per anchor and the second is the length, so anchor 2 reads value 5.
    if (lengths.Present()) anchor.SetAnchorLength(lengths.Get(2 * i + 1));
  }
}

}  // namespace vrk::results
