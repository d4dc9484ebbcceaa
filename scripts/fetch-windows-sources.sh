#!/usr/bin/env bash
# Fetches Debian 12's own source packages of the image libraries that the Windows build
# links statically (Debian ships no MinGW builds of them) and unpacks them, patched, into
# a cache folder: DEST/<package>/ holds the tree, DEST/<package>.version its version.
#
#   scripts/fetch-windows-sources.sh [DEST] [PACKAGE...]
#
# apt runs with a private source list and private state, so the machine's own apt setup
# is neither needed nor touched; the deb-src lines are made from the Debian 12 mirrors the
# machine's apt configuration already names. A cached tree is reused. When the newest
# version the index lists cannot be fetched (a mirror can drop it before the index moves
# on), the previous one is tried. Anything that cannot be fetched at all is an error.
set -euo pipefail

dest="${1:-build-windows/_sources}"
shift || true
packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(libpng1.6 libjpeg-turbo)

fail() { echo "fetch-windows-sources: $*" >&2; exit 1; }

command -v apt-get >/dev/null || fail "apt-get is missing"
command -v dpkg-source >/dev/null || fail "dpkg-source is missing (install dpkg-dev)"

mkdir -p "$dest"
dest="$(cd "$dest" && pwd)"
aptdir="$dest/.apt"
mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/parts" "$aptdir/prefs"

all_cached=1
for p in "${packages[@]}"; do
    [ -f "$dest/$p.version" ] && [ -d "$dest/$p" ] || all_cached=0
done
if [ "$all_cached" = 1 ]; then
    for p in "${packages[@]}"; do echo "$p $(cat "$dest/$p.version") (cached) in $dest/$p"; done
    exit 0
fi

# --- deb-src lines from the machine's Debian 12 ("bookworm") entries -------------------
debian_src_lines() {
    local f
    # one-line format: deb [options] URI suite components...
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk '$1 == "deb" {
                 sub(/^deb[ \t]+/, "deb-src ");
                 n = split($0, w, /[ \t]+/);
                 suite = (w[2] ~ /^\[/) ? w[4] : w[3];
                 if (suite ~ /^bookworm/) print
             }' "$f"
    done
    # deb822 format: stanzas with Types/URIs/Suites/Components/Signed-By
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'function flush() {
                 if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
                     n = split(suites, s, / +/);
                     for (i = 1; i <= n; i++) if (s[i] ~ /^bookworm/) {
                         m = split(uris, u, / +/);
                         for (j = 1; j <= m; j++)
                             printf "deb-src %s%s %s %s\n", (signed != "" ? "[signed-by=" signed "] " : ""), u[j], s[i], comps
                     }
                 }
                 types = uris = suites = comps = signed = enabled = ""
             }
             /^[ \t]*#/ { next }
             /^[ \t]*$/ { flush(); next }
             { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "");
               if (key == "types") types = $0; else if (key == "uris") uris = $0;
               else if (key == "suites") suites = $0; else if (key == "components") comps = $0;
               else if (key == "signed-by") signed = $0; else if (key == "enabled") enabled = tolower($0) }
             END { flush() }' "$f"
    done
}

debian_src_lines | sort -u > "$aptdir/sources.list"
[ -s "$aptdir/sources.list" ] || fail "no Debian 12 (bookworm) entry in /etc/apt/sources.list*; cannot make deb-src lines"
echo "fetch-windows-sources: using"; sed 's/^/  /' "$aptdir/sources.list"

apt_opts=(
    -o "Dir::Etc::SourceList=$aptdir/sources.list"
    -o "Dir::Etc::SourceParts=$aptdir/parts"
    -o "Dir::Etc::Preferences=$aptdir/prefs/none"
    -o "Dir::Etc::PreferencesParts=$aptdir/prefs"
    -o "Dir::State=$aptdir"
    -o "Dir::State::Lists=$aptdir/lists"
    -o "Dir::Cache=$aptdir/cache"
    -o "APT::Sandbox::User=root"
    -o "Acquire::Retries=3"
    -o "Debug::NoLocking=1"
)

retry() {   # retry N command...: runs the command up to N times, a short pause between
    local n="$1" i; shift
    for ((i = 1; i <= n; i++)); do
        "$@" && return 0
        [ "$i" -lt "$n" ] && { echo "fetch-windows-sources: attempt $i of $n failed: $*" >&2; sleep $((i * 3)); }
    done
    return 1
}

retry 3 apt-get "${apt_opts[@]}" -qq update || fail "apt-get update with the private source list failed"

fetch_one() {
    local pkg="$1" versions v work dir
    if [ -f "$dest/$pkg.version" ] && [ -d "$dest/$pkg" ]; then
        echo "$pkg $(cat "$dest/$pkg.version") (cached) in $dest/$pkg"
        return 0
    fi
    versions="$(apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null |
                awk -v p="$pkg" '/^Package:/ { cur = $2 } /^Version:/ && cur == p { print $2 }' |
                sort -u | sort -r -V)"
    [ -n "$versions" ] || fail "the source index lists no package $pkg"
    for v in $versions; do
        work="$dest/.work-$pkg"
        rm -rf "$work"; mkdir -p "$work"
        echo "fetch-windows-sources: fetching $pkg $v"
        if retry 3 bash -c 'cd "$1" && shift && apt-get "$@"' _ "$work" "${apt_opts[@]}" -q source --only-source "$pkg=$v"; then
            dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
            [ -n "$dir" ] || fail "$pkg $v downloaded but did not unpack"
            rm -rf "${dest:?}/$pkg"
            mv "$dir" "$dest/$pkg"
            echo "$v" > "$dest/$pkg.version"
            rm -rf "$work"
            echo "$pkg $v in $dest/$pkg"
            return 0
        fi
        echo "fetch-windows-sources: $pkg $v could not be fetched; trying the previous version" >&2
    done
    fail "no listed version of $pkg could be fetched (tried: $(echo $versions))"
}

for p in "${packages[@]}"; do fetch_one "$p"; done
