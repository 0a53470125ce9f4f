#!/usr/bin/env bash
# The real program on a display of its own, driven as a user would: started
# with a bitmap, the size list set to 48x48 with the mouse, Edit, Convert from
# the keyboard, File, Save Icon... and a typed name. The saved file must equal
# the headless converter's icon of the same bitmap, and a screenshot must show
# the bitmap in the source view and the icon, with its transparency, in the
# target view.
# Usage: ConvertAndSaveUnderX.sh KORVANIX KORVANIX_CONVERT SCREENSHOT_PATH
set -uo pipefail
program="$1"
converter="$2"
screenshot="$3"

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
. "$(dirname "$0")/../support/OwnXDisplay.sh"
. "$(dirname "$0")/../support/XDriving.sh"

# A magenta picture (the key colour, bottom-left) with a blue disc and a
# black square in the middle.
convert -size 120x90 xc:'#FF00FF' -fill '#1E78C8' -draw 'ellipse 60,45 40,35 0,360' \
    -fill black -draw 'rectangle 50,35 70,55' -type TrueColor "BMP3:$work/picture.bmp" \
    || fail "could not draw the test bitmap"

other_window() { xdotool search --onlyvisible --classname . | grep -vx "$1" | tail -n 1; }

xdotool mousemove 0 0
"$program" "$work/picture.bmp" > "$work/output" 2>&1 &
pid=$!

main="$(first_output visible_window '^Korvanix 1\.0$')" || fail "the main window did not appear"
sleep 0.5
xdotool windowfocus --sync "$main"

geometry="$(xdotool getwindowgeometry "$main")"
left="$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),.*/\1/p')"
top="$(echo "$geometry" | sed -n 's/.*Position: [0-9]*,\([0-9]*\).*/\1/p')"
height="$(echo "$geometry" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')"
menu=$((height - 238))   # the client area below the menu bar is 238 pixels high

# The size list sits at (489, 25) in the client area, 65 x 21; its items
# drop down below it, one line each.
xdotool mousemove --window "$main" 545 $((menu + 35)) click 1
popup="$(first_output other_window "$main")" || fail "the size list did not drop down"
sleep 0.3
popup_height="$(xdotool getwindowgeometry "$popup" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')"
item_height=$((popup_height / 4))
xdotool mousemove --window "$popup" 20 $((item_height * 2 + item_height / 2)) click 1   # "48x48"
sleep 0.5

xdotool key --clearmodifiers alt+e
sleep 0.3
xdotool key c
sleep 0.5

xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key s
first_output visible_window '^Save Icon$' >/dev/null || fail "the save dialog did not open"
sleep 0.5
xdotool type --delay 10 "$work/saved"
xdotool key Return
first_output saved_file "$work/saved.ico" >/dev/null || fail "no icon file was saved"
sleep 0.5
xdotool mousemove 0 0
sleep 0.3

"$converter" -s 48 -o "$work/expected.ico" "$work/picture.bmp" || fail "the converter failed"
cmp "$work/saved.ico" "$work/expected.ico" || fail "the saved icon differs from the converter's"

import -window root "$screenshot" || fail "no screenshot"
pixel() {   # colour at client (x, y) as #RRGGBB
    convert "$screenshot" -format "%[hex:p{$((left + $1)),$((top + menu + $2))}]" info: | cut -c1-6
}
# Source view at (183, 24): the picture fills 186 x 139; its corner is magenta.
[ "$(pixel 185 26)" = "FF00FF" ] || fail "source view corner is $(pixel 185 26), not the bitmap's magenta"
# Target view at (489, 69), 48 x 48: the key colour is transparent (the panel
# shows), the disc is blue and its middle black.
corner="$(pixel 490 70)"
[ "$corner" != "FF00FF" ] && [ "$corner" != "000000" ] || fail "icon corner is $corner, not transparent"
[ "$(pixel 502 93)" = "1E78C8" ] || fail "icon disc is $(pixel 502 93), not blue"
[ "$(pixel 513 93)" = "000000" ] || fail "icon middle is $(pixel 513 93), not black"

kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "saved icon equals the converter's; screenshot in $screenshot"
exit 0
