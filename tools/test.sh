#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB server and runs
# every test. Exits non-zero on any failure; the server is stopped in any case.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/deps.sh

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
