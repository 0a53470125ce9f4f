#!/usr/bin/env bash
# What a blind user hears: Debian's Orca, speaking through speech-dispatcher
# and espeak-ng (its sound to libao's null driver), reads the real program on
# a display of its own with a window manager, a private session bus and the
# accessibility bus on it. The window is driven by keys only, and after each
# key the test waits for Orca to say what it must: every command's result,
# the refusal and the failure boxes, and the About window's web address.
# What Orca speaks is read from its debug log, which it writes line by line to
# a terminal; each wait polls that log with a generous limit, so that a slow
# machine only makes the test slower.
# Usage: WhatOrcaSays.sh KORVANIX
set -uo pipefail
program="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in Xvfb openbox xdotool dbus-run-session convert orca speech-dispatcher script flock pgrep; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] || { echo "speech-dispatcher-espeak-ng missing"; exit 77; }
# Orca will not start while another Orca of the same user runs: runs of this
# test take turns, and a user's own Orca makes it skip.
exec 9> "${TMPDIR:-/tmp}/korvanix-orca-test.lock"
flock --wait 1200 9 || { echo "FAIL: another run of this test kept Orca for 20 minutes"; exit 1; }
pgrep -u "$(id -u)" -x orca >/dev/null && { echo "an Orca of this user is running"; exit 77; }
. "$here/../support/AccessibilityBus.sh"
. "$here/../support/OwnXDisplay.sh"
. "$here/../support/WindowManager.sh"

# Everything the screen reader and the speech server keep goes to the
# private home folder: their settings, logs and sockets.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
    XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$work/bin"
: > "$XDG_CONFIG_HOME/speech-dispatcher/modules/espeak-ng.conf"
cat > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
echo "default_driver=null" > "$HOME/.libao"
# The desktop's opener of web addresses, as the program finds it: notes the
# address instead of starting a browser.
cat > "$work/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >> "$work/opened"
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

convert -size 40x30 xc:'#FF00FF' -fill '#1E78C8' -draw 'rectangle 10,5 30,25' -type TrueColor \
    "BMP3:$work/picture.bmp" || { echo "could not draw the test bitmap"; exit 1; }

export KORVANIX_PROGRAM="$program" KORVANIX_LAUNCHER="$launcher" KORVANIX_WORK="$work" KORVANIX_PYTHON="$python" \
    KORVANIX_HERE="$here"
dbus-run-session -- bash "$here/orca_session.sh" 2> >(grep -v "Failed to set fd limit" >&2)
code=$?
if [ "$code" -ne 0 ]; then
    echo "what Orca said:"; grep -a "SPEECH OUTPUT" "$work/orca.log" | tail -n 60
    echo "program output:"; uniq "$work/output" 2>/dev/null
fi
exit "$code"
