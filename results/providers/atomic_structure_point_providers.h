#pragma once
// The atomic providers at structure nodes and structure stress points. Most
// answers are one component of the structure's force record for the node
// (chosen by the smoothing type) or the stress point, gated by the
// structure type: a structure type outside a quantity's condition answers
// NaN (a vector NaN in every component) and the query stops there.
//
// Both read the data model's own records and convert them by the model's
// unit factor. Missing entities or force records raise the context's
// errors.

#include "results/providers/atomic_soil_providers.h"

namespace vrk::results {

class TAtomicStructureNodeDataProvider : public TAtomicNodeDataProvider {
 public:
  using TAtomicNodeDataProvider::TAtomicNodeDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
  TResultGroupSet SourceResultGroups(const TDataQueryContext& context) const override;
};

class TAtomicStructureStressPointDataProvider : public TAtomicStressPointDataProvider {
 public:
  using TAtomicStressPointDataProvider::TAtomicStressPointDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  TResultGroupSet SourceResultGroups(const TDataQueryContext& context) const override;
};

}  // namespace vrk::results
