#!/usr/bin/env bash
# Builds the libFuzzer target of the 2D step-result loader with clang
# (-fsanitize=fuzzer,address,undefined) into <build folder>/result2d_step_fuzz.
# Usage: results/fuzz/build_result2d.sh [build folder]   (default: build/fuzz)
# Run:   <build folder>/result2d_step_fuzz -max_total_time=300 -max_len=131072 \
#          results/fuzz/result2d_corpus
# New inputs land in results/fuzz/result2d_corpus; keep it small (-merge=1
# into a fresh folder) before committing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/fuzz}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF -DVRK_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target vrk_results
libs=()
for lib in results files materials model geometry objectmodel runtime; do
  [ -f "$build/$lib/libvrk_$lib.a" ] && libs+=("$build/$lib/libvrk_$lib.a")
done
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$root/results/fuzz/result2d_step_fuzz.cpp" \
  -Wl,--start-group "${libs[@]}" -Wl,--end-group \
  -lmuparser -lpugixml -lpng -ljpeg -lz -ldl -lpthread \
  -o "$build/result2d_step_fuzz"
echo "$build/result2d_step_fuzz"
