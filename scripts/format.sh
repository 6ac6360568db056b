#!/usr/bin/env bash
# Formats every C++ source of the project with .clang-format, in place.
#   scripts/format.sh           format all sources
#   scripts/format.sh --check   change nothing; list the files that would
#                               change and fail if there are any
#   scripts/format.sh FILE...   format only these files
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/install-deps.sh" --dev-tools

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  # Tracked and new (not ignored) sources; generated mains (*.cpp.in) hold
  # placeholders that are not C++ yet.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' | grep -v '^build/')
fi
[ ${#files[@]} -gt 0 ] || exit 0

jobs="$(nproc)"
if [ $check -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 20 clang-format --dry-run -Werror
else
  printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 20 clang-format -i
fi
