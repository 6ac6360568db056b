#pragma once
// TWaterLoadsPostProcessor cleans the water load vectors of every water
// load of the data model after a load or reload: where the boundary cannot
// move in a direction, or where the node carries no water pressure, a load
// acts on nothing and must not be drawn. A water load without pressure at
// any node is switched off. Afterwards each node's rtvWaterLoad holds the
// cleaned vector and rtvWaterLoadRaw the one rtvWaterLoad held before; the
// records are read afresh with each step, so it runs once per loaded step.
//
// It lives for one run over a data model that must outlive it. A fixation
// naming a node the model does not have raises runtime::EIndexOutOfBounds
// naming the number, before any load is changed.

#include <unordered_set>

namespace vrk::model {
class TNode;
}

namespace vrk::results {

class TDataModel;

class TWaterLoadsPostProcessor {
 public:
  explicit TWaterLoadsPostProcessor(TDataModel& dataModel) : FDataModel(dataModel) {}

  void Execute();

 private:
  void CollectFixedAndPrescribedNodes();

  TDataModel& FDataModel;
  std::unordered_set<const model::TNode*> FFixedOrPrescribedNodesX;
  std::unordered_set<const model::TNode*> FFixedOrPrescribedNodesY;
  std::unordered_set<const model::TNode*> FFixedOrPrescribedNodesZ;
};

}  // namespace vrk::results
