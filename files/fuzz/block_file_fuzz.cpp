// libFuzzer target of the block file reader; build with build.sh.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/files_unit.h"
#include "files/fuzz/block_file_exercise.h"

namespace {
std::string& ScratchFile() {
  static std::string name = (std::filesystem::temp_directory_path() /
                             ("vrk-block-fuzz-" + std::to_string(::getpid()) + ".bin"))
                                .string();
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::files::LibraryUnit().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vrk::files::fuzz::ExerciseBlockFile(data, size, ScratchFile());
  return 0;
}
