// Step settings, file numbers, material sets, boundary conditions, wells and
// drains of a 2D step.
#include "results/loaders/result2d_structure_reader.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/phase_results.h"
#include "model/mesh/cluster.h"
#include "model/phases/calculation_settings.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/result2d_reader_support.h"

namespace vrk::results {

using namespace reader2d;
using model::TStructureType;

// The host of a reader made over a result loader.
class TResult2DStructureReader::TLoaderHost final : public IResult2DReaderHost {
 public:
  // The loader is held by reference and must outlive this host. Either callback may be empty: the
  // host then answers with a null water file, or with "not 2DX".
  TLoaderHost(TBaseResultLoader& loader, std::function<files::TBinaryFile*()> waterFile,
              std::function<bool()> is2DXFormat)
      : FLoader(loader), FWaterFile(std::move(waterFile)), FIs2DXFormat(std::move(is2DXFormat)) {}
  files::TBinaryFile* StepFile() override { return FLoader.StepFile(); }
  files::TBinaryFile* LoadFile() override { return FLoader.LoadFile(); }
  // Without a callback the answer is null, which makes the methods that start with
  // Ready(WaterFile()) return before they touch the model.
  files::TBinaryFile* WaterFile() override { return FWaterFile ? FWaterFile() : nullptr; }
  TDataModel& DataModel() override { return FLoader.DataModel(); }
  bool Is2DXFormat() const override { return FIs2DXFormat && FIs2DXFormat(); }
  void AddError(const std::string& message) override { FLoader.AddError(message); }
  bool HasErrors() const override { return FLoader.HasErrors(); }
  void AddStepLacks(std::string_view what, std::string_view blockName) override {
    FLoader.ReportStepLacks(what, blockName, {});
  }
  bool StepMayLackStructureResults() const override { return FLoader.StepMayLackDeformationResults(); }

 private:
  TBaseResultLoader& FLoader;
  std::function<files::TBinaryFile*()> FWaterFile;
  std::function<bool()> FIs2DXFormat;
};

// FHost points at the object FOwnedHost holds, so FOwnedHost has to be initialised first. The
// order in which the class declares the two members decides this, not the order written here.
TResult2DStructureReader::TResult2DStructureReader(TBaseResultLoader& loader,
                                                   std::function<files::TBinaryFile*()> waterFile,
                                                   std::function<bool()> is2DXFormat)
    : FOwnedHost(std::make_unique<TLoaderHost>(loader, std::move(waterFile), std::move(is2DXFormat))),
      FHost(FOwnedHost.get()) {}

TResult2DStructureReader::~TResult2DStructureReader() = default;

// Hands the collected lines to the host in the order they were gathered, then empties the
// collection so that a second flush does not report them again. It is const although it empties
// FPending, so const methods can call it too.
void TResult2DStructureReader::FlushPending() const {
  for (const std::string& line : FPending.Lines()) FHost->AddError(line);
  FPending.Clear();
}

// Flushes first, so that lines gathered earlier reach the host before this message and the errors
// keep the order in which they arose.
void TResult2DStructureReader::AddError(std::string message) {
  FlushPending();
  FHost->AddError(message);
}

// The common gate of the readers: once an error is known, methods that use it leave the model as
// it is, just as they do when the file is absent.
bool TResult2DStructureReader::Ready(files::TBinaryFile* file) const { return file != nullptr && !HasErrors(); }

bool TResult2DStructureReader::StructureFrame(TStructureType type) {
  TDataModel& dataModel = Model();
  return Ready(StepFile()) && dataModel.ShouldReadStructures() && dataModel.GetStructureTypeList(type).Count() > 0;
}

// ---- step settings and file numbers ----

void TResult2DStructureReader::ReadCalculationType(model::TCalcInfo& calcInfo) {
  // Declared ahead of everything else in the method, so it is destroyed last, on early returns as
  // well. The other readers keep the same order.
  const TPendingFlush flush(*this);
  files::TBinaryFile* stepFile = StepFile();
  // Tests only for a missing file, not for earlier errors, so the calculation type is set even
  // after another reader has failed.
  if (stepFile == nullptr) return;
  calcInfo.CalculationType = CalculationTypeOfHeader(stepFile->Header());
  calcInfo.UpdatedMesh = calcInfo.CalculationType == model::calUpdatedMesh;
}

void TResult2DStructureReader::ReadLoadFileNumber() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  const TIntBlockView block = Step().Ints("LXXFILE", TBlockNeed::Optional);
  // Every step names the load file of its phase; a file without the number
  // (or with the block but no value in it) is no step file (a water file in
  // its place).
  if (!block.HasValues()) return FHost->AddStepLacks("load file number", "LXXFILE");
  // The load number also serves as the water number until ReadWaterFileNumber finds one of its
  // own, so this method must run first. With LXXFILE 5 and SITGWNS 7 the model ends with load 5
  // and water 7; in the other order the 7 would be overwritten by 5.
  Model().SetLFile(block.Get(0));
  Model().SetWFile(block.Get(0));
}

void TResult2DStructureReader::ReadWaterFileNumber() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  const TIntBlockView block = Step().Ints("SITGWNS", TBlockNeed::Optional);
  // An absent block is normal and keeps the water number already set; a block that is there but
  // holds no value is reported.
  if (!block.Present()) return;
  if (!block.HasValues()) return block.ReportWrongSize();
  Model().SetWFile(block.Get(0));
}

void TResult2DStructureReader::ReadFlowFileNumber() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  const TIntBlockView block = Step().Ints("NXXFILE", TBlockNeed::Optional);
  TDataModel& dataModel = Model();
  // Without a number of its own the flow step takes the load file number, so ReadLoadFileNumber
  // must have run before this.
  if (!block.Present()) return dataModel.SetNStep(dataModel.LFile());
  if (!block.HasValues()) return block.ReportWrongSize();
  dataModel.SetNStep(block.Get(0));
}

void TResult2DStructureReader::Read64BitFlag() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  // The presence of the block is the flag; its contents are not looked at.
  Model().CalcInfo().Is64Bits = Step().Ints("64BVERS", TBlockNeed::Optional).Present();
}

void TResult2DStructureReader::ReadCutoffSettings() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  model::TCalcInfo& calcInfo = Model().CalcInfo();
  // Both flags are reset first, so that a step without these blocks does not inherit the cutoffs
  // of the step read before. The two cutoff values are not reset and mean something only while
  // their flag is true.
  calcInfo.UseTensionCutoff = false;
  calcInfo.UseCavitationCutoff = false;
  const TDblBlockView tension = Step().Doubles("PPTCOPC", TBlockNeed::Optional);
  // Exactly one value switches the cutoff on. Any other count leaves it off without a message from
  // this method.
  if (tension.Count() == 1) {
    calcInfo.UseTensionCutoff = true;
    calcInfo.TensionCutoffValue = tension.Get(0);
  }
  const TDblBlockView cavitation = Step().Doubles("CAVCUTO", TBlockNeed::Optional);
  if (cavitation.Count() == 1) {
    calcInfo.UseCavitationCutoff = true;
    calcInfo.CavitationCutoffValue = cavitation.Get(0);
  }
}

void TResult2DStructureReader::ReadMultipliers(model::TCalcInfo& calcInfo, model::TReached& reached) {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  const TDblBlockView v = Step().Doubles("MULTIPN");
  // The highest index used below is 25, hence 26 values. The check precedes the first assignment,
  // so a refused block leaves both calcInfo and reached unchanged.
  if (!v.Present() || !v.RequireCount(26)) return;
  calcInfo.MTime = v.Get(3);
  calcInfo.MDynTime = v.Get(5);
  // The one multiplier that is scaled: FacPre must already be set in calcInfo. A stored 0.8 with
  // FacPre 0.5 gives 0.4.
  reached.MStage = v.Get(6) * calcInfo.FacPre;
  reached.MSf = v.Get(7);
  reached.PPMax = v.Get(11);
  reached.SumMTime = v.Get(15);
  reached.SumMWeight = v.Get(16);
  reached.SumMDynTime = v.Get(17);
  reached.SumMArea = v.Get(18);
  reached.SumMSf = v.Get(19);
  reached.SumMStage = v.Get(24);
  reached.MArea = v.Get(25);
}

// ---- material sets and activity ----

void TResult2DStructureReader::ReadStructureMaterialSets(TStructureType type, files::TIntegerBlock* block) {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (HasErrors() || !dataModel.ShouldReadStructures() || block == nullptr) return;
  model::TStructureList& list = dataModel.GetStructureTypeList(type);
  if (list.Count() == 0) return;
  // Values are matched to structures by list index, so the counts must agree exactly; otherwise
  // nothing is assigned.
  if (block->Count() != list.Count()) return AddError(WrongSizeText(block->Name()));
  for (int i = 0; i < list.Count(); ++i) {
    const std::int32_t value = block->GetValue(i);
    // The smallest integer has no positive counterpart: it names no set.
    list.Items(i)->SetMaterialID(value == INT32_MIN ? 0 : std::abs(value));
    // The sign carries the activity and the magnitude the set: 3 means set 3 and enabled, -3 means
    // set 3 and disabled, 0 means set 0 and disabled.
    list.Items(i)->SetEnabled(value > 0);
  }
}

// Counterpart of ReadStructureMaterialSets for blocks with one value per chain instead of one per
// structure. The block may be longer than the number of chains, as only the leading values are
// copied, but not shorter.
void TResult2DStructureReader::ReadChainMaterialSets(TStructureType type, files::TIntegerBlock* block) {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (HasErrors() || !dataModel.ShouldReadStructures() || block == nullptr) return;
  model::TStructureList& list = dataModel.GetStructureTypeList(type);
  const std::int32_t chains = list.GetNrChains();
  if (chains == 0) return;
  if (block->Count() < chains) return AddError(WrongSizeText(block->Name()));
  std::vector<std::int32_t> values(static_cast<std::size_t>(chains));
  block->CopyValuesToBuffer(values.data(), 0, chains);
  list.SetEnableMatByChain(values);
}

namespace {

// Gives each unfiltered cluster the value at its first element; a block too
// short for a cluster it must give a value to is refused before anything
// changes.
bool ApplyClusterMaterialSets(TDataModel& dataModel, const TIntBlockView& values) {
  model::TClusterList& clusters = dataModel.Clusters();
  // Index of the first element of the current cluster, counted over the elements of the clusters
  // before it. It is 64 bits wide so that the sum does not overflow.
  std::int64_t position = 0;
  for (int k = 0; k < clusters.Count(); ++k) {
    if (!clusters.Items(k).IsFiltered() && position >= values.Count()) return false;
    // Filtered clusters move the position on too, because the block also has values for their
    // elements. With clusters of 4, 3 and 5 elements the positions are 0, 4 and 7; if the second
    // is filtered, the third still reads value 7, so the block needs at least 8 values.
    position += clusters.Items(k).SoilElemList().Count();
  }
  position = 0;
  for (int k = 0; k < clusters.Count(); ++k) {
    // The first pass has shown that this position lies inside the block. Both passes must
    // therefore skip and advance in the same way.
    if (!clusters.Items(k).IsFiltered()) clusters.Items(k).SetSoilMatNo(values.Get(static_cast<int>(position)));
    position += clusters.Items(k).SoilElemList().Count();
  }
  return true;
}

}  // namespace

void TResult2DStructureReader::ReadSoilMaterialSets() {
  const TPendingFlush flush(*this);
  if (Is2DXFormat()) return;
  // A missing step file is tested before the errors; the water file method makes its own error
  // check.
  if (StepFile() == nullptr) return ReadSoilMaterialSetsFromWaterFile();
  if (HasErrors()) return;
  // In a step file the block is asked for without the Optional mark, unlike in the water file,
  // where its absence simply leaves the clusters' sets as they are.
  const TIntBlockView block = Step().Ints("SOILSET");
  if (block.Present() && !ApplyClusterMaterialSets(Model(), block)) block.ReportWrongSize();
}

void TResult2DStructureReader::ReadSoilMaterialSetsFromWaterFile() {
  const TPendingFlush flush(*this);
  if (!Ready(WaterFile())) return;
  const TIntBlockView block = Water().Ints("SOILSET", TBlockNeed::Optional);
  if (!block.Present()) return;
  if (!ApplyClusterMaterialSets(Model(), block)) block.ReportWrongSize();
}

// Adds to the phase's lists without clearing them, so phaseResult should arrive with empty lists
// if it is to hold this phase alone.
void TResult2DStructureReader::RecordEnabledStructures(files::TPhaseResult& phaseResult) {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  // The data model holds the step shown, not this phase's: what the phase
  // enables is read from its own step's material sets where the step file
  // has them (a positive set enables), per chain or per structure; other
  // kinds keep the state the model has.
  static constexpr struct {
    const char* Block;
    TStructureType Type;
    // Tells how the block is indexed: by chain number when true, by position in the structure list
    // when false.
    bool ByChain;
  } kPhaseSets[] = {{"PLATSET", model::fsPlate2D, true},          {"GEOTSET", model::fsGeoGrid2D, true},
                    {"NNANSET", model::fsNodeToNodeAnchor, true}, {"FEANSET", model::fsFixedAnchor, true},
                    {"EPILSET", model::fsEmbeddedPileRow, true},  {"INTFSET", model::fsInterface, false}};
  // Walks the enumeration by number, so a new structure kind is covered only if its value lies
  // between these two ends.
  for (int type = model::fsNone; type <= model::fsRigidBody; ++type) {
    const auto structureType = static_cast<TStructureType>(type);
    model::TStructureList& list = dataModel.GetStructureTypeList(structureType);
    if (list.Count() == 0) continue;
    const char* block = nullptr;
    bool byChain = false;
    for (const auto& phaseSet : kPhaseSets)
      if (phaseSet.Type == structureType) {
        block = phaseSet.Block;
        byChain = phaseSet.ByChain;
      }
    // A kind without a row in the table, or a missing step file, gets a view that reads no file,
    // and the loop below falls back on the model's own state.
    const TIntBlockView sets = block != nullptr && StepFile() != nullptr ? Step().Ints(block, TBlockNeed::Optional)
                                                                         : TIntBlockView("", FPending);
    for (int i = 0; i < list.Count(); ++i) {
      const model::TStructure& structure = *list.Items(i);
      // Chain numbers start at 1 and list indexes at 0: a plate in chain 3 reads value 2, while an
      // interface at index 4 reads value 4. The long constant makes the subtraction 64 bits wide,
      // so even the smallest chain number cannot overflow.
      const std::int64_t at = byChain ? structure.ChainNo() - 1LL : i;
      // A structure whose index falls outside the block keeps the model's state too, which is why
      // the range is tested before Get.
      const bool enabled = sets.HasValues() && at >= 0 && at < sets.Count() ? sets.Get(at) > 0 : structure.Enabled();
      // Structures are recorded by their number counted from 1, not by list index.
      if (enabled) phaseResult.GetEnabledStructures(structureType).Add(i + 1);
    }
  }
}

// ---- boundary conditions ----

void TResult2DStructureReader::ReadPrescribedFixities() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (dataModel.GetIsRodkin() || HasErrors() || dataModel.CallType() == model::TCallType::CurveResults) return;
  // The step's own block takes precedence; the load file is consulted only when the step has none.
  // If neither has it, the fixations in the model stay.
  TDblBlockView block = Step().Doubles("DISPLA2", TBlockNeed::Optional);
  if (!block.Present()) {
    block = Load().Doubles("DISPLA2", TBlockNeed::Optional);
    if (!block.Present()) return;
  }
  // Each entry is a node followed by its x and y displacement. Values left over after the last
  // full triple are not read.
  const int triples = block.Count() / 3;
  std::vector<std::int32_t> nodes(static_cast<std::size_t>(triples));
  // The nodes are resolved before the lists are cleared, so an entry whose node cannot be found
  // leaves the earlier fixations intact.
  for (int t = 0; t < triples; ++t) {
    const model::TNode* node = block.Node(3 * t, dataModel.Nodes());
    if (node == nullptr) return;
    nodes[static_cast<std::size_t>(t)] = node->ID();
  }
  dataModel.FixationsX().clear();
  dataModel.FixationsY().clear();
  // Cleared along with the others but not filled below, as an entry has no z value.
  dataModel.FixationsZ().clear();
  for (int t = 0; t < triples; ++t) {
    const std::int32_t node = nodes[static_cast<std::size_t>(t)];
    // Only a displacement of practically zero is a fixity; any other value is a prescribed
    // movement. The entry 12, 0.0, -0.05 fixes node 12 in x and leaves it out of the y list.
    if (std::abs(block.Get(3 * t + 1)) < 1e-10) dataModel.FixationsX().push_back(node);
    if (std::abs(block.Get(3 * t + 2)) < 1e-10) dataModel.FixationsY().push_back(node);
  }
}

void TResult2DStructureReader::ReadRotationFixities() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (!Ready(LoadFile()) || dataModel.CallType() == model::TCallType::CurveResults) return;
  const TIntBlockView block = Load().Ints("FIXROTA", TBlockNeed::Optional);
  if (!block.Present()) return;
  // Replaces the whole list with the block's values; when the block is absent the earlier list
  // stays.
  dataModel.RotFix().assign(block.Values().begin(), block.Values().end());
}

void TResult2DStructureReader::ReadViscousBoundaries() {
  const TPendingFlush flush(*this);
  if (!Ready(LoadFile())) return;
  const TIntBlockView block = Load().Ints("VISCOUS", TBlockNeed::Optional);
  if (!block.Present()) return;
  objectmodel::TVrkIntegerList& viscous = Model().BoundaryConditions().ViscousNodes();
  // Cleared only once the block is known to exist, so a load file without it keeps the nodes
  // already in the model.
  viscous.Clear();
  for (std::int32_t node : block.Values()) viscous.Add(node);
}

// Reads node chains stored in two blocks: chainBlock holds the node numbers of the chains one
// after another, infoBlock holds "width" values per chain, the first being its node count. For
// infiltration the second value picks the list, so width must then be at least 2; it must never be
// 0, since it is a divisor.
void TResult2DStructureReader::ReadBoundaryChains(std::string_view chainBlock, std::string_view infoBlock, int width,
                                                  bool infiltration) {
  if (!Ready(WaterFile())) return;
  TDataModel& dataModel = Model();
  model::TBoundaryConditions& conditions = dataModel.BoundaryConditions();
  objectmodel::TVrkIntegerList* lists[2] = {nullptr, nullptr};
  if (infiltration) {
    lists[0] = &conditions.InfiltrationNodes();
    lists[1] = &conditions.FluxNodes();
  } else if (chainBlock == "BCCLOSC") {
    lists[0] = &conditions.ClosedNodes();
  } else if (chainBlock == "BCSEEPC") {
    lists[0] = &conditions.SeepageNodes();
  } else {
    lists[0] = &conditions.HeadNodes();
  }
  // The lists are emptied before the blocks are looked up, so a water file without them leaves no
  // boundary of this kind behind.
  for (objectmodel::TVrkIntegerList* list : lists)
    if (list != nullptr) list->Clear();
  const TIntBlockView nodes = Water().Ints(chainBlock, TBlockNeed::Optional);
  const TIntBlockView info = Water().Ints(infoBlock, TBlockNeed::Optional);
  if (!nodes.HasValues() || !info.Present()) return;
  const int chains = info.Count() / width;
  // The chain lengths must fit the node block before anything is added.
  std::int64_t total = 0;
  for (int c = 0; c < chains; ++c) {
    // A negative length would move the read position backwards, so it is refused here; the 64-bit
    // total keeps the sum of large lengths from wrapping round.
    if (info.Get(c * width) < 0) return info.ReportWrongSize();
    total += info.Get(c * width);
  }
  if (total > nodes.Count()) return nodes.ReportWrongSize();
  const int sideNodes = dataModel.GenInfo().NrSideNodes;
  int d = 0;
  for (int c = 0; c < chains; ++c) {
    const int m = info.Get(c * width);
    // The second list exists only for infiltration, so that test has to come before the info value
    // is consulted. A nonzero value sends the chain to FluxNodes.
    objectmodel::TVrkIntegerList& target = (infiltration && info.Get(c * width + 1) != 0) ? *lists[1] : *lists[0];
    for (int j = 0; j < m; ++j) {
      // An interior corner closes one side and opens the next.
      if (sideNodes > 1 && j > 0 && j < m - 1 && j % (sideNodes - 1) == 0) target.Add(nodes.Get(d + j));
      target.Add(nodes.Get(d + j));
    }
    d += m;
  }
}

void TResult2DStructureReader::ReadSeepageBoundaries() {
  const TPendingFlush flush(*this);
  // Of the three info values per chain only the first, the node count, is used.
  ReadBoundaryChains("BCSEEPC", "BCSEEPI", 3, false);
}
void TResult2DStructureReader::ReadClosedBoundaries() {
  const TPendingFlush flush(*this);
  ReadBoundaryChains("BCCLOSC", "BCCLOSI", 1, false);
}
void TResult2DStructureReader::ReadInfiltrationBoundaries() {
  const TPendingFlush flush(*this);
  // One pair of blocks feeds both the infiltration and the flux nodes, so both lists are cleared
  // and refilled by this call.
  ReadBoundaryChains("BCINFIC", "BCINFII", 4, true);
}
void TResult2DStructureReader::ReadHeadBoundaries() {
  const TPendingFlush flush(*this);
  // This chain block name matches none of the names tested in ReadBoundaryChains, so the nodes go
  // to its last branch, HeadNodes.
  ReadBoundaryChains("BCHEADC", "BCHEADI", 3, false);
}

namespace {

// Stores both ends of a segment, so the list holds pairs of points and not a running polyline: the
// points A, B, C become A B, B C.
void AppendPhreaticSegment(model::TNodeList& line, double x1, double y1, double x2, double y2) {
  line.Add(x1, y1, 0);
  line.Add(x2, y2, 0);
}

// Points a polyline of "m" points starting at value "d" needs.
bool PhreaticPolylineFits(std::int64_t d, std::int64_t m, int count) { return m <= 0 || d + 2 * m <= count; }

}  // namespace

void TResult2DStructureReader::ReadPhreaticLevels() {
  const TPendingFlush flush(*this);
  if (!Ready(WaterFile())) return;
  TDataModel& dataModel = Model();
  // The integer and the real block share a name and belong together. The integers hold the point
  // count of the general line, then for each cluster a flag and a point count; the reals hold the
  // x and y of those points in the same order.
  const TIntBlockView counts = Water().Ints("PHREAT_", TBlockNeed::Optional);
  const TDblBlockView points = Water().Doubles("PHREAT_", TBlockNeed::Optional);
  const TDblBlockView general = Water().Doubles("PHREATF", TBlockNeed::Optional);
  model::TClusterList& clusters = dataModel.Clusters();
  if (counts.Present() && points.Present()) {
    dataModel.IPhreaticLine().Clear();
    // One count for the general line and two per cluster: 2 clusters need 5 integers. The general
    // line has already been cleared if this fails, while the clusters' lines are still untouched.
    if (!counts.RequireCount(2 * static_cast<std::int64_t>(clusters.Count()) + 1)) return;
    // Every polyline must lie inside the point block before one is built.
    std::int64_t d = 0;
    bool fits = PhreaticPolylineFits(d, counts.Get(0), points.Count());
    d = 2 * static_cast<std::int64_t>(std::max(counts.Get(0), 0));
    for (int k = 0; k < clusters.Count() && fits; ++k) {
      // A cluster with a flag of 0 or less owns no points, whatever its count says. For counts 3,
      // 1, 2, 0, 9 the general line takes values 0 to 5 and the first cluster 6 to 9; the 9 of the
      // second is skipped, so 10 values suffice.
      if (counts.Get(2 * k + 1) <= 0) continue;
      fits = PhreaticPolylineFits(d, counts.Get(2 * k + 2), points.Count());
      d += 2 * static_cast<std::int64_t>(std::max(counts.Get(2 * k + 2), 0));
    }
    if (!fits) return points.ReportWrongSize();
    const int g = counts.Get(0);
    // A line of n points gives n - 1 segments; a single point gives none, yet its two values are
    // still passed over by the offset.
    for (int s = 0; s + 1 < g; ++s)
      AppendPhreaticSegment(dataModel.IPhreaticLine(), points.Get(2 * s), points.Get(2 * s + 1), points.Get(2 * s + 2),
                            points.Get(2 * s + 3));
    int offset = 2 * std::max(g, 0);
    for (int k = 0; k < clusters.Count(); ++k) {
      model::TNodeList& line = clusters.Items(k).PhreaticLine();
      // Cleared before the flag is tested, so a cluster without its own line loses the one from an
      // earlier read.
      line.Clear();
      if (counts.Get(2 * k + 1) <= 0) continue;
      const int m = counts.Get(2 * k + 2);
      for (int s = 0; s + 1 < m; ++s)
        AppendPhreaticSegment(line, points.Get(offset + 2 * s), points.Get(offset + 2 * s + 1),
                              points.Get(offset + 2 * s + 2), points.Get(offset + 2 * s + 3));
      // Has to advance exactly as "d" did in the check above, or the bounds proven there no longer
      // cover these reads.
      offset += 2 * std::max(m, 0);
    }
  }
  // This block, when present, replaces the general line built from PHREAT_, so it must be handled
  // second. The clusters' own lines are kept.
  if (general.Present()) {
    general.RequireMultipleOf(4);
    dataModel.IPhreaticLine().Clear();
    // The points are already stored as pairs of segment ends, four values to a segment, so they
    // are added without repeating any. The loop condition keeps the reads inside the block for an
    // odd count as well.
    for (int i = 0; i + 1 < general.Count(); i += 2)
      dataModel.IPhreaticLine().Add(general.Get(i), general.Get(i + 1), 0);
  }
}

// Adds to the seepage, closed and head lists without clearing them. The chain readers clear those
// lists, so running one of them afterwards would drop the nodes added here.
void TResult2DStructureReader::ReadGroundwaterFlowBoundaries() {
  const TPendingFlush flush(*this);
  if (HasErrors()) return;
  // The step file is the source whenever there is one; the water file serves only in its absence.
  const TIntBlockView block = (StepFile() != nullptr ? Step() : Water()).Ints("GWFBC__", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  if (block.Count() % 4 != 0) return AddError(WrongSizeText("XXX.GWFBC__I"));
  model::TBoundaryConditions& conditions = Model().BoundaryConditions();
  // Each group of four starts with the node and its boundary kind; the other two values are not
  // used. Kinds other than 0, 1 and 2 add nothing.
  for (int q = 0; q < block.Count() / 4; ++q) {
    const std::int32_t node = block.Get(4 * q);
    switch (block.Get(4 * q + 1)) {
      case 0: conditions.SeepageNodes().Add(node); break;
      case 1: conditions.ClosedNodes().Add(node); break;
      case 2: conditions.HeadNodes().Add(node); break;
      default: break;
    }
  }
}

void TResult2DStructureReader::ReadFlowBoundaryNodes() {
  const TPendingFlush flush(*this);
  if (!Ready(WaterFile())) return;
  TDataModel& dataModel = Model();
  objectmodel::TVrkIntegerList& flow = dataModel.BoundaryConditions().FlowNodes();
  flow.Clear();
  const TIntBlockView block = Water().Ints("GWRANDV", TBlockNeed::Optional);
  // Without closed nodes to compare with, the flow list stays empty; the contour is not taken as
  // open.
  if (!block.HasValues()) return;
  const std::set<std::int32_t> closed(block.Values().begin(), block.Values().end());
  const std::vector<std::int32_t>& contour = dataModel.Contour();
  // At least 1, because a step of 0 would keep the loop below from ending.
  const std::size_t sideNodes = static_cast<std::size_t>(std::max(dataModel.GenInfo().NrSideNodes, 1));
  for (std::size_t start = 0; start + sideNodes <= contour.size(); start += sideNodes) {
    bool open = false;
    // A side counts as open when at least one of its nodes is not closed, and then it is added
    // whole. With 3 nodes per side, contour 1 2 3 3 4 5 and closed nodes 1 to 4, the first side is
    // dropped and 3 4 5 is added because of node 5.
    for (std::size_t k = 0; k < sideNodes; ++k) open = open || closed.count(contour[start + k]) == 0;
    if (open)
      for (std::size_t k = 0; k < sideNodes; ++k) flow.Add(contour[start + k]);
  }
}

void TResult2DStructureReader::ReadConsolidationNodes() {
  const TPendingFlush flush(*this);
  if (!Ready(WaterFile())) return;
  objectmodel::TVrkIntegerList& nodes = Model().BoundaryConditions().ConsolidationNodes();
  // Cleared before the block is read, so nodes of an earlier file do not linger.
  nodes.Clear();
  for (std::int32_t node : Water().Ints("CLSCONS", TBlockNeed::Optional).Values()) nodes.Add(node);
}

// ---- wells and drains ----

void TResult2DStructureReader::ReadDrainHeads() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (!Ready(WaterFile()) || !dataModel.ShouldReadStructures()) return;
  const TIntBlockView active = Water().Ints("DRAINLA", TBlockNeed::Optional);
  const TDblBlockView heads = Water().Doubles("DRAINLH", TBlockNeed::Optional);
  // Both blocks are needed; if either is missing or empty the drains keep their head and state.
  if (!active.HasValues() || !heads.HasValues()) return;
  for (model::TStructure* structure : dataModel.GetStructureTypeList(model::fsDrain)) {
    auto* drain = dynamic_cast<model::TStructureDrain*>(structure);
    if (drain == nullptr) continue;
    const int c = drain->ChainNo();
    // Both blocks are indexed by chain number counted from 1, so drains of one chain share
    // activity and head.
    bool enabled = c >= 1 && c <= active.Count() && active.Get(c - 1) != 0;
    if (c >= 1 && c <= heads.Count())
      drain->SetHead(heads.Get(c - 1));
    else
      enabled = false;
    // A drain needs a nonzero activity and a head value to be enabled. With 2 activities but 1
    // head, chain 2 is disabled and its old head stays.
    drain->SetEnabled(enabled);
  }
}

void TResult2DStructureReader::ReadDrainDischarges() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  const TDblBlockView block = Step().Doubles("DRN_DIS", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  for (model::TStructure* structure : Model().StructureList()) {
    auto* drain = dynamic_cast<model::TStructureDrain*>(structure);
    if (drain == nullptr) continue;
    const int c = drain->ChainNo();
    // A drain whose chain the block does not cover gets 0, so no discharge of an earlier step
    // remains.
    drain->SetTotalDischarge(c >= 1 && c <= block.Count() ? block.Get(c - 1) : 0.0);
  }
}

void TResult2DStructureReader::ReadWellDischarges() {
  const TPendingFlush flush(*this);
  TDataModel& dataModel = Model();
  if (!Ready(WaterFile()) || !dataModel.ShouldReadStructures()) return;
  const TDblBlockView block = Water().Doubles("WELLSPR", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  model::TStructureList& wells = dataModel.GetStructureTypeList(model::fsWell);
  // The block holds two or three values per chain, and only its size tells which. With 2 distinct
  // chains, 6 values mean a stride of 3 and 4 values a stride of 2. The discharge and head come
  // first in both layouts; a third value is not used.
  const int stride = block.Count() == 3 * DistinctChainCount(wells) ? 3 : 2;
  for (model::TStructure* structure : wells) {
    auto* well = dynamic_cast<model::TStructureWell*>(structure);
    if (well == nullptr) continue;
    const std::int64_t c = well->ChainNo();
    // stride * c - 1 is the last index of the chain's entry, so an incomplete entry is refused
    // too. The 64-bit chain number keeps the product from overflowing.
    if (c < 1 || stride * c - 1 >= block.Count()) {
      well->SetEnabled(false);
      continue;
    }
    const int at = static_cast<int>(stride * (c - 1));
    well->SetQWell(block.Get(at));
    well->SetHead(block.Get(at + 1));
    // A well whose discharge is practically zero, of either sign, is treated as inactive, though
    // its discharge and head have been stored.
    well->SetEnabled(std::abs(block.Get(at)) > 1e-8);
  }
}

// Sets the total discharge from the step file, one value per chain, whereas ReadWellDischarges
// sets discharge, head and activity from the water file. A well outside the block gets 0 and keeps
// its activity.
void TResult2DStructureReader::ReadWellDischarge() {
  const TPendingFlush flush(*this);
  if (!Ready(StepFile())) return;
  const TDblBlockView block = Step().Doubles("WLL_DIS", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  for (model::TStructure* structure : Model().StructureList()) {
    auto* well = dynamic_cast<model::TStructureWell*>(structure);
    if (well == nullptr) continue;
    const int r = well->ChainNo();
    well->SetTotalDischarge(r >= 1 && r <= block.Count() ? block.Get(r - 1) : 0.0);
  }
}

}  // namespace vrk::results
