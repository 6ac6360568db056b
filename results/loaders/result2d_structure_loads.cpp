// Loads, prescribed displacements, water loads and the structure data that
// the step and load files carry (anchor nodes and geometry, prestress,
// connections, reaction forces) of a 2D step.
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "files/binary_file.h"
#include "geometry/point.h"
#include "model/mesh/node.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/result2d_reader_support.h"
#include "results/loaders/result2d_structure_reader.h"
#include "runtime/translation.h"

namespace vrk::results {

using namespace reader2d;
using geometry::TVrkPointRec;
using model::TStructureForces;

namespace {

// Bound on the length of a load vector, and on the size of a moment, up to which it counts as zero
// when a load is switched on or off.
constexpr double kLoadZeroTolerance = 1e-12;

bool IsZeroLoadVector(const TVrkPointRec& v) {
  return std::abs(std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z)) <= kLoadZeroTolerance;
}
bool IsZeroLoadValue(double value) { return std::abs(value) <= kLoadZeroTolerance; }

// "block" has values and fewer than "needed": the size message.
bool IsShortLoadBlock(const TDblBlockView& block, std::int64_t needed) {
  // An empty block is not short; the readers pass over it later through HasValues.
  return block.HasValues() && block.Count() < needed;
}

}  // namespace

// ---- loads ----

void TResult2DStructureReader::ReadLineLoads() {
  // Cuts the blocks along the list of line loads, two values per force record, so the list must be
  // in the order of the file. All sizes are checked before the first record is written, which
  // leaves the loads as they were when a block is too short.
  const TPendingFlush flush(*this);
  if (!Ready(LoadFile())) return;
  TDataModel& dataModel = Model();
  model::TStructureList& loads = dataModel.GetStructureTypeList(model::fsLineLoad);
  const std::int64_t n = loads.Count();
  const std::int64_t sideNodes = dataModel.GenInfo().NrSideNodes;
  const TDblBlockView input = Load().Doubles("TRALOAD");
  if (!input.Present() || !input.RequireAtLeast(2 * sideNodes * n)) return;
  files::TBinaryFile* stepFile = StepFile();
  // Without a step file the dynamic values come from the load file, where two more values follow
  // the nodes of each load. With 3 nodes a load takes 6 values from a step file and 8 from a load
  // file.
  const int extra = stepFile != nullptr ? 0 : 2;
  const TDblBlockView previous = Step().Doubles("FSLOA03", TBlockNeed::Optional);
  const TDblBlockView applied = Step().Doubles("APLOAD3", TBlockNeed::Optional);
  const TDblBlockView dynamic = (stepFile != nullptr ? Step() : Load()).Doubles("DYLOAD3", TBlockNeed::Optional);
  // The three optional blocks are checked together before leaving, so that each short one gets its
  // message.
  if (IsShortLoadBlock(applied, 2 * sideNodes * n)) AddError(WrongSizeText("XXX.APLOAD3R"));
  if (IsShortLoadBlock(previous, 2 * sideNodes * n)) AddError(WrongSizeText("XXX.FSLOA03R"));
  if (IsShortLoadBlock(dynamic, (2 * sideNodes + extra) * n)) AddError(WrongSizeText("XXX.DYLOAD3R"));
  if (HasErrors()) return;
  // The sizes above cover S nodes a load; a load with more nodes must still
  // find its values inside the blocks.
  std::int64_t needed = 0, neededDynamic = 0;
  // Counts what the write loop will really consume: a load with 5 force records takes 10 values
  // even if S is 3.
  for (model::TStructure* load : loads) {
    needed += 2 * load->Forces().Count();
    neededDynamic += 2 * load->Forces().Count() + extra;
  }
  if (!input.RequireAtLeast(needed)) return;
  if (IsShortLoadBlock(applied, needed)) return AddError(WrongSizeText("XXX.APLOAD3R"));
  if (IsShortLoadBlock(previous, needed)) return AddError(WrongSizeText("XXX.FSLOA03R"));
  if (IsShortLoadBlock(dynamic, neededDynamic)) return AddError(WrongSizeText("XXX.DYLOAD3R"));
  // p runs through the blocks without extra values, q through the dynamic one. They part after the
  // first load when "extra" is 2: for 3 nodes the second load starts at p = 6 and q = 8.
  int p = 0, q = 0;
  for (model::TStructure* load : loads) {
    bool allZero = true;
    for (TStructureForces& f : load->Forces()) {
      f.SetResultVector(TStructureForces::rtvLoad, {input.Get(p), input.Get(p + 1), 0});
      if (applied.HasValues())
        f.SetResultVector(TStructureForces::rtvAppliedLoad, {applied.Get(p), applied.Get(p + 1), 0});
      if (previous.HasValues())
        f.SetResultVector(TStructureForces::rtvPrevLoad, {previous.Get(p), previous.Get(p + 1), 0});
      if (dynamic.HasValues())
        f.SetResultVector(TStructureForces::rtvDynamicLoad, {dynamic.Get(q), dynamic.Get(q + 1), 0});
      // The vectors are read back from the record, so one whose block is absent counts with what
      // the record already holds. The previous load has no say in whether the load acts.
      allZero = allZero && IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvLoad)) &&
                IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvAppliedLoad)) &&
                IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvDynamicLoad));
      p += 2;
      q += 2;
    }
    q += extra;
    // A load without force records never clears allZero and is switched off.
    load->SetEnabled(!allZero);
  }
}

// Picks between two layouts. A block with exactly three values per load, sought in the step file
// and then in the load file, goes to ReadPointLoadsWithMoments; at any other size it is ignored
// and the forces and moments are read from separate blocks.
void TResult2DStructureReader::ReadPointLoads() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (dataModel.GetIsRodkin() || !Ready(LoadFile())) return;
  model::TStructureList& loads = dataModel.GetStructureTypeList(model::fsPointLoad);
  const int n = loads.Count();
  TDblBlockView withMoments = Step().Doubles("FSLOAD1", TBlockNeed::Optional);
  if (!withMoments.Present()) withMoments = Load().Doubles("FSLOAD1", TBlockNeed::Optional);
  if (withMoments.Present() && withMoments.Count() == 3 * n) return ReadPointLoadsWithMoments(withMoments);

  const TDblBlockView input = Load().Doubles("NFORCES");
  if (!input.Present() || !input.RequireAtLeast(2 * n)) return;
  // Applied and dynamic loads come from the same file, the step file if there is one.
  const TBlockAccess source = StepFile() != nullptr ? Step() : Load();
  const TDblBlockView applied = source.Doubles("APLOAD1", TBlockNeed::Optional);
  const TDblBlockView dynamic = source.Doubles("DYLOAD1", TBlockNeed::Optional);
  const TDblBlockView moments = Load().Doubles("NMOMENT", TBlockNeed::Optional);
  if (IsShortLoadBlock(applied, 2 * n)) AddError(WrongSizeText("XXX.APLOAD1R"));
  if (IsShortLoadBlock(dynamic, 2 * n)) AddError(WrongSizeText("XXX.DYLOAD1R"));
  // One moment a load: a shorter block would be read past its end.
  if (moments.Present()) moments.RequireAtLeast(n);
  if (HasErrors()) return;
  for (int i = 0; i < n; ++i) {
    model::TStructure* load = loads.Items(i);
    // A load without a force record has nowhere to keep values; it is passed over and stays
    // switched on or off as it was.
    if (load->Forces().Count() == 0) continue;
    TStructureForces& f = load->Forces()[0];
    // Input and applied loads hold all first components and then all second ones, whereas dynamic
    // loads are stored in pairs. With 3 loads, load 1 takes input 1 and 4 but dynamic 2 and 3.
    f.SetResultVector(TStructureForces::rtvLoad, {input.Get(i), input.Get(i + n), 0});
    if (applied.HasValues())
      f.SetResultVector(TStructureForces::rtvAppliedLoad, {applied.Get(i), applied.Get(i + n), 0});
    if (dynamic.HasValues())
      f.SetResultVector(TStructureForces::rtvDynamicLoad, {dynamic.Get(2 * i), dynamic.Get(2 * i + 1), 0});
    // Written as 0 when there is no moment block, so that a moment from an earlier read cannot
    // keep the load switched on.
    f.SetResult(TStructureForces::rtMxx, moments.Present() ? moments.Get(i) : 0.0);
    load->SetEnabled(!(IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvLoad)) &&
                       IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvAppliedLoad)) &&
                       IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvDynamicLoad)) &&
                       IsZeroLoadValue(f.GetResult(TStructureForces::rtMxx))));
  }
}

// All blocks here hold triples of two force components and a moment: load 1 takes values 3, 4 and
// 5. The caller has checked the size of "block"; the three step blocks are checked here, all
// before the first write.
void TResult2DStructureReader::ReadPointLoadsWithMoments(const TDblBlockView& block) {
  model::TStructureList& loads = Model().GetStructureTypeList(model::fsPointLoad);
  const int n = loads.Count();
  const TDblBlockView applied = Step().Doubles("APLOAD1", TBlockNeed::Optional);
  const TDblBlockView previous = Step().Doubles("FSLOA01", TBlockNeed::Optional);
  const TDblBlockView dynamic = Step().Doubles("DYLOAD1", TBlockNeed::Optional);
  // An existing but empty block ends the reader silently, as a wrong size
  // ends it with a message.
  for (const TDblBlockView* extra : {&applied, &previous, &dynamic}) {
    if (!extra->Present()) continue;
    if (!CheckBlockSize(*extra, 3, n, true, FPending)) return;
  }
  for (int i = 0; i < n; ++i) {
    model::TStructure* load = loads.Items(i);
    if (load->Forces().Count() == 0) continue;
    TStructureForces& f = load->Forces()[0];
    f.SetResultVector(TStructureForces::rtvLoad, {block.Get(3 * i), block.Get(3 * i + 1), 0});
    f.SetResult(TStructureForces::rtMoment, block.Get(3 * i + 2));
    // An absent block leaves its vector and moment in the record untouched, and for the applied
    // and dynamic loads these still count in the zero test below.
    if (applied.Present()) {
      f.SetResultVector(TStructureForces::rtvAppliedLoad, {applied.Get(3 * i), applied.Get(3 * i + 1), 0});
      f.SetResult(TStructureForces::rtAppliedMoment, applied.Get(3 * i + 2));
    }
    if (previous.Present()) {
      f.SetResultVector(TStructureForces::rtvPrevLoad, {previous.Get(3 * i), previous.Get(3 * i + 1), 0});
      f.SetResult(TStructureForces::rtPrevMoment, previous.Get(3 * i + 2));
    }
    if (dynamic.Present()) {
      f.SetResultVector(TStructureForces::rtvDynamicLoad, {dynamic.Get(3 * i), dynamic.Get(3 * i + 1), 0});
      f.SetResult(TStructureForces::rtDynamicMoment, dynamic.Get(3 * i + 2));
    }
    // This layout keeps its moments in the moment slots it writes, so those
    // decide with the vectors whether the load acts.
    const bool allZero = IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvLoad)) &&
                         IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvAppliedLoad)) &&
                         IsZeroLoadVector(f.GetResultVector(TStructureForces::rtvDynamicLoad)) &&
                         IsZeroLoadValue(f.GetResult(TStructureForces::rtMoment)) &&
                         IsZeroLoadValue(f.GetResult(TStructureForces::rtAppliedMoment)) &&
                         IsZeroLoadValue(f.GetResult(TStructureForces::rtDynamicMoment));
    load->SetEnabled(!allZero);
  }
}

// Moves the point loads to the nodes named by the step. Two leading values come before the nodes,
// as in the mesh file, so 3 loads need exactly 5 values and load 0 finds its node at index 2.
void TResult2DStructureReader::ReadPointLoadNodes() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  TDataModel& dataModel = Model();
  model::TStructureList& loads = dataModel.GetStructureTypeList(model::fsPointLoad);
  const TIntBlockView block = Step().Ints("NFORCES", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  if (!block.RequireCount(loads.Count() + 2)) return;
  // A first pass looks up every node, so that one bad number stops the reader before any load has
  // moved.
  for (int i = 0; i < loads.Count(); ++i)
    if (block.Node(i + 2, dataModel.Nodes()) == nullptr) return;
  for (int i = 0; i < loads.Count(); ++i) {
    model::TStructure* load = loads.Items(i);
    const std::int32_t v = block.Get(i + 2);
    model::TNode* first = load->FirstNode();
    if (first != nullptr && first->ID() == v) continue;
    if (load->NodeCount() == 0) continue;
    load->SetNode(0, block.Node(i + 2, dataModel.Nodes()));
    // The force record has a node number of its own, which must follow the node of the load.
    if (load->Forces().Count() > 0) load->Forces()[0].SetNodeID(v);
  }
}

// Replaces the prescribed displacements of the model by those of the load file, given as triples
// of node number and two components, and then attaches the step's reaction forces. An absent or
// empty block returns before the removal and keeps the old ones.
void TResult2DStructureReader::ReadPrescribedDisplacements() {
  const TPendingFlush flush(*this);
  if (!Ready(LoadFile())) return;
  TDataModel& dataModel = Model();
  const TDblBlockView block = Load().Doubles("DISPLA2", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  // Rounds down: values left over after the last whole triple are not read.
  const int triples = block.Count() / 3;
  // Marks a component as not prescribed when it is huge or practically zero. A triple is dropped
  // only if both are: components 1e20 and 0.01 are kept, 1e20 and 0 are not.
  const auto skipped = [](double value) { return std::abs(value) > 1e19 || std::abs(value) < 1e-10; };
  // Checks the nodes of the triples to be kept before anything is removed, so a bad node number
  // leaves the old displacements in place. Dropped triples are not checked.
  for (int i = 0; i < triples; ++i) {
    if (skipped(block.Get(3 * i + 1)) && skipped(block.Get(3 * i + 2))) continue;
    if (block.Node(3 * i, dataModel.Nodes()) == nullptr) return;
  }
  dataModel.StructureList().RemoveFromList(model::fsPrediscDispl);
  TReactionRecords records;
  for (int i = 0; i < triples; ++i) {
    const double x = block.Get(3 * i + 1);
    const double y = block.Get(3 * i + 2);
    if (skipped(x) && skipped(y)) continue;
    model::TNode* node = block.Node(3 * i, dataModel.Nodes());
    const std::int32_t nodeID = node->ID();
    // The number follows the position of the triple, not the count of those kept: if the second of
    // three is dropped, the others get 1 and 3.
    auto structure = std::make_unique<model::TStructurePrescribedDispl>(i + 1, 1);
    structure->SetNode(0, node);
    TStructureForces& record = structure->Forces().Add(nodeID);
    // The third component, 1e20, lies above the limit by which the other two are taken as not
    // prescribed.
    record.SetResultVector(TStructureForces::rtvPrescribedDisplacement, {x, y, 1e20});
    // A node named twice keeps the reaction record of its last displacement.
    records[nodeID] = &record;
    // Moving the unique_ptr does not move the structure itself, so the pointer just put in
    // "records" still leads to its force record.
    dataModel.StructureList().Add(std::move(structure));
  }
  ReadReactionForces(records);
}

// Fills in the reaction of each node found in "records"; other nodes of the block are ignored. The
// pointers must still lead to live records, so it has to be called before the structures holding
// them are removed.
void TResult2DStructureReader::ReadReactionForces(const TReactionRecords& records) {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  const TDblBlockView forces = Step().Doubles("BFORCES", TBlockNeed::Optional);
  const TIntBlockView nodes = Step().Ints("BFORCES", TBlockNeed::Optional);
  if (!forces.Present() || !nodes.Present()) return;
  if (forces.Count() != 2 * nodes.Count())
    return AddError(runtime::TranslateUiText("Wrong size of XXX.BFORCESI and XXX.BFORCESR"));
  // One node goes with two force values: node 2 of the block has its components at 4 and 5.
  for (int k = 0; k < nodes.Count(); ++k) {
    const auto found = records.find(nodes.Get(k));
    if (found == records.end()) continue;
    found->second->SetResultVector(TStructureForces::rtvReactionForce, {forces.Get(2 * k), forces.Get(2 * k + 1), 0});
  }
}

namespace {

// The water loads of "g" chain entries of "sideNodes" nodes each.
bool BuildCheckedWaterLoads2D(TDataModel& dataModel, TLoadErrors& errors, std::vector<std::int32_t> chain,
                              const TIntBlockView& integers, int nodeStart, const TDblBlockView& forces, int sideNodes,
                              const std::string& argument) {
  // Needs one force value per node, counted from the start of "forces", while the nodes begin at
  // nodeStart. Two chains of 3 nodes with nodeStart 3 need 9 integers and 6 forces. The product is
  // 64 bits wide so that it cannot overflow before the comparison.
  const std::int64_t count = static_cast<std::int64_t>(chain.size()) * sideNodes;
  if (nodeStart + count > integers.Count() || count > forces.Count()) {
    errors.Add(WrongSizeText(argument));
    return false;
  }
  std::vector<std::int32_t> nodes(integers.Values().begin() + nodeStart, integers.Values().begin() + nodeStart + count);
  // Node numbers run from 1 to the node count. All of them are checked before the builder is
  // called, so a bad one builds no water load at all.
  for (std::int32_t node : nodes)
    if (node > dataModel.Nodes().Count() || node < 1) {
      errors.Add(WrongSizeText(argument));
      return false;
    }
  std::vector<double> values(forces.Values().begin(), forces.Values().begin() + count);
  dataModel.StructureBuilder().BuildWaterLoads2D(sideNodes, chain, nodes, values);
  return true;
}

}  // namespace

// With a step file, the integers are node numbers only and the chain numbers are made up here;
// without one, the water file is read, which brings its own chain numbers.
void TResult2DStructureReader::ReadWaterLoads() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (dataModel.GetIsRodkin() || HasErrors()) return;
  if (StepFile() == nullptr) return ReadWaterLoadsFromWaterFile();
  const TIntBlockView integers = Step().Ints("BOUNDWP", TBlockNeed::Optional);
  const TDblBlockView forces = Step().Doubles("BOUNDWP", TBlockNeed::Optional);
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  if (!integers.Present() || !forces.Present() || sideNodes <= 0) return;
  // Rounds down: with 3 side nodes, 7 integers make 2 loads, numbered 0 and 1, and the seventh is
  // not used.
  const int g = integers.Count() / sideNodes;
  if (g == 0) return;
  std::vector<std::int32_t> chain(static_cast<std::size_t>(g));
  for (int i = 0; i < g; ++i) chain[static_cast<std::size_t>(i)] = i;
  // The answer can be dropped, as a failed check has already put its message in the pending
  // errors.
  BuildCheckedWaterLoads2D(Model(), FPending, std::move(chain), integers, 0, forces, sideNodes, "XXX.BOUNDWPI");
}

void TResult2DStructureReader::ReadWaterLoadsFromWaterFile() {
  if (!Ready(WaterFile())) return;
  TIntBlockView integers = Water().Ints("PRBNDWP", TBlockNeed::Optional);
  TDblBlockView forces = Water().Doubles("PRBNDWP", TBlockNeed::Optional);
  // Both halves are replaced even if only one is absent, so that nodes and forces come from the
  // same block.
  if (!integers.Present() || !forces.Present()) {
    integers = Water().Ints("BOUNDWP", TBlockNeed::Optional);
    forces = Water().Doubles("BOUNDWP", TBlockNeed::Optional);
  }
  const int sideNodes = Model().GenInfo().NrSideNodes;
  if (!integers.Present() || !forces.Present() || sideNodes <= 0) return;
  // Counts the chain numbers ahead of the first -1; the nodes start right after it. For 4, 7, -1
  // and then nodes, c is 2 and the nodes begin at index 3.
  int c = 0;
  while (c < integers.Count() && integers.Get(c) != -1) ++c;
  if (c == integers.Count() || c == 0) return;  // no -1: no water load
  std::vector<std::int32_t> chain(integers.Values().begin(), integers.Values().begin() + c);
  BuildCheckedWaterLoads2D(Model(), FPending, std::move(chain), integers, c + 1, forces, sideNodes, "WXX.BOUNDWPI");
}

// ---- structure data of the step and load files ----

void TResult2DStructureReader::ReadFixedAnchorNodes() {
  // Value k of the block belongs to anchor k of the list; values past the last anchor are not
  // looked at. The checks run over all anchors before the loop that changes them.
  const TPendingFlush flush(*this);
  if (StepFile() == nullptr) return;
  TDataModel& dataModel = Model();
  const TIntBlockView block = Step().Ints("FIXANCH", TBlockNeed::Optional);
  if (!block.Present()) return;
  model::TStructureList& anchors = dataModel.GetStructureTypeList(model::fsFixedAnchor);
  // One node an anchor: a shorter block leaves every anchor as it was.
  if (!block.RequireAtLeast(anchors.Count())) return;
  // A negative number is no node number at all: the step is refused with
  // every anchor as it was, so that the step before can be shown again.
  for (int k = 0; k < anchors.Count(); ++k)
    if (block.Get(k) < 0) return AddError(InvalidNodeText(block.Get(k), block.QualifiedName()));
  // 0, or a number above the node count, is an anchor the step gives no
  // node: it stays without one (and without force records) until a step
  // names its node again.
  for (int k = 0; k < anchors.Count(); ++k) {
    model::TStructure& anchor = *anchors.Items(k);
    if (model::TNode* node = block.OptionalNode(k, dataModel.Nodes()))
      model::SetSingleNode(anchor, node);
    else
      model::ClearSingleNode(anchor);
  }
}

// Each anchor has a pair of values, angle and then length: anchor 1 takes values 2 and 3. The
// count must match the anchors exactly, while an absent block changes nothing and gives no
// message.
void TResult2DStructureReader::ReadFixedAnchorGeometry() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (!Ready(LoadFile()) || !dataModel.ShouldReadStructures()) return;
  model::TStructureList& anchors = dataModel.GetStructureTypeList(model::fsFixedAnchor);
  const TDblBlockView block = Load().Doubles("FIXEDAN", TBlockNeed::Optional);
  if (!CheckBlockSize(block, 2, anchors.Count(), false, FPending)) return;
  for (int k = 0; k < anchors.Count(); ++k) {
    auto* anchor = dynamic_cast<model::TStructureFixedAnchor*>(anchors.Items(k));
    // Passing over an entry of another class does not shift the others, since the position in the
    // block follows k.
    if (anchor == nullptr) continue;
    anchor->SetAngle(block.Get(2 * k));
    anchor->SetLength(block.Get(2 * k + 1));
  }
}

// One numbering runs through both anchor lists, the fixed ones first. With 2 fixed and 3
// node-to-node anchors, value 3 belongs to node-to-node anchor 1, and both blocks must hold
// exactly 5 values.
void TResult2DStructureReader::ReadAnchorPrestress() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (!Ready(LoadFile()) || !dataModel.ShouldReadStructures()) return;
  const TIntBlockView switches = Load().Ints("PRESTRE", TBlockNeed::Optional);
  const TDblBlockView values = Load().Doubles("PRESTRE", TBlockNeed::Optional);
  if (!switches.HasValues() || !values.HasValues()) return;
  model::TStructureList& fixed = dataModel.GetStructureTypeList(model::fsFixedAnchor);
  model::TStructureList& nodeToNode = dataModel.GetStructureTypeList(model::fsNodeToNodeAnchor);
  const int a = fixed.Count();
  const int b = nodeToNode.Count();
  if (switches.Count() != a + b || values.Count() != a + b) return AddError(WrongSizeText("LXX.PRESTRE_(I/R)"));
  for (int k = 0; k < a + b; ++k) {
    model::TStructure* anchor = k < a ? fixed.Items(k) : nodeToNode.Items(k - a);
    // A switch of 0 writes a prestress of 0 whatever the value block says, which also clears one
    // set earlier.
    anchor->SetPreStress(switches.Get(k) != 0 ? values.Get(k) : 0.0);
  }
}

// The first block, four integers per connection, sets the number m that the others must match. For
// 2 connections these are 8 integers, then 6, 6, 12 and 2 values. If it is absent or empty the
// reader ends silently, and the hinge flag stays as it was.
void TResult2DStructureReader::ReadConnections() {
  const TPendingFlush flush(*this);
  if (!Ready(LoadFile())) return;
  const TIntBlockView data = Load().Ints("CONNECE", TBlockNeed::Optional);
  const TIntBlockView freedom = Load().Ints("CONNEC2", TBlockNeed::Optional);
  const TDblBlockView parameters = Load().Doubles("CONNEC2", TBlockNeed::Optional);
  const TDblBlockView rotations = Step().Doubles("ROT_ROT", TBlockNeed::Optional);
  const TDblBlockView moments = Step().Doubles("ROTSPRM", TBlockNeed::Optional);
  if (!CheckBlockSize(data, 4, -1, false, FPending)) return;
  const int m = data.Count() / 4;
  // The answers are ignored on purpose: false can also mean an absent block, which is allowed.
  // Running all four checks reports every wrong size, and HasErrors then decides. A block that is
  // present but empty is an error here, as skipEmpty is false and m is at least 1.
  CheckBlockSize(freedom, 3, m, false, FPending);
  CheckBlockSize(parameters, 3, m, false, FPending);
  CheckBlockSize(rotations, 6, m, false, FPending);
  CheckBlockSize(moments, 1, m, false, FPending);
  if (HasErrors()) return;
  // Lets the builder tell a step without rotations or moments from one that has them; an empty
  // span alone would not say which it is.
  const auto optional = [](const TDblBlockView& block) -> std::optional<std::span<const double>> {
    if (!block.Present()) return std::nullopt;
    return std::span<const double>(block.Values());
  };
  TDataModel& dataModel = Model();
  const bool built = dataModel.StructureBuilder().BuildConnections2D(
      data.Values(), freedom.Values(), parameters.Values(), optional(rotations), optional(moments));
  // Written after each build attempt, so a false answer also clears a flag left by an earlier
  // step.
  dataModel.SetStructureExists(model::fsHingePoint, built);
}

}  // namespace vrk::results
