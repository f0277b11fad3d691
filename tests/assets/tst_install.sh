#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks it the way a player
# meets it: the files are where the menu entry says, the entry is valid, and
# the game started from the entry's working directory, or from anywhere
# through the launcher on the PATH or as the program itself, loads its
# pictures and opens the table.
#
# Usage: tst_install.sh BUILD_DIR    (a build that has finished)
set -euo pipefail

build=${1:?usage: tst_install.sh BUILD_DIR}
build=$(cd "$build" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
name=vorlax-let-it-ride

source "$(dirname "$0")/install_checks.sh"
need_tools cmake desktop-file-validate file

tmp=$(mktemp -d)
keep_manifest "$tmp" # `cmake --install` rewrites it
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    restore_manifest
    rm -rf "$tmp"
}
trap cleanup EXIT

prefix=$tmp/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log" >&2
    fail "cmake --install failed"
    exit 1
fi
cp "$manifest" "$tmp/manifest"

# --- the menu entry ---------------------------------------------------------
entry=$prefix/share/applications/$name.desktop
if [ ! -f "$entry" ]; then
    fail "no desktop entry at $entry"
    exit 1
fi
if ! validation=$(desktop-file-validate "$entry" 2>&1); then
    fail "desktop-file-validate rejects the entry: $validation"
elif grep -qiE 'error|warning' <<<"$validation"; then
    fail "desktop-file-validate complains about the entry: $validation"
fi

entry_value() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
exec_cmd=$(entry_value Exec)
work_dir=$(entry_value Path)
icon=$(entry_value Icon)
[ "$(entry_value Name)" = "Vorlax Let-It-Ride" ] || fail "entry Name is '$(entry_value Name)'"
grep -qx 'Categories=Game;CardGame;' "$entry" || fail "entry is not in Game;CardGame;"

# Both paths must follow the prefix given at install time, not the one the
# build was configured with.
case "$exec_cmd" in
    "$prefix"/*) ;;
    *) fail "Exec=$exec_cmd is not inside the install prefix $prefix" ;;
esac
case "$work_dir" in
    "$prefix"/*) ;;
    *) fail "Path=$work_dir is not inside the install prefix $prefix" ;;
esac
[ -x "$exec_cmd" ] || fail "Exec=$exec_cmd is not an executable file"
[ -d "$work_dir" ] || fail "Path=$work_dir is not a folder"
# The program's folder and the menu's share one name, so a terminal start by
# name and the menu start run the same launcher.
[ "$exec_cmd" = "$prefix/bin/$name" ] || fail "Exec=$exec_cmd is not the launcher in bin/"

# --- what the game reads ----------------------------------------------------
# The folders the build made must be installed whole and unchanged.
cards_count=$(find "$work_dir/Cards" -type f -name '*.gif' 2>/dev/null | wc -l) || true
[ "$cards_count" -eq 63 ] || fail "Path=$work_dir has $cards_count GIF files in Cards/, not 63 (52 faces, back, 10 banners)"
twice_count=$(find "$work_dir/Cards" -type f -name '*@2x.png' 2>/dev/null | wc -l) || true
[ "$twice_count" -eq 63 ] || fail "Path=$work_dir has $twice_count double-size pictures in Cards/, not 63"
for folder in Cards Sounds; do
    if [ -d "$build/run/$folder" ]; then
        diff -r "$build/run/$folder" "$work_dir/$folder" >"$tmp/diff.txt" 2>&1 ||
            fail "installed $folder/ differs from the build's: $(head -n 5 "$tmp/diff.txt")"
    elif [ -e "$work_dir/$folder" ]; then
        fail "$folder/ was installed but the build has none"
    fi
done

# --- icon -------------------------------------------------------------------
# The icon theme gets every size the build drew; the entry names the 48x48 one
# (or the theme's name for it).
icon_file=$prefix/share/icons/hicolor/48x48/apps/$name.png
if [ -d "$build/generated/artwork/hicolor" ]; then
    for size in 16 22 24 32 48 64 128 256 512; do
        sized=$prefix/share/icons/hicolor/${size}x${size}/apps/$name.png
        if [ ! -f "$sized" ]; then
            fail "the build drew icons but $sized was not installed"
        else
            file "$sized" | grep -q "PNG image data, $size x $size," ||
                fail "$sized is not a ${size}x${size} PNG: $(file -b "$sized")"
        fi
    done
fi
if [ -f "$icon_file" ] && [ -f "$build/generated/artwork/icon.png" ]; then
    cmp -s "$icon_file" "$build/generated/artwork/icon.png" ||
        fail "$icon_file is not the window icon"
fi
if [ -f "$icon_file" ]; then
    case "$icon" in
        "$icon_file" | "$name") ;;
        *) fail "entry has Icon=$icon, not the installed icon" ;;
    esac
elif [ -n "$icon" ]; then
    fail "entry names Icon=$icon but no icon was installed"
fi

# --- what the desktop and man read ------------------------------------------
# The software centre entry is named after its id and launches the menu
# entry installed above.
if find_metainfo "$prefix/share/metainfo" share/metainfo; then
    grep -qF "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $(basename "$entry")"
fi
for page in "$name" lir-odds; do
    man_page=$prefix/share/man/man6/$page.6.gz
    if [ ! -f "$man_page" ]; then
        fail "no manual page at $man_page"
    elif ! gzip -dc "$man_page" | cmp -s - "$source_dir/packaging/$page.6"; then
        fail "$man_page is not packaging/$page.6 compressed"
    fi
done

for licence in LICENSE:LICENSE resources/cards/LICENSE:LICENSE.card-art; do
    cmp -s "$source_dir/${licence%%:*}" "$prefix/share/doc/$name/${licence#*:}" ||
        fail "share/doc/$name/${licence#*:} is not ${licence%%:*}"
done

# --- starting it ------------------------------------------------------------
# The game prints nothing when all is well, and on a missing picture it shows
# a modal message box before the table, which offscreen waits forever. Qt's
# painting log names each top-level window as it is drawn, so the first one
# drawn tells a table that loaded from one that stopped at the message.
mkdir -p "$tmp/home" "$tmp/config" "$tmp/elsewhere"
first_window=
start_game() { # working folder, log name[, program]
    local dir=$1 log=$tmp/$2 program=${3:-$exec_cmd}
    first_window=
    : >"$log.out"
    : >"$log.err"
    (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY \
        QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.widgets.painting=true" \
        HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" \
        "$program") >"$log.out" 2>"$log.err" &
    game_pid=$!
    # Only a guard against a hang: the window normally comes within a second.
    local tries=0
    while kill -0 "$game_pid" 2>/dev/null && ((tries < 600)); do
        first_window=$(grep -o 'of top level [A-Za-z_:]*(' "$log.err" | head -n 1 || true)
        [ -n "$first_window" ] && break
        sleep 0.1
        tries=$((tries + 1))
    done
    first_window=${first_window#of top level }
    first_window=${first_window%(}
}
stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}
check_started() { # working folder, log name, how it was started[, program]
    local log=$tmp/$2
    start_game "$1" "$2" "${4:-}"
    if [ -z "$first_window" ]; then
        if kill -0 "$game_pid" 2>/dev/null; then
            fail "$3: no window drawn after a minute"
        else
            wait "$game_pid" && status=0 || status=$?
            fail "$3: exited with status $status before drawing a window"
        fi
        { grep -v 'qt.widgets.painting' "$log.err" | head -n 20 >&2; } || true
        stop_game
        return
    fi
    if [ "$first_window" = QMessageBox ]; then
        fail "$3: showed a message box instead of the table (its pictures not found from $1?)"
    else
        # A crash soon after the table appears is a failure too.
        sleep 1
        kill -0 "$game_pid" 2>/dev/null || fail "$3: quit right after drawing the table"
    fi
    stop_game
    if grep -v 'qt.widgets.painting' "$log.err" | grep -iE 'picture|missing'; then
        fail "$3: complained about its pictures"
    fi
}

# From the menu: the entry's command, run in the entry's working folder.
check_started "$work_dir" menu "started from the menu entry"
# From a terminal: the launcher on the PATH, from any folder.
check_started "$tmp/elsewhere" terminal "started from another folder"
# The program itself, without the launcher: it finds the data folder from its
# own place in libexec/.
check_started "$tmp/elsewhere" program "the program started from another folder" \
    "$prefix/libexec/$name/$name"

# lir-odds reads nothing from its folder, so it runs from anywhere on the PATH.
odds=$prefix/bin/lir-odds
if [ ! -x "$odds" ]; then
    fail "no lir-odds in $prefix/bin"
elif ! (cd "$tmp/elsewhere" && "$odds" >"$tmp/odds.txt" 2>&1) || ! grep -q '^House edge' "$tmp/odds.txt"; then
    fail "the installed lir-odds did not print the odds: $(head -n 3 "$tmp/odds.txt")"
fi

# The check above must be able to fail: with a card gone from the installed
# folder the same start has to end at the message box.
if [ -f "$work_dir/Cards/back.gif" ]; then
    rm "$work_dir/Cards/back.gif"
    start_game "$work_dir" broken
    stop_game
    [ "$first_window" = QMessageBox ] ||
        fail "with Cards/back.gif removed the game did not stop at the message box (first window: '${first_window:-none}')"
fi

# --- removing it ------------------------------------------------------------
# What the README says: remove every file the install manifest lists.
xargs -d '\n' rm -f <"$tmp/manifest"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "files left after removing the manifest's list: $(head -n 5 <<<"$left")"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install checks passed"
