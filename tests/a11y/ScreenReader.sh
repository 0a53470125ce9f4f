#!/usr/bin/env bash
# What a screen reader hears: the real program on a display of its own (Xvfb,
# or headless weston for Wayland), with a private session bus and the
# accessibility bus on it, read by an AT-SPI client (screen_reader_client.py)
# as Orca would read it. The program must say nothing on its way: no warning
# from the toolkit or the display.
# Usage: ScreenReader.sh KORVANIX x11|wayland
set -uo pipefail
program="$1"
display="$2"
here="$(cd "$(dirname "$0")" && pwd)"

server=Xvfb
[ "$display" = wayland ] && server=weston
for tool in "$server" dbus-run-session convert; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
. "$here/../support/AccessibilityBus.sh"
. "$here/../support/ListeningClient.sh"

if [ "$display" = wayland ]; then
    # Weston in memory, drawing with the CPU; its socket in a runtime folder
    # of our own, where the program finds it.
    unset DISPLAY
    work="$(mktemp -d)"
    weston=""
    trap '[ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston"; rm -rf "$work"' EXIT
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-korvanix
    weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --idle-time=0 \
        --socket="$WAYLAND_DISPLAY" > "$work/weston.log" 2>&1 &
    weston=$!
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
        kill -0 "$weston" 2>/dev/null || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "weston made no socket"; exit 1; }
else
    . "$here/../support/OwnXDisplay.sh"
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
fi

convert -size 40x30 xc:'#FF00FF' -fill '#1E78C8' -draw 'rectangle 10,5 30,25' -type TrueColor \
    "BMP3:$work/picture.bmp" || { echo "could not draw the test bitmap"; exit 1; }

# The client listens before the program starts (ListeningClient.sh).
run_listening_client "Korvanix 1.0" "$here/screen_reader_client.py" "$program" "$work/picture.bmp"
code=$?
if [ "$code" -ne 0 ] || [ -s "$work/output" ]; then
    echo "program output:"; cat "$work/output"
    [ "$code" -ne 0 ] || { echo "FAIL: the program wrote warnings"; exit 1; }
fi
exit "$code"
