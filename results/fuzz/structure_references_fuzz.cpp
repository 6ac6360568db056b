// libFuzzer target of the structure node references of a 2D mesh under
// each call type; build with build.sh.

#include "results/fuzz/structure_references_exercise.h"

#define VRK_FUZZ_EXERCISE vrk::results::fuzz::ExerciseStructureReferences
#define VRK_FUZZ_SCRATCH_NAME "vrk-structure-references-fuzz"
#include "results/fuzz/scratch_folder_target.h"
