#!/usr/bin/env bash
# The sanitizer stages of CI, each printing its time:
#   asan-build / asan-tests  one clang build with AddressSanitizer and UndefinedBehaviorSanitizer:
#                            the unit tests run in it, and it also carries the fuzzers that
#                            scripts/run-fuzzers.sh drives (so JUCE is compiled once for both)
#   tsan-build / tsan-tests  a ThreadSanitizer build running the tests that use several threads,
#                            and the built bundle's editor opened, resized and closed in a host
#                            while audio runs (the end-to-end editor tests)
# Each build compiles JUCE again, so only the targets a stage runs are built, at -O1.
#   scripts/run-sanitizers.sh [asan|tsan|asan-build]...   (default: asan tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh

JOBS="${AURELLE_JOBS:-$(nproc)}"
SUPPRESSIONS="$PWD/tests/sanitizers"
CLANG=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
# -O1 with line tables: readable reports at a fraction of a full debug build's compile time.
FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
       "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
       "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
       -DAURELLE_BUILD_BENCH=OFF)

stage() {
    local name="$1"; shift
    local start=$SECONDS
    echo "=== sanitizers: $name"
    "$@"
    echo "=== sanitizers: $name took $((SECONDS - start)) s"
}

configure() {
    local dir="$1"; shift
    mkdir -p "$dir"
    configure_once "$dir" -S . -B "$dir" "${CLANG[@]}" "${FLAGS[@]}" "$@" > "$dir/configure.log" 2>&1 \
        || { cat "$dir/configure.log"; return 1; }
}

asan_build() {
    configure build-asan -DAURELLE_SANITIZE=address,undefined -DAURELLE_FUZZERS=ON
    cmake --build build-asan -j "$JOBS" --target aurelle_tests aurelle_fuzz_staterestore aurelle_fuzz_presetfile
}

asan_tests() {
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
    LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$SUPPRESSIONS/ubsan.supp" \
        xvfb-run -a build-asan/tests/aurelle_tests
}

tsan_build() {
    configure build-tsan -DAURELLE_SANITIZE=thread
    cmake --build build-tsan -j "$JOBS" --target aurelle_thread_tests Aurelle_VST3 aurelle_editor_host_tests
}

tsan_tests() {
    local options="halt_on_error=1:second_deadlock_stack=1:suppressions=$SUPPRESSIONS/tsan.supp"
    TSAN_OPTIONS="$options" \
        xvfb-run -a build-tsan/tests/aurelle_thread_tests --gtest_filter='StateThreads.*:*AnotherThread*:DeliveryGate*:*BesideTerminate*:*Teardown*:*TerminatedFromInside*'

    # The editor host program keeps its standard error in a file until the end and a report halts
    # it before then, so the reports go to files of their own, shown when the run fails.
    local logs
    logs="$(mktemp -d)"
    TSAN_OPTIONS="$options:log_path=$logs/tsan" \
        xvfb-run -a -s "-screen 0 2560x1600x24" build-tsan/tests/host/aurelle_editor_host_tests \
        || { cat "$logs"/tsan.* 2>/dev/null; rm -rf "$logs"; return 1; }
    rm -rf "$logs"
}

wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(asan tsan)
for which in "${wanted[@]}"; do
    case "$which" in
        asan) stage asan-build asan_build; stage asan-tests asan_tests ;;
        tsan) stage tsan-build tsan_build; stage tsan-tests tsan_tests ;;
        asan-build) stage asan-build asan_build ;;
        *) echo "run-sanitizers: unknown stage $which" >&2; exit 2 ;;
    esac
done
