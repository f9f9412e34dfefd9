#!/usr/bin/env bash
# Installs what is missing, builds the system, sets its home up and runs the server until Ctrl+C. Where there is a
# display, it also opens the console. With --demo it runs the demonstration instead: see scripts/demo.sh.
set -euo pipefail
cd "$(dirname "$0")"

usage="Usage: $0 [--demo]
Installs what is missing, builds, sets up the home and runs the server and its watchdog until Ctrl+C, with the console
where there is a display. --demo shows the system at work in a throw-away home instead."
(($# <= 1)) || { echo "$usage" >&2 && exit 2; }
case ${1-} in
    '' | --demo) ;;
    --help) echo "$usage" && exit 0 ;;
    *) echo "$usage" >&2 && exit 2 ;;
esac

# True once the server with this process id listens on both ports; false when it has ended.
await_server() {
    while kill -0 "$1" 2>/dev/null; do
        (($(ss -Hltnp | grep -c "pid=$1,") < 2)) || return 0
        sleep 0.2
    done
    return 1
}

# The console connects as soon as it opens, so it waits for the server.
open_console() {
    if await_server "$1"; then exec build/bin/GKAdmin; fi
}

explain_headless() {
    await_server "$1" || return 0
    cat <<END
The server runs without a display. To log in, start the console where there is one: build/bin/GKAdmin on this
machine with the same home, or on another that reaches this one's console port. Its first start sets the server up.
Without terminals, build/bin/GKTerminal connects virtual ones: see build/bin/GKTerminal --help and the README.
Press Ctrl+C to end the server and its watchdog.
END
}

# The console and the monitor that it opened run in sessions of their own, so Ctrl+C does not reach them. Each holds
# its lock file in the home open while it runs, which finds it among the programs of other homes.
end_windows() {
    local data=${XDG_DATA_HOME:-} home lock
    [[ $data == /* ]] || data=$HOME/.local/share
    home=${GK_HOME:-$data/halvex}
    for lock in PV_MANAGER PV_MONITOR; do
        find /proc/[0-9]*/fd -maxdepth 1 -lname "$home/run/$lock.lock" 2>/dev/null | cut -d/ -f3 | sort -u |
            xargs -r kill -TERM 2>/dev/null || true
    done
}

scripts/install_packages.sh
scripts/build.sh default
[[ ${1-} != --demo ]] || exec scripts/demo.sh
build/bin/GKSetup

# The watchdog and each server that it starts inherit the pipe, so the script lasts until they have all ended.
trap 'end_windows; build/bin/GKServer /STOP' HUP INT TERM
build/bin/GKServer 2>&1 | cat &
output=$!
server=$(jobs -p)
if [[ ${DISPLAY:-}${WAYLAND_DISPLAY:-} && -x build/bin/GKAdmin ]]; then
    open_console "$server" &
else
    explain_headless "$server" &
fi
wait $output || wait $output
