#pragma once
// The probe models of the opened project's result-type mapper: a stub
// model of the project's dimension, kind of call and mode, made anew for
// each mapper and freed once it has been probed. The stub reads nothing of
// the project, so the mapper's answers depend only on what the result
// providers can derive.

#include "visualization/result_type_mapper.h"

namespace vrk::app {

visualization::TResultTypeProbeModelFactory StubResultTypeProbeModels();

}  // namespace vrk::app
