#!/usr/bin/env bash
# Runs an AT-SPI client against a program on an X display of its own
# with a window manager (so that keys reach the window), a private session
# bus and the accessibility bus on it. The client says when its listeners
# are registered (it makes the file named by its second argument), and only
# then the program starts, with its bridge on as a running screen reader
# would have it. The client's exit code is the test's.
# Usage: ClientUnderWindowManager.sh APPLICATION_NAME CLIENT PROGRAM
# (the client is given the application's name and the file to make).
set -uo pipefail
name="$1"
client="$2"
program="$3"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb openbox xdotool xprop dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
. "$here/../support/AccessibilityBus.sh"
. "$here/../support/OwnXDisplay.sh"
. "$here/../support/WindowManager.sh"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

export KORVANIX_PYTHON="$python" KORVANIX_PROGRAM="$program" KORVANIX_LAUNCHER="$launcher" \
    KORVANIX_CLIENT="$client" KORVANIX_WORK="$work" KORVANIX_NAME="$name"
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
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KORVANIX_PROGRAM" > "$KORVANIX_WORK/output" 2>&1 &
        program=$!
    else
        echo "FAIL: the client did not register its listeners"
    fi
    wait "$client"
    code=$?
    kill $program "$launcher" 2>/dev/null
    wait $program "$launcher" 2>/dev/null
    exit "$code"
' 2> >(grep -v "Failed to set fd limit" >&2)
code=$?
if [ "$code" -ne 0 ]; then
    echo "program output:"; cat "$work/output"
fi
exit "$code"
