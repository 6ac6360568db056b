#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/test"
jobs="$(nproc)"
# ccache hits across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# The optimisation for debugging and line tables only: sanitizer reports
# keep file and line, the checks stay on (but two, see CMakeLists.txt), and
# assertions stay on. It compiles the instrumented libraries in a quarter
# less time than -O1 (the whole cold build in 15 % less processor time) for
# tests that run about a sixth longer.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-Og -g1" -DVRK_SANITIZE=ON -DVRK_BETA_BUILD=ON
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The leak checker's options (suppressions of the system libraries' leaks
# in scripts/lsan.supp, ...) come with every test: cmake/VrkLibrary.cmake.
export QT_QPA_PLATFORM=offscreen
# The software OpenGL driver draws on the test's own thread instead of a
# thread per processor: the tests already run side by side on every
# processor, and handing each frame's tiles to other threads costs about a
# sixth more processor time for nothing.
export LP_NUM_THREADS=0
cd "$build"
# Every test suite is an entry of its own; a program that cannot list its
# cases, or a run with no cases at all, fails. One test more than there are
# processors: the window tests wait for their X servers, programs and
# timers in between.
ctest --output-on-failure --parallel "$((jobs + 1))" --timeout 900 --no-tests=error
