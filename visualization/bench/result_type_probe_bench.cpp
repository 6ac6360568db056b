// Making the result-type mapper of an opened project: the one-element stub
// model built and every quantity asked of its soil chains and of the
// chains of a stub structure of every kind (the work of each project open).

#include <memory>

#include <benchmark/benchmark.h>

#include "materials/client/material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "visualization/stub_result_data.h"

namespace vrk::visualization {
namespace {

void ProbeBenchSetUp() {
  model::InitializeDataModelTexts();
  materials::RegisterSoilMaterialClass();
}

void BM_ResultTypeMapperOverStub(benchmark::State& state) {
  ProbeBenchSetUp();
  const bool is3D = state.range(0) != 0;
  TStubResultData project(is3D, model::TCallType::CalculationResults, false);
  const auto factory = [](bool probeIs3D, model::TCallType callType, bool isMPM) {
    return std::make_unique<TStubResultData>(probeIs3D, callType, isMPM);
  };
  int count = 0;
  for (auto _ : state) {
    const TResultTypeMapper mapper(is3D, model::TCallType::CalculationResults, false, *project.ResultData(), factory);
    count = mapper.Count();
    benchmark::DoNotOptimize(count);
  }
  state.counters["pairs"] = count;
  materials::FreeMaterialClient();
}
BENCHMARK(BM_ResultTypeMapperOverStub)->Arg(0)->Arg(1)->ArgName("3D")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vrk::visualization
