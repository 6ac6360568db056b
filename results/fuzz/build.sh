#!/usr/bin/env bash
# Builds every libFuzzer target of results/fuzz/ (each <name>_fuzz.cpp) with
# clang (-fsanitize=fuzzer,address,undefined) into <build folder>/<name>_fuzz.
# Usage: results/fuzz/build.sh [build folder]   (default: build/fuzz-results)
# Run:   <build folder>/zms_loader_fuzz -max_total_time=300 -max_len=8192 \
#          -rss_limit_mb=2048 -malloc_limit_mb=512 results/fuzz/zms_corpus
#        (each target with its own corpus folder, results/fuzz/<kind>_corpus)
# New inputs land in the corpus folder; keep it small (-merge=1 into a
# fresh folder) before committing. Warnings do not stop this build: the
# GCC build of the tests is the warning gate, and clang warns about more.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/fuzz-results}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF -DVRK_BUILD_GUI=OFF \
  -DVRK_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" --target vrk_results -j "${VRK_FUZZ_JOBS:-3}"
for source in "$root"/results/fuzz/*_fuzz.cpp; do
  target="$(basename "$source" .cpp)"
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" -DVRK_SOURCE_DIR="\"$root\"" "$source" \
    "$build/results/libvrk_results.a" "$build/files/libvrk_files.a" "$build/materials/libvrk_materials.a" "$build/model/libvrk_model.a" \
    "$build/geometry/libvrk_geometry.a" "$build/objectmodel/libvrk_objectmodel.a" \
    "$build/runtime/libvrk_runtime.a" \
    -lmuparser -lpugixml -lpng -ljpeg -lz -ldl -lpthread \
    -o "$build/${target}"
  echo "$build/${target}"
done
