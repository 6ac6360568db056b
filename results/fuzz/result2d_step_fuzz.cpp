// libFuzzer target of the 2D step-result loader; build with
// build_result2d.sh.

#include "files/files_unit.h"
#include "results/fuzz/result2d_step_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::results::fuzz::ExerciseResult2DStep
#define VRK_FUZZ_SCRATCH_NAME "vrk-result2d-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".001"
#include "files/fuzz/scratch_file_target.h"
