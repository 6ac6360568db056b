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

#include "geometry/point.h"
#include "results/store/data_provider.h"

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
