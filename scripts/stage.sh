# Sourced by the set-up and build scripts. Runs one stage with its output in a log file and
# prints one line: the stage and its time, or on failure the log's path and the log's last
# lines. AURELLE_VERBOSE=1 also shows the output as it comes.
#
#   quiet_stage SCRIPT STAGE LOGFILE command [arguments...]

quiet_stage() {
    local script="$1" name="$2" log="$3"; shift 3
    local start=$SECONDS status=0
    mkdir -p "$(dirname "$log")"
    if [ "${AURELLE_VERBOSE:-0}" = 1 ]; then
        "$@" 2>&1 | tee "$log" || status=$?
    else
        "$@" > "$log" 2>&1 || status=$?
    fi
    local took=$((SECONDS - start))
    if [ "$status" -ne 0 ]; then
        printf '%s: %s FAILED after %d s (exit %d)\n' "$script" "$name" "$took" "$status" >&2
        echo "--- last lines of $log:" >&2
        tail -n 25 "$log" >&2
        echo "--- the whole log: $log" >&2
        return "$status"
    fi
    printf '%s: %-34s %5d s\n' "$script" "$name" "$took"
}

# Configures a build folder with CMake (Ninja for a new folder where it is installed) unless it
# is already configured with exactly these arguments. Configuring again would change nothing but
# cost a rebuild: JUCE 7.0.5's binary-data rule depends on a list file that every configure writes
# anew, so its sources and everything that includes them would be compiled again. A changed
# CMakeLists.txt still reconfigures, from the build itself.
#
#   configure_once FOLDER cmake arguments...      (the arguments after "cmake", without -G)
configure_once() {
    local folder="$1"; shift
    local record="$folder/aurelle-configure-arguments"
    local wanted generator=()
    wanted="$(printf '%s\n' "$@")"
    if [ -f "$folder/CMakeCache.txt" ] && [ -f "$record" ] && [ "$(cat "$record")" = "$wanted" ]; then
        echo "configure: $folder is configured with these arguments already"
        return 0
    fi
    [ -f "$folder/CMakeCache.txt" ] || ! command -v ninja >/dev/null || generator=(-G Ninja)
    rm -f "$record"
    cmake "${generator[@]}" "$@" && printf '%s\n' "$@" > "$record"
}
