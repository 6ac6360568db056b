#pragma once
// Rigid bodies: parts of the model that the calculation moves as one body.
// TRigidBodyInfo holds, for the loaded step, each body's configuration (the
// prescribed or free translations and rotations of the input) and its
// results, and which nodes, soil elements and structures belong to a body.
// TStructureRigidBody is the structure through which a body takes part in
// result queries, curves, tables and selection. Rotations are held in
// degrees.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/structures/structure.h"

namespace vrk::model {

class TNodeList;
class TSoilElem;

class TRigidBodyConfiguration {
 public:
  enum TTranslationCondition : std::uint8_t { tcForce, tcDisplacement };
  enum TRotationCondition : std::uint8_t { rcMoment, rcRotation };
  static constexpr int kValueCount = 21;

  // Zero vectors, forces and moments free.
  TRigidBodyConfiguration() = default;
  // Reads 21 values at "offset" and advances it: the reference position,
  // then per axis X, Y, Z the translation condition (rounded half to even),
  // force, displacement, rotation condition (rounded), moment and rotation.
  // Too few values or a condition other than 0 or 1 raise EModelError.
  TRigidBodyConfiguration(std::span<const double> data, int& offset);

  const geometry::TVrkPointRec& ReferencePosition() const { return FReferencePosition; }
  TTranslationCondition TranslationConditionX() const { return FTranslationCondition[0]; }
  TTranslationCondition TranslationConditionY() const { return FTranslationCondition[1]; }
  TTranslationCondition TranslationConditionZ() const { return FTranslationCondition[2]; }
  const geometry::TVrkPointRec& Force() const { return FForce; }
  const geometry::TVrkPointRec& Displacement() const { return FDisplacement; }
  TRotationCondition RotationConditionX() const { return FRotationCondition[0]; }
  TRotationCondition RotationConditionY() const { return FRotationCondition[1]; }
  TRotationCondition RotationConditionZ() const { return FRotationCondition[2]; }
  const geometry::TVrkPointRec& Moment() const { return FMoment; }
  const geometry::TVrkPointRec& Rotation() const { return FRotation; }

  // Vectors equal within 1e-10 per coordinate and equal conditions.
  bool IsEqual(const TRigidBodyConfiguration& other) const;

 private:
  geometry::TVrkPointRec FReferencePosition;
  TTranslationCondition FTranslationCondition[3] = {tcForce, tcForce, tcForce};
  geometry::TVrkPointRec FForce;
  geometry::TVrkPointRec FDisplacement;
  TRotationCondition FRotationCondition[3] = {rcMoment, rcMoment, rcMoment};
  geometry::TVrkPointRec FMoment;
  geometry::TVrkPointRec FRotation;
};

struct TRigidBodyResult {
  explicit TRigidBodyResult(std::int32_t id) : ID(id) {}
  // The same ID and vectors, except the previous force and moment (zero).
  std::unique_ptr<TRigidBodyResult> Clone() const;

  std::int32_t ID;
  geometry::TVrkPointRec Coordinate;
  geometry::TVrkPointRec UpdatedCoordinate;
  geometry::TVrkPointRec TotalDisplacement;
  geometry::TVrkPointRec PhaseDisplacement;
  geometry::TVrkPointRec IncrementalDisplacement;
  geometry::TVrkPointRec TotalRotation;
  geometry::TVrkPointRec PhaseRotation;
  geometry::TVrkPointRec IncrementalRotation;
  geometry::TVrkPointRec VelocityDisplacement;
  geometry::TVrkPointRec VelocityRotation;
  geometry::TVrkPointRec AccelerationDisplacement;
  geometry::TVrkPointRec AccelerationInG;
  geometry::TVrkPointRec AccelerationRotation;
  geometry::TVrkPointRec ReactionForce;
  geometry::TVrkPointRec ReactionMoment;
  geometry::TVrkPointRec InputForce;
  geometry::TVrkPointRec InputMoment;
  geometry::TVrkPointRec ActiveForce;
  geometry::TVrkPointRec ActiveMoment;
  geometry::TVrkPointRec PreviousForce;
  geometry::TVrkPointRec PreviousMoment;
  geometry::TVrkPointRec PrescribedDisplacement;
  geometry::TVrkPointRec PrescribedRotation;
};

// The factor from radians to the degrees in which rotations are held.
constexpr double kRadiansToDegrees = 57.29577951308232;

class TRigidBodyInfo {
 public:
  static constexpr int kResultValueCount = 48;
  static constexpr int kDynamicsValueCount = 12;
  static constexpr int kPreviousValueCount = 9;

  const std::vector<std::unique_ptr<TRigidBodyConfiguration>>& Configurations() const { return FConfigurations; }
  const std::vector<std::unique_ptr<TRigidBodyResult>>& RigidBodyResults() const { return FRigidBodyResults; }

  // Rebuilds everything from the step's streams. Without a results stream no
  // results are made; the dynamics and previous-results streams, when given,
  // hold one record per rigid body of the results stream. Streams that do
  // not hold whole records raise EModelError naming the stream and its count,
  // and the previous state stays. "gravity" (project units) turns the
  // acceleration into multiples of g. Rigid node IDs that name no node mark
  // nothing; elements and structures without nodes count as rigid.
  void Rebuild(std::span<const double> configurationsData, std::optional<std::span<const double>> results,
               std::optional<std::span<const double>> previousResults,
               std::optional<std::span<const double>> resultsDynamics, std::span<const std::int32_t> rigidNodes,
               const TNodeList& nodes, std::span<TSoilElem* const> soilElems, std::span<TStructure* const> structures,
               double gravity);

  bool IsRigid(const TNode* node) const { return FRigidNodes.contains(node); }
  bool IsRigid(const TSoilElem* soilElem) const { return FRigidSoilElems.contains(soilElem); }
  bool HasRigidSoilElems() const { return !FRigidSoilElems.empty(); }
  bool IsRigid(const TStructure* structure) const { return FRigidStructures.contains(structure); }

 private:
  std::vector<std::unique_ptr<TRigidBodyConfiguration>> FConfigurations;
  std::vector<std::unique_ptr<TRigidBodyResult>> FRigidBodyResults;
  std::unordered_set<const TNode*> FRigidNodes;
  std::unordered_set<const TSoilElem*> FRigidSoilElems;
  std::unordered_set<const TStructure*> FRigidStructures;
};

// A rigid body as a structure; it refers to (does not own) its result and
// configuration, which TRigidBodyInfo keeps.
class TStructureRigidBody : public TStructure {
 public:
  TStructureRigidBody(std::int32_t id, const TRigidBodyResult* rigidBodyResult,
                      const TRigidBodyConfiguration* rigidBodyConfiguration)
      : TStructure(id, fsRigidBody),
        FRigidBodyResultRef(rigidBodyResult),
        FRigidBodyConfigRef(rigidBodyConfiguration) {}

  const TRigidBodyResult* RigidBodyResult() const { return FRigidBodyResultRef; }
  const TRigidBodyConfiguration* Configuration() const { return FRigidBodyConfigRef; }
  // The updated or the undeformed position of the body.
  geometry::TVrkPointRec GetPosition(bool isUpdatedMesh) const;
  // The result vector of a rigid-body quantity; others raise EModelError
  // "No vector data for this rigid body contourtype: <number>".
  geometry::TVrkPointRec GetVectorData(TContourType contourType) const;

  TShapeArray GetShapeArray(double, double, double) const override { return GetPointShapeArray(); }
  // A body has neither nodes nor shape data: no point lies on it.
  bool GetPointFactors(const geometry::TVrkPointRec&, double& xi, double& eta, double& zeta) const override;
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec>, const geometry::TVrkPointRec&, double& xi,
                               double& eta, double& zeta) const override;

 private:
  const TRigidBodyResult& Result() const;

  const TRigidBodyResult* FRigidBodyResultRef;
  const TRigidBodyConfiguration* FRigidBodyConfigRef;
};

}  // namespace vrk::model
