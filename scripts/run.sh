#!/usr/bin/env bash
# Installs what is missing, builds the program (a release build without
# tests and benchmarks) and opens a fresh copy of the sample project
# samples/footing2d (closing the program writes files into the project, so
# every run starts from a new copy in a temporary folder, removed
# afterwards). Further arguments are passed on to the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target Gorvan2DOutput

work="$(mktemp -d "${TMPDIR:-/tmp}/gorvan-sample.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp -r "$root/samples/footing2d" "$work/"
chmod -R u+w "$work"
"$build/app/Gorvan2DOutput" "$work/footing2d/footing2d.v2dx" "$@"
