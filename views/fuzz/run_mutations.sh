#!/usr/bin/env bash
# Builds views/fuzz/mutation_driver.cpp against the sanitizer build of the
# tests (build/test, after `ninja -C build/test curves_tests`) and runs the
# stored-views, plot-annotation and curve-point exercises over their
# corpora and "cases" mutations each (default 5000). The libFuzzer targets
# beside it (views/fuzz/stored_views_fuzz.cpp, plot/fuzz/
# plot_annotations_fuzz.cpp, curves/fuzz/curve_points_fuzz.cpp) take the
# same exercises, for a clang build of these libraries.
# Usage: views/fuzz/run_mutations.sh [cases] [seed]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/test"
cases="${1:-5000}"
seed="${2:-1}"
driver="$build/views/mutation_driver"
c++ -std=c++20 -Og -g1 -fsanitize=address,undefined -fno-sanitize=null,alignment -fno-sanitize-recover=all \
  -fno-omit-frame-pointer -I"$root" -isystem /usr/include/freetype2 -isystem /usr/include/libpng16 \
  "$root/views/fuzz/mutation_driver.cpp" -fuse-ld=lld -o "$driver" \
  "$build/curves/libvrk_curves.a" "$build/tables/libvrk_tables.a" "$build/views/libvrk_views.a" \
  "$build/commands/libvrk_commands.a" "$build/visualization/libvrk_visualization.a" "$build/plot/libvrk_plot.a" \
  "$build/results/libvrk_results.a" -lmuparser "$build/reports/libvrk_reports.a" "$build/files/libvrk_files.a" \
  "$build/materials/libvrk_materials.a" "$build/model/libvrk_model.a" "$build/objectmodel/libvrk_objectmodel.a" \
  -lpng -ljpeg -lz "$build/geometry/libvrk_geometry.a" "$build/runtime/libvrk_runtime.a" -ldl \
  -lEGL -lGL -lGLU -lfreetype -lpugixml
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0}"
"$driver" stored-views "$root/views/fuzz/stored_views_corpus" "$cases" "$seed"
"$driver" plot-annotations "$root/plot/fuzz/plot_annotations_corpus" "$cases" "$seed"
"$driver" curve-points "$root/curves/fuzz/curve_points_corpus" "$cases" "$seed"
