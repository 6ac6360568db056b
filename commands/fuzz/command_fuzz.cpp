// libFuzzer target of the tokenizer and the interpreter over the exercise
// objects; build with build.sh. A broken invariant aborts with its text.

#include <cstdio>
#include <cstdlib>

#include "commands/commands_unit.h"
#include "commands/fuzz/command_exercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::commands::LibraryUnit().Initialise();
  vrk::commands::testing::RegisterTestCommands();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = vrk::commands::fuzz::ExerciseCommandText(data, size);
  if (!broken.empty()) {
    std::fputs(broken.c_str(), stderr);
    std::abort();
  }
  return 0;
}
