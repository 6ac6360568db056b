// libFuzzer target of the INI reader and the kernel log; build with build.sh.

#include "files/fuzz/ini_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::files::fuzz::ExerciseIniFile
#define VRK_FUZZ_SCRATCH_NAME "vrk-ini-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".log"
#include "files/fuzz/scratch_file_target.h"
