/*
 * Reads the step results of selected nodes and stress points from binary block files into a
 * TDataForCurves, then optionally derives further quantities from them. The values in a block
 * carry no point numbers: they are matched by position with the point lists, so
 * LoadCurvePointLists has to run before LoadStepBlocks. The public load methods open the file,
 * prepare the step records and hand each step's blocks to LoadStepBlocks, which fills the project
 * data and the result store and may call DeriveStepResults. NaN marks a missing value throughout.
 * Exceptions raised while reading end in a log entry and a false result.
 */
#include "curves/data/curve_file_loader.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "curves/curves_errors.h"
#include "curves/data/data_for_curves.h"
#include "files/binary_file.h"
#include "files/container_block.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "results/datamodel/data_model.h"
#include "results/providers/derived_soil_providers.h"
#include "results/providers/derived_water_providers.h"
#include "results/store/data_provider.h"
#include "results/store/data_query_context.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

using model::TContourType;
constexpr double kCxxNaN = std::numeric_limits<double>::quiet_NaN();

// The counter is padded to six digits: 12 gives "S000012".
std::string StepContainerName(int counter) { return runtime::FormatDot("S%.6d", {counter}); }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter: toupper is undefined for a negative char.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The step containers of a file in counter order, counting from "start".
std::vector<files::TContainerBlock*> StepContainers(files::IBlocksContainer& file, int start) {
  std::vector<files::TContainerBlock*> containers;
  int counter = start;
  for (int i = 0; i < file.Count(); ++i) {
    files::TVirtualBlock& block = file.Get(i);
    // The counter moves only on a match, so a gap or a container out of order ends the numbering
    // there. From 0, a file holding S000000, S000002, S000001 yields S000000 and S000001; S000002
    // was passed while S000001 was awaited.
    if (block.BlockType() != files::btContainer || !SameNameIgnoringCase(block.Name(), StepContainerName(counter)))
      continue;
    containers.push_back(dynamic_cast<files::TContainerBlock*>(&block));
    ++counter;
  }
  return containers;
}

// The cast also gives null for a block of another class, and callers treat null as "block absent".
files::TIntegerBlock* IntegerBlock(files::IBlocksContainer& blocks, const char* name) {
  return dynamic_cast<files::TIntegerBlock*>(blocks.GetByName(name, files::btInteger));
}

files::TDoubleBlock* DoubleBlock(files::IBlocksContainer& blocks, const char* name) {
  return dynamic_cast<files::TDoubleBlock*>(blocks.GetByName(name, files::btDouble));
}

enum TCxxPointKind { cpkNodes, cpkStressPoints, cpkNodesThenStressPoints };

// The quantities of the data blocks, by dimension and dynamics.
struct TCxxBlockSpec {
  // Describes how one block is laid out: for each point in turn, one value per entry of
  // Quantities, in that order. Scales is either empty (factor 1 for all) or as long as Quantities,
  // since it is indexed alongside it.
  const char* Name;
  TCxxPointKind Points;
  std::vector<TContourType> Quantities;
  std::vector<double> Scales;
};

// The order of the quantities is the order of the values in the file, not a matter of taste: in
// the 2D stress block the shear strain comes before Epszz, in the 3D one after it. Changing an
// order assigns values to the wrong quantity without any error.
std::vector<TCxxBlockSpec> MakeCxxDataBlocks(bool is3D, bool isDynamic) {
  std::vector<TCxxBlockSpec> blocks;
  std::vector<TContourType> displacements = is3D ? std::vector<TContourType>{model::ctUx, model::ctUy, model::ctUz}
                                                 : std::vector<TContourType>{model::ctUx, model::ctUy};
  // Velocities and accelerations follow the displacements of the same node, so the stride changes
  // with the flags: 2 values a node in 2D, 6 in 2D dynamic, 3 in 3D and 9 in 3D dynamic. The third
  // node thus starts at value 4 in a static 2D step and at value 12 in a dynamic one.
  if (isDynamic) {
    if (is3D)
      displacements.insert(displacements.end(),
                           {model::ctVx, model::ctVy, model::ctVz, model::ctAx, model::ctAy, model::ctAz});
    else
      displacements.insert(displacements.end(), {model::ctVx, model::ctVy, model::ctAx, model::ctAy});
  }
  blocks.push_back({"DISPLAC", cpkNodes, displacements, {}});
  blocks.push_back({"WPNDIN_", cpkNodes, {model::ctPSteadyWithSuction}, {}});
  blocks.push_back({"WPINIT_", cpkStressPoints, {model::ctPSteadyWithSuction}, {}});
  blocks.push_back({"WPNODE_", cpkNodes, {model::ctPExcess}, {}});
  blocks.push_back({"SIG_WP0", cpkStressPoints, {model::ctPExcess}, {}});
  if (is3D)
    blocks.push_back(
        {"STRESS_",
         cpkStressPoints,
         {model::ctSigxxE, model::ctSigyyE, model::ctSigzzE, model::ctSigxy, model::ctSigyz, model::ctSigzx,
          model::ctEpsxx, model::ctEpsyy, model::ctEpszz, model::ctGamxy, model::ctGamyz, model::ctGamzx},
         {}});
  else
    blocks.push_back({"STRESS_",
                      cpkStressPoints,
                      {model::ctSigxxE, model::ctSigyyE, model::ctSigzzE, model::ctSigxy, model::ctEpsxx,
                       model::ctEpsyy, model::ctGamxy, model::ctEpszz},
                      {}});
  // The first value is not used; the saturation is a ratio in the file and
  // a percentage in the store.
  blocks.push_back({"SUC_SAT", cpkStressPoints, {model::ctUndefined, model::ctSaturation}, {1, 100}});
  blocks.push_back({"SATEFND", cpkNodes, {model::ctEffSaturationAsRatio}, {}});
  blocks.push_back({"SATEFFE", cpkStressPoints, {model::ctEffSaturationAsRatio}, {}});
  blocks.push_back({"THFSATI", cpkStressPoints, {model::ctIceSaturationAsRatio}, {}});
  blocks.push_back({"FLOWRES",
                    cpkStressPoints,
                    is3D ? std::vector<TContourType>{model::ctQx, model::ctQy, model::ctQz, model::ctRelPermeability}
                         : std::vector<TContourType>{model::ctQx, model::ctQy, model::ctRelPermeability},
                    {}});
  blocks.push_back({"ATEMPER", cpkNodesThenStressPoints, {model::ctTemperature}, {}});
  blocks.push_back({"HEATVEL", cpkStressPoints, {model::ctQtx, model::ctQty}, {}});
  blocks.push_back({"VAPOFLX",
                    cpkStressPoints,
                    is3D ? std::vector<TContourType>{model::ctVapourFluxX, model::ctVapourFluxY, model::ctVapourFluxZ}
                         : std::vector<TContourType>{model::ctVapourFluxX, model::ctVapourFluxY},
                    {}});
  return blocks;
}

const std::vector<TCxxBlockSpec>& CxxDataBlocks(bool is3D, bool isDynamic) {
  // The four tables are built once, on first use, and live until the program ends, so the returned
  // reference and the block names stay valid.
  static const std::vector<TCxxBlockSpec> kBlocks[2][2] = {
      {MakeCxxDataBlocks(false, false), MakeCxxDataBlocks(false, true)},
      {MakeCxxDataBlocks(true, false), MakeCxxDataBlocks(true, true)}};
  return kBlocks[is3D ? 1 : 0][isDynamic ? 1 : 0];
}

// The first link of the derivation chain: the values just read for one
// point at one step.
class TAtomicCXXDataProvider : public results::TDataProvider {
 public:
  using TDataProvider::TDataProvider;
  // Neither pointer is owned; both must outlive the queries. FNSP must also be set before the
  // first query, because the lookups dereference it unchecked.
  void Bind(TDataForCurves* data, const TStepData* step) {
    FData = data;
    FStep = step;
  }
  const model::TNodeStressPoint* FNSP = nullptr;

 protected:
  double Stored(TContourType contourType) const {
    return FData->CurvesData().GetResultData(*FNSP, FStep->GlobalStepNr, contourType, 0);
  }
  bool DoGetScalarData(const results::TDataQueryContext& context, double& value) override {
    // A quantity that was not stored comes back as NaN and is reported as not answered.
    value = Stored(context.FContourType);
    return !std::isnan(value);
  }
  bool DoGetVectorData(const results::TDataQueryContext& context, geometry::TVrkPointRec& value) override {
    static const std::map<TContourType, std::array<TContourType, 3>> kVectors = {
        {model::ctUtot, {model::ctUx, model::ctUy, model::ctUz}},
        {model::ctVtot, {model::ctVx, model::ctVy, model::ctVz}},
        {model::ctAtot, {model::ctAx, model::ctAy, model::ctAz}},
        {model::ctFlowField, {model::ctQx, model::ctQy, model::ctQz}},
        {model::ctQtTot, {model::ctQtx, model::ctQty, model::ctQtz}},
        {model::ctHydraulicGradientTot,
         {model::ctHydraulicGradientx, model::ctHydraulicGradienty, model::ctHydraulicGradientz}}};
    // Coordinates come from the point itself and not from the store; the updated ones are used
    // when the calculation ran with an updated mesh.
    if (context.FContourType == model::ctXYZ) {
      if (!FNSP->Point().IsAssigned()) return false;
      value = FData->DataModel().CalcInfo().UpdatedMesh ? FNSP->UpdatedCoord() : FNSP->Coord();
      return true;
    }
    const auto found = kVectors.find(context.FContourType);
    if (found == kVectors.end()) return false;
    const double x = Stored(found->second[0]), y = Stored(found->second[1]), z = Stored(found->second[2]);
    // A vector needs its x and y parts. A missing z counts as 0, so 2D results still form a
    // vector.
    if (std::isnan(x) || std::isnan(y)) return false;
    value = geometry::TVrkPointRec{x, y, std::isnan(z) ? 0 : z};
    return true;
  }
  bool DoGetStressTensorData(const results::TDataQueryContext& context, results::TStressRec& value) override {
    if (context.FContourType != model::ctSig) return false;
    double s[6] = {Stored(model::ctSigxxE), Stored(model::ctSigyyE), Stored(model::ctSigzzE),
                   Stored(model::ctSigxy),  Stored(model::ctSigyz),  Stored(model::ctSigzx)};
    // The first four components, the three normal ones and xy, are required. The last two exist
    // only in 3D blocks; if either is missing both become 0.
    for (int k = 0; k < 4; ++k)
      if (std::isnan(s[k])) return false;
    if (std::isnan(s[4]) || std::isnan(s[5])) s[4] = s[5] = 0;
    value = results::TStressRec(s[0], s[1], s[2], s[3], s[4], s[5]);
    return true;
  }
  bool DoGetStrainTensorData(const results::TDataQueryContext& context, results::TStrainRec& value) override {
    if (context.FContourType != model::ctEps) return false;
    double e[6] = {Stored(model::ctEpsxx), Stored(model::ctEpsyy), Stored(model::ctEpszz),
                   Stored(model::ctGamxy), Stored(model::ctGamyz), Stored(model::ctGamzx)};
    // The same rule as for stresses: xx, yy, zz and xy are required, yz and zx fall back to 0
    // together.
    for (int k = 0; k < 4; ++k)
      if (std::isnan(e[k])) return false;
    if (std::isnan(e[4]) || std::isnan(e[5])) e[4] = e[5] = 0;
    value.Exx = e[0];
    value.Eyy = e[1];
    value.Ezz = e[2];
    value.Gxy = e[3];
    value.Gyz = e[4];
    value.Gzx = e[5];
    return true;
  }

 private:
  TDataForCurves* FData = nullptr;
  const TStepData* FStep = nullptr;
};

}  // namespace

TCXXLoader::TCXXLoader(files::TProjectDir& projectDir) : FProjectDir(projectDir) {}

TCXXLoader::~TCXXLoader() = default;

// Rebuilds the two lists that give block values their points. They are cleared first, so a file
// without either index block leaves both empty and LoadStepBlocks then stores no point values,
// instead of matching them with the points of an earlier file.
void TCXXLoader::LoadCurvePointLists(files::IBlocksContainer& file, TDataForCurves& data) {
  FNodes.clear();
  FStressPoints.clear();
  files::TIntegerBlock* nodes = IntegerBlock(file, "SOILNOD");
  files::TIntegerBlock* stressPoints = IntegerBlock(file, "SOILSTP");
  if (nodes == nullptr || stressPoints == nullptr) return;
  model::TNodeList& nodeList = data.DataModel().Nodes();
  for (int i = 0; i < nodes->Count(); ++i) {
    const std::int32_t v = nodes->GetValue(i);
    model::TNode* node = nullptr;
    // Node numbers count from 1, so the upper bound is inclusive; 0 or a number above the count
    // gives an unassigned entry.
    if (v > 0 && v <= nodeList.Count()) node = nodeList.Get(v);
    // A number without a node keeps its place, so later values stay aligned.
    FNodes.push_back(std::make_unique<model::TNodeStressPoint>(node != nullptr ? model::TPointVariant(node)
                                                                               : model::TPointVariant()));
  }
  for (int i = 0; i < stressPoints->Count(); ++i) {
    model::TStressPoint* stressPoint = data.DataModel().StressPoints().Get(stressPoints->GetValue(i));
    // A stress point that is not found also keeps its place in the list; the cast selects the
    // stress point form of the variant for it.
    FStressPoints.push_back(std::make_unique<model::TNodeStressPoint>(
        stressPoint != nullptr ? model::TPointVariant(stressPoint)
                               : model::TPointVariant(static_cast<model::TStressPoint*>(nullptr))));
  }
}

// Reads one step. GlobalStepNr must be set beforehand, since it is the key under which the values
// are stored, and the point lists must belong to the same set of points. A block that is too short
// raises ECurvesError, which the load methods catch.
void TCXXLoader::LoadStepBlocks(files::IBlocksContainer& blocks, TStepData& step, TDataForCurves& data) {
  // Filling with NaN first keeps a step without multipliers from showing values of an earlier
  // load.
  step.ProjectData.fill(kCxxNaN);
  step.ProjectData[pdtStep] = step.GlobalStepNr;
  if (files::TIntegerBlock* general = IntegerBlock(blocks, "GENERAL")) {
    // The highest index read below is 4, hence at least five values.
    if (general->Count() < 5)
      throw ECurvesError(runtime::FormatDot("CXXLoader: Block %s size mismatch (expected: >= %d, actual: %d)",
                                            {general->FullName(), 5, general->Count()}));
    step.PhaseNumber = general->GetValue(0);
    step.IsResetDisplacementsToZero = general->GetValue(2) == 0;
    step.Is3D = general->GetValue(3) == 3;
    step.IsDynamic = general->GetValue(4) == 1;
    // Step 0 never counts as a reset of displacements, whatever the block says.
    if (step.GlobalStepNr == 0) step.IsResetDisplacementsToZero = false;
    step.ValidData = true;
  } else {
    step.ValidData = false;
  }
  if (files::TDoubleBlock* multipliers = DoubleBlock(blocks, "MULTIPL")) {
    // Indices up to 19 are read below.
    if (multipliers->Count() < 20)
      throw ECurvesError(runtime::FormatDot("CXXLoader: Block %s size mismatch (expected: >= %d, actual: %d)",
                                            {"MULTIPLR", 20, multipliers->Count()}));
    const auto m = [multipliers](int k) { return multipliers->GetValue(k); };
    step.ProjectData[pdtTime] = m(8);
    step.ProjectData[pdtDynamicTime] = m(9);
    step.ProjectData[pdtForceX] = m(10);
    step.ProjectData[pdtForceY] = m(11);
    // Is3D was set from the GENERAL block above, so that block has to be read before this one.
    step.ProjectData[pdtForceZ] = step.Is3D ? m(12) : kCxxNaN;
    step.ProjectData[pdtSumMWeight] = m(3);
    step.ProjectData[pdtSumMArea] = m(4);
    step.ProjectData[pdtSumMStage] = m(5);
    step.ProjectData[pdtSumMSf] = m(6);
    step.ProjectData[pdtPMax] = m(13);
    step.ProjectData[pdtStepEnergyGain] = m(18) / 3600000;
    step.ProjectData[pdtPhaseEnergyGain] = m(19) / 3600000;
    step.ProjectData[pdtCSP] = m(14);
    step.ProjectData[pdtGlobalError] = m(17);
  }
  TCurvesData& store = data.CurvesData();
  // The table follows the step's own flags, which is another reason for reading GENERAL first.
  for (const TCxxBlockSpec& spec : CxxDataBlocks(step.Is3D, step.IsDynamic)) {
    files::TDoubleBlock* block = DoubleBlock(blocks, spec.Name);
    // An absent or empty block is normal: its quantities just stay unset for this step.
    if (block == nullptr || block->Count() == 0) continue;
    // The position runs on through both point lists. With 4 nodes and 3 stress points, a
    // temperature block gives values 0 to 3 to the nodes and 4 to 6 to the stress points.
    int position = 0;
    const auto readPoints = [&](const std::vector<std::unique_ptr<model::TNodeStressPoint>>& points) {
      for (const auto& point : points)
        for (std::size_t q = 0; q < spec.Quantities.size(); ++q) {
          // The value is consumed before the skip test, so unused quantities and unassigned points
          // still advance the position and later values stay aligned.
          const double value = block->GetValue(position++);
          const TContourType contourType = spec.Quantities[q];
          if (contourType == model::ctUndefined || contourType == model::ctNone || !point->Point().IsAssigned())
            continue;
          const double scale = spec.Scales.empty() ? 1.0 : spec.Scales[q];
          // The factor turns a saturation ratio of 0.85 into the stored 85.
          store.SetResultData(*point, step.GlobalStepNr, contourType, 0, value * scale);
        }
    };
    // Nodes must come before stress points, as a block holding both is laid out that way.
    if (spec.Points != cpkStressPoints) readPoints(FNodes);
    if (spec.Points != cpkNodes) readPoints(FStressPoints);
  }
  if (FDeriveQuantities) DeriveStepResults(step, data);
}

// Asks a chain of providers for every contour type at each curve point and stores what they
// answer. The atomic provider supplies the values just read; the others compute from them. It must
// therefore run after all blocks of the step are stored.
void TCXXLoader::DeriveStepResults(const TStepData& step, TDataForCurves& data) {
  results::TRootDataProvider root;
  root.SetupLocalCaching();
  auto& atomic = root.Add<TAtomicCXXDataProvider>();
  atomic.Bind(&data, &step);
  root.Add<results::TDerivedWaterDataProvider>();
  root.Add<results::TDerivedDisplacementDataProvider>();
  root.Add<results::TDerivedPointDataProvider>();
  root.Add<results::TDerivedFlowDataProvider>();
  root.Add<results::TDerivedStressDataProvider>();
  root.Add<results::TDerivedStrainDataProvider>();
  bool error = false;
  results::TDataQueryContext context = results::TDataQueryContext::InitializeRecord(&data.DataModel().ResultData());
  // Errors are reported through the local flag, which is why it is cleared before each query and
  // tested after it.
  context.FErrorReportingMode = results::ermSetErrorStatus;
  context.FErrorStatus = &error;
  context.FDefaultScalar = kCxxNaN;
  TCurvesData& store = data.CurvesData();
  // The points come from the data's own list, not from FNodes and FStressPoints; the stored values
  // are looked up by point.
  for (const auto& entry : data.NodeStressPoints()) {
    const model::TNodeStressPoint& point = *entry;
    if (!point.Point().IsAssigned() && !point.IsMaterialPoint()) continue;
    atomic.FNSP = &point;
    // The signature records the kind of point, the step's dimension and dynamics, and which block
    // quantities have a value. Points with equal signatures share one list of answerable
    // quantities, so the full search is done once per signature.
    std::vector<bool> signature;
    signature.push_back(point.IsNode());
    signature.push_back(step.Is3D);
    signature.push_back(step.IsDynamic);
    for (const TCxxBlockSpec& spec : CxxDataBlocks(step.Is3D, step.IsDynamic))
      for (TContourType contourType : spec.Quantities)
        signature.push_back(contourType != model::ctUndefined &&
                            !std::isnan(store.GetResultData(point, step.GlobalStepNr, contourType, 0)));
    const auto known = FAnsweredBySignature.find(signature);
    std::vector<TContourType> candidates;
    if (known != FAnsweredBySignature.end()) {
      candidates = known->second;
    } else {
      // For a new signature every contour type is tried; later points try only those that were
      // answered.
      for (std::size_t ordinal = 0; ordinal < model::kContourTypeCount; ++ordinal)
        candidates.push_back(static_cast<TContourType>(ordinal));
    }
    std::vector<TContourType> answered;
    for (TContourType contourType : candidates) {
      context.FContourType = contourType;
      error = false;
      double value = kCxxNaN;
      const bool ok = root.GetScalarData(context, value);
      if (!ok || error) continue;
      // An answer of NaN is remembered but not stored: another point with this signature may have
      // a number there.
      answered.push_back(contourType);
      if (!std::isnan(value)) store.SetResultData(point, step.GlobalStepNr, contourType, 0, value);
    }
    // Added only after the loop, when the list is complete.
    if (known == FAnsweredBySignature.end()) FAnsweredBySignature.emplace(signature, answered);
  }
}

// Loads all steps of the project's single step file, numbering them from 0. A missing file returns
// false silently; a failure while reading returns false after logging, and steps read until then
// remain in the data.
bool TCXXLoader::Load(TDataForCurves& data) {
  const std::string fileName = FProjectDir.CXX();
  // The overload with an error code does not throw on a file system error, which matters because
  // this test is outside the try block.
  std::error_code exists;
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, exists)) return false;
  try {
    files::TBinaryFile file(fileName, true);
    const std::vector<files::TContainerBlock*> containers = StepContainers(file, 0);
    const int n = static_cast<int>(containers.size());
    data.SetNumSteps(n);
    data.SetNrSteps(n);
    // All steps get their number before any block is read, since the number is the store key.
    for (int i = 0; i < n; ++i) {
      data.ClearData(i);
      data.Steps()[static_cast<std::size_t>(i)].GlobalStepNr = i;
    }
    LoadCurvePointLists(file, data);
    for (int i = 0; i < n; ++i) {
      TStepData& step = data.Steps()[static_cast<std::size_t>(i)];
      // The first step gets -1, meaning no predecessor.
      step.PrevStep = i - 1;
      LoadStepBlocks(*containers[static_cast<std::size_t>(i)], step, data);
    }
  } catch (const std::exception& failure) {
    runtime::LogInfo("Curves: " + fileName + ": " + failure.what());
    return false;
  }
  return true;
}

// Appends or replaces the steps of one phase from index stepOffset on. With offset 10, first step
// 21 and three containers, indices 10 to 12 get the global numbers 21 to 23.
bool TCXXLoader::LoadPhaseFromFile(const std::string& fileName, std::int32_t phase, int stepOffset,
                                   std::int32_t firstStepThisPhase, TDataForCurves& data, bool showErrors) {
  std::error_code exists;
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, exists)) return false;
  try {
    files::TBinaryFile file(fileName, true);
    // Counted from 1, so container S000000 adds no step here.
    const int b = static_cast<int>(StepContainers(file, 1).size());
    data.SetNumSteps(stepOffset + b);
    data.SetNrSteps(stepOffset + b);
    for (int k = stepOffset; k < stepOffset + b; ++k) {
      data.ClearData(k);
      data.Steps()[static_cast<std::size_t>(k)].GlobalStepNr = firstStepThisPhase + (k - stepOffset);
    }
    LoadCurvePointLists(file, data);
    // Counted from 0, so that entry j is the container numbered j; the loop starts at 1 to pass
    // over S000000.
    const std::vector<files::TContainerBlock*> containers = StepContainers(file, 0);
    for (std::size_t j = 1; j < containers.size() && static_cast<int>(j) <= b; ++j) {
      // With offset 10, container 1 goes to index 10 and container 2 to index 11 with predecessor
      // 10.
      const int n = static_cast<int>(j) + stepOffset;
      TStepData& step = data.Steps()[static_cast<std::size_t>(n - 1)];
      step.PrevStep = n - 2;
      LoadStepBlocks(*containers[j], step, data);
    }
    const int count = data.NumSteps();
    // The caller's phase number replaces the one read from each GENERAL block, so this must follow
    // the loop.
    for (int k = stepOffset; k < count; ++k) data.Steps()[static_cast<std::size_t>(k)].PhaseNumber = phase;
    // The loop linked the phase's first step to the index before it (9 for offset 10); that link
    // is cut here, so each phase starts its own chain.
    if (stepOffset < count) data.Steps()[static_cast<std::size_t>(stepOffset)].PrevStep = -1;
    return true;
  } catch (const std::exception& failure) {
    runtime::LogInfo("Curves: " + fileName + ": " + failure.what());
    if (showErrors) runtime::ShowErrorMessage(failure.what(), runtime::TranslateUiText("Error"));
    return false;
  }
}

// An empty name or missing file gives false without a message; only a failure while reading shows
// one.
bool TCXXLoader::LoadPhase(std::int32_t phase, int stepOffset, std::int32_t firstStepThisPhase, TDataForCurves& data) {
  return LoadPhaseFromFile(FProjectDir.GetCNN(phase), phase, stepOffset, firstStepThisPhase, data, true);
}

// Reads a file that holds the blocks of one step directly, without step containers. The caller
// must already have sized the steps and set this step's GlobalStepNr; PrevStep is left alone.
bool TCXXLoader::LoadStep(const std::string& fileName, int stepIndex, TDataForCurves& data, bool isFirstStepOfPhase) {
  try {
    files::TBinaryFile file(fileName, true);
    // Later steps of the phase reuse the lists kept in this loader, so the first step has to be
    // loaded first and by the same loader.
    if (isFirstStepOfPhase) LoadCurvePointLists(file, data);
    // An index outside the steps raises from at() and is reported like a read failure.
    LoadStepBlocks(file, data.Steps().at(static_cast<std::size_t>(stepIndex)), data);
    return true;
  } catch (const std::exception& failure) {
    runtime::LogInfo("Curves: " + fileName + ": " + failure.what());
    runtime::ShowErrorMessage(failure.what(), runtime::TranslateUiText("Error"));
    return false;
  }
}

}  // namespace vrk::curves
