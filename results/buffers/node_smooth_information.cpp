#include "results/buffers/node_smooth_information.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/buffers/buffer_tasks.h"
#include "runtime/errors.h"
#include "runtime/task_controller.h"

namespace vrk::results {

namespace {

constexpr std::uint32_t kBit31 = 0x80000000u;
constexpr double kSmallDet = 1e-10;

bool HasBit31(std::int32_t value) { return (static_cast<std::uint32_t>(value) & kBit31) != 0; }
std::int32_t WithBit31(std::int32_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) | kBit31);
}
std::int32_t WithoutBit31(std::int32_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & ~kBit31);
}

bool TakesPart(const model::TSoilElem& element) { return !element.IsFiltered() && element.IsActive(); }

[[noreturn]] void RaiseRange(const char* what, long long index) {
  throw runtime::EIndexOutOfBounds(std::string("node smoothing: ") + what + " " + std::to_string(index) +
                                   " out of range");
}

double At(const std::vector<double>& array, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= array.size()) RaiseRange("weight index", index);
  return array[static_cast<std::size_t>(index)];
}

}  // namespace

// The elements' data that the passes read, copied once into flat arrays in
// parallel: the passes then run over contiguous memory instead of following
// element and node pointers again and again.
struct TSmoothElementTable {
  int NodesPerElement = 0;
  int StressPointsPerElement = 0;
  std::vector<std::int32_t> NodeIDs;         // -1 for no node
  std::vector<std::int32_t> StressPointIDs;  // -1 for none
  std::vector<std::int32_t> Material;
  std::vector<double> Det;
  std::vector<std::uint8_t> TakesPart;
  std::vector<std::uint8_t> Dry;

  int Count() const { return static_cast<int>(Det.size()); }
  const std::int32_t* Nodes(int pos) const { return &NodeIDs[static_cast<std::size_t>(pos) * NodesPerElement]; }
};

namespace {

using TFlatElements = TSmoothElementTable;

// The width of the node rows is that of the first element; the fill finds
// a wider element on the way (meshes mix element types only rarely), and
// then the table is made again at the widest width. A serial visit of every
// element object first, only to find that width, cost as much as the fill.
TFlatElements FlattenAt(const model::TSoilElemList& soilElemList, bool withStressPoints, std::size_t width,
                        int stressPointsPerElement, std::size_t& widest) {
  TFlatElements flat;
  const int count = soilElemList.Count();
  flat.NodesPerElement = static_cast<int>(width);
  flat.StressPointsPerElement = withStressPoints ? stressPointsPerElement : 0;
  flat.NodeIDs.assign(static_cast<std::size_t>(count) * width, -1);
  flat.StressPointIDs.assign(static_cast<std::size_t>(count) * flat.StressPointsPerElement, -1);
  flat.Material.assign(static_cast<std::size_t>(count), 0);
  flat.Det.assign(static_cast<std::size_t>(count), 0.0);
  flat.TakesPart.assign(static_cast<std::size_t>(count), 0);
  flat.Dry.assign(static_cast<std::size_t>(count), 0);
  std::atomic<std::size_t> wider{width};
  auto range = [&](int first, int last) {
    std::size_t rangeWidest = width;
    for (int pos = first; pos <= last; ++pos) {
      const model::TSoilElem* element = soilElemList.Items(pos);
      if (element == nullptr) continue;
      const std::size_t p = static_cast<std::size_t>(pos);
      flat.Material[p] = element->MaterialID();
      flat.Det[p] = element->Det();
      flat.TakesPart[p] = TakesPart(*element) ? 1 : 0;
      flat.Dry[p] = element->Cluster() != nullptr && element->Cluster()->IsDry() ? 1 : 0;
      const auto& nodes = element->Nodes();
      rangeWidest = std::max(rangeWidest, nodes.size());
      for (std::size_t i = 0; i < nodes.size() && i < width; ++i)
        if (nodes[i] != nullptr) flat.NodeIDs[p * width + i] = nodes[i]->ID();
      const int perElement = flat.StressPointsPerElement;
      for (int k = 0; k < perElement && k < element->NrStressPoints(); ++k) {
        const model::TStressPoint* sp = element->GetStressPoint(k);
        if (sp != nullptr) flat.StressPointIDs[p * perElement + k] = sp->ID();
      }
    }
    std::size_t seen = wider.load(std::memory_order_relaxed);
    while (rangeWidest > seen && !wider.compare_exchange_weak(seen, rangeWidest, std::memory_order_relaxed)) {
    }
  };
  buffer_detail::ForClaimedRanges("Smoothing information", count, range);
  widest = wider.load();
  return flat;
}

TFlatElements Flatten(const model::TSoilElemList& soilElemList, bool withStressPoints) {
  // The stress points per element are those of the first element.
  std::size_t width = 0;
  int stressPointsPerElement = 0;
  for (const model::TSoilElem* element : soilElemList)
    if (element != nullptr) {
      width = element->Nodes().size();
      stressPointsPerElement = element->NrStressPoints();
      break;
    }
  std::size_t widest = 0;
  TFlatElements flat = FlattenAt(soilElemList, withStressPoints, width, stressPointsPerElement, widest);
  if (widest > width) flat = FlattenAt(soilElemList, withStressPoints, widest, stressPointsPerElement, widest);
  return flat;
}

template <class F>
void ForEachNodeID(const TFlatElements& flat, int pos, F&& f) {
  const std::int32_t* ids = flat.Nodes(pos);
  for (int i = 0; i < flat.NodesPerElement; ++i)
    if (ids[i] >= 0) f(ids[i]);
}

}  // namespace

void TNodeSmoothInformation::Clear() {
  ReleaseSmoothGathers();
  FNodeLinks.clear();
  FOneMaterialWeights.clear();
  FMultiMaterialWeights.clear();
  FMultiMaterialBlockStart.clear();
  FNrMaterials = 0;
}

void TNodeSmoothInformation::Build(const model::TNodeList& nodeList, const model::TSoilElemList& soilElemList,
                                   int nrMaterials, std::span<const TSmoothStructureInfo> structures) {
  if (!FNodeLinks.empty()) return;
  ReleaseSmoothGathers();
  const int nodeCount = nodeList.Count();
  const std::size_t linkCount = static_cast<std::size_t>(nodeCount) + 1;
  auto checkNode = [&](std::int32_t id) {
    if (id < 0 || id > nodeCount) RaiseRange("node ID", id);
  };

  auto table = std::make_unique<TFlatElements>(Flatten(soilElemList, true));
  const TFlatElements& flat = *table;
  const int count = flat.Count();

  // One-material pass.
  std::vector<std::int32_t> material(linkCount, 0);
  std::vector<double> sum(linkCount, 0.0);
  for (int pos = 0; pos < count; ++pos) {
    if (!flat.TakesPart[pos]) continue;
    const std::int32_t materialID = flat.Material[pos];
    const double det = flat.Det[pos];
    ForEachNodeID(flat, pos, [&](std::int32_t n) {
      checkNode(n);
      if (material[n] == 0) {
        material[n] = materialID;
        sum[n] = det < kSmallDet ? 0.0 : 1.0 / det;
      } else if (material[n] != materialID) {
        material[n] = -1;
      } else if (det > kSmallDet) {
        sum[n] += 1.0 / det;
      }
    });
  }
  FNodeLinks.assign(linkCount, 0);
  FOneMaterialWeights.assign(static_cast<std::size_t>(nodeCount), 0.0);
  std::int32_t k = 0;
  std::int32_t marked = 0;
  for (int n = 1; n <= nodeCount; ++n) {
    if (material[n] >= 1) {
      FNodeLinks[n] = k;
      FOneMaterialWeights[k] = sum[n];
      ++k;
    } else if (material[n] == 0) {
      FNodeLinks[n] = kIgnoreLink;
    } else {
      FNodeLinks[n] = WithBit31(marked++);  // the node's row in the next pass
    }
  }
  FOneMaterialWeights.resize(static_cast<std::size_t>(k));
  FOneMaterialWeights.shrink_to_fit();

  // Multi-material pass.
  if (marked > 0) {
    const long long tableSize = static_cast<long long>(marked) * nrMaterials;
    if (nrMaterials < 0 || tableSize > 0x7fffffffLL)
      throw runtime::EMathError("node smoothing: " + std::to_string(marked) + " nodes x " +
                                std::to_string(nrMaterials) + " materials overflow");
    std::vector<double> w(static_cast<std::size_t>(tableSize), 0.0);
    for (int pos = 0; pos < count; ++pos) {
      if (!flat.TakesPart[pos] || !(flat.Det[pos] > kSmallDet)) continue;
      const std::int32_t materialID = flat.Material[pos];
      const double weight = 1.0 / flat.Det[pos];
      ForEachNodeID(flat, pos, [&](std::int32_t n) {
        const std::int32_t link = FNodeLinks[n];
        if (link == kIgnoreLink || !HasBit31(link)) return;
        if (materialID < 1 || materialID > nrMaterials) RaiseRange("material ID", materialID);
        w[static_cast<std::size_t>(WithoutBit31(link)) * nrMaterials + (materialID - 1)] += weight;
      });
    }
    FMultiMaterialWeights.assign(static_cast<std::size_t>(tableSize), 0.0);
    FMultiMaterialMaterial.assign(static_cast<std::size_t>(tableSize), 0);
    FMultiMaterialBlockStart.assign(static_cast<std::size_t>(marked) + 1, 0);
    k = 0;
    for (int n = 1; n <= nodeCount; ++n) {
      const std::int32_t link = FNodeLinks[n];
      if (link == kIgnoreLink || !HasBit31(link)) continue;
      const std::int32_t m = WithoutBit31(link);
      FMultiMaterialBlockStart[m] = k;
      for (int j = 0; j < nrMaterials; ++j) {
        const double weight = w[static_cast<std::size_t>(m) * nrMaterials + j];
        if (weight > kSmallDet) {
          FMultiMaterialWeights[k] = weight;
          FMultiMaterialMaterial[k] = j + 1;
          ++k;
        }
      }
    }
    FMultiMaterialBlockStart[marked] = k;
    FMultiMaterialWeights.resize(static_cast<std::size_t>(k));
    FMultiMaterialWeights.shrink_to_fit();
    FMultiMaterialMaterial.resize(static_cast<std::size_t>(k));
    FMultiMaterialMaterial.shrink_to_fit();
  }
  FNrMaterials = nrMaterials;

  // Structures that split one material keep each element's own value.
  for (const TSmoothStructureInfo& structure : structures) {
    const auto type = structure.StructureType;
    if (type != model::fsPlate && type != model::fsPlate2D && type != model::fsGeoGrid && type != model::fsGeoGrid2D)
      continue;
    if (!structure.Enabled || structure.HasLinkedInterfaces) continue;
    const model::TSoilElem* side1 = structure.SoilSide1;
    const model::TSoilElem* side2 = structure.SoilSide2;
    if (side1 == nullptr || side2 == nullptr || !side1->IsActive() || !side2->IsActive() ||
        side1->MaterialID() != side2->MaterialID())
      continue;
    for (const std::int32_t id : structure.NodeIDs) {
      checkNode(id);
      FNodeLinks[id] = kElementLink;
    }
  }

  // Water weights: the same without the elements of dry clusters.
  FOneMaterialWaterWeights = FOneMaterialWeights;
  FMultiMaterialWaterWeights = FMultiMaterialWeights;
  for (int pos = 0; pos < count; ++pos) {
    if (!flat.TakesPart[pos] || !flat.Dry[pos] || !(flat.Det[pos] > kSmallDet)) continue;
    const double weight = 1.0 / flat.Det[pos];
    const std::int32_t materialID = flat.Material[pos];
    ForEachNodeID(flat, pos, [&](std::int32_t n) {
      TNodeSmoothType type;
      int index;
      Classify(n, materialID, type, index);
      if (type == nstOneMaterial)
        FOneMaterialWaterWeights[index] -= weight;
      else if (type == nstMultiMaterial)
        FMultiMaterialWaterWeights[index] -= weight;
    });
  }
  FElementTable = std::move(table);
  FElementTableList = &soilElemList;
}

double TNodeSmoothInformation::GetOneMaterialWeight(int index) const { return At(FOneMaterialWeights, index); }
double TNodeSmoothInformation::GetMultiMaterialWeight(int index) const { return At(FMultiMaterialWeights, index); }
double TNodeSmoothInformation::GetWaterOneMaterialWeight(int index) const {
  return At(FOneMaterialWaterWeights, index);
}
double TNodeSmoothInformation::GetWaterMultiMaterialWeight(int index) const {
  return At(FMultiMaterialWaterWeights, index);
}
std::int32_t TNodeSmoothInformation::GetMultiMaterialMaterial(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= FMultiMaterialMaterial.size()) RaiseRange("entry", index);
  return FMultiMaterialMaterial[static_cast<std::size_t>(index)];
}

void TNodeSmoothInformation::GetNodeSmoothTypeAndIndex(std::int32_t nodeID, const model::TSoilElem& soil,
                                                       TNodeSmoothType& nodeSmoothType, int& index) const {
  Classify(nodeID, soil.MaterialID(), nodeSmoothType, index);
}

void TNodeSmoothInformation::Classify(std::int32_t nodeID, std::int32_t materialID, TNodeSmoothType& nodeSmoothType,
                                      int& index) const {
  if (nodeID < 0 || static_cast<std::size_t>(nodeID) >= FNodeLinks.size()) RaiseRange("node ID", nodeID);
  const std::int32_t link = FNodeLinks[static_cast<std::size_t>(nodeID)];
  if (link == kIgnoreLink) {
    nodeSmoothType = nstIgnore;
    index = 0;
  } else if (link == kElementLink) {
    nodeSmoothType = nstElement;
    index = 0;
  } else if (HasBit31(link)) {
    const std::int32_t m = WithoutBit31(link);
    const std::int32_t start = FMultiMaterialBlockStart[static_cast<std::size_t>(m)];
    const std::int32_t end = FMultiMaterialBlockStart[static_cast<std::size_t>(m) + 1];
    for (std::int32_t j = start; j < end; ++j) {
      if (FMultiMaterialMaterial[static_cast<std::size_t>(j)] == materialID) {
        nodeSmoothType = nstMultiMaterial;
        index = j;
        return;
      }
    }
    nodeSmoothType = nstElement;
    index = 0;
  } else {
    nodeSmoothType = nstOneMaterial;
    index = link;
  }
}

TNodeSmoothInformation::TNodeSmoothInformation() = default;
TNodeSmoothInformation::~TNodeSmoothInformation() = default;

void TNodeSmoothInformation::ReleaseSmoothGathers() const {
  FElementTable.reset();
  FElementTableList = nullptr;
  for (int w = 0; w < 2; ++w) {
    FGathers[w].reset();
    FGatherLists[w] = nullptr;
  }
}

const TSmoothGather& TNodeSmoothInformation::GetSmoothGather(const model::TSoilElemList& soilElemList,
                                                             bool water) const {
  const int slot = water ? 1 : 0;
  if (FGathers[slot] != nullptr && FGatherLists[slot] == &soilElemList) return *FGathers[slot];
  auto gather = std::make_unique<TSmoothGather>();
  const int count = soilElemList.Count();
  if (count >= (1 << (31 - TSmoothGather::kLocalBits))) throw runtime::EMathError("too many elements to smooth");
  if (count > 0 && soilElemList.Items(0)->Nodes().size() > (1u << TSmoothGather::kLocalBits))
    throw runtime::EIndexOutOfBounds("elements of more than 16 nodes");
  if (FElementTable == nullptr || FElementTableList != &soilElemList) {
    FElementTable = std::make_unique<TFlatElements>(Flatten(soilElemList, true));
    FElementTableList = &soilElemList;
  }
  const TFlatElements& flat = *FElementTable;
  const int nrOne = GetOneMaterialSize();
  const int nrTargets = nrOne + GetMultiMaterialSize();
  const int width = flat.NodesPerElement;
  gather->Elements.assign(soilElemList.begin(), soilElemList.end());
  gather->InvDet.assign(static_cast<std::size_t>(count), 0.0);
  gather->Offsets.assign(static_cast<std::size_t>(nrTargets) + 1, 0);
  gather->StressPointsPerElement = flat.StressPointsPerElement;
  gather->StressPointIDs = flat.StressPointIDs;
  // The entry of every element node, or -1, starting from its node ID.
  std::vector<std::int32_t> targets = flat.NodeIDs;
  auto classify = [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
      std::int32_t* row = &targets[static_cast<std::size_t>(pos) * width];
      const bool adds = flat.TakesPart[pos] && flat.Det[pos] > kSmallDet && !(water && flat.Dry[pos]);
      if (adds) gather->InvDet[static_cast<std::size_t>(pos)] = 1.0 / flat.Det[pos];
      for (int i = 0; i < width; ++i) {
        if (!adds || row[i] < 0) {
          row[i] = -1;
          continue;
        }
        TNodeSmoothType type;
        int index;
        Classify(row[i], flat.Material[pos], type, index);
        row[i] = type == nstOneMaterial ? index : type == nstMultiMaterial ? nrOne + index : -1;
      }
    }
  };
  buffer_detail::ForClaimedRanges("Smoothing information", count, classify);
  for (const std::int32_t t : targets)
    if (t >= 0) ++gather->Offsets[static_cast<std::size_t>(t) + 1];
  for (int t = 0; t < nrTargets; ++t) gather->Offsets[t + 1] += gather->Offsets[t];
  gather->Items.resize(static_cast<std::size_t>(gather->Offsets[static_cast<std::size_t>(nrTargets)]));
  std::vector<std::int32_t> cursor(gather->Offsets.begin(), gather->Offsets.end() - 1);
  for (int pos = 0; pos < count; ++pos)
    for (int i = 0; i < width; ++i) {
      const std::int32_t t = targets[static_cast<std::size_t>(pos) * width + i];
      if (t >= 0)
        gather->Items[static_cast<std::size_t>(cursor[static_cast<std::size_t>(t)]++)] =
            static_cast<std::uint32_t>(pos) << TSmoothGather::kLocalBits | static_cast<std::uint32_t>(i);
    }
  FGathers[slot] = std::move(gather);
  FGatherLists[slot] = &soilElemList;
  return *FGathers[slot];
}
std::size_t TNodeSmoothInformation::MemoryBytes() const {
  return FNodeLinks.capacity() * sizeof(std::int32_t) + FMultiMaterialMaterial.capacity() * sizeof(std::int32_t) +
         FMultiMaterialBlockStart.capacity() * sizeof(std::int32_t) +
         (FOneMaterialWeights.capacity() + FMultiMaterialWeights.capacity() + FOneMaterialWaterWeights.capacity() +
          FMultiMaterialWaterWeights.capacity()) *
             sizeof(double);
}

}  // namespace vrk::results
