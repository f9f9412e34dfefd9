#!/usr/bin/env bash
# Runs the demonstration of a built tree until Ctrl+C: the real server in a throw-away home under a temporary folder,
# virtual terminals with a trickle of accesses, and the console and the monitor where there is a display. However this
# script ends, no program of that home is left running and the folder is removed.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=$(mktemp -d "${TMPDIR:-/tmp}/gk-demo-XXXXXX")

# Every program of the demonstration has the folder in its environment, also those that left its process group.
# GKDemo ends them all itself; this is for when it could not, and so it kills.
end_leftovers() {
    local pids
    for _ in {1..50}; do
        pids=$(grep -lsFz "$folder" /proc/[0-9]*/environ | cut -d/ -f3 || true)
        [[ $pids ]] || return 0
        # shellcheck disable=SC2086
        kill -KILL $pids 2>/dev/null || true
        sleep 0.1
    done
    echo "Some programs of $folder would not end" >&2
}
trap 'end_leftovers; rm -rf "$folder"' EXIT

# A program started in the background ignores SIGINT, so Ctrl+C reaches GKDemo as SIGTERM.
demo=
trap 'if [[ $demo ]]; then kill -TERM "$demo" 2>/dev/null || true; else exit 130; fi' HUP INT TERM
TMPDIR=$folder build/bin/GKDemo &
demo=$!
# A trapped signal interrupts the wait but not GKDemo, which is then waited for again.
until wait "$demo"; do
    status=$?
    kill -0 "$demo" 2>/dev/null || exit "$status"
done
