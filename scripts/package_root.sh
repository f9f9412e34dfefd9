#!/usr/bin/env bash
# Tries the build's Debian packages as a site installs them: writes them with cpack, installs them with apt in a fresh
# Debian 12 root under FOLDER, where their maintainer scripts run for real, and checks them: what lintian says of them,
# where the files lie and that the programs find them, the account with its home, the enabled service, the server
# started as the service starts it, the launchers, the client library's example built against the -dev package without
# any other library's headers, an upgrade that keeps the home, and a removal that keeps it until the purge. Needs root
# and a build in build/.
#   package_root.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian_root.sh

root=$(realpath -m "$1")
log=$root.log
home=/var/lib/gatehall
unit=/usr/lib/systemd/system/gatehall.service
fail() {
    echo "package_root: $*" >&2
    exit 1
}
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@" >>"$log" 2>&1 || fail "$* failed; see $log"; }
: >"$log"

rm -f build/packages/*.deb
(cd build && cpack -G DEB -B packages >>"$log") || fail "cpack failed; see $log"
# lintian holds the packages to Debian's policy, less what the project does not have yet or does on purpose: a
# licence for the copyright file, manual pages, and the ldconfig calls that CPack writes (the client library's package
# has the trigger too); the maintainer scripts start GKSetup and test for deb-systemd-helper by absolute path, and the
# pkg-config file lies in /usr/lib/pkgconfig beside the library, out of the sight of cross-builds.
lintian --fail-on error,warning --suppress-tags no-copyright-file,no-manual-page,maintscript-calls-ldconfig,\
command-with-path-in-maintainer-script,pkg-config-unavailable-for-cross-compilation build/packages/*.deb >>"$log" 2>&1 ||
    fail "lintian finds fault with the packages; see $log"

# A compiler and build tools for the example, and no library's headers: the -dev package must bring all it needs.
debian_root_create "$root" g++ make cmake pkg-config
debian_root_mount "$root"
# A root of an earlier run loses what that left behind, the account too, so that everything is installed afresh.
in_root bash -c 'old=$(dpkg-query -W -f "\${Package}\n" "gatehall-*" "libgkclientsdk*" 2>/dev/null || true)
    if [ -n "$old" ]; then dpkg --purge $old; fi
    if getent passwd gatehall; then userdel gatehall; fi'
rm -rf "$root/tmp/gatehall"
mkdir -p "$root/tmp/gatehall/client"
cp build/packages/*.deb build/tests/sdk/example.cpp "$root/tmp/gatehall/"
in_root bash -c 'apt-get install -y /tmp/gatehall/*.deb'

# What the server package set up without systemd running.
in_root getent passwd gatehall
[[ $(chroot "$root" stat -c '%U %a' "$home") == "gatehall 700" ]] || fail "$home is not the account's alone"
[[ -f $root$home/settings.toml && -f $root$home/passwords.key ]] || fail "GKSetup did not set up $home"
[[ -L $root/etc/systemd/system/multi-user.target.wants/gatehall.service ]] || fail "the service is not enabled"
desktop-file-validate "$root"/usr/share/applications/*.desktop
echo "Installed; the account, its home and the enabled service are there, and the launchers are valid."

# The layout: programs alone in /usr/bin, the suite's own libraries in /usr/lib/gatehall, data files in
# /usr/share/gatehall, the client library under its SONAME with its link in the -dev package alone.
owned=$(chroot "$root" bash -c 'dpkg-query -L $(dpkg-query -W -f "\${db:Status-Abbrev} \${Package}\n" "gatehall-*" \
    "libgkclientsdk*" | awk "/^ii/ { print \$2 }")')
for file in $(grep '^/usr/bin/.' <<<"$owned"); do
    [[ $(head -c 4 "$root$file") == $'\x7fELF' ]] || fail "$file is not a program"
    [[ $(chroot "$root" ldd "$file") != *"not found"* ]] || fail "$file does not find its libraries"
done
soname=$(readelf -d "$root/usr/lib/libGKClientSDK.so" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[[ $soname =~ ^libGKClientSDK\.so\.[0-9]+$ ]] || fail "the client library's SONAME is '$soname'"
[[ $(chroot "$root" dpkg-query -S "/usr/lib/$soname") == "libgkclientsdk${soname##*.}: /usr/lib/$soname" ]] ||
    fail "/usr/lib/$soname is not in libgkclientsdk${soname##*.}"
[[ $(chroot "$root" dpkg-query -S /usr/lib/libGKClientSDK.so) == "libgkclientsdk-dev: /usr/lib/libGKClientSDK.so" ]] ||
    fail "the link libGKClientSDK.so is not in libgkclientsdk-dev"
stray=$(grep -E '^/usr/lib/[^/]+\.so' <<<"$owned" | grep -v '^/usr/lib/libGKClientSDK\.so' || true)
[[ -z $stray ]] || fail "libraries outside /usr/lib/gatehall: $stray"
# The programs' own lookups, asked without a display, name the folder where the package put their files.
for program in GKMonitor:share/gatehall:WarningSound.wav GKSvrChk:share/gatehall:GKSvrChk949.qm \
    GKAdmin:lib/gatehall:libHxBioBSP.so; do
    IFS=: read -r name folder file <<<"$program"
    said=$(chroot "$root" env DISPLAY= "/usr/bin/$name" --help)
    [[ $said == *" in /usr/$folder"[.,]* ]] || fail "$name looks for its files elsewhere: $said"
    [[ -f $root/usr/$folder/$file ]] || fail "/usr/$folder has no $file"
done
echo "Programs, libraries and data files lie where Debian keeps them, and the programs find them there."

# The client library's example, through pkg-config and through CMake.
[[ ! -e $root/usr/include/fmt ]] || fail "the root has fmt's headers"
in_root bash -c 'cd /tmp/gatehall && g++ -o example_pkgconfig example.cpp $(pkg-config --cflags --libs GKClientSDK)'
cat >"$root/tmp/gatehall/client/CMakeLists.txt" <<'END'
cmake_minimum_required(VERSION 3.25)
project(Example LANGUAGES CXX)
find_package(GKClientSDK 2.5 REQUIRED)
add_executable(example_cmake ../example.cpp)
target_link_libraries(example_cmake PRIVATE GKClientSDK::GKClientSDK)
END
in_root cmake -S /tmp/gatehall/client -B /tmp/gatehall/client/build
in_root cmake --build /tmp/gatehall/client/build
echo "The example builds against libgkclientsdk-dev alone, through pkg-config and CMake."

# The service's own command, as its account, in a network of its own, so that only this server can hold the ports.
# The example then logs in to it, which a server without an administrator refuses.
setting() { sed -n "s/^$1=//p" "$root$unit"; }
unshare --net bash -s "$root" "$(setting User)" "$(setting Environment)" "$(setting ExecStart)" \
    "$(setting ExecStop)" >>"$log" 2>&1 <<'END' || fail "the service did not come up or end; see $log"
set -euo pipefail
root=$1 user=$2 environment=$3 start=$4 stop=$5
ip link set lo up
as_service() { chroot "$root" runuser -u "$user" -- env "$environment" "$@"; }
as_service $start &
# The stop is given half a minute; a server that outlives it fails the check rather than holding it up.
ended() {
    as_service $stop || true
    for _ in {1..30}; do
        [[ -n $(jobs -pr) ]] || return 0
        sleep 1
    done
    kill -KILL $(jobs -pr)
    return 1
}
trap 'ended || exit 1; wait' EXIT
for _ in {1..60}; do
    if ss -Hltn 'sport = :7331' | grep -q . && ss -Hltn 'sport = :7332' | grep -q .; then break; fi
    sleep 1
done
ss -Hltnp | grep -q '"GKServer"'
said=$(echo "127.0.0.1 7331 1 1234" | as_service /tmp/gatehall/client/build/example_cmake 2>&1 || true)
echo "The example said: $said"
[[ $said =~ ^GKSERVER_ERROR_[A-Z_]+$ ]]
END
echo "The server started from the packages as its service does, answered the example and stopped."

# An upgrade keeps the home; a removal too; a purge deletes it and the service's links.
sums() { (cd "$root$home" && md5sum settings.toml passwords.key ./*.db); }
before=$(sums)
in_root bash -c 'dpkg -i /tmp/gatehall/gatehall-server_*.deb'
[[ $(sums) == "$before" ]] || fail "the upgrade changed the home"
in_root apt-get remove -y gatehall-server
[[ $(sums) == "$before" ]] || fail "the removal changed the home"
in_root apt-get purge -y gatehall-server
[[ ! -e $root$home ]] || fail "the purge left $home"
[[ ! -e $root/etc/systemd/system/multi-user.target.wants/gatehall.service ]] || fail "the purge left the service enabled"
echo "An upgrade and a removal kept the home, and the purge removed it."
