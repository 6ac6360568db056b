#pragma once
// Picking curve points at a position of the model, as a click in a view or
// a typed-in coordinate picks them (TCurvePoints::FindPoint), and the tests
// it is made of. Interfaces split the mesh: the soil on either side of one
// has its own nodes at the same positions, so a pick has to tell which side
// is meant. The viewing direction decides that: a node whose interface
// faces away from the viewer (normal . direction > 0) lies on the far side,
// and a candidate across an interface from the picked position (a soil
// cross section from the position to the candidate passes from one element
// to the next through an interface) is not taken.
//
// Everything reads the data model it is given and the loaded step's mesh;
// main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "model/mesh/curve_points.h"
#include "visualization/point_search.h"

namespace vrk::results {
class TDataModel;
}
namespace vrk::model {
class TSoilElem;
}

namespace vrk::curves {

// The point search over an opened project's data model: its nodes, stress
// points, structures and soil elements, and, in a material-point project
// with loaded results, the material points of the loaded step. The data
// model must outlive it.
class TDataModelPointSearch : public visualization::IPointSearchModel {
 public:
  explicit TDataModelPointSearch(results::TDataModel& dataModel) : FDataModel(dataModel) {}
  model::TNodeList& Nodes() override;
  model::TStressPointList& StressPoints() override;
  const model::TStructureList& Structures() override;
  const model::TSoilElemList& SoilElements() override;
  const model::TSoilElem* FindSoilElementAt(const geometry::TVrkPointRec& point) override;
  bool IsMaterialPointModel() const override;
  std::vector<model::TMaterialPointWithCoordinateRec> MaterialPointsInSphere(const geometry::TVrkPointRec& centre,
                                                                             double radius) override;

 private:
  results::TDataModel& FDataModel;
};

// The picking behind TCurvePoints::FindPoint (see there), on "dataModel".
std::unique_ptr<model::TNodeStressPointList> PickCurvePoints(
    results::TDataModel& dataModel, model::TCurvePointCalcOrigin origin, model::TCurvePointType type,
    const geometry::TVrkPointRec& coord, const geometry::TVrkPointRec& direction, std::int32_t clusterID);

// Removes from "list" the nodes lying on the far side of an interface for
// "direction" and the points separated by an interface from "coord"
// (moved by the soil epsilon along "direction"). Nothing happens in a
// model without interfaces.
void RemovePointsBehindInterfaces(results::TDataModel& dataModel, const geometry::TVrkPointRec& coord,
                                  const geometry::TVrkPointRec& direction, model::TNodeStressPointList& list);

// For a node: whether an interface using it, at the node, has its normal
// along "direction" (wrong side: dot > 0) or against it (right side:
// dot < 0); the first interface that decides answers. False for other
// points and for a direction at right angles (or zero).
bool IsInterfaceNodeWrongSide(results::TDataModel& dataModel, const model::TNodeStressPoint& point,
                              const geometry::TVrkPointRec& direction);
bool IsInterfaceNodeRightSide(results::TDataModel& dataModel, const model::TNodeStressPoint& point,
                              const geometry::TVrkPointRec& direction);

// Whether the straight soil cross section from p1 to p2 passes from one
// element into the next through an interface. Only asked when both points
// lie within the smallest approximate element size of one interface node;
// false otherwise, and for coincident points.
bool IsSeparatedByInterface(results::TDataModel& dataModel, const geometry::TVrkPointRec& p1,
                            const geometry::TVrkPointRec& p2);

// Whether an interface pair joins a side of "first" to "second".
bool AreLinkedByInterface(results::TDataModel& dataModel, const model::TSoilElem& first,
                          const model::TSoilElem& second);

// Of "list", the points "first" stands for in the cluster: for a stress
// point or material point the first of its kind in the cluster (at most
// one); for a node the nodes at its position in the cluster, narrowed to
// the first on the right side of an interface for a non-zero direction
// when there are several and one is. Never null; the caller owns it.
std::unique_ptr<model::TNodeStressPointList> SelectCandidatesInCluster(results::TDataModel& dataModel,
                                                                       const model::TNodeStressPoint& first,
                                                                       const model::TNodeStressPointList& list,
                                                                       std::int32_t clusterID,
                                                                       const geometry::TVrkPointRec& direction);

// Cluster -1 holds every point; otherwise a node lies in a cluster when an
// element of it has the node, a stress point or material point when an
// element of it contains its position. Another kind raises ECurvesError
// "Curvepoint is neither a node, stress point nor material point.".
bool IsPointInCluster(results::TDataModel& dataModel, const model::TNodeStressPoint& point, std::int32_t clusterID);

}  // namespace vrk::curves
