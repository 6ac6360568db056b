#pragma once
// TCenterLineDetection: automatic centre lines through the centre-line
// detection library (geometry/center_line_detection.h). It hands the
// library the geometry of the soil elements that make up a structure (all
// node coordinates, the elements as linear triangles or tetrahedra, the
// outer boundary of the selected elements) and turns the poly-lines it
// answers into point lists. The three entry points:
//  - CreateCenterLines: volume elements of a 2D or 3D model;
//  - CreateCenterLinesForCrossSection with nodes and elements: the element
//    faces that lie in a plane of a 3D model;
//  - CreateCenterLinesForCrossSection with cut polygons: the cut of a plane
//    cross section.
// The centre-line helpers (center_line_helper.h) turn the point lists into
// centre lines.
//
// Index lists use node id - 1: the point array holds all nodes of the data
// model in id order, so position k holds the node with id k + 1; the
// library ignores the nodes no element uses.
//
// Answers: a list of point lists, one per found line (a line with branches
// gives its branches; lines and branches of fewer than two points are
// dropped), or null when there was nothing to look at. Every library status
// is checked: a negative one raises ECenterLineDetectionError ("Exception
// in safecall method"); the library's result is freed in every case, also
// when nothing was asked of it (a null reference).
//
// Hidden toggles: "AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY" (3D: only the
// corner nodes of elements and sides), "AUTOMATIC_CENTERLINE_NO_BRINMO" (the
// library is told not to use a mesher library; this program's detection
// uses none, so nothing is loaded), "STRUCTURAL_FORCES_CROSS_SECTION_DEBUG" (the
// planar input is written to "CrossSectionGeometry.vtk" in a new private
// folder "gorvan-dump-XXXXXX" of the temporary folder).
//
// Main thread or any single thread; the calls share no state besides the
// replaceable library binding (tests only).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/center_line_detection.h"
#include "geometry/point.h"
#include "geometry/vector_types.h"
#include "model/definitions/data_model_enums.h"
#include "model/mesh/soil_element.h"
#include "runtime/errors.h"

namespace vrk::model {
class TNode;
class TNodeList;
class TSoilStructureLink;
}  // namespace vrk::model

namespace vrk::results {

class TCrossSectionSoilElemList;

// A negative status of the detection library.
class ECenterLineDetectionError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

using TCenterLinePointLists = std::vector<std::vector<geometry::TVrkPointRec>>;
using TSoilElemSide = std::pair<model::TSoilElem*, model::TModelComponentType>;
using TSoilElementsByID = std::map<model::TSoilElem::TGlobalID, model::TSoilElem*>;

// The two library calls; replaceable for tests (SetCenterLineDetectionLibrary).
struct TCenterLineDetectionLibrary {
  std::function<std::int32_t(const double* points, std::uint64_t pointCount, const std::int32_t* contourIndices,
                             std::uint64_t contourIndexCount, const std::int32_t* meshIndices,
                             std::uint64_t meshIndexCount, bool is3D, bool useMesherLibrary,
                             geometry::CenterLinesVector*& result)>
      Generate;
  std::function<std::int32_t(geometry::CenterLinesVector*& result)> DeleteAndNil;
};
// Installs "library" (empty members: the geometry library's functions) and
// answers the one it replaces.
TCenterLineDetectionLibrary SetCenterLineDetectionLibrary(TCenterLineDetectionLibrary library);

class TCenterLineDetection {
 public:
  TCenterLineDetection() = delete;

  // The coordinates of the nodes in order.
  static std::vector<geometry::TVrkPointRec> CreatePoints(const model::TNodeList& nodes);
  // The boundary faces of the elements of "soilElements" that "filtered"
  // holds: each (element, side) of the sides 0 to 39 the element supports
  // whose neighbour (the adjacent element, else the soil across a
  // structure on that side) is missing or not in "filtered"; element
  // order, then side order. "link" may be null (no structures).
  static std::vector<TSoilElemSide> CreateSoilElementsContour(const model::TSoilStructureLink* link,
                                                              const std::vector<model::TSoilElem*>& soilElements,
                                                              const TSoilElementsByID& filtered);
  // 2D: the n - 1 edges of each side of n nodes as pairs; 3D: each side's
  // sub-triangles with their nodes reversed (corner nodes 2, 1, 0 only with
  // the corner toggle). A 3D sub-face of other than three nodes raises
  // model::EModelError "Expected 3 nodes per subface.".
  static std::vector<std::int32_t> CreateContourIndices(const std::vector<TSoilElemSide>& faces, bool is3D);
  // 2D: each element's linear sub-triangles; 3D: its eight linear
  // sub-tetrahedra (its four corners only with the corner toggle).
  static std::vector<std::int32_t> CreateFiniteMeshIndices(const std::vector<model::TSoilElem*>& elements, bool is3D);
  // All nodes of each element in node order.
  static std::vector<std::int32_t> CreateElementsIndices(const std::vector<model::TSoilElem*>& elements);

  // The centre lines of the elements "elementsInfo" (the selection;
  // "elements" is the list whose boundary is looked for).
  static std::unique_ptr<TCenterLinePointLists> CreateCenterLines(const model::TSoilStructureLink* link,
                                                                  const model::TNodeList& nodes,
                                                                  const std::vector<model::TSoilElem*>& elements,
                                                                  const TSoilElementsByID& elementsInfo, bool is3D);
  // The centre lines of the faces of "elementsInfo" that lie in "plane"
  // (a X + b Y + c Z + d = 0); "elements" is not used.
  static std::unique_ptr<TCenterLinePointLists> CreateCenterLinesForCrossSection(
      const model::TNodeList& nodes, const std::vector<model::TSoilElem*>& elements,
      const TSoilElementsByID& elementsInfo, const geometry::TVector4d& plane);
  // The centre lines of the cut polygons of a plane cross section whose
  // elements are active, not filtered and in "elementResultsFilter"; the
  // lists are thinned (at most 32 kept spacings on a straight line, 128 on
  // a curved one).
  static std::unique_ptr<TCenterLinePointLists> CreateCenterLinesForCrossSection(
      const TCrossSectionSoilElemList& elements, const TSoilElementsByID& elementResultsFilter,
      const geometry::TVector4d& plane);

  // The thinning of the cut-polygon variant, in place.
  static void ThinPointLists(TCenterLinePointLists& lists);
};

}  // namespace vrk::results
