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
