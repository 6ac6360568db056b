// Which soil and structures take part in a 2D step, the material set of
// every cluster and structure, dry clusters and the per-cluster values.

#include <cstdlib>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result_2d_loader.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

// A material-set block of "file" that holds values, else null.
files::TIntegerBlock* SetBlock(files::TBinaryFile* file, const char* name) {
  // Callers test only the one pointer, because a null file, an absent block, a block of another
  // type and a block with zero values all come back as null.
  auto* block = file ? dynamic_cast<files::TIntegerBlock*>(file->GetByName(name, files::btInteger)) : nullptr;
  return block != nullptr && block->Count() > 0 ? block : nullptr;
}

// The sign of a set number carries activity, so -4 and 4 both name set 4. The test comes first
// because std::abs on the smallest integer is undefined behaviour.
std::int32_t AbsoluteSet(std::int32_t value) {
  // The smallest integer has no positive counterpart; it names no set.
  return value == INT32_MIN ? 0 : std::abs(value);
}

}  // namespace

// Picks one source for activity: the load file's SMATSET when no step file is open, else the
// step's SMATSET, else the step's ELEMSWT switches. ReadClusterInfo relies on the soil flags set
// here, so this has to run before it.
void TResult2DLoader::ReadActivity() {
  if (HasErrors()) return;
  if (!StepFile()) {
    ReadMaterialSetsFrom(LoadFile(), "LXX");
    return;
  }
  TIntBlockView switches{"", Errors()};
  const bool hasSwitches = Fetch(StepFile(), "XXX", "ELEMSWT", switches);
  // SMATSET wins even when the switches were fetched as well; they are used only if this block is
  // absent.
  if (StepFile()->GetByName("SMATSET", files::btInteger) != nullptr) {
    ReadMaterialSetsFrom(StepFile(), "XXX");
    return;
  }
  // A false hasSwitches can mean an absent block or an unreadable one. The unreadable one has
  // already added its error, so leaving here keeps it from being reported as missing too.
  if (HasErrors()) return;
  if (!hasSwitches) {
    // Neither generation of activity blocks: the step cannot say what is
    // active, and guessing would show the wrong soil. The message names the
    // block of the current generation.
    AddMissing("XXX." + files::FullBlockName("SMATSET", files::btInteger));
    return;
  }
  F2DXFormat = false;
  model::TClusterList& clusters = FDataModel.Clusters();
  // The soil run must be complete before anything is switched.
  std::int64_t needed = 0;
  // Filtered clusters count as well, because their elements still take up places in the run.
  for (int c = 0; c < clusters.Count(); ++c) needed += clusters.Items(c).SoilElemList().Count();
  if (needed > switches.Count()) {
    AddWrongSize("ELEMSWTI");
    return;
  }
  // p is the one read position for the whole block, and the readers below move it on by reference,
  // so their order is the order of the runs. With clusters of 3 and 5 elements and 4 interfaces, p
  // is 8 after the soil and 12 after the interfaces.
  std::int64_t p = 0;
  for (int c = 0; c < clusters.Count(); ++c) {
    model::TCluster& cluster = clusters.Items(c);
    model::TSoilElemList& elements = cluster.SoilElemList();
    if (!cluster.IsFiltered() && elements.Count() > 0) {
      // The switch of the first element decides for the whole cluster; those of its other elements
      // are passed over. Any nonzero value means active here, while ReadStructureSwitches accepts
      // only 1.
      cluster.SetHasSoil(switches.Values()[p] != 0);
      for (int e = 0; e < elements.Count(); ++e)
        if (model::TSoilElem* element = elements.Items(e); element && !element->IsFiltered())
          element->SetIsActive(cluster.HasSoil());
    }
    // Moves on for filtered clusters too, otherwise every later cluster and structure would read
    // its neighbour's switches.
    p += elements.Count();
  }
  ReadStructureSwitches(model::fsInterface, switches, p);
  ReadChainSwitches(model::fsPlate2D, switches, p);
  ReadChainSwitches(model::fsFixedAnchor, switches, p);
  ReadChainSwitches(model::fsNodeToNodeAnchor, switches, p);
  ReadStructureSwitches(model::fsGeoGrid2D, switches, p);
  // Embedded pile rows take nothing from the switch run. Their state comes from their own block,
  // and without it the whole type is switched off.
  if (files::TIntegerBlock* piles = SetBlock(StepFile(), "EPILSET"))
    FStructures.ReadChainMaterialSets(model::fsEmbeddedPileRow, piles);
  else
    DisableStructures(model::fsEmbeddedPileRow);
}

// Reads one switch per structure. A null entry in the list still uses up its place, and an empty
// list leaves p where it was.
void TResult2DLoader::ReadStructureSwitches(model::TStructureType type, const TIntBlockView& switches,
                                            std::int64_t& p) {
  if (HasErrors()) return;
  model::TStructureList& list = FDataModel.GetStructureTypeList(type);
  if (list.Count() == 0) return;
  // Tested before the first structure changes, so a short block leaves this type untouched. The
  // error then makes the following switch readers return at once.
  if (p + list.Count() > switches.Count()) {
    AddWrongSize("ELEMSWTI");
    return;
  }
  for (int k = 0; k < list.Count(); ++k)
    if (model::TStructure* structure = list.Items(k)) structure->SetEnabled(switches.Values()[p + k] == 1);
  p += list.Count();
}

// Reads one switch per chain, not per structure: 10 plates in 3 chains move p by 3, not by 10.
void TResult2DLoader::ReadChainSwitches(model::TStructureType type, const TIntBlockView& switches, std::int64_t& p) {
  if (HasErrors()) return;
  model::TStructureList& list = FDataModel.GetStructureTypeList(type);
  const std::int32_t chains = list.GetNrChains();
  if (chains <= 0) return;
  if (p + chains > switches.Count()) {
    AddWrongSize("ELEMSWTI");
    return;
  }
  // Copies the places p up to, but not including, p + chains, so entry 0 of perChain belongs to
  // the first chain of this type.
  const std::vector<std::int32_t> perChain(switches.Values().data() + p, switches.Values().data() + p + chains);
  list.EnableByChain(perChain);
  p += chains;
}

void TResult2DLoader::DisableStructures(model::TStructureType type) {
  if (HasErrors()) return;
  model::TStructureList& list = FDataModel.GetStructureTypeList(type);
  for (int k = 0; k < list.Count(); ++k)
    if (model::TStructure* structure = list.Items(k)) structure->SetEnabled(false);
}

// Sets material, soil flag and element activity from signed set numbers, then hands the structure
// blocks of the same file to their readers. The load file must be open even when the sets come
// from the step file; without it nothing changes.
void TResult2DLoader::ReadMaterialSetsFrom(files::TBinaryFile* file, std::string_view label) {
  if (!LoadFile() || HasErrors() || file == nullptr) return;
  TIntBlockView sets{"", Errors()};
  if (!Fetch(file, label, "SMATSET", sets)) {
    // An unreadable block has already added its own error in Fetch, so only a truly absent one is
    // reported as missing.
    if (!HasErrors()) AddMissing(sets.QualifiedName());
    return;
  }
  model::TClusterList& clusters = FDataModel.Clusters();
  // Only unfiltered clusters need an entry: with 5 clusters and 4 entries the block passes if
  // cluster 4 is filtered. The check is a separate loop so that no cluster is changed when a later
  // one has no value.
  for (int c = 0; c < clusters.Count(); ++c)
    if (!clusters.Items(c).IsFiltered() && c >= sets.Count()) {
      AddWrongSize(sets.QualifiedName());
      return;
    }
  F2DXFormat = true;
  for (int c = 0; c < clusters.Count(); ++c) {
    model::TCluster& cluster = clusters.Items(c);
    if (cluster.IsFiltered()) continue;
    const std::int32_t value = sets.Values()[c];
    // A value of -3 gives material 3 without soil and with inactive elements, 3 gives material 3
    // with active soil, and 0 gives set 0 without soil.
    cluster.SetSoilMatNo(AbsoluteSet(value));
    cluster.SetHasSoil(value > 0);
    model::TSoilElemList& elements = cluster.SoilElemList();
    for (int e = 0; e < elements.Count(); ++e)
      if (model::TSoilElem* element = elements.Items(e); element && !element->IsFiltered())
        element->SetIsActive(value >= 1);
  }
  static constexpr struct {
    const char* Block;
    model::TStructureType Type;
  } kChainSets[] = {{"PLATSET", model::fsPlate2D},
                    {"GEOTSET", model::fsGeoGrid2D},
                    {"NNANSET", model::fsNodeToNodeAnchor},
                    {"FEANSET", model::fsFixedAnchor}};
  // An absent or empty block leaves the structures of its type as they are, unlike the embedded
  // pile rows below, which are then disabled.
  for (const auto& chainSet : kChainSets)
    if (files::TIntegerBlock* block = SetBlock(file, chainSet.Block))
      FStructures.ReadChainMaterialSets(chainSet.Type, block);
  if (files::TIntegerBlock* block = SetBlock(file, "EPILSET"))
    FStructures.ReadChainMaterialSets(model::fsEmbeddedPileRow, block);
  else
    DisableStructures(model::fsEmbeddedPileRow);
  if (files::TIntegerBlock* block = SetBlock(file, "INTFSET"))
    FStructures.ReadStructureMaterialSets(model::fsInterface, block);
}

// Needs the file that OpenPhaseFiles puts in FWXXBinFile. If the file or its block is absent, or
// the block is empty, the dry flags keep their values and no error is added.
void TResult2DLoader::ReadDryClusters() {
  if (HasErrors() || !FWXXBinFile) return;
  TIntBlockView dry{"", Errors()};
  if (!Fetch(FWXXBinFile.get(), "WXX", "ELEMDRY", dry) || !dry.HasValues()) return;
  model::TClusterList& clusters = FDataModel.Clusters();
  // Every element's flag must exist before any cluster changes.
  for (int c = 0; c < clusters.Count(); ++c) {
    const model::TSoilElemList& elements = clusters.Items(c).SoilElemList();
    if (clusters.Items(c).IsFiltered()) continue;
    for (int e = 0; e < elements.Count(); ++e) {
      const model::TSoilElem* element = elements.Items(e);
      // Global IDs count from one and the block from zero, so ID 1 reads place 0. A null element
      // becomes -1 and is refused like an ID out of range, which is why the second loop can use
      // its elements without a test.
      const std::int64_t at = element ? element->GlobalID().AsOneBasedIndex() - 1LL : -1;
      if (at < 0 || at >= dry.Count()) {
        AddWrongSize(dry.QualifiedName());
        return;
      }
    }
  }
  for (int c = 0; c < clusters.Count(); ++c) {
    model::TCluster& cluster = clusters.Items(c);
    if (cluster.IsFiltered()) continue;
    // One flag equal to 1 makes the cluster not dry and ends the search. A cluster without
    // elements stays dry.
    bool isDry = true;
    const model::TSoilElemList& elements = cluster.SoilElemList();
    for (int e = 0; e < elements.Count() && isDry; ++e)
      if (dry.Values()[elements.Items(e)->GlobalID().AsOneBasedIndex() - 1LL] == 1) isDry = false;
    cluster.SetIsDry(isDry);
  }
}

// The block holds three values per cluster and the middle one is used, so cluster 2 reads place 7.
// Material number and soil flag must already be set.
void TResult2DLoader::ReadClusterInfo() {
  model::TClusterList& clusters = FDataModel.Clusters();
  TIntBlockView info{"", Errors()};
  if (!GetSizedBlock("CLUSINF", 3LL * clusters.Count(), info)) return;
  for (int c = 0; c < clusters.Count(); ++c) {
    const model::TCluster& cluster = clusters.Items(c);
    const std::int32_t material = cluster.SoilMatNo();
    if (cluster.HasSoil() && cluster.Material() != nullptr &&
        material < static_cast<std::int32_t>(FDataModel.StateParameters().Counts().size()))
      FDataModel.StateParameters().SetStateParameterCount(material, info.Values()[3LL * c + 1]);
  }
}

void TResult2DLoader::ReadClusterVolumes() {
  model::TClusterList& clusters = FDataModel.Clusters();
  TDblBlockView volumes{"", Errors()};
  TDblBlockView changes{"", Errors()};
  // Both blocks must be present with the exact size before a cluster is changed, so volumes and
  // changes are not taken from different loads.
  const bool haveVolumes = GetSizedBlock("V0CLUST", clusters.Count(), volumes);
  const bool haveChanges = GetSizedBlock("DVOLCLU", 2LL * clusters.Count(), changes);
  if (!haveVolumes || !haveChanges) return;
  for (int c = 0; c < clusters.Count(); ++c) {
    model::TCluster& cluster = clusters.Items(c);
    cluster.SetVolume(volumes.Values()[c]);
    // The changes are stored as two runs of one value per cluster. With 3 clusters, cluster 1
    // takes its ddVolume from place 1 and its dVolume from place 4.
    cluster.SetddVolume(changes.Values()[c]);
    cluster.SetdVolume(changes.Values()[c + static_cast<std::int64_t>(clusters.Count())]);
  }
}

void TResult2DLoader::ReadDeconfinement() {
  model::TClusterList& clusters = FDataModel.Clusters();
  TDblBlockView values{"", Errors()};
  if (!GetSizedBlock("DECONFA", clusters.Count(), values)) return;
  for (int c = 0; c < clusters.Count(); ++c) clusters.Items(c).SetDeconfinement(values.Values()[c]);
}

}  // namespace vrk::results
