#!/usr/bin/env bash
# Tries the checkout as a new user would: in a fresh Debian 12 root under FOLDER, with nothing but a clone of it, runs
# ./test.sh, then ./run.sh until the server listens. Needs root; installs debootstrap when it is missing.
#   fresh_root.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."

command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

root=$(realpath -m "$1")
if [[ ! -x $root/bin/bash ]]; then
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
    cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/" 2>/dev/null && rm -f "$root/etc/apt/sources.list"
    chroot "$root" bash -c 'apt-get update -qq && apt-get install -y -qq git >/dev/null'
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
rm -rf "$root/root/gatehall"
git clone -q "$PWD" "$root/root/gatehall"

mounted=()
release() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -R "${mounted[i]}" || true; done
}
trap release EXIT
for fs in proc sys dev; do
    if [[ $fs == proc ]]; then mount -t proc proc "$root/proc"; else mount --rbind "/$fs" "$root/$fs"; fi
    mounted+=("$root/$fs")
done

chroot "$root" bash -c 'cd /root/gatehall && ./test.sh'
chroot "$root" bash -c 'cd /root/gatehall && exec env -u DISPLAY ./run.sh' &
for _ in {1..120}; do
    if ss -Hltn | grep -q ':7331 ' && ss -Hltn | grep -q ':7332 '; then
        echo "The server listens on 7331 and 7332."
        chroot "$root" /root/gatehall/build/bin/GKServer /STOP
        wait
        exit 0
    fi
    sleep 1
done
echo "The server did not come up." >&2
exit 1
