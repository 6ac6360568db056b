// libFuzzer target of the user-formula reader; build with build.sh.

#include "files/fuzz/formula_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::files::fuzz::ExerciseFormulaFile
#define VRK_FUZZ_SCRATCH_NAME "vrk-formula-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".xml"
#include "files/fuzz/scratch_file_target.h"
