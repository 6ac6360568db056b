// libFuzzer target of the block file reader; build with build.sh.

#include "files/fuzz/block_file_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::files::fuzz::ExerciseBlockFile
#define VRK_FUZZ_SCRATCH_NAME "vrk-block-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".bin"
#include "files/fuzz/scratch_file_target.h"
