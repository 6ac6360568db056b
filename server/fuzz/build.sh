#!/usr/bin/env bash
# Builds the libFuzzer target of the scripting server's request parsing,
# request road and envelope opening (server_fuzz.cpp) with clang
# (-fsanitize=fuzzer,address,undefined) into <build folder>/server_fuzz.
# Usage: server/fuzz/build.sh [build folder]   (default: build/fuzz-server)
# Run:   <build folder>/server_fuzz -max_total_time=300 -max_len=4096 \
#          -rss_limit_mb=2048 -dict=server/fuzz/server.dict server/fuzz/corpus
# New inputs land in the corpus folder; keep it small (-merge=1 into a
# fresh folder) before committing. server/tests/server_fuzz_corpus_test.cpp
# replays the corpus in every test run. The first byte of an input chooses
# its kind (see server_exercise.h).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/fuzz-server}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF -DVRK_BUILD_GUI=OFF \
  -DVRK_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" --target vrk_server -j "${VRK_FUZZ_JOBS:-3}"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$root/server/fuzz/server_fuzz.cpp" \
  "$build/server/libvrk_server.a" "$build/commands/libvrk_commands.a" "$build/model/libvrk_model.a" \
  "$build/geometry/libvrk_geometry.a" "$build/objectmodel/libvrk_objectmodel.a" "$build/runtime/libvrk_runtime.a" \
  -lpugixml -lpng -ljpeg -lz -lcrypto -ldl -lpthread \
  -o "$build/server_fuzz"
echo "$build/server_fuzz"
