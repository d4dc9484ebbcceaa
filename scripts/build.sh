#!/usr/bin/env bash
# Configures and builds the Linux plug-in in a build folder (Release), all of it or only the
# targets named. Prints one line per stage; the compiler's output goes to <folder>/logs/
# (AURELLE_VERBOSE=1 shows it too). A folder already configured with the same arguments is not
# configured again (see configure_once), so building it again compiles only what changed.
#   scripts/build.sh <folder> [target...] [-- extra cmake configure arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh

folder="${1:?usage: scripts/build.sh <folder> [target...] [-- configure arguments...]}"
shift
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    targets+=(--target "$1")
    shift
done
[ "${1:-}" = "--" ] && shift

jobs="${AURELLE_JOBS:-$(nproc)}"
quiet_stage build "configure $folder" "$folder/logs/configure.log" \
    configure_once "$folder" -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release "$@"
quiet_stage build "compile $folder (-j$jobs)" "$folder/logs/compile.log" \
    cmake --build "$folder" --parallel "$jobs" "${targets[@]}"
