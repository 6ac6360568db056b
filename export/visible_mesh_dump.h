#pragma once
// The visible-mesh text dumps ("Export visible contours" of the developer
// menu): the soil elements a view shows and the outer faces of that set as
// five text files of numbers, in the form the centre-line detection takes
// as input. Elements, nodes and clusters are numbered from 0 (ID - 1).
//
//   nodes.txt      every node of the model: "x y z" ("%.17g", decimal
//                  point);
//   faces.txt      every outer face of the visible set: the element's
//                  cluster, then its nodes (3D: each sub-triangle's nodes
//                  reversed; 2D: the side's nodes), each followed by a
//                  space;
//   elements.txt   every visible element by cluster ID: the cluster, then
//                  the element's nodes, each followed by a space;
//   finitemesh.txt the linear sub-elements, "-1 " and 4 (3D) or 3 (2D)
//                  indices a line;
//   contour.txt    the outer faces' triangles (3D, 3 indices a line) or
//                  edges (2D, 2 indices);
// written in this order into "folder", replacing earlier ones, lines ended
// by CR LF; indices left over after the last full line are not written.
// With every element hidden nodes.txt still lists the nodes and the other
// four are empty.
//
// Failures raise EExportError naming the file (what was written before
// stays); a 3D side whose sub-faces are not triangles raises
// model::EModelError "Expected 3 nodes per subface." after nodes.txt and
// before faces.txt.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vrk::model {
class TSoilElem;
}
namespace vrk::results {
class TDataModel;
}

namespace vrk::exports {

inline constexpr const char* kVisibleMeshFiles[] = {"nodes.txt", "faces.txt", "elements.txt", "finitemesh.txt",
                                                    "contour.txt"};

// The lines of an index list in groups of "group": "-1 i1 i2 ...".
std::vector<std::string> IndexGroupLines(const std::vector<std::int32_t>& indices, int group);

void DumpVisibleMesh(results::TDataModel& dataModel, const std::function<bool(const model::TSoilElem&)>& isVisible,
                     bool is3D, const std::filesystem::path& folder);

}  // namespace vrk::exports
