// libFuzzer target of the 3D step-result loader; build with build.sh.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/files_unit.h"
#include "results/fuzz/result3d_loader_exercise.h"
#include "results/results_unit.h"

namespace {
const std::string& ScratchFolder() {
  // Built on the first call and then reused; the process id keeps parallel jobs from overwriting
  // each other's step files.
  static const std::string name =
      (std::filesystem::temp_directory_path() / ("vrk-result3d-fuzz-" + std::to_string(::getpid()))).string();
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::results::LibraryUnit().Initialise();
  // Must happen before the first input, since the exercise needs an existing folder.
  std::filesystem::create_directories(ScratchFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The folder outlives each input: the project files are written once, then only data.001 and
  // data.w01 are replaced.
  vrk::results::fuzz::ExerciseResult3DLoader(data, size, ScratchFolder());
  return 0;
}
