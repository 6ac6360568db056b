#!/usr/bin/env bash
# Builds the libFuzzer targets of the 2D input, mesh and step-result loaders
# with clang (-fsanitize=fuzzer,address,undefined) into
# <build folder>/inp_loader_fuzz, msh_loader_fuzz and result2d_loader_fuzz.
# Usage: results/fuzz/build.sh [build folder]   (default: build/fuzz-results)
# Run:   <build folder>/inp_loader_fuzz -max_total_time=300 -max_len=4096 results/fuzz/inp_corpus
#        <build folder>/msh_loader_fuzz -max_total_time=300 -max_len=32768 results/fuzz/msh_corpus
#        <build folder>/result2d_loader_fuzz -max_total_time=300 -max_len=131072 results/fuzz/result2d_corpus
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
cmake --build "$build" --target vrk_results
for target in inp_loader msh_loader result2d_loader; do
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/results/fuzz/${target}_fuzz.cpp" \
    "$build/results/libvrk_results.a" "$build/files/libvrk_files.a" "$build/model/libvrk_model.a" \
    "$build/geometry/libvrk_geometry.a" "$build/objectmodel/libvrk_objectmodel.a" \
    "$build/runtime/libvrk_runtime.a" \
    -lmuparser -lpugixml -lpng -ljpeg -lz -ldl -lpthread \
    -o "$build/${target}_fuzz"
  echo "$build/${target}_fuzz"
done
