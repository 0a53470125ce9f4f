# Sourced after OwnXDisplay.sh by the tests that need a window manager: gives
# the program a home folder of its own ($HOME) and starts openbox on the
# display, returning once the manager has taken over. The manager ends with
# the display it runs on.
export HOME="$work/home"
mkdir -p "$HOME"
openbox --sm-disable > "$work/openbox.log" 2>&1 &
manager=$!
# The manager has taken over once it names itself on the root window; on a
# busy machine that takes a while.
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "FAIL: the window manager did not start"; cat "$work/openbox.log"; exit 1; }
