// libFuzzer target of the user-formula reader; build with build.sh.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/files_unit.h"
#include "files/fuzz/formula_exercise.h"

namespace {
std::string& ScratchFile() {
  static std::string name =
      (std::filesystem::temp_directory_path() / ("vrk-formula-fuzz-" + std::to_string(::getpid()) + ".xml")).string();
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::files::LibraryUnit().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vrk::files::fuzz::ExerciseFormulaFile(data, size, ScratchFile());
  return 0;
}
