#pragma once
// The providers that answer queries from the in-house results library when
// the hidden toggle OUTPUT_RODKIN puts them at the head of the soil-node,
// soil-stress-point and material-point chains.
//
// The node and stress-point providers stand in for the ordinary atomic soil
// providers and fall back to them: TRodkinNodeDataProvider<TBase> and
// TRodkinStressPointDataProvider<TBase> derive from that provider (TBase)
// and answer from the library only when the store holds library results and
// the library has the quantity; otherwise TBase answers. The material-point
// provider has nothing to fall back to.

#include <cstdint>
#include <span>

#include "results/store/data_provider.h"
#include "results/store/result_data.h"

namespace vrk::results {

namespace rodkin_detail {

// Each answers from the library and returns true, or returns false when the
// library has no result of the quantity for that entity. A failing library
// call raises; an element with a global ID below 1 or a node that is not the
// element's raises runtime::EIndexOutOfBounds before the library is called.
bool NodeScalar(const TDataQueryContext& context, double& value);
bool NodeVector(const TDataQueryContext& context, geometry::TVrkPointRec& value);
bool NodeTensor(const TDataQueryContext& context, std::span<double, 6> value);
bool StressPointScalar(const TDataQueryContext& context, double& value);
bool StressPointVector(const TDataQueryContext& context, geometry::TVrkPointRec& value);
bool StressPointTensor(const TDataQueryContext& context, std::span<double, 6> value);

TStressRec StressOf(std::span<const double, 6> v);
TStrainRec StrainOf(std::span<const double, 6> v);

// The shared pattern of both providers: the library when the store has its
// results and the quantity, else the fallback provider's answer.
template <class TBase, auto Scalar, auto Vector, auto Tensor>
class TRodkinSoilProvider : public TBase {
 public:
  using TBase::TBase;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    if (!context.GetResultData().IsRodkin()) return TBase::DoGetScalarData(context, value);
    value = context.FDefaultScalar;
    return Scalar(context, value) || TBase::DoGetScalarData(context, value);
  }
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override {
    if (!context.GetResultData().IsRodkin()) return TBase::DoGetVectorData(context, value);
    value = context.FDefaultVector;
    return Vector(context, value) || TBase::DoGetVectorData(context, value);
  }
  bool DoGetStressTensorData(const TDataQueryContext& context, TStressRec& value) override {
    if (!context.GetResultData().IsRodkin()) return TBase::DoGetStressTensorData(context, value);
    value = context.FDefaultStressTensor;
    double v[6];
    if (Tensor(context, std::span<double, 6>(v))) {
      value = StressOf(std::span<const double, 6>(v));
      return true;
    }
    return TBase::DoGetStressTensorData(context, value);
  }
  bool DoGetStrainTensorData(const TDataQueryContext& context, TStrainRec& value) override {
    if (!context.GetResultData().IsRodkin()) return TBase::DoGetStrainTensorData(context, value);
    value = context.FDefaultStrainTensor;
    double v[6];
    if (Tensor(context, std::span<double, 6>(v))) {
      value = StrainOf(std::span<const double, 6>(v));
      return true;
    }
    return TBase::DoGetStrainTensorData(context, value);
  }
};

}  // namespace rodkin_detail

// Soil nodes. Smoothed queries, and queries without an element, look in the
// fully continuous results first; smoothed ones then in the partially
// continuous ones; an unsmoothed query without an element stops there. All
// others look in the discontinuous results. ctXYZ gives the node's position
// (updated on an updated mesh) without the library.
template <class TBase>
using TRodkinNodeDataProvider =
    rodkin_detail::TRodkinSoilProvider<TBase, &rodkin_detail::NodeScalar, &rodkin_detail::NodeVector,
                                       &rodkin_detail::NodeTensor>;

// Soil stress points, the same way with the stress-point results.
template <class TBase>
using TRodkinStressPointDataProvider =
    rodkin_detail::TRodkinSoilProvider<TBase, &rodkin_detail::StressPointScalar, &rodkin_detail::StressPointVector,
                                       &rodkin_detail::StressPointTensor>;

// Material points of the material-point variant. Every answer first
// requires library results (else runtime::ERuntimeError "This is not a
// Rodkin project") and the hidden toggle MPM_MODE (else "MPM not supported
// in this version"). A scalar always answers, with the default when the
// library lacks the quantity, so the chain stops here.
class TAtomicMaterialPointDataProviderRodkin : public TAtomicDataProvider {
 public:
  using TAtomicDataProvider::TAtomicDataProvider;

 protected:
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override;
  bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
  bool DoGetStressTensorData(const TDataQueryContext& context, TStressRec& value) override;
  bool DoGetStrainTensorData(const TDataQueryContext& context, TStrainRec& value) override;
};

}  // namespace vrk::results
