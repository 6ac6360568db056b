#!/usr/bin/env bash
# Builds results/fuzz/mutation_driver.cpp against the sanitizer build of the
# tests (build/test, after `ninja -C build/test results_tests`) and runs the
# structure-reference, 2D step and 3D step exercises over their corpora and
# "cases" mutations each (default 5000). The libFuzzer targets beside it
# take the same exercises, for a clang build of the results library.
# Usage: results/fuzz/run_mutations.sh [cases] [seed]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/test"
cases="${1:-5000}"
seed="${2:-1}"
driver="$build/results/mutation_driver"
c++ -std=c++20 -Og -g1 -fsanitize=address,undefined -fno-sanitize=null,alignment -fno-sanitize-recover=all \
  -fno-omit-frame-pointer -I"$root" -DVRK_SOURCE_DIR="\"$root\"" "$root/results/fuzz/mutation_driver.cpp" \
  -fuse-ld=lld -o "$driver" \
  "$build/results/libvrk_results.a" "$build/files/libvrk_files.a" "$build/materials/libvrk_materials.a" \
  "$build/model/libvrk_model.a" "$build/geometry/libvrk_geometry.a" "$build/objectmodel/libvrk_objectmodel.a" \
  "$build/runtime/libvrk_runtime.a" -lmuparser -lpugixml -lpng -ljpeg -lz -ldl -lpthread
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0}"
"$driver" structure-references "$root/results/fuzz/structure_references_corpus" "$cases" "$seed"
"$driver" result2d-step "$root/results/fuzz/result2d_corpus" "$cases" "$seed"
"$driver" result3d-step "$root/results/fuzz/result3d_corpus" "$cases" "$seed"
