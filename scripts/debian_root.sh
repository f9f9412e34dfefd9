# What the scripts that try the project in a fresh Debian 12 root share; sourced by them. Needs root.
#   debian_root_create ROOT [PACKAGE...]  makes a minimal root once, with this machine's Debian archives, and
#                                         installs the packages in it
#   debian_root_mount ROOT                mounts proc, sys and dev in it until the script ends

command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

debian_root_create() {
    local root=$1
    shift
    if [[ ! -x $root/bin/bash ]]; then
        # The archive of bookworm's main component, as this machine's apt knows it, so that this works wherever apt does.
        local mirror
        mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 'Release: bookworm' \
            'Component: main' | sed -n 1p)
        if [[ -z $mirror ]]; then
            echo "apt knows no archive of bookworm's main component; add one to its sources first." >&2
            exit 1
        fi
        debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
        # The new root gets this machine's Debian archives, with their updates and security fixes, and no others.
        apt-get indextargets --format 'deb $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' \
            'Origin: Debian' | sort -u >"$root/etc/apt/sources.list"
        cp /etc/resolv.conf "$root/etc/resolv.conf"
        chroot "$root" apt-get update -qq
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    if (($#)); then
        chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
    fi
}

_debian_root_mounted=()
_debian_root_release() {
    local i
    for ((i = ${#_debian_root_mounted[@]} - 1; i >= 0; i--)); do umount -R "${_debian_root_mounted[i]}" || true; done
}

debian_root_mount() {
    local root=$1 fs
    trap _debian_root_release EXIT
    for fs in proc sys dev; do
        if [[ $fs == proc ]]; then mount -t proc proc "$root/proc"; else mount --rbind "/$fs" "$root/$fs"; fi
        _debian_root_mounted+=("$root/$fs")
    done
}

# Whether a process inside ROOT, not any other of the machine, listens on the TCP port.
#   debian_root_listens ROOT PORT
debian_root_listens() {
    local root=$1 port=$2 pid
    for pid in $(ss -Hltnp "sport = :$port" | grep -o 'pid=[0-9]*' | cut -d= -f2 | sort -u); do
        [[ $(readlink "/proc/$pid/root") == "$root" ]] && return 0
    done
    return 1
}
