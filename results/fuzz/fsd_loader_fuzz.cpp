// libFuzzer target of TFsdLoader; build with build.sh.

#include "results/fuzz/mesh3d_loaders_exercise.h"
#include "results/results_unit.h"

#define VRK_FUZZ_UNIT vrk::results::LibraryUnit
#define VRK_FUZZ_EXERCISE vrk::results::fuzz::ExerciseFsdLoader
#define VRK_FUZZ_SCRATCH_NAME "vrk-fsd-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".fsd"
#include "files/fuzz/scratch_file_target.h"
