// libFuzzer target of the 2D step-result loader; build with build.sh.

#include "results/fuzz/result2d_step_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::results::fuzz::ExerciseResult2DStep
#define VRK_FUZZ_SCRATCH_NAME "vrk-result2d-fuzz"
#include "results/fuzz/scratch_folder_target.h"
