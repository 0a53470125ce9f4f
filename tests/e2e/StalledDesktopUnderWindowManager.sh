#!/usr/bin/env bash
# The real program under a window manager, its home folder's desktop folder
# on a file system whose listing never returns (stalled_file_system.py, in a
# mount namespace of the test's own). Read through the accessibility bus
# (stalled_desktop_client.py): home and "/" must be listed and the keys must
# reach the tree. Then the window is closed: the process must end within one
# second, with exit code 0, though the listing still has not returned.
# Usage: StalledDesktopUnderWindowManager.sh KORVANIX
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb xdotool openbox xprop dbus-run-session convert unshare fusermount3; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
[ -c /dev/fuse ] || { echo "/dev/fuse missing"; exit 77; }
/usr/bin/python3 -c 'import fusepy' 2>/dev/null || { echo "python3-fusepy missing"; exit 77; }
# The mount is made in a mount namespace of our own, which needs root.
if [ -z "${KORVANIX_OWN_MOUNTS:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "not root: no mount namespace of our own"; exit 77; }
    KORVANIX_OWN_MOUNTS=1 exec unshare --mount --propagation private "$0" "$@"
fi

. "$here/../support/AccessibilityBus.sh"
. "$here/../support/OwnXDisplay.sh"
. "$here/../support/XDriving.sh"
. "$here/../support/WindowManager.sh"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

mkdir -p "$HOME/Desktop" "$HOME/album"
convert -size 24x16 xc:'#20A040' -type TrueColor "BMP3:$HOME/album/first.bmp" || fail "could not draw the bitmap"
/usr/bin/python3 "$here/stalled_file_system.py" "$HOME/Desktop" > "$work/fs.log" 2>&1 &
fs=$!
# Ending the file system lets the calls still waiting on it return, so that
# nothing of the test outlives it.
trap 'kill -9 "$fs" 2>/dev/null; umount -l "$HOME/Desktop" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb"; rm -rf "$work"' EXIT
mounted() { grep -q " $HOME/Desktop fuse" /proc/self/mounts && echo mounted; }
first_output mounted >/dev/null || { cat "$work/fs.log"; fail "the stalled file system was not mounted"; }

export KORVANIX_PYTHON="$python" KORVANIX_PROGRAM="$program" KORVANIX_LAUNCHER="$launcher" \
    KORVANIX_CLIENT="$here/stalled_desktop_client.py" KORVANIX_SUPPORT="$here/../support" work
xdotool mousemove 0 0
dbus-run-session -- bash -c '
    . "$KORVANIX_SUPPORT/XDriving.sh"
    "$KORVANIX_LAUNCHER" --launch-immediately > "$work/launcher.log" 2>&1 &
    launcher=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KORVANIX_PROGRAM" > "$work/output" 2>&1 &
    program=$!
    main="$(first_output visible_window "^Korvanix 1\.0$")" && wait_active "$main" ||
        { kill -9 "$program" "$launcher"; fail "the main window did not appear or did not become active"; }
    "$KORVANIX_PYTHON" "$KORVANIX_CLIENT" "Korvanix 1.0" "$HOME" || { kill -9 "$program" "$launcher"; fail "see above"; }
    # Closed through the window manager (its Alt+F4), as by the close button; the
    # process must have ended within one second.
    kill -0 "$program" 2>/dev/null || fail "the program ended before its window was closed"
    xdotool key --clearmodifiers alt+F4
    polls=0
    while [ "$polls" -lt 10 ] && kill -0 "$program" 2>/dev/null; do
        sleep 0.1
        polls=$((polls + 1))
    done
    if kill -0 "$program" 2>/dev/null; then
        grep -E "^(State|Threads)" /proc/$program/status
        kill -9 "$program" "$launcher"
        fail "the process was still there one second after its window was closed"
    fi
    wait "$program"
    code=$?
    kill "$launcher" 2>/dev/null
    [ "$code" -eq 0 ] || fail "the program ended with exit code $code"
    echo "the process ended within one second of its window closing (gone after $polls polls of 0.1 s), with exit code 0"
' 2> >(grep -v "Failed to set fd limit" >&2)
