#include "app/result_type_probe_models.h"

#include <memory>

#include "visualization/stub_result_data.h"

namespace vrk::app {

visualization::TResultTypeProbeModelFactory StubResultTypeProbeModels() {
  return [](bool is3D, model::TCallType callType, bool isMPM) -> std::unique_ptr<visualization::IResultTypeProbeModel> {
    return std::make_unique<visualization::TStubResultData>(is3D, callType, isMPM);
  };
}

}  // namespace vrk::app
