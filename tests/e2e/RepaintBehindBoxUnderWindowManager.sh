#!/usr/bin/env bash
# The real program under a window manager: while a failure box is open (a
# save onto a device, refused) and once the box has been moved aside, the
# main window's right pane and status line must be drawn exactly as before the
# box opened: every button, view and label, not blank boxes. The file tree is
# left out: its selection shows only while it has the focus.
# Usage: RepaintBehindBoxUnderWindowManager.sh KORVANIX SCREENSHOT_PREFIX
set -uo pipefail
program="$1"
screenshots="$2"

for tool in Xvfb xdotool openbox xprop import convert compare; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
. "$(dirname "$0")/../support/OwnXDisplay.sh"
. "$(dirname "$0")/../support/XDriving.sh"
. "$(dirname "$0")/../support/WindowManager.sh"

mkdir -p "$work/out"
convert -size 60x40 xc:'#FF00FF' -fill '#1E78C8' -draw 'rectangle 15,10 45,30' -type TrueColor \
    "BMP3:$work/picture.bmp" || fail "could not draw the test bitmap"
ln -s /dev/null "$work/out/device.ico"

key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

xdotool mousemove 0 0   # no hint shows
"$program" "$work/picture.bmp" > "$work/output" 2>&1 &
pid=$!
main="$(first_output visible_window '^Korvanix 1\.0$')" || fail "the main window did not appear"
wait_active "$main"
key alt+e   # Edit, Convert
key c
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 238))   # the client area below the menu bar is 238 pixels high
# The right pane and the status line: client x from 169, all of y.
region="$((WIDTH - 169))x$((HEIGHT - menu))+$((X + 169))+$((Y + menu))"
import -window root -crop "$region" +repage "$screenshots-before.png" || fail "no screenshot"

key alt+f
key s
first_output visible_window '^Save Icon$' >/dev/null || fail "the save dialog did not open"
sleep 0.5
xdotool type --delay 20 "$work/out/device.ico"
key Return
box=""
for _ in $(seq 50); do
    box="$(xdotool search --onlyvisible --name '^Korvanix 1\.0$' 2>/dev/null | grep -vx "$main" | head -n 1)"
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "saving onto a device showed no failure box"
xdotool windowmove "$box" 0 $((Y + HEIGHT + 40))   # below the main window
sleep 1
import -window root -crop "$region" +repage "$screenshots-with-box.png" || fail "no screenshot"
import -window root "$screenshots-screen.png"
xdotool search --onlyvisible --name '^Korvanix 1\.0$' | grep -qx "$box" || fail "the failure box closed by itself"

differing="$(compare -metric AE "$screenshots-before.png" "$screenshots-with-box.png" "$work/difference.png" 2>&1)"
[ "$differing" = "0" ] ||
    fail "$differing pixels of the main window's right pane changed while the box is open (see $screenshots-with-box.png)"
kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "the main window is drawn as before while the failure box is open"
exit 0
