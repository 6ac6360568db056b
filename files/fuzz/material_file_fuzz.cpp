// libFuzzer target of the material file reader; build with build.sh.

#include "files/fuzz/material_file_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::files::fuzz::ExerciseMaterialFile
#define VRK_FUZZ_SCRATCH_NAME "vrk-material-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".m00"
#include "files/fuzz/scratch_file_target.h"
