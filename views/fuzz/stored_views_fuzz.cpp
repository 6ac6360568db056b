// libFuzzer target of the stored-views reader; build with build.sh.

#include "views/fuzz/stored_views_exercise.h"
#include "views/views_unit.h"

namespace {
// The view kind is registered at the first input, after the unit started.
void ExerciseWithTheFuzzKind(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  static const bool registered = [] {
    vrk::views::fuzz::RegisterFuzzViewKind();
    return true;
  }();
  (void)registered;
  vrk::views::fuzz::ExerciseStoredViews(data, size, scratchFile);
}
}  // namespace

#define VRK_FUZZ_UNIT vrk::views::LibraryUnit
#define VRK_FUZZ_EXERCISE ExerciseWithTheFuzzKind
#define VRK_FUZZ_SCRATCH_NAME "vrk-stored-views-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".SVS"
#include "files/fuzz/scratch_file_target.h"
