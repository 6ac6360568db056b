/*
 * Answers queries for scalars, vectors, stress tensors and strain tensors by asking the root's
 * providers in order until one has the value. A provider fetches first and post-processes only an
 * answer; atomic providers convert units there, while derived ones can send further queries back
 * to the root, so a single question may pass through the root several times. Exceptions gain a
 * path line at each provider they leave, except when memory runs out. The root finally decides, by
 * the context's error reporting mode, whether a missing value raises, gives the default or sets
 * the error status. An optional cache remembers which provider answered.
 */
#include "results/store/data_provider.h"

#include <exception>
#include <new>
#include <typeinfo>

#include "model/definitions/contour_type_tables.h"
#include "results/fixed_bound_clamp.h"
#include "results/store/result_data.h"

namespace vrk::results {

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  // The break goes between lines only, so an empty entry becomes a blank line and the text has no
  // trailing break.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace

TRootDataProvider& TDataProvider::RootDataProvider() const {
  if (FRootDataProvider == nullptr) throw EDataProviderGetRootDataProvider();
  return *FRootDataProvider;
}

std::string TDataProvider::QualifiedName() const {
  // typeid of the object gives its concrete class, so traces and provider lists name the actual
  // provider although this code is in the base.
  const auto [unit, name] = TypeUnitAndClassName(typeid(*this));
  return unit + "." + name;
}

// Shared by the four typed queries, which supply the fetch and post-process members and a type
// name used only in the path line. On a false answer "value" is not post-processed and may hold
// whatever the fetch left in it.
template <class V, class Slot, class PostProcess>
bool TDataProvider::GetData(const TDataQueryContext& context, V& value, const char* typeName, Slot slot,
                            PostProcess postProcess) {
  // Kept as a function so that the text is built only when a query fails. Its shape is
  // unit.Class.GetData<Double>(identifier).
  auto pathLine = [&] {
    return QualifiedName() + ".GetData<" + typeName + ">(" + model::ContourTypeIdentifiers()[context.FContourType] +
           ")";
  };
  try {
    const bool answered = (this->*slot)(context, value);
    if (answered) (this->*postProcess)(context, value);
    return answered;
  } catch (EDataProvider& error) {
    // The innermost provider adds its line first and the outer ones follow as the exception
    // travels up. The plain rethrow keeps the same object with its lines.
    error.AddQueryPathLine(pathLine());
    throw;
  } catch (const std::bad_alloc&) {
    // Memory ran out: no fault of the query, and its caller says so.
    throw;
  } catch (const std::exception& error) {
    // The original exception type ends here; its class name and message live on in the wrapper.
    EDataProviderExceptionWrapper wrapper(TypeUnitAndClassName(typeid(error)).second, error.what());
    wrapper.AddQueryPathLine(pathLine());
    throw wrapper;
  }
}

bool TDataProvider::GetScalarData(const TDataQueryContext& context, double& value) {
  return GetData(context, value, "Double", &TDataProvider::DoGetScalarData, &TDataProvider::PostProcessScalarData);
}
bool TDataProvider::GetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  return GetData(context, value, "TVrkPointRec", &TDataProvider::DoGetVectorData,
                 &TDataProvider::PostProcessVectorData);
}
bool TDataProvider::GetStressTensorData(const TDataQueryContext& context, TStressRec& value) {
  return GetData(context, value, "TStressRec", &TDataProvider::DoGetStressTensorData,
                 &TDataProvider::PostProcessStressTensorData);
}
bool TDataProvider::GetStrainTensorData(const TDataQueryContext& context, TStrainRec& value) {
  return GetData(context, value, "TStrainRec", &TDataProvider::DoGetStrainTensorData,
                 &TDataProvider::PostProcessStrainTensorData);
}

// The defaults decline, so a provider overrides only the kinds it can answer and the root moves on
// to the next one.
bool TDataProvider::DoGetScalarData(const TDataQueryContext&, double&) { return false; }
bool TDataProvider::DoGetVectorData(const TDataQueryContext&, geometry::TVrkPointRec&) { return false; }
bool TDataProvider::DoGetStressTensorData(const TDataQueryContext&, TStressRec&) { return false; }
bool TDataProvider::DoGetStrainTensorData(const TDataQueryContext&, TStrainRec&) { return false; }

// Scalars alone are held to the fixed bounds of their contour type; the other three kinds pass
// through unchanged.
void TDataProvider::PostProcessScalarData(const TDataQueryContext& context, double& value) {
  value = ClampToFixedBounds(context.FContourType, value);
}
void TDataProvider::PostProcessVectorData(const TDataQueryContext&, geometry::TVrkPointRec&) {}
void TDataProvider::PostProcessStressTensorData(const TDataQueryContext&, TStressRec&) {}
void TDataProvider::PostProcessStrainTensorData(const TDataQueryContext&, TStrainRec&) {}

// These groups go to the unit conversion in all four post-processing steps below.
TResultGroupSet TAtomicDataProvider::SourceResultGroups(const TDataQueryContext& context) const {
  return ResultGroupsOf(context.FContourType);
}

// The conversion must precede the base step, so that the bounds are compared with the converted
// value: a raw 1500 that converts to 1.5 is clamped as 1.5.
void TAtomicDataProvider::PostProcessScalarData(const TDataQueryContext& context, double& value) {
  context.GetResultData().ApplyUnitConversion(context.FContourType, value, SourceResultGroups(context));
  TDataProvider::PostProcessScalarData(context, value);
}
void TAtomicDataProvider::PostProcessVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  // Pointers to the components let the conversion change "value" in place; the tensors below do
  // the same with six.
  double* const components[] = {&value.X, &value.Y, &value.Z};
  context.GetResultData().ApplyUnitConversion(context.FContourType, components, SourceResultGroups(context));
  TDataProvider::PostProcessVectorData(context, value);
}
void TAtomicDataProvider::PostProcessStressTensorData(const TDataQueryContext& context, TStressRec& value) {
  double* const components[] = {&value.Sxx, &value.Syy, &value.Szz, &value.Sxy, &value.Syz, &value.Szx};
  context.GetResultData().ApplyUnitConversion(context.FContourType, components, SourceResultGroups(context));
  TDataProvider::PostProcessStressTensorData(context, value);
}
void TAtomicDataProvider::PostProcessStrainTensorData(const TDataQueryContext& context, TStrainRec& value) {
  double* const components[] = {&value.Exx, &value.Eyy, &value.Ezz, &value.Gxy, &value.Gyz, &value.Gzx};
  context.GetResultData().ApplyUnitConversion(context.FContourType, components, SourceResultGroups(context));
  TDataProvider::PostProcessStrainTensorData(context, value);
}

// Starts with the default and ignores the answer flag, so the caller gets a usable value even when
// no provider answers. The root begins again at its first provider, so a provider must not pass on
// the very query it is answering, or it could be asked again without end. The three functions
// below work the same way.
double TDerivedDataProvider::GetRootScalarData(const TDataQueryContext& context) const {
  double value = context.FDefaultScalar;
  RootDataProvider().GetScalarData(context, value);
  return value;
}
geometry::TVrkPointRec TDerivedDataProvider::GetRootVectorData(const TDataQueryContext& context) const {
  geometry::TVrkPointRec value = context.FDefaultVector;
  RootDataProvider().GetVectorData(context, value);
  return value;
}
TStressRec TDerivedDataProvider::GetRootStressTensorData(const TDataQueryContext& context) const {
  TStressRec value = context.FDefaultStressTensor;
  RootDataProvider().GetStressTensorData(context, value);
  return value;
}
TStrainRec TDerivedDataProvider::GetRootStrainTensorData(const TDataQueryContext& context) const {
  TStrainRec value = context.FDefaultStrainTensor;
  RootDataProvider().GetStrainTensorData(context, value);
  return value;
}

TDataProvider* THintBasedDataProviderCache::GetDataProviderFor(const TDataQueryContext& context) const {
  TDataProviderHintData key;
  key.PopulateFrom(context);
  const auto found = FHintDataToDataProvider.find(key);
  // Null means either that the key is unknown or that Add found it ambiguous; the root walks its
  // list in both cases.
  return found == FHintDataToDataProvider.end() ? nullptr : found->second;
}

void THintBasedDataProviderCache::Add(const TDataQueryContext& context, TDataProvider* provider) {
  TDataProviderHintData key;
  key.PopulateFrom(context);
  const auto [entry, inserted] = FHintDataToDataProvider.emplace(key, provider);
  // A key answered by two different providers is no reliable hint and is blanked for good: after A
  // and then B the entry is null, and a later A still differs from null and leaves it so.
  if (!inserted && entry->second != provider) entry->second = nullptr;
}

TRootDataProvider::~TRootDataProvider() {
  // The cache holds plain pointers to the providers, so it goes before they are destroyed.
  FHintBasedDataProviderCache.reset();
  FDataProviders.clear();
}

// The order of adoption is the order of asking. The returned reference stays valid when the list
// grows, because only the owning pointers move.
TDataProvider& TRootDataProvider::Adopt(std::unique_ptr<TDataProvider> provider) {
  FDataProviders.push_back(std::move(provider));
  return *FDataProviders.back();
}

void TRootDataProvider::SetupLocalCaching() {
  // A repeated call keeps the existing cache and its hints.
  if (FHintBasedDataProviderCache == nullptr)
    FHintBasedDataProviderCache = std::make_unique<THintBasedDataProviderCache>();
}

std::vector<std::string> TRootDataProvider::DiagnosticLines(const EDataProvider& error,
                                                            const TDataQueryContext& context) const {
  std::vector<std::string> lines;
  lines.push_back("Data-query failed for " + model::ContourTypeIdentifiers()[context.FContourType]);
  lines.emplace_back();
  lines.emplace_back("Stack-trace:");
  for (const std::string& line : error.QueryPathStackTrace()) lines.push_back("\t" + line);
  lines.emplace_back();
  lines.emplace_back("Data providers:");
  for (const auto& provider : FDataProviders) lines.push_back("\t" + provider->QualifiedName());
  lines.emplace_back();
  lines.emplace_back("Data context:");
  context.ToStrings(lines);
  // The extra section appears only when the error carries context information.
  if (!error.ContextInfo().empty()) {
    lines.emplace_back();
    lines.push_back(error.ContextInfo());
  }
  return lines;
}

// Tries the hinted provider, then the whole list, and returns true at the first answer. Every
// other return is false with "value" set to the default; the remaining outcomes are exceptions.
template <class V, class Ask>
bool TRootDataProvider::Walk(const TDataQueryContext& context, V& value, const V& defaultValue, Ask ask) {
  bool result = false;
  // A quantity the step was found to lack (a block missing or empty) has no
  // value anywhere: every view that derives from it gets the default, never
  // the stale or empty buffer behind it, nor a failed query.
  const auto type = static_cast<std::size_t>(context.FContourType);
  // The range test comes first so that only a valid contour type reaches the presence query. A
  // context without result data skips the check.
  if (context.FResultData != nullptr && type < model::kContourTypeCount &&
      !context.FResultData->IsContourTypePresent(context.FContourType)) {
    // An absent quantity does not raise even in ermRaiseException mode; only ermSetErrorStatus
    // leaves a mark.
    if (context.FErrorReportingMode == ermSetErrorStatus) context.SetErrorStatus(true);
    value = defaultValue;
    return false;
  }
  try {
    TDataProvider* cached =
        FHintBasedDataProviderCache != nullptr ? FHintBasedDataProviderCache->GetDataProviderFor(context) : nullptr;
    // A hint may be wrong: when the hinted provider declines, the full walk follows and may find
    // another, whereupon Add blanks the hint.
    if (cached != nullptr && ask(*cached)) return true;
    for (const auto& provider : FDataProviders) {
      // The first answer wins, so position in the list is priority.
      if (ask(*provider)) {
        if (FHintBasedDataProviderCache != nullptr) FHintBasedDataProviderCache->Add(context, provider.get());
        return true;
      }
    }
    switch (context.FErrorReportingMode) {
      // Thrown inside the try block on purpose of reaching the handler below, which adds the
      // diagnostics or turns it into the default.
      case ermRaiseException: throw EDataProviderResultNotAvailable();
      case ermReturnDefault: break;
      case ermSetErrorStatus: context.SetErrorStatus(true); break;
      default:
        throw runtime::ERuntimeError("Invalid error reporting mode: " +
                                     std::to_string(static_cast<int>(context.FErrorReportingMode)));
    }
    // Providers that declined may have written into "value", so it is set again here.
    value = defaultValue;
  } catch (EDataProvider& error) {
    // ermSetErrorStatus swallows the exception and marks the context. In the other modes it is
    // raised again unless the context wants defaults for all exceptions, so ermReturnDefault by
    // itself covers a missing answer, not a failing provider.
    if (context.FErrorReportingMode == ermSetErrorStatus) {
      context.SetErrorStatus(true);
    } else if (!context.FReturnDefaultOnAllExceptions) {
      // For a nested query the outer root call writes the message anew, with the path lines added
      // since.
      error.SetMessage(JoinLines(DiagnosticLines(error, context)));
      throw;
    }
    value = defaultValue;
  }
  return result;
}

// Compares only the front of the list: providers A, B, C match the classes A, B. With local
// caching the answer is false, as a hint could be asked ahead of the list order.
bool TRootDataProvider::StartsWithExactly(std::span<const std::type_info* const> classes) const {
  if (HasLocalCaching() || FDataProviders.size() < classes.size()) return false;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const TDataProvider& provider = *FDataProviders[i];
    // Compares exact classes; an object of a derived class does not match its base.
    if (typeid(provider) != *classes[i]) return false;
  }
  return true;
}

// The lambda writes to the same "value" that Walk receives, so an answer needs no copying and Walk
// can overwrite it with the default. The other three kinds follow this pattern.
bool TRootDataProvider::GetScalarData(const TDataQueryContext& context, double& value) {
  return Walk(context, value, context.FDefaultScalar,
              [&](TDataProvider& provider) { return provider.GetScalarData(context, value); });
}
bool TRootDataProvider::GetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  return Walk(context, value, context.FDefaultVector,
              [&](TDataProvider& provider) { return provider.GetVectorData(context, value); });
}
bool TRootDataProvider::GetStressTensorData(const TDataQueryContext& context, TStressRec& value) {
  return Walk(context, value, context.FDefaultStressTensor,
              [&](TDataProvider& provider) { return provider.GetStressTensorData(context, value); });
}
bool TRootDataProvider::GetStrainTensorData(const TDataQueryContext& context, TStrainRec& value) {
  return Walk(context, value, context.FDefaultStrainTensor,
              [&](TDataProvider& provider) { return provider.GetStrainTensorData(context, value); });
}

}  // namespace vrk::results
