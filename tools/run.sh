#!/usr/bin/env bash
# Builds VeltoCMS and runs it against a local MariaDB server with demo data,
# with local stand-ins of the operator's web and update servers on loopback.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

tools/deps.sh

build=${VELTO_BUILD_DIR:-$top/build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target veltocms

run="$build/demo"
mkdir -p "$run"
export VELTO_DB_DIR="$run/db"
tools/dbserver.sh stop >/dev/null 2>&1 || true
rm -rf "$VELTO_DB_DIR"

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    tools/dbserver.sh stop || true
}
trap cleanup EXIT

tools/dbserver.sh start --demo

# The operator's web server and update server, on loopback.
stamp=2026010100
update="$run/update"
rm -rf "$update" && mkdir -p "$update"
{
    echo "[SYSTEM]"
    for k in ADDUSEREXCELFILE EDITEXCELFILE MEMEDITEXCELFILE DORNPRINTFILE TALLYPRINTFILE VELTOBILLFILE LASTUPDATETIME; do
        echo "$k=$stamp"
    done
} > "$update/dornsystem.ini"
lifetime=$((12 * 3600))
/usr/bin/python3 tests/peers/http_peer.py --port-file "$run/http.port" --lifetime $lifetime >/dev/null 2>&1 &
pids+=($!)
ftp_password=$(python3 -c 'import secrets; print(secrets.token_hex(8))')
/usr/bin/python3 tests/peers/ftp_peer.py --root "$update" --user update --password "$ftp_password" \
    --port-file "$run/ftp.port" --lifetime $lifetime >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    [ -s "$run/http.port" ] && [ -s "$run/ftp.port" ] && break
    sleep 0.1
done
http_port=$(cat "$run/http.port")
ftp_port=$(cat "$run/ftp.port")

# Installation settings: the database login from the server script, the peers,
# and a data root inside the demo folder.
settings="$run/install.ini"
cp "$VELTO_DB_DIR/install.ini" "$settings"
chmod 600 "$settings"
cat >> "$settings" <<INI
[update]
host=127.0.0.1
port=$ftp_port
user=update
password=$ftp_password
folder=/
[web]
base=http://127.0.0.1:$http_port
mailbase=http://127.0.0.1:$http_port
supportboard=http://127.0.0.1:$http_port
makersite=http://127.0.0.1:$http_port
publicip=http://127.0.0.1:$http_port/dornkelt/cs_load/ipcheck.php
[support]
accesscode=$(python3 -c 'import secrets; print("".join(str(secrets.randbelow(10)) for _ in range(11)))')
[paths]
dataroot=$run/root
INI
export VELTO_INSTALL_SETTINGS="$settings"
export VELTO_USER_SETTINGS="$run/user.ini"
# The embedded browser's sandbox refuses to start for root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox}"; fi

# Login.ini beside the program: this PC's server addresses and current stamps.
app="$build/src/app"
{
    echo "[SYSTEM]"
    echo "DBCONNIP=127.0.0.1"
    echo "FTPCONNIP=127.0.0.1"
    echo "FTPCONNPORT=$ftp_port"
    echo "MEUPDATE=$stamp"
    for k in ADDUSEREXCELFILE EDITEXCELFILE MEMEDITEXCELFILE DORNPRINTFILE TALLYPRINTFILE VELTOBILLFILE; do
        echo "$k=$stamp"
    done
} > "$app/Login.ini"

echo
echo "Demo login: id \"demo\", password \"demo1234\" (branch \"demobr\", agency \"demoag\", same password)"
echo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$app/veltocms" "$@"
else
    "$app/veltocms" "$@"
fi
