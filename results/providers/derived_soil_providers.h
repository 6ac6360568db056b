#pragma once
// The derived providers of soil stresses and strains: components, principal
// values and directions, invariants, total stresses, shear strengths, the
// isotropic overconsolidation ratio, the equivalent isotropic stress, the
// mobilized friction angle and the void ratio. Each is computed per query
// from the tensors and scalars its own chain answers (ctSig, ctEps, ctdEps,
// ctPEps, ctPActive, ...), which arrive converted; nothing is stored.
//
// An inner query that nobody answers follows the outer query's error mode.
// Materials are read through IProviderProject.

#include "results/store/data_provider.h"

namespace vrk::results {

// Total stresses add the active pore pressure (ctPActive) to the effective
// ones.
class TDerivedStressDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

// Total, incremental and phase strains alike, each from its own tensor.
class TDerivedStrainDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

// The measures that need the soil material of the element's cluster.
class TDerivedSoilDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
};

}  // namespace vrk::results
