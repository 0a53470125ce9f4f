#!/usr/bin/env bash
# Starts the program under a window manager on a 1024 x 600 screen with a
# path of 3,800 characters that names no file: the failure box must fit the
# screen, frame included, and Enter must close it (its OK button). Then the
# same at scale 2, where the screen holds only 512 x 300 of the box's pixels.
# At scale 2 the save dialog must fit the screen too.
# Usage: DialogsFitSmallScreen.sh PROGRAM SCREENSHOT_PREFIX
set -uo pipefail
program="$1"
screenshots="$2"

for tool in Xvfb xdotool openbox xprop xwininfo import convert; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
xvfb_screen=1024x600x24
. "$(dirname "$0")/../support/OwnXDisplay.sh"
. "$(dirname "$0")/../support/XDriving.sh"
. "$(dirname "$0")/../support/WindowManager.sh"

long="$work"
while [ "${#long}" -lt 3780 ]; do long="$long/a-folder-with-a-rather-long-name"; done
long="$long/picture.bmp"

# The framed window of the given id lies within the 1024 x 600 screen.
expect_on_screen() {
    local id="$1" what="$2" extents="" fl fr ft fb left top width height
    for _ in $(seq 100); do   # the manager frames it once it is mapped
        extents="$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')"
        [ -n "$extents" ] && break
        sleep 0.1
    done
    [ -n "$extents" ] || fail "$what: the window manager did not frame it"
    sleep 0.5   # it may still be placed again inside its frame
    IFS=, read -r fl fr ft fb <<< "$extents"
    left="$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')"
    top="$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')"
    width="$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')"
    height="$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')"
    [ $((left - fl)) -ge 0 ] && [ $((top - ft)) -ge 0 ] && [ $((left + width + fr)) -le 1024 ] &&
        [ $((top + height + fb)) -le 600 ] ||
        fail "$what: the framed window ${width}x${height} at $left,$top (frame $fl,$fr,$ft,$fb) leaves the 1024 x 600 screen"
}

run_with_long_path() {   # SCALE
    xdotool mousemove 0 0
    QT_SCALE_FACTOR="$1" "$program" "$long" > "$work/output" 2>&1 &
    pid=$!
    box="$(first_output visible_window '^Korvanix 1\.0$')" || fail "scale $1: no failure box showed"
    expect_on_screen "$box" "scale $1"
    import -window root "$screenshots-scale-$1.png" || fail "no screenshot"
    wait_active "$box"   # the box takes the keys once the manager has activated it
    xdotool key Return
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Korvanix 1\.0$' 2>/dev/null | grep -qvx "$box" && break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^Korvanix 1\.0$' 2>/dev/null | grep -qvx "$box" ||
        fail "scale $1: Enter did not close the box"
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

save_dialog_at_scale_2() {
    convert -size 60x40 xc:'#FF00FF' -type TrueColor "BMP3:$work/picture.bmp" || fail "could not draw the test bitmap"
    mkdir -p "$HOME/a-folder"
    xdotool mousemove 0 0
    (cd "$HOME" && exec env QT_SCALE_FACTOR=2 "$program" "$work/picture.bmp" > "$work/output" 2>&1) &
    pid=$!
    main="$(first_output visible_window '^Korvanix 1\.0$')" || fail "scale 2: the main window did not appear"
    wait_active "$main"
    xdotool key --clearmodifiers alt+e; sleep 0.3
    xdotool key c; sleep 0.5
    xdotool key --clearmodifiers alt+f; sleep 0.3
    xdotool key s
    dialog="$(first_output visible_window '^Save Icon$')" || fail "scale 2: the save dialog did not open"
    expect_on_screen "$dialog" "the save dialog at scale 2"
    import -window root "$screenshots-save-dialog.png" || fail "no screenshot"
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

run_with_long_path 1
run_with_long_path 2
save_dialog_at_scale_2
echo "the failure box of a 3,800-character path fits the 1024 x 600 screen at scale 1 and 2, and the save dialog at scale 2"
exit 0
