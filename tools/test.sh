#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB server and runs
# every test, then once more under AddressSanitizer and UBSan. The sanitizer
# pass is a second whole build: it runs by default on machines with four or more
# processors; VELTO_SANITIZE=1 asks for it anywhere, VELTO_SANITIZE=0 skips it.
# Exits non-zero on any failure; the server is stopped in any case.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/deps.sh
# Fails on any file that .clang-format would change (VELTO_CHECK_FORMAT=0 skips it).
if [ "${VELTO_CHECK_FORMAT:-1}" = 1 ]; then
    tools/check-format.sh
fi

build=${VELTO_BUILD_DIR:-$top/build}
asan="$build/asan"
# On two processors the second build alone would double a run that already takes
# the better part of half an hour from a cold cache.
if [ "$(nproc)" -ge 4 ]; then
    sanitize=${VELTO_SANITIZE:-1}
else
    sanitize=${VELTO_SANITIZE:-0}
fi

# Debug information serves the backtrace of a failing test: line tables (-g1)
# are enough for that and build much faster than full information. The
# benchmark programs are built too (never run here), so that a rename in the
# sources cannot leave one of them broken unseen.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_WERROR=ON -DVELTO_BENCH=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$build"

export VELTO_DB_DIR="$build/dbserver"
# A fresh data folder each run: the schema under test is the one in db/schema.
tools/dbserver.sh stop >/dev/null 2>&1 || true
rm -rf "$VELTO_DB_DIR"
trap 'tools/dbserver.sh stop' EXIT
tools/dbserver.sh start
export VELTO_INSTALL_SETTINGS="$VELTO_DB_DIR/install.ini"

# Each case is a process of its own that spends much of its short life starting
# up and waiting on the server, so two jobs more than there are processors keep
# them busy (on two cores four jobs take a quarter less time than two). The
# slowest case takes about half a minute under the sanitizers; a stuck one
# fails at the timeout instead of holding the run.
jobs=$(($(nproc) + 2))
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 180

# The sanitizer pass builds only what the tests run, unoptimised: under the
# sanitizers -O1 compiles about a quarter slower than -O0, and the tests do not
# run faster for it (their time goes to starting processes and to the server).
if [ "$sanitize" != 0 ]; then
    cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTO_WERROR=ON -DVELTO_SANITIZE=ON \
        -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" >/dev/null
    cmake --build "$asan" --target velto_test_programs
    # Leak reports, the ODBC driver's own conversion overread and Qt WebEngine's own new/delete mismatch are the libraries', not ours;
    # so are the undefined-behaviour reports from the Qt headers named in the suppressions.
    # A path inside the options is quoted for the sanitizers' own parser, so that a checkout
    # whose path holds a space or a colon still works.
    ASAN_OPTIONS="detect_leaks=0:new_delete_type_mismatch=0:suppressions='$top/cmake/AsanSuppressions.txt'" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions='$top/cmake/UbsanSuppressions.txt'" \
        ctest --test-dir "$asan" --output-on-failure -j"$jobs" --timeout 300
fi
