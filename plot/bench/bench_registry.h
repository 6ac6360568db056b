#pragma once
// The user registry the plot benchmarks' render settings read, in a scratch
// folder of the process's own. The folder goes with the fixtures after the
// run (bench_support/bench_fixtures.h), so that no run leaves it behind in
// the temporary folder.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "bench_support/bench_fixtures.h"
#include "runtime/user_registry.h"

namespace vrk::plot::bench_registry {

class TScratchRegistry {
 public:
  explicit TScratchRegistry(const std::string& prefix)
      : FFolder(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
    std::filesystem::create_directories(FFolder);
    FRegistry = std::make_unique<runtime::TUserRegistry>(FFolder / "registry.json");
  }
  ~TScratchRegistry() {
    // The registry may write its file as it goes.
    FRegistry.reset();
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }
  TScratchRegistry(const TScratchRegistry&) = delete;
  TScratchRegistry& operator=(const TScratchRegistry&) = delete;

  runtime::TUserRegistry& Registry() { return *FRegistry; }

 private:
  std::filesystem::path FFolder;
  std::unique_ptr<runtime::TUserRegistry> FRegistry;
};

// The program's one registry, made on first use.
inline runtime::TUserRegistry& BenchRegistry() {
  static TScratchRegistry* registry = vrk::bench::KeepFixture(std::make_unique<TScratchRegistry>("vrk_plot_bench_"));
  return registry->Registry();
}

}  // namespace vrk::plot::bench_registry
