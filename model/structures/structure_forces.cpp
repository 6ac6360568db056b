/*
 * Stores the results of structure nodes in two fixed arrays, scalars and vectors, indexed directly
 * by their enum values. The accessors check the index first, while the arithmetic methods walk
 * both arrays in full, so a weighted sum is built by clearing a record, adding weighted records
 * and rounding off at the end. The list reaches a record by position, which raises outside the
 * range, or by node ID, which gives null when nothing matches.
 */
#include "model/structures/structure_forces.h"

#include <cmath>
#include <string>

#include "runtime/errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

namespace {

void CheckForceIndex(const char* what, int index, int count) {
  if (index < 0 || index >= count)
    throw runtime::EIndexOutOfBounds(std::string(what) + " " + std::to_string(index) + " is outside 0 to " +
                                     std::to_string(count - 1));
}

// The comparison is strict and ignores the sign: -5e-11 becomes 0, 1e-10 stays. NaN compares false
// and passes through instead of turning into 0.
double Rounded(double v) { return std::fabs(v) < 1e-10 ? 0.0 : v; }

}  // namespace

void TStructureForces::Clear() {
  FResult.fill(0);
  FResultVector.fill(TVrkPointRec{});
}

void TStructureForces::Assign(const TStructureForces& other) {
  FResult = other.FResult;
  FResultVector = other.FResultVector;
}

void TStructureForces::Multiply(double factor) {
  for (double& v : FResult) v *= factor;
  for (TVrkPointRec& v : FResultVector) v = factor * v;
}

// Accumulates onto the present values, so a fresh sum must start from a cleared record: 10 plus
// weight 0.25 times 8 gives 12.
void TStructureForces::WeightAdd(double weight, const TStructureForces& other) {
  for (int i = 0; i < kResultTypeCount; ++i) FResult[i] += weight * other.FResult[i];
  for (int i = 0; i < kResultTypeVectorCount; ++i)
    FResultVector[i] = FResultVector[i] + weight * other.FResultVector[i];
}

void TStructureForces::FixRoundOffErrors() {
  for (double& v : FResult) v = Rounded(v);
  for (TVrkPointRec& v : FResultVector) v = {Rounded(v.X), Rounded(v.Y), Rounded(v.Z)};
}

double TStructureForces::GetResult(TResultType resultType) const {
  CheckForceIndex("Result type", resultType, kResultTypeCount);
  return FResult[resultType];
}

void TStructureForces::SetResult(TResultType resultType, double value) {
  CheckForceIndex("Result type", resultType, kResultTypeCount);
  FResult[resultType] = value;
}

const TVrkPointRec& TStructureForces::GetResultVector(TResultTypeVector resultType) const {
  CheckForceIndex("Vector result type", resultType, kResultTypeVectorCount);
  return FResultVector[resultType];
}

void TStructureForces::SetResultVector(TResultTypeVector resultType, const TVrkPointRec& value) {
  CheckForceIndex("Vector result type", resultType, kResultTypeVectorCount);
  FResultVector[resultType] = value;
}

TStructureForces& TStructureForcesList::operator[](int index) {
  CheckForceIndex("Force record", index, Count());
  return FItems[static_cast<std::size_t>(index)];
}

const TStructureForces& TStructureForcesList::operator[](int index) const {
  CheckForceIndex("Force record", index, Count());
  return FItems[static_cast<std::size_t>(index)];
}

// The reference points into the vector; a later Add can reallocate it, so finish with the
// reference before adding again.
TStructureForces& TStructureForcesList::Add(std::int32_t nodeID) { return FItems.emplace_back(nodeID); }

TStructureForces* TStructureForcesList::Get(std::int32_t nodeID) {
  for (TStructureForces& item : FItems)
    if (item.NodeID() == nodeID) return &item;
  return nullptr;
}

const TStructureForces* TStructureForcesList::Get(std::int32_t nodeID) const {
  // The cast only lets both overloads share one search, which changes nothing.
  return const_cast<TStructureForcesList*>(this)->Get(nodeID);
}

}  // namespace vrk::model
