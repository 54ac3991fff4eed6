#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB server and runs
# every test. Exits non-zero on any failure; the server is stopped in any case.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/deps.sh
# VELTO_CHECK_FORMAT=1: fail on any file that .clang-format would change.
if [ "${VELTO_CHECK_FORMAT:-0}" = 1 ]; then
    tools/check-format.sh
fi

build=${VELTO_BUILD_DIR:-$top/build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_WERROR=ON -DVELTO_BENCH=ON >/dev/null
cmake --build "$build"

export VELTO_DB_DIR="$build/dbserver"
# A fresh data folder each run: the schema under test is the one in db/schema.
tools/dbserver.sh stop >/dev/null 2>&1 || true
rm -rf "$VELTO_DB_DIR"
trap 'tools/dbserver.sh stop' EXIT
tools/dbserver.sh start
export VELTO_INSTALL_SETTINGS="$VELTO_DB_DIR/install.ini"

ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600

# The same tests once more under AddressSanitizer and UBSan (VELTO_SANITIZE=0 skips it).
if [ "${VELTO_SANITIZE:-1}" != 0 ]; then
    asan="$build/asan"
    cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELTO_WERROR=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
    cmake --build "$asan"
    # Leak reports and Qt WebEngine's own new/delete mismatch are the libraries', not ours.
    ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$asan" --output-on-failure -j"$(nproc)" --timeout 900
fi
