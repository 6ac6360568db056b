/*
 * Keeps one project's model consistent while its mesh, step, result groups and units change. Each
 * loader hook picks a list of steps by call type, some also by dimension, and RunStep carries them
 * out in list order, so both settings must be made before the hooks run. Derived geometry and node
 * lists are made on first request; some are stamped with FMeshVersion and made again when it has
 * moved on, others are dropped by ClearDerivedGeometry or ForgetStepValues. Phreatic and frost
 * lines also need the preparation handler, which is asked for their results before they are built.
 */
#include "results/datamodel/data_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/definitions/mpm_mode.h"
#include "model/phases/phase_data.h"
#include "objectmodel/vrk_object.h"
#include "results/crosssections/soil_cut_index.h"
#include "results/datamodel/cluster_border_builder.h"
#include "results/datamodel/iso_line_builder.h"
#include "results/datamodel/phreatic_surface_wedge.h"
#include "results/datamodel/soil_side_linker.h"
#include "results/store/data_provider_registry.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"

namespace vrk::results {

namespace {

// Group numbers start at 1 and the upper bound is included, so no group 0 is put in the set.
constexpr TResultGroupSet AllResultGroups() {
  TResultGroupSet groups;
  for (int g = 1; g <= kMaxResultGroup; ++g) groups.Include(static_cast<TResultGroup>(g));
  return groups;
}

// The chain the store asks for a soil node, whichever element and node.
const TRootDataProvider& SoilNodeChain(TResultData& store) {
  // Both pointers are null and lend only their types to the call, so the chain found cannot depend
  // on a particular element or node.
  model::TSoilElem* const anyElement = nullptr;
  model::TNode* const anyNode = nullptr;
  return TDataProviderRegistry::GetDataProviderFor(&store, anyElement, anyNode);
}

}  // namespace

// Members are initialized in the order of their declaration, not of this list: the material list
// comes before FOwnMaterials, which dereferences it, and FReached before FCalcInfo, which takes
// its pointer. Moving those declarations would hand out pointers that are not set yet.
TDataModel::TDataModel(const model::TPhaseDataList* phases, objectmodel::TVrkObjectManager* objectManager)
    : FPhases(phases),
      FMaterialList(objectmodel::VrkNew<materials::TVrkMaterialList>(objectManager, true)),
      FClusterMaterials(&FOwnMaterials),
      FStateParameterMaterials(&FOwnMaterials),
      FGenInfo(std::make_unique<model::TGenInfo>(objectManager)),
      FReached(std::make_unique<model::TReached>(objectManager)),
      FCalcInfo(std::make_unique<model::TCalcInfo>(objectManager, FReached.get())) {
  FMaterialList->SetName("Materials");
  FGenInfo->SetName("GeneralInfo");
  FReached->SetName("Reached");
  FCalcInfo->SetName("InputSettings");
  FStructureTypeList.reserve(kStructureTypeCount);
  for (int t = 0; t < kStructureTypeCount; ++t) FStructureTypeList.emplace_back(false);
  FStructureBuilder = std::make_unique<model::TStructureBuilder>(FNodes, FStructureList, FStructureBuildErrors);
  // The store takes the model itself, so it is made when the lists and the general information
  // already exist. SetInitialResultGroups writes through to the store and can only follow it.
  FResultData = std::make_unique<TResultData>(*this, &FStructureList, GetIsMPM());
  SetInitialResultGroups(AllResultGroups());
}

TDataModel::~TDataModel() = default;

// ---- configuration ----

void TDataModel::SetCallType(model::TCallType value) {
  FCallType = value;
  FResultData->SetCallType(value);
  // Overwrites whatever groups were set before, so a caller's own choice must come after this
  // call. Code 11, for example, leaves only the groups behind ctUtot, and a code not listed leaves
  // the set empty. Nothing is loaded here: ProcessAfterMeshLoaded later marks these groups as the
  // loaded ones.
  switch (CallTypeCode(value)) {
    case 3:
    case 4: SetInitialResultGroups(CreateContourList({model::ctPSteady, model::ctPActive})); break;
    case 5:
    case 11: SetInitialResultGroups(CreateContourList({model::ctUtot})); break;
    case 6: SetInitialResultGroups(AllResultGroups()); break;
    default: SetInitialResultGroups({}); break;
  }
}

// The flag is held in three places that different readers consult; setting it only through here
// keeps them equal.
void TDataModel::SetIs3D(bool value) {
  FIs3D = value;
  FGenInfo->Is3D = value;
  FCalcInfo->Is3D = value;
}

bool TDataModel::IsPreviewMode() const {
  switch (CallTypeCode(FCallType)) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 11: return true;
    default: return false;
  }
}

// Not the opposite of IsPreviewMode: codes 3, 4 and 11 are previews and still have an iso level,
// while 1, 2 and 9 have none. Where this is false, the phreatic and frost getters return null.
bool TDataModel::ShouldHaveIsoLevel() const {
  const int code = CallTypeCode(FCallType);
  return code != 1 && code != 2 && code != 9;
}

bool TDataModel::GetIsMPM() { return model::IsMPMMode(); }

void TDataModel::SetInitialResultGroups(TResultGroupSet value) {
  FInitialResultGroups = value;
  FResultData->SetInitialResultGroups(value);
}

// Only the pointers are exchanged; state-parameter declarations already built stay until their
// step runs again. With null state-parameter materials that step is skipped and CountSoilMaterials
// gives 0.
void TDataModel::SetMaterials(const model::IClusterMaterials* clusterMaterials,
                              const IStateParameterMaterials* stateParameterMaterials) {
  FClusterMaterials = clusterMaterials;
  FStateParameterMaterials = stateParameterMaterials;
}

model::TPhaseData* TDataModel::GetPhaseData(std::int32_t phase) const {
  return FPhases == nullptr ? nullptr : FPhases->GetPhase(phase);
}

// ---- derived geometry ----

void TDataModel::InitializeXZDiagonal() {
  // For curve results the bounds and both diagonals keep the values they had.
  if (FCallType == model::TCallType::CurveResults) return;
  FGeometryBounds.Clear();
  // On all cores, a box per block of nodes; the boxes' extremes are then
  // taken in block order (minima and maxima do not depend on the split).
  const auto count = static_cast<std::size_t>(FNodes.Count());
  constexpr std::size_t kNodesPerBlock = 16384;
  // Rounds up, so a partly filled last block is counted: 40000 nodes give 56383 / 16384 = 3
  // blocks, the last with 7232 nodes. Without nodes there are 0 blocks and the bounds stay
  // cleared.
  const auto blocks = static_cast<int>((count + kNodesPerBlock - 1) / kNodesPerBlock);
  std::vector<geometry::TBox> boxes(static_cast<std::size_t>(blocks));
  const auto first = FNodes.begin();
  runtime::ExecuteClaimedBlocks("Geometry bounds", blocks, [&](int b) {
    const std::size_t from = static_cast<std::size_t>(b) * kNodesPerBlock;
    const std::size_t to = std::min(count, from + kNodesPerBlock);
    // Each block expands only its own box, so the blocks share nothing they write and need no
    // lock.
    geometry::TBox& box = boxes[static_cast<std::size_t>(b)];
    auto node = first + static_cast<std::ptrdiff_t>(from);
    for (std::size_t i = from; i < to; ++i, ++node) box.ExpandToContain(node->Coord());
  });
  for (const geometry::TBox& box : boxes) {
    // std::fmin and std::fmax return the other operand when one is NaN, so a NaN bound on one side
    // does not spread into the result as it could with a plain comparison.
    FGeometryBounds.SetMinX(std::fmin(FGeometryBounds.MinX(), box.MinX()));
    FGeometryBounds.SetMinY(std::fmin(FGeometryBounds.MinY(), box.MinY()));
    FGeometryBounds.SetMinZ(std::fmin(FGeometryBounds.MinZ(), box.MinZ()));
    FGeometryBounds.SetMaxX(std::fmax(FGeometryBounds.MaxX(), box.MaxX()));
    FGeometryBounds.SetMaxY(std::fmax(FGeometryBounds.MaxY(), box.MaxY()));
    FGeometryBounds.SetMaxZ(std::fmax(FGeometryBounds.MaxZ(), box.MaxZ()));
  }
  // Without a box there are no extents to subtract, so both diagonals become 0.
  if (FGeometryBounds.IsEmpty()) {
    FXZDiagonal = FMeshDiag = 0;
    return;
  }
  const double dx = FGeometryBounds.MaxX() - FGeometryBounds.MinX();
  const double dy = FGeometryBounds.MaxY() - FGeometryBounds.MinY();
  const double dz = FGeometryBounds.MaxZ() - FGeometryBounds.MinZ();
  // With dx = 30, dz = 40 and dy = 120, the XZ diagonal is 50 and the mesh diagonal 130.
  FXZDiagonal = std::sqrt(dx * dx + dz * dz);
  FMeshDiag = std::sqrt(dx * dx + dz * dz + dy * dy);
}

// Needs current geometry bounds and a settled UpdatedMesh flag: without an updated mesh the
// undeformed box is copied as it stands, so InitializeXZDiagonal has to run first.
void TDataModel::DetermineDeformedGeometryBounds() {
  FDeformedGeometryBounds.Clear();
  if (!FCalcInfo->UpdatedMesh) {
    FDeformedGeometryBounds.Assign(FGeometryBounds);
    return;
  }
  for (const model::TNode& node : FNodes) FDeformedGeometryBounds.ExpandToContain(node.UpdatedCoord());
}

void TDataModel::UpdateCalcInfo() {
  const model::TPhaseData* phase = GetCurrentPhase();
  // An unknown phase leaves the calculation type and load type as they were.
  if (phase == nullptr) return;
  FCalcInfo->SetCalculationTypeFromPhase(phase->Parameters().CalcType);
  FCalcInfo->SetLoadType(phase->Parameters().LoadInput);
}

void TDataModel::ClearDerivedGeometry() {
  FPhreaticSurface.reset();
  FPhreaticLine.reset();
  FFrostLine.reset();
  // The border itself is kept and only marked for a new check, because rebuilding it is needed
  // only if the mesh or the element states differ. GetClusterBorder3D decides that on the next
  // request.
  FClusterBorderChecked = false;
  {
    const std::lock_guard<std::mutex> lock(FSoilCutIndexLock);
    // The lock keeps this apart from a SoilCutIndex call on another thread. Only the model's own
    // reference is dropped; holders of the index keep theirs.
    FSoilCutIndex.reset();
  }
  ++FDerivedGeometryClears;
}

std::shared_ptr<const TSoilCutIndex> TDataModel::SoilCutIndex() {
  // Held during the build as well, so simultaneous first requests wait for one index instead of
  // each making their own. The returned pointer is copied before the lock is released.
  const std::lock_guard<std::mutex> lock(FSoilCutIndexLock);
  // The element count is compared besides the version, which catches a list that grew or shrank
  // without the version being raised.
  if (FSoilCutIndex == nullptr || FSoilCutIndex->MeshVersion() != FMeshVersion ||
      FSoilCutIndex->ElementCount() != FSoilElementList.Count())
    FSoilCutIndex = std::make_shared<const TSoilCutIndex>(*this);
  return FSoilCutIndex;
}

TPhreaticSurface* TDataModel::GetPhreaticSurface() {
  // When BuildPhreaticLevel gives up early the pointer stays null, and the next request tries
  // again.
  if (FPhreaticSurface == nullptr && FIs3D) BuildPhreaticLevel();
  return FPhreaticSurface.get();
}

const model::TClusterBorder3D& TDataModel::GetClusterBorder3D() {
  // First of two stages: a border left from before the last clear is tested once and dropped if it
  // no longer fits. Until the next clear, later calls skip the test and return it directly.
  if (FClusterBorder != nullptr && !FClusterBorderChecked) {
    // The states are refreshed in place: compared and kept in one pass.
    const bool statesChanged = TClusterBorderBuilder3D::RefreshElementStates(FSoilElementList, FClusterBorderStates);
    // The states were refreshed before this condition, not inside it, so they are brought up to
    // date even when the mesh version alone already rules the border out.
    if (FClusterBorderMesh != FMeshVersion || statesChanged) FClusterBorder.reset();
    FClusterBorderChecked = true;
  }
  if (FClusterBorder == nullptr) {
    auto border = std::make_unique<model::TClusterBorder3D>();
    // Filled as a local object and stored afterwards: if the builder throws, the member stays null
    // and no half-made border is handed out.
    TClusterBorderBuilder3D(FSoilElementList, *border).Execute(&FClusterBorderStates);
    FClusterBorder = std::move(border);
    FClusterBorderMesh = FMeshVersion;
    FClusterBorderChecked = true;
  }
  return *FClusterBorder;
}

model::TNodeList* TDataModel::GetPhreaticLine() {
  if (FPhreaticLine == nullptr && !FIs3D) BuildPhreaticLevel();
  return FPhreaticLine.get();
}

model::TNodeList* TDataModel::GetFrostLine() {
  // No test of the dimension is needed here, since BuildFrostLine returns at once in 3D and leaves
  // the line null.
  if (FFrostLine == nullptr) BuildFrostLine();
  return FFrostLine.get();
}

void TDataModel::BuildFrostLine() {
  if (FIs3D || !ShouldHaveIsoLevel() || !FOnPrepareResultData) return;
  const model::TContourType temperature[] = {model::ctTemperature};
  // The handler must run before the builder, which reads the temperatures this call makes
  // available.
  FOnPrepareResultData(temperature);
  auto line = std::make_unique<model::TNodeList>();
  TFrostLineBuilder(*this).Build(*line);
  FFrostLine = std::move(line);
}

void TDataModel::BuildPhreaticLevel() {
  if (!ShouldHaveIsoLevel() || !FOnPrepareResultData) return;
  const model::TContourType pressures[] = {model::ctPSteady, model::ctPActive};
  FOnPrepareResultData(pressures);
  if (!FIs3D) {
    auto line = std::make_unique<model::TNodeList>();
    TPhreaticLineBuilder(*this).Build(*line);
    FPhreaticLine = std::move(line);
    return;
  }
  // Ten nodes per element select the tetrahedral surface; every other count falls to the wedge
  // one.
  if (FGenInfo->NrNodesPerElement == 10)
    FPhreaticSurface = std::make_unique<TPhreaticSurfaceTetra>(*this);
  else
    FPhreaticSurface = std::make_unique<TPhreaticSurfaceWedge>(*this);
  // Starts from the undeformed bounds, so InitializeXZDiagonal must have run for the present
  // coordinates.
  FPhreaticSurface->InitializeSurface(FGeometryBounds);
}

bool TDataModel::FindSoilElementAt(const geometry::TVrkPointRec& pos, model::TSoilElem*& soilElem,
                                   bool useDeformedMesh) {
  return FSoilHashes.FindSoilElementAt(pos, soilElem, nullptr, useDeformedMesh);
}

bool TDataModel::FindSoilElementAt(const geometry::TVrkPointRec& pos, model::TSoilElem*& soilElem,
                                   const TSoilSelectFunc& selectFunc, bool useDeformedMesh) {
  return FSoilHashes.FindSoilElementAt(pos, soilElem, selectFunc, useDeformedMesh);
}

// The backup converter must still describe the units the data is held in, since every factor is
// taken from it. Coordinates are touched only when the length unit itself differs; a change of
// another unit goes straight to the store.
bool TDataModel::UnitsChanged() {
  const runtime::units::TUnitConverter& presentation = FGenInfo->PresentationUnitConverter();
  const runtime::units::TUnitConverter& backup = FGenInfo->BackupUnitConverter();
  if (presentation.IsEqualTo(backup)) return false;
  if (presentation.Length().ProjectUnit() != backup.Length().ProjectUnit()) {
    // Old factor over new: a backup factor of 1 and a presentation factor of 0.001 give 1000.
    const double factor = backup.Length().Factor() / presentation.Length().Factor();
    FNodes.ConvertCoord(factor);
    FStressPoints.ConvertCoord(factor);
    // The order matters: the deformed bounds may be a plain copy of the bounds recomputed here.
    InitializeXZDiagonal();
    DetermineDeformedGeometryBounds();
    // Everything measured in the old length unit would miss every point
    // now: the hashes, the element sizes and the derived lines go.
    FSoilHashes.ClearSoilHashes();
    FSoilSetUp.ResetApproximateSoilElementSizes();
    ClearDerivedGeometry();
    // The border's normals and pieces were found in the old coordinates.
    FClusterBorder.reset();
    // The store converts values the model keeps through this factor, so
    // it must know what the coordinates hold now.
    const double held = FResultData->ModelUnitScale(model::utDistance) * factor;
    // The scale accumulates over successive changes: 1 becomes 1000 with the factor above, and
    // changing back multiplies by 0.001 to reach 1 again. Deformations take the distance scale,
    // not an earlier one of their own.
    FResultData->SetModelUnitScale(model::utDistance, held);
    FResultData->SetModelUnitScale(model::utDeformation, held);
  }
  // Comes after the new scales are set, so that the store converts with what the coordinates hold
  // now.
  FResultData->UnitsChanged();
  // The values read for legend ranges were in the old units.
  ForgetStepValues();
  DetermineAllMagnitudeExtents();
  return true;
}

// ---- hooks ----

void TDataModel::RunSteps(const TDataModelSteps& steps) {
  // A step that throws ends the run; the steps before it keep their effect and those after it are
  // not carried out.
  for (TDataModelStep step : steps) RunStep(step);
}

void TDataModel::ProcessAfterMeshLoaded() {
  // Raised before the steps run, so that a step asking for node IDs or the cut index does not get
  // those of the previous mesh. The adjacency step raises it once more when the list contains it;
  // only a difference counts, not its size.
  ++FMeshVersion;
  // A new mesh: its elements and stress points are made again (the table
  // is kept when only the neighbours are linked anew).
  FSoilStressPointTable.Clear();
  FSoilElementList.ForgetNodeIDs();
  FKeptNodeValues.Clear();
  ++FStepValuesVersion;
  RunSteps(MeshLoadedSteps(FIs3D, FCallType));
  // Done last, so a failing step leaves the initial groups not yet marked as loaded.
  SetLoadedResultGroups(FInitialResultGroups);
}

void TDataModel::ProcessAfterResultsLoaded() { RunSteps(ResultsLoadedSteps(FIs3D, FCallType)); }

void TDataModel::ProcessAfterReLoaded() {
  // A step change keeps the mesh: its elements, their order and
  // neighbours, the stress points (only their activity and results are
  // read again).
  FKeptNodeValues.Clear();
  // Only the version of the step values moves here; node IDs and the stress-point table, which
  // depend on the mesh, can be used on.
  ++FStepValuesVersion;
  RunSteps(ReLoadedSteps(FIs3D, FCallType));
}

void TDataModel::ProcessAfterLoadResultGroups(TResultGroupSet resultGroups) {
  // Fetched before the groups are noted, so a call type that is refused here leaves
  // FStepResultGroups empty.
  const TDataModelSteps steps = LoadResultGroupsSteps(FCallType);
  // Narrows the fill step to the groups just read; without it RunStep would process all loaded
  // groups again. It is emptied afterwards so that other hooks fall back to the loaded groups.
  FStepResultGroups = resultGroups;
  RunSteps(steps);
  FStepResultGroups.reset();
  ForgetStepValues();
}

void TDataModel::FillStressPointsAndNodesGroup(TResultGroupSet resultGroups) {
  // The stress-point table, where one was made for the mesh as it is,
  // tells whether every element's stress points lie in their places.
  const int perElement = FGenInfo->NrStressPointsPerElement;
  // The table is only consulted, not built: if it does not fit the present lists, byPlace is false
  // and the store receives 0 in place of the number of points per element.
  const bool byPlace =
      FSoilStressPointTable.Fits(FSoilElementList, FStressPoints) && FSoilStressPointTable.PointsByPlace(perElement);
  FResultData->InterpolateData(resultGroups, FNodes, FSoilElementList, byPlace ? perElement : 0);
  // Curve results stop after the interpolation; the extrapolation over the node list is left out
  // for them.
  if (FCallType == model::TCallType::CurveResults) return;
  FResultData->ExtrapolateData(resultGroups, FNodes, FSoilElementList, {}, FMeshVersion, byPlace ? perElement : 0);
}

void TDataModel::ResetReInitializedData() {
  FCalcInfo->ResetData();
  FReached->ResetData();
  // Has to follow ResetData, which would otherwise have the last word on the settings. In MPM mode
  // the mesh counts as updated except in previews, and DetermineDeformedGeometryBounds then uses
  // the updated coordinates.
  if (GetIsMPM()) FCalcInfo->UpdatedMesh = !IsPreviewMode();
  FResultData->Reset();
  FSoilHashes.ClearSoilHashes();
  FSoilElementList.ResetSoilData();
  // 3D prescribed displacements belong to the step and are read again.
  if (FIs3D) {
    // The lists per type do not own their structures, so they are filled again straight after the
    // removal; otherwise they would go on pointing at structures that are gone.
    FStructureList.RemoveFromList(model::fsPrediscDispl);
    FillStructureTypeList();
  }
  ClearStructureForces();
  FStateParameters.ResetStateParameterCounts(CountSoilMaterials());
  FSoilSetUp.ClearSoilModelTypes();
  // The cached sets depend on which elements and structures are active, which may differ in the
  // next step. References handed out by GetNodeIds end here.
  FNodeIDCache.clear();
  ForgetStepValues();
  ClearDerivedGeometry();
}

const model::TSoilStressPointTable& TDataModel::SoilStressPointTable() {
  if (!FSoilStressPointTable.Fits(FSoilElementList, FStressPoints))
    FSoilStressPointTable.Build(FSoilElementList, FStressPoints);
  return FSoilStressPointTable;
}

// Clearing and counting belong together: the model's own caches are emptied, while holders of
// values outside it notice only through the changed version.
void TDataModel::ForgetStepValues() {
  FStepRangeQueries->Clear();
  FKeptNodeValues.Clear();
  ++FStepValuesVersion;
}

void TDataModel::KeepNodeIDsCurrent() {
  // FNodeIDsMesh starts at 0 and FMeshVersion at 1, so the first call always makes the list. The
  // size test catches nodes added or removed under the same version.
  if (FNodeIDsMesh == FMeshVersion && FNodeIDsInOrder.size() == static_cast<std::size_t>(FNodes.Count())) return;
  // The nodes are objects of their own: they are asked on all cores, each
  // block of them writing its part of the list and finding its highest ID.
  const auto count = static_cast<std::size_t>(FNodes.Count());
  constexpr std::size_t kNodesPerBlock = 8192;
  const auto blocks = static_cast<int>((count + kNodesPerBlock - 1) / kNodesPerBlock);
  // Sized before the blocks start, because they write by index at the same time and a resize
  // during the pass would move the storage. Each entry belongs to exactly one block.
  FNodeIDsInOrder.resize(count);
  std::vector<std::int32_t> highest(static_cast<std::size_t>(blocks), 0);
  const auto first = FNodes.begin();
  runtime::ExecuteClaimedBlocks("Node IDs", blocks, [&](int b) {
    const std::size_t from = static_cast<std::size_t>(b) * kNodesPerBlock;
    const std::size_t to = std::min(count, from + kNodesPerBlock);
    std::int32_t blockHighest = 0;
    auto node = first + static_cast<std::ptrdiff_t>(from);
    for (std::size_t i = from; i < to; ++i, ++node) {
      const std::int32_t id = node->ID();
      FNodeIDsInOrder[i] = id;
      blockHighest = std::max(blockHighest, id);
    }
    highest[static_cast<std::size_t>(b)] = blockHighest;
  });
  // Merged after the blocks have finished. Both levels start from 0, so an empty list gives 0 and
  // a negative ID would not lower it.
  FHighestNodeID = 0;
  for (const std::int32_t id : highest) FHighestNodeID = std::max(FHighestNodeID, id);
  FNodeIDsMesh = FMeshVersion;
}

std::span<const std::int32_t> TDataModel::NodeIDsInOrder() {
  KeepNodeIDsCurrent();
  return FNodeIDsInOrder;
}

std::int32_t TDataModel::HighestNodeID() {
  KeepNodeIDsCurrent();
  return FHighestNodeID;
}

TKeptNodeValues::TTable* TDataModel::KeptNodeValueTable(model::TContourType contourType, bool smoothed) {
  // Passes the highest ID, not the number of nodes; the two differ when the numbering has gaps, as
  // IDs 1, 2 and 7 give 7 for three nodes.
  return FKeptNodeValues.Table(contourType, smoothed, HighestNodeID());
}

TNodeDisplacementReader TDataModel::NodeValueReader(model::TContourType contourType) {
  return TNodeDisplacementReader(*FResultData, SoilNodeChain(*FResultData), contourType);
}

TElementNodeStressReader TDataModel::ElementNodeValueReader(model::TContourType contourType, bool smoothed) {
  return TElementNodeStressReader(*FResultData, SoilNodeChain(*FResultData), contourType, smoothed);
}

bool TDataModel::IsContourTypeAvailable(model::TContourType contourType) const {
  const TResultGroupSet needed = ResultGroupsOf(contourType);
  if (needed.Empty()) return true;
  // One shared bit is enough: needed bits 0110 and loaded bits 0100 leave 0100, so the quantity
  // counts as available though only one of its two groups is loaded.
  return (needed.Bits() & LoadedResultGroups().Bits()) != 0;
}

// The set removes the duplicates that arise where elements or structures share nodes. Inserting
// another type into the map does not move sets already handed out, so earlier references hold
// until the cache is cleared.
const std::set<std::int32_t>& TDataModel::GetNodeIds(model::TStructureType structureType) {
  const auto cached = FNodeIDCache.find(structureType);
  if (cached != FNodeIDCache.end()) return cached->second;
  std::set<std::int32_t> ids;
  if (structureType == model::fsSoil) {
    for (const model::TSoilElem* element : FSoilElementList)
      if (element != nullptr && element->IsActive() && !element->IsFiltered())
        for (const model::TNode* node : element->Nodes()) ids.insert(node->ID());
  } else {
    for (const model::TStructure* structure : GetStructureTypeList(structureType))
      if (structure->Enabled())
        for (const model::TNode* node : structure->Nodes())
          if (node != nullptr) ids.insert(node->ID());
  }
  // An empty set is stored too, so a type without nodes is not searched again at each request.
  return FNodeIDCache.emplace(structureType, std::move(ids)).first->second;
}

// Does no checking of order or prerequisites; these rest entirely on the step lists. Being
// virtual, it lets a derived class take over or observe each single step of every hook.
void TDataModel::RunStep(TDataModelStep step) {
  using S = TDataModelStep;
  switch (step) {
    case S::InitializeXZDiagonal: InitializeXZDiagonal(); break;
    case S::InitializeStructureData: InitializeStructureData(); break;
    case S::CreateStructureForces: FStructureList.CreateForces(); break;
    case S::SwitchOnAllSoil: FSoilSetUp.SwitchOnAllSoil(); break;
    case S::SwitchOnAllStructures: SwitchOnAllStructures(); break;
    case S::InitializeStressPoints: FSoilSetUp.InitializeStressPoints(); break;
    case S::AssignStructureStressPointIDs: AssignStructureStressPointIDs(); break;
    case S::ResetStateParameterCounts: FStateParameters.ResetStateParameterCounts(CountSoilMaterials()); break;
    case S::DetermineSoilModelTypes: FSoilSetUp.DetermineSoilModelTypes(); break;
    case S::UpdateCalcInfo: UpdateCalcInfo(); break;
    case S::DetermineDeformedGeometryBounds: DetermineDeformedGeometryBounds(); break;
    case S::ClearDerivedGeometry: ClearDerivedGeometry(); break;
    case S::FillStructureTypeList: FillStructureTypeList(); break;
    case S::InitializeSoilAdjacencies:
      // Linking anew changes the neighbours, so whatever is stamped with the mesh version must be
      // seen as outdated, even though the elements are the same. The water-load step below leaves
      // the version alone.
      ++FMeshVersion;
      TSoilSideLinker(FClusters, FSoilElementList, FStructureList, FSoilStructureLink).Build(false);
      break;
    case S::UpdateSoilWaterAdjacencies:
      // Links the water loads again; the neighbours stay.
      TSoilSideLinker(FClusters, FSoilElementList, FStructureList, FSoilStructureLink).Build(true);
      break;
    case S::TestCurvedSoil: FSoilSetUp.TestCurvedSoil(); break;
    case S::CalculateClusterCenterPoints: FSoilSetUp.CalculateClusterCenterPoints(); break;
    case S::DetermineAllMagnitudeExtents: DetermineAllMagnitudeExtents(); break;
    case S::InitializeActiveLoadsCounters: InitializeActiveLoadsCounters(); break;
    case S::FixWaterLoadsWithFixities: FixWaterLoadsWithFixities(); break;
    case S::FixInterfaceMat: FixInterfaceMat(); break;
    case S::FillStressPointsAndNodesGroup:
      FillStressPointsAndNodesGroup(FStepResultGroups ? *FStepResultGroups : LoadedResultGroups());
      break;
    case S::CheckUsedSoilModel: FSoilSetUp.CheckUsedSoilModel(); break;
    case S::BuildStateParameterDeclarations:
      // Without material services the declarations already present are left as they are.
      if (FStateParameterMaterials != nullptr)
        FStateParameters.BuildStateParameterDeclarations(*FStateParameterMaterials, FClusters);
      break;
    case S::InitializeStructuralElements: InitializeStructuralElements(); break;
    case S::MergeAnchorGrout: FQovStrMatSets.MergeAnchorGrout(); break;
    case S::SmoothStructureStresses: SmoothStructureStresses(); break;
    case S::FixGroutMaterials: FixGroutMaterials(); break;
    case S::BuildEmbeddedPileRowSoilLink: BuildEmbeddedPileRowSoilLink(); break;
  }
}

// ---- what the soil components and the store read ----

const runtime::units::TUnitConverter& TDataModel::StorageUnitConverter() const {
  return FGenInfo->StorageUnitConverter();
}
const runtime::units::TUnitConverter& TDataModel::PresentationUnitConverter() const {
  return FGenInfo->PresentationUnitConverter();
}
const runtime::units::TUnitConverter& TDataModel::BackupUnitConverter() const {
  return FGenInfo->BackupUnitConverter();
}
const runtime::units::TUnitPrototype& TDataModel::UnitOfType(const runtime::units::TUnitConverter& converter,
                                                             model::TUnitType unitType) const {
  return FGenInfo->UnitOfType(converter, unitType);
}

// Returned by value: a holder keeps the settings of the moment and does not follow later changes
// of the general information.
TStrainGenInfo TDataModel::StrainGenInfo() const {
  TStrainGenInfo info;
  info.SoilElemType = FGenInfo->GetSoilElemType();
  info.AnalysisType = FGenInfo->AnalysisType;
  info.NrStressPointsPerElement = FGenInfo->NrStressPointsPerElement;
  return info;
}

std::int32_t TDataModel::CountSoilMaterials() const {
  return FStateParameterMaterials == nullptr ? 0 : FStateParameterMaterials->SoilMaterialCount();
}

}  // namespace vrk::results
