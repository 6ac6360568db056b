#pragma once
// The derived providers of structures: components and magnitudes of the
// structure and load vectors, displacements and rotations in a structure's
// local axes, the interface total normal stress, shear strength and
// relative shear stress, the relative skin traction of pile rows and the
// relative line length (TDerivedStructureDataProvider); the anchor forces
// per anchor, the interface flow vectors and, behind the hidden toggle
// SUBGRADE_REACTION_RESULTS, the subgrade reaction moduli of interfaces
// (TDerivedStructureNodeDataProvider).
//
// A quantity asked of a structure type it does not apply to answers NaN.
// Materials are read through IProviderProject; a 2D anchor without its
// material raises EDataProviderMaterialMissing.

#include "results/providers/derived_water_providers.h"

namespace vrk::results {

class TDerivedStructureDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

class TDerivedStructureNodeDataProvider : public TDerivedNodeDataProvider {
 public:
  using TDerivedNodeDataProvider::TDerivedNodeDataProvider;

  // The subgrade-reaction switch, read from the hidden toggle when the
  // library starts.
  static void SetSubgradeReactionResults(bool value);

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

}  // namespace vrk::results
