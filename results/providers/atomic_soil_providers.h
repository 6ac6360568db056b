#pragma once
// The atomic providers of soil results: they answer straight from the
// stored buffers of the loaded step and from the mesh entities.
//
// TAtomicSoilDataProvider answers element quantities (mesh quality,
// volume, identity). TAtomicNodeDataProvider answers what every node has
// (identity, position, stored node vectors, extremes) and is the base of
// the soil-node and structure-node providers; TAtomicSoilNodeDataProvider
// adds the soil quantities smoothed (or extrapolated) to a node of an
// element. TAtomicStressPointDataProvider answers what every stress point
// has (identity, plasticity, position); TAtomicSoilStressPointDataProvider
// adds the soil quantities stored at the stress point.
//
// None keeps state between queries. Missing entities raise the context's
// EDataProviderMissingDependency members; a buffer index outside its array
// raises runtime::EIndexOutOfBounds. A quantity that does not apply to the
// element's material is answered with NaN, at nodes and at stress points
// alike. Values are in the units the store holds; the base converts them.

#include "results/store/data_provider.h"

namespace vrk::results {

class TBufNodeVectorData;

class TAtomicSoilDataProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  TResultGroupSet SourceResultGroups(const TDataQueryContext& context) const override;
};

class TAtomicNodeDataProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

  // One node vector of "buffer": false, with "value" the default, when the
  // buffer holds nothing. A null buffer raises EDataProviderReadVectorData
  // ("While reading node #<ID>"); a node outside the array raises
  // runtime::EIndexOutOfBounds.
  static bool ReadVectorData(geometry::TVrkPointRec& value, const TBufNodeVectorData* buffer, std::int32_t nodeID,
                             const geometry::TVrkPointRec& defaultVector);

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
  TResultGroupSet SourceResultGroups(const TDataQueryContext& context) const override;
};

class TAtomicSoilNodeDataProvider : public TAtomicNodeDataProvider {
 public:
  using TAtomicNodeDataProvider::TAtomicNodeDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
  bool DoGetStressTensorData(const TDataQueryContext& context, TStressRec& value) override;
  bool DoGetStrainTensorData(const TDataQueryContext& context, TStrainRec& value) override;
  // The tensor is held in the units of its components.
  void PostProcessStressTensorData(const TDataQueryContext& context, TStressRec& value) override;
};

class TAtomicStressPointDataProvider : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
  TResultGroupSet SourceResultGroups(const TDataQueryContext& context) const override;
};

class TAtomicSoilStressPointDataProvider : public TAtomicStressPointDataProvider {
 public:
  using TAtomicStressPointDataProvider::TAtomicStressPointDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
  bool DoGetStressTensorData(const TDataQueryContext& context, TStressRec& value) override;
  bool DoGetStrainTensorData(const TDataQueryContext& context, TStrainRec& value) override;
  // The tensor is held in the units of its components.
  void PostProcessStressTensorData(const TDataQueryContext& context, TStressRec& value) override;
};

}  // namespace vrk::results
