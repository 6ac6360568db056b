// Building, writing and reading a storage tree of 2,500 points (each a node
// with a named value and an integer, a double and a string child: 10,000
// nodes) in the three forms.

#include <benchmark/benchmark.h>

#include <sstream>

#include "objectmodel/storage/binary_storage.h"
#include "objectmodel/storage/json_storage.h"
#include "objectmodel/storage/xml_storage.h"

namespace vrk::objectmodel {
namespace {

constexpr int kNodes = 2500;

// The concrete form is chosen here, yet the result comes back as the base storage type, so BM_Save
// goes through the same interface for each form. The pointers from AddChild are used only while
// root is alive.
template <class TForm>
std::unique_ptr<THierarchicStorage> BuildTree() {
  auto root = std::make_unique<TForm>("Points");
  for (int i = 0; i < kNodes; ++i) {
    THierarchicStorage* point = root->AddChild("Point");
    point->SetNamedValue("Index", std::to_string(i));
    point->AddChild("Number")->SetValueAsInt32(i);
    point->AddChild("X")->SetValueAsDouble(i * 0.125);
    point->AddChild("Label")->SetValueAsString("point " + std::to_string(i));
  }
  return root;
}

template <class TForm>
void BM_Build(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildTree<TForm>());
  state.SetItemsProcessed(state.iterations() * kNodes * 4);
}

template <class TForm>
void BM_Save(benchmark::State& state) {
  // Built once before the loop, so the timing covers writing and not building.
  const auto root = BuildTree<TForm>();
  for (auto _ : state) {
    // A new stream for each pass keeps the output from growing; the copy made by str() is part of
    // the measured time.
    std::ostringstream stream;
    root->SaveToStream(stream);
    benchmark::DoNotOptimize(stream.str().size());
  }
  state.SetItemsProcessed(state.iterations() * kNodes * 4);
}

template <class TForm>
void BM_LoadAndRead(benchmark::State& state) {
  const auto root = BuildTree<TForm>();
  std::ostringstream saved;
  root->SaveToStream(saved);
  const std::string text = saved.str();
  const bool preferCaching = state.range(0) != 0;
  for (auto _ : state) {
    // Each pass parses into an empty tree, whose construction and destruction are timed too.
    TForm loaded("Points");
    std::istringstream stream(text);
    loaded.LoadFromStream(stream, preferCaching);
    double sum = 0;
    // The lookup asks for "x" while BuildTree writes "X", so this loop relies on child names
    // matching regardless of case.
    for (int i = 0; i < loaded.ChildCount(); ++i)
      sum += loaded.GetChildByIndex(i)->GetChildByName("x")->GetValueAsDouble(0);
    benchmark::DoNotOptimize(sum);
  }
  // The rate is based on the saved size, which differs per form.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_Build<THSVrkBinaryXML>);
BENCHMARK(BM_Build<THSNativeXML>);
BENCHMARK(BM_Build<THSJSON>);
BENCHMARK(BM_Save<THSVrkBinaryXML>);
BENCHMARK(BM_Save<THSNativeXML>);
BENCHMARK(BM_Save<THSJSON>);
BENCHMARK(BM_LoadAndRead<THSVrkBinaryXML>)->Arg(0)->Arg(1);
BENCHMARK(BM_LoadAndRead<THSNativeXML>)->Arg(1);
BENCHMARK(BM_LoadAndRead<THSJSON>)->Arg(1);

}  // namespace
}  // namespace vrk::objectmodel
