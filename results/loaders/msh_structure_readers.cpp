// The readers of TMshLoader for structures, loads, drains and wells: each
// checks its blocks, copies their values into arrays and hands them to the
// data model's structure builder.

#include <vector>

#include "model/phases/gen_info.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines_2d.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/msh_loader.h"

namespace vrk::results {

namespace {

// Returns a view into "values", not a copy. Since subspan checks no bounds, each caller must first
// have proved that from + count stays within the block; a negative argument would turn into a huge
// unsigned one.
template <class T>
std::span<const T> MshSlice(std::span<const T> values, std::int64_t from, std::int64_t count) {
  return values.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

// A block of the chain layout: n chain numbers, then n x S node numbers.
class TMshChains {
 public:
  // With 3 side nodes a chain takes 4 values, so 8 values are 2 chains: chain numbers at 0 and 1,
  // nodes of the first at 2 to 4, of the second at 5 to 7.
  TMshChains(TIntBlockView block, std::int64_t sideNodes) : FBlock(std::move(block)), FSideNodes(sideNodes) {}
  // Present and a whole number of chains; otherwise the view has reported
  // the wrong size (a missing required block was reported by the look-up).
  bool Valid() const { return FBlock.Present() && FBlock.RequireMultipleOf(FSideNodes + 1); }
  // Tells an optional block with nothing in it from one worth checking; the readers of optional
  // chain blocks ask this before Valid, so that an empty block passes without a size check.
  bool HasValues() const { return FBlock.HasValues(); }
  std::span<const std::int32_t> Chains() const { return MshSlice(FBlock.Values(), 0, Count()); }
  std::span<const std::int32_t> Nodes() const { return MshSlice(FBlock.Values(), Count(), Count() * FSideNodes); }

 private:
  // The division drops a remainder, so the count and the two slices built on it hold only after
  // Valid has answered true.
  std::int64_t Count() const { return FBlock.Count() / (FSideNodes + 1); }

  TIntBlockView FBlock;
  std::int64_t FSideNodes;
};

// The position of the first -1 at or after "from"; -1 when there is none.
std::int64_t MshFindTerminator(std::span<const std::int32_t> values, std::int64_t from) {
  // A negative "from" searches from the start; one past the end skips the loop and gives -1, as if
  // no terminator followed.
  for (std::int64_t k = std::max<std::int64_t>(from, 0); k < static_cast<std::int64_t>(values.size()); ++k)
    if (values[static_cast<std::size_t>(k)] == -1) return k;
  return -1;
}

}  // namespace

// The integer block holds the 2 x S nodes of every element first and then 2 more values per
// element. With S = 3 and 2 elements it needs 16 values: nodes at 0 to 11, the closing pairs at 12
// to 15.
void TMshLoader::ReadInterfaces() {
  if (!MayRead(true)) return;
  TBlockAccess blocks = Blocks();
  const std::int64_t s = DataModel().GenInfo().NrSideNodes;
  const std::int64_t n = DataModel().GenInfo().NumIntEl;
  const TIntBlockView chains = blocks.Ints("INTCHAI");
  if (chains.Present()) chains.RequireCount(n);
  const TIntBlockView connectivity = blocks.Ints("INTFACE");
  if (connectivity.Present()) connectivity.RequireCount(n * (2 * s + 2));
  // Left until both blocks are checked, so that one run reports a wrong size of either. The slices
  // below rely on these exact counts.
  if (HasErrors()) return;

  // Thickness may be absent and may be longer than needed; only its first n values are used. The
  // coordinates may be absent too, but must then match exactly when present.
  const TDblBlockView thickness = blocks.Doubles("INTFACE", TBlockNeed::Optional);
  if (thickness.Present() && !thickness.RequireAtLeast(n)) return;
  const TDblBlockView spCoord = blocks.Doubles("INTFGPO", TBlockNeed::Optional);
  if (spCoord.Present() && !spCoord.RequireCount(2 * s * n)) return;

  // The block stores all first coordinates and then all second ones, while the builder is given
  // them in pairs. With half = 6, point 0 takes values 0 and 6, point 1 takes 1 and 7.
  std::vector<double> pairs;
  if (spCoord.Present()) {
    const std::int64_t half = s * n;
    pairs.reserve(static_cast<std::size_t>(2 * half));
    for (std::int64_t k = 0; k < half; ++k) {
      pairs.push_back(spCoord.Values()[static_cast<std::size_t>(k)]);
      pairs.push_back(spCoord.Values()[static_cast<std::size_t>(half + k)]);
    }
  }
  // An absent thickness or coordinate block reaches the builder as an empty span, not as zeros.
  DataModel().StructureBuilder().Build2DInterface(
      MshSlice(connectivity.Values(), 0, 2 * s * n), chains.Values(), MshSlice(connectivity.Values(), 2 * s * n, 2 * n),
      thickness.Present() ? MshSlice(thickness.Values(), 0, n) : std::span<const double>(), pairs);
}

// The block is a required one and HasValues is not asked, so a present block without chains that
// passes the multiple check still reaches the builder, with empty spans.
void TMshLoader::ReadPlates() {
  if (!MayRead(true)) return;
  const int s = DataModel().GenInfo().NrSideNodes;
  const TMshChains plates(Blocks().Ints("MINBEAM"), s);
  if (plates.Valid()) DataModel().StructureBuilder().Build2DPlate(s, plates.Chains(), plates.Nodes());
}

// The position in the block gives the tunnel number and the value there names the chain. Values 5
// and 9 give the plates of chain 5 tunnel 1 and those of chain 9 tunnel 2. It searches plates
// already in the structure list, so it has to run after they are built.
void TMshLoader::ReadTunnelNumbers() {
  if (!MayRead(false)) return;
  const TIntBlockView block = Blocks().Ints("CIRBEAM", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  model::TStructureList& structures = DataModel().StructureList();
  // The inner loop does not stop at a match, because several plates may share a chain number. A
  // chain listed twice ends with the number of its last position.
  for (int k = 0; k < block.Count(); ++k)
    for (int i = 0; i < structures.Count(); ++i) {
      model::TStructure* structure = structures.Items(i);
      if (structure->StructureType() != model::fsPlate2D ||
          structure->ChainNo() != block.Values()[static_cast<std::size_t>(k)])
        continue;
      if (auto* plate = dynamic_cast<model::TStructurePlate2D*>(structure)) plate->SetTunnelID(k + 1);
    }
}

// Same layout and same steps as ReadPlates, on another block and with another builder call.
void TMshLoader::ReadGeoTextiles() {
  if (!MayRead(true)) return;
  const int s = DataModel().GenInfo().NrSideNodes;
  const TMshChains textiles(Blocks().Ints("TEXTILE"), s);
  if (textiles.Valid()) DataModel().StructureBuilder().Build2DGeoTextile(s, textiles.Chains(), textiles.Nodes());
}

// The order matters: the real data of the fixed anchors goes to the builder before the call that
// builds those anchors. Node-to-node anchors are built before the second node block is looked up,
// so an error there leaves them in the model.
void TMshLoader::ReadAnchors() {
  if (!MayRead(true)) return;
  TBlockAccess blocks = Blocks();
  model::TStructureBuilder& builder = DataModel().StructureBuilder();
  const TDblBlockView fixedData = blocks.Doubles("FIXEDAN", TBlockNeed::Optional);
  if (fixedData.Present()) builder.SetFixedAnchorData(fixedData.Values());
  const TIntBlockView nodeToNode = blocks.Ints("NODANCH");
  if (HasErrors()) return;
  if (nodeToNode.HasValues()) builder.Build2DNodeToNodeAnchors(nodeToNode.Values());
  const TIntBlockView fixed = blocks.Ints("FIXANCH");
  if (HasErrors()) return;
  if (fixed.HasValues()) builder.Build2DFixedAnchors(fixed.Values());
}

// Point loads come first, and an error in them keeps the line loads from being read, since both
// readers begin with the error check. Loads are read even when the model does not read structures.
void TMshLoader::ReadLoads() {
  if (!MayRead(false)) return;
  ReadPointLoads();
  ReadLineLoads();
}

// The integers are the counts of A and B, then the nodes of A, then those of B. The forces hold,
// for A and then for B, all first components followed by all second ones. With 2 A loads and 1 B
// load the nodes lie at 2, 3 and 4; A uses forces 0 to 3, B uses 4 and 5.
void TMshLoader::ReadPointLoads() {
  if (HasErrors()) return;
  TBlockAccess blocks = Blocks();
  const TIntBlockView nodes = blocks.Ints("NFORCES");
  const TDblBlockView forces = blocks.Doubles("NFORCES");
  if (HasErrors() || !nodes.RequireAtLeast(2)) return;
  const std::int64_t nA = nodes.Get(0);
  const std::int64_t nB = nodes.Get(1);
  // Negative counts are tested first, as they would make the required size too small. Only they
  // need a report here: RequireAtLeast has made its own when it fails.
  if (nA < 0 || nB < 0 || !nodes.RequireAtLeast(2 + nA + nB)) {
    if (nA < 0 || nB < 0) nodes.ReportWrongSize();
    return;
  }
  if (!forces.RequireAtLeast(2 * (nA + nB))) return;

  const std::span<const double> f = forces.Values();
  // Pairs the two components of each load: with count 2 and firstForce 0, load 1 gets forces 1 and
  // 3.
  auto build = [&](model::TLoadType type, std::int64_t firstNode, std::int64_t count, std::int64_t firstForce) {
    std::vector<double> directions;
    directions.reserve(static_cast<std::size_t>(2 * count));
    for (std::int64_t i = 0; i < count; ++i) {
      directions.push_back(f[static_cast<std::size_t>(firstForce + i)]);
      directions.push_back(f[static_cast<std::size_t>(firstForce + count + i)]);
    }
    DataModel().StructureBuilder().BuildPointLoads2D(type, MshSlice(nodes.Values(), firstNode, count), directions);
  };
  build(model::LoadTypeA, 2, nA, 0);
  build(model::LoadTypeB, 2 + nA, nB, 2 * nA);
}

// Each load type is a list of chain numbers closed by -1, followed by S nodes per chain; one value
// between A and B is skipped. With S = 3, one A and two B loads: chain at 0, -1 at 1, nodes at 2
// to 4, skipped value at 5, chains at 6 and 7, -1 at 8, nodes at 9 to 14.
void TMshLoader::ReadLineLoads() {
  if (HasErrors()) return;
  TBlockAccess blocks = Blocks();
  const TIntBlockView chains = blocks.Ints("TRALOAD");
  const TDblBlockView forces = blocks.Doubles("TRALOAD");
  // Three values are the size of a block without loads: the -1 of A, the skipped value and the -1
  // of B.
  if (HasErrors() || !chains.RequireAtLeast(3)) return;
  const std::int64_t s = DataModel().GenInfo().NrSideNodes;
  const std::span<const std::int32_t> v = chains.Values();

  // A missing -1 counts as no load of that type, so a block without one yields empty slices for
  // both.
  const std::int64_t nA = std::max<std::int64_t>(MshFindTerminator(v, 0), 0);
  const std::int64_t startB = (s + 1) * nA + 2;
  const std::int64_t endB = MshFindTerminator(v, startB);
  const std::int64_t nB = endB < 0 ? 0 : endB - startB;
  const std::int64_t nodesB = (s + 1) * nA + 3 + nB;
  // Every slice must lie inside the blocks; the positions come from the
  // block itself, so a damaged block can point anywhere.
  if (!chains.RequireAtLeast(std::max({nA + 1 + nA * s, startB + nB, nodesB + nB * s})) ||
      !forces.RequireAtLeast(2 * (nA + nB) * s))
    return;

  model::TStructureBuilder& builder = DataModel().StructureBuilder();
  const int sideNodes = static_cast<int>(s);
  builder.BuildLineLoads2D(model::LoadTypeA, sideNodes, MshSlice(v, 0, nA), MshSlice(v, nA + 1, nA * s),
                           MshSlice(forces.Values(), 0, 2 * nA * s));
  // The forces of B start after the two values per node of A, at 6 for one A load with S = 3.
  builder.BuildLineLoads2D(model::LoadTypeB, sideNodes, MshSlice(v, startB, nB), MshSlice(v, nodesB, nB * s),
                           MshSlice(forces.Values(), 2 * nA * s, 2 * nB * s));
}

// The direction block becomes required only once there are chains; a model without prescribed
// displacements may lack both.
void TMshLoader::ReadPrescribedDisplacements() {
  if (!MayRead(true)) return;
  TBlockAccess blocks = Blocks();
  const int s = DataModel().GenInfo().NrSideNodes;
  const TMshChains prescribed(blocks.Ints("PRESDIS", TBlockNeed::Optional), s);
  if (!prescribed.HasValues() || !prescribed.Valid()) return;
  const TDblBlockView directions = blocks.Doubles("PRESDIS");
  if (directions.Present())
    DataModel().StructureBuilder().Build2DPrescibedDispl(s, prescribed.Chains(), prescribed.Nodes(),
                                                         directions.Values());
}

// Each beam has 2 x S nodes in one block and its chain number in another. With S = 3, 12 nodes
// need exactly 2 chain numbers, which are demanded only when there are nodes.
void TMshLoader::ReadEmbeddedBeams() {
  if (!MayRead(true)) return;
  TBlockAccess blocks = Blocks();
  const TIntBlockView nodes = blocks.Ints("EMBBEAM", TBlockNeed::Optional);
  if (!nodes.HasValues()) return;
  const int s = DataModel().GenInfo().NrSideNodes;
  if (!nodes.RequireMultipleOf(2 * s)) return;
  const TIntBlockView chainIds = blocks.Ints("EMBBECH");
  if (!chainIds.Present()) return;
  if (chainIds.Count() != nodes.Count() / (2 * s)) {
    AddError(WrongSizeText(nodes.QualifiedName() + ", EMBBECHI.Count "));
    return;
  }
  DataModel().StructureBuilder().BuildEmbeddedBeams(s, chainIds.Values(), nodes.Values());
}

void TMshLoader::ReadDrains() {
  if (!MayRead(true)) return;
  const int s = DataModel().GenInfo().NrSideNodes;
  const TMshChains drains(Blocks().Ints("NDRAINS", TBlockNeed::Optional), s);
  if (drains.HasValues() && drains.Valid())
    DataModel().StructureBuilder().BuildDrains(s, drains.Chains(), drains.Nodes());
}

// Wells carry no chain numbers in this block: it is nothing but S node numbers per well.
void TMshLoader::ReadWells() {
  if (!MayRead(true)) return;
  const TIntBlockView block = Blocks().Ints("NODWELL", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  const int s = DataModel().GenInfo().NrSideNodes;
  if (!block.RequireMultipleOf(s)) return;
  DataModel().StructureBuilder().BuildWells(s, block.Values());
}

template <class TBuild>
void TMshLoader::ReadBoundaryConditionChains(const char* countsBlock, const char* nodesBlock, TBuild build) {
  if (!MayRead(true)) return;
  TBlockAccess blocks = Blocks();
  const TIntBlockView counts = blocks.Ints(countsBlock, TBlockNeed::Optional);
  const TIntBlockView nodes = blocks.Ints(nodesBlock, TBlockNeed::Optional);
  if (!counts.HasValues() || !nodes.HasValues()) return;
  // The first pass only adds up and rejects negative counts, so nothing is built from a bad block.
  // The sum is 64 bits wide because large 32-bit counts could overflow it.
  std::int64_t needed = 0;
  for (const std::int32_t count : counts.Values()) {
    if (count < 0) {
      counts.ReportWrongSize();
      return;
    }
    needed += count;
  }
  if (!nodes.RequireAtLeast(needed)) return;
  // Counts 2 and 3 give chain 1 the nodes 0 and 1 and chain 2 the nodes 2 to 4. A count of 0 still
  // calls "build", with no nodes, and uses up a chain number.
  std::int64_t position = 0;
  for (int k = 0; k < counts.Count(); ++k) {
    const std::int32_t count = counts.Values()[static_cast<std::size_t>(k)];
    build(count, k + 1, MshSlice(nodes.Values(), position, count));
    position += count;
  }
}

void TMshLoader::ReadBoundaryConditionDrains() {
  // Drains of the older layout never survive this reader, whatever follows.
  DataModel().StructureList().RemoveFromList(model::fsDrain);
  ReadBoundaryConditionChains("BCDRAII", "BCDRAIC",
                              [this](int count, std::int32_t chain, std::span<const std::int32_t> nodes) {
                                DataModel().StructureBuilder().BuildNewDrains(count, chain, nodes, 0.0);
                              });
}

// As with the drains, the list is emptied of wells before the shared reader asks its guard, so
// they go even when an error is recorded or the blocks are absent. Called before ReadWells, it
// could not remove the wells built there.
void TMshLoader::ReadBoundaryConditionWells() {
  DataModel().StructureList().RemoveFromList(model::fsWell);
  ReadBoundaryConditionChains("BCWELLI", "BCWELLC",
                              [this](int count, std::int32_t chain, std::span<const std::int32_t> nodes) {
                                DataModel().StructureBuilder().BuildNewWells(count, chain, nodes, 0.0, 0.0);
                              });
}

// The block goes to the builder whole, along with the side node count; an absent or empty one
// builds nothing.
void TMshLoader::ReadLineDrains() {
  if (!MayRead(true)) return;
  const TIntBlockView block = Blocks().Ints("DRAINLC", TBlockNeed::Optional);
  if (block.HasValues())
    DataModel().StructureBuilder().Build3DLineDrains(block.Values(), DataModel().GenInfo().NrSideNodes);
}

void TMshLoader::ReadWellLines() {
  if (!MayRead(true)) return;
  const TIntBlockView block = Blocks().Ints("WELLSCO", TBlockNeed::Optional);
  if (block.HasValues()) DataModel().StructureBuilder().Build3DWells(block.Values(), DataModel().GenInfo().NrSideNodes);
}

}  // namespace vrk::results
