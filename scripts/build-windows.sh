#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3 bundle and the Windows test programs with MinGW-w64,
# from the same sources as the Linux build, into build-windows/ (or $AURELLE_WINDOWS_BUILD).
# The first configure also fetches and builds the static libpng and libjpeg (a minute or so).
# Prints one line per stage; the output goes to build-windows/logs/ (AURELLE_VERBOSE=1 shows it).
#
#   scripts/build-windows.sh [target...]   then   scripts/test-windows.sh
# With targets, only those are built (scripts/setup.sh builds the bundle alone); the tests later
# build the rest in the same folder with the same options, so nothing is compiled twice.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${AURELLE_WINDOWS_BUILD:-$root/build-windows}"
jobs="${JOBS:-$(nproc)}"
juce_dir="${JUCE_DIR:-$(dirname "$(ls -d /usr/lib/*/cmake/JUCE-7.0.5/JUCEConfig.cmake 2>/dev/null | head -n 1)")}"

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    { echo "build-windows: MinGW-w64 is missing; run: sudo scripts/install-dependencies.sh --windows" >&2; exit 1; }
[ -f "$juce_dir/JUCEConfig.cmake" ] ||
    { echo "build-windows: Debian's JUCE 7.0.5 (juce-modules-source) is missing" >&2; exit 1; }

source "$root/scripts/stage.sh"

quiet_stage build-windows configure "$build/logs/configure.log" configure_once "$build" -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DJUCE_DIR="$juce_dir" \
    -DCMAKE_BUILD_TYPE=Release \
    -DAURELLE_BUILD_BENCH=OFF \
    -DAURELLE_BUILD_TOOLS=OFF

targets=()
for target in "$@"; do
    targets+=(--target "$target")
done

export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
quiet_stage build-windows "compile (-j$jobs)" "$build/logs/compile.log" cmake --build "$build" --parallel "$jobs" "${targets[@]}"

module="$build/Aurelle_artefacts/Release/VST3/Brightmere Aurelle.vst3/Contents/x86_64-win/Brightmere Aurelle.vst3"
[ -f "$module" ] || { echo "build-windows: the module is missing: $module" >&2; exit 1; }
echo "build-windows: the bundle is $(dirname "$(dirname "$(dirname "$module")")")"
