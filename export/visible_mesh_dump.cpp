/*
 * Turns the soil elements a predicate accepts into five text files of numbers. The predicate fills
 * a map of visible elements, and the contour search takes that map together with the whole element
 * list to find the outer sides. Each file is then formatted from one of these results or from the
 * node list. The faces and the contour file come from the same list of sides, so they describe the
 * same surface.
 */
#include "export/visible_mesh_dump.h"

#include <map>

#include "export/develop_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"
#include "model/model_errors.h"
#include "results/centerlines/center_line_detection.h"
#include "results/centerlines/elements_filters.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"

namespace vrk::exports {

namespace {

// The elements the predicate accepts.
class TVisibleElementsFilter : public results::TElementsFilterBase {
 public:
  TVisibleElementsFilter(results::TSoilElementMap& elements, const std::function<bool(const model::TSoilElem&)>& accept)
      : TElementsFilterBase(elements, true), FAccept(accept) {}
  bool AcceptsElement(const model::TSoilElem& soilElem) const override { return FAccept(soilElem); }

 private:
  // Held by reference, so the predicate must outlive the filter; DumpVisibleMesh uses the filter
  // as a temporary within one statement, while its own parameter is still alive.
  const std::function<bool(const model::TSoilElem&)>& FAccept;
};

// The trailing space lets callers append numbers without separators; at() throws if the local
// index lies beyond the element's nodes.
std::string NodeNumber(const model::TSoilElem& element, int localIndex) {
  return std::to_string(element.Nodes().at(static_cast<std::size_t>(localIndex))->ID() - 1) + " ";
}

}  // namespace

std::vector<std::string> IndexGroupLines(const std::vector<std::int32_t>& indices, int group) {
  std::vector<std::string> lines;
  // The group > 0 test also keeps the loop finite, since a group of 0 would never advance start.
  // With 10 indices in fours, starts 0 and 4 pass (4 and 8 <= 10) and start 8 fails (12 > 10),
  // which drops the last two.
  for (std::size_t start = 0; group > 0 && start + static_cast<std::size_t>(group) <= indices.size();
       start += static_cast<std::size_t>(group)) {
    std::string line = "-1";
    for (int k = 0; k < group; ++k) line += " " + std::to_string(indices[start + static_cast<std::size_t>(k)]);
    lines.push_back(line);
  }
  return lines;
}

void DumpVisibleMesh(results::TDataModel& dataModel, const std::function<bool(const model::TSoilElem&)>& isVisible,
                     bool is3D, const std::filesystem::path& folder) {
  // 1. The visible elements; 2. the outer faces of that set; 3. the points.
  results::TSoilElementMap visible;
  const std::vector<model::TSoilElem*> all = results::SoilElementsOf(dataModel.SoilElementList());
  TVisibleElementsFilter(visible, isVisible).FilterElements(all);
  const std::vector<results::TSoilElemSide> faces =
      results::TCenterLineDetection::CreateSoilElementsContour(&dataModel.SoilStructureLink(), all, visible);
  const std::vector<geometry::TVrkPointRec> points = results::TCenterLineDetection::CreatePoints(dataModel.Nodes());

  // 4. nodes.txt
  std::vector<std::string> lines;
  // 17 significant digits are enough to read back exactly the same double.
  for (const geometry::TVrkPointRec& p : points)
    lines.push_back(runtime::FormatDot("%.17g %.17g %.17g", {p.X, p.Y, p.Z}));
  WriteTextLines(folder / kVisibleMeshFiles[0], lines, false);

  // 5. faces.txt
  lines.clear();
  for (const auto& [element, side] : faces) {
    std::string line = std::to_string(element->ClusterID() - 1) + " ";
    const model::TShapeData& shape = element->GetSideShapeData(side);
    if (is3D) {
      for (int f = 0; f < shape.NrFaces(); ++f) {
        if (shape.GetNrFaceNodes(f) != 3) throw model::EModelError("Expected 3 nodes per subface.");
        // Corners go out last to first, so a sub-triangle with nodes a b c is written c b a, which
        // flips its orientation.
        for (const int k : {2, 1, 0}) line += NodeNumber(*element, shape.GetFaceNode(f, k));
      }
    } else {
      for (int k = 0; k < shape.NrNodeIndices(); ++k) line += NodeNumber(*element, shape.GetNodeIndices(k));
    }
    lines.push_back(line);
  }
  WriteTextLines(folder / kVisibleMeshFiles[1], lines, false);

  // 6. elements.txt, by cluster ID.
  std::map<std::int32_t, std::vector<const model::TSoilElem*>> byCluster;
  std::vector<model::TSoilElem*> visibleList;
  // The map sorts by cluster for elements.txt, while visibleList keeps the order of the visible
  // set, so finitemesh.txt is not regrouped by cluster.
  for (const auto& [id, element] : visible) {
    byCluster[element->ClusterID()].push_back(element);
    visibleList.push_back(element);
  }
  // The vector still holds the face lines, which would otherwise be repeated in elements.txt.
  lines.clear();
  for (const auto& [cluster, elements] : byCluster)
    for (const model::TSoilElem* element : elements) {
      // A cluster with ID 3 and an element with nodes 1, 5 and 6 give "2 0 4 5 ".
      std::string line = std::to_string(cluster - 1) + " ";
      for (const model::TNode* node : element->Nodes()) line += std::to_string(node->ID() - 1) + " ";
      lines.push_back(line);
    }
  WriteTextLines(folder / kVisibleMeshFiles[2], lines, false);

  // 7, 8. The index lists of the centre-line library.
  WriteTextLines(
      folder / kVisibleMeshFiles[3],
      IndexGroupLines(results::TCenterLineDetection::CreateFiniteMeshIndices(visibleList, is3D), is3D ? 4 : 3), false);
  WriteTextLines(folder / kVisibleMeshFiles[4],
                 IndexGroupLines(results::TCenterLineDetection::CreateContourIndices(faces, is3D), is3D ? 3 : 2),
                 false);
}

}  // namespace vrk::exports
