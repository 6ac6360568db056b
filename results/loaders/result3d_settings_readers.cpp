// The settings and bookkeeping of a 3D step: calculation type and kernel
// version from the header, load and water file numbers, calculation
// information and reached values, cut-offs, clusters, soil activity and the
// material sets of the structures.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/project/phase_results.h"
#include "model/definitions/iter_info.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/phases/calculation_settings.h"
#include "model/structures/structure.h"
#include "results/buffers/buffer_tasks.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_loader.h"
#include "runtime/claimed_block_loop.h"

namespace vrk::results {

using model::TStructureType;

namespace {

// Elements a block of the soil activity pass takes: a few dozen blocks a
// core on the larger meshes, so that a late worker holds up none.
constexpr int kActivityBlock = 1024;
// Blocks whose values the pass reads at once: one read of the file for
// every few blocks, not for each.
constexpr int kActivityReadBlocks = 8;

// Every cluster of an unfiltered position once, by its first position,
// with its last position: a run of positions of one cluster is noted once
// by each block, the blocks merged in order.
model::TSoilElemList::TClusterLasts ClusterLastsOf(std::span<model::TCluster* const> clusterAt,
                                                   std::span<const std::uint8_t> unfiltered) {
  struct TRun {
    model::TCluster* Cluster;
    int Last;
  };
  const int count = static_cast<int>(clusterAt.size());
  const int blocks = (count + kActivityBlock - 1) / kActivityBlock;
  std::vector<std::vector<TRun>> runs(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Soil cluster lasts", blocks, [&](int b) {
    std::vector<TRun>& own = runs[static_cast<std::size_t>(b)];
    for (int i = b * kActivityBlock; i < std::min(count, (b + 1) * kActivityBlock); ++i) {
      const auto at = static_cast<std::size_t>(i);
      model::TCluster* cluster = clusterAt[at];
      if (unfiltered[at] == 0 || cluster == nullptr) continue;
      if (!own.empty() && own.back().Cluster == cluster)
        own.back().Last = i;
      else
        own.push_back({cluster, i});
    }
  });
  model::TSoilElemList::TClusterLasts lasts;
  std::unordered_map<const model::TCluster*, std::size_t> indexOf;
  for (const std::vector<TRun>& own : runs)
    for (const TRun& run : own) {
      const auto [at, added] = indexOf.try_emplace(run.Cluster, lasts.Items.size());
      if (added)
        lasts.Items.push_back({run.Cluster, run.Last});
      else
        lasts.Items[at->second].Last = run.Last;
    }
  lasts.ByLast.resize(lasts.Items.size());
  for (std::size_t k = 0; k < lasts.Items.size(); ++k) lasts.ByLast[k] = static_cast<int>(k);
  std::sort(lasts.ByLast.begin(), lasts.ByLast.end(), [&](int a, int b) {
    return lasts.Items[static_cast<std::size_t>(a)].Last < lasts.Items[static_cast<std::size_t>(b)].Last;
  });
  lasts.Sorted.reserve(lasts.Items.size());
  for (const model::TSoilElemList::TClusterLast& item : lasts.Items) lasts.Sorted.push_back(item.Cluster);
  std::sort(lasts.Sorted.begin(), lasts.Sorted.end(), std::less<>());
  return lasts;
}

// The structure blocks of a phase, in the order the enabled structures are
// recorded.
constexpr std::array<std::pair<std::string_view, TStructureType>, 7> kPhaseStructureBlocks{{
    {"FSBEAMS", model::fsBeam},
    {"FSPLATS", model::fsPlate},
    {"FSINTFS", model::fsInterface},
    {"FSANCHS", model::fsNodeToNodeAnchor},
    {"FSEPILS", model::fsEmbeddedPile},
    {"GEOGRDS", model::fsGeoGrid},
    {"FSSUP1S", model::fsPointSupport},
}};

// |value|; the smallest integer, which has none, counts as no material.
std::int32_t AbsoluteMaterial(std::int32_t value) {
  return value == std::numeric_limits<std::int32_t>::min() ? 0 : std::abs(value);
}

}  // namespace

void TResult3DLoader::ReadCalculationType(model::TCalcInfo& calcInfo) {
  if (StepFile() == nullptr || HasErrors()) return;
  calcInfo.CalculationType = CalculationTypeOfHeader(StepFile()->Header());
  calcInfo.UpdatedMesh = calcInfo.CalculationType == model::calUpdatedMesh;
}

void TResult3DLoader::ReadKernelVersion() {
  if (StepFile() == nullptr) return;
  // The header is filled up to its 80 bytes with end-of-file marks, which
  // are no part of the text.
  std::string header = StepFile()->Header();
  while (!header.empty() && (header.back() == '\x1a' || header.back() == '\0')) header.pop_back();
  const std::string line = header.substr(0, header.find('\r'));
  if (line.size() <= 23) return;
  const std::string rest = line.substr(22);
  const std::size_t space = rest.find(' ');
  DataModel().CalcInfo().KernelVersion = space == std::string::npos ? rest : rest.substr(space + 1);
}

void TResult3DLoader::Read64BitFlag() {
  if (StepFile() == nullptr || HasErrors()) return;
  DataModel().CalcInfo().Is64Bits = StepFile()->GetByName("64BVERS", files::btInteger) != nullptr;
}

void TResult3DLoader::ReadLoadFileNumber() {
  if (StepFile() == nullptr || HasErrors()) return;
  const TIntBlockView block = StepBlocks().Ints("LXXFILE", TBlockNeed::Optional);
  // Without a value there is no number to take; the files of the phase
  // must not be guessed.
  if (!block.Present() || !block.RequireAtLeast(1)) return;
  DataModel().SetLFile(block.Values()[0]);
  DataModel().SetWFile(block.Values()[0]);
}

void TResult3DLoader::ReadWaterFileNumber() {
  if (StepFile() == nullptr || HasErrors()) return;
  const TIntBlockView block = StepBlocks().Ints("SITGWNS", TBlockNeed::Optional);
  if (!block.Present() || !block.RequireAtLeast(1)) return;
  DataModel().SetWFile(block.Values()[0]);
}

void TResult3DLoader::ReadCalculationInfo(model::TCalcInfo& calcInfo, model::TReached& reached) {
  if (StepFile() == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles("CALINFO", TBlockNeed::Optional);
  if (!block.Present() || !block.RequireAtLeast(3)) return;
  reached.ExtraPol = block.Values()[0];
  calcInfo.FacPre = block.Values()[1];
  reached.RelStiff = block.Values()[2];
}

void TResult3DLoader::ReadMultipliers(model::TCalcInfo& calcInfo, model::TReached& reached) {
  if (StepFile() == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles("MULTIPN", TBlockNeed::Optional);
  if (!block.Present() || !block.RequireCount(26)) return;
  const std::span<const double> v = block.Values();
  calcInfo.MTime = v[3];
  calcInfo.MDynTime = v[5];
  reached.MStage = calcInfo.FacPre * v[6];
  reached.MSf = v[7];
  reached.PPMax = v[11];
  reached.SumMTime = v[15];
  reached.SumMWeight = v[16];
  reached.SumMDynTime = v[17];
  reached.SumMArea = v[18];
  reached.SumMSf = v[19];
  reached.SumMStage = v[24];
  reached.MArea = v[25];
}

void TResult3DLoader::ReadPseudoStaticAcceleration(model::TReached& reached) {
  reached.PseudoStaticAccelerationX = 0;
  reached.PseudoStaticAccelerationY = 0;
  reached.PseudoStaticAccelerationZ = 0;
  if (StepFile() == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles("PSEUDOA", TBlockNeed::Optional);
  if (!block.Present() || !block.RequireCount(3)) return;
  reached.PseudoStaticAccelerationX = block.Values()[0];
  reached.PseudoStaticAccelerationY = block.Values()[1];
  reached.PseudoStaticAccelerationZ = block.Values()[2];
}

void TResult3DLoader::ReadIterationInfo(model::TCalcInfo& calcInfo, model::TReached& reached) {
  if (StepFile() == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles("ITERINF", TBlockNeed::Optional);
  constexpr int kColumns = model::TIterInfo::kValueCount;
  if (!block.Present() || !block.RequireMultipleOf(kColumns)) return;
  const std::span<const double> v = block.Values();
  const std::size_t n = v.size() / kColumns;
  std::vector<model::TIterInfo>& records = calcInfo.IterInfo();
  records.clear();
  records.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < kColumns; ++k) records[i].Data[k] = v[i + k * n];
  if (n > 0) reached.GlobalError = v[n - 1];
}

void TResult3DLoader::ReadReachedForces(model::TReached& reached) {
  if (StepFile() == nullptr || HasErrors()) return;
  const TDblBlockView block = StepBlocks().Doubles("FORCES_", TBlockNeed::Optional);
  if (!block.Present() || !block.RequireAtLeast(3)) return;
  reached.ForceX = block.Values()[0];
  reached.ForceY = block.Values()[1];
  reached.ForceZ = block.Values()[2];
}

void TResult3DLoader::ReadCutoffSettings() {
  if (StepFile() == nullptr || HasErrors()) return;
  model::TCalcInfo& calcInfo = DataModel().CalcInfo();
  calcInfo.UseTensionCutoff = false;
  if (const TDblBlockView block = StepBlocks().Doubles("PPTCOPC", TBlockNeed::Optional); block.Count() == 1) {
    calcInfo.UseTensionCutoff = true;
    calcInfo.TensionCutoffValue = block.Values()[0];
  }
  if (const TDblBlockView block = StepBlocks().Doubles("CAVCUTO", TBlockNeed::Optional); block.Count() == 1) {
    calcInfo.UseCavitationCutoff = true;
    calcInfo.CavitationCutoffValue = block.Values()[0];
  }
}

void TResult3DLoader::ReadDryClusters() {
  if (HasErrors() || FWXXBinFile == nullptr) return;
  // Named as a block of the step file, where the other cluster blocks lie.
  const TIntBlockView block =
      TBlockAccess(FWXXBinFile.get(), kStepLabel, Errors()).Ints("CLUSDRY", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  model::TClusterList& clusters = DataModel().Clusters();
  if (!block.RequireCount(clusters.Count())) return;
  const std::span<const std::int32_t> v = block.Values();
  for (int i = 0; i < clusters.Count(); ++i) clusters.Items(i).SetIsDry(v[static_cast<std::size_t>(i)] == 1);
}

void TResult3DLoader::ReadClusterInfo() {
  if (StepFile() == nullptr || HasErrors()) return;
  const TIntBlockView block = StepBlocks().Ints("CLUSINF", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  model::TClusterList& clusters = DataModel().Clusters();
  if (!block.RequireCount(3LL * clusters.Count())) return;
  const std::span<const std::int32_t> v = block.Values();
  for (int i = 0; i < clusters.Count(); ++i) {
    const model::TCluster* cluster = &clusters.Items(i);
    if (cluster->HasSoil() && cluster->Material() != nullptr && cluster->IsActive())
      DataModel().StateParameters().SetStateParameterCount(cluster->SoilMatNo(),
                                                           v[static_cast<std::size_t>(3 * i + 1)]);
  }
}

void TResult3DLoader::ReadClusterVolumes() {
  if (StepFile() == nullptr || HasErrors()) return;
  const TDblBlockView initial = StepBlocks().Doubles("V0CLUST", TBlockNeed::Optional);
  if (!initial.Present()) return;
  const TDblBlockView change = StepBlocks().Doubles("DVOLCLU", TBlockNeed::Optional);
  model::TClusterList& clusters = DataModel().Clusters();
  const int n = clusters.Count();
  // An empty "V0CLUST" has no volume to give any cluster.
  initial.RequireCount(n);
  if (change.HasValues()) change.RequireCount(2LL * n);
  if (HasErrors()) return;
  const std::span<const double> volumes = initial.Values();
  const std::span<const double> changes = change.Values();
  for (int i = 0; i < n; ++i) {
    model::TCluster* cluster = &clusters.Items(i);
    const auto at = static_cast<std::size_t>(i);
    cluster->SetVolume(volumes[at]);
    cluster->SetddVolume(changes.empty() ? 0.0 : changes[at]);
    cluster->SetdVolume(changes.empty() ? 0.0 : changes[at + static_cast<std::size_t>(n)]);
  }
}

void TResult3DLoader::ReadSoilActivity() {
  if (HasErrors() || (StepFile() == nullptr && LoadFile() == nullptr)) return;
  TBlockRanges<std::int32_t> block = StepBlocks().IntRanges("FSSOILS", TBlockNeed::Optional);
  if (!block.Present()) block = LoadBlocks().IntRanges("FSSOILS", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  model::TSoilElemList& elements = DataModel().SoilElementList();
  if (block.Count() != elements.Count()) {
    block.ReportWrongSize();
    return;
  }
  const int count = elements.Count();
  const int blocks = (count + kActivityBlock - 1) / kActivityBlock;
  // The values are read inside the pass, a piece of a few blocks by the
  // thread that takes it, not all of them on this thread before the pass.
  // "body(v, b)" runs for every block b, v[i] being the value of element i
  // of the block. The first value is the first piece's.
  std::int32_t first = 0;
  auto ForActivityPieces = [&](const auto& body) {
    using TValues = std::vector<std::int32_t, buffer_detail::TUnsetValueAllocator<std::int32_t>>;
    const int pieces = (blocks + kActivityReadBlocks - 1) / kActivityReadBlocks;
    runtime::ExecuteClaimedBlockTasks("Soil activity", pieces, [&](const auto& next) {
      TValues values;
      for (int piece = next(); piece >= 0; piece = next()) {
        const int from = piece * kActivityReadBlocks * kActivityBlock;
        const int to = std::min(count, from + kActivityReadBlocks * kActivityBlock);
        values.resize(static_cast<std::size_t>(to - from));
        block.Read(from, to - from, values.data());
        if (piece == 0) first = values[0];
        const std::int32_t* v = values.data() - from;
        for (int b = piece * kActivityReadBlocks; b < std::min(blocks, (piece + 1) * kActivityReadBlocks); ++b)
          body(v, b);
      }
    });
  };
  auto materialOf = [](std::int32_t value) {
    const std::int32_t material = AbsoluteMaterial(value);
    return material > 0 ? material : 1;
  };
  // The elements and their nodes on all cores. A cluster takes the value
  // of the last of its elements in list order: every block notes the runs
  // of its elements that give the same cluster the same value, and the
  // last run of each cluster is applied afterwards. A cluster without an
  // element in the list is hidden with the material of the first element.
  // Each cluster takes its material once (a changed material reads its
  // settings again).
  struct TClusterRun {
    model::TCluster* Cluster;
    std::int32_t Value;
  };
  std::vector<std::vector<TClusterRun>> runs(static_cast<std::size_t>(blocks));
  // The first step of a mesh also notes the elements' node IDs, for the
  // later passes of the mesh (the smoothing table): the nodes of the
  // active elements are visited here anyway. Only when every element has
  // the node count of the first.
  std::size_t width = 0;
  for (const model::TSoilElem* element : elements)
    if (element != nullptr) {
      width = element->Nodes().size();
      break;
    }
  const bool noteNodeIDs = width > 0 && elements.KeptNodeIDs(static_cast<int>(width)) == nullptr;
  model::TSoilElemList::TNodeIDRows nodeIDs(noteNodeIDs ? static_cast<std::size_t>(count) * width : 0);
  // With the range of the node IDs of each block of rows.
  constexpr int kBoundsBlock = model::TSoilElemList::kNodeIDBlock;
  static_assert(kActivityBlock % kBoundsBlock == 0, "a block of rows lies in one activity block");
  model::TSoilElemList::TNodeIDBounds bounds;
  if (noteNodeIDs) {
    bounds.Min.assign(static_cast<std::size_t>((count + kBoundsBlock - 1) / kBoundsBlock), INT32_MAX);
    bounds.Max.assign(bounds.Min.size(), -1);
  }
  std::atomic<bool> sameWidth{true};
  // And every step the elements' filter flags, which the stress readers
  // of the step take instead of visiting the elements again.
  const std::uint64_t filterChanges = model::TSoilElem::FilterChangeCount();
  // After the first step of a mesh, where the list keeps what the pass
  // reads of the elements (their filter flags, clusters and activity, and
  // which elements' nodes are marked), the pass reads no element but those
  // whose nodes are still to be marked.
  // Bound at the first reading of a mesh, which reads every element anyway.
  elements.BindActivity();
  const std::span<const std::uint8_t> keptUnfiltered = elements.KeptUnfiltered();
  const std::span<model::TCluster* const> keptClusters = elements.KeptClusters();
  const std::span<bool> activity = elements.BoundActivity();
  const std::span<std::uint8_t> marked = elements.NodesMarked();
  const auto size = static_cast<std::size_t>(count);
  if (!noteNodeIDs && keptUnfiltered.size() == size && keptClusters.size() == size && activity.size() == size &&
      marked.size() == size) {
    // Every cluster takes the value at its last unfiltered position, which
    // the list keeps with the clusters: the pass reads the filter flags and
    // the values alone, and each piece notes the values at the last
    // positions it holds.
    const model::TSoilElemList::TClusterLasts* lasts = elements.KeptClusterLasts();
    if (lasts == nullptr) {
      elements.KeepClusterLasts(ClusterLastsOf(keptClusters, keptUnfiltered));
      lasts = elements.KeptClusterLasts();
    }
    const std::span<const model::TSoilElemList::TClusterLast> items = lasts->Items;
    const std::span<const int> byLast = lasts->ByLast;
    std::vector<std::int32_t> lastValues(items.size());
    ForActivityPieces([&](const std::int32_t* v, int b) {
      const int from = b * kActivityBlock;
      const int to = std::min(count, from + kActivityBlock);
      // Plain pointers, which the stores of flags cannot change.
      const std::uint8_t* const unfilteredAt = keptUnfiltered.data();
      bool* const activeAt = activity.data();
      const std::uint8_t* const markedAt = marked.data();
      // An empty position reads as filtered. The nodes of an active
      // element are marked once; after the first steps of a mesh no block
      // has any left.
      bool unmarked = false;
      for (int i = from; i < to; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool active = (unfilteredAt[at] != 0) & (v[i] >= 0);
        activeAt[at] = active;
        unmarked |= active & (markedAt[at] == 0);
      }
      if (unmarked)
        for (int i = from; i < to; ++i) {
          const auto at = static_cast<std::size_t>(i);
          if (!activeAt[at] || marked[at] != 0) continue;
          for (model::TNode* node : elements.Items(i)->Nodes())
            if (node != nullptr) node->MarkSoilNodeShared();
          marked[at] = 1;
        }
      auto it = std::lower_bound(byLast.begin(), byLast.end(), from, [&](int item, int position) {
        return items[static_cast<std::size_t>(item)].Last < position;
      });
      for (; it != byLast.end() && items[static_cast<std::size_t>(*it)].Last < to; ++it)
        lastValues[static_cast<std::size_t>(*it)] = v[items[static_cast<std::size_t>(*it)].Last];
    });
    model::TClusterList& clusters = DataModel().Clusters();
    for (int i = 0; i < clusters.Count(); ++i) {
      model::TCluster& cluster = clusters.Items(i);
      if (std::binary_search(lasts->Sorted.begin(), lasts->Sorted.end(), &cluster)) continue;
      cluster.SetDoDraw(false);
      cluster.SetSoilMatNo(materialOf(first));
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
      items[k].Cluster->SetDoDraw(lastValues[k] > 0);
      items[k].Cluster->SetSoilMatNo(materialOf(lastValues[k]));
    }
    return;
  } else {
    model::TSoilElemList::TFlags unfiltered(static_cast<std::size_t>(count));
    ForActivityPieces([&](const std::int32_t* v, int b) {
      const int from = b * kActivityBlock;
      const int to = std::min(count, from + kActivityBlock);
      std::vector<TClusterRun>& own = runs[static_cast<std::size_t>(b)];
      for (int i = from; i < to; ++i) {
        model::TSoilElem* element = elements.Items(i);
        unfiltered[static_cast<std::size_t>(i)] = element != nullptr && !element->IsFiltered() ? 1 : 0;
        std::int32_t* row = noteNodeIDs ? nodeIDs.data() + static_cast<std::size_t>(i) * width : nullptr;
        if (row != nullptr) {
          if (element == nullptr || element->Nodes().size() != width) {
            std::fill_n(row, width, -1);
            if (element != nullptr) sameWidth.store(false, std::memory_order_relaxed);
          } else {
            const model::TSoilElemNodes nodes = element->Nodes();
            std::int32_t& low = bounds.Min[static_cast<std::size_t>(i / kBoundsBlock)];
            std::int32_t& high = bounds.Max[static_cast<std::size_t>(i / kBoundsBlock)];
            for (std::size_t j = 0; j < width; ++j) {
              const std::int32_t id = nodes[j] != nullptr ? nodes[j]->ID() : -1;
              row[j] = id;
              high = std::max(high, id);
              if (id >= 0) low = std::min(low, id);
            }
          }
        }
        if (element == nullptr) continue;
        if (element->IsFiltered()) {
          element->SetIsActive(false);
          continue;
        }
        const std::int32_t value = v[i];
        if (value >= 0) {
          for (model::TNode* node : element->Nodes())
            if (node != nullptr) node->MarkSoilNodeShared();
          if (!marked.empty()) marked[static_cast<std::size_t>(i)] = 1;
        }
        element->SetIsActive(value >= 0);
        if (model::TCluster* cluster = element->Cluster())
          if (own.empty() || own.back().Cluster != cluster || own.back().Value != value)
            own.push_back({cluster, value});
      }
    });
    if (noteNodeIDs && sameWidth.load())
      elements.KeepNodeIDs(std::move(nodeIDs), static_cast<int>(width), std::move(bounds));
    elements.KeepUnfiltered(std::move(unfiltered), filterChanges);
  }
  std::vector<TClusterRun> last;
  std::unordered_map<model::TCluster*, std::size_t> lastOf;
  for (const std::vector<TClusterRun>& own : runs)
    for (const TClusterRun& run : own) {
      const auto [at, added] = lastOf.try_emplace(run.Cluster, last.size());
      if (added)
        last.push_back(run);
      else
        last[at->second].Value = run.Value;
    }
  model::TClusterList& clusters = DataModel().Clusters();
  for (int i = 0; i < clusters.Count(); ++i) {
    model::TCluster& cluster = clusters.Items(i);
    if (lastOf.contains(&cluster)) continue;
    cluster.SetDoDraw(false);
    cluster.SetSoilMatNo(materialOf(first));
  }
  for (const TClusterRun& run : last) {
    run.Cluster->SetDoDraw(run.Value > 0);
    run.Cluster->SetSoilMatNo(materialOf(run.Value));
  }
}

TIntBlockView TResult3DLoader::StepOrLoadInts(std::string_view blockName) {
  return StepFile() != nullptr ? StepBlocks().Ints(blockName, TBlockNeed::Optional)
                               : LoadBlocks().Ints(blockName, TBlockNeed::Optional);
}

void TResult3DLoader::ReadStructureMaterialSets() {
  if (HasErrors()) return;
  static constexpr std::array<std::pair<std::string_view, TStructureType>, 6> kBlocks{{
      {"FSBEAMS", model::fsBeam},
      {"FSPLATS", model::fsPlate},
      {"GEOGRDS", model::fsGeoGrid},
      {"FSINTFS", model::fsInterface},
      {"FSANCHS", model::fsNodeToNodeAnchor},
      {"FSSUP1S", model::fsPointSupport},
  }};
  for (const auto& [name, type] : kBlocks) {
    const TIntBlockView block = StepOrLoadInts(name);
    if (block.HasValues()) ReadStructureMaterialSet(block, type);
  }
  ReadEmbeddedBeamMaterialSets();
}

void TResult3DLoader::ReadStructureMaterialSet(const TIntBlockView& materialSets, TStructureType structureType) {
  const std::span<const std::int32_t> v = materialSets.Values();
  model::TStructureList& structures = DataModel().StructureList();
  std::size_t i = 0;
  for (int s = 0; s < structures.Count(); ++s) {
    model::TStructure* structure = structures.Items(s);
    if (structure == nullptr || structure->StructureType() != structureType) continue;
    if (i >= v.size()) {
      // Named by the block alone, as the kernel's own message does.
      const std::string& qualified = materialSets.QualifiedName();
      AddError(WrongSizeText(qualified.substr(qualified.find('.') + 1, 7)));
      return;
    }
    structure->SetEnabled(v[i] >= 0);
    structure->SetMaterialID(AbsoluteMaterial(v[i]));
    ++i;
  }
}

void TResult3DLoader::ReadEmbeddedBeamMaterialSets() {
  if (HasErrors()) return;
  const TIntBlockView block = StepOrLoadInts("FSEPILS");
  if (!block.HasValues()) return;
  const std::span<const std::int32_t> v = block.Values();
  model::TStructureList& structures = DataModel().StructureList();
  std::size_t i = 0;
  for (int s = 0; s < structures.Count(); ++s) {
    model::TStructure* structure = structures.Items(s);
    if (structure == nullptr ||
        (structure->StructureType() != model::fsEmbeddedPile && structure->StructureType() != model::fsAnchorGroutBody))
      continue;
    // More embedded structures than values: the rest keep their state
    // rather than reading past the block.
    if (i >= v.size()) {
      block.ReportWrongSize();
      return;
    }
    structure->SetEnabled(v[i] > 0);
    structure->SetMaterialID(AbsoluteMaterial(v[i]));
    ++i;
  }
}

void TResult3DLoader::ReadPhaseEnabledStructures(files::TPhaseResult& phaseResult) {
  if (StepFile() == nullptr || HasErrors()) return;
  for (const auto& [name, type] : kPhaseStructureBlocks) {
    const TIntBlockView block = StepBlocks().Ints(name, TBlockNeed::Optional);
    const std::span<const std::int32_t> v = block.Values();
    objectmodel::TVrkIntegerList& enabled = phaseResult.GetEnabledStructures(type);
    for (std::size_t p = 0; p < v.size(); ++p)
      if (v[p] >= 0) enabled.Add(static_cast<std::int32_t>(p + 1));
  }
}

}  // namespace vrk::results
