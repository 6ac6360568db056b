#pragma once
// TResult2DStructureReader: the readers of a 2D step that put structure
// results, loads, boundary conditions and step settings on the data model.
//
// The 2D step-result loader (TResult2DLoader) owns one reader for its
// lifetime and calls the operations below from its entry points; the reader
// opens no file and owns nothing. It reaches the files of the call that runs
// (the step file "XXX", the load file "LXX", the water file "WXX"), the data
// model and the error list through its host: the driver itself, or a host
// the reader builds over a result loader. A file that is not open is null
// and every reader that needs it does nothing.
//
// Every reader follows one form: it acts only while the loader holds no
// error (unless its comment says otherwise), looks its blocks up through the
// checked block access (a block of another type counts as missing), checks
// every size before it stores anything, and reports a required block that
// is missing as "Unable to find %s" and a block too short for what it must
// give as "Wrong size of %s", both with the qualified name ("XXX.TRALOADR",
// "LXX.NFORCESR"). A block of structure results (forces, stresses,
// envelopes, rotations) that is there without values is no block the
// views could show as zeros: it refuses the step as a block the step
// lacks ("Step 2 of phase 2: data.002 holds no fixed-end anchor forces
// (ANCHRFO)"), except in an initial or a flow step, whose kind computes no
// structure forces. A node number that names no node is reported naming its
// block ("NFORCES", "NODANCH", "DISPLA2"; a fixed-end anchor's "FIXANCH"
// entry of 0 or beyond the nodes leaves the anchor without a node). Nothing
// is ever read past the end of a block: where a block carries no size rule
// of its own, a block too short for what the model asks of it is reported
// as "Wrong size of %s" and nothing of it is stored.
//
// Where the driver calls what (the step numbers of its full reading
// sequence ReadAll):
//   LoadPhaseSettings, Load, LoadResultGroups, right after the step file is
//     opened and accepted: ReadLoadFileNumber, ReadWaterFileNumber, then
//     (not in LoadPhaseSettings) ReadFlowFileNumber.
//   ReadAll: 1 ReadCalculationType(data model's calc info); 4 Read64BitFlag;
//     8 ReadCutoffSettings; 9 ReadSoilMaterialSets; 12 ReadPrescribedFixities;
//     13 ReadRotationFixities; 16 ReadInterfacePlasticHistory;
//     18 ReadFlowBoundaryNodes, 19 ReadConsolidationNodes, 20 ReadWaterLoads,
//     21 ReadPhreaticLevels (18-21 not for CurveResults);
//     22 ReadSeepageBoundaries; 23 ReadClosedBoundaries;
//     24 ReadInfiltrationBoundaries; 25 ReadHeadBoundaries;
//     26 ReadPlateForces; 27 ReadPlateRotations; 28 ReadPlateTemperatures;
//     29 ReadGeogridForces; 30 ReadGeogridTemperatures;
//     31 ReadInterfaceResults; 32 ReadInterfaceSteadyPorePressure;
//     33 ReadNodeToNodeAnchorForces; 34 ReadNodeToNodeAnchorTemperatures;
//     35 ReadEmbeddedPileForces; 36 ReadEmbeddedPileFootForces;
//     37 ReadFixedAnchorNodes; 38 ReadFixedAnchorGeometry;
//     39 ReadFixedAnchorForces; 40 ReadAnchorPrestress; 41 ReadConnections;
//     42 ReadTunnelContraction; 43 ReadInterfaceTemperatures;
//     48 ReadWellDischarges, 49 ReadDrainHeads,
//     50 ReadGroundwaterFlowBoundaries, 51 ReadWellDischarge,
//     52 ReadDrainDischarges (48-52 not for GeneratedMesh);
//     53 ReadPointLoads; 54 ReadLineLoads; 55 ReadPrescribedDisplacements
//     (which ends with ReadReactionForces); 56 ReadViscousBoundaries.
//   ReadCalculationInfo (the driver's, after 43 and before 48): ReadMultipliers
//     once CALINFO has given FacPre.
//   ReadActivity (the driver's): ReadStructureMaterialSets and
//     ReadChainMaterialSets with the set blocks it found.
//   ReadResultGroups: rgGroundwaterFlow: ReadInterfaceWaterFlow after the
//     soil flow; always, last: ReadPointLoadNodes, ReadNodeToNodeAnchorNodes.
//   LoadStepResults: ReadCalculationType(the step's calc info), and
//     RecordEnabledStructures(the phase result) for the phase's own step.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "results/loaders/block_access.h"

namespace vrk::files {
class TBinaryFile;
class TIntegerBlock;
class TPhaseResult;
}  // namespace vrk::files

namespace vrk::model {
class TCalcInfo;
class TReached;
class TStructureForces;
}  // namespace vrk::model

namespace vrk::results {

class TBaseResultLoader;
class TDataModel;

// What the readers need of the loader that drives them: the files of the
// call that runs (null when not open), the data model and the error list.
class IResult2DReaderHost {
 public:
  virtual ~IResult2DReaderHost() = default;
  virtual files::TBinaryFile* StepFile() = 0;
  virtual files::TBinaryFile* LoadFile() = 0;
  virtual files::TBinaryFile* WaterFile() = 0;
  virtual TDataModel& DataModel() = 0;
  // True when the step carries its material sets as per-kind set blocks
  // (the driver's activity reader decides); the set blocks of the structure
  // readers are then not used.
  virtual bool Is2DXFormat() const = 0;
  virtual void AddError(const std::string& message) = 0;
  virtual bool HasErrors() const = 0;
  // Records that the step file lacks "blockName", which every step holds
  // ("Step 3 of phase 2: data.003 holds no <what> (<block>)").
  virtual void AddStepLacks(std::string_view what, std::string_view blockName) = 0;
  // True for a step whose kind computes no structure forces (an initial
  // step, a groundwater flow step): a result block of its structures that
  // holds no values stands for none there.
  virtual bool StepMayLackStructureResults() const = 0;
};

class TResult2DStructureReader {
 public:
  // Node ID -> the reaction-force record of that node (not owned).
  using TReactionRecords = std::map<std::int32_t, model::TStructureForces*>;

  // Works through "host", which must outlive the reader.
  explicit TResult2DStructureReader(IResult2DReaderHost& host) : FHost(&host) {}
  // Works through "loader" (step and load files, data model, error list);
  // "waterFile" answers the water file of the call that runs (null when
  // none is open) and "is2DXFormat" the set-block format of the step. The
  // loader must outlive the reader.
  TResult2DStructureReader(TBaseResultLoader& loader, std::function<files::TBinaryFile*()> waterFile,
                           std::function<bool()> is2DXFormat);
  ~TResult2DStructureReader();
  TResult2DStructureReader(const TResult2DStructureReader&) = delete;
  TResult2DStructureReader& operator=(const TResult2DStructureReader&) = delete;

  // ---- step settings and file numbers ----
  // Calculation type of "calcInfo" from the step-file header key words;
  // needs only the step file (ignores the error list).
  void ReadCalculationType(model::TCalcInfo& calcInfo);
  // "LXXFILE" (required) sets the load- and water-file numbers.
  void ReadLoadFileNumber();
  // "SITGWNS" sets the water-file number.
  void ReadWaterFileNumber();
  // "NXXFILE" sets the flow-file number, else the load-file number does.
  void ReadFlowFileNumber();
  void Read64BitFlag();
  void ReadCutoffSettings();
  // "MULTIPN" (required, 26 values) into "calcInfo" and "reached"; MStage
  // is scaled by calcInfo.FacPre, which must be set before.
  void ReadMultipliers(model::TCalcInfo& calcInfo, model::TReached& reached);

  // ---- material sets and activity ----
  // One value a structure of "type": material set |v|, enabled v > 0. A
  // count other than the number of structures reports the bare block name.
  void ReadStructureMaterialSets(model::TStructureType type, files::TIntegerBlock* block);
  // One value a chain of "type", from position 0; extra values are unused.
  void ReadChainMaterialSets(model::TStructureType type, files::TIntegerBlock* block);
  void ReadSoilMaterialSets();
  void ReadSoilMaterialSetsFromWaterFile();
  // Appends the numbers (position + 1) of every structure the phase's own
  // step enables to the phase result's lists: by the step file's material
  // sets of plates, geogrids, anchors, embedded beam rows and interfaces,
  // by the model's state for other kinds.
  void RecordEnabledStructures(files::TPhaseResult& phaseResult);

  // ---- plates and node-to-node anchors ----
  void ReadPlateForces();
  void ReadPlateRotations();
  void ReadPlateTemperatures();
  void ReadTunnelContraction();
  void ReadNodeToNodeAnchorForces();
  void ReadNodeToNodeAnchorTemperatures();
  void ReadNodeToNodeAnchorNodes();

  // ---- embedded pile rows, fixed-end anchors, geogrids, interfaces ----
  void ReadInterfacePlasticHistory();
  void ReadEmbeddedPileForces();
  void ReadEmbeddedPileFootForces();
  void ReadFixedAnchorForces();
  void ReadGeogridForces();
  void ReadGeogridTemperatures();
  void ReadInterfaceResults();
  void ReadInterfaceSteadyPorePressure();
  void ReadInterfaceTemperatures();
  void ReadInterfaceWaterFlow();

  // ---- structure data of the step and load files ----
  void ReadFixedAnchorNodes();
  void ReadFixedAnchorGeometry();
  void ReadAnchorPrestress();
  void ReadConnections();
  // Puts "BFORCES" on the records of "records"; other nodes are skipped.
  void ReadReactionForces(const TReactionRecords& records);

  // ---- loads ----
  void ReadLineLoads();
  void ReadPointLoads();
  void ReadPointLoadNodes();
  void ReadPrescribedDisplacements();
  void ReadWaterLoads();

  // ---- boundary conditions, wells and drains ----
  void ReadPrescribedFixities();
  void ReadRotationFixities();
  void ReadViscousBoundaries();
  void ReadPhreaticLevels();
  void ReadSeepageBoundaries();
  void ReadClosedBoundaries();
  void ReadInfiltrationBoundaries();
  void ReadHeadBoundaries();
  void ReadGroundwaterFlowBoundaries();
  void ReadFlowBoundaryNodes();
  void ReadConsolidationNodes();
  void ReadDrainHeads();
  void ReadDrainDischarges();
  void ReadWellDischarges();
  void ReadWellDischarge();

 private:
  void ReadPointLoadsWithMoments(const TDblBlockView& block);
  void ReadWaterLoadsFromWaterFile();
  void ReadBoundaryChains(std::string_view chainBlock, std::string_view infoBlock, int width, bool infiltration);
  void ReadStructureTemperatures(model::TStructureType type, std::string_view temperatureBlock,
                                 std::string_view flowBlock, int valuesPerStructure);
  // Applies the size rule "fits" to a block of structure results that is
  // there: one without values records that the step lacks "what" (except
  // in a step that may lack structure results, where it stands for none),
  // a count that breaks the rule "Wrong size of %s".
  template <typename T, typename TRule>
  void CheckResultBlock(const TBlockView<T>& block, std::string_view what, TRule fits);
  // True when the step file is open, no error is recorded, structures are
  // read and "type" has structures.
  bool StructureFrame(model::TStructureType type);
  bool Ready(files::TBinaryFile* file) const;

  class TLoaderHost;
  // Hands the messages the block views recorded to the host, in order; every
  // public operation ends with it.
  void FlushPending() const;
  class TPendingFlush {
   public:
    explicit TPendingFlush(const TResult2DStructureReader& reader)
        : FReader(reader), FUnwinding(std::uncaught_exceptions()) {}
    // Memory that runs out handing the messages over fails the operation,
    // unless it already fails.
    ~TPendingFlush() noexcept(false) {
      if (std::uncaught_exceptions() <= FUnwinding) {
        FReader.FlushPending();
        return;
      }
      try {
        FReader.FlushPending();
      } catch (const std::bad_alloc&) {
      }
    }
    TPendingFlush(const TPendingFlush&) = delete;
    TPendingFlush& operator=(const TPendingFlush&) = delete;

   private:
    const TResult2DStructureReader& FReader;
    int FUnwinding;
  };

  files::TBinaryFile* StepFile() const { return FHost->StepFile(); }
  files::TBinaryFile* LoadFile() const { return FHost->LoadFile(); }
  files::TBinaryFile* WaterFile() const { return FHost->WaterFile(); }
  bool Is2DXFormat() const { return FHost->Is2DXFormat(); }
  TDataModel& Model() const { return FHost->DataModel(); }
  void AddError(std::string message);
  bool HasErrors() const { return FPending.Any() || FHost->HasErrors(); }
  // Checked access to the blocks of the step, load and water files; their
  // messages wait in FPending until the operation ends.
  TBlockAccess Step() const { return TBlockAccess(StepFile(), "XXX", FPending); }
  TBlockAccess Load() const { return TBlockAccess(LoadFile(), "LXX", FPending); }
  TBlockAccess Water() const { return TBlockAccess(WaterFile(), "WXX", FPending); }

  std::unique_ptr<IResult2DReaderHost> FOwnedHost;
  IResult2DReaderHost* FHost;
  mutable TLoadErrors FPending;
};

}  // namespace vrk::results
