// Connections, rigid bodies, fixities, prescribed displacements and
// reaction forces of a 3D step.

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "model/mesh/node.h"
#include "model/model_errors.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/block_access.h"
#include "results/loaders/result3d_structure_reader.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TStructure;
using model::TStructureForces;

namespace {

// Turns the connection, rigid-body, fixity, prescribed-displacement and reaction-force blocks into
// structures and per-direction fixity lists of the data model. DISPLA2 serves two readers, one for
// fixities and one for prescribed displacements, and both parse it with ParseDisplacementEntries.
// ReadPrescribedDisplacements then passes its map of node records to ReadReactionForces, so that a
// node with both a displacement and a reaction has one structure. ReadFixities also shares the
// lists of the last scanned load file between loaders, under a lock. Components smaller in size
// than the tolerance declared here count as zero.
constexpr double kFixedTolerance = 1e-10;
// Used for DISPLAC only, and compared with the signed value: a large negative component does not
// count as free.
constexpr double kFreeDirection = 99000;
// A magnitude above this is not taken as a prescribed displacement.
constexpr double kFreeDisplacement = 1e19;
// Nodes a block of the fixity pass takes.
constexpr std::int64_t kFixityBlock = 16384;

// Keeps a missing block (no value) apart from one that is there but empty (an empty span). The
// span points into the view's values, so the view must outlive it.
template <typename T>
std::optional<std::span<const T>> OptionalValues(const TBlockView<T>& block) {
  if (!block.Present()) return std::nullopt;
  return block.Values();
}

// The fixities found in a load file's displacement block, with what tells
// that file apart on disk: a step change within a phase reads the same
// load file again, and its block (most of the file) then need not be read
// and scanned anew. One file is kept, the last one read.
struct TLoadFileFixities {
  // Tells whether a file on disk is still the one that was scanned. The name alone would not do,
  // since a file can be rewritten or replaced under the same name; size, inode and modification
  // time catch that. The node count is included because the block is read against it.
  struct TKey {
    std::string FileName;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
    std::int64_t Nodes = 0;
    bool operator==(const TKey&) const = default;
  };
  // Guards the key and the lists together; they must be read and replaced as one, or a key could
  // be paired with the lists of another file.
  std::mutex Lock;
  std::optional<TKey> Key;
  std::vector<std::int32_t> X, Y, Z;

  // One instance for the whole process, made at the first call.
  static TLoadFileFixities& Shared() {
    static TLoadFileFixities kept;
    return kept;
  }
  // Empty when the file cannot be looked at.
  static std::optional<TKey> KeyOf(const std::string& fileName, std::int64_t nodes) {
    struct stat info {};
    if (fileName.empty() || ::stat(fileName.c_str(), &info) != 0) return std::nullopt;
    return TKey{fileName, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec, nodes};
  }
};

// Every "stride"-th value from the first, as the rigid-body streams take them.
std::vector<std::int32_t> EveryNth(const TIntBlockView& block, int stride) {
  std::vector<std::int32_t> result;
  for (std::int64_t q = 0; q + stride <= block.Count(); q += stride) result.push_back(block.Get(q));
  return result;
}

}  // namespace

// The integer block sets the number of connections with 3 values each, and the other two must
// agree with it when present. For 12 integers there are 4 connections, which need 24 freedom
// values and 72 parameters. Each mismatch is recorded before the reader gives up, and nothing is
// built then.
void TResult3DStructureReader::ReadConnections() {
  if (!CanRead(FLoader.LoadFile())) return;
  const TIntBlockView data = LoadBlocks().Ints("CONNECC", TBlockNeed::Optional);
  const TIntBlockView freedom = LoadBlocks().Ints("CONNEC3", TBlockNeed::Optional);
  const TDblBlockView parameters = LoadBlocks().Doubles("CONNEC3", TBlockNeed::Optional);
  if (!data.HasValues()) return;
  const int connections = data.Count() / 3;
  if (data.Count() % 3 != 0) AddWrongSize("LXX.CONNECCI");
  if (freedom.Present() && (freedom.Count() % 6 != 0 || connections != freedom.Count() / 6))
    AddWrongSize("LXX.CONNEC3I");
  if (parameters.Present() && (parameters.Count() % 18 != 0 || connections != parameters.Count() / 18))
    AddWrongSize("LXX.CONNEC3R");
  if (FLoader.HasErrors()) return;
  BuildStructures(model::fsHingePoint, data.QualifiedName(), [&] {
    return Model().StructureBuilder().BuildConnections(data.Values(), freedom.Values(), parameters.Values());
  });
}

// The block holds pairs of a node ID and then its body ID: 5, 1, 9, 1, 7, 2 gives body 1 the nodes
// 5 and 9 and body 2 the node 7. An odd last value is ignored, and a missing block gives an empty
// map.
TResult3DStructureReader::TRigidBodyNodeMap TResult3DStructureReader::ReadRigidBodyNodes() {
  TRigidBodyNodeMap result;
  const TIntBlockView pairs = StepBlocks().Ints("RIGBODN", TBlockNeed::Optional);
  for (std::int64_t k = 0; 2 * k + 1 < pairs.Count(); ++k) result[pairs.Get(2 * k + 1)].push_back(pairs.Get(2 * k));
  return result;
}

// Works in two stages: the rigid-body records are rebuilt from the streams first, and the
// structures are then built from those records. When the first stage throws, the second is not
// reached.
void TResult3DStructureReader::ReadRigidBodies() {
  if (FLoader.HasErrors()) return;
  const TDblBlockView configurations = LoadBlocks().Doubles("RIGBODC", TBlockNeed::Optional);
  if (!configurations.Present()) return;
  TIntBlockView rigidNodes = StepBlocks().Ints("RIGBODN", TBlockNeed::Optional);
  // The node list of the step goes before that of the load file.
  if (!rigidNodes.Present()) rigidNodes = LoadBlocks().Ints("RIGBODN", TBlockNeed::Optional);
  if (!rigidNodes.Present()) return;
  const TDblBlockView results = StepBlocks().Doubles("RIGINFO", TBlockNeed::Optional);
  const TDblBlockView dynamics = StepBlocks().Doubles("RIG_DYN", TBlockNeed::Optional);
  const TDblBlockView previous = StepBlocks().Doubles("PRRIGBD", TBlockNeed::Optional);
  // Takes the node ID of each pair and leaves out the body ID.
  const std::vector<std::int32_t> nodeIDs = EveryNth(rigidNodes, 2);
  std::vector<model::TSoilElem*> soilElems;
  for (int i = 0; i < Model().SoilElementList().Count(); ++i) soilElems.push_back(Model().SoilElementList().Items(i));
  const std::vector<TStructure*> structures(Model().StructureList().begin(), Model().StructureList().end());
  const auto resultValues = OptionalValues(results);
  const auto previousValues = OptionalValues(previous);
  const auto dynamicValues = OptionalValues(dynamics);
  try {
    Model().RigidBodyInfo().Rebuild(configurations.Values(), resultValues, previousValues, dynamicValues, nodeIDs,
                                    Model().Nodes(), soilElems, structures, Model().GenInfo().Gravity);
  } catch (const model::EModelError& error) {
    // Streams without whole records: the rigid bodies stay as they were.
    FLoader.AddError(error.what());
    return;
  }
  const TIntBlockView entities = LoadBlocks().Ints("RIGENTS", TBlockNeed::Optional);
  const std::vector<std::int32_t> entityMappings(entities.Values().begin(), entities.Values().end());
  const TRigidBodyNodeMap nodesPerBody = ReadRigidBodyNodes();
  BuildStructures(model::fsRigidBody, entities.QualifiedName(), [&] {
    // A null mapping means that the load file has no such block; a block that is there but empty
    // is passed as an empty list.
    return Model().StructureBuilder().BuildRigidBodies(&nodesPerBody, entities.Present() ? &entityMappings : nullptr,
                                                       Model().RigidBodyInfo());
  });
}

// Fills the three lists of fixed node IDs. DISPLAC has three values for each node in node order
// and is tried first; DISPLA2 names its nodes and, when present, replaces what DISPLAC gave. Each
// block is taken from the step file, or else from the load file. An early return before the lists
// are cleared leaves them as they were.
void TResult3DStructureReader::ReadFixities() {
  if (Model().ResultData().IsRodkin() || FLoader.HasErrors() || Model().CallType() == model::TCallType::CurveResults)
    return;
  auto lookup = [this](std::string_view name) {
    TDblBlockView block = StepBlocks().Doubles(name, TBlockNeed::Optional);
    if (!block.Present()) block = LoadBlocks().Doubles(name, TBlockNeed::Optional);
    return block;
  };
  auto& fixX = Model().FixationsX();
  auto& fixY = Model().FixationsY();
  auto& fixZ = Model().FixationsZ();
  const std::int64_t nodes = Model().GenInfo().NrNodes;
  // The fixities of the load file's block when they were found in the same
  // file before (its size checked from the file's index, no value read).
  // Only for a file read from disk as it is: one held in memory may have
  // been changed since it was read.
  std::optional<TLoadFileFixities::TKey> key;
  TLoadFileFixities& kept = TLoadFileFixities::Shared();
  bool keptRead = false;
  // The kept lists apply only if the step file has no DISPLAC of its own, since that one would go
  // before the load file's block.
  if (FLoader.LoadFile() != nullptr && FLoader.LoadFile()->ReadOnly() &&
      !StepBlocks().DoubleRanges("DISPLAC", TBlockNeed::Optional).Present()) {
    const TBlockRanges<double> inLoadFile = LoadBlocks().DoubleRanges("DISPLAC", TBlockNeed::Optional);
    if (inLoadFile.Present() && inLoadFile.Count() == 3 * nodes) {
      key = TLoadFileFixities::KeyOf(FLoader.LoadFile()->FileName(), nodes);
      std::lock_guard<std::mutex> lock(kept.Lock);
      // The test of "key" itself matters: if the file could not be looked at and nothing was kept
      // yet, two empty keys would compare equal and empty lists would be taken as the fixities.
      if (key && kept.Key == key) {
        fixX = kept.X;
        fixY = kept.Y;
        fixZ = kept.Z;
        keptRead = true;
      }
    }
  }
  const TDblBlockView single = keptRead ? TDblBlockView("", FLoader.Errors()) : lookup("DISPLAC");
  // Looked up also when the kept lists were used, because its entries replace them.
  const TDblBlockView entries = lookup("DISPLA2");
  if (single.Present()) {
    if (single.Count() != 3 * nodes) return AddWrongSize("LXX.DISPLACR");
    // Block by block on all cores, each block's lists joined in block order.
    struct TFixed {
      std::vector<std::int32_t> X, Y, Z;
    };
    const std::span<const double> v = single.Values();
    // Rounds up so that the last, partly filled block counts: 40000 nodes give 3 blocks, the last
    // one covering indices 32768 to 39999.
    const int blocks = static_cast<int>((nodes + kFixityBlock - 1) / kFixityBlock);
    std::vector<TFixed> found(static_cast<std::size_t>(blocks));
    runtime::ExecuteClaimedBlocks("Fixities", blocks, [&](int b) {
      // Each block writes to its own entry, so the loop needs no lock.
      TFixed& own = found[static_cast<std::size_t>(b)];
      const std::int64_t end = std::min<std::int64_t>(nodes, (static_cast<std::int64_t>(b) + 1) * kFixityBlock);
      for (std::int64_t i = static_cast<std::int64_t>(b) * kFixityBlock; i < end; ++i) {
        const double x = v[static_cast<std::size_t>(3 * i)];
        const double y = v[static_cast<std::size_t>(3 * i + 1)];
        const double z = v[static_cast<std::size_t>(3 * i + 2)];
        // Node IDs start at 1, while the position in the block starts at 0.
        const auto id = static_cast<std::int32_t>(i + 1);
        // A zero x fixes the node in X only if y is free or is zero too (handled below). So (0,
        // 1e20, 5) fixes X, (0, 0, 5) fixes X and Y, and (0, 0.5, 0) fixes Z alone. The conditions
        // exclude each other, so no ID enters a list twice.
        if (std::abs(x) < kFixedTolerance && y > kFreeDirection) own.X.push_back(id);
        if (std::abs(y) < kFixedTolerance && x > kFreeDirection) own.Y.push_back(id);
        if (std::abs(z) < kFixedTolerance) own.Z.push_back(id);
        if (std::abs(x) < kFixedTolerance && std::abs(y) < kFixedTolerance) {
          own.X.push_back(id);
          own.Y.push_back(id);
        }
      }
    });
    fixX.clear();
    fixY.clear();
    fixZ.clear();
    // Joining in block order keeps the IDs ascending, whichever block finished first.
    for (const TFixed& own : found) {
      fixX.insert(fixX.end(), own.X.begin(), own.X.end());
      fixY.insert(fixY.end(), own.Y.begin(), own.Y.end());
      fixZ.insert(fixZ.end(), own.Z.begin(), own.Z.end());
    }
    // The key is set only when the block came from a load file that may be kept. The lists are
    // stored before DISPLA2 is applied, so they hold the result of DISPLAC alone.
    if (key) {
      std::lock_guard<std::mutex> lock(kept.Lock);
      kept.Key = std::move(key);
      kept.X = fixX;
      kept.Y = fixY;
      kept.Z = fixZ;
    }
  }
  if (entries.Present()) {
    std::vector<TDisplacementEntry> parsed;
    // On a damaged block the lists found so far stay, because they are cleared only after the
    // parse succeeds.
    if (!ParseDisplacementEntries(entries, parsed)) return;
    fixX.clear();
    fixY.clear();
    fixZ.clear();
    for (const TDisplacementEntry& entry : parsed) {
      // Here each direction is judged by itself, unlike in DISPLAC, where X and Y depend on each
      // other.
      if (std::abs(entry.Vector.X) < kFixedTolerance) fixX.push_back(entry.NodeID);
      if (std::abs(entry.Vector.Y) < kFixedTolerance) fixY.push_back(entry.NodeID);
      if (std::abs(entry.Vector.Z) < kFixedTolerance) fixZ.push_back(entry.NodeID);
    }
  }
}

// Each entry is a node number followed by its vector: entry 1 has its node at value 4 and its
// components at 5 to 7. On false the list may hold the entries before the bad one, so callers must
// not use it.
bool TResult3DStructureReader::ParseDisplacementEntries(const TDblBlockView& block,
                                                        std::vector<TDisplacementEntry>& entries) {
  if (block.Count() % 4 != 0) {
    block.ReportWrongSize();
    return false;
  }
  entries.clear();
  for (std::int64_t q = 0; q < block.Count(); q += 4) {
    const model::TNode* node = block.Node(q, Model().Nodes());
    if (node == nullptr) return false;
    entries.push_back({node->ID(), {block.Get(q + 1), block.Get(q + 2), block.Get(q + 3)}});
  }
  return true;
}

// Makes one structure for each node that has a component to prescribe, then lets the reaction
// forces join in. That last step also runs when there is no DISPLA2 block, so nodes with only a
// reaction still get their structure.
void TResult3DStructureReader::ReadPrescribedDisplacements() {
  if (FLoader.HasErrors()) return;
  TDblBlockView block = StepBlocks().Doubles("DISPLA2", TBlockNeed::Optional);
  if (!block.Present()) block = LoadBlocks().Doubles("DISPLA2", TBlockNeed::Optional);
  // Ordered by node ID, which fixes the numbers of the structures.
  std::map<std::int32_t, geometry::TVrkPointRec> sums;
  if (block.Present()) {
    std::vector<TDisplacementEntry> entries;
    if (!ParseDisplacementEntries(block, entries)) return;
    // A node named more than once gets the sum of its vectors: -0.01 and -0.02 in Z become -0.03.
    for (const TDisplacementEntry& entry : entries) sums[entry.NodeID] = sums[entry.NodeID] + entry.Vector;
  }
  TNodeForcesMap nodeForces;
  std::int32_t counter = 0;
  for (const auto& [id, v] : sums) {
    const double magnitudes[] = {std::abs(v.X), std::abs(v.Y), std::abs(v.Z)};
    bool allZero = true;
    bool anyPrescribed = false;
    for (double m : magnitudes) {
      allZero = allZero && m <= kFixedTolerance;
      anyPrescribed = anyPrescribed || (m >= kFixedTolerance && m <= kFreeDisplacement);
    }
    // Skips nodes that are wholly fixed or have just zero and free components. (0, 1e20, 1e20) is
    // skipped, while (0, -0.05, 1e20) makes a structure, which stores the whole vector, the free
    // component included.
    if (allZero || !anyPrescribed) continue;
    nodeForces[id] = &AddPrescribedDisplacement(++counter, id);
    nodeForces[id]->SetResultVector(TStructureForces::rtvPrescribedDisplacement, v);
  }
  ReadReactionForces(nodeForces);
}

// The list takes over the structure, and the returned record belongs to it. The reference is good
// only as long as that structure stays in the list. The node must exist, which both callers check
// beforehand.
TStructureForces& TResult3DStructureReader::AddPrescribedDisplacement(std::int32_t number, std::int32_t nodeID) {
  auto structure = std::make_unique<model::TStructurePrescribedDispl>(number, 1);
  structure->SetNode(0, Model().Nodes().Get(nodeID));
  TStructureForces& record = structure->Forces().Add(nodeID);
  Model().StructureList().Add(std::move(structure));
  return record;
}

// The block comes as integers (the node IDs) and doubles (three components per node), and both are
// needed. Records in "nodeForces" are reused, and nodes not yet in it get a new structure and are
// added, so a node listed twice does not get a second one.
void TResult3DStructureReader::ReadReactionForces(TNodeForcesMap& nodeForces) {
  if (!CanRead(FLoader.StepFile())) return;
  const TDblBlockView forces = StepBlocks().Doubles("BFORCES", TBlockNeed::Optional);
  const TIntBlockView nodes = StepBlocks().Ints("BFORCES", TBlockNeed::Optional);
  if (!forces.Present() || !nodes.Present()) return;
  if (forces.Count() != 3 * std::int64_t{nodes.Count()}) {
    FLoader.AddError(runtime::TranslateUiText("Wrong size of XXX.BFORCESI and XXX.BFORCESR"));
    return;
  }
  // Every node must exist before any structure is made.
  for (std::int64_t p = 0; p < nodes.Count(); ++p)
    if (nodes.Node(p, Model().Nodes()) == nullptr) return;
  for (std::int64_t p = 0; p < nodes.Count(); ++p) {
    const std::int32_t id = nodes.Get(p);
    auto found = nodeForces.find(id);
    if (found == nodeForces.end())
      found = nodeForces.emplace(id, &AddPrescribedDisplacement(static_cast<std::int32_t>(nodeForces.size()) + 1, id))
                  .first;
    found->second->SetResultVector(TStructureForces::rtvReactionForce,
                                   {forces.Get(3 * p), forces.Get(3 * p + 1), forces.Get(3 * p + 2)});
  }
}

}  // namespace vrk::results
