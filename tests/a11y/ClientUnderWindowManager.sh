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
. "$here/../support/ListeningClient.sh"
. "$here/../support/WindowManager.sh"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

run_listening_client "$name" "$client" "$program"
code=$?
if [ "$code" -ne 0 ]; then
    echo "program output:"; cat "$work/output"
fi
exit "$code"
