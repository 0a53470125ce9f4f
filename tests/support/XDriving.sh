# Sourced by the tests that drive the real program under X (after
# OwnXDisplay.sh): how they fail, and how they wait for what they look for.

fail() {
    echo "FAIL: $*"
    echo "program output:"; cat "$work/output" 2>/dev/null
    exit 1
}

# Runs the command until it prints something (at most 10 s) and prints that.
first_output() {
    local out
    for _ in $(seq 100); do
        out="$("$@" 2>/dev/null)"
        [ -n "$out" ] && { echo "$out"; return 0; }
        sleep 0.1
    done
    return 1
}
visible_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
saved_file() { [ -f "$1" ] && echo "$1"; }
# Waits at most 5 s for the window manager to make this window the active
# one, as it does with a window newly shown.
wait_active() {
    for _ in $(seq 50); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
