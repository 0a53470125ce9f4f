# Sourced by the tests that run the real program: makes a scratch folder
# $work and starts an X server of our own on it, of 1024 x 768 pixels unless
# $xvfb_screen names another size (WIDTHxHEIGHTxDEPTH). The server picks a free
# display number and tells it once it accepts connections, so parallel runs
# cannot take the same one. On exit the program ($pid, when set), the server
# and the scratch folder go.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

work="$(mktemp -d)"
pid=""
xvfb=""
# The server is waited for: one still shutting down would remove the socket of
# the next test's server if that one took the same display number.
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb"; rm -rf "$work"' EXIT

# -noreset: the server would otherwise reset, refusing connections for a
# moment, each time its last client (an xdotool call) disconnects.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset 3>"$work/displayfd" 2>"$work/xvfb.log" &
xvfb=$!
read -r -t 20 number < "$work/displayfd" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"
