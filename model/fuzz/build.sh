#!/usr/bin/env bash
# Builds the libFuzzer target of the structure builder with clang
# (-fsanitize=fuzzer,address,undefined) into <build folder>/structure_builder_fuzz.
# Usage: model/fuzz/build.sh [build folder]   (default: build/fuzz-model)
# Run:   <build folder>/structure_builder_fuzz -max_total_time=300 -max_len=4096 \
#          -rss_limit_mb=1024 -malloc_limit_mb=256 model/fuzz/corpus
# New inputs land in model/fuzz/corpus; keep it small (-merge=1 into a
# fresh folder) before committing. Warnings do not stop this build: the
# GCC build of the tests is the warning gate, and clang warns about more.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/fuzz-model}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF -DVRK_BUILD_GUI=OFF \
  -DVRK_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" --target vrk_model
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$root/model/fuzz/structure_builder_fuzz.cpp" \
  "$build/model/libvrk_model.a" "$build/geometry/libvrk_geometry.a" \
  "$build/objectmodel/libvrk_objectmodel.a" "$build/runtime/libvrk_runtime.a" \
  -lpugixml -lpng -ljpeg -lz -ldl -lpthread \
  -o "$build/structure_builder_fuzz"
echo "$build/structure_builder_fuzz"
