#pragma once
// The parts of finding mesh points near a clicked position or by number
// that do not need the whole data model: the search flags of the filter
// types, the search radius around a position, the equal-id test and the
// ordering of found points by distance. The soil elements are reached
// through ISoilElemLocator, implemented above this library.

#include <cstdint>

#include "geometry/point.h"
#include "model/mesh/curve_points.h"

namespace vrk::visualization {

// Bits: 1 soil nodes, 2 stress points, 4 material points, 8 structure nodes.
enum TPointSearchFlag : std::uint8_t {
  psfSoilNodes = 1,
  psfStressPoints = 2,
  psfMaterialPoints = 4,
  psfStructureNodes = 8,
};

// Filter type 0: every kind; 1: no structure nodes; 2: soil nodes only.
// Another type raises EVisualizationError "Fatal error: unexpected node
// stress point filter type: <n>".
std::uint8_t FilterTypeToSearchFlags(int filterType);

// The soil elements in list order, by position in that list.
class ISoilElemLocator {
 public:
  virtual ~ISoilElemLocator() = default;
  virtual int SoilElemCount() const = 0;
  // The element holding the point on the undeformed mesh, -1 when none.
  virtual int FindSoilElementAt(const geometry::TVrkPointRec& point) const = 0;
  virtual geometry::TVrkPointRec CenterPoint(int soilElem) const = 0;
  virtual double ApproximateSize(int soilElem) const = 0;
};

// The approximate size of the element holding "point" (else of the one
// whose centre is nearest, the first of equal distances) times sqrt(3); 0
// for a model without soil elements.
double GetSearchRadius(const geometry::TVrkPointRec& point, const ISoilElemLocator& locator);

// Whether "candidate" comes before "other" when ordering by distance to
// "point": rigid bodies first, then the nearer one.
bool IsCloserCurvePoint(const geometry::TVrkPointRec& point, const model::TNodeStressPoint& candidate,
                        const model::TNodeStressPoint& other);

// Sorts the list in place by IsCloserCurvePoint; equal distances come out
// in no particular order.
void SortNodeStressPointListByDistance(const geometry::TVrkPointRec& point, model::TNodeStressPointList& list);

}  // namespace vrk::visualization
