#!/usr/bin/env bash
# What a screen reader hears: the real program on a display of its own, with
# a private session bus and the accessibility bus on it, read by an AT-SPI
# client (screen_reader_client.py) as Orca would read it.
# Usage: ScreenReaderUnderX.sh KORVANIX
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"

launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher="$candidate" && break
done
for tool in Xvfb dbus-run-session convert; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
[ -n "$launcher" ] || { echo "at-spi-bus-launcher missing"; exit 77; }
# Debian's own Python, which holds python3-pyatspi.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi missing"; exit 77; }

. "$here/../support/OwnXDisplay.sh"

convert -size 40x30 xc:'#FF00FF' -fill '#1E78C8' -draw 'rectangle 10,5 30,25' -type TrueColor \
    "BMP3:$work/picture.bmp" || { echo "could not draw the test bitmap"; exit 1; }

# Inside the private session bus: the accessibility bus, the program with its
# bridge switched on as a running screen reader would, then the client.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export KORVANIX_PYTHON="$python" KORVANIX_PROGRAM="$program" KORVANIX_LAUNCHER="$launcher" KORVANIX_CLIENT="$here/screen_reader_client.py" \
    KORVANIX_WORK="$work"
dbus-run-session -- bash -c '
    "$KORVANIX_LAUNCHER" --launch-immediately > "$KORVANIX_WORK/launcher.log" 2>&1 &
    launcher=$!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
    "$KORVANIX_PROGRAM" "$KORVANIX_WORK/picture.bmp" > "$KORVANIX_WORK/output" 2>&1 &
    program=$!
    "$KORVANIX_PYTHON" "$KORVANIX_CLIENT" "Korvanix 1.0"
    code=$?
    kill "$program" "$launcher" 2>/dev/null
    wait "$program" "$launcher" 2>/dev/null
    if [ "$code" -ne 0 ]; then echo "program output:"; cat "$KORVANIX_WORK/output"; fi
    exit "$code"
'
