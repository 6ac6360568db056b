#pragma once
// The shared body of the fuzz targets that write each input to a scratch
// file and hand it to an exercise: the unit is initialised once, and the
// scratch file is unique per process so parallel fuzzing jobs do not meet.
// A target defines VRK_FUZZ_EXERCISE (the exercise function),
// VRK_FUZZ_SCRATCH_NAME and VRK_FUZZ_SCRATCH_EXTENSION (the scratch file's
// stem and extension) and includes this header once. A target of a later
// library also defines VRK_FUZZ_UNIT (that library's LibraryUnit, its header
// included first); the files library's unit is the default.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#ifndef VRK_FUZZ_UNIT
#include "files/files_unit.h"
#define VRK_FUZZ_UNIT vrk::files::LibraryUnit
#endif

namespace {
const std::string& ScratchFile() {
  static const std::string name =
      (std::filesystem::temp_directory_path() /
       (VRK_FUZZ_SCRATCH_NAME "-" + std::to_string(::getpid()) + VRK_FUZZ_SCRATCH_EXTENSION))
          .string();
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  VRK_FUZZ_UNIT().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  VRK_FUZZ_EXERCISE(data, size, ScratchFile());
  return 0;
}
