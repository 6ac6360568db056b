// libFuzzer target of the INI reader and the kernel log; build with build.sh.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/files_unit.h"
#include "files/fuzz/ini_exercise.h"

namespace {
std::string& ScratchFile() {
  static std::string name =
      (std::filesystem::temp_directory_path() / ("vrk-ini-fuzz-" + std::to_string(::getpid()) + ".log")).string();
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::files::LibraryUnit().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vrk::files::fuzz::ExerciseIniFile(data, size, ScratchFile());
  return 0;
}
