#!/usr/bin/env bash
# Installs what is missing, builds the program (a release build without
# tests and benchmarks) and opens a sample project: samples/footing2d in the
# 2D product, with --3d samples/footing3d in the 3D product, or with
# --3d-wall samples/wall3d (footing3d with a plate wall) in it. The sample
# is copied to a place of the user's own
# ("${XDG_DATA_HOME:-~/.local/share}/gorvan/samples/<name>"), refreshed from
# the repository at every run, so the recent-files entry the program keeps
# of it opens again later. Further arguments are passed on to the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

product=Gorvan2DOutput
sample=footing2d
project=footing2d.v2dx
case "${1:-}" in
  --3d)
    shift
    product=Gorvan3DOutput
    sample=footing3d
    project=footing3d.v3d
    ;;
  --3d-wall)
    shift
    product=Gorvan3DOutput
    sample=wall3d
    project=wall3d.v3d
    ;;
esac

"$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target "$product"

samples="${XDG_DATA_HOME:-$HOME/.local/share}/gorvan/samples"
mkdir -p "$samples"
# Refreshed whole: nothing of an earlier run's copy stays behind.
rm -rf "${samples:?}/$sample"
cp -r "$root/samples/$sample" "$samples/"
chmod -R u+w "$samples/$sample"
exec "$build/app/$product" "$samples/$sample/$project" "$@"
