/*
 * Holds one calculation step's results in memory, as buffers per result group, and turns raw
 * stress-point and node values into what queries read. SetLoadedResultGroups sizes the buffers of
 * a group. InterpolateData then works on the displacements and derives the strains, and
 * ExtrapolateData smooths stress-point values towards the nodes, using the node rows that
 * InterpolateData noted. UnitsChanged rescales the buffers in place and remembers the factor per
 * group, which UnitConversionOf hands to queries so that a value is not converted twice. FMonitor
 * guards the set of loaded groups and the parts built on first use, and Reset empties the store
 * for the next step.
 */
#include "results/store/result_data.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "results/store/data_provider_registry.h"
#include "runtime/errors.h"

namespace vrk::results {

using namespace vrk::model;

namespace {

// Position i names the quantity held in FVectorBuffers[i], so the two arrays are read in step and
// a new quantity needs an entry in both.
constexpr TContourType kVectorBufferKeys[6] = {ctUtot, ctdUtot, ctPUtot, ctSPUtot, ctVtot, ctAtot};

// Whether a factor leaves values unchanged (the buffers' own test).
bool IsUnitFactor(double factor) {
  // The inner expression never exceeds 1e-12, so the tolerance comes out as 1e-12 for every finite
  // factor: 1 + 5e-13 counts as unchanged, 1.000001 does not.
  return std::fabs(factor - 1.0) <= std::max(1e-12 * std::min(std::fabs(factor), 1.0), 1e-12);
}

// Unit types whose values never change with the project units.
bool IsDimensionless(TUnitType unitType) {
  // UnitConversionOf looks up no rescaling factor for these types, whatever happened to the groups
  // the value came from.
  switch (unitType) {
    case utUndefined:
    case utNone:
    case utRatio:
    case utStrain:
    case utRelativeStress:
    case utPercentage: return true;
    default: return false;
  }
}

// The buffer sizes are 32-bit, so a product above 2147483647 must stop here and not wrap to a
// small or negative size. 1000 elements of 12 points give 12000, while 100000000 elements of 27
// would raise. The text in what completes the message.
std::int32_t CheckedProduct(std::int32_t a, std::int32_t b, const char* what) {
  std::int32_t result = 0;
  if (__builtin_mul_overflow(a, b, &result))
    throw runtime::EMathError(std::string("Integer overflow in the number of ") + what);
  return result;
}

}  // namespace

TResultData::TResultData(const IResultProject& project, const TStructureList* structures, bool isMPM)
    : FProject(project), FStructures(structures), FIsMPM(isMPM) {
  // Every buffer object exists from here on, loaded or not. Unloading a group empties its buffers
  // but keeps the objects, so lookups such as GetVectorContourBuffer need no null check.
  for (auto& buffer : FVectorBuffers) buffer = std::make_unique<TBufNodeVectorData>();
  for (auto& buffer : FExtremeBuffers) buffer = std::make_unique<TBufExtremeData>();
  FConnectivityDisplacementData = std::make_unique<TConnectivityDisplacementData>();
  for (TResultGroup group : {rgTotalStrains, rgIncrementalStrains, rgPhaseStrains})
    FStrainBuffers[group] = std::make_unique<TBufStrainData>();
  FStressData = std::make_unique<TBufStressData>();
  for (TResultGroup group : kSPValueResultGroups) FSPValueBuffers[group] = std::make_unique<TBufSPValueData>();
  FHeatFlowVectorData = std::make_unique<TBufSPVectorData>();
  FStateParamData = std::make_unique<TBufSPStateParamData>();
  for (auto* buffer : {&FPExcessData, &FPSteadyWithSuctionData, &FPExcessPhaseMin, &FPExcessPhaseMax, &FPExcessTotalMin,
                       &FPExcessTotalMax})
    *buffer = std::make_unique<TBufNodeSPValueData>();
  for (auto* buffer :
       {&FHydraulicGradientData, &FFlowVectorData, &FFlowEPPVectorData, &FActualPermeabilityData, &FVapourFluxData})
    *buffer = std::make_unique<TBufSPVectorData>();
  FNodeSmoothInformation = std::make_unique<TNodeSmoothInformation>();
  // A quantity counts as present until a loader reports it or one of its groups as missing.
  FContourTypePresent.fill(true);
  // Holds, per group, the product of the factors its values have been multiplied by since they
  // were filled; 1 means untouched.
  FHeldUnitScale.fill(1.0);
  FModelUnitScale.fill(1.0);
}

TResultData::~TResultData() = default;

// ---- result groups ----

TResultGroupSet TResultData::LoadedResultGroups() const {
  std::lock_guard guard(FMonitor);
  return FLoadedResultGroups;
}

void TResultData::SetLoadedResultGroups(TResultGroupSet groups) {
  std::lock_guard guard(FMonitor);
  // Groups are only added: a group that is loaded but absent from the argument stays loaded.
  // Removing one takes ForgetResultGroups or a reset.
  if (groups == FLoadedResultGroups) return;
  const TResultGroupSet added = groups - FLoadedResultGroups;
  // Preparing comes before recording. If a size overflows and raises, the new groups are not
  // marked as loaded.
  PrepareResultGroups(added);
  FLoadedResultGroups += added;
}

void TResultData::ForgetResultGroups(TResultGroupSet groups) {
  std::lock_guard guard(FMonitor);
  // The double difference is an intersection, which leaves out groups that were not loaded. Asked
  // to forget {1, 2} while {2, 3} are loaded, the inner difference is {1} and the result {2}.
  const TResultGroupSet loaded = groups - (groups - FLoadedResultGroups);
  if (loaded.Empty()) return;
  UnloadResultGroups(loaded);
  FLoadedResultGroups = FLoadedResultGroups - loaded;
}

void TResultData::ResetLoadedResultGroups() { ResetLoadedResultGroups(false); }

// With keepNodeStorage the node vectors are emptied but hold on to their memory for the next
// filling. Either way the initial groups are prepared again at the end, so the store is never left
// without them.
void TResultData::ResetLoadedResultGroups(bool keepNodeStorage) {
  {
    // The inner block releases the monitor before SetLoadedResultGroups locks it again.
    std::lock_guard guard(FMonitor);
    // Memory kept at the last reset that no group took back since goes,
    // also that of groups no longer loaded.
    for (const auto& buffer : FVectorBuffers) buffer->FreeKeptStorage();
    // The rows noted by InterpolateData describe the data now being dropped, and a later
    // ExtrapolateData must not pick them up.
    FNotedNodeRows.Clear();
    UnloadResultGroups(FLoadedResultGroups, keepNodeStorage);
    FLoadedResultGroups = {};
  }
  SetLoadedResultGroups(FInitialResultGroups);
}

void TResultData::BeginDisallowUnloading() {
  std::lock_guard guard(FMonitor);
  // A depth and not a flag, so that pairs of begin and end can nest: the count is back at 0 only
  // when every begin has had its end.
  ++FDisallowUnloadingDepth;
}

void TResultData::EndDisallowUnloading() {
  std::lock_guard guard(FMonitor);
  --FDisallowUnloadingDepth;
}

int TResultData::DisallowUnloadingDepth() const {
  std::lock_guard guard(FMonitor);
  return FDisallowUnloadingDepth;
}

void TResultData::Reset() {
  // Quantities marked as missing belong to the old step, and the new one starts with all of them
  // present again.
  FContourTypePresent.fill(true);
  {
    std::lock_guard guard(FMonitor);
    FLackingResultGroups = {};
  }
  // The next step is mostly of the same mesh: its node vectors reuse the
  // memory of this one's.
  ResetLoadedResultGroups(true);
  FEmbeddedPilesFootForces.clear();
  FNodeSmoothInformation->Clear();
  std::lock_guard guard(FMonitor);
  FElasticZones.clear();
  // Clearing the flag together with the list makes the next ElasticZones call build it again.
  // References handed out earlier by ElasticZones or Mapper must not be used after a reset.
  FElasticZonesBuilt.store(false);
  // Only the mapper goes. The library's result set stays, and Mapper makes a new one from it
  // unless SetRodkinResults replaces it first.
  FRodkinResultTypeMapper.reset();
  FMapperBuilt.store(false);
}

void TResultData::SetContourTypeNotPresent(std::span<const TContourType> contourTypes) {
  for (TContourType contourType : contourTypes) {
    // The cast turns a negative ordinal into a huge one, so one comparison covers both ends of the
    // range. Entries before the bad one have been marked by the time this raises.
    if (static_cast<std::size_t>(contourType) >= kContourTypeCount)
      throw runtime::EIndexOutOfBounds("Contour type " + std::to_string(contourType) + " is out of range 0..653");
    FContourTypePresent[contourType] = false;
  }
}

TResultGroupSet TResultData::LackingResultGroups() const {
  std::lock_guard guard(FMonitor);
  return FLackingResultGroups;
}

// Marks every quantity that depends on at least one of the groups as not present, even when its
// other groups are available. The marks add up over calls until Reset.
void TResultData::SetResultGroupsNotPresent(TResultGroupSet groups) {
  if (groups.Empty()) return;
  {
    std::lock_guard guard(FMonitor);
    FLackingResultGroups += groups;
  }
  for (std::size_t c = 0; c < kContourTypeCount; ++c) {
    const TResultGroupSet needed = ResultGroupsOf(static_cast<TContourType>(c));
    // Tests whether needed and groups overlap. For needed {A, B} and groups {B, C} the inner
    // difference is {A}, which leaves {B}, so the quantity is marked.
    if (!(needed - (needed - groups)).Empty()) FContourTypePresent[c] = false;
  }
}

// Empties the buffers without touching FLoadedResultGroups; the callers hold the monitor and
// update that set themselves.
void TResultData::UnloadResultGroups(TResultGroupSet groups, bool keepNodeStorage) {
  // Keeping storage applies to the node vector alone. The extreme buffers that belong to the same
  // group are cleared in full.
  auto clearVector = [&](TContourType key, std::initializer_list<TContourExtremeGroup> extremes) {
    if (keepNodeStorage)
      GetVectorContourBuffer(key).ClearKeepingStorage();
    else
      GetVectorContourBuffer(key).Clear();
    for (TContourExtremeGroup extreme : extremes) GetExtremeContourBuffer(extreme).Clear();
  };
  for (TResultGroup group : groups.Groups()) {
    switch (group) {
      case rgTotalDisplacements: clearVector(ctUtot, {cegTotalDisplacement}); break;
      case rgPhaseDisplacements: clearVector(ctPUtot, {cegPhaseDisplacement}); break;
      case rgSumPhaseDisplacements: clearVector(ctSPUtot, {}); break;
      case rgIncrementalDisplacements: clearVector(ctdUtot, {}); break;
      case rgVelocities: clearVector(ctVtot, {cegPhaseVelocity, cegTotalVelocity}); break;
      case rgAccelerations: clearVector(ctAtot, {cegPhaseAcceleration, cegTotalAcceleration}); break;
      case rgTotalStrains:
      case rgIncrementalStrains:
      case rgPhaseStrains: StrainBuffer(group).Clear(); break;
      case rgStresses: FStressData->Clear(); break;
      case rgStateParameters: FStateParamData->Clear(); break;
      case rgHeatFlow: FHeatFlowVectorData->Clear(); break;
      case rgSteadyPorePressure: FPSteadyWithSuctionData->Clear(); break;
      case rgGroundwaterFlow: FFlowVectorData->Clear(); break;
      case rgHydraulicGradient: FHydraulicGradientData->Clear(); break;
      case rgFlowEPP: FFlowEPPVectorData->Clear(); break;
      case rgActualPermeability: FActualPermeabilityData->Clear(); break;
      case rgVapourFlux: FVapourFluxData->Clear(); break;
      case rgExcessPorePressure:
        for (auto* buffer : {&FPExcessData, &FPExcessPhaseMin, &FPExcessPhaseMax, &FPExcessTotalMin, &FPExcessTotalMax})
          (*buffer)->Clear();
        break;
      default:
        // The count test comes first because operator[] would insert a null pointer for a group
        // without such a buffer, and the call would then go through it. Groups that have no buffer
        // here are passed over.
        if (FSPValueBuffers.count(group) != 0) FSPValueBuffers[group]->Clear();
        break;
    }
    // The remembered factor described the values just dropped. Left in place, it would be divided
    // out of the next values as well.
    FHeldUnitScale[group] = 1.0;
  }
}

// Displacement-like groups are sized by node, most others by stress point, and pore pressures by
// both. The sizes are worked out before any buffer is touched, so an overflow leaves the buffers
// as they were.
void TResultData::PrepareResultGroups(TResultGroupSet groups) {
  const std::int32_t nrSoilElements = FProject.NrSoilElements();
  const std::int32_t nrStressPoints =
      CheckedProduct(nrSoilElements, FProject.NrStressPointsPerElement(), "stress points");
  const std::int32_t nrNodes = FProject.NrNodes();
  // The node values get room for one element more than the mesh has: 1000 elements of 10 nodes
  // give 1001 * 10 = 10010 values. The addition is checked separately because it can overflow
  // before the product does.
  std::int32_t elementsPlusOne = 0;
  if (__builtin_add_overflow(nrSoilElements, 1, &elementsPlusOne))
    throw runtime::EMathError("Integer overflow in the number of soil elements");
  const std::int32_t nrNodeValues = CheckedProduct(elementsPlusOne, FProject.NrNodesPerElement(), "element nodes");
  auto prepareVector = [&](TContourType key, std::initializer_list<TContourExtremeGroup> extremes) {
    GetVectorContourBuffer(key).PrepareNodeFilling(nrNodes);
    for (TContourExtremeGroup extreme : extremes) GetExtremeContourBuffer(extreme).PrepareNodeFilling(nrNodes);
  };
  for (TResultGroup group : groups.Groups()) {
    switch (group) {
      case rgTotalDisplacements: prepareVector(ctUtot, {cegTotalDisplacement}); break;
      case rgPhaseDisplacements: prepareVector(ctPUtot, {cegPhaseDisplacement}); break;
      case rgSumPhaseDisplacements: prepareVector(ctSPUtot, {}); break;
      case rgIncrementalDisplacements: prepareVector(ctdUtot, {}); break;
      case rgVelocities: prepareVector(ctVtot, {cegPhaseVelocity, cegTotalVelocity}); break;
      case rgAccelerations: prepareVector(ctAtot, {cegPhaseAcceleration, cegTotalAcceleration}); break;
      case rgTotalStrains:
      case rgIncrementalStrains:
      // Strains get no size here, only a clean start. CalculateStrains fills them from the
      // displacement buffers.
      case rgPhaseStrains: StrainBuffer(group).Clear(); break;
      case rgStresses: FStressData->PrepareStressPointFilling(nrStressPoints); break;
      case rgHeatFlow: FHeatFlowVectorData->PrepareStressPointFilling(nrStressPoints); break;
      case rgGroundwaterFlow: FFlowVectorData->PrepareStressPointFilling(nrStressPoints); break;
      case rgHydraulicGradient: FHydraulicGradientData->PrepareStressPointFilling(nrStressPoints); break;
      case rgFlowEPP: FFlowEPPVectorData->PrepareStressPointFilling(nrStressPoints); break;
      case rgActualPermeability: FActualPermeabilityData->PrepareStressPointFilling(nrStressPoints); break;
      case rgVapourFlux: FVapourFluxData->PrepareStressPointFilling(nrStressPoints); break;
      case rgSteadyPorePressure: FPSteadyWithSuctionData->PrepareFilling(nrStressPoints, nrNodeValues); break;
      case rgExcessPorePressure:
        for (auto* buffer : {&FPExcessData, &FPExcessPhaseMin, &FPExcessPhaseMax, &FPExcessTotalMin, &FPExcessTotalMax})
          (*buffer)->PrepareFilling(nrStressPoints, nrNodeValues);
        break;
      case rgStateParameters: break;  // its loader knows the number of parameters and sizes it
      default:
        if (FSPValueBuffers.count(group) != 0) FSPValueBuffers[group]->PrepareStressPointFilling(nrStressPoints);
        break;
    }
    // New values arrive without any rescaling, so the group starts again from factor 1.
    FHeldUnitScale[group] = 1.0;
  }
}

// ---- buffers ----

bool TResultData::HasVectorContourType(TContourType contourType) const {
  // Lets a caller ask first, since GetVectorContourBuffer raises for a quantity outside this
  // table.
  for (TContourType key : kVectorBufferKeys)
    if (key == contourType) return true;
  return false;
}

TBufNodeVectorData& TResultData::GetVectorContourBuffer(TContourType contourType) const {
  for (std::size_t i = 0; i < FVectorBuffers.size(); ++i)
    if (kVectorBufferKeys[i] == contourType) return *FVectorBuffers[i];
  throw runtime::ERuntimeError("There is no vector buffer for contour type " + ContourTypeIdentifiers()[contourType] +
                               ".");
}

TBufExtremeData& TResultData::GetExtremeContourBuffer(TContourExtremeGroup group) const {
  if (static_cast<std::size_t>(group) >= FExtremeBuffers.size())
    throw runtime::ERuntimeError("Extreme buffer not found.");
  return *FExtremeBuffers[group];
}

TBufStrainData& TResultData::StrainBuffer(TResultGroup group) const {
  // A lookup with find leaves the map as it is, and an unknown group ends in an exception that
  // names its ordinal.
  const auto found = FStrainBuffers.find(group);
  if (found == FStrainBuffers.end())
    throw runtime::ERuntimeError("There is no strain buffer for result group " + std::to_string(group) + ".");
  return *found->second;
}

TBufSPValueData& TResultData::SPValueBuffer(TResultGroup group) const {
  const auto found = FSPValueBuffers.find(group);
  if (found == FSPValueBuffers.end())
    throw runtime::ERuntimeError("There is no stress-point value buffer for result group " + std::to_string(group) +
                                 ".");
  return *found->second;
}

std::size_t TResultData::MemoryBytes() const {
  std::size_t bytes = FNodeSmoothInformation->MemoryBytes() + FNotedNodeRows.MemoryBytes() +
                      FStressData->MemoryBytes() + FHeatFlowVectorData->MemoryBytes();
  for (const auto& buffer : FVectorBuffers) bytes += buffer->MemoryBytes();
  for (const auto& buffer : FExtremeBuffers) bytes += buffer->MemoryBytes();
  for (const auto& [group, buffer] : FStrainBuffers) bytes += buffer->MemoryBytes();
  for (const auto& [group, buffer] : FSPValueBuffers) bytes += buffer->MemoryBytes();
  for (const auto* buffer : {&FPExcessData, &FPSteadyWithSuctionData, &FPExcessPhaseMin, &FPExcessPhaseMax,
                             &FPExcessTotalMin, &FPExcessTotalMax})
    bytes += (*buffer)->MemoryBytes();
  for (const auto* buffer :
       {&FHydraulicGradientData, &FFlowVectorData, &FFlowEPPVectorData, &FActualPermeabilityData, &FVapourFluxData})
    bytes += (*buffer)->MemoryBytes();
  return bytes;
}

// ---- processing ----

void TResultData::InterpolateData(TResultGroupSet resultGroups, const TNodeList& nodeList,
                                  const TSoilElemList& soilElementList, int pointsByPlace) {
  // Cleared before the empty test, so that even a call without groups leaves no rows of an earlier
  // mesh behind for ExtrapolateData.
  FNotedNodeRows.Clear();
  if (resultGroups.Empty()) return;
  // The buffers have the same node count and elements, so they meet the
  // same checks: the first one's are taken for the others.
  const TBufNodeVectorData* checked = nullptr;
  // Only the first buffer interpolated runs the full pass with its checks and notes the node rows.
  // With total and phase displacements asked for, ctUtot takes that pass and ctPUtot follows it
  // through InterpolateStressPointsAs.
  auto interpolate = [&](TContourType key, bool updatedCoordinates) {
    TBufNodeVectorData& buffer = GetVectorContourBuffer(key);
    buffer.PrepareNodeFilling(nodeList.Count());
    if (checked != nullptr)
      buffer.InterpolateStressPointsAs(*checked, soilElementList);
    else
      buffer.InterpolateStressPoints(soilElementList, pointsByPlace, &FNotedNodeRows);
    checked = &buffer;
    // Updated coordinates are derived from the total displacements only, and only in an
    // updated-mesh calculation.
    if (updatedCoordinates && FProject.IsUpdatedMesh()) buffer.InterpolateUpdatedCoord(soilElementList);
  };
  if (resultGroups.Contains(rgTotalDisplacements)) interpolate(ctUtot, true);
  if (resultGroups.Contains(rgPhaseDisplacements)) interpolate(ctPUtot, false);
  if (resultGroups.Contains(rgIncrementalDisplacements)) interpolate(ctdUtot, false);
  // Must come last, as the strains are computed from the displacement buffers handled above.
  CalculateStrains(resultGroups, soilElementList);
}

void TResultData::CalculateStrains(TResultGroupSet resultGroups, const TSoilElemList& soilElements) {
  const TStrainGenInfo genInfo = FProject.StrainGenInfo();
  // Each strain group is tied to the displacements it is derived from. The displacement group
  // itself need not be in resultGroups: its buffer is then read as it stands.
  const std::pair<TResultGroup, TContourType> sources[] = {
      {rgTotalStrains, ctUtot}, {rgIncrementalStrains, ctdUtot}, {rgPhaseStrains, ctPUtot}};
  for (const auto& [group, displacements] : sources)
    if (resultGroups.Contains(group))
      StrainBuffer(group).CalculateStrains(GetVectorContourBuffer(displacements), soilElements, genInfo);
}

// Reads FNodeSmoothInformation, so the table must have been built first, as ExtrapolateData does
// before calling this.
void TResultData::ExtrapolateStrains(TResultGroupSet resultGroups, const TSoilElemList& soilElements) {
  for (TResultGroup group : {rgTotalStrains, rgIncrementalStrains, rgPhaseStrains})
    if (resultGroups.Contains(group)) StrainBuffer(group).SmoothNodeData(*FNodeSmoothInformation, soilElements);
}

namespace {

// The groups ExtrapolateData smooths into node values (each branch below).
TResultGroupSet SmoothedResultGroups() {
  // This list has to follow the branches of ExtrapolateData. A group smoothed there but left out
  // here would be skipped whenever it is asked for without any of the others.
  TResultGroupSet groups = {
      rgTotalStrains, rgIncrementalStrains, rgPhaseStrains,       rgStresses,        rgStateParameters,
      rgHeatFlow,     rgExcessPorePressure, rgSteadyPorePressure, rgGroundwaterFlow, rgHydraulicGradient,
      rgFlowEPP,      rgActualPermeability, rgVapourFlux};
  for (TResultGroup group : kSPValueResultGroups) groups.Include(group);
  return groups;
}

bool NeedsNodeSmoothing(TResultGroupSet resultGroups) {
  static const TResultGroupSet smoothed = SmoothedResultGroups();
  // One shared bit is enough. A set that meets none of the smoothed groups makes ExtrapolateData
  // return before it builds its table.
  return (resultGroups.Bits() & smoothed.Bits()) != 0;
}

}  // namespace

void TResultData::ExtrapolateData(TResultGroupSet resultGroups, const TNodeList& nodeList,
                                  const TSoilElemList& soilElementList,
                                  std::span<const TSmoothStructureInfo> structures, std::uint64_t meshVersion,
                                  int stressPointsByPlace) {
  // Taken over by this call's table, or forgotten.
  TNotedNodeRows noted = std::move(FNotedNodeRows);
  // A moved-from object has no promised content, so the member is cleared explicitly. The rows
  // serve one call at most, also when it returns early on the next line.
  FNotedNodeRows.Clear();
  if (!NeedsNodeSmoothing(resultGroups)) return;
  TNodeSmoothInformation& info = *FNodeSmoothInformation;
  // Every smoothing call below reads this one table, so it is rebuilt for the current mesh before
  // the first of them.
  info.Clear();
  info.Build(nodeList, soilElementList, FProject.CountSoilMaterials(), structures, meshVersion, stressPointsByPlace,
             &noted);
  noted.Clear();
  ExtrapolateStrains(resultGroups, soilElementList);
  if (resultGroups.Contains(rgStresses)) FStressData->SmoothNodeData(info, soilElementList);
  for (TResultGroup group : kSPValueResultGroups)
    if (resultGroups.Contains(group)) SPValueBuffer(group).SmoothNodeData(info, soilElementList);
  if (resultGroups.Contains(rgStateParameters)) FStateParamData->SmoothNodeData(info, soilElementList);
  if (resultGroups.Contains(rgHeatFlow)) FHeatFlowVectorData->SmoothNodeData(info, soilElementList);
  // The pore pressures of the step in one pass (their bits are those of
  // smoothing them one by one).
  TBufNodeSPValueData* porePressures[6] = {};
  std::size_t nrPorePressures = 0;
  if (resultGroups.Contains(rgExcessPorePressure))
    for (TBufNodeSPValueData* buffer : {FPExcessData.get(), FPExcessPhaseMin.get(), FPExcessPhaseMax.get(),
                                        FPExcessTotalMin.get(), FPExcessTotalMax.get()})
      porePressures[nrPorePressures++] = buffer;
  if (resultGroups.Contains(rgSteadyPorePressure)) porePressures[nrPorePressures++] = FPSteadyWithSuctionData.get();
  if (nrPorePressures > 0)
    TBufNodeSPValueData::SmoothNodeData(std::span(porePressures, nrPorePressures), info, soilElementList);
  // These five vectors go through SmoothNodeDataWater, unlike the heat flow, which is also a
  // stress-point vector but uses the plain SmoothNodeData above.
  const std::pair<TResultGroup, TBufSPVectorData*> water[] = {{rgGroundwaterFlow, FFlowVectorData.get()},
                                                              {rgHydraulicGradient, FHydraulicGradientData.get()},
                                                              {rgFlowEPP, FFlowEPPVectorData.get()},
                                                              {rgActualPermeability, FActualPermeabilityData.get()},
                                                              {rgVapourFlux, FVapourFluxData.get()}};
  for (const auto& [group, buffer] : water)
    if (resultGroups.Contains(group)) buffer->SmoothNodeDataWater(info, soilElementList);
  // Stands after the last smoothing call that is given the table; a new branch belongs above it.
  info.ReleaseElementTable();
}

// Takes no set of groups, so it passes on buffers of groups that are not loaded too. They are
// sorted by value type because each static pass handles one type, with the scalars joining the
// stresses in a single call. The lists only borrow the buffers.
void TResultData::SmoothRemainingNodes() {
  std::vector<TStressPointBuffer<double>*> scalars{FPExcessData.get(),     FPExcessPhaseMin.get(),
                                                   FPExcessPhaseMax.get(), FPExcessTotalMin.get(),
                                                   FPExcessTotalMax.get(), FPSteadyWithSuctionData.get()};
  for (const auto& [group, buffer] : FSPValueBuffers) scalars.push_back(buffer.get());
  TStressPointBuffer<TStressRec>* const stresses[] = {FStressData.get()};
  TStressPointBuffer<TStressRec>::SmoothRemainingNodes(std::span<TStressPointBuffer<TStressRec>* const>(stresses),
                                                       std::span<TStressPointBuffer<double>* const>(scalars));
  std::vector<TStressPointBuffer<TStrainRec>*> strains;
  for (const auto& [group, buffer] : FStrainBuffers) strains.push_back(buffer.get());
  TStressPointBuffer<TStrainRec>::SmoothRemainingNodes(strains);
  TStressPointBuffer<geometry::TVrkPointRec>* const vectors[] = {
      FHeatFlowVectorData.get(), FHydraulicGradientData.get(),  FFlowVectorData.get(),
      FFlowEPPVectorData.get(),  FActualPermeabilityData.get(), FVapourFluxData.get()};
  TStressPointBuffer<geometry::TVrkPointRec>::SmoothRemainingNodes(vectors);
}

// ---- units ----

bool TResultData::UnitsChanged() {
  const runtime::units::TUnitConverter& presentation = FProject.PresentationUnitConverter();
  const runtime::units::TUnitConverter& backup = FProject.BackupUnitConverter();
  if (presentation.Force().ProjectUnit() == backup.Force().ProjectUnit() &&
      presentation.Length().ProjectUnit() == backup.Length().ProjectUnit() &&
      presentation.Time().ProjectUnit() == backup.Time().ProjectUnit())
    return false;
  // Old factor over new factor. A backup factor of 1 and a presentation factor of 0.001 give 1000,
  // and changing back gives 0.001, so the product held for the group returns to 1.
  auto factorOf = [&](TUnitType unitType) {
    return FProject.UnitOfType(backup, unitType).Factor() / FProject.UnitOfType(presentation, unitType).Factor();
  };
  // Every buffer of a group is rescaled by one factor, and the group
  // remembers it so that queries convert its values only once.
  auto rescale = [&](TResultGroup group, double factor, auto&&... buffers) {
    // A group whose unit did not change keeps both its values and its remembered factor, which
    // spares a pass over the buffers.
    if (IsUnitFactor(factor)) return;
    (buffers->ConvertValues(factor), ...);
    FHeldUnitScale[group] *= factor;
  };
  const double length = factorOf(utDeformation);
  const double velocity = factorOf(utVelocity);
  const double flow = factorOf(utFlowField);
  const double acceleration = factorOf(utAcceleration);
  const double pressure = factorOf(utStress);
  const double heatFlow = factorOf(utTemperaturePerLength);
  const double temperature = factorOf(utTemperature);
  auto vector = [&](TContourType key) { return &GetVectorContourBuffer(key); };
  auto extreme = [&](TContourExtremeGroup group) { return &GetExtremeContourBuffer(group); };
  if (presentation.Length().ProjectUnit() != backup.Length().ProjectUnit()) {
    rescale(rgTotalDisplacements, length, vector(ctUtot), extreme(cegTotalDisplacement));
    rescale(rgIncrementalDisplacements, length, vector(ctdUtot));
    rescale(rgPhaseDisplacements, length, vector(ctPUtot), extreme(cegPhaseDisplacement));
    rescale(rgSumPhaseDisplacements, length, vector(ctSPUtot));
    // The connectivity displacements belong to no result group, so they are converted outside
    // rescale and no factor is remembered for them.
    if (!IsUnitFactor(length)) FConnectivityDisplacementData->ConvertValues(length);
  }
  rescale(rgVelocities, velocity, vector(ctVtot), extreme(cegPhaseVelocity), extreme(cegTotalVelocity));
  rescale(rgGroundwaterFlow, flow, FFlowVectorData.get());
  rescale(rgFlowEPP, flow, FFlowEPPVectorData.get());
  // The hydraulic gradient is a ratio of lengths: no unit change touches it.
  rescale(rgAccelerations, acceleration, vector(ctAtot), extreme(cegPhaseAcceleration), extreme(cegTotalAcceleration));
  rescale(rgStresses, pressure, FStressData.get());
  for (TResultGroup group : {rgPhaseActivePorePressure, rgPreconsolidationStress, rgCohesion, rgStiffness})
    rescale(group, pressure, &SPValueBuffer(group));
  rescale(rgSteadyPorePressure, pressure, FPSteadyWithSuctionData.get());
  // The five buffers share one remembered factor and must be converted together. One left out
  // would still have that factor divided out of its values by a query.
  rescale(rgExcessPorePressure, pressure, FPExcessData.get(), FPExcessPhaseMin.get(), FPExcessPhaseMax.get(),
          FPExcessTotalMin.get(), FPExcessTotalMax.get());
  rescale(rgHeatFlow, heatFlow, FHeatFlowVectorData.get());
  rescale(rgTemperature, temperature, &SPValueBuffer(rgTemperature));
  return true;
}

void TResultData::ApplyUnitConversion(TContourType contourType, double& value, TResultGroupSet sourceGroups) const {
  double* const one[] = {&value};
  ApplyUnitConversion(contourType, one, sourceGroups);
}

void TResultData::ApplyUnitConversion(TContourType contourType, std::span<double* const> values,
                                      TResultGroupSet sourceGroups) const {
  // Worked out once for all the values, so they must be of the same quantity and come from the
  // same groups.
  const TUnitConversion conversion = UnitConversionOf(contourType, sourceGroups);
  for (double* value : values) *value = conversion.Apply(*value);
}

// Chooses the factor by origin: values read from result groups use what UnitsChanged remembered
// for those groups, and values without a source group use the scale of their unit type.
TResultData::TUnitConversion TResultData::UnitConversionOf(TContourType contourType,
                                                           TResultGroupSet sourceGroups) const {
  const TUnitType unitType = ContourTypeUnitTypes()[contourType];
  TUnitConversion conversion;
  // The factor the values are divided by first: 1 where nothing was rescaled.
  if (!IsDimensionless(unitType)) {
    if (sourceGroups.Empty()) {
      conversion.Scale = FModelUnitScale[unitType];
    } else {
      // Only the groups whose unit changed hold a factor.
      std::uint64_t bits = sourceGroups.Bits();
      while (bits != 0) {
        // Walks the set bits from the lowest up. For bits 10100 the first group is 2, and clearing
        // that bit leaves 10000, so group 4 follows.
        const auto group = static_cast<std::size_t>(__builtin_ctzll(bits));
        bits &= bits - 1;
        if (FHeldUnitScale[group] != 1.0) {
          // The first group with a factor decides and later ones are not looked at, so the source
          // groups of one quantity are expected to be scaled alike.
          conversion.Scale = FHeldUnitScale[group];
          break;
        }
      }
    }
  }
  // Both are pointers to units reached through the project's converters, so the conversion must
  // not outlive them.
  conversion.Storage = &FProject.UnitOfType(FProject.StorageUnitConverter(), unitType);
  conversion.Presentation = &FProject.UnitOfType(FProject.PresentationUnitConverter(), unitType);
  return conversion;
}

// ---- in-house library results ----

void TResultData::SetRodkinResults(std::shared_ptr<IResults> results) {
  std::lock_guard guard(FMonitor);
  FRodkinResults = std::move(results);
  // The mapper was made from the previous result set. Dropping it under the same lock makes the
  // next Mapper call read the new one.
  FRodkinResultTypeMapper.reset();
  FMapperBuilt.store(false, std::memory_order_release);
}

const TRodkinResultTypeMapper& TResultData::Mapper() {
  // Once the mapper exists, callers pass without locking; the acquire here pairs with the release
  // below, so they see it complete. Threads that arrive together queue on the monitor, and the
  // second test stops the later ones from building it again. If the constructor raises, the flag
  // stays false and the next call tries again.
  if (!FMapperBuilt.load(std::memory_order_acquire)) {
    std::lock_guard guard(FMonitor);
    if (!FMapperBuilt.load(std::memory_order_relaxed)) {
      FRodkinResultTypeMapper = std::make_unique<TRodkinResultTypeMapper>(FRodkinResults, FIsMPM);
      FMapperBuilt.store(true, std::memory_order_release);
    }
  }
  return *FRodkinResultTypeMapper;
}

bool TResultData::GetRodkinResultIdx_Node(TContourType contourType, TRodkinResultDataSize dataSize, int continuity,
                                          std::uint64_t& index) {
  // The test comes first so that no mapper is built when the library is not in charge. The answer
  // is then false and index is left as it was.
  return IsRodkin() && Mapper().GetRodkinResultIdx_Node(contourType, dataSize, continuity, index);
}

bool TResultData::GetRodkinResultIdx_StressPoint(TContourType contourType, TRodkinResultDataSize dataSize,
                                                 std::uint64_t& index) {
  return IsRodkin() && Mapper().GetRodkinResultIdx_StressPoint(contourType, dataSize, index);
}

bool TResultData::GetRodkinResultIdx_MaterialPoint(TContourType contourType, TRodkinResultDataSize dataSize,
                                                   std::uint64_t& index) {
  return IsRodkin() && Mapper().GetRodkinResultIdx_MPMPoint(contourType, dataSize, index);
}

// ---- embedded piles ----

void TResultData::InitializeEmbeddedPilesFootData(std::span<const TStructureFootData> footData) {
  // Only the node number is taken from footData. The forces start at their defaults, and feet from
  // an earlier call are replaced.
  FEmbeddedPilesFootForces.assign(footData.size(), TStructureFootData{});
  for (std::size_t i = 0; i < footData.size(); ++i) {
    TStructureFootData& foot = FEmbeddedPilesFootForces[i];
    foot.NodeNo = footData[i].NodeNo;
    // Stays -1 when no embedded pile or pile row contains the node, or when there is no structure
    // list.
    foot.ChainNo = -1;
    if (FStructures == nullptr) continue;
    for (const TStructure* structure : *FStructures) {
      if (structure->StructureType() != fsEmbeddedPile && structure->StructureType() != fsEmbeddedPileRow) continue;
      bool hasNode = false;
      for (const TNode* node : structure->Nodes())
        if (node != nullptr && node->ID() == foot.NodeNo) hasNode = true;
      if (hasNode) {
        // The first matching structure in the list wins, even if a later pile shares the node.
        foot.ChainNo = structure->ChainNo();
        break;
      }
    }
  }
}

namespace {

// The last match wins: with feet of chains 3, 5 and 3, asking for chain 3 gives the third. A chain
// number of -1 matches the feet for which no pile was found.
const TStructureFootData* LastFootOfChain(const TStructureFootDataArray& feet, std::int32_t chainNo) {
  const TStructureFootData* result = nullptr;
  for (const TStructureFootData& foot : feet)
    if (foot.ChainNo == chainNo) result = &foot;
  return result;
}

}  // namespace

std::int32_t TResultData::GetFootForceNodeID(std::int32_t chainNo) const {
  const TStructureFootData* foot = LastFootOfChain(FEmbeddedPilesFootForces, chainNo);
  return foot != nullptr ? foot->NodeNo : -1;
}
// A chain without a foot gives 0, which looks the same as a foot without force. GetFootForceNodeID
// tells them apart by returning -1.
double TResultData::GetFootForceN(std::int32_t chainNo) const {
  const TStructureFootData* foot = LastFootOfChain(FEmbeddedPilesFootForces, chainNo);
  return foot != nullptr ? foot->FNValue : 0.0;
}
double TResultData::GetFootForceS(std::int32_t chainNo) const {
  const TStructureFootData* foot = LastFootOfChain(FEmbeddedPilesFootForces, chainNo);
  return foot != nullptr ? foot->FSValue : 0.0;
}
double TResultData::GetFootForceT(std::int32_t chainNo) const {
  const TStructureFootData* foot = LastFootOfChain(FEmbeddedPilesFootForces, chainNo);
  return foot != nullptr ? foot->FTValue : 0.0;
}

// Built on the first request and kept until Reset, with the same two-step test as Mapper. An empty
// list also counts as built, so a model without piles is not searched again.
const std::vector<TRoundedCylinder>& TResultData::ElasticZones() {
  if (!FElasticZonesBuilt.load(std::memory_order_acquire)) {
    std::lock_guard guard(FMonitor);
    if (!FElasticZonesBuilt.load(std::memory_order_relaxed)) {
      BuildElasticZones();
      FElasticZonesBuilt.store(true, std::memory_order_release);
    }
  }
  return FElasticZones;
}

void TResultData::BuildElasticZones() {
  FElasticZones.clear();
  if (FStructures == nullptr) return;
  for (const TStructure* structure : *FStructures) {
    // Pile rows are left out here, although InitializeEmbeddedPilesFootData accepts them. The node
    // count is tested because front and back need at least one node.
    if (structure->StructureType() != fsEmbeddedPile || !structure->Enabled() || structure->NodeCount() == 0) continue;
    // The pile's material is the one its MatSet names, as everywhere else
    // a structure's material is looked up.
    double area = 0, izz = 0, iyy = 0;
    if (!FProject.GetEmbeddedPileSection(structure->MaterialID(), area, izz, iyy)) continue;
    const TNode* first = structure->Nodes().front();
    const TNode* last = structure->Nodes().back();
    if (first == nullptr || last == nullptr) continue;
    double radius = 0;
    // Takes the larger of the radius of a solid circle of equal area and the root of (izz + iyy) /
    // area. A solid pile of radius 0.5 gives 0.5 against 0.354, so 0.5. A tube of radii 0.5 and
    // 0.4 gives 0.3 against 0.453, so 0.453. An area of practically zero skips the division and
    // leaves the radius 0.
    if (std::fabs(area) > 1e-15) radius = std::max(std::sqrt(area / M_PI), std::sqrt((izz + iyy) / area));
    // The axis is the straight line from the first to the last node; nodes in between do not bend
    // it.
    FElasticZones.push_back(TRoundedCylinder::Create(first->Coord(), last->Coord(), radius));
  }
}

}  // namespace vrk::results
