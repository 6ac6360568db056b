#include "results/loaders/zms_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "results/datamodel/data_model.h"
#include "results/loaders/soil_element_completion.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/format.h"
#include "runtime/scope_guard.h"
#include "runtime/translation.h"

namespace vrk::results {

void TZmsLoader::ReadBlocks() {
  ReadClusters();
  ReadNodeCoordinates();
  ReadSoilElements();
  if (DataModel().CallType() == model::TCallType::GeneratedMesh) ReadFixities();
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
  const TIntBlockView counts = Blocks().Ints("CLUSTEL");
  if (!counts.Present()) return;
  DataModel().Clusters().Clear();
  std::int64_t total = 0;
  for (int k = 0; k < counts.Count(); ++k) {
    model::TCluster& cluster = DataModel().SoilSetUp().AddCluster(k + 1);
    cluster.SetNel(counts.Get(k));
    total += std::max(counts.Get(k), 0);
  }
  // Counts beyond the input file's element count run past the table. The
  // table itself is made once the connectivity block has confirmed the
  // count, so a wild count in the input file allocates nothing.
  const std::int32_t soilElements = DataModel().GenInfo().NrSoilElements;
  if (soilElements > 0 && total > soilElements) counts.ReportWrongSize();
}

void TZmsLoader::BuildClusterBlock(std::int32_t soilElements) {
  FClusterBlock.assign(static_cast<std::size_t>(soilElements) + 1, nullptr);
  std::size_t next = 0;
  for (const auto& cluster : DataModel().Clusters())
    for (std::int32_t i = 0; i < cluster->Nel() && next < FClusterBlock.size(); ++i)
      FClusterBlock[next++] = cluster.get();
}

void TZmsLoader::ReadNodeCoordinates() {
  if (HasErrors()) return;
  const TDblBlockView coordinates = Blocks().Doubles("NODECOO");
  if (!coordinates.Present() || !coordinates.RequireFiniteCoordinates(3)) return;
  const std::size_t nodeCount = static_cast<std::size_t>(coordinates.Count() / 3);
  DataModel().GenInfo().NrNodes = static_cast<std::int32_t>(nodeCount);
  model::TNodeList& nodes = DataModel().Nodes();
  nodes.AddNodes(coordinates.Values().first(3 * nodeCount), true);
  DataModel().SetLastMeshNodeIndex(nodes.Count() + 1);
}

void TZmsLoader::ReadSoilElements() {
  DataModel().SetLeftOutElementNote({});
  if (HasErrors()) return;
  model::TGenInfo& genInfo = DataModel().GenInfo();
  const std::int32_t nodesPerElement = genInfo.NrNodesPerElement;
  const bool tetrahedra = nodesPerElement == 10 || nodesPerElement == 4;
  const TBlockAccess blocks = Blocks();
  TIntBlockView connectivity(blocks.QualifiedName("FSSOILC", files::btInteger), blocks.Errors());
  if (tetrahedra) connectivity = blocks.Ints("FSSOILC", TBlockNeed::Optional);
  if (!connectivity.Present()) connectivity = blocks.Ints("SOILELM", TBlockNeed::Optional);
  const std::string& blockName = connectivity.QualifiedName();
  if (!connectivity.Present()) {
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
  const std::int64_t valueCount = connectivity.Count();
  if (genInfo.NrSoilElements != 0) {
    if (valueCount != std::int64_t{nodesPerElement} * genInfo.NrSoilElements) {
      AddError(runtime::TranslateUiText("Wrong size of soil element connectivity block(ZMS)"));
      return;
    }
  } else {
    genInfo.NrSoilElements = static_cast<std::int32_t>(valueCount / nodesPerElement);
  }
  // The parallel pass must find a node for every reference.
  const std::int32_t nodeCount = DataModel().Nodes().Count();
  const std::span<const std::int32_t> references =
      connectivity.Values().first(static_cast<std::size_t>(genInfo.NrSoilElements) * nodesPerElement);
  // On all cores; the first reference outside is the one reported.
  constexpr std::size_t kReferenceBlock = std::size_t{1} << 16;
  const int referenceBlocks = static_cast<int>((references.size() + kReferenceBlock - 1) / kReferenceBlock);
  std::vector<std::size_t> firstOutside(static_cast<std::size_t>(referenceBlocks), references.size());
  runtime::ExecuteClaimedBlocks("Element node references", referenceBlocks, [&](int b) {
    const std::size_t from = static_cast<std::size_t>(b) * kReferenceBlock;
    const auto part = references.subspan(from, std::min(kReferenceBlock, references.size() - from));
    const auto outside = std::find_if(part.begin(), part.end(), [nodeCount](std::int32_t node) {
      return static_cast<std::uint32_t>(node) - 1u >= static_cast<std::uint32_t>(nodeCount);
    });
    if (outside != part.end())
      firstOutside[static_cast<std::size_t>(b)] = from + static_cast<std::size_t>(outside - part.begin());
  });
  if (const auto outside = std::ranges::min_element(firstOutside);
      outside != firstOutside.end() && *outside < references.size()) {
    AddError(InvalidNodeText(references[*outside], blockName));
    return;
  }
  // Only an element that names a node twice can be one whose corners
  // coincide, which is left out of the mesh.
  const bool repeats = FirstRowRepeatingANode(references, nodesPerElement).has_value();

  BuildClusterBlock(genInfo.NrSoilElements);
  model::TSoilElemList& elements = DataModel().SoilElementList();
  TSoilElementSetUp& setUp = DataModel().SoilSetUp();
  // The rows of the block are the positions of the list.
  if (elements.Count() != 0) {
    connectivity.ReportWrongSize();
    return;
  }
  // Filing one by one would sort the index at every element; the guard
  // sorts once, also when creation raises.
  elements.Reserve(genInfo.NrSoilElements);
  elements.StartLargeAdd();
  for (const auto& cluster : DataModel().Clusters()) {
    cluster->SoilElemList().Reserve(std::min(cluster->Nel(), genInfo.NrSoilElements));
    cluster->SoilElemList().StartLargeAdd();
  }
  runtime::IScopeAction endLargeAdd = runtime::CreateScopeExitGuard([this, &elements] {
    elements.EndLargeAdd();
    for (const auto& cluster : DataModel().Clusters()) cluster->SoilElemList().EndLargeAdd();
  });
  // The elements before the first without a cluster are made (on all
  // cores), and that one is refused.
  const auto clusters =
      std::span<model::TCluster* const>(FClusterBlock).first(static_cast<std::size_t>(genInfo.NrSoilElements));
  const std::size_t withCluster =
      static_cast<std::size_t>(std::find(clusters.begin(), clusters.end(), nullptr) - clusters.begin());
  setUp.CreateNewSoilElements(clusters.first(withCluster));
  if (withCluster < clusters.size()) {
    AddError(runtime::TranslateUiText("No cluster found for soil element") + " " + std::to_string(withCluster));
    return;
  }
  endLargeAdd.Release();

  CompleteSoilElements(elements, DataModel().Nodes(), connectivity.Values(), nodesPerElement);
  // An element that names a node twice but whose corners do not all
  // coincide stays in the mesh, flat or twisted: it is refused, named as
  // the mesh names any element with a repeated node.
  if (repeats)
    for (int e = 0; e < elements.Count(); ++e) {
      const model::TSoilElem* element = elements.Items(e);
      if (element == nullptr || element->IsFiltered()) continue;
      const std::int32_t node =
          FirstRepeatedNode(references.subspan(static_cast<std::size_t>(e) * nodesPerElement, nodesPerElement));
      if (node != 0) {
        AddError(RepeatedNodeText(e + 1, node, blockName));
        return;
      }
    }
  if (repeats)
    for (int e = 0; e < elements.Count(); ++e)
      if (const model::TSoilElem* element = elements.Items(e); element != nullptr && element->IsFiltered()) {
        DataModel().SetLeftOutElementNote(LeftOutElementText(
            e + 1,
            FirstRepeatedNode(references.subspan(static_cast<std::size_t>(e) * nodesPerElement, nodesPerElement)),
            blockName));
        break;
      }
  setUp.InitializeSoilElements();
  // Each block's smallest, then the smallest of those in block order: the
  // determinant the walk in list order would keep.
  constexpr int kDetBlock = 8192;
  const int elementCount = elements.Count();
  const int detBlocks = (elementCount + kDetBlock - 1) / kDetBlock;
  std::vector<double> smallestOfBlock(static_cast<std::size_t>(detBlocks), 1e200);
  model::TSoilElem* const* items = elementCount > 0 ? &*elements.begin() : nullptr;
  runtime::ExecuteClaimedBlocks("Smallest determinant", detBlocks, [&](int b) {
    double least = 1e200;
    for (int i = b * kDetBlock; i < std::min(elementCount, (b + 1) * kDetBlock); ++i)
      least = std::min(least, items[i]->Det());
    smallestOfBlock[static_cast<std::size_t>(b)] = least;
  });
  double smallest = 1e200;
  for (const double least : smallestOfBlock) smallest = std::min(smallest, least);
  genInfo.SmallestElem = 0.5 * std::sqrt(smallest);
}

void TZmsLoader::ReadFixities() {
  if (HasErrors()) return;
  auto& fixedX = DataModel().FixationsX();
  auto& fixedY = DataModel().FixationsY();
  auto& fixedZ = DataModel().FixationsZ();
  fixedX.clear();
  fixedY.clear();
  fixedZ.clear();
  constexpr double kZero = 1e-10;
  constexpr double kFree = 99000;
  const TBlockAccess blocks = Blocks();
  if (const TDblBlockView triples = blocks.Doubles("DISPLAC", TBlockNeed::Optional); triples.Present()) {
    const std::int64_t nodes = std::min<std::int64_t>(DataModel().GenInfo().NrNodes, triples.Count() / 3);
    for (std::int32_t n = 1; n <= nodes; ++n) {
      const double a = triples.Get(3 * (n - 1));
      const double b = triples.Get(3 * (n - 1) + 1);
      const double c = triples.Get(3 * (n - 1) + 2);
      if (std::abs(a) < kZero && b > kFree) fixedX.push_back(n);
      if (std::abs(b) < kZero && a > kFree) fixedY.push_back(n);
      if (std::abs(c) < kZero) fixedZ.push_back(n);
      if (std::abs(a) < kZero && std::abs(b) < kZero) {
        fixedX.push_back(n);
        fixedY.push_back(n);
      }
    }
  }
  if (const TDblBlockView quadruples = blocks.Doubles("DISPLA2", TBlockNeed::Optional); quadruples.Present()) {
    constexpr double kUnbounded = 1e10;
    auto fixes = [](double own, double other1, double other2) {
      auto zeroOrFree = [](double v) { return std::abs(v) < kZero || std::abs(v) > kUnbounded; };
      return std::abs(own) < kZero && zeroOrFree(other1) && zeroOrFree(other2);
    };
    for (int q = 0; q + 4 <= quadruples.Count(); q += 4) {
      std::int32_t node = 0;
      if (!quadruples.NodeNumber(q, node)) return;
      const double dx = quadruples.Get(q + 1), dy = quadruples.Get(q + 2), dz = quadruples.Get(q + 3);
      if (fixes(dx, dy, dz)) fixedX.push_back(node);
      if (fixes(dy, dx, dz)) fixedY.push_back(node);
      if (fixes(dz, dx, dy)) fixedZ.push_back(node);
    }
  }
}

}  // namespace vrk::results
