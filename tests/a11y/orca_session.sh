# Run by WhatOrcaSays.sh inside the private session bus: starts the
# accessibility bus, the speech server, Orca and then the program, and drives
# the window by keys, waiting after each for what Orca must say.
set -uo pipefail
work="$KORVANIX_WORK"
log="$work/orca.log"
pids=()
# Orca runs under the terminal, not as our child: it is waited for by its
# number, so that the next run finds it gone.
stop() {
    local orca
    orca="$(cat "$work/orca.pid" 2>/dev/null)"
    [ -n "$orca" ] && kill "$orca" 2>/dev/null
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    [ -n "$orca" ] || return
    for _ in $(seq 300); do
        kill -0 "$orca" 2>/dev/null || return
        sleep 0.1
    done
    kill -KILL "$orca" 2>/dev/null
}
trap stop EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# Waits at most $2 seconds (60 unless told) for the command to succeed.
wait_until() {
    local limit="${2:-60}"
    for _ in $(seq $((limit * 10))); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

# What Orca spoke from line $1 of its log on, one utterance a line.
spoken_since() { tail -n +"$1" "$log" | tr -d '\r' | sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)'[\[{].*$/\1/p"; }
# Whether Orca said the text as a whole utterance (it may add a full stop).
said_since() { spoken_since "$1" | grep -qxF -e "$2" -e "$2."; }
lines() { wc -l < "$log"; }

# Waits for Orca to say each of the texts, as whole utterances, after line
# $2 of its log; $1 names what was done, for the failure.
expect_after() {
    local done_="$1" mark="$2" text
    shift 2
    for text in "$@"; do
        wait_until 'said_since "$mark" "$text"' ||
            fail "after $done_ Orca did not say \"$text\"; it said: $(spoken_since "$mark" | tr '\n' '|')"
    done
}
# Presses the key, then waits for what Orca must say.
press() {
    local key="$1" mark
    shift
    mark="$(lines)"
    xdotool key "$key"
    expect_after "$key" "$mark" "$@"
}
# Clicks the program's control of this role and name, found through AT-SPI,
# then waits for what Orca must say.
click() {
    local role="$1" name="$2" mark x y
    shift 2
    read -r x y < <("$KORVANIX_PYTHON" "$KORVANIX_HERE/screen_point.py" "Korvanix 1.0" "$role" "$name") ||
        fail "no $role \"$name\" to click"
    mark="$(lines)"
    xdotool mousemove "$x" "$y" click 1
    expect_after "a click on $name" "$mark" "$@"
}

"$KORVANIX_LAUNCHER" --launch-immediately > "$work/launcher.log" 2>&1 &
pids+=($!)
speech-dispatcher --run-single --timeout 0 --log-dir "$work" --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" \
    > "$work/speech-dispatcher.out" 2>&1 &
pids+=($!)
# Orca finds the speech server by its socket; started before it, Orca would
# start one of its own.
wait_until '[ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ]' || fail "speech-dispatcher did not start"
# A file would be written in blocks; a terminal takes each line at once.
script --quiet --flush --command "echo \$\$ > '$work/orca.pid'; exec orca --disable braille --debug-file=/dev/stdout" \
    "$log" > /dev/null 2>&1 < /dev/null &
pids+=($!)
wait_until 'said_since 1 "Screen reader on"' 120 || fail "Orca did not start"

# Started in the scratch folder, where the save dialog opens.
(cd "$work" && exec "$KORVANIX_PROGRAM" picture.bmp > output 2>&1) &
pids+=($!)
wait_until 'said_since 1 "Bitmap files tree"' 120 || fail "Orca did not speak the window's file tree"

# Keys are pressed one at a time, and the focus is moved with Tab alone: the
# toolkit hands each key to the screen reader before taking it, and a
# modifier's release can then overtake the key it goes with.
# The bitmap of the command line is loaded: Convert converts it.
press Tab "Convert push button"
press space "Image converted successfully !"
# The size list by keys: each item picked converts again.
press Tab "Clear All push button"
press Tab "Save Icon push button"
press Tab "Icon Size: editable combo box"
press Down "Selected icon size: 16x16"
press Down "Selected icon size: 32x32"
press Down "Selected icon size: 48x48"
press Tab "Bitmap files tree"
press Tab "Convert push button"
press Tab "Clear All push button"
press Tab "Save Icon push button"
# Save under the proposed name, then into a folder that is not there.
# (Orca drops a notification when events pile up faster than it reads them,
# as typing a long name at a machine's speed makes them do.)
press space "File name: text"
press Return "Icon: $work/korvanix.ico Saved"
[ -f "$work/korvanix.ico" ] || fail "no icon was saved"
press space "File name: text"
xdotool type missing/x
press Return "alert Cannot create file \"$work/missing/x.ico\". No such file or directory."
press Return "Save Icon push button"
# Clear All, then Convert with nothing loaded: refused.
press Tab "Icon Size: editable combo box"
press Tab "Bitmap files tree"
press Tab "Convert push button"
press Tab "Clear All push button"
press space "All fields are clear, no image selected "
press Tab "Save Icon push button"
press Tab "Icon Size: editable combo box"
press Tab "Bitmap files tree"
press Tab "Convert push button"
press space "alert No bitmap image to convert !"
press Return "No bitmap image to convert !"
# The About window, its menu opened with the pointer: with Orca running,
# the toolkit sees a lone Alt twice, and moving between open menus closes
# them. Its web address is a keyboard stop, and Return opens it.
click "menu item" Help "Help"
press Down "About..."
press Return "OK push button"
press Tab "www.example.org/korvanix link"
xdotool key Return
wait_until '[ "$(cat "$work/opened" 2>/dev/null)" = "https://www.example.org/korvanix" ]' ||
    fail "Return on the web address did not open it"
press Tab "OK push button"
press Return "Convert push button"
echo "Orca spoke every result, the refusal, the failure and the web address"
