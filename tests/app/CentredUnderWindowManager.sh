#!/usr/bin/env bash
# Starts the program under a window manager, which puts a frame with a title
# bar around each window once it is mapped: the main window and then the
# About window must each be centred by their whole frame, within a pixel.
# Usage: CentredUnderWindowManager.sh PROGRAM
set -uo pipefail
program="$1"

command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v openbox >/dev/null &&
    command -v xwininfo >/dev/null && command -v xprop >/dev/null ||
    { echo "Xvfb, xdotool, openbox, xwininfo or xprop missing"; exit 77; }
. "$(dirname "$0")/../support/OwnXDisplay.sh"
. "$(dirname "$0")/../support/WindowManager.sh"

fail() {
    echo "FAIL: $*"
    echo "program output:"; cat "$work/output"
    kill "$manager" 2>/dev/null
    exit 1
}

# Waits for a visible window of this title that is not $2 and prints its id.
window_titled() {
    local ids
    for _ in $(seq 200); do
        ids="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-none}")"
        [ -n "$ids" ] && { echo "$ids" | head -1; return 0; }
        sleep 0.1
    done
    return 1
}

# Checks that the window's frame (its client area grown by the frame extents
# the manager sets) is centred on the 1024 x 768 screen.
expect_centred_by_frame() {
    local id="$1" what="$2" left top width height extents fl fr ft fb
    for _ in $(seq 150); do   # the program centres again once it is framed
        extents="$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')"
        if [ -n "$extents" ]; then
            IFS=, read -r fl fr ft fb <<< "$extents"
            left="$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')"
            top="$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')"
            width="$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')"
            height="$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')"
            local dx=$(( (left - fl) + (left + width + fr) - 1024 ))
            local dy=$(( (top - ft) + (top + height + fb) - 768 ))
            [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && return 0
        fi
        sleep 0.1
    done
    fail "$what: frame $fl,$fr,$ft,$fb around ${width}x${height} at $left,$top is not centred (off by $dx/2, $dy/2)"
}

"$program" > "$work/output" 2>&1 &
pid=$!
main="$(window_titled '^Korvanix 1\.0$')" || fail "the main window did not show"
expect_centred_by_frame "$main" "main window"

xdotool windowactivate --sync "$main"
shown="$(xdotool search --onlyvisible --classname . 2>/dev/null | grep -c .)"
xdotool key --clearmodifiers alt+h
for _ in $(seq 100); do   # until the Help menu shows
    [ "$(xdotool search --onlyvisible --classname . 2>/dev/null | grep -c .)" -gt "$shown" ] && break
    sleep 0.1
done
xdotool key Return
about="$(window_titled '^Korvanix 1\.0$' "$main")" || fail "the About window did not show"
expect_centred_by_frame "$about" "About window"
echo "main window and About window centred by their frames"
