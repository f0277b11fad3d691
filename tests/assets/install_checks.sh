# What the install check and the package check share; sourced by both after
# `build` (the build folder) is set.

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

need_tools() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is needed (scripts/setup installs it)" >&2; exit 1; }
    done
}

# Installing rewrites the build's install_manifest.txt, which may list a real
# install someone wants to remove later: keep_manifest saves theirs in the
# folder $1 and restore_manifest puts it back.
manifest=$build/install_manifest.txt
had_manifest=false
keep_manifest() {
    saved_manifest=$1/manifest.saved
    if [ -e "$manifest" ]; then
        cp -p "$manifest" "$saved_manifest"
        had_manifest=true
    fi
}
restore_manifest() {
    if $had_manifest; then
        cp -p "$saved_manifest" "$manifest"
    else
        rm -f "$manifest"
    fi
}

# The software centre entry in the folder $1 ($2 names where, in a failure):
# exactly one, named after its id. Sets `metainfo` and `id`; false when there
# is not exactly one.
find_metainfo() {
    local files=("$1"/*.metainfo.xml)
    if [ ${#files[@]} -ne 1 ] || [ ! -f "${files[0]}" ]; then
        fail "$2 has ${#files[@]} metainfo files, not one"
        return 1
    fi
    metainfo=${files[0]}
    id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
    [ "$(basename "$metainfo")" = "$id.metainfo.xml" ] ||
        fail "$(basename "$metainfo") is not named after its id '$id'"
}
