// libFuzzer target of the text form of block files; build with build.sh.

#include "files/fuzz/text_form_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::files::fuzz::ExerciseTextFormFile
#define VRK_FUZZ_SCRATCH_NAME "vrk-text-form-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".txt"
#include "files/fuzz/scratch_file_target.h"
