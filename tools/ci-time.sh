#!/usr/bin/env bash
# Times the CI run (.ci/run) as a fresh CI machine would make it: a fresh clone
# of one commit, an empty ccache, and two processors (taskset; nproc then says
# 2, so the run takes the two-processor path of tools/test.sh). Prints the
# minutes and keeps the run's output. Run it for the commit before a change and
# for the one after, on an otherwise quiet machine.
# Usage: ci-time.sh [commit] (default HEAD). VELTO_CI_CPUS picks the two
# processors (default 0,1); VELTO_CI_WORK the folder for the clone, the cache
# and the log (default a new folder under /tmp, left in place for reading).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$top" rev-parse --verify "${1:-HEAD}^{commit}")
cpus=${VELTO_CI_CPUS:-0,1}
if [ "$(tr ',' '\n' <<<"$cpus" | grep -c .)" -ne 2 ]; then
    echo "VELTO_CI_CPUS names two processors, not '$cpus'" >&2
    exit 2
fi
work=${VELTO_CI_WORK:-$(mktemp -d /tmp/velto-ci-time.XXXXXX)}
mkdir -p "$work"
clone="$work/clone"
cache="$work/ccache"
log="$work/ci-run.log"
if [ -e "$clone" ] || [ -e "$cache" ]; then
    echo "$work already holds a clone or a cache; name an empty folder" >&2
    exit 2
fi

git clone --quiet --no-local --no-checkout "$top" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
mkdir -p "$cache"

echo "commit $commit on processors $cpus; output in $log"
start=$(date +%s)
status=0
# An empty cache of its own: nothing an earlier build compiled is reused.
CCACHE_DIR="$cache" taskset -c "$cpus" "$clone/.ci/run" >"$log" 2>&1 || status=$?
end=$(date +%s)
seconds=$((end - start))
printf 'ci run: %d min %02d s, exit %d (%s)\n' $((seconds / 60)) $((seconds % 60)) "$status" "$commit"
exit "$status"
