// The per-stress-point soil results of a 2D step: stresses, pore
// pressures, state parameters, material-model values, flows and gradients.

#include <algorithm>
#include <cmath>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "results/buffers/sp_buffers.h"
#include "results/buffers/state_param_buffer.h"
#include "results/buffers/stress_buffer.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result_2d_loader.h"
#include "results/store/result_data.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

// The number M that the block sizes are measured in. Filtered elements count too, because the
// blocks keep room for them. The product is formed in 64 bits.
std::int64_t TResult2DLoader::SoilValueCount() const {
  return static_cast<std::int64_t>(FDataModel.GenInfo().NrStressPointsPerElement) *
         FDataModel.SoilElementList().Count();
}

// Builds the list on first use and hands out a reference to the member, so the readers of a load
// share it. A position depends only on the element's place in the list, never on the filter: with
// 3 points per element, point 1 of element 4 is at 13 even when elements before it are filtered
// out.
const std::vector<TSoilPointSlot>& TResult2DLoader::SoilSlots(bool own) {
  std::vector<TSoilPointSlot>& slots = own ? FOwnSlots : FSlots;
  bool& built = own ? FOwnSlotsBuilt : FSlotsBuilt;
  // A flag and not a test for an empty list, because a model whose elements are all filtered has a
  // list that is built and empty.
  if (built) return slots;
  slots.clear();
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  const std::int64_t nInt = FDataModel.GenInfo().NrStressPointsPerElement;
  slots.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, nInt * elements.Count())));
  for (int p = 0; p < elements.Count(); ++p) {
    const model::TSoilElem* element = elements.Items(p);
    if (element == nullptr || element->IsFiltered()) continue;
    // An element's own count changes how many points are visited, not the step between elements,
    // which stays nInt.
    const int k = own ? element->NrStressPoints() : static_cast<int>(nInt);
    for (int i = 0; i < k; ++i) {
      const model::TStressPoint* point = element->GetStressPoint(i);
      // A missing stress point keeps ID 0, which no buffer accepts.
      slots.push_back({static_cast<std::int32_t>(p * nInt + i), point ? point->ID() : 0});
    }
  }
  built = true;
  return slots;
}

// The readers call this before their first write, so that they store all or nothing. It stops at
// the first slot that does not fit, and so records one message at most.
bool TResult2DLoader::CheckSlots(const std::vector<TSoilPointSlot>& slots, const std::string& qualifiedName,
                                 std::int64_t count, int valuesPerPoint, std::int64_t capacity) {
  for (const TSoilPointSlot& slot : slots) {
    // The whole group of the slot must fit: position 13 with 2 values a point needs 28 values.
    if (static_cast<std::int64_t>(slot.Position) * valuesPerPoint + valuesPerPoint > count) {
      AddWrongSize(qualifiedName);
      return false;
    }
    // The capacity is exclusive, and ID 0, which stands for a missing stress point, is refused
    // here.
    if (slot.StressPointID <= 0 || slot.StressPointID >= capacity) {
      AddError(runtime::Format(runtime::TranslateUiText("Invalid stress point %d in %s"),
                               {slot.StressPointID, qualifiedName}));
      return false;
    }
  }
  return true;
}

bool TResult2DLoader::TakeStepSoilBlock(std::string_view name, int valuesPerPoint, bool allowMissing, bool skipEmpty,
                                        TDblBlockView& values) {
  return TakeSoilBlock(StepFile(), "XXX", name, valuesPerPoint, !allowMissing, skipEmpty, values);
}

// A false answer means nothing to store, whether the block was missing, empty or wrong; only the
// error list tells which. Without "skipEmpty" an empty block goes on to the size test and is a
// wrong size as soon as the model has soil values.
bool TResult2DLoader::TakeSoilBlock(files::TBinaryFile* file, std::string_view label, std::string_view name,
                                    int valuesPerPoint, bool required, bool skipEmpty, TDblBlockView& values) {
  if (file == nullptr || HasErrors()) return false;
  if (!Fetch(file, label, name, values)) {
    // Damage has already left its own message, so "Unable to find" is added only for a block that
    // is really not there.
    if (required && !HasErrors()) AddMissing(values.QualifiedName());
    return false;
  }
  if (skipEmpty && !values.HasValues()) return false;
  if (values.Count() != valuesPerPoint * SoilValueCount()) {
    AddWrongSize(values.QualifiedName());
    return false;
  }
  return true;
}

// Picks one value out of each point's group. "offset" must be below "valuesPerPoint", since
// CheckSlots only vouches for the group: position 13 with 2 values a point reads 26 for offset 0
// and 27 for offset 1.
void TResult2DLoader::StoreScalars(const TDblBlockView& values, bool own, int valuesPerPoint, int offset,
                                   TBufSPValueData& buffer) {
  const std::vector<TSoilPointSlot>& slots = SoilSlots(own);
  if (!CheckSlots(slots, values.QualifiedName(), values.Count(), valuesPerPoint, buffer.StressPointCapacity())) return;
  const double* v = values.Values().data();
  for (const TSoilPointSlot& slot : slots)
    buffer.SetValue(slot.StressPointID, v[static_cast<std::int64_t>(slot.Position) * valuesPerPoint + offset]);
}

// The block holds x, y pairs; the third component of a 2D vector is stored as 0.
void TResult2DLoader::StoreVectors(const TDblBlockView& values, bool own, TBufSPVectorData& buffer) {
  const std::vector<TSoilPointSlot>& slots = SoilSlots(own);
  if (!CheckSlots(slots, values.QualifiedName(), values.Count(), 2, buffer.StressPointCapacity())) return;
  const double* v = values.Values().data();
  for (const TSoilPointSlot& slot : slots) {
    const std::int64_t at = 2 * static_cast<std::int64_t>(slot.Position);
    buffer.SetVector(slot.StressPointID, v[at], v[at + 1], 0.0);
  }
}

// Shared by ReadSoilStresses and ReadExcessPorePressure, which each fetch the block for themselves
// and can therefore run alone. Both result groups are marked together because both come from this
// one block.
bool TResult2DLoader::FetchSoilStresses() {
  if (!StepFile() || HasErrors()) return false;
  // The answer is not used: missing and empty are treated alike, so the test for values below
  // decides.
  Fetch(StepFile(), "XXX", "SOILSTP", FDoubles);
  if (HasErrors() || FDoubles.HasValues()) return !HasErrors();
  // A step of a deformation calculation holds the stresses of its soil: an
  // empty or missing block would be drawn as zeros. A flow step has none.
  if (SoilValueCount() <= 0) return false;
  // Must come before the report, or a flow step would end with a message for stresses it never
  // has.
  if (IsFlowOnlyStep()) {
    MarkStepLacks({rgStresses, rgExcessPorePressure});
    return false;
  }
  ReportStepLacks("stresses", "SOILSTP", {rgStresses, rgExcessPorePressure});
  return false;
}

void TResult2DLoader::ReadSoilStresses() {
  // "SOILSTP" holds five sections of M values: sxx, syy, sxy, szz and the
  // excess pore pressure.
  if (!FetchSoilStresses()) return;
  const std::int64_t m = SoilValueCount();
  if (FDoubles.Count() != 5 * m) {
    AddWrongSize(FDoubles.QualifiedName());
    return;
  }
  TBufStressData& buffer = FResultData.StressData();
  const std::vector<TSoilPointSlot>& slots = SoilSlots(false);
  // One section of M values is enough to check: the block has exactly five of them, so a position
  // that fits the first fits the others.
  if (!CheckSlots(slots, FDoubles.QualifiedName(), m, 1, buffer.StressPointCapacity())) return;
  const double* v = FDoubles.Values().data();
  for (const TSoilPointSlot& slot : slots) {
    const std::int64_t k = slot.Position;
    // The buffer takes szz before sxy, while the block has them the other way round. With M =
    // 1200, position 13 reads 13, 1213, 3613 and 2413. The last two components are 0 in 2D.
    buffer.SetStress(slot.StressPointID, v[k], v[m + k], v[3 * m + k], v[2 * m + k], 0.0, 0.0);
  }
}

void TResult2DLoader::ReadExcessPorePressure() {
  if (!FetchSoilStresses()) return;
  const std::int64_t m = SoilValueCount();
  if (FDoubles.Count() != 5 * m) {
    AddWrongSize(FDoubles.QualifiedName());
    return;
  }
  TBufNodeSPValueData& buffer = FResultData.PExcess();
  const std::vector<TSoilPointSlot>& slots = SoilSlots(false);
  if (!CheckSlots(slots, FDoubles.QualifiedName(), m, 1, buffer.StressPointCapacity())) return;
  // The fifth section starts at 4M: with M = 1200, position 13 is value 4813 of the block.
  const double* v = FDoubles.Values().data() + 4 * m;
  for (const TSoilPointSlot& slot : slots) buffer.SetStressPointValue(slot.StressPointID, v[slot.Position]);
  // Set only after the values are stored; each earlier return leaves the flag as it was.
  buffer.SetHasValueInStressPoints(true);
}

// Looks in the step file first and in the phase's water file only when the step file lacks the
// block. Finding it in neither is no error.
void TResult2DLoader::ReadSteadyPorePressure() {
  if (HasErrors()) return;
  const int items = FDataModel.GenInfo().NrStressPointsPerElement * FDataModel.SoilSetUp().SoilElementCount();
  bool found = false;
  std::string_view label = "XXX";
  if (StepFile()) {
    found = Fetch(StepFile(), "XXX", "WPINIT_", FDoubles);
  }
  // Damage in the step file must not be covered up by the water file's values, hence the test for
  // errors. A block that is present but empty also ends the search, as it counts as found.
  if (!found && !HasErrors() && FWXXBinFile) {
    // Kept for the size message, which has to name the file the values came from.
    label = "WXX";
    found = Fetch(FWXXBinFile.get(), "WXX", "WPINIT_", FDoubles);
  }
  if (!found || HasErrors() || !FDoubles.HasValues()) return;
  // The same rule as CheckBlockSize, on the values already taken.
  const std::int64_t n = FDoubles.Count();
  if (n != items) {
    AddError(runtime::Format(runtime::TranslateUiText("Wrong size of %s.%s. (expected: %d, actual: %d)"),
                             {std::string(label), files::FullBlockName("WPINIT_", files::btDouble), items, n}));
    return;
  }
  TBufNodeSPValueData& buffer = FResultData.PSteadyWithSuction();
  const std::vector<TSoilPointSlot>& slots = SoilSlots(false);
  // Still needed after the size test: "items" comes from the soil set-up's element count, while
  // the slots come from the element list. The IDs have not been checked before this either.
  if (!CheckSlots(slots, FDoubles.QualifiedName(), n, 1, buffer.StressPointCapacity())) return;
  for (const TSoilPointSlot& slot : slots)
    buffer.SetStressPointValue(slot.StressPointID, FDoubles.Values()[slot.Position]);
  buffer.SetHasValueInStressPoints(true);
}

// The number of values per point varies with the material, so a position can only be found by
// walking all elements in order. With 3 points per element, a first element with 2 parameters
// takes values 0 to 5; a second with 4 starts at 6, and its point 1 at 10. A missing block is
// passed over silently.
void TResult2DLoader::ReadStateParameters() {
  if (!StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "STVARAL", FDoubles)) return;
  const model::TSoilElemList& elements = FDataModel.SoilElementList();
  const int nInt = FDataModel.GenInfo().NrStressPointsPerElement;
  const TStateParameters& parameters = FDataModel.StateParameters();
  const int maxCount = parameters.GetMaxNumberStateParameters();
  TBufSPStateParamData& buffer = FResultData.StateParamData();
  buffer.PrepareStressPointFilling(elements.Count() * nInt, maxCount);
  const std::int64_t capacity = static_cast<std::int64_t>(elements.Count()) * nInt;
  // Two passes: the block has no size rule of its own, so every position
  // and ID is checked before the first value is stored.
  for (int pass = 0; pass < 2; ++pass) {
    // Starts again in each pass; both passes must step through the block in exactly the same way.
    std::int64_t b = 0;
    for (int p = 0; p < elements.Count(); ++p) {
      const model::TSoilElem* element = elements.Items(p);
      // Such an element has no values in the block, so the position does not move.
      if (element == nullptr || element->Cluster() == nullptr || !element->Cluster()->HasSoil() ||
          element->Material() == nullptr)
        continue;
      const std::int32_t material = element->MaterialID();
      const bool counted = material >= 0 && material < static_cast<std::int32_t>(parameters.Counts().size());
      // A material ID outside the table counts as having no parameters. The upper limit keeps the
      // index j inside the width the buffer was prepared for.
      const int n = counted ? std::min(parameters.GetStateParameterCount(material), maxCount) : 0;
      if (element->IsFiltered()) {
        // A filtered element is not stored but does have values in the block; without this step
        // all later elements would read the wrong ones.
        b += static_cast<std::int64_t>(n) * nInt;
        continue;
      }
      for (int i = 0; i < nInt; ++i) {
        const model::TStressPoint* point = element->GetStressPoint(i);
        if (pass == 0) {
          if (b + n > FDoubles.Count()) {
            AddWrongSize(FDoubles.QualifiedName());
            return;
          }
          // The capacity is inclusive here, unlike in CheckSlots: an ID equal to the number of
          // points is accepted.
          if (point == nullptr || point->ID() <= 0 || point->ID() > capacity) {
            AddError(runtime::Format(runtime::TranslateUiText("Invalid stress point %d in %s"),
                                     {point ? point->ID() : 0, FDoubles.QualifiedName()}));
            return;
          }
        } else {
          // The point is not null here, because the first pass has returned for any that was.
          for (int j = 0; j < n; ++j) buffer.SetValue(point->ID(), j, FDoubles.Values()[b + j]);
        }
        b += n;
      }
    }
  }
}

// The block holds two values a point, stiffness and then cohesion, so one fetch serves both
// groups. It must be there and must not be empty when the model has soil.
void TResult2DLoader::ReadStiffnessAndCohesion(TResultGroupSet groups) {
  if (!TakeStepSoilBlock("E__C___", 2, false, false, FDoubles)) return;
  if (groups.Contains(rgStiffness)) StoreScalars(FDoubles, false, 2, 0, FResultData.SPValueBuffer(rgStiffness));
  // After a failed check the second group would only repeat the same message.
  if (groups.Contains(rgCohesion) && !HasErrors())
    StoreScalars(FDoubles, false, 2, 1, FResultData.SPValueBuffer(rgCohesion));
}

// Pairs like those of E__C___, but the block is optional: missing or empty, it leaves both buffers
// as they were.
void TResult2DLoader::ReadASSStateValues(TResultGroupSet groups) {
  if (!TakeStepSoilBlock("ADPSTVA", 2, true, true, FDoubles)) return;
  if (groups.Contains(rgASSGammaP)) StoreScalars(FDoubles, false, 2, 0, FResultData.SPValueBuffer(rgASSGammaP));
  if (groups.Contains(rgASSRKappa) && !HasErrors())
    StoreScalars(FDoubles, false, 2, 1, FResultData.SPValueBuffer(rgASSRKappa));
}

void TResult2DLoader::ReadHardeningParameter() {
  if (TakeStepSoilBlock("DUNCANH", 1, true, true, FDoubles))
    StoreScalars(FDoubles, false, 1, 0, FResultData.SPValueBuffer(rgHardeningParameter));
}

void TResult2DLoader::ReadRelativePermeability() {
  // Stored through each element's own stress points; the hardening parameter above uses the common
  // count for all elements.
  if (TakeStepSoilBlock("RELPERM", 1, true, true, FDoubles))
    StoreScalars(FDoubles, true, 1, 0, FResultData.SPValueBuffer(rgRelativePermeability));
}

void TResult2DLoader::ReadSaturation(TResultGroupSet groups) {
  // Asked for through the pore pressures alone the block is only checked.
  if (TakeStepSoilBlock("DSATURA", 1, true, true, FDoubles) && groups.Contains(rgSaturation))
    StoreScalars(FDoubles, true, 1, 0, FResultData.SPValueBuffer(rgSaturation));
}

void TResult2DLoader::ReadTemperatures() {
  // Interface temperatures follow the soil values, so the block may be
  // longer than M; only the soil part is read.
  if (!StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "ACTIVET", FDoubles) || !FDoubles.HasValues()) return;
  // With no size rule in this reader, the check in StoreScalars is what catches a block that ends
  // before the last unfiltered soil point.
  StoreScalars(FDoubles, false, 1, 0, FResultData.SPValueBuffer(rgTemperature));
}

// The step file comes first and the flow file is the fallback. If the first reader failed with a
// message, the fallback returns at once because it tests the error list.
void TResult2DLoader::ReadGroundwaterFlow() {
  if (!ReadSoilStress("DARCYFL", 2, {loAllowMissing, loSkipEmpty}, FResultData.FlowVectorData()))
    ReadFlowFileGroundwaterFlow();
}

void TResult2DLoader::ReadFlowFileGroundwaterFlow() {
  if (!FNXXBinFile || HasErrors()) return;
  if (!Fetch(FNXXBinFile.get(), "XXX", "DARCYFL", FDoubles)) return;
  // An empty block is not skipped here; with soil in the model it is a wrong size.
  if (FDoubles.Count() != 2 * SoilValueCount()) {
    AddWrongSize("XXX.DARCYFL");
    return;
  }
  StoreVectors(FDoubles, true, FResultData.FlowVectorData());
}

void TResult2DLoader::ReadHydraulicGradient() {
  ReadSoilStress("HYDRGRD", 2, {loAllowMissing, loSkipEmpty}, FResultData.HydraulicGradientData());
}

void TResult2DLoader::ReadHeatFlux() {
  if (TakeSoilBlock(StepFile(), "XXX", "FOURIER", 2, false, true, FDoubles))
    StoreVectors(FDoubles, true, FResultData.HeatFlowVectorData());
}

// Unlike the heat flux, an empty block is not skipped, so with soil in the model it gives a
// wrong-size message. A missing block is silent.
void TResult2DLoader::ReadVapourFlux() {
  if (TakeSoilBlock(StepFile(), "XXX", "VAPOFLX", 2, false, false, FDoubles))
    StoreVectors(FDoubles, true, FResultData.VapourFluxData());
}

void TResult2DLoader::ReadExcessPorePressureFlow() {
  if (TakeSoilBlock(StepFile(), "XXX", "FLOWEPP", 2, false, true, FDoubles))
    StoreVectors(FDoubles, true, FResultData.FlowEPPVectorData());
}

// Each point has its minimum and then its maximum: position 13 reads 26 and 27. "total" selects
// which pair of buffers is filled.
void TResult2DLoader::ReadExcessPorePressureExtremes(std::string_view name, bool total) {
  if (!StepFile() || HasErrors()) return;
  if (!TakeSoilBlock(StepFile(), "XXX", name, 2, false, true, FDoubles)) return;
  TBufNodeSPValueData& minimum = total ? FResultData.PExcessTotalMin() : FResultData.PExcessPhaseMin();
  TBufNodeSPValueData& maximum = total ? FResultData.PExcessTotalMax() : FResultData.PExcessPhaseMax();
  const std::vector<TSoilPointSlot>& slots = SoilSlots(false);
  // The smaller capacity makes one check valid for both buffers, so neither is written unless both
  // can take every point.
  const std::int64_t capacity = std::min(minimum.StressPointCapacity(), maximum.StressPointCapacity());
  if (!CheckSlots(slots, FDoubles.QualifiedName(), FDoubles.Count(), 2, capacity)) return;
  const double* v = FDoubles.Values().data();
  for (const TSoilPointSlot& slot : slots) {
    minimum.SetStressPointValue(slot.StressPointID, v[2 * static_cast<std::int64_t>(slot.Position)]);
    maximum.SetStressPointValue(slot.StressPointID, v[2 * static_cast<std::int64_t>(slot.Position) + 1]);
  }
  minimum.SetHasValueInStressPoints(true);
  maximum.SetHasValueInStressPoints(true);
}

void TResult2DLoader::ReadEffectiveSaturation() {
  // Reset first, so that a step without usable values does not keep the answer of the step read
  // before it.
  FDataModel.GenInfo().HasEffectiveSaturation = false;
  if (!TakeSoilBlock(StepFile(), "XXX", "SATEFFE", 1, false, true, FDoubles)) return;
  FDataModel.GenInfo().HasEffectiveSaturation = true;
  StoreScalars(FDoubles, true, 1, 0, FResultData.SPValueBuffer(rgEffectiveSaturation));
}

void TResult2DLoader::ReadIceSaturation() {
  ReadSoilStress("THFSATI", 1, {loAllowMissing, loSkipEmpty}, FResultData.SPValueBuffer(rgIceSaturation));
}

void TResult2DLoader::ReadPhasePorePressure() {
  ReadSoilStress("PHWPACT", 1, {loAllowMissing, loSkipEmpty}, FResultData.SPValueBuffer(rgPhaseActivePorePressure));
}

// The block is optional; missing or empty, it leaves the buffer unchanged and gives no message.
void TResult2DLoader::ReadPreconsolidationStress() {
  if (TakeSoilBlock(StepFile(), "XXX", "CAMDPMD", 1, false, true, FDoubles))
    StoreScalars(FDoubles, false, 1, 0, FResultData.SPValueBuffer(rgPreconsolidationStress));
}

void TResult2DLoader::ReadActualPermeability() {
  ReadSoilStress("KXKYRES", 2, {loAllowMissing}, FResultData.ActualPermeabilityData());
}

}  // namespace vrk::results
