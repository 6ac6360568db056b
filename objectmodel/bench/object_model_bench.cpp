// Hot paths of the object model: property lookup by name through the
// per-class radix index, GUID lookups in the striped register, unique-name
// generation under mass creation, and notification passes.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/radix_tree.h"
#include "objectmodel/unique_id.h"
#include "objectmodel/vrk_object.h"

namespace vrk::objectmodel {
namespace {

const std::vector<std::unique_ptr<TProperty<TIPInteger>>>& BenchKeys() {
  static const auto keys = [] {
    std::vector<std::unique_ptr<TProperty<TIPInteger>>> made;
    for (int i = 0; i < 40; ++i)
      made.push_back(std::make_unique<TProperty<TIPInteger>>("Property" + std::to_string(i)));
    return made;
  }();
  return keys;
}

class TBenchHost : public TVrkObservableObject {
  VRK_CLASS(TBenchHost)
 public:
  explicit TBenchHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
  static void DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list) {
    for (const auto& key : BenchKeys()) key->AddTo(list);
  }
};

void BM_PropertyByName(benchmark::State& state) {
  auto host = VrkNew<TBenchHost>(nullptr);
  const std::vector<std::string> names = {"Name", "property17", "PROPERTY39", "Comments", "Property3"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(host->GetIntrinsicPropertyByName(names[i++ % names.size()]));
  }
}
BENCHMARK(BM_PropertyByName);

void BM_RadixTreeLookup(benchmark::State& state) {
  TRadixTree<int> tree(true);
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("command_name_" + std::to_string(i));
  for (std::size_t i = 0; i < keys.size(); ++i) tree.AddOrSet(keys[i], static_cast<int>(i));
  std::size_t i = 0;
  int value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tree.TryGetValue(keys[i++ % keys.size()], value));
}
BENCHMARK(BM_RadixTreeLookup);

void BM_UniqueIDRegisterGet(benchmark::State& state) {
  TUniqueIDRegister& reg = GlobalUniqueIDRegister();
  std::vector<TUniqueID> ids;
  int object = 0;
  for (int i = 0; i < 100000; ++i) ids.push_back(reg.Add(&object));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(reg.Get(ids[i++ % ids.size()]));
  for (const TUniqueID& id : ids) reg.Delete(id);
}
BENCHMARK(BM_UniqueIDRegisterGet);

// Mass creation under a manager in high-performance mode: every object
// gets a unique default name (Plate_1, Plate_2, ...) through the hints.
void BM_MassCreationWithUniqueNames(benchmark::State& state) {
  for (auto _ : state) {
    TVrkObjectManager manager;
    manager.BeginHighPerformanceMode();
    std::vector<TVrkOwned<TVrkObject>> objects;
    objects.reserve(static_cast<std::size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) objects.push_back(VrkNew<TVrkObject>(&manager));
    objects.clear();
    manager.EndHighPerformanceMode();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MassCreationWithUniqueNames)->Arg(10000);

void BM_NotifyTenObservers(benchmark::State& state) {
  TObservable observable;
  int calls = 0;
  std::vector<std::unique_ptr<TObserver>> observers;
  for (int i = 0; i < 10; ++i) {
    observers.push_back(std::make_unique<TObserver>(TObserver::TNotifyEvent([&](TRootObject*) { ++calls; })));
    observable.AttachObserver(observers.back().get());
  }
  for (auto _ : state) observable.NotifyObservers();
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_NotifyTenObservers);

}  // namespace
}  // namespace vrk::objectmodel
