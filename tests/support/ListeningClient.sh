# Sourced by tests that read the real program through AT-SPI, after
# AccessibilityBus.sh has found the launcher ($launcher) and python
# ($python), with $work a folder of the test's own.
#
#   run_listening_client APPLICATION_NAME CLIENT PROGRAM [ARGUMENT...]
#
# Inside a private session bus: the accessibility bus, then the client,
# which says when its listeners are registered (it makes the file named by
# its second argument; its first is the application's name), and only then
# the program with its bridge switched on, as a running screen reader would
# have it. A program started first could learn of the listeners late and
# send its first events to no one. The program's output goes to
# $work/output; the client's exit code is the function's.
run_listening_client() {
    local name="$1" client="$2"
    shift 2
    KORVANIX_PYTHON="$python" KORVANIX_LAUNCHER="$launcher" KORVANIX_CLIENT="$client" \
        KORVANIX_WORK="$work" KORVANIX_NAME="$name" \
        dbus-run-session -- bash -c '
        "$KORVANIX_LAUNCHER" --launch-immediately > "$KORVANIX_WORK/launcher.log" 2>&1 &
        launcher=$!
        "$KORVANIX_PYTHON" "$KORVANIX_CLIENT" "$KORVANIX_NAME" "$KORVANIX_WORK/listening" &
        client=$!
        program=""
        for _ in $(seq 600); do
            [ -e "$KORVANIX_WORK/listening" ] && break
            kill -0 "$client" 2>/dev/null || break
            sleep 0.05
        done
        if [ -e "$KORVANIX_WORK/listening" ]; then
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" > "$KORVANIX_WORK/output" 2>&1 &
            program=$!
        else
            echo "FAIL: the client did not register its listeners"
        fi
        wait "$client"
        code=$?
        kill $program "$launcher" 2>/dev/null
        wait $program "$launcher" 2>/dev/null
        exit "$code"
    ' listening-client "$@" 2> >(grep -v "Failed to set fd limit" >&2)
}
