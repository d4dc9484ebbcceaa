#!/usr/bin/env bash
# Configures and builds the Linux plug-in, its tests and benchmarks in build/ (Release).
#   scripts/build.sh [extra cmake configure arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${AURELLE_JOBS:-$(nproc)}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build --parallel "$jobs"
