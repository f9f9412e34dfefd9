#!/usr/bin/env bash
# Installs what is missing, builds the system, sets its home up and runs the server until Ctrl+C. Where there is a
# display, it also opens the console. With --demo it runs the demonstration instead: see scripts/demo.sh.
set -euo pipefail
cd "$(dirname "$0")"

case ${1-} in
    '' | --demo) ;;
    *) echo "Usage: $0 [--demo]" >&2 && exit 2 ;;
esac

# The console connects as soon as it opens, so it waits until the server with this process id listens on both ports.
open_console() {
    while kill -0 "$1" 2>/dev/null; do
        (($(ss -Hltnp | grep -c "pid=$1,") < 2)) || exec build/bin/GKAdmin
        sleep 0.2
    done
}

scripts/install_packages.sh
scripts/build.sh default
[[ ${1-} != --demo ]] || exec scripts/demo.sh
build/bin/GKSetup

# The watchdog and each server that it starts inherit the pipe, so the script lasts until they have all ended.
trap 'build/bin/GKServer /STOP' HUP INT TERM
build/bin/GKServer 2>&1 | cat &
output=$!
server=$(jobs -p)
if [[ ${DISPLAY:-}${WAYLAND_DISPLAY:-} && -x build/bin/GKAdmin ]]; then
    open_console "$server" &
fi
wait $output || wait $output
