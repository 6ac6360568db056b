// libFuzzer target of the plot annotations reader; build with
// views/fuzz/build.sh.

#include "plot/fuzz/plot_annotations_exercise.h"
#include "plot/plot_unit.h"

#define VRK_FUZZ_UNIT vrk::plot::LibraryUnit
#define VRK_FUZZ_EXERCISE vrk::plot::fuzz::ExercisePlotAnnotations
#define VRK_FUZZ_SCRATCH_NAME "vrk-plot-annotations-fuzz"
#define VRK_FUZZ_SCRATCH_EXTENSION ".ant"
#include "files/fuzz/scratch_file_target.h"
