// The structure, load, well and drain readers of TZmsLoader.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/zms_loader.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

using TZmsIntSetter = void (model::TStructureBuilder::*)(std::span<const std::int32_t>);
using TZmsDoubleSetter = void (model::TStructureBuilder::*)(std::span<const double>);

// A structure block with its chain numbers and local axes, each handed to
// its builder operation when it holds values; the chain numbers and axes
// only with the structure block. False when the structure block is empty.
bool ReadZmsChainedStructure(const TBlockAccess& blocks, model::TStructureBuilder& builder,
                             std::string_view structureName, TZmsIntSetter setStructures, std::string_view chainName,
                             TZmsIntSetter setChains, std::string_view axesName, TZmsDoubleSetter setAxes) {
  // The structure block decides everything: when it holds no values, the chain numbers and axes
  // are not even looked up and the builder keeps what it had.
  const TIntBlockView structures = blocks.Ints(structureName, TBlockNeed::Optional);
  if (!structures.HasValues()) return false;
  (builder.*setStructures)(structures.Values());
  if (const TIntBlockView chains = blocks.Ints(chainName, TBlockNeed::Optional); chains.HasValues())
    (builder.*setChains)(chains.Values());
  // Beams and point supports pass a null axes setter with an empty block name; returning here
  // keeps that empty name from being looked up.
  if (setAxes == nullptr) return true;
  if (const TDblBlockView axes = blocks.Doubles(axesName, TBlockNeed::Optional); axes.HasValues())
    (builder.*setAxes)(axes.Values());
  // True says only that the structure block held values; the chain numbers or axes may still have
  // been absent. ReadBeams relies on this to skip its own axes blocks when there are no beams.
  return true;
}

}  // namespace

void TZmsLoader::ReadBeams() {
  if (HasErrors()) return;
  const TBlockAccess blocks = Blocks();
  model::TStructureBuilder& builder = DataModel().StructureBuilder();
  if (!ReadZmsChainedStructure(blocks, builder, "FSBEAMC", &model::TStructureBuilder::SetBeams, "FSBEAMN",
                               &model::TStructureBuilder::SetBeamChainNumbers, {}, nullptr))
    return;
  if (const TDblBlockView axes = blocks.Doubles("LOCAXPN", TBlockNeed::Optional); axes.HasValues()) {
    // Three groups of nine values per element; the second holds the axes.
    const std::span<const double> values = axes.Values();
    // One third of the values is kept. For two elements, 54 values give 18 entries: values 9 to 17
    // go to entries 0 to 8, and values 36 to 44 to entries 9 to 17. The loop bound counts whole
    // groups of 27, so the copy cannot read past the block.
    std::vector<double> secondGroups(values.size() / 3, 0.0);
    for (std::size_t i = 0; i < secondGroups.size() / 9; ++i)
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(27 * i + 9), 9,
                  secondGroups.begin() + static_cast<std::ptrdiff_t>(9 * i));
    builder.SetBeamLocalAxes(secondGroups);
  }
  // The element's own axes, when written, win over those of LOCAXPN.
  if (const TDblBlockView axes = blocks.Doubles("LOCALCB", TBlockNeed::Optional); axes.HasValues())
    builder.SetBeamLocalAxes(axes.Values());
}

void TZmsLoader::ReadPlates() {
  if (HasErrors()) return;
  ReadZmsChainedStructure(Blocks(), DataModel().StructureBuilder(), "FSPLATC", &model::TStructureBuilder::SetPlates,
                          "FSPLATN", &model::TStructureBuilder::SetPlateChainNumbers, "LOCALCP",
                          &model::TStructureBuilder::SetPlateLocalAxes);
}

void TZmsLoader::ReadGeoGrids() {
  if (HasErrors()) return;
  ReadZmsChainedStructure(Blocks(), DataModel().StructureBuilder(), "GEOGRDC", &model::TStructureBuilder::SetGeoGrids,
                          "GEOGRDN", &model::TStructureBuilder::SetGeoGridChainNumbers, "LOCALCG",
                          &model::TStructureBuilder::SetGeoGridLocalAxes);
}

// Does not use ReadZmsChainedStructure, because chain numbers and thicknesses are handed over here
// even when their blocks are present but empty, and the connectivity goes to the builder last.
// Without interface connectivity nothing is replaced, so thicknesses set from the input file stay.
void TZmsLoader::ReadInterfaces() {
  if (HasErrors()) return;
  const TBlockAccess blocks = Blocks();
  const TIntBlockView interfaces = blocks.Ints("FSINTFA", TBlockNeed::Optional);
  if (!interfaces.HasValues()) return;
  model::TStructureBuilder& builder = DataModel().StructureBuilder();
  // Present but empty still replaces what the input file gave.
  if (const TIntBlockView chains = blocks.Ints("FSINTFN", TBlockNeed::Optional); chains.Present())
    builder.SetInterfaceChainNumbers(chains.Values());
  // The same name serves two blocks told apart by value type: the integers are the connectivity
  // read above, the doubles the virtual thicknesses.
  if (const TDblBlockView thicknesses = blocks.Doubles("FSINTFA", TBlockNeed::Optional); thicknesses.Present())
    builder.SetInterfaceVThickness(thicknesses.Values());
  if (const TDblBlockView axes = blocks.Doubles("LOCALCI", TBlockNeed::Optional); axes.HasValues())
    builder.SetInterfaceLocalAxes(axes.Values());
  builder.SetInterfaces(interfaces.Values());
}

void TZmsLoader::ReadPointSupports() {
  if (HasErrors()) return;
  ReadZmsChainedStructure(Blocks(), DataModel().StructureBuilder(), "FSSUP1C",
                          &model::TStructureBuilder::SetPointSupports, "FSSUP1N",
                          &model::TStructureBuilder::SetPointSupportChainNumbers, {}, nullptr);
}

// Walks a block of variable-length records and collects the piles locally; the builder is touched
// only after the whole block has proved consistent. For example, 11 values whose third is -2 hold
// one pile: n is 2, its rows fill positions 3 to 10, and the pile gets six node numbers and two
// soil elements.
void TZmsLoader::ReadEmbeddedPiles() {
  if (HasErrors()) return;
  const TBlockAccess blocks = Blocks();
  const TIntBlockView values = blocks.Ints("FSEPILC", TBlockNeed::Optional);
  if (!values.HasValues()) return;
  // Two leading values this viewer does not use, then per pile its element
  // count n (either sign) and n rows of three node numbers and a soil
  // element.
  const std::int64_t count = values.Count();
  std::vector<model::TMshEmbeddedStructure> piles;
  std::int64_t p = 2;
  while (p < count) {
    // Widened to 64 bits before the sign is dropped, so even the most negative 32-bit count has a
    // valid magnitude and 4 * n below cannot overflow.
    const std::int64_t n = std::llabs(std::int64_t{values.Get(p)});
    ++p;
    // Checked before the resizes, so a count larger than the remaining values allocates nothing.
    // Returning here also drops the piles gathered so far. A count of 0 passes and adds a pile
    // without elements.
    if (count < p + 4 * n) {
      values.ReportWrongSize();
      return;
    }
    model::TMshEmbeddedStructure& pile = piles.emplace_back();
    pile.Nodes.resize(static_cast<std::size_t>(3 * n));
    pile.SoilElem.resize(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t row = p + 4 * i;
      for (std::int64_t j = 0; j < 3; ++j) pile.Nodes[static_cast<std::size_t>(3 * i + j)] = values.Get(row + j);
      // The file numbers soil elements from one; the conversion to a global ID takes that into
      // account, so the raw value must not be shifted beforehand.
      pile.SoilElem[static_cast<std::size_t>(i)] =
          model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(values.Get(row + 3));
    }
    p += 4 * n;
  }
  model::TStructureBuilder& builder = DataModel().StructureBuilder();
  if (const TDblBlockView axes = blocks.Doubles("LOCALCE", TBlockNeed::Optional); axes.HasValues())
    builder.SetEmbeddedPileLocalAxes(axes.Values());
  builder.SetEmbeddedPilesAndAnchorGroutBodies(piles);
  // This mesh has no separate grout bodies.
  builder.SetNoGroutBodies(true);
}

void TZmsLoader::ReadPileBasePoints() {
  if (HasErrors()) return;
  const TDblBlockView values = Blocks().Doubles("EPBASEP", TBlockNeed::Optional);
  // Both checks come before the clear, so an empty block or one of the wrong size leaves the
  // existing list as it was.
  if (!values.HasValues() || !values.RequireMultipleOf(6)) return;
  auto& points = DataModel().EmbeddedPileBuildList();
  points.clear();
  // Six values make a pair of points, but the list is flat: 12 values give four consecutive
  // entries, and a pair is found by position only.
  for (int i = 0; i < values.Count(); i += 3)
    points.push_back(std::make_unique<geometry::TVrkPoint>(values.Get(i), values.Get(i + 1), values.Get(i + 2)));
}

void TZmsLoader::ReadAnchors() {
  if (HasErrors()) return;
  const TBlockAccess blocks = Blocks();
  TIntBlockView values = blocks.Ints("NODANCH", TBlockNeed::Optional);
  // The second name is tried only when the first block is absent. A first block that is present
  // but empty ends the reading with no anchors set.
  if (!values.Present()) values = blocks.Ints("FSANCHC", TBlockNeed::Optional);
  if (!values.HasValues()) return;
  // Two node numbers per anchor; the division rounds down, so the loop below never reads past the
  // last value.
  std::vector<model::TMshNodeToNodeAnchorConnectivities> anchors(static_cast<std::size_t>(values.Count() / 2));
  for (std::size_t i = 0; i < anchors.size(); ++i)
    anchors[i].Nodes = {values.Get(2 * static_cast<std::int64_t>(i)), values.Get(2 * static_cast<std::int64_t>(i) + 1)};
  DataModel().StructureBuilder().SetAnchors(anchors);
}

// Builds the structures of one load type first and reads their values afterwards, because
// ReadLoadValues matches the values against the structures in the data model's list.
void TZmsLoader::ReadLoads(model::TStructureType structureType, std::string_view connectivityName,
                           std::string_view valueName) {
  if (HasErrors()) return;
  const TIntBlockView connectivity = Blocks().Ints(connectivityName, TBlockNeed::Optional);
  if (!connectivity.HasValues()) return;
  model::TStructureBuilder& builder = DataModel().StructureBuilder();
  bool exists = false;
  if (structureType == model::fsPointLoad) {
    builder.SetPointLoads(connectivity.Values());
    exists = builder.BuildPointLoads();
  } else if (structureType == model::fsLineLoad) {
    builder.SetLineLoads(connectivity.Values());
    exists = builder.BuildLineLoads();
  } else {
    builder.SetDistLoads(connectivity.Values());
    exists = builder.BuildDistLoads();
  }
  // Recorded for false as well, so the flag follows the outcome of this build.
  DataModel().SetStructureExists(structureType, exists);
  // For other call types the loads exist as structures, but no values are read for them from this
  // file.
  if (DataModel().CallType() != model::TCallType::GeneratedMesh) return;
  if (const TDblBlockView values = Blocks().Doubles(valueName, TBlockNeed::Optional); values.HasValues())
    ReadLoadValues(structureType, values.Values());
}

void TZmsLoader::ReadLoadValues(model::TStructureType structureType, std::span<const double> values) {
  const model::TStructureList& structures = DataModel().StructureList();
  // A first pass counts nodes per structure, so a node shared by two loads counts twice. Two loads
  // of three nodes each need 6 * 3 = 18 values. A mismatch is reported before any load is written.
  std::size_t expected = 0;
  for (int s = 0; s < structures.Count(); ++s)
    if (structures.Items(s)->StructureType() == structureType)
      expected += static_cast<std::size_t>(structures.Items(s)->NodeCount());
  if (values.size() != 3 * expected) {
    AddError(runtime::TranslateUiText("The number of loads differs from the number of expected loads."));
    return;
  }
  // Runs on across structures and is not reset: the values follow the order of the list, then the
  // node order within each structure. Structures of other types use up no values.
  std::size_t r = 0;
  for (int s = 0; s < structures.Count(); ++s) {
    model::TStructure& structure = *structures.Items(s);
    if (structure.StructureType() != structureType) continue;
    double magnitude = 0;
    for (int node = 0; node < structure.NodeCount(); ++node, ++r) {
      const geometry::TVrkPointRec load{values[3 * r], values[3 * r + 1], values[3 * r + 2]};
      structure.Forces().Add(structure.GetConnec(node)).SetResultVector(model::TStructureForces::rtvLoad, load);
      // Absolute values are summed so that opposite components cannot cancel: +5 at one node and
      // -5 at another give 10, and the load stays enabled. Only a load that is practically zero at
      // all its nodes is disabled.
      magnitude += std::abs(load.X) + std::abs(load.Y) + std::abs(load.Z);
    }
    structure.SetEnabled(magnitude > 1e-5);
  }
}

void TZmsLoader::ReadWellsAndDrains() {
  if (HasErrors()) return;
  const TBlockAccess blocks = Blocks();
  model::TStructureBuilder& builder = DataModel().StructureBuilder();
  // Taken from the general information that the input file filled in; wells and line drains need
  // it, surface drains do not. The three blocks are independent, so a missing one does not hold
  // back the others.
  const int sideNodes = DataModel().GenInfo().NrSideNodes;
  if (const TIntBlockView wells = blocks.Ints("WELLSCO", TBlockNeed::Optional); wells.HasValues())
    builder.Build3DWells(wells.Values(), sideNodes);
  if (const TIntBlockView drains = blocks.Ints("DRAINLC", TBlockNeed::Optional); drains.HasValues())
    builder.Build3DLineDrains(drains.Values(), sideNodes);
  if (const TIntBlockView drains = blocks.Ints("DRAINSC", TBlockNeed::Optional); drains.HasValues())
    builder.Build3DSurfaceDrains(drains.Values());
}

}  // namespace vrk::results
