#pragma once
// The curve data of structure views for cross-section curves: the value of
// a quantity at every node of every shown structure, one curve per
// structure, grouped by the plane the structure lies in (through its first
// node, normal to its local axis 3). Structures in one plane with the same
// axis 3 share a group; a parallel plane or the opposite axis makes a group
// of its own. Plane keys are rounded once to a grid of 1e-10 per component,
// so that equal keys are one group whichever order they come in.
//
// The curves library turns the groups into its own records; this unit
// knows nothing of it. Main thread only; the results and visibility are
// borrowed for the call.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "geometry/vector_types.h"
#include "model/definitions/contour_type.h"
#include "model/structures/structure.h"
#include "visualization/structure_results.h"
#include "visualization/visualization_sources.h"

namespace vrk::visualization {

struct TStructureCurvePoint {
  geometry::TVrkPointRec Position;
  double Value = 0;
};

// The curves of the structures of one plane (n . p + w = 0).
struct TStructureCurveGroup {
  geometry::TVector4d Plane{0, 0, 0, 0};
  std::vector<std::vector<TStructureCurvePoint>> Segments;
};

// A plane's key on the 1e-10 grid of its four components.
using TPlaneKey = std::array<std::int64_t, 4>;
TPlaneKey PlaneKeyOf(const geometry::TVector4d& plane);

// The groups in the order their planes first appear. A structure is left
// out when it is not active at the loaded step (Enabled), when
// "visibility" hides it, and in 3D an embedded pile shown with a skin or
// lateral force in linear elastic soil.
std::vector<TStructureCurveGroup> CreateCrossSectionCurveGeometry(IStructureResults& results,
                                                                  std::span<const model::TStructure* const> structures,
                                                                  const IEntityVisibility* visibility, bool is3D,
                                                                  model::TContourType contourType,
                                                                  std::int32_t smoothingType);

// The curve data of structure views for a list of steps: "changeStep" moves
// the project to a step and prepares the quantity's results, then the
// geometry of that step is taken; one list of groups per step, in the
// order of the steps (empty for a step where none of the structures is
// active). The structures and visibility must outlive the
// returned function (the view that made it).
using TStructureCurveDataFactory = std::function<std::vector<std::vector<TStructureCurveGroup>>(
    const std::vector<std::int32_t>& steps, model::TContourType contourType)>;
TStructureCurveDataFactory CreateLinearStructuresCrossSectionCurveDataFactory(
    IStructureResults& results, std::vector<const model::TStructure*> structures, const IEntityVisibility* visibility,
    bool is3D, std::int32_t smoothingType,
    std::function<void(std::int32_t step, model::TContourType contourType)> changeStep);

}  // namespace vrk::visualization
