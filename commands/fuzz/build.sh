#!/usr/bin/env bash
# Builds the libFuzzer target of the tokenizer and the interpreter
# (command_fuzz.cpp) with clang (-fsanitize=fuzzer,address,undefined) into
# <build folder>/command_fuzz.
# Usage: commands/fuzz/build.sh [build folder]   (default: build/fuzz-commands)
# Run:   <build folder>/command_fuzz -max_total_time=300 -max_len=512 \
#          -rss_limit_mb=2048 -dict=commands/fuzz/commands.dict commands/fuzz/corpus
# New inputs land in the corpus folder; keep it small (-merge=1 into a
# fresh folder) before committing. commands/tests/command_fuzz_corpus_test.cpp
# replays the corpus in every test run. Warnings do not stop this build: the
# GCC build of the tests is the warning gate, and clang warns about more.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/fuzz-commands}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF -DVRK_BUILD_GUI=OFF \
  -DVRK_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" --target vrk_commands -j "${VRK_FUZZ_JOBS:-3}"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$root/commands/fuzz/command_fuzz.cpp" \
  "$build/commands/libvrk_commands.a" "$build/model/libvrk_model.a" "$build/geometry/libvrk_geometry.a" \
  "$build/objectmodel/libvrk_objectmodel.a" "$build/runtime/libvrk_runtime.a" \
  -lpugixml -lpng -ljpeg -lz -ldl -lpthread \
  -o "$build/command_fuzz"
echo "$build/command_fuzz"
