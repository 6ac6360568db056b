// The plastic-point indicators of a 2D step and the plastic states every
// soil stress point has passed through, stored on the stress points.

#include "files/binary_file.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result_2d_loader.h"
#include "results/store/result_data.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

// PLASGPS holds one indicator for each of the M soil values and then NrSideNodes indicators for
// each interface. The block must exist, but it may be empty: every point addressed then gets 0, so
// nothing remains from an earlier step.
void TResult2DLoader::ReadPlasticPoints() {
  if (FResultData.IsRodkin() || !StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "PLASGPS", FIntegers)) {
    if (!HasErrors()) AddMissing(FIntegers.QualifiedName());
    return;
  }
  const std::int64_t m = SoilValueCount();
  // Only a lower bound, because interface indicators may follow the soil part.
  if (FIntegers.HasValues() && FIntegers.Count() < m) AddWrongSize(FIntegers.QualifiedName());
  if (HasErrors()) return;
  const bool hasValues = FIntegers.HasValues();
  model::TStructureList& interfaces = FDataModel.GetStructureTypeList(model::fsInterface);
  const int sideCount = FDataModel.GenInfo().NrSideNodes;
  // With M = 1200, 5 side nodes and 4 interfaces the block needs 1220 values. The test runs before
  // the first write and only when structures are to be read.
  if (hasValues && FDataModel.ShouldReadStructures() && interfaces.Count() > 0 && sideCount > 0 &&
      m + static_cast<std::int64_t>(sideCount) * interfaces.Count() > FIntegers.Count()) {
    // The interface indicators follow the soil ones; a block that stops
    // before them cannot be told apart from a damaged one.
    AddWrongSize(FIntegers.QualifiedName());
    return;
  }
  const std::vector<TSoilPointSlot>& slots = SoilSlots(false);
  // All IDs are checked before the first indicator is set. Positions need no check: they lie below
  // M for the local points the slots cover, and the block holds at least M values.
  for (const TSoilPointSlot& slot : slots)
    if (slot.StressPointID <= 0) {
      AddError(runtime::Format(runtime::TranslateUiText("Invalid stress point %d in %s"),
                               {slot.StressPointID, FIntegers.QualifiedName()}));
      return;
    }
  model::TStressPointList& points = FDataModel.StressPoints();
  for (const TSoilPointSlot& slot : slots)
    if (model::TStressPoint* point = points.Get(slot.StressPointID))
      point->SetIPL(hasValues ? FIntegers.Values()[slot.Position] : 0);
  for (int q = 0; FDataModel.ShouldReadStructures() && q < interfaces.Count(); ++q) {
    model::TStructure* structure = interfaces.Items(q);
    // Skipping does not shift the later interfaces, since q still counts this one's place in the
    // block. With M = 1200 and 5 side nodes, point 3 of interface 2 reads 1213.
    if (structure == nullptr) continue;
    for (int j = 0; j < sideCount && j < structure->NrStressPoints(); ++j)
      structure->GetStressPoints(j)->SetIPL(
          hasValues ? FIntegers.Values()[m + static_cast<std::int64_t>(sideCount) * q + j] : 0);
  }
}

// IPLHIST gives every soil value position the same number of values, v, found by dividing the
// block's size by M. A nonzero value puts its plastic state into the point's set. A missing or
// empty block clears the histories instead of keeping old ones.
void TResult2DLoader::ReadPlasticPointHistory() {
  if (FResultData.IsRodkin() || !StepFile() || HasErrors()) return;
  const int nInt = FDataModel.GenInfo().NrStressPointsPerElement;
  if (!Fetch(StepFile(), "XXX", "IPLHIST", FIntegers)) {
    if (!HasErrors()) ClearPlasticPointHistory(nInt);
    return;
  }
  const std::int64_t m = SoilValueCount();
  // Without soil elements there is nothing to give a history.
  if (m == 0) return;
  // An empty block passes this test and is handled next. M is not 0 here, which the division
  // needs.
  if (FIntegers.Count() % m != 0) {
    AddWrongSize(FIntegers.QualifiedName());
    return;
  }
  if (!FIntegers.HasValues()) {
    ClearPlasticPointHistory(nInt);
    return;
  }
  const std::int64_t v = FIntegers.Count() / m;
  if (v < 4) {
    // Four kinds are always written; fewer values cannot be read.
    AddWrongSize(FIntegers.QualifiedName());
    return;
  }
  // The state that each value of a point stands for, as the ordinal of the enumeration. The
  // ordinals are not consecutive, so the index k cannot be used directly.
  static constexpr int kMembers[] = {1, 2, 3, 5, 6};
  model::TStressPointList& points = FDataModel.StressPoints();
  for (const TSoilPointSlot& slot : SoilSlots(false)) {
    model::TStressPoint* point = points.Get(slot.StressPointID);
    if (point == nullptr) continue;
    const std::int64_t b = static_cast<std::int64_t>(slot.Position) * v;
    model::TPlasticPointSet history;
    // With v = 4 the fifth state is not read; values past the fifth are ignored. Position 7 with v
    // = 5 covers 35 to 39.
    for (int k = 0; k < 5 && k < v; ++k)
      if (FIntegers.Values()[b + k] != 0) history.Include(static_cast<model::TPlasticPointType>(kMembers[k]));
    // Set even when empty, which replaces what the point held before.
    point->SetIPLHistory(history);
  }
}

}  // namespace vrk::results
