#!/usr/bin/env bash
# Configures and builds the Linux plug-in, its tests and benchmarks in build/ (Release). Prints
# one line per stage; the compiler's output goes to build/logs/ (AURELLE_VERBOSE=1 shows it too).
#   scripts/build.sh [extra cmake configure arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh
jobs="${AURELLE_JOBS:-$(nproc)}"
quiet_stage build "configure" build/logs/configure.log cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@"
quiet_stage build "compile (-j$jobs)" build/logs/compile.log cmake --build build --parallel "$jobs"
