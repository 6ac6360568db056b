#include "results/results_unit.h"

#include "model/model_unit.h"
#include "objectmodel/hidden_toggles.h"
#include "results/store/data_provider_registry.h"
#include "results/store/data_query_context.h"
#include "results/store/rodkin_data_providers.h"
#include "runtime/logging.h"

namespace vrk::results {

namespace {

void InitialiseResults() {
  RegisterDataProviderClass<TAtomicMaterialPointDataProviderRodkin>("TAtomicMaterialPointDataProviderRodkin");
  // Read once: every query context copies the start-up value.
  const bool returnDefault = objectmodel::HiddenSettingEnabled("OUTPUT_GETDATA_RETURN_DEFAULT_ON_ERROR");
  SetReturnDefaultOnAllExceptionsAtStartUp(returnDefault);
  // The switch hides every failing query behind a default value, so say
  // once that it is on.
  if (returnDefault)
    runtime::LogInfo("OUTPUT_GETDATA_RETURN_DEFAULT_ON_ERROR is on: failing result queries return their default value");
}

void FinaliseResults() { TDataProviderRegistry::Finalize(); }

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("results", {&model::LibraryUnit()}, InitialiseResults, FinaliseResults);
  return unit;
}

}  // namespace vrk::results
