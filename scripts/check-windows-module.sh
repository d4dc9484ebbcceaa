#!/usr/bin/env bash
# Checks the built Windows module the way a Windows host would meet it: a 64-bit PE DLL that
# exports the VST3 entry points and needs nothing beyond what every Windows has (the C and
# C++ runtimes and the image libraries are linked in).
#
#   scripts/check-windows-module.sh "<bundle>/Contents/x86_64-win/Brightmere Aurelle.vst3"
set -euo pipefail

module="$1"
[ -f "$module" ] || { echo "check-windows-module: no such file: $module" >&2; exit 1; }
dump="$(x86_64-w64-mingw32-objdump -p "$module")"
failures=0
check() { if "$@"; then echo "  ok: $label"; else echo "  FAILED: $label"; failures=$((failures + 1)); fi; }

label="64-bit PE image (pei-x86-64)"
check grep -q "file format pei-x86-64" <<<"$dump"
label="a DLL"
check grep -Eq "^[[:space:]]+DLL$" <<<"$dump"

exports="$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 } on { print $NF }' <<<"$dump")"
for entry in GetPluginFactory InitDll ExitDll; do
    label="exports $entry"
    check grep -qx "$entry" <<<"$exports"
done

# The DLLs of a plain Windows installation that JUCE and the MinGW runtime call into.
system_dlls="kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 comdlg32 comctl32 shlwapi
             imm32 version winmm ws2_32 wsock32 wininet rpcrt4 msvcrt dxgi d2d1 dwrite opengl32
             uuid winspool.drv usp10 bcrypt crypt32 dwmapi uxtheme"
imports="$(awk '/DLL Name:/ { print tolower($3) }' <<<"$dump" | sort -u)"
foreign=""
for dll in $imports; do
    grep -qw -- "${dll%.dll}" <<<"$system_dlls" || foreign="$foreign $dll"
done
label="imports only Windows system DLLs ($(echo $imports))${foreign:+; not system:$foreign}"
check test -z "$foreign"

[ "$failures" = 0 ] || { echo "check-windows-module: $failures check(s) failed" >&2; exit 1; }
