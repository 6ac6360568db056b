#pragma once
// TResult3DStructureReader: the block readers of a 3D step that fill the
// structures of the data model: beam, plate and geogrid results, interfaces,
// drains, wells and flow boundaries, loads, embedded beams and anchors,
// connections, rigid bodies, fixities and prescribed displacements.
//
// The 3D step-result loader makes one with itself (TBaseResultLoader: step
// file "XXX", load file "LXX", data model, result store, error list) and a
// getter of its water file ("WXX"), and calls the readers in the order of
// its tables; every reader checks by itself that its file is open and,
// where the readers do so, that no message was recorded yet. The reader
// owns nothing; the loader must outlive it.
//
// Failure: a missing optional block is silent; a block whose count does
// not fit its layout records "Wrong size of %s" (or the message a reader
// names) with the block's qualified name, and the reader stores nothing of
// it. A block of structure results (forces, stresses, envelopes,
// rotations) that is there without values records that the step lacks
// them ("Step 3 of phase 2: data.003 holds no plate forces (FSPLATF)"),
// except in an initial or a groundwater flow step, whose kind computes no
// structure forces; feet without force values get none (NaN), never 0.
// Blocks are read through the loader's checked block views; readers
// whose layout the files do not state check that the block holds what the
// model needs before they store anything. A node number naming no node is
// reported ("Invalid node number %s in %s") where a structure or list would
// keep it, and that reader stores nothing; where the files use 0 for "no
// node" (anchor ends, point supports) the structure keeps its node. Arrays
// that the structure builder finds shorter than their counts leave no
// structures of that type and record "Wrong size of %s". Rigid-body streams
// without whole records record the model's message. ReadStructureNodeResults
// raises runtime::ERuntimeError when given scalar and vector result types
// together (a programming error).
//
// Driver rows (3D step-result loader, ReadAll):
//   10 ReadFlowBoundaries, 11 ReadConnections, 14 ReadTunnelContraction,
//   15 ReadFixities, 17 ReadBeamPlasticPoints, 18 ReadEmbeddedBeamPlasticPoints,
//   19 ReadPlatePlasticPoints, 21 ReadInterfacePlasticHistory,
//   24 ReadWaterLoads (not for CurveResults), 26 ReadPointLoads,
//   27 ReadLineLoads, 28 ReadDistributedLoads, 29 ReadPrescribedDisplacements
//   (ends with ReadReactionForces), 30 ReadMovingLoadCoordinates,
//   31 ReadBeamForces, 32 ReadBeamForceEnvelopes, 33 ReadBeamTorsion,
//   34 ReadBeamRotations, 35 ReadPlateForces, 36 ReadPlateForceEnvelopes,
//   37 ReadPlateStressPointForces, 38 ReadPlateRotations, 39 ReadGeogridForces,
//   40 ReadInterfaceTractions, 41 ReadInterfaceValues, 42 ReadFixedEndAnchors,
//   43 ReadNodeToNodeAnchors, 44 ReadPreStress(fsPointSupport, "PRSTRFE"),
//   45 ReadPreStress(fsNodeToNodeAnchor, "PRSTRNN"), 46 ReadEmbeddedBeamForces,
//   47 ReadEmbeddedBeamFootForces, 48 ReadEmbeddedBeamForceEnvelopes,
//   49 ReadEmbeddedBeamTorsion, 50 ReadEmbeddedBeamRotations,
//   51 ReadWellDischarges, 52 ReadDrainHeads, 53 ReadSurfaceDrainHeads,
//   54 ReadWellTotalDischarges, 55 ReadDrainDischarges, 57 ReadRigidBodies.
// Result groups: rgGroundwaterFlow runs ReadInterfaceWaterFlow after the
// soil flow.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "model/structures/structure_forces.h"
#include "results/loaders/block_access.h"

namespace vrk::model {
class TStructureList;
}  // namespace vrk::model

namespace vrk::files {
class TBinaryFile;
class TDoubleBlock;
class TIntegerBlock;
}  // namespace vrk::files

namespace vrk::results {

class TBaseResultLoader;
class TDataModel;

class TResult3DStructureReader {
 public:
  using TResultType = model::TStructureForces::TResultType;
  using TResultTypeVector = model::TStructureForces::TResultTypeVector;
  // Maps a kernel's plasticity code to the one stored.
  using TPlasticCodeMap = std::function<std::int32_t(std::int32_t)>;
  // Rigid body ID -> its node IDs in block order.
  using TRigidBodyNodeMap = std::map<std::int32_t, std::vector<std::int32_t>>;
  // Node ID -> the record of its prescribed-displacement structure (not
  // owned: the structures own them).
  using TNodeForcesMap = std::map<std::int32_t, model::TStructureForces*>;

  // The water file ("WXX") of the loader, asked at each read: the loader
  // opens and frees it per entry point. Null: no water file is open.
  using TWaterFileGetter = std::function<files::TBinaryFile*()>;

  // "loader" gives the step and load files, the data model, the result
  // store and the error list; it must outlive the reader. Without
  // "waterFile" the water-file readers read nothing.
  explicit TResult3DStructureReader(TBaseResultLoader& loader, TWaterFileGetter waterFile = {})
      : FLoader(loader), FWaterFile(std::move(waterFile)) {}

  // ---- generic readers (beams, plates, embedded beams, moving loads) ----
  // True when values were stored. Record per structure "perStructure",
  // scalar types or vector types (not both). With "what", a block of
  // structure results: one there without values is told as a block the
  // step lacks (see HasResultValues).
  bool ReadStructureNodeResults(std::string_view blockName, model::TStructureType structureType, int perStructure,
                                std::span<const TResultType> resultTypes,
                                std::span<const TResultTypeVector> vectorTypes, std::string_view what = {});
  void ReadStructurePlasticPoints(std::string_view blockName, model::TStructureType structureType,
                                  const TPlasticCodeMap& codeMap = nullptr);
  // Rotations in degrees; the beams' values come first in the block.
  // "what" names them for the step that holds the block without values.
  void ReadStructureRotations(std::string_view blockName, model::TStructureType structureType,
                              TResultTypeVector vectorType, std::string_view what);

  // ---- beams, plates, geogrids ----
  void ReadBeamForces();
  void ReadBeamForceEnvelopes();
  void ReadBeamTorsion();
  void ReadBeamRotations();
  void ReadBeamPlasticPoints();
  void ReadPlateForces();
  void ReadPlateForceEnvelopes();
  void ReadPlateStressPointForces();
  void ReadPlateRotations();
  void ReadPlatePlasticPoints();
  void ReadGeogridForces();
  void ReadTunnelContraction();

  // ---- interfaces, drains, wells, flow boundaries ----
  void ReadInterfaceValues();
  void ReadInterfaceTractions();
  void ReadInterfacePlasticHistory();
  void ReadInterfaceWaterFlow();
  void ReadDrainDischarges();
  void ReadDrainHeads();
  void ReadSurfaceDrainHeads();
  void ReadWellDischarges();
  void ReadWellTotalDischarges();
  void ReadFlowBoundaries();

  // ---- loads ----
  // "applied", "dynamic", "previous" and "movingPaths" may be null.
  void ReadLoadValues(model::TStructureType structureType, files::TDoubleBlock& loads, files::TDoubleBlock* applied,
                      files::TDoubleBlock* dynamic, files::TDoubleBlock* previous, files::TIntegerBlock* movingPaths);
  void ReadPreStress(model::TStructureType structureType, std::string_view blockName);
  void ReadDistributedLoads();
  void ReadLineLoads();
  void ReadPointLoads();
  void ReadMovingLoadCoordinates();
  void ReadWaterLoads();
  // Every structure of the type loses its node records and is disabled.
  void DisableStructures(model::TStructureType structureType);

  // ---- embedded beams and anchors ----
  void ReadEmbeddedBeamForces();
  void ReadEmbeddedBeamFootForces();
  void ReadEmbeddedBeamForceEnvelopes();
  void ReadEmbeddedBeamTorsion();
  void ReadEmbeddedBeamRotations();
  void ReadEmbeddedBeamPlasticPoints();
  void ReadNodeToNodeAnchors();
  void ReadFixedEndAnchors();

  // ---- connections, rigid bodies, fixities, prescribed displacements ----
  void ReadConnections();
  void ReadRigidBodies();
  TRigidBodyNodeMap ReadRigidBodyNodes();
  void ReadFixities();
  void ReadPrescribedDisplacements();
  void ReadReactionForces(TNodeForcesMap& nodeForces);

 private:
  // One entry of a prescribed-displacement block: a node and its vector.
  struct TDisplacementEntry {
    std::int32_t NodeID;
    geometry::TVrkPointRec Vector;
  };

  TBaseResultLoader& FLoader;
  TWaterFileGetter FWaterFile;

  // Whether one of the first "count" values of "nodes" is negative, a
  // number no node has and no rule gives a meaning: the step is then
  // refused with a message naming the step, its file and the block.
  bool RefuseNegativeNodes(const TIntBlockView& nodes, std::int64_t count);
  template <class T>
  static bool HoldsValues(const TBlockView<T>& block, std::int64_t needed) {
    return needed <= block.Count();
  }
  bool CanRead(files::TBinaryFile* file) const;
  // Whether "block", a block of structure results of the step, holds values
  // to read: false when it is missing, and when it is there without values,
  // which also records "Step 3 of phase 2: data.003 holds no <what>
  // (<block>)" unless the step is an initial or a groundwater flow step,
  // whose kind computes no structure forces.
  bool HasResultValues(const TDblBlockView& block, std::string_view what);
  // Whether values first .. first + count - 1 are plasticity codes a stress
  // point can keep; else "Wrong size of %s" for the block.
  static bool CodesStorable(const TIntBlockView& block, std::int64_t first, std::int64_t count);
  TDataModel& Model();
  files::TBinaryFile* WaterFile() const { return FWaterFile ? FWaterFile() : nullptr; }
  TBlockAccess StepBlocks();
  TBlockAccess LoadBlocks();
  TBlockAccess WaterBlocks();
  model::TStructureList& TypeList(model::TStructureType structureType);
  void AddWrongSize(std::string_view qualifiedName);
  // The entries of "DISPLA2"; false, with a message, when the block is not
  // whole groups of four or names a node that does not exist.
  bool ParseDisplacementEntries(const TDblBlockView& block, std::vector<TDisplacementEntry>& entries);
  // A new prescribed-displacement structure on the node, appended to the
  // structure list; its one node record.
  model::TStructureForces& AddPrescribedDisplacement(std::int32_t number, std::int32_t nodeID);
  // Envelopes (12 values) and torsion (1 value) of NS node records per
  // beam or embedded beam.
  void ReadBeamKindEnvelopes(std::string_view blockName, model::TStructureType structureType, std::string_view what);
  void ReadBeamKindTorsion(std::string_view blockName, model::TStructureType structureType, std::string_view what);
  // Runs a build of the structure builder for one type and records whether
  // any exists; an array shorter than its counts drops that type's
  // structures and records "Wrong size of %s" for the block, a structure on
  // a node the mesh lacks drops them with the message of its unset node.
  // False then.
  bool BuildStructures(model::TStructureType structureType, const std::string& qualifiedName,
                       const std::function<bool()>& build);
  // Removes every structure of the type (a damaged block built them) and
  // records "Wrong size of %s" for the block.
  void DropStructures(model::TStructureType structureType, const std::string& qualifiedName);
  // Removes every structure of the type.
  void RemoveStructures(model::TStructureType structureType);
  void ReadLoadKind(model::TStructureType structureType, std::string_view connectivityName, std::string_view loadName,
                    std::string_view appliedName, std::string_view previousName, std::string_view dynamicName,
                    std::string_view movingPathsName);
};

}  // namespace vrk::results
