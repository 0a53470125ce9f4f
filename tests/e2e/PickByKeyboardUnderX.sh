#!/usr/bin/env bash
# The real program on a display of its own, used from the keyboard only, with
# a home folder of its own: a bitmap whose name is Latin-1 (not UTF-8) is
# picked in the file tree with the arrow keys; then Tab to "Convert >>" and
# Enter, Tab to "Save Icon..." and Enter, a typed name and Enter. The saved
# file must equal the headless converter's icon of the same bitmap. Then
# Enter on "Clear All" empties both views, and once the program has been
# left by its menu, the home folder holds nothing but the bitmap.
# Usage: PickByKeyboardUnderX.sh KORVANIX KORVANIX_CONVERT SCREENSHOT_PATH
set -uo pipefail
program="$1"
converter="$2"
screenshot="$3"

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
. "$(dirname "$0")/../support/OwnXDisplay.sh"
. "$(dirname "$0")/../support/XDriving.sh"

home="$work/home"
mkdir -p "$home" "$work/run" "$work/out"
bitmap="$home/caf"$'\xe9'".bmp"
convert -size 60x40 xc:'#FF00FF' -fill '#1E78C8' -draw 'rectangle 15,10 45,30' -type TrueColor \
    "BMP3:$work/picture.bmp" || fail "could not draw the test bitmap"
mv "$work/picture.bmp" "$bitmap"

key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }

xdotool mousemove 0 0
(cd "$work/run" && exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$home" \
    "$program" > "$work/output" 2>&1) &
pid=$!

main="$(first_output visible_window '^Korvanix 1\.0$')" || fail "the main window did not appear"
sleep 0.5
xdotool windowfocus --sync "$main"
sleep 0.3

geometry="$(xdotool getwindowgeometry "$main")"
left="$(echo "$geometry" | sed -n 's/.*Position: \([0-9]*\),.*/\1/p')"
top="$(echo "$geometry" | sed -n 's/.*Position: [0-9]*,\([0-9]*\).*/\1/p')"
height="$(echo "$geometry" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')"
menu=$((height - 238))   # the client area below the menu bar is 238 pixels high
# The tree's rows below its second one (client y 64 on), as drawn.
rows_below_second() {
    import -window root -crop "164x150+$((left + 2))+$((top + menu + 64))" +repage "$1" &&
        convert "$1" rgb:- | md5sum
}

# The desktop's entries arrive from a worker too: the second row, blank
# until then, must show the home folder before the first key.
second_row_drawn() {
    import -window root -crop "164x16+$((left + 2))+$((top + menu + 46))" +repage "$work/row.png" &&
        [ "$(convert "$work/row.png" -format '%[fx:standard_deviation>0.02]' info:)" = 1 ] && echo drawn
}
first_output second_row_drawn >/dev/null || fail "the desktop's entries did not appear"

# The tree has the focus, on "Desktop": down to the home folder, open it,
# down to the bitmap. The folder opens at once and its entries follow from
# a worker: Down waits until they have pushed the rows below it down.
key Down
closed="$(rows_below_second "$work/rows-closed.png")" || fail "no screenshot"
key Right
entries_shown() { [ "$(rows_below_second "$work/rows-now.png")" != "$closed" ] && echo shown; }
first_output entries_shown >/dev/null || fail "the home folder's entries did not appear"
key Down
sleep 0.5

key Tab      # "Convert >>"
key Return
key Tab      # "Clear All"
key Tab      # "Save Icon..."
key KP_Enter
first_output visible_window '^Save Icon$' >/dev/null || fail "Enter on Save Icon... opened no save dialog"
sleep 0.5
xdotool type --delay 10 "$work/out/saved"
key Return
first_output saved_file "$work/out/saved.ico" >/dev/null || fail "no icon file was saved"
sleep 0.5

"$converter" -o "$work/expected.ico" "$bitmap" || fail "the converter failed"
cmp "$work/out/saved.ico" "$work/expected.ico" || fail "the saved icon differs from the converter's"

pixel() {   # colour at client (x, y) of the given screenshot, as #RRGGBB
    convert "$1" -format "%[hex:p{$((left + $2)),$((top + menu + $3))}]" info: | cut -c1-6
}
xdotool mousemove 0 0
import -window root "$screenshot" || fail "no screenshot"
[ "$(pixel "$screenshot" 185 26)" = "FF00FF" ] || fail "the source view does not show the bitmap"
[ "$(pixel "$screenshot" 505 85)" = "1E78C8" ] || fail "the target view does not show the icon"

# Without a window manager nothing gives the focus back once the dialog
# has gone; within the window it is still on "Save Icon...".
xdotool windowfocus --sync "$main"
sleep 0.3
key shift+Tab   # back to "Clear All"
key Return
import -window root "$work/cleared.png" || fail "no screenshot"
cp "$work/cleared.png" "${screenshot%.png}-cleared.png"
[ "$(pixel "$work/cleared.png" 185 26)" != "FF00FF" ] || fail "Enter on Clear All left the source view"
[ "$(pixel "$work/cleared.png" 505 85)" != "1E78C8" ] || fail "Enter on Clear All left the target view"

key alt+f
key e           # Exit
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "File, Exit did not end the program"
wait "$pid"
pid=""

left_behind="$(cd "$home" && find . -mindepth 1 ! -path "./caf"$'\xe9'".bmp")"
[ -z "$left_behind" ] || fail "the program left files in its home folder: $left_behind"
echo "picked by keyboard, saved icon equals the converter's, home left as it was; screenshot in $screenshot"
exit 0
