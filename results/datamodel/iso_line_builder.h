#pragma once
// Lines of a 2D step where a soil quantity takes one value, as lists of
// segments (nodes 2k and 2k + 1 are the ends of segment k, owned by the
// list). TIsoLineBuilder cuts the linear sub-triangles of every element that
// shows the quantity (result filter), and the sides on cluster and outer
// boundaries. TPhreaticLineBuilder gives the level where the pore pressure
// changes sign plus the free water level over upward-facing water loads;
// TFrostLineBuilder the level of 0 degrees Celsius.
//
// The model must outlive the builders; the lists are the caller's.

#include "model/definitions/contour_type.h"
#include "model/mesh/node.h"

namespace vrk::model {
class TSoilElem;
class TStructure;
}  // namespace vrk::model

namespace vrk::results {

class TDataModel;

class TIsoLineBuilder {
 public:
  explicit TIsoLineBuilder(TDataModel& dataModel) : FDataModel(dataModel) {}
  // Appends the segments where the smoothed node field of the quantity
  // equals "isoValue"; the list is not cleared.
  void Build(model::TNodeList& outputList, double isoValue, model::TContourType resultType);

 private:
  void AddTriangleSegment(model::TSoilElem& element, int nodes[3]);
  void AddSideSegments(model::TSoilElem& element, int side);
  double Value(model::TSoilElem& element, int localNode);
  geometry::TVrkPointRec Crossing(model::TSoilElem& element, int i, int j);
  void AddSegment(const geometry::TVrkPointRec& p, const geometry::TVrkPointRec& q);

  TDataModel& FDataModel;
  model::TNodeList* FOutputList = nullptr;
  double FIsoValue = 0;
  model::TContourType FResultType = model::ctUndefined;
};

class TPhreaticLineBuilder {
 public:
  explicit TPhreaticLineBuilder(TDataModel& dataModel) : FDataModel(dataModel) {}
  // Empties "line" and fills it.
  void Build(model::TNodeList& line);

 private:
  model::TStructure* FindWaterLoad(model::TSoilElem& element, int side) const;

  TDataModel& FDataModel;
};

class TFrostLineBuilder {
 public:
  explicit TFrostLineBuilder(TDataModel& dataModel) : FDataModel(dataModel) {}
  // Empties "line"; fills it when the step holds temperatures.
  void Build(model::TNodeList& line);

 private:
  TDataModel& FDataModel;
};

}  // namespace vrk::results
