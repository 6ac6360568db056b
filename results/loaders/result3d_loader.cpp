/*
 * Drives the reading of one calculation step: it opens the step, water and load files, runs the
 * block readers over them in a fixed order and closes them again. Load and LoadResultGroups open
 * the step file first and call StepDerivedNumbers before they ask for the names of the water and
 * load files, because those names depend on numbers held in the data model. The readers share the
 * open files, the data model and one error list, and the answer of an entry point is whether that
 * list is empty. Load runs ReadAll, which calls ReadResultGroups for the soil and node results,
 * while LoadResultGroups runs ReadResultGroups alone. LoadStepResults needs only the step file and
 * fills the settings of the step object it is given.
 */
#include "results/loaders/result3d_loader.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "files/project/phase_results.h"
#include "files/project/project_dir.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "objectmodel/hidden_toggles.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/files_opened_ahead.h"
#include "results/loaders/stress_point_walk.h"
#include "runtime/errors.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TCallType;

namespace {

// Takes the first value of each complete group of "stride" values. An absent block gives no list,
// while a block that is present but empty gives an empty one, so callers can tell the two apart.
template <typename T>
std::optional<std::vector<T>> ReadStridedList(const TBlockView<T>& block, int stride) {
  if (!block.Present()) return std::nullopt;
  const std::size_t step = static_cast<std::size_t>(std::max(stride, 1));
  const std::span<const T> values = block.Values();
  std::vector<T> list;
  list.reserve(values.size() / step);
  // A group cut off at the end is dropped: 7 values with a stride of 3 give values 0 and 3, since
  // a group starting at 6 would need 9 values. This matches the 7 / 3 = 2 entries reserved above.
  for (std::size_t i = 0; i + step <= values.size() || (step == 1 && i < values.size()); i += step)
    list.push_back(values[i]);
  return list;
}

}  // namespace

// ---- TBlockLoader ----

std::optional<std::vector<std::int32_t>> TBlockLoader::ReadIntegerList(std::string_view name, files::TBinaryFile* file,
                                                                       int stride) {
  // Messages recorded while the block is looked up go into this local list and are dropped with
  // it, so the caller learns of a missing block only from the empty optional.
  TLoadErrors ignored;
  return ReadStridedList(TBlockAccess(file, "", ignored).Ints(name, TBlockNeed::Optional), stride);
}

std::optional<std::vector<double>> TBlockLoader::ReadDoubleList(std::string_view name, files::TBinaryFile* file,
                                                                int stride) {
  TLoadErrors ignored;
  return ReadStridedList(TBlockAccess(file, "", ignored).Doubles(name, TBlockNeed::Optional), stride);
}

// ---- construction ----

TResult3DLoader::TResult3DLoader(files::TProjectDir& projectDir, TDataModel& dataModel)
    : TBaseResultLoader(dataModel), FProjectDir(projectDir) {
  FStructureTypes[2] = model::fsBeam;
  FStructureTypes[4] = model::fsEmbeddedPile;
  FStructureTypes[5] = model::fsPlate;
  FStructureTypes[6] = model::fsGeoGrid;
}

TResult3DLoader::~TResult3DLoader() = default;

// ---- soil stress points ----

int TResult3DLoader::NInt() const { return DataModel().GenInfo().NrStressPointsPerElement; }

int TResult3DLoader::SoilElementCount() const { return DataModel().SoilElementList().Count(); }

// Works in two stages: the walk fills one slot per stress point or stops with a reason, and the
// switch after it turns that reason into a message. On failure the list is emptied, so a caller
// never sees a half-filled one.
bool TResult3DLoader::CollectSoilStressPoints(const TDblBlockView& block, std::int64_t count, int valuesPerPoint,
                                              std::optional<std::int64_t> capacity, TSPTargets& targets) {
  using loader3d::TStressPointStop;
  const int nInt = NInt();
  const model::TSoilElemList& elements = DataModel().SoilElementList();
  const model::TSoilStressPointTable& table = DataModel().SoilStressPointTable();
  // Every stress point has its place in the list, written by the walk;
  // those of filtered elements are left out at the end, keeping the order.
  targets.clear();
  // The new entries hold no defined value, so the lambda must either write all nInt slots of its
  // element or return a stop, after which the list is cleared unread. With 10 elements of 4 points
  // the list gets 40 slots. A negative nInt counts as 0.
  targets.resize(static_cast<std::size_t>(elements.Count()) * static_cast<std::size_t>(std::max(0, nInt)));
  // Atomic because elements may be handled on several threads. Apart from this flag, each call of
  // the lambda writes only the slots of its own element, so no lock is needed.
  std::atomic<bool> leftOut{false};
  const TStressPointStop stop = loader3d::WalkSoilStressPoints(elements.Count(), [&](int e) -> TStressPointStop {
    model::TSoilElem* element = elements.Items(e);
    // A filtered element still takes up its room in the block: with 4 points an element, element 2
    // starts at position 8 even when element 1 is filtered. Its slots get a null point as the mark
    // for removal.
    if (element == nullptr || element->IsFiltered()) {
      for (int k = 0; k < nInt; ++k)
        targets[static_cast<std::size_t>(e) * static_cast<std::size_t>(nInt) + k] = {0, nullptr};
      leftOut.store(true, std::memory_order_relaxed);
      return {};
    }
    for (int k = 0; k < nInt; ++k) {
      const std::int64_t position = static_cast<std::int64_t>(e) * nInt + k;
      // Tests that the last value of this point lies inside the block. With 6 values a point,
      // position 3 needs 4 x 6 = 24 values, so a count of 23 stops here. Filtered elements are not
      // tested, so a block that is short only at trailing filtered elements passes, as does one
      // that is longer than needed.
      if ((position + 1) * valuesPerPoint > count) return {e, k, TStressPointStop::Reason::rsWrongSize};
      model::TStressPoint* point = table.Point(e, k);
      if (point == nullptr) return {e, k, TStressPointStop::Reason::rsMissingPoint};
      if (capacity && !TDblBlockView::ValidStressPointID(point->ID(), *capacity))
        return {e, k, TStressPointStop::Reason::rsOutOfCapacity, point->ID()};
      targets[static_cast<std::size_t>(position)] = {position, point};
    }
    return {};
  });
  // Messages are recorded here, after the walk has ended, and not inside the lambda, so a call
  // reports one problem at most and the error list is not touched from the walk.
  switch (stop.Why) {
    case TStressPointStop::Reason::rsNone:
      // A null point can only come from a skipped element, because a missing point in an
      // unfiltered one stops the walk. The pass over the list is saved when nothing was skipped.
      if (leftOut.load()) std::erase_if(targets, [](const TSPTarget& target) { return target.Point == nullptr; });
      return true;
    case TStressPointStop::Reason::rsWrongSize: block.ReportWrongSize(); break;
    case TStressPointStop::Reason::rsMissingPoint:
      loader3d::ReportMissingStressPoint(block, *elements.Items(stop.Element), stop.Point);
      break;
    // The capacity can be read without a test, since this reason is returned only when one was
    // given.
    case TStressPointStop::Reason::rsOutOfCapacity: block.CheckStressPointID(stop.StressPointID, *capacity); break;
  }
  targets.clear();
  return false;
}

// ---- files ----

bool TResult3DLoader::H00CallType() const {
  // These three call types are compared by number. For them the load file is the project's H00
  // file, Load gives no message when it is absent, and LoadResultGroups opens no water file.
  const auto callType = static_cast<int>(DataModel().CallType());
  return callType == 1 || callType == 2 || callType == 9;
}

// Step 0 is a valid step; a negative one is not. For call types other than these three no step
// file is opened, so StepFile() stays null and code that uses it has to allow for that.
bool TResult3DLoader::StepFileAllowed(std::int32_t step) const {
  const TCallType callType = DataModel().CallType();
  return step >= 0 && (callType == TCallType::CalculationResults || callType == TCallType::CurveResults ||
                       callType == TCallType::PreviewIntermediateResults);
}

std::unique_ptr<files::TBinaryFile> TResult3DLoader::OpenFile(const std::string& fileName,
                                                              files::TCacheMode cacheMode) {
  std::optional<TFilesOpenedAhead::TOpened> opened;
  // A file opened ahead is used even when opening it failed: its error is recorded as if it had
  // been met here, and there is no second attempt. Only a name that was not opened ahead is opened
  // now.
  if (FOpenedAhead != nullptr) opened = FOpenedAhead->Take(fileName, cacheMode);
  if (!opened) opened = TFilesOpenedAhead::Open(fileName, cacheMode);
  if (!opened->Error.empty()) AddError(opened->Error);
  return std::move(opened->File);
}

void TResult3DLoader::OpenStepFile(std::int32_t step) {
  // The earlier step file is let go first, so when the step is not allowed no file of another step
  // stays open. That case gives no message.
  SetStepFile(nullptr);
  if (StepFileAllowed(step)) SetStepFile(OpenFile(StepFileName(step), files::cmCacheOnDemand));
}

// Uses the load file number the data model holds at the time of the call, so during a read it must
// come after StepDerivedNumbers. The H00 name does not depend on that number and bypasses FNames.
std::string TResult3DLoader::LoadFileName() const {
  if (H00CallType()) return FProjectDir.H00();
  return FNames != nullptr ? FNames->Load(DataModel().LFile()) : FProjectDir.GetLXX(DataModel().LFile());
}

std::string TResult3DLoader::StepFileName(std::int32_t step) const {
  return FNames != nullptr ? FNames->Step(step) : FProjectDir.GetXXX(step);
}

std::string TResult3DLoader::WaterFileName() const {
  return FNames != nullptr ? FNames->Water(DataModel().WFile()) : FProjectDir.GetWXX(DataModel().WFile());
}

// The conditions and the order (step, water, load) mirror those in Load and have to change
// together with them. If the step file turns out to name other water or load files, OpenFile finds
// no match among the files opened ahead and opens the right ones itself.
std::vector<std::string> TResult3DLoader::FileNamesOfLoad() const {
  std::vector<std::string> names;
  if (StepFileAllowed(DataModel().Step())) names.push_back(StepFileName(DataModel().Step()));
  if (DataModel().ShouldHaveIsoLevel()) names.push_back(WaterFileName());
  if (!objectmodel::HiddenSettingEnabled("OUTPUT_RODKIN")) names.push_back(LoadFileName());
  return names;
}

// Call this once OpenStepFile has run and before WaterFileName or LoadFileName is used.
void TResult3DLoader::StepDerivedNumbers() {
  ReadLoadFileNumber();
  ReadWaterFileNumber();
}

void TResult3DLoader::CloseFiles() {
  // Its workers read the step file.
  FPlasticCodesAhead.reset();
  if (FOpenedAhead != nullptr) {
    // Closed on a worker, as they were opened.
    std::vector<std::unique_ptr<files::TBinaryFile>> done;
    // The water file may be null here, as not every read opens one, so CloseLater has to accept
    // null entries. Moving and taking the files leaves the loader without them.
    done.push_back(std::move(FWXXBinFile));
    done.push_back(TakeLoadFile());
    done.push_back(TakeStepFile());
    FOpenedAhead->CloseLater(std::move(done));
    return;
  }
  FWXXBinFile.reset();
  SetLoadFile(nullptr);
  SetStepFile(nullptr);
}

bool TResult3DLoader::StepBlockHasValues(std::string_view blockName, files::TBlockType type) const {
  if (StepFile() == nullptr) return false;
  files::TVirtualBlock* block = StepFile()->GetByName(blockName, type);
  return block != nullptr && block->Count() > 0;
}

// ---- entry points ----

void TResult3DLoader::Guarded(const std::function<void()>& read) {
  // A lazily read file can still turn out damaged when a block's values are
  // first read; the call then ends with that message instead of raising.
  try {
    // An exception leaves the whole function, so readers that were still to come are skipped,
    // while what earlier ones stored stays. The entry point then goes on to close its files.
    // Exceptions of other types pass through.
    read();
  } catch (const runtime::EVrkError& e) {
    AddError(e.what());
  }
}

bool TResult3DLoader::Load() {
  OpenStepFile(DataModel().Step());
  if (StepFile() != nullptr) CheckStepOfHeader(DataModel().Step());
  StepDerivedNumbers();
  FWXXBinFile.reset();
  if (DataModel().ShouldHaveIsoLevel()) FWXXBinFile = OpenFile(WaterFileName(), files::cmCacheOnDemand);
  DataModel().SetStressInStressPoints(true);
  // With this setting enabled Load stops after the step header and the file numbers: no load file
  // is opened and ReadAll does not run.
  if (!objectmodel::HiddenSettingEnabled("OUTPUT_RODKIN")) {
    SetLoadFile(nullptr);
    const std::string loadFile = LoadFileName();
    // With an error code passed in, the file test answers false instead of throwing, so a path
    // that cannot be examined is treated as an absent file.
    std::error_code error;
    if (std::filesystem::is_regular_file(files::RemoveLongPathPrefix(loadFile), error)) {
      // Values read when a reader first asks for them: a block whose
      // result is kept from an earlier read of the same file (the fixities)
      // is not read again.
      SetLoadFile(OpenFile(loadFile, files::cmCacheOnDemand));
    } else {
      const TCallType callType = DataModel().CallType();
      if (!H00CallType() && callType != TCallType::PreviewIntermediateResults)
        AddError(runtime::TranslateUiText("Unable To find") + ": " + files::RemoveLongPathPrefix(loadFile));
    }
    Guarded([this] { ReadAll(); });
  }
  const bool ok = !HasErrors();
  CloseFiles();
  return ok;
}

// Differs from Load in its files: the water file is opened without asking ShouldHaveIsoLevel, and
// the load file without first testing that it exists, so a failure to open it is reported through
// OpenFile.
bool TResult3DLoader::LoadResultGroups(TResultGroupSet groups) {
  OpenStepFile(DataModel().Step());
  if (StepFile() != nullptr) CheckStepOfHeader(DataModel().Step());
  StepDerivedNumbers();
  FWXXBinFile.reset();
  if (!H00CallType()) FWXXBinFile = OpenFile(FProjectDir.GetWXX(DataModel().WFile()), files::cmCacheOnDemand);
  SetLoadFile(OpenFile(LoadFileName(), files::cmCacheOnDemand));
  Guarded([this, groups] { ReadResultGroups(groups); });
  const bool ok = !HasErrors();
  CloseFiles();
  return ok;
}

// Only the step file is opened, and it is closed again as soon as the two numbers have been read.
void TResult3DLoader::LoadPhaseSettings() {
  OpenStepFile(DataModel().Step());
  StepDerivedNumbers();
  SetStepFile(nullptr);
}

bool TResult3DLoader::LoadStepResults(files::TStepResult& stepResult) {
  OpenStepFile(stepResult.StepNr());
  Guarded([this, &stepResult] {
    // Both pointers are used without a test, so the step result must already own its settings and
    // its reached values. The readers below are the ones ReadAll uses for the data model; only the
    // targets differ.
    model::TCalcInfo& calcInfo = *stepResult.CalcInfo();
    model::TReached& reached = *stepResult.Reached();
    ReadCalculationType(calcInfo);
    if (stepResult.IsPhaseStep() && stepResult.PhaseResult() != nullptr)
      ReadPhaseEnabledStructures(*stepResult.PhaseResult());
    ReadCalculationInfo(calcInfo, reached);
    ReadMultipliers(calcInfo, reached);
    ReadIterationInfo(calcInfo, reached);
    ReadReachedForces(reached);
  });
  const bool ok = !HasErrors();
  // Only the step file was opened by this call, so CloseFiles is not needed.
  SetStepFile(nullptr);
  return ok;
}

// ---- the order of the readers ----

void TResult3DLoader::ReadAll() {
  TResult3DStructureReader& structures = FStructures;
  // The plastic-point codes are read on the workers from here on; their
  // reader takes them, and a read that ends before it drops them.
  StartPlasticCodesAhead();
  // A guard whose destructor runs on a normal return and also when an exception leaves ReadAll.
  // Either way the workers have ended before the caller closes the step file they read from.
  struct TEndAhead {
    TResult3DLoader& Loader;
    ~TEndAhead() { Loader.FPlasticCodesAhead.reset(); }
  } endAhead{*this};
  ReadCalculationType(DataModel().CalcInfo());
  ReadKernelVersion();
  Read64BitFlag();
  MarkAbsentResults();
  ReadSoilActivity();
  ReadClusterInfo();
  ReadDryClusters();
  ReadClusterVolumes();
  ReadCutoffSettings();
  structures.ReadFlowBoundaries();
  structures.ReadConnections();
  ReadStructureMaterialSets();
  // Keep this between the reading of the material sets and the structure readers that follow.
  DataModel().FillStructureTypeList();
  structures.ReadTunnelContraction();
  structures.ReadFixities();
  // The readers above run while the workers are fetching the codes; this is where the codes are
  // put to use.
  ReadPlasticPoints();
  structures.ReadBeamPlasticPoints();
  structures.ReadEmbeddedBeamPlasticPoints();
  structures.ReadPlatePlasticPoints();
  structures.ReadInterfacePlasticHistory();
  ReadResultGroups(DataModel().LoadedResultGroups());
  // Done before the force readers, which begin with ReadBeamForces below.
  DataModel().StructureList().CreateForces();
  const TCallType callType = DataModel().CallType();
  if (callType != TCallType::CurveResults) structures.ReadWaterLoads();
  // The current value takes part, so a false set while the result groups were read stays false,
  // and the two preview types force it to false. It must follow ReadResultGroups, which sets the
  // flag to true.
  DataModel().SetStressInStressPoints(DataModel().StressInStressPoints() && callType != TCallType::WaterPreview &&
                                      callType != TCallType::Preview);
  structures.ReadPointLoads();
  structures.ReadLineLoads();
  structures.ReadDistributedLoads();
  structures.ReadPrescribedDisplacements();
  structures.ReadMovingLoadCoordinates();
  structures.ReadBeamForces();
  structures.ReadBeamForceEnvelopes();
  structures.ReadBeamTorsion();
  structures.ReadBeamRotations();
  structures.ReadPlateForces();
  structures.ReadPlateForceEnvelopes();
  structures.ReadPlateStressPointForces();
  structures.ReadPlateRotations();
  structures.ReadGeogridForces();
  structures.ReadInterfaceTractions();
  structures.ReadInterfaceValues();
  structures.ReadFixedEndAnchors();
  structures.ReadNodeToNodeAnchors();
  structures.ReadPreStress(model::fsPointSupport, "PRSTRFE");
  structures.ReadPreStress(model::fsNodeToNodeAnchor, "PRSTRNN");
  structures.ReadEmbeddedBeamForces();
  structures.ReadEmbeddedBeamFootForces();
  structures.ReadEmbeddedBeamForceEnvelopes();
  structures.ReadEmbeddedBeamTorsion();
  structures.ReadEmbeddedBeamRotations();
  structures.ReadWellDischarges();
  structures.ReadDrainHeads();
  structures.ReadSurfaceDrainHeads();
  structures.ReadWellTotalDischarges();
  structures.ReadDrainDischarges();
  ReadContraction();
  structures.ReadRigidBodies();
  ReadCalculationInfo(DataModel().CalcInfo(), DataModel().Reached());
  ReadMultipliers(DataModel().CalcInfo(), DataModel().Reached());
  ReadPseudoStaticAcceleration(DataModel().Reached());
  ReadIterationInfo(DataModel().CalcInfo(), DataModel().Reached());
  ReadReachedForces(DataModel().Reached());
  ReadSafetyData();
}

// Shared by ReadAll, which passes all loaded groups, and LoadResultGroups, which passes the ones
// asked for. The node stress check, the spatial variation results and the continuous node pairs
// run whatever the set holds.
void TResult3DLoader::ReadResultGroups(TResultGroupSet groups) {
  // The soil histories are read when a view or table first asks for them:
  // most steps are never shown by them.
  if (groups.Contains(rgPlasticPointHistory)) ReadPlasticPointHistory();
  if (groups.Contains(rgTotalDisplacements)) {
    ReadTotalDisplacements();
    // The last argument is the number of values per node: 7 for the blocks ending in CA and 5 for
    // those ending in PH, here and for the accelerations and velocities below.
    ReadExtremes("UEXTRCA", cegTotalDisplacement, 7);
  }
  if (groups.Contains(rgPhaseDisplacements)) {
    // Three values per node, starting at offset 0, with the size of the block checked.
    ReadNodeVectors("DUTOTPH", model::ctPUtot, 3, 0, true);
    ReadExtremes("UEXTRPH", cegPhaseDisplacement, 5);
  }
  if (groups.Contains(rgSumPhaseDisplacements)) ReadSumPhaseDisplacements();
  if (groups.Contains(rgIncrementalDisplacements)) ReadNodeVectors("DUTOT__", model::ctdUtot, 3, 0, true);
  if (groups.Contains(rgAccelerations)) {
    ReadAccelerationsOrCombined();
    ReadExtremes("AEXTRPH", cegPhaseAcceleration, 5);
    ReadExtremes("AEXTRCA", cegTotalAcceleration, 7);
  }
  if (groups.Contains(rgVelocities)) {
    ReadVelocitiesOrCombined();
    ReadExtremes("VEXTRPH", cegPhaseVelocity, 5);
    ReadExtremes("VEXTRCA", cegTotalVelocity, 7);
  }
  // Set anew on each call, so that a false left by an earlier read does not carry over into this
  // one.
  DataModel().SetStressInStressPoints(true);
  if (groups.Contains(rgStresses)) ReadSoilStresses();
  if (groups.Contains(rgPreconsolidationStress))
    ReadSPValuesUnchecked("CAMDPMD", ResultData().SPValueBuffer(rgPreconsolidationStress));
  CheckNodeStresses();
  // In these calls 1 goes with a buffer of single values and 3 with vector data. The options let a
  // step lack the block without that being an error.
  if (groups.Contains(rgPhaseActivePorePressure))
    ReadSoilStress("PHWPACT", 1, {loAllowMissing, loSkipEmpty}, ResultData().SPValueBuffer(rgPhaseActivePorePressure));
  if (groups.Contains(rgExcessPorePressure)) {
    ReadSPNodeValues("SIG_WP0", ResultData().PExcess());
    ReadSPPair("EPPEXTP", ResultData().PExcessPhaseMin(), ResultData().PExcessPhaseMax());
    ReadSPPair("EPPEXTR", ResultData().PExcessTotalMin(), ResultData().PExcessTotalMax());
  }
  if (groups.Contains(rgInitialPrincipalStress)) ReadInitialStress();
  if (groups.Contains(rgSteadyPorePressure)) ReadSteadyPorePressure(groups);
  if (groups.Contains(rgSaturation))
    ReadSoilStress("DSATURA", 1, {loAllowMissing, loSkipEmpty}, ResultData().SPValueBuffer(rgSaturation));
  if (groups.Contains(rgEffectiveSaturation)) ReadEffectiveSaturation();
  if (groups.Contains(rgGroundwaterFlow)) {
    ReadSoilStress("DARCYFL", 3, {loAllowMissing, loSkipEmpty}, ResultData().FlowVectorData());
    FStructures.ReadInterfaceWaterFlow();
  }
  if (groups.Contains(rgHydraulicGradient))
    ReadSoilStress("HYDRGRD", 3, {loAllowMissing, loSkipEmpty}, ResultData().HydraulicGradientData());
  if (groups.Contains(rgFlowEPP))
    ReadSoilStress("FLOWEPP", 3, {loAllowMissing, loSkipEmpty}, ResultData().FlowEPPVectorData());
  if (groups.Contains(rgRelativePermeability))
    ReadSoilStress("RELPERM", 1, {loAllowMissing, loSkipEmpty}, ResultData().SPValueBuffer(rgRelativePermeability));
  if (groups.Contains(rgActualPermeability))
    ReadSoilStress("KXKYRES", 3, {loAllowMissing}, ResultData().ActualPermeabilityData());
  if (groups.Contains(rgVapourFlux)) ReadSoilStress("VAPOFLX", 3, {loAllowMissing}, ResultData().VapourFluxData());
  if (groups.Contains(rgStateParameters)) ReadStateParameters();
  // One reader serves both groups, so it runs once when either is wanted and gets the set to tell
  // which.
  if (groups.Contains(rgStiffness) || groups.Contains(rgCohesion)) ReadStiffnessAndCohesion(groups);
  // The group must be asked for and also be among the loaded groups of the data model. From
  // ReadAll the two sets are the same, so the second test matters only for LoadResultGroups.
  if (groups.Contains(rgHardeningParameter) && DataModel().LoadedResultGroups().Contains(rgHardeningParameter))
    ReadSPValuesUnchecked("DUNCANH", ResultData().SPValueBuffer(rgHardeningParameter));
  if (groups.Contains(rgASSGammaP) || groups.Contains(rgASSRKappa)) ReadASSStateValues(groups);
  ReadSpatialVariationResults(groups);
  ReadContinuousNodePairs();
}

void TResult3DLoader::ReadContinuousNodePairs() {
  // Without a step file the pairs already in the data model are kept. With one they are cleared
  // first, so a step lacking the block ends up with no pairs.
  if (StepFile() == nullptr) return;
  TContinuousNodePairs& pairs = DataModel().ContinuousNodePairs();
  pairs.clear();
  const TIntBlockView block = StepBlocks().Ints("PLATEPA", TBlockNeed::Optional);
  model::TNodeList& nodes = DataModel().Nodes();
  // A pair naming no node is reported by the view and left out: the
  // smoothing must never meet a dangling node.
  for (std::int64_t k = 0; 2 * k + 1 < block.Count(); ++k) {
    // Values 2k and 2k + 1 form pair k. A block of 5 values gives pairs (0, 1) and (2, 3), and the
    // odd value at the end is ignored.
    const model::TNode* from = block.Node(2 * k, nodes);
    const model::TNode* to = block.Node(2 * k + 1, nodes);
    // Stored in one direction only, from the first node to the second. When a first node occurs
    // again, the later pair replaces the earlier one.
    if (from != nullptr && to != nullptr) pairs[from] = to;
  }
}

}  // namespace vrk::results
