// Connections, rigid bodies, fixities, prescribed displacements and
// reaction forces of a 3D step.

#include <cmath>
#include <optional>

#include "model/mesh/node.h"
#include "model/model_errors.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result3d_structure_reader.h"
#include "results/loaders/structure_block_values.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

using model::TStructure;
using model::TStructureForces;
using structure_blocks::LookupDoubles;
using structure_blocks::LookupIntegers;
using structure_blocks::TDoubleValues;
using structure_blocks::TIntegerValues;

namespace {

constexpr double kFixedTolerance = 1e-10;
constexpr double kFreeDirection = 99000;
constexpr double kFreeDisplacement = 1e19;

template <typename T>
std::optional<std::vector<T>> OptionalValues(const structure_blocks::TBlockValues<T>& block) {
  if (!block.Present) return std::nullopt;
  return block.Values;
}

// Every "stride"-th value from the first, as the rigid-body streams take them.
std::vector<std::int32_t> EveryNth(const TIntegerValues& block, int stride) {
  std::vector<std::int32_t> result;
  for (std::int64_t q = 0; q + stride <= block.Count(); q += stride) result.push_back(block[q]);
  return result;
}

}  // namespace

void TResult3DStructureReader::AddUnknownNode(std::string_view qualifiedName, double nodeNumber) {
  FHost.AddError(runtime::Format(runtime::TranslateUiText("Block %s names node %s, which does not exist"),
                                 {qualifiedName, std::isfinite(nodeNumber) ? runtime::Format("%g", {nodeNumber})
                                                                           : std::string("(not a number)")}));
}

void TResult3DStructureReader::ReadConnections() {
  if (!CanRead(FHost.LoadFile())) return;
  const TIntegerValues data = LookupIntegers(FHost.LoadFile(), "LXX", "CONNECC");
  const TIntegerValues freedom = LookupIntegers(FHost.LoadFile(), "LXX", "CONNEC3");
  const TDoubleValues parameters = LookupDoubles(FHost.LoadFile(), "LXX", "CONNEC3");
  if (!data.HasValues()) return;
  const int connections = data.Count() / 3;
  if (data.Count() % 3 != 0) AddWrongSize("LXX.CONNECCI");
  if (freedom.Present && (freedom.Count() % 6 != 0 || connections != freedom.Count() / 6))
    AddWrongSize("LXX.CONNEC3I");
  if (parameters.Present && (parameters.Count() % 18 != 0 || connections != parameters.Count() / 18))
    AddWrongSize("LXX.CONNEC3R");
  if (FHost.HasErrors()) return;
  Model().SetStructureExists(model::fsHingePoint,
                             Model().StructureBuilder().BuildConnections(data.Values, freedom.Values, parameters.Values));
}

TResult3DStructureReader::TRigidBodyNodeMap TResult3DStructureReader::ReadRigidBodyNodes() {
  TRigidBodyNodeMap result;
  const TIntegerValues pairs = LookupIntegers(FHost.StepFile(), "XXX", "RIGBODN");
  for (std::int64_t k = 0; 2 * k + 1 < pairs.Count(); ++k) result[pairs[2 * k + 1]].push_back(pairs[2 * k]);
  return result;
}

void TResult3DStructureReader::ReadRigidBodies() {
  if (FHost.HasErrors()) return;
  const TDoubleValues configurations = LookupDoubles(FHost.LoadFile(), "LXX", "RIGBODC");
  if (!configurations.Present) return;
  TIntegerValues rigidNodes = LookupIntegers(FHost.StepFile(), "XXX", "RIGBODN");
  if (!rigidNodes.Present) rigidNodes = LookupIntegers(FHost.LoadFile(), "LXX", "RIGBODN");
  if (!rigidNodes.Present) return;
  const TDoubleValues results = LookupDoubles(FHost.StepFile(), "XXX", "RIGINFO");
  const TDoubleValues dynamics = LookupDoubles(FHost.StepFile(), "XXX", "RIG_DYN");
  const TDoubleValues previous = LookupDoubles(FHost.StepFile(), "XXX", "PRRIGBD");
  const std::vector<std::int32_t> nodeIDs = EveryNth(rigidNodes, 2);
  std::vector<model::TSoilElem*> soilElems;
  for (int i = 0; i < Model().SoilElementList().Count(); ++i) soilElems.push_back(Model().SoilElementList().Items(i));
  const std::vector<TStructure*> structures(Model().StructureList().begin(), Model().StructureList().end());
  const auto resultValues = OptionalValues(results);
  const auto previousValues = OptionalValues(previous);
  const auto dynamicValues = OptionalValues(dynamics);
  try {
    Model().RigidBodyInfo().Rebuild(
        configurations.Values,
        resultValues ? std::optional<std::span<const double>>(*resultValues) : std::nullopt,
        previousValues ? std::optional<std::span<const double>>(*previousValues) : std::nullopt,
        dynamicValues ? std::optional<std::span<const double>>(*dynamicValues) : std::nullopt, nodeIDs,
        Model().Nodes(), soilElems, structures, Model().GenInfo().Gravity);
  } catch (const model::EModelError& error) {
    // Streams without whole records: the rigid bodies stay as they were.
    FHost.AddError(error.what());
    return;
  }
  const TIntegerValues entities = LookupIntegers(FHost.LoadFile(), "LXX", "RIGENTS");
  const TRigidBodyNodeMap nodesPerBody = ReadRigidBodyNodes();
  Model().SetStructureExists(
      model::fsRigidBody,
      Model().StructureBuilder().BuildRigidBodies(&nodesPerBody, entities.Present ? &entities.Values : nullptr,
                                                  Model().RigidBodyInfo()));
}

void TResult3DStructureReader::ReadFixities() {
  if (Model().ResultData().IsRodkin() || FHost.HasErrors() || Model().CallType() == model::TCallType::CurveResults)
    return;
  auto lookup = [this](std::string_view name) {
    TDoubleValues block = LookupDoubles(FHost.StepFile(), "XXX", name);
    if (!block.Present) block = LookupDoubles(FHost.LoadFile(), "LXX", name);
    return block;
  };
  const TDoubleValues single = lookup("DISPLAC");
  const TDoubleValues entries = lookup("DISPLA2");
  auto& fixX = Model().FixationsX();
  auto& fixY = Model().FixationsY();
  auto& fixZ = Model().FixationsZ();
  if (single.Present) {
    const std::int64_t nodes = Model().GenInfo().NrNodes;
    if (single.Count() != 3 * nodes) return AddWrongSize("LXX.DISPLACR");
    fixX.clear();
    fixY.clear();
    fixZ.clear();
    for (std::int64_t i = 0; i < nodes; ++i) {
      const double x = single[3 * i];
      const double y = single[3 * i + 1];
      const double z = single[3 * i + 2];
      const auto id = static_cast<std::int32_t>(i + 1);
      if (std::abs(x) < kFixedTolerance && y > kFreeDirection) fixX.push_back(id);
      if (std::abs(y) < kFixedTolerance && x > kFreeDirection) fixY.push_back(id);
      if (std::abs(z) < kFixedTolerance) fixZ.push_back(id);
      if (std::abs(x) < kFixedTolerance && std::abs(y) < kFixedTolerance) {
        fixX.push_back(id);
        fixY.push_back(id);
      }
    }
  }
  if (entries.Present) {
    std::vector<TDisplacementEntry> parsed;
    if (!ParseDisplacementEntries(entries, parsed)) return;
    fixX.clear();
    fixY.clear();
    fixZ.clear();
    for (const TDisplacementEntry& entry : parsed) {
      if (std::abs(entry.Vector.X) < kFixedTolerance) fixX.push_back(entry.NodeID);
      if (std::abs(entry.Vector.Y) < kFixedTolerance) fixY.push_back(entry.NodeID);
      if (std::abs(entry.Vector.Z) < kFixedTolerance) fixZ.push_back(entry.NodeID);
    }
  }
}

bool TResult3DStructureReader::ParseDisplacementEntries(const structure_blocks::TDoubleValues& block,
                                                        std::vector<TDisplacementEntry>& entries) {
  if (block.Count() % 4 != 0) {
    AddWrongSize(block.QualifiedName);
    return false;
  }
  entries.clear();
  for (std::int64_t q = 0; q < block.Count(); q += 4) {
    const auto id = structure_blocks::WholeNumber(block[q]);
    if (!id || Model().Nodes().Get(*id) == nullptr) {
      AddUnknownNode(block.QualifiedName, block[q]);
      return false;
    }
    entries.push_back({*id, {block[q + 1], block[q + 2], block[q + 3]}});
  }
  return true;
}

void TResult3DStructureReader::ReadPrescribedDisplacements() {
  if (FHost.HasErrors()) return;
  TDoubleValues block = LookupDoubles(FHost.StepFile(), "XXX", "DISPLA2");
  if (!block.Present) block = LookupDoubles(FHost.LoadFile(), "LXX", "DISPLA2");
  // Ordered by node ID, which fixes the numbers of the structures.
  std::map<std::int32_t, geometry::TVrkPointRec> sums;
  if (block.Present) {
    std::vector<TDisplacementEntry> entries;
    if (!ParseDisplacementEntries(block, entries)) return;
    for (const TDisplacementEntry& entry : entries) sums[entry.NodeID] = sums[entry.NodeID] + entry.Vector;
  }
  TNodeForcesMap nodeForces;
  std::int32_t counter = 0;
  for (const auto& [id, v] : sums) {
    const double magnitudes[] = {std::abs(v.X), std::abs(v.Y), std::abs(v.Z)};
    bool allZero = true;
    bool anyPrescribed = false;
    for (double m : magnitudes) {
      allZero = allZero && m <= kFixedTolerance;
      anyPrescribed = anyPrescribed || (m >= kFixedTolerance && m <= kFreeDisplacement);
    }
    if (allZero || !anyPrescribed) continue;
    nodeForces[id] = &AddPrescribedDisplacement(++counter, id);
    nodeForces[id]->SetResultVector(TStructureForces::rtvPrescribedDisplacement, v);
  }
  ReadReactionForces(nodeForces);
}

TStructureForces& TResult3DStructureReader::AddPrescribedDisplacement(std::int32_t number, std::int32_t nodeID) {
  auto structure = std::make_unique<model::TStructurePrescribedDispl>(number, 1);
  structure->SetNode(0, Model().Nodes().Get(nodeID));
  TStructureForces& record = structure->Forces().Add(nodeID);
  Model().StructureList().Add(std::move(structure));
  return record;
}

void TResult3DStructureReader::ReadReactionForces(TNodeForcesMap& nodeForces) {
  if (!CanRead(FHost.StepFile())) return;
  const TDoubleValues forces = LookupDoubles(FHost.StepFile(), "XXX", "BFORCES");
  const TIntegerValues nodes = LookupIntegers(FHost.StepFile(), "XXX", "BFORCES");
  if (!forces.Present || !nodes.Present) return;
  if (forces.Count() != 3 * std::int64_t{nodes.Count()}) {
    FHost.AddError(runtime::TranslateUiText("Wrong size of XXX.BFORCESI and XXX.BFORCESR"));
    return;
  }
  for (std::int32_t id : nodes.Values) {
    if (Model().Nodes().Get(id) == nullptr) {
      AddUnknownNode(nodes.QualifiedName, id);
      return;
    }
  }
  for (std::int64_t p = 0; p < nodes.Count(); ++p) {
    const std::int32_t id = nodes[p];
    auto found = nodeForces.find(id);
    if (found == nodeForces.end())
      found = nodeForces.emplace(id, &AddPrescribedDisplacement(static_cast<std::int32_t>(nodeForces.size()) + 1, id))
                  .first;
    found->second->SetResultVector(TStructureForces::rtvReactionForce,
                                   {forces[3 * p], forces[3 * p + 1], forces[3 * p + 2]});
  }
}

}  // namespace vrk::results
