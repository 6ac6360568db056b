// libFuzzer target of the scripting server's request parsing, request road
// and envelope opening (server_exercise.h); build with build.sh. A broken
// invariant aborts with its text.

#include <cstdio>
#include <cstdlib>

#include "server/fuzz/server_exercise.h"
#include "server/server_unit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::server::LibraryUnit().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken = vrk::server::fuzz::ExerciseServerInput(data, size);
  if (!broken.empty()) {
    std::fputs(broken.c_str(), stderr);
    std::abort();
  }
  return 0;
}
