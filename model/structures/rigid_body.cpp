/*
 * Turns the flat number streams of a step into configurations, results and sets of rigid nodes,
 * elements and structures, and answers result queries from them. Rebuild checks the size of a
 * stream before reading it, then walks it with an offset that each read advances, so the order of
 * the reads is the record layout. It swaps in the new state only at the end. TStructureRigidBody
 * merely points at a result and a configuration, so its queries depend on those objects still
 * being alive.
 */
#include "model/structures/rigid_body.h"

#include <cmath>
#include <string>

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/model_errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

// Rounding comes before the test: with the default rounding mode 0.5 gives 0 and 1.4 gives 1,
// while 1.5 gives 2 and is refused. NaN differs from both values and is refused too.
int ConditionOf(double value, const char* what) {
  const double rounded = std::nearbyint(value);
  if (rounded != 0 && rounded != 1)
    throw EModelError(std::string("Rigid body ") + what + " condition " + std::to_string(value) +
                      " is neither 0 nor 1");
  return static_cast<int>(rounded);
}

// There is no range check here; the caller must have made sure that the value exists.
double Next(std::span<const double> data, int& offset) { return data[static_cast<std::size_t>(offset++)]; }

// With a record count the size must match exactly: 2 bodies of 12 values need 24. Without one any
// whole multiple passes, including an empty stream.
void CheckRecords(const char* stream, std::size_t count, std::size_t perRecord, std::optional<std::size_t> records) {
  const bool whole = records ? count == *records * perRecord : count % perRecord == 0;
  if (whole) return;
  std::string message = std::string("The rigid-body ") + stream + " stream holds " + std::to_string(count) +
                        " values; " + std::to_string(perRecord) + " per rigid body";
  if (records) message += " (" + std::to_string(*records) + " rigid bodies)";
  throw EModelError(message + " expected");
}

TVrkPointRec Degrees(const TVrkPointRec& radians) { return kRadiansToDegrees * radians; }

}  // namespace

// The size test covers all reads below: 3 values for the position and 6 for each of 3 axes make
// 21. When it fails, offset is unchanged; a bad condition raises after offset has moved.
TRigidBodyConfiguration::TRigidBodyConfiguration(std::span<const double> data, int& offset) {
  if (offset < 0 || data.size() < static_cast<std::size_t>(offset) + kValueCount)
    throw EModelError("A rigid-body configuration needs 21 values from offset " + std::to_string(offset) +
                      "; the data hold " + std::to_string(data.size()));
  FReferencePosition = TVrkPointRec::Create(data, offset);
  double* force[3] = {&FForce.X, &FForce.Y, &FForce.Z};
  double* displacement[3] = {&FDisplacement.X, &FDisplacement.Y, &FDisplacement.Z};
  double* moment[3] = {&FMoment.X, &FMoment.Y, &FMoment.Z};
  double* rotation[3] = {&FRotation.X, &FRotation.Y, &FRotation.Z};
  for (int axis = 0; axis < 3; ++axis) {
    // The cast relies on the enumerator order: 0 is tcForce and 1 is tcDisplacement, and likewise
    // rcMoment and rcRotation below.
    FTranslationCondition[axis] = static_cast<TTranslationCondition>(ConditionOf(Next(data, offset), "translation"));
    *force[axis] = Next(data, offset);
    *displacement[axis] = Next(data, offset);
    FRotationCondition[axis] = static_cast<TRotationCondition>(ConditionOf(Next(data, offset), "rotation"));
    *moment[axis] = Next(data, offset);
    *rotation[axis] = Next(data, offset);
  }
}

// All values are compared whatever the conditions, so a different displacement on an axis with
// tcForce also makes two configurations unequal.
bool TRigidBodyConfiguration::IsEqual(const TRigidBodyConfiguration& other) const {
  for (int axis = 0; axis < 3; ++axis)
    if (FTranslationCondition[axis] != other.FTranslationCondition[axis] ||
        FRotationCondition[axis] != other.FRotationCondition[axis])
      return false;
  return FReferencePosition == other.FReferencePosition && FForce == other.FForce &&
         FDisplacement == other.FDisplacement && FMoment == other.FMoment && FRotation == other.FRotation;
}

// Copying the whole struct first means that a field added later is cloned without a change here.
std::unique_ptr<TRigidBodyResult> TRigidBodyResult::Clone() const {
  auto result = std::make_unique<TRigidBodyResult>(*this);
  result->PreviousForce = {};
  result->PreviousMoment = {};
  return result;
}

void TRigidBodyInfo::Rebuild(std::span<const double> configurationsData, std::optional<std::span<const double>> results,
                             std::optional<std::span<const double>> previousResults,
                             std::optional<std::span<const double>> resultsDynamics,
                             std::span<const std::int32_t> rigidNodes, const TNodeList& nodes,
                             std::span<TSoilElem* const> soilElems, std::span<TStructure* const> structures,
                             double gravity) {
  // Everything is read into new containers first, so that a refused stream
  // leaves the previous state.
  CheckRecords("configuration", configurationsData.size(), TRigidBodyConfiguration::kValueCount, std::nullopt);
  std::vector<std::unique_ptr<TRigidBodyConfiguration>> configurations;
  // The constructor advances offset by 21 each time, which ends the loop; an empty stream gives no
  // configurations.
  for (int offset = 0; static_cast<std::size_t>(offset) < configurationsData.size();)
    configurations.push_back(std::make_unique<TRigidBodyConfiguration>(configurationsData, offset));

  std::vector<std::unique_ptr<TRigidBodyResult>> bodies;
  if (results) {
    CheckRecords("results", results->size(), kResultValueCount, std::nullopt);
    const std::size_t count = results->size() / kResultValueCount;
    if (resultsDynamics) CheckRecords("dynamics", resultsDynamics->size(), kDynamicsValueCount, count);
    if (previousResults) CheckRecords("previous results", previousResults->size(), kPreviousValueCount, count);
    // Zero gravity gives the factor 0, so AccelerationInG becomes zero instead of infinite. With
    // gravity 10 an acceleration of 5 gives 0.5.
    const double perG = gravity != 0 ? 1 / gravity : 0;
    // Each stream has its own offset because the records differ in length: 48, 12 and 9 values per
    // body.
    int offset = 0, dynamicsOffset = 0, previousOffset = 0;
    for (std::size_t k = 0; k < count; ++k) {
      auto body = std::make_unique<TRigidBodyResult>(static_cast<std::int32_t>(k + 1));
      // The 16 calls below take 3 values each and so use up the 48 of a record. Reordering, adding
      // or dropping one shifts what the later fields and bodies receive.
      auto next = [&] { return TVrkPointRec::Create(*results, offset); };
      body->Coordinate = next();
      body->UpdatedCoordinate = next();
      body->TotalDisplacement = next();
      body->TotalRotation = Degrees(next());
      body->IncrementalDisplacement = next();
      body->IncrementalRotation = Degrees(next());
      body->PhaseDisplacement = next();
      body->PhaseRotation = Degrees(next());
      body->ReactionForce = next();
      body->ReactionMoment = next();
      body->InputForce = next();
      body->InputMoment = next();
      body->ActiveForce = next();
      body->ActiveMoment = next();
      body->PrescribedDisplacement = next();
      body->PrescribedRotation = Degrees(next());
      if (resultsDynamics) {
        body->VelocityDisplacement = TVrkPointRec::Create(*resultsDynamics, dynamicsOffset);
        body->VelocityRotation = Degrees(TVrkPointRec::Create(*resultsDynamics, dynamicsOffset));
        body->AccelerationDisplacement = TVrkPointRec::Create(*resultsDynamics, dynamicsOffset);
        body->AccelerationRotation = Degrees(TVrkPointRec::Create(*resultsDynamics, dynamicsOffset));
        body->AccelerationInG = perG * body->AccelerationDisplacement;
      }
      if (previousResults) {
        // The first 3 of the 9 values are not used. The first body takes its force from values 3
        // to 5 and its moment from 6 to 8; without this step both would be read too early and
        // later bodies would drift.
        previousOffset += 3;
        body->PreviousForce = TVrkPointRec::Create(*previousResults, previousOffset);
        body->PreviousMoment = TVrkPointRec::Create(*previousResults, previousOffset);
      }
      bodies.push_back(std::move(body));
    }
  }

  std::unordered_set<const TNode*> rigidNodeSet;
  for (const std::int32_t id : rigidNodes)
    if (const TNode* node = nodes.Get(id)) rigidNodeSet.insert(node);
  // One node outside the set is enough to answer false. Null pointers are not put in the set, so a
  // null member also makes an element or structure not rigid.
  auto allRigid = [&](const auto& members) {
    for (const TNode* node : members)
      if (!rigidNodeSet.contains(node)) return false;
    return true;
  };
  std::unordered_set<const TSoilElem*> rigidSoil;
  for (const TSoilElem* element : soilElems)
    if (element != nullptr && allRigid(element->Nodes())) rigidSoil.insert(element);
  std::unordered_set<const TStructure*> rigidStructures;
  for (const TStructure* structure : structures)
    if (structure != nullptr && allRigid(structure->Nodes())) rigidStructures.insert(structure);

  // Nothing before this point changes the members. The assignments free the old configurations and
  // results, so pointers to them, such as those in a TStructureRigidBody, must not be used
  // afterwards.
  FConfigurations = std::move(configurations);
  FRigidBodyResults = std::move(bodies);
  FRigidNodes = std::move(rigidNodeSet);
  FRigidSoilElems = std::move(rigidSoil);
  FRigidStructures = std::move(rigidStructures);
}

// The queries below reach the result through here, so a body built with a null result raises an
// error instead of dereferencing null.
const TRigidBodyResult& TStructureRigidBody::Result() const {
  if (FRigidBodyResultRef == nullptr) throw EModelError("Rigid body " + std::to_string(ID()) + " has no results");
  return *FRigidBodyResultRef;
}

TVrkPointRec TStructureRigidBody::GetPosition(bool isUpdatedMesh) const {
  return isUpdatedMesh ? Result().UpdatedCoordinate : Result().Coordinate;
}

TVrkPointRec TStructureRigidBody::GetVectorData(TContourType contourType) const {
  const TRigidBodyResult& r = Result();
  // Types for a single rotation axis return the whole vector: ctRBphix, ctRBphiy and ctRBphiz all
  // give TotalRotation, and the caller has to pick the component.
  switch (contourType) {
    case ctRBF: return r.ActiveForce;
    case ctRBFprev: return r.PreviousForce;
    case ctRBFtarget: return r.InputForce;
    case ctRBFreaction: return r.ReactionForce;
    case ctRBM: return r.ActiveMoment;
    case ctRBMprev: return r.PreviousMoment;
    case ctRBMtarget: return r.InputMoment;
    case ctRBMreaction: return r.ReactionMoment;
    case ctRBUtot: return r.TotalDisplacement;
    case ctRBdUtot: return r.IncrementalDisplacement;
    case ctRBPUtot: return r.PhaseDisplacement;
    case ctRBphix:
    case ctRBphiy:
    case ctRBphiz: return r.TotalRotation;
    case ctRBdphix:
    case ctRBdphiy:
    case ctRBdphiz: return r.IncrementalRotation;
    case ctRBPphix:
    case ctRBPphiy:
    case ctRBPphiz: return r.PhaseRotation;
    case ctRBVtot: return r.VelocityDisplacement;
    case ctRBVrotx:
    case ctRBVroty:
    case ctRBVrotz: return r.VelocityRotation;
    case ctRBAtot: return r.AccelerationDisplacement;
    case ctRBArotx:
    case ctRBAroty:
    case ctRBArotz: return r.AccelerationRotation;
    case ctRBAgtot: return r.AccelerationInG;
    default:
      throw EModelError("No vector data for this rigid body contourtype: " +
                        std::to_string(static_cast<int>(contourType)));
  }
}

// The factors are set although the answer is false, so that a caller does not read uninitialised
// values.
bool TStructureRigidBody::GetPointFactors(const TVrkPointRec&, double& xi, double& eta, double& zeta) const {
  xi = eta = zeta = 0;
  return false;
}

bool TStructureRigidBody::GetDeformedPointFactors(std::span<const TVrkPointRec>, const TVrkPointRec&, double& xi,
                                                  double& eta, double& zeta) const {
  xi = eta = zeta = 0;
  return false;
}

}  // namespace vrk::model
