#!/usr/bin/env bash
# Tries the checkout as a new user would: in a fresh Debian 12 root under FOLDER, with nothing but a clone of it, runs
# ./test.sh, then ./run.sh until the server listens. Needs root; installs debootstrap when it is missing.
#   fresh_root.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."

command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

# The archive of bookworm's main component, as this machine's apt knows it, so that the script works wherever apt does.
mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 'Release: bookworm' 'Component: main' |
    sed -n 1p)
if [[ -z $mirror ]]; then
    echo "apt knows no archive of bookworm's main component; add one to its sources first." >&2
    exit 1
fi

root=$(realpath -m "$1")
if [[ ! -x $root/bin/bash ]]; then
    debootstrap --variant=minbase bookworm "$root" "$mirror"
    # The new root gets this machine's Debian archives, with their updates and security fixes, and no others.
    apt-get indextargets --format 'deb $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' 'Origin: Debian' |
        sort -u >"$root/etc/apt/sources.list"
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
