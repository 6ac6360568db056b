// libFuzzer target of the structure builder; build with build.sh.

#include <cstdint>

#include "model/fuzz/structure_builder_exercise.h"
#include "model/model_unit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::model::LibraryUnit().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vrk::model::fuzz::ExerciseStructureBuilder(data, size);
  return 0;
}
