#!/usr/bin/env bash
# Tries the checkout as a new user would: in a fresh Debian 12 root under FOLDER, with nothing but a clone of it, runs
# ./test.sh, then ./run.sh until the server listens. Needs root; installs debootstrap when it is missing.
#   fresh_root.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian_root.sh

root=$(realpath -m "$1")
debian_root_create "$root" git
rm -rf "$root/root/gatehall"
git clone -q "$PWD" "$root/root/gatehall"
debian_root_mount "$root"

chroot "$root" bash -c 'cd /root/gatehall && ./test.sh'
chroot "$root" bash -c 'cd /root/gatehall && exec env -u DISPLAY ./run.sh' &
for _ in {1..120}; do
    # Another server of the machine may hold the ports; only the one started here counts.
    if debian_root_listens "$root" 7331 && debian_root_listens "$root" 7332; then
        echo "The server listens on 7331 and 7332."
        chroot "$root" /root/gatehall/build/bin/GKServer /STOP
        wait
        exit 0
    fi
    sleep 1
done
echo "The server did not come up." >&2
exit 1
