/*
 * Copies clusters, nodes, soil elements, stress points and material-point counts from the library
 * into the data model, in that order, because later stages read what earlier ones stored: elements
 * need the clusters' sizes and the numbered nodes, stress points need the elements. The library
 * counts from zero while the model numbers clusters and nodes from one, hence the shifts by one.
 * Element indices, node indices and cluster sizes are checked before use and raise when out of
 * range. A node, stress point or material point count of 2^31 or more skips its own stage instead.
 */
#include "results/rodkin/rodkin_mesh_loader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/model_errors.h"
#include "results/datamodel/data_model.h"
#include "results/rodkin/rodkin_library.h"
#include "runtime/format.h"

namespace vrk::results::rodkin {

namespace {

// Counts of 2^31 or more do not fit the model's 32-bit numbering.
constexpr std::uint64_t kRodkinCountLimit = std::uint64_t{1} << 31;

// The text continues the sentence, so callers start it with the answered value, as in: 7 to
// "element of a cluster" for cluster 0 position 2, which is not below 5.
[[noreturn]] void RaiseWrongRodkinAnswer(const std::string& text) {
  throw model::EModelError("The in-house results library answered " + text);
}

// An index answered by "query" must lie below "count".
void CheckRodkinIndex(std::uint64_t index, std::uint64_t count, const char* query, const std::string& context) {
  if (index >= count)
    RaiseWrongRodkinAnswer(std::to_string(index) + " to \"" + query + "\"" + context + ", which is not below " +
                           std::to_string(count));
}

void LoadRodkinClusters(TDataModel& dataModel, TRodkinMeshInterface& mesh, std::uint64_t elementCount) {
  const std::uint64_t clusterCount = mesh.ClusterCount();
  // The largest accepted count is 2^31 - 1, so the highest cluster ID, c + 1, still fits 32 bits.
  CheckRodkinIndex(clusterCount, kRodkinCountLimit, "cluster count", "");
  for (std::uint64_t c = 0; c < clusterCount; ++c) {
    const std::uint64_t elements = mesh.ClusterElementCount(c);
    // The + 1 makes the bound inclusive: in a mesh of 10 elements one cluster may hold all 10,
    // while 11 raises.
    CheckRodkinIndex(elements, elementCount + 1, "elements of a cluster", " for cluster " + std::to_string(c));
    model::TCluster& cluster = dataModel.SoilSetUp().AddCluster(static_cast<std::int32_t>(c + 1));
    cluster.SetNPts(0);
    // LoadRodkinSoilElements uses this size as its loop bound when it asks for the cluster's
    // elements.
    cluster.SetNel(static_cast<std::int32_t>(elements));
    cluster.AnticipateSoilElementCount(static_cast<int>(elements));
  }
}

// A count beyond the limit leaves the node list and NrNodes as they were; the element stage then
// treats the mesh as having no nodes.
void LoadRodkinNodes(TDataModel& dataModel, TRodkinMeshInterface& mesh, std::uint64_t nodeCount) {
  if (nodeCount >= kRodkinCountLimit) return;
  dataModel.GenInfo().NrNodes = static_cast<std::int32_t>(nodeCount);
  model::TNodeList& nodes = dataModel.Nodes();
  for (std::uint64_t n = 0; n < nodeCount; ++n) {
    const auto xyz = mesh.NodeCoordinates(n);
    nodes.AddNode(static_cast<std::int32_t>(n + 1), xyz[0], xyz[1], xyz[2]).SetIsSoilNode(true);
  }
}

// Walks the elements cluster by cluster rather than by global index, because an element is created
// with its cluster and its position there. The list position of a cluster doubles as the library's
// cluster index, so both must keep the same order.
void LoadRodkinSoilElements(TDataModel& dataModel, TRodkinMeshInterface& mesh, std::uint64_t elementCount,
                            std::uint64_t nodeCount) {
  model::TGenInfo& genInfo = dataModel.GenInfo();
  genInfo.NrSoilElements = static_cast<std::int32_t>(elementCount);
  // Element 0 sets the node count that all the others must match. An empty mesh has no element 0
  // to ask, so 0 is stored.
  const std::uint64_t nodesPerElement = elementCount > 0 ? mesh.ElementNodeCount(0) : 0;
  CheckRodkinIndex(nodesPerElement, 64, "nodes of an element", " for element 0");
  genInfo.NrNodesPerElement = static_cast<std::int32_t>(nodesPerElement);
  TSoilElementSetUp& setUp = dataModel.SoilSetUp();
  setUp.AnticipateSoilElementCount(static_cast<int>(elementCount));

  // Without nodes (a count beyond the limit) no element can have any.
  const std::uint64_t loadedNodes = nodeCount < kRodkinCountLimit ? nodeCount : 0;
  // One flag for each global index; it exposes an element handed out twice during the loop and one
  // never handed out after it.
  std::vector<bool> placed(elementCount, false);
  std::vector<model::TNode*> elementNodes;
  model::TClusterList& clusters = dataModel.Clusters();
  for (int c = 0; c < clusters.Count(); ++c) {
    model::TCluster& cluster = clusters.Items(c);
    for (int k = 0; k < cluster.Nel(); ++k) {
      // k counts within the cluster and g within the whole mesh: position 0 of the second cluster
      // may well be element 12.
      const std::uint64_t g = mesh.ClusterElement(static_cast<std::uint64_t>(c), static_cast<std::uint64_t>(k));
      const std::string where = " for cluster " + std::to_string(c) + " position " + std::to_string(k);
      CheckRodkinIndex(g, elementCount, "element of a cluster", where);
      if (placed[g])
        RaiseWrongRodkinAnswer("element " + std::to_string(g) + " twice to \"element of a cluster\"" + where);
      placed[g] = true;
      const std::uint64_t materialPoints = mesh.ElementMaterialPointCount(g);
      const std::uint64_t elementNodeCount = mesh.ElementNodeCount(g);
      if (elementNodeCount != nodesPerElement)
        RaiseWrongRodkinAnswer(std::to_string(elementNodeCount) + " to \"nodes of an element\" for element " +
                               std::to_string(g) + ", " + std::to_string(nodesPerElement) + " expected");
      model::TSoilElem* element = setUp.CreateNewSoilElement(
          model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(static_cast<std::int32_t>(g)), &cluster, true, k,
          materialPoints > 0);
      elementNodes.clear();
      for (std::uint64_t j = 0; j < elementNodeCount; ++j) {
        const std::uint64_t node = mesh.ElementNode(g, j);
        // When the node stage was skipped, loadedNodes is 0 and any answer raises here, before a
        // node that was never added is looked up.
        CheckRodkinIndex(node, loadedNodes, "node of an element",
                         " for element " + std::to_string(g) + " local node " + std::to_string(j));
        elementNodes.push_back(dataModel.Nodes().Get(static_cast<std::int32_t>(node + 1)));
      }
      element->SetNodes(elementNodes);
      // Elements start active; TRodkinTools::ApplyResultsToDataModel later replaces this with the
      // activity reported for the step.
      element->SetIsActive(true);
      element->TestDegenerated();
      element->CalculateDet();
    }
  }
  // Doubles were refused above, so a gap means the cluster sizes add up to less than the element
  // count, as with clusters of 4 and 5 in a mesh of 10.
  for (std::uint64_t g = 0; g < elementCount; ++g)
    if (!placed[g])
      RaiseWrongRodkinAnswer("no cluster position to \"element of a cluster\" for element " + std::to_string(g));
  setUp.InitializeSoilElements();
}

void LoadRodkinStressPoints(TDataModel& dataModel, TRodkinMeshInterface& mesh, std::uint64_t elementCount) {
  const std::uint64_t stressPointCount = mesh.StressPointCount();
  if (stressPointCount >= kRodkinCountLimit) return;
  model::TStressPointList& stressPoints = dataModel.StressPoints();
  // The limit is only ever raised, and before the elements create their stress points in this
  // list.
  if (stressPointCount > static_cast<std::uint64_t>(stressPoints.IDLimit()))
    stressPoints.SetIDLimit(static_cast<std::int32_t>(stressPointCount));
  model::TGenInfo& genInfo = dataModel.GenInfo();
  // Stays 0 for a mesh without elements; otherwise the last element's count remains.
  genInfo.NrStressPointsPerElement = 0;
  model::TSoilElemList& elements = dataModel.SoilElementList();
  const int count = static_cast<int>(std::min<std::uint64_t>(elementCount, elements.Count()));
  for (int i = 0; i < count; ++i) {
    model::TSoilElem* element = elements.Items(i);
    element->CreateStressPoints(stressPoints);
    genInfo.NrStressPointsPerElement = element->NrStressPoints();
    for (int j = 0; j < element->NrStressPoints(); ++j) {
      // i is used both as position in the model's element list and as the library's element index,
      // so that list must be in global order.
      const auto xyz = mesh.StressPointCoordinates(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(j));
      element->GetStressPoint(j)->SetCoord({xyz[0], xyz[1], xyz[2]});
    }
  }
}

void LoadRodkinMaterialPointCounts(TDataModel& dataModel, TRodkinMeshInterface& mesh) {
  const std::uint64_t materialPointCount = mesh.MaterialPointCount();
  if (materialPointCount >= kRodkinCountLimit) return;
  model::TGenInfo& genInfo = dataModel.GenInfo();
  genInfo.NrMaterialPointsPerElement = 0;
  model::TClusterList& clusters = dataModel.Clusters();
  for (int c = 0; c < clusters.Count(); ++c) {
    const std::uint64_t elements = static_cast<std::uint64_t>(clusters.Items(c).Nel());
    const std::uint64_t points = mesh.ClusterMaterialPointCount(static_cast<std::uint64_t>(c));
    CheckRodkinIndex(points, materialPointCount + 1, "material points of a cluster",
                     " for cluster " + std::to_string(c));
    // The first cluster with both elements and material points decides for the whole mesh. The
    // division drops the remainder: 40 points in 12 elements give 3.
    if (elements != 0 && points != 0) {
      genInfo.NrMaterialPointsPerElement = static_cast<std::int32_t>(points / elements);
      break;
    }
  }
}

}  // namespace

void LoadRodkinMesh(TDataModel& dataModel) {
  if (!dataModel.GetIsRodkin()) return;
  TRodkinMeshInterface& mesh = *dataModel.RodkinMesh();
  const std::uint64_t elementCount = mesh.ElementCount();
  // Checked before anything is built, so the later 32-bit casts of this count and the elementCount
  // + 1 bound hold.
  CheckRodkinIndex(elementCount, kRodkinCountLimit, "element count", "");
  const std::uint64_t nodeCount = mesh.NodeCount();
  LoadRodkinClusters(dataModel, mesh, elementCount);
  LoadRodkinNodes(dataModel, mesh, nodeCount);
  LoadRodkinSoilElements(dataModel, mesh, elementCount, nodeCount);
  LoadRodkinStressPoints(dataModel, mesh, elementCount);
  LoadRodkinMaterialPointCounts(dataModel, mesh);
}

}  // namespace vrk::results::rodkin
