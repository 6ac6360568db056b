// Memory and time of one object with 40 integer properties: make it, touch
// every property (read its value through the property object), free it.
// Bytes are counted by replacing the global allocation functions of this
// program; the count covers only the measured loop.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "objectmodel/observable_object.h"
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

class TFortyIntegers : public TVrkObservableObject {
  VRK_DECLARE_CLASS(TFortyIntegers)
 public:
  explicit TFortyIntegers(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};
VRK_IMPLEMENT_CLASS(TFortyIntegers, TVrkObservableObject)

void DeclareFortyIntegers() {
  static const bool declared = [] {
    TFortyIntegers::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList& list) {
      for (int i = 0; i < kIntegerCount; ++i) list.Add("Int" + std::to_string(i), TIPInteger::StaticClass(), {}, "");
    });
    return true;
  }();
  (void)declared;
}

void BM_ObjectWithFortyIntegers(benchmark::State& state) {
  DeclareFortyIntegers();
  // Warm up: the class's declaration list is built once per class.
  { auto warm = VrkNew<TFortyIntegers>(nullptr); benchmark::DoNotOptimize(warm->GetIntrinsicProperty(0)); }
  const int first = ClassIntrinsicPropertyDeclarations(TFortyIntegers::StaticClass()).Count() - kIntegerCount;
  gBytes = 0;
  gAllocations = 0;
  gCounting = true;
  for (auto _ : state) {
    auto object = VrkNew<TFortyIntegers>(nullptr);
    std::int64_t sum = 0;
    for (int i = 0; i < kIntegerCount; ++i) {
      sum += static_cast<TIPInteger*>(object->GetIntrinsicProperty(first + i))->Value();
    }
    benchmark::DoNotOptimize(sum);
  }
  gCounting = false;
  const double objects = static_cast<double>(state.iterations());
  state.counters["bytes_per_object"] = static_cast<double>(gBytes.load()) / objects;
  state.counters["allocations_per_object"] = static_cast<double>(gAllocations.load()) / objects;
}
BENCHMARK(BM_ObjectWithFortyIntegers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vrk::objectmodel
