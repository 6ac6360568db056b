// libFuzzer target of the 2D input file loader; build with build.sh.

#include "results/fuzz/mesh_2d_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::results::fuzz::ExerciseInputFile
#define VRK_FUZZ_SCRATCH_NAME "vrk-inp-fuzz"
#include "results/fuzz/scratch_folder_target.h"
