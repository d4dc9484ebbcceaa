#!/usr/bin/env bash
# Runs one program of the Windows cross build under Wine: the emulator CTest uses for the
# cross build's tests (cmake/AurelleWindowsCross.cmake).
#
#   scripts/wine-run.sh WINE_ROOT PROGRAM.exe [ARGS...]
#   scripts/wine-run.sh WINE_ROOT        only makes the Wine prefix (the first time takes a while)
#
# WINE_ROOT holds a Wine prefix and a home folder of the build's own, so the tests neither
# use nor touch the user's ~/.wine or real Documents folder: Wine links the Windows user's
# Documents to $HOME/Documents, which here is WINE_ROOT/home/Documents.
set -euo pipefail

root="$1"; shift
mkdir -p "$root/home/Documents"
export HOME="$root/home"
export WINEPREFIX="$root/prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko install prompts (the tests need neither .NET nor a browser engine), and no
# debugger on a crash: a crashing test must fail at once, not wait in winedbg.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
# Tells the tests that may use the Windows user's Documents folder that it is this scratch one.
export AURELLE_WINE_SANDBOX=1
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DOCUMENTS_DIR

wine_bin="$(command -v wine || command -v wine64 || true)"
[ -n "$wine_bin" ] || [ ! -x /usr/lib/wine/wine64 ] || wine_bin=/usr/lib/wine/wine64
[ -n "$wine_bin" ] || { echo "wine-run: Wine is not installed (scripts/install-dependencies.sh --windows)" >&2; exit 127; }

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine_bin" wineboot --init >/dev/null 2>&1 || true
    wineserver -w 2>/dev/null || true
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wine-run: could not make the Wine prefix $WINEPREFIX" >&2; exit 1; }
fi

# Xvfb has no window manager, and Wine waits two seconds for one to map every window it shows
# (a menu, a dialog, a test window), minutes over a test run. Windows
# that no window manager handles are mapped at once.
if [ ! -f "$WINEPREFIX/unmanaged-windows" ]; then
    "$wine_bin" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 \
        || { echo "wine-run: could not set the Wine prefix's window mode" >&2; exit 1; }
    wineserver -w 2>/dev/null || true
    touch "$WINEPREFIX/unmanaged-windows"
fi

[ $# -gt 0 ] || exit 0
exec "$wine_bin" "$@"
