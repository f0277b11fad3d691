#!/usr/bin/env bash
# Packs a built tree into a .deb the way the development guide says and checks it the way
# Debian would: lintian must find no error, and every warning it still gives
# must be one the development guide explains. Then the parts lintian cannot judge: the
# Debian layout of a game, the menu entry and the software centre entry
# naming what is really in the package, and the installed commands answering
# from the unpacked tree.
#
# Usage: tst_package.sh BUILD_DIR    (a build that has finished)
set -euo pipefail

build=${1:?usage: tst_package.sh BUILD_DIR}
build=$(cd "$build" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
name=vorlax-let-it-ride

source "$(dirname "$0")/install_checks.sh"
need_tools cpack lintian dpkg-deb dpkg-parsechangelog

tmp=$(mktemp -d)
keep_manifest "$tmp" # CPack's install step rewrites it with the package's paths
cleanup() {
    restore_manifest
    rm -rf "$tmp"
}
trap cleanup EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    echo "FAIL: cpack could not pack the build" >&2
    exit 1
fi
debs=("$tmp"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: cpack made ${#debs[@]} packages: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}

# --- lintian ----------------------------------------------------------------
# Lintian says "E: package: tag ..." per finding. As root it adds a note
# about that on its own line, which is no finding.
lintian "$deb" >"$tmp/lintian.txt" 2>&1 || true
if grep -q '^E: ' "$tmp/lintian.txt"; then
    fail "lintian finds errors: $(grep '^E: ' "$tmp/lintian.txt")"
fi
# The development guide's install section lists each warning left, with why.
while read -r tag; do
    grep -qF "\`$tag\`" "$source_dir/docs/development.md" ||
        fail "lintian warns '$tag', which the development guide does not explain: $(grep -F " $tag" "$tmp/lintian.txt" | head -n 1)"
done < <(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' "$tmp/lintian.txt" | sort -u)

# --- the control fields -----------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
grep -qw 'qt6-wayland' <<<"$(field Recommends)" ||
    fail "the package does not recommend qt6-wayland (Recommends: $(field Recommends))"
grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(field Maintainer)" ||
    fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"

# --- what it holds ----------------------------------------------------------
root=$tmp/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -c "$deb" >"$tmp/contents.txt"
# Debian's place for the commands of a game; nothing belongs to /usr/local.
for command in "$name" lir-odds; do
    [ -x "$root/usr/games/$command" ] || fail "no /usr/games/$command in the package"
done
[ ! -e "$root/usr/bin" ] || fail "the package still has /usr/bin: $(ls "$root/usr/bin")"
[ ! -e "$root/usr/local" ] || fail "the package installs into /usr/local"

# The newest changelog entry must be this version: a version raised without
# an entry of its own would otherwise ship the old notes under the new number.
changelog=$root/usr/share/doc/$name/changelog.Debian.gz
if [ -f "$changelog" ]; then
    gzip -dc "$changelog" >"$tmp/changelog"
    top=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)
    [ "$top" = "$version" ] || fail "the changelog's newest entry is $top, the package is $version"
fi

for page in "$name" lir-odds; do
    man_page=$root/usr/share/man/man6/$page.6.gz
    [ -f "$man_page" ] || fail "no manual page $page(6) in the package"
done

entry=$root/usr/share/applications/$name.desktop
exec_cmd=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
[ "$exec_cmd" = "/usr/games/$name" ] || fail "the menu entry runs '$exec_cmd', not /usr/games/$name"

# The software centre entry is named after its id, and its launchable is the
# menu entry this package installs.
if find_metainfo "$root/usr/share/metainfo" "the package"; then
    launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
    [ -f "$root/usr/share/applications/$launchable" ] ||
        fail "the metainfo launches '$launchable', which the package does not install"
    release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
    [ "$release" = "${version%-*}" ] || fail "the metainfo's newest release is $release, not ${version%-*}"
fi

# --- the commands in the unpacked tree -------------------------------------
# The launcher finds the program relative to itself, so the move to games/
# must leave it working; lir-odds needs no data and no working folder.
mkdir "$tmp/elsewhere"
out=$(cd "$tmp/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$root/usr/games/$name" --version 2>&1) || fail "the packaged launcher failed: $out"
[ "$out" = "$name ${version%-*}" ] || fail "the packaged launcher says '$out' to --version"
out=$(cd "$tmp/elsewhere" && "$root/usr/games/lir-odds" 2>&1) || fail "the packaged lir-odds failed: $out"
grep -q '^House edge' <<<"$out" || fail "the packaged lir-odds printed no house edge: $(head -n 3 <<<"$out")"

if ((failures > 0)); then
    echo "lintian said:" >&2
    cat "$tmp/lintian.txt" >&2
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed: $(basename "$deb")"
