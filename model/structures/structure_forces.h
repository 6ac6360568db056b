#pragma once
// TStructureForces: the results of one structure node or stress point at the
// loaded step, 62 scalars and 17 vectors; TStructureForcesList: the records
// of one structure, in node (or stress-point) order.
//
// The result loaders write the records, the smoothing of the data model
// combines them (WeightAdd, Multiply, Assign, FixRoundOffErrors) and every
// reader of structure results asks GetResult and GetResultVector. A record
// is a plain value of fixed size; a list keeps its records contiguous and
// never moves them once CreateForces has filled it.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/point.h"

namespace vrk::model {

class TStructureForces {
 public:
  enum TResultType : std::uint8_t {
    rtN,
    rtQy,
    rtQz,
    rtNxx,
    rtNyy,
    rtQxy,
    rtQxz,
    rtQyz,
    rtMxx,
    rtMyy,
    rtMzz,
    rtMxy,
    rtTrn,
    rtTrs,
    rtTrsz,
    rtPExcess,
    rtPSteadyWithSuction,
    rtEffSat,
    rtTractionN,
    rtTractionS,
    rtTractionT,
    rtTMax,
    rtRelDeformationN,
    rtRelDeformationS,
    rtRelDeformationT,
    rtNxx_EMin,
    rtNxx_EMax,
    rtNyy_EMin,
    rtNyy_EMax,
    rtQxy_EMin,
    rtQxy_EMax,
    rtQxz_EMin,
    rtQxz_EMax,
    rtQyz_EMin,
    rtQyz_EMax,
    rtMxx_EMin,
    rtMxx_EMax,
    rtMyy_EMin,
    rtMyy_EMax,
    rtMxy_EMin,
    rtMxy_EMax,
    rtN_EMin,
    rtN_EMax,
    rtQ13_EMin,
    rtQ13_EMax,
    rtQ12_EMin,
    rtQ12_EMax,
    rtM3_EMin,
    rtM3_EMax,
    rtM2_EMin,
    rtM2_EMax,
    rtT1_EMin,
    rtT1_EMax,
    rtMoment,
    rtAppliedMoment,
    rtPrevMoment,
    rtDynamicMoment,
    rtTunnelRadius,
    rtTunnelContraction,
    rtTemperature,
    rtTemperatureFlow,
    rtTorsionMoment
  };
  static constexpr int kResultTypeCount = 62;

  enum TResultTypeVector : std::uint8_t {
    rtvRot,
    rtvdRot,
    rtvLoad,
    rtvPrescribedDisplacement,
    rtvSpringForce,
    rtvAppliedLoad,
    rtvPrevLoad,
    rtvDynamicLoad,
    rtvMoment,
    rtvAppliedMoment,
    rtvPrevMoment,
    rtvDynamicMoment,
    rtvWaterLoad,
    rtvWaterLoadRaw,
    rtvReactionForce,
    rtvWaterFlow,
    rtvMovedCoordinate
  };
  static constexpr int kResultTypeVectorCount = 17;

  // A zeroed record for a node ID (or a zero-based stress-point index).
  explicit TStructureForces(std::int32_t nodeID = 0) : FNodeID(nodeID) {}

  std::int32_t NodeID() const { return FNodeID; }
  void SetNodeID(std::int32_t value) { FNodeID = value; }

  // Every value to 0; NodeID stays.
  void Clear();
  // Copies every value of "other"; NodeID stays.
  void Assign(const TStructureForces& other);
  void Multiply(double factor);
  // Adds weight times every value of "other".
  void WeightAdd(double weight, const TStructureForces& other);
  // Values (and vector components) below 1e-10 in magnitude become 0, so that
  // smoothing noise does not show as tiny non-zero results.
  void FixRoundOffErrors();

  // An out-of-range type raises runtime::EIndexOutOfBounds.
  double GetResult(TResultType resultType) const;
  void SetResult(TResultType resultType, double value);
  const geometry::TVrkPointRec& GetResultVector(TResultTypeVector resultType) const;
  void SetResultVector(TResultTypeVector resultType, const geometry::TVrkPointRec& value);

 private:
  std::int32_t FNodeID;
  std::array<double, kResultTypeCount> FResult{};
  std::array<geometry::TVrkPointRec, kResultTypeVectorCount> FResultVector{};
};

class TStructureForcesList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises runtime::EIndexOutOfBounds outside 0 .. Count - 1.
  TStructureForces& operator[](int index);
  const TStructureForces& operator[](int index) const;
  TStructureForces& Add(std::int32_t nodeID);
  void Clear() { FItems.clear(); }
  // The first record whose NodeID is "nodeID", or null.
  TStructureForces* Get(std::int32_t nodeID);
  const TStructureForces* Get(std::int32_t nodeID) const;

  auto begin() { return FItems.begin(); }
  auto end() { return FItems.end(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<TStructureForces> FItems;
};

}  // namespace vrk::model
