#!/usr/bin/env bash
# Installs what is missing, builds the program (a release build without
# tests and benchmarks) and starts it with the arguments given. So far the
# program initialises its libraries, reads the command line and ends.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target Gorvan2DOutput
exec "$build/app/Gorvan2DOutput" "$@"
