#!/usr/bin/env bash
# Builds the libFuzzer target of the 3D step-result loader with clang
# (-fsanitize=fuzzer,address,undefined) into <build folder>/result3d_loader_fuzz.
# Usage: results/fuzz/build.sh [build folder]   (default: build/fuzz-results)
# Run:   <build folder>/result3d_loader_fuzz -max_total_time=300 -max_len=8192 results/fuzz/corpus
# New inputs land in results/fuzz/corpus; keep it small (-merge=1 into a
# fresh folder) before committing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/fuzz-results}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF -DVRK_BUILD_GUI=OFF \
  -DVRK_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" --target vrk_results
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$root/results/fuzz/result3d_loader_fuzz.cpp" \
  "$build/results/libvrk_results.a" "$build/files/libvrk_files.a" "$build/model/libvrk_model.a" \
  "$build/geometry/libvrk_geometry.a" "$build/objectmodel/libvrk_objectmodel.a" \
  "$build/runtime/libvrk_runtime.a" \
  -lmuparser -lpugixml -lpng -ljpeg -lz -ldl -lpthread \
  -o "$build/result3d_loader_fuzz"
echo "$build/result3d_loader_fuzz"
