#include "results/providers/provider_project.h"

#include "results/store/result_data.h"
#include "runtime/errors.h"

namespace vrk::results {

const IProviderProject& ProviderProjectOf(const TResultData& resultData) {
  const auto* project = dynamic_cast<const IProviderProject*>(&resultData.Project());
  if (project == nullptr)
    throw runtime::ERuntimeError("The project of the result store gives no provider information.");
  return *project;
}

}  // namespace vrk::results
