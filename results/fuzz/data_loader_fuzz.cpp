// libFuzzer target of the calculation-results data loader; build with
// build.sh.

#include "results/fuzz/data_loader_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::results::fuzz::ExerciseDataLoader
#define VRK_FUZZ_SCRATCH_NAME "vrk-data-loader-fuzz"
#include "results/fuzz/scratch_folder_target.h"
