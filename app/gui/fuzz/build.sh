#!/usr/bin/env bash
# Builds the libFuzzer target of the main window's open path
# (open_project_fuzz.cpp) with clang (-fsanitize=fuzzer,address,undefined)
# into <build folder>/app/open_project_fuzz. The whole program is built
# with the sanitizers, GUI included, so this takes as long as a full build.
# Usage: app/gui/fuzz/build.sh [build folder]   (default: build/fuzz-app)
# Run:   <build folder>/app/open_project_fuzz -max_total_time=3600 \
#          -rss_limit_mb=4096 -timeout=120 app/gui/fuzz/open_project_corpus
# New inputs land in the corpus folder; keep it small (-merge=1 into a
# fresh folder) before committing. The tests replay the corpus
# (app_gui.OpenProjectFuzzCorpus).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="${1:-$root/build/fuzz-app}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF -DVRK_BUILD_GUI=ON -DVRK_BUILD_APP_FUZZER=ON \
  -DVRK_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" --target open_project_fuzz -j "${VRK_FUZZ_JOBS:-3}"
echo "$build/app/open_project_fuzz"
