#!/usr/bin/env bash
# The real program under a window manager, its file tree used from the
# keyboard only and read through the accessibility bus (folder_copies_client.py),
# with a home folder of its own whose desktop folder the tree lists twice: at
# the top and inside home. Another program changes the folders on disk: every
# copy of the changed folder must show the truth, and so must a folder renamed
# with F2 while it is watched.
# Usage: FolderCopiesByKeyboardUnderX.sh KORVANIX SCREENSHOT_PREFIX
set -uo pipefail
program="$1"
screenshots="$2"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb xdotool openbox xprop dbus-run-session convert import; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
. "$here/../support/AccessibilityBus.sh"
. "$here/../support/OwnXDisplay.sh"
. "$here/../support/XDriving.sh"
. "$here/../support/WindowManager.sh"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

# The home folder: Desktop/ with two bitmaps and album/ with one. The bitmaps
# that the other program moves in wait beside it, on the same file system.
mkdir -p "$HOME/Desktop" "$HOME/album" "$work/spare"
draw() { convert -size 24x16 xc:"$1" -type TrueColor "BMP3:$2" || fail "could not draw $2"; }
draw '#FF00FF' "$HOME/Desktop/keep.bmp"
draw '#1E78C8' "$HOME/Desktop/old.bmp"
draw '#20A040' "$HOME/album/first.bmp"
draw '#C0C000' "$work/spare/fresh.bmp"
draw '#802080' "$work/spare/second.bmp"

# Inside a private session bus: the accessibility bus, the program with its
# bridge switched on as a running screen reader would, then the client.
export KORVANIX_PYTHON="$python" KORVANIX_PROGRAM="$program" KORVANIX_LAUNCHER="$launcher" \
    KORVANIX_CLIENT="$here/folder_copies_client.py" KORVANIX_SUPPORT="$here/../support" \
    KORVANIX_SCREENSHOTS="$screenshots" work
xdotool mousemove 0 0
dbus-run-session -- bash -c '
    . "$KORVANIX_SUPPORT/XDriving.sh"
    "$KORVANIX_LAUNCHER" --launch-immediately > "$work/launcher.log" 2>&1 &
    launcher=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KORVANIX_PROGRAM" > "$work/output" 2>&1 &
    program=$!
    code=1
    if main="$(first_output visible_window "^Korvanix 1\.0$")" && wait_active "$main"; then
        "$KORVANIX_PYTHON" "$KORVANIX_CLIENT" "Korvanix 1.0" "$HOME" "$work/spare" "$KORVANIX_SCREENSHOTS"
        code=$?
    else
        echo "FAIL: the main window did not appear or did not become active"
    fi
    kill "$program" "$launcher" 2>/dev/null
    wait "$program" "$launcher" 2>/dev/null
    exit "$code"
' 2> >(grep -v "Failed to set fd limit" >&2)
code=$?
if [ "$code" -ne 0 ]; then
    echo "program output:"; cat "$work/output"
fi
exit "$code"
