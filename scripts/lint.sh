#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: naming and bug-prone patterns) on C++ sources
# with the compile commands of the test build (build/test).
#   scripts/lint.sh                files changed on this branch against main,
#                                  committed or not
#   scripts/lint.sh FOLDER|FILE... the sources in these folders, or these files
# A changed header is checked through the source files of its folder.
# Exits non-zero when clang-tidy reports anything.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/install-deps.sh" --dev-tools

build="$root/build/test"
if [ ! -f "$build/compile_commands.json" ]; then
  # Configuring is enough: clang-tidy needs the commands, not the objects.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DVRK_SANITIZE=ON >/dev/null
fi

# clang cannot read GCC's precompiled headers, and a file has to stand on its
# own includes anyway: the commands clang-tidy sees leave them out, the
# GCC-only options clang does not know, and -Werror (clang's own warnings
# differ from GCC's, and are not what this check is about).
lint_dir="$root/build/lint"
mkdir -p "$lint_dir"
python3 - "$build/compile_commands.json" "$lint_dir/compile_commands.json" <<'PY'
import json, re, shlex, sys
entries = json.load(open(sys.argv[1]))
drop_prefixes = ("-Winvalid-pch", "-Wno-restrict", "-Wno-maybe-uninitialized", "-Werror")
for entry in entries:
    args = entry.pop("arguments", None) or shlex.split(entry.pop("command"))
    kept, skip = [], False
    for i, arg in enumerate(args):
        if skip:
            skip = False
            continue
        if arg == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]:
            skip = True
            continue
        if arg.startswith(drop_prefixes) or re.match(r"-include.*cmake_pch", arg):
            continue
        kept.append(arg)
    entry["arguments"] = kept
json.dump(entries, open(sys.argv[2], "w"), indent=1)
PY

files=()
if [ $# -eq 0 ]; then
  base="$(git merge-base HEAD main 2>/dev/null || git rev-list --max-parents=0 HEAD | tail -1)"
  mapfile -t changed < <( (git diff --name-only --diff-filter=d "$base"; git ls-files --others --exclude-standard) |
                          grep -E '\.(cpp|h)$' | sort -u)
  for f in "${changed[@]}"; do
    case "$f" in
      *.cpp) files+=("$f") ;;
      *.h)
        if [ -f "${f%.h}.cpp" ]; then files+=("${f%.h}.cpp"); else
          mapfile -t -O "${#files[@]}" files < <(git ls-files -- "$(dirname "$f")/*.cpp"); fi ;;
    esac
  done
else
  for arg in "$@"; do
    if [ -d "$arg" ]; then
      mapfile -t -O "${#files[@]}" files < <(git ls-files --cached --others --exclude-standard -- "$arg" | grep -E '\.cpp$')
    else
      files+=("$arg")
    fi
  done
fi
mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -v '^$' | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "Nothing to check."
  exit 0
fi
echo "clang-tidy on ${#files[@]} file(s)"
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 4 clang-tidy -p "$lint_dir" --quiet --warnings-as-errors='*'
