#!/usr/bin/env bash
# The whole test suite: the Linux build with its unit, real-time and host-level tests, then
# the sanitizer, fuzzing and Windows stages where the project has them. Each stage prints its
# time. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage prints its time and the processor time it took (a build's is spread over the cores).
stage() {
    local name="$1"; shift
    echo "=== stage: $name"
    local TIMEFORMAT="=== stage: $name took %0R s (processor %0U s user, %0S s system)"
    time "$@"
}

linux_tests() {
    # JUCE's assertions are logged in the tested build, and the editor test in a host fails on one.
    # That is a build of its own: the bundle a user installs (scripts/setup.sh, build/) does not log.
    scripts/build.sh build-tests -- -DAURELLE_LOG_ASSERTIONS=ON
    # The editors need an X server; the tests never use the real home or Documents folders.
    xvfb-run -a ctest --test-dir build-tests --output-on-failure --timeout 600
}

stage dependencies scripts/install-dependencies.sh
stage format scripts/check-format.sh
stage linux linux_tests
for extra in sanitizers:run-sanitizers fuzzers:run-fuzzers windows:test-windows; do
    if [ -x "scripts/${extra#*:}.sh" ]; then
        stage "${extra%%:*}" "scripts/${extra#*:}.sh"
    fi
done
echo "run-tests: all stages passed"
