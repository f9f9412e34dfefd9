#!/usr/bin/env bash
# Installs what is missing, builds the system, sets its home up and runs the server until Ctrl+C. Where there is a
# display, it also opens the console.
set -euo pipefail
cd "$(dirname "$0")"

# The console connects as soon as it opens, so it waits until this script, by then the server, listens on both ports.
open_console() {
    while kill -0 $$ 2>/dev/null; do
        (($(ss -Hltnp | grep -c "pid=$$,") < 2)) || exec build/bin/GKAdmin
        sleep 0.2
    done
}

scripts/install_packages.sh
scripts/build.sh default
build/bin/GKSetup
if [[ ${DISPLAY:-}${WAYLAND_DISPLAY:-} && -x build/bin/GKAdmin ]]; then
    open_console &
fi

# The watchdog and each server that it starts inherit the pipe, so this waits until the last of them has ended.
trap 'build/bin/GKServer /STOP' HUP INT TERM
build/bin/GKServer 2>&1 | cat &
wait $! || wait $!
