/*
 * Nodes that cannot move are gathered per direction first, from the fixations and the prescribed
 * displacements. Each water load is then tested against these sets and its vectors are rewritten
 * node by node. The sets hold node pointers, so a load matches only through the same node objects.
 */
#include "results/datamodel/water_loads_post_processor.h"

#include <cmath>
#include <string>

#include "model/structures/structure_forces.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"

namespace vrk::results {

using namespace vrk::model;

namespace {

void AddFixed(TNodeList& nodes, const std::vector<std::int32_t>& numbers, const char* axis,
              std::unordered_set<const TNode*>& set) {
  for (std::int32_t number : numbers) {
    const TNode* node = nodes.Get(number);
    if (node == nullptr)
      throw runtime::EIndexOutOfBounds(std::string("fixation in ") + axis + " names node " + std::to_string(number) +
                                       ", the model has " + std::to_string(nodes.Count()) + " nodes");
    set.insert(node);
  }
}

bool NearZero(double value) { return std::fabs(value) <= 1e-9; }

}  // namespace

void TWaterLoadsPostProcessor::CollectFixedAndPrescribedNodes() {
  AddFixed(FDataModel.Nodes(), FDataModel.FixationsX(), "X", FFixedOrPrescribedNodesX);
  AddFixed(FDataModel.Nodes(), FDataModel.FixationsY(), "Y", FFixedOrPrescribedNodesY);
  AddFixed(FDataModel.Nodes(), FDataModel.FixationsZ(), "Z", FFixedOrPrescribedNodesZ);
  for (TStructure* structure : FDataModel.GetStructureTypeList(fsPrediscDispl)) {
    const auto* prescribed = dynamic_cast<const TStructurePrescribedDispl*>(structure);
    if (prescribed == nullptr) continue;
    for (const TNode* node : prescribed->Nodes()) {
      // A direction that is not free counts as fixed, whatever displacement is prescribed in it.
      if (!prescribed->XFree()) FFixedOrPrescribedNodesX.insert(node);
      if (!prescribed->YFree()) FFixedOrPrescribedNodesY.insert(node);
      if (!prescribed->ZFree()) FFixedOrPrescribedNodesZ.insert(node);
    }
  }
}

void TWaterLoadsPostProcessor::Execute() {
  CollectFixedAndPrescribedNodes();
  auto allIn = [](const TStructure& load, const std::unordered_set<const TNode*>& set) {
    for (const TNode* node : load.Nodes())
      if (!set.contains(node)) return false;
    return true;
  };
  for (TStructure* load : FDataModel.GetStructureTypeList(fsWDistLoad)) {
    // One node outside the set is enough to make the direction count as movable for the whole
    // load.
    const bool allX = allIn(*load, FFixedOrPrescribedNodesX);
    const bool allY = allIn(*load, FFixedOrPrescribedNodesY);
    const bool allZ = allIn(*load, FFixedOrPrescribedNodesZ);
    // Off until a node below shows water pressure; that test alone switches it on, even if the
    // vector was cleared for fixed directions.
    load->SetEnabled(false);
    for (int i = 0; i < load->NodeCount(); ++i) {
      TStructureForces& forces = load->Forces()[i];
      // Read before the raw slot is overwritten below.
      const geometry::TVrkPointRec raw = forces.GetResultVector(TStructureForces::rtvWaterLoadRaw);
      geometry::TVrkPointRec cleaned = raw;
      // A load only along fixed directions moves nothing.
      if ((allX || NearZero(raw.X)) && (allY || NearZero(raw.Y)) && (allZ || NearZero(raw.Z))) cleaned = {0, 0, 0};
      // Pressure is negative: only nodes under water pressure keep a load.
      const double pressure = FDataModel.ResultData().GetScalarData(ctPWater, load, load->GetNode(i), stNoSmoothing);
      const bool underPressure = pressure < -1e-10;
      if (!underPressure)
        cleaned = {0, 0, 0};
      else
        load->SetEnabled(true);
      // This must precede the next line, which replaces rtvWaterLoad. A second run over the same
      // records would copy the cleaned vector here and lose the earlier one.
      forces.SetResultVector(TStructureForces::rtvWaterLoadRaw, forces.GetResultVector(TStructureForces::rtvWaterLoad));
      forces.SetResultVector(TStructureForces::rtvWaterLoad, cleaned);
    }
  }
}

void TDataModel::FixWaterLoadsWithFixities() {
  // Without water loads the fixations are not read at all, so a wrong node number raises nothing
  // here.
  if (GetStructureTypeList(fsWDistLoad).Count() == 0) return;
  TWaterLoadsPostProcessor(*this).Execute();
}

}  // namespace vrk::results
