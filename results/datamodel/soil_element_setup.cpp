#include "results/datamodel/soil_element_setup.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <set>
#include <string>

#include "model/elements/soil_elem_2d.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/elements/soil_elem_3d_wedge.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/model_errors.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/large_blocks.h"

namespace vrk::results {

using model::TSoilElem;

namespace {

// Elements a block of the parallel creation takes.
constexpr int kCreationBlock = 4096;

void CheckPosition(int index, int count, const char* what, std::int64_t number) {
  if (index < 0 || index >= count)
    throw runtime::EIndexOutOfBounds(std::string(what) + " " + std::to_string(number) + " lies outside the " +
                                     std::to_string(count) + " positions prepared for it");
}

}  // namespace

TSoilElementSetUp::TSoilElementSetUp(IDataModelSoil& model)
    : FModel(model), FWedgeFactory([](TSoilElem::TGlobalID globalID, model::TSoilElemOptions options) {
        return std::make_unique<model::TSoilElem3DWedge>(globalID, options);
      }) {}

model::TCluster& TSoilElementSetUp::AddCluster(std::int32_t clusterID) {
  auto& cluster = FModel.Clusters().Add(std::make_unique<model::TCluster>(clusterID, FModel.ClusterMaterials()));
  cluster.SetID(clusterID);
  return cluster;
}

void TSoilElementSetUp::AnticipateSoilElementCount(int elementCount) { FModel.SoilElementList().Grow(elementCount); }

std::unique_ptr<TSoilElem> TSoilElementSetUp::MakeSoilElement(TSoilElem::TGlobalID globalID, bool isMPM) const {
  const int nodeCount = FModel.NodesPerElement();
  const model::TSoilElemOptions options =
      isMPM ? model::TSoilElemOptions{model::seoIsInMPMCluster} : model::TSoilElemOptions{};
  std::unique_ptr<TSoilElem> element;
  if (nodeCount == 6) {
    element = std::make_unique<model::TSoilElem2D6Node>(globalID, options);
  } else if (nodeCount == 10) {
    element = std::make_unique<model::TSoilElem3DTetra>(globalID, options);
  } else if (nodeCount == 15 && !FModel.Is3D()) {
    element = std::make_unique<model::TSoilElem2D15Node>(globalID, options);
  } else if (nodeCount == 15 && FWedgeFactory) {
    element = FWedgeFactory(globalID, options);
  } else if (nodeCount == 15) {
    // A 15-node element of a 3D mesh is a wedge, never a plane triangle.
    throw model::EModelError("Can't create soil element with 15 nodes: wedge elements of 3D meshes are not supported.");
  } else {
    throw model::EModelError(runtime::Format("Can't create soil element with %d nodes.", {nodeCount}));
  }
  return element;
}

namespace {

// Makes the elements of one kind in a block of the model's list, element i
// at place i, on all cores; their order in "made".
template <class TKind>
void MakeInBlock(model::TSoilElemList& list, std::span<model::TCluster* const> clusters,
                 std::vector<TSoilElem*>& made) {
  std::byte* block = list.AllocateElementBlock(clusters.size(), sizeof(TKind));
  // Blocks of the loop on huge pages of their own.
  const runtime::THugePageBlocks blocks(block, sizeof(TKind), clusters.size(), kCreationBlock);
  runtime::ExecuteClaimedBlocks("Soil elements", blocks.Count(), [&](int b) {
    for (std::size_t i = blocks.Begin(b); i < blocks.Begin(b + 1); ++i) {
      auto* element =
          new (block + i * sizeof(TKind)) TKind(TSoilElem::TGlobalID::CreateFromZeroBasedIndex(static_cast<int>(i)));
      element->SetCluster(clusters[i]);
      made[i] = element;
    }
  });
}

}  // namespace

void TSoilElementSetUp::CreateNewSoilElements(std::span<model::TCluster* const> clusters) {
  const int count = static_cast<int>(clusters.size());
  const int nodeCount = FModel.NodesPerElement();
  model::TSoilElemList& list = FModel.SoilElementList();
  if (nodeCount == 10 || nodeCount == 6 || (nodeCount == 15 && !FModel.Is3D())) {
    // The kinds this program makes itself are laid out side by side in one
    // block of the model's list instead of an allocation each, their node
    // lists inside them.
    std::vector<TSoilElem*> made(clusters.size(), nullptr);
    try {
      if (nodeCount == 10)
        MakeInBlock<model::TSoilElem3DTetra>(list, clusters, made);
      else if (nodeCount == 6)
        MakeInBlock<model::TSoilElem2D6Node>(list, clusters, made);
      else
        MakeInBlock<model::TSoilElem2D15Node>(list, clusters, made);
    } catch (...) {
      for (TSoilElem* element : made)
        if (element != nullptr) element->~TSoilElem();
      throw;
    }
    list.AddAll(made);
    // Each cluster's list takes its elements in their order, a run of
    // neighbours of one cluster at a time.
    for (std::size_t from = 0; from < made.size();) {
      std::size_t to = from + 1;
      while (to < made.size() && clusters[to] == clusters[from]) ++to;
      clusters[from]->SoilElemList().AddAll(std::span<TSoilElem* const>(made).subspan(from, to - from));
      from = to;
    }
    return;
  }
  std::vector<std::unique_ptr<TSoilElem>> made(clusters.size());
  // Allocating the elements is most of the work: on all cores, each in
  // its own heap.
  runtime::ExecuteClaimedBlocks("Soil elements", (count + kCreationBlock - 1) / kCreationBlock, [&](int b) {
    for (int i = b * kCreationBlock; i < std::min(count, (b + 1) * kCreationBlock); ++i) {
      made[static_cast<std::size_t>(i)] = MakeSoilElement(TSoilElem::TGlobalID::CreateFromZeroBasedIndex(i), false);
      made[static_cast<std::size_t>(i)]->SetCluster(clusters[static_cast<std::size_t>(i)]);
    }
  });
  for (std::size_t i = 0; i < made.size(); ++i) {
    TSoilElem* raw = made[i].get();
    list.Add(made[i].release());
    clusters[i]->SoilElemList().Add(raw);
  }
}

TSoilElem* TSoilElementSetUp::CreateNewSoilElement(TSoilElem::TGlobalID globalID, model::TCluster* cluster,
                                                   bool smartPlacement, int clusterLocalIndex, bool isMPM) {
  std::unique_ptr<TSoilElem> element = MakeSoilElement(globalID, isMPM);
  element->SetCluster(cluster);
  model::TSoilElemList& list = FModel.SoilElementList();
  TSoilElem* raw = element.get();
  if (smartPlacement) {
    const std::int64_t id = globalID.AsOneBasedIndex();
    CheckPosition(static_cast<int>(std::clamp<std::int64_t>(id - 1, -1, list.Count())), list.Count(), "soil element",
                  id);
    if (cluster)
      CheckPosition(clusterLocalIndex, cluster->SoilElemList().Count(), "cluster element position", clusterLocalIndex);
    list.AddAt(static_cast<int>(id - 1), element.release());
    if (cluster) cluster->SoilElemList().AddAt(clusterLocalIndex, raw);
  } else {
    list.Add(element.release());
    if (cluster) cluster->SoilElemList().Add(raw);
  }
  return raw;
}

void TSoilElementSetUp::InitializeSoilElements() {
  model::TSoilElemList& list = FModel.SoilElementList();
  // Whether any element is filtered: a read of every element's flag, on
  // all cores.
  const int count = list.Count();
  TSoilElem* const* items = count > 0 ? &*list.begin() : nullptr;
  std::atomic<bool> removed{false};
  runtime::ExecuteClaimedBlocks("Filtered soil elements", (count + kCreationBlock - 1) / kCreationBlock, [&](int b) {
    if (removed.load(std::memory_order_relaxed)) return;
    for (int i = b * kCreationBlock; i < std::min(count, (b + 1) * kCreationBlock); ++i)
      if (items[i] && items[i]->IsFiltered()) {
        removed.store(true, std::memory_order_relaxed);
        return;
      }
  });
  if (removed.load()) {
    // Elements leave the clusters' lists first: the model's list frees them.
    for (const auto& cluster : FModel.Clusters()) {
      model::TSoilElemList& own = cluster->SoilElemList();
      for (int i = own.Count() - 1; i >= 0; --i)
        if (own.Items(i) && own.Items(i)->IsFiltered()) own.Delete(i);
    }
    for (int i = list.Count() - 1; i >= 0; --i)
      if (list.Items(i) && list.Items(i)->IsFiltered()) list.Delete(i);
    // Setting the IDs directly and filing them once afterwards avoids the
    // clash of a new ID with an old one still filed.
    for (int i = 0; i < list.Count(); ++i)
      if (TSoilElem* element = list.Items(i)) element->SetGlobalID(TSoilElem::TGlobalID::CreateFromZeroBasedIndex(i));
    list.Resort();
    for (const auto& cluster : FModel.Clusters()) cluster->SoilElemList().Resort();
  }
  FSoilElementCount = list.Count();
}

void TSoilElementSetUp::InitializeStressPoints() {
  model::TSoilElemList& list = FModel.SoilElementList();
  model::TStressPointList& stressPoints = FModel.StressPoints();
  const std::int64_t needed = static_cast<std::int64_t>(list.Count()) * FModel.IntegrationPointsPerElement();
  if (needed > std::numeric_limits<std::int32_t>::max())
    throw runtime::EMathError(std::to_string(list.Count()) + " elements of " +
                              std::to_string(FModel.IntegrationPointsPerElement()) +
                              " stress points exceed the stress-point numbering");
  if (needed > stressPoints.IDLimit()) stressPoints.SetIDLimit(static_cast<std::int32_t>(needed));
  const int count = list.Count();
  const int perElement = FModel.IntegrationPointsPerElement();
  auto create = [&](int i) {
    TSoilElem* element = list.Items(i);
    if (element && !element->IsFiltered()) element->CreateStressPoints(stressPoints);
  };
  // Each element at the position its ID names, with the stress points per
  // element of the mesh, makes the IDs of a range of its own: then the
  // points are made on all cores, each in its place of a block reserved
  // for all of them (the last element makes the highest ID, so the list
  // ends where it would end). Otherwise (IDs given twice, other lists) one
  // by one in list order, as the first of two elements with the same ID
  // keeps its points.
  const TSoilElem* last = count > 0 ? list.Items(count - 1) : nullptr;
  std::atomic<bool> ownRanges{stressPoints.Count() == 0 && needed > 0 && perElement > 0 && last != nullptr &&
                              !last->IsFiltered()};
  const int blocks = (count + kCreationBlock - 1) / kCreationBlock;
  if (ownRanges.load())
    runtime::ExecuteClaimedBlocks("Stress point ranges", blocks, [&](int b) {
      for (int i = b * kCreationBlock; i < std::min(count, (b + 1) * kCreationBlock); ++i) {
        const TSoilElem* element = list.Items(i);
        if (element && (element->GlobalID().AsOneBasedIndex() != i + 1 || element->NrStressPoints() != perElement)) {
          ownRanges.store(false, std::memory_order_relaxed);
          return;
        }
      }
    });
  if (ownRanges.load()) {
    stressPoints.ReserveSoilPoints(static_cast<std::int32_t>(needed));
    // Blocks of the loop on huge pages of their own of the reserved block
    // (element i makes the points of places i * perElement ..).
    const runtime::THugePageBlocks pointBlocks(stressPoints.ReservedBlock(),
                                               sizeof(model::TStressPoint) * static_cast<std::size_t>(perElement),
                                               static_cast<std::size_t>(count), kCreationBlock);
    runtime::ExecuteClaimedBlocks("Stress points", pointBlocks.Count(), [&](int b) {
      for (std::size_t i = pointBlocks.Begin(b); i < pointBlocks.Begin(b + 1); ++i) create(static_cast<int>(i));
    });
  } else {
    for (int i = 0; i < count; ++i) create(i);
  }
  FStressPointCount = stressPoints.Count();
}

void TSoilElementSetUp::EnableSoilUsedforCurves() {
  model::TSoilElemList& list = FModel.SoilElementList();
  for (TSoilElem* element : list)
    if (element) element->SetIsFiltered(true);
  for (const auto& cluster : FModel.Clusters()) cluster->SetIsFiltered(true);
  std::set<model::TNode*> nodes;
  for (TSoilElem::TGlobalID id : FSoilUsedForCurves) {
    TSoilElem* element = list.Get(id);
    if (!element) continue;
    element->SetIsFiltered(false);
    if (element->Cluster()) element->Cluster()->SetIsFiltered(false);
    for (model::TNode* node : element->Nodes())
      if (node) nodes.insert(node);
  }
  auto filtered = std::make_unique<std::vector<model::TNode*>>(nodes.begin(), nodes.end());
  filtered->insert(filtered->end(), FStructureNodesUsedForCurves.begin(), FStructureNodesUsedForCurves.end());
  std::stable_sort(filtered->begin(), filtered->end(),
                   [](const model::TNode* a, const model::TNode* b) { return a->ID() < b->ID(); });
  FFilteredNodes = std::move(filtered);
}

void TSoilElementSetUp::SwitchOnAllSoil() {
  for (TSoilElem* element : FModel.SoilElementList())
    if (element) element->SetIsActive(true);
}

void TSoilElementSetUp::TestCurvedSoil() {
  // Each element sets its own flag from its nodes' positions: on all cores.
  const model::TSoilElemList& list = FModel.SoilElementList();
  const int count = list.Count();
  TSoilElem* const* items = count > 0 ? &*list.begin() : nullptr;
  runtime::ExecuteClaimedBlocks("Curved soil elements", (count + kCreationBlock - 1) / kCreationBlock, [&](int b) {
    for (int i = b * kCreationBlock; i < std::min(count, (b + 1) * kCreationBlock); ++i)
      if (TSoilElem* element = items[i]) element->TestCurved();
  });
}

void TSoilElementSetUp::CalculateClusterCenterPoints() {
  // One cluster per task: each sums its own elements in their order.
  const model::TClusterList& clusters = FModel.Clusters();
  runtime::ExecuteClaimedBlocks("Cluster center points", clusters.Count(),
                                [&](int index) { clusters.Items(index).CalculateCenterPoint(); });
}

bool TSoilElementSetUp::HasSoil() const {
  for (const TSoilElem* element : FModel.SoilElementList())
    if (element && element->IsActive() && !element->IsFiltered()) return true;
  return false;
}

bool TSoilElementSetUp::TestSoilMat() const {
  // A filtered cluster (one no curve point lies in, when steps are loaded
  // for curves) is not read: it has no material and needs none.
  for (const auto& cluster : FModel.Clusters())
    if (!cluster->IsFiltered() && !cluster->Material()) return false;
  return true;
}

void TSoilElementSetUp::CheckUsedSoilModel() {
  FCamClay = FSoftening = FUserDefined = false;
  for (const auto& cluster : FModel.Clusters()) {
    const TSoilMaterialFacts facts = FModel.GetMaterialFacts(*cluster);
    if (!facts.HasMaterial) continue;
    FCamClay = FCamClay || facts.IsCamClay;
    FSoftening = FSoftening || facts.IsSoftening;
    FUserDefined = FUserDefined || facts.IsUserDefined;
    if (FCamClay && FSoftening && FUserDefined) break;
  }
}

void TSoilElementSetUp::DetermineSoilModelTypes() {
  FSoilModelTypeSet = {};
  for (const auto& cluster : FModel.Clusters()) {
    const TSoilMaterialFacts facts = FModel.GetMaterialFacts(*cluster);
    const model::TSoilModelType type = facts.HasMaterial ? facts.SoilModelType : model::smNone;
    if (type < model::kSoilModelTypeCount) FSoilModelTypeSet.Include(type);
  }
}

bool TSoilElementSetUp::IsPlasticPointTypeAvailable(int kind) const {
  switch (kind) {
    case 3: return FCamClay || FSoftening;
    case 4: return FSoftening;
    case 5:
      return FSoftening || FSoilModelTypeSet.Contains(model::smConcrete) ||
             FSoilModelTypeSet.Contains(model::smUBC3DQLM);
    case 6: return FSoftening || FSoilModelTypeSet.Contains(model::smUBC3DQLM);
    default: return true;
  }
}

model::TStressPoint* TSoilElementSetUp::GetStressPoint(std::int32_t stressPointNumber,
                                                       bool includeInactiveSoilElements) const {
  for (const TSoilElem* element : FModel.SoilElementList()) {
    if (!element || element->IsFiltered()) continue;
    if (!element->IsActive() && !includeInactiveSoilElements) continue;
    for (int k = 0; k < element->NrStressPoints(); ++k) {
      model::TStressPoint* point = element->GetStressPoint(k);
      if (point && point->ID() == stressPointNumber) return point;
    }
  }
  return nullptr;
}

TSoilElem* TSoilElementSetUp::GetStressPointSoil(const model::TStressPoint* stressPoint) const {
  if (!stressPoint) return nullptr;
  for (TSoilElem* element : FModel.SoilElementList()) {
    if (!element || element->IsFiltered() || !element->IsActive()) continue;
    for (int k = 0; k < element->NrStressPoints(); ++k)
      if (element->GetStressPoint(k) == stressPoint) return element;
  }
  return nullptr;
}

TSoilElem* TSoilElementSetUp::GetNodeSoil(const model::TNode* node) const {
  if (!node) return nullptr;
  for (TSoilElem* element : FModel.SoilElementList())
    if (element && element->GetNodeIndex(node->ID()) >= 0) return element;
  return nullptr;
}

void TSoilElementSetUp::DetermineApproximateSoilElementSizes() {
  for (const TSoilElem* element : FModel.SoilElementList()) {
    if (!element) continue;
    const double size = element->GetApproximateSize();
    FMinAproxElementSize = std::min(FMinAproxElementSize, size);
    FMaxAproxElementSize = std::max(FMaxAproxElementSize, size);
  }
}

double TSoilElementSetUp::GetMinApproximateSoilElementSize() {
  if (FMinAproxElementSize == std::numeric_limits<double>::infinity()) DetermineApproximateSoilElementSizes();
  return FMinAproxElementSize;
}

double TSoilElementSetUp::GetMaxApproximateSoilElementSize() {
  if (FMinAproxElementSize == std::numeric_limits<double>::infinity()) DetermineApproximateSoilElementSizes();
  return FMaxAproxElementSize;
}

}  // namespace vrk::results
