#!/usr/bin/env bash
# Builds the libFuzzer targets of the block file reader, its text form, the
# INI reader, the recognition of handed-in paths, the user-formula reader
# and the material file reader with clang (-fsanitize=fuzzer,address,
# undefined) into <build folder>/block_file_fuzz, text_form_fuzz, ini_fuzz,
# project_path_fuzz, formula_fuzz and material_file_fuzz.
# Usage: files/fuzz/build.sh [build folder]   (default: build/fuzz)
# Run:   <build folder>/block_file_fuzz -max_total_time=300 -max_len=4096 \
#          files/fuzz/corpus files/tests/data/blockfile
#        <build folder>/text_form_fuzz -max_total_time=300 -max_len=16384 files/fuzz/text_form_corpus
#        <build folder>/ini_fuzz -max_total_time=300 -max_len=2048 files/fuzz/ini_corpus
#        <build folder>/project_path_fuzz -max_total_time=300 -max_len=256 files/fuzz/path_corpus
#        <build folder>/formula_fuzz -max_total_time=300 -max_len=2048 files/fuzz/formula_corpus
#        <build folder>/material_file_fuzz -max_total_time=300 -max_len=8192 files/fuzz/material_corpus
# New inputs land in files/fuzz/corpus; keep it small (-merge=1 into a
# fresh folder) before committing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/fuzz}"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCHMARKS=OFF -DVRK_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target vrk_files
for target in block_file text_form ini project_path formula material_file; do
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/files/fuzz/${target}_fuzz.cpp" \
    "$build/files/libvrk_files.a" "$build/materials/libvrk_materials.a" "$build/model/libvrk_model.a" "$build/geometry/libvrk_geometry.a" \
    "$build/objectmodel/libvrk_objectmodel.a" "$build/runtime/libvrk_runtime.a" \
    -lpugixml -lpng -ljpeg -lz -ldl -lpthread \
    -o "$build/${target}_fuzz"
  echo "$build/${target}_fuzz"
done
