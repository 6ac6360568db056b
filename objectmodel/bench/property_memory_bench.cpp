// Memory and time of one object with 40 integer properties: make it, touch
// every property (read its value), free it; through the keys, through the
// property objects, and without touching anything.
// Bytes are counted by replacing the global allocation functions of this
// program; the count covers only the measured loop.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/vrk_object.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gBytes{0};
std::atomic<std::size_t> gAllocations{0};

void* CountedAllocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) {
    gBytes.fetch_add(size, std::memory_order_relaxed);
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vrk::objectmodel {
namespace {

constexpr int kIntegerCount = 40;

// The keys Int0 .. Int39, made once.
const std::vector<std::unique_ptr<TProperty<TIPInteger>>>& IntegerKeys() {
  static const auto keys = [] {
    std::vector<std::unique_ptr<TProperty<TIPInteger>>> made;
    for (int i = 0; i < kIntegerCount; ++i)
      made.push_back(std::make_unique<TProperty<TIPInteger>>("Int" + std::to_string(i)));
    return made;
  }();
  return keys;
}

class TFortyIntegers : public TVrkObservableObject {
  VRK_CLASS(TFortyIntegers)
 public:
  explicit TFortyIntegers(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
  // Forty keys are easier made in a loop than listed with VRK_PROPERTIES.
  static void DeclareOwnProperties(TVrkIntrinsicPropertyDeclarationList& list) {
    for (const auto& key : IntegerKeys()) key->AddTo(list);
  }
};

template <class TTouch>
void MeasureObjects(benchmark::State& state, TTouch touch) {
  // Warm up: the class's declaration list is built once per class.
  {
    auto warm = VrkNew<TFortyIntegers>(nullptr);
    benchmark::DoNotOptimize(touch(*warm));
  }
  gBytes = 0;
  gAllocations = 0;
  gCounting = true;
  for (auto _ : state) {
    auto object = VrkNew<TFortyIntegers>(nullptr);
    benchmark::DoNotOptimize(touch(*object));
  }
  gCounting = false;
  const double objects = static_cast<double>(state.iterations());
  state.counters["bytes_per_object"] = static_cast<double>(gBytes.load()) / objects;
  state.counters["allocations_per_object"] = static_cast<double>(gAllocations.load()) / objects;
}

// Reads every value through its key: no property objects are made.
void BM_ObjectWithFortyIntegers(benchmark::State& state) {
  MeasureObjects(state, [](const TFortyIntegers& object) {
    std::int64_t sum = 0;
    for (const auto& key : IntegerKeys()) sum += object.Get(*key);
    return sum;
  });
}
BENCHMARK(BM_ObjectWithFortyIntegers)->Unit(benchmark::kMicrosecond);

// Reads every value through its property object (the generic path of
// editors, storage and commands): the object's property objects are made.
void BM_ObjectWithFortyIntegersPropertyObjects(benchmark::State& state) {
  MeasureObjects(state, [](const TFortyIntegers& object) {
    const int first = object.IntrinsicPropertiesCount() - kIntegerCount;
    std::int64_t sum = 0;
    for (int i = 0; i < kIntegerCount; ++i)
      sum += static_cast<TIPInteger*>(object.GetIntrinsicProperty(first + i))->Value();
    return sum;
  });
}
BENCHMARK(BM_ObjectWithFortyIntegersPropertyObjects)->Unit(benchmark::kMicrosecond);

// An object of the class whose properties are never touched.
void BM_ObjectWithFortyIntegersUntouched(benchmark::State& state) {
  MeasureObjects(state, [](const TFortyIntegers& object) { return object.UniqueID().Bytes[0]; });
}
BENCHMARK(BM_ObjectWithFortyIntegersUntouched)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vrk::objectmodel
