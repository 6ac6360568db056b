#pragma once
// The atomic providers of whole structures and of distributed water loads.
//
// TAtomicStructureDataProvider answers what belongs to a structure rather
// than to one of its nodes (mesh quality, length or area, curvature, well
// and drain results, interface thickness, identity, rigid-body reference
// values). A quantity asked of a structure type it does not apply to is
// answered with NaN, except ctQualitySICN, which is then passed on.
// TAtomicWaterLoadDataProvider answers the water-load vectors at the nodes
// of a distributed water load from the query's force record.
//
// Both read the data model's own records, which the data model rescales
// itself, so their answers are converted by the model's unit factor. A
// missing structure or force record raises the context's errors.

#include "results/store/data_provider.h"

namespace vrk::results {

class TAtomicStructureDataProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  TResultGroupSet SourceResultGroups(const TDataQueryContext& context) const override;
};

class TAtomicWaterLoadDataProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
  TResultGroupSet SourceResultGroups(const TDataQueryContext& context) const override;
};

}  // namespace vrk::results
