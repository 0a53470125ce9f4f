#!/usr/bin/env bash
# The real program under a window manager, used from the keyboard only: after
# every way of closing the save dialog (a new name, an existing name with and
# without the completion list showing, Cancel, Escape) and after every box
# (the refusal box, a failure box, the About window) the keys must reach the
# main window again without a click: File, Save Icon... (Alt+F, S) must open
# the save dialog at once. Nothing but the window manager moves the focus.
# Usage: KeyboardAfterDialogsUnderWindowManager.sh KORVANIX
set -uo pipefail
program="$1"

for tool in Xvfb xdotool openbox xprop convert; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
. "$(dirname "$0")/../support/OwnXDisplay.sh"
. "$(dirname "$0")/../support/XDriving.sh"
. "$(dirname "$0")/../support/WindowManager.sh"

out="$work/out"
mkdir -p "$out"
convert -size 60x40 xc:'#FF00FF' -fill '#1E78C8' -draw 'rectangle 15,10 45,30' -type TrueColor \
    "BMP3:$work/picture.bmp" || fail "could not draw the test bitmap"
printf 'old' > "$out/existing.ico"
printf 'old' > "$out/other.ico"
ln -s /dev/null "$out/device.ico"

key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
visible_count() { xdotool search --onlyvisible --classname . 2>/dev/null | grep -c .; }
# Waits at most 3 s for a visible window of this title other than the main one.
shown_window() {
    local ids
    for _ in $(seq 30); do
        ids="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$main")"
        [ -n "$ids" ] && { echo "$ids" | head -n 1; return 0; }
        sleep 0.1
    done
    return 1
}
gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vxq "$main" || return 0
        sleep 0.1
    done
    return 1
}
file_is_icon() { [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' ')" = "00000100" ]; }

# The keys reach the main window: Alt+F, S opens the save dialog ($dialog).
save_dialog_by_keyboard() {
    key alt+f
    key s
    dialog="$(shown_window '^Save Icon$')" || fail "after $1 the keys no longer reach the main window"
    sleep 0.5
}
# Opens the save dialog and types the name into it.
type_name() {
    save_dialog_by_keyboard "$1"
    xdotool type --delay 20 "$2"
    sleep 0.8   # the completion list shows for a name that begins an existing one
}

xdotool mousemove 0 0
"$program" "$work/picture.bmp" > "$work/output" 2>&1 &
pid=$!
main="$(first_output visible_window '^Korvanix 1\.0$')" || fail "the main window did not appear"
wait_active "$main"
sleep 0.5

# The refusal box: Save before Convert, closed with Enter.
key alt+f
key s
shown_window '^Error$' >/dev/null || fail "Save before Convert showed no refusal box"
key Return
gone '^Error$' || fail "Enter left the refusal box open"
sleep 0.5
key alt+e   # Edit, Convert
key c
sleep 0.5

# A new name, confirmed with Enter.
type_name "the refusal box" "$out/new"
key Return
first_output saved_file "$out/new.ico" >/dev/null || fail "a new name saved nothing"
gone '^Save Icon$' || fail "the save dialog stayed open after a new name"
sleep 0.5

# An existing name while the completion list shows, confirmed with Enter.
type_name "saving under a new name" "$out/existing"
[ "$(visible_count)" -ge 3 ] || fail "no completion list showed for an existing name"
key Return
gone '^Save Icon$' || fail "the save dialog stayed open after an existing name"
file_is_icon "$out/existing.ico" || fail "the existing file was not replaced"
sleep 0.5

# An existing name with the completion list closed (Escape) first.
type_name "saving over an existing file from the completion list" "$out/other.ico"
key Escape
xdotool search --onlyvisible --name '^Save Icon$' >/dev/null || fail "Escape on the completion list closed the dialog"
key Return
gone '^Save Icon$' || fail "the save dialog stayed open after an existing name without the list"
file_is_icon "$out/other.ico" || fail "the existing file was not replaced without the list"
sleep 0.5

# Escape.
save_dialog_by_keyboard "saving over an existing file without the completion list"
key Escape
gone '^Save Icon$' || fail "Escape left the save dialog open"
sleep 0.5

# Cancel, pressed with the mouse at the dialog's bottom right corner.
save_dialog_by_keyboard "Escape in the save dialog"
geometry="$(xdotool getwindowgeometry "$dialog")"
width="$(echo "$geometry" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
height="$(echo "$geometry" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')"
xdotool mousemove --window "$dialog" $((width - 40)) $((height - 22)) click 1
gone '^Save Icon$' || fail "the Cancel button did not close the save dialog"
xdotool mousemove 0 0
sleep 0.5

# A failure box: a name that leads to a device is refused; closed with Enter.
type_name "Cancel in the save dialog" "$out/device.ico"
key Return
shown_window '^Korvanix 1\.0$' >/dev/null || fail "saving onto a device showed no failure box"
key Return
sleep 0.5

# The About window, closed with Enter on its OK button (Escape does nothing there).
key alt+h
key a
shown_window '^Korvanix 1\.0$' >/dev/null || fail "after the failure box the keys no longer reach the main window"
key Return
sleep 0.5
save_dialog_by_keyboard "the About window"
key Escape

kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "the keys reach the main window after every way of closing the save dialog and after every box"
exit 0
