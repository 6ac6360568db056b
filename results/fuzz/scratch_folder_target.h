#pragma once
// The shared body of the loader fuzz targets: the results unit is
// initialised once, and each input goes to an exercise together with a
// scratch folder of its own per process, so parallel fuzzing jobs do not
// meet. A target defines VRK_FUZZ_EXERCISE (the exercise function) and
// VRK_FUZZ_SCRATCH_NAME (the folder's stem) and includes this header once.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "results/results_unit.h"

namespace {
const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() / (VRK_FUZZ_SCRATCH_NAME "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::results::LibraryUnit().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VRK_FUZZ_EXERCISE(data, size, ScratchFolder());
  return 0;
}
