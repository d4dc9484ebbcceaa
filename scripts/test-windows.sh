#!/usr/bin/env bash
# The Windows stage: installs the MinGW-w64 and Wine packages when missing, cross-builds the
# Windows bundle and test programs (scripts/build-windows.sh), checks the module's exports and
# imports, and runs the project's tests for Windows under Wine, headless (Xvfb), in a Wine
# prefix and home folder of the build's own. Each stage prints its time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export AURELLE_WINDOWS_BUILD="${AURELLE_WINDOWS_BUILD:-$root/build-windows}"
build="$AURELLE_WINDOWS_BUILD"

stage() {   # stage NAME command...: runs one stage and prints how long it took
    local name="$1" start=$SECONDS; shift
    echo "== windows: $name"
    "$@"
    echo "== windows: $name took $((SECONDS - start)) s"
}

stage dependencies "$root/scripts/install-dependencies.sh" --windows
"$root/scripts/build-windows.sh"

module="$build/Aurelle_artefacts/Release/VST3/Brightmere Aurelle.vst3/Contents/x86_64-win/Brightmere Aurelle.vst3"
stage "module exports and imports" "$root/scripts/check-windows-module.sh" "$module"

# Inside Xvfb: make the Wine prefix, run CTest (whose emulator is scripts/wine-run.sh), then let
# Wine's server and services finish before the X server goes away.
under_wine='
    "$1/scripts/wine-run.sh" "$2/wine" || exit 1
    rc=0
    ctest --test-dir "$2" --output-on-failure --timeout 900 || rc=$?
    HOME="$2/wine/home" WINEPREFIX="$2/wine/prefix" wineserver -w || true
    exit "$rc"'
stage "tests under Wine" xvfb-run -a bash -c "$under_wine" bash "$root" "$build"

# The editor test's screenshots of the Windows editor under Wine, kept for a person to look at.
shots="$build/tests/host/editor-screenshots"
if [ -d "$shots" ]; then
    echo "== windows: editor screenshots in $shots"
fi
