#include "results/loaders/zms_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "results/loaders/soil_element_completion.h"

namespace vrk::results {

namespace {

// A node number stored as a double: nearest, halves to even; false when it
// is not finite or beyond the integers.
bool ZmsRoundNodeNumber(double value, std::int32_t& nodeNumber) {
  if (!std::isfinite(value)) return false;
  const double rounded = std::nearbyint(value);
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
    return false;
  nodeNumber = static_cast<std::int32_t>(rounded);
  return true;
}

}  // namespace

void TZmsLoader::ReadBlocks() {
  ReadClusters();
  ReadNodeCoordinates();
  ReadSoilElements();
  if (FDataModel->CallType() == model::TCallType::GeneratedMesh) ReadFixities();
  ReadBeams();
  ReadPlates();
  ReadGeoGrids();
  ReadInterfaces();
  ReadPointSupports();
  ReadEmbeddedPiles();
  ReadPileBasePoints();
  ReadAnchors();
  ReadContractionNodes();
  ReadLoads(model::fsPointLoad, "FSLOA1C", "FSLOAD1");
  ReadLoads(model::fsLineLoad, "FSLOA3C", "FSLOAD3");
  ReadLoads(model::fsDistLoad, "FSDLOAC", "FSDLOAD");
  ReadWellsAndDrains();
}

void TZmsLoader::ReadClusters() {
  if (HasErrors()) return;
  const auto counts = InterimInts(*FBinFile, "CLUSTEL");
  if (!counts) {
    AddError(InterimUnableToFind("ZMS.CLUSTELI"));
    return;
  }
  FDataModel->Clusters().Clear();
  std::int64_t total = 0;
  for (std::size_t k = 0; k < counts->size(); ++k) {
    model::TCluster& cluster = FDataModel->SoilSetUp().AddCluster(static_cast<std::int32_t>(k + 1));
    cluster.SetNel((*counts)[k]);
    total += std::max((*counts)[k], 0);
  }
  // Without an element count from the input file the clusters' own counts
  // size the table; the connectivity block then gives the count.
  const std::int32_t soilElements = FDataModel->GenInfo().NrSoilElements;
  const std::int64_t entries = soilElements > 0 ? std::int64_t{soilElements} + 1 : total + 1;
  if (total >= entries) {
    AddError(InterimWrongSize("ZMS.CLUSTELI"));
    return;
  }
  FClusterBlock.assign(static_cast<std::size_t>(entries), nullptr);
  std::size_t next = 0;
  for (const auto& cluster : FDataModel->Clusters())
    for (std::int32_t i = 0; i < cluster->Nel(); ++i) FClusterBlock[next++] = cluster.get();
}

void TZmsLoader::ReadNodeCoordinates() {
  if (HasErrors()) return;
  const auto coordinates = InterimDoubles(*FBinFile, "NODECOO");
  if (!coordinates) {
    AddError(InterimUnableToFind("ZMS.NODECOOR"));
    return;
  }
  const std::size_t nodeCount = coordinates->size() / 3;
  FDataModel->GenInfo().NrNodes = static_cast<std::int32_t>(nodeCount);
  model::TNodeList& nodes = FDataModel->Nodes();
  for (std::size_t n = 0; n < nodeCount; ++n) {
    const double* xyz = coordinates->data() + 3 * n;
    nodes.Add(xyz[0], xyz[1], xyz[2]).SetIsSoilNode(true);
  }
  FDataModel->SetLastMeshNodeIndex(nodes.Count() + 1);
}

void TZmsLoader::ReadSoilElements() {
  if (HasErrors()) return;
  model::TGenInfo& genInfo = FDataModel->GenInfo();
  const std::int32_t nodesPerElement = genInfo.NrNodesPerElement;
  const bool tetrahedra = nodesPerElement == 10 || nodesPerElement == 4;
  auto connectivity = tetrahedra ? InterimInts(*FBinFile, "FSSOILC") : std::nullopt;
  const char* blockName = "ZMS.FSSOILCI";
  if (!connectivity) {
    connectivity = InterimInts(*FBinFile, "SOILELM");
    blockName = "ZMS.SOILELMI";
  }
  if (!connectivity) {
    AddError(runtime::TranslateUiText("Unable to find soil element connectivity block(ZMS)"));
    return;
  }
  // The element count may come from this block alone, divided by the
  // nodes per element: a count of 0 or less from the input file cannot
  // size anything.
  if (nodesPerElement <= 0) {
    AddError(runtime::Format(runtime::TranslateUiText("Wrong number of nodes per element (%d) for %s"),
                             {nodesPerElement, blockName}));
    return;
  }
  const std::int64_t valueCount = static_cast<std::int64_t>(connectivity->size());
  if (genInfo.NrSoilElements != 0) {
    if (valueCount != std::int64_t{nodesPerElement} * genInfo.NrSoilElements) {
      AddError(runtime::TranslateUiText("Wrong size of soil element connectivity block(ZMS)"));
      return;
    }
  } else {
    genInfo.NrSoilElements = static_cast<std::int32_t>(valueCount / nodesPerElement);
  }
  // The parallel pass must find a node for every reference.
  const std::int32_t nodeCount = FDataModel->Nodes().Count();
  for (std::int64_t i = 0; i < std::int64_t{genInfo.NrSoilElements} * nodesPerElement; ++i) {
    const std::int32_t node = (*connectivity)[static_cast<std::size_t>(i)];
    if (node < 1 || node > nodeCount) {
      AddError(runtime::Format(runtime::TranslateUiText("Node number %d of soil element %d in %s names no node"),
                               {node, i / nodesPerElement + 1, blockName}));
      return;
    }
  }

  model::TSoilElemList& elements = FDataModel->SoilElementList();
  TSoilElementSetUp& setUp = FDataModel->SoilSetUp();
  // The rows of the block are the positions of the list.
  if (elements.Count() != 0) {
    AddError(runtime::Format(runtime::TranslateUiText("Wrong size of %s"), {blockName}));
    return;
  }
  elements.StartLargeAdd();
  for (const auto& cluster : FDataModel->Clusters()) cluster->SoilElemList().StartLargeAdd();
  bool complete = true;
  for (std::int32_t i = 0; i < genInfo.NrSoilElements; ++i) {
    model::TCluster* cluster = static_cast<std::size_t>(i) < FClusterBlock.size() ? FClusterBlock[i] : nullptr;
    if (cluster == nullptr) {
      AddError(runtime::TranslateUiText("No cluster found for soil element") + " " + std::to_string(i));
      complete = false;
      break;
    }
    setUp.CreateNewSoilElement(model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(i), cluster, false, 0, false);
  }
  elements.EndLargeAdd();
  for (const auto& cluster : FDataModel->Clusters()) cluster->SoilElemList().EndLargeAdd();
  if (!complete) return;

  CompleteSoilElements(elements, FDataModel->Nodes(), *connectivity, nodesPerElement);
  setUp.InitializeSoilElements();
  double smallest = 1e200;
  for (const model::TSoilElem* element : elements) smallest = std::min(smallest, element->Det());
  genInfo.SmallestElem = 0.5 * std::sqrt(smallest);
}

void TZmsLoader::ReadFixities() {
  if (HasErrors()) return;
  auto& fixedX = FDataModel->FixationsX();
  auto& fixedY = FDataModel->FixationsY();
  auto& fixedZ = FDataModel->FixationsZ();
  fixedX.clear();
  fixedY.clear();
  fixedZ.clear();
  constexpr double kZero = 1e-10;
  constexpr double kFree = 99000;
  if (const auto triples = InterimDoubles(*FBinFile, "DISPLAC")) {
    const std::int64_t nodes = std::min<std::int64_t>(FDataModel->GenInfo().NrNodes, triples->size() / 3);
    for (std::int32_t n = 1; n <= nodes; ++n) {
      const double a = (*triples)[3 * (n - 1)];
      const double b = (*triples)[3 * (n - 1) + 1];
      const double c = (*triples)[3 * (n - 1) + 2];
      if (std::abs(a) < kZero && b > kFree) fixedX.push_back(n);
      if (std::abs(b) < kZero && a > kFree) fixedY.push_back(n);
      if (std::abs(c) < kZero) fixedZ.push_back(n);
      if (std::abs(a) < kZero && std::abs(b) < kZero) {
        fixedX.push_back(n);
        fixedY.push_back(n);
      }
    }
  }
  if (const auto quadruples = InterimDoubles(*FBinFile, "DISPLA2")) {
    constexpr double kUnbounded = 1e10;
    auto fixes = [](double own, double other1, double other2) {
      auto zeroOrFree = [](double v) { return std::abs(v) < kZero || std::abs(v) > kUnbounded; };
      return std::abs(own) < kZero && zeroOrFree(other1) && zeroOrFree(other2);
    };
    for (std::size_t q = 0; q + 4 <= quadruples->size(); q += 4) {
      std::int32_t node = 0;
      if (!ZmsRoundNodeNumber((*quadruples)[q], node)) {
        AddError(runtime::Format(runtime::TranslateUiText("Wrong node number in %s"), {"ZMS.DISPLA2R"}));
        return;
      }
      const double dx = (*quadruples)[q + 1], dy = (*quadruples)[q + 2], dz = (*quadruples)[q + 3];
      if (fixes(dx, dy, dz)) fixedX.push_back(node);
      if (fixes(dy, dx, dz)) fixedY.push_back(node);
      if (fixes(dz, dx, dy)) fixedZ.push_back(node);
    }
  }
}

}  // namespace vrk::results
