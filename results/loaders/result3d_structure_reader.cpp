// Beam, plate and geogrid results of a 3D step, and the generic readers the
// embedded beams and moving loads share with them.

#include "results/loaders/result3d_structure_reader.h"

#include <algorithm>
#include <limits>

#include "model/mesh/shape_functions.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/block_access.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TStructure;
using model::TStructureForces;
using model::TStructureList;
using model::TStructureType;

namespace {

// Factor from radians to degrees, the unit in which ReadStructureRotations stores its vectors.
// ReadPlateRotations stores its values without it.
constexpr double kBeamRadiansToDegrees = 57.29577951308232;

// Geogrid nodes run along the outline (corner, middle, corner, ...), the
// rows of the 6-node triangle's extrapolation matrix in the soil triangle's
// order (corners first): node j takes the row of the triangle node at the
// same place. The three stress points are in the same order in both.
constexpr int kGeogridNodeToTriangleNode[6] = {0, 3, 1, 4, 2, 5};

// Node records of a structure that a reader may address: never more than
// the structure has, whatever the layout promises.
int StructureRecordCount(const TStructure& structure) { return structure.Forces().Count(); }

// Sums in 64 bits because callers multiply the total by the values per record before comparing it
// with a block's size.
std::int64_t TotalRecords(const TStructureList& list) {
  std::int64_t total = 0;
  for (const TStructure* structure : list) total += StructureRecordCount(*structure);
  return total;
}

// The record of stress point "index", null when the structure has none.
TStructureForces* StressPointRecord(TStructure& structure, int index) {
  if (index < 0 || index >= structure.NrStressPoints()) return nullptr;
  return structure.GetSPForce(structure.GetStressPoints(index));
}

// Takes three consecutive values as one vector. The caller has to have checked that q + 2 lies
// inside the block.
geometry::TVrkPointRec TripleAt(const TDblBlockView& values, std::int64_t q) {
  return {values.Get(q), values.Get(q + 1), values.Get(q + 2)};
}

}  // namespace

// Every reader asks this first with the file it needs. Once the loader holds an error the answer
// is no, so a reader that starts after a failure stores nothing.
bool TResult3DStructureReader::CanRead(files::TBinaryFile* file) const {
  return file != nullptr && !FLoader.HasErrors();
}

// Tells a missing block from an empty one. A block that is absent is passed over silently, while
// one that is present without values is reported under "what", unless the loader says the step may
// lack deformation results. Because it can add an error while returning false, callers that test
// two blocks check HasErrors() afterwards.
bool TResult3DStructureReader::HasResultValues(const TDblBlockView& block, std::string_view what) {
  if (block.HasValues()) return true;
  if (block.Present() && !FLoader.StepMayLackDeformationResults()) FLoader.ReportStepLacks(what, block.BlockName(), {});
  return false;
}

TDataModel& TResult3DStructureReader::Model() { return FLoader.DataModel(); }

TBlockAccess TResult3DStructureReader::StepBlocks() { return FLoader.StepBlocks(); }

TBlockAccess TResult3DStructureReader::LoadBlocks() { return FLoader.LoadBlocks(); }

TBlockAccess TResult3DStructureReader::WaterBlocks() { return TBlockAccess(WaterFile(), "WXX", FLoader.Errors()); }

TStructureList& TResult3DStructureReader::TypeList(TStructureType structureType) {
  return Model().GetStructureTypeList(structureType);
}

// Checks the codes at first to first + count - 1 and reports the block when one can't be kept. For
// example, -2147483647 passes, but -2147483648 doesn't, as its positive counterpart exceeds the
// 32-bit range.
bool TResult3DStructureReader::CodesStorable(const TIntBlockView& block, std::int64_t first, std::int64_t count) {
  // subspan does no bounds check of its own, so the caller must have compared the block's size
  // with the range before calling.
  const auto values = block.Values().subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
  // The smallest integer has no absolute value that an indicator could keep.
  if (std::find(values.begin(), values.end(), std::numeric_limits<std::int32_t>::min()) == values.end()) return true;
  block.ReportWrongSize();
  return false;
}

void TResult3DStructureReader::AddWrongSize(std::string_view qualifiedName) {
  FLoader.AddError(WrongSizeText(std::string(qualifiedName)));
}

// Reads one run of values that goes structure by structure, record by record, with the result
// types in the order of the given list. The order of resultTypes or vectorTypes is therefore the
// file layout. It returns true only when values were stored; false covers both "nothing to read"
// and a reported error.
bool TResult3DStructureReader::ReadStructureNodeResults(std::string_view blockName, TStructureType structureType,
                                                        int perStructure, std::span<const TResultType> resultTypes,
                                                        std::span<const TResultTypeVector> vectorTypes,
                                                        std::string_view what) {
  if (!resultTypes.empty() && !vectorTypes.empty())
    throw runtime::ERuntimeError("Can't read vector and non-vector results at the same time.");
  // A scalar type takes one value and a vector type three, which is why one call can't mix the two
  // kinds.
  const int components = resultTypes.empty() ? 3 : 1;
  const int r = static_cast<int>(resultTypes.empty() ? vectorTypes.size() : resultTypes.size());
  if (!CanRead(FLoader.StepFile())) return false;
  TStructureList& list = TypeList(structureType);
  if (list.Count() == 0) return false;
  const auto block = StepBlocks().Doubles(blockName, TBlockNeed::Optional);
  // An empty "what" makes the block fully optional: no values means a silent false. With a name
  // given, a block that is present but empty can be reported.
  if (what.empty() ? !block.HasValues() : !HasResultValues(block, what)) return false;
  const std::string messageName = "XXX." + std::string(blockName);
  // Values per node record. Twelve scalar types give 12, so two structures of three nodes need a
  // block of exactly 2 * 3 * 12 = 72 values.
  const std::int64_t perRecord = static_cast<std::int64_t>(r) * components;
  // A structure with more records than the layout gives it would read into
  // its neighbour's values and past the end: refuse that too.
  if (block.Count() != static_cast<std::int64_t>(perStructure) * list.Count() * perRecord ||
      !HoldsValues(block, TotalRecords(list) * perRecord)) {
    AddWrongSize(messageName);
    return false;
  }
  // q is never reset between structures; it advances by exactly perRecord for each record, which
  // is what the TotalRecords check above relies on.
  std::int64_t q = 0;
  for (TStructure* structure : list) {
    for (TStructureForces& record : structure->Forces()) {
      for (TResultType type : resultTypes) record.SetResult(type, block.Get(q++));
      for (TResultTypeVector type : vectorTypes) {
        record.SetResultVector(type, TripleAt(block, q));
        q += 3;
      }
    }
  }
  return true;
}

// Stores one plastic code per stress point, passed through codeMap when there is one. The size and
// all codes are checked before the first one is stored, so a refused block leaves no partly filled
// structures.
void TResult3DStructureReader::ReadStructurePlasticPoints(std::string_view blockName, TStructureType structureType,
                                                          const TPlasticCodeMap& codeMap) {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& list = TypeList(structureType);
  if (list.Count() == 0) return;
  // Clearing comes before the block is looked up, so a step without the block, or with one that is
  // refused, shows 0 everywhere and not the codes of an earlier read.
  for (TStructure* structure : list)
    for (int j = 0; j < structure->NrStressPoints(); ++j) structure->GetStressPoints(j)->SetIPL(0);
  const auto block = StepBlocks().Ints(blockName, TBlockNeed::Optional);
  if (!block.HasValues()) return;
  // The first structure's stress point count sets the stride for the whole list. With s = 4, point
  // 1 of structure 2 is read from 4 * 2 + 1 = 9.
  const int s = list.Items(0)->NrStressPoints();
  if (block.Count() != static_cast<std::int64_t>(s) * list.Count()) {
    block.ReportWrongSize();
    return;
  }
  // The raw codes are checked here, before mapping, so a codeMap must not itself produce the
  // smallest integer.
  if (!CodesStorable(block, 0, block.Count())) return;
  for (int i = 0; i < list.Count(); ++i) {
    TStructure& structure = *list.Items(i);
    // Limits reading to this structure's share of s values and to the points it has. Points beyond
    // s keep the 0 set above.
    const int points = std::min(s, structure.NrStressPoints());
    for (int j = 0; j < points; ++j) {
      std::int32_t code = block.Get(static_cast<std::int64_t>(s) * i + j);
      if (codeMap) code = codeMap(code);
      structure.GetStressPoints(j)->SetIPL(code);
    }
  }
}

// Beams and embedded piles share one rotation block, with all beams first. The caller picks its
// part through structureType; any type other than fsBeam is read from the position behind the
// beams.
void TResult3DStructureReader::ReadStructureRotations(std::string_view blockName, TStructureType structureType,
                                                      TResultTypeVector vectorType, std::string_view what) {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& list = TypeList(structureType);
  if (list.Count() == 0) return;
  const auto block = StepBlocks().Doubles(blockName, TBlockNeed::Optional);
  if (!HasResultValues(block, what)) return;
  const std::int64_t ns = Model().GenInfo().NrSideNodes;
  const std::int64_t beams = TypeList(model::fsBeam).Count();
  const std::int64_t embedded = TypeList(model::fsEmbeddedPile).Count();
  // Each structure takes three values for each of its NS nodes. With NS = 3, two beams and four
  // embedded piles, the block holds 3 * 3 * 6 = 54 values and the piles start at 18.
  const std::int64_t start = structureType == model::fsBeam ? 0 : 3 * ns * beams;
  // The exact size is checked against both lists, even though only one is read, because the start
  // of the second part depends on the number of beams. The second test covers the records actually
  // read from that start.
  if (block.Count() != 3 * ns * (beams + embedded) || !HoldsValues(block, start + 3 * TotalRecords(list))) {
    AddWrongSize("XXX." + std::string(blockName));
    return;
  }
  std::int64_t q = start;
  for (TStructure* structure : list) {
    for (TStructureForces& record : structure->Forces()) {
      record.SetResultVector(vectorType, kBeamRadiansToDegrees * TripleAt(block, q));
      q += 3;
    }
  }
}

// Beam forces have a fixed stride of 5 * NS values per beam, so a beam with fewer nodes leaves the
// rest of its share unread and the next beam still starts at the right place.
void TResult3DStructureReader::ReadBeamForces() {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& beams = TypeList(model::fsBeam);
  if (beams.Count() == 0) return;
  const auto block = StepBlocks().Doubles("FSBEAMF", TBlockNeed::Optional);
  if (!HasResultValues(block, "beam forces")) return;
  const std::int64_t ns = Model().GenInfo().NrSideNodes;
  // Each beam reads 5 values a node from its own share; a beam with more
  // nodes than NS would reach past the last share.
  std::int64_t needed = 0;
  // Finds the furthest position any beam will read. With NS = 3 and two beams of three nodes this
  // is 15 + 15 = 30, exactly the block's size; a last beam with four nodes would need 35 and the
  // block is refused.
  for (int b = 0; b < beams.Count(); ++b)
    needed = std::max<std::int64_t>(
        needed,
        5 * ns * b + 5 * std::int64_t{std::min(beams.Items(b)->NodeCount(), StructureRecordCount(*beams.Items(b)))});
  if (block.Count() != 5 * ns * beams.Count() || !HoldsValues(block, needed)) {
    AddWrongSize("XXX.FSBEAMFR");
    return;
  }
  // The order is that of the five values stored for a node; changing it would assign forces to the
  // wrong component.
  static constexpr TResultType kTypes[] = {TStructureForces::rtN, TStructureForces::rtQy, TStructureForces::rtQz,
                                           TStructureForces::rtMyy, TStructureForces::rtMzz};
  for (int b = 0; b < beams.Count(); ++b) {
    TStructure& beam = *beams.Items(b);
    const int nodes = std::min(beam.NodeCount(), StructureRecordCount(beam));
    // With NS = 3, the last value of beam 1 (j = 2, k = 4) is at 15 + 10 + 4 = 29.
    for (int j = 0; j < nodes; ++j)
      for (int k = 0; k < 5; ++k) beam.Forces()[j].SetResult(kTypes[k], block.Get(5 * ns * b + 5 * j + k));
  }
}

// Shared by the structure kinds that store beam-like envelopes: twelve values a node, a minimum
// followed by its maximum for each of six forces. The size check and the storing are left to
// ReadStructureNodeResults.
void TResult3DStructureReader::ReadBeamKindEnvelopes(std::string_view blockName, TStructureType structureType,
                                                     std::string_view what) {
  // Note the order in the block: Q13 comes before Q12 and M3 before M2, with T1 last.
  static constexpr TResultType kTypes[] = {
      TStructureForces::rtN_EMin,   TStructureForces::rtN_EMax,   TStructureForces::rtQ13_EMin,
      TStructureForces::rtQ13_EMax, TStructureForces::rtQ12_EMin, TStructureForces::rtQ12_EMax,
      TStructureForces::rtM3_EMin,  TStructureForces::rtM3_EMax,  TStructureForces::rtM2_EMin,
      TStructureForces::rtM2_EMax,  TStructureForces::rtT1_EMin,  TStructureForces::rtT1_EMax};
  ReadStructureNodeResults(blockName, structureType, Model().GenInfo().NrSideNodes, kTypes, {}, what);
}

// One torsion moment a node, so the block must hold exactly NS values per structure.
void TResult3DStructureReader::ReadBeamKindTorsion(std::string_view blockName, TStructureType structureType,
                                                   std::string_view what) {
  static constexpr TResultType kTypes[] = {TStructureForces::rtTorsionMoment};
  ReadStructureNodeResults(blockName, structureType, Model().GenInfo().NrSideNodes, kTypes, {}, what);
}

void TResult3DStructureReader::ReadBeamForceEnvelopes() {
  ReadBeamKindEnvelopes("BM3FORX", model::fsBeam, "beam force envelopes");
}

void TResult3DStructureReader::ReadBeamTorsion() {
  ReadBeamKindTorsion("BM3TORS", model::fsBeam, "beam torsion moments");
}

void TResult3DStructureReader::ReadBeamRotations() {
  ReadStructureRotations("RTOT_B3", model::fsBeam, TStructureForces::rtvRot, "beam rotations");
}

void TResult3DStructureReader::ReadBeamPlasticPoints() { ReadStructurePlasticPoints("BEAMPLP", model::fsBeam); }

// Plate forces lie packed by each plate's own node count, with eight values a node and no fixed
// stride. Only a lower limit on the size is checked, so a longer block is accepted.
void TResult3DStructureReader::ReadPlateForces() {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& plates = TypeList(model::fsPlate);
  if (plates.Count() == 0) return;
  const auto block = StepBlocks().Doubles("FSPLATF", TBlockNeed::Optional);
  if (!HasResultValues(block, "plate forces")) return;
  std::int64_t nodesTotal = 0;
  // Counts layout nodes, not records, because the offset below also advances by NodeCount().
  for (const TStructure* plate : plates) nodesTotal += plate->NodeCount();
  if (!HoldsValues(block, 8 * nodesTotal)) {
    block.ReportWrongSize();
    return;
  }
  static constexpr TResultType kTypes[] = {TStructureForces::rtNxx, TStructureForces::rtNyy, TStructureForces::rtQxy,
                                           TStructureForces::rtQxz, TStructureForces::rtQyz, TStructureForces::rtMxx,
                                           TStructureForces::rtMyy, TStructureForces::rtMxy};
  std::int64_t o = 0;
  for (TStructure* plate : plates) {
    const int nodes = std::min(plate->NodeCount(), StructureRecordCount(*plate));
    for (int j = 0; j < nodes; ++j)
      for (int k = 0; k < 8; ++k) plate->Forces()[j].SetResult(kTypes[k], block.Get(o + 8 * j + k));
    // Advances by the plate's full share even when fewer records were filled; otherwise all later
    // plates would read shifted values. A plate of six nodes moves the offset by 48.
    o += 8 * plate->NodeCount();
  }
}

// Sixteen values a node, as minimum and maximum pairs, for six nodes a plate: two plates need
// exactly 2 * 6 * 16 = 192 values. Here Qxz precedes Qyz, unlike in the stress point envelopes.
void TResult3DStructureReader::ReadPlateForceEnvelopes() {
  static constexpr TResultType kTypes[] = {
      TStructureForces::rtNxx_EMin, TStructureForces::rtNxx_EMax, TStructureForces::rtNyy_EMin,
      TStructureForces::rtNyy_EMax, TStructureForces::rtQxy_EMin, TStructureForces::rtQxy_EMax,
      TStructureForces::rtQxz_EMin, TStructureForces::rtQxz_EMax, TStructureForces::rtQyz_EMin,
      TStructureForces::rtQyz_EMax, TStructureForces::rtMxx_EMin, TStructureForces::rtMxx_EMax,
      TStructureForces::rtMyy_EMin, TStructureForces::rtMyy_EMax, TStructureForces::rtMxy_EMin,
      TStructureForces::rtMxy_EMax};
  ReadStructureNodeResults("BMFORNX", model::fsPlate, 6, kTypes, {}, "plate force envelopes");
}

// Reads two independent blocks, forces with 8 values a stress point and envelopes with 16. Either
// may be missing, but if one that has values is too short, neither is stored.
void TResult3DStructureReader::ReadPlateStressPointForces() {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& plates = TypeList(model::fsPlate);
  if (plates.Count() == 0) return;
  const auto forces = StepBlocks().Doubles("BMFOR__", TBlockNeed::Optional);
  const auto envelopes = StepBlocks().Doubles("BMFORMX", TBlockNeed::Optional);
  const bool withForces = HasResultValues(forces, "plate stress point forces");
  const bool withEnvelopes = HasResultValues(envelopes, "plate stress point force envelopes");
  // HasResultValues may just have reported one of the blocks as empty; in that case the other one
  // isn't read either.
  if (FLoader.HasErrors() || (!withForces && !withEnvelopes)) return;
  std::int64_t pointsTotal = 0;
  for (const TStructure* plate : plates) pointsTotal += plate->NrStressPoints();
  // Both blocks are checked before returning, so that one pass reports every wrong size.
  bool fits = true;
  if (forces.HasValues() && !HoldsValues(forces, 8 * pointsTotal)) {
    forces.ReportWrongSize();
    fits = false;
  }
  if (envelopes.HasValues() && !HoldsValues(envelopes, 16 * pointsTotal)) {
    envelopes.ReportWrongSize();
    fits = false;
  }
  if (!fits) return;
  // The fourth and fifth values are swapped against the node forces.
  static constexpr TResultType kForceTypes[] = {
      TStructureForces::rtNxx, TStructureForces::rtNyy, TStructureForces::rtQxy, TStructureForces::rtQyz,
      TStructureForces::rtQxz, TStructureForces::rtMxx, TStructureForces::rtMyy, TStructureForces::rtMxy};
  // The envelope pairs follow the same swapped order as the forces above: Qyz before Qxz.
  static constexpr TResultType kEnvelopeTypes[] = {
      TStructureForces::rtNxx_EMin, TStructureForces::rtNxx_EMax, TStructureForces::rtNyy_EMin,
      TStructureForces::rtNyy_EMax, TStructureForces::rtQxy_EMin, TStructureForces::rtQxy_EMax,
      TStructureForces::rtQyz_EMin, TStructureForces::rtQyz_EMax, TStructureForces::rtQxz_EMin,
      TStructureForces::rtQxz_EMax, TStructureForces::rtMxx_EMin, TStructureForces::rtMxx_EMax,
      TStructureForces::rtMyy_EMin, TStructureForces::rtMyy_EMax, TStructureForces::rtMxy_EMin,
      TStructureForces::rtMxy_EMax};
  // Start of the current plate in the force block. Envelopes hold twice as many values a point,
  // hence 2 * o below: after a first plate with three points o is 24, and the second plate's
  // envelopes start at 48.
  std::int64_t o = 0;
  for (TStructure* plate : plates) {
    for (int j = 0; j < plate->NrStressPoints(); ++j) {
      TStructureForces* record = StressPointRecord(*plate, j);
      // Skipping a point without a record doesn't shift the others, since positions are computed
      // from j.
      if (record == nullptr) continue;
      if (forces.HasValues())
        for (int k = 0; k < 8; ++k) record->SetResult(kForceTypes[k], forces.Get(o + 8 * j + k));
      if (envelopes.HasValues())
        for (int k = 0; k < 16; ++k) record->SetResult(kEnvelopeTypes[k], envelopes.Get(2 * o + 16 * j + k));
    }
    o += 8 * plate->NrStressPoints();
  }
}

// Reads total and incremental rotations, which share one layout of 24 values a plate. Either block
// may be missing, but an error in one keeps both from being stored.
void TResult3DStructureReader::ReadPlateRotations() {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& plates = TypeList(model::fsPlate);
  if (plates.Count() == 0) return;
  const auto total = StepBlocks().Doubles("ROTTOT_", TBlockNeed::Optional);
  const auto increment = StepBlocks().Doubles("DROTTOT", TBlockNeed::Optional);
  const bool withTotal = HasResultValues(total, "plate rotations");
  const bool withIncrement = HasResultValues(increment, "plate rotation increments");
  if (FLoader.HasErrors() || (!withTotal && !withIncrement)) return;
  const std::int64_t needed = 24 * std::int64_t{plates.Count()};
  // The size must match exactly here. Both blocks are tested before the HasErrors() check, so both
  // can be reported.
  if (total.HasValues() && total.Count() != needed) total.ReportWrongSize();
  if (increment.HasValues() && increment.Count() != needed) increment.ReportWrongSize();
  if (FLoader.HasErrors()) return;
  for (int p = 0; p < plates.Count(); ++p) {
    TStructure& plate = *plates.Items(p);
    // 24 values hold 8 nodes; a plate with more would read its neighbour's.
    const int nodes = std::min({plate.NodeCount(), StructureRecordCount(plate), 8});
    for (int j = 0; j < nodes; ++j) {
      // Plate p starts at 24 * p whatever its node count: node 2 of plate 1 is read from 24 + 6 =
      // 30 to 32.
      const std::int64_t q = 24 * std::int64_t{p} + 3 * j;
      if (total.HasValues()) plate.Forces()[j].SetResultVector(TStructureForces::rtvRot, TripleAt(total, q));
      if (increment.HasValues()) plate.Forces()[j].SetResultVector(TStructureForces::rtvdRot, TripleAt(increment, q));
    }
  }
}

// Codes 1, 2 and 3 are stored as 16, 17 and 18, while all other codes, including 0 and negative
// ones, stay as they are.
void TResult3DStructureReader::ReadPlatePlasticPoints() {
  ReadStructurePlasticPoints("PLATPLP", model::fsPlate,
                             [](std::int32_t code) { return code >= 1 && code <= 3 ? code + 15 : code; });
}

// The block has forces at the three stress points only. They are stored there unchanged, and the
// node forces are extrapolated from the same nine values.
void TResult3DStructureReader::ReadGeogridForces() {
  if (!CanRead(FLoader.StepFile())) return;
  TStructureList& geogrids = TypeList(model::fsGeoGrid);
  if (geogrids.Count() == 0) return;
  const auto block = StepBlocks().Doubles("GTFOR__", TBlockNeed::Optional);
  if (!HasResultValues(block, "geogrid forces")) return;
  if (!HoldsValues(block, 9 * std::int64_t{geogrids.Count()})) {
    block.ReportWrongSize();
    return;
  }
  const model::TExtrapolationMatrix w = model::CreateExtrapolationMatrix(model::set2DTriangle6Nodes);
  static constexpr TResultType kTypes[] = {TStructureForces::rtNxx, TStructureForces::rtNyy, TStructureForces::rtQxy};
  for (int g = 0; g < geogrids.Count(); ++g) {
    TStructure& geogrid = *geogrids.Items(g);
    // Three stress points with three components each. For geogrid 1, component 1 of point 2 is at
    // 9 + 3 * 2 + 1 = 16.
    const std::int64_t base = 9 * std::int64_t{g};
    for (int j = 0; j < 3; ++j)
      if (TStructureForces* record = StressPointRecord(geogrid, j))
        for (int c = 0; c < 3; ++c) record->SetResult(kTypes[c], block.Get(base + 3 * j + c));
    // The limit of 6 keeps j inside kGeogridNodeToTriangleNode, which has six entries.
    const int nodes = std::min({geogrid.NodeCount(), StructureRecordCount(geogrid), 6});
    for (int j = 0; j < nodes; ++j) {
      TStructureForces& record = geogrid.Forces()[j];
      // Without this mapping a middle node would get a corner's weights: node 1 of the outline
      // must use row 3, and node 2 row 1.
      const auto& weights = w[kGeogridNodeToTriangleNode[j]];
      for (int c = 0; c < 3; ++c) {
        double value = 0;
        // A node value is the weighted sum of the same component at the three stress points. It
        // uses the block's values directly, so a stress point without a record still contributes.
        for (int k = 0; k < 3; ++k) value += weights[k] * block.Get(base + 3 * k + c);
        record.SetResult(kTypes[c], value);
      }
    }
  }
}

// The block is a chain of records of varying length: plate number, radius, then one contraction
// for each node of that plate. It comes from the load file, not the step file, and the plate's
// node count is needed to find the next record.
void TResult3DStructureReader::ReadTunnelContraction() {
  if (!CanRead(FLoader.LoadFile())) return;
  const auto block = LoadBlocks().Doubles("TUNCONT", TBlockNeed::Optional);
  if (!block.HasValues()) return;
  TStructureList& plates = TypeList(model::fsPlate);
  // Records are checked first so that a bad record stores nothing of the
  // records before it either.
  struct TRecord {
    TStructure* Plate;
    std::int64_t Position;
  };
  std::vector<TRecord> records;
  // q moves by at least 2 per record, so the loop ends. For a plate of six nodes at q = 0 the
  // record needs 8 values and the next one starts at 8.
  for (std::int64_t q = 0; q < block.Count();) {
    std::int32_t plateNr = 0;
    // Plate numbers are stored as doubles and count from 1. The conversion is tested first, so the
    // range check sees only a converted number; with no plates in the model every number is
    // refused.
    if (!NodeNumberFromDouble(block.Get(q), plateNr) || plateNr < 1 || plateNr > plates.Count()) {
      FLoader.AddError("TUNCONTR.PlateNr does not exist");
      return;
    }
    TStructure* plate = plates.Items(plateNr - 1);
    if (!HoldsValues(block, q + 2 + plate->NodeCount())) {
      block.ReportWrongSize();
      return;
    }
    records.push_back({plate, q});
    q += plate->NodeCount() + 2;
  }
  // By now the whole chain has been checked, so these reads stay inside the block. If a plate
  // occurs twice, its later record overwrites the earlier one.
  for (const TRecord& record : records) {
    const double radius = block.Get(record.Position + 1);
    // The radius belongs to the plate but is copied to each node record. Contractions of nodes
    // without a record are left unread.
    const int nodes = std::min(record.Plate->NodeCount(), StructureRecordCount(*record.Plate));
    for (int j = 0; j < nodes; ++j) {
      record.Plate->Forces()[j].SetResult(TStructureForces::rtTunnelRadius, radius);
      record.Plate->Forces()[j].SetResult(TStructureForces::rtTunnelContraction, block.Get(record.Position + 2 + j));
    }
  }
}

}  // namespace vrk::results
