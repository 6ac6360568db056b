#pragma once
// Finding the mesh points (soil nodes, structure nodes, stress points,
// material points) near a clicked position or with a typed-in number:
// FindNodesAndStressPoints walks the model the search is given
// (IPointSearchModel, implemented above this library) and collects what a
// criterion (closest to a position, or equal id) lets pass. The search
// radius, the filter types and the ordering by distance are available on
// their own; the radius reads the soil elements through ISoilElemLocator.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/point.h"
#include "model/mesh/curve_points.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/boundary_conditions.h"
#include "model/structures/structure.h"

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

// What a search walks. The lists must outlive the search and the list it
// returns.
class IPointSearchModel {
 public:
  virtual ~IPointSearchModel() = default;
  virtual model::TNodeList& Nodes() = 0;
  virtual model::TStressPointList& StressPoints() = 0;
  virtual const model::TStructureList& Structures() = 0;
  virtual const model::TSoilElemList& SoilElements() = 0;
  // The element holding the point on the undeformed mesh; null when none.
  virtual const model::TSoilElem* FindSoilElementAt(const geometry::TVrkPointRec& point) = 0;
  virtual bool IsMaterialPointModel() const = 0;
  // The material points of the loaded step within "radius" of "centre".
  virtual std::vector<model::TMaterialPointWithCoordinateRec> MaterialPointsInSphere(
      const geometry::TVrkPointRec& centre, double radius) = 0;
};

// Decides which points a search collects.
class IPointSearchCriteria {
 public:
  virtual ~IPointSearchCriteria() = default;
  // Before collecting, with the list that will be filled.
  virtual void Initialize(IPointSearchModel& model, model::TNodeStressPointList& list) = 0;
  // After collecting.
  virtual void Finalize(model::TNodeStressPointList& list) = 0;
  virtual bool DoesItPass(const model::TNode& node) const = 0;
  virtual bool DoesItPass(const model::TStressPoint& stressPoint) const = 0;
  virtual std::vector<model::TMaterialPointWithCoordinateRec> CreatePassingMaterialPointList(
      IPointSearchModel& model) = 0;
};

// The points within the search radius (GetSearchRadius) of a position,
// nearest first (rigid bodies before all).
class TClosestPointSearchCriteria : public IPointSearchCriteria {
 public:
  explicit TClosestPointSearchCriteria(const geometry::TVrkPointRec& point) : FPoint(point) {}
  void Initialize(IPointSearchModel& model, model::TNodeStressPointList& list) override;
  void Finalize(model::TNodeStressPointList& list) override;
  bool DoesItPass(const model::TNode& node) const override;
  bool DoesItPass(const model::TStressPoint& stressPoint) const override;
  std::vector<model::TMaterialPointWithCoordinateRec> CreatePassingMaterialPointList(IPointSearchModel& model) override;
  // The radius set by Initialize.
  double MaxDistance() const { return FMaxDistance; }

 private:
  geometry::TVrkPointRec FPoint;
  double FMaxDistance = 0;
};

// The nodes and stress points with one ID, in the order found; never a
// material point.
class TEqualIdSearchCriteria : public IPointSearchCriteria {
 public:
  explicit TEqualIdSearchCriteria(std::int32_t id) : FId(id) {}
  void Initialize(IPointSearchModel&, model::TNodeStressPointList&) override {}
  void Finalize(model::TNodeStressPointList&) override {}
  bool DoesItPass(const model::TNode& node) const override { return node.ID() == FId; }
  bool DoesItPass(const model::TStressPoint& stressPoint) const override { return stressPoint.ID() == FId; }
  std::vector<model::TMaterialPointWithCoordinateRec> CreatePassingMaterialPointList(IPointSearchModel&) override {
    return {};
  }

 private:
  std::int32_t FId;
};

// A new list of the points of "model" that pass "criteria", of the kinds
// of the filter type (FilterTypeToSearchFlags, which raises for an unknown
// type): the distinct nodes of the active, unfiltered soil elements, the
// nodes of enabled structures (with the structure's type and ID), the
// stress points of the active, unfiltered soil elements, and in a
// material-point model the material points; each point once. The caller
// owns the list; on an error nothing is returned and the error passes on.
std::unique_ptr<model::TNodeStressPointList> FindNodesAndStressPoints(IPointSearchModel& model,
                                                                      IPointSearchCriteria& criteria, int filterType);

}  // namespace vrk::visualization
