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

#include <cstdint>
#include <span>

#include "model/definitions/contour_type.h"
#include "model/definitions/contour_type_tables.h"
#include "results/store/data_provider.h"
#include "results/store/result_data.h"
#include "results/tensors/stress_rec.h"

namespace vrk::model {
class TSoilElem;
}

namespace vrk::results {

class TBufStressData;

// Total stresses add the active pore pressure (ctPActive) to the effective
// ones.
class TDerivedStressDataProvider : public TDerivedDataProvider {
 public:
  using TDerivedDataProvider::TDerivedDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
};

// The effective stress components and the measures of the effective
// stress tensor alone (mean and deviatoric stress, mobilized shear
// strength, the principal values) at the nodes of soil elements, read
// straight from the store's stress buffer with what the soil-node chain
// does to them on the way (the tensor's unit conversion, the measure, the
// fixed bounds), so that a pass over every element node need not walk the
// chain for each. It answers only where the chain is the one the registry
// builds without the in-house results library: that chain's providers
// before TDerivedStressDataProvider decline these quantities whatever the
// element and node, and TDerivedStressDataProvider takes the tensor from
// the first one, which reads the stress buffer. The store must not change
// while it is read; reading is safe from any thread.
class TElementNodeStressReader {
 public:
  // Reads nothing.
  TElementNodeStressReader() = default;
  TElementNodeStressReader(const TResultData& store, const TRootDataProvider& chain, model::TContourType contourType,
                           bool smoothed);

  // False where the chain must answer: another chain or quantity, or a
  // quantity the step lacks.
  bool Ready() const { return FStress != nullptr; }
  // The chain's answer at the node of the element, smoothed or not as
  // made; false (nothing written) where the buffer raises, so that the
  // chain can tell what went wrong.
  bool Read(const model::TSoilElem& soilElem, std::int32_t nodeID, double& value) const;
  // The same at every node of the element's list, in its order, into
  // "values" (an entry per node); false, with nothing known of "values",
  // where a node must be read on its own.
  bool ReadElement(const model::TSoilElem& soilElem, std::span<double> values) const;

 private:
  // The quantity of the converted tensor.
  double Measure(TStressRec s) const;
  // Measure of each tensor into "values" (as long); the tensors are
  // overwritten.
  void MeasureAll(std::span<TStressRec> tensors, std::span<double> values) const;

  model::TContourType FContourType = model::ctUndefined;
  bool FSmoothed = false;
  TResultData::TUnitConversion FConversion;
  const model::TContourTypeFixedBounds* FBounds = nullptr;
  const TBufStressData* FStress = nullptr;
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
