#pragma once
// The provider chains that answer result queries.
//
// A TRootDataProvider owns an ordered chain of TDataProvider objects. A query
// (a TDataQueryContext) walks the chain: the first provider that answers
// gives the value, which its post-processing converts to the presentation
// units (atomic providers, which read stored buffers) and clamps into the
// quantity's fixed bounds (scalars). When nobody answers, the context's
// error mode decides: raise EDataProviderResultNotAvailable, return the
// default, or return the default and set the caller's flag. Derived
// providers compute a quantity by asking their own root for others.
//
// Providers hold no state of their own besides the root that owns them, so
// a root without a hint cache may be walked by several threads at once. A
// root with a hint cache (SetupLocalCaching) changes its cache while it
// walks and serves one thread at a time.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "results/data_provider_errors.h"
#include "results/store/data_query_context.h"
#include "results/store/result_groups.h"
#include "results/tensors/strain_rec.h"
#include "results/tensors/stress_rec.h"

namespace vrk::results {

class TRootDataProvider;

class TDataProvider {
 public:
  // Appends the new provider to "root", which owns it from then on; use
  // TRootDataProvider::Add to create one.
  explicit TDataProvider(TRootDataProvider* root) : FRootDataProvider(root) {}
  virtual ~TDataProvider() = default;
  TDataProvider(const TDataProvider&) = delete;
  TDataProvider& operator=(const TDataProvider&) = delete;

  // The chain this provider belongs to; EDataProviderGetRootDataProvider
  // when it has none.
  TRootDataProvider& RootDataProvider() const;

  // The answer of this provider alone: the answer slot, then (when it
  // answered) the post-processing. An EDataProvider passes through, any
  // other exception becomes EDataProviderExceptionWrapper; either way the
  // provider adds its line to the exception's query path.
  bool GetScalarData(const TDataQueryContext& context, double& value);
  bool GetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value);
  bool GetStressTensorData(const TDataQueryContext& context, TStressRec& value);
  bool GetStrainTensorData(const TDataQueryContext& context, TStrainRec& value);

  // "unit.class" of the provider, for the diagnostic message.
  std::string QualifiedName() const;

 protected:
  // Answer slots: return whether this provider answered. They answer
  // nothing here.
  virtual bool DoGetScalarData(const TDataQueryContext& context, double& value);
  virtual bool DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value);
  virtual bool DoGetStressTensorData(const TDataQueryContext& context, TStressRec& value);
  virtual bool DoGetStrainTensorData(const TDataQueryContext& context, TStrainRec& value);
  // Post-processing: scalars are clamped into the fixed bounds of the
  // quantity (a NaN stays NaN); the others pass unchanged.
  virtual void PostProcessScalarData(const TDataQueryContext& context, double& value);
  virtual void PostProcessVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value);
  virtual void PostProcessStressTensorData(const TDataQueryContext& context, TStressRec& value);
  virtual void PostProcessStrainTensorData(const TDataQueryContext& context, TStrainRec& value);

 private:
  template <class V, class Slot, class PostProcess>
  bool GetData(const TDataQueryContext& context, V& value, const char* typeName, Slot slot, PostProcess postProcess);

  TRootDataProvider* FRootDataProvider;
};

// A provider that reads stored values: it converts what it answers from the
// units the store holds to the presentation units (every component of a
// vector or tensor), then post-processes as the base does.
class TAtomicDataProvider : public TDataProvider {
 public:
  using TDataProvider::TDataProvider;

 protected:
  // The result groups whose buffers the answer for "context" was read from,
  // which tells the conversion what units the value is held in. By default
  // the groups the quantity needs; a provider that answers from the data
  // model's own records (coordinates, structure forces) returns the empty
  // set.
  virtual TResultGroupSet SourceResultGroups(const TDataQueryContext& context) const;

  void PostProcessScalarData(const TDataQueryContext& context, double& value) override;
  void PostProcessVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) override;
  void PostProcessStressTensorData(const TDataQueryContext& context, TStressRec& value) override;
  void PostProcessStrainTensorData(const TDataQueryContext& context, TStrainRec& value) override;
};

// A provider that combines other quantities of its chain, which arrive
// converted; it converts nothing itself.
class TDerivedDataProvider : public TDataProvider {
 public:
  using TDataProvider::TDataProvider;

 protected:
  // The chain's answer for "context"; the context's default when nobody
  // answered and the error mode did not raise.
  double GetRootScalarData(const TDataQueryContext& context) const;
  geometry::TVrkPointRec GetRootVectorData(const TDataQueryContext& context) const;
  TStressRec GetRootStressTensorData(const TDataQueryContext& context) const;
  TStrainRec GetRootStrainTensorData(const TDataQueryContext& context) const;
};

// The key of a root's hint cache: the contour type alone.
struct TDataProviderHintData {
  model::TContourType ContourType = model::ctUndefined;
  void PopulateFrom(const TDataQueryContext& context) { ContourType = context.FContourType; }
  auto operator<=>(const TDataProviderHintData&) const = default;
};

// Remembers which provider answered a contour type. A contour type that two
// providers answer (for different entities) is remembered as null and from
// then on always walks the whole chain.
class THintBasedDataProviderCache {
 public:
  // The remembered provider; null when the key is absent or ambiguous.
  TDataProvider* GetDataProviderFor(const TDataQueryContext& context) const;
  void Add(const TDataQueryContext& context, TDataProvider* provider);

 private:
  std::map<TDataProviderHintData, TDataProvider*> FHintDataToDataProvider;
};

class TRootDataProvider {
 public:
  TRootDataProvider() = default;
  ~TRootDataProvider();
  TRootDataProvider(const TRootDataProvider&) = delete;
  TRootDataProvider& operator=(const TRootDataProvider&) = delete;

  // Creates a provider of class P at the end of the chain (owned by it).
  template <class P>
  P& Add() {
    auto provider = std::make_unique<P>(this);
    P& result = *provider;
    FDataProviders.push_back(std::move(provider));
    return result;
  }
  // Appends a provider created with this root.
  TDataProvider& Adopt(std::unique_ptr<TDataProvider> provider);

  const std::vector<std::unique_ptr<TDataProvider>>& DataProviders() const { return FDataProviders; }

  // Switches the hint cache on; a second call keeps the first cache.
  void SetupLocalCaching();
  bool HasLocalCaching() const { return FHintBasedDataProviderCache != nullptr; }
  // True when the chain has no hint cache and its first providers are of
  // exactly these classes, in this order: what a reader that stands in for
  // the chain's walk relies on.
  bool StartsWithExactly(std::span<const std::type_info* const> classes) const;

  // The chain walk. Returns whether a provider answered; otherwise "value"
  // is the context's default (non-raising modes). Raises the EDataProvider
  // with the diagnostic message unless the error mode or the context's
  // FReturnDefaultOnAllExceptions swallows it; an error mode outside the
  // enumeration raises runtime::ERuntimeError "Invalid error reporting
  // mode: %d".
  bool GetScalarData(const TDataQueryContext& context, double& value);
  bool GetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value);
  bool GetStressTensorData(const TDataQueryContext& context, TStressRec& value);
  bool GetStrainTensorData(const TDataQueryContext& context, TStrainRec& value);

  // The lines of the diagnostic message for "error" leaving this root.
  std::vector<std::string> DiagnosticLines(const EDataProvider& error, const TDataQueryContext& context) const;

 private:
  template <class V, class Ask>
  bool Walk(const TDataQueryContext& context, V& value, const V& defaultValue, Ask ask);

  std::vector<std::unique_ptr<TDataProvider>> FDataProviders;
  std::unique_ptr<THintBasedDataProviderCache> FHintBasedDataProviderCache;
};

}  // namespace vrk::results
