#!/usr/bin/env bash
# Fuzzes the readers of outside bytes: tools/fuzz.sh [TARGET] [SECONDS]
#
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer under
# AddressSanitizer and UBSan (a build folder of its own, build-fuzz), then runs
# TARGET, or every target one after another, for SECONDS each (60 unless given),
# starting from its seed corpus tests/fuzz/corpus/<target>. VELTO_FUZZ_RUNS
# stops a target after that many executions instead, whichever comes first.
#
# Inputs that reach new code are kept in build-fuzz/corpus/<target>; an input
# that crashes, leaks or trips a sanitizer is written to build-fuzz/crashes/
# and the run fails. A fixed fault's input belongs in the seed corpus, where
# every test run replays it. One line a target goes to build-fuzz/summary.tsv:
# executions, executions a second, corpus size and coverage.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

only=${1:-}
seconds=${2:-60}
build=${VELTO_FUZZ_BUILD_DIR:-$top/build-fuzz}

tools/deps.sh --fuzz

# Line tables only: a finding's stack needs no more.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DVELTO_TESTS=OFF -DVELTO_FUZZ=ON -DVELTO_PCH=OFF >/dev/null
# One named target builds only its own program.
cmake --build "$build" --target "$([ -n "$only" ] && echo "fuzz_$only" || echo velto_fuzz_targets)"

targets=()
for dir in tests/fuzz/corpus/*/; do
    name=$(basename "$dir")
    if [ -z "$only" ] || [ "$name" = "$only" ]; then
        targets+=("$name")
    fi
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no target named $only" >&2
    exit 2
fi

# Readers that take a path get the input through a scratch file; in memory it
# is written twenty times faster than on disk (atomic saves sync to disk).
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=${TMPDIR:-/dev/shm}
fi
# Paths inside the options are quoted for the sanitizers' own parser (a checkout's path may hold a space).
export ASAN_OPTIONS="detect_leaks=1:suppressions='$top/cmake/AsanSuppressions.txt'"
export LSAN_OPTIONS="suppressions='$top/cmake/LsanSuppressions.txt'"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions='$top/cmake/UbsanSuppressions.txt'"
runs=${VELTO_FUZZ_RUNS:--1}
summary="$build/summary.tsv"
[ -f "$summary" ] || printf 'target\texecutions\texec/s\tcorpus\tcoverage\tresult\n' > "$summary"
failed=0
for name in "${targets[@]}"; do
    work="$build/corpus/$name"
    crashes="$build/crashes/$name"
    log="$build/logs/$name.log"
    mkdir -p "$work" "$crashes" "$(dirname "$log")"
    echo "fuzz: $name for ${seconds}s"
    result=ok
    if ! "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -runs="$runs" -print_final_stats=1 \
        -artifact_prefix="$crashes/" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
        "$work" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
        result=FOUND
        failed=1
        tail -40 "$log" >&2
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    corpus=$(find "$work" -type f | wc -l)
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "${executions:-?}" "${speed:-?}" "$corpus" "${coverage:-?}" "$result" \
        | tee -a "$summary"
done
exit $failed
