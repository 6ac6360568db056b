#include "visualization/point_search.h"

#include <cmath>
#include <limits>
#include <string>

#include "visualization/visualization_errors.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;

std::uint8_t FilterTypeToSearchFlags(int filterType) {
  switch (filterType) {
    case 0: return psfSoilNodes | psfStressPoints | psfMaterialPoints | psfStructureNodes;
    case 1: return psfSoilNodes | psfStressPoints | psfMaterialPoints;
    case 2: return psfSoilNodes;
    default:
      throw EVisualizationError("Fatal error: unexpected node stress point filter type: " +
                                std::to_string(filterType));
  }
}

double GetSearchRadius(const TVrkPointRec& point, const ISoilElemLocator& locator) {
  int holder = locator.FindSoilElementAt(point);
  if (holder < 0) {
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < locator.SoilElemCount(); ++i) {
      const double distance = TVrkPointRec::Distance(point, locator.CenterPoint(i));
      if (distance < nearest) {
        nearest = distance;
        holder = i;
      }
    }
  }
  return holder < 0 ? 0 : locator.ApproximateSize(holder) * std::sqrt(3.0);
}

bool IsCloserCurvePoint(const TVrkPointRec& point, const model::TNodeStressPoint& candidate,
                        const model::TNodeStressPoint& other) {
  const bool candidateRigid = candidate.StructureType() == model::fsRigidBody;
  const bool otherRigid = other.StructureType() == model::fsRigidBody;
  if (candidateRigid != otherRigid) return candidateRigid;
  return TVrkPointRec::Distance(candidate.Coord(), point) < TVrkPointRec::Distance(other.Coord(), point);
}

void SortNodeStressPointListByDistance(const TVrkPointRec& point, model::TNodeStressPointList& list) {
  list.Sort([&point](const model::TNodeStressPoint& a, const model::TNodeStressPoint& b) {
    return IsCloserCurvePoint(point, a, b);
  });
}

}  // namespace vrk::visualization
