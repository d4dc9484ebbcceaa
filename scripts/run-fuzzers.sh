#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time (FUZZ_SECONDS, default 60) from the committed
# seed corpus, in the AddressSanitizer build that scripts/run-sanitizers.sh makes (built here if
# missing). New inputs go to a scratch folder, never into the repository; a crash leaves its
# reproducer in build-asan/fuzz-findings/ and fails the stage. Add a finding to
# tests/fuzz/corpus/<target>/ once fixed, so the corpus replay test keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"
# A fixed seed makes a run repeatable: the same binary and corpus try the same inputs in the same
# order, so a CI result can be reproduced, and a faster machine only gets further along the same
# sequence. FUZZ_SEED=0 lets libFuzzer pick one, for exploring beyond it.
SEED="${FUZZ_SEED:-1}"
SUPPRESSIONS="$PWD/tests/sanitizers"

if [ ! -x build-asan/tests/fuzz/aurelle_fuzz_staterestore ] || [ ! -x build-asan/tests/fuzz/aurelle_fuzz_presetfile ]; then
    scripts/run-sanitizers.sh asan-build
fi

findings="$PWD/build-asan/fuzz-findings"
mkdir -p "$findings"

fuzz() {
    local target="$1" seeds="$2"
    local start=$SECONDS
    local scratch
    scratch="$(mktemp -d)"
    echo "=== fuzzers: $target for $SECONDS_PER_TARGET s"
    local status=0
    # Leaks are the unit tests' business (LeakSanitizer runs there); here they would only stop
    # the run at the first function-local static that JUCE never frees.
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$SUPPRESSIONS/ubsan.supp" \
        "build-asan/tests/fuzz/$target" "$scratch" "$seeds" \
            -seed="$SEED" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
            -dict=tests/fuzz/fuzz.dict -artifact_prefix="$findings/$target-" -print_final_stats=1 \
            > "$findings/$target.log" 2>&1 || status=$?
    tail -n 25 "$findings/$target.log"
    rm -rf "$scratch"
    echo "=== fuzzers: $target took $((SECONDS - start)) s"
    return "$status"
}

# Each fuzzer is one process on one core, so the two run side by side; each one's summary is
# printed when both are done, and either one failing fails the stage.
fuzz aurelle_fuzz_staterestore tests/fuzz/corpus/state > "$findings/staterestore.summary" 2>&1 &
state_fuzzer=$!
fuzz aurelle_fuzz_presetfile tests/fuzz/corpus/preset > "$findings/presetfile.summary" 2>&1 &
preset_fuzzer=$!
status=0
wait "$state_fuzzer" || status=1
wait "$preset_fuzzer" || status=1
cat "$findings/staterestore.summary" "$findings/presetfile.summary"
exit "$status"
