#!/usr/bin/env bash
# Starts the program on a display of its own with a file that is not a bitmap:
# the failure box titled "Korvanix 1.0" must show before the main window, the
# main window must open once it is closed, and closing the main window through
# File, Exit must end the program with exit code 0. Both windows carry the
# desktop entry's name as their X11 class, for docks to tie them to it.
# Usage: StartUnderX.sh PROGRAM
set -uo pipefail
program="$1"

command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null ||
    { echo "Xvfb, xdotool or xprop missing"; exit 77; }
. "$(dirname "$0")/../support/OwnXDisplay.sh"

head -c 200 /dev/zero | tr '\0' 'X' > "$work/not-a-bitmap.bmp"

fail() {
    echo "FAIL: $*"
    kill -0 "$pid" 2>/dev/null && echo "the program runs" || echo "the program has ended"
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "visible window $id: $(xdotool getwindowname "$id") $(xdotool getwindowgeometry "$id" | grep Geometry)"
    done
    echo "program output:"; cat "$work/output"
    exit 1
}

# Prints the ids of the visible windows titled "Korvanix 1.0", waiting until
# there is exactly one that differs from $1.
one_window_other_than() {
    local ids
    for _ in $(seq 100); do
        ids="$(xdotool search --onlyvisible --name '^Korvanix 1\.0$' 2>/dev/null)"
        if [ "$(echo "$ids" | grep -c .)" -eq 1 ] && [ "$ids" != "$1" ]; then
            echo "$ids"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

xdotool mousemove 0 0   # no hint pops up under the pointer
"$program" "$work/not-a-bitmap.bmp" > "$work/output" 2>&1 &
pid=$!

box="$(one_window_other_than none)" || fail "no window titled Korvanix 1.0 appeared"
box_width="$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
[ "$box_width" -lt 500 ] || fail "the first window is $box_width wide: the main window came before the failure box"
expected_class='WM_CLASS(STRING) = "korvanix", "org.example.korvanix"'
window_class="$(xprop -id "$box" WM_CLASS)"
[ "$window_class" = "$expected_class" ] || fail "the failure box's class: $window_class"
xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers Return

main="$(one_window_other_than "$box")" || fail "the main window did not open after the box closed"
sleep 0.3
main_width="$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
[ "$main_width" -eq 565 ] || fail "the main window is $main_width wide after the failure box, not 565"
kill -0 "$pid" 2>/dev/null || fail "the program ended after the failure box"
window_class="$(xprop -id "$main" WM_CLASS)"
[ "$window_class" = "$expected_class" ] || fail "the main window's class: $window_class"
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+f
for _ in $(seq 50); do   # until the File menu shows
    [ "$(xdotool search --onlyvisible --classname . 2>/dev/null | grep -c .)" -ge 2 ] && break
    sleep 0.1
done
xdotool key Up Return   # the last item of File is Exit

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program still runs after File, Exit"
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code"
echo "box first, then the main window; exit code 0"
