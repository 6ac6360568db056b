// libFuzzer target of the curve-point file readers; build with
// views/fuzz/build.sh.

#include "curves/curves_unit.h"
#include "curves/fuzz/curve_points_exercise.h"

namespace {
void ExerciseAndCheck(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  if (!vrk::curves::fuzz::ExerciseCurvePointFiles(data, size, scratchFile)) __builtin_trap();
}
}  // namespace

#define VRK_FUZZ_UNIT vrk::curves::LibraryUnit
#define VRK_FUZZ_EXERCISE ExerciseAndCheck
#define VRK_FUZZ_SCRATCH_NAME "vrk-curve-points-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".nsl"
#include "files/fuzz/scratch_file_target.h"
