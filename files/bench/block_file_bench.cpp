// Reading speed of large numerical blocks against memcpy of the same bytes.
//
// The file (a double block and an integer block, 384 MiB together) is
// written once into a temporary folder and removed at exit. Each benchmark
// reports bytes per second over the values it reads; compare them with
// BM_MemcpySameBytes: the goal is at least half of it for cmNoCache (values
// copied into the caller's buffer) and cmInMemory (the whole file opened).
// BM_MemcpyIntoNewMemory shows what fresh memory costs before any copy;
// BM_ReadInMemoryFreshStorage reads without reusing freed storage.

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/value_storage.h"

namespace vrk::files {
namespace {

constexpr int kDoubles = 32 * 1024 * 1024;   // 256 MiB
constexpr int kIntegers = 32 * 1024 * 1024;  // 128 MiB
constexpr std::int64_t kValueBytes = std::int64_t{kDoubles} * 8 + std::int64_t{kIntegers} * 4;

class TLargeFile {
 public:
  TLargeFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-bench-XXXXXX").string();
    FFolder = ::mkdtemp(pattern.data());
    FName = (FFolder / "large.bin").string();
    TBinaryFile file;
    file.SetHeader("large blocks");
    std::vector<double> doubles(kDoubles);
    for (int i = 0; i < kDoubles; ++i) doubles[static_cast<std::size_t>(i)] = 0.5 * i;
    file.AddDoubleBlock("DOUBLES").CopyValuesFromBuffer(doubles.data(), kDoubles, -1);
    doubles = {};
    std::vector<std::int32_t> integers(kIntegers);
    for (int i = 0; i < kIntegers; ++i) integers[static_cast<std::size_t>(i)] = i;
    file.AddIntegerBlock("INTEGER").CopyValuesFromBuffer(integers.data(), kIntegers, -1);
    file.SaveAsBinary(FName);
  }
  ~TLargeFile() {
    std::error_code error;
    std::filesystem::remove_all(FFolder, error);
  }
  const std::string& Name() const { return FName; }

 private:
  std::filesystem::path FFolder;
  std::string FName;
};

const TLargeFile& LargeFile() {
  static const TLargeFile file;
  return file;
}

// A buffer whose pages are already mapped, so that only the copy is timed.
std::unique_ptr<std::byte[]> TouchedBuffer(std::size_t size) {
  std::unique_ptr<std::byte[]> buffer(new std::byte[size]);
  std::memset(buffer.get(), 1, size);
  return buffer;
}

void BM_MemcpySameBytes(benchmark::State& state) {
  const auto source = TouchedBuffer(static_cast<std::size_t>(kValueBytes));
  const auto target = TouchedBuffer(static_cast<std::size_t>(kValueBytes));
  for (auto _ : state) {
    std::memcpy(target.get(), source.get(), static_cast<std::size_t>(kValueBytes));
    benchmark::DoNotOptimize(target.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kValueBytes);
}

// The same copy into memory allocated for it, as a reader that keeps the
// values must do: the kernel maps and zeroes every page first.
void BM_MemcpyIntoNewMemory(benchmark::State& state) {
  const auto source = TouchedBuffer(static_cast<std::size_t>(kValueBytes));
  for (auto _ : state) {
    std::unique_ptr<std::byte[]> target(new std::byte[static_cast<std::size_t>(kValueBytes)]);
    std::memcpy(target.get(), source.get(), static_cast<std::size_t>(kValueBytes));
    benchmark::DoNotOptimize(target.get());
    benchmark::ClobberMemory();
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kValueBytes);
}

void ReadAllValues(TBinaryFile& file, std::byte* target) {
  auto& doubles = dynamic_cast<TDoubleBlock&>(*file.GetByName("DOUBLES", btDouble));
  auto& integers = dynamic_cast<TIntegerBlock&>(*file.GetByName("INTEGER", btInteger));
  doubles.CopyValuesToBuffer(target, 0, doubles.Count());
  integers.CopyValuesToBuffer(target + std::int64_t{kDoubles} * 8, 0, integers.Count());
}

void BM_ReadNoCache(benchmark::State& state) {
  const std::string& name = LargeFile().Name();
  const auto target = TouchedBuffer(static_cast<std::size_t>(kValueBytes));
  for (auto _ : state) {
    TBinaryFile file(name, cmNoCache, imIndexOnDemand);
    ReadAllValues(file, target.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kValueBytes);
}

void BM_ReadCacheOnDemand(benchmark::State& state) {
  const std::string& name = LargeFile().Name();
  for (auto _ : state) {
    TBinaryFile file(name, cmCacheOnDemand, imFullIndex);
    auto& doubles = dynamic_cast<TDoubleBlock&>(*file.GetByName("DOUBLES", btDouble));
    auto& integers = dynamic_cast<TIntegerBlock&>(*file.GetByName("INTEGER", btInteger));
    benchmark::DoNotOptimize(doubles.GetValue(kDoubles - 1) + integers.GetValue(kIntegers - 1));
  }
  state.SetBytesProcessed(state.iterations() * kValueBytes);
}

void BM_ReadInMemory(benchmark::State& state) {
  const std::string& name = LargeFile().Name();
  for (auto _ : state) {
    auto file = std::make_unique<TBinaryFile>(name, true);
    auto& doubles = dynamic_cast<TDoubleBlock&>(*file->GetByName("DOUBLES", btDouble));
    benchmark::DoNotOptimize(doubles.GetValue(kDoubles - 1));
    // Giving the memory back is not part of reading.
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kValueBytes);
}

// The same without storage handed on from the previous round: every page
// of the values is mapped and zeroed by the kernel first.
void BM_ReadInMemoryFreshStorage(benchmark::State& state) {
  const std::string& name = LargeFile().Name();
  EndValueStoragePool();
  for (auto _ : state) {
    auto file = std::make_unique<TBinaryFile>(name, true);
    benchmark::DoNotOptimize(file->Count());
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
  }
  StartValueStoragePool();
  state.SetBytesProcessed(state.iterations() * kValueBytes);
}

BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_MemcpyIntoNewMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadNoCache)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadCacheOnDemand)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadInMemoryFreshStorage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadInMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace vrk::files
