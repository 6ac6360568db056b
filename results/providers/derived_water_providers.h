#pragma once
// The derived providers of vector components and water quantities: the
// components and magnitudes of coordinates, displacements, velocities,
// accelerations (also in units of g), connectivity displacements and the
// flow, heat-flow, vapour-flux, permeability and gradient vectors; pore
// pressures, groundwater head and saturation percentages; and, last in the
// soil-stress-point chain, a vector built from the scalar of a quantity.
//
// Each asks its own chain for what it combines; an inner query that nobody
// answers follows the outer query's error mode. The vector answers of the
// component families are component vectors: only the named component is
// set, the others are 0.

#include <cstddef>
#include <cstdint>

#include "geometry/point.h"
#include "results/fixed_bound_clamp.h"
#include "results/store/data_provider.h"
#include "results/store/result_data.h"

namespace vrk::results {

struct TProviderStepInfo;

// Coordinates (ctX, ctY, ctZ) and the elevation ctHeight.
class TDerivedPointDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

// Connectivity displacements.
class TDerivedNodeDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

// Displacements, velocities and accelerations with their extremes.
class TDerivedDisplacementDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

// The displacements, velocities and accelerations at soil nodes (their
// components and magnitudes, ctUx to ctAtot) read straight from the store's
// node vector buffer, with what the soil-node chain does to them on the way
// (the unit conversion of the vector, the component or length, the fixed
// bounds), so that a pass over every node need not walk the chain for each.
// It answers only where the chain is the one the registry builds without
// the in-house results library: that chain's providers before
// TDerivedDisplacementDataProvider decline these quantities for every node,
// TDerivedDisplacementDataProvider takes the vector from the first one,
// which reads the buffer by node ID. The store must not change while it is
// used; Read may be called from any thread.
class TNodeDisplacementReader {
 public:
  // Reads nothing.
  TNodeDisplacementReader() = default;
  TNodeDisplacementReader(const TResultData& store, const TRootDataProvider& chain, model::TContourType contourType);

  // False where the chain must answer: another chain or quantity, a
  // quantity the step lacks, or a buffer that holds no node values.
  bool Ready() const { return FValues != nullptr; }
  // The chain's answer at the node; false (nothing written) for a node
  // beyond the buffer, where the chain raises.
  bool Read(std::int32_t nodeID, double& value) const {
    const std::int64_t first = 3 * static_cast<std::int64_t>(nodeID);
    if (FValues == nullptr || first < 0 || first + 2 >= FSize) return false;
    const auto i = static_cast<std::size_t>(first);
    const geometry::TVrkPointRec v{FConversion.Apply(FValues[i]), FConversion.Apply(FValues[i + 1]),
                                   FConversion.Apply(FValues[i + 2])};
    value = ClampToBounds(*FBounds, FComponent == 0   ? v.X
                                    : FComponent == 1 ? v.Y
                                    : FComponent == 2 ? v.Z
                                                      : v.GetVectorLength());
    return true;
  }

 private:
  const model::TContourTypeFixedBounds* FBounds = nullptr;
  // 0, 1, 2: the X, Y or Z component; 3: the magnitude.
  int FComponent = 3;
  TResultData::TUnitConversion FConversion;
  const double* FValues = nullptr;
  std::int64_t FSize = 0;
};

class TDerivedFlowDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

// Pore pressures, groundwater head, suction and saturation percentages.
class TDerivedWaterDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

  // The direction of gravity including the step's pseudo-static
  // acceleration: (-aX, -aY, -1 - aZ) in 3D, (-aX, -1 - aY, 0) in 2D.
  static geometry::TVrkPointRec GetGravityDirection(const TProviderStepInfo& step, bool is3D);
  // The weight multiplier times the length of the direction (a zero length
  // counts as 1).
  static double GetWeightFactor(const TProviderStepInfo& step, const geometry::TVrkPointRec& direction);
  // The height of "position" against the direction of gravity.
  static double GetElevation(const geometry::TVrkPointRec& position, const geometry::TVrkPointRec& direction);

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
};

// At the nodes of distributed water loads: the water-load magnitudes and
// components, and the water pressure signed by the side the load acts on;
// the other water quantities as TDerivedWaterDataProvider.
class TDerivedStructureWaterDataProvider : public TDerivedWaterDataProvider {
 public:
  using TDerivedWaterDataProvider::TDerivedWaterDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
};

// Any vector as (s, s, s) of the scalar s of the same quantity; always
// answers.
class TDerivedVectorFromScalarDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

}  // namespace vrk::results
