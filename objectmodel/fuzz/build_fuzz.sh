#!/usr/bin/env bash
# Builds the libFuzzer target of the binary storage reader with clang,
# outside the CMake build, and optionally runs it.
#   objectmodel/fuzz/build_fuzz.sh [seconds]
# The corpus in objectmodel/fuzz/corpus is used as seed; new inputs go to a
# scratch folder so the committed corpus stays small.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${FUZZ_OUT:-/tmp/vrk_storage_fuzz}"
mkdir -p "$out/new"
sources=(
  "$root/objectmodel/fuzz/binary_storage_fuzz.cpp"
  "$root/objectmodel/fuzz/fuzz_stubs.cpp"
  "$root/objectmodel/storage/hierarchic_storage.cpp"
  "$root/objectmodel/storage/binary_storage.cpp"
  "$root/objectmodel/storage/xml_storage.cpp"
  "$root/objectmodel/storage/json_storage.cpp"
  "$root/objectmodel/storage/storage_text.cpp"
  "$root/runtime/number_format.cpp"
  "$root/runtime/format.cpp"
  "$root/runtime/format_settings.cpp"
)
clang++ -std=c++20 -O1 -g -DVRK_LIBFUZZER -I"$root" \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "${sources[@]}" -lpugixml -lz -o "$out/binary_storage_fuzz"
echo "built $out/binary_storage_fuzz"
if [ "${1:-}" != "" ]; then
  "$out/binary_storage_fuzz" -max_total_time="$1" -max_len=4096 -rss_limit_mb=2048 \
    "$out/new" "$root/objectmodel/fuzz/corpus"
fi
