#!/usr/bin/env bash
# Checks the C++ files against .clang-format and lists every file that differs.
# Usage: check-format.sh [--fix] [file...]
# Without files it takes every .h and .cpp under src/, tests/ and bench/
# (tests/fixtures/ holds data, byte for byte, and is left out). --fix rewrites
# the files in place instead (the `format` build target runs that).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

clang_format=${CLANG_FORMAT:-clang-format}
fix=0
if [ "${1:-}" = --fix ]; then
    fix=1
    shift
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(find src tests bench -path tests/fixtures -prune -o \
        -type f \( -name '*.h' -o -name '*.cpp' \) -print | LC_ALL=C sort)
fi

if [ "$fix" = 1 ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 32 "$clang_format" -i
    exit 0
fi

# One run over all files; each violation is reported as "<file>:<line>:<col>: error: …".
rc=0
out=$(printf '%s\0' "${files[@]}" | xargs -0 "$clang_format" --dry-run -Werror 2>&1) || rc=$?
mapfile -t bad < <(printf '%s\n' "$out" | grep -E '^[^: ]+:[0-9]+:[0-9]+: error: ' | cut -d: -f1 | LC_ALL=C sort -u)
if [ "$rc" != 0 ] && [ ${#bad[@]} -eq 0 ]; then
    printf '%s\n' "$out" >&2
    echo "clang-format failed" >&2
    exit 1
fi

if [ ${#bad[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format says (${#bad[@]} of ${#files[@]} files; fix with: cmake --build <build> --target format):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "format ok (${#files[@]} files)"
