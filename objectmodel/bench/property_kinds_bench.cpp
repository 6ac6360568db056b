// Costs of the lookups that code all over the program repeats: the hidden
// toggle test (decided by the run-time dictionary, by the command line, or
// by a missing file in the toggle folder), the compact-key match of an
// enumeration text, and a settings save and load through the XML form.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "objectmodel/enum_property.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/settings.h"

namespace vrk::objectmodel {
namespace {

void BM_HiddenToggleRunTime(benchmark::State& state) {
  SetHiddenSetting("BENCH_RUNTIME_TOGGLE", true);
  for (auto _ : state) benchmark::DoNotOptimize(HiddenSettingEnabled("BENCH_RUNTIME_TOGGLE"));
  ClearHiddenSetting("BENCH_RUNTIME_TOGGLE");
}
BENCHMARK(BM_HiddenToggleRunTime);

void BM_HiddenToggleFolderMiss(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(HiddenSettingEnabled("BENCH_TOGGLE_THAT_IS_NOWHERE"));
}
BENCHMARK(BM_HiddenToggleFolderMiss);

std::vector<std::string> SoilModelTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 40; ++i) texts.push_back("Soil model (" + std::to_string(i) + "a)");
  return texts;
}

class TBenchEnumHost : public TVrkObservableObject {
  VRK_CLASS(TBenchEnumHost)
 public:
  explicit TBenchEnumHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const TEnumerationProperty<> Model{"Model", {.texts = SoilModelTexts()}};
  VRK_PROPERTIES(Model)
};
void BM_EnumerationCompactKeyLookup(benchmark::State& state) {
  auto host = VrkNew<TBenchEnumHost>(nullptr);
  TIPEnumeration* property = &host->Property(TBenchEnumHost::Model);
  for (auto _ : state) benchmark::DoNotOptimize(property->GetStrValueAsIndexIfValid("SOIL MODEL-(39A)"));
}
BENCHMARK(BM_EnumerationCompactKeyLookup);

void BM_SettingsSaveAndLoad(benchmark::State& state) {
  const auto file =
      std::filesystem::temp_directory_path() / ("vrk_bench_" + std::to_string(::getpid()) + ".settings.xml");
  auto settings = VrkNew<TVrkSettingsWithDefault>(nullptr);
  for (int i = 0; i < state.range(0); ++i) {
    settings->SetString("Text" + std::to_string(i), "value " + std::to_string(i));
    settings->SetDouble("Number" + std::to_string(i), i * 0.1);
  }
  auto loaded = VrkNew<TVrkSettingsWithDefault>(nullptr);
  for (auto _ : state) {
    settings->SaveToFile(file.string());
    loaded->LoadFromFile(file.string());
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_SettingsSaveAndLoad)->Arg(10)->Arg(200);

}  // namespace
}  // namespace vrk::objectmodel
